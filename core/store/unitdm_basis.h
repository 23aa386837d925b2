#pragma once
// The data module of a match: one program-wide instance (dmBasis) holding the
// session, the database of the match's data folder and every table and query
// of the match. It opens a data folder, lists and creates missing tables,
// upgrades older tables, converts the older shooter table, keeps the sort
// orders of the shooter and club lists in the registry and offers a few
// lookups. The record classes bind themselves to its tables
// (TPSC -> dmBasis->TPSC2, TNaw -> dmBasis->tblSNaw / tblSDisciplines ...).
//
// TSQLFilter builds the sorted and filtered statements of the shooter list
// (QNAW2) and the club list (QVER2).

#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <utility>

class TSQLFilter {
public:
    // table may be nullptr (the shooter list).
    TSQLFilter(TQuery* query, TTable* table);

    // Sorts on a field: a new field ascending, the same field again reverses
    // the direction; then Execute.
    void SortOn(const QString& Field);
    void SetSort(const QString& Field, bool Ascending);
    // The same for a stored sort, but a list already open on the statement
    // it gives is not read again (the database has just opened it in that
    // order; a large list takes a while).
    void RestoreSort(const QString& Field, bool Ascending);
    // Takes the sort for the next Execute without reading the list (the
    // type-ahead still waits for the first sort).
    void PresetSort(const QString& Field, bool Ascending);
    // Type-ahead: moves to the first row whose sort field starts with the
    // text (case-insensitive). A licence or club code is right-aligned in 8
    // first. Does nothing before the first sort; failures are ignored.
    void LocateText(const QString& Text);
    // Rebuilds the statement and opens it. A statement that fails (a bad
    // filter line) shows its message (caption " FOUT "), empties FilterLines
    // and opens the list without them.
    void Execute();

    // Lines placed between the FROM part and the ORDER BY part.
    QStringList& FilterLines() { return fFilterLines; }
    void SetFilterLines(const QStringList& lines) { fFilterLines = lines; }
    // Values bound to the ":name" parameters of the filter lines.
    QVariantMap& FilterParams() { return fFilterParams; }
    void SetFilterParams(const QVariantMap& params) { fFilterParams = params; }
    QString SortField() const { return fSortField; }
    void SetSortField(const QString& field) { fSortField = field; }
    bool SortAscending() const { return fAscending; }
    void SetSortAscending(bool ascending) { fAscending = ascending; }
    bool Sorted() const { return fSorted; }

    TQuery* Query() const { return fQuery; }
    TTable* Table() const { return fTable; }

    // The statement Execute runs (also when the query is not the shooter list).
    QStringList BuildSQL(bool withFilter) const;
    // The columns a sort may name: the fields of the list's tables.
    QStringList KnownColumns() const;

private:
    bool IsShooterList() const;
    // The sort field when it is a known column (its known spelling), else the
    // first column of the list.
    QString CheckedSortField() const;

    TQuery* fQuery;
    TTable* fTable;
    QString fSortField;
    bool fAscending = false;
    bool fSorted = false;
    bool fNameSort = false;
    QStringList fFilterLines;
    QVariantMap fFilterParams;
};

class TdmBasis : public QObject {
    Q_OBJECT
public:
    // dmBasisCreate: the session counts as closed, no private folder of its own.
    explicit TdmBasis(QObject* owner = nullptr);
    // dmBasisDestroy: saves the sort orders and the open state when settings
    // are to be saved, then closes the database; failures are ignored.
    ~TdmBasis() override;

    // The program-wide instance.
    static void CreateGlobalDmBasis();
    static void FreeGlobal(bool SaveSettings);

    // ------------------------------------------------------------ components
    TSession* Session1;
    TDatabase* Database1;

    TTable* tblSNaw;              // SNaw
    TTable* tblSDisciplines;      // SDisciplines
    TTable* tblNAW_v1;            // NAW2
    TTable* TVER2;                // VER2
    TTable* tmpVER2;              // VER2, a second view
    TTable* TJRES2;               // JRES2
    TTable* TPSC2;                // PSC2
    TTable* TKSC2;                // KSC2
    TTable* TNVB2;                // NVB2
    TTable* TTotPers;             // TotPers
    TTable* TTotKorps;            // TotKorps
    TTable* TTotVB;               // TotVB
    TTable* TTotKvX;              // TotKvX
    TTable* tblTotIntervalPrijs;  // TotIntervalPrijs
    TTable* tblFinale;            // Finale
    TTable* tblFinalControl;      // FinalControl
    TTable* tblLigaControl;       // LigaControl
    TTable* TEtiketVer;           // EtiketVer
    TTable* TEtiketNaw;           // EtiketNaw
    TTable* tblSerieData;         // SerieData
    TTable* tblFinalData;         // FinalData
    TTable* tblSightersData;      // SightersData
    TTable* tblFinalShootersData; // FinalShooterData

    TQuery* QNAW2;
    TQuery* QVER2;
    TQuery* tmpQuery;
    TQuery* qFinalShooters;
    TQuery* qrySerieData;
    TQuery* qFinale;
    TQuery* qGetTemporary;
    TQuery* qryFinalData;
    TQuery* qrySightersData;
    TQuery* qryChooseShooter;
    TQuery* qryChooseShooter2;

    // The two list filters, made by OpenDatabase (nullptr before).
    TSQLFilter* SQLNAW2() const { return fSQLNAW2.get(); }
    TSQLFilter* SQLVER2() const { return fSQLVER2.get(); }

    // ------------------------------------------------------------ folders
    // A folder that does not exist and cannot be made (one level) shows
    // "De map [...] bestaat niet en / kan niet worden gemaakt !!", keeps the
    // old folder and closes the database.
    void SetDataDirectory(const QString& Folder);
    void SetNetFileDirectory(const QString& Folder);
    void SetTempDirectory(const QString& Folder);
    void SetUserName(const QString& Name);
    QString DataDirectory() const { return fDataDirectory; }
    QString NetFileDirectory() const { return fNetFileDirectory; }
    QString TempDirectory() const { return fTempDirectory; }
    QString UserName() const { return fUserName; }
    // The session's private folder in use (empty while the session is closed
    // and no folder was set).
    QString PrivateDirectory() const;

    // ------------------------------------------------------------ open / close
    // Opens the match of the data folder: lists missing tables and creates
    // them after Yes, upgrades older tables, converts NAW2. False when the
    // folder is missing, the database cannot be opened or the user said No.
    bool OpenDatabase();
    void CloseDatabase();
    // Creates every missing table without asking; true when all exist after.
    bool CreateMissingTables();
    bool IsOpen() const { return fIsOpen; }
    bool SessionOpen() const { return fSessionOpen; }

    // The text that OpenDatabase shows for these missing tables, and the list
    // of missing tables (their names as in the text order).
    QString MissingTablesText(const QStringList& missing) const;
    QStringList MissingTables();

    // ------------------------------------------------------------ settings
    bool WasOpenAtExit();
    void SaveSortOrders();
    void LoadSortOrders();
    void SaveOpenState();
    void SetSaveSettings(bool save) { fSaveSettings = save; }

    // ------------------------------------------------------------ lookups
    // Closes and reopens tblSNaw and tblSDisciplines where open, keeping the current rows.
    void RefreshShooterTables();
    bool FindShooterName(const QString& Licentie, QString& FirstName, QString& LastName);
    bool FindClub(const QString& VerCode, QString& ClubName, QString& ClubPlace);
    void SetClubFilter(bool OnlyWithShooters, bool OnlyWithScores);
    // Runs one statement on the module's database; ":name" parameters are
    // bound from params. Errors pass on. Returns the rows affected.
    int ExecSQL(const QString& Statement, const QVariantMap& params = {});

    // The registry key and sections of the module's settings.
    static constexpr const char* RegistryKey = "SOFTWARE\\Quenvix\\Zequor";

private:
    void OpenSession();
    void CloseSession();
    void SetDatabaseParams();
    // Creates the tables of the list that are still missing, all in one
    // write transaction that takes the list again; never replaces a table.
    void CreateTables(const QStringList& missing);
    // The columns older tables lack (table, field).
    QList<std::pair<QString, TFieldDef>> MissingColumns();
    // Adds them in one write transaction that takes the list again.
    void UpgradeTables();
    TTable* MakeTable(const char* objectName, const QString& tableName);
    TQuery* MakeQuery(const char* objectName, const QStringList& sql);
    // The sort order a list had when its settings were last saved: the
    // stored field and direction, else the table's first field ascending.
    std::pair<QString, bool> StoredSort(const QString& section, const QString& table, const QString& fallback) const;

    QString fDataDirectory;
    QString fNetFileDirectory;
    QString fTempDirectory;
    QString fUserName;
    bool fSessionOpen = false;
    bool fIsOpen = false;
    bool fSaveSettings = false;
    std::unique_ptr<TSQLFilter> fSQLNAW2;
    std::unique_ptr<TSQLFilter> fSQLVER2;
};

// The program-wide data module (nullptr until CreateGlobalDmBasis).
extern TdmBasis* dmBasis;
