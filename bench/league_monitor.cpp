// One page of the league monitor for a league of 2 x 5 shooters with 60-shot
// cards: the board laid out and drawn into its back buffer, the league read
// again at the end of the pass (as every page does). The floor is reading
// the league plainly: in one read transaction through QtSql, every settings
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
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 10;
constexpr int kRounds = 20;

// Every column of every row the statement gives; the rows read.
int ReadAll(QSqlQuery& q) {
    if (!q.exec()) return -1;
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c) q.value(c);
        ++rows;
    }
    q.finish();
    return rows;
}

// The floor: the settings and the ten shooters' rows and cards, plainly.
int ReadPlain(const QStringList& licences) {
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    QSqlQuery begin(db), end(db), settings(db), shooter(db), card(db);
    settings.prepare(QStringLiteral("SELECT \"Section\", \"Key\", \"Value\" FROM \"LigaControl\""));
    shooter.prepare(QStringLiteral("SELECT * FROM \"SDisciplines\" d JOIN \"SNaw\" n ON n.\"LicNr\" = d.\"LicNr\" "
                                   "WHERE d.\"LicNr\" = ? AND d.\"Discipline\" = ?"));
    card.prepare(QStringLiteral("SELECT * FROM \"PSC2\" WHERE \"LicNr\" = ? AND \"Discipline\" = ?"));
    begin.exec(QStringLiteral("BEGIN DEFERRED"));
    int rows = ReadAll(settings);
    for (const QString& licence : licences) {
        for (QSqlQuery* q : {&shooter, &card}) {
            q->bindValue(0, licence);
            q->bindValue(1, QStringLiteral("LG"));
            rows += ReadAll(*q);
        }
    }
    end.exec(QStringLiteral("COMMIT"));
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
