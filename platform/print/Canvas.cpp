/*
 * Draws text, lines, shapes and pictures with a pen, brush and font that the canvas keeps itself.
 * Each TCanvas drawing call can go two ways: straight to a bound QPainter, and as a TCanvasItem
 * into a bound page, which Replay later draws on another painter. Bind comes first and resets the
 * drawing state; with neither target the canvas still measures text. Sizes are pixels at the bound
 * resolution, and text measures are cached per font, so they hold for one binding only. The free
 * functions serve code that draws on a QPainter directly.
 */
#include "platform/print/Canvas.h"

#include "platform/rtl/NumberText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace canvas {

// A width of 0 would give Qt's cosmetic pen, one pixel wide at any scale, so the width is at least
// 1.
QPen SolidPen(TColor color, int width)
{
    QPen pen(ColorToQColor(color));
    pen.setWidth(std::max(width, 1));
    pen.setStyle(Qt::SolidLine);
    return pen;
}

// Passes the full width and height to Qt, while TCanvas::Ellipse takes one pixel less of each, so
// the two outlines differ for the same arguments.
void Ellipse(QPainter& p, int left, int top, int right, int bottom)
{
    p.drawEllipse(QRect(left, top, right - left, bottom - top));
}

void TextOut(QPainter& p, int x, int y, const QString& text)
{
    // The caller's y is the top of the text, but drawText wants the baseline, which lies one
    // ascent lower. The metrics come from the painter's own device, so they match its resolution.
    p.drawText(QPoint(x, y + QFontMetrics(p.font(), p.device()).ascent()), text);
}

int TextWidth(const QPainter& p, const QString& text)
{
    return QFontMetrics(p.font(), p.device()).horizontalAdvance(text);
}

int TextHeight(const QPainter& p)
{
    return QFontMetrics(p.font(), p.device()).height();
}

// Sets the font so that its whole cell, not just its characters, comes close to height. With
// height 20 and a measured cell of 23 the size becomes 20 * 20 / 23 = 17. This is a single
// correction without measuring again, unlike TCanvas::SetFontHeight.
void SetCellHeight(QPainter& p, QFont font, int height)
{
    font.setPixelSize(height);
    const int cell = QFontMetrics(font, p.device()).height();
    if (cell > height)
        font.setPixelSize(std::max(1, int(rtl::Round(double(height) * height / cell))));
    p.setFont(font);
}

QFont ArialFont(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(std::max(pointSize, 1));
    font.setBold(bold);
    return font;
}

// The end point becomes the next starting point, so successive calls draw one connected line.
void PenWalker::LineTo(int x, int y)
{
    const QPoint to(x, y);
    p.drawLine(at, to);
    at = to;
}

} // namespace canvas

void StretchDrawDIB(QPainter& Canvas, const QRect& Rect, const QImage& Bitmap)
{
    if (Bitmap.isNull() || Rect.isEmpty())
        return;
    // A device-independent copy without alpha, so the pixels replace the canvas.
    const QImage dib = Bitmap.convertToFormat(QImage::Format_RGB32);
    Canvas.save();
    Canvas.drawImage(Rect, dib);
    Canvas.restore();
}

void StretchDrawGraphic(QPainter& Canvas, const QRect& Rect, const TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    const QImage& picture = Graphic->Image();
    if (picture.isNull())
        return;
    QImage bitmap(picture.width(), picture.height(), QImage::Format_RGB888);
    // The picture is painted over white first, so its transparent parts print white;
    // StretchDrawDIB drops the alpha without blending. The inner block ends the painter before the
    // bitmap is used.
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, picture);
    }
    StretchDrawDIB(Canvas, Rect, bitmap);
}

// Compares without regard to case or surrounding blanks, so " Arial " gives "Liberation Sans". A
// family outside the table comes back unchanged, and so does a twin, which makes it harmless to
// map a name twice.
QString PrintFontFamily(const QString& family)
{
    static const struct {
        const char* name;
        const char* twin;
    } twins[] = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"comic sans ms", "Comic Neue"},
    };
    const QString key = family.trimmed().toLower();
    for (const auto& t : twins)
        if (key == QLatin1String(t.name))
            return QString::fromLatin1(t.twin);
    return family;
}

QFont PrintFont(const QString& family, int pixelSize, bool bold, bool italic)
{
    QFont font(PrintFontFamily(family));
    font.setPixelSize(std::max(pixelSize, 1));
    font.setBold(bold);
    font.setItalic(italic);
    // Outlines as designed, so widths do not change with the output's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The pixels are not initialised, so a caller that shows the image must fill it first. The
// resolution is stored per metre: 96 dpi gives 96 / 0.0254, rounded to 3780.
QImage OffscreenImage(const QSize& size, int dpi)
{
    QImage image(size, QImage::Format_RGB32);
    const int perMetre = int(std::lround(std::max(dpi, 1) / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
}

// A4 is 210 by 297 mm, which at 96 dpi gives 794 by 1123 pixels.
QSize A4Size(int dpi)
{
    return QSize(int(std::lround(210 / 25.4 * dpi)), int(std::lround(297 / 25.4 * dpi)));
}

// ---------------------------------------------------------------- TCanvasPage

QStringList TCanvasPage::Texts() const
{
    QStringList result;
    for (const TCanvasItem& item : items)
        if (item.kind == TCanvasItem::Kind::Text)
            result << item.text;
    return result;
}

// Finds the first text item that matches exactly, case included. The pointer leads into items, so
// it may dangle once more is recorded on the page.
const TCanvasItem* TCanvasPage::FindText(const QString& text) const
{
    for (const TCanvasItem& item : items)
        if (item.kind == TCanvasItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// Draws the items in the order they were recorded, so later ones cover earlier ones. Each item
// brings its own pen and brush, and the outer save and restore give the painter back as it came.
void TCanvasPage::Replay(QPainter& p) const
{
    p.save();
    for (const TCanvasItem& item : items) {
        p.setPen(item.pen);
        p.setBrush(item.brush);
        switch (item.kind) {
        case TCanvasItem::Kind::Text: {
            // Keeps the item's clip from cutting off the items after it. An empty clip means the
            // text was drawn without one.
            p.save();
            if (!item.clip.isEmpty())
                p.setClipRect(item.clip);
            if (item.brush.style() != Qt::NoBrush)
                p.fillRect(item.rect, item.brush);
            p.setFont(item.font);
            p.setPen(item.textColor);
            canvas::TextOut(p, item.rect.left(), item.rect.top(), item.text);
            p.restore();
            break;
        }
        case TCanvasItem::Kind::Line:
            // Uses the points and not the rectangle, which LineTo normalises, losing which corners
            // the line joins.
            p.drawLine(item.points.point(0), item.points.point(1));
            break;
        case TCanvasItem::Kind::Rectangle:
            p.drawRect(item.rect);
            break;
        case TCanvasItem::Kind::Ellipse:
            p.drawEllipse(item.rect);
            break;
        case TCanvasItem::Kind::Polygon:
            p.drawPolygon(item.points);
            break;
        case TCanvasItem::Kind::Picture:
            StretchDrawDIB(p, item.rect, item.picture);
            break;
        }
    }
    p.restore();
}

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas()
{
    // Even an unbound canvas gets a font, pen and brush and can measure, as if at 96 dpi.
    Bind(nullptr, nullptr, 96);
}

TCanvas::~TCanvas() = default;

// Starts a new drawing with default state. The cached measures belong to the previous device and
// must go. fDpi has to be set before fMetrics and SetFontSize, which both use it; the font's first
// size of 1 is at once replaced by 10 points, 13 pixels at 96 dpi.
void TCanvas::Bind(QPainter* painter, TCanvasPage* page, int dpi)
{
    fMeasures.clear();
    fMeasuredTexts = 0;
    fPainter = painter;
    fPage = page;
    fDpi = std::max(dpi, 1);
    fMetrics = OffscreenImage(QSize(1, 1), fDpi);
    fPen = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    fBrush = QBrush(Qt::white, Qt::SolidPattern);
    fTextColor = Qt::black;
    fFont = PrintFont(QStringLiteral("Arial"), 1);
    SetFontSize(10);
    fPenPos = QPoint();
}

// Drawing calls after this change only the canvas's own state. Measuring goes on with fMetrics
// instead of the painter's device, so the old measures are dropped.
void TCanvas::Unbind()
{
    fMeasures.clear();
    fMeasuredTexts = 0;
    fPainter = nullptr;
    fPage = nullptr;
}

// The key is the whole font, so going back to an earlier font finds its measures again. The
// reference lasts only until the cache is cleared or gets another font.
TCanvas::TFontMeasures& TCanvas::Measures() const
{
    auto it = fMeasures.find(fFont);
    if (it == fMeasures.end()) {
        const QFontMetrics metrics(fFont, MetricsDevice());
        TFontMeasures m;
        m.height = metrics.height();
        m.ascent = metrics.ascent();
        it = fMeasures.insert(fFont, std::move(m));
    }
    return *it;
}

int TCanvas::MeasuredWidth(const QString& text) const
{
    // a long run of different texts (every name of a big list) starts afresh
    if (fMeasuredTexts > 100000) {
        fMeasures.clear();
        fMeasuredTexts = 0;
    }
    // Taken after the possible clear above, which would leave this reference dangling.
    QHash<QString, int>& widths = Measures().widths;
    auto it = widths.constFind(text);
    if (it != widths.constEnd())
        return *it;
    ++fMeasuredTexts;
    return *widths.insert(text, QFontMetrics(fFont, MetricsDevice()).horizontalAdvance(text));
}

const QPaintDevice* TCanvas::MetricsDevice() const
{
    if (fPainter && fPainter->device())
        return fPainter->device();
    return &fMetrics;
}

// A size in pixels is taken as it is; one in points is scaled, so 12 points at 300 dpi become 12 *
// 300 / 72 = 50 pixels. PrintFont takes no underline or strike-out, so these are copied
// afterwards.
void TCanvas::SetFont(const QFont& font)
{
    const int pixels = font.pixelSize() > 0
                           ? font.pixelSize()
                           : int(std::lround(std::max(font.pointSizeF(), 1.0) * fDpi / 72.0));
    fFont = PrintFont(font.family(), pixels, font.bold(), font.italic());
    fFont.setUnderline(font.underline());
    fFont.setStrikeOut(font.strikeOut());
}

void TCanvas::SetFontName(const QString& family)
{
    fFont.setFamily(PrintFontFamily(family));
}

// The sign is ignored, and 0 ends up as 1 pixel, since Qt refuses a pixel size of 0.
void TCanvas::SetFontSize(int points)
{
    fFont.setPixelSize(std::max(1, int(std::lround(std::abs(points) * fDpi / 72.0))));
}

void TCanvas::SetFontHeight(int height)
{
    // A negative height is the character size without the internal leading: -16 sets 16 pixels.
    // Zero leaves the font as it is.
    if (height < 0) {
        fFont.setPixelSize(-height);
        return;
    }
    if (height == 0)
        return;
    // A positive height is the whole cell, internal leading included.
    QFont font = fFont;
    font.setPixelSize(height);
    const int cell = QFontMetrics(font, MetricsDevice()).height();
    // With height 30 and a measured cell of 35 this gives 900 / 35, rounded to 26. The loop below
    // then goes down a pixel at a time while the cell is still too high, stopping at size 1.
    if (cell > height)
        font.setPixelSize(std::max(1, int(rtl::Round(double(height) * height / cell))));
    // Rounding may leave the cell a pixel too high.
    while (font.pixelSize() > 1 && QFontMetrics(font, MetricsDevice()).height() > height)
        font.setPixelSize(font.pixelSize() - 1);
    fFont = font;
}

void TCanvas::SetFontStyle(TFontStyles style)
{
    fFont.setBold(style & fsBold);
    fFont.setItalic(style & fsItalic);
    fFont.setUnderline(style & fsUnderline);
    fFont.setStrikeOut(style & fsStrikeOut);
}

void TCanvas::SetFont(const TFont& font)
{
    // The family goes first, because SetFontHeight measures the font as it stands. A height, when
    // there is one, wins over the size in points.
    SetFontName(font.Name());
    if (font.Height() != 0)
        SetFontHeight(font.Height());
    else
        SetFontSize(font.Size());
    SetFontStyle(font.Style());
    SetFontColor(font.Color());
}

void TCanvas::SetPenColor(TColor color) { fPen.setColor(ColorToQColor(color)); }
void TCanvas::SetPenWidth(int width) { fPen.setWidth(std::max(width, 1)); }
void TCanvas::SetPenStyle(Qt::PenStyle style) { fPen.setStyle(style); }
void TCanvas::SetBrushColor(TColor color)
{
    fBrush.setColor(ColorToQColor(color));
    // Setting a colour turns an absent brush solid again. For text without a background, call
    // SetBrushStyle(Qt::NoBrush) after the colour, not before it.
    if (fBrush.style() == Qt::NoBrush)
        fBrush.setStyle(Qt::SolidPattern);
}
void TCanvas::SetBrushStyle(Qt::BrushStyle style) { fBrush.setStyle(style); }

void TCanvas::Record(TCanvasItem item)
{
    if (!fPage)
        return;
    // The item takes the pen and brush of this moment, so a method that changes them temporarily
    // must record before putting them back.
    item.pen = fPen;
    item.brush = fBrush;
    fPage->items.push_back(std::move(item));
}

void TCanvas::ApplyShapeState()
{
    fPainter->setPen(fPen);
    fPainter->setBrush(fBrush);
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    TextRect(QRect(), x, y, text);
}

// Draws text with its top left corner at x, y; box only clips and does not place the text, and an
// empty box means no clip. The brush fills the text's area first unless its style is NoBrush.
void TCanvas::TextRect(const QRect& box, int x, int y, const QString& text)
{
    // The width must come first: MeasuredWidth may clear the cache, which would invalidate a
    // reference taken from Measures() before it.
    const int width = MeasuredWidth(text);
    const TFontMeasures& measures = Measures();
    const QRect area(x, y, width, measures.height);
    if (fPainter) {
        // Only a clip needs the painter's state saved: font and pen are set
        // for every text and shape anyway, and every save and restore would
        // stand in the printer's page as well.
        const bool clipped = !box.isEmpty();
        if (clipped) {
            fPainter->save();
            fPainter->setClipRect(box);
        }
        if (fBrush.style() != Qt::NoBrush)
            fPainter->fillRect(area, fBrush);
        fPainter->setFont(fFont);
        fPainter->setPen(fTextColor);
        fPainter->drawText(QPoint(x, y + measures.ascent), text);
        if (clipped)
            fPainter->restore();
    }
    TCanvasItem item;
    item.kind = TCanvasItem::Kind::Text;
    item.rect = area;
    item.text = text;
    item.font = fFont;
    item.textColor = fTextColor;
    item.clip = box;
    Record(std::move(item));
    // The pen ends at the right of the text, at its top: a text 40 wide drawn at x 10 leaves it at
    // x 50.
    fPenPos = QPoint(x + area.width(), y);
}

int TCanvas::TextWidth(const QString& text) const
{
    return MeasuredWidth(text);
}

int TCanvas::TextHeight(const QString&) const
{
    // The height of one line of the current font; the text itself, line breaks included, plays no
    // part.
    return Measures().height;
}

void TCanvas::MoveTo(int x, int y) { fPenPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    if (fPainter) {
        ApplyShapeState();
        fPainter->drawLine(fPenPos, to);
    }
    TCanvasItem item;
    item.kind = TCanvasItem::Kind::Line;
    item.points = QPolygon({fPenPos, to});
    item.rect = QRect(fPenPos, to).normalized();
    Record(std::move(item));
    fPenPos = to;
}

// Any kind other than Rectangle and Ellipse is drawn as a polygon from points; for a polygon the
// box is only recorded.
void TCanvas::Shape(TCanvasItem::Kind kind, const QRect& box, const QPolygon& points)
{
    if (fPainter) {
        ApplyShapeState();
        if (kind == TCanvasItem::Kind::Rectangle)
            fPainter->drawRect(box);
        else if (kind == TCanvasItem::Kind::Ellipse)
            fPainter->drawEllipse(box);
        else
            fPainter->drawPolygon(points);
    }
    TCanvasItem item;
    item.kind = kind;
    item.rect = box;
    item.points = points;
    Record(std::move(item));
}

// The outline lies inside the box, as the old canvas drew it.
void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    // Qt's outline with a pen of width 1 covers one pixel more than the rectangle's size. A box
    // from 0 to 10 thus passes 9 and covers pixels 0 to 9.
    Shape(TCanvasItem::Kind::Rectangle, QRect(left, top, right - left - 1, bottom - top - 1), {});
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    Shape(TCanvasItem::Kind::Ellipse, QRect(left, top, right - left - 1, bottom - top - 1), {});
}

void TCanvas::Polygon(const QPolygon& points)
{
    Shape(TCanvasItem::Kind::Polygon, points.boundingRect(), points);
}

void TCanvas::FillRect(const QRect& rect)
{
    const QPen pen = fPen;
    // Replay draws this item with drawRect, which would add an outline that fillRect does not
    // have. The pen is therefore absent while the item is recorded, and put back after.
    fPen = QPen(Qt::NoPen);
    if (fPainter)
        fPainter->fillRect(rect, fBrush);
    TCanvasItem item;
    item.kind = TCanvasItem::Kind::Rectangle;
    item.rect = rect;
    Record(std::move(item));
    fPen = pen;
}

void TCanvas::StretchDraw(const QRect& rect, const QImage& picture)
{
    if (picture.isNull() || rect.isEmpty())
        return;
    if (fPainter)
        StretchDrawDIB(*fPainter, rect, picture);
    TCanvasItem item;
    item.kind = TCanvasItem::Kind::Picture;
    item.rect = rect;
    // Recorded at its own size, not scaled, so Replay stretches the full picture again for its own
    // painter.
    item.picture = picture;
    Record(std::move(item));
}

// Lets draw paint in coordinates that start at 0, 0 in the box's top left corner. With both a
// painter and a page bound, draw runs twice, so it must give the same result each time and not
// depend on being called once.
void TCanvas::DrawInBox(const QRect& box, const std::function<void(QPainter&)>& draw)
{
    if (box.isEmpty())
        return;
    if (fPainter) {
        fPainter->save();
        fPainter->fillRect(box, Qt::white);
        // The origin moves before the clip is set, because the clip is given in the moved
        // coordinates. The restore undoes both, along with whatever state draw leaves behind.
        fPainter->translate(box.topLeft());
        fPainter->setClipRect(QRect(QPoint(0, 0), box.size()));
        draw(*fPainter);
        fPainter->restore();
    }
    if (!fPage)
        return;
    QImage picture = OffscreenImage(box.size(), fDpi);
    // Needed because OffscreenImage leaves its pixels undefined, and draw need not cover the whole
    // box.
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        draw(painter);
    }
    TCanvasItem item;
    item.kind = TCanvasItem::Kind::Picture;
    item.rect = box;
    item.picture = picture;
    Record(std::move(item));
}
