#pragma once
// The commands that the results bring to the main window: the results order
// and the results list, the team, start-number, statistics and series lists,
// the league, and the menu "Exporteren": its results export dialog lives
// here (its file formats in exchange/); the visible shooters' export waits
// for its dialog.

class TCommandRegistry;
class TCommandFrame;

void RegisterResultsCommands(TCommandRegistry& registry, TCommandFrame& frame);
