#pragma once
// A demo match for trying the programs and for the start-up benchmark: a
// whole match folder with its configuration (the disciplines LG and LP, each
// with the classes A, B and J), its results order (default.zqr: every kind,
// both disciplines with their classes), a dozen clubs and any number of
// shooters in teams of three, written through the record classes as the
// programs write them; nine in ten shooters have a card, stored through the
// scoring engine with its personal and team totals (a few totals equal).

#include <QString>

namespace DemoMatch {

// Makes the match in `folder` (every sub-folder of a match, Config/default.zqc
// and default.zqr, the database in Data/); without `cards` no card is stored.
// Returns the match file. Uses the program-wide data module, current match
// and scoring engine (made and freed here when there are none; a current
// match is given back as it was). Errors pass on.
QString Make(const QString& folder, int shooters, const QString& title = QStringLiteral("Demowedstrijd"),
             bool cards = true);

// Records the match as ZQ's last match with its database open, so the next
// start shows it at once (and the match list does not open by itself).
void RecordAsLastMatch(const QString& matchFile);

} // namespace DemoMatch
