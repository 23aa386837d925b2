#include "show/unit_ShowPage.h"

#include "core/model/unit_StoredPath.h"
#include "core/model/unit_Uitslagen.h"
#include "core/ranking/unit_ResultsScreenRules.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/ShapedLine.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <climits>
#include <optional>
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

// What a page image holds as the show painted it: the picture item it was
// filled with, and where texts were drawn on it since. A page composed in a
// buffer that held the same background gets back only the places the texts
// of its last page changed, not all of its pixels. The record is found by
// the image's cache key, which every other change to its pixels replaces; a
// page with no record is filled whole.
struct TPageContents {
    qint64 imageKey = 0;
    QImage background;
    std::vector<QRect> changed;
};

namespace {

// A few records: the show composes its pages in two buffers.
std::vector<TPageContents>& PageContents()
{
    static std::vector<TPageContents> contents;
    return contents;
}

std::unique_ptr<TPageContents> TakePageContents(const QImage& image)
{
    auto& all = PageContents();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->imageKey == image.cacheKey()) {
            auto taken = std::make_unique<TPageContents>(std::move(*it));
            all.erase(it);
            return taken;
        }
    return nullptr;
}

void KeepPageContents(TPageContents contents)
{
    auto& all = PageContents();
    std::erase_if(all, [&](const TPageContents& c) { return c.imageKey == contents.imageKey; });
    all.insert(all.begin(), std::move(contents));
    if (all.size() > 4)
        all.pop_back();
}

} // namespace

void PaintPictureItemInto(QImage& page, const QSize& size, const TPirPicture& item, const QString& resultsFolder)
{
    const QImage source = PaintPictureItem(size, item, resultsFolder);
    const std::unique_ptr<TPageContents> held = TakePageContents(page);
    if (page.size() != source.size() || page.format() != source.format() || !page.isDetached() ||
        page.bytesPerLine() != source.bytesPerLine()) {
        page = source.copy();
    } else if (held && held->background.cacheKey() == source.cacheKey()) {
        uchar* bits = page.bits();
        const qsizetype line = page.bytesPerLine();
        const int pixel = page.depth() / 8;
        for (const QRect& changed : held->changed) {
            const QRect r = changed.intersected(page.rect());
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(bits + y * line + r.left() * pixel, source.constScanLine(y) + r.left() * pixel,
                            size_t(r.width() * pixel));
        }
    } else {
        std::memcpy(page.bits(), source.constBits(), size_t(source.sizeInBytes()));
    }
    KeepPageContents({page.cacheKey(), source, {}});
}

TShowCanvas::TShowCanvas(QImage& image, const TUitslagenLayout& layout, const TShowLayout& geometry)
    : fImage(image), fLayout(layout), fGeometry(geometry), fContents(TakePageContents(image)),
      fPainter(new QPainter(&image)), fFonts{layout.DefaultFont().ToQFont(), layout.PriceHolderFont().ToQFont()}
{
    fPainter->setRenderHint(QPainter::TextAntialiasing, true);
}

TShowCanvas::~TShowCanvas()
{
    fPainter->end();
    delete fPainter;
    if (fContents) {
        fContents->imageKey = fImage.cacheKey();
        KeepPageContents(std::move(*fContents));
    }
}

const TShowCanvas::TFace& TShowCanvas::Face(int slot, int height)
{
    height = std::max(1, height);
    auto it = fFaces.find({slot, height});
    if (it == fFaces.end()) {
        QFont font = fFonts[size_t(slot)];
        font.setPixelSize(height);
        it = fFaces.emplace(std::pair{slot, height}, TFace{font, QFontMetrics(font, &fImage)}).first;
    }
    return it->second;
}

TShowCanvas::TShapedText TShowCanvas::Shape(int slot, int height, const QString& text)
{
    const TFace& face = Face(slot, height);
    TShapedText shaped;
    shaped.slot = slot;
    shaped.height = face.font.pixelSize();
    // The text is shaped once, and its glyphs drawn for each shadow and the
    // text itself.
    const TShapedLine line = ShapeLine(face.font, face.metrics, text, &fImage, fPainter->layoutDirection());
    shaped.glyphs = line.glyphs;
    shaped.width = line.width;
    if (!shaped.glyphs)
        return shaped;
    shaped.runs = line.runs;
    // the runs stand on the line's baseline; the text's is the font's ascent
    // below its top
    shaped.origin = QPointF(0, face.metrics.ascent() - line.ascent);
    // Where the glyphs' pixels may fall: their outlines' box, widened for
    // the rounding of hinted and antialiased glyphs.
    QRectF box;
    for (const QGlyphRun& run : shaped.runs)
        box |= run.boundingRect();
    const int margin = 2 + shaped.height / 8;
    shaped.bounds = box.translated(shaped.origin).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    return shaped;
}

const TShowCanvas::TShapedText& TShowCanvas::Fit(int slot, int height, int limit, const QString& text)
{
    // A page repeats many texts in columns of one width (series scores,
    // places): each is fitted and shaped once per page.
    auto key = std::make_tuple(slot, height, limit, text);
    if (const auto it = fFitted.find(key); it != fFitted.end())
        return it->second;
    return fFitted.emplace(std::move(key), FitAnew(slot, height, limit, text)).first->second;
}

TShowCanvas::TShapedText TShowCanvas::FitAnew(int slot, int height, int limit, const QString& text)
{
    // Most texts fit at once: the text is shaped at its first height, and
    // the heights it is shrunk through only measured. No text is higher
    // than the page (score.ini may ask for any height).
    height = std::min(height == INT_MIN ? INT_MAX : std::abs(height), std::max(MinTextHeight, fImage.height()));
    std::optional<TShapedText> first;
    const int h = FitTextHeight(height, limit, [&](int hh) {
        if (!first) {
            first = Shape(slot, hh, text);
            return first->width;
        }
        return hh == first->height ? first->width : Face(slot, hh).metrics.horizontalAdvance(text);
    });
    if (first && h == first->height)
        return std::move(*first);
    return Shape(slot, h, text);
}

void TShowCanvas::DrawWithShadows(const TShapedText& shaped, const QString& text, QPoint topLeft,
                                  const QColor& shadow, const QColor& color)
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
    int ascent = 0;
    if (!shaped.glyphs) {
        const TFace& face = Face(shaped.slot, shaped.height);
        fPainter->setFont(face.font);
        ascent = face.metrics.ascent();
    }
    if (fContents) {
        if (shaped.glyphs) // each shadow one pixel off
            fContents->changed.push_back(shaped.bounds.translated(topLeft).adjusted(-1, -1, 1, 1));
        else // a plain text's pixels are not known: the next page is filled whole
            fContents.reset();
    }
    auto draw = [&](QPoint at) {
        if (shaped.glyphs)
            for (const QGlyphRun& run : shaped.runs)
                fPainter->drawGlyphRun(shaped.origin + at, run);
        else
            fPainter->drawText(QPoint(at.x(), at.y() + ascent), text);
    };
    fPainter->setPen(shadow);
    for (const auto& [on, shift] : shifts)
        if (on) {
            const QPoint at = topLeft + shift;
            draw(at);
            fDrawn.push_back({text, at, shaped.height, shaped.width, shadow, true});
        }
    fPainter->setPen(color);
    draw(topLeft);
    fDrawn.push_back({text, topLeft, shaped.height, shaped.width, color, false});
}

void TShowCanvas::DrawHeaderText(const QString& text, int band)
{
    const int bandHeight = band == 2 ? fGeometry.HeaderHeight2 : fGeometry.HeaderHeight1;
    const int width = fImage.width();
    if (width <= 0)
        return;
    const TShapedText& shaped = Fit(slotDefault, HeaderTextHeight(bandHeight), width, text);
    DrawWithShadows(shaped, text,
                    QPoint(HeaderTextX(width, shaped.width), HeaderTextTop(band, bandHeight, fGeometry.HeaderHeight1)),
                    ColorToQColor(fLayout.ShadowDFFont().Color()), ColorToQColor(fLayout.DefaultFont().Color()));
}

void TShowCanvas::DrawShadowText(int left, int right, int align, const QString& text, int y, int height, bool prize)
{
    // A column without width draws nothing (and no text ever fits it).
    if (right - left <= 0 || text.isEmpty())
        return;
    const TShapedText& shaped = Fit(prize ? slotPrizeHolder : slotDefault, height, right - left, text);
    const int top = RowTextTop(y, fGeometry.RowHeight, shaped.height);
    const int x = AlignedTextX(left, right, align, shaped.width);
    const TFont& shadow = prize ? fLayout.ShadowPHFont() : fLayout.ShadowDFFont();
    const TFont& font = prize ? fLayout.PriceHolderFont() : fLayout.DefaultFont();
    DrawWithShadows(shaped, text, QPoint(x, top), ColorToQColor(shadow.Color()), ColorToQColor(font.Color()));
}

void TShowCanvas::DrawRow(int rowIndex, const TShowRow& row, const TShowItems& items)
{
    const int top = fGeometry.RowTop(rowIndex);
    const int width = fImage.width();
    for (const TShowCell& cell : row.cells) {
        const TShowItem& item = items[size_t(cell.column)];
        if (!item.Enabled || cell.column == scTeamNr)
            continue;
        const int height = cell.columnFontHeight && item.FontHeight != 0
                               ? ColumnFontHeight(fGeometry.TextHeight, item.FontHeight)
                               : fGeometry.TextHeight;
        DrawShadowText(ColumnEdge(width, item.Left), ColumnEdge(width, item.Right), item.Align, cell.text, top,
                       height, row.prizeHolder);
    }
}
