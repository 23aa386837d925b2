/*
 * Turns a card size, typed keys and shot values into a grid, cell texts, totals and a plan for OK,
 * without any window or stored state. ForCard fixes the grid, and the cursor and reader functions
 * take their bounds from it. TypeKey only returns an outcome, which the caller applies to the
 * cell; CellToShot makes a shot value of a cell's text, with -1 for empty. Sum builds each total
 * from those values, and PlanOk judges the same values.
 */
#include "capture/unit_ScoreCardRules.h"

#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_QXalgemeen.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>
#include <cmath>

namespace scorecard {

namespace {

constexpr int kMaxRows = 6;

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Tenths of a number: cut towards zero, with a margin for the binary form
// of one-decimal values (9.3 * 10 may come out a hair below 93).
int TenthsOf(double value) {
    const double scaled = value * 10;
    return int(std::trunc(scaled + (scaled >= 0 ? 1e-6 : -1e-6)));
}

// The shape a text typed in tenths may have: the separator not as the 2nd
// character of a text longer than 3, nor as the 3rd or later of one longer than 4.
bool ShapeValid(const QString& text, QChar separator) {
    // With a comma as separator "9,5" and "10,5" pass, "9,55" and "10,55" fail. A text without
    // separator passes.
    const int p = int(text.indexOf(separator)) + 1;   // 1-based, 0: none
    if (p == 2 && text.length() > 3) return false;
    if (p >= 3 && text.length() > 4) return false;
    return true;
}

// The text a key makes of T when typing in tenths.
QString TenthsText(const QString& T, QChar key, QChar separator) {
    const bool minus = key == QLatin1Char('-');
    const bool sep = key == separator;
    if (T.isEmpty()) {
        // Only this key gives 10: "1" followed by "0" becomes "1,0".
        if (minus) return QStringLiteral("10");
        if (sep) return QStringLiteral("0") + separator;
        return QString(key);
    }
    if (minus) return QStringLiteral("10");
    if (T.length() >= 4) return sep ? T : QString(key);
    const int at = int(T.indexOf(separator));
    if (sep) return at >= 0 ? T : T + separator;
    // The order matters: "9," takes the digit behind it, a finished "9,5" is replaced by the new
    // digit, and a text without separator gets one, so "10" and "5" give "10,5".
    if (at == T.length() - 1) return T + key;
    if (at >= 0) return QString(key);
    return T + separator + key;
}

} // namespace

// ------------------------------------------------------------ layout

TScoreCardLayout TScoreCardLayout::ForCard(int schotPers, int schotKorps) {
    TScoreCardLayout l;
    // The longer series sets the size: 10 personal and 25 team shots give 25, so (25 + 9) / 10 = 3
    // rows.
    int size = std::max(schotPers, schotKorps);
    if (size <= 0) size = 10;
    size = std::min(size, kMaxShots);
    l.CardSize = size;
    if (size == 24) {
        l.Rows = 4;
        l.Columns = 6;
    } else {
        l.Columns = 10;
        l.Rows = std::min((size + l.Columns - 1) / l.Columns, kMaxRows);
    }
    return l;
}

int TScoreCardLayout::ShotNr(int row, int col) const {
    if (row < 1 || row > Rows || col < 1 || col > Columns) return 0;
    const int nr = (row - 1) * Columns + col;
    return nr <= CardSize ? nr : 0;
}

int TScoreCardLayout::RowLast(int row) const { return std::min(row * Columns, CardSize); }

QString TScoreCardLayout::RowLabel(int row) const {
    const QString range = QString::number(RowFirst(row)) + QStringLiteral(" - ") + QString::number(RowLast(row));
    return (row == 1 ? QStringLiteral("  ") : QStringLiteral(" ")) + range;
}

TScoreCardLayout::TCell TScoreCardLayout::CellOf(int shotNr) const {
    // Counted from 0 for the division: shot 13 in rows of 10 is b = 12, row 2 column 3.
    const int b = std::clamp(shotNr, 1, CardSize) - 1;
    return {b / Columns + 1, b % Columns + 1};
}

TScoreCardLayout::TCell TScoreCardLayout::NextCell(TCell cell) const {
    // The card's last shot ends its row too: on a card of 25, row 3 column 5 is followed by row 3
    // column 1.
    const bool endOfRow = cell.Col >= Columns || ShotNr(cell.Row, cell.Col) >= CardSize;
    if (!endOfRow) return {cell.Row, cell.Col + 1};
    return {std::min(cell.Row + 1, Rows), 1};
}

int LeadingFilled(const TShotValues& shots, int cardSize) {
    const int size = std::clamp(cardSize, 0, kMaxShots);
    int b = 0;
    while (b < size && shots[size_t(b)] >= 0) ++b;
    // Values behind the first gap do not count. The 0 of a full card sends StartCell to shot 1 and
    // makes ReaderShotCount ask for the whole card.
    return b >= size ? 0 : b;
}

TScoreCardLayout::TCell StartCell(const TScoreCardLayout& layout, const TShotValues& shots) {
    return layout.CellOf(LeadingFilled(shots, layout.CardSize) + 1);
}

int ReaderShotCount(const TScoreCardLayout& layout, const TShotValues& shots) {
    return layout.CardSize - LeadingFilled(shots, layout.CardSize);
}

// ------------------------------------------------------------ typing

TEntryMode EntryMode(bool cardInTenths, bool editInTenths) {
    if (!cardInTenths) return TEntryMode::WholeRings;
    return editInTenths ? TEntryMode::EditInTenths : TEntryMode::TenthsCard;
}

TKeyOutcome TypeKey(TEntryMode mode, const QString& T, QChar key, QChar separator) {
    TKeyOutcome out;
    if (key == QLatin1Char('.')) key = separator;
    const bool backspace = key == kBackspace;
    const bool value = key == QLatin1Char('-') || key == separator || IsDigit(key);
    out.ValueKey = backspace || value;
    if (!out.ValueKey) return out;

    if (mode != TEntryMode::EditInTenths) {
        if (key == separator) return out;   // whole rings are typed without one
        // One key is a whole value here and replaces the old text: in TenthsCard 9 gives "9,0" and
        // "-" gives "10,0".
        out.Accepted = true;
        out.Complete = true;
        const QString tail = mode == TEntryMode::TenthsCard ? separator + QStringLiteral("0") : QString();
        if (backspace) out.Text.clear();
        else if (key == QLatin1Char('-')) out.Text = QStringLiteral("10") + tail;
        else out.Text = QString(key) + tail;
        return out;
    }

    QString text;
    // Backspace leaves text empty, which clears the whole cell and not just its last character.
    if (!backspace) {
        text = TenthsText(T, key, separator);
        if (key == separator && text == T) return out;   // a second separator is ignored
    }
    bool valid = ShapeValid(text, separator);
    if (!text.isEmpty()) {
        double v = 0;
        if (rtl::TryStrToFloat(text, v)) valid = valid && v >= 0 && v <= 10.95;
        else out.ConversionFailed = true;
    }
    if (!valid) return out;
    out.Accepted = true;
    out.Text = text;
    const int at = int(text.indexOf(separator));
    // "9" and "10" are accepted but not complete; a digit behind the separator, as in "9,5",
    // completes the cell.
    out.Complete = at >= 0 && at + 1 < text.length() && IsDigit(text[at + 1]);
    return out;
}

int CellToShot(const QString& text) {
    if (text.trimmed().isEmpty()) return -1;
    double v = 0;
    if (!rtl::TryStrToFloat(text.trimmed(), v) || v < 0) return -1;
    return std::min(TenthsOf(v), 109);
}

QString ShotToCell(int value) { return TenthsToStr(value); }

int ReaderShotValue(double schot, bool cardInTenths) {
    // Written this way round so that NaN ends here too. The result 0 is a shot without score, not
    // the -1 of an empty one.
    if (!(schot > 0)) return 0;
    const int tenths = std::min(TenthsOf(schot), 109);
    return cardInTenths ? tenths : tenths / 10 * 10;
}

// ------------------------------------------------------------ totals

QString TenthsSumText(int tenths, QChar separator) {
    QString s = QString::number(tenths);
    // Gives the separator a digit to stand behind: 7 becomes "07", then "0,7".
    if (s.length() == 1) s.prepend(QLatin1Char('0'));
    s.insert(s.length() - 1, separator);
    return s + QLatin1Char(' ');
}

QString TTotal::WholeText() const { return QString::number(Whole) + QLatin1Char(' '); }
QString TTotal::TenthsText(QChar separator) const { return TenthsSumText(Tenths, separator); }

namespace {

TTotal Sum(const TShotValues& shots, int first, int last) {
    TTotal t;
    first = std::max(first, 1);
    last = std::min(last, kMaxShots);
    for (int n = first; n <= last; ++n) {
        const int v = shots[size_t(n - 1)];
        if (v < 0) continue;
        t.Whole += v / 10;
        t.Tenths += v;
    }
    // Empty shots count here though they add nothing: ten shots need a Whole of 100, and with
    // values up to 109 one empty shot keeps it below that.
    const int count = std::max(last - first + 1, 0);
    t.WholeFull = count > 0 && t.Whole >= count * 10;
    t.TenthsFull = count > 0 && t.Tenths >= count * 100;
    return t;
}

} // namespace

TScoreCardTotals ComputeTotals(const TScoreCardLayout& layout, const TShotValues& shots, int schotPers,
                               int schotKorps) {
    TScoreCardTotals totals;
    for (int row = 1; row <= layout.Rows; ++row)
        totals.Rows.push_back(Sum(shots, layout.RowFirst(row), layout.RowLast(row)));
    totals.Pers = Sum(shots, 1, schotPers);
    totals.Korps = Sum(shots, 1, schotKorps);
    return totals;
}

// ------------------------------------------------------------ OK

TScoreCardOkPlan PlanOk(const TShotValues& shots, int cardSize, const TScoreFormulierOptions& options) {
    TScoreCardOkPlan plan;
    const int size = std::clamp(cardSize, 1, kMaxShots);
    // Gaps before the last shot do not matter here, while noData looks at all 60 entries. The two
    // exclude each other, so an emptied card recalculates without printing.
    const bool complete = shots[size_t(size - 1)] >= 0;
    // no data: not one shot of the card has a value (the store removes it)
    const bool noData = std::none_of(shots.begin(), shots.end(), [](int v) { return v >= 0; });
    plan.Recalculate = complete || noData;
    if (complete) plan.Prints = AutoPrintJobs(options);
    return plan;
}

std::vector<TPrintJob> AutoPrintJobs(const TScoreFormulierOptions& options) {
    std::vector<TPrintJob> jobs;
    using K = TPrintJob::Kind;
    // The switches add up: with all three on, the list holds four forms, personal and team twice.
    if (options.AutoPrintShooter()) jobs.push_back({K::Personal, !options.ShowShotGraphic()});
    if (options.AutoPrintTeam()) jobs.push_back({K::Team, false});
    if (options.AutoPrintTelburo()) {
        jobs.push_back({K::Personal, true});
        jobs.push_back({K::Team, false});
    }
    return jobs;
}

} // namespace scorecard
