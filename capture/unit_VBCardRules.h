#pragma once
// The rules of a shooter's fixed-lane cards, without a window: reading the
// cards of (licence, discipline) from NVB2 in card-number order, the rows of
// the card list, the limit on new cards, the card window's single row of
// cells and its total, the shot count asked from the card reader, and the
// page plan of the printed form's grid.
//
// Typing into the card window is the series card's engine
// (capture/unit_ScoreCardRules.h) on a layout of one row.

#include "capture/unit_ScoreCardRules.h"
#include "core/scoring/unit_Schutter.h"

#include <QString>
#include <QStringList>

#include <vector>

class TNVB;

namespace vbcard {

// One stored card as read from NVB2.
struct TVBCard {
    int Nummer = 0;
    TNvbShots Shots{};
    double Totaal = -1;
    int Schoten = 0;
    bool Extra = false;
    bool OpTiende = false;
};

// The cards of the shooter in card-number order; with extraOnly only the
// hand-entered ones. The table is left as it was found (open or closed, its
// index, no range), also when reading fails.
std::vector<TVBCard> ReadCards(TNVB& nvb, const QString& licence, const QString& discipline, bool extraOnly);

// The texts of a list row: the card number, the 15 shots (empty for an empty
// shot), the card total, "Ja" or "Nee".
QStringList ListRow(const TVBCard& card);

// Whether a new card may be added next to `listed` cards (cut cards count).
bool CanAddCard(int listed, int maximum);
// "Het maximum in te voeren aantal (n) is bereikt."
QString MaximumText(int maximum);

// The card window: one row of `shots` cells (10 or 15).
scorecard::TScoreCardLayout CardLayout(int shots);
// The shot count asked from the card reader for cards of `vbSchoten` shots:
// 10 up to 10, 20 up to 20, else 60.
int ReaderShotCount(int vbSchoten);

// The card total as the window shows it: the tenths sum ("95,5 ") on a card
// in tenths, blue from 1000 tenths on; else the whole rings ("95 "), blue
// from 100 on. Empty shots do not count.
struct TCardTotal {
    QString Text;
    bool Blue = false;
};
TCardTotal CardTotal(const scorecard::TShotValues& shots, int count, bool inTenths, QChar separator);

// Whether OK on the card window stores anything: a new card with every cell
// empty stores nothing (it would count as a card of 0 in the totals).
bool StoresCard(bool newCard, const scorecard::TShotValues& shots, int count);

// The grid of the printed form: how many cards fit on one page between the
// top of the cards' lines and the bottom of the score area, with a line
// pitch of 2 lines per card; at least one.
int GridCardsPerPage(int firstCardY, int scoreBottom, int lineHeight);

} // namespace vbcard
