/*
 * Checks how a stored graphic is painted into a rectangle: stretched to fill it, with white where
 * it is transparent, and with no effect when there is no picture to draw. Each test encodes its
 * image in memory, makes a graphic from the bytes and paints it on a small blue canvas, where any
 * change of colour shows.
 */
#include "platform/print/Canvas.h"
#include "platform/rtl/Graphics.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Canvas() {
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    return canvas;
}

} // namespace

TEST(StretchDraw, StretchDrawGraphicFillsTheRectangle) {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const TGraphic graphic(TGraphic::Kind::Bitmap, Encoded(red, "BMP"));
    ASSERT_EQ(graphic.Width(), 2);
    QImage canvas = Canvas();
    {
        QPainter painter(&canvas);
        StretchDrawGraphic(painter, QRect(2, 2, 6, 6), &graphic);
    }
    // From 2 with a size of 6 the rectangle covers pixels 2 to 7, so both corners are red and the
    // pixels just outside them still blue.
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(7, 7), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(8, 8), QColor(Qt::blue));
}

TEST(StretchDraw, StretchDrawGraphicPaintsTransparentPartsWhite) {
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const TGraphic graphic(TGraphic::Kind::Icon, Encoded(icon, "ICO"));
    // Qt reads ICO through a plugin that may be absent; the image is then null and there is
    // nothing to test.
    if (graphic.Image().isNull())
        GTEST_SKIP() << "no ICO support in this Qt";
    QImage canvas = Canvas();
    {
        QPainter painter(&canvas);
        StretchDrawGraphic(painter, QRect(0, 0, 10, 10), &graphic);
    }
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::white));
}

TEST(StretchDraw, StretchDrawGraphicWithoutAPictureDrawsNothing) {
    const TGraphic metafile(TGraphic::Kind::Metafile, QByteArray("\x01\x00\x00\x00", 4));
    const TGraphic empty(TGraphic::Kind::Bitmap, QByteArray());
    // No graphic, a metafile and a bitmap without bytes must all leave the canvas as it was,
    // without an exception.
    for (const TGraphic* graphic : {static_cast<const TGraphic*>(nullptr), &metafile, &empty}) {
        QImage canvas = Canvas();
        {
            QPainter painter(&canvas);
            EXPECT_NO_THROW(StretchDrawGraphic(painter, QRect(0, 0, 10, 10), graphic));
        }
        EXPECT_EQ(canvas, Canvas());
    }
}
