#include "gui/match/unit_Matches.h"

#include "platform/db/DbFileCopy.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextWriter.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Dialogs.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <unistd.h>

// ================================================================ TMatchItem

void TMatchItem::SetFileName(const QString& value) {
    if (fFileName != value) fFileName = value;
}

void TMatchItem::SetFileDate(rtl::TDateTime value) {
    if (fFileDate != value) fFileDate = value;
}

void TMatchItem::SetTitel(const QString& value) {
    if (fTitel != value) fTitel = value;
}

void TMatchItem::Assign(const TMatchItem& source) {
    SetFileName(source.fFileName);
    SetFileDate(source.fFileDate);
    SetTitel(source.fTitel);
}

bool TMatchItem::SameAs(const TMatchItem& other) const {
    return fFileName == other.fFileName && fFileDate == other.fFileDate && fTitel == other.fTitel;
}

// ================================================================ TMatchList

int CompareMatchItems(const TMatchItem& a, const TMatchItem& b, TMatchSortKey key) {
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    switch (key) {
    case TMatchSortKey::Date:
        return a.FileDate() > b.FileDate() ? -1 : a.FileDate() < b.FileDate() ? 1 : 0;
    case TMatchSortKey::FileName:
        return collator.compare(a.FileName(), b.FileName());
    case TMatchSortKey::Titel:
        break;
    }
    return collator.compare(a.Titel(), b.Titel());
}

TMatchItem* TMatchList::Add() {
    fItems.push_back(std::make_unique<TMatchItem>());
    return fItems.back().get();
}

void TMatchList::Clear() {
    while (!fItems.empty()) fItems.pop_back();
}

void TMatchList::Sort(TMatchSortKey key) {
    std::stable_sort(fItems.begin(), fItems.end(), [key](const auto& a, const auto& b) {
        return CompareMatchItems(*a, *b, key) < 0;
    });
}

void TMatchList::Assign(const TMatchList& source) {
    if (&source == this) return;
    Clear();
    for (const auto& item : source.fItems) Add()->Assign(*item);
}

bool TMatchList::Equals(const TMatchList& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->SameAs(*other.Items(i))) return false;
    return true;
}

// ================================================================ scan

namespace {

QString WithSlash(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

// Plain files directly in a folder (hidden ones too; no folders, devices or sockets).
QFileInfoList PlainFiles(const QString& folder, const QStringList& patterns = {}) {
    QDir dir(folder);
    if (!patterns.isEmpty()) dir.setNameFilters(patterns);
    QFileInfoList files;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (info.isFile()) files << info;
    return files;
}

} // namespace

QStringList MatchScanFolders(const QString& base) {
    if (base.isEmpty() || !QFileInfo(base).isDir()) return {};
    const QDir dir(base);
    const QString root = WithSlash(dir.absolutePath());
    QStringList folders{root};
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        folders << root + name;
    return folders;
}

void ScanMatches(const QString& base, TMatchList& list) {
    list.Clear();
    const TSilentDialogs silent;
    for (const QString& folder : MatchScanFolders(base)) {
        for (const QFileInfo& file : PlainFiles(WithSlash(folder) + QStringLiteral("Config"), {QStringLiteral("*.zqc")})) {
            QString title;
            if (!TWedstrijd::ReadTitel(file.absoluteFilePath(), title)) continue;
            TMatchItem* item = list.Add();
            item->SetFileName(file.absoluteFilePath());
            item->SetFileDate(rtl::QDateTimeToDateTime(file.lastModified()));
            item->SetTitel(title);
        }
    }
}

// ================================================================ folders

QString MatchFolderFor(const QString& base, const QString& shortName) {
    return QDir::cleanPath(WithSlash(base) + shortName);
}

QString DefaultBaseDirectory() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    return QDir::cleanPath(QDir(documents).filePath(QStringLiteral("Wedstrijden")));
}

QString WhyFolderCannotBeMade(const QString& folder) {
    if (folder.trimmed().isEmpty()) return QStringLiteral("er is geen basis map gekozen");
    // the nearest part of the path that is there decides
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing) break;
        existing = parent;
    }
    const QFileInfo there(existing);
    const QString shown = QDir::toNativeSeparators(existing);
    if (there.exists() && !there.isDir()) return QStringLiteral("[%1] is een bestand, geen map").arg(shown);
    if (there.isDir() && !there.isWritable()) return QStringLiteral("er mag niet worden geschreven in [%1]").arg(shown);
    return QStringLiteral("het systeem weigert het (schijf vol of alleen-lezen?)");
}

void MakeMatchFolders(const QString& base, const QString& matchFolder) {
    if (base.trimmed().isEmpty() || !QDir().mkpath(base))
        throw EFCreateError(QStringLiteral("De basis map [%1] kan niet worden gemaakt :%2%3 !")
                                .arg(QDir::toNativeSeparators(base), kCrLf, WhyFolderCannotBeMade(base)));
    if (!CreateMatchFolders(matchFolder))
        throw EFCreateError(QStringLiteral("De map [%1] kan niet worden gemaakt :%2%3 !")
                                .arg(QDir::toNativeSeparators(matchFolder), kCrLf, WhyFolderCannotBeMade(matchFolder)));
}

QString MatchFileCaption(const QString& matchFile) {
    const QString config = QFileInfo(matchFile).absolutePath();
    const QString folder = QFileInfo(config).absolutePath();
    QString caption = QFileInfo(folder).fileName();
    if (caption.isEmpty()) caption = QDir::toNativeSeparators(folder);
    const QString below = QDir(folder).relativeFilePath(matchFile);
    if (below.compare(QStringLiteral("Config/default.zqc"), Qt::CaseInsensitive) != 0)
        caption += QDir::separator() + QDir::toNativeSeparators(below);
    return caption;
}

void EmptyAndRemoveFolder(const QString& folder) {
    for (const QFileInfo& file : PlainFiles(folder)) QFile::remove(file.absoluteFilePath());
    QDir().rmdir(folder);
}

namespace {

void RemoveInOrder(const QString& matchFolder, const QStringList& order) {
    for (const QString& sub : order) EmptyAndRemoveFolder(WithSlash(matchFolder) + sub);
    EmptyAndRemoveFolder(matchFolder);
}

// The match folder of a match file: the folder above its Config folder.
QString MatchFolderOfFile(const QString& matchFile) {
    return QFileInfo(QFileInfo(matchFile).absolutePath()).absolutePath();
}

} // namespace

void RemoveNewMatchFolders(const QString& matchFolder) {
    QFile::remove(WithSlash(matchFolder) + QStringLiteral("Config/default.zqc"));
    QStringList order = MatchSubFolders();
    order << QStringLiteral("Export");
    RemoveInOrder(matchFolder, order);
}

bool RemoveMatchFolders(const QString& matchFile) {
    TWedstrijd match;
    match.LoadFromFile(matchFile);
    const QString folder = MatchFolderOfFile(matchFile);
    if (!QFileInfo(match.GetDataDir()).isDir()) return false;
    for (const char* sub : {"Backup", "Config", "Data", "Export"})
        if (!QFileInfo(WithSlash(folder) + QLatin1String(sub)).isDir()) return false;
    QStringList order = MatchSubFolders().mid(3);   // the Export folders first
    order << QStringLiteral("Export") << QStringLiteral("Config") << QStringLiteral("Data") << QStringLiteral("Backup");
    RemoveInOrder(folder, order);
    return true;
}

// ================================================================ descriptions

bool IsShortNameChar(QChar c) {
    return c.unicode() >= 32 && !QStringLiteral("\"*/:<>?\\|").contains(c);
}

QString CheckMatchDescriptions(const QString& base, const QString& longText, const QString& shortText) {
    if (longText.isEmpty() || shortText.isEmpty()) return QStringLiteral("Beide omschrijvingen zijn verplicht !");
    // the short description becomes a folder directly below the base folder,
    // also when it was pasted rather than typed
    const bool allowed = shortText.size() <= kMaxShortNameLength && shortText != QStringLiteral(".") &&
                         shortText != QStringLiteral("..") &&
                         std::all_of(shortText.begin(), shortText.end(), IsShortNameChar);
    if (!allowed)
        return QStringLiteral("De verkorte omschrijving mag geen van de tekens \" * / : < > ? \\ | bevatten, "
                              "niet langer zijn dan %1 tekens en niet \".\" of \"..\" zijn !")
            .arg(kMaxShortNameLength);
    if (QFileInfo::exists(MatchFolderFor(base, shortText)))
        return QStringLiteral("Er bestaat reeds een map met deze verkorte omschrijving !");
    return QString();
}

// ================================================================ the current match

namespace {

TMatchSettingsDialog& SettingsDialogSlot() {
    static TMatchSettingsDialog dialog;
    return dialog;
}

TdmBasis& DataModule() {
    if (!dmBasis) TdmBasis::CreateGlobalDmBasis();
    return *dmBasis;
}

void BeforeOpen(const TMatchEvents& events) {
    if (events.BeforeOpen)
        events.BeforeOpen();
    else
        DataModule().CloseDatabase();
}

void AfterOpen(const TMatchEvents& events) {
    if (events.AfterOpen) {
        events.AfterOpen();
    } else {
        HandMatchToDataModule(CurrentMatch());
        DataModule().OpenDatabase();
    }
}

QString ConfigFile(const TWedstrijd& match, const char* name) {
    return match.GetMatchDir() + QStringLiteral("Config/") + QLatin1String(name);
}

// Loads the match file into the current match, and its default.zqr (when
// there is one) into the current results configuration.
void LoadAsCurrent(const QString& matchFile) {
    TWedstrijd& current = CurrentMatch();
    current.LoadFromFile(matchFile);
    const QString results = ConfigFile(current, "default.zqr");
    if (GlobalUitslagen() && QFileInfo(results).isFile()) GlobalUitslagen()->LoadFromFile(results);
}

// The dialogs check the descriptions on OK; checked again here, because a
// cancelled or failed New removes the folder it made: it must be a new
// folder, directly below the base folder.
void RefuseUnusableDescriptions(const QString& base, const QString& longText, const QString& shortText) {
    const QString problem = CheckMatchDescriptions(base, longText, shortText);
    if (!problem.isEmpty()) throw EFCreateError(problem);
}

// A new match's settings: its own title, the folders inside the match folder.
void SetNewMatchOptions(TWedstrijd& match, const QString& title) {
    match.SetTitel(title);
    TDBOptions& db = match.DB();
    db.SetDataDirectory(QString());
    db.SetNetFileDirectory(QString());
    db.SetTempDirectory(QString());
    db.SetUserName(QStringLiteral("Gebruiker"));
    db.SetStoredFlag(false);
}

// Closes the data module, hands it the current match and makes every missing
// table. When that fails the user is told, and the match is not opened.
// Unsynced, the tables are committed without waiting for the disk: the caller
// replaces the file or syncs it before the match is relied on.
enum class TTablesOnDisk { Synced, Unsynced };
bool CreateCurrentTables(TTablesOnDisk onDisk = TTablesOnDisk::Synced) {
    TdmBasis& dm = DataModule();
    QString detail;
    try {
        dm.CloseDatabase();
        HandMatchToDataModule(CurrentMatch());
        // all tables in one write transaction: one commit instead of one per table
        dm.Database1->Open();
        if (onDisk == TTablesOnDisk::Unsynced) dm.Database1->SetCommitsWaitForDisk(false);
        TTransaction transaction(*dm.Database1);
        const bool complete = dm.CreateMissingTables();
        transaction.Commit();
        dm.Database1->SetCommitsWaitForDisk(true);
        if (complete) return true;
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    }
    QString text = QStringLiteral("De tabellen van de wedstrijd konden niet worden gemaakt in de map [%1] !")
                       .arg(QDir::toNativeSeparators(dm.DataDirectory()));
    if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
    MessageDlg(QStringLiteral("Fout"), text, MsgIcon::Error);
    try {
        dm.CloseDatabase();
    } catch (...) {
    }
    return false;
}

// The order list of a new results file: the five competition kinds, then
// every discipline but the first that has classes of its own, each followed
// by its classes.
} // namespace

TWedstrijd& CurrentMatch() {
    if (TWedstrijd* current = TWedstrijd::Current()) return *current;
    return TWedstrijd::OpenCurrent(QString());
}

void SetMatchSettingsDialog(TMatchSettingsDialog dialog) { SettingsDialogSlot() = std::move(dialog); }

const TMatchSettingsDialog& MatchSettingsDialog() { return SettingsDialogSlot(); }

void HandMatchToDataModule(const TWedstrijd& match) {
    TdmBasis& dm = DataModule();
    dm.SetDataDirectory(match.GetDataDir());
    dm.SetNetFileDirectory(match.GetNetFileDir());
    dm.SetTempDirectory(match.GetTempDir());
    dm.SetUserName(match.DB().UserName());
}

bool OpenMatch(const QString& matchFile, const TMatchEvents& events) {
    if (!QFileInfo(matchFile).isFile()) return false;
    BeforeOpen(events);
    LoadAsCurrent(matchFile);
    AfterOpen(events);
    return true;
}

TMatchCreation NewMatch(const QString& base, const QString& longText, const QString& shortText,
                        const TMatchSettingsDialog& settings, const TMatchEvents& events) {
    RefuseUnusableDescriptions(base, longText, shortText);
    const QString folder = MatchFolderFor(base, shortText);
    const QString matchFile = WithSlash(folder) + QStringLiteral("Config/default.zqc");
    TWedstrijd match;
    try {
        MakeMatchFolders(base, folder);
        SetNewMatchOptions(match, longText);
        match.DB().SetOutputNameType(2);
        match.SaveToFile(matchFile);
        if (!settings || !settings(match)) {
            RemoveNewMatchFolders(folder);
            return TMatchCreation::Cancelled;
        }
        match.SaveToFile(matchFile);

        const QString resultsFile = WithSlash(folder) + QStringLiteral("Config/default.zqr");
        TUitslagen results;
        results.SetFileName(resultsFile);
        results.SetStoredWedstrijdFileName(QStringLiteral("default.zqc"));
        FillResultsOrder(results, match.Klassen());
        results.SaveToFile(resultsFile);
        if (GlobalUitslagen()) GlobalUitslagen()->Assign(results);
    } catch (...) {
        RemoveNewMatchFolders(folder);
        throw;
    }

    BeforeOpen(events);
    LoadAsCurrent(matchFile);
    if (!CreateCurrentTables()) return TMatchCreation::TablesFailed;
    AfterOpen(events);
    return TMatchCreation::Opened;
}

TMatchCreation CopyMatch(const QString& sourceFile, const QString& base, const QString& longText,
                         const QString& shortText, const TCopyChoice& choice, const TMatchEvents& events) {
    RefuseUnusableDescriptions(base, longText, shortText);
    TWedstrijd source;
    if (!source.LoadFromFile(sourceFile)) return TMatchCreation::Cancelled;
    source.SetIsModified(false);

    const QString folder = MatchFolderFor(base, shortText);
    const QString config = WithSlash(folder) + QStringLiteral("Config/");
    const QString matchFile = config + QStringLiteral("default.zqc");
    try {
        MakeMatchFolders(base, folder);
        TWedstrijd copy;
        copy.Assign(source);
        SetNewMatchOptions(copy, longText);
        copy.SaveToFile(matchFile);
        for (const QFileInfo& file : PlainFiles(QFileInfo(sourceFile).absolutePath(), {QStringLiteral("*.zqr")})) {
            TUitslagen results;
            if (!results.LoadFromFile(file.absoluteFilePath())) continue;
            results.SetStoredWedstrijdFileName(QStringLiteral("default.zqc"));
            results.SaveToFile(config + file.fileName());
        }
    } catch (...) {
        RemoveNewMatchFolders(folder);
        throw;
    }

    BeforeOpen(events);
    LoadAsCurrent(matchFile);
    // the new match's empty tables wait for the disk only when no copy of
    // the source's file takes their place
    const QString sourceData = MatchFolderOfFile(sourceFile) + QStringLiteral("/Data");
    const bool fileCopy = CopyMatchFileApplies(sourceData, choice);
    if (!CreateCurrentTables(fileCopy ? TTablesOnDisk::Unsynced : TTablesOnDisk::Synced))
        return TMatchCreation::TablesFailed;
    if (fileCopy && CopyMatchFile(DataModule(), sourceData, choice)) {
        AfterOpen(events);
        return TMatchCreation::Opened;
    }
    AfterOpen(events);
    try {
        if (fileCopy) SyncDatabaseFile(DataModule().Database1->FileName());
        CopyMatchData(*DataModule().Database1, sourceData, choice);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("De gegevens van de wedstrijd konden niet worden gekopieerd; er is niets gekopieerd.") +
                       QStringLiteral("\n\n") + QString::fromUtf8(e.what()),
                   MsgIcon::Error);
    }
    AfterOpen(events);
    return TMatchCreation::Opened;
}

// ================================================================ data copy

namespace {

constexpr const char* kSourceAlias = "src";

QString Quoted(const QString& identifier) {
    QString s = identifier;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The column names of a table of the attached source, as its rows give them.
QStringList SourceColumns(TDatabase& db, const QString& table) {
    auto q = db.PrepareOnce(QStringLiteral("SELECT * FROM %1.%2 LIMIT 0").arg(Quoted(kSourceAlias), Quoted(table)));
    TDatabase::Exec(*q, table);
    const QSqlRecord record = q->record();
    q->finish();
    QStringList names;
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    return names;
}

QStringList TargetColumns(TDatabase& db, const QString& table) {
    QStringList names;
    for (const TFieldDef& field : db.ReadFieldDefs(table)) names << field.Name;
    return names;
}

bool SameNames(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

// INSERT INTO main.<table> (<columns>) SELECT <values> FROM src.<table>.
// When every column is copied as it is and both tables have the same columns
// in the same order, the statement says "SELECT *": then SQLite copies the
// stored rows and index entries as they are instead of decoding and encoding
// every value, several times faster, with the same rows as a result.
void InsertFromSource(TDatabase& db, const QString& table, const QStringList& columns, const QStringList& values,
                      bool replace, const QStringList& sourceColumns) {
    const QString verb = replace ? QStringLiteral("INSERT OR REPLACE INTO") : QStringLiteral("INSERT INTO");
    if (values == columns && SameNames(columns, TargetColumns(db, table)) && SameNames(columns, sourceColumns)) {
        db.ExecSQL(QStringLiteral("%1 main.%2 SELECT * FROM %3.%2").arg(verb, Quoted(table), Quoted(kSourceAlias)));
        return;
    }
    QStringList target, select;
    for (const QString& c : columns) target << Quoted(c);
    for (const QString& v : values) select << (v.front().isLetter() ? Quoted(v) : v);
    db.ExecSQL(QStringLiteral("%1 main.%2 (%3) SELECT %4 FROM %5.%2")
                   .arg(verb, Quoted(table), target.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")),
                        Quoted(kSourceAlias)));
}

// Copies every row of a table of the source into the same table of the
// target, column by name (a column one of them lacks is left out).
void CopyTable(TDatabase& db, const QString& table, bool replace) {
    const QStringList source = SourceColumns(db, table);
    QStringList columns;
    for (const QString& name : TargetColumns(db, table))
        if (source.contains(name, Qt::CaseInsensitive)) columns << name;
    InsertFromSource(db, table, columns, columns, replace, source);
}

// The shooters' discipline rows, with their classes and card ranges, or with
// the start values of a shooter new to the match.
void CopyDisciplines(TDatabase& db, bool withClassData) {
    static const QStringList columns{
        "LicNr",      "Discipline", "KlPers",    "KlKorps",    "KlVB",        "KlKvX",   "KorpsNr",
        "VBPers",     "VBExtra",    "SchotPers", "SchotKorps", "SchotVB",     "BaanNr",  "SerieNr",
        "RugNr",      "StartKaart", "EindKaart", "Persoonlijk", "PrestPrijs", "RecMed",  "KvX",
        "PersIng",    "KorpsIng",   "VBIng",     "KvXIng",     "InvDatum",    "IntervalPrijs"};
    static const QStringList startValues{
        "LicNr",  "Discipline", "'NB'", "'NB'", "'NB'", "'NB'", "1", "0", "0", "10", "10", "10", "0", "0",
        "0",      "1",          "10",   "Persoonlijk", "0", "0", "0", "0", "0", "0", "0", "InvDatum", "IntervalPrijs"};
    const QString table = QStringLiteral("SDisciplines");
    const QStringList source = SourceColumns(db, table);
    // the rows as they are when the table holds exactly these columns, in
    // whatever order both tables share
    const QStringList target = TargetColumns(db, table);
    QStringList sorted = columns, ordered = target;
    sorted.sort(Qt::CaseInsensitive);
    ordered.sort(Qt::CaseInsensitive);
    if (withClassData && SameNames(sorted, ordered))
        InsertFromSource(db, table, target, target, false, source);
    else
        InsertFromSource(db, table, columns, withClassData ? columns : startValues, false, source);
}
} // namespace

bool CopyMatchFileApplies(const QString& sourceDataFolder, const TCopyChoice& choice) {
    // the rows of the disciplines without their class data are new rows: the
    // rebuild makes them
    return choice.Shooters && choice.ClassData &&
           QFileInfo(QDir(sourceDataFolder).filePath(QLatin1String(TDatabase::kDatabaseFileName))).isFile();
}

bool CopyMatchFile(TdmBasis& dm, const QString& sourceDataFolder, const TCopyChoice& choice) {
    if (!CopyMatchFileApplies(sourceDataFolder, choice)) return false;
    const QString sourceFile = QDir(sourceDataFolder).filePath(QLatin1String(TDatabase::kDatabaseFileName));
    QStringList kept{QStringLiteral("SNaw"), QStringLiteral("SDisciplines")};
    if (choice.YearResults) kept << QStringLiteral("JRES2");
    QStringList merged;
    // the source's clubs take the place of the new match's default club
    if (choice.Clubs) merged << QStringLiteral("VER2");
    const QString targetFile = dm.Database1->FileName();
    const int busyTimeout = dm.Database1->BusyTimeout();
    dm.CloseDatabase();
    try {
        return CopyDatabaseFileKeepingLayout(sourceFile, targetFile, kept, merged, busyTimeout);
    } catch (const std::exception&) {
        // the new match is as it was: the rebuild tries again and tells the user
        return false;
    }
}

void CopyMatchData(TDatabase& target, const QString& sourceDataFolder, const TCopyChoice& choice) {
    if (!choice.Shooters && !choice.Clubs) return;
    const QString sourceFile = QDir(sourceDataFolder).filePath(QLatin1String(TDatabase::kDatabaseFileName));
    if (!QFileInfo(sourceFile).isFile())
        throw EDatabaseError(QStringLiteral("De gegevens van de te kopiëren wedstrijd zijn niet gevonden [%1].")
                                 .arg(QDir::toNativeSeparators(sourceFile)));
    target.Attach(QLatin1String(kSourceAlias), sourceFile);
    try {
        // only the new match is written: the source gets a read lock, so a
        // program writing it is not waited for, and the commit is this
        // database's alone
        TTransaction transaction(target, TTransaction::TKind::Deferred);
        if (choice.Shooters) {
            CopyTable(target, QStringLiteral("SNaw"), false);
            CopyDisciplines(target, choice.ClassData);
            if (choice.YearResults) CopyTable(target, QStringLiteral("JRES2"), false);
        }
        // a new match has its default club already, and so has the source:
        // the source's row takes its place
        if (choice.Clubs) CopyTable(target, QStringLiteral("VER2"), true);
        transaction.Commit();
    } catch (...) {
        try {
            target.Detach(QLatin1String(kSourceAlias));
        } catch (...) {
        }
        throw;
    }
    target.Detach(QLatin1String(kSourceAlias));
}

// ================================================================ delete

namespace {

bool SameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Another process of this machine with the file open (as far as this user
// may see the processes).
bool OpenedByAnotherProcess(const QString& file) {
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (canonical.isEmpty()) return false;
    const QString self = QString::number(::getpid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || !pid.front().isDigit()) continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == canonical) return true;
    }
    return false;
}

// A lock held on the database (by any connection, also on another machine).
bool LockedByAnyone(const QString& file) {
    const QString name = QStringLiteral("lockprobe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool locked = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            // refused while any other connection reads or writes; changes nothing
            locked = !q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            if (!locked) q.exec(QStringLiteral("ROLLBACK"));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return locked;
}

} // namespace

bool DatabaseInUse(const QString& dataFolder) {
    const QString file = QDir(dataFolder).filePath(QLatin1String(TDatabase::kDatabaseFileName));
    if (!QFileInfo(file).isFile()) return false;
    return OpenedByAnotherProcess(file) || LockedByAnyone(file);
}

QString DeleteRefusal(const TMatchItem& item) {
    const TWedstrijd* current = TWedstrijd::Current();
    if (current && !current->FileName().isEmpty()) {
        const bool sameNameAndTitle = QFileInfo(item.FileName()).fileName() == QFileInfo(current->FileName()).fileName() &&
                                      item.Titel() == current->Titel();
        if (sameNameAndTitle || SameFolder(MatchFolderOfFile(item.FileName()), current->GetMatchDir()))
            return QStringLiteral("Kan actieve wedstrijd niet verwijderen !");
    }
    TWedstrijd match;
    match.LoadFromFile(item.FileName());
    if (DatabaseInUse(match.GetDataDir()))
        return QStringLiteral("Kan deze wedstrijd niet verwijderen: een ander programma gebruikt de gegevens ervan !");
    return QString();
}

// ================================================================ default match

void ResetDefaultMatch() {
    TRegIniFile registry(QString::fromLatin1(WedstrijdRegistryKey));
    registry.WriteString(QStringLiteral("Default"), QStringLiteral("MatchFile"), QString());
    registry.WriteString(QStringLiteral("Default"), QStringLiteral("MatchTitle"), QString());
    if (TWedstrijd* current = TWedstrijd::Current()) current->ClearFileLoaded();
}

QString ActiveMatchText() {
    const TWedstrijd* current = TWedstrijd::Current();
    if (!current) return QString();
    return current->Titel() + QStringLiteral("  [") + QDir::toNativeSeparators(current->FileName()) + QLatin1Char(']');
}
