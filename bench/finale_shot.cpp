// The cost of one final shot in the finals program: the shot typed into a
// lane (its text taken, the lane's totals recomputed and the shot sent to the
// display channel, four rows of FinalControl), the final stored (its eight
// Finale rows) and the eight lanes ranked, in a match of 200 shooters.
//
// The floor makes the same row writes with plain prepared statements on a
// second connection to the same file: the rows the shot wrote are recorded
// with SQLite's update hook once, and written again as they are, the writes
// of one commit of the engine in one transaction. Each runs
// several rounds of 80 shots; the medians and their ratio are printed at the
// end. The finals program may cost at most three times its floor.

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/RowWrites.h"

#include "core/finals/unit_FinaleRun.h"
#include "platform/rtl/FormatSettings.h"

#include <QSqlDatabase>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 200;
constexpr int kShots = 80;

struct Final {
    bench::Match match{kShooters};
    TFinaleConfig config;
    std::unique_ptr<TFinaleRun> run;
    Final() {
        rtl::Formats().DecimalSeparator = QLatin1Char(',');
        config.SetDiscipline(QStringLiteral("LG"));
        config.SetKlasse(QStringLiteral("A"));
        run = std::make_unique<TFinaleRun>(config);
        run->AutoFill();
        run->StoreFinal();
    }
};

Final& TheFinal() {
    static Final* f = new Final;
    return *f;
}

int gRound = 0;

// Shot s of a round: lane and value, so every shot changes its field.
int LaneOf(int s) { return 1 + s % 8; }
int ShotOf(int s) { return 1 + (s / 8) % 10; }
QString TextOf(int s, int round) { return QStringLiteral("%1,%2").arg(8 + (s + round) % 3).arg((s * 7 + round) % 10); }

void OneShot(TFinaleRun& run, int s, int round) {
    run.TakeFieldText(LaneOf(s), ShotOf(s), false, TextOf(s, round));
    run.StoreFinal();
    run.ResultList();
}

void BM_FinalShot(benchmark::State& state) {
    Final& f = TheFinal();
    for (auto _ : state) {
        const int round = gRound++;
        const bench::Stopwatch clock;
        for (int s = 0; s < kShots; ++s) OneShot(*f.run, s, round);
        const double perShot = bench::AddRound("final shot", kShooters, clock, kShots);
        state.SetIterationTime(perShot * kShots);
        state.counters["per_shot_us"] = perShot * 1e6;
    }
}

void BM_PlainStatements(benchmark::State& state) {
    Final& f = TheFinal();
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    std::vector<std::vector<bench::RowWrite>> shots;
    {
        bench::WriteRecorder recorder(db);
        const int round = gRound++;
        for (int s = 0; s < kShots; ++s) {
            OneShot(*f.run, s, round);
            shots.push_back(recorder.Take());
        }
    }
    QSqlDatabase floor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floor.setDatabaseName(db.databaseName());
    floor.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    floor.open();
    {
        bench::PlainWrites plain(floor);
        for (auto _ : state) {
            const bench::Stopwatch clock;
            // the writes the engine made in one commit go in one transaction here too
            for (const auto& writes : shots) {
                size_t i = 0;
                while (i < writes.size()) {
                    const int commit = writes[i].commit;
                    floor.transaction();
                    for (; i < writes.size() && writes[i].commit == commit; ++i)
                        if (!plain.Apply(writes[i])) state.SkipWithError("floor write failed");
                    floor.commit();
                }
            }
            const double perShot = bench::AddRound("floor", kShooters, clock, kShots);
            state.SetIterationTime(perShot * kShots);
            state.counters["per_shot_us"] = perShot * 1e6;
            state.counters["rows_per_shot"] = double(shots.front().size());
        }
    }
    floor.close();
    floor = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
}

} // namespace

BENCHMARK(BM_FinalShot)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainStatements)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime()
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("final shot", "floor", "shot");
    return 0;
}
