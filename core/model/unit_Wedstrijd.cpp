/*
 * Keeps the settings of a match in a set of option objects and moves them to and from a .zqc file,
 * one block per object in a fixed order. Loading checks the signature and the version, then passes
 * one stream from block to block, so a block that reads too little or too much spoils those behind
 * it. The file's place also fixes the match folder, against which dot-relative folders are
 * resolved. The registry holds the default match file and the card reader's settings. One current
 * match sits behind a static pointer from OpenCurrent to FreeCurrent.
 */
#include "core/model/unit_Wedstrijd.h"

#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/OpenFolder.h"
#include "platform/settings/Registry.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "core/model/unit_ConfigSave.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/filer/unit_QXFiler.h"
#include "core/model/unit_StoredPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSignature = QStringLiteral("Match Configuration File");
const char* const kWrittenVersion = "3.1";
const QString kErrorCaption = QStringLiteral("Fout !");

// Versions are compared as values made from decimal text, the same way Write makes them, so
// V("2.4") equals a stored 2.4.
Extended80 V(const char* text) { return Extended80::FromDecimal(text); }

void ShowReadError(const QString& fileName)
{
    MessageDlg(kErrorCaption, QStringLiteral("kan zqc-bestand niet inlezen\n\r[%1]").arg(fileName),
               MsgIcon::Error);
}

// An empty subkey means the program key itself; "Club" adds "\Club" to it.
QString ProgramKey(const QString& subkey)
{
    QString key = QString::fromLatin1(WedstrijdRegistryKey);
    if (!subkey.isEmpty())
        key += QLatin1Char('\\') + subkey;
    return key;
}

QString WithTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A folder that cannot hold a match folder: the file system's root or a drive.
bool IsRootLike(const QString& folder)
{
    if (folder.isEmpty() || folder == QLatin1String("/") || folder == QLatin1String("."))
        return true;
    // Takes "C:" and "C:/" as a drive, while "C:/Club" is too long and counts as a folder. The
    // lower limit of 2 guards at(1).
    return folder.size() <= 3 && folder.size() >= 2 && folder.at(0).isLetter() && folder.at(1) == QLatin1Char(':');
}

// The folder part of a path without its trailing '/', "" when there is none.
QString FolderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // Kept as "/", since left(0) would give the empty text that stands for no folder.
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

TWedstrijd*& CurrentObject()
{
    static TWedstrijd* object = nullptr;
    return object;
}

} // namespace

TWedstrijd::TWedstrijd()
    : fDB(std::make_unique<TDBOptions>()),
      fKlassen(std::make_unique<TKlassen>()),
      fKvX(std::make_unique<TKvXOptions>()),
      fInvoer(std::make_unique<TInvoerOpties>()),
      fVB(std::make_unique<TVBOptions>()),
      fPakket(std::make_unique<TPakketOptions>()),
      fTargetReader(std::make_unique<TTargetReaderSettings>()),
      fPrint(std::make_unique<TPrintOptions>()),
      fIntervalPrijs(std::make_unique<TIntervalPrijsOptions>())
{
    // These formats are not members: each new TWedstrijd, a temporary one too, sets them again for
    // the program.
    rtl::FormatSettings& formats = rtl::Formats();
    formats.DateSeparator = QLatin1Char('-');
    formats.ShortDateFormat = QStringLiteral("dd-mm-yyyy");
    formats.DecimalSeparator = QLatin1Char(',');
}

TWedstrijd::~TWedstrijd() = default;

// Takes the name of an existing file only and otherwise quietly keeps the old one. SaveToFile sets
// fFileName directly, because a new file does not exist yet.
void TWedstrijd::SetFileName(const QString& value)
{
    if (value != fFileName && QFileInfo(value).isFile())
        fFileName = value;
}

void TWedstrijd::SetTitel(const QString& value)
{
    if (value != fTitel) {
        fTitel = value;
        fModified = true;
    }
}

// One changed block is enough. fTargetReader is not asked, so a change in the card reader settings
// alone does not count.
bool TWedstrijd::IsModified() const
{
    return fModified || fDB->IsModified() || fKlassen->IsModified() || fKvX->IsModified()
        || fInvoer->IsModified() || fVB->IsModified() || fPakket->IsModified() || fPrint->IsModified()
        || fIntervalPrijs->IsModified();
}

// Has to reach the same objects that IsModified asks; clearing fModified alone would leave the
// match modified through one of them.
void TWedstrijd::SetIsModified(bool value)
{
    fModified = value;
    fDB->SetModified(value);
    fKlassen->SetModified(value);
    fKvX->SetModified(value);
    fInvoer->SetModified(value);
    fVB->SetModified(value);
    fPakket->SetModified(value);
    fPrint->SetModified(value);
    fIntervalPrijs->SetModified(value);
}

// Name and title go through their setters: the name is taken only when that file exists, and a
// different title sets fModified. fFileLoaded is not copied.
void TWedstrijd::Assign(const TWedstrijd& source)
{
    if (&source == this)
        return;
    SetFileName(source.fFileName);
    fVersion = source.fVersion;
    fVersionName = source.fVersionName;
    SetTitel(source.fTitel);
    fDB->Assign(*source.fDB);
    fKlassen->Assign(*source.fKlassen);
    fKvX->Assign(*source.fKvX);
    fInvoer->Assign(*source.fInvoer);
    fVB->Assign(*source.fVB);
    fPakket->Assign(*source.fPakket);
    fTargetReader->Assign(*source.fTargetReader);
    fPrint->Assign(*source.fPrint);
    fIntervalPrijs->Assign(*source.fIntervalPrijs);
}

void TWedstrijd::ClearFileState()
{
    fFileName.clear();
    fTitel.clear();
    fFileLoaded = false;
    fVersion = Extended80();
    fVersionName.clear();
}

// An empty name reads the current file again. Errors in opening and reading both end here as a
// message box and false, while TUitslagen::LoadFromFile lets an open error through. Blocks read
// before the error keep their new values.
bool TWedstrijd::LoadFromFile(const QString& name)
{
    // Another file was asked for: when it is not there, the match stays as it is.
    if (!name.isEmpty() && !QFileInfo(name).isFile())
        return false;

    fVersionName.clear();
    fVersion = Extended80();
    fFileLoaded = false;
    if (!name.isEmpty())
        SetFileName(name);
    if (fFileName.isEmpty() || !QFileInfo(fFileName).isFile())
        return false;

    QString refusal; // the message of a file that is not a match file we can read
    TQXFileStream stream;
    try {
        stream.OpenForRead(fFileName);
        TQXReader& reader = *stream.Reader();
        fVersionName = reader.ReadString();
        if (fVersionName != kSignature) {
            refusal = QStringLiteral("Onjuiste Match Configuration File");
        } else {
            fVersion = reader.ReadExtended();
            if (fVersion > V(kWrittenVersion))
                refusal = QStringLiteral("Versie van configuratie bestand [zqc] is nieuwer \n"
                                         "dan het programma aan kan.\n\n"
                                         "Vraag naar eventuele updates !");
            else
                ReadBlocks(reader);
        }
        stream.Close();
    } catch (...) {
        // Close can throw as well; without this inner try that exception would escape and the
        // message would not be shown.
        try {
            stream.Close();
        } catch (...) {
        }
        ShowReadError(fFileName);
        return false;
    }
    if (!refusal.isEmpty()) {
        MessageDlg(kErrorCaption, refusal, MsgIcon::Error);
        return false;
    }
    fFileLoaded = true;
    return true;
}

// The order of the calls is the file layout and has to match Write. The blocks that take a version
// get the one of the file, not the one this program writes.
void TWedstrijd::ReadBlocks(TQXReader& reader)
{
    if (fVersion >= V("1"))
        SetTitel(reader.ReadString());
    fDB->LoadFromStream(reader, fVersion);
    fKlassen->LoadFromStream(reader, fVersion);
    fKvX->LoadFromStream(reader, fVersion);
    fInvoer->LoadFromStream(reader, fVersion);
    fVB->LoadFromStream(reader, fVersion);
    fPakket->LoadFromStream(reader, fVersion);
    // Read from the file first to bring the reader to the next block; the registry values are
    // loaded after it and so come last.
    fTargetReader->LoadFromStream(reader);
    // The card reader belongs to the machine, not to the match file.
    fTargetReader->LoadFromRegistry(QString::fromLatin1(TargetReaderProgramName));
    fPrint->LoadFromStream(reader, fVersion);
    // In a file of version 2.3 this block is not read, and fIntervalPrijs keeps the values it had.
    if (fVersion >= V("2.4"))
        fIntervalPrijs->LoadFromStream(reader, fVersion);
}

bool TWedstrijd::SaveToFile(const QString& newName)
{
    if (!newName.isEmpty())
        fFileName = newName;
    if (fFileName.isEmpty())
        return false;
    // ReadBlocks takes these settings from the registry again, so they have to be stored there as
    // well as in the file.
    fTargetReader->SaveToRegistry(QString::fromLatin1(TargetReaderProgramName));
    SaveConfigFile(fFileName, [this](TQXWriter& writer) { Write(writer); });
    return true;
}

void TWedstrijd::Write(TQXWriter& writer) const
{
    const Extended80 version = V(kWrittenVersion);
    writer.WriteString(kSignature);
    writer.WriteExtended(version);
    writer.WriteString(fTitel);
    // Folders keep the text they were typed or read with ("..\\Net",
    // "C:\\Temp\\zq"): they are resolved only where they are used, so a save
    // never rewrites them nor drops a drive letter for good.
    fDB->SaveToStream(writer, version);
    fKlassen->SaveToStream(writer, version);
    fKvX->SaveToStream(writer, version);
    fInvoer->SaveToStream(writer, version);
    fVB->SaveToStream(writer, version);
    fPakket->SaveToStream(writer, version);
    fTargetReader->SaveToStream(writer);
    fPrint->SaveToStream(writer, version);
    fIntervalPrijs->SaveToStream(writer, version);
}

// Reads only the start of the file and changes no member, so the title of another match can be
// fetched without opening it. A file from before version 1 gives true with an empty title.
bool TWedstrijd::ReadTitel(const QString& name, QString& title)
{
    title.clear();
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return false;

    TQXFileStream stream;
    try {
        stream.OpenForRead(name);
    } catch (const EFOpenError&) {
        // Another program may be saving it right now; the caller asks again later.
        return false;
    }
    try {
        TQXReader& reader = *stream.Reader();
        if (reader.ReadString() != kSignature) {
            stream.Close();
            return false;
        }
        const Extended80 version = reader.ReadExtended();
        if (version >= V("1"))
            title = reader.ReadString();
        stream.Close();
    } catch (const EReadError&) {
        stream.Close();
        title.clear();
        ShowReadError(name);
        return false;
    }
    return true;
}

// Goes up two levels: "/data/Club/Config/default.zqc" gives "/data/Club/". Without a file name, or
// with "/Config/default.zqc", where only the root is left, it falls back to the current directory.
// The result ends in '/', which the callers rely on when they append to it.
QString TWedstrijd::GetMatchDir() const
{
    const QString folder = FolderOf(fFileName);
    if (!folder.isEmpty()) {
        const QString above = FolderOf(folder);
        if (!IsRootLike(above))
            return WithTrailingSlash(above);
    }
    return WithTrailingSlash(QDir::currentPath());
}

// With match folder "/data/Club/" the option ".\Data" gives "/data/Club/./Data". A text that does
// not begin with a dot folder is only made native: "C:\Temp\zq" becomes "/Temp/zq".
QString TWedstrijd::OptionDir(const QString& option, const QString& whenEmpty) const
{
    if (option.isEmpty())
        return whenEmpty;
    if (IsDotRelativePath(option))
        return GetMatchDir() + NativeStoredPath(option);
    return NativeStoredPath(option);
}

QString TWedstrijd::GetDataDir() const
{
    return OptionDir(fDB->DataDirectory(), GetMatchDir() + QStringLiteral("Data"));
}

QString TWedstrijd::GetNetFileDir() const
{
    return OptionDir(fDB->NetFileDirectory(), GetMatchDir() + QStringLiteral("Data"));
}

QString TWedstrijd::GetTempDir() const
{
    return OptionDir(fDB->TempDirectory(), QDir::tempPath());
}

QString TWedstrijd::ReadDefaultMatchFile(const QString& subkey)
{
    const TRegIniFile registry(ProgramKey(subkey));
    return registry.ReadString(QStringLiteral("Default"), QStringLiteral("MatchFile"), QString());
}

void TWedstrijd::WriteDefaultMatchFile(const QString& name, const QString& subkey)
{
    TRegIniFile registry(ProgramKey(subkey));
    registry.WriteString(QStringLiteral("Default"), QStringLiteral("MatchFile"), name);
}

// Without a recorded name, or when that file is gone, nothing is loaded and no message is shown.
void TWedstrijd::OpenDefault(const QString& subkey)
{
    const QString name = ReadDefaultMatchFile(subkey);
    if (!name.isEmpty() && QFileInfo(name).isFile())
        LoadFromFile(name);
}

void TWedstrijd::SaveAsDefault(const QString& subkey) { WriteDefaultMatchFile(fFileName, subkey); }

// Stores an empty name, which OpenDefault takes as no default. Defaults under a subkey stay.
void TWedstrijd::ClearDefault() { WriteDefaultMatchFile(QString(), QString()); }

// An existing object is used again, so references to it stay valid, and its option blocks keep
// their values when there is no default file to load.
TWedstrijd& TWedstrijd::OpenCurrent(const QString& subkey)
{
    TWedstrijd*& current = CurrentObject();
    if (!current)
        current = new TWedstrijd();
    // The layers below the core (a job without a printer goes to the match's
    // Export folder) find the open match's folder here.
    rtl::SetOpenFolderProvider([]() -> std::optional<QString> {
        // Asked at the time of the call instead of captured, so after FreeCurrent the provider
        // answers nullopt and does not touch a deleted match.
        const TWedstrijd* match = Current();
        return match ? std::optional<QString>(match->GetMatchDir()) : std::nullopt;
    });
    current->ClearFileState();
    current->OpenDefault(subkey);
    return *current;
}

// The pointer must go back to nullptr, as Current and the folder provider go by it. References
// from OpenCurrent end here.
void TWedstrijd::FreeCurrent()
{
    TWedstrijd*& current = CurrentObject();
    delete current;
    current = nullptr;
}

TWedstrijd* TWedstrijd::Current() { return CurrentObject(); }

// GetMatchDir counts on this depth: a match file in Config has the match folder two levels up.
// Export needs no entry of its own, since mkpath creates missing parents.
QStringList MatchSubFolders() {
    return {QStringLiteral("Backup"),      QStringLiteral("Config"),      QStringLiteral("Data"),
            QStringLiteral("Export/Csv"),  QStringLiteral("Export/Data"), QStringLiteral("Export/Excel"),
            QStringLiteral("Export/Html"), QStringLiteral("Export/Text"), QStringLiteral("Export/Word")};
}

// Folders that already exist count as success, so it can run again on the same match. The first
// failure stops it, and the folders made so far stay.
bool CreateMatchFolders(const QString& matchFolder) {
    if (!QDir().mkpath(matchFolder)) return false;
    for (const QString& sub : MatchSubFolders())
        if (!QDir().mkpath(QDir(matchFolder).filePath(sub))) return false;
    return true;
}
