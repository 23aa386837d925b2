#pragma once
// The floor of storing a card: per card one transaction on a connection of
// its own that reads what the store must read (the shooter, his team, his
// fixed-lane cards, each with one keyed, ordered or limited query) and writes
// every column of every row the measured store wrote for that card (found
// once, before the timing, with SQLite's update hook), all on SQLite itself
// with statements prepared once. It works on a copy of the match made after
// the writes were recorded: the same rows at the same rowids, whatever the
// measured store moves meanwhile.

#include "bench/RowWrites.h"
#include "bench/SqliteWrites.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <vector>

namespace bench {

// A keyed read of a card's floor: the statement and its values.
struct FloorRead {
    QString sql;
    QVariantList binds;
};

struct FloorCard {
    std::vector<FloorRead> reads;
    std::vector<RowWrite> writes;
};

// The reads of recomputing the totals of a shooter (licence as stored) of
// discipline "LG" in the team of `teamKey` (VerCode, Discipline, Klasse,
// KorpsNr): the best three of his team and his best ten fixed-lane cards.
inline std::vector<FloorRead> TotalsReads(const QString& lic, const QVariantList& teamKey) {
    return {{QStringLiteral("SELECT rowid, * FROM KSC2 WHERE VerCode = ? AND Discipline = ? AND Klasse = ? AND "
                            "KorpsNr = ? ORDER BY \"Gem.\" DESC, LicNr DESC LIMIT 3"),
             teamKey},
            {QStringLiteral("SELECT rowid, * FROM NVB2 WHERE LicNr = ? AND Discipline = 'LG' "
                            "ORDER BY \"Gem.\" DESC, Nummer DESC LIMIT 10"),
             {lic}}};
}

// The reads of storing one card of discipline "LG": the shooter and his
// discipline, then those of his totals.
inline std::vector<FloorRead> CardReads(const QString& lic, const QVariantList& teamKey) {
    std::vector<FloorRead> reads{
        {QStringLiteral("SELECT rowid, * FROM SNaw WHERE LicNr = ?"), {lic}},
        {QStringLiteral("SELECT rowid, * FROM SDisciplines WHERE LicNr = ? AND Discipline = 'LG'"), {lic}}};
    for (FloorRead& r : TotalsReads(lic, teamKey)) reads.push_back(std::move(r));
    return reads;
}

// The key of a shooter's team row (KSC2) among a card's writes, empty without one.
inline QVariantList TeamKeyOf(const QSqlDatabase& db, const std::vector<RowWrite>& writes) {
    const QSqlRecord ksc = db.record(QStringLiteral("KSC2"));
    QVariantList key;
    for (const RowWrite& w : writes)
        if (w.table == QLatin1String("KSC2") && !w.values.isEmpty() && key.isEmpty())
            for (const char* f : {"VerCode", "Discipline", "Klasse", "KorpsNr"})
                key << w.values.value(ksc.indexOf(QLatin1String(f)));
    return key;
}

class CardFloor {
public:
    CardFloor(const QString& file, const std::vector<FloorCard>& cards) : fCards(cards) {
        fDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        fDb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        fDb.setDatabaseName(file);
        fDb.open();
        QSqlQuery(QStringLiteral("PRAGMA journal_mode = DELETE"), fDb);
        fHandle = SqliteHandle(fDb);
        fWrites = std::make_unique<SqliteWrites>(fHandle);
    }
    ~CardFloor() {
        for (auto& [sql, q] : fReads) sqlite3_finalize(q);
        fWrites.reset();
        fDb.close();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    CardFloor(const CardFloor&) = delete;
    CardFloor& operator=(const CardFloor&) = delete;

    // Every card once, each in its own transaction; the rows read, or -1 when a statement failed.
    int Run() {
        int rows = 0;
        for (const FloorCard& c : fCards) {
            if (sqlite3_exec(fHandle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
            for (const FloorRead& r : c.reads) {
                sqlite3_stmt* q = Statement(r.sql);
                if (!q) return -1;
                for (int i = 0; i < r.binds.size(); ++i) BindValue(q, i + 1, r.binds[i]);
                rows += ReadAll(q);
            }
            for (const RowWrite& w : c.writes)
                if (!fWrites->Apply(w)) return -1;
            if (sqlite3_exec(fHandle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
        }
        return rows;
    }

private:
    static constexpr const char* kName = "card-floor";
    sqlite3_stmt* Statement(const QString& sql) {
        sqlite3_stmt*& q = fReads[sql];
        if (!q) sqlite3_prepare_v2(fHandle, sql.toUtf8().constData(), -1, &q, nullptr);
        return q;
    }

    const std::vector<FloorCard>& fCards;
    QSqlDatabase fDb;
    sqlite3* fHandle = nullptr;
    std::unique_ptr<SqliteWrites> fWrites;
    std::map<QString, sqlite3_stmt*> fReads;
};

} // namespace bench
