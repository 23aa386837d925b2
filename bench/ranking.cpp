// Reading a ranking to the end: TZQTotalen builds and opens the query of a
// competition kind (personal, team, fixed lanes) over a match of N shooters,
// and every field of every row is read through the query. The floor is the
// same SELECT, with the same values bound, through SQLite itself: prepared,
// run, and every column of every row made into the value the program holds
// (a number, or a text as UTF-16). Beside it, the same ranking with every row
// also made into its texts (ReadRow), as the results printout does, and the
// same SELECT through QtSql, whose value reads cost more than the floor's.
//
// Wall clock, five rounds each; the medians and their ratios are printed at
// the end (the aim is within 1.5 times the floor). The time per row must stay
// flat from 1,000 to 10,000 shooters.

#include "bench/BenchMain.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/db/DbQuery.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>

#include <sqlite3.h>

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 5;
const struct {
    int kind;
    const char* name;
} kKinds[] = {{dvPersoonlijk, "personal"}, {dvKorps, "team"}, {dvVasteBanen, "fixed lanes"}};

// The rows read, or -1 when the ranking could not be opened: every field of
// every row, and with texts also the row's texts.
int ReadRanking(int kind, bool texts) {
    TZQTotalen ranking;
    ranking.RunQuery(kind, QStringLiteral("LG"), QStringLiteral("A"));
    if (!ranking.Query()) return -1;
    TQuery& query = const_cast<TQuery&>(*ranking.Query());
    int rows = 0;
    for (ranking.First(); !ranking.Eof(); ranking.Next()) {
        if (texts) ranking.ReadRow(kind);
        else
            for (int c = 0; c < query.FieldCount(); ++c) query.Fields(c).Value();
        ++rows;
    }
    return rows;
}

// The same SELECT through SQLite, on the match's own connection.
int ReadPlain(const QString& sql, const QVariantList& binds) {
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &q, nullptr) != SQLITE_OK) return -1;
    for (int i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(q, i + 1, binds[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    const int columns = sqlite3_column_count(q);
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(DbSql::ColumnValue(q, c));
        ++rows;
    }
    sqlite3_finalize(q);
    return rows;
}

// The same SELECT through QtSql, on the match's own connection.
int ReadQtSql(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) return -1;
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) q.value(c);
        ++rows;
    }
    return rows;
}

void BM_RankingReadToTheEnd(benchmark::State& state) {
    const int n = int(state.range(0));
    const bench::Match match(n);
    for (auto _ : state) {
        for (const auto& k : kKinds) {
            // the statement and values the ranking runs, taken from its query
            TZQTotalen probe;
            probe.RunQuery(k.kind, QStringLiteral("LG"), QStringLiteral("A"));
            if (!probe.Query()) {
                state.SkipWithError("the ranking did not open");
                return;
            }
            TQuery& query = const_cast<TQuery&>(*probe.Query());
            const DbSql::TParsedSql parsed = DbSql::ParseParams(query.SQL().join(QLatin1Char('\n')));
            QVariantList binds;
            for (const QString& name : parsed.Names) binds << query.ParamByName(name).Value();

            for (int round = 0; round < kRounds; ++round) {
                const bench::Stopwatch own;
                const int rows = ReadRanking(k.kind, false);
                if (rows <= 0) {
                    state.SkipWithError("the ranking read no rows");
                    return;
                }
                bench::AddRound(k.name, n, own, rows);
                const bench::Stopwatch withTexts;
                ReadRanking(k.kind, true);
                bench::AddRound(std::string(k.name) + " texts", n, withTexts, rows);
                const bench::Stopwatch plain;
                if (ReadPlain(parsed.Sql, binds) != rows) {
                    state.SkipWithError("the plain SELECT read other rows");
                    return;
                }
                bench::AddRound(std::string(k.name) + " floor", n, plain, rows);
                const bench::Stopwatch qtSql;
                if (ReadQtSql(parsed.Sql, binds) != rows) {
                    state.SkipWithError("the SELECT through QtSql read other rows");
                    return;
                }
                bench::AddRound(std::string(k.name) + " through QtSql (beside, no floor)", n, qtSql, rows);
            }
        }
    }
    state.counters["shooters"] = n;
    for (const auto& k : kKinds) {
        const double own = bench::MedianOf(k.name, n), floor = bench::MedianOf(std::string(k.name) + " floor", n);
        state.counters[std::string(k.name) + " ratio"] = floor > 0 ? own / floor : 0;
    }
}

} // namespace

BENCHMARK(BM_RankingReadToTheEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    for (const auto& k : kKinds) {
        bench::PrintRatios(k.name, std::string(k.name) + " floor", "row");
        bench::PrintRatios(std::string(k.name) + " texts", std::string(k.name) + " floor", "row");
        bench::PrintRatios(k.name, std::string(k.name) + " through QtSql (beside, no floor)", "row");
        bench::PrintRatios(std::string(k.name) + " texts", std::string(k.name) + " through QtSql (beside, no floor)", "row");
    }
    return 0;
}
