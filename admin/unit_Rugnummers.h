#pragma once
// Start numbers for the shooters the list shows: counting up from a start
// number, or series * 100 + lane. Works on a snapshot of the list's
// statement, so storing the numbers never disturbs the walk.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TDatabase;

// Everything from the first "ORDER BY" (in any case) on becomes
// " ORDER BY d.SERIENR, d.BAANNR"; a text without one gets it appended.
QStringList OrderBySerieAndLane(const QStringList& sql);

struct TRugnummerOptions {
    bool OrderBySerieAndLane = false;
    bool NumbersBySerieAndLane = false;
    int StartNumber = 1;
    int Increment = 1;
};

// Numbers every row of the statement (the shooter list's, with its bound
// values): the shooter of each row's LicNr and Discipline gets its RugNr and
// is stored without a new change date. Rows whose shooter is not found are
// skipped and use no number. progress(row, count) is called after each row.
// Returns the number of shooters numbered.
int NumberShooters(TDatabase& database, const QStringList& sql, const QVariantMap& params,
                   const TRugnummerOptions& options, const std::function<void(int, int)>& progress = {});
