/*
 * Opens one SQLite file per TDatabase through Qt's SQL driver and runs statements, transactions
 * and schema changes on it, while a TSession groups databases and their private folder. Statement
 * text goes through DbSql::ParseParams and a cache of prepared queries. TSqliteStatement works on
 * the raw SQLite handle for statements kept per table. Table layouts are cached and dropped when
 * the schema version moves. Write transactions start in BeginImmediate, which leaves other
 * programs a gap and asks the user when the lock stays taken. Failures end in TDatabase::Fail or a
 * direct throw, as an EDatabaseError with Dutch text.
 */
#include "platform/db/DbDatabase.h"

#include "platform/db/DbOrderBy.h"
#include "platform/rtl/TextOrder.h"

#include <QSqlDriver>
#include <sqlite3.h>

#include "platform/db/DbDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/interact/Dialogs.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace {

// Taken from the steady clock, so a change of the system time cannot stretch or cut a wait. The
// value has no meaning as a moment: only differences between two readings count.
qint64 NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The driver hands out its handle as a QVariant, and the type name is compared before the cast
// because another driver would store another pointer type there. The result is nullptr for an
// unknown connection or driver, and callers must test for it. The false argument keeps the lookup
// from opening the connection by itself.
sqlite3* HandleOf(const QString& connection) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// How often a waiter looks at the lock: every 2 ms at first, more often the
// longer it has waited (down to every 0.1 ms after a third of a second), so
// that of several programs waiting the one that waited longest most likely
// finds the lock free first. The jitter (a quarter of the interval) keeps
// waiters from looking in step.
qint64 LookAgainUs(qint64 waitedUs) {
    // With nothing waited the base is 2000 us, after 20000 us it is 2000 * 20000 / 40000 = 1000
    // us, and from 380000 us on the floor of 100 us holds. The jitter only adds: a base of 2000
    // gives a pause between 2000 and 2500 us.
    const qint64 base = std::max<qint64>(100, 2000 * 20000 / (20000 + waitedUs));
    return base + QRandomGenerator::global()->bounded(base / 4 + 1);
}

// A program that keeps writing leaves the lock free this long between two
// write transactions while others have been seen waiting: long enough for
// every waiter to look once.
constexpr qint64 kGiveWayUs = 2500;
// And this long after every commit, seen or not: a writer the program cannot
// see (an outside program waiting with TBusyWait) looks this often once it
// has waited a sixth of a second.
constexpr qint64 kFreeAfterCommitUs = 300;
// Others count as waiting for this long after this program last met the lock.
constexpr qint64 kContendedUs = 2000000;

// These counters are shared by the whole process and atomic, so objects made in different threads
// still get different numbers.
QAtomicInt gConnectionCounter;
QAtomicInteger<quint64> gLayoutGenerations;
QAtomicInt gSessionCounter;

// Qt keeps its connections in one process-wide list by name, and adding a name again replaces the
// connection that had it. Each TDatabase therefore needs a name of its own, which it keeps through
// every Open and Close.
QString NewConnectionName() {
    return QStringLiteral("zequor-db-%1").arg(gConnectionCounter.fetchAndAddRelaxed(1) + 1);
}

using DbValues::QuoteIdent;

} // namespace

// Numbers run across all databases of the process, so a generation remembered from one database or
// from an earlier layout does not match a later one by chance.
quint64 TDatabase::NewLayoutGeneration() {
    return gLayoutGenerations.fetchAndAddRelaxed(1) + 1;
}

// ================================================================ TSession

TSession::TSession(QObject* parent) : QObject(parent) {
    fName = QStringLiteral("Session_%1").arg(gSessionCounter.fetchAndAddRelaxed(1) + 1);
}

TSession::~TSession() {
    // a ROLLBACK that fails while closing must not end the program here
    try {
        Close();
    } catch (...) {
    }
}

// A folder given here belongs to the caller: the session's own folder is deleted first and the
// ownership flag cleared, so Close leaves the new folder alone. Setting the same path again
// changes nothing, ownership included.
void TSession::SetPrivateDir(const QString& folder) {
    if (folder == fPrivateDir) return;
    RemoveOwnPrivateDir();
    fPrivateDir = folder;
}

// Calling this again returns the same folder as long as it still exists. If it was deleted
// meanwhile, the old path is forgotten and a new folder is made. An empty base means the system's
// temporary folder.
QString TSession::CreateOwnPrivateDir(const QString& baseFolder) {
    if (fOwnsPrivateDir && QDir(fPrivateDir).exists()) return fPrivateDir;
    RemoveOwnPrivateDir();
    const QString base = baseFolder.isEmpty() ? QDir::tempPath() : baseFolder;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    // Qt replaces the XXXXXX by random characters, so two sessions started in the same second
    // still get separate folders.
    QTemporaryDir dir(QDir(base).filePath(stamp + QStringLiteral("-XXXXXX")));
    if (!dir.isValid())
        throw EDatabaseError(QStringLiteral("De tijdelijke map in '%1' kan niet worden gemaakt.").arg(base));
    // Without this the local QTemporaryDir would delete the folder on leaving the function. From
    // here on RemoveOwnPrivateDir has that task.
    dir.setAutoRemove(false);
    fPrivateDir = dir.path();
    fOwnsPrivateDir = true;
    return fPrivateDir;
}

// Deletes the folder with all its contents, but only one made by CreateOwnPrivateDir. A path set
// by the caller stays on disk and stays in fPrivateDir.
void TSession::RemoveOwnPrivateDir() {
    if (fOwnsPrivateDir && !fPrivateDir.isEmpty()) QDir(fPrivateDir).removeRecursively();
    if (fOwnsPrivateDir) fPrivateDir.clear();
    fOwnsPrivateDir = false;
}

// A missing private folder is created, with its parents. An empty path means there is none, and
// nothing is created for it.
void TSession::Open() {
    if (!fPrivateDir.isEmpty() && !QDir(fPrivateDir).exists() && !QDir().mkpath(fPrivateDir))
        throw EDatabaseError(QStringLiteral("De map '%1' kan niet worden gemaakt.").arg(fPrivateDir));
    fActive = true;
}

// The databases go first, so that none of them is still open when the private folder is removed.
// They stay in the list and can be opened again, which also reactivates the session. A folder from
// CreateOwnPrivateDir does not come back with that and has to be asked for again.
void TSession::Close() {
    for (const auto& db : fDatabases)
        if (db) db->Close();
    fActive = false;
    RemoveOwnPrivateDir();
}

QList<TDatabase*> TSession::Databases() const {
    QList<TDatabase*> list;
    // The list holds QPointers, which become null when a database is destroyed as a QObject, so
    // each entry is tested.
    for (const auto& db : fDatabases)
        if (db) list << db.data();
    return list;
}

// ================================================================ TDatabase

TDatabase::TDatabase(QObject* parent)
    : QObject(parent), fConnectionName(NewConnectionName()), fLayoutGeneration(NewLayoutGeneration()) {}

TDatabase::~TDatabase() {
    // a ROLLBACK that fails while closing must not end the program here
    try {
        Close();
    } catch (...) {
    }
    // Datasets may outlive the database. Their back pointer is cleared so that they do not reach
    // for a destroyed object.
    for (TDataSet* ds : fDataSets) ds->fDatabase = nullptr;
    fDataSets.clear();
    if (fSession) fSession->fDatabases.removeAll(QPointer<TDatabase>(this));
}

// An open database is closed and opened again at the new place, which closes its datasets and
// rolls back a running transaction. The file name is cleared because FileName prefers it to the
// folder and would otherwise keep pointing at the old file.
void TDatabase::SetDirectory(const QString& folder) {
    const bool was = fConnected;
    if (was) Close();
    fDirectory = folder;
    fFileName.clear();
    if (was) Open();
}

// The folder is kept, so an empty name here falls back to the standard file in that folder. The
// connection is renewed just as in SetDirectory.
void TDatabase::SetFileName(const QString& file) {
    const bool was = fConnected;
    if (was) Close();
    fFileName = file;
    if (was) Open();
}

QString TDatabase::FileName() const {
    if (!fFileName.isEmpty()) return fFileName;
    if (fDirectory.isEmpty()) return QString();
    return QDir(fDirectory).filePath(QLatin1String(kDatabaseFileName));
}

// Each line is split at its first '=', so a value may contain more of them: "path=C:\a=b" gives
// the key PATH and the value "C:\a=b". Keys are trimmed and compared without case, values are
// taken as they are. Lines without '=' and other keys are skipped. A PATH line can close and
// reopen the database.
void TDatabase::SetParams(const QStringList& params) {
    for (const QString& line : params) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("PATH")) SetDirectory(value);
        else if (key == QLatin1String("USER NAME")) fUserName = value;
    }
}

QStringList TDatabase::Params() const {
    return {QStringLiteral("USER NAME=") + fUserName, QStringLiteral("PATH=") + fDirectory};
}

// Both sides of the link change together: the database leaves the old session's list before it
// joins the new one. The early return keeps it from being listed twice.
void TDatabase::SetSession(TSession* session) {
    if (fSession == session) return;
    if (fSession) fSession->fDatabases.removeAll(QPointer<TDatabase>(this));
    fSession = session;
    if (fSession) fSession->fDatabases.append(QPointer<TDatabase>(this));
}

// SQLite calls this each time it meets a lock, with count as the number of earlier calls for the
// same lock. Count 0 therefore starts a new wait. Returning 1 makes SQLite try again, 0 makes it
// give up with a busy error. The time is recorded before the timeout test, so a wait that fails
// also counts as contention for GiveWayAfterCommit. A timeout of 0 gives up at the first call.
int TBusyWait::Wait(void* self, int count) {
    auto* wait = static_cast<TBusyWait*>(self);
    const qint64 now = NowUs();
    if (count == 0) wait->fWaitStartUs = now;
    wait->fLastBusyUs = now;
    const qint64 waited = now - wait->fWaitStartUs;
    if (waited >= qint64(wait->fTimeoutMs) * 1000) return 0;
    QThread::usleep(quint64(LookAgainUs(waited)));
    return 1;
}

// A connection has one busy handler, so this replaces the plain timeout that the driver set from
// the connect options. SQLite keeps the pointer to this object, which must therefore live as long
// as the connection uses it. False means there was no SQLite handle or the engine refused.
bool TBusyWait::Install(const QSqlDatabase& db) {
    const QVariant v = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return false;
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    return handle && sqlite3_busy_handler(handle, &TBusyWait::Wait, this) == SQLITE_OK;
}

// The stored value goes into the connect options at the next Open, and the wait object gets it
// now, so an open connection need not be reopened.
void TDatabase::SetBusyTimeout(int msecs) {
    fBusyTimeout = msecs;
    fBusyWait.SetTimeout(msecs);
}

// The pause is taken at the next begin and not at the commit, so work done in between counts
// towards the gap. With a commit 1000 us ago and others seen waiting, the rest of 2500 is slept:
// 1500 us. Without contention the gap is 300 us and there is no sleep. A negative commit time
// means nothing has been committed yet.
void TDatabase::GiveWayAfterCommit() {
    if (fLastCommitUs < 0) return;
    const qint64 now = NowUs();
    const bool contended = fBusyWait.LastBusyUs() >= 0 && now - fBusyWait.LastBusyUs() <= kContendedUs;
    const qint64 gap = contended ? kGiveWayUs : kFreeAfterCommitUs;
    const qint64 since = now - fLastCommitUs;
    if (since < gap) QThread::usleep(quint64(gap - since));
}

// The trace belongs to the open connection and is lost with it, so after a reopen the observer
// must be set again. An empty function switches the trace off.
void TDatabase::SetStatementObserverForTests(std::function<void(const QString&)> observer) {
    CheckConnected();
    fStatementObserver = std::move(observer);
    sqlite3* handle = HandleOf(fConnectionName);
    if (!handle) return;
    if (!fStatementObserver) {
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        return;
    }
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the database
    // through the context argument.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* self, void* statement, void* text) -> int {
            auto* db = static_cast<TDatabase*>(self);
            const char* sql = static_cast<const char*>(text);
            // a statement inside a trigger is reported as a "--" comment: not a statement of ours
            if (sql && qstrncmp(sql, "--", 2) == 0) return 0;
            // The expanded text has the bound values filled in. SQLite allocates it and returns
            // null when it cannot be made, in which case the unexpanded text is reported. It has
            // to be given back with sqlite3_free, which accepts null.
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            if (db->fStatementObserver)
                db->fStatementObserver(QString::fromUtf8(expanded ? expanded : sql ? sql : ""));
            sqlite3_free(expanded);
            return 0;
        },
        this);
}

namespace {

// SQLite passes lengths in bytes and text without a closing zero, so the sizes must be used. The
// result has to stay the same for the same pair of texts, or sorting with this collation goes
// astray.
int CompareTextOrder(void*, int aSize, const void* a, int bSize, const void* b) {
    return rtl::CompareSortTextUtf8(static_cast<const char*>(a), aSize, static_cast<const char*>(b), bSize);
}

// The program's text order as a collation of this connection (only: the
// schema never names it, see DbOrderBy.h).
void RegisterTextOrder(const QSqlDatabase& db) {
    // A connection without the collation would fail later, at the first statement that names it.
    // Open therefore stops here with a message.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EDatabaseError(QStringLiteral("De database kent de sorteervolgorde van het programma niet."));
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    if (!connection ||
        sqlite3_create_collation(connection, kTextOrderCollation, SQLITE_UTF8, nullptr, CompareTextOrder) != SQLITE_OK)
        throw EDatabaseError(QStringLiteral("De database kent de sorteervolgorde van het programma niet."));
}

} // namespace

// Does nothing when already open. The folder must exist, because only the file itself is created
// by SQLite. If any step after the connection fails, everything is closed again and the error
// passed on, so the database is either fully set up or not open.
void TDatabase::Open() {
    if (fConnected) return;
    const QString file = FileName();
    if (file.isEmpty())
        throw EDatabaseError(QStringLiteral("Er is geen map voor de database opgegeven."));
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir(folder).exists())
        throw EDatabaseError(QStringLiteral("De map '%1' bestaat niet.").arg(QDir::toNativeSeparators(folder)));
    // A database can be opened before its session. The session is then activated first, so that
    // its private folder exists.
    if (fSession && !fSession->Active()) fSession->Open();
    {
        // The inner block matters: removeDatabase wants no QSqlDatabase copy of the connection
        // left alive, so this one must go out of scope before Close can ever run.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fConnectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(fBusyTimeout));
        if (!db.open()) {
            const QSqlError err = db.lastError();
            // The error has been copied, so the local copy can let go of the connection before its
            // name is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(fConnectionName);
            throw EDatabaseError(DbSql::ErrorText(
                QStringLiteral("De database '%1' kan niet worden geopend.").arg(QDir::toNativeSeparators(file)),
                err.nativeErrorCode().toInt(), err.databaseText().isEmpty() ? err.text() : err.databaseText()));
        }
    }
    // Set before the remaining steps, because Close returns at once on a database that is not
    // connected and the catch below would then leave the connection behind.
    fConnected = true;
    try {
        RegisterTextOrder(QSqlDatabase::database(fConnectionName, false));
        fBusyWait.Install(QSqlDatabase::database(fConnectionName, false));
        // Chooses the rollback journal, a separate file that is deleted when a transaction ends. A
        // database file left in write-ahead mode is set back by this.
        ExecPlain(QStringLiteral("PRAGMA journal_mode = DELETE"));
        // LIKE ignores the case of ASCII letters by default. The setting belongs to the connection
        // and is not stored in the file, so it is made at each open.
        ExecPlain(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    } catch (...) {
        Close();
        throw;
    }
}

// Order counts here: the datasets stop reading, the prepared statements are released, and only
// then is an open transaction rolled back and the connection removed. Work that was not committed
// is lost. The loop runs over a copy of the list, so a dataset that changes the registration while
// closing does not disturb it.
void TDatabase::Close() {
    if (!fConnected) return;
    const auto sets = fDataSets;
    for (TDataSet* ds : sets) ds->Close();
    ForgetStatements();
    if (fInTransaction) {
        ExecPlain(QStringLiteral("ROLLBACK"));
        fInTransaction = false;
    }
    {
        // This copy must be gone before removeDatabase below, hence the block.
        QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(fConnectionName);
    fConnected = false;
}

void TDatabase::CheckConnected() const {
    if (!fConnected)
        throw EDatabaseError(QStringLiteral("De database is niet geopend."));
}

// The list holds plain pointers and each dataset once. A dataset has to unregister before it is
// destroyed, since the schema methods and rollbacks walk this list.
void TDatabase::Register(TDataSet* ds) {
    if (!fDataSets.contains(ds)) fDataSets.append(ds);
}

void TDatabase::Unregister(TDataSet* ds) {
    fDataSets.removeAll(ds);
}

// ---------------------------------------------------------------- statements

std::shared_ptr<QSqlQuery> TDatabase::Prepared(const QString& sql) {
    // The cache is keyed by the exact SQL text, so every caller with the same text shares one
    // query object. A caller must finish its query before code that it calls can ask for the same
    // text, or the inner run restarts the outer one. Bindings stay from the previous run and have
    // to be set anew. A text that fails to prepare is not stored.
    CheckConnected();
    if (auto it = fStatements.constFind(sql); it != fStatements.constEnd()) return it.value();
    // The whole cache is emptied at 300 entries. A query still held by a caller lives on through
    // its shared pointer.
    if (fStatements.size() >= 300) fStatements.clear();
    auto q = std::make_shared<QSqlQuery>(QSqlDatabase::database(fConnectionName, false));
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        const QSqlError err = q->lastError();
        Fail(err);
    }
    fStatements.insert(sql, q);
    return q;
}

// For statements that are not expected again: the query is not cached and is released with the
// last pointer to it.
std::shared_ptr<QSqlQuery> TDatabase::PrepareOnce(const QString& sql) {
    CheckConnected();
    auto q = std::make_shared<QSqlQuery>(QSqlDatabase::database(fConnectionName, false));
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        const QSqlError err = q->lastError();
        Fail(err);
    }
    return q;
}

// Each query is finished before it is dropped, because a caller may still hold a pointer and an
// unfinished read would keep its lock. The version of -1 forces the next check to read the layouts
// again. The schema methods call this before they change a table.
void TDatabase::ForgetStatements() {
    for (auto& q : fStatements) q->finish();
    fStatements.clear();
    ForgetLayouts();
    fSchemaVersion = -1;
}

// The new generation number goes with the emptied caches: a caller that still holds the old number
// builds a key that finds nothing. References given out by TableStatement end here.
void TDatabase::ForgetLayouts() {
    fSchemaCheckedInTransaction = false;
    fLayouts.clear();
    fTableStatements.clear();
    fLayoutGeneration = NewLayoutGeneration();
}

// Looks up a statement by shape, table and generation, joined by tabs: "S", "T" and 7 give
// "S\tT\t7". The sql function runs only when nothing is found, which saves building the text on
// each call. The shape must therefore tell apart everything that makes the text differ. The
// returned reference is valid until the cache is emptied, by a layout change or by reaching 1000
// entries, so use it at once.
TSqliteStatement& TDatabase::TableStatement(const QString& table, quint64 generation, const QString& shape,
                                            const std::function<QString()>& sql) {
    CheckConnected();
    // the table as its caller spells it: another spelling only prepares a statement more
    QString key = shape;
    key += QLatin1Char('\t');
    key += table;
    key += QLatin1Char('\t');
    key += QString::number(generation);
    if (auto it = fTableStatements.constFind(key); it != fTableStatements.constEnd()) return **it;
    // bounded: tables that keep changing other fields make new shapes
    if (fTableStatements.size() >= 1000) fTableStatements.clear();
    sqlite3* handle = HandleOf(fConnectionName);
    if (!handle) throw EDatabaseError(QStringLiteral("De database is niet geopend."));
    auto statement = std::make_shared<TSqliteStatement>(handle, sql());
    fTableStatements.insert(key, statement);
    return *statement;
}

// ================================================================ TSqliteStatement

namespace {

// The message text is that of the connection's latest error, so it is read before anything else is
// done on it. The low byte is the primary result code: 261, a special kind of busy, becomes 5,
// which IsBusy recognises.
[[noreturn]] void FailOn(sqlite3* connection, int code, const QString& table) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(connection));
    TDatabase::Fail(QSqlError(QStringLiteral("Unable to execute statement"), text, QSqlError::StatementError,
                              QString::number(code & 0xff)),
                    table);
}

} // namespace

// The length is given in bytes, two per UTF-16 unit, and the persistent flag tells SQLite that the
// statement will be kept for long. On failure the statement is finalized here, because the
// destructor does not run for an object whose constructor throws.
TSqliteStatement::TSqliteStatement(sqlite3* connection, const QString& sql) {
    const int rc = sqlite3_prepare16_v3(connection, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &fStatement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(fStatement);
        fStatement = nullptr;
        FailOn(connection, rc, QString());
    }
}

TSqliteStatement::~TSqliteStatement() {
    sqlite3_finalize(fStatement);
}

// The index counts from 0 while SQLite counts from 1. Bindings survive Reset, so a parameter that
// is not bound again keeps its value from the previous run.
void TSqliteStatement::Bind(int index, const QVariant& value) {
    const int i = index + 1;
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(fStatement, i);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong: case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char:
    case QMetaType::UChar: case QMetaType::SChar: case QMetaType::Bool:
        sqlite3_bind_int64(fStatement, i, value.toLongLong());
        return;
    case QMetaType::ULongLong:
        // SQLite integers are signed, so the bits are kept and values above 9223372036854775807
        // are stored as negative numbers: the largest unsigned value becomes -1.
        sqlite3_bind_int64(fStatement, i, qint64(value.toULongLong()));
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(fStatement, i, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is gone before the
        // statement runs. The text cases below rely on the same.
        sqlite3_bind_blob(fStatement, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        sqlite3_bind_text16(fStatement, i, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Dates and times become the same text that ExecSQL would bind, so both ways of writing
        // store them alike. Other types go in as whatever text QVariant makes of them.
        const QVariant bound = DbSql::BindValue(value);
        const QString text = bound.toString();
        sqlite3_bind_text16(fStatement, i, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        return;
    }
    }
}

// True means a row is ready for Column, false means the statement has run to its end. On an error
// the statement is reset before the throw, so that it lets go of its locks and can be run again.
// The caller resets it in the other cases.
bool TSqliteStatement::Step(const QString& table) {
    const int rc = sqlite3_step(fStatement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(fStatement);
    FailOn(sqlite3_db_handle(fStatement), rc, table);
}

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(fStatement); }

// Only meaningful after a Step that returned true and before the next Step or Reset.
QVariant TSqliteStatement::Column(int column) const { return DbSql::ColumnValue(fStatement, column); }

// Ends the run and its read lock but keeps the bound values.
void TSqliteStatement::Reset() { sqlite3_reset(fStatement); }

// SQLite keeps this per connection and not per statement, so read it directly after the insert,
// before another insert runs.
qint64 TSqliteStatement::LastInsertRowId() const { return sqlite3_last_insert_rowid(sqlite3_db_handle(fStatement)); }

// Also a value of the connection: it counts the rows of the last finished insert, update or
// delete.
int TSqliteStatement::Changes() const { return sqlite3_changes(sqlite3_db_handle(fStatement)); }

// Codes 5 and 6 are SQLite's busy and locked. The words are searched as well, for errors that
// arrive without a usable code.
bool TDatabase::IsBusy(const QSqlError& error) {
    const QString engine = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6") ||
           engine.contains(QLatin1String("database is locked")) || engine.contains(QLatin1String("is busy"));
}

// Every path throws, so callers need no return after it. The engine's message is matched against
// known phrases to name the table or field in Dutch, and the table argument serves only the
// duplicate key message. Busy is tested first, because BeginImmediate treats that case
// differently.
void TDatabase::Fail(const QSqlError& error, const QString& table) {
    const QString engine = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    QString message;
    if (IsBusy(error)) {
        message = QStringLiteral("De database is in gebruik door een ander programma en bleef te lang bezet.\n"
                                 "Probeer het zo dadelijk opnieuw.");
    } else if (engine.contains(QLatin1String("UNIQUE constraint failed"))) {
        message = table.isEmpty()
                      ? QStringLiteral("Dubbele sleutel: er bestaat al een record met deze sleutel.")
                      : QStringLiteral("Dubbele sleutel: in tabel '%1' bestaat al een record met deze sleutel.").arg(table);
    } else if (engine.contains(QLatin1String("NOT NULL constraint failed"))) {
        // From "NOT NULL constraint failed: T.Naam" the part after the colon is "T.Naam", and the
        // part after the point leaves "Naam".
        QString field = engine.section(QLatin1Char(':'), 1).trimmed();
        field = field.section(QLatin1Char('.'), 1);
        message = QStringLiteral("Veld '%1' moet een waarde hebben.").arg(field);
    } else if (engine.startsWith(QLatin1String("no such table"))) {
        message = QStringLiteral("Tabel '%1' bestaat niet.").arg(engine.section(QLatin1Char(':'), 1).trimmed());
    } else if (engine.startsWith(QLatin1String("no such column"))) {
        message = QStringLiteral("Veld '%1' bestaat niet.").arg(engine.section(QLatin1Char(':'), 1).trimmed());
    } else {
        // a missing or unreadable code is 0: the reason is then read from the engine's words
        throw EDatabaseError(
            DbSql::ErrorText(QStringLiteral("Fout in de database."), error.nativeErrorCode().toInt(), engine));
    }
    // the Dutch message says it all; the engine's words are for the log
    qWarning().noquote() << "SQLite:" << engine;
    throw EDatabaseError(message);
}

// The error is copied before finish, which may clear it. Finishing leaves a cached query ready for
// its next use.
void TDatabase::Exec(QSqlQuery& query, const QString& table) {
    if (!query.exec()) {
        const QSqlError err = query.lastError();
        query.finish();
        Fail(err, table);
    }
}

void TDatabase::ExecPlain(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(fConnectionName, false));
    if (!q.exec(sql)) Fail(q.lastError());
    q.finish();
}

// Parameters are matched by name, without case and with or without the leading colon. A name used
// twice in the text gets the same value at both places. Values that the text does not mention are
// ignored, but a missing one throws before anything runs. The result is the number of rows
// affected.
int TDatabase::ExecSQL(const QString& sql, const QVariantMap& params) {
    CheckConnected();
    const DbSql::TParsedSql parsed = DbSql::ParseParams(sql);
    // a row statement comes again for every shooter of a recompute: it is
    // prepared once; any other (a schema change) is prepared for this run
    const QString head = parsed.Sql.trimmed().left(6).toUpper();
    const bool rowStatement = head == QLatin1String("DELETE") || head == QLatin1String("UPDATE") ||
                              head == QLatin1String("INSERT");
    const std::shared_ptr<QSqlQuery> prepared = rowStatement ? Prepared(parsed.Sql) : PrepareOnce(parsed.Sql);
    QSqlQuery& q = *prepared;
    QVariantMap lower;
    for (auto it = params.begin(); it != params.end(); ++it) {
        QString key = it.key();
        if (key.startsWith(QLatin1Char(':'))) key.remove(0, 1);
        lower.insert(key.toLower(), it.value());
    }
    for (int i = 0; i < parsed.Names.size(); ++i) {
        const auto it = lower.constFind(parsed.Names[i].toLower());
        if (it == lower.constEnd())
            throw EDatabaseError(QStringLiteral("Geen waarde voor parameter '%1'.").arg(parsed.Names[i]));
        q.bindValue(i, DbSql::BindValue(it.value()));
    }
    Exec(q);
    // Read before finish, which ends the result it belongs to.
    const int affected = q.numRowsAffected();
    q.finish();
    // a statement given as text may change the schema: then look at it again
    if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP")) ||
        head.startsWith(QLatin1String("ALTER")))
        fSchemaCheckedInTransaction = false;
    return affected;
}

int TDatabase::ExecSQL(const QStringList& lines, const QVariantMap& params) {
    // The line break is needed: a line ending in a "--" comment would otherwise swallow the lines
    // after it.
    return ExecSQL(lines.join(QLatin1Char('\n')), params);
}

// ---------------------------------------------------------------- transactions

void TDatabase::BeginImmediate() {
    // Takes the write lock at the start, so that a busy database shows itself before any change
    // and not halfway. The busy handler has already waited its full time when an error arrives
    // here. Other errors throw at once, while busy gives the user the choice to retry.
    // fInTransaction is left to the caller: StartTransaction sets it, InWriteStep does not and
    // ends the transaction itself.
    GiveWayAfterCommit();
    fSchemaCheckedInTransaction = false;
    ++fTransactionSerial;
    for (;;) {
        QSqlQuery q(QSqlDatabase::database(fConnectionName, false));
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            q.finish();
            return;
        }
        const QSqlError err = q.lastError();
        q.finish();
        if (!IsBusy(err)) Fail(err);
        // Nothing is locked or written yet, so the box may wait for the user;
        // what he typed stays in his window whatever he answers.
        const ModalResult answer = MessageDlg(
            QStringLiteral("Database bezet"),
            QStringLiteral("De database is in gebruik door een ander programma en bleef te lang bezet.\r\n"
                           "Er is nog niets opgeslagen.\r\n\r\nOpnieuw proberen ?"),
            MsgIcon::Warning, mbRetry | mbCancel, mbRetry);
        if (answer != ModalResult::Retry)
            throw EDatabaseError(QStringLiteral("Niet opgeslagen: de database bleef bezet door een ander programma."));
    }
}

// Transactions do not nest. The flag is set only after the lock was obtained, so a refused begin
// leaves the database outside a transaction.
void TDatabase::StartTransaction() {
    CheckConnected();
    if (fInTransaction)
        throw EDatabaseError(QStringLiteral("Er loopt al een transactie op deze database."));
    BeginImmediate();
    fInTransaction = true;
}

// With OFF a commit returns before the data is on the disk, which is faster, but a power failure
// can then damage the file. SQLite refuses the change within a transaction. It holds for this
// connection only and is gone after a reopen.
void TDatabase::SetCommitsWaitForDisk(bool wait) {
    CheckConnected();
    ExecPlain(wait ? QStringLiteral("PRAGMA synchronous = FULL") : QStringLiteral("PRAGMA synchronous = OFF"));
}

// Takes no lock yet: the first read fixes the view of the data and the first write asks for the
// write lock. That suits a series of reads that must agree with each other. There is no pause and
// no question to the user here, so a later write can fail as busy.
void TDatabase::StartDeferredTransaction() {
    CheckConnected();
    if (fInTransaction)
        throw EDatabaseError(QStringLiteral("Er loopt al een transactie op deze database."));
    ExecPlain(QStringLiteral("BEGIN DEFERRED"));
    fSchemaCheckedInTransaction = false;
    ++fTransactionSerial;
    fInTransaction = true;
}

// When COMMIT fails the flag stays set, so the caller can try again or roll back. The commit time
// is what GiveWayAfterCommit measures from.
void TDatabase::Commit() {
    CheckConnected();
    if (!fInTransaction) throw EDatabaseError(QStringLiteral("Er loopt geen transactie op deze database."));
    ExecPlain(QStringLiteral("COMMIT"));
    fInTransaction = false;
    fSchemaCheckedInTransaction = false;
    fLastCommitUs = NowUs();
}

void TDatabase::Rollback() {
    CheckConnected();
    if (!fInTransaction) throw EDatabaseError(QStringLiteral("Er loopt geen transactie op deze database."));
    // statements of the transaction must not keep it alive
    for (auto& q : fStatements) q->finish();
    fInTransaction = false;
    // The rollback may undo schema changes as well, so the next layout lookup has to check the
    // version again.
    fSchemaCheckedInTransaction = false;
    ExecPlain(QStringLiteral("ROLLBACK"));
    // The datasets are told after the ROLLBACK, when the database shows the old data again.
    for (TDataSet* ds : fDataSets) ds->AfterRollback();
}

// ROLLBACK TO undoes the changes but leaves the savepoint standing, so RELEASE is needed to remove
// it. The surrounding transaction goes on.
void TDatabase::RollbackTo(const QString& savepoint) {
    for (auto& q : fStatements) q->finish();
    ExecPlain(QStringLiteral("ROLLBACK TO ") + savepoint);
    ExecPlain(QStringLiteral("RELEASE ") + savepoint);
    for (TDataSet* ds : fDataSets) ds->AfterRollback();
}

// Runs the step as a whole or not at all. Within a transaction a savepoint limits the undo to this
// step and the caller still decides about the rest. Otherwise the step gets a write transaction of
// its own, during which fInTransaction stays false.
template <typename F> void TDatabase::InWriteStep(F&& step) {
    CheckConnected();
    if (fInTransaction) {
        // The counter gives nested steps different names, so an undo reaches the right one.
        const QString name = QStringLiteral("zq_step_%1").arg(++fSavepointCounter);
        ExecPlain(QStringLiteral("SAVEPOINT ") + name);
        try {
            step();
        } catch (...) {
            // A failure while undoing is swallowed, so that the caller sees the error that started
            // it.
            try {
                ExecPlain(QStringLiteral("ROLLBACK TO ") + name);
                ExecPlain(QStringLiteral("RELEASE ") + name);
            } catch (...) {
            }
            throw;
        }
        ExecPlain(QStringLiteral("RELEASE ") + name);
    } else {
        BeginImmediate();
        try {
            step();
        } catch (...) {
            try {
                ExecPlain(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
            throw;
        }
        ExecPlain(QStringLiteral("COMMIT"));
        fLastCommitUs = NowUs();
    }
}

// ---------------------------------------------------------------- schema

bool TDatabase::TableExists(const QString& table) {
    // a table's fields and indexes are read when it is used, not to see that it is there
    CheckConnected();
    // The cache may only be consulted after this check, since another program can have created or
    // dropped the table.
    CheckLayoutsCurrent();
    const QString key = table.toLower();
    const auto it = fLayouts.constFind(key);
    if (it != fLayouts.constEnd()) return it->has_value();
    if (TableInSchema(table)) return true;
    // Absence is cached as an empty entry. A table that is found is not stored here, because an
    // entry with a value must hold the complete layout, which Layout reads.
    fLayouts.insert(key, std::nullopt);
    return false;
}

void TDatabase::CheckLayoutsCurrent() {
    // within a transaction the schema is only this connection's to change
    if (!fInTransaction || !fSchemaCheckedInTransaction) {
        CheckSchemaVersion();
        // Outside a transaction this stores false, so each lookup checks the version. Within one
        // the first lookup stores true and later ones skip the check.
        fSchemaCheckedInTransaction = fInTransaction;
    }
}

// SQLite raises this number with every schema change, whichever program makes it. A different
// number drops the cached layouts and table statements. A negative one means it could not be read,
// and then nothing cached is trusted.
void TDatabase::CheckSchemaVersion() {
    auto q = Prepared(QStringLiteral("PRAGMA schema_version"));
    Exec(*q);
    const qint64 version = q->next() ? q->value(0).toLongLong() : -1;
    q->finish();
    if (version != fSchemaVersion || version < 0) {
        ForgetLayouts();
        fSchemaVersion = version;
    }
}

// Gives the cached fields and indexes, reading them on first use, or nullptr for a table that is
// not in the main database. The pointer leads into the cache and is valid only until that changes,
// so callers copy what they need at once.
const TDatabase::TTableLayout* TDatabase::Layout(const QString& table) {
    CheckConnected();
    CheckLayoutsCurrent();
    const QString key = table.toLower();
    auto it = fLayouts.find(key);
    if (it == fLayouts.end()) {
        std::optional<TTableLayout> layout;
        if (TableInSchema(table))
            layout = TTableLayout{ReadFieldDefsFromSchema(table), ReadIndexDefsFromSchema(table)};
        it = fLayouts.insert(key, layout);
    }
    return it->has_value() ? &**it : nullptr;
}

// sqlite_master lists the main database only, so tables of an attached database are not found.
// NOCASE ignores the case of ASCII letters.
bool TDatabase::TableInSchema(const QString& table) {
    auto q = Prepared(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE LIMIT 1"));
    q->bindValue(0, table);
    Exec(*q);
    const bool found = q->next();
    q->finish();
    return found;
}

QStringList TDatabase::TableNames() {
    // The underscore is a wildcard in LIKE. Escaped, it hides only SQLite's own tables and not
    // every name that starts with "sqlite".
    auto q = Prepared(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    Exec(*q);
    QStringList names;
    while (q->next()) names << q->value(0).toString();
    q->finish();
    return names;
}

// Index Naam of table T becomes "T$Naam", or "T$$Naam" when primary. ReadIndexDefsFromSchema takes
// these names apart again, so the two must change together.
QString TDatabase::SqliteIndexName(const QString& table, const TIndexDef& index) {
    // "<table>$<name>", a primary index "<table>$$<name>": index names are
    // global in SQLite, and the marker tells the primary index apart.
    return table + (index.IsPrimary() ? QStringLiteral("$$") : QStringLiteral("$")) + index.Name;
}

// No primary key is declared: it becomes a unique index in CreateIndexSql. A table without fields
// or with an untyped field throws here, before any statement has run.
QString TDatabase::CreateTableSql(const QString& schema, const QString& table, const TFieldDefs& fields) const {
    if (fields.Count() == 0)
        throw EDatabaseError(QStringLiteral("Tabel '%1' heeft geen velden.").arg(table));
    QStringList cols;
    for (const TFieldDef& f : fields) {
        if (f.DataType == TFieldType::ftUnknown)
            throw EDatabaseError(QStringLiteral("Veld '%1' heeft geen type.").arg(f.Name));
        QString col = QuoteIdent(f.Name) + QLatin1Char(' ') + f.DeclaredType();
        if (f.Required) col += QStringLiteral(" NOT NULL");
        cols << col;
    }
    return QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(QuoteIdent(schema), QuoteIdent(table), cols.join(QStringLiteral(", ")));
}

// The case and direction options belong to the whole index, so they are put on each of its fields.
// Reading back works the same way: an option is reported only if all fields have it.
QStringList TDatabase::CreateIndexSql(const QString& schema, const QString& table, const TIndexDefs& indexes) const {
    QStringList list;
    for (const TIndexDef& ix : indexes) {
        const QStringList fl = ix.FieldList();
        if (fl.isEmpty())
            throw EDatabaseError(QStringLiteral("Index '%1' van tabel '%2' heeft geen velden.").arg(ix.Name, table));
        QStringList cols;
        for (const QString& f : fl) {
            QString c = QuoteIdent(f);
            if (ix.CaseInsensitive()) c += QStringLiteral(" COLLATE NOCASE");
            if (ix.Descending()) c += QStringLiteral(" DESC");
            cols << c;
        }
        // In SQLite the schema name stands before the index name, and the table after ON is looked
        // up in that same schema.
        list << QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                    .arg(ix.IsUnique() ? QStringLiteral("UNIQUE ") : QString(), QuoteIdent(schema),
                         QuoteIdent(SqliteIndexName(table, ix)), QuoteIdent(table), cols.join(QStringLiteral(", ")));
    }
    return list;
}

// Replaces an existing table of that name, including its rows. The definition is checked and all
// SQL is built first, so a faulty definition throws while the old table is still there. Datasets
// on the table are closed and prepared statements released, because an open read would block the
// DROP.
void TDatabase::CreateTable(const QString& table, const TFieldDefs& fields, const TIndexDefs& indexes) {
    CheckConnected();
    if (table.trimmed().isEmpty()) throw EDatabaseError(QStringLiteral("Er is geen tabelnaam opgegeven."));
    for (const TIndexDef& ix : indexes)
        for (const QString& f : ix.FieldList())
            if (fields.IndexOf(f) < 0)
                throw EDatabaseError(
                    QStringLiteral("Indexveld '%1' bestaat niet in tabel '%2'.").arg(f, table));
    const QString createSql = CreateTableSql(QStringLiteral("main"), table, fields);
    const QStringList indexSql = CreateIndexSql(QStringLiteral("main"), table, indexes);
    for (TDataSet* ds : fDataSets) ds->CloseIfOnTable(table);
    ForgetStatements();
    // Dropping, creating and indexing form one step: if an index fails, the old table comes back.
    InWriteStep([&] {
        ExecPlain(QStringLiteral("DROP TABLE IF EXISTS ") + QuoteIdent(table));
        ExecPlain(createSql);
        for (const QString& s : indexSql) ExecPlain(s);
    });
}

// A table that does not exist is no error and gives false. SQLite drops the table's indexes with
// it.
bool TDatabase::DropTable(const QString& table) {
    CheckConnected();
    if (!TableExists(table)) return false;
    for (TDataSet* ds : fDataSets) ds->CloseIfOnTable(table);
    ForgetStatements();
    InWriteStep([&] { ExecPlain(QStringLiteral("DROP TABLE ") + QuoteIdent(table)); });
    return true;
}

// The new name must be free, and since names are compared without case, another spelling of the
// same name counts as taken.
void TDatabase::RenameTable(const QString& table, const QString& newName) {
    CheckConnected();
    if (!TableExists(table)) throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(table));
    if (TableExists(newName)) throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat al.").arg(newName));
    for (TDataSet* ds : fDataSets) {
        ds->CloseIfOnTable(table);
        ds->CloseIfOnTable(newName);
    }
    const TIndexDefs indexes = ReadIndexDefs(table);
    // our own indexes carry the table name: they are made again under the new one
    QStringList ownNames;
    TIndexDefs own;
    {
        // Indexes that SQLite made itself for a constraint have no SQL text and cannot be dropped,
        // so they are left out. Only names with a '$' are remade, others simply move along with
        // the table.
        auto q = Prepared(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"));
        q->bindValue(0, table);
        Exec(*q);
        while (q->next()) {
            const QString n = q->value(0).toString();
            if (n.contains(QLatin1Char('$'))) ownNames << n;
        }
        q->finish();
    }
    for (const TIndexDef& ix : indexes)
        if (ownNames.contains(SqliteIndexName(table, ix), Qt::CaseInsensitive)) own.Add(ix.Name, ix.Fields, ix.Options);
    const QStringList indexSql = CreateIndexSql(QStringLiteral("main"), newName, own);
    // Comes after the lookups above, which filled the caches again.
    ForgetStatements();
    InWriteStep([&] {
        // The old indexes are dropped before the rename and made again after it, because their SQL
        // already names the new table.
        for (const QString& n : ownNames) ExecPlain(QStringLiteral("DROP INDEX ") + QuoteIdent(n));
        ExecPlain(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteIdent(table), QuoteIdent(newName)));
        for (const QString& s : indexSql) ExecPlain(s);
    });
}

// The fields and indexes stay as they are, so datasets on the table are refreshed and not closed.
void TDatabase::EmptyTable(const QString& table) {
    CheckConnected();
    ExecSQL(QStringLiteral("DELETE FROM ") + QuoteIdent(table));
    for (TDataSet* ds : fDataSets) ds->RefreshIfOnTable(table);
}

// The new field comes last and is empty in existing rows. Required is not passed on, because
// SQLite refuses to add a NOT NULL column without a default value.
void TDatabase::AddColumn(const QString& table, const TFieldDef& field) {
    CheckConnected();
    if (FieldExists(table, field.Name))
        throw EDatabaseError(QStringLiteral("Veld '%1' bestaat al in tabel '%2'.").arg(field.Name, table));
    for (TDataSet* ds : fDataSets) ds->CloseIfOnTable(table);
    ForgetStatements();
    ExecPlain(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                  .arg(QuoteIdent(table), QuoteIdent(field.Name), field.DeclaredType()));
}

bool TDatabase::FieldExists(const QString& table, const QString& field) {
    return ReadFieldDefs(table).IndexOf(field) >= 0;
}

// A table of this database from the cache; any other name (a table of an
// attached database) as the schema has it now.
TFieldDefs TDatabase::ReadFieldDefs(const QString& table) {
    const TTableLayout* layout = Layout(table);
    return layout ? layout->Fields : ReadFieldDefsFromSchema(table);
}

TIndexDefs TDatabase::ReadIndexDefs(const QString& table) {
    const TTableLayout* layout = Layout(table);
    return layout ? layout->Indexes : ReadIndexDefsFromSchema(table);
}

TFieldDefs TDatabase::ReadFieldDefsFromSchema(const QString& table) {
    auto q = Prepared(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
    q->bindValue(0, table);
    Exec(*q);
    TFieldDefs defs;
    while (q->next()) {
        TFieldDef d = TFieldDef::FromDeclaredType(q->value(0).toString(), q->value(1).toString());
        d.Required = q->value(2).toInt() != 0;
        defs.Add(d);
    }
    q->finish();
    return defs;
}

// Works in two passes: the index names are collected and that query finished before the fields of
// each index are read.
TIndexDefs TDatabase::ReadIndexDefsFromSchema(const QString& table) {
    struct Row {
        QString name;
        bool unique;
        QString origin;
    };
    QList<Row> rows;
    {
        auto q = Prepared(QStringLiteral(
            "SELECT il.name, il.\"unique\", il.origin FROM pragma_index_list(?) il "
            "LEFT JOIN sqlite_master m ON m.type = 'index' AND m.name = il.name ORDER BY m.rowid, il.seq"));
        q->bindValue(0, table);
        Exec(*q);
        while (q->next()) rows.append({q->value(0).toString(), q->value(1).toInt() != 0, q->value(2).toString()});
        q->finish();
    }
    TIndexDefs defs;
    for (const Row& r : rows) {
        // SQLite adds the rowid to the end of an index, and key = 1 leaves it out.
        auto q = Prepared(QStringLiteral(
            "SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
        q->bindValue(0, r.name);
        Exec(*q);
        QStringList fields;
        bool allDesc = true, allNoCase = true;
        while (q->next()) {
            fields << q->value(0).toString();
            // One field that differs clears the option for the index: (A DESC, B) is not reported
            // as descending.
            allDesc = allDesc && q->value(1).toInt() != 0;
            allNoCase = allNoCase && q->value(2).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
        }
        q->finish();
        if (fields.isEmpty()) continue;   // an index on an expression
        TIndexOptions options = r.unique ? ixUnique : 0;
        if (allDesc) options |= ixDescending;
        if (allNoCase) options |= ixCaseInsensitive;
        QString name = r.name;
        // "T$$Naam" is cut after its first '$' to "$Naam"; the second '$' marks it primary and
        // leaves "Naam". "T$Naam" gives an ordinary index Naam. A name without '$' is kept, unless
        // SQLite made the index for a declared primary key: that becomes a primary index without a
        // name.
        const int dollar = name.indexOf(QLatin1Char('$'));
        if (dollar >= 0) {
            name = name.mid(dollar + 1);
            if (name.startsWith(QLatin1Char('$'))) {
                name.remove(0, 1);
                options |= ixPrimary;
            }
        } else if (r.origin == QLatin1String("pk")) {
            name.clear();
            options |= ixPrimary;
        }
        // Only the first primary index keeps that mark. A later one becomes an ordinary index, and
        // if it has no name of its own it gets the full SQLite name.
        if ((options & ixPrimary) && defs.Primary()) options &= ~ixPrimary;
        if (!(options & ixPrimary) && name.isEmpty()) name = r.name;
        defs.Add(name, fields.join(QLatin1Char(';')), options);
    }
    return defs;
}

// Copies one table with its indexes to a new file, replacing a file that is there. All tests on
// the source come before the old file is deleted, so a wrong table name does no harm to it.
void TDatabase::ExportTable(const QString& table, const QString& targetFile, const QString& targetTable) {
    CheckConnected();
    if (fInTransaction)
        throw EDatabaseError(QStringLiteral("Een tabel kan niet binnen een transactie worden geëxporteerd."));
    if (!TableExists(table)) throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(table));
    const QString target = targetTable.isEmpty() ? table : targetTable;
    const TFieldDefs fields = ReadFieldDefs(table);
    const TIndexDefs indexes = ReadIndexDefs(table);
    if (QFileInfo::exists(targetFile) && !QFile::remove(targetFile))
        throw EDatabaseError(QStringLiteral("Het bestand '%1' kan niet worden vervangen.")
                                 .arg(QDir::toNativeSeparators(targetFile)));
    // SQLite would take a journal left beside the new file as belonging to it and try to play it
    // back.
    QFile::remove(targetFile + QStringLiteral("-journal"));
    const QString alias = QStringLiteral("zq_export");
    // The file does not exist at this point, and attaching it lets SQLite create it.
    Attach(alias, targetFile);
    try {
        QStringList cols;
        for (const TFieldDef& f : fields) cols << QuoteIdent(f.Name);
        const QString colList = cols.join(QStringLiteral(", "));
        const QString createSql = CreateTableSql(alias, target, fields);
        const QStringList indexSql = CreateIndexSql(alias, target, indexes);
        InWriteStep([&] {
            ExecPlain(createSql);
            for (const QString& s : indexSql) ExecPlain(s);
            // The fields are named on both sides, so the copy does not depend on their order. The
            // main prefix keeps the source apart from the target, which often has the same name.
            ExecPlain(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM main.%4")
                          .arg(QuoteIdent(alias), QuoteIdent(target), colList, QuoteIdent(table)));
        });
    } catch (...) {
        // Detaching closes the file, which must come before its removal. A failure here is
        // swallowed in favour of the first error.
        try {
            Detach(alias);
        } catch (...) {
        }
        QFile::remove(targetFile);
        throw;
    }
    Detach(alias);
}

// A folder stands for the standard database file inside it. SQLite creates a missing file, but the
// folder must exist.
void TDatabase::Attach(const QString& alias, const QString& folderOrFile) {
    CheckConnected();
    if (fInTransaction)
        throw EDatabaseError(QStringLiteral("Een database kan niet binnen een transactie worden gekoppeld."));
    QString file = folderOrFile;
    if (QFileInfo(file).isDir()) file = QDir(file).filePath(QLatin1String(kDatabaseFileName));
    if (!QDir(QFileInfo(file).absolutePath()).exists())
        throw EDatabaseError(QStringLiteral("De map '%1' bestaat niet.")
                                 .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    // Cached statements and layouts were made for the old set of attached databases, so they are
    // dropped on attaching and detaching.
    ForgetStatements();
    QSqlQuery q(QSqlDatabase::database(fConnectionName, false));
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + QuoteIdent(alias))) Fail(q.lastError());
    // Bound as a value, so a quote in the path needs no escaping.
    q.bindValue(0, file);
    Exec(q);
    q.finish();
}

void TDatabase::Detach(const QString& alias) {
    CheckConnected();
    // SQLite refuses to detach a database that a statement is still reading.
    ForgetStatements();
    ExecPlain(QStringLiteral("DETACH DATABASE ") + QuoteIdent(alias));
}

// ================================================================ TTransaction

TTransaction::TTransaction(TDatabase& db, TKind kind) : fDb(db) {
    // Joins a transaction that is already running and starts one only if there is none. fOwns
    // remembers which, so that just the outermost object commits or rolls back.
    if (!fDb.InTransaction()) {
        kind == TKind::Deferred ? fDb.StartDeferredTransaction() : fDb.StartTransaction();
        fOwns = true;
    }
}

// Leaving the scope without Commit undoes the work, for instance when an exception passes. The
// tests cover a database closed or a transaction ended in the meantime. An exception must not
// leave a destructor, so errors are swallowed.
TTransaction::~TTransaction() {
    if (fOwns && !fDone && fDb.Connected() && fDb.InTransaction()) {
        try {
            fDb.Rollback();
        } catch (...) {
        }
    }
}

// For an object that joined, this writes nothing and leaves the decision to the owner. When the
// real commit throws, fDone stays false and the destructor rolls back.
void TTransaction::Commit() {
    if (fOwns && !fDone) fDb.Commit();
    fDone = true;
}

// ================================================================ TSavepoint

TSavepoint::TSavepoint(TDatabase& db) : fDb(db) {
    // Outside a transaction SQLite would let SAVEPOINT start one by itself, which fInTransaction
    // would not show.
    if (!fDb.InTransaction()) throw EDatabaseError(QStringLiteral("Er loopt geen transactie op deze database."));
    fName = QStringLiteral("zq_mark_%1").arg(++fDb.fSavepointCounter);
    fDb.ExecPlain(QStringLiteral("SAVEPOINT ") + fName);
}

// Undoes what was done since the constructor, unless it was released. The transaction itself stays
// open.
TSavepoint::~TSavepoint() {
    if (fDone || !fDb.Connected() || !fDb.InTransaction()) return;
    try {
        fDb.RollbackTo(fName);
    } catch (...) {
    }
}

// Keeps the work as part of the surrounding transaction, which can still undo it. A second call
// does nothing.
void TSavepoint::Release() {
    if (fDone) return;
    fDb.ExecPlain(QStringLiteral("RELEASE ") + fName);
    fDone = true;
}

// ================================================================ DbSql

namespace DbSql {

// The low byte is tested, so detailed codes fall under their main kind: 266, a read error, counts
// as 10, the general input and output error. An empty result means that no known reason was found.
QString ErrorReason(int code, const QString& engineText) {
    switch (code & 0xff) {
    case SQLITE_FULL: return QStringLiteral("de schijf is vol");
    case SQLITE_READONLY: return QStringLiteral("de database is alleen-lezen");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("geen toestemming voor de database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("de database is bezet door een ander programma");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("het databasebestand is beschadigd");
    case SQLITE_CANTOPEN:
        return QStringLiteral("het databasebestand kan niet worden geopend: de map ontbreekt of er is geen toestemming");
    case SQLITE_IOERR: return QStringLiteral("de schijf geeft een leesfout of schrijffout");
    default: break;
    }
    // a caller that has no code still has the engine's words
    static const struct {
        const char* text;
        int code;
    } texts[] = {
        {"database or disk is full", SQLITE_FULL},
        {"readonly database", SQLITE_READONLY},
        {"access permission denied", SQLITE_PERM},
        {"authorization denied", SQLITE_AUTH},
        {"database is locked", SQLITE_BUSY},
        {"database table is locked", SQLITE_LOCKED},
        {"database disk image is malformed", SQLITE_CORRUPT},
        {"file is not a database", SQLITE_NOTADB},
        {"unable to open database file", SQLITE_CANTOPEN},
        {"disk I/O error", SQLITE_IOERR},
    };
    // Reached for code 0 and for codes without a case above. The inner call passes a code that
    // does have a case, so it goes only one level deep.
    for (const auto& t : texts)
        if (engineText.contains(QLatin1String(t.text), Qt::CaseInsensitive)) return ErrorReason(t.code, QString());
    return QString();
}

// With a known reason the user sees that and the engine's words go to the log. Otherwise the
// engine's words are shown, so that no error stays unexplained.
QString ErrorText(const QString& what, int code, const QString& engineText) {
    const QString reason = ErrorReason(code, engineText);
    if (reason.isEmpty()) return what + QStringLiteral("\n(") + engineText + QLatin1Char(')');
    qWarning().noquote() << "SQLite:" << engineText;
    return what + QStringLiteral("\n(") + reason + QLatin1Char(')');
}

// Replaces each :name by '?' and lists the names in order of appearance, repeats included, so
// position i in Names belongs to the i-th replaced mark. "a = :Id OR b = :id" becomes "a = ? OR b
// = ?" with the names Id and id. Quoted parts and comments are copied unchanged, so a colon in
// them is no parameter.
TParsedSql ParseParams(const QString& sql) {
    TParsedSql out;
    out.Sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote is a quote within the text and does not end it, as in 'it''s
                    // :x'. Square brackets have no such form.
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals n: the rest is copied and the loop ends.
            out.Sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The line break itself is left for the next round. A comment on the last line runs to
            // the end of the text.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            // Both colons are taken together, or the second would start a parameter name.
            out.Sql += QLatin1String("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1]) &&
                   !(i > 0 && isNameChar(sql[i - 1]))) {
            // A colon directly after a letter, digit or underscore does not get here, so 12:30
            // stays as it is. The name ends at the first character that is not one of those three.
            int j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            out.Names << sql.mid(i + 1, j - i - 1);
            out.Sql += QLatin1Char('?');
            i = j;
        } else {
            out.Sql += c;
            ++i;
        }
    }
    return out;
}

// Goes by the type of the value in this row, since SQLite lets the rows of one column hold
// different types.
QVariant ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    // A valid but null variant, so it counts as a value of text type that is empty. Bind and
    // BindValue turn it back into NULL.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        // The bytes belong to SQLite and last only until the next step, so they are copied.
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default: {
        // The text is asked for before its length, because fetching it may convert it to UTF-8 and
        // change the number of bytes. Passing the length keeps zero characters inside the text.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

// Dates and times are stored as text with the largest unit first, so that sorting the text also
// sorts by time. Fractions of a second are dropped. An invalid or null value becomes an invalid
// variant, which Qt binds as NULL.
QVariant BindValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool: return QVariant(qint64(value.toBool() ? 1 : 0));
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return value;
    }
}

} // namespace DbSql
