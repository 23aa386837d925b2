#pragma once
// A demo match for trying the programs and for the start-up benchmark: a
// whole match folder with its configuration (air rifle LG and air pistol LP,
// each with the classes A, B and J; the three positions KKK, KKL, KKS with
// their combined discipline KK3H; the championship and the interval prize),
// its results order (default.zqr: every kind, every discipline with its
// classes), a dozen clubs and any number of shooters in teams of three,
// written through the record classes as the programs write them. Nine in
// ten shooters have a card, stored through the scoring engine with every
// total it derives: personal and team (a few totals equal), fixed lanes
// (cards cut from the card, and extra cards), championship, interval prize
// and the combined rows of the three positions. Beside them a final of
// LG A stored as the finals program stores it, and a league match of two
// clubs in LigaControl.

#include <QString>

namespace DemoMatch {

// Makes the match in `folder` (every sub-folder of a match, Config/default.zqc
// and default.zqr, the database in Data/); without `cards` no card is stored
// and only the air disciplines have shooters (nobody in the three positions,
// no final, no league).
// Returns the match file. Uses the program-wide data module, current match
// and scoring engine (made and freed here when there are none; a current
// match is given back as it was). Errors pass on.
QString Make(const QString& folder, int shooters, const QString& title = QStringLiteral("Demowedstrijd"),
             bool cards = true);

// Records the match as the last match of ZQ (with its database open, so the
// next start shows it at once and the match list does not open by itself),
// finale and Stelvane, and gives Score its results file (default.zqr).
void RecordAsLastMatch(const QString& matchFile);

// Sets finale's final to the demo's final (finale.ini beside the programs).
void RecordFinal();

} // namespace DemoMatch
