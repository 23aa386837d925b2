// The cost of one score: storing a complete 60-shot card and recomputing the
// shooter's totals (personal, championship, team member and team, fixed
// lanes, year result), as the series card does when its last shot is typed.
// The match is first filled with N shooters, each with a card, in teams of
// four; then 200 cards are stored again and timed.
//
// "per_card" must stay flat from 1,000 to 10,000 shooters: a recompute
// touches only the rows of one shooter and of his team.

#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/scoring/unit_Schutter.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTimedCards = 200;

void PutShooter(int i) {
    TNaw& n = Schutter->Naw();
    n.Clear();
    n.SetLicentie(QString::number(i + 1));
    n.SetDiscipline(QStringLiteral("LG"));
    n.SetNaam(QStringLiteral("Jan"));
    n.SetAchterNaam(QStringLiteral("Jansen %1").arg(i));
    n.SetVerCode(QString::number(10 + i / 40));
    n.SetKlPers(QStringLiteral("A"));
    n.SetKlKorps(QStringLiteral("A"));
    n.SetKorpsNr(1 + (i % 40) / 4);
    n.SetKlKvX(QStringLiteral("A"));
    n.SetKvX(true);
    n.SetKlVB(QStringLiteral("A"));
    n.SetVBPers(2);
    n.SetRecMed(true);
    n.SaveToTable(QString(), QString(), false);
}

TPscShots CardOf(int i) {
    TPscShots shots;
    for (int k = 0; k < TPSC::ShotCount; ++k) shots[size_t(k)].SetShot(60 + (i * 7 + k * 13) % 49);
    return shots;
}

void BM_StoreCardAndRecompute(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    TempRegistry registry;
    rtl::SetBesideProgramFolderForTests(dir.filePath(QStringLiteral("program")));
    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    QDir().mkpath(dir.filePath(QStringLiteral("match/Data")));
    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(dir.filePath(QStringLiteral("match/Data")));
    dmBasis->CreateMissingTables();
    TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
    TKlassenList* d = match.Klassen().Add();
    d->SetCode(QStringLiteral("LG"));
    d->SetNaam(QStringLiteral("Luchtgeweer"));
    d->AddKlasse(QStringLiteral("A"), QStringLiteral("A"), 60, 0, 0)->SetMaxShootersKorps(4);
    CreateGlobalSchutter();

    for (int i = 0; i < n; ++i) {
        PutShooter(i);
        Schutter->StorePscShots(CardOf(i), true);
    }

    int round = 0;
    for (auto _ : state) {
        for (int c = 0; c < kTimedCards; ++c) {
            const int i = (c * 37 + round) % n;
            Schutter->Naw().Load(QString::number(i + 1), QStringLiteral("LG"));
            Schutter->StorePscShots(CardOf(i + round + 1), true);
        }
        ++round;
    }
    state.counters["shooters"] = n;
    state.counters["per_card"] = benchmark::Counter(double(kTimedCards),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);

    FreeGlobalSchutter();
    TWedstrijd::FreeCurrent();
    TdmBasis::FreeGlobal(false);
    rtl::SetBesideProgramFolderForTests(QString());
}

} // namespace

BENCHMARK(BM_StoreCardAndRecompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // the recompute shows the wait cursor
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
