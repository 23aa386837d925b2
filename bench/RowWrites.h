#pragma once
// The rows a piece of work writes, found with SQLite's update hook on its
// connection, and the same writes made again with plain prepared statements:
// the floors of the benchmarks write exactly the columns and rows of the path
// they measure, with nothing of the engine in between.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace bench {

struct RowWrite {
    QString table;
    qint64 rowid = 0;
    int op = 0;          // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    QVariantList values; // every column after the work (none for a delete)
    int commit = 0;      // the number of commits made before it since recording began
};

inline sqlite3* SqliteHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// Runs a prepared statement with its values and reads every column of every
// row, as a table reads a row into its buffer; the rows read. The columns are
// counted once: QSqlQuery::record() builds the whole record on each call, so
// asking it per column would cost a wide row its width squared in reads.
inline int ReadAll(QSqlQuery& q, const QVariantList& binds) {
    int i = 0;
    for (const QVariant& v : binds) q.bindValue(i++, v);
    q.exec();
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c) q.value(c);
        ++rows;
    }
    q.finish();
    return rows;
}

// Records from its creation until Take.
class WriteRecorder {
public:
    explicit WriteRecorder(const QSqlDatabase& db) : fDb(db), fHandle(SqliteHandle(db)) {
        sqlite3_update_hook(fHandle, &WriteRecorder::OnWrite, this);
        sqlite3_commit_hook(fHandle, &WriteRecorder::OnCommit, this);
    }
    ~WriteRecorder() {
        sqlite3_update_hook(fHandle, nullptr, nullptr);
        sqlite3_commit_hook(fHandle, nullptr, nullptr);
    }
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    // The writes since the last Take, each insert and update with the row as
    // it is now (a row deleted later is left out).
    std::vector<RowWrite> Take() {
        std::vector<RowWrite> writes;
        writes.swap(fWrites);
        std::vector<RowWrite> kept;
        for (RowWrite& w : writes) {
            if (w.op != SQLITE_DELETE) {
                QSqlQuery q(fDb);
                q.prepare(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = ?").arg(w.table));
                q.bindValue(0, w.rowid);
                q.exec();
                if (!q.next()) continue;
                const int columns = q.record().count();
                for (int c = 0; c < columns; ++c) w.values << q.value(c);
            }
            kept.push_back(std::move(w));
        }
        return kept;
    }

private:
    static void OnWrite(void* self, int op, const char*, const char* table, sqlite3_int64 rowid) {
        auto* r = static_cast<WriteRecorder*>(self);
        r->fWrites.push_back({QString::fromUtf8(table), rowid, op, {}, r->fCommits});
    }
    static int OnCommit(void* self) {
        ++static_cast<WriteRecorder*>(self)->fCommits;
        return 0;
    }

    QSqlDatabase fDb;
    sqlite3* fHandle;
    std::vector<RowWrite> fWrites;
    int fCommits = 0;
};

// The statement that makes a recorded write of the table with these columns:
// an insert as INSERT OR REPLACE of every column with its rowid (so it may be
// made again), an update of every column by rowid, a delete by rowid. The
// values are bound in that order: rowid first for an insert, last otherwise.
inline QString WriteStatement(const QString& table, int op, const QStringList& columns) {
    QStringList cols, marks, sets;
    for (const QString& c : columns) {
        cols << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
        sets << cols.last() + QStringLiteral(" = ?");
    }
    if (op == SQLITE_INSERT)
        return QStringLiteral("INSERT OR REPLACE INTO \"%1\" (rowid, %2) VALUES (?, %3)")
            .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (op == SQLITE_UPDATE)
        return QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", ")));
    return QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(table);
}

// Makes recorded writes on another connection: an insert as INSERT OR
// REPLACE of every column with its rowid (so it may be made again), an update
// of every column by rowid, a delete by rowid. Statements are prepared once
// per table.
class PlainWrites {
public:
    explicit PlainWrites(const QSqlDatabase& db) : fDb(db) {}

    bool Apply(const RowWrite& w) {
        QSqlQuery& q = StatementFor(w);
        int i = 0;
        if (w.op == SQLITE_INSERT) q.bindValue(i++, w.rowid);
        if (w.op != SQLITE_DELETE)
            for (const QVariant& v : w.values) q.bindValue(i++, v);
        if (w.op != SQLITE_INSERT) q.bindValue(i, w.rowid);
        if (!q.exec()) {
            std::fprintf(stderr, "floor: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }

private:
    QSqlQuery& StatementFor(const RowWrite& w) {
        auto& slot = fStatements[{w.table, w.op}];
        if (slot) return *slot;
        const QSqlRecord rec = fDb.record(w.table);
        QStringList columns;
        for (int c = 0; c < rec.count(); ++c) columns << rec.fieldName(c);
        slot = std::make_unique<QSqlQuery>(fDb);
        slot->prepare(WriteStatement(w.table, w.op, columns));
        return *slot;
    }

    QSqlDatabase fDb;
    std::map<std::pair<QString, int>, std::unique_ptr<QSqlQuery>> fStatements;
};

} // namespace bench
