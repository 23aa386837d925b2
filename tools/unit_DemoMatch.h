#pragma once
// A demo match for trying the programs and for the start-up benchmark: a
// match folder with its configuration (two disciplines with classes), a
// dozen clubs and any number of shooters, written through the record
// classes as the programs write them.

#include <QString>

namespace DemoMatch {

// Makes (or refills) the match in `folder`: Config/default.zqc and the
// database in Data/. Returns the match file. Uses the program-wide data
// module (made and freed here when there is none). Errors pass on.
QString Make(const QString& folder, int shooters, const QString& title = QStringLiteral("Demowedstrijd"));

// Records the match as ZQ's last match with its database open, so the next
// start shows it at once (and the match list does not open by itself).
void RecordAsLastMatch(const QString& matchFile);

} // namespace DemoMatch
