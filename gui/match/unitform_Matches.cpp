/*
 * Shows the matches found below a base folder as a list and runs the commands that open, make,
 * edit, copy or delete one. RefreshList scans into fScan, sorts it and, only when it differs from
 * fShown, copies it there and lets FillView rebuild the model. The title item of a row carries
 * that row's index in fShown, which is how SelectedItem gets from the selection to a match. The
 * match commands run through RunCommand, which holds the refresh timer meanwhile. Mode and events
 * must be set before the window is executed, as the first show event applies the mode, fills the
 * list and starts the timer.
 */
#include "gui/match/unitform_Matches.h"

#include "platform/ui/Help.h"
#include "core/model/unit_Wedstrijd.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unitform_AskForMatchBuildInfo.h"
#include "gui/match/unitform_CopyMatchInfo.h"
#include "gui/match/unitform_Match.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"
#include "platform/ui/Timer.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kRefreshInterval = 15000;   // ms
constexpr int kDefaultFileNameWidth = 150;
constexpr int kDateWidth = 160;
// Qt::UserRole itself holds the row's index in fShown, which changes with every sort. This second
// role, on the same title item, holds the file name, by which FillView finds the selected match
// again after a refill.
constexpr int kFileRole = Qt::UserRole + 1;
} // namespace

// ================================================================ TMatchListView

TMatchListView::TMatchListView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lvMatches"));
    fModel = new QStandardItemModel(0, 3, this);
    fModel->setHorizontalHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Bestandsnaam"), QStringLiteral("Datum")});
    fSelection = new QItemSelectionModel(fModel, this);

    fReport = new QTreeView(this);
    fReport->setObjectName(QStringLiteral("lvMatchesReport"));
    fReport->setModel(fModel);
    // Must follow setModel, which gives a view a new selection model of its own; in the other
    // order the two views would no longer share fSelection.
    fReport->setSelectionModel(fSelection);
    fReport->setRootIsDecorated(false);
    fReport->setUniformRowHeights(true);
    fReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    fReport->setSelectionMode(QAbstractItemView::SingleSelection);
    fReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fReport->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = fReport->header();
    // The title column takes the space left over. With the last section stretching as well, the
    // date column would not keep its width.
    header->setStretchLastSection(false);
    // A header sends sectionClicked only when its sections are clickable. The sorting itself is
    // done in TMatchList, not by the view.
    header->setSectionsClickable(true);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    header->resizeSection(1, kDefaultFileNameWidth);
    header->resizeSection(2, kDateWidth);

    fIcons = new QListView(this);
    fIcons->setObjectName(QStringLiteral("lvMatchesIcons"));
    fIcons->setModel(fModel);
    fIcons->setSelectionModel(fSelection);
    fIcons->setModelColumn(0);
    fIcons->setSelectionMode(QAbstractItemView::SingleSelection);
    fIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fIcons->setContextMenuPolicy(Qt::CustomContextMenu);
    fIcons->setResizeMode(QListView::Adjust);
    fIcons->setWordWrap(true);

    fStack = new QStackedWidget(this);
    fStack->addWidget(fIcons);
    fStack->addWidget(fReport);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fStack);

    // Both views report through the same signals, so the window need not know which one is in use.
    // The view is captured because the position of the menu request is relative to the viewport of
    // the view that sent it.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(fReport), static_cast<QAbstractItemView*>(fIcons)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (index.isValid()) emit RowActivated(index.row());
        });
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
            emit ContextMenuAt(view->viewport()->mapToGlobal(pos));
        });
    }
    connect(header, &QHeaderView::sectionClicked, this, &TMatchListView::HeaderClicked);
    connect(fSelection, &QItemSelectionModel::selectionChanged, this, &TMatchListView::SelectionChanged);
    // A stack starts on the widget added first, here the icon view, so the default style has to be
    // applied to bring the details view forward.
    SetViewStyle(vsReport);
}

// Three of the four styles share fIcons and differ only in icon size, flow and grid; details has a
// view of its own. A number outside 0 to 3 is ignored and the present style stays, which matters
// because the style is also restored from stored settings.
void TMatchListView::SetViewStyle(int style) {
    if (style < vsIcon || style > vsReport) return;
    fStyle = style;
    if (style == vsReport) {
        fStack->setCurrentWidget(fReport);
        return;
    }
    const int size = style == vsIcon ? 32 : 16;
    fIcons->setIconSize(QSize(size, size));
    // The layout properties are set again on each change, so nothing of the former style remains.
    // Example: vsList gives 16-pixel icons that run top to bottom and wrap into a next column,
    // while vsIcon gives 32-pixel icons that run left to right.
    fIcons->setViewMode(style == vsIcon ? QListView::IconMode : QListView::ListMode);
    fIcons->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    fIcons->setWrapping(true);
    // Static keeps the user from dragging icons to another place, which icon mode allows by
    // default.
    fIcons->setMovement(QListView::Static);
    // An invalid QSize means no grid: in the list style the items are laid out by their own size.
    fIcons->setGridSize(style == vsIcon ? QSize(120, 72) : style == vsSmallIcon ? QSize(180, 22) : QSize());
    fStack->setCurrentWidget(fIcons);
}

// selectedRows(0) gives the title index of rows that are selected over all their columns.
// Selection is single, so the first is the only one.
int TMatchListView::SelectedRow() const {
    const QModelIndexList rows = fSelection->selectedRows(0);
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the model clears the selection; FillView relies on this by passing -1 when the
// match selected before is gone.
void TMatchListView::SelectRow(int row) {
    if (row < 0 || row >= fModel->rowCount()) {
        fSelection->clearSelection();
        return;
    }
    const QModelIndex index = fModel->index(row, 0);
    // The Rows flag extends the selection to all columns; without it SelectedRow would not count
    // the row.
    fSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QWidget* TMatchListView::ActiveView() const { return fStack->currentWidget(); }

// ================================================================ TfrmMatches

TfrmMatches::TfrmMatches(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMatches"));
    setWindowTitle(QStringLiteral("Wedstrijden"));
    SetHelpKeyword(this, QStringLiteral("wedstrijden"));
    // The size for a first start; the stored placement is restored further down and so has the
    // last word.
    resize(720, 460);

    auto* header = new QLabel(QStringLiteral("Overzicht Wedstrijden"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    header->setFont(bold);

    auto* baseLabel = new QLabel(QStringLiteral("Basis map :"), this);
    fBaseDirectory = new QLineEdit(this);
    fBaseDirectory->setObjectName(QStringLiteral("deBaseDirectory"));
    baseLabel->setBuddy(fBaseDirectory);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("deBaseDirectoryButton"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(QStringLiteral("Basis map kiezen"));
    connect(browse, &QToolButton::clicked, this, &TfrmMatches::BrowseBaseDirectory);
    // editingFinished comes on Enter or when the focus leaves, so a half-typed folder is not
    // scanned at each key.
    connect(fBaseDirectory, &QLineEdit::editingFinished, this, &TfrmMatches::BaseDirectoryChanged);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(baseLabel);
    baseRow->addWidget(fBaseDirectory, 1);
    baseRow->addWidget(browse);

    fList = new TMatchListView(this);
    // The row number is dropped on purpose: the commands read the selection themselves, so that
    // menu and double-click take the same path.
    connect(fList, &TMatchListView::RowActivated, this, [this](int) { RowActivated(); });
    connect(fList, &TMatchListView::HeaderClicked, this, &TfrmMatches::SortOnColumn);
    connect(fList, &TMatchListView::ContextMenuAt, this, &TfrmMatches::ShowContextMenu);
    connect(fList, &TMatchListView::SelectionChanged, this, &TfrmMatches::UpdateCommands);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    fStatusCaption = new QLabel(QStringLiteral("Actieve wedstrijd : "), status);
    fStatusCaption->setObjectName(QStringLiteral("pnlActiveCaption"));
    fStatusMatch = new QLabel(status);
    fStatusMatch->setObjectName(QStringLiteral("pnlActiveMatch"));
    status->addWidget(fStatusCaption);
    status->addWidget(fStatusMatch, 1);

    // Has to run before the layout is made, which looks up the menu bar by its object name, and
    // before fStyles is used to check the current style.
    BuildMenus();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(findChild<QMenuBar*>(QStringLiteral("MainMenu")));
    layout->addWidget(header);
    layout->addLayout(baseRow);
    layout->addWidget(fList, 1);
    layout->addWidget(status);

    fRefreshTimer = new TTimer(this);
    fRefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    // Stays off until showEvent has filled the list for the first time.
    fRefreshTimer->SetEnabled(false);
    fRefreshTimer->SetInterval(kRefreshInterval);
    fRefreshTimer->SetOnTimer([this] { RefreshList(); });

    // shared by the programs: the base folder and the view survive a restart
    fStorage = new TFormStorage(this);
    fStorage->setObjectName(QStringLiteral("FormStorage"));
    AttachFormStorage(fStorage, TStoreScope::SharedWindow);
    // The stored properties are named by object name and property, so renaming lvMatches or
    // deBaseDirectory would lose the settings users already have. They must be listed before the
    // placement is restored.
    fStorage->StoredProps() << QStringLiteral("lvMatches.ViewStyle") << QStringLiteral("deBaseDirectory.text");
    fStorage->RestoreFormPlacement();
    bool ok = false;
    const int width = fStorage->StoredValue(QStringLiteral("FileNameWidth"), kDefaultFileNameWidth).toInt(&ok);
    // The column width is not a widget property, so it is stored by hand. A stored text that is no
    // number, or a width of 0, leaves the 150 pixels set by the list.
    if (ok && width > 0) fList->ReportView()->header()->resizeSection(1, width);
    // a first start: the base folder is made with the first match
    if (fBaseDirectory->text().trimmed().isEmpty())
        fBaseDirectory->setText(QDir::toNativeSeparators(DefaultBaseDirectory()));
    // The actions stand in the order of the style numbers, so the style serves as index.
    // setChecked does not send triggered, so the view is not switched a second time.
    if (QAction* style = fStyles->actions().value(fList->ViewStyle())) style->setChecked(true);
    UpdateCommands();
    UpdateStatusBar();
}

TfrmMatches::~TfrmMatches() {
    // the lists die before the child widgets; the folder edit's focus-out
    // while the window goes must not scan into them
    fBaseDirectory->disconnect(this);
    fRefreshTimer->SetEnabled(false);
    // A destructor is noexcept by default: an exception that left it would end the program.
    try {
        fStorage->SetStoredValue(QStringLiteral("FileNameWidth"), fList->ReportView()->header()->sectionSize(1));
        fStorage->SaveFormPlacement();
    } catch (...) {
        // a registry that cannot be written costs the stored layout only
    }
}

// The window owns the action, and menu bar, popup and list share the same object. Disabling or
// hiding it once therefore works everywhere.
QAction* TfrmMatches::MakeAction(const char* name, const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    return action;
}

void TfrmMatches::BuildMenus() {
    fOpen = MakeAction("miOpen", QStringLiteral("&Openen"));
    fNew = MakeAction("miNew", QStringLiteral("&Nieuw"));
    fNew->setShortcut(QKeySequence(Qt::Key_Insert));
    fEdit = MakeAction("miEdit", QStringLiteral("&Bewerken"));
    fCopy = MakeAction("miCopy", QStringLiteral("&Kopiëren"));
    fDelete = MakeAction("miDelete", QStringLiteral("&Verwijderen"));
    fDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    fResetDefault = MakeAction("miResetDefault", QStringLiteral("Standaard niets laden"));
    connect(fOpen, &QAction::triggered, this, [this] { RunCommand([this] { OpenClick(); }); });
    connect(fNew, &QAction::triggered, this, [this] { RunCommand([this] { NewClick(); }); });
    connect(fEdit, &QAction::triggered, this, [this] { RunCommand([this] { EditClick(); }); });
    connect(fCopy, &QAction::triggered, this, [this] { RunCommand([this] { CopyClick(); }); });
    connect(fDelete, &QAction::triggered, this, [this] { RunCommand([this] { DeleteClick(); }); });
    connect(fResetDefault, &QAction::triggered, this, [this] { RunCommand([this] { ResetDefaultClick(); }); });
    // Insert and Delete act on the list, not on the text of the folder edit
    for (QAction* action : {fNew, fDelete}) {
        // This context looks at the widgets the action was added to, so the action must also be
        // added to the list. The keys then work while the list or one of its views has the focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        fList->addAction(action);
    }

    fStyles = new QActionGroup(this);
    // The order must follow TMatchListView::Style, because the index in this table is passed to
    // SetViewStyle: the first entry is 0 (vsIcon), the last is 3 (vsReport).
    const QList<QPair<const char*, QString>> styles{{"miLargeIcons", QStringLiteral("&Grote pictogrammen")},
                                                   {"miSmallIcons", QStringLiteral("&Kleine pictogrammen")},
                                                   {"miList", QStringLiteral("&Lijst")},
                                                   {"miDetails", QStringLiteral("D&etails")}};
    for (int i = 0; i < styles.size(); ++i) {
        QAction* action = MakeAction(styles[i].first, styles[i].second);
        action->setCheckable(true);
        fStyles->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { fList->SetViewStyle(i); });
    }

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* match = bar->addMenu(QStringLiteral("&Wedstrijd"));
    match->setObjectName(QStringLiteral("mnuWedstrijd"));
    match->addActions({fOpen, fNew, fEdit, fCopy, fDelete});
    match->addSeparator();
    match->addAction(fResetDefault);
    QMenu* view = bar->addMenu(QStringLiteral("&Beeld"));
    view->setObjectName(QStringLiteral("mnuBeeld"));
    view->addActions(fStyles->actions());

    fPopup = new QMenu(this);
    fPopup->setObjectName(QStringLiteral("PopupMenu"));
    fPopup->addActions({fOpen, fNew, fEdit, fCopy, fDelete});
    fPopup->addSeparator();
    fPopup->addAction(fResetDefault);
    fPopup->addSeparator();
    fPopup->addActions(fStyles->actions());
}

// Any mode but 3 shows the full set; in mode 3 only Open and Copy remain of the match commands.
// What a double-click does is not set here: RowActivated reads fMode at that moment.
void TfrmMatches::SetMode(int mode) {
    fMode = mode;
    const bool full = mode != 3;
    for (QAction* action : {fNew, fEdit, fDelete, fResetDefault}) action->setVisible(full);
    UpdateCommands();
}

QString TfrmMatches::BaseDirectory() const { return fBaseDirectory->text(); }

void TfrmMatches::SetBaseDirectory(const QString& folder) {
    fBaseDirectory->setText(folder);
    // setText does not send editingFinished, so the scan has to be started by hand.
    BaseDirectoryChanged();
}

void TfrmMatches::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden window comes back; the first fill and the start of
    // the timer belong to the first one only.
    if (fShownOnce) return;
    fShownOnce = true;
    // The style may have been changed through its property since the constructor checked an entry.
    if (QAction* style = fStyles->actions().value(fList->ViewStyle())) style->setChecked(true);
    RunGuarded([this] { RefreshList(); });
    SetMode(fMode);
    fRefreshTimer->SetEnabled(true);
}

void TfrmMatches::BaseDirectoryChanged() {
    RunGuarded([this] { RefreshList(); });
}

void TfrmMatches::BrowseBaseDirectory() {
    const QString folder = Dialogs().GetExistingDirectory(QStringLiteral("Basis map"), BaseDirectory());
    // An empty answer means the user cancelled, and the present folder stays.
    if (!folder.isEmpty()) SetBaseDirectory(QDir::toNativeSeparators(folder));
}

void TfrmMatches::RefreshList() {
    ScanMatches(BaseDirectory(), fScan);
    // compared in the order shown, so an unchanged folder leaves the view
    // (and its selection) alone
    fScan.Sort(fSortKey);
    if (!fScan.Equals(fShown)) {
        // Has to come before FillView, which builds the rows and their indexes from fShown.
        fShown.Assign(fScan);
        FillView();
    }
    // Also when the list is unchanged: the text of the active match does not come from the scan.
    UpdateStatusBar();
}

void TfrmMatches::FillView() {
    QStandardItemModel* model = fList->Model();
    const int selectedRow = fList->SelectedRow();
    // Read before the rows are removed, and kept as a file name because row numbers shift.
    // Example: a match selected in row 2 moves to row 3 when a new title sorts before it, and the
    // selection follows it there.
    const QString selectedFile = selectedRow < 0 ? QString() : model->item(selectedRow, 0)->data(kFileRole).toString();
    model->removeRows(0, model->rowCount());
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    int reselect = -1;
    for (int i = 0; i < fShown.Count(); ++i) {
        const TMatchItem* item = fShown.Items(i);
        auto* title = new QStandardItem(icon, item->Titel());
        title->setData(i, Qt::UserRole);
        title->setData(item->FileName(), kFileRole);
        title->setToolTip(item->Titel());
        // the folder prefix is the same on every row: the match folder's name
        auto* file = new QStandardItem(MatchFileCaption(item->FileName()));
        file->setToolTip(QDir::toNativeSeparators(item->FileName()));
        // the match's date format, with the time of day on a 24-hour clock
        auto* date = new QStandardItem(rtl::DateToStr(item->FileDate()) + QLatin1Char(' ') +
                                       rtl::FormatDateTime(QStringLiteral("hh:nn:ss"), item->FileDate()));
        model->appendRow({title, file, date});
        if (item->FileName() == selectedFile) reselect = i;
    }
    fList->SelectRow(reselect);
    // the file names and dates fit, however narrow the stored width was
    QTreeView* report = fList->ReportView();
    // These columns grow but do not shrink. With a width of 150, contents of 200 give 200 and
    // contents of 90 put the 150 back. The destructor stores the grown width of column 1 for the
    // next start.
    for (int column : {1, 2}) {
        const int stored = report->header()->sectionSize(column);
        report->resizeColumnToContents(column);
        if (report->header()->sectionSize(column) < stored) report->header()->resizeSection(column, stored);
    }
    UpdateStatusBar();
    // Called directly as well, since a refill without a selected row need not send
    // SelectionChanged.
    UpdateCommands();
}

// The pointer belongs to fShown, so it must not be kept past a RefreshList, which may refill that
// list. An index outside fShown gives nullptr, as does no selection.
TMatchItem* TfrmMatches::SelectedItem() const {
    const int row = fList->SelectedRow();
    if (row < 0) return nullptr;
    const int index = fList->Model()->item(row, 0)->data(Qt::UserRole).toInt();
    return index >= 0 && index < fShown.Count() ? fShown.Items(index) : nullptr;
}

void TfrmMatches::UpdateStatusBar() { fStatusMatch->setText(ActiveMatchText()); }

void TfrmMatches::SortOnColumn(int column) {
    const TMatchSortKey key = column == 1 ? TMatchSortKey::FileName
                              : column == 2 ? TMatchSortKey::Date
                                            : TMatchSortKey::Titel;
    // A second click on the same column does nothing; the order is not reversed.
    if (key == fSortKey) return;
    fSortKey = key;
    // Sorts what is already shown, without a new scan. fSortKey is kept for the next scan, which
    // must use the same order for its comparison with fShown.
    fShown.Sort(fSortKey);
    FillView();
}

// New and "Standaard niets laden" work without a selected match and are therefore left out here.
void TfrmMatches::UpdateCommands() {
    const bool selected = fList->SelectedRow() >= 0;
    for (QAction* action : {fOpen, fEdit, fCopy, fDelete}) action->setEnabled(selected);
}

TMatchSettingsDialog TfrmMatches::SettingsDialog() {
    if (MatchSettingsDialog()) return MatchSettingsDialog();
    // The returned function captures the window as parent of the dialog, so it must not outlive
    // the window.
    return [this](TWedstrijd& match) { return TfrmMatch::Execute(match, this); };
}

void TfrmMatches::ShowContextMenu(const QPoint& globalPos) {
    UpdateCommands();
    fPopup->popup(globalPos);
}

// Modes 1 and 2 keep the window open after the command. The others, mode 3 included, open the
// match and close the window, whereas Open from the menu leaves it open.
void TfrmMatches::RowActivated() {
    switch (fMode) {
    case 1:
        RunCommand([this] { EditClick(); });
        break;
    case 2:
        RunCommand([this] { DeleteClick(); });
        break;
    default:
        RunCommand([this] { OpenClick(); });
        accept();
        break;
    }
}

// A command may show dialogs, whose event loop would let the timer fire. The scan could then
// refill fShown while the command still holds an item of it.
void TfrmMatches::RunCommand(const std::function<void()>& command) {
    // a scan never runs in the middle of a command
    fRefreshTimer->SetEnabled(false);
    RunGuarded(command);
    fRefreshTimer->SetEnabled(true);
}

void TfrmMatches::OpenClick() {
    const TMatchItem* item = SelectedItem();
    if (!item) return;
    OpenMatch(item->FileName(), fEvents);
    UpdateStatusBar();
}

void TfrmMatches::NewClick() {
    QString longText, shortText;
    // False means cancelled: nothing is made and the list stays as it is.
    if (!TfrmAskForMatchBuildInfo::Execute(BaseDirectory(), longText, shortText, this)) return;
    NewMatch(BaseDirectory(), longText, shortText, SettingsDialog(), fEvents);
    RefreshList();
}

void TfrmMatches::EditClick() {
    const TMatchItem* item = SelectedItem();
    if (!item) return;
    TWedstrijd match;
    match.LoadFromFile(item->FileName());
    // Cleared after loading, so that the flag tells afterwards only whether the settings dialog
    // changed something.
    match.SetIsModified(false);
    if (!SettingsDialog()(match)) return;
    // Confirming without changes skips the question and goes straight on to opening the match.
    // Answering no to the question ends the command: the match is neither saved nor opened.
    if (match.IsModified()) {
        if (MessageDlg(QStringLiteral("Waarschuwing"),
                       QStringLiteral("De wedstrijd instellingen zijn gewijzigd !\n\nWijzigingen opslaan ?"),
                       MsgIcon::Warning, mbYesNo) != ModalResult::Yes)
            return;
        match.SaveToFile(QString());
    }
    // The name is taken from the match and not from the list item, as the settings window may have
    // loaded or saved it under another name.
    OpenMatch(match.FileName(), fEvents);
    RefreshList();
}

void TfrmMatches::CopyClick() {
    const TMatchItem* item = SelectedItem();
    if (!item) return;
    // A copy of the name, so that nothing depends on the list item while the dialog runs.
    const QString source = item->FileName();
    QString longText, shortText;
    TCopyChoice choice;
    if (!TfrmCopyMatchInfo::Execute(BaseDirectory(), longText, shortText, choice, this)) return;
    CopyMatch(source, BaseDirectory(), longText, shortText, choice, fEvents);
    RefreshList();
}

void TfrmMatches::DeleteClick() {
    const TMatchItem* item = SelectedItem();
    if (!item) return;
    // An empty text means the match may be deleted. It is asked for first, so that the user does
    // not confirm a deletion that is then refused.
    const QString refusal = DeleteRefusal(*item);
    if (!refusal.isEmpty()) {
        MessageDlg(QStringLiteral("Informatie"), refusal, MsgIcon::Information);
        return;
    }
    if (MessageDlg(QStringLiteral("Bevestiging !"),
                   QStringLiteral("Weet u zeker dat deze gehele wedstrijd verwijderd moet worden\n\n"
                                  "Dit is dus inclusief alle wedstrijd-data en uitslagen"),
                   MsgIcon::Question, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    RemoveMatchFolders(item->FileName());
    RefreshList();
}

void TfrmMatches::ResetDefaultClick() {
    ResetDefaultMatch();
    UpdateStatusBar();
}

// ================================================================ ShowMatches

void ShowMatches(int Mode, TMatchEvent BeforeOpen, TMatchEvent AfterOpen, QWidget* parent) {
    TfrmMatches form(parent);
    // Mode and events go in before exec, which shows the window and returns only when it is
    // closed. The form lives on the stack, so its destructor stores the layout before this
    // function returns.
    form.SetMode(Mode);
    form.SetEvents(TMatchEvents{std::move(BeforeOpen), std::move(AfterOpen)});
    form.exec();
}
