#pragma once
// The match configuration: the title of a match and every setting object of
// it, kept in the match configuration file (.zqc), normally
// Config/default.zqc of the match folder. Each program keeps one current
// match object; the registry records the last match of each program.

#include "platform/rtl/Extended80.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDBOptions;
class TKlassen;
class TKvXOptions;
class TInvoerOpties;
class TVBOptions;
class TPakketOptions;
class TTargetReaderSettings;
class TPrintOptions;
class TIntervalPrijsOptions;
class TQXReader;
class TQXWriter;

class TWedstrijd {
public:
    // Creates every owned object with its defaults, and switches the formats of
    // the process to the Dutch forms: dates "dd-mm-yyyy", decimals with ','.
    TWedstrijd();
    ~TWedstrijd();
    TWedstrijd(const TWedstrijd&) = delete;
    TWedstrijd& operator=(const TWedstrijd&) = delete;

    // Full path of the match file. The setter takes a name only when it differs
    // from the current one and the file exists.
    QString FileName() const { return fFileName; }
    void SetFileName(const QString& value);
    QString Titel() const { return fTitel; }
    void SetTitel(const QString& value); // marks the match modified on a change

    // Of the last file read: its version (0 before any read) and signature.
    const Extended80& Version() const { return fVersion; }
    QString VersionName() const { return fVersionName; }
    bool FileLoaded() const { return fFileLoaded; }
    // Forgets that a file was loaded, so the program opens no match at its next start.
    void ClearFileLoaded() { fFileLoaded = false; }

    // The match's own flag or that of any owned object; setting it sets all.
    bool IsModified() const;
    void SetIsModified(bool value);

    TDBOptions& DB() const { return *fDB; }
    TKlassen& Klassen() const { return *fKlassen; }
    TKvXOptions& KvX() const { return *fKvX; }
    TInvoerOpties& Invoer() const { return *fInvoer; }
    TVBOptions& VB() const { return *fVB; }
    TPakketOptions& Pakket() const { return *fPakket; }
    TTargetReaderSettings& TargetReader() const { return *fTargetReader; }
    TPrintOptions& Print() const { return *fPrint; }
    TIntervalPrijsOptions& IntervalPrijs() const { return *fIntervalPrijs; }

    // Copies FileName and Titel through their setters, Version and VersionName,
    // and assigns the nine owned objects. FileLoaded is not copied.
    void Assign(const TWedstrijd& source);

    // Reads a match file; an empty name reads FileName again. False when the
    // file is not read: a name of a file that does not exist changes nothing;
    // a wrong, newer or unreadable file is reported in a message box. The
    // card-reader values of the registry replace those of the file.
    bool LoadFromFile(const QString& name);
    // Writes the match file (a non-empty name becomes FileName), after storing
    // the card-reader settings in the registry. False when there is no file
    // name. Errors reach the caller; the old file is then untouched.
    bool SaveToFile(const QString& newName);
    // Reads only signature, version and title of a match file. False for a
    // file that does not exist, cannot be opened or is no match file.
    static bool ReadTitel(const QString& name, QString& title);

    // The match folder, with a trailing '/': the folder above the one holding
    // the match file, or the current directory when there is none.
    QString GetMatchDir() const;
    // The folders of the database options: the option as it stands, or the
    // match folder followed by an option that begins with "./" or "../"
    // (also ".\" and "..\"); when empty, "Data" in the match folder,
    // respectively the system's temporary folder.
    QString GetDataDir() const;
    QString GetNetFileDir() const;
    QString GetTempDir() const;

    // The default match of a program: value "MatchFile" of section "Default"
    // of "SOFTWARE\Quenvix\Zequor", or of its sub-key Subkey ("Finale",
    // "Stelvane"); an empty Subkey is the main key.
    static QString ReadDefaultMatchFile(const QString& subkey);
    static void WriteDefaultMatchFile(const QString& name, const QString& subkey);
    // Loads the default match when it is recorded and exists.
    void OpenDefault(const QString& subkey);
    void SaveAsDefault(const QString& subkey);
    static void ClearDefault();

    // The current match of the program: created when missing, its file, title
    // and version forgotten, then the default match of Subkey opened.
    static TWedstrijd& OpenCurrent(const QString& subkey);
    static void FreeCurrent();
    // nullptr when there is none.
    static TWedstrijd* Current();

private:
    void ReadBlocks(TQXReader& reader);
    void Write(TQXWriter& writer) const;
    void ClearFileState();
    QString OptionDir(const QString& option, const QString& whenEmpty) const;

    QString fFileName;
    QString fTitel;
    Extended80 fVersion;
    QString fVersionName;
    bool fFileLoaded = false;
    bool fModified = false;

    std::unique_ptr<TDBOptions> fDB;
    std::unique_ptr<TKlassen> fKlassen;
    std::unique_ptr<TKvXOptions> fKvX;
    std::unique_ptr<TInvoerOpties> fInvoer;
    std::unique_ptr<TVBOptions> fVB;
    std::unique_ptr<TPakketOptions> fPakket;
    std::unique_ptr<TTargetReaderSettings> fTargetReader;
    std::unique_ptr<TPrintOptions> fPrint;
    std::unique_ptr<TIntervalPrijsOptions> fIntervalPrijs;
};

// The registry key of the default match and the results file of ZQ.
inline constexpr const char* WedstrijdRegistryKey = "SOFTWARE\\Quenvix\\Zequor";
// The program name under which the card-reader settings are kept.
inline constexpr const char* TargetReaderProgramName = "Zequor";

// The sub-folders every match folder has, in the order they are made.
QStringList MatchSubFolders();
// Makes the match folder with every sub-folder (and missing parents).
bool CreateMatchFolders(const QString& matchFolder);
