// Composing one page of the results show off screen, in a match of 1,000 and
// of 10,000 shooters in one class: the first 40 rows of the list read
// through the ranking query and drawn on a 1920 x 1080 page with its
// background picture (a photograph-sized file stretched over the page), both
// header lines and 40 rows of eleven columns, each text with three shadow
// copies. The floor is the least the page must do: the same SELECT as the
// list's query, with the same values, through QtSql, its rows read up to the
// one after the 40th (every column of each), and the same texts, shadow copies
// included, drawn with a bare QPainter in the same font, height, colour and
// place (each laid out once and its glyphs drawn for every copy), each text
// first cleared to the background once where it and its copies stand (the
// stretched picture kept, as the show keeps it). Beside it, the engine's
// reading of the rows through its ranked walk against the floor's reading.
//
// Wall clock, fifteen rounds each; the medians and their ratio are printed at
// the end (the aim: composing a page costs no more than three times its
// floor), with the growth from the smaller match to the larger, and the part
// of the background alone (its picture decoded and stretched once while the
// file stays as it was, and put back into the page, which held the previous
// round's page, where that page's texts stood).

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/PlainText.h"

#include "core/model/unit_Uitslagen.h"
#include "core/ranking/unit_RankingRules.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/db/DbQuery.h"
#include "show/unit_ShowPage.h"
#include "show/unit_ShowRows.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 40;
constexpr int kRounds = 15;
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

// The engine's reading of the page's rows: the ranked walk to the 40th row.
int ReadRows()
{
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    int rows = 0;
    if (walk.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A")))
        while (rows < kRows && walk.Next())
            ++rows;
    return rows;
}

// The list's statement and the values it binds, taken from its query.
struct TPlainSelect {
    QString sql;
    QVariantList binds;
};

TPlainSelect ListSelect()
{
    TZQTotalen probe;
    probe.RunQuery(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A"));
    TPlainSelect select;
    if (!probe.Query())
        return select;
    TQuery& query = const_cast<TQuery&>(*probe.Query());
    const DbSql::TParsedSql parsed = DbSql::ParseParams(query.SQL().join(QLatin1Char('\n')));
    select.sql = parsed.Sql;
    for (const QString& name : parsed.Names)
        select.binds << query.ParamByName(name).Value();
    return select;
}

// The floor's reading: the rows of the page and the one after it, every column.
int ReadPlainly(const TPlainSelect& select)
{
    QSqlQuery q(QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false));
    q.setForwardOnly(true);
    q.prepare(select.sql);
    for (int i = 0; i < select.binds.size(); ++i)
        q.bindValue(i, select.binds[i]);
    if (!q.exec())
        return -1;
    const int columns = q.record().count();
    int rows = 0;
    while (rows <= kRows && q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++rows;
    }
    return rows;
}

std::vector<TDrawnText> ComposePage(int n, const TUitslagen& results, const QString& folder, QImage& page)
{
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    if (!walk.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A")))
        return {};
    TShowScreenSettings settings;
    const TShowItems items = Columns();
    const TShowLayout layout = CalcShowLayout(kScreen.height(), kRows, settings);
    TShowRowRules rules;
    rules.StartList(dvPersoonlijk, 3, {}, settings);
    const bench::Stopwatch background;
    PaintPictureItemInto(page, kScreen, results.Reclame()[0], folder);
    bench::AddRound("the background alone", n, background, 1);
    TShowCanvas canvas(page, results.Layout(), layout);
    canvas.DrawHeaderText(QStringLiteral("Persoonlijk"), 1);
    canvas.DrawHeaderText(QStringLiteral("Luchtgeweer    Senioren A"), 2);
    int rows = 0;
    while (rows < kRows && walk.Next())
        canvas.DrawRow(++rows, rules.Row(row, next, items), items);
    return canvas.Drawn();
}

// The floor's drawing: each text with its shadow copies (which come before
// it) cleared to the background once where they stand, then drawn plainly
// from their top left, in their height and colour.
void DrawPlainly(QImage& page, const QImage& background, const QFont& font, const std::vector<TDrawnText>& texts)
{
    QPainter painter(&page);
    bench::PlainText plain(painter);
    QFont face = font;
    std::vector<QPoint> offsets;
    QColor shadow;
    QRect place;
    for (const TDrawnText& t : texts) {
        place |= QRect(t.topLeft, QSize(t.width, t.height));
        if (t.shadow) {
            offsets.push_back(t.topLeft);
            shadow = t.color;
            continue;
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(place.topLeft(), background, place);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (QPoint& offset : offsets)
            offset -= t.topLeft;
        face.setPixelSize(t.height);
        plain.Draw(face, t.text, t.topLeft, offsets, shadow, t.color);
        offsets.clear();
        place = QRect();
    }
}

void BM_ComposeShowPage(benchmark::State& state)
{
    const int n = int(state.range(0));
    const bench::Match match(n);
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
    const TPlainSelect select = ListSelect();
    std::vector<TDrawnText> drawn;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::Stopwatch reading;
            if (ReadRows() != kRows) {
                state.SkipWithError("the list read too few rows");
                return;
            }
            bench::AddRound("read the rows", n, reading, 1);
            const bench::Stopwatch composing;
            drawn = ComposePage(n, results, folder, page);
            bench::AddRound("compose the page", n, composing, 1);
            const bench::Stopwatch plain;
            const int plainRows = ReadPlainly(select);
            bench::AddRound("plain reading", n, plain, 1);
            DrawPlainly(floorPage, background, font, drawn);
            bench::AddRound("read and draw plainly", n, plain, 1);
            if (plainRows != kRows + 1) {
                state.SkipWithError("the plain SELECT read other rows");
                return;
            }
        }
    }
    const int texts = int(drawn.size());
    state.counters["texts drawn"] = texts;
    const double own = bench::MedianOf("compose the page", n);
    const double floor = bench::MedianOf("read and draw plainly", n);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_ComposeShowPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (!bench::RunOffscreen(argc, argv))
        return 1;
    bench::PrintRatios("compose the page", "read and draw plainly", "page");
    // the list's query reads and sorts the whole class however few rows a
    // page shows: its cost goes with the class, per shooter
    for (const char* name : {"compose the page", "read and draw plainly"})
        if (bench::MedianOf(name, 1000) > 0)
            std::printf("%s: growth per shooter of the class from N=1000 to N=10000: %.2f\n", name,
                        bench::MedianOf(name, 10000) / 10 / bench::MedianOf(name, 1000));
    bench::PrintRatios("read the rows", "plain reading", "page");
    std::printf("\nthe background alone, medians of the wall-clock rounds:\n");
    for (int n : {1000, 10000})
        std::printf("N=%d: %.1f us per page (CPU %.1f us)\n", n, bench::MedianOf("the background alone", n) * 1e6,
                    bench::MedianOf("the background alone cpu", n) * 1e6);
    return 0;
}
