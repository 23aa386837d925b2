#pragma once
// The alignment of a text in a layout file's "Align" key, and a font as the
// layout files keep it in a section of their own: Name, Size,
// Color, Height (read only for a negative size), Pitch ("DEFAULT",
// "VARIABLE", "FIXED") and Style (the words "BOLD ", "ITALIC ", "UNDERLINE ",
// "STRIKEOUT " of the styles set). The printed results list and the export
// options read and write their fonts so.

#include "platform/rtl/Graphics.h"

#include <QString>

class TIniFile;

enum class TTextAlign { Left, Right, Center };

// "Left", "Right" or "Center".
QString AlignIniText(TTextAlign align);
// The key read upper-cased: "LEFT", "RIGHT" or "CENTER"; any other text, or
// none, keeps `current`.
TTextAlign ReadIniAlign(const TIniFile& ini, const QString& section, const QString& key, TTextAlign current);

// What a key missing from the section gives.
enum class TMissingFontKey {
    // Color black, and the style kept (a Style of "DEFAULT" keeps it too):
    // the printed list's layout file.
    LayoutDefault,
    // Every key keeps the font's current value: the export options.
    KeepCurrent,
};

void ReadIniFont(const TIniFile& ini, const QString& section, TFont& font, TMissingFontKey missing);
void WriteIniFont(TIniFile& ini, const QString& section, const TFont& font);

// The Style text of a font's styles ("BOLD ITALIC ").
QString FontStyleText(TFontStyles style);
