#pragma once
// A line of text laid out once, to be drawn several times (a text and its
// shadow copies): glyphs drawn where a plain text draws them give the same
// pixels, and the width is the text's width as the font's metrics measure
// it. A text that does not lay out as one left-to-right run (control
// characters, soft hyphens, right-to-left scripts, a right-to-left painter)
// and a font with lines (underline, overline, strike-out) keep no glyphs:
// such a line is drawn as plain text, in the painter's font.

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPaintDevice;
class QPainter;

struct TShapedLine {
    int width = 0;
    QList<QGlyphRun> runs;
    qreal ascent = 0; // the runs' baseline below the point they are drawn from
    bool glyphs = false;
};

TShapedLine ShapeLine(const QFont& font, const QFontMetrics& metrics, const QString& text, QPaintDevice* device,
                      Qt::LayoutDirection direction);
// The line with the left end of its baseline at `baseline`.
void DrawShapedLine(QPainter& painter, const TShapedLine& line, const QString& text, QPointF baseline);
