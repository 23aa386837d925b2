// A results page drawn on an image: texts in their cells, shadows, colours,
// the shrinking of texts and the pictures at their positions.
#include "show/unit_ShowPage.h"

#include "core/model/unit_Uitslagen.h"
#include "tests/support/TempDir.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <set>

#include <gtest/gtest.h>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kYellow = 0x00FFFF; // BGR
constexpr TColor kBlue = 0xFF0000;

TUitslagenLayout Layout()
{
    TUitslagenLayout layout;
    layout.DefaultFont().SetName(QStringLiteral("Arial"));
    layout.DefaultFont().SetColor(kWhite);
    layout.PriceHolderFont().SetName(QStringLiteral("Arial"));
    layout.PriceHolderFont().SetColor(kYellow);
    layout.ShadowDFFont().SetColor(kBlack);
    layout.ShadowPHFont().SetColor(kBlue);
    layout.SetShadowLowerRight(true);
    return layout;
}

TShowItems Columns()
{
    TShowItems items;
    auto set = [&](int c, int left, int right, int align, int fontHeight = 0) {
        items[size_t(c)] = TShowItem{true, right, left, align, QString(), fontHeight};
    };
    set(scPosition, 0, 50, saRight);
    set(scShooterName, 100, 400, saLeft, 50);
    set(scVerName, 420, 690, saLeft);
    set(scTotal, 700, 900, saCenter);
    set(scLicence, 300, 300, saLeft); // no width: never drawn
    return items;
}

const TDrawnText* Find(const std::vector<TDrawnText>& drawn, const QString& text, bool shadow = false)
{
    for (const TDrawnText& d : drawn)
        if (d.text == text && d.shadow == shadow)
            return &d;
    return nullptr;
}

// The pixels in which two images of one size differ.
int Differing(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

TEST(ShowPage, RowTextsStandInTheirCellsWithTheirShadows)
{
    const TUitslagenLayout layout = Layout();
    const TShowLayout geometry = CalcShowLayout(768, 20, TShowScreenSettings{});
    QImage page(1000, 768, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(0, 0, 128));
    TShowCanvas canvas(page, layout, geometry);
    TShowRow row;
    row.place = 5;
    row.cells = {{scPosition, "5"}, {scShooterName, "Bakker, Anna"}, {scVerName, "De Roos - Ede"},
                 {scTotal, "600"}, {scLicence, "1"}};
    canvas.DrawRow(2, row, Columns());

    const std::vector<TDrawnText>& drawn = canvas.Drawn();
    const TDrawnText* total = Find(drawn, "600");
    ASSERT_NE(total, nullptr);
    // centred on 800
    EXPECT_NEAR(total->topLeft.x() + total->width / 2.0, 800, 1);
    EXPECT_EQ(total->height, 28);
    EXPECT_EQ(total->color, QColor(Qt::white));
    // its top: row 2's top + Trunc(33.65) - 28 + 28 div 6
    EXPECT_EQ(total->topLeft.y(), geometry.RowTop(2) + 33 - 28 + 4);
    // the shadow one pixel down and right in the shadow colour, drawn first
    const TDrawnText* shadow = Find(drawn, "600", true);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->topLeft, total->topLeft + QPoint(1, 1));
    EXPECT_EQ(shadow->color, QColor(Qt::black));
    EXPECT_LT(shadow, total);
    // FontHeight 50: that column at 14, the next one at 28 again
    EXPECT_EQ(Find(drawn, "Bakker, Anna")->height, 14);
    EXPECT_EQ(Find(drawn, "De Roos - Ede")->height, 28);
    // right aligned in 0..50
    const TDrawnText* position = Find(drawn, "5");
    EXPECT_EQ(position->topLeft.x() + position->width, 50);
    // a column of no width draws nothing
    EXPECT_EQ(Find(drawn, "1"), nullptr);

    // the text is on the image: white pixels inside the total's cell,
    // black shadow pixels, and the background untouched elsewhere
    int white = 0, black = 0;
    for (int y = geometry.RowTop(2); y < geometry.RowTop(3); ++y)
        for (int x = 700; x < 900; ++x) {
            const QRgb p = page.pixel(x, y);
            white += p == qRgb(255, 255, 255);
            // the shadow darkens the navy background where the text leaves it
            black += qBlue(p) < 40;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 5);
    EXPECT_EQ(page.pixel(900, 10), qRgb(0, 0, 128));
}

TEST(ShowPage, PrizeHoldersUseTheirFontAndShadowColours)
{
    const TUitslagenLayout layout = Layout();
    const TShowLayout geometry = CalcShowLayout(768, 20, TShowScreenSettings{});
    QImage page(1000, 768, QImage::Format_ARGB32_Premultiplied);
    TShowCanvas canvas(page, layout, geometry);
    TShowRow row;
    row.prizeHolder = true;
    row.cells = {{scTotal, "600"}};
    canvas.DrawRow(1, row, Columns());
    EXPECT_EQ(Find(canvas.Drawn(), "600")->color, QColor(Qt::yellow));
    EXPECT_EQ(Find(canvas.Drawn(), "600", true)->color, QColor(Qt::blue));
}

TEST(ShowPage, TextsWiderThanTheirSpaceAreShrunk)
{
    const TUitslagenLayout layout = Layout();
    const TShowLayout geometry = CalcShowLayout(768, 20, TShowScreenSettings{});
    QImage page(300, 768, QImage::Format_ARGB32_Premultiplied);
    TShowCanvas canvas(page, layout, geometry);
    const QString longText = QStringLiteral("Kleinkalibergeweer 50 meter liggend    Senioren A");
    canvas.DrawHeaderText(longText, 2);
    TShowRow row;
    row.cells = {{scVerName, "Schietvereniging Willem Tell - Zwolle"}};
    TShowItems items = Columns();
    canvas.DrawRow(1, row, items);
    const TDrawnText* header = Find(canvas.Drawn(), longText);
    ASSERT_NE(header, nullptr);
    EXPECT_LT(header->width, 300);
    EXPECT_LT(header->height, 42 / 8 * 7);
    EXPECT_EQ(header->topLeft.y(), 5 + 34); // Trunc(42 / 8) below band 1
    const TDrawnText* club = Find(canvas.Drawn(), "Schietvereniging Willem Tell - Zwolle");
    ASSERT_NE(club, nullptr);
    const int left = ColumnEdge(300, 420), right = ColumnEdge(300, 690);
    EXPECT_LT(club->width, right - left);
    EXPECT_GE(club->height, MinTextHeight);
    EXPECT_LT(club->height, 28);
}

TEST(ShowPage, PicturesAtTheirPositions)
{
    TempDir dir;
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(0, 49, qRgb(0, 255, 0)); // its bottom-left pixel
    ASSERT_TRUE(picture.save(dir.File("reclame.png")));

    TPirPicture item;
    item.SetColor(kBlue);
    item.SetMode(1);
    item.SetFileName(QStringLiteral("reclame.png")); // beside the results file
    struct Case {
        int position;
        QPoint inside, outside;
    } cases[] = {{0, {500, 300}, {10, 10}},   {1, {10, 10}, {500, 300}},   {2, {10, 590}, {10, 10}},
                 {3, {990, 10}, {10, 10}},     {4, {990, 590}, {10, 10}},    {5, {500, 300}, {-1, -1}},
                 {9, {500, 300}, {10, 10}}};
    for (const Case& c : cases) {
        item.SetPosition(c.position);
        const QImage image = PaintPictureItem(QSize(1000, 600), item, dir.Path());
        EXPECT_EQ(image.pixel(c.inside), qRgb(255, 0, 0)) << c.position;
        if (c.outside.x() >= 0) {
            EXPECT_EQ(image.pixel(c.outside), qRgb(0, 0, 255)) << c.position;
        }
    }

    // a Windows path to a picture in the results folder is found as well
    item.SetPosition(5);
    item.SetFileName(QStringLiteral("..\\") + QFileInfo(dir.Path()).fileName() + QStringLiteral("\\reclame.png"));
    EXPECT_EQ(PaintPictureItem(QSize(1000, 600), item, dir.Path()).pixel(500, 300), qRgb(255, 0, 0));

    // mode 2, the whole image: the colour of the bottom-left pixel is left out
    item.SetMode(2);
    const QImage transparent = PaintPictureItem(QSize(1000, 600), item, dir.Path());
    EXPECT_EQ(qAlpha(transparent.pixel(0, 599)), 0);
    EXPECT_EQ(transparent.pixel(500, 300), qRgb(255, 0, 0));

    // a picture file replaced on disk shows at the next paint
    item.SetMode(1);
    QImage replaced(120, 40, QImage::Format_RGB32);
    replaced.fill(Qt::yellow);
    ASSERT_TRUE(replaced.save(dir.File("reclame.png")));
    EXPECT_EQ(PaintPictureItem(QSize(1000, 600), item, dir.Path()).pixel(500, 300), qRgb(255, 255, 0));

    // a picture that cannot be read, or mode 0: the plain colour
    item.SetFileName(QStringLiteral("weg.png"));
    EXPECT_EQ(PaintPictureItem(QSize(100, 60), item, dir.Path()).pixel(50, 30), qRgb(0, 0, 255));
    item.SetFileName(QStringLiteral("reclame.png"));
    item.SetMode(0);
    EXPECT_EQ(PaintPictureItem(QSize(100, 60), item, dir.Path()).pixel(50, 30), qRgb(0, 0, 255));
}

// A page fits and shapes a repeated text once per column width, height and
// font: the same text in other columns, or in a prize holder's row, stands
// as it would alone.
TEST(ShowPage, RepeatedTextsStandAsTheyWouldAlone)
{
    TUitslagenLayout layout = Layout();
    layout.PriceHolderFont().SetStyle(fsBold);
    const TShowLayout geometry = CalcShowLayout(768, 20, TShowScreenSettings{});
    const QString text = QStringLiteral("Mia 600");
    const int columns[] = {scPosition, scShooterName, scVerName, scTotal};
    auto alone = [&](int column, bool prize) {
        QImage page(1000, 768, QImage::Format_ARGB32_Premultiplied);
        TShowCanvas canvas(page, layout, geometry);
        TShowRow row;
        row.prizeHolder = prize;
        row.cells = {{column, text}};
        canvas.DrawRow(2, row, Columns());
        return canvas.Drawn().back();
    };
    QImage page(1000, 768, QImage::Format_ARGB32_Premultiplied);
    TShowCanvas canvas(page, layout, geometry);
    for (const bool prize : {false, true}) {
        TShowRow row;
        row.prizeHolder = prize;
        for (const int column : columns)
            row.cells.push_back({column, text});
        canvas.DrawRow(2, row, Columns());
    }
    std::set<int> heights;
    size_t i = 0;
    for (const bool prize : {false, true})
        for (const int column : columns) {
            // each text after its one shadow
            const TDrawnText& drawn = canvas.Drawn().at(2 * i + 1);
            const TDrawnText expected = alone(column, prize);
            EXPECT_EQ(drawn.topLeft, expected.topLeft) << column << prize;
            EXPECT_EQ(drawn.height, expected.height) << column << prize;
            EXPECT_EQ(drawn.width, expected.width) << column << prize;
            EXPECT_EQ(drawn.color, prize ? QColor(Qt::yellow) : QColor(Qt::white));
            heights.insert(drawn.height);
            ++i;
        }
    // shrunk in the place column, the name column's own height, the row's
    EXPECT_EQ(heights.size(), 3u);
    EXPECT_EQ(canvas.Drawn().size(), 2 * i);
}

// The page draws each text and its shadows from glyphs laid out once; the
// pixels are those of every copy drawn as a plain text at its recorded place,
// in the recorded order, for short and long texts, shrunk ones, accents,
// ligatures, a tab and a right-to-left name, a header too large for the glyph
// cache, a bold prize holders' font and an underlined one.
TEST(ShowPage, PixelsAreThoseOfEveryCopyDrawnAsPlainText)
{
    for (const bool underlined : {false, true}) {
        TUitslagenLayout layout = Layout();
        layout.PriceHolderFont().SetStyle(underlined ? fsUnderline : fsBold);
        layout.SetShadowMidRight(true);
        layout.SetShadowUpperLeft(true);
        // band 2 starts its text at 77 pixels
        const TShowLayout geometry = CalcShowLayout(1600, 30, TShowScreenSettings{});
        QImage background(1200, 1600, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&background);
            QLinearGradient g(0, 0, 1200, 1600);
            g.setColorAt(0, QColor(0, 0, 80));
            g.setColorAt(1, QColor(40, 120, 60));
            p.fillRect(background.rect(), g);
        }
        QImage page = background;
        std::vector<TDrawnText> drawn;
        {
            TShowCanvas canvas(page, layout, geometry);
            canvas.DrawHeaderText(QStringLiteral("Kampioenschap van Gelderland"), 1);
            canvas.DrawHeaderText(QStringLiteral("Luchtgeweer officiële finale    Senioren A"), 2);
            const std::vector<std::vector<TShowCell>> rows = {
                {{scPosition, "1"}, {scShooterName, "Ëffie Ängström-Müller"}, {scVerName, "Willem Tell - Zwolle"},
                 {scTotal, "600,5"}},
                {{scPosition, "2"}, {scShooterName, "Jansen,\tPiet"}, {scVerName, "שלום - Tel Aviv"},
                 {scTotal, "598"}},
                {{scPosition, "10"}, {scShooterName, " Office ffi fl "},
                 {scVerName, "Koninklijke Schietvereniging Prins Hendrik der Nederlanden - 's-Hertogenbosch"},
                 {scTotal, "1234567890"}},
            };
            for (size_t i = 0; i < rows.size(); ++i) {
                TShowRow row;
                row.prizeHolder = i == 0;
                row.cells = rows[i];
                canvas.DrawRow(int(i) + 1, row, Columns());
            }
            drawn = canvas.Drawn();
        }
        ASSERT_GE(drawn.size(), 40u);

        QImage expected = background;
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            for (const TDrawnText& d : drawn) {
                const bool prize = d.color == QColor(Qt::yellow) || d.color == QColor(Qt::blue);
                QFont font = (prize ? layout.PriceHolderFont() : layout.DefaultFont()).ToQFont();
                font.setPixelSize(d.height);
                p.setFont(font);
                p.setPen(d.color);
                p.drawText(QPoint(d.topLeft.x(), d.topLeft.y() + QFontMetrics(font, &expected).ascent()), d.text);
            }
        }
        EXPECT_EQ(Differing(page, expected), 0) << underlined;
        EXPECT_NE(page, background);
    }
}

// A page composed in a buffer that held an earlier page gets back only the
// places that page's texts covered; what it shows is what the same page
// composed in a new image shows: after a page of other texts (large, bold,
// italic, every shadow), after a change to the buffer made outside the show,
// after a text drawn as plain text, with the background file replaced, and
// with the earlier page still held on screen.
TEST(ShowPage, APageComposedOverAnEarlierOneIsAsIfComposedAnew)
{
    TempDir dir;
    auto savePicture = [&](QColor from, QColor to, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        QPainter p(&picture);
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.fillRect(picture.rect(), g);
        p.end();
        ASSERT_TRUE(picture.save(dir.File("achtergrond.png")));
    };
    savePicture(QColor(0, 0, 90), QColor(20, 110, 70), QSize(400, 300));
    TPirPicture background;
    background.SetMode(1);
    background.SetPosition(5);
    background.SetFileName(QStringLiteral("achtergrond.png"));
    TUitslagenLayout layout = Layout();
    layout.DefaultFont().SetStyle(fsBold | fsItalic);
    layout.SetShadowUpperMid(true);
    layout.SetShadowUpperLeft(true);
    layout.SetShadowMidLeft(true);
    layout.SetShadowLowerLeft(true);
    layout.SetShadowLowerMid(true);
    layout.SetShadowUpperRight(true);
    layout.SetShadowMidRight(true);
    // texts of sizes the glyph cache draws (larger ones are filled as
    // outlines, whose antialiased edges may differ by a level with what was
    // drawn before, however the page is composed)
    const QSize size(1000, 1200);
    const TShowLayout geometry = CalcShowLayout(size.height(), 30, TShowScreenSettings{});
    using TRows = std::vector<std::vector<TShowCell>>;
    auto compose = [&](QImage& page, const QString& header, const TRows& rows) {
        PaintPictureItemInto(page, size, background, dir.Path());
        {
            TShowCanvas canvas(page, layout, geometry);
            canvas.DrawHeaderText(QStringLiteral("Persoonlijk"), 1);
            canvas.DrawHeaderText(header, 2);
        }
        TShowCanvas canvas(page, layout, geometry);
        for (size_t i = 0; i < rows.size(); ++i) {
            TShowRow row;
            row.prizeHolder = i == 0;
            row.cells = rows[i];
            canvas.DrawRow(int(i) + 1, row, Columns());
        }
    };
    const TRows earlier = {
        {{scPosition, "1"}, {scShooterName, "Wijffels, Fleur"}, {scVerName, "Willem Tell - Zwolle"}, {scTotal, "600,5"}},
        {{scPosition, "2"}, {scShooterName, "Ängström, Jöns"}, {scVerName, "Kogelvangers - Ijsselstein"},
         {scTotal, "599"}},
        {{scPosition, "3"}, {scShooterName, "Vlijtig, Wim"}, {scVerName, "WW - Wijk aan Zee"}, {scTotal, "1/7"}},
    };
    const TRows later = {{{scPosition, "1"}, {scShooterName, "Bos, An"}, {scTotal, "12"}}};
    const QString header = QStringLiteral("Kleinkaliber Jf");
    QImage fresh;
    compose(fresh, header, later);

    QImage buffer;
    compose(buffer, QStringLiteral("Luchtgeweer Officiële Wedstrijd"), earlier);
    const QImage earlierPage = buffer.copy();
    compose(buffer, header, later);
    EXPECT_EQ(Differing(buffer, fresh), 0);
    EXPECT_GT(Differing(earlierPage, fresh), 1000);

    // a pixel changed outside the show
    compose(buffer, header, earlier);
    buffer.setPixel(size.width() - 1, size.height() - 1, qRgb(255, 0, 0));
    compose(buffer, header, later);
    EXPECT_EQ(Differing(buffer, fresh), 0);

    // a plain text (with a tab) in a row the next page leaves empty
    compose(buffer, header, {later[0], {}, {{scVerName, "Tab\tTab - Ede"}}});
    compose(buffer, header, later);
    EXPECT_EQ(Differing(buffer, fresh), 0);

    // the earlier page stays on screen while the next is composed
    compose(buffer, header, earlier);
    const QImage shown = buffer;
    compose(buffer, header, later);
    EXPECT_EQ(Differing(buffer, fresh), 0);
    EXPECT_EQ(Differing(shown, earlierPage), Differing(shown, earlierPage.copy()));
    EXPECT_GT(Differing(shown, fresh), 1000);

    // the background file replaced
    compose(buffer, header, earlier);
    savePicture(QColor(120, 0, 0), QColor(0, 0, 0), QSize(500, 300));
    QImage replaced;
    compose(replaced, header, later);
    compose(buffer, header, later);
    EXPECT_EQ(Differing(buffer, replaced), 0);
    EXPECT_GT(Differing(replaced, fresh), 100000);
}
