#pragma once
// A frame for testing a subsystem's commands without the main window: it
// builds no menus, keeps the registry, runs a command by name with what its
// TCommandUse asks (as the main window does), and records what the commands
// asked of it ("save", "restore", "pause", "resume", "clear search",
// "row count", "next row").
//
//     TTestCommandFrame frame;
//     RegisterAdminCommands(frame.Commands(), frame);
//     frame.row = {{"LicNr", "     123"}, {"Discipline", "LG"}};
//     frame.Execute("ShooterDelete");
#include "platform/ui/CommandRegistry.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class TTestCommandFrame : public TCommandFrame {
public:
    QWidget* Window() override { return &window; }
    TCommandRegistry& Commands() override { return registry; }
    void Execute(const QString& command) override;
    bool IsOpen() const override { return open; }
    QString RowValue(const QString& field) const override { return row.value(field); }
    void SavePosition() override { events << "save"; }
    void RestorePosition() override { events << "restore"; }
    void NextRowAround() override;
    void PauseOpenCommands() override { events << "pause"; }
    void ResumeOpenCommands() override { events << "resume"; }
    void ClearSearch() override { events << "clear search"; }
    void ReopenList() override { events << "reopen"; }
    void ShowRowCount() override { events << "row count"; }

    // An action for every item, as the main window makes them (no menus):
    // hidden as registered, running its command when triggered.
    void BuildActions();
    // The captions of a place's items and menus in their order, a separator as "-".
    QStringList Captions(const QString& place) const;

    QWidget window;
    TCommandRegistry registry;
    bool open = true;                 // a match is shown
    QHash<QString, QString> row;      // the current row (empty: none)
    QList<QHash<QString, QString>> nextRows;   // what NextRowAround moves to, in turn
    QStringList events;
};
