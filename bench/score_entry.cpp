// The cost of the series score card: a complete 60-shot card typed through
// the card's key handling (a key event for every shot into its grid, with
// the totals kept up to date after each), the question at the last shot
// answered Yes, and the card stored with every total recomputed, in a match
// of 5,000 shooters in teams of four. The card is made, loaded and freed for
// every shooter, as the main window does.
//
// The floor stores the same card for the same shooter through the totals
// facade alone (TSchutter: the shooter loaded, StorePscShots with the
// recompute), which is what the card calls on OK. Each runs several rounds of
// 50 cards; the medians and their ratio are printed at the end.
// The card may add at most as much again as the store itself costs
// (ratio 2).

#include "bench/BenchMain.h"
#include "capture/unitform_ScoreEdit.h"

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "core/model/unit_PrintOptions.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

using bench::Lic;

constexpr int kShooters = 5000;
constexpr int kCards = 50;

// The shooter of card c of a round, spread over the match.
int ShooterOf(int c, int round) { return (c * 97 + round * 13) % kShooters; }

// The keys of a card in whole rings: "-" is a 10, a digit its value.
QString KeysOf(int i) {
    QString keys;
    for (int k = 0; k < TPSC::ShotCount; ++k) {
        const int v = 6 + (i * 7 + k * 13) % 5;
        keys += v == 10 ? QLatin1Char('-') : QChar('0' + v);
    }
    return keys;
}

TPscShots CardOfKeys(const QString& keys) {
    TPscShots shots;
    for (int k = 0; k < TPSC::ShotCount; ++k) shots[size_t(k)].SetShot(keys[k] == QLatin1Char('-') ? 100 : (keys[k].unicode() - '0') * 10);
    return shots;
}

bench::Match& TheMatch() {
    static bench::Match* match = [] {
        auto* m = new bench::Match(kShooters);
        // no score forms are printed in either path
        TScoreFormulierOptions& o = TWedstrijd::Current()->Print().ScoreFormulier();
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
        return m;
    }();
    return *match;
}

int gRound = 0;

void Report(benchmark::State& state, const char* name, const bench::Stopwatch& clock) {
    const double perCard = bench::AddRound(name, kShooters, clock, kCards);
    state.SetIterationTime(perCard * kCards);
    state.counters["per_card_ms"] = perCard * 1e3;
}

void BM_ScoreCardTypedAndStored(benchmark::State& state) {
    TheMatch();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Lenient);   // answers the question at the last shot
    for (auto _ : state) {
        const int round = gRound++;
        bench::Stopwatch clock;
        for (int c = 0; c < kCards; ++c) {
            const int i = ShooterOf(c, round);
            const QString keys = KeysOf(i + round);
            dialogs.QueueAnswer(ModalResult::Yes);
            TPersScoreEditForm form;
            if (!form.Prepare(Lic(i), QStringLiteral("LG"), false)) state.SkipWithError("no card");
            auto* grid = form.findChild<QTableWidget*>(QStringLiteral("SGScores"));
            grid->setCurrentCell(0, 1);
            for (QChar k : keys) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
                QApplication::sendEvent(grid, &press);
            }
            if (form.result() != QDialog::Accepted) state.SkipWithError("the card was not stored");
        }
        dialogs.ClearShown();
        Report(state, "score card", clock);
    }
}

void BM_StoreThroughTSchutter(benchmark::State& state) {
    TheMatch();
    for (auto _ : state) {
        const int round = gRound++;
        bench::Stopwatch clock;
        for (int c = 0; c < kCards; ++c) {
            const int i = ShooterOf(c, round);
            const TPscShots shots = CardOfKeys(KeysOf(i + round));
            Schutter->Clear();
            Schutter->Naw().Load(Lic(i), QStringLiteral("LG"));
            Schutter->StorePscShots(shots, true);
        }
        Report(state, "TSchutter", clock);
    }
}

} // namespace

BENCHMARK(BM_ScoreCardTypedAndStored)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreThroughTSchutter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->UseManualTime()->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("score card", "TSchutter", "card");
    return 0;
}
