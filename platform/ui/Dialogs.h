#pragma once
// The dialogs of the programs as the user sees them: Qt's message box and its
// file, folder, colour and font dialogs, over the active window. Windows
// include this header; the data core includes platform/interact/Dialogs.h,
// which this one brings along.
#include "platform/interact/Dialogs.h"

// Makes Qt's dialogs the program's dialogs service (the application object
// does it when it starts).
void InstallWidgetDialogs();
