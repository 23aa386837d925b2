#pragma once
// What one result row of the show says, column by column: the place (from
// the ranking rules of the results list, so the federation's ranking blanks
// the same places on screen as on paper), names, club, total and the
// deciding series of equal totals. Plain texts per column, so the rules are
// tested without a screen; the page only draws them.

#include "show/unit_ShowItems.h"

#include "core/ranking/unit_RankingRules.h"

#include <QString>

#include <vector>

class TZQTotalen;

struct TShowCell {
    int column = 0;
    QString text;
    // the column's own FontHeight applies (not for the team total)
    bool columnFontHeight = true;
    bool operator==(const TShowCell& other) const = default;
};

struct TShowRow {
    int place = 0;         // ResultPos: 1, 2, 3 ... down the list
    bool prizeHolder = false;
    bool tied = false;     // equal in total to the row after it
    std::vector<TShowCell> cells;

    // The text of a column, empty when the row draws none there.
    QString Text(int column) const;
    bool Has(int column) const;
};

// The options of the match the rows follow.
struct TShowRowOptions {
    bool issfSort = false;       // the federation's ranking (personal lists)
    bool includingFinal = false; // totals with the final where a row has one
};

class TShowRowRules {
public:
    // A new list of `kind` with `prizeHolders` prize holders.
    void StartList(int kind, int prizeHolders, const TShowRowOptions& options, const TShowScreenSettings& settings);
    // The next row of the list, with the row after it (empty after the last).
    TShowRow Row(const TZQTotalen& row, const TZQTotalen& next, const TShowItems& items);

private:
    void DecidingSeries(TShowRow& out, const TZQTotalen& row, const TZQTotalen& next, const TShowItems& items);

    int fKind = 0;
    int fPrizeHolders = 0;
    int fPlace = 0;
    TShowRowOptions fOptions;
    TShowScreenSettings fSettings;
    TPlaceWalk fPlaces;
    TTieBreakWalk fTies;
};
