#pragma once
// The commands of the team list, the start-number cards, the series list,
// the statistics and the special teams (their menu items are placed by
// RegisterResultsCommands).

#include <QList>
#include <QPair>
#include <QString>

class TCommandRegistry;
class TCommandFrame;

void AddReportCommands(TCommandRegistry& registry, TCommandFrame& frame);

// The start-number cards of the shooters (licence, discipline) in one job,
// in mode 0, 1 or 2; a shooter that is no longer stored is passed over.
void PrintStartNumbers(const QList<QPair<QString, QString>>& shooters, int mode);
// The (licence, discipline) of every row of the main window's shooter list.
QList<QPair<QString, QString>> VisibleShooters();
