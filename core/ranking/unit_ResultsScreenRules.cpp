/*
 * Turns the typed texts of settings fields into usable values and paints two sample pictures into
 * images. The text checks either replace an unusable text by a default or, for delays, report it
 * and leave the caller's number alone. A slide preview goes from the slide's colour to the box for
 * its picture, then to loading, optional colour removal and drawing; a null image from loading
 * leads to the placeholder. The font example draws every line through one helper, shadows before
 * text. No state is kept between calls.
 */
#include "core/ranking/unit_ResultsScreenRules.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <array>
#include <utility>

QString StripMatchFileQuotes(const QString& text)
{
    QString name = text;
    if (name.startsWith(QLatin1Char('"')))
        name.remove(0, 1);
    // Tested on what the first step left: a text of one single quote is empty by now and stays so.
    if (name.endsWith(QLatin1Char('"')))
        name.chop(1);
    return name;
}

// Only an empty text is replaced; one of blanks stays as it is, and ReadDelay refuses it.
QString CheckedDelayText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString CheckedMaxShootersText(const QString& text)
{
    bool ok = false;
    // An empty field becomes "0" here, falls below 10 and so ends as "20", as do "9" and "31";
    // "10" and "30" are kept as typed.
    const int value = CheckedDelayText(text).toInt(&ok);
    return ok && value >= 10 && value <= 30 ? CheckedDelayText(text) : QStringLiteral("20");
}

bool ReadDelay(const QString& text, int& value)
{
    const QString trimmed = text.trimmed();
    bool ok = !trimmed.isEmpty();
    // isDigit also accepts digits of other scripts, hence the limit to ASCII. A sign is no digit,
    // so "-5" and "+5" are refused and a delay is never negative.
    for (QChar c : trimmed)
        ok = ok && c.isDigit() && c.unicode() < 128;
    // toInt clears ok when the digits exceed an int, as "99999999999" does.
    const int number = ok ? trimmed.toInt(&ok) : 0;
    if (ok)
        value = number;
    return ok;
}

QString InvalidDelayMessage(const QString& text)
{
    return QStringLiteral("'%1' is geen geldige vertraging.\r\nVul het aantal milliseconden in (alleen cijfers).")
        .arg(text);
}

QString SlideTitle(int slide)
{
    return slide == 0 ? QStringLiteral("Achtergrond Uitslagen :") : QStringLiteral("Reclame %1 :").arg(slide);
}

TColor ContrastTextColor(TColor background)
{
    const QColor c = ColorToQColor(background);
    return c.red() > 160 || c.green() > 160 || c.blue() > 160 ? clBlack : clWhite;
}

QRect SlidePictureBox(const QSize& area, int position)
{
    if (position == spFull)
        return QRect(QPoint(0, 0), area);
    const QSize box(160, 100);
    switch (position) {
    case spTopLeft:
        return QRect(QPoint(0, 0), box);
    case spBottomLeft:
        return QRect(QPoint(0, area.height() - box.height()), box);
    case spTopRight:
        return QRect(QPoint(area.width() - box.width(), 0), box);
    case spBottomRight:
        return QRect(QPoint(area.width() - box.width(), area.height() - box.height()), box);
    // The centre, and also any value outside the enum. An area of 400 x 300 puts the box at (120,
    // 100).
    default:
        return QRect(QPoint((area.width() - box.width()) / 2, (area.height() - box.height()) / 2), box);
    }
}

QImage LoadSlidePicture(const QString& fileName, const QString& programFolder)
{
    if (fileName.trimmed().isEmpty())
        return {};
    QString path = fileName;
    // The fallback keeps only the last part of the name: "D:/show/logo.png" is sought as
    // "logo.png" in the program's folder.
    if (!QFileInfo(path).isFile())
        path = QDir(programFolder).filePath(QFileInfo(fileName).fileName());
    if (!QFileInfo(path).isFile())
        return {};
    // Metafiles are not drawn: the preview says so with its placeholder.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf"))
        return {};
    QImageReader reader(path);
    // The content decides the format, so a JPEG named ".png" still loads. A failed read gives a
    // null image.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

void LeaveOutBottomLeftColour(QImage& image)
{
    if (image.isNull())
        return;
    // ARGB32 gives each pixel one QRgb, which the cast of the scan lines below relies on, and an
    // alpha channel to clear.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Taken before the loop, which clears this pixel too. The comparison is exact, so a slightly
    // different shade stays visible.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
}

QImage RenderSlidePreview(const QSize& area, const TPirPicture& slide, const QString& programFolder)
{
    QImage preview(area, QImage::Format_ARGB32_Premultiplied);
    preview.fill(ColorToQColor(slide.Color()));
    if (slide.Mode() != smPicture && slide.Mode() != smTransparent)
        return preview;

    const QRect box = SlidePictureBox(area, slide.Position());
    QImage picture = LoadSlidePicture(slide.FileName(), programFolder);
    QPainter painter(&preview);
    if (picture.isNull()) {
        painter.fillRect(box, Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(26);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("Plaatje ?"));
        return preview;
    }
    // Done before drawImage scales the picture, since scaling can blend the key colour into its
    // neighbours.
    if (slide.Mode() == smTransparent)
        LeaveOutBottomLeftColour(picture);
    painter.drawImage(box, picture);
    return preview;
}

namespace {

// The shifts of the eight shadow directions that are set.
std::vector<QPoint> ShadowShifts(const TUitslagenLayout& layout)
{
    // y grows downwards, so an upper shadow has -1.
    const std::array<std::pair<bool, QPoint>, 8> directions{{
        {layout.ShadowUpperMid(), {0, -1}},
        {layout.ShadowUpperLeft(), {-1, -1}},
        {layout.ShadowMidLeft(), {-1, 0}},
        {layout.ShadowLowerLeft(), {-1, 1}},
        {layout.ShadowLowerMid(), {0, 1}},
        {layout.ShadowUpperRight(), {1, -1}},
        {layout.ShadowMidRight(), {1, 0}},
        {layout.ShadowLowerRight(), {1, 1}},
    }};
    std::vector<QPoint> shifts;
    for (const auto& [set, shift] : directions)
        if (set)
            shifts.push_back(shift);
    return shifts;
}

void DrawExampleLine(QPainter& painter, const TFont& font, int pixelHeight, int width, int top, QPoint shift)
{
    QFont qfont = font.ToQFont();
    qfont.setPixelSize(pixelHeight);
    painter.setFont(qfont);
    painter.setPen(ColorToQColor(font.Color()));
    // Left edges in percent of the width: at 400 pixels they are 20, 120, 280 and 320.
    const std::array<std::pair<int, const char*>, 4> texts{{
        {5, "Naam"}, {30, "Vereniging - Plaats"}, {70, "350"}, {80, "87-84-90-89"}}};
    // drawText takes the baseline, so the ascent is added to make `top` the upper edge of the
    // text.
    const int baseline = top + painter.fontMetrics().ascent();
    for (const auto& [percent, text] : texts)
        painter.drawText(QPoint(width * percent / 100 + shift.x(), baseline + shift.y()), QString::fromLatin1(text));
}

} // namespace

QImage RenderFontExample(const QSize& size, const TUitslagenLayout& layout, TColor background)
{
    QImage example(size, QImage::Format_ARGB32_Premultiplied);
    example.fill(ColorToQColor(background));
    // At least 1, because Qt refuses a pixel size of 0. A height of 200 gives lines of 50 at 25,
    // 75 and 125, with half a line free above and below.
    const int lineHeight = std::max(1, size.height() / 4);
    QPainter painter(&example);
    const std::vector<QPoint> shifts = ShadowShifts(layout);
    for (int line = 0; line < 3; ++line) {
        const bool winners = line == 0;
        const int top = lineHeight / 2 + line * lineHeight;
        // Shadows come first so that the line itself covers them.
        for (QPoint shift : shifts)
            DrawExampleLine(painter, winners ? layout.ShadowPHFont() : layout.ShadowDFFont(), lineHeight,
                            size.width(), top, shift);
        DrawExampleLine(painter, winners ? layout.PriceHolderFont() : layout.DefaultFont(), lineHeight, size.width(),
                        top, QPoint(0, 0));
    }
    return example;
}
