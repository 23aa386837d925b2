#pragma once
// What the league monitor shows, without a window: the league match read
// from the open match (its settings with the monitor's defaults, a row per
// shooter, the pairs scored live and final with the core's league rules),
// the text of every cell, how a cell is coloured and sized, and the widths
// of the columns.

#include "core/ranking/unit_League.h"

#include <QString>
#include <array>
#include <vector>

class TLigaControl;
class TSchutter;
struct TScorebordItem;

// One row of the monitor.
struct TMonitorResultItem {
    QString Name;          // last name, ", ", first name
    QString Discipline;
    QString License;
    std::array<int, liga::kSeries> Series{};
    double Average = 0;    // per shot
    int SchotPers = 0;     // shots of the entry
    int ShotsPresent = 0;
    int Total = 0;
    int Points = 0;
    int ShootOff = liga::kNoShootOff;
    std::array<int, liga::kSeries> SeriesPoints{};
    int RowNumber = 0;
    bool Complete = false;
};
// Per pair three items: the A shooter, the B shooter, an empty separator.
using TMonitorResultList = std::vector<TMonitorResultItem>;

// The monitor's columns.
enum TMonitorColumn {
    mcNr = 0, mcBn = 1, mcSpacer = 2, mcName = 3, mcSerie1 = 4, mcTotal = 10, mcProjected = 11,
    mcShootOff = 12, mcPoints = 13, mcColumnCount = 14
};

struct TMonitorMatch {
    TLigaSettings Settings = TLigaSettings::MonitorDefaults();
    TMonitorResultList Items;
    int FinalA = 0, FinalB = 0;   // points of the complete pairs
    int LiveA = 0, LiveB = 0;     // with the pairs still shooting at their projected totals
    int MaxSeries = 0;            // the highest series count of an entry, at most 6
};

// What the header shows: both teams with their final and live points.
struct TMonitorHeader {
    QString TeamA, TeamB;
    int FinalA = 0, FinalB = 0, LiveA = 0, LiveB = 0;
    TColor ColorTeamA = 0, ColorTeamB = 0, ColorAverage = 0;
};
TMonitorHeader MonitorHeaderOf(const TMonitorMatch& match);

// The row of a shooter from what the match holds of him.
TMonitorResultItem MonitorItemOf(const TLeagueShooterData& data, const TLigaPosition& position, int rowNumber);
// Reads the league match: the settings (EConvertError for a stored value
// that is no number), a row per shooter of both teams and the pairs scored.
TMonitorMatch LoadLeagueMatch(TLigaControl& control, TSchutter& schutter);
// Scores every pair: complete pairs on their totals, the others on their
// projected totals; a missing shoot-off counts as 0.0.
void ScorePairs(TMonitorMatch& match);

// The text of a cell: row 1 the titles, then per pair the A row, the B row
// and an empty separator row; `item` is the list item shown in the row.
QString MonitorCellText(const TMonitorMatch& match, int col, int row, const TMonitorResultItem* item);
// Colour, size and weight of a laid-out cell.
void StyleMonitorCell(const TMonitorMatch& match, int col, int row, const TMonitorResultItem* item,
                      TScorebordItem& cell);

// Which series columns show, and the widths of the name, series, total and
// projected columns.
struct TMonitorColumnLayout {
    std::array<bool, liga::kSeries> SeriesEnabled{};
    double NameWidth = 33, SerieWidth = 7, TotalWidth = 10, ProjectedWidth = 9;
};
TMonitorColumnLayout MonitorColumnLayout(int maxSeries);
// Every column's Height on a board of that size: 100, narrower on a portrait board.
double MonitorColumnHeight(int width, int height);
