#pragma once
// What the bridge of an electronic scoring system does to a match: the table
// FinalData and its rows, written by the bridge tool's own writer (its own
// connection to the match's database file, as a bridge has).

#include <QString>

#include <map>
#include <tuple>

class TDatabase;

// Makes the table as the bridge makes it (nothing when it exists).
void CreateFinalDataTable(TDatabase& db);
// Writes (inserts or replaces) the row of (licence, discipline): shot number
// -> (S in tenths, X, Y); the others empty.
void WriteFinalDataRow(TDatabase& db, const QString& license, const QString& discipline, int serieNr,
                       const std::map<int, std::tuple<int, int, int>>& shots);
