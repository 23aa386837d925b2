#pragma once
// The settings of the results show kept in score.ini beside the program: the
// [Screen] values and the twenty column items, each a section of its own
// (Enabled, Right, Left, Align, Title, FontHeight). No program writes the
// file; the show reads it before every list, so an edit shows at the next
// list.

#include "show/unit_ShowLayout.h"

#include <QString>

#include <array>

// One column of a result row.
class TShowItem {
public:
    bool Enabled = false;
    int Right = 0; // thousandths of the page width
    int Left = 0;
    int Align = saLeft;
    QString Title; // kept with the column, never drawn
    int FontHeight = 0; // percent of the row text height; 0 = the row's
};

// The twenty columns, in the order score.ini lists their sections.
enum TShowColumn {
    scPosition,
    scShooterName,
    scLicence,
    scVerName,
    scSerie1, scTeamSerie1, scSerie2, scTeamSerie2, scSerie3, scTeamSerie3,
    scSerie4, scTeamSerie4, scSerie5, scTeamSerie5, scSerie6, scTeamSerie6,
    scTotal,
    scTeamName,
    scTeamNr, // read, never drawn
    scTeamTotal,
    scColumnCount
};

// The column of series n (1..6), and of the team series n.
inline int SerieColumn(int n) { return scSerie1 + 2 * (n - 1); }
inline int TeamSerieColumn(int n) { return scTeamSerie1 + 2 * (n - 1); }

// The section name of a column ("Position", "Serie3", "TeamTotal").
QString ShowColumnName(int column);

using TShowItems = std::array<TShowItem, scColumnCount>;

// The score.ini to read: `iniFile` when it names an existing file, else the
// file of that name in `programFolder` whatever its case ("Score.ini" too);
// empty when there is none.
QString FindScoreIni(const QString& iniFile, const QString& programFolder);

// Reads the [Screen] values and every column section of the file into the
// settings and items as they stand (a missing file gives the defaults and
// every column undrawn). An Align text other than LEFT, RIGHT or CENTER
// leaves the column's alignment as it was.
void ReadShowIni(const QString& fileName, TShowScreenSettings& settings, TShowItems& items);
