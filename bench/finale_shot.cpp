// The cost of one final shot in the finals program: the shot typed into a
// lane and its field left as the field that ends the input (its text taken,
// the lane's totals recomputed, the shot sent to the display channel as four
// rows of FinalControl and the final stored, its eight Finale rows, in one
// transaction) and the eight lanes ranked, in a match of 200 shooters.
//
// The floor writes what such a shot must write, with plain prepared
// statements on a second connection to the same file with the program's
// pragmas: in one transaction, the four FinalControl values by their key
// and the shot's three columns of its lane's Finale row, nothing else (no
// key column, no other lane). Each runs several rounds of 80 shots; the
// medians and their ratio are printed at the end. The finals program may
// cost at most three times its floor.

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"

#include "core/finals/unit_FinaleRun.h"
#include "platform/rtl/FormatSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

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
    run.LeaveField(LaneOf(s), ShotOf(s), false, TextOf(s, round), true);
    run.ResultList();
}

// The value of shot s in tenths, as the program takes its text.
int TenthsOf(int s, int round) { return (8 + (s + round) % 3) * 10 + (s * 7 + round) % 10; }

bool Exec(QSqlQuery& q, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (q.exec()) return true;
    std::fprintf(stderr, "floor: %s\n", qPrintable(q.lastError().text()));
    return false;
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
    // one round of the program first, so every row the floor writes is there
    const int warm = gRound++;
    for (int s = 0; s < kShots; ++s) OneShot(*f.run, s, warm);
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    QSqlDatabase floor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floor.setDatabaseName(db.databaseName());
    floor.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    floor.open();
    {
        QSqlQuery pragma(floor);
        pragma.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        pragma.finish();
        QSqlQuery control(floor);
        control.prepare(QStringLiteral("UPDATE FinalControl SET Value = ? WHERE Section = 'Data' AND Key = ?"));
        std::vector<std::unique_ptr<QSqlQuery>> shotColumns;
        for (int j = 1; j <= 10; ++j) {
            shotColumns.push_back(std::make_unique<QSqlQuery>(floor));
            shotColumns.back()->prepare(QStringLiteral("UPDATE Finale SET S%1 = ?, X%1 = ?, Y%1 = ? "
                                                       "WHERE Discipline = 'LG' AND Klasse = 'A' AND Baan = ?")
                                            .arg(j));
        }
        const QString none = QString::number(TShotItem::NoOffset);
        for (auto _ : state) {
            const int round = gRound++;
            const bench::Stopwatch clock;
            for (int s = 0; s < kShots; ++s) {
                const int lane = LaneOf(s), shot = ShotOf(s), tenths = TenthsOf(s, round);
                floor.transaction();
                bool ok = Exec(control, {QString::number(shot), QStringLiteral("ShotNr")}) &&
                          Exec(control, {none, QStringLiteral("XOffset%1").arg(lane)}) &&
                          Exec(control, {none, QStringLiteral("YOffset%1").arg(lane)}) &&
                          Exec(control, {QString::number(tenths), QStringLiteral("Shot%1").arg(lane)}) &&
                          Exec(*shotColumns[size_t(shot - 1)], {tenths, TShotItem::NoOffset, TShotItem::NoOffset, lane});
                if (!floor.commit() || !ok) {
                    std::fprintf(stderr, "floor: %s\n", qPrintable(floor.lastError().text()));
                    state.SkipWithError("floor write failed");
                }
            }
            const double perShot = bench::AddRound("floor", kShooters, clock, kShots);
            state.SetIterationTime(perShot * kShots);
            state.counters["per_shot_us"] = perShot * 1e6;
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
