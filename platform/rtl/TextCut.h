#pragma once
// Cutting text to a number of characters. A QString counts UTF-16 units, so
// QString::left can split a character outside the basic plane in two and
// leave half of it behind, which no longer encodes as UTF-8. These cut by
// whole characters.

#include <QString>

namespace rtl {

// The first count characters of text (all of it when it is shorter); a
// character made of two UTF-16 units counts as one and is never split.
QString LeftChars(const QString& text, int count);
// The number of characters of text, counted as LeftChars counts them.
int CharCount(const QString& text);

} // namespace rtl
