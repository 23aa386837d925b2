/*
 * Holds the program's database connection with all its tables and queries, and writes the SQL for
 * the two sortable lists, shooters and clubs. OpenDatabase is the main path: it opens session and
 * database, creates missing tables after asking, adds missing columns, converts an old shooter
 * table and opens the shooter list. LoadSortOrders belongs after it, because the two TSQLFilter
 * objects are made there. Each filter keeps sort field, direction and filter lines, and builds a
 * complete statement from them for its query. On the way out the settings are saved before the
 * database closes, since closing resets the open flag that is saved.
 */
#include "core/store/unitdm_basis.h"

#include "platform/db/DbOrderBy.h"
#include "platform/rtl/TextWriter.h"
#include "platform/rtl/DateTime.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_JRes.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Naw_v1.h"
#include "core/store/unit_Shots.h"
#include "core/store/unit_Totals.h"
#include "core/store/unit_Ver.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Null until CreateGlobalDmBasis has run and null again after the module is destroyed, so users
// such as TVer::Table test it first.
TdmBasis* dmBasis = nullptr;

namespace {


// The tables OpenDatabase looks for, in the order of its message, with the
// line each adds to it.
struct TMissingLine {
    // The name as the database knows it; it also links the line to the names in the list of
    // missing tables.
    const char* table;
    const char* line;
};
// A new table needs an entry here, in kRequiredTables and in CreateTables. If it stood only here,
// every opening would ask to make it and it would never be made.
const TMissingLine kMissingLines[] = {
    {"SNaw", " - SNaw (Naam-Adres-Woonplaats gegevens)"},
    {"SDisciplines", " - SDisciplines (Schutter discipline gegevens)"},
    {"VER2", " - Ver2 (Verenigingen)"},
    {"JRES2", " - JRes2 (Jaar Resultaten)"},
    {"PSC2", " - Psc2 (Score/Schot-positie gegevens)"},
    {"NVB2", " - Nvb2 (Score/Schot-positie gegevens)"},
    {"KSC2", " - Ksc2 (Korps-deelnemers gegevens)"},
    {"TotVB", " - TotVB (Totalen vaste baan)"},
    {"TotKvX", " - TotKvX (Totalen kampioenschap)"},
    {"TotPers", " - TotPers (Totalen persoonlijk)"},
    {"TotKorps", " - TotKorps (Totalen korpsen)"},
    {"TotIntervalPrijs", " - TotIntervalPrijs (Totalen interval prijs)"},
    {"Finale", " - Finale (Finale gegevens)"},
    {"FinalControl", " - FinaleControl (Finale controle gegevens)"},
    {"LigaControl", " - LigaControl (Liga controle gegevens)"},
};

// The tables CreateMissingTables requires afterwards.
const char* const kRequiredTables[] = {"SNaw",    "SDisciplines", "JRES2",    "VER2",
                                       "PSC2",    "NVB2",         "KSC2",     "TotVB",
                                       "TotKvX",  "TotPers",      "TotKorps", "TotIntervalPrijs",
                                       "Finale",  "FinalControl", "LigaControl"};

// Saving and loading use the same section names. After a change of name the stored values are no
// longer found and the defaults apply.
const QString kSectionSession = QStringLiteral("dmBasis\\Session");
const QString kSectionNAW2 = QStringLiteral("dmBasis\\SQLNAW2");
const QString kSectionVER2 = QStringLiteral("dmBasis\\SQLVER2");

QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* l : lines) list << QString::fromUtf8(l);
    return list;
}

} // namespace

// ================================================================ TSQLFilter

TSQLFilter::TSQLFilter(TQuery* query, TTable* table) : fQuery(query), fTable(table) {}

// The object name is enough, so a query called QNAW2 also counts as the shooter list while dmBasis
// is not set. The answer decides which tables are joined and how names are sorted.
bool TSQLFilter::IsShooterList() const {
    return fQuery && (fQuery->objectName() == QLatin1String("QNAW2") || (dmBasis && fQuery == dmBasis->QNAW2));
}

QStringList TSQLFilter::KnownColumns() const {
    QStringList columns;
    TDatabase* db = fQuery ? fQuery->Database() : nullptr;
    if (!db) return columns;
    // SDisciplines comes first, so its first column is the one CheckedSortField falls back on for
    // the shooter list.
    const QStringList tables = IsShooterList() ? QStringList{QStringLiteral("SDisciplines"), QStringLiteral("SNaw")}
                               : fTable        ? QStringList{fTable->TableName()}
                                               : QStringList{};
    for (const QString& t : tables) {
        if (!db->TableExists(t)) continue;
        // LicNr is in both shooter tables; the test on existing names keeps such a column in the
        // list once, whatever its case.
        for (const QString& name : db->ReadFieldDefs(t).Names())
            if (!columns.contains(name, Qt::CaseInsensitive)) columns << name;
    }
    return columns;
}

// The sort field can come from the registry and ends up in ORDER BY, so it is matched against the
// real columns first. When nothing matches, the first known column takes its place, and a stored
// field that has left the table does not break the list.
QString TSQLFilter::CheckedSortField() const {
    const QStringList known = KnownColumns();
    const QString field = KnownColumn(known, fSortField);
    return !field.isEmpty() || known.isEmpty() ? field : known.first();
}

// Builds the statement in the order select, filter lines, ORDER BY. The filter lines are inserted
// as given, so they must be valid SQL at that spot, with their own WHERE. With withFilter false
// they are left out, which Execute uses to recover from a bad filter.
QStringList TSQLFilter::BuildSQL(bool withFilter) const {
    // A last sort column that gives rows with equal sort values a fixed order. Without it two
    // clubs in the same town could change places from one reading to the next.
    TOrderKey tieBreak;
    if (fTable) {
        TDatabase* db = fTable->Database();
        if (db && db->TableExists(fTable->TableName())) {
            const TFieldDefs defs = db->ReadFieldDefs(fTable->TableName());
            // For the club list this is VerCode, the first field of TVer::DefineLayout.
            if (defs.Count() > 0) tieBreak.column = defs[0].Name;
        }
    } else if (IsShooterList()) {
        tieBreak.column = QStringLiteral("LicNr");
    }
    QStringList sql;
    const QStringList filter = withFilter ? fFilterLines : QStringList();
    if (IsShooterList()) {
        sql << QStringLiteral("SELECT * FROM SDisciplines d ") << QStringLiteral(" JOIN SNaw n ON (d.LicNr = n.LicNr)");
        sql << filter;
        if (fNameSort) {
            // Sorting on one name part takes the other as second column. On "AchterNaam" the order
            // is AchterNaam, Naam, LicNr; on "Naam" it is Naam, AchterNaam, LicNr. Both names
            // follow the chosen direction.
            const bool onNaam = fSortField == QLatin1String("Naam");
            const QString first = onNaam ? QStringLiteral("Naam") : QStringLiteral("AchterNaam");
            const QString second = onNaam ? QStringLiteral("AchterNaam") : QStringLiteral("Naam");
            sql << OrderByClause({{first, fAscending}, {second, fAscending}, tieBreak});
            return sql;
        }
    } else {
        sql << QStringLiteral("select * from ") + (fTable ? DbValues::QuoteIdent(fTable->TableName()) : QString());
        sql << filter;
    }
    // Reached for the club list, and for the shooter list when it is not sorted on a name. Without
    // a usable field the statement gets no ORDER BY.
    const QString field = CheckedSortField();
    if (!field.isEmpty()) sql << OrderByClause({{field, fAscending}, tieBreak});
    return sql;
}

// Choosing the current field again turns the direction round; another field starts ascending. So
// "Naam" twice in a row gives ascending and then descending, and "Plaats" after that is ascending
// again.
void TSQLFilter::SortOn(const QString& Field) {
    SetSort(Field, Field != fSortField ? true : !fAscending);
}

// Only records the order and leaves the query alone. fSorted is not set either, so LocateText
// stays idle until SetSort or RestoreSort has run.
void TSQLFilter::PresetSort(const QString& Field, bool Ascending) {
    // The comparison is exact in case. "Naam" in the club list is no name sort, because the
    // two-column order exists only for the shooter join.
    fNameSort = IsShooterList() && (Field == QLatin1String("Naam") || Field == QLatin1String("AchterNaam"));
    fAscending = Ascending;
    fSortField = Field;
}

void TSQLFilter::SetSort(const QString& Field, bool Ascending) {
    PresetSort(Field, Ascending);
    fSorted = true;
    Execute();
}

// Sets the order but runs the query only when that changes something. An open query whose text
// already equals the statement built here is left as it is, which spares a second reading of a
// large list.
void TSQLFilter::RestoreSort(const QString& Field, bool Ascending) {
    const bool wasOpen = fQuery && fQuery->Active();
    const QStringList before = fQuery ? fQuery->SQL() : QStringList();
    PresetSort(Field, Ascending);
    fSorted = true;
    if (!wasOpen || before != BuildSQL(true)) Execute();
}

void TSQLFilter::Execute() {
    if (!fQuery) return;
    // Keeps attached screens from following the query while it is closed and opened again.
    fQuery->DisableControls();
    // The destructor switches the controls on again on every way out, also when the second attempt
    // in the catch block throws.
    struct Enable {
        TQuery* q;
        ~Enable() { q->EnableControls(); }
    } enable{fQuery};
    fQuery->Close();
    try {
        fQuery->SetSQL(BuildSQL(true));
        // The parameters belong to the new text, so they are filled after SetSQL and before
        // Prepare. A parameter without a value in fFilterParams is left as it is.
        for (TParam& param : fQuery->Params())
            if (fFilterParams.contains(param.Name())) param.SetValue(fFilterParams.value(param.Name()));
        fQuery->Prepare();
        fQuery->Open();
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral(" FOUT "), e.Message(), MsgIcon::Error);
        // The failed filter is dropped for good, not just for this attempt, so the next sort does
        // not run into the same error. The list then opens unfiltered; if that fails too, the
        // exception goes to the caller.
        fFilterLines.clear();
        fFilterParams.clear();
        fQuery->Close();
        fQuery->SetSQL(BuildSQL(false));
        fQuery->Prepare();
        fQuery->Open();
    }
}

// Works on the sorted column only, so it does nothing before an order has been set through SetSort
// or RestoreSort.
void TSQLFilter::LocateText(const QString& Text) {
    if (!fSorted || !fQuery) return;
    QString text = Text;
    const QString upper = fSortField.toUpper();
    // Licence numbers and club codes are stored right-aligned, so typed text needs the same form:
    // "12" is searched as "      12". Unpadded it would match no stored code.
    if ((IsShooterList() && upper == QLatin1String("LICNR")) || upper == QLatin1String("VERCODE"))
        text = TBaseSchutter::KeyForm(Text);
    try {
        // Finds the first row whose value begins with the text, upper and lower case being equal:
        // "jan" finds "Jansen".
        fQuery->Locate(fSortField, text, loCaseInsensitive | loPartialKey);
    } catch (...) {
        // type-ahead never stops the user
    }
}

// ================================================================ TdmBasis

TTable* TdmBasis::MakeTable(const char* objectName, const QString& tableName) {
    // The module is the parent, so the table is deleted with it. The table is only tied to the
    // database here and not opened.
    auto* t = new TTable(this);
    t->setObjectName(QString::fromLatin1(objectName));
    t->SetDatabase(Database1);
    t->SetTableName(tableName);
    return t;
}

TQuery* TdmBasis::MakeQuery(const char* objectName, const QStringList& sql) {
    auto* q = new TQuery(this);
    // The name is more than a label: TSQLFilter::IsShooterList recognises the shooter list by
    // "QNAW2".
    q->setObjectName(QString::fromLatin1(objectName));
    q->SetDatabase(Database1);
    q->SetSQL(sql);
    return q;
}

TdmBasis::TdmBasis(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dmBasis"));
    // Session and database come first, because MakeTable and MakeQuery hand Database1 to
    // everything made after it.
    Session1 = new TSession(this);
    Session1->setObjectName(QStringLiteral("Session1"));
    Database1 = new TDatabase(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->SetSession(Session1);

    tblSNaw = MakeTable("tblSNaw", QStringLiteral("SNaw"));
    tblSDisciplines = MakeTable("tblSDisciplines", QStringLiteral("SDisciplines"));
    tblNAW_v1 = MakeTable("tblNAW_v1", QStringLiteral("NAW2"));
    TVER2 = MakeTable("TVER2", QStringLiteral("VER2"));
    // A second table object on VER2 with a position of its own, so moving through it does not
    // shift TVER2, on which the club record searches and stores.
    tmpVER2 = MakeTable("tmpVER2", QStringLiteral("VER2"));
    TJRES2 = MakeTable("TJRES2", QStringLiteral("JRES2"));
    TPSC2 = MakeTable("TPSC2", QStringLiteral("PSC2"));
    TKSC2 = MakeTable("TKSC2", QStringLiteral("KSC2"));
    TNVB2 = MakeTable("TNVB2", QStringLiteral("NVB2"));
    TTotPers = MakeTable("TTotPers", QStringLiteral("TotPers"));
    TTotKorps = MakeTable("TTotKorps", QStringLiteral("TotKorps"));
    TTotVB = MakeTable("TTotVB", QStringLiteral("TotVB"));
    TTotKvX = MakeTable("TTotKvX", QStringLiteral("TotKvX"));
    tblTotIntervalPrijs = MakeTable("tblTotIntervalPrijs", QStringLiteral("TotIntervalPrijs"));
    tblFinale = MakeTable("tblFinale", QStringLiteral("Finale"));
    tblFinalControl = MakeTable("tblFinalControl", QStringLiteral("FinalControl"));
    tblLigaControl = MakeTable("tblLigaControl", QStringLiteral("LigaControl"));
    TEtiketVer = MakeTable("TEtiketVer", QStringLiteral("EtiketVer"));
    TEtiketNaw = MakeTable("TEtiketNaw", QStringLiteral("EtiketNaw"));
    tblSerieData = MakeTable("tblSerieData", QStringLiteral("SerieData"));
    tblFinalData = MakeTable("tblFinalData", QStringLiteral("FinalData"));
    tblSightersData = MakeTable("tblSightersData", QStringLiteral("SightersData"));
    tblFinalShootersData = MakeTable("tblFinalShootersData", QStringLiteral("FinalShooterData"));

    // A starting text only; OpenDatabase replaces it with the statement of the shooter filter
    // before it opens the query.
    QNAW2 = MakeQuery("QNAW2", Lines({"select * from SDisciplines d  ", "JOIN SNaw n ON (d.LicNr=n.LicNr)"}));
    QVER2 = MakeQuery("QVER2", Lines({"select v.* from ver2 v"}));
    tmpQuery = MakeQuery("tmpQuery",
                         Lines({"select d.Discipline,n.* from SDisciplines d  ", "JOIN SNaw n ON (d.LicNr=n.LicNr)"}));
    // the display name is cut to 36 characters, as the finals screens show it
    qFinalShooters = MakeQuery("qFinalShooters", Lines({"select",
                                                        "  tp.LicNr As Licentie,",
                                                        "  tp.Discipline,",
                                                        "  tp.Klasse,",
                                                        "  tp.Totaal,",
                                                        "  substr(sn.AchterNaam || ', ' || sn.Naam, 1, 36) As Naam,",
                                                        "  sn.VerNaam,",
                                                        "  sn.VerCode,",
                                                        "  sn.Plaats",
                                                        "from",
                                                        "  TotPers tp",
                                                        "  JOIN SNaw sn ON (tp.LicNr = sn.LicNr)"}));
    // Gives just the series that are complete and have not been printed.
    qrySerieData = MakeQuery("qrySerieData", Lines({"SELECT",
                                                    "  sd.license As Licentie,",
                                                    "  sd.Discipline As Discipline,",
                                                    "  sd.Printed As Afgedrukt,",
                                                    "  sd.Complete As Compleet",
                                                    "FROM",
                                                    "  SerieData sd",
                                                    "WHERE",
                                                    "  sd.Printed = 0 ",
                                                    "  and sd.Complete = 1"}));
    // The outer joins keep a finals row whose licence or club is not found; its name and club
    // columns are then null. Inner joins would drop that row from the list.
    qFinale = MakeQuery("qFinale", Lines({"SELECT",
                                          "  f.*,",
                                          "  sn.Naam,",
                                          "  sn.AchterNaam,",
                                          "  sn.VerCode As ClubCode,",
                                          "  v.VerNaam As ClubName,",
                                          "  v.VerPlaats As ClubPlace",
                                          "FROM",
                                          "  Finale f",
                                          "  LEFT OUTER JOIN SNaw sn ON (sn.LicNr = f.License)",
                                          "  LEFT OUTER JOIN VER2 v ON (v.VerCode = sn.VerCode)"}));
    // Has no text of its own: FindShooterName and FindClub each set their statement before opening
    // it.
    qGetTemporary = MakeQuery("qGetTemporary", {});
    qryFinalData = MakeQuery("qryFinalData", Lines({"SELECT", "  fd.license As Licentie,",
                                                    "  fd.Discipline As Discipline", "FROM", "  FinalData fd"}));
    qrySightersData = MakeQuery("qrySightersData", Lines({"SELECT", "  sd.license As Licentie,",
                                                          "  sd.Discipline As Discipline", "FROM", "  SightersData sd"}));
    // The inner join on PSC2 shows a shooter only for disciplines that have a row there, and takes
    // Schoten from that row.
    qryChooseShooter = MakeQuery("qryChooseShooter",
                                 Lines({"select ", "  n.LicNr,", "  d.Discipline,", "  n.Achternaam,", "  n.Naam,",
                                        "  n.VerCode,", "  n.VerNaam,", "  d.KlPers,", "  d.KlKorps,", "  ps.Schoten",
                                        "from ", "  SDisciplines d  ", "  JOIN SNaw n ON (d.LicNr=n.LicNr)",
                                        "  JOIN PSC2 ps ON (ps.LicNr=d.LicNr and ps.Discipline = d.Discipline)"}));
    // Does without PSC2 and takes the number of shots from the discipline itself, so disciplines
    // without stored scores appear too. The result columns have the same names as in
    // qryChooseShooter.
    qryChooseShooter2 = MakeQuery("qryChooseShooter2",
                                  Lines({"select ", "  n.LicNr,", "  d.Discipline,", "  n.Achternaam,", "  n.Naam,",
                                         "  n.VerCode,", "  n.VerNaam,", "  d.KlPers,", "  d.KlKorps,",
                                         "  d.SchotPers AS Schoten", "from ", "  SDisciplines d  ",
                                         "  JOIN SNaw n ON (d.LicNr=n.LicNr)"}));

    // display labels of the club lists and the shooter choice
    for (TDataSet* ds : {static_cast<TDataSet*>(TVER2), static_cast<TDataSet*>(tmpVER2), static_cast<TDataSet*>(QVER2)}) {
        ds->SetDisplayLabel(QStringLiteral("VerCode"), QStringLiteral("Code"));
        ds->SetDisplayLabel(QStringLiteral("VerNaam"), QStringLiteral("Naam"));
        ds->SetDisplayLabel(QStringLiteral("VerAdres"), QStringLiteral("Adres"));
        ds->SetDisplayLabel(QStringLiteral("VerPostC"), QStringLiteral("PostCode"));
        ds->SetDisplayLabel(QStringLiteral("VerPlaats"), QStringLiteral("Plaats"));
        ds->SetDisplayLabel(QStringLiteral("VerTelNr"), QStringLiteral("Telefoon"));
    }
    for (TDataSet* ds : {static_cast<TDataSet*>(qryChooseShooter), static_cast<TDataSet*>(qryChooseShooter2)}) {
        ds->SetDisplayLabel(QStringLiteral("LicNr"), QStringLiteral("Licentie"));
        ds->SetDisplayLabel(QStringLiteral("Naam"), QStringLiteral("Voornaam"));
        ds->SetDisplayLabel(QStringLiteral("VerCode"), QStringLiteral("Code"));
        ds->SetDisplayLabel(QStringLiteral("VerNaam"), QStringLiteral("Vereniging"));
        ds->SetDisplayLabel(QStringLiteral("KlPers"), QStringLiteral("Kl. Pers."));
        ds->SetDisplayLabel(QStringLiteral("KlKorps"), QStringLiteral("Kl. Korps"));
    }

    fSessionOpen = false;
}

TdmBasis::~TdmBasis() {
    try {
        if (fSaveSettings) {
            // Must come before CloseDatabase, which sets fIsOpen to false: saved later, the state
            // would always read as closed. Exceptions stop at each block, because one leaving a
            // destructor ends the program.
            SaveSortOrders();
            SaveOpenState();
        }
    } catch (...) {
    }
    try {
        CloseDatabase();
    } catch (...) {
    }
    // The filters hold plain pointers to the queries, so they go first; the queries follow as
    // children of the QObject.
    fSQLNAW2.reset();
    fSQLVER2.reset();
    if (dmBasis == this) dmBasis = nullptr;
}

void TdmBasis::CreateGlobalDmBasis() {
    // A second call keeps the existing module with its open tables.
    if (!dmBasis) dmBasis = new TdmBasis(nullptr);
}

void TdmBasis::FreeGlobal(bool SaveSettings) {
    if (!dmBasis) return;
    TdmBasis* module = dmBasis;
    // Has to be set before the delete, because the destructor reads it to decide whether sort
    // orders and open state are written.
    module->fSaveSettings = SaveSettings;
    delete module;
    dmBasis = nullptr;
}

// ------------------------------------------------------------ folders

void TdmBasis::SetDatabaseParams() {
    // The parameters are set while the database is closed, and the connection is restored only if
    // there was one. A change of folder or user before the first opening therefore opens nothing.
    const bool wasConnected = Database1->Connected();
    Database1->Close();
    QString folder = fDataDirectory;
    if (folder.isEmpty()) folder = rtl::BesideProgramFolder();
    Database1->SetParams({QStringLiteral("USER NAME=") + (fUserName.isEmpty() ? QStringLiteral("no_name") : fUserName),
                          QStringLiteral("PATH=") + folder});
    if (wasConnected) Database1->Open();
}

void TdmBasis::SetDataDirectory(const QString& Folder) {
    const QString folder = rtl::NativePath(Folder);
    // the folder itself may be made, not the folders above it
    if (!folder.isEmpty() && (QDir(folder).exists() || QDir().mkdir(folder))) {
        fDataDirectory = folder;
        SetDatabaseParams();
        return;
    }
    MessageDlg(QStringLiteral("Waarschuwing"),
               QStringLiteral("De map [") + Folder + QStringLiteral("] bestaat niet en") + kCrLf +
                   QStringLiteral("kan niet worden gemaakt !!"),
               MsgIcon::Warning);
    // fDataDirectory keeps its earlier value here, so a later OpenDatabase would use the earlier
    // folder.
    CloseDatabase();
}

void TdmBasis::SetNetFileDirectory(const QString& Folder) {
    // An unchanged value stops here, which avoids closing and reopening a connected database for
    // nothing.
    if (Folder == fNetFileDirectory) return;
    fNetFileDirectory = Folder;
    SetDatabaseParams();
}

void TdmBasis::SetTempDirectory(const QString& Folder) {
    if (Folder == fTempDirectory) return;
    // The folder takes effect in the session when OpenSession runs next, since that is where it is
    // handed over.
    fTempDirectory = Folder;
    SetDatabaseParams();
}

void TdmBasis::SetUserName(const QString& Name) {
    if (Name == fUserName) return;
    fUserName = Name;
    SetDatabaseParams();
}

QString TdmBasis::PrivateDirectory() const { return Session1->PrivateDir(); }

// ------------------------------------------------------------ session

void TdmBasis::OpenSession() {
    // Cleared first, so that an exception further down leaves the flag at false.
    fSessionOpen = false;
    Session1->Close();
    Session1->SetNetFileDir(fNetFileDirectory.isEmpty() ? rtl::ProgramFolder() : rtl::NativePath(fNetFileDirectory));
    // A private folder is used only when one is set and differs from the system's temporary
    // folder, which all programs share. cleanPath makes "C:/Temp/" and "C:/Temp" count as equal.
    const QString temp = rtl::NativePath(fTempDirectory);
    if (!temp.isEmpty() && QDir::cleanPath(temp) != QDir::cleanPath(QDir::tempPath()))
        Session1->SetPrivateDir(temp);
    else
        Session1->CreateOwnPrivateDir();   // unique per program instance
    Session1->Open();
    fSessionOpen = Session1->Active();
}

void TdmBasis::CloseSession() {
    Session1->Close();
    fSessionOpen = false;
}

// ------------------------------------------------------------ open / close

QStringList TdmBasis::MissingTables() {
    // Asks the database afresh at each call, which CreateTables relies on when it takes the list
    // again inside its transaction.
    QStringList missing;
    for (const TMissingLine& m : kMissingLines) {
        const QString t = QString::fromLatin1(m.table);
        if (!Database1->TableExists(t)) missing << t;
    }
    return missing;
}

QString TdmBasis::MissingTablesText(const QStringList& missing) const {
    QString text = QStringLiteral("In map [") + fDataDirectory +
                   QStringLiteral("] bestaan de volgende data-bestanden niet :") + kCrLf + kCrLf;
    // Walks the fixed list and not the names given, so the message has the same order and wording
    // whatever order the names come in.
    for (const TMissingLine& m : kMissingLines)
        if (missing.contains(QString::fromLatin1(m.table), Qt::CaseInsensitive))
            text += QString::fromUtf8(m.line) + kCrLf;
    text += kCrLf + QStringLiteral("Deze NU aanmaken ?");
    return text;
}

void TdmBasis::CreateTables(const QStringList& asked) {
    // The names asked for serve only for this test. What is made depends on the list taken again
    // below.
    if (asked.isEmpty()) return;
    // Another program may have made tables since the list was taken (while
    // the question waited): under the write lock the list is taken again,
    // and only what is still missing is made. An existing table is never
    // replaced here.
    TTransaction transaction(*Database1);
    const QStringList missing = MissingTables();
    auto isMissing = [&](const char* t) { return missing.contains(QString::fromLatin1(t), Qt::CaseInsensitive); };
    // each table is made by the record class that owns its layout, in this order
    if (isMissing("SNaw") || isMissing("SDisciplines")) {
        // One record class looks after both shooter tables, so a single missing one is enough to
        // call it.
        TNaw naw(tblSNaw, tblSDisciplines);
        naw.CreateTables(false, false);   // each only when missing
    }
    if (isMissing("JRES2")) TJRes(TJRES2).CreateTable();
    if (isMissing("VER2")) TVer(TVER2).CreateTable();   // with the default club
    if (isMissing("PSC2")) TPSC(TPSC2).CreateTable();
    if (isMissing("NVB2")) TNVB(TNVB2).CreateTable();
    if (isMissing("KSC2")) TKSC(TKSC2).CreateTable();
    // The leading :: is needed: inside this class TTotVB is the member holding the table, which
    // hides the record class of the same name. The same goes for the three totals that follow.
    if (isMissing("TotVB")) ::TTotVB(TTotVB).CreateTable();
    if (isMissing("TotKvX")) ::TTotKvX(TTotKvX).CreateTable();
    if (isMissing("TotPers")) ::TTotPers(TTotPers).CreateTable();
    if (isMissing("TotKorps")) ::TTotKorps(TTotKorps).CreateTable();
    if (isMissing("TotIntervalPrijs")) TTotIntervalPrijs(tblTotIntervalPrijs).CreateTable();
    if (isMissing("Finale")) TZQFinale(tblFinale).CreateTable(false);
    if (isMissing("FinalControl")) TFinalControl(tblFinalControl).CreateTable(false);
    if (isMissing("LigaControl")) TLigaControl(tblLigaControl).CreateTable(false);
    // An exception in one of the steps above skips this line, so no half set of tables is left
    // behind.
    transaction.Commit();
}

// Only looks and changes nothing, so UpgradeTables can call it first without a lock and again
// under the lock.
QList<std::pair<QString, TFieldDef>> TdmBasis::MissingColumns() {
    TDatabase& db = *Database1;
    QList<std::pair<QString, TFieldDef>> missing;
    auto addWhenMissing = [&](const QString& table, const TFieldDef& field) {
        // A table that does not exist gives no entry, because there is nothing to add a column to.
        if (db.TableExists(table) && !db.FieldExists(table, field.Name)) missing.append({table, field});
    };
    TFieldDef totaal2(QStringLiteral("Totaal2"), TFieldType::ftBCD, 8);
    totaal2.Scale = 2;
    addWhenMissing(QStringLiteral("TotKvX"), totaal2);
    addWhenMissing(QStringLiteral("SDisciplines"), TFieldDef(QStringLiteral("IntervalPrijs"), TFieldType::ftBoolean));
    addWhenMissing(QStringLiteral("SNaw"), TFieldDef(QStringLiteral("Geslacht"), TFieldType::ftString, 1));
    addWhenMissing(QStringLiteral("SNaw"), TFieldDef(QStringLiteral("Tussenvoegsel"), TFieldType::ftString, 10));
    // a score and a number of shots for every year up to this one
    if (db.TableExists(QStringLiteral("JRES2"))) {
        int year, month, day;
        rtl::DecodeDate(rtl::Now(), year, month, day);
        // Read once for the whole loop, as each year needs two columns checked.
        const TFieldDefs have = db.ReadFieldDefs(QStringLiteral("JRES2"));
        // Years are added up to the present one and gaps are filled as well. A table that ends at
        // 1996 and is opened in 1998 gets Res1997, S1997, Res1998 and S1998.
        for (int y = 1994; y <= year; ++y) {
            const QString res = QStringLiteral("Res%1").arg(y);
            const QString shots = QStringLiteral("S%1").arg(y);
            if (have.IndexOf(res) < 0) missing.append({QStringLiteral("JRES2"), TFieldDef(res, TFieldType::ftFloat)});
            if (have.IndexOf(shots) < 0)
                missing.append({QStringLiteral("JRES2"), TFieldDef(shots, TFieldType::ftInteger)});
        }
    }
    return missing;
}

void TdmBasis::UpgradeTables() {
    // Most openings find nothing to add and take no lock. Programs opening
    // a match at once (the first opening in a new year) each add columns:
    // under the write lock the list is taken again, so a column another
    // program added meanwhile is simply there.
    if (MissingColumns().isEmpty()) return;
    TTransaction transaction(*Database1);
    // This second call is the one whose result counts; adding from a list made before the lock
    // could add a column that is already there.
    for (const auto& [table, field] : MissingColumns()) Database1->AddColumn(table, field);
    transaction.Commit();
}

bool TdmBasis::OpenDatabase() {
    // Stays false until the last step, so a refusal, an error message or an exception on the way
    // never leaves the module marked as open.
    fIsOpen = false;
    if (fDataDirectory.isEmpty()) {
        // SetDatabaseParams has to follow at once, because the file name asked for below depends
        // on the folder given to the database.
        fDataDirectory = rtl::BesideProgramFolder();
        SetDatabaseParams();
    }
    if (!QDir(fDataDirectory).exists()) return false;
    // Opening makes the database file; a folder whose tables the user then
    // declines must be left as it was found.
    const QString databaseFile = Database1->FileName();
    // Has to be known before Database1 opens; afterwards the file exists in either case.
    const bool databaseFileExisted = QFileInfo::exists(databaseFile);

    try {
        OpenSession();
        Database1->Open();
    } catch (const EDatabaseError& e) {
        const QString lfcr = QStringLiteral("\n\r\n\r");
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("Fout tijdens initializeren database") + lfcr + QStringLiteral("Advanced :") + lfcr +
                       e.Message(),
                   MsgIcon::Error);
        return false;
    }

    // Both filters are made anew at every opening, so sort orders and filter lines of an earlier
    // folder do not carry over.
    fSQLNAW2 = std::make_unique<TSQLFilter>(QNAW2, nullptr);
    fSQLVER2 = std::make_unique<TSQLFilter>(QVER2, TVER2);

    // Decided before CreateTables runs, because that makes SNaw and SDisciplines, and the test
    // would then no longer recognise a folder that holds only the old NAW2.
    const bool convert = Database1->TableExists(QStringLiteral("NAW2")) &&
                         !Database1->TableExists(QStringLiteral("SNaw")) &&
                         !Database1->TableExists(QStringLiteral("SDisciplines"));

    const QStringList missing = MissingTables();
    if (!missing.isEmpty()) {
        if (MessageDlg(QStringLiteral("Waarschuwing"), MissingTablesText(missing), MsgIcon::Warning, mbYesNo) !=
            ModalResult::Yes) {
            // no is no: not even an empty database file stays behind (unless
            // another program has put tables in it meanwhile)
            if (!databaseFileExisted && Database1->TableNames().isEmpty()) {
                // The session is closed first, because a file still in use by the database cannot
                // be removed on Windows.
                CloseSession();
                QFile::remove(databaseFile);
                QFile::remove(databaseFile + QStringLiteral("-journal"));
            }
            return false;
        }
        CreateTables(missing);
    }

    // Runs after the creation, so tables made a moment ago are checked for missing columns as
    // well.
    UpgradeTables();

    // Opened after UpgradeTables, so that the columns added there are among their fields.
    tblSNaw->Open();
    tblSDisciplines->Open();
    if (convert) TZQConvertNaw_v1(tblNAW_v1, tblSNaw, tblSDisciplines).Execute();

    // The shooter list opens in its stored order, so that restoring the
    // sort orders next does not read a large list a second time.
    const auto [field, asc] = StoredSort(kSectionNAW2, QStringLiteral("SNaw"), QStringLiteral("LicNr"));
    fSQLNAW2->PresetSort(field, asc);
    // This is the same text that RestoreSort builds from the same stored values. The two agree, so
    // LoadSortOrders leaves the open query alone.
    QNAW2->SetSQL(fSQLNAW2->BuildSQL(true));
    QNAW2->Open();
    // Of the club datasets only this one is opened here; QVER2 follows when LoadSortOrders
    // restores its order.
    tmpVER2->Open();
    fIsOpen = true;
    return true;
}

// Does the same creation as OpenDatabase but without a question, and connects first when needed.
// The result comes from looking at the database again, so it is false if a required table is still
// not there.
bool TdmBasis::CreateMissingTables() {
    if (!Database1->Connected()) Database1->Open();
    CreateTables(MissingTables());
    for (const char* t : kRequiredTables)
        if (!Database1->TableExists(QString::fromLatin1(t))) return false;
    return true;
}

void TdmBasis::CloseDatabase() {
    fIsOpen = false;
    try {
        for (TDataSet* ds : {static_cast<TDataSet*>(tblSNaw), static_cast<TDataSet*>(tblSDisciplines),
                             static_cast<TDataSet*>(TJRES2), static_cast<TDataSet*>(TVER2),
                             static_cast<TDataSet*>(TPSC2), static_cast<TDataSet*>(TKSC2),
                             static_cast<TDataSet*>(TTotVB), static_cast<TDataSet*>(TTotKvX),
                             static_cast<TDataSet*>(TTotPers), static_cast<TDataSet*>(TTotKorps),
                             static_cast<TDataSet*>(TEtiketVer), static_cast<TDataSet*>(TEtiketNaw),
                             static_cast<TDataSet*>(QNAW2), static_cast<TDataSet*>(QVER2),
                             static_cast<TDataSet*>(tmpVER2), static_cast<TDataSet*>(tmpQuery)})
            ds->Close();
    } catch (...) {
        // When closing one dataset fails, the rest of the list is skipped; closing the session
        // takes care of those before the error goes on to the caller.
        CloseSession();   // closes the database and every dataset on it
        throw;
    }
    CloseSession();
}

// ------------------------------------------------------------ settings

bool TdmBasis::WasOpenAtExit() {
    const TRegIniFile reg(QString::fromLatin1(RegistryKey));
    // Without a stored value, as on a first start, the answer is false.
    return reg.ReadBool(kSectionSession, QStringLiteral("IsOpen"), false);
}

void TdmBasis::SaveOpenState() {
    TRegIniFile reg(QString::fromLatin1(RegistryKey));
    reg.WriteBool(kSectionSession, QStringLiteral("IsOpen"), fIsOpen);
}

void TdmBasis::SaveSortOrders() {
    try {
        TRegIniFile reg(QString::fromLatin1(RegistryKey));
        // The filters exist only after OpenDatabase has got as far as making them. If it never
        // did, the stored orders stay as they were.
        if (fSQLNAW2) {
            reg.WriteString(kSectionNAW2, QStringLiteral("SortField"), fSQLNAW2->SortField());
            reg.WriteBool(kSectionNAW2, QStringLiteral("SortAscending"), fSQLNAW2->SortAscending());
        }
        if (fSQLVER2) {
            // The field may still be empty when the club list was never sorted; StoredSort treats
            // an empty value as none stored.
            reg.WriteString(kSectionVER2, QStringLiteral("SortField"), fSQLVER2->SortField());
            reg.WriteBool(kSectionVER2, QStringLiteral("SortAscending"), fSQLVER2->SortAscending());
        }
    } catch (const Exception&) {
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Fout tijdens afsluiten Zequor"), MsgIcon::Error);
    }
}

std::pair<QString, bool> TdmBasis::StoredSort(const QString& section, const QString& table,
                                              const QString& fallback) const {
    const TRegIniFile reg(QString::fromLatin1(RegistryKey));
    QString field = reg.ReadString(section, QStringLiteral("SortField"), QString());
    const bool asc = reg.ReadBool(section, QStringLiteral("SortAscending"), true);
    // With nothing stored, the first column of the table is used, for VER2 that is VerCode. The
    // fallback serves when there is no connection or no such table.
    if (field.isEmpty() && Database1->Connected() && Database1->TableExists(table)) {
        const TFieldDefs defs = Database1->ReadFieldDefs(table);
        if (defs.Count() > 0) field = defs[0].Name;
    }
    return {field.isEmpty() ? fallback : field, asc};
}

void TdmBasis::LoadSortOrders() {
    if (fSQLNAW2) {
        const auto [field, asc] = StoredSort(kSectionNAW2, QStringLiteral("SNaw"), QStringLiteral("LicNr"));
        // Usually only sets the state, because OpenDatabase has already opened QNAW2 in this
        // order.
        fSQLNAW2->RestoreSort(field, asc);
    }
    if (fSQLVER2) {
        const auto [field, asc] = StoredSort(kSectionVER2, QStringLiteral("VER2"), QStringLiteral("VerCode"));
        // QVER2 is not opened by OpenDatabase, so after a fresh opening this call is what runs it.
        fSQLVER2->RestoreSort(field, asc);
    }
}

// ------------------------------------------------------------ lookups

void TdmBasis::RefreshShooterTables() {
    for (TTable* t : {tblSNaw, tblSDisciplines}) {
        // A closed table stays closed; only open ones are read again.
        if (!t->Active()) continue;
        const TBookmark bm = t->GetBookmark();
        t->Close();
        t->Open();
        // An invalid bookmark is skipped. If the row has gone meanwhile, GotoBookmark returns
        // false, which is ignored here, and the table stays where opening put it.
        if (bm.Valid) t->GotoBookmark(bm);
    }
}

// Searches through a query of its own, so the positions of tblSNaw and tblSDisciplines do not
// move. When nothing is found both names are emptied, so earlier contents do not survive.
bool TdmBasis::FindShooterName(const QString& Licentie, QString& FirstName, QString& LastName) {
    qGetTemporary->Close();
    qGetTemporary->SetSQL(QStringList{QStringLiteral("SELECT  sn.LicNr As License,  sn.Naam As FirstName,  "
                                                     "sn.AchterNaam As LastName FROM  SNaw sn WHERE  sn.LicNr = :LicNr ")});
    // The number is brought to its stored form first, so "0012" and "12" find the same shooter.
    qGetTemporary->ParamByName(QStringLiteral("LicNr"))
        .SetAsString(TBaseSchutter::KeyForm(Licentie));
    qGetTemporary->Open();
    const bool found = !qGetTemporary->IsEmpty();
    FirstName = found ? qGetTemporary->FieldByName(QStringLiteral("FirstName")).AsString() : QString();
    LastName = found ? qGetTemporary->FieldByName(QStringLiteral("LastName")).AsString() : QString();
    qGetTemporary->Close();
    return found;
}

// Uses the same qGetTemporary as FindShooterName, so each closes it before and after use. Unlike
// TVer::Lookup it empties the outputs when the club is not found, and it loads no club record.
bool TdmBasis::FindClub(const QString& VerCode, QString& ClubName, QString& ClubPlace) {
    qGetTemporary->Close();
    qGetTemporary->SetSQL(QStringList{QStringLiteral("SELECT  v.VerCode As ClubCode,  v.VerNaam As ClubName,  "
                                                     "v.VerPlaats As ClubPlace FROM  VER2 v WHERE  v.VerCode = :VerCode ")});
    qGetTemporary->ParamByName(QStringLiteral("VerCode"))
        .SetAsString(TBaseSchutter::KeyForm(VerCode));
    qGetTemporary->Open();
    const bool found = !qGetTemporary->IsEmpty();
    ClubName = found ? qGetTemporary->FieldByName(QStringLiteral("ClubName")).AsString() : QString();
    ClubPlace = found ? qGetTemporary->FieldByName(QStringLiteral("ClubPlace")).AsString() : QString();
    qGetTemporary->Close();
    return found;
}

void TdmBasis::SetClubFilter(bool OnlyWithShooters, bool OnlyWithScores) {
    // The list is opened again only if it was open; otherwise the new text waits for the next
    // opening.
    const bool wasOpen = QVER2->Active();
    QVER2->Close();
    QStringList sql{QStringLiteral("SELECT  v.* FROM  VER2 v ")};
    // Scores go before shooters: with both flags set only the score condition applies, and with
    // neither the list shows all clubs. The new text replaces the whole earlier statement, its
    // ORDER BY included.
    if (OnlyWithScores) {
        // A club qualifies when one of its shooters has a row in ksc2, psc2 or nvb2. Subqueries
        // are used instead of joins, so a club with many shooters still appears once.
        sql << QStringLiteral("WHERE ")
            << QStringLiteral(" v.vercode in (select n.vercode from ksc2 k join snaw n on (n.licnr = k.licnr)) or ")
            << QStringLiteral(" v.vercode in (select n.vercode from psc2 p join snaw n on (n.licnr = p.licnr)) or ")
            << QStringLiteral(" v.vercode in (select n.vercode from nvb2 vb join snaw n on (n.licnr = vb.licnr)) ");
    } else if (OnlyWithShooters) {
        sql << QStringLiteral("WHERE ") << QStringLiteral(" v.VerCode IN (select n.VerCode from snaw n) ");
    }
    QVER2->SetSQL(sql);
    if (wasOpen) QVER2->Open();
}

int TdmBasis::ExecSQL(const QString& Statement, const QVariantMap& params) {
    // Connects when needed, so a statement can run before OpenDatabase; the connection stays open
    // afterwards.
    if (!Database1->Connected()) Database1->Open();
    return Database1->ExecSQL(Statement, params);
}
