#pragma once
// The commands that score capture brings to the main window: score entry
// (F5, the toolbar button with its pop-up and the edit-and-next loops), the
// extra fixed-lane cards (F6), the card reader (settings, on and off), the
// target settings, and the score forms of the current shooter.

class TCommandRegistry;
class TCommandFrame;

void RegisterCaptureCommands(TCommandRegistry& registry, TCommandFrame& frame);
