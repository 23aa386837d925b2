/*
 * Runs registered commands by name and turns registered items into actions, so a test can start a
 * command either way under the same rules. Saving, restoring and moving to a next row each add a
 * word to one event list, so a test can compare their order.
 */
#include "tests/support/CommandFrame.h"

#include <QAction>

void TTestCommandFrame::Execute(const QString& name) {
    const TCommand* command = registry.Command(name);
    if (!command || !command->Run) return;
    // A copy, so that a command that changes the registry cannot pull away the function it is
    // running in.
    const TCommand run = *command;
    switch (run.Use) {
    case TCommandUse::Always:
        run.Run();
        return;
    case TCommandUse::WhileOpen:
        if (open) run.Run();
        return;
    case TCommandUse::AroundPosition:
    case TCommandUse::OnCurrentRow:
        if (!open) return;
        SavePosition();
        try {
            // With an empty row an OnCurrentRow command is skipped, yet the events still read
            // save, restore.
            if (run.Use == TCommandUse::AroundPosition || !row.isEmpty()) run.Run();
        } catch (...) {
            RestorePosition();
            throw;
        }
        RestorePosition();
        return;
    }
}

void TTestCommandFrame::NextRowAround() {
    events << "next row";
    // Once the queue is used up, the current row stays as it was.
    if (!nextRows.isEmpty()) row = nextRows.takeFirst();
}

QStringList TTestCommandFrame::Captions(const QString& place) const {
    QStringList captions;
    for (const TCommandRegistry::TEntry& e : registry.EntriesOf(place)) {
        switch (e.Kind) {
        case TCommandRegistry::TEntry::TKind::Menu: captions << e.Menu.Caption; break;
        case TCommandRegistry::TEntry::TKind::Item: captions << e.Item.Caption; break;
        case TCommandRegistry::TEntry::TKind::Separator: captions << "-"; break;
        }
    }
    return captions;
}

void TTestCommandFrame::BuildActions() {
    for (const TCommandRegistry::TEntry& e : registry.Entries()) {
        if (e.Kind != TCommandRegistry::TEntry::TKind::Item) continue;
        auto* action = new QAction(e.Item.Caption, &window);
        action->setObjectName(e.Item.Name);
        action->setVisible(!e.Item.Hidden);
        // Copied by value, since the action is triggered after the loop's reference is gone.
        const QString command = e.Command;
        QObject::connect(action, &QAction::triggered, [this, command] { Execute(command); });
        registry.SetAction(e.Item.Name, action);
    }
}
