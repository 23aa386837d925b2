// The checks and pictures of the results show's settings pages, without a
// screen: field checks, titles, the contrast rule, where a picture stands,
// and the pixels of the slide preview and the font example.
#include "core/ranking/unit_ResultsScreenRules.h"

#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Pins the text checks, colours and pixels behind the settings pages by feeding small tables of
// input to free functions and comparing the answers. The preview tests share a fixture that writes
// a tiny bitmap into a temporary folder, wraps it in a slide and renders it into a 320 by 200
// area, where single pixels at worked-out places show what was painted. The font test instead
// counts pixels of a colour in bands of rows, giving each font its own colour so that a count
// tells which font drew there.
TEST(ResultsScreenRules, MatchFileQuotesAreStrippedOnceAtEachEnd) {
    // At most one quote goes from each end, so a doubled pair keeps its inner quotes. A text of
    // one quote is first and last character at once: it must be taken off once and leave an empty
    // text.
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\Wedstrijd\\default.zqc\"", "C:\\Wedstrijd\\default.zqc"},
        {"\"a.zqc", "a.zqc"},
        {"a.zqc\"", "a.zqc"},
        {"\"\"a.zqc\"\"", "\"a.zqc\""},
        {"a.zqc", "a.zqc"},
        {"\"", ""},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(StripMatchFileQuotes(typed), stored) << typed;
}

TEST(ResultsScreenRules, FieldChecksOnLeaving) {
    EXPECT_EQ(CheckedDelayText(""), "0");
    EXPECT_EQ(CheckedDelayText("150"), "150");
    // Only 10 to 30 is kept, bounds included. Anything else becomes 20 and not the nearest bound:
    // 31 gives 20, not 30, and so do empty, unreadable and overflowing texts.
    const std::pair<const char*, const char*> max[] = {
        {"", "20"}, {"9", "20"}, {"10", "10"}, {"25", "25"}, {"30", "30"}, {"31", "20"}, {"2x", "20"},
        {"99999999999", "20"}};
    for (const auto& [typed, left] : max) EXPECT_EQ(CheckedMaxShootersText(typed), left) << typed;
}

TEST(ResultsScreenRules, ADelayIsAWholeNumberOrRefused) {
    // The 7 in the refused rows is the value the variable starts with: a refusal must leave the
    // caller's number untouched. Spaces around the digits are accepted, a sign or a fraction is
    // not.
    const std::tuple<const char*, bool, int> cases[] = {
        {"6000", true, 6000}, {" 150 ", true, 150}, {"0", true, 0},
        {"", false, 7}, {"12ab", false, 7}, {"-5", false, 7}, {"1.5", false, 7},
        {"99999999999", false, 7},  // too long for a number
        {"\u0661\u0662", false, 7}, // digits of another script
    };
    for (const auto& [text, ok, value] : cases) {
        int read = 7;
        EXPECT_EQ(ReadDelay(QString::fromUtf8(text), read), ok) << text;
        EXPECT_EQ(read, value) << text;
    }
    EXPECT_TRUE(InvalidDelayMessage("12ab").contains("'12ab'"));
}

TEST(ResultsScreenRules, SlideTitlesAndContrast) {
    EXPECT_EQ(SlideTitle(0), "Achtergrond Uitslagen :");
    EXPECT_EQ(SlideTitle(1), "Reclame 1 :");
    EXPECT_EQ(SlideTitle(10), "Reclame 10 :");
    // One channel above A0 is enough for black text: 0x0000A0 still gets white, 0x0000A1 gets
    // black, and the same step is tried in the other two channels.
    const std::pair<TColor, TColor> cases[] = {
        {clBlack, clWhite}, {clWhite, clBlack}, {0x0000A0, clWhite}, {0x0000A1, clBlack},
        {0x00A100, clBlack}, {0xA10000, clBlack}, {clNavy, clWhite}, {clYellow, clBlack}};
    for (const auto& [background, text] : cases)
        EXPECT_EQ(ContrastTextColor(background), text) << std::hex << background;
}

TEST(ResultsScreenRules, PictureBoxByPosition) {
    const QSize area(320, 200);
    // Except for spFull the box is half the area each way, 160 by 100. Centred it starts at (320 -
    // 160) / 2 = 80 and (200 - 100) / 2 = 50.
    const std::pair<int, QRect> cases[] = {
        {spCentre, QRect(80, 50, 160, 100)},      {spTopLeft, QRect(0, 0, 160, 100)},
        {spBottomLeft, QRect(0, 100, 160, 100)},  {spTopRight, QRect(160, 0, 160, 100)},
        {spBottomRight, QRect(160, 100, 160, 100)}, {spFull, QRect(0, 0, 320, 200)},
    };
    for (const auto& [position, box] : cases) EXPECT_EQ(SlidePictureBox(area, position), box) << position;
}

class SlidePreview : public ::testing::Test {
protected:
    // A 4 x 4 picture, red with a blue bottom row.
    QString WritePicture(const QString& name) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int x = 0; x < 4; ++x) picture.setPixel(x, 3, qRgb(0, 0, 255));
        const QString file = dir.File(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a QString.
        EXPECT_TRUE(picture.save(file, "BMP"));
        return file;
    }
    TPirPicture Slide(int mode, int position, const QString& file) {
        TPirPicture slide;
        // clLime is pure green, the same colour as Qt::green, so a green pixel in the tests means
        // the slide's own colour shows.
        slide.SetColor(clLime);
        slide.SetMode(mode);
        slide.SetPosition(position);
        slide.SetFileName(file);
        return slide;
    }
    TempDir dir;
    const QSize area{320, 200};
};

TEST_F(SlidePreview, PlainColourFillsTheArea) {
    // The slide names an existing picture, yet smColor must ignore it: the probe at (160, 100)
    // would be red if it were painted in the centre.
    const QImage preview = RenderSlidePreview(area, Slide(smColor, spCentre, WritePicture("a.bmp")), dir.Path());
    EXPECT_EQ(preview.size(), area);
    for (QPoint p : {QPoint(0, 0), QPoint(160, 100), QPoint(319, 199)})
        EXPECT_EQ(QColor(preview.pixel(p)), QColor(Qt::green)) << p.x();
}

TEST_F(SlidePreview, APictureIsStretchedIntoItsBox) {
    // The box covers x 160 to 319 and y 0 to 99. Each of the four picture rows becomes 25 pixels
    // high, so the blue row fills y 75 to 99.
    const QImage preview = RenderSlidePreview(area, Slide(smPicture, spTopRight, WritePicture("a.bmp")), dir.Path());
    EXPECT_EQ(QColor(preview.pixel(165, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(preview.pixel(165, 95)), QColor(Qt::blue));   // the bottom row, stretched
    EXPECT_EQ(QColor(preview.pixel(155, 5)), QColor(Qt::green));   // left of the box
    EXPECT_EQ(QColor(preview.pixel(165, 105)), QColor(Qt::green)); // below it
}

TEST_F(SlidePreview, TransparentLeavesOutTheBottomLeftColour) {
    // The picture's bottom left pixel is blue, so blue is left out. Stretched over 200 rows the
    // blue row covers y 150 to 199, where the slide's colour now shows.
    const QImage preview =
        RenderSlidePreview(area, Slide(smTransparent, spFull, WritePicture("a.bmp")), dir.Path());
    EXPECT_EQ(QColor(preview.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(preview.pixel(10, 195)), QColor(Qt::green));
}

TEST_F(SlidePreview, AMissingPictureIsLookedForBesideTheProgramThenShownAsAQuestion) {
    WritePicture("beside.bmp");
    // The folder in the slide does not exist, so only the last part of the path can lead to the
    // picture in the folder passed as third argument.
    const QImage found =
        RenderSlidePreview(area, Slide(smPicture, spTopLeft, "/elders/niet/beside.bmp"), dir.Path());
    EXPECT_EQ(QColor(found.pixel(5, 5)), QColor(Qt::red));

    for (const QString& file : {QString("/elders/niet/weg.bmp"), dir.File("tekening.emf")}) {
        // Creates an empty file, so the second case is a picture that is found but cannot be
        // drawn. It must end in the same question as a missing one.
        QFile(dir.File("tekening.emf")).open(QIODevice::WriteOnly);
        const QImage missing = RenderSlidePreview(area, Slide(smPicture, spCentre, file), dir.Path());
        EXPECT_EQ(QColor(missing.pixel(82, 52)), QColor(Qt::white)) << file.toStdString();
        int black = 0;
        // The loops cover just the centred box. White is far too light to be counted and so is the
        // slide's green, with a lightness of 127, which leaves the dark pixels of the text.
        for (int y = 50; y < 150; ++y)
            for (int x = 80; x < 240; ++x) black += QColor(missing.pixel(x, y)).lightness() < 100;
        EXPECT_GT(black, 20) << "the text \"Plaatje ?\"";
        EXPECT_EQ(QColor(missing.pixel(10, 10)), QColor(Qt::green));
    }
}

// Pixels of a colour in a band of rows.
int CountColour(const QImage& image, QColor colour, int top, int bottom) {
    // Only exact matches count, so blended pixels at the edges of letters are left out. The row
    // given as bottom is not included.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == colour;
    return count;
}

TEST(FontExample, ThreeLinesInTheirFontsWithShadowsOnlyWhenSet) {
    TUitslagenLayout layout;
    layout.PriceHolderFont().SetColor(clWhite);
    layout.DefaultFont().SetColor(clYellow);
    layout.ShadowPHFont().SetColor(clRed);
    layout.ShadowDFFont().SetColor(clBlue);
    for (TFont* f : {&layout.PriceHolderFont(), &layout.DefaultFont(), &layout.ShadowPHFont(), &layout.ShadowDFFont()})
        f->SetName("DejaVu Sans");
    const QSize size(400, 80);  // lines of 20 pixels: 10..30, 30..50, 50..70

    const QImage plain = RenderFontExample(size, layout, clBlack);
    EXPECT_EQ(QColor(plain.pixel(0, 0)), QColor(Qt::black));
    // The band reaches two pixels beyond the first line on both sides. The next check finds no
    // white below it, so the prize holders' font is used on that line alone.
    EXPECT_GT(CountColour(plain, Qt::white, 8, 32), 30);
    EXPECT_EQ(CountColour(plain, Qt::white, 32, 80), 0);
    EXPECT_GT(CountColour(plain, Qt::yellow, 28, 72), 60);
    // The shadow fonts have their colours already, but without a shadow switched on nothing may be
    // drawn in them.
    EXPECT_EQ(CountColour(plain, Qt::red, 0, 80) + CountColour(plain, Qt::blue, 0, 80), 0);

    layout.SetShadowLowerRight(true);
    const QImage shadowed = RenderFontExample(size, layout, clBlack);
    // The bands end one row lower than for the plain text, 33 for 32 and 73 for 72, as the shadow
    // falls to the lower right.
    EXPECT_GT(CountColour(shadowed, Qt::red, 8, 33), 5);
    EXPECT_GT(CountColour(shadowed, Qt::blue, 28, 73), 5);
    EXPECT_EQ(CountColour(shadowed, Qt::red, 34, 80), 0);  // the winners' shadow is on the first line only
}

} // namespace
