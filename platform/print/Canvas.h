#pragma once
// The printing canvas with the calls of the old canvas: text out, text width
// and height, fonts by point size or pixel height, pens, brushes, lines,
// rectangles, ellipses, polygons and stretched pictures.
//
// One drawing path for every output: a TCanvas draws on a QPainter (printer,
// PDF file, image, window) and/or records what it draws on a TCanvasPage, so
// tests read back what stands where, and the pages of a report are kept and
// replayed on the preview, the printer or a PDF without being generated again.
//
// Coordinates are device pixels of the canvas (report pixels for a report,
// printer pixels for a printer). Fonts are kept with their pixel size, so a
// recorded page replays exactly at any scale.

#include "platform/rtl/Graphics.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;
class QPaintDevice;

// ---- the old canvas's conventions on a plain QPainter ----
// (shared by the canvas below and by drawing code that holds a painter itself)
namespace canvas {

QPen SolidPen(TColor color, int width);
// The ellipse inside the box (left, top, right, bottom), right and bottom excluded.
void Ellipse(QPainter& p, int left, int top, int right, int bottom);
// Text with its top left corner at (x, y).
void TextOut(QPainter& p, int x, int y, const QString& text);
int TextWidth(const QPainter& p, const QString& text);
int TextHeight(const QPainter& p);
// A font whose character cell is `height` pixels high on the painter's device.
void SetCellHeight(QPainter& p, QFont font, int height);
// Arial (drawn with its metric twin) of a point size.
QFont ArialFont(int pointSize, bool bold = false);

// The pen position of MoveTo and LineTo.
struct PenWalker {
    QPainter& p;
    QPoint at;
    void MoveTo(int x, int y) { at = QPoint(x, y); }
    void LineTo(int x, int y);
};

} // namespace canvas

// Stretches a whole bitmap into Rect of the canvas as a plain copy: the
// pixels replace what was there (no transparency).
void StretchDrawDIB(QPainter& Canvas, const QRect& Rect, const QImage& Bitmap);
// Draws a picture into Rect through a 24-bit bitmap of the picture's size
// (transparent parts come out white). Nothing for no picture, an empty one,
// or a metafile (which is kept but not drawn).
void StretchDrawGraphic(QPainter& Canvas, const QRect& Rect, const TGraphic* Graphic);

// The family that draws a font named by the old layouts: Arial, Times New
// Roman and Courier New become their metric-compatible Liberation fonts,
// Comic Sans MS becomes Comic Neue; any other name stays.
QString PrintFontFamily(const QString& family);
// A font of that family with a pixel size (the character height, as a
// negative old font height gives it).
QFont PrintFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// An off-screen image of a size in pixels that measures at a resolution,
// so fonts by point size drawn on it have their size at that resolution.
QImage OffscreenImage(const QSize& size, int dpi);

// An A4 sheet (210 x 297 mm) in whole pixels at a resolution.
QSize A4Size(int dpi);

// One thing drawn on a canvas, as tests and the replay read it back.
struct TCanvasItem {
    enum class Kind { Text, Line, Rectangle, Ellipse, Polygon, Picture };
    Kind kind = Kind::Text;
    QRect rect;        // text: the text's box (top left where it was written); line: from top left to bottom right
    QPolygon points;   // line (2 points) and polygon
    QString text;
    QFont font;        // text: with its pixel size
    QColor textColor;
    QPen pen;
    QBrush brush;
    QImage picture;
    QRect clip;        // text written inside a clipping box (empty: none)
};

// The drawings of one page.
struct TCanvasPage {
    QSize size; // in the canvas's pixels
    int dpi = 96;
    std::vector<TCanvasItem> items;

    // The texts in the order they were written.
    QStringList Texts() const;
    // The first text item with exactly this text; nullptr when none.
    const TCanvasItem* FindText(const QString& text) const;
    // Draws every item on a painter whose coordinates are this page's pixels.
    void Replay(QPainter& painter) const;
};

// The pages a printer job or a report drew.
struct TCanvasRecording {
    std::vector<TCanvasPage> pages;
    int PageCount() const { return int(pages.size()); }
};

class TCanvas {
public:
    // A canvas not bound to anything draws nowhere and measures at 96 dpi.
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Binds the canvas: it draws on the painter when there is one and records
    // on the page when there is one; text is measured on the painter's device,
    // or at `dpi` without a painter. Pen, brush and font start as the old
    // canvas's (black pen of 1, white solid brush, Arial 10 points).
    void Bind(QPainter* painter, TCanvasPage* page, int dpi);
    // The page recording from now on (nullptr: none), keeping pen, brush and font.
    void SetPage(TCanvasPage* page) { fPage = page; }
    void Unbind();
    QPainter* Painter() const { return fPainter; }
    int Dpi() const { return fDpi; }

    // Font. Setting the size (points) or height (pixels; negative: character
    // height, positive: cell height) sets the pixel size on this canvas.
    const QFont& Font() const { return fFont; }
    void SetFont(const QFont& font); // the family is mapped, see PrintFontFamily
    void SetFontName(const QString& family);
    void SetFontSize(int points);
    void SetFontHeight(int height);
    void SetFontStyle(TFontStyles style);
    void SetFontColor(TColor color) { fTextColor = ColorToQColor(color); }
    // Font of a stored old font (name, size or height, style, colour).
    void SetFont(const TFont& font);

    void SetPenColor(TColor color);
    void SetPenWidth(int width);
    void SetPenStyle(Qt::PenStyle style);
    const QPen& Pen() const { return fPen; }
    void SetBrushColor(TColor color);
    // Qt::NoBrush is the old clear brush: text and shapes leave the background.
    void SetBrushStyle(Qt::BrushStyle style);
    const QBrush& Brush() const { return fBrush; }

    // Text with its top left corner at (x, y); with a solid brush the text's
    // box is filled with the brush first, as the old canvas did.
    void TextOut(int x, int y, const QString& text);
    // Text at (x, y) cut off at the box.
    void TextRect(const QRect& box, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return fPenPos; }
    // Outlined with the pen, filled with the brush; right and bottom excluded.
    void Rectangle(int left, int top, int right, int bottom);
    // Filled with the brush, no outline.
    void FillRect(const QRect& rect);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const QPolygon& points);
    void StretchDraw(const QRect& rect, const QImage& picture);
    // Drawing with a plain QPainter in a box of the canvas, white first, in
    // the canvas's pixels from the box's top left and clipped to it: straight
    // on the canvas's painter (so text stays text and a font by point size
    // has its size at the canvas's resolution), and as a picture of the
    // canvas's resolution on the page the canvas records.
    void DrawInBox(const QRect& box, const std::function<void(QPainter&)>& draw);

private:
    // What text in one font measures on the canvas's device. Shaping a text
    // to learn its width costs far more than looking it up, and printouts
    // measure the same numbers and names over and over.
    struct TFontMeasures {
        int height = 0;
        int ascent = 0;
        QHash<QString, int> widths;
    };
    TFontMeasures& Measures() const;
    int MeasuredWidth(const QString& text) const;
    const QPaintDevice* MetricsDevice() const;
    void Record(TCanvasItem item);
    void ApplyShapeState();
    void Shape(TCanvasItem::Kind kind, const QRect& box, const QPolygon& points);

    QPainter* fPainter = nullptr;
    TCanvasPage* fPage = nullptr;
    int fDpi = 96;
    QImage fMetrics; // a device measuring at fDpi when there is no painter
    QFont fFont;
    mutable QHash<QFont, TFontMeasures> fMeasures; // emptied when the device changes
    mutable int fMeasuredTexts = 0;
    QColor fTextColor = Qt::black;
    QPen fPen;
    QBrush fBrush;
    QPoint fPenPos;
};
