#pragma once
// A match of its own for the entries that read rows an outside program (or
// an older copy of the match) left in a table: opened once per run in the
// fuzz folder, with discipline "LG" and its test classes, and shooters with
// the licences 1 to 8 in it.
//
// Rows of an input: one value a line, the table's columns in their order,
// a line "--" ending a row. A line's first character gives the value's kind
// as a writer without the program's checks may store it: "i" an integer,
// "r" a real, "n" NULL, "x" a blob in hexadecimal, "t" a text; a line
// starting otherwise is a text as it stands. Columns past the last line of a
// row are NULL.

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <vector>

class TDatabase;

namespace fuzz {

// Opens the match the first time; the database of the match after that.
TDatabase& Match();

// The rows of an input.
std::vector<QVariantList> Rows(const QByteArray& input);

// Replaces every row of `table` by the rows of the input (the table made
// first by `schema` when it is missing, when one is given). Values the database refuses (a
// NULL in a required column) leave that row out.
void FillTable(const QString& table, const QString& schema, const QByteArray& input);

} // namespace fuzz
