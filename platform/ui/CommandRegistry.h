#pragma once
// The commands of a main window by name, and where their items sit.
//
// A main window (the frame) owns its menu bar, toolbar, pop-ups and window
// shortcuts, and the enabling of items while its work is open (in ZQ: while a
// match is shown). Each subsystem brings its own commands from one function
// of its own (RegisterCaptureCommands(TCommandRegistry&, TCommandFrame&), ...):
//
//     registry.AddCommand({"ScoreEdit", TCommandUse::WhileOpen, [&frame] { ... }});
//     registry.AddItem("ScoreEdit", {"MainMenu1/mnuPrint", 30, "mnuScore", "Score...", ...});
//
// A place is the path of named menus an item sits in ("MainMenu1" the menu
// bar, "MainMenu1/mnuPrint/mnuPrintShooter" a sub-menu, "Taakbalk" the
// toolbar, "PopUpDataGrid/pmPrint" a pop-up's sub-menu, "" the window itself:
// a shortcut without a menu). Items of a place are ordered by Position, ties
// in the order they were added. A command without Run is waiting for its
// window: its items are shown disabled. The frame builds everything once,
// after every subsystem has registered, and runs a command through
// TCommandFrame::Execute.
//
// The registry knows nothing of what the commands do.

#include <QColor>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;

// What the frame does around a command.
enum class TCommandUse {
    Always,         // runs whatever the frame shows
    WhileOpen,      // does nothing while no work is open
    AroundPosition, // WhileOpen, between the frame's save and restore of its list position
    OnCurrentRow,   // AroundPosition, and only when the list has a current row
};

struct TCommand {
    QString Name;
    TCommandUse Use = TCommandUse::Always;
    std::function<void()> Run;   // empty: waiting (its items stay disabled)
};

// A menu (top-level, sub-menu or free pop-up) that items can sit in.
struct TCommandMenu {
    QString Place;      // the path it sits in; empty: a free pop-up of the window
    int Position = 0;
    QString Name;       // objectName; the menu's own path is Place + "/" + Name
    QString Caption;
    bool FollowsOpen = false;   // the whole menu is enabled only while work is open
    bool Hidden = false;
};

// One item of a command: a menu entry, toolbar button or window shortcut.
struct TCommandItem {
    QString Place;
    int Position = 0;
    QString Name;       // objectName, unique in the window
    QString Caption;
    QKeySequence Shortcut = {};
    QString Hint = {};
    QIcon Icon = {};
    bool FollowsOpen = false;   // enabled only while work is open (toolbar buttons, match menu items)
    bool Hidden = false;
    QString Popup = {};         // a toolbar button: the free pop-up (by Name) on its arrow
};

// A menu, pop-up or shortcut item.
TCommandItem MenuItem(const QString& place, int position, const QString& name, const QString& caption,
                      bool followsOpen = false, const QKeySequence& shortcut = {});
// A toolbar button: its hint is its caption, it follows the open work.
TCommandItem ToolButton(const QString& place, int position, const QString& name, const QString& hint,
                        const QIcon& icon);

class TCommandRegistry {
public:
    struct TEntry {
        enum class TKind { Menu, Item, Separator } Kind;
        TCommandMenu Menu;
        TCommandItem Item;
        QString Command;   // Item: the command it runs
    };

    // A second command of the same name replaces the first.
    void AddCommand(const TCommand& command);
    void AddItem(const QString& command, const TCommandItem& item);
    // A top-level menu whose caption is already there (compared without
    // regard to case and hot-key marks) is not added twice; false then.
    bool AddMenu(const TCommandMenu& menu);
    void AddSeparator(const QString& place, int position);

    const TCommand* Command(const QString& name) const;
    // Every entry of a place in its order.
    QList<TEntry> EntriesOf(const QString& place) const;
    // The free pop-ups.
    QList<TCommandMenu> FreeMenus() const;
    const QList<TEntry>& Entries() const { return fEntries; }

    // The frame's action of an item, once it has built them.
    QAction* Action(const QString& itemName) const;
    void SetAction(const QString& itemName, QAction* action);

private:
    QList<TCommand> fCommands;
    QList<TEntry> fEntries;
    QList<QPair<QString, QAction*>> fActions;
};

// Captions are the same when they differ only in case and hot-key marks.
bool SameMenuCaption(const QString& a, const QString& b);

// A small picture with a text, for toolbar buttons that have no standard one.
QIcon CommandTextIcon(const QString& text, const QColor& colour);

// What a subsystem's commands may ask of the frame that runs them.
class TCommandFrame {
public:
    virtual ~TCommandFrame() = default;
    // The window that owns what a command opens.
    virtual QWidget* Window() = 0;
    virtual TCommandRegistry& Commands() = 0;
    // Runs a command by name as its items do.
    virtual void Execute(const QString& command) = 0;
    // Work is open (ZQ: a match is shown).
    virtual bool IsOpen() const = 0;
    // A field of the current row as the frame saved it before the command
    // (empty when there is none).
    virtual QString RowValue(const QString& field) const = 0;
    virtual void SavePosition() = 0;
    virtual void RestorePosition() = 0;
    // The list moves to its next row, after the last to the first.
    virtual void NextRowAround() = 0;
    // The items that follow the open work are disabled until ResumeOpenCommands.
    virtual void PauseOpenCommands() = 0;
    virtual void ResumeOpenCommands() = 0;
    // The list's type-ahead text is cleared.
    virtual void ClearSearch() = 0;
    // The list is read anew (after an import), or only its row count shown.
    virtual void ReopenList() = 0;
    virtual void ShowRowCount() = 0;
};
