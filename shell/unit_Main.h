#pragma once
// The main window of ZQ, the frame of the program: start-up and close, the
// shooter grid DBGrid_Naw2 with its refresh and type-ahead timers, and the
// frame of the commands: the main menu, the toolbar "Taakbalk", the grid's
// pop-up PopUpDataGrid, the window's shortcuts, the enabling of the match
// commands and the grid position around a command.
//
// HOW A COMMAND IS WIRED
// The commands are not written here. Each subsystem registers its own, with
// their items (caption, shortcut, hint, the named menu path they sit in) and
// what they run, from one function of its own: RegisterCaptureCommands
// (capture/unit_CaptureCommands.h), RegisterAdminCommands (admin/),
// RegisterResultsCommands (results/); the frame's own menus and commands are
// RegisterFrameCommands (shell/unit_MainCommands.h). The window builds its
// menus, toolbar, pop-ups and shortcuts from that registry
// (platform/ui/CommandRegistry.h) once, and runs a command by name through
// Execute, with what its TCommandUse asks: nothing while no match is shown,
// the grid position saved before and restored after. A command without a
// Run is a window that is not there yet: its items stay disabled. Tests
// trigger an item by its objectName (FindAction).
//
// Match commands are enabled only while a match is shown
// (EnableMatchCommands / DisableMatchCommands). The shortcut actions stay
// enabled, as the window was designed, but do nothing while no match is shown.

#include "platform/ui/CommandRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "shell/unit_MainRules.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class TTimer;

// ZQ's help file beside the program; its start-up installs the program-wide F1 with it.
inline constexpr const char* kZQHelpFile = "zequorix.chm";

// The grid of the main window: the sortable grid with its sort order as
// properties (kept by the window's form storage) and the hooks the window
// needs after the grid's own key and mouse handling.
class TShooterGrid : public TQXDBGrid {
    Q_OBJECT
    Q_PROPERTY(QString OrderBy READ StoredOrderBy WRITE SetStoredOrderBy)
    Q_PROPERTY(bool Ascending READ StoredAscending WRITE SetAscending)
public:
    explicit TShooterGrid(QWidget* parent = nullptr);

    // A stored order that names no column of the list sorts on its first column.
    void SetStoredOrderBy(const QString& value);
    // The order to store: the list's while it is open, else the last it had
    // (the window stores it after the match's list has gone).
    QString StoredOrderBy();
    bool StoredAscending();
    void RememberOrder();

    std::function<void(QKeyEvent*)> OnKeyPressed;   // after the grid's own handling
    std::function<void()> OnMouseAction;            // press, click, wheel

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QString fLastOrderBy;
    bool fLastAscending = true;
};

class TMainForm : public QMainWindow, public TCommandFrame {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The match list in a mode (0 open, 1 edit, 2 delete) with the two
    // callbacks; tests replace it.
    using TMatchList = std::function<void(int Mode, std::function<void()> BeforeOpen, std::function<void()> AfterOpen)>;
    static void SetMatchListForTests(TMatchList list);
    // The program's arguments as start-up reads its switches (the program
    // first, as QCoreApplication::arguments gives them); empty: the real ones.
    static void SetArgumentsForTests(QStringList arguments);
    // One more subsystem's registration after the real ones (a test's own commands).
    using TRegisterCommands = std::function<void(TCommandRegistry&, TCommandFrame&)>;
    static void SetExtraCommandsForTests(TRegisterCommands commands);

    // ------------------------------------------------------------ start-up (window events)
    void FormShow();
    void FirstShow();
    void StartUp();
    void LoadRefreshSettings();
    void RestorePrinter();
    // Before and after the match list changes the current match.
    void CloseMatchView();
    void ShowMatch();
    bool MatchShown() const;

    // ------------------------------------------------------------ grid
    TShooterGrid* Grid() const { return fGrid; }
    void SaveGridPosition();
    void RestoreGridPosition();
    void RestartRefreshTimer();
    void DataRefreshTimerTimer();
    void KeyTimerTimer();
    void sbRefreshClick();
    void ReopenGrid();
    void ShowShooterCount();
    void SetSearchText(const QString& text);
    QString SearchText() const { return fSearchText; }
    int RefreshTime() const { return fRefreshTime; }
    TTimer* DataRefreshTimer() const { return fDataRefreshTimer; }
    TTimer* KeyTimer() const { return fKeyTimer; }
    // The grid's key after its own handling: the type-ahead.
    void _DBGrid_Naw2KeyPress(QChar key);

    // ------------------------------------------------------------ commands
    void EnableMatchCommands();
    void DisableMatchCommands();
    // The item of that objectName (nullptr when there is none).
    QAction* FindAction(const QString& objectName) const;

    // TCommandFrame: what the subsystems' commands ask of the window.
    QWidget* Window() override { return this; }
    TCommandRegistry& Commands() override { return fRegistry; }
    void Execute(const QString& command) override;
    bool IsOpen() const override { return MatchShown(); }
    QString RowValue(const QString& field) const override;
    void SavePosition() override { SaveGridPosition(); }
    void RestorePosition() override { RestoreGridPosition(); }
    void NextRowAround() override;
    void PauseOpenCommands() override { DisableMatchCommands(); }
    void ResumeOpenCommands() override {
        if (MatchShown()) EnableMatchCommands();
    }
    void ClearSearch() override { SetSearchText(QString()); }
    void ReopenList() override { ReopenGrid(); }
    void ShowRowCount() override { ShowShooterCount(); }

    // The frame's own commands (shell/unit_MainCommands.cpp registers them).
    void ShowMatchList(int mode);
    void MatchCloseExecute();
    void ChoosePrinterExecute();

    // The printer that start-up chose (empty: the system's default or none).
    QString PrinterName() const { return fPrinterName; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateGrid();
    // Every subsystem registers its commands; then the window builds its items.
    void CreateCommands();
    void BuildPlace(const QString& place, QWidget* into);
    QAction* BuildItem(const TCommandRegistry::TEntry& entry);
    void UpdateCommandStates(bool matchShown);
    // Only the grid's designed columns, with their titles, order and widths,
    // whenever the list's fields change (a filter may join other tables).
    void ShowDesignedColumns();
    // The shooter list's filter takes the grid's sort column and direction
    // (the grid sorts the list itself), so the data module stores the sort shown.
    void TellListTheGridsSort();
    void FormClose();
    // Runs work between SaveGridPosition and RestoreGridPosition (restored also on failure).
    void RestoreGridPositionAfter(const std::function<void()>& work);

    TShooterGrid* fGrid = nullptr;
    QStatusBar* fStatusBar = nullptr;
    QLabel* fSearchPanel = nullptr;
    QLabel* fCountPanel = nullptr;
    QToolBar* fToolBar = nullptr;
    QMenu* fPopUpDataGrid = nullptr;
    QMenu* fHelpMenu = nullptr;
    TTimer* fDataRefreshTimer = nullptr;
    TTimer* fKeyTimer = nullptr;
    TFormStorage* fFormStorage = nullptr;

    TCommandRegistry fRegistry;
    struct TBuiltItem {
        QAction* Action;
        QString Command;
        bool FollowsOpen;
    };
    QList<TBuiltItem> fItems;
    QList<QPointer<QMenu>> fOpenMenus;   // whole menus that follow the match
    QHash<QString, QMenu*> fMenus;       // by path
    int fRefreshTime = 20000;
    QString fSearchText;
    QString fSavedLicNr, fSavedDiscipline, fSavedNaam, fSavedAchterNaam;
    bool fStarted = false;
    bool fFirstShowDone = false;
    bool fShowDone = false;
    bool fMatchShown = false;
    bool fClosed = false;
    QString fPrinterName;
    QStringList fShownFields;
};
