#pragma once
// Drawing a results show page on an image: the page background or a
// commercial (a picture item in its colour, with its picture at its
// position), the two header lines, and the rows with their prize-holder
// colours and one-pixel shadows. Every text drawn is also recorded (text,
// place, height, colour), so tests read what a page shows.

#include "show/unit_ShowItems.h"
#include "show/unit_ShowLayout.h"
#include "show/unit_ShowRows.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class TPirPicture;
struct TPageContents;
class TUitslagenLayout;
class QPainter;

// A picture item painted on an image of `size`: its colour, and for the
// picture modes its picture file stretched into its place (with mode 2 the
// colour of the image's bottom-left pixel is left transparent). A file name
// stored as a Windows path, or relative, is taken as the results
// configuration takes its paths: against `resultsFolder`; a file that cannot
// be read leaves the plain colour.
QImage PaintPictureItem(const QSize& size, const TPirPicture& item, const QString& resultsFolder);
// The same into `page`, reusing its memory when it is of that size and no
// one else holds it (the show composes its pages in two such buffers). A
// page that holds the same picture item with the texts a canvas drew on it,
// and nothing else changed, gets back only the places those texts covered.
void PaintPictureItemInto(QImage& page, const QSize& size, const TPirPicture& item, const QString& resultsFolder);

struct TDrawnText {
    QString text;
    QPoint topLeft;
    int height = 0; // the pixel height it was drawn at
    int width = 0;
    QColor color;
    bool shadow = false; // a shadow copy
};

class TShowCanvas {
public:
    // Draws on `image` (the page being composed) with the fonts and shadows
    // of the results layout and the page geometry.
    TShowCanvas(QImage& image, const TUitslagenLayout& layout, const TShowLayout& geometry);
    ~TShowCanvas();
    TShowCanvas(const TShowCanvas&) = delete;
    TShowCanvas& operator=(const TShowCanvas&) = delete;

    // One centred header line in band 1 or 2.
    void DrawHeaderText(const QString& text, int band);
    // A row at `rowIndex` (1-based) of the page, its columns as the items place them.
    void DrawRow(int rowIndex, const TShowRow& row, const TShowItems& items);

    const std::vector<TDrawnText>& Drawn() const { return fDrawn; }

private:
    // The two fonts of a page: the default one, and the prize holders'.
    enum TFontSlot { slotDefault, slotPrizeHolder };
    // A font of the page at one pixel height with its metrics, made once per
    // page: a page asks for the same few heights hundreds of times.
    struct TFace {
        QFont font;
        QFontMetrics metrics;
    };
    // A text at one height: its width, and the glyphs it was laid out in,
    // drawn for each of its copies (none: drawn as a plain text).
    struct TShapedText {
        int slot = slotDefault;
        int height = 0;
        int width = 0;
        QList<QGlyphRun> runs;
        QPointF origin; // where the runs stand from the text's top left
        QRect bounds;   // the pixels the runs may change, from the text's top left
        bool glyphs = false;
    };
    const TFace& Face(int slot, int height);
    TShapedText Shape(int slot, int height, const QString& text);
    // The text at the height it fits `limit` in, shrunk from `height`.
    const TShapedText& Fit(int slot, int height, int limit, const QString& text);
    TShapedText FitAnew(int slot, int height, int limit, const QString& text);
    void DrawShadowText(int left, int right, int align, const QString& text, int y, int height, bool prize);
    void DrawWithShadows(const TShapedText& shaped, const QString& text, QPoint topLeft, const QColor& shadow,
                         const QColor& color);

    QImage& fImage;
    const TUitslagenLayout& fLayout;
    TShowLayout fGeometry;
    // what the image holds, while every text drawn on it is known
    std::unique_ptr<TPageContents> fContents;
    QPainter* fPainter;
    std::array<QFont, 2> fFonts;
    std::vector<TDrawnText> fDrawn;
    std::map<std::pair<int, int>, TFace> fFaces;
    std::map<std::tuple<int, int, int, QString>, TShapedText> fFitted;
};
