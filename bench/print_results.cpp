// Printing the results list of a match of 5,000 shooters in 20 classes to a
// PDF file: personal, team, fixed-lane and championship lists of every class.
// The floor is running the same ranking queries alone: every block's query
// opened and every row made into its texts (ReadRow), as the print reads
// them, without drawing. Beside it the same print to a recording canvas
// only: the list's own layout work without the PDF writer.
//
// A second floor is the PDF writer alone: a bare QPainter on a QPdfWriter
// (the same paper, border and resolution) drawing the very text items the
// print recorded, each at its place in its font and colour, the font and
// pen set only when they change. That is what no printout can beat; the
// aim is within 1.3 times it. The time until the first page is ready (the
// print of the list's first class alone) is printed as well.
//
// Wall clock, three rounds each; the medians and their ratios are printed at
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
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 5000;
constexpr int kClasses = 20;
constexpr int kRounds = 3;
// The recorded pages drawn by a bare painter into a PDF file; the text items drawn.
int DrawBare(const TCanvasRecording& recording, const QString& file, const TPrinter& layoutOf)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    QPdfWriter writer(&out);
    writer.setResolution(layoutOf.Resolution());
    const double border = 72.0 / 6; // a sixth of an inch, as the printer's PDF keeps
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(border, border, border, border), QPageLayout::Point));
    QPainter painter(&writer);
    int items = 0;
    QFont font;
    QColor color;
    int ascent = 0;
    bool first = true;
    for (const TCanvasPage& page : recording.pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const TCanvasItem& item : page.items) {
            if (item.kind != TCanvasItem::Kind::Text)
                continue;
            if (items == 0 || item.font != font) {
                font = item.font;
                painter.setFont(font);
                ascent = painter.fontMetrics().ascent();
            }
            if (items == 0 || item.textColor != color) {
                color = item.textColor;
                painter.setPen(color);
            }
            painter.drawText(QPoint(item.rect.left(), item.rect.top() + ascent), item.text);
            ++items;
        }
    }
    painter.end();
    return items;
}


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
    int items = 0;
    int firstPages = 0;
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
            TCanvasRecording rec;
            {
                printer.SetRecording(&rec);
                const bench::Stopwatch r;
                print.Print();
                bench::AddRound("print to recording", kShooters, r, 1);
                printer.SetRecording(nullptr);
            }
            {
                const bench::Stopwatch bare;
                items = DrawBare(rec, match.File(QStringLiteral("bare.pdf")), printer);
                bench::AddRound("bare painter to PDF", kShooters, bare, 1);
            }
            {
                // the first page: the list of the first class alone
                TVolgordeList firstClass;
                firstClass.AddVorm(DisciplineVormToString(dvPersoonlijk));
                firstClass.AddKlasse(firstClass.AddDiscipline(QStringLiteral("LG")), bench::ClassCode(0, kClasses));
                print.Uitslagen().Volgorde().Assign(firstClass);
                const bench::Stopwatch firstPage;
                print.Print();
                bench::AddRound("first page to PDF", kShooters, firstPage, 1);
                firstPages = printer.PageNumber();
                print.Uitslagen().Volgorde().Assign(order);
            }
            if (!QFile::exists(pdf)) {
                state.SkipWithError("no PDF was written");
                return;
            }
        }
    }
    state.counters["pages"] = pages;
    state.counters["text items"] = items;
    state.counters["first class pages"] = firstPages;
    const double own = bench::MedianOf("print to PDF", kShooters);
    const double floor = bench::MedianOf("queries", kShooters);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
    const double bare = bench::MedianOf("bare painter to PDF", kShooters);
    state.counters["ratio to bare"] = bare > 0 ? own / bare : 0;
}

} // namespace

BENCHMARK(BM_PrintResultsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("print to PDF", "queries", "list");
    bench::PrintRatios("print to recording", "queries", "list");
    bench::PrintRatios("print to PDF", "bare painter to PDF", "list");
    std::printf("\nthe first page (the first class's list alone): %.1f ms\n",
                bench::MedianOf("first page to PDF", kShooters) * 1e3);
    return 0;
}
