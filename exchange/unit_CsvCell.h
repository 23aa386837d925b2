#pragma once
// The one way the CSV exports (the results, the federation's knsa.csv and
// the visible data) write a cell, so that a spreadsheet reads back every
// value in its own cell.

#include <QString>

// A value as a CSV cell: one holding the separator, a double quote or a line
// break is enclosed in double quotes (an inner quote doubled); any other value
// stands as it is. An empty separator quotes for quotes and line breaks only.
QString CsvCell(const QString& value, const QString& separator = QStringLiteral(";"));
