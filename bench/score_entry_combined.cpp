// The cost of the combined card: a three-position card of 3 x 40 shots typed
// through the card's key handling (a key event for every shot into the grid
// of its component, the totals kept up to date after each, the position
// moving on from one component to the next), the question at the last shot
// answered Yes, and the three component cards stored with the combined
// recompute, in a match of 5,000 shooters. The card is made, loaded and
// freed for every shooter, as the main window does.
//
// The floor stores the same three cards for the same shooter through the
// totals facade alone (TSchutter: each component loaded and stored with its
// recompute, then the combined recompute), which is what the card calls on
// OK. Each runs several rounds of 20 cards; the medians and their ratio are
// printed at the end. The card may add at most as much again as the store
// itself costs (ratio 2).

#include "bench/BenchMain.h"
#include "capture/unitform_Score3Disciplines.h"

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "core/model/unit_PrintOptions.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 5000;
constexpr int kCombined = 200;   // shooters of the combined discipline among them
constexpr int kShots = 40;       // per component
constexpr int kCards = 20;
const char* kParts[] = {"ZL", "ZS", "ZK"};

QString CombinedLic(int i) { return QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')); }
int ShooterOf(int c, int round) { return (c * 37 + round * 11) % kCombined; }

// The keys of the three cards in whole rings: "-" is a 10, a digit its value.
QString KeysOf(int i) {
    QString keys;
    for (int k = 0; k < 3 * kShots; ++k) {
        const int v = 6 + (i * 7 + k * 13) % 5;
        keys += v == 10 ? QLatin1Char('-') : QChar('0' + v);
    }
    return keys;
}

TPscShots CardOfKeys(const QString& keys, int component) {
    TPscShots shots;
    for (int k = 0; k < kShots; ++k) {
        const QChar key = keys[component * kShots + k];
        shots[size_t(k)].SetShot(key == QLatin1Char('-') ? 100 : (key.unicode() - '0') * 10);
    }
    return shots;
}

void StoreThroughTSchutter(int i, const QString& keys) {
    TSchutter& s = *Schutter;
    for (int k = 0; k < 3; ++k) {
        s.Naw().Clear();
        s.Naw().Load(CombinedLic(i), QString::fromLatin1(kParts[k]));
        s.StorePscShots(CardOfKeys(keys, k), true);
    }
    s.Naw().Clear();
    s.Naw().Load(CombinedLic(i), QStringLiteral("Z3"));
    s.CalculateCombinedTotals();
}

bench::Match& TheMatch() {
    static bench::Match* match = [] {
        auto* m = new bench::Match(kShooters);
        TWedstrijd& w = *TWedstrijd::Current();
        TScoreFormulierOptions& o = w.Print().ScoreFormulier();
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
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

void BM_CombinedCardTypedAndStored(benchmark::State& state) {
    TheMatch();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Lenient);   // answers the question at the last shot
    for (auto _ : state) {
        const int round = gRound++;
        bench::Stopwatch clock;
        for (int c = 0; c < kCards; ++c) {
            const int i = ShooterOf(c, round);
            const QString keys = KeysOf(i + round);
            dialogs.QueueAnswer(ModalResult::Yes);
            TfrmScoreDisciplines form;
            if (!form.Prepare(CombinedLic(i), QStringLiteral("Z3"))) state.SkipWithError("no card");
            for (QChar k : keys) {
                const int component = combinedcard::ComponentOf(form.Position());
                auto* grid = form.findChild<QTableWidget*>(QStringLiteral("SGScoresDiscipline%1").arg(component));
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
                QApplication::sendEvent(grid, &press);
            }
            if (form.result() != QDialog::Accepted) state.SkipWithError("the card was not stored");
        }
        dialogs.ClearShown();
        Report(state, "combined card", clock);
    }
}

void BM_StoreThroughTSchutter(benchmark::State& state) {
    TheMatch();
    for (auto _ : state) {
        const int round = gRound++;
        bench::Stopwatch clock;
        for (int c = 0; c < kCards; ++c) {
            const int i = ShooterOf(c, round);
            StoreThroughTSchutter(i, KeysOf(i + round));
        }
        Report(state, "TSchutter", clock);
    }
}

} // namespace

BENCHMARK(BM_CombinedCardTypedAndStored)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreThroughTSchutter)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)
    ->UseManualTime()->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("combined card", "TSchutter", "card");
    return 0;
}
