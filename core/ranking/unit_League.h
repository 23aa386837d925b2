#pragma once
// The league team match: two teams of up to five shooters, paired by
// position (A1 against B1, ...); each pair gives match points to the better
// shooter. The settings live in the match's LigaControl table under the keys
// below; the settings window and the printed evaluation of ZQ and the live
// monitor Stelvane read and write them through this unit, and both score the
// pairs with the same rules.
//
// Two sets of defaults exist before the first save, and they differ on
// purpose: the settings window shows 1/0/0 points, the monitor awards
// 2/1/0 (and the window's save falls back to 2/1/0 for a point field that
// holds no number).

#include "platform/rtl/Graphics.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class TLigaControl;
class TSchutter;
class TTransaction;
namespace store {
class TTablesKeptOpen;
}

namespace liga {
inline const QString kOptions = QStringLiteral("Options");
inline const QString kShooters = QStringLiteral("Shooters");
inline const QString kTeams = QStringLiteral("Teams");
constexpr int kPositions = 5;      // positions with keys per team
constexpr int kSeries = 6;         // series of ten shots
constexpr int kMaxShots = 60;      // shots a card holds
constexpr int kNoShootOff = -10;   // tenths; no shoot-off shot
// "Shooter" + team + position + what, e.g. "ShooterA1License".
QString ShooterKey(QChar team, int position, const char* what);
} // namespace liga

// One position of a team: who shoots there and the shoot-off in tenths.
struct TLigaPosition {
    QString License;
    QString Discipline;
    int ShootOff = liga::kNoShootOff;
    bool operator==(const TLigaPosition&) const = default;
};

struct TLigaPoints {
    // What a pair or a series can bring: points outside it, read from
    // LigaControl or typed, are taken as its nearest end, so a team's sum of
    // them cannot overflow.
    static constexpr int MaxPoints = 99;
    int Win = 2;
    int Equal = 1;
    int Lose = 0;
    bool operator==(const TLigaPoints&) const = default;
};

struct TLigaSettings {
    int ShootersPerTeam = 5;
    TLigaPoints Pair;     // PointsByWin, PointsByEqual, PointsByLose
    TLigaPoints Serie;    // PointsByWinSerie, ...
    int LigaType = 1;     // 2: "op totaal en serie", anything else "op totaal"
    TColor ColorBackground = 0x600000;
    TColor ColorTeamA = 0x00FFFF;
    TColor ColorTeamB = 0x00FF00;
    TColor ColorAverage = 0x808080;
    std::array<TLigaPosition, liga::kPositions> TeamA;
    std::array<TLigaPosition, liga::kPositions> TeamB;
    QString TeamADescription;
    QString TeamBDescription;

    // What the settings window shows before the first save: 1/0/0 points.
    static TLigaSettings WindowDefaults();
    // What the monitor uses before the first save: 2/1/0 points.
    static TLigaSettings MonitorDefaults() { return {}; }

    // Position 1..n of team 'A' or 'B'; a position above five has no keys
    // and is empty.
    TLigaPosition Position(QChar team, int position) const;
    bool operator==(const TLigaSettings&) const = default;
};

// Reads every key with `defaults` for the missing ones, the table opened
// before the first key and closed after the last, also when a stored value
// is no number (EConvertError reaches the caller).
TLigaSettings LoadLigaSettings(TLigaControl& control, const TLigaSettings& defaults);
// Writes every key, in the order Options (ShootersPerTeam, the six point
// keys, LigaType, the four colours), Shooters (ten licences A1..A5, B1..B5,
// ten disciplines, ten shoot-offs), Teams; all five positions always.
void SaveLigaSettings(TLigaControl& control, const TLigaSettings& settings);

// ------------------------------------------------------------ shoot-offs
// The shoot-off of an edit in tenths: Trunc(number x 10); empty or no
// number: none (-10).
int ShootOffFromText(const QString& text);
// value / 10 as "#0.0" with the program's decimal separator; empty when
// there is none (negative).
QString ShootOffText(int tenths);
// The edit's text after leaving it: none clears it, above 10.9 becomes
// "10,9", anything else stays as typed.
QString ShootOffTextOnExit(const QString& text);
// A typed character of a shoot-off edit: what goes in (a separator becomes
// the program's one), or a null QChar when it is refused (another
// separator, a letter). Control characters pass.
QChar ShootOffKey(const QString& current, QChar typed);
// A point edit's number; `fallback` when it holds none.
// Points bound to what a pair or a series can bring (TLigaPoints::MaxPoints).
int BoundPoints(int points);
int PointsFromText(const QString& text, int fallback);

// ------------------------------------------------------------ the pairs
enum class TShootOffRule {
    EmptyBelowEveryShot,   // the printed evaluation: none counts below 0.0
    EmptyAsZero,           // the monitor: none counts as 0.0
};

// +1: A wins, -1: B wins, 0: a draw. Different scores decide; equal ones
// the shoot-offs under `rule`, equal shoot-offs giving a draw.
int PairOutcome(int scoreA, int scoreB, int shootOffA, int shootOffB, TShootOffRule rule);
struct TPairPoints {
    int A = 0;
    int B = 0;
};
// The points of both shooters for an outcome of PairOutcome.
TPairPoints OutcomePoints(int outcome, const TLigaPoints& points);

// The sums of a shooter's card: whole rings of every shot 1..shots (at most
// sixty) that is not empty, per series of ten and in all. A series without
// any shot stays -1.
struct TLeagueShotSums {
    int Total = 0;
    std::array<int, liga::kSeries> Series{-1, -1, -1, -1, -1, -1};
    int Present = 0;   // shots with a value
    double Average() const { return Present > 0 ? double(Total) / Present : 0.0; }
};
TLeagueShotSums SumLeagueShots(const std::vector<int>& shotsInTenths, int shots);
// Round(shots x average), halves to even.
int ProjectedTotal(int shots, double average);

// A shooter of the league as the match holds him.
struct TLeagueShooterData {
    bool Found = false;    // his discipline entry exists
    bool HasCard = false;  // and his series card
    QString FirstName;
    QString LastName;
    QString NameToUse;     // in the match's name type
    int SchotPers = 0;
    TLeagueShotSums Sums;
};
// Reads licence and discipline through the totals facade `s` (cleared
// first): the entry, the name and the card's sums.
TLeagueShooterData ReadLeagueShooter(TSchutter& s, const QString& license, const QString& discipline);

// One read of a whole league: while it lives the match's database reads in
// one read transaction (a snapshot of a moment, the lock taken once instead
// of per statement) and the shooters' tables and cards stay open, so a
// shooter costs his look-ups alone. Ends the transaction it began.
class TLeagueReadRun {
public:
    explicit TLeagueReadRun(TSchutter& s);
    ~TLeagueReadRun();
    TLeagueReadRun(const TLeagueReadRun&) = delete;
    TLeagueReadRun& operator=(const TLeagueReadRun&) = delete;

private:
    std::unique_ptr<TTransaction> fRead;
    std::unique_ptr<store::TTablesKeptOpen> fOpen;
};

// ------------------------------------------------------------ the evaluation
struct TPrintLigaShooter {
    QString Name;
    std::array<int, liga::kSeries> Series{-1, -1, -1, -1, -1, -1};
    int Points = -1;
    int Total = -1;
    QString License;
    QString Discipline;
    int ShootOff = liga::kNoShootOff;
};
using TPrintLigaShooters = std::vector<TPrintLigaShooter>;

struct TPrintLigaTeam {
    QString Name;
    TPrintLigaShooters Shooters;
    int Points = -1;
    int Total = -1;
};

class TPrintLiga {
public:
    TPrintLigaTeam TeamA;
    TPrintLigaTeam TeamB;
    TLigaPoints Pair;
    TLigaPoints Serie;   // carried, not used by the evaluation
    int ShootersPerTeam = 0;

    // The evaluation of the window's values: positions 1..ShootersPerTeam of
    // both teams, names, points.
    static TPrintLiga FromSettings(const TLigaSettings& settings);
    // Fills every shooter from the match (through `s`), pads the teams to
    // ShootersPerTeam, and scores the pairs.
    void EvaluateLiga(TSchutter& s);
    // Scores the pairs of the shooters as they are (their totals set).
    void ScorePairs();
};
