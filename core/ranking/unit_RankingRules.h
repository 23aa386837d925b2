#pragma once
// The rules of a ranked results list, free of widgets and of any page: what
// the printed list, the exports, the results show and the league read the
// same way. The walk over the ranked rows of one block (kind x discipline x
// class) with the row after each, the place of a row (prize holders marked,
// equal results under the federation's ranking left blank, the interval
// prize's winners), the tie-break series, the position sums of a
// three-position row, what a block does before its rows, and the number of a
// ranking text.

#include <QString>
#include <array>
#include <limits>
#include <optional>
#include <vector>

class TIntervalPrijsOptions;
class TKlassenItem;
class TKlassenList;
class TZQTotalen;

// A number text of the ranking rows: "," or "." as the decimal separator,
// 0 for a text that is no number.
double ResultNumber(const QString& text);
// A total or series of a ranking row is shown when its text is not empty and
// its value above 0: the printed list, the exports and the results show
// leave any other cell empty.
bool IsShownResult(const QString& text);

// Sums the series of a three-position row per position: series 1..n, n+1..2n
// and 2n+1..3n (n = shots div 10) become series 1, 2 and 3 (as FloatToStr
// texts with the program's decimal separator); series 4 to 18 are emptied.
void SetPositionSums(TZQTotalen& row, int shots);

// Whether a place wins the interval prize: (place - start) is a multiple of
// the interval, or the first place when it is always marked. An interval
// below 1 never divides: then only the first-place rule applies.
bool IsIntervalWinner(int place, int start, int interval, bool markFirst);

// The prize holders of a block whose class sets a prize limit: the limit,
// but a limit of 0 is no limit, so every ranked row holds a prize
// (kEveryRowHoldsAPrize). A block is marked place by place with
// `place <= holders`.
constexpr int kEveryRowHoldsAPrize = std::numeric_limits<int>::max();
int PrizeHoldersOfLimit(int limit);

// The prize holders of a block: the class's prize limit of the kind
// (personal, team, fixed lanes, championship) as PrizeHoldersOfLimit gives
// it; none for the interval prize or without a class.
int PrizeHolders(int kind, const TKlassenItem* klasse);

// Whether a championship block is that of the one common class (the
// championship options' EenKlasse, class "KvX"), which no class of the
// discipline is.
bool IsCommonChampionshipClass(const QString& klasse, bool eenKlasse);

// The prize holders of a championship block. The one common class gives
// the most prizes any class of the discipline gives in the championship
// (no limit when one of them sets none). Otherwise the class's own PrijsKvX
// (an unknown class raises EKlassenError).
int ChampionshipPrizeHolders(const TKlassenList& discipline, const QString& klasse, bool eenKlasse);

// The place column of a block's rows, top to bottom. A prize holder reads
// "* n"; the interval prize marks its winners so. Under the federation's
// ranking an unmarked row from place IssfFixedPlaces + 1 on whose total
// equals that of the last numbered row before it shows no number (it shares
// the number of the first of them). Places count from 1 in every block.
class TPlaceWalk {
public:
    struct TPlace {
        int place = 0;
        QString text;
        // a prize holder or an interval winner: printed in the winners' font
        bool winner = false;
    };
    // A new block. interval: the match's interval prize when the block is
    // that kind (its winners are marked, the others are never blank), else
    // nullptr.
    void Start(int prizeHolders, bool issfRanking, const TIntervalPrijsOptions* interval = nullptr);
    // The place of the next row, whose total is `total`.
    TPlace Next(const QString& total);
    // Whether the next row is a prize holder.
    bool NextIsPrizeHolder() const { return fPlace + 1 <= fPrizeHolders; }

private:
    int fPlace = 0;
    int fPrizeHolders = 0;
    bool fIssf = false;
    const TIntervalPrijsOptions* fInterval = nullptr;
    std::optional<QString> fPreviousTotal; // of the last numbered row
};

// The walk over the ranked rows of one block. Each step puts a row into
// `row` and the row after it into `next` (emptied after the last row), as
// the tie checks and the tie-break series compare them. The query runs on
// `next`.
class TRankedWalk {
public:
    TRankedWalk(TZQTotalen& row, TZQTotalen& next) : fRow(row), fNext(next) {}
    // Runs the block's ranking query; false when it has no rows.
    bool Open(int kind, const QString& discipline, const QString& klasse);
    // positionShots above 0: every row read gets its position sums of that
    // many shots (three positions). secondSum: series 1 of every row shows
    // its second sum (the championship's).
    void SetPositionShots(int shots) { fPositionShots = shots; }
    void SetSecondSum(bool value) { fSecondSum = value; }
    // The next row into `row`; false after the last.
    bool Next();
    // Whether a row is still to come (the results show ends a page there).
    bool More() const { return !fDone; }

private:
    void ReadNext();

    TZQTotalen& fRow;
    TZQTotalen& fNext;
    int fKind = 0;
    int fPositionShots = 0;
    bool fSecondSum = false;
    bool fStarted = false;
    bool fDone = true;
};

// What a block does before its rows, by the page-break options and what
// changed since the last block that printed.
enum class TBlockBreak { None, NewPage, KindHeader };
TBlockBreak DecideBlockBreak(bool byKind, bool byDiscipline, bool byClass, bool kindChanged,
                             bool disciplineChanged, bool classChanged);

// The tie-break series of consecutive rows of one block. Each row of a tie
// group shows its series from the last one backwards (fixed lanes: from the
// first one on) down to the series that separates it from the next row; the
// last row of the group shows the same range as the row before it. With
// "always" every row shows its series, with "full" the whole walk.
class TTieBreakWalk {
public:
    using TSeries = std::array<QString, 6>;
    // forwards: fixed lanes walk series 1 to 6, the other kinds 6 to 1.
    void Start(bool forwards, bool always, bool full);
    // The series down to which the row ending a tie group shows its series
    // when the walk of the row before it found no difference (a "full" walk,
    // or equal series): the last series walked unless set here after Start.
    // The results show keeps the first series walked there, so that row
    // shows only the first one.
    void SetBoundWithoutDifference(int series) { fWalkBound = series; }
    // The series numbers (1..6) the row prints, in walking order. printable:
    // the column of that series is enabled.
    std::vector<int> Row(bool tied, const TSeries& row, const TSeries& next, const std::array<bool, 6>& printable);

private:
    int First() const { return fForwards ? 1 : 6; }
    int LastSeries() const { return fForwards ? 6 : 1; }
    int Step() const { return fForwards ? 1 : -1; }

    bool fForwards = false;
    bool fAlways = true;
    bool fFull = true;
    int fBound = 6;
    int fWalkBound = 1;
    bool fTieShown = false;
};
