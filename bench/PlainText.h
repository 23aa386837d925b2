#pragma once
// The floors' plain drawing of texts with a bare QPainter: each text laid out
// once per page in its font (QTextLayout, no wrapping; each font made once
// per page) and its glyphs drawn for each of its copies (shadows) and itself,
// the pen set only when it changes. The least a page that draws a text in
// several copies must do: shape it once and put its glyphs down once per copy.

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <map>
#include <tuple>

namespace bench {

class PlainText {
public:
    explicit PlainText(QPainter& painter) : fPainter(painter) {}

    // The text with its top left at `topLeft`, first in `shadow` at each
    // offset, then in `color`.
    template <class Offsets>
    void Draw(const QFont& font, const QString& text, QPoint topLeft, const Offsets& offsets, const QColor& shadow,
              const QColor& color) {
        const QList<QGlyphRun>& runs = LaidOut(font, text);
        auto put = [&](QPoint at) {
            for (const QGlyphRun& run : runs) fPainter.drawGlyphRun(at, run);
        };
        if (std::begin(offsets) != std::end(offsets)) {
            Pen(shadow);
            for (const QPoint& offset : offsets) put(topLeft + offset);
        }
        Pen(color);
        put(topLeft);
    }

private:
    void Pen(const QColor& color) {
        if (fPainter.pen().color() != color) fPainter.setPen(color);
    }
    const QList<QGlyphRun>& LaidOut(const QFont& font, const QString& text) {
        const auto face = std::make_tuple(font.family(), font.pixelSize(), font.bold());
        const auto key = std::tuple_cat(face, std::make_tuple(text));
        auto it = fLaidOut.find(key);
        if (it != fLaidOut.end()) return it->second;
        // a font made once per page: a new one looks its glyphs' engine up again
        const QFont& made = fFonts.try_emplace(face, font).first->second;
        QTextLayout layout(text, made, fPainter.device());
        // no line breaks to look for
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        return fLaidOut.emplace(key, line.glyphRuns()).first->second;
    }

    QPainter& fPainter;
    std::map<std::tuple<QString, int, bool>, QFont> fFonts;
    std::map<std::tuple<QString, int, bool, QString>, QList<QGlyphRun>> fLaidOut;
};

} // namespace bench
