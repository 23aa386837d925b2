// Printing the results list of a match of 5,000 shooters in 20 classes to a
// PDF file: personal, team, fixed-lane and championship lists of every class.
// The floor is running the same ranking queries alone: every block's query
// opened and every row made into its texts (ReadRow), as the print reads
// them, without drawing. Beside it the same print to a recording canvas
// only: the list's own layout work without the PDF writer.
//
// Wall clock, three rounds each; the medians and their ratio are printed at
// the end (the aim: printing adds no more than three times the queries).

#include "bench/BenchMain.h"
#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/print/Printer.h"
#include "results/unit_PrintUitslagen.h"

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/RankingQueries.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 5000;
constexpr int kClasses = 20;
constexpr int kRounds = 3;

void BM_PrintResultsToPdf(benchmark::State& state)
{
    const bench::Match match(kShooters, kClasses);
    TWedstrijd::Current()->SetTitel(QStringLiteral("Bondskampioenschap"));
    const TVolgordeList order = bench::ResultsOrder(kClasses);
    TPrinter printer;
    TPrintUitslagen print;
    print.SetPrinter(&printer);
    print.Uitslagen().Volgorde().Assign(order);
    const QString pdf = match.File(QStringLiteral("uitslagen.pdf"));
    printer.SetOutputFileName(pdf);
    int pages = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::Stopwatch queries;
            const int rows = bench::RunRankingQueries(order);
            if (rows < kShooters) {
                state.SkipWithError("the ranking read too few rows");
                return;
            }
            bench::AddRound("queries", kShooters, queries, 1);
            const bench::Stopwatch printing;
            print.Print();
            bench::AddRound("print to PDF", kShooters, printing, 1);
            pages = printer.PageNumber();
            {
                TCanvasRecording rec;
                printer.SetRecording(&rec);
                const bench::Stopwatch r;
                print.Print();
                bench::AddRound("print to recording", kShooters, r, 1);
                printer.SetRecording(nullptr);
            }
            if (!QFile::exists(pdf)) {
                state.SkipWithError("no PDF was written");
                return;
            }
        }
    }
    state.counters["pages"] = pages;
    const double own = bench::MedianOf("print to PDF", kShooters);
    const double floor = bench::MedianOf("queries", kShooters);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_PrintResultsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("print to PDF", "queries", "list");
    bench::PrintRatios("print to recording", "queries", "list");
    return 0;
}
