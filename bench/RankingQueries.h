#pragma once
// The rows the results outputs must read: a results order of every kind over
// the classes of "LG", and every block of it read plainly, the very SELECT
// and values the ranking runs, on SQLite itself with every column of every
// row read and nothing made of them. The floors of the printout and the
// exports start from it.

#include "bench/BenchMatch.h"
#include "bench/RowWrites.h"
#include "bench/SqliteWrites.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/db/DbQuery.h"

#include <QSqlDatabase>

#include <vector>

namespace bench {

inline TVolgordeList ResultsOrder(int classes)
{
    TVolgordeList order;
    for (int kind : {dvPersoonlijk, dvKorps, dvVasteBanen, dvKampioenschap})
        order.AddVorm(DisciplineVormToString(kind));
    const int lg = order.AddDiscipline(QStringLiteral("LG"));
    for (int c = 0; c < classes; ++c)
        order.AddKlasse(lg, ClassCode(c, classes));
    return order;
}

// A block's statement and values as the ranking runs them.
struct PlainBlock {
    QString sql;
    QVariantList binds;
};

// Every block of the order, taken from the ranking's own query.
inline std::vector<PlainBlock> PlainBlocks(const TVolgordeList& order)
{
    std::vector<PlainBlock> blocks;
    TZQTotalen ranking;
    for (const QString& name : order.Vormen()) {
        const int kind = StringToDisciplineVorm(name);
        for (int d = 0; d < order.DisciplineCount(); ++d)
            for (int k = 0; k < order.KlassenCount(d); ++k) {
                ranking.RunQuery(kind, order.GetDiscipline(d), order.GetKlasse(d, k));
                if (!ranking.Query())
                    continue;
                TQuery& query = const_cast<TQuery&>(*ranking.Query());
                const DbSql::TParsedSql parsed = DbSql::ParseParams(query.SQL().join(QLatin1Char('\n')));
                PlainBlock block{parsed.Sql, {}};
                for (const QString& param : parsed.Names)
                    block.binds << query.ParamByName(param).Value();
                blocks.push_back(block);
            }
    }
    return blocks;
}

// Every block read to its end on the match's connection, on SQLite itself:
// the rows read.
inline int ReadPlainBlocks(const std::vector<PlainBlock>& blocks)
{
    sqlite3* handle = SqliteHandle(QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false));
    int rows = 0;
    for (const PlainBlock& block : blocks) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(handle, block.sql.toUtf8().constData(), -1, &q, nullptr) != SQLITE_OK)
            return -1;
        for (int i = 0; i < block.binds.size(); ++i)
            BindValue(q, i + 1, block.binds[i]);
        rows += ReadAll(q);
        sqlite3_finalize(q);
    }
    return rows;
}

// The rows the ranking reads of every block, each made into its texts
// (ReadRow) as the printed list and the exports read them.
inline int RunRankingQueries(const TVolgordeList& order)
{
    TZQTotalen ranking;
    int rows = 0;
    for (const QString& name : order.Vormen()) {
        const int kind = StringToDisciplineVorm(name);
        for (int d = 0; d < order.DisciplineCount(); ++d)
            for (int k = 0; k < order.KlassenCount(d); ++k) {
                ranking.RunQuery(kind, order.GetDiscipline(d), order.GetKlasse(d, k));
                for (ranking.First(); !ranking.Eof(); ranking.Next()) {
                    ranking.ReadRow(kind);
                    ++rows;
                }
            }
    }
    return rows;
}

} // namespace bench
