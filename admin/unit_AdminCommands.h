#pragma once
// The commands that the administration brings to the main window: the
// shooter commands (new, edit, copy, delete, remove scores, year results),
// the start cards, the filter, the clubs, the rebuild and the start numbers
// of "Speciaal &Beheer", the about window, and the menu "Importeren", whose
// items wait for their dialogs (which will live here).

#include <QString>

class TCommandRegistry;
class TCommandFrame;

void RegisterAdminCommands(TCommandRegistry& registry, TCommandFrame& frame);

// The five lines of the delete and remove-scores questions; the licence
// without its leading blanks.
QString ShooterQuestion(const QString& firstLine, const QString& licence, const QString& discipline,
                        const QString& surname, const QString& firstName);
inline const char* const kDeleteShooterLine = "Deze Schutter Verwijderen ? :";
inline const char* const kRemoveScoresLine = "Resultaten van deze Schutter Verwijderen ? :";
