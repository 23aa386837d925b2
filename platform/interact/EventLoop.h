#pragma once
// What long table walks call between rows: let the program handle its
// pending events (repaint, keys), and ask whether the user holds Escape down
// to stop the walk. Both can be replaced in tests.

#include <functional>

// Handles the pending events of the program and returns.
void ProcessMessages();
// Replaces what ProcessMessages does (a test counts the rows, for instance);
// an empty function restores the real one.
void SetProcessMessagesForTests(std::function<void()> hook);

// True while the Escape key is held down in any window of the program. The
// first call installs the probe (an application event filter that follows
// Escape's press and release); InstallEscapeProbe does it at start-up.
bool EscapeHeld();
void InstallEscapeProbe();
// Replaces the probe ("Escape is held after the third row"); an empty
// function restores the real probe.
void SetEscapeProbeForTests(std::function<bool()> probe);
