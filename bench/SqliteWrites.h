#pragma once
// Recorded writes (RowWrites.h) made again on SQLite itself, with no layer
// in between: the floor of a path whose own statements run on SQLite, where
// QtSql's binding would cost the floor more than the path pays. Each
// table's statement (WriteStatement) is prepared once.

#include "bench/RowWrites.h"
#include "platform/db/DbDatabase.h"

#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace bench {

inline void BindValue(sqlite3_stmt* q, int at, const QVariant& v) {
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType: sqlite3_bind_null(q, at); break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: sqlite3_bind_int64(q, at, v.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(q, at, v.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(q, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString s = v.toString();
        sqlite3_bind_text16(q, at, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

// Every column of every row the statement gives, each made a value as a
// table reads it into its buffer; the rows read. The statement is reset.
inline int ReadAll(sqlite3_stmt* q) {
    int rows = 0;
    const int columns = sqlite3_column_count(q);
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) DbSql::ColumnValue(q, c);
        ++rows;
    }
    sqlite3_reset(q);
    return rows;
}

class SqliteWrites {
public:
    explicit SqliteWrites(sqlite3* db) : fDb(db) {}
    ~SqliteWrites() {
        for (auto& [key, q] : fStatements) sqlite3_finalize(q);
    }
    SqliteWrites(const SqliteWrites&) = delete;
    SqliteWrites& operator=(const SqliteWrites&) = delete;

    bool Apply(const RowWrite& w) {
        sqlite3_stmt* q = StatementFor(w);
        if (!q) return false;
        int at = 1;
        if (w.op == SQLITE_INSERT) sqlite3_bind_int64(q, at++, w.rowid);
        if (w.op != SQLITE_DELETE)
            for (const QVariant& v : w.values) BindValue(q, at++, v);
        if (w.op != SQLITE_INSERT) sqlite3_bind_int64(q, at, w.rowid);
        const int rc = sqlite3_step(q);
        sqlite3_reset(q);
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(fDb));
            return false;
        }
        return true;
    }

private:
    sqlite3_stmt* StatementFor(const RowWrite& w) {
        sqlite3_stmt*& slot = fStatements[{w.table, w.op}];
        if (slot) return slot;
        QStringList columns;
        sqlite3_stmt* shape = nullptr;
        sqlite3_prepare_v2(fDb, QStringLiteral("SELECT * FROM \"%1\"").arg(w.table).toUtf8().constData(), -1, &shape,
                           nullptr);
        for (int c = 0; shape && c < sqlite3_column_count(shape); ++c)
            columns << QString::fromUtf8(sqlite3_column_name(shape, c));
        sqlite3_finalize(shape);
        const QString sql = WriteStatement(w.table, w.op, columns);
        if (sqlite3_prepare_v2(fDb, sql.toUtf8().constData(), -1, &slot, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(fDb));
        return slot;
    }

    sqlite3* fDb;
    std::map<std::pair<QString, int>, sqlite3_stmt*> fStatements;
};

} // namespace bench
