// One page of the league monitor for a league of 2 x 5 shooters with 60-shot
// cards: the board laid out and drawn into its back buffer, the league read
// again at the end of the pass (as every page does). The floor is reading
// the league alone: the settings and every shooter's entry and card.
//
// Wall clock, twenty rounds each; the medians and their ratio are printed at
// the end (the aim: a page costs no more than three times its reading).

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "core/ranking/unit_League.h"
#include "core/store/unit_LigaControl.h"
#include "monitor/unit_MonitorRules.h"
#include "monitor/unit_Scorebord.h"
#include "monitor/unitform_Monitor.h"

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 10;
constexpr int kRounds = 20;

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
    int cells = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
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
    const double floor = bench::MedianOf("reading", kShooters);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_LeagueMonitorPage)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("page", "reading", "page");
    return 0;
}
