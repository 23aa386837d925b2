#pragma once
// The order in which the programs sort text: without regard to case or
// accents, as a Dutch secretary reads a list ("de Boer" under d, "Çelik"
// under c, "Vos" after "van Dijk"); ß, æ, œ, ø, ł, đ and ĳ count as the
// letters they stand for. Texts that differ only in case or accents keep a
// fixed order among themselves (their code points), so a sort is stable
// across runs. Type-ahead compares in the same way, so it finds a row
// where the sort put it.

#include <QString>

namespace rtl {

// The text as the order compares it: lower case, accents taken off.
QString SortFolded(const QString& text);

// <0, 0, >0 as a sorts before, with or after b (0 only for equal texts).
int CompareSortText(const QString& a, const QString& b);
// The same on UTF-8 bytes (a database's text values).
int CompareSortTextUtf8(const char* a, int aSize, const char* b, int bSize);

// Whether `text` starts with `prefix` in the sort's way (case and accents aside).
bool StartsWithSortText(const QString& text, const QString& prefix);

} // namespace rtl
