#pragma once
// Fills the window hooks of the data core (platform/interact/WindowHooks.h)
// with the windows of this library: the year results and the card-reader
// settings. Every program's InstallWindows() calls it once at start-up,
// before the first window is shown; so does a test of a window the core opens.
void InstallCoreWindows();
