/*
 * Runs the main window: the grid with the shooters of the open match, and the menus, toolbar,
 * status bar and timers around it. The constructor builds widgets and commands; the first
 * showEvent runs StartUp, which creates the shared data objects, and FirstShow follows once the
 * event loop is free. Menu and toolbar actions go through Execute, which checks that a match is
 * shown and, for commands tied to a row, puts SaveGridPosition and RestoreGridPosition around the
 * work. ShowMatch and CloseMatchView switch the grid, the commands and fMatchShown together.
 * FormClose stores what must be kept before it frees the shared objects, so its order matters.
 */
#include "shell/unit_Main.h"

#include "admin/unit_AdminCommands.h"
#include "capture/unit_CaptureCommands.h"
#include "results/unit_ResultsCommands.h"
#include "shell/unit_MainCommands.h"

#include "admin/unit_PrintStartkaart.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/model/unit_ZQStore.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "gui/match/unitform_Matches.h"
#include "platform/db/DbDataSetModel.h"
#include "platform/db/DbQuery.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Help.h"
#include "platform/interact/EventLoop.h"
#include "platform/ui/Timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds the program path, the version and the first-run mark that FirstShow handles. The grid's
// layout is kept under a different key, set in CreateGrid.
const QString kProgramKey = QStringLiteral("SOFTWARE\\Quenvix\\Zequor");
const QString kWindowHelpKeyword = QStringLiteral("hoofdscherm");

// This and the two functions below keep their value in a local static, which is created at first
// use and so does not depend on the order in which globals are set up. An empty value means that
// the program's normal behaviour applies.
TMainForm::TMatchList& MatchListOverride() {
    static TMainForm::TMatchList list;
    return list;
}

TMainForm::TRegisterCommands& ExtraCommandsOverride() {
    static TMainForm::TRegisterCommands commands;
    return commands;
}

// The first entry must be the program name, as in QApplication::arguments(), because FormShow
// skips it.
QStringList& ArgumentsOverride() {
    static QStringList arguments;
    return arguments;
}

// The grid's columns in their first order: field, title, right-aligned, width (0: default).
struct TInitialColumn {
    const char* Field;
    const char* Title;
    bool Right;
    int Width;
};
// The order of the rows is the order of the columns on the screen. ShowDesignedColumns hides a
// field that is not listed here, so a new field needs a row in this table before it becomes
// visible.
const TInitialColumn kInitialColumns[] = {
    {"LicNr", "Licentie", true, 0},        {"Discipline", "Discipline", false, 53},
    {"AchterNaam", "Achternaam", false, 73}, {"Naam", "Voornaam", false, 71},
    {"VerCode", "Code", true, 37},         {"VerNaam", "Vereniging", false, 165},
    {"Adres", "Adres", false, 104},        {"PostCode", "Postcode", false, 53},
    {"Plaats", "Plaats", false, 71},       {"TelNr", "Tel.", false, 73},
    {"GebDatum", "GebDatum", false, 0},    {"BankRekNr", "BankRekNr", false, 0},
    {"Regio", "Regio", false, 0},          {"District", "District", false, 0},
    {"Opm", "Opmerking", false, 0},        {"INetSite", "Internetadres", false, 0},
    {"EMail", "e-mail", false, 0},         {"InvDatum", "Invoer datum", false, 0},
    {"Totaal", "Totaal", false, 0},        {"Totaal_1", "Totaal (2)", false, 0},
    {"SerieNr", "Serie", false, 0},        {"BaanNr", "Baan", false, 0},
    {"RugNr", "Rugnr.", false, 0},         {"KlPers", "Klasse", false, 0},
};

// Null means that the field is not one of the grid's own columns. The result points into the
// constant table and stays valid.
const TInitialColumn* InitialColumn(const QString& field) {
    for (const TInitialColumn& c : kInitialColumns)
        if (field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Draws the grid's cells: licence and club code right-aligned, and a birth
// date of 0 or less (no date) not at all, so the cell looks empty also on
// the selected row.
class TShooterGridDelegate : public TQXDBGridDelegate {
public:
    explicit TShooterGridDelegate(TShooterGrid* grid) : TQXDBGridDelegate(grid), fGrid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills in the text and the alignment from the model, so the changes below
        // must come after it or they would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        TField* field = fGrid->DataModel()->ColumnField(index.column());
        if (!field) return;
        const TInitialColumn* column = InitialColumn(field->FieldName());
        if (column && column->Right) option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        if (field->FieldName().compare(QLatin1String("GebDatum"), Qt::CaseInsensitive) == 0) {
            if (GebDatumEmpty(field, index.row())) option->text.clear();
        }
    }

private:
    // Reads the value of the row being painted straight from the query, without moving the current
    // record. When the grid has no TQuery the text stays as it is.
    bool GebDatumEmpty(TField* field, int row) const {
        auto* query = qobject_cast<TQuery*>(fGrid->DataSet());
        if (!query) return false;
        const QVariant v = query->RowValue(row, field->Index());
        if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return true;
        // Only the date part counts: "1980-05-17T00:00:00" is cut to "1980-05-17". Text that is
        // not an ISO date is treated as no date.
        const QDate date = QDate::fromString(v.toString().left(10), Qt::ISODate);
        // day 0 is 30-12-1899; anything on or before it is "no date"
        return !date.isValid() || date <= QDate(1899, 12, 30);
    }
    TShooterGrid* fGrid;
};

// Keeps a data set's views from repainting while a scope works on it.
class TControlsOff {
public:
    // The data set must not be null and must outlive the scope. The destructor switches the views
    // on again after an early return or an exception too. It cannot be copied, since a copy would
    // enable the controls twice.
    explicit TControlsOff(TDataSet* dataSet) : fDataSet(dataSet) { fDataSet->DisableControls(); }
    ~TControlsOff() { fDataSet->EnableControls(); }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    TDataSet* fDataSet;
};

} // namespace

// ================================================================ TShooterGrid

TShooterGrid::TShooterGrid(QWidget* parent) : TQXDBGrid(parent) {}

// Applies a stored sort column to an open list and does nothing while the list is closed. A name
// that the list no longer has falls back to the first field.
void TShooterGrid::SetStoredOrderBy(const QString& value) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->FieldCount() == 0) return;
    try {
        const QString column = ds->FindField(value.trimmed()) ? value.trimmed() : ds->Fields(0).FieldName();
        // the grid's SetOrderBy reverses the direction on the column it already
        // sorts on; a restored order must leave such a list as it is
        if (column.compare(OrderBy(), Qt::CaseInsensitive) == 0) return;
        SetOrderBy(column);
    } catch (const Exception&) {
        // a stored order never stops the window
    }
}

// Copies the sort order while the list is still open. Once it is closed or detached the last copy
// stays, so StoredOrderBy and StoredAscending can still answer when the window's settings are
// saved later.
void TShooterGrid::RememberOrder() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    fLastOrderBy = OrderBy();
    fLastAscending = Ascending();
}

QString TShooterGrid::StoredOrderBy() {
    RememberOrder();
    return fLastOrderBy;
}

bool TShooterGrid::StoredAscending() {
    RememberOrder();
    return fLastAscending;
}

void TShooterGrid::keyPressEvent(QKeyEvent* event) {
    // The grid handles the key first, so the callback sees the row that the key has moved to.
    TQXDBGrid::keyPressEvent(event);
    if (OnKeyPressed) OnKeyPressed(event);
}

void TShooterGrid::mousePressEvent(QMouseEvent* event) {
    // As with keys, the grid does its own work first; the callback then only has to report that
    // the user is active. The wheel is handled the same way.
    TQXDBGrid::mousePressEvent(event);
    if (OnMouseAction) OnMouseAction();
}

void TShooterGrid::wheelEvent(QWheelEvent* event) {
    TQXDBGrid::wheelEvent(event);
    if (OnMouseAction) OnMouseAction();
}

// ================================================================ TMainForm

void TMainForm::SetMatchListForTests(TMatchList list) { MatchListOverride() = std::move(list); }
void TMainForm::SetArgumentsForTests(QStringList arguments) { ArgumentsOverride() = std::move(arguments); }
// Must be called before a TMainForm is made, because CreateCommands reads it from the constructor.
// The match list and the arguments are read later and can be set up to their first use.
void TMainForm::SetExtraCommandsForTests(TRegisterCommands commands) { ExtraCommandsOverride() = std::move(commands); }

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    // FormCreate
    setObjectName(QStringLiteral("MainForm"));
    SetHelpKeyword(this, kWindowHelpKeyword);
    // Before a match is open the caption is the program's own name.
    setWindowTitle(QStringLiteral("Zequorix"));
    resize(1024, 700);

    fFormStorage = new TFormStorage(this);
    fFormStorage->setObjectName(QStringLiteral("FormStorage"));
    // The part before the dot is the object name that CreateGrid gives the grid; the two must stay
    // the same.
    fFormStorage->StoredProps() << QStringLiteral("DBGrid_Naw2.OrderBy") << QStringLiteral("DBGrid_Naw2.Ascending");
    AttachFormStorage(fFormStorage);

    fDataRefreshTimer = new TTimer(this);
    fDataRefreshTimer->setObjectName(QStringLiteral("DataRefreshTimer"));
    // Both timers start switched off. The refresh timer runs only through RestartRefreshTimer,
    // which wants a shown match; the key timer is started by a type-ahead key.
    fDataRefreshTimer->SetEnabled(false);
    fDataRefreshTimer->SetInterval(fRefreshTime);
    fDataRefreshTimer->SetOnTimer([this] { DataRefreshTimerTimer(); });
    fKeyTimer = new TTimer(this);
    fKeyTimer->setObjectName(QStringLiteral("KeyTimer"));
    fKeyTimer->SetEnabled(false);
    fKeyTimer->SetInterval(4000);
    fKeyTimer->SetOnTimer([this] { KeyTimerTimer(); });

    CreateGrid();
    CreateCommands();
    // Comes last because it walks through the actions and menus that CreateCommands has built.
    UpdateCommandStates(false);
}

TMainForm::~TMainForm() {
    try {
        // For a window that is destroyed without a close event. A window that was never shown has
        // not run StartUp, so there is nothing for it to store or free.
        if (!fClosed && fShowDone) FormClose();
    } catch (...) {
        // a destructor never throws
    }
}

void TMainForm::CreateGrid() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    fGrid = new TShooterGrid(central);
    fGrid->setObjectName(QStringLiteral("DBGrid_Naw2"));
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setShowGrid(true);
    fGrid->verticalHeader()->setDefaultSectionSize(17);
    fGrid->verticalHeader()->setMinimumSectionSize(17);
    fGrid->horizontalHeader()->setFixedHeight(19);
    fGrid->horizontalHeader()->setSectionsMovable(true);
    fGrid->SetRegRootKey(QStringLiteral("SOFTWARE\\Zequor\\frmMain"));
    fGrid->SetRegSection(QStringLiteral("dbGrid"));
    // A licence number can occur with several disciplines, so both fields together find a row.
    // RestoreGridPosition searches on the same pair.
    fGrid->SetLocateFields(QStringLiteral("LicNr;Discipline"));
    fGrid->setItemDelegate(new TShooterGridDelegate(fGrid));
    fGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, not those of the whole grid with its headers.
    // The menu itself is made later, in CreateCommands, and is looked up only at the moment of the
    // click.
    connect(fGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { fPopUpDataGrid->popup(fGrid->viewport()->mapToGlobal(pos)); });
    // Arrow keys only put off the next refresh. A key that yields one character goes to the
    // type-ahead, which includes control characters such as Escape; Return and Enter are passed on
    // as character 13 when they bring no text of their own.
    fGrid->OnKeyPressed = [this](QKeyEvent* event) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            RestartRefreshTimer();
            return;
        default:
            break;
        }
        const QString text = event->text();
        if (text.size() == 1) _DBGrid_Naw2KeyPress(text.at(0));
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) _DBGrid_Naw2KeyPress(QChar(13));
    };
    fGrid->OnMouseAction = [this] { RestartRefreshTimer(); };
    fGrid->SetOnDblClick([this](TQXDBGrid*) { Execute(QStringLiteral("ShooterEdit")); });
    // after the grid's own re-sort: the type-ahead searches the column just chosen
    connect(fGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
        // Text typed for the previous column means nothing in the new one, so the search starts
        // afresh.
        SetSearchText(QString());
        TellListTheGridsSort();
    });
    layout->addWidget(fGrid);
    // Stays hidden until ShowMatch has opened a match.
    fGrid->hide();
    setCentralWidget(central);

    fStatusBar = new QStatusBar(this);
    fStatusBar->setObjectName(QStringLiteral("StatusBar1"));
    fSearchPanel = new QLabel(fStatusBar);
    fSearchPanel->setObjectName(QStringLiteral("StatusPanel0"));
    fSearchPanel->setFixedWidth(150);
    fCountPanel = new QLabel(fStatusBar);
    fCountPanel->setObjectName(QStringLiteral("StatusPanel1"));
    fCountPanel->setFixedWidth(350);
    fStatusBar->addWidget(fSearchPanel);
    fStatusBar->addWidget(fCountPanel);
    setStatusBar(fStatusBar);
}

// ------------------------------------------------------------------ commands

void TMainForm::CreateCommands() {
    // Works in two steps: the subsystems first fill the registry, then the menus are built from
    // it. An entry names its place: the menu bar, the toolbar, a free pop-up, a path to a
    // sub-menu, or nothing for the window itself.
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    fToolBar = addToolBar(QStringLiteral("Taakbalk"));
    fToolBar->setObjectName(QStringLiteral("Taakbalk"));
    fToolBar->setMovable(false);
    fToolBar->setIconSize(QSize(24, 24));

    // The frame's own menus and commands first, then each subsystem's; one
    // that fails to register leaves the program without its items only.
    const std::function<void(TCommandRegistry&, TCommandFrame&)> subsystems[] = {
        &RegisterCaptureCommands, &RegisterAdminCommands, &RegisterResultsCommands, ExtraCommandsOverride()};
    RegisterFrameCommands(fRegistry, *this);
    auto failed = [](const QString& why) {
        QString text = QStringLiteral("Fout tijdens toevoegen menu-items");
        if (!why.isEmpty()) text += QStringLiteral("\n") + why;
        MessageDlg(QStringLiteral("Fout"), text, MsgIcon::Error);
    };
    for (const auto& subsystem : subsystems) {
        // The extra registration is an empty function unless one was set, and calling an empty
        // std::function throws.
        if (!subsystem) continue;
        try {
            subsystem(fRegistry, *this);
        } catch (...) {
            failed(CurrentErrorText());
        }
    }

    // the free pop-ups first: toolbar buttons carry them
    for (const TCommandMenu& m : fRegistry.FreeMenus()) {
        auto* menu = new QMenu(m.Caption, this);
        menu->setObjectName(m.Name);
        // A free menu is stored under its bare name and a sub-menu under its path; toolbar buttons
        // look up their pop-up by the bare name.
        fMenus.insert(m.Name, menu);
        BuildPlace(m.Name, menu);
    }
    fPopUpDataGrid = fMenus.value(QStringLiteral("PopUpDataGrid"));
    BuildPlace(QStringLiteral("MainMenu1"), menuBar());
    BuildPlace(QStringLiteral("Taakbalk"), fToolBar);
    // Entries without a place become actions of the window itself: they appear in no menu, but
    // their shortcuts work.
    BuildPlace(QString(), this);
    // an item for a menu that no one made is left out, and said
    QStringList lost;
    // Runs after the building, when fMenus holds all menus that were made. An item placed in
    // "MainMenu1/mnuHelp" is known only if that sub-menu was really built. The missing ones are
    // gathered into one message.
    for (const TCommandRegistry::TEntry& e : fRegistry.Entries()) {
        const bool menu = e.Kind == TCommandRegistry::TEntry::TKind::Menu;
        const QString& place = menu ? e.Menu.Place : e.Item.Place;
        const bool known = place.isEmpty() || place == QLatin1String("MainMenu1") ||
                           place == QLatin1String("Taakbalk") || fMenus.contains(place);
        if (!known)
            lost << QStringLiteral("Het menu \"%1\" bestaat niet (voor \"%2\").")
                        .arg(place, menu ? e.Menu.Name : e.Item.Name);
    }
    if (!lost.isEmpty()) failed(lost.join(QLatin1Char('\n')));
}

QAction* TMainForm::BuildItem(const TCommandRegistry::TEntry& entry) {
    const TCommandItem& item = entry.Item;
    auto* action = new QAction(item.Caption, this);
    action->setObjectName(item.Name);
    if (!item.Shortcut.isEmpty()) action->setShortcut(item.Shortcut);
    if (!item.Hint.isEmpty()) {
        action->setToolTip(item.Hint);
        action->setStatusTip(item.Hint);
    }
    if (!item.Icon.isNull()) action->setIcon(item.Icon);
    if (item.Hidden) action->setVisible(false);
    // The action keeps the command's name, not the command itself. It is looked up at each click,
    // so a command that is registered again later takes effect without rebuilding the menu.
    const QString command = entry.Command;
    connect(action, &QAction::triggered, this, [this, command] { Execute(command); });
    // UpdateCommandStates goes through this list, while FindAction uses the registry; an action
    // must be in both.
    fItems.append({action, command, item.FollowsOpen});
    fRegistry.SetAction(item.Name, action);
    return action;
}

// Builds the entries of a place into its menu, bar or the window itself,
// and the sub-menus below it.
void TMainForm::BuildPlace(const QString& place, QWidget* into) {
    // Calls itself for each sub-menu, with the path as the new place. A sub-menu of the menu bar
    // called mnuHelp gets the path "MainMenu1/mnuHelp", so equal names in different places do not
    // collide.
    for (const TCommandRegistry::TEntry& e : fRegistry.EntriesOf(place)) {
        switch (e.Kind) {
        case TCommandRegistry::TEntry::TKind::Separator:
            // Only menus and toolbars take a separator; anywhere else the entry is passed over.
            if (auto* m = qobject_cast<QMenu*>(into)) m->addSeparator();
            else if (auto* t = qobject_cast<QToolBar*>(into)) t->addSeparator();
            break;
        case TCommandRegistry::TEntry::TKind::Menu: {
            auto* sub = new QMenu(e.Menu.Caption, into);
            sub->setObjectName(e.Menu.Name);
            sub->menuAction()->setObjectName(e.Menu.Name + QStringLiteral("Item"));
            if (auto* bar = qobject_cast<QMenuBar*>(into)) bar->addMenu(sub);
            else if (auto* m = qobject_cast<QMenu*>(into)) m->addMenu(sub);
            const QString path = place + QLatin1Char('/') + e.Menu.Name;
            fMenus.insert(path, sub);
            // These menus are switched on and off as a whole with the match, on top of the state
            // of their items.
            if (e.Menu.FollowsOpen) fOpenMenus.append(sub);
            if (e.Menu.Hidden) sub->menuAction()->setVisible(false);
            if (e.Menu.Name == QLatin1String("mnuHelp")) fHelpMenu = sub;
            BuildPlace(path, sub);
            break;
        }
        case TCommandRegistry::TEntry::TKind::Item: {
            QAction* action = BuildItem(e);
            into->addAction(action);
            if (auto* t = qobject_cast<QToolBar*>(into)) {
                // The toolbar makes its button when the action is added, so it can be asked for
                // only after addAction.
                QWidget* w = t->widgetForAction(action);
                if (w) w->setObjectName(e.Item.Name + QStringLiteral("Button"));
                // the menu on the button, not on the action: an action with a
                // menu follows its menu's enabled state instead of its command's
                auto* b = qobject_cast<QToolButton*>(w);
                if (b && !e.Item.Popup.isEmpty()) {
                    // The pop-up must exist by now, which is why CreateCommands builds the free
                    // menus before the toolbar. An unknown name gives a null menu.
                    b->setMenu(fMenus.value(e.Item.Popup));
                    b->setPopupMode(QToolButton::MenuButtonPopup);
                }
            }
            break;
        }
        }
    }
}

void TMainForm::Execute(const QString& name) {
    // An unknown name, or a command that has no function bound to it, does nothing and gives no
    // message.
    const TCommand* command = fRegistry.Command(name);
    if (!command || !command->Run) return;
    const TCommand run = *command;   // a command may register again while it runs
    RunGuarded([&] {
        switch (run.Use) {
        case TCommandUse::Always:
            run.Run();
            return;
        case TCommandUse::WhileOpen:
            if (MatchShown() && Schutter) run.Run();
            return;
        case TCommandUse::AroundPosition:
        case TCommandUse::OnCurrentRow:
            // Tested before the position is saved, because SaveGridPosition switches the grid's
            // updates off and only RestoreGridPosition switches them on again.
            if (!MatchShown() || !Schutter) return;
            SaveGridPosition();
            RestoreGridPositionAfter([&] {
                // A command for the current row is skipped when no licence number was saved, for
                // example with an empty list. The restore still follows, to balance the save.
                if (run.Use == TCommandUse::AroundPosition || !fSavedLicNr.isEmpty()) run.Run();
            });
            return;
        }
    });
}

// Answers from the copies made by SaveGridPosition, so a running command keeps getting the row it
// started on, even after it has moved through the list. Names must match exactly; other fields
// give an empty string.
QString TMainForm::RowValue(const QString& field) const {
    if (field == QLatin1String("LicNr")) return fSavedLicNr;
    if (field == QLatin1String("Discipline")) return fSavedDiscipline;
    if (field == QLatin1String("Naam")) return fSavedNaam;
    if (field == QLatin1String("AchterNaam")) return fSavedAchterNaam;
    return QString();
}

void TMainForm::NextRowAround() {
    if (!dmBasis) return;
    TQuery* q = dmBasis->QNAW2;
    // Goes round the list: after the last row comes the first, so in a list of three the step from
    // row 3 leads to row 1.
    q->Next();
    if (q->Eof()) q->First();
}

QAction* TMainForm::FindAction(const QString& objectName) const { return fRegistry.Action(objectName); }

void TMainForm::UpdateCommandStates(bool matchShown) {
    // An action without a bound command is off whatever the match state. One that does not follow
    // the match is on, and the others follow matchShown, except for the two named below.
    for (const TBuiltItem& item : fItems) {
        const TCommand* command = fRegistry.Command(item.Command);
        const bool bound = command && command->Run;
        const QString name = item.Action->objectName();
        const bool openClose = name == QLatin1String("SBMatchOpen") || name == QLatin1String("SBMatchClose");
        if (!bound)
            item.Action->setEnabled(false);
        else if (!item.FollowsOpen)
            item.Action->setEnabled(true);
        else if (matchShown || !openClose)
            item.Action->setEnabled(matchShown);
        // disabling leaves "Open wedstrijd" and "Sluit wedstrijd" as they are
    }
    // a menu's own enabled state wins over its action's when the bar is
    // shown: both are set
    for (const QPointer<QMenu>& m : fOpenMenus) {
        // The list holds guarded pointers, so a menu that was deleted in the meantime reads as
        // null and is skipped.
        if (!m) continue;
        m->setEnabled(matchShown);
        m->menuAction()->setEnabled(matchShown);
    }
}

void TMainForm::EnableMatchCommands() { UpdateCommandStates(true); }
void TMainForm::DisableMatchCommands() { UpdateCommandStates(false); }

// ------------------------------------------------------------------ start-up

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again, for instance after the window was hidden; the start-up must run for
    // the first one only.
    if (fShowDone) return;
    fShowDone = true;
    FormShow();
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Painting, activation and the zero timer set in FormShow can each lead to FirstShow. The
    // first to come clears fStarted, so the others do nothing.
    if (!fStarted) return;
    fStarted = false;
    // the first show may open a modal window: not from inside a paint
    QTimer::singleShot(0, this, [this] { FirstShow(); });
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && fStarted) {
        fStarted = false;
        QTimer::singleShot(0, this, [this] { FirstShow(); });
    }
}

void TMainForm::FormShow() {
    const QStringList arguments =
        ArgumentsOverride().isEmpty() ? QApplication::arguments() : ArgumentsOverride();
    MainRules::HandleSwitches(MainRules::CommandLineSwitches(arguments.mid(1)));
    // StartUp can process pending events while it reopens a match. With the window disabled, a
    // click or key cannot start a command on half-made data.
    setEnabled(false);
    try {
        StartUp();
    } catch (...) {
        HandleCurrentException();
    }
    setEnabled(true);
    // Set only now, so a paint or activation during StartUp does not bring on FirstShow too early.
    fStarted = true;
    // a window that is never painted nor activated (no screen) still gets its first show
    QTimer::singleShot(0, this, [this] {
        if (!fStarted) return;
        fStarted = false;
        FirstShow();
    });
}

// The data module and the grid's link to it come first, then the shooter and the match, and then
// the parts that need a loaded match. An error in opening the match or the results is reported on
// the spot, and the later steps still run.
void TMainForm::StartUp() {
    // 1. the import and export menus are registered by their subsystems
    //    with the other commands (CreateCommands)
    // 2.
    LoadRefreshSettings();
    // 3. - 6.
    TdmBasis::CreateGlobalDmBasis();
    fGrid->SetDataSet(dmBasis->QNAW2);
    // the grid shows its own columns, also when a filter joins other tables
    // into the list (after the grid's model has taken the new fields)
    connect(dmBasis->QNAW2, &TDataSet::DataChanged, this, &TMainForm::ShowDesignedColumns);
    CreateGlobalSchutter();
    TWedstrijd* match = nullptr;
    try {
        match = &TWedstrijd::OpenCurrent(QString());
    } catch (...) {
        HandleCurrentException();
        // Opening may have failed after a match object was made; that one is used if it exists. It
        // can be null, so the code below tests for that.
        match = TWedstrijd::Current();
    }
    try {
        CreateGlobalUitslagen();
    } catch (...) {
        HandleCurrentException();
    }
    // 7.
    fGrid->hide();
    DisableMatchCommands();
    const bool loaded = match && match->FileLoaded();
    // DisableMatchCommands leaves these two actions as they are, so without a loaded match they
    // must be switched off here.
    if (!loaded)
        for (const char* name : {"SBMatchOpen", "SBMatchClose"})
            if (QAction* a = FindAction(QString::fromLatin1(name))) a->setEnabled(false);
    // 8. only for a loaded match: without one the folders would follow from
    //    the folder the program was started from, and the data module would
    //    make a "Data" folder there; the match list passes them when a match opens
    if (loaded) {
        dmBasis->SetDataDirectory(match->GetDataDir());
        dmBasis->SetNetFileDirectory(match->GetNetFileDir());
        dmBasis->SetTempDirectory(match->GetTempDir());
        dmBasis->SetUserName(match->DB().UserName());
    }
    // 9.
    if (loaded) {
        TUitslagen* results = GlobalUitslagen();
        const QString zqr = match->GetMatchDir() + QStringLiteral("Config/default.zqr");
        // The match's default order is read only when no results order is loaded yet, so one that
        // is already there is not replaced.
        if (results && !results->FileLoaded() && QFileInfo::exists(zqr)) {
            try {
                results->LoadFromFile(zqr);
            } catch (...) {
                HandleCurrentException();
            }
        }
        // A loaded match is shown right away only if it was still open when the program last
        // ended; otherwise the window stays empty until the user opens one.
        if (dmBasis->WasOpenAtExit()) {
            ShowMatch();
            ProcessMessages();
        }
    }
    // 10.
    RestorePrinter();
}

void TMainForm::LoadRefreshSettings() {
    QString error;
    fRefreshTime = MainRules::LoadRefreshSettings(rtl::ProgramIniFile(), &error);
    // Sets the interval but does not start the timer. A settings error leads to a warning, after
    // which the program goes on with the value it was given.
    fDataRefreshTimer->SetInterval(fRefreshTime);
    if (!error.isEmpty())
        MessageDlg(QStringLiteral("Waarschuwing"),
                   QStringLiteral("Het instellingenbestand kon niet worden gelezen of geschreven; het programma "
                                  "start met de standaardinstellingen.\n\n") +
                       error,
                   MsgIcon::Warning);
}

void TMainForm::RestorePrinter() {
    QString stored;
    try {
        // Comes at the end of StartUp, when a reopened match already has an active list for a
        // stored sort order to work on. The list is told of the grid's sort afterwards, as it may
        // have changed.
        fFormStorage->RestoreFormPlacement();
        TellListTheGridsSort();
        stored = fFormStorage->StoredValue(QStringLiteral("PrinterToUse"), QString()).toString();
    } catch (...) {
        // When the settings cannot be read, the choice goes on with an empty stored name, next to
        // the installed printers and the default one.
        stored.clear();
    }
    fPrinterName = MainRules::ChoosePrinter(TPrinter::Printers(), TPrinter::DefaultPrinter(), stored, fPrinterName);
    Printer().SelectPrinter(fPrinterName);
    // With no printer installed, printouts go into the open match's Export folder.
    UseMatchExportFolder();
}

void TMainForm::FirstShow() {
    // A second guard beside fStarted: a call that was already queued also ends here.
    if (fFirstShowDone) return;
    fFirstShowDone = true;
    ProcessMessages();
    try {
        TRegIniFile reg(kProgramKey);
        reg.WriteString(QString(), QStringLiteral("AppPath"), QDir::toNativeSeparators(rtl::ProgramFolder()) + '/');
        reg.WriteString(QString(), QStringLiteral("AppVersion"), QStringLiteral("2.3h"));
        TWedstrijd* match = TWedstrijd::Current();
        // A missing FirstRun value reads as true, so a new installation opens the match list. The
        // list also comes up when there is no loaded match to work with.
        if (reg.ReadBool(QString(), QStringLiteral("FirstRun"), true) || !match || !match->FileLoaded()) {
            Execute(QStringLiteral("MatchOpen"));
            // Written after the list has been offered, so ending the program before that point
            // leaves the mark as it was.
            reg.WriteBool(QString(), QStringLiteral("FirstRun"), false);
        }
    } catch (...) {
        HandleCurrentException();
    }
}

// The flag alone is not enough, since the data module can be gone or its database closed. The
// timer and the match-bound commands ask this method.
bool TMainForm::MatchShown() const { return fMatchShown && dmBasis && dmBasis->IsOpen(); }

void TMainForm::CloseMatchView() {
    // The sort order and the layout are taken while the list is still open; after CloseDatabase
    // there would be no columns or order left to read.
    fGrid->RememberOrder();
    fGrid->SaveLayout();
    TDataSet* ds = fGrid->DataSet();
    if (!ds) return;
    TControlsOff off(ds);
    fDataRefreshTimer->SetEnabled(false);
    if (dmBasis) dmBasis->SaveSortOrders();
    fGrid->hide();
    fMatchShown = false;
    if (dmBasis) dmBasis->CloseDatabase();
    DisableMatchCommands();
}

void TMainForm::TellListTheGridsSort() {
    if (!dmBasis || !dmBasis->SQLNAW2() || !fGrid->DataSet() || !fGrid->DataSet()->Active()) return;
    // the direction too: the data module stores both for the next start
    if (TField* f = fGrid->DataSet()->FindField(fGrid->OrderBy())) {
        dmBasis->SQLNAW2()->SetSortField(f->FieldName());
        dmBasis->SQLNAW2()->SetSortAscending(fGrid->Ascending());
    }
}

void TMainForm::ShowDesignedColumns() {
    TDataSet* ds = fGrid->DataSet();
    if (!ds || !ds->Active()) return;
    const QStringList names = ds->FieldNames();
    // DataChanged also comes when only the rows have changed. With the same fields nothing is
    // done, so columns that the user has moved or resized stay put. Callers that want the designed
    // layout back clear fShownFields first.
    if (names == fShownFields) return;
    // Stored before the changes below, so a DataChanged that they raise finds equal names and
    // returns at once.
    fShownFields = names;
    {
        // one notice to the grid for all the columns
        TControlsOff off(ds);
        for (const QString& name : names) {
            const TInitialColumn* column = InitialColumn(name);
            // Only real differences are set, which spares the data set needless changes.
            if (ds->FieldVisible(name) != (column != nullptr)) ds->SetFieldVisible(name, column != nullptr);
            const QString title = column ? QString::fromUtf8(column->Title) : QString();
            if (column && ds->DisplayLabel(name) != title) ds->SetDisplayLabel(name, title);
        }
    }
    // the designed order and widths; a stored layout then has its say
    QHeaderView* header = fGrid->horizontalHeader();
    TDataSetModel* model = fGrid->DataModel();
    // the widths were chosen for a small 8-point font: scale them to ours,
    // and never narrower than the title with its sort arrow
    const QFontMetrics metrics(fGrid->font());
    // With an average character width of 7 the scale is 1.4, so a designed width of 73 becomes
    // 102. A font narrower than 5 keeps the scale at 1, so columns are not made smaller than
    // designed.
    const double scale = std::max(1.0, metrics.averageCharWidth() / 5.0);
    int position = 0;
    for (const TInitialColumn& c : kInitialColumns) {
        for (int col = 0; col < model->columnCount(); ++col) {
            TField* f = model->ColumnField(col);
            if (!f || f->FieldName().compare(QLatin1String(c.Field), Qt::CaseInsensitive) != 0) continue;
            // The position goes up only for a field that is present. If TelNr is missing, GebDatum
            // takes its place at position 9 and no gap is left. The visual index is asked for anew
            // each time, since earlier moves have shifted the sections.
            header->moveSection(header->visualIndex(col), position++);
            header->setSectionHidden(col, false);
            const int title = metrics.horizontalAdvance(QString::fromUtf8(c.Title)) + 24;
            header->resizeSection(col,
                                  std::max(title, c.Width > 0 ? int(c.Width * scale) : header->defaultSectionSize()));
            break;
        }
    }
    fGrid->WidenColumnsToRowsInView();
}

void TMainForm::ShowMatch() {
    TWedstrijd* match = TWedstrijd::Current();
    // Needs both a current match and the data module, and does nothing without them.
    if (!match || !dmBasis) return;
    TDataSet* ds = dmBasis->QNAW2;
    {
        TControlsOff off(ds);
        SetApplicationTitle(match->Titel());
        setWindowTitle(QStringLiteral("Zequorix - ") + match->Titel());
        // The folders and the user name are passed on before OpenDatabase, so the data module
        // works with those of this match and not of the one before it.
        dmBasis->SetDataDirectory(match->GetDataDir());
        dmBasis->SetNetFileDirectory(match->GetNetFileDir());
        dmBasis->SetTempDirectory(match->GetTempDir());
        dmBasis->SetUserName(match->DB().UserName());
        if (!dmBasis->OpenDatabase()) return;
        dmBasis->LoadSortOrders();
    }
    // Another match often has the same fields. Clearing the list makes ShowDesignedColumns lay out
    // the columns even then.
    fShownFields.clear();
    ShowDesignedColumns();
    // Must be true before RestartRefreshTimer is called below, because the timer starts only when
    // MatchShown says so.
    fMatchShown = true;
    fGrid->show();
    EnableMatchCommands();
    try {
        // Comes after the designed columns, so the user's stored layout has the last word.
        fGrid->LoadLayout();
    } catch (...) {
        // a stored layout never stops the match from showing
    }
    TellListTheGridsSort();
    fGrid->setFocus();
    ShowShooterCount();
    RestartRefreshTimer();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!fClosed) {
        // An error while storing or freeing is reported but does not keep the window open.
        try {
            FormClose();
        } catch (...) {
            HandleCurrentException();
        }
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose() {
    // Set before the work starts, so the destructor does not run it a second time if an error
    // breaks it off halfway.
    fClosed = true;
    if (TWedstrijd* match = TWedstrijd::Current()) {
        switch (MainRules::CloseDecision(true, match->FileLoaded())) {
        case MainRules::TCloseRecord::SaveAsDefault:
            // The sort order and layout must be read before the grid loses its data set further
            // down.
            fGrid->RememberOrder();
            fGrid->SaveLayout();
            match->SaveAsDefault(QString());
            break;
        case MainRules::TCloseRecord::ClearDefault:
            TWedstrijd::ClearDefault();
            break;
        case MainRules::TCloseRecord::Nothing:
            break;
        }
    }
    // Both timers stop before anything is freed, or a late tick would reach for objects that are
    // gone.
    fDataRefreshTimer->SetEnabled(false);
    fKeyTimer->SetEnabled(false);
    if (Printer().Printing()) Printer().Abort();
    FreeGlobalUitslagen();
    TWedstrijd::FreeCurrent();
    FreeGlobalSchutter();
    // The grid lets go of the list before the data module that owns it is freed. The sort orders
    // are saved in between, while the module still exists.
    fGrid->SetDataSet(nullptr);
    fMatchShown = false;
    if (dmBasis) {
        dmBasis->SaveSortOrders();
        TdmBasis::FreeGlobal(true);
    }
}

// ------------------------------------------------------------------ grid

void TMainForm::SaveGridPosition() {
    // Pending events go first, so a move that the user has just made is included. From here on the
    // grid's updates are off and the refresh timer stands still; each call needs one
    // RestoreGridPosition to follow it.
    ProcessMessages();
    if (!dmBasis) return;
    TQuery* q = dmBasis->QNAW2;
    auto field = [q](const char* name) {
        // On an empty list, being both at its beginning and its end, the values become empty
        // strings, as does a null field. Execute uses the empty licence number to skip commands
        // that need a row.
        if (!q->Active() || (q->Eof() && q->Bof())) return QString();
        TField* f = q->FindField(QString::fromLatin1(name));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    fSavedLicNr = field("LicNr");
    fSavedDiscipline = field("Discipline");
    fSavedNaam = field("Naam");
    fSavedAchterNaam = field("AchterNaam");
    fDataRefreshTimer->SetEnabled(false);
    q->DisableControls();
}

void TMainForm::RestoreGridPosition() {
    if (dmBasis) {
        TQuery* q = dmBasis->QNAW2;
        // Undoes the DisableControls of SaveGridPosition when the block ends, also if reopening
        // the list throws. The inner scope ends first, so the grid is told when the list is
        // complete again.
        struct Enable {
            TQuery* q;
            ~Enable() { q->EnableControls(); }
        } enable{q};
        if (dmBasis->IsOpen()) {
            // the grid hears of the list once, read anew with the same
            // columns: it keeps the user's layout (an empty list in between
            // would take the columns' order and widths with it)
            TControlsOff off(q);
            dmBasis->RefreshShooterTables();
            q->Close();
            q->Open();
            // Goes back to the saved licence and discipline. If that row is gone, because the
            // command deleted it or a filter dropped it, the first row becomes current.
            if (!q->Locate(QStringLiteral("LicNr;Discipline"), QVariantList{fSavedLicNr, fSavedDiscipline},
                           loCaseInsensitive))
                q->First();
        }
    }
    RestartRefreshTimer();
    ShowShooterCount();
    ProcessMessages();
}

void TMainForm::RestartRefreshTimer() {
    // Each call starts the waiting time from zero, so a refresh does not come while the user keeps
    // working in the grid.
    fDataRefreshTimer->SetEnabled(false);
    fDataRefreshTimer->SetInterval(fRefreshTime);
    fDataRefreshTimer->SetEnabled(MainRules::RefreshTimerRuns(fRefreshTime) && MatchShown());
}

void TMainForm::DataRefreshTimerTimer() {
    if (!dmBasis || !dmBasis->QNAW2->Active()) return;
    // Saving the position also stops the timer, so the event processing that follows cannot start
    // a second timed refresh inside this one.
    SaveGridPosition();
    ProcessMessages();
    dmBasis->RefreshShooterTables();
    ProcessMessages();
    RestoreGridPosition();
}

void TMainForm::sbRefreshClick() {
    fDataRefreshTimer->SetEnabled(false);
    DataRefreshTimerTimer();
    // a refresh time of 1000 or less still never runs the timer
    RestartRefreshTimer();
}

void TMainForm::ReopenGrid() {
    if (!dmBasis) return;
    TQuery* q = dmBasis->QNAW2;
    // reading the list anew resets the grid's columns: the user's layout
    // (order, widths, sort arrow) is put back afterwards
    QHeaderView* header = fGrid->horizontalHeader();
    const bool wasOpen = q->Active();
    const QStringList fields = wasOpen ? q->FieldNames() : QStringList();
    const QByteArray layout = header->saveState();
    q->Close();
    if (dmBasis->IsOpen()) q->Open();
    // The saved header state goes by column number, so it fits only the same fields in the same
    // order. With other fields the layout set by ShowDesignedColumns stays.
    if (wasOpen && q->Active() && q->FieldNames() == fields) {
        fShownFields.clear();
        ShowDesignedColumns();
        header->restoreState(layout);
    }
    ShowShooterCount();
}

void TMainForm::ShowShooterCount() {
    // While the list is closed the panel keeps its last text.
    if (!dmBasis || !dmBasis->QNAW2->Active()) return;
    fCountPanel->setText(QStringLiteral(" Aantal getoonde schutters = ") +
                         QString::number(dmBasis->QNAW2->RecordCount()));
}

void TMainForm::SetSearchText(const QString& text) {
    if (text == fSearchText) return;
    fSearchText = text;
    fSearchPanel->setText(text);
}

void TMainForm::KeyTimerTimer() {
    // Acts once: after a pause in typing the search text is dropped, and the next key starts a new
    // search.
    fKeyTimer->SetEnabled(false);
    SetSearchText(QString());
}

void TMainForm::_DBGrid_Naw2KeyPress(QChar key) {
    QString text = fSearchText;
    // Works on a copy of the text and stores it only when the key was accepted. The list then
    // jumps to the match, and the pause that clears the text is counted anew from this key.
    if (MainRules::ApplyTypeAheadKey(text, key)) {
        fSearchText = text;
        fSearchPanel->setText(text);
        if (dmBasis && dmBasis->SQLNAW2()) dmBasis->SQLNAW2()->LocateText(text);
        fKeyTimer->SetEnabled(false);
        fKeyTimer->SetInterval(4000);
        fKeyTimer->SetEnabled(true);
        RestartRefreshTimer();
    }
    // 27 is Escape, which drops the search text. 13 is Enter, which opens the current shooter, as
    // a double click does.
    if (key.unicode() == 27) SetSearchText(QString());
    if (key.unicode() == 13) Execute(QStringLiteral("ShooterEdit"));
}

// ------------------------------------------------------------------ the frame's own commands

void TMainForm::ShowMatchList(int mode) {
    // The list gets two callbacks: one that closes the shown match before another is opened, and
    // one that shows the new match. A list set for tests gets the same two.
    const TMatchList& list = MatchListOverride();
    if (list)
        list(mode, [this] { CloseMatchView(); }, [this] { ShowMatch(); });
    else
        ShowMatches(mode, [this] { CloseMatchView(); }, [this] { ShowMatch(); }, this);
}

void TMainForm::MatchCloseExecute() {
    if (!MatchShown()) return;
    fDataRefreshTimer->SetEnabled(false);
    fGrid->RememberOrder();
    fGrid->SaveLayout();
    // The sort orders are stored while the database is still open; the grid's own order and layout
    // were kept just before for the same reason.
    dmBasis->SaveSortOrders();
    fGrid->hide();
    fMatchShown = false;
    dmBasis->CloseDatabase();
    DisableMatchCommands();
}

void TMainForm::RestoreGridPositionAfter(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // The position is restored on both ways out. After an error that happens first, and then
        // the error goes on to the caller, so the grid does not stay frozen behind a message.
        RestoreGridPosition();
        throw;
    }
    RestoreGridPosition();
}

void TMainForm::ChoosePrinterExecute() {
    // A cancelled dialog leaves the printer and its stored name unchanged.
    if (!Printer().ExecuteSetup(this)) return;
    fPrinterName = Printer().EffectivePrinter();
    // Stored under the name that RestorePrinter reads at the next start, and written out at once
    // instead of at closing.
    fFormStorage->SetStoredValue(QStringLiteral("PrinterToUse"), fPrinterName);
    fFormStorage->SaveFormPlacement();
}
