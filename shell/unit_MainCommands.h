#pragma once
// The frame's own menus and commands of ZQ's main window: the top-level
// menus and the sub-menus and pop-ups the subsystems fill, the toolbar's
// separators, and what the main window does itself (the match list, closing
// the match, the printer, the grid refresh, help, the standard copy and the
// maintenance of "Speciaal &Beheer").

class TCommandRegistry;
class TMainForm;
class TCommandFrame;

void RegisterFrameCommands(TCommandRegistry& registry, TMainForm& form);
