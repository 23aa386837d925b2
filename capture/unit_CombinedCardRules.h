#pragma once
// The rules of the card of a combined (three-position) discipline, without a
// window: the three component cards, each laid out as a series card, one
// position 1..180 over them (1..60 the first component, 61..120 the second,
// 121..180 the third) and how it moves on, the totals of each component and
// of the combination, when the card reader is configured for another
// component, and which score forms are printed after storing.
//
// Shot values are in tenths; any negative value is an empty shot.

#include "capture/unit_ScoreCardRules.h"

#include <QString>

#include <array>
#include <vector>

class TScoreFormulierOptions;

namespace combinedcard {

inline constexpr int kComponents = 3;
inline constexpr int kComponentShots = scorecard::kMaxShots;   // 60
inline constexpr int kPositions = kComponents * kComponentShots;  // 180

// One component card as the window shows it.
struct TComponent {
    QString Code;
    bool HasRow = false;   // the shooter has a row in this discipline
    int Pers = 0;          // the shots of its personal total
    int Korps = 0;         // the shots of its team total
    bool Tenths = false;
    scorecard::TScoreCardLayout Layout;
};
// The counts of a component: the larger of the component row's and the
// combined row's (the combined ones without a component row); the grid a
// series card of that size has.
TComponent MakeComponent(const QString& code, bool hasRow, int rowPers, int rowKorps, int combinedPers,
                         int combinedKorps, bool tenths);

// ------------------------------------------------------------ position
int ComponentOf(int position);   // 1..3
int ShotOf(int position);        // 1..60 within its component
int PositionOf(int component, int shot);

struct TAdvance {
    int Position = 1;
    // The position stood at (or past) the last shot of the third component:
    // it stays there and the save question is due.
    bool AtEnd = false;
};
// The position after `position`: the next shot; past the card of the first
// component the first shot of the second (61), past the second the first of
// the third (121); the third stops at its last shot.
TAdvance Advance(int position, const std::array<int, kComponents>& cardSizes);

// ------------------------------------------------------------ totals
using TAllShots = std::array<int, kPositions>;   // position p at index p - 1

struct TComponentTotals {
    std::vector<scorecard::TTotal> Rows;   // one per grid row
    scorecard::TTotal Pers;
    scorecard::TTotal Korps;
};
struct TCombinedTotals {
    std::array<TComponentTotals, kComponents> Components;
    scorecard::TTotal Pers;    // every component's rows within the combined personal count
    scorecard::TTotal Korps;   // ... within the combined team count
};
TCombinedTotals ComputeTotals(const std::array<TComponent, kComponents>& components, const TAllShots& shots,
                              int combinedPers, int combinedKorps);

// ------------------------------------------------------------ the card reader
// Whether entering a cell of `component` configures the reader: when it was
// configured last for another one (0: never).
inline bool NeedsConfigure(int component, int configuredFor) { return component != configuredFor; }

// ------------------------------------------------------------ printing
// The score forms after storing, in order: the personal form (with the shot
// picture when the options say so) for the shooter, the plain personal form
// for the scorers' office, the team form for the team and again for the office.
std::vector<scorecard::TPrintJob> PrintPlan(const TScoreFormulierOptions& options);

} // namespace combinedcard
