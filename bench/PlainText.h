#pragma once
// The floors' plain drawing of texts with a bare QPainter: each text laid out
// once per page in its font (one QTextLayout line, no wrapping: ShapeLine;
// each font made once per page) and its glyphs drawn for each of its copies
// (shadows) and itself, the pen set only when it changes. The least a page
// that draws a text in several copies must do: shape it once and put its
// glyphs down once per copy.

#include "platform/ui/ShapedLine.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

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
        const auto face = std::make_tuple(font.family(), font.pixelSize(), font.bold());
        auto key = std::tuple_cat(face, std::make_tuple(text));
        auto it = fLaidOut.find(key);
        if (it == fLaidOut.end()) {
            // a font made once per page: a new one looks its glyphs' engine up again
            auto made = fFonts.find(face);
            if (made == fFonts.end()) made = fFonts.emplace(face, std::pair{font, QFontMetrics(font)}).first;
            const auto& [f, metrics] = made->second;
            it = fLaidOut.emplace(std::move(key), std::pair{ShapeLine(f, metrics, text, fPainter.device(), Qt::LeftToRight),
                                                            metrics.ascent()})
                     .first;
        }
        const auto& [line, ascent] = it->second;
        if (!line.glyphs) fPainter.setFont(font);
        if (std::begin(offsets) != std::end(offsets)) {
            Pen(shadow);
            for (const QPoint& offset : offsets)
                DrawShapedLine(fPainter, line, text, QPointF(topLeft + offset) + QPointF(0, ascent));
        }
        Pen(color);
        DrawShapedLine(fPainter, line, text, QPointF(topLeft) + QPointF(0, ascent));
    }

private:
    void Pen(const QColor& color) {
        if (fPainter.pen().color() != color) fPainter.setPen(color);
    }

    QPainter& fPainter;
    std::map<std::tuple<QString, int, bool>, std::pair<QFont, QFontMetrics>> fFonts;
    std::map<std::tuple<QString, int, bool, QString>, std::pair<TShapedLine, int>> fLaidOut;
};

} // namespace bench
