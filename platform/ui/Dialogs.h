#pragma once
// The dialogs of the programs as the user sees them: Qt's message box and its
// file, folder, colour and font dialogs, over the active window. Windows
// include this header; the data core includes platform/interact/Dialogs.h,
// which this one brings along.
#include "platform/interact/Dialogs.h"

class QWidget;

// The window a box or dialog opens over: the active window, but never a
// splash window (it goes away by itself, and would take the box with it), in
// which case none.
QWidget* DialogParent();

// Makes Qt's dialogs the program's dialogs service (the application object
// does it when it starts).
void InstallWidgetDialogs();
