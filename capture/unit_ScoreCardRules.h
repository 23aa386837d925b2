#pragma once
// The rules of the series score card, without a window: the grid of a card
// size, where the cursor starts and goes, what a key does to the text of a
// cell in each of the three ways of typing, the cell texts and shot values,
// the totals with their colours, the value of a shot from the card reader,
// and what OK does (store, recompute, which score forms to print).
//
// Shot values are in tenths of a ring; any negative value is an empty shot.

#include <QChar>
#include <QString>

#include <array>
#include <vector>

class TScoreFormulierOptions;

namespace scorecard {

inline constexpr int kMaxShots = 60;
using TShotValues = std::array<int, kMaxShots>;   // shot n at index n - 1

// The grid of a card. A card of 24 shots has 4 rows of 6; any other card
// rows of 10. A card that is not a whole number of rows gets a last, partial
// row, so every shot of it can be typed; a card of no shots (or fewer than
// 0) is taken as one row of 10, never an empty grid.
struct TScoreCardLayout {
    int CardSize = 10;
    int Rows = 1;
    int Columns = 10;

    static TScoreCardLayout ForCard(int schotPers, int schotKorps);

    // Rows and columns count from 1. 0 when the cell holds no shot (beyond
    // the card in the partial row, or outside the grid).
    int ShotNr(int row, int col) const;
    // The shots of a row: first and last shot number (the last of the
    // partial row is the card's last shot).
    int RowFirst(int row) const { return (row - 1) * Columns + 1; }
    int RowLast(int row) const;
    int RowShots(int row) const { return RowLast(row) - RowFirst(row) + 1; }
    // "  1 - 10" on the first row, " 11 - 20" on the others.
    QString RowLabel(int row) const;

    struct TCell {
        int Row = 1;
        int Col = 1;
        bool operator==(const TCell&) const = default;
    };
    TCell CellOf(int shotNr) const;
    // The cell after this one: the next column, or column 1 of the next row;
    // past the card's last shot (or the last row) column 1 of the last row.
    TCell NextCell(TCell cell) const;
    bool IsLastShot(TCell cell) const { return ShotNr(cell.Row, cell.Col) == CardSize; }
};

// The number of leading filled shots (values of 0 or more from shot 1 on);
// 0 when every shot of the card is filled.
int LeadingFilled(const TShotValues& shots, int cardSize);
// Where the cursor starts: the cell of the first empty shot.
TScoreCardLayout::TCell StartCell(const TScoreCardLayout& layout, const TShotValues& shots);
// The number of shots the card reader is asked for: those still to shoot,
// or the whole card when every shot is filled.
int ReaderShotCount(const TScoreCardLayout& layout, const TShotValues& shots);

// ------------------------------------------------------------ typing
enum class TEntryMode {
    WholeRings,     // a card in whole rings: a digit is the value
    TenthsCard,     // a card in tenths, typed in whole rings: a digit d gives "d,0"
    EditInTenths,   // typed in tenths: "9", ",", "5" gives "9,5"
};
TEntryMode EntryMode(bool cardInTenths, bool editInTenths);

inline constexpr QChar kBackspace = QChar(8);

struct TKeyOutcome {
    // The key is one of the card's keys (backspace, "-", ".", the separator,
    // a digit); any other key is discarded.
    bool ValueKey = false;
    // The cell takes Text (which may equal its old text).
    bool Accepted = false;
    QString Text;
    // The value of the cell is complete: the cursor may leave it.
    bool Complete = false;
    // The new text did not read as a number; it was judged by its shape only.
    bool ConversionFailed = false;
};
// What key does to the text T of the current cell; "." counts as the
// separator. Enter is not a key of the cell (it is OK).
TKeyOutcome TypeKey(TEntryMode mode, const QString& T, QChar key, QChar separator);

// The value of a cell: -1 for an empty cell, otherwise the tenths of its
// text (cut: "10,95" gives 109); -1 too for a text that is no number.
int CellToShot(const QString& text);
// The text of a shot: empty for an empty shot, otherwise its tenths text ("10,5", "9").
QString ShotToCell(int value);
// The value of a shot from the card reader, given in rings with one decimal:
// its tenths on a card in tenths, otherwise its whole rings in tenths.
int ReaderShotValue(double schot, bool cardInTenths);

// ------------------------------------------------------------ totals
struct TTotal {
    int Whole = 0;   // sum of the whole rings
    int Tenths = 0;  // sum of the tenths
    bool WholeFull = false;   // shown in blue: every shot a 10
    bool TenthsFull = false;  // shown in blue: every shot 10,0 or more
    QString WholeText() const;
    QString TenthsText(QChar separator) const;
};
// "95,5 " for 955 tenths, "0,7 " for 7.
QString TenthsSumText(int tenths, QChar separator);

struct TScoreCardTotals {
    std::vector<TTotal> Rows;   // one per grid row
    TTotal Pers;                // shots 1..SchotPers
    TTotal Korps;               // shots 1..SchotKorps
};
TScoreCardTotals ComputeTotals(const TScoreCardLayout& layout, const TShotValues& shots, int schotPers,
                               int schotKorps);

// ------------------------------------------------------------ OK
struct TPrintJob {
    enum class Kind { Personal, Team };
    Kind Form = Kind::Personal;
    // The personal form without the shot pictures.
    bool Normal = false;
    bool operator==(const TPrintJob&) const = default;
};
struct TScoreCardOkPlan {
    // Every total is computed again with the card: when its last shot has a
    // value, and when the card holds no data, not one shot with a value
    // (which removes the stored card, and with it the shooter's scores from
    // the totals).
    bool Recalculate = false;
    // The score forms to print after storing; only for a complete card.
    std::vector<TPrintJob> Prints;
};
TScoreCardOkPlan PlanOk(const TShotValues& shots, int cardSize, const TScoreFormulierOptions& options);
// The score forms the match prints after a card is stored: the personal
// form under AutoPrintShooter (with the shot pictures when ShowShotGraphic),
// the team form under AutoPrintTeam, and both, the personal one plain,
// under AutoPrintTelburo.
std::vector<TPrintJob> AutoPrintJobs(const TScoreFormulierOptions& options);

} // namespace scorecard
