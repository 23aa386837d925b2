// The cost of the series score card: a complete 60-shot card typed through
// the card's key handling (a key event for every shot into its grid, with
// the totals kept up to date after each), the question at the last shot
// answered Yes, and the card stored with every total recomputed, in matches
// of 1,000 and 10,000 shooters in teams of four. The card is made, loaded and
// freed for every shooter, as the main window does.
//
// The floor is the least the card must do (CardFloor.h): per card one
// transaction on SQLite itself that reads the shooter, his card, his team
// and his fixed-lane cards and writes every row the store writes. Beside it
// the same card stored through the totals facade alone (TSchutter: the
// shooter loaded, StorePscShots with the recompute), which is what the card
// calls on OK: the card may add at most as much again as the store itself
// costs (ratio 2). Each runs several rounds of 50 cards; the medians, their
// ratios and the growth per card from 1,000 to 10,000 shooters are printed
// at the end.

#include "bench/BenchMain.h"
#include "capture/unitform_ScoreEdit.h"

#include "bench/BenchMatch.h"
#include "bench/ScoreEntry.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

using bench::Lic;

constexpr int kCards = 50;

// The shooter of card c of a round, spread over the match of n.
int ShooterOf(int c, int round, int n) { return (c * 97 + round * 13) % n; }

QString KeysOf(int i) { return bench::CardKeys(i, TPSC::ShotCount); }

void StoreThroughTSchutter(int i, int round) {
    const TPscShots shots = bench::CardOfKeys(KeysOf(i + round), 0, TPSC::ShotCount);
    Schutter->Clear();
    Schutter->Naw().Load(Lic(i), QStringLiteral("LG"));
    Schutter->StorePscShots(shots, true);
}

// The round whose cards the floor writes: stored once as they are recorded,
// never by a timed round.
constexpr int kFloorRound = 1000;

// The match of n shooters with its floor.
bench::SizedMatch& TheMatch(int n) {
    static auto* match = new bench::SizedMatch;   // outlives the application: never freed
    match->At(
        n, {}, [n](int c) { StoreThroughTSchutter(ShooterOf(c, kFloorRound, n), kFloorRound); }, kCards,
        [n](int c, const std::vector<bench::RowWrite>& writes) {
            const QString lic = Lic(ShooterOf(c, kFloorRound, n)).rightJustified(8, QLatin1Char(' '));
            const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
            std::vector<bench::FloorRead> reads = bench::CardReads(lic, bench::TeamKeyOf(db, writes));
            reads.push_back({QStringLiteral("SELECT rowid, * FROM PSC2 WHERE LicNr = ? AND Discipline = 'LG'"), {lic}});
            return reads;
        });
    return *match;
}

void BM_ScoreCardTypedAndStored(benchmark::State& state) {
    const int n = int(state.range(0));
    TheMatch(n);
    bench::TypedCardRounds(state, "score card", n, kCards, [&](int c, int round) {
        const int i = ShooterOf(c, round, n);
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
    const int n = int(state.range(0));
    TheMatch(n);
    bench::CardRounds(state, "TSchutter", n, kCards,
                      [n](int c, int round) { StoreThroughTSchutter(ShooterOf(c, round, n), round); });
}

void BM_PlainFloor(benchmark::State& state) {
    const int n = int(state.range(0));
    bench::FloorRounds(state, "plain floor", n, TheMatch(n));
}

} // namespace

// size after size, so that each match is made once
BENCH_CARD_ROUNDS(BM_ScoreCardTypedAndStored)->Arg(1000);
BENCH_CARD_ROUNDS(BM_StoreThroughTSchutter)->Arg(1000);
BENCH_CARD_ROUNDS(BM_PlainFloor)->Arg(1000);
BENCH_CARD_ROUNDS(BM_ScoreCardTypedAndStored)->Arg(10000);
BENCH_CARD_ROUNDS(BM_StoreThroughTSchutter)->Arg(10000);
BENCH_CARD_ROUNDS(BM_PlainFloor)->Arg(10000);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("score card", "plain floor", "card");
    bench::PrintRatios("score card", "TSchutter", "card");
    bench::PrintRatios("TSchutter", "plain floor", "card");
    return 0;
}
