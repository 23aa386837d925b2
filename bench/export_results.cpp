// Exporting the results of a match of 5,000 shooters in 20 classes
// (personal, team, fixed-lane and championship lists of every class) as an
// HTML site and as the workbook Uitslagen.xlsx. The floor is running the
// same ranking queries alone: every block's query opened and every row made
// into its texts, without writing. The HTML site shows every block on three
// pages (a page per discipline, per kind and per class) but reads it once, so
// its floor is one round of the queries too; three rounds, the floor of the
// site while it read every block for each of its pages, are printed beside
// it to compare with figures of then.
//
// Wall clock, three rounds each; the medians and their ratios are printed at
// the end (the aim: each export adds no more than three times its floor).

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/RankingQueries.h"
#include "exchange/unit_SaveTotalResults.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 5000;
constexpr int kClasses = 20;
constexpr int kRounds = 3;

// Every column of the rows, so every row writes all its cells.
void EnableColumns(TSaveResultsOptions& options)
{
    for (int e = 0; e < seFieldCount; ++e)
        options.Item(e).SetEnabled(true);
    options.Item(seFieldNames).SetEnabled(true);
    options.SaveToIni();
}

void BM_ExportResults(benchmark::State& state)
{
    const bench::Match match(kShooters, kClasses);
    const TVolgordeList order = bench::ResultsOrder(kClasses);
    TSaveTotalResults engine;
    engine.Uitslagen().Volgorde().Assign(order);
    EnableColumns(engine.SaveResultsOptions());
    const QString html = match.File(QStringLiteral("html"));
    const QString excel = match.File(QStringLiteral("excel"));
    TFormatProgress progress;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::Stopwatch queries;
            if (bench::RunRankingQueries(order) < kShooters) {
                state.SkipWithError("the ranking read too few rows");
                return;
            }
            bench::AddRound("queries", kShooters, queries, 1);
            const bench::Stopwatch threeTimes;
            for (int pass = 0; pass < 3; ++pass)
                bench::RunRankingQueries(order);
            bench::AddRound("queries x 3", kShooters, threeTimes, 1);

            QDir(html).removeRecursively();
            engine.SetFileType(TResultsFileType::Html);
            engine.SetOutPutDir(html);
            const bench::Stopwatch site;
            engine.ExportResults(progress);
            bench::AddRound("HTML site", kShooters, site, 1);

            engine.SetFileType(TResultsFileType::Excel);
            engine.SetOutPutDir(excel);
            const bench::Stopwatch workbook;
            engine.ExportResults(progress);
            bench::AddRound("workbook", kShooters, workbook, 1);
            if (!QFile::exists(QDir(html).filePath("Items.js")) ||
                !QFile::exists(QDir(excel).filePath("Uitslagen.xlsx"))) {
                state.SkipWithError("an export wrote nothing");
                return;
            }
        }
    }
    const double floor = bench::MedianOf("queries", kShooters);
    state.counters["ratio workbook"] = floor > 0 ? bench::MedianOf("workbook", kShooters) / floor : 0;
}

} // namespace

BENCHMARK(BM_ExportResults)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("HTML site", "queries", "site");
    bench::PrintRatios("HTML site", "queries x 3", "site");
    bench::PrintRatios("workbook", "queries", "workbook");
    return 0;
}
