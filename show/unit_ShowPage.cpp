#include "show/unit_ShowPage.h"

#include "core/model/unit_StoredPath.h"
#include "core/model/unit_Uitslagen.h"
#include "core/ranking/unit_ResultsScreenRules.h"
#include "platform/rtl/ProgramFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <array>
#include <utility>
#include <vector>

namespace {

QImage ComposePictureItem(const QSize& size, const TPirPicture& item, const QString& path)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(ColorToQColor(item.Color()));
    if (item.Mode() != smPicture && item.Mode() != smTransparent)
        return image;
    const QImage picture = LoadSlidePicture(path, rtl::ProgramFolder());
    if (picture.isNull())
        return image;
    {
        QPainter painter(&image);
        painter.drawImage(PictureRect(size.width(), size.height(), picture.width(), picture.height(), item.Position()),
                          picture);
    }
    if (item.Mode() == smTransparent) {
        // A transparent bitmap leaves out the colour of its bottom-left pixel.
        LeaveOutBottomLeftColour(image);
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

// What a painted picture item depends on: the item, the image size and the
// picture file as it stands on disk (a file replaced or changed is read anew).
struct TPictureKey {
    QSize size;
    TPirPicture item;
    QString path;
    QDateTime modified;
    qint64 bytes = -1;
    bool operator==(const TPictureKey& other) const = default;
};

} // namespace

QImage PaintPictureItem(const QSize& size, const TPirPicture& item, const QString& resultsFolder)
{
    const QString path = ResolveStoredPath(item.FileName(), resultsFolder);
    const QFileInfo file(path);
    TPictureKey key{size, item, path, file.lastModified(), file.exists() ? file.size() : -1};
    // The page background is painted for every page and a commercial after
    // every list: a picture decoded and stretched once is kept while its
    // file stays as it was (a few items, the last used first).
    static std::vector<std::pair<TPictureKey, QImage>> painted;
    for (auto it = painted.begin(); it != painted.end(); ++it)
        if (it->first == key) {
            std::rotate(painted.begin(), it, it + 1);
            return painted.front().second;
        }
    QImage image = ComposePictureItem(size, item, path);
    painted.insert(painted.begin(), {std::move(key), image});
    if (painted.size() > 4)
        painted.pop_back();
    return image;
}

void PaintPictureItemInto(QImage& page, const QSize& size, const TPirPicture& item, const QString& resultsFolder)
{
    const QImage source = PaintPictureItem(size, item, resultsFolder);
    if (page.size() != source.size() || page.format() != source.format() || !page.isDetached() ||
        page.bytesPerLine() != source.bytesPerLine()) {
        page = source.copy();
        return;
    }
    std::memcpy(page.bits(), source.constBits(), size_t(source.sizeInBytes()));
}

TShowCanvas::TShowCanvas(QImage& image, const TUitslagenLayout& layout, const TShowLayout& geometry)
    : fImage(image), fLayout(layout), fGeometry(geometry), fPainter(new QPainter(&image))
{
    fPainter->setRenderHint(QPainter::TextAntialiasing, true);
}

TShowCanvas::~TShowCanvas()
{
    fPainter->end();
    delete fPainter;
}

const QFontMetrics& TShowCanvas::Metrics()
{
    const QString key = fFont.key();
    auto it = fMetrics.find(key);
    if (it == fMetrics.end())
        it = fMetrics.emplace(key, QFontMetrics(fFont, &fImage)).first;
    return it->second;
}

int TShowCanvas::TextWidth(int height, const QString& text)
{
    fFont.setPixelSize(std::max(1, height));
    return Metrics().horizontalAdvance(text);
}

void TShowCanvas::DrawWithShadows(const QString& text, QPoint topLeft, const QColor& shadow, const QColor& color)
{
    const std::array<std::pair<bool, QPoint>, 8> shifts{{
        {fLayout.ShadowUpperMid(), {0, -1}},
        {fLayout.ShadowUpperLeft(), {-1, -1}},
        {fLayout.ShadowMidLeft(), {-1, 0}},
        {fLayout.ShadowLowerLeft(), {-1, 1}},
        {fLayout.ShadowLowerMid(), {0, 1}},
        {fLayout.ShadowUpperRight(), {1, -1}},
        {fLayout.ShadowMidRight(), {1, 0}},
        {fLayout.ShadowLowerRight(), {1, 1}},
    }};
    fPainter->setFont(fFont);
    const QFontMetrics& metrics = Metrics();
    const int ascent = metrics.ascent();
    const int width = metrics.horizontalAdvance(text);
    fPainter->setPen(shadow);
    for (const auto& [on, shift] : shifts)
        if (on) {
            const QPoint at = topLeft + shift;
            fPainter->drawText(QPoint(at.x(), at.y() + ascent), text);
            fDrawn.push_back({text, at, fFont.pixelSize(), width, shadow, true});
        }
    fPainter->setPen(color);
    fPainter->drawText(QPoint(topLeft.x(), topLeft.y() + ascent), text);
    fDrawn.push_back({text, topLeft, fFont.pixelSize(), width, color, false});
}

void TShowCanvas::DrawHeaderText(const QString& text, int band)
{
    const int bandHeight = band == 2 ? fGeometry.HeaderHeight2 : fGeometry.HeaderHeight1;
    fFont = fLayout.DefaultFont().ToQFont();
    const int width = fImage.width();
    if (width <= 0)
        return;
    const int height = FitTextHeight(HeaderTextHeight(bandHeight), width,
                                     [&](int h) { return TextWidth(h, text); });
    const int x = HeaderTextX(width, TextWidth(height, text));
    DrawWithShadows(text, QPoint(x, HeaderTextTop(band, bandHeight, fGeometry.HeaderHeight1)),
                    ColorToQColor(fLayout.ShadowDFFont().Color()), ColorToQColor(fLayout.DefaultFont().Color()));
}

void TShowCanvas::DrawShadowText(int left, int right, int align, const QString& text, int y, int height, bool prize)
{
    // A column without width draws nothing (and no text ever fits it).
    if (right - left <= 0 || text.isEmpty())
        return;
    const int h = FitTextHeight(height, right - left, [&](int hh) { return TextWidth(hh, text); });
    const int top = RowTextTop(y, fGeometry.RowHeight, h);
    const int x = AlignedTextX(left, right, align, TextWidth(h, text));
    const TFont& shadow = prize ? fLayout.ShadowPHFont() : fLayout.ShadowDFFont();
    const TFont& font = prize ? fLayout.PriceHolderFont() : fLayout.DefaultFont();
    DrawWithShadows(text, QPoint(x, top), ColorToQColor(shadow.Color()), ColorToQColor(font.Color()));
}

void TShowCanvas::DrawRow(int rowIndex, const TShowRow& row, const TShowItems& items)
{
    const int top = fGeometry.RowTop(rowIndex);
    const int width = fImage.width();
    for (const TShowCell& cell : row.cells) {
        const TShowItem& item = items[size_t(cell.column)];
        if (!item.Enabled || cell.column == scTeamNr)
            continue;
        fFont = (row.prizeHolder ? fLayout.PriceHolderFont() : fLayout.DefaultFont()).ToQFont();
        const int height = cell.columnFontHeight && item.FontHeight != 0
                               ? ColumnFontHeight(fGeometry.TextHeight, item.FontHeight)
                               : fGeometry.TextHeight;
        DrawShadowText(ColumnEdge(width, item.Left), ColumnEdge(width, item.Right), item.Align, cell.text, top,
                       height, row.prizeHolder);
    }
}
