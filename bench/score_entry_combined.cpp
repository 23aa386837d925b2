// The cost of the combined card: a three-position card of 3 x 40 shots typed
// through the card's key handling (a key event for every shot into the grid
// of its component, the totals kept up to date after each, the position
// moving on from one component to the next), the question at the last shot
// answered Yes, and the three component cards stored with the combined
// recompute, in matches of 1,000 and 10,000 shooters and 200 more of the
// combined discipline. The card is made, loaded and freed for every
// shooter, as the main window does.
//
// The floor is the least the card must do (CardFloor.h): per card one
// transaction on SQLite itself that reads the shooter, his disciplines and
// his cards and writes every row the store writes. Beside it the same three
// cards stored through the totals facade alone (TSchutter: each component
// loaded and stored with its recompute, then the combined recompute), which
// is what the card calls on OK: the card may add at most as much again as
// the store itself costs (ratio 2). Each runs several rounds of 20 cards;
// the medians, their ratios and the growth per card from 1,000 to 10,000
// shooters are printed at the end.

#include "bench/BenchMain.h"
#include "capture/unitform_Score3Disciplines.h"

#include "bench/BenchMatch.h"
#include "bench/ScoreEntry.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCombined = 200;   // shooters of the combined discipline among them
constexpr int kShots = 40;       // per component
constexpr int kCards = 20;
const char* kParts[] = {"ZL", "ZS", "ZK"};

QString CombinedLic(int i) { return QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')); }
int ShooterOf(int c, int round) { return (c * 37 + round * 11) % kCombined; }
// The round whose cards the floor writes: stored once as they are recorded,
// never by a timed round.
constexpr int kFloorRound = 1000;

// The keys of the three cards, one after the other.
QString KeysOf(int i) { return bench::CardKeys(i, 3 * kShots); }

void StoreThroughTSchutter(int i, const QString& keys) {
    TSchutter& s = *Schutter;
    for (int k = 0; k < 3; ++k) {
        s.Naw().Clear();
        s.Naw().Load(CombinedLic(i), QString::fromLatin1(kParts[k]));
        // as the combined card stores them: the combined rows once, below
        s.StorePscShots(bench::CardOfKeys(keys, k * kShots, kShots), true, false);
    }
    s.Naw().Clear();
    s.Naw().Load(CombinedLic(i), QStringLiteral("Z3"));
    s.CalculateCombinedTotals();
}

// The shooters of the combined discipline and their cards.
void AddCombined() {
    TWedstrijd& w = *TWedstrijd::Current();
    for (const char* code : {"ZL", "ZS", "ZK", "Z3"}) {
        TKlassenList* d = w.Klassen().Add();
        d->SetCode(QString::fromLatin1(code));
        d->SetNaam(QString::fromLatin1(code));
        d->SetSchijftype(1);
        d->AddKlasse(QStringLiteral("A"), QStringLiteral("A"), kShots, 0, 0);
        if (QByteArray(code) == "Z3") {
            d->SetDrieHoudingen(true);
            d->SetDisciplineNr1(QStringLiteral("ZL"));
            d->SetDisciplineNr2(QStringLiteral("ZS"));
            d->SetDisciplineNr3(QStringLiteral("ZK"));
        }
    }
    TTransaction fill(*dmBasis->Database1);
    for (int i = 0; i < kCombined; ++i) {
        for (const char* code : {"ZL", "ZS", "ZK", "Z3"}) {
            TNaw& n = Schutter->Naw();
            n.Clear();
            n.SetLicentie(CombinedLic(i));
            n.SetDiscipline(QString::fromLatin1(code));
            n.SetNaam(QStringLiteral("Piet"));
            n.SetAchterNaam(QStringLiteral("Drie %1").arg(i));
            n.SetVerCode(QStringLiteral("77"));
            n.SetKlPers(QStringLiteral("A"));
            n.SetPersoonlijk(true);
            n.SetSchotPers(kShots);
            n.SetSchotKorps(kShots);
            n.SaveToTable(QString(), QString(), false);
        }
        StoreThroughTSchutter(i, KeysOf(i));
    }
    fill.Commit();
}

// The match of n shooters with its floor.
bench::SizedMatch& TheMatch(int n) {
    static auto* match = new bench::SizedMatch;   // outlives the application: never freed
    match->At(
        n, AddCombined,
        [](int c) { StoreThroughTSchutter(ShooterOf(c, kFloorRound), KeysOf(ShooterOf(c, kFloorRound) + kFloorRound)); },
        kCards, [](int c, const std::vector<bench::RowWrite>&) {
            const QVariantList lic{CombinedLic(ShooterOf(c, kFloorRound)).rightJustified(8, QLatin1Char(' '))};
            return std::vector<bench::FloorRead>{{QStringLiteral("SELECT rowid, * FROM SNaw WHERE LicNr = ?"), lic},
                                                 {QStringLiteral("SELECT rowid, * FROM SDisciplines WHERE LicNr = ?"), lic},
                                                 {QStringLiteral("SELECT rowid, * FROM PSC2 WHERE LicNr = ?"), lic}};
        });
    return *match;
}

void BM_CombinedCardTypedAndStored(benchmark::State& state) {
    const int n = int(state.range(0));
    TheMatch(n);
    bench::TypedCardRounds(state, "combined card", n, kCards, [&](int c, int round) {
        const int i = ShooterOf(c, round);
        const QString keys = KeysOf(i + round);
        TfrmScoreDisciplines form;
        if (!form.Prepare(CombinedLic(i), QStringLiteral("Z3"))) state.SkipWithError("no card");
        for (QChar k : keys) {
            const int component = combinedcard::ComponentOf(form.Position());
            bench::TypeKey(form.findChild<QTableWidget*>(QStringLiteral("SGScoresDiscipline%1").arg(component)), k);
        }
        return form.result() == QDialog::Accepted;
    });
}

void BM_StoreThroughTSchutter(benchmark::State& state) {
    const int n = int(state.range(0));
    TheMatch(n);
    bench::CardRounds(state, "TSchutter", n, kCards, [](int c, int round) {
        const int i = ShooterOf(c, round);
        StoreThroughTSchutter(i, KeysOf(i + round));
    });
}

void BM_PlainFloor(benchmark::State& state) {
    const int n = int(state.range(0));
    bench::FloorRounds(state, "plain floor", n, TheMatch(n));
}

} // namespace

// size after size, so that each match is made once
BENCH_CARD_ROUNDS(BM_CombinedCardTypedAndStored)->Arg(1000);
BENCH_CARD_ROUNDS(BM_StoreThroughTSchutter)->Arg(1000);
BENCH_CARD_ROUNDS(BM_PlainFloor)->Arg(1000);
BENCH_CARD_ROUNDS(BM_CombinedCardTypedAndStored)->Arg(10000);
BENCH_CARD_ROUNDS(BM_StoreThroughTSchutter)->Arg(10000);
BENCH_CARD_ROUNDS(BM_PlainFloor)->Arg(10000);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("combined card", "plain floor", "card");
    bench::PrintRatios("combined card", "TSchutter", "card");
    bench::PrintRatios("TSchutter", "plain floor", "card");
    return 0;
}
