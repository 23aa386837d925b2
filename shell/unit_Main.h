#pragma once
// The main window of ZQ: start-up and close, the shooter grid DBGrid_Naw2
// with its refresh and type-ahead timers, and every command of the window
// (main menu, toolbar "Taakbalk", the grid's pop-up PopUpDataGrid and the
// actions with their shortcuts).
//
// HOW A COMMAND IS WIRED
// Every command is one value of TMainCommand. Each menu item, toolbar button
// and shortcut is a QAction (objectName as in the window's design:
// "SBShooterDelete", "ShooterDumpResults", "mnuMatchOpen" ...) listed once in
// the item table of CreateCommands() in unit_Main.cpp, with the command it
// runs. What a command does is one member slot, bound to its command in
// BindCommands() (unit_Main.cpp), the one place to look:
//     Bind(TMainCommand::ShooterNew, &TMainForm::ShooterNewExecute);
// A command without a bound slot is a window that is not there yet: all its
// items stay disabled whatever happens. Binding the slot enables them (with
// the match commands when the command is one). Tests trigger an item by its
// objectName (FindAction).
//
// Match commands are enabled only while a match is shown
// (EnableMatchCommands / DisableMatchCommands). The shortcut actions stay
// enabled, as the window was designed, but do nothing while no match is shown.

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

enum class TMainCommand {
    // "Programma"
    ReaderSettings, ChoosePrinter, Quit,
    // "&Speciaal" (hidden)
    TargetSettings,
    // "&Wedstrijd" and the toolbar
    MatchOpen, MatchEdit, MatchDelete, MatchClose, Refresh,
    // the current shooter
    ShooterNew, ShooterEdit, ShooterCopy, ShooterDelete, ShooterPrint, YearResults, ScoreEdit, ScoreEditNext,
    ScoreEditNextOne, ExtraFixedLane, RemoveScores, ReaderOn, ReaderOff, EditCopy,
    // "Speciaal &Beheer"
    MaintClubNames, MaintRecompute, MaintDeleteVisible, MaintRebuild, MaintClearScores, MaintStartNumbers,
    // "&Uitslagen", "&Beeld", "&Verenigingen", "&Liga"
    ResultsOrder, ResultsPrint, Filter, Clubs, League,
    // "&Afdrukken"
    PrintStartNumber, PrintYearResults, PrintPersonal, PrintPersonalNormal, PrintFixedLane, PrintTeam,
    TeamOverview, SpecialTeams, VisibleStartNumbers, VisibleStartNumbersPictures, VisibleStartNumbersText,
    VisibleStartCards, Statistics, SeriesList,
    // "&Help"
    Help, About,
};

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

// A menu that another window brings into the main menu ("Importeren",
// "Exporteren"): its caption, its pop-up menu (its actions are shared, not
// copied) and what it wants to know of the grid.
struct TAddedMenuSource {
    QString Caption;
    std::function<QMenu*()> Popup;
    // Set by the main window: reopen the grid (after an import), save and
    // restore the grid position (around an export).
    std::function<void(std::function<void()> reopen, std::function<void()> save, std::function<void()> restore)>
        Connect;
};
// The windows that bring a menu register it before the main window starts.
void RegisterAddedMenu(const TAddedMenuSource& source);
QList<TAddedMenuSource>& AddedMenuSources();

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The match list in a mode (0 open, 1 edit, 2 delete) with the two
    // callbacks; tests replace it.
    using TMatchList = std::function<void(int Mode, std::function<void()> BeforeOpen, std::function<void()> AfterOpen)>;
    static void SetMatchListForTests(TMatchList list);
    // Opens the help file (with the keyword); false when nothing could show it.
    using THelpViewer = std::function<bool(const QString& file, const QString& keyword)>;
    static void SetHelpViewerForTests(THelpViewer viewer);
    // The program's arguments as start-up reads its switches (the program
    // first, as QCoreApplication::arguments gives them); empty: the real ones.
    static void SetArgumentsForTests(QStringList arguments);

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
    // Brings another window's pop-up menu into the main menu before "&Help",
    // unless a top-level item of that caption is there already.
    void AddMenu(const QString& caption, QMenu* popup);
    void ExecuteCommand(TMainCommand command);

    // The printer that start-up chose (empty: the system's default or none).
    QString PrinterName() const { return fPrinterName; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TCommandItem {
        QAction* Action;
        TMainCommand Command;
        bool MatchCommand;
    };

    void CreateGrid();
    void CreateCommands();
    void BindCommands();
    void Bind(TMainCommand command, void (TMainForm::*slot)());
    QAction* AddItem(const QString& objectName, const QString& caption, TMainCommand command, bool matchCommand,
                     const QKeySequence& shortcut = QKeySequence(), const QString& hint = QString());
    void UpdateCommandStates(bool matchShown);
    // Only the grid's designed columns, with their titles, order and widths,
    // whenever the list's fields change (a filter may join other tables).
    void ShowDesignedColumns();
    // The shooter list's filter takes the grid's sort column and direction
    // (the grid sorts the list itself), so the data module stores the sort shown.
    void TellListTheGridsSort();
    void FormClose();
    void ShowReaderButtons();
    // Runs a command on the current shooter between SaveGridPosition and RestoreGridPosition.
    // Runs a command between SaveGridPosition and RestoreGridPosition.
    void OnGrid(const std::function<void()>& work);
    void OnCurrentShooter(const std::function<void(const QString& licence, const QString& discipline)>& work);
    void RestoreGridPositionAfter(const std::function<void()>& work);
    void AskAndDeleteResults(const char* firstLine, MsgButton defaultButton, bool deleteShooter);
    void RunMaintenance(const QString& question, const QString& done,
                        const std::function<void(const QList<MainRules::TShooterKey>&)>& work);

    // The command slots (unit_Main.cpp, BindCommands).
    void MatchOpenExecute();
    void MatchEditExecute();
    void MatchDeleteExecute();
    void MatchCloseExecute();
    void QuitExecute();
    void ShooterNewExecute();
    void ShooterEditExecute();
    void ShooterCopyExecute();
    void FilterExecute();
    void ClubsExecute();
    void MaintRebuildExecute();
    void MaintStartNumbersExecute();
    void AboutExecute();
    void ShooterDeleteExecute();
    void RemoveScoresExecute();
    void YearResultsExecute();
    void ResultsOrderExecute();
    void ShooterPrintExecute();
    void PrintPersonalExecute();
    void PrintPersonalNormalExecute();
    void PrintTeamExecute();
    void ResultsPrintExecute();
    // The personal score form of the current shooter, with or without the shot pictures.
    void PrintPersonalForm(bool normal);
    void ChoosePrinterExecute();
    void VisibleStartCardsExecute();
    void EditCopyExecute();
    void ReaderOnExecute();
    void ReaderOffExecute();
    void ReaderSettingsExecute();
    void TargetSettingsExecute();
    void ScoreEditExecute();
    void ScoreEditNextExecute();
    void ScoreEditNextOneExecute();
    // The score entry of one shooter (the card of its discipline); true when closed with OK.
    bool OpenScoreEntry(const QString& licence, const QString& discipline, bool oneShot);
    // The edit-and-next loop over the visible shooters.
    void ScoreEntryLoop(bool oneShot);
    // Score entry switches on the match's card reader when it has one.
    void SwitchReaderOnForScoreEntry();
    void MaintClubNamesExecute();
    void MaintRecomputeExecute();
    void MaintDeleteVisibleExecute();
    void MaintClearScoresExecute();
    void HelpExecute();
    void ShowMatchList(int mode);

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

    QList<TCommandItem> fItems;
    QHash<int, void (TMainForm::*)()> fSlots;
    QList<QPointer<QMenu>> fAddedMenus;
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
