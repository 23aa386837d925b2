// One page of the league monitor for a league of 2 x 5 shooters with 60-shot
// cards: the board laid out and drawn into its back buffer, the league read
// again at the end of the pass (as every page does). The floor is reading
// the league plainly: in one read transaction on SQLite itself, every settings
// row with one SELECT, then each shooter's person and discipline rows and his
// card with a prepared SELECT each. Beside it, the engine's own reading of the
// league (LoadLeagueMatch) against the same floor.
//
// Wall clock, twenty rounds each; the medians and their ratio are printed at
// the end (the aim: a page costs no more than three times the plain reading).

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "core/ranking/unit_League.h"
#include "core/store/unit_LigaControl.h"
#include "monitor/unit_MonitorRules.h"
#include "monitor/unit_Scorebord.h"
#include "monitor/unitform_Monitor.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 10;
constexpr int kRounds = 20;

// Every column of every row the statement gives; the rows read.
int ReadAll(sqlite3_stmt* q) {
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c) DbSql::ColumnValue(q, c);
        ++rows;
    }
    sqlite3_reset(q);
    return rows;
}

// The floor: the settings and the ten shooters' rows and cards, plainly, on
// SQLite itself.
int ReadPlain(const QStringList& licences) {
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &q, nullptr);
        return q;
    };
    sqlite3_stmt* settings = prepare("SELECT \"Section\", \"Key\", \"Value\" FROM \"LigaControl\"");
    sqlite3_stmt* shooter = prepare("SELECT * FROM \"SDisciplines\" d JOIN \"SNaw\" n ON n.\"LicNr\" = d.\"LicNr\" "
                                    "WHERE d.\"LicNr\" = ? AND d.\"Discipline\" = 'LG'");
    sqlite3_stmt* card = prepare("SELECT * FROM \"PSC2\" WHERE \"LicNr\" = ? AND \"Discipline\" = 'LG'");
    sqlite3_exec(handle, "BEGIN DEFERRED", nullptr, nullptr, nullptr);
    int rows = ReadAll(settings);
    for (const QString& licence : licences) {
        const QByteArray key = licence.toUtf8();
        for (sqlite3_stmt* q : {shooter, card}) {
            sqlite3_bind_text(q, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            rows += ReadAll(q);
        }
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* q : {settings, shooter, card}) sqlite3_finalize(q);
    return rows;
}

void BM_LeagueMonitorPage(benchmark::State& state) {
    const bench::Match match(kShooters);
    TLigaControl control;
    TLigaSettings settings = TLigaSettings::MonitorDefaults();
    for (int i = 0; i < 5; ++i) {
        settings.TeamA[i] = {bench::Lic(i), QStringLiteral("LG"), -10};
        settings.TeamB[i] = {bench::Lic(i + 5), QStringLiteral("LG"), -10};
    }
    settings.TeamADescription = QStringLiteral("De Roos");
    settings.TeamBDescription = QStringLiteral("Willem Tell");
    SaveLigaSettings(control, settings);

    TfrmMonitor form;
    form.resize(1280, 800);
    form.Restart();
    TScorebord& board = *form.Scorebord();
    board.resize(1280, 800);
    board.SetActive(true);
    QStringList licences;
    for (int i = 0; i < kShooters; ++i) licences << TBaseSchutter::KeyForm(bench::Lic(i));
    int cells = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::Stopwatch plain;
            const int plainRows = ReadPlain(licences);
            bench::AddRound("plain reading", kShooters, plain, 1);
            if (plainRows < 2 * kShooters) {
                state.SkipWithError("the plain reading found too few rows");
                return;
            }
            const bench::Stopwatch reading;
            const TMonitorMatch read = LoadLeagueMatch(control, *Schutter);
            bench::AddRound("reading", kShooters, reading, 1);
            if (read.Items.size() != 15u) {
                state.SkipWithError("the league was not read");
                return;
            }
            const bench::Stopwatch page;
            board.NextPage();
            board.TimerTick();
            bench::AddRound("page", kShooters, page, 1);
            cells = int(board.Items().size());
        }
    }
    state.counters["items"] = cells;
    const double own = bench::MedianOf("page", kShooters);
    const double floor = bench::MedianOf("plain reading", kShooters);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_LeagueMonitorPage)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("page", "plain reading", "page");
    bench::PrintRatios("reading", "plain reading", "page");
    return 0;
}
