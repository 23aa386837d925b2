#pragma once
// Help for the window in front: one help keyword per widget (the property
// "helpKeyword"), one F1 for the whole program and the help viewer.
//
// Each program's start-up calls InstallProgramHelp once; from then on F1 in
// any window, modal or not, asks for help with the keyword of the focused
// control, else of the active window. The help file lies beside the program;
// the keyword is handed to a viewer that takes a topic.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The one help keyword of a window or control.
void SetHelpKeyword(QWidget* widget, const QString& keyword);
QString HelpKeyword(const QWidget* widget);

// The keyword to ask for: the focused control's when it is not blank after
// trimming, else the window's; nothing without a focused control.
QString ChooseHelpKeyword(bool hasFocusedControl, const QString& controlKeyword, const QString& windowKeyword);

// The keyword for a control that has the keyboard: its own, else its
// window's; nothing when the window itself has it (no control focused).
QString HelpKeywordAt(const QWidget* control);
// The same for the widget that has the focus now (the help command of a menu).
QString CurrentHelpKeyword();

// F1 anywhere in the program shows help from this file (a name beside the
// program, e.g. "zequorix.chm"). Installing again replaces the file.
void InstallProgramHelp(const QString& helpFileName);
// What InstallProgramHelp gave; empty when it was not called.
QString ProgramHelpFile();

// Shows help for the keyword: a missing file or no viewer gives a Dutch
// message. The program's help command and F1 both end here.
void ShowProgramHelp(const QString& keyword);

// Shows the file at the keyword; false when nothing could show it.
using THelpViewer = std::function<bool(const QString& file, const QString& keyword)>;
// Tests replace the viewer; an empty one restores the real one.
void SetHelpViewerForTests(THelpViewer viewer);

// The real viewer's command for a file and keyword: a `.chm` viewer that takes
// a topic opens the keyword's page ("<file>:/<keyword>.htm", the help file's
// pages are named after their keywords); without a keyword the file itself.
// Empty when no such viewer is installed (the desktop's viewer is then asked
// for the file).
QStringList ChmViewerCommand(const QString& viewer, const QString& file, const QString& keyword);
