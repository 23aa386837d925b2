/*
 * Covers the drawing types that stand between stored data and Qt: fonts with a size and a height,
 * colour numbers, and pictures that keep their original bytes. Test pictures are made in memory by
 * Encode, except the GIF, which is spelled out in bytes. A TGraphic is expected to give back those
 * bytes unchanged whether or not they can be decoded, so the tests check the picture's dimensions
 * and its data separately.
 */
#include "platform/rtl/Graphics.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The buffer writes straight into "bytes". The result of save is not looked at: a format that Qt
// cannot write is meant to show up as an empty array, which the picture test checks for.
QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Red(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// A 3 x 2 red GIF (Qt writes no GIF).
const QByteArray kGif = QByteArray::fromHex("474946383961030002" "00f00000ff000000000021f904000000"
                                            "00002c000000000300020000020284" "5f003b");

} // namespace

TEST(TFont, HeightAndSizeFollowEachOtherAt96Dpi) {
    struct Case { int size; int height; };
    // Size -> Height: -round(size * 96 / 72).
    const Case fromSize[] = {{8, -11}, {10, -13}, {12, -16}, {9, -12}, {0, 0}, {-8, 11}};
    // Size 10 gives 10 * 96 / 72 = 13.33, so height -13. The sign is always turned round, so size
    // -8 gives height 11.
    for (const auto& c : fromSize) {
        TFont f;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height) << c.size;
        EXPECT_EQ(f.Size(), c.size);
    }
    // Height -> Size: -round(height * 72 / 96), halves away from zero.
    const Case fromHeight[] = {{8, -11}, {10, -13}, {12, -16}, {6, -8}, {8, -10}, {-10, 13}, {2, -2}};
    // Height -10 gives 7.5 and so size 8, but size 8 gives height -11. The height that was set
    // must therefore be kept as it is and not be worked out again from the size.
    for (const auto& c : fromHeight) {
        TFont f;
        f.SetHeight(c.height);
        EXPECT_EQ(f.Size(), c.size) << c.height;
        EXPECT_EQ(f.Height(), c.height);
    }
}

TEST(TFont, ToQFontCarriesSizeStyleAndPitch) {
    TFont f;
    f.SetName("Arial");
    f.SetSize(12);
    f.SetStyle(fsBold | fsUnderline);
    f.SetPitch(TFontPitch::fpFixed);
    const QFont q = f.ToQFont();
    EXPECT_EQ(q.family(), "Arial");
    EXPECT_EQ(q.pointSize(), 12);
    EXPECT_TRUE(q.bold());
    EXPECT_FALSE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.strikeOut());
    EXPECT_TRUE(q.fixedPitch());
}

TEST(TColor, ColoursAndSystemColours) {
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    // The lowest byte is red and the third is blue, the reverse of the usual notation: 0x336699
    // has red 99 and blue 33.
    EXPECT_EQ(ColorToQColor(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(QColorToColor(QColor(0x99, 0x66, 0x33)), 0x00336699);
    // System colours are negative numbers, which sets them apart from plain colour values.
    EXPECT_LT(clBtnFace, 0);
    EXPECT_EQ(ColorToQColor(clWindow), QColor(Qt::white));
    EXPECT_EQ(ColorToQColor(clWindowText), QColor(Qt::black));
    EXPECT_EQ(ColorToQColor(clBtnFace), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_TRUE(ColorToQColor(SystemColor(200)).isValid()); // unknown index: still a colour
    // No colour is expressed as full transparency.
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

TEST(TGraphic, DecodesItsBytesLazilyAndKeepsThem) {
    struct Case { TGraphic::Kind kind; QByteArray bytes; int w; int h; };
    const Case cases[] = {
        {TGraphic::Kind::Bitmap, Encode(Red(5, 4), "BMP"), 5, 4},
        {TGraphic::Kind::Jpeg, Encode(Red(8, 6), "JPG"), 8, 6},
        {TGraphic::Kind::Icon, Encode(Red(16, 16), "ICO"), 16, 16},
        {TGraphic::Kind::Gif, kGif, 3, 2},
        {TGraphic::Kind::Metafile, QByteArray("\x01\x00\x00\x00 EMF", 8), 0, 0}, // kept, never drawn
        {TGraphic::Kind::Bitmap, QByteArray("not a picture"), 0, 0},
        {TGraphic::Kind::Bitmap, QByteArray(), 0, 0},
    };
    for (const auto& c : cases) {
        // Stops with a clear failure when a picture could not be encoded, before the sizes are
        // compared with those of an empty array.
        ASSERT_FALSE(c.kind != TGraphic::Kind::Metafile && c.w > 0 && c.bytes.isEmpty());
        TGraphic g(c.kind, c.bytes);
        EXPECT_EQ(g.Width(), c.w) << int(c.kind);
        EXPECT_EQ(g.Height(), c.h) << int(c.kind);
        // Checked after Width and Height, so that decoding is known to leave the bytes alone.
        EXPECT_EQ(g.Data(), c.bytes);
        // Empty looks at the bytes and not at the picture: "not a picture" measures 0 by 0 and is
        // still not empty.
        EXPECT_EQ(g.Empty(), c.bytes.isEmpty());
        const auto copy = g.Clone();
        EXPECT_EQ(copy->GetKind(), c.kind);
        EXPECT_EQ(copy->Data(), c.bytes);
    }
}

TEST(TGraphic, LoadFromFileChoosesTheKindByExtension) {
    TempDir dir;
    const QByteArray bmp = Encode(Red(2, 3), "BMP");
    struct Case { QString name; QByteArray bytes; bool loads; TGraphic::Kind kind; };
    const Case cases[] = {
        {"a.bmp", bmp, true, TGraphic::Kind::Bitmap},
        {"b.GIF", kGif, true, TGraphic::Kind::Gif},
        {"c.jpeg", Encode(Red(2, 2), "JPG"), true, TGraphic::Kind::Jpeg},
        {"d.jpg", Encode(Red(2, 2), "JPG"), true, TGraphic::Kind::Jpeg},
        {"e.emf", "EMF", true, TGraphic::Kind::Metafile},
        {"f.ico", Encode(Red(16, 16), "ICO"), true, TGraphic::Kind::Icon},
        {"g.png", Encode(Red(2, 2), "PNG"), false, TGraphic::Kind::Bitmap},
    };
    // The extension decides, in upper or lower case, and not the content: three letters load as a
    // metafile, while a valid PNG is refused.
    for (const auto& c : cases) {
        QFile f(dir.File(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing writes out what is still buffered, so that the file is complete when it is
        // loaded.
        f.close();
        const auto g = TGraphic::LoadFromFile(dir.File(c.name));
        // A refused file gives null and no exception, just as the missing file does below.
        ASSERT_EQ(g != nullptr, c.loads) << c.name.toStdString();
        if (g) {
            EXPECT_EQ(g->GetKind(), c.kind);
            EXPECT_EQ(g->Data(), c.bytes);
        }
    }
    EXPECT_EQ(TGraphic::LoadFromFile(dir.File("missing.bmp")), nullptr);
}
