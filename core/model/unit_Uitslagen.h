#pragma once
// The results configuration of a match: which competition kinds, disciplines
// and classes appear in the results and in which order, the layout of the
// results show and its eleven pictures, and the match file it belongs to.
// It is kept in a results configuration file (.zqr), normally
// Config/default.zqr of the match folder.

#include "platform/rtl/Extended80.h"
#include "platform/rtl/Graphics.h"

#if __has_include("unit_QXDefine.h")
#include "core/model/unit_QXDefine.h"
#else
// Where results go when the order editor is used.
enum TQXOutputDevice { todNone = 0, todPrinter = 1, todScreen = 2, todFiles = 3 };
#endif

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TQXReader;
class TQXWriter;

// The results order: competition kinds, and disciplines each with its classes.
// All indexes are 0-based; an index outside the list makes an operation do
// nothing, or return an empty text, 0 or -1.
class TVolgordeList {
public:
    // Competition kinds (the names of TDisciplineVorm).
    void AddVorm(const QString& name);
    void InsertVorm(int index, const QString& name); // index 0..VormCount
    void DeleteVorm(int index);
    void MoveVorm(int from, int to);
    QString GetVorm(int index) const;
    int VormCount() const { return static_cast<int>(fVormen.size()); }
    const QStringList& Vormen() const { return fVormen; }

    // Disciplines by code, each with its own ordered class codes.
    int AddDiscipline(const QString& code); // the new index
    void InsertDiscipline(int index, const QString& code); // index 0..DisciplineCount
    void DeleteDiscipline(int index);
    void MoveDiscipline(int from, int to);
    QString GetDiscipline(int index) const;
    int IndexOfDiscipline(const QString& code) const; // without regard to case; -1 when absent
    int DisciplineCount() const { return static_cast<int>(fDisciplines.size()); }
    QStringList Disciplines() const; // the codes in order

    // Classes of a discipline.
    int AddKlasse(int disciplineIndex, const QString& code); // the new index; -1 for a bad discipline
    void InsertKlasse(const QString& disciplineCode, int index, const QString& code);
    void DeleteKlasse(const QString& disciplineCode, int index);
    void MoveKlasse(const QString& disciplineCode, int from, int to);
    QString GetKlasse(int disciplineIndex, int index) const;
    int KlassenCount(int disciplineIndex) const;
    int KlassenCountByName(const QString& disciplineCode) const;
    // nullptr when the discipline is not in the order.
    const QStringList* GetKlassenList(const QString& disciplineCode) const;
    QStringList* GetKlassenList(const QString& disciplineCode);

    void Clear();
    void Assign(const TVolgordeList& source);
    bool operator==(const TVolgordeList& other) const = default;

private:
    struct Discipline {
        QString code;
        QStringList klassen;
        bool operator==(const Discipline& other) const = default;
    };
    QStringList fVormen;
    std::vector<Discipline> fDisciplines;
};

// One picture of the results show.
class TPirPicture {
public:
    TColor Color() const { return fColor; }
    void SetColor(TColor value) { fColor = value; }
    int Delay() const { return fDelay; } // milliseconds
    void SetDelay(int value) { fDelay = value; }
    QString FileName() const { return fFileName; }
    void SetFileName(const QString& value) { fFileName = value; }
    int Mode() const { return fMode; }
    void SetMode(int value) { fMode = value; }
    int Position() const { return fPosition; }
    void SetPosition(int value) { fPosition = value; }

    void Assign(const TPirPicture& source) { *this = source; }
    bool operator==(const TPirPicture& other) const = default;

private:
    TColor fColor = 0;
    int fDelay = 0;
    QString fFileName;
    int fMode = 0;
    int fPosition = 0;
};

// Exactly eleven pictures, numbered 0 to 10.
class TPirPictureList {
public:
    static constexpr int PictureCount = 11;

    TPirPictureList(); // picture 0: delay 6000, position 5

    int Count() const { return PictureCount; }
    // Raises ERangeError for an index outside 0..10.
    TPirPicture& Item(int index);
    const TPirPicture& Item(int index) const;
    TPirPicture& operator[](int index) { return Item(index); }
    const TPirPicture& operator[](int index) const { return Item(index); }

    void Assign(const TPirPictureList& source) { fItems = source.fItems; }
    bool operator==(const TPirPictureList& other) const = default;

private:
    std::array<TPirPicture, PictureCount> fItems;
};

// The screen layout of the results show.
class TUitslagenLayout {
public:
    TUitslagenLayout();

    QString BottomText() const { return fBottomText; }
    void SetBottomText(const QString& value) { fBottomText = value; }
    TFont& DefaultFont() { return fDefaultFont; }
    const TFont& DefaultFont() const { return fDefaultFont; }
    void SetDefaultFont(const TFont& value) { fDefaultFont.Assign(value); }
    int DelayShooters() const { return fDelayShooters; } // milliseconds per shown shooter
    void SetDelayShooters(int value) { fDelayShooters = value; }
    int MaxShooters() const { return fMaxShooters; } // shooters per page
    void SetMaxShooters(int value) { fMaxShooters = value; }
    TFont& PriceHolderFont() { return fPriceHolderFont; }
    const TFont& PriceHolderFont() const { return fPriceHolderFont; }
    void SetPriceHolderFont(const TFont& value) { fPriceHolderFont.Assign(value); }
    TFont& ShadowDFFont() { return fShadowDFFont; }
    const TFont& ShadowDFFont() const { return fShadowDFFont; }
    void SetShadowDFFont(const TFont& value) { fShadowDFFont.Assign(value); }
    TFont& ShadowPHFont() { return fShadowPHFont; }
    const TFont& ShadowPHFont() const { return fShadowPHFont; }
    void SetShadowPHFont(const TFont& value) { fShadowPHFont.Assign(value); }

    // The eight directions in which a text shadow is drawn.
    bool ShadowUpperMid() const { return fShadowUpperMid; }
    void SetShadowUpperMid(bool value) { fShadowUpperMid = value; }
    bool ShadowUpperLeft() const { return fShadowUpperLeft; }
    void SetShadowUpperLeft(bool value) { fShadowUpperLeft = value; }
    bool ShadowMidLeft() const { return fShadowMidLeft; }
    void SetShadowMidLeft(bool value) { fShadowMidLeft = value; }
    bool ShadowLowerLeft() const { return fShadowLowerLeft; }
    void SetShadowLowerLeft(bool value) { fShadowLowerLeft = value; }
    bool ShadowLowerMid() const { return fShadowLowerMid; }
    void SetShadowLowerMid(bool value) { fShadowLowerMid = value; }
    bool ShadowUpperRight() const { return fShadowUpperRight; }
    void SetShadowUpperRight(bool value) { fShadowUpperRight = value; }
    bool ShadowMidRight() const { return fShadowMidRight; }
    void SetShadowMidRight(bool value) { fShadowMidRight = value; }
    bool ShadowLowerRight() const { return fShadowLowerRight; }
    void SetShadowLowerRight(bool value) { fShadowLowerRight = value; }

    void Assign(const TUitslagenLayout& source) { *this = source; }
    bool operator==(const TUitslagenLayout& other) const = default;

private:
    QString fBottomText;
    TFont fDefaultFont;
    int fDelayShooters = 150;
    int fMaxShooters = 20;
    TFont fPriceHolderFont;
    TFont fShadowDFFont;
    TFont fShadowPHFont;
    bool fShadowUpperMid = false;
    bool fShadowUpperLeft = false;
    bool fShadowMidLeft = false;
    bool fShadowLowerLeft = false;
    bool fShadowLowerMid = false;
    bool fShadowUpperRight = false;
    bool fShadowMidRight = false;
    bool fShadowLowerRight = false;
};

// The results configuration.
class TUitslagen {
public:
    TUitslagen();
    TUitslagen(const TUitslagen&) = delete;
    TUitslagen& operator=(const TUitslagen&) = delete;

    QString FileName() const { return fFileName; }
    void SetFileName(const QString& value) { fFileName = value; }
    QString Titel() const { return fTitel; }
    void SetTitel(const QString& value) { fTitel = value; }
    // The match file as stored: a full path, a path relative to the folder of
    // the results file, or a bare file name.
    QString StoredWedstrijdFileName() const { return fStoredWedstrijdFileName; }
    void SetStoredWedstrijdFileName(const QString& value) { fStoredWedstrijdFileName = value; }
    // The stored match file resolved against the folder of the results file.
    QString WedstrijdFileName() const;

    TVolgordeList& Volgorde() { return fVolgorde; }
    const TVolgordeList& Volgorde() const { return fVolgorde; }
    TPirPictureList& Reclame() { return fReclame; }
    const TPirPictureList& Reclame() const { return fReclame; }
    TUitslagenLayout& Layout() { return fLayout; }
    const TUitslagenLayout& Layout() const { return fLayout; }
    TQXOutputDevice OutputDevice() const { return fOutputDevice; }
    void SetOutputDevice(TQXOutputDevice value) { fOutputDevice = value; }

    // Of the last file read: its version (0 before a read) and signature.
    const Extended80& Version() const { return fVersion; }
    QString VersionName() const { return fVersionName; }
    bool FileLoaded() const { return fFileLoaded; }
    bool IsModified() const { return fModified; }
    void SetIsModified(bool value) { fModified = value; }

    // Copies FileName, Version, VersionName, the stored match file, Titel, the
    // order, the pictures, the layout and OutputDevice.
    void Assign(const TUitslagen& source);

    // Reads a results file. A non-empty name becomes FileName. False (with a
    // message box for a wrong, newer or damaged file) when it is not read.
    // An error opening the file reaches the caller.
    bool LoadFromFile(const QString& name);
    // Writes the file (a non-empty name becomes FileName); False when there is
    // no file name. Errors reach the caller; the old file is then untouched.
    bool SaveToFile(const QString& newName);
    // Loads the results file recorded in the registry, when there is one.
    void LoadLastResultsFile();

    // Clears what the program-wide object forgets at its creation.
    void ClearFileState();

private:
    void ReadOrder(TQXReader& reader);
    void ReadFirstLayoutOrder(TQXReader& reader);
    void ReadPicturesAndLayout(TQXReader& reader);
    void Write(TQXWriter& writer) const;

    QString fFileName;
    QString fTitel;
    QString fStoredWedstrijdFileName;
    TVolgordeList fVolgorde;
    TPirPictureList fReclame;
    TUitslagenLayout fLayout;
    TQXOutputDevice fOutputDevice = todNone;
    Extended80 fVersion;
    QString fVersionName;
    bool fFileLoaded = false;
    bool fModified = false;
};

// The program key under which the results file to load at start is recorded.
inline constexpr const char* ResultsRegistryKey = "SOFTWARE\\Quenvix\\Zequor";

// The results configuration of the program, alive from start-up to the close
// of the main window.
// Creates it when missing, forgets its file, title and version, loads the
// results file of the registry and clears IsModified. The order, pictures and
// layout of an existing object are kept.
TUitslagen* CreateGlobalUitslagen();
void FreeGlobalUitslagen();
// nullptr when it was not created.
TUitslagen* GlobalUitslagen();

class TKlassen;
// The order of a new match's results: the five kinds in value order, then
// every discipline but discipline 0 that has a class besides class 0, with
// its classes 1 to the last in their order.
void FillResultsOrder(TUitslagen& results, const TKlassen& klassen);
