#pragma once
// Session and database of the table engine.
//
// A TDatabase is bound to one data folder and opens the SQLite file
// "zequor.sqlite" in it (TDatabase::kDatabaseFileName), or to a file of its
// own (an exported table, a backup). Each TDatabase has its own QtSql
// connection. Every connection waits up to its busy timeout for another
// program's lock (10 s by default), uses the rollback journal (never WAL: the
// folder may be on a network share) and a case-sensitive LIKE.
//
// The wait for a lock is fair: SQLite's own busy handler sleeps in growing
// steps (up to 100 ms), so among programs storing one after another a waiter
// may find the lock taken at every look for many seconds. Ours looks again
// every 2 ms, more often the longer it has waited (down to every 0.1 ms), so
// the longest waiter most likely comes first, until the busy timeout has
// passed. After every commit a program leaves the lock free for a moment
// before its next write transaction (0.3 ms, 2.5 ms when it has met the lock
// lately), so a waiter that looks that often, another program or an outside
// writer waiting with TBusyWait (the bridge tool), always gets its turn.
//
// Statements are prepared once per connection and kept, but every one is
// reset as soon as its rows are read: no statement holds a lock between calls,
// so another program can always write.

#include "platform/db/DbTypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class TDataSet;
class TDatabase;
class QSqlError;
struct sqlite3;
struct sqlite3_stmt;

// A statement prepared on the connection's SQLite handle itself, for the
// tables' own statements that run per row: values are bound and read without
// the copies QtSql makes (a text read as UTF-16 first, every bound value kept
// in a list). Owned by its database, which finalises it before it closes.
class TSqliteStatement {
public:
    TSqliteStatement(sqlite3* connection, const QString& sql);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    // Binds the value as QtSql would (NULL, integer, double, blob, text).
    void Bind(int index, const QVariant& value);
    // The next row: false at the end. A failure resets the statement and
    // raises EDatabaseError as TDatabase::Fail words it.
    bool Step(const QString& table = QString());
    int ColumnCount() const;
    // The column of the current row, as the driver gives it (NULL as a null text).
    QVariant Column(int column) const;
    // Releases the statement's rows and locks; the bindings are kept.
    void Reset();
    qint64 LastInsertRowId() const;
    int Changes() const;

private:
    sqlite3_stmt* fStatement = nullptr;
};

// The session of a program instance: its private folder (for temporary
// files) and the network-control folder (kept for the settings; the engine
// needs no lock files). Closing the session closes its databases.
class TSession : public QObject {
    Q_OBJECT
public:
    explicit TSession(QObject* parent = nullptr);
    ~TSession() override;

    QString SessionName() const { return fName; }

    void SetPrivateDir(const QString& folder);
    QString PrivateDir() const { return fPrivateDir; }
    // Makes a private folder of its own below baseFolder (the system's
    // temporary folder by default): the date and time "yyyymmddhhnnss" plus a
    // unique tail, so two instances started in the same second never share
    // one. It becomes PrivateDir; Close removes it with everything in it.
    QString CreateOwnPrivateDir(const QString& baseFolder = QString());
    bool OwnsPrivateDir() const { return fOwnsPrivateDir; }

    void SetNetFileDir(const QString& folder) { fNetFileDir = folder; }
    QString NetFileDir() const { return fNetFileDir; }

    void Open();
    void Close();
    bool Active() const { return fActive; }

    QList<TDatabase*> Databases() const;

private:
    friend class TDatabase;
    void RemoveOwnPrivateDir();

    QString fName;
    QString fPrivateDir;
    QString fNetFileDir;
    bool fOwnsPrivateDir = false;
    bool fActive = false;
    QList<QPointer<TDatabase>> fDatabases;
};

// The fair wait for another program's lock on one SQLite connection: its busy
// handler looks again every 2 ms, more often the longer it waited, until the
// timeout has passed. Every TDatabase waits so; a connection of its own (the
// bridge tool's) installs one after opening.
class TBusyWait {
public:
    explicit TBusyWait(int timeoutMs) : fTimeoutMs(timeoutMs) {}
    void SetTimeout(int timeoutMs) { fTimeoutMs = timeoutMs; }
    // Replaces the connection's busy handler (an open SQLite connection);
    // false when it is none. The object must outlive the connection.
    bool Install(const QSqlDatabase& db);
    // When this connection last met a lock (steady clock, µs); -1: never.
    qint64 LastBusyUs() const { return fLastBusyUs; }

private:
    static int Wait(void* self, int count);
    int fTimeoutMs;
    qint64 fWaitStartUs = 0;
    qint64 fLastBusyUs = -1;
};

class TDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDatabaseFileName = "zequor.sqlite";
    static constexpr int kDefaultBusyTimeout = 10000;   // ms

    explicit TDatabase(QObject* parent = nullptr);
    ~TDatabase() override;

    // The data folder ("PATH"); the database file is kDatabaseFileName in it.
    void SetDirectory(const QString& folder);
    QString Directory() const { return fDirectory; }
    // Binds to one SQLite file instead of a folder (an exported table).
    void SetFileName(const QString& file);
    // The file that Open opens.
    QString FileName() const;
    // "USER NAME": kept, not used by the engine.
    void SetUserName(const QString& name) { fUserName = name; }
    QString UserName() const { return fUserName; }
    // "PATH=..." and "USER NAME=..." lines, as the old parameters.
    void SetParams(const QStringList& params);
    QStringList Params() const;

    void SetSession(TSession* session);
    TSession* Session() const { return fSession; }

    void SetBusyTimeout(int msecs);
    int BusyTimeout() const { return fBusyTimeout; }
    // Calls observer with the text of every statement the connection runs
    // (SQLite's own trace, so nothing run through the connection is missed);
    // an empty observer stops it. For tests counting what a piece of work costs.
    void SetStatementObserverForTests(std::function<void(const QString&)> observer);
    QString ConnectionName() const { return fConnectionName; }

    // Opens the file (created when missing; the folder must exist).
    void Open();
    // Closes every table and query on this database first.
    void Close();
    bool Connected() const { return fConnected; }
    void SetConnected(bool on) { on ? Open() : Close(); }

    // ------------------------------------------------------------ schema
    // Table names compare case-insensitively, as SQLite does.
    bool TableExists(const QString& table);
    QStringList TableNames();
    // Creates the table with its fields and indexes, replacing a table of that
    // name (all in one step: on an error the old table stays).
    void CreateTable(const QString& table, const TFieldDefs& fields, const TIndexDefs& indexes);
    // False when there was no such table.
    bool DropTable(const QString& table);
    // Renames the table and its indexes; an existing target is an error.
    void RenameTable(const QString& table, const QString& newName);
    // Removes every row.
    void EmptyTable(const QString& table);
    void AddColumn(const QString& table, const TFieldDef& field);
    bool FieldExists(const QString& table, const QString& field);
    // The layout of an existing table, read from its schema.
    TFieldDefs ReadFieldDefs(const QString& table);
    TIndexDefs ReadIndexDefs(const QString& table);
    // The layout of a table of this database; nullptr when there is none.
    // Read from the schema once and kept until the schema changes, by this
    // program or by another one (SQLite counts every change of it), so that
    // opening a table costs no schema reading.
    struct TTableLayout {
        TFieldDefs Fields;
        TIndexDefs Indexes;
    };
    const TTableLayout* Layout(const QString& table);
    // Writes the table, with its layout and indexes, into a SQLite file of its
    // own (a backup, an export such as "EtiketNaw.db"); an existing file of
    // that name is replaced. The table keeps its name unless targetTable is given.
    void ExportTable(const QString& table, const QString& targetFile, const QString& targetTable = QString());

    // ------------------------------------------------------------ transactions
    // The transaction takes the write lock at once (BEGIN IMMEDIATE, waiting
    // up to the busy timeout), so two writers never deadlock and a transaction
    // cannot fail half-way for a lock held by another program. When the lock
    // stays taken past the timeout, the user is asked whether to try again
    // (nothing is locked while he answers); Cancel raises EDatabaseError.
    void StartTransaction();
    // A transaction that locks each database only when a statement uses it,
    // for writing a database that no other program writes (a new match's)
    // from attached ones it only reads: those get a read lock, so another
    // program writing them is neither waited for nor blocked, and the commit
    // concerns this database alone.
    void StartDeferredTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return fInTransaction; }
    // Whether a commit waits until the disk holds it (as it does after Open),
    // or not: for a file that is replaced, or synced as a whole, before
    // anything relies on it.
    void SetCommitsWaitForDisk(bool wait);
    // Counts the transactions begun on this connection: tells rows read in
    // the running transaction from rows read before it.
    quint64 TransactionSerial() const { return fTransactionSerial; }

    // ------------------------------------------------------------ statements
    // Runs one statement with ":name" parameters bound from params (names
    // without the colon; a bool is bound as 0/1, a QDate as 'YYYY-MM-DD',
    // a QDateTime as 'YYYY-MM-DD HH:MM:SS'). Returns the rows affected.
    int ExecSQL(const QStringList& lines, const QVariantMap& params = {});
    int ExecSQL(const QString& sql, const QVariantMap& params = {});

    // Makes the database of another match folder (or a SQLite file) readable
    // as alias."Table" in statements of this one. Not inside a transaction.
    void Attach(const QString& alias, const QString& folderOrFile);
    void Detach(const QString& alias);

    // ------------------------------------------------------------ for the datasets
    // A prepared statement for this text, from the connection's cache. The
    // caller binds, executes, reads and then calls finish() on it at once.
    // Only for statements whose result columns are fixed by their text (no
    // "SELECT *"): the driver sizes a statement's row once, and a table that
    // gains a column would no longer fit it.
    std::shared_ptr<QSqlQuery> Prepared(const QString& sql);
    // A statement of its own, prepared now and not kept (for any text).
    std::shared_ptr<QSqlQuery> PrepareOnce(const QString& sql);
    // A table's prepared statement of one shape (which conditions, order or
    // fields; the table names it), made from sql() the first time and kept
    // while the layout the table was opened with stands: the key holds the
    // LayoutGeneration of the caller's layout, and every schema change
    // starts a new one. So a table opened again reuses its statements and a
    // wide table's long column lists are neither built nor parsed again.
    // Run it at once and reset it: it is the database's, and dropped with the layouts.
    TSqliteStatement& TableStatement(const QString& table, quint64 generation, const QString& shape,
                                     const std::function<QString()>& sql);
    // Changes whenever kept layouts are dropped; never the same for two databases.
    quint64 LayoutGeneration() const { return fLayoutGeneration; }
    // Throws EDatabaseError for a failed statement, with a Dutch message
    // (key violation, locked database, missing value, full or read-only disk,
    // ...); the engine's own text only where no Dutch reason fits.
    [[noreturn]] static void Fail(const QSqlError& error, const QString& table = QString());
    // The error is another program's lock that outlasted the busy timeout.
    static bool IsBusy(const QSqlError& error);
    // Executes a prepared statement, failing with a clear message.
    static void Exec(QSqlQuery& query, const QString& table = QString());
    void ForgetStatements();
    void CheckConnected() const;

private:
    friend class TDataSet;
    friend class TSession;
    friend class TSavepoint;
    void BeginImmediate();
    // Back to a savepoint of the running transaction, which then ends.
    void RollbackTo(const QString& savepoint);
    void Register(TDataSet* ds);
    void Unregister(TDataSet* ds);
    void ExecPlain(const QString& sql);
    QString CreateTableSql(const QString& schema, const QString& table, const TFieldDefs& fields) const;
    QStringList CreateIndexSql(const QString& schema, const QString& table, const TIndexDefs& indexes) const;
    static QString SqliteIndexName(const QString& table, const TIndexDef& index);
    // A write step in its own transaction, or in a savepoint inside the caller's.
    template <typename F> void InWriteStep(F&& step);

    QString fConnectionName;
    QString fDirectory;
    QString fFileName;
    QString fUserName;
    int fBusyTimeout = kDefaultBusyTimeout;
    bool fConnected = false;
    bool fInTransaction = false;
    quint64 fTransactionSerial = 0;
    int fSavepointCounter = 0;
    QPointer<TSession> fSession;
    QList<TDataSet*> fDataSets;
    QHash<QString, std::shared_ptr<QSqlQuery>> fStatements;
    std::function<void(const QString&)> fStatementObserver;
    // the fair busy wait (see the top of this file)
    void GiveWayAfterCommit();
    TBusyWait fBusyWait{kDefaultBusyTimeout};
    qint64 fLastCommitUs = -1;   // when it last ended a write transaction
    // Layouts by lower-case table name (nullopt: no such table), valid for
    // the schema version they were read at.
    void CheckSchemaVersion();
    void CheckLayoutsCurrent();
    bool TableInSchema(const QString& table);
    TFieldDefs ReadFieldDefsFromSchema(const QString& table);
    TIndexDefs ReadIndexDefsFromSchema(const QString& table);
    QHash<QString, std::optional<TTableLayout>> fLayouts;
    qint64 fSchemaVersion = -1;
    // The schema version was read inside the running transaction: while it
    // runs no other program can change the schema (it holds at least a read
    // lock), so the layouts are not checked again statement by statement.
    bool fSchemaCheckedInTransaction = false;
    void ForgetLayouts();
    quint64 fLayoutGeneration;
    static quint64 NewLayoutGeneration();
    QHash<QString, std::shared_ptr<TSqliteStatement>> fTableStatements;
};

// Commits at Commit(), rolls back when it goes out of scope uncommitted. Inside
// a transaction that is already running it does nothing: the outer one decides.
class TTransaction {
public:
    enum class TKind { Immediate, Deferred };
    explicit TTransaction(TDatabase& db, TKind kind = TKind::Immediate);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();
    bool Owns() const { return fOwns; }

private:
    TDatabase& fDb;
    bool fOwns = false;
    bool fDone = false;
};

// A point inside the running transaction to go back to: one step of a long
// run (one shooter of a recompute) that fails is undone on its own while the
// steps before it stay. Rolls back to the point when it goes out of scope
// unreleased.
class TSavepoint {
public:
    explicit TSavepoint(TDatabase& db);
    ~TSavepoint();
    TSavepoint(const TSavepoint&) = delete;
    TSavepoint& operator=(const TSavepoint&) = delete;
    void Release();

private:
    TDatabase& fDb;
    QString fName;
    bool fDone = false;
};

namespace DbSql {
// Turns ":name" parameters into positional ones: Names lists the name of each
// '?' in order (a name used twice appears twice). Quotes, "identifiers",
// [brackets] and comments are left alone; "::" is not a parameter.
struct TParsedSql {
    QString Sql;
    QStringList Names;
};
TParsedSql ParseParams(const QString& sql);
// The value as bound to SQLite (bool 0/1, dates as ISO text).
QVariant BindValue(const QVariant& value);
// A column of the row the statement stands on, as Qt's SQLite driver gives
// it, the text made from SQLite's own UTF-8 at once (the driver has SQLite
// make a UTF-16 copy first, which a long list feels).
QVariant ColumnValue(sqlite3_stmt* statement, int column);
// The Dutch reason for an SQLite result code a user can meet: a full disk, a
// read-only file or disk, no permission, a lock, a damaged file, a file that
// cannot be opened, a read or write error. Extended codes count as their
// primary code; without a code the engine's English text is recognised.
// Empty when no Dutch reason fits.
QString ErrorReason(int code, const QString& engineText);
// What failed with the reason in brackets on a line of its own: the Dutch
// reason when there is one (the engine's text then goes only to the log),
// else the engine's own text.
QString ErrorText(const QString& what, int code, const QString& engineText);
} // namespace DbSql
