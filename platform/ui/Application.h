#pragma once
// The application object and the one place where errors that reach the event
// loop are shown: as a message box with the error's text, captioned with the
// program's title, after which the program carries on.

#include <QApplication>
#include <exception>
#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // Delivers every event; an exception thrown by a handler (slot, timer, paint,
    // key or mouse handler) stops there and is shown by HandleException.
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's title, as the error and information boxes show it in their
// caption ("Zequor"; a program may change it while it runs, e.g. to the match
// title). A window's caption is its own text: Qt's application display name,
// which Qt appends to every caption, is left unset.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// What every program does at start, before its first window: the program's
// Dutch date and time formats (24-hour clock), Dutch as Qt's locale, and
// Qt's own Dutch texts (buttons, file and folder pickers, printer dialog).
// Gives the installed translator (owned by the application), or nullptr when
// the translation is not installed: Qt's texts then stay English.
class QTranslator;
QTranslator* InstallDutch();

// Shows an error as the application error handler does: a box with the
// program's title as caption, the error icon, one OK button, and the error's
// message; a message that ends in a letter or digit gets a closing full stop.
void HandleException(const std::exception& error);
// The same for the exception being handled now (call from inside a catch block);
// an error of an unknown kind is shown as "Onbekende fout".
void HandleCurrentException();
// Runs an action and shows any exception it throws; false when it threw.
// For slots and handlers that run outside the application's event delivery.
bool RunGuarded(const std::function<void()>& action);
