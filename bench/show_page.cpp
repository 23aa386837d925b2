// Composing one page of the results show off screen: a list of 40 shooters
// read through the ranking query and drawn on a 1920 x 1080 page with its
// background picture (a photograph-sized file stretched over the page), both
// header lines and 40 rows of eleven columns, each text with three shadow
// copies. The floor is the least the page must do: the same rows read (the
// list's query opened and each row made into its texts, as the show reads
// them) and the same texts, shadow copies included, drawn with a bare
// QPainter in the same font, height, colour and place, each first cleared to
// the background where it stands (the stretched picture kept, as the show
// keeps it). Reading the rows alone is printed beside.
//
// Wall clock, seven rounds each; the medians and their ratio are printed at
// the end (the aim: composing a page costs no more than three times its
// floor), and the part of the background alone (its picture decoded and
// stretched once while the file stays as it was, and put back into the page,
// which held the previous round's page, where that page's texts stood).

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"

#include "core/model/unit_Uitslagen.h"
#include "core/ranking/unit_RankingRules.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "show/unit_ShowPage.h"
#include "show/unit_ShowRows.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStaticText>

#include <map>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 40;
constexpr int kRounds = 7;
const QSize kScreen(1920, 1080);

TShowItems Columns()
{
    TShowItems items;
    auto set = [&](int c, int left, int right, int align, int fontHeight = 0) {
        items[size_t(c)] = TShowItem{true, right, left, align, QString(), fontHeight};
    };
    set(scPosition, 0, 50, saRight);
    set(scShooterName, 65, 335, saLeft);
    set(scVerName, 345, 605, saLeft, 75);
    for (int n = 1; n <= 6; ++n)
        set(SerieColumn(n), 610 + (n - 1) * 40, 648 + (n - 1) * 40, saRight, 60);
    set(scTotal, 860, 990, saRight);
    return items;
}

int ReadRows()
{
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    int rows = 0;
    if (walk.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A")))
        while (walk.Next())
            ++rows;
    return rows;
}

std::vector<TDrawnText> ComposePage(const TUitslagen& results, const QString& folder, QImage& page)
{
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    if (!walk.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A")))
        return {};
    TShowScreenSettings settings;
    const TShowItems items = Columns();
    const TShowLayout layout = CalcShowLayout(kScreen.height(), kShooters, settings);
    TShowRowRules rules;
    rules.StartList(dvPersoonlijk, 3, {}, settings);
    const bench::Stopwatch background;
    PaintPictureItemInto(page, kScreen, results.Reclame()[0], folder);
    bench::AddRound("the background alone", kShooters, background, 1);
    TShowCanvas canvas(page, results.Layout(), layout);
    canvas.DrawHeaderText(QStringLiteral("Persoonlijk"), 1);
    canvas.DrawHeaderText(QStringLiteral("Luchtgeweer    Senioren A"), 2);
    int rows = 0;
    while (rows < kShooters && walk.Next())
        canvas.DrawRow(++rows, rules.Row(row, next, items), items);
    return canvas.Drawn();
}

// The floor's drawing: each text cleared to the background where it stands
// and drawn plainly from its top left, in its height and colour; a text is
// laid out once per page and its shadow copies reuse that layout.
void DrawPlainly(QImage& page, const QImage& background, const QFont& font, const std::vector<TDrawnText>& texts)
{
    QPainter painter(&page);
    QFont face = font;
    std::map<std::pair<int, QString>, QStaticText> laidOut;
    for (const TDrawnText& t : texts) {
        const QRect place(t.topLeft, QSize(t.width, t.height));
        painter.drawImage(place.topLeft(), background, place);
        if (face.pixelSize() != t.height) {
            face.setPixelSize(t.height);
            painter.setFont(face);
        }
        if (painter.pen().color() != t.color)
            painter.setPen(t.color);
        auto it = laidOut.find({t.height, t.text});
        if (it == laidOut.end()) {
            it = laidOut.emplace(std::pair{t.height, t.text}, QStaticText(t.text)).first;
            it->second.prepare(QTransform(), face);
        }
        painter.drawStaticText(t.topLeft, it->second);
    }
}

void BM_ComposeShowPage(benchmark::State& state)
{
    const bench::Match match(kShooters);
    // the background: a picture of 1600 x 1200 with a gradient, stretched
    QImage photo(1600, 1200, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        QLinearGradient g(0, 0, 1600, 1200);
        g.setColorAt(0, QColor(0, 0, 80));
        g.setColorAt(1, QColor(0, 60, 120));
        p.fillRect(photo.rect(), g);
    }
    const QString folder = match.File(QStringLiteral("match/Config"));
    QDir().mkpath(folder);
    photo.save(folder + QStringLiteral("/achtergrond.jpg"));
    TUitslagen results;
    results.Reclame()[0].SetMode(1);
    results.Reclame()[0].SetPosition(5);
    results.Reclame()[0].SetFileName(QStringLiteral("achtergrond.jpg"));
    results.Layout().SetShadowLowerRight(true);
    results.Layout().SetShadowMidRight(true);
    results.Layout().SetShadowLowerMid(true);
    QImage page;
    const QImage background = photo.scaled(kScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage floorPage = background;
    const QFont font = results.Layout().DefaultFont().ToQFont();
    std::vector<TDrawnText> drawn;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::Stopwatch reading;
            if (ReadRows() != kShooters) {
                state.SkipWithError("the list read too few rows");
                return;
            }
            bench::AddRound("read the rows", kShooters, reading, 1);
            const bench::Stopwatch composing;
            drawn = ComposePage(results, folder, page);
            bench::AddRound("compose the page", kShooters, composing, 1);
            const bench::Stopwatch plain;
            ReadRows();
            DrawPlainly(floorPage, background, font, drawn);
            bench::AddRound("read and draw plainly", kShooters, plain, 1);
        }
    }
    const int texts = int(drawn.size());
    state.counters["texts drawn"] = texts;
    const double own = bench::MedianOf("compose the page", kShooters);
    const double floor = bench::MedianOf("read and draw plainly", kShooters);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_ComposeShowPage)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (!bench::RunOffscreen(argc, argv))
        return 1;
    bench::PrintRatios("compose the page", "read and draw plainly", "page");
    bench::PrintRatios("compose the page", "read the rows", "page");
    bench::PrintRatios("the background alone", "read and draw plainly", "page");
    return 0;
}
