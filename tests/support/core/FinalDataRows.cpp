/*
 * Turns a sparse map of numbered shots into a final row and passes it to the bridge tool's
 * functions, which get the database's file name instead of the open connection.
 */
#include "tests/support/core/FinalDataRows.h"

#include "platform/db/DbDatabase.h"
#include "tools/unit_BridgeRows.h"

#include <tuple>

void CreateFinalDataTable(TDatabase& db) { BridgeRows::CreateFinalData(db.FileName()); }

void WriteFinalDataRow(TDatabase& db, const QString& license, const QString& discipline, int serieNr,
                       const std::map<int, std::tuple<int, int, int>>& shots) {
    BridgeRows::TFinalRow row;
    row.Licence = license;
    row.Discipline = discipline;
    row.SerieNr = serieNr;
    for (const auto& [nr, shot] : shots) {
        // Shot numbers count from 1 and the arrays from 0, so shot 3 fills S[2], X[2] and Y[2]; a
        // number below 1 would wrap to a huge index.
        const size_t i = size_t(nr - 1);
        std::tie(row.S[i], row.X[i], row.Y[i]) = shot;
    }
    BridgeRows::WriteFinalRow(db.FileName(), row);
}
