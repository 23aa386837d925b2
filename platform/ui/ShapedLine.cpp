/*
 * Shapes a line of text once so it can be drawn repeatedly without new layout. ShapeLine keeps
 * glyph runs for simple text and only a width for the rest; DrawShapedLine follows that choice, so
 * it needs the same text again for the plain case.
 */
#include "platform/ui/ShapedLine.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// Everything from 0x0590 up is refused, not just right-to-left scripts, so a euro sign (0x20AC)
// also leads to plain drawing.
bool PlainLeftToRight(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u >= 0x0590) return false;
    }
    return true;
}

} // namespace

TShapedLine ShapeLine(const QFont& font, const QFontMetrics& metrics, const QString& text, QPaintDevice* device,
                      Qt::LayoutDirection direction) {
    TShapedLine shaped;
    shaped.glyphs = !font.underline() && !font.overline() && !font.strikeOut() && direction != Qt::RightToLeft &&
                    PlainLeftToRight(text);
    if (!shaped.glyphs) {
        shaped.width = metrics.horizontalAdvance(text);
        return shaped;
    }
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    // keeps the shaped glyphs after the layout, or the runs shape them anew
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    shaped.width = qRound(line.horizontalAdvance());
    shaped.runs = line.glyphRuns();
    shaped.ascent = line.y() + line.ascent();
    return shaped;
}

void DrawShapedLine(QPainter& painter, const TShapedLine& line, const QString& text, QPointF baseline) {
    if (!line.glyphs) {
        painter.drawText(baseline, text);
        return;
    }
    // The glyph positions already include the ascent. For a baseline at 40 and an ascent of 12 the
    // origin is 28, and the glyphs land on 40.
    const QPointF origin(baseline.x(), baseline.y() - line.ascent);
    for (const QGlyphRun& run : line.runs) painter.drawGlyphRun(origin, run);
}
