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
#include "bench/ScoreEntry.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

using bench::Lic;

constexpr int kShooters = 5000;
constexpr int kCards = 50;

// The shooter of card c of a round, spread over the match.
int ShooterOf(int c, int round) { return (c * 97 + round * 13) % kShooters; }

QString KeysOf(int i) { return bench::CardKeys(i, TPSC::ShotCount); }

bench::Match& TheMatch() {
    static bench::Match* match = [] {
        auto* m = new bench::Match(kShooters);
        bench::NoAutoScoreForms();
        return m;
    }();
    return *match;
}

void BM_ScoreCardTypedAndStored(benchmark::State& state) {
    TheMatch();
    bench::TypedCardRounds(state, "score card", kShooters, kCards, [&](int c, int round) {
        const int i = ShooterOf(c, round);
        const QString keys = KeysOf(i + round);
        TPersScoreEditForm form;
        if (!form.Prepare(Lic(i), QStringLiteral("LG"), false)) state.SkipWithError("no card");
        auto* grid = form.findChild<QTableWidget*>(QStringLiteral("SGScores"));
        grid->setCurrentCell(0, 1);
        for (QChar k : keys) bench::TypeKey(grid, k);
        return form.result() == QDialog::Accepted;
    });
}

void BM_StoreThroughTSchutter(benchmark::State& state) {
    TheMatch();
    bench::CardRounds(state, "TSchutter", kShooters, kCards, [](int c, int round) {
        const int i = ShooterOf(c, round);
        const TPscShots shots = bench::CardOfKeys(KeysOf(i + round), 0, TPSC::ShotCount);
        Schutter->Clear();
        Schutter->Naw().Load(Lic(i), QStringLiteral("LG"));
        Schutter->StorePscShots(shots, true);
    });
}

} // namespace

BENCH_CARD_ROUNDS(BM_ScoreCardTypedAndStored);
BENCH_CARD_ROUNDS(BM_StoreThroughTSchutter);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("score card", "TSchutter", "card");
    return 0;
}
