#pragma once
// Two freely composed teams, a home team ("Thuis") and an away team ("Uit"),
// compared outside the classes: their members with series from the stored
// shots, kept in SpecialTeams.ini of the match's Data folder, and printed
// summed per team or shooter against shooter.

#include <QString>
#include <array>
#include <functional>
#include <vector>

class TCanvas;
class TPrinter;

// One member of a team.
struct TTeamShooterItem {
    QString License;
    QString Discipline;
    QString Name; // "AchterNaam, Naam"
    int Total = 0;
    std::array<int, 6> Serie{}; // Serie1..Serie6, whole rings
    double TieShot = 0;         // the tie-break shot ("Barrage") in rings; 0: none
    bool Selected = false;      // while moving rows
    int Points = 0;             // of the pair comparison
    bool operator==(const TTeamShooterItem& other) const = default;
};

struct TSpecialTeam {
    QString TeamName;
    QString VerCode; // right-aligned in 8 with blanks; empty: no club
    std::vector<TTeamShooterItem> Members;
};

struct TSpecialTeams {
    int Shots = 40;              // shots per shooter: 20, 40 or 60
    bool LigaMethod = false;     // "Schutter tegen Schutter" instead of "Optellen"
    TSpecialTeam Home;
    TSpecialTeam Out;
};

// SpecialTeams.ini in the Data folder of the open match.
QString SpecialTeamsFileName();

// One member section; TieShot is always written with a decimal comma and
// read with a comma or a dot.
class TIniFile;
void ReadTeamShooter(TTeamShooterItem& Item, const TIniFile& IniFile, const QString& Section);
void WriteTeamShooter(const TTeamShooterItem& Item, TIniFile& IniFile, const QString& Section);

// The teams of the file; a missing file gives the defaults.
TSpecialTeams LoadSpecialTeams(const QString& fileName);
// Writes the whole file anew in one safe save (Common, Home, its members,
// Out, its members); errors reach the caller.
void SaveSpecialTeams(const TSpecialTeams& teams, const QString& fileName);

// The member's total and series from shots 1..shots (tenths of a ring, -10
// none): every shot's whole rings above 0 count; every ten shots close a series.
void FillTeamShooterFromShotValues(TTeamShooterItem& Item, const std::array<int, 60>& shots, int count);
// The same from the member's stored series card; without one the total is 0.
void FillTeamShooterFromShots(TTeamShooterItem& Item, int shots);

// The pair points: pair n compares member n of both teams (a missing member
// counts total 0 and tie shot 0 and gets no points); the higher total gets 1,
// equal totals go by the tie shot, equal tie shots give both 0.
void CompareTeamShooters(std::vector<TTeamShooterItem>& Home, std::vector<TTeamShooterItem>& Out);

// What the member window does on leaving a field and on OK.
QString ClipSerieText(const QString& text);   // above 100: "100"
QString ClipTotalText(const QString& text);   // above 600: "600"
QString ClipTieShotText(const QString& text); // above 10.9: "10,9"
double TieShotValue(const QString& text);     // "," or "."; 0 when empty or no number
QString TieShotText(double value);            // "#.#" with a comma; empty for 0

// Moves the selected members one place up (or down); nothing when the first
// (last) member is selected. The selection stays with the members.
void MoveSelected(std::vector<TTeamShooterItem>& members, bool up);

// The printouts, landscape, continued on a new page (head repeated) when
// the members do not fit.
void PrintSummedTeams(TPrinter& printer, const TSpecialTeams& teams, const QString& title, const QString& now);
void PrintShooterVsShooter(TPrinter& printer, TSpecialTeams& teams, const QString& title, const QString& now);
// Prints the teams with their method as one job on the program's printer.
void PrintSpecialTeams(TSpecialTeams& teams);
