#pragma once
// The commands that the results bring to the main window: the results order
// and the results list, the team, start-number, statistics and series lists,
// the league, and the menu "Exporteren", whose items wait for their dialogs
// (which will live here; their file formats in exchange/).

class TCommandRegistry;
class TCommandFrame;

void RegisterResultsCommands(TCommandRegistry& registry, TCommandFrame& frame);
