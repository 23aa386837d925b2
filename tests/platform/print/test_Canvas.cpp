/*
 * Checks the canvas that printing draws on. A canvas is bound to a painter, a page that records,
 * both or neither, at a given resolution; one scene is drawn on it and then looked up in the
 * record or compared pixel by pixel. Replaying a recorded page has to give the same picture as
 * drawing directly. Font sizes and the replacement of font names are checked apart from that.
 */
#include "platform/print/Canvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The same drawing on any canvas.
void DrawScene(TCanvas& c)
{
    c.SetFontName(QStringLiteral("Arial"));
    // A negative height is the size of the letters without the cell's extra room, here 20 pixels.
    c.SetFontHeight(-20);
    c.SetFontStyle(fsBold);
    c.TextOut(10, 12, QStringLiteral("Startkaart"));
    c.SetPenWidth(2);
    c.Rectangle(5, 5, 150, 60);
    c.MoveTo(0, 80);
    c.LineTo(190, 80);
    c.SetBrushColor(clRed);
    c.Ellipse(20, 90, 60, 130);
    c.Polygon(QPolygon({QPoint(100, 90), QPoint(140, 130), QPoint(100, 130)}));
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    c.StretchDraw(QRect(150, 100, 30, 30), green);
}

} // namespace

TEST(Canvas, RecordsWhatItDrawsWhereItDrawsIt)
{
    TCanvasPage page;
    TCanvas c;
    // Without a painter the calls are only recorded.
    c.Bind(nullptr, &page, 96);
    DrawScene(c);

    using K = TCanvasItem::Kind;
    // Six drawing calls give six items; MoveTo and the setters leave none, but their state is kept
    // in the items that follow.
    ASSERT_EQ(page.items.size(), 6u);
    const TCanvasItem& text = page.items[0];
    EXPECT_EQ(text.kind, K::Text);
    EXPECT_EQ(text.rect.topLeft(), QPoint(10, 12));
    EXPECT_EQ(text.rect.width(), c.TextWidth(QStringLiteral("Startkaart")));
    EXPECT_GT(text.rect.width(), 60);
    EXPECT_EQ(text.font.pixelSize(), 20);
    EXPECT_TRUE(text.font.bold());
    EXPECT_EQ(page.items[1].kind, K::Rectangle);
    // The last pixels inside are 149 and 59, so the outline runs over 149 - 5 = 144 and 59 - 5 =
    // 54.
    EXPECT_EQ(page.items[1].rect, QRect(5, 5, 144, 54)); // right and bottom excluded
    EXPECT_EQ(page.items[1].pen.width(), 2);
    EXPECT_EQ(page.items[2].kind, K::Line);
    EXPECT_EQ(page.items[2].points, QPolygon({QPoint(0, 80), QPoint(190, 80)}));
    EXPECT_EQ(c.PenPos(), QPoint(190, 80));
    EXPECT_EQ(page.items[3].kind, K::Ellipse);
    EXPECT_EQ(page.items[3].brush.color(), QColor(Qt::red));
    EXPECT_EQ(page.items[4].kind, K::Polygon);
    EXPECT_EQ(page.items[5].kind, K::Picture);
    EXPECT_EQ(page.items[5].rect, QRect(150, 100, 30, 30));
    EXPECT_EQ(page.Texts(), QStringList{QStringLiteral("Startkaart")});
    EXPECT_EQ(page.FindText(QStringLiteral("Startkaart")), &text);
    EXPECT_EQ(page.FindText(QStringLiteral("Stopkaart")), nullptr);
}

TEST(Canvas, FontSizesFollowTheCanvasResolution)
{
    struct Case {
        int dpi;
        int points;
        int pixels;
    } cases[] = {{96, 10, 13}, {300, 10, 42}, {600, 12, 100}};
    // A point is 1/72 inch: 10 points at 96 dpi are 13.3, so 13 pixels, at 300 dpi 41.7, so 42,
    // and 12 points at 600 dpi are 100.
    for (const Case& k : cases) {
        TCanvas c;
        c.Bind(nullptr, nullptr, k.dpi);
        c.SetFontSize(k.points);
        EXPECT_EQ(c.Font().pixelSize(), k.pixels) << k.dpi;
        c.SetFontHeight(-k.pixels);
        EXPECT_EQ(c.Font().pixelSize(), k.pixels);
        // A positive height is the whole cell: the text is no higher than that.
        c.SetFontHeight(40);
        EXPECT_LE(c.TextHeight(QStringLiteral("Xg")), 40);
        EXPECT_GE(c.TextHeight(QStringLiteral("Xg")), 36);
    }
}

TEST(Canvas, ReplayDrawsTheSamePixelsAsTheCanvas)
{
    QImage direct(200, 140, QImage::Format_RGB32);
    direct.fill(Qt::white);
    TCanvasPage page;
    {
        // The painter lives in a block of its own, so that it has finished with the image before
        // the image is compared.
        QPainter p(&direct);
        TCanvas c;
        c.Bind(&p, &page, 96);
        DrawScene(c);
    }
    QImage replayed(200, 140, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
        QPainter p(&replayed);
        page.Replay(p);
    }
    EXPECT_EQ(direct, replayed);
    // Two empty images would be equal too, so one point inside the stretched picture and one
    // inside the ellipse show that the scene was drawn.
    EXPECT_EQ(direct.pixelColor(165, 115), QColor(Qt::green));
    EXPECT_EQ(direct.pixelColor(40, 110), QColor(Qt::red));
}

TEST(Canvas, OldFontNamesDrawWithTheirInstalledTwins)
{
    struct Case {
        const char* name;
        const char* twin;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Comic Sans MS", "Comic Neue"},
                 {"arial", "Liberation Sans"},
                 {"DejaVu Sans", "DejaVu Sans"}};
    for (const Case& k : cases) {
        const QFont font = PrintFont(QString::fromLatin1(k.name), 20);
        EXPECT_EQ(font.family(), QString::fromLatin1(k.twin));
        // family() only repeats the name asked for; QFontInfo tells which font is really used, so
        // a font that is not installed shows up here.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(k.twin)) << "not installed: " << k.twin;
    }
}
