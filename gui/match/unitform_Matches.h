#pragma once
// The match list "Wedstrijden": the matches found below a base folder, and
// the commands that open, make, edit, copy and delete them. It is the only
// way the programs (all but Score) change their current match:
//
//   ShowMatches(0, [this] { CloseMatchView(); }, [this] { ShowMatch(); });
//
// BeforeOpen must release everything that uses the current match's tables and
// close the database; AfterOpen must open the new match's database and show
// it. Without them the list closes and opens the data module itself.
//
// Modes: 0 open, 1 edit, 2 delete (what a double-click does), 3 open only
// (no New, Edit, Delete and "Standaard niets laden").

#include "gui/match/unit_Matches.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStandardItemModel;
class QStackedWidget;
class QTreeView;
class QItemSelectionModel;
class TFormStorage;
class TTimer;

// Shows the match list modally and frees it afterwards.
void ShowMatches(int Mode, TMatchEvent BeforeOpen = {}, TMatchEvent AfterOpen = {}, QWidget* parent = nullptr);

// The list of matches in the four view styles of the old list view: large
// icons, small icons, list and details (report). One model and one selection
// serve all four, so switching keeps the selected row.
class TMatchListView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ViewStyle READ ViewStyle WRITE SetViewStyle)
public:
    enum Style { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };
    explicit TMatchListView(QWidget* parent = nullptr);

    int ViewStyle() const { return fStyle; }
    void SetViewStyle(int style);

    QStandardItemModel* Model() const { return fModel; }
    // -1 when no row is selected.
    int SelectedRow() const;
    void SelectRow(int row);
    // The view in use (the details view or the icon view).
    QWidget* ActiveView() const;
    QTreeView* ReportView() const { return fReport; }
    QListView* IconView() const { return fIcons; }

signals:
    void RowActivated(int row);
    void HeaderClicked(int column);
    void ContextMenuAt(const QPoint& globalPos);
    void SelectionChanged();

private:
    QStandardItemModel* fModel;
    QItemSelectionModel* fSelection;
    QStackedWidget* fStack;
    QTreeView* fReport;
    QListView* fIcons;
    int fStyle = vsReport;
};

class TfrmMatches : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMatches(QWidget* parent = nullptr);
    ~TfrmMatches() override;

    int Mode() const { return fMode; }
    void SetMode(int mode);
    void SetEvents(const TMatchEvents& events) { fEvents = events; }

    QString BaseDirectory() const;
    void SetBaseDirectory(const QString& folder);

    // Scans the base folder and refills the view when the matches differ
    // from those shown (so an unchanged list keeps its selection).
    void RefreshList();
    TMatchSortKey SortKey() const { return fSortKey; }
    const TMatchList& ShownList() const { return fShown; }
    // The item of the selected row (nullptr when none).
    TMatchItem* SelectedItem() const;

    // The commands (also from the menus).
    void OpenClick();
    void NewClick();
    void EditClick();
    void CopyClick();
    void DeleteClick();
    void ResetDefaultClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* MakeAction(const char* name, const QString& caption);
    void BuildMenus();
    void FillView();
    void UpdateStatusBar();
    void SortOnColumn(int column);
    void RowActivated();
    void ShowContextMenu(const QPoint& globalPos);
    void UpdateCommands();
    void BrowseBaseDirectory();
    void BaseDirectoryChanged();
    // The match settings window: the one installed (tests), else TfrmMatch.
    TMatchSettingsDialog SettingsDialog();
    // Runs a command with the refresh timer suspended, showing its errors.
    void RunCommand(const std::function<void()>& command);

    int fMode = 0;
    TMatchEvents fEvents;
    TMatchSortKey fSortKey = TMatchSortKey::Titel;
    TMatchList fScan;
    TMatchList fShown;
    QString fScannedBase;
    bool fShownOnce = false;

    QLineEdit* fBaseDirectory;
    TMatchListView* fList;
    QLabel* fStatusCaption;
    QLabel* fStatusMatch;
    QMenu* fPopup;
    QAction* fOpen;
    QAction* fNew;
    QAction* fEdit;
    QAction* fCopy;
    QAction* fDelete;
    QAction* fResetDefault;
    QActionGroup* fStyles;
    TTimer* fRefreshTimer;
    TFormStorage* fStorage;
};
