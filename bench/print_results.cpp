// Printing the results list of a match of N shooters (1,000 and 10,000) in
// classes of 250 to a PDF file: personal, team, fixed-lane and championship
// lists of every class.
//
// The floor is the least the print must do: every block's rows read plainly
// (the ranking's own SELECT and values on SQLite itself, every column read) and
// the very text items the print drew, drawn by a bare QPainter on a
// QPdfWriter (the same paper, border and resolution), each at its place in
// its font and colour, the font and pen set only when they change. Beside it
// the parts alone: the plain read, the ranking read with its texts (ReadRow)
// as the print reads it, and the print to a recording canvas (the list's own
// layout work without the PDF writer). The time until the first page is
// ready (the print of the list's first class alone) is printed as well.
//
// Wall clock, three rounds each, per shooter; the medians, their ratios and
// the growth per shooter from 1,000 to 10,000 are printed at the end.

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

// Classes of 250 shooters, so that the blocks and pages grow with the match
// as its rows do.
constexpr int kPerClass = 250;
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
    const int n = int(state.range(0));
    const int classes = n / kPerClass;
    const bench::Match match(n, classes);
    TWedstrijd::Current()->SetTitel(QStringLiteral("Bondskampioenschap"));
    const TVolgordeList order = bench::ResultsOrder(classes);
    const std::vector<bench::PlainBlock> blocks = bench::PlainBlocks(order);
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
            const bench::Stopwatch plainRead;
            if (bench::ReadPlainBlocks(blocks) < n) {
                state.SkipWithError("the plain read found too few rows");
                return;
            }
            bench::AddRound("plain read", n, plainRead, n);
            const bench::Stopwatch queries;
            bench::RunRankingQueries(order);
            bench::AddRound("ranking with texts", n, queries, n);
            const bench::Stopwatch printing;
            print.Print();
            bench::AddRound("print to PDF", n, printing, n);
            pages = printer.PageNumber();
            TCanvasRecording rec;
            {
                printer.SetRecording(&rec);
                const bench::Stopwatch r;
                print.Print();
                bench::AddRound("print to recording", n, r, n);
                printer.SetRecording(nullptr);
            }
            {
                const bench::Stopwatch floor;
                bench::ReadPlainBlocks(blocks);
                items = DrawBare(rec, match.File(QStringLiteral("floor.pdf")), printer);
                bench::AddRound("plain read and bare painter", n, floor, n);
            }
            {
                // the first page: the list of the first class alone
                TVolgordeList firstClass;
                firstClass.AddVorm(DisciplineVormToString(dvPersoonlijk));
                firstClass.AddKlasse(firstClass.AddDiscipline(QStringLiteral("LG")), bench::ClassCode(0, classes));
                print.Uitslagen().Volgorde().Assign(firstClass);
                const bench::Stopwatch firstPage;
                print.Print();
                bench::AddRound("first page to PDF", n, firstPage.Seconds());
                firstPages = printer.PageNumber();
                print.Uitslagen().Volgorde().Assign(order);
            }
            if (!QFile::exists(pdf)) {
                state.SkipWithError("no PDF was written");
                return;
            }
        }
    }
    state.counters["shooters"] = n;
    state.counters["pages"] = pages;
    state.counters["text items"] = items;
    state.counters["first class pages"] = firstPages;
    const double own = bench::MedianOf("print to PDF", n);
    const double floor = bench::MedianOf("plain read and bare painter", n);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_PrintResultsToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("print to PDF", "plain read and bare painter", "shooter");
    bench::PrintRatios("ranking with texts", "plain read", "shooter");
    bench::PrintRatios("print to recording", "plain read", "shooter");
    for (int n : {1000, 10000})
        if (bench::MedianOf("first page to PDF", n) > 0)
            std::printf("\nN=%d: the first page (the first class's list alone): %.1f ms\n", n,
                        bench::MedianOf("first page to PDF", n) * 1e3);
    return 0;
}
