#include "shell/unit_Main.h"

#include "admin/unit_PrintStartkaart.h"
#include "capture/unit_PrintResults.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/model/unit_ZQStore.h"
#include "cardreader/unit_TargetReader.h"
#include "capture/unit_QXShootingShotPlacing.h"
#include "capture/unitform_QXShootingShotConfigure.h"
#include "capture/unitform_ScoreEdit.h"
#include "core/model/unit_Klassen.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_JRes.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "gui/match/unitform_Matches.h"
#include "results/unitform_ResultsOrder.h"
#include "admin/unit_ShooterRules.h"
#include "admin/unitform_FilterShooters.h"
#include "admin/unitform_MakeRugnummers.h"
#include "admin/unitform_NawOptions.h"
#include "admin/unitform_Rebuild.h"
#include "admin/unitform_Verenigingen.h"
#include "platform/db/DbDataSetModel.h"
#include "platform/db/DbQuery.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/ui/Timer.h"
#include "platform/interact/WaitCursor.h"
#include "results/unitform_PrintResults.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kProgramKey = QStringLiteral("SOFTWARE\\Quenvix\\Zequor");
const QString kWindowHelpKeyword = QStringLiteral("hoofdscherm");
const QString kHelpFile = QStringLiteral("zequorix.chm");

TMainForm::TMatchList& MatchListOverride() {
    static TMainForm::TMatchList list;
    return list;
}

TMainForm::THelpViewer& HelpViewerOverride() {
    static TMainForm::THelpViewer viewer;
    return viewer;
}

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

const TInitialColumn* InitialColumn(const QString& field) {
    for (const TInitialColumn& c : kInitialColumns)
        if (field.compare(QLatin1String(c.Field), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Draws the grid's cells: licence and club code right-aligned, and a birth
// date of 0 or less (no date) not at all, so the cell looks empty also on
// the selected row.
class TShooterGridDelegate : public QStyledItemDelegate {
public:
    explicit TShooterGridDelegate(TShooterGrid* grid) : QStyledItemDelegate(grid), fGrid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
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
    bool GebDatumEmpty(TField* field, int row) const {
        auto* query = qobject_cast<TQuery*>(fGrid->DataSet());
        if (!query) return false;
        const QVariant v = query->RowValue(row, field->Index());
        if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return true;
        const QDate date = QDate::fromString(v.toString().left(10), Qt::ISODate);
        // day 0 is 30-12-1899; anything on or before it is "no date"
        return !date.isValid() || date <= QDate(1899, 12, 30);
    }
    TShooterGrid* fGrid;
};

// Keeps a data set's views from repainting while a scope works on it.
class TControlsOff {
public:
    explicit TControlsOff(TDataSet* dataSet) : fDataSet(dataSet) { fDataSet->DisableControls(); }
    ~TControlsOff() { fDataSet->EnableControls(); }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    TDataSet* fDataSet;
};

// A small picture with a text, for the toolbar buttons that have no standard one.
QIcon TextIcon(const QString& text, const QColor& colour) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(text.size() > 2 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text);
    return QIcon(pm);
}

} // namespace

// ================================================================ added menus

QList<TAddedMenuSource>& AddedMenuSources() {
    static QList<TAddedMenuSource> sources;
    return sources;
}

void RegisterAddedMenu(const TAddedMenuSource& source) { AddedMenuSources().append(source); }

// ================================================================ TShooterGrid

TShooterGrid::TShooterGrid(QWidget* parent) : TQXDBGrid(parent) {}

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
    TQXDBGrid::keyPressEvent(event);
    if (OnKeyPressed) OnKeyPressed(event);
}

void TShooterGrid::mousePressEvent(QMouseEvent* event) {
    TQXDBGrid::mousePressEvent(event);
    if (OnMouseAction) OnMouseAction();
}

void TShooterGrid::wheelEvent(QWheelEvent* event) {
    TQXDBGrid::wheelEvent(event);
    if (OnMouseAction) OnMouseAction();
}

// ================================================================ TMainForm

void TMainForm::SetMatchListForTests(TMatchList list) { MatchListOverride() = std::move(list); }
void TMainForm::SetHelpViewerForTests(THelpViewer viewer) { HelpViewerOverride() = std::move(viewer); }
void TMainForm::SetArgumentsForTests(QStringList arguments) { ArgumentsOverride() = std::move(arguments); }

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    // FormCreate
    setObjectName(QStringLiteral("MainForm"));
    setProperty("HelpKeyword", kWindowHelpKeyword);
    // Before a match is open the caption is the program's own name.
    setWindowTitle(QStringLiteral("Zequorix"));
    resize(1024, 700);

    fFormStorage = new TFormStorage(this);
    fFormStorage->setObjectName(QStringLiteral("FormStorage"));
    fFormStorage->StoredProps() << QStringLiteral("DBGrid_Naw2.OrderBy") << QStringLiteral("DBGrid_Naw2.Ascending");
    AttachFormStorage(fFormStorage);

    fDataRefreshTimer = new TTimer(this);
    fDataRefreshTimer->setObjectName(QStringLiteral("DataRefreshTimer"));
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
    BindCommands();
    UpdateCommandStates(false);
}

TMainForm::~TMainForm() {
    try {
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
    fGrid->SetLocateFields(QStringLiteral("LicNr;Discipline"));
    fGrid->setItemDelegate(new TShooterGridDelegate(fGrid));
    fGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { fPopUpDataGrid->popup(fGrid->viewport()->mapToGlobal(pos)); });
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
    fGrid->SetOnDblClick([this](TQXDBGrid*) { ExecuteCommand(TMainCommand::ShooterEdit); });
    // after the grid's own re-sort: the type-ahead searches the column just chosen
    connect(fGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
        SetSearchText(QString());
        TellListTheGridsSort();
    });
    layout->addWidget(fGrid);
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

QAction* TMainForm::AddItem(const QString& objectName, const QString& caption, TMainCommand command,
                            bool matchCommand, const QKeySequence& shortcut, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    connect(action, &QAction::triggered, this, [this, command] { ExecuteCommand(command); });
    fItems.append({action, command, matchCommand});
    return action;
}

void TMainForm::CreateCommands() {
    using C = TMainCommand;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [&](QMenu* parent, const QString& name, const QString& caption) {
        QMenu* m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name + QStringLiteral("Item"));
        return m;
    };

    // "Programma"
    QMenu* program = menu(nullptr, QStringLiteral("mnuProgram"), QStringLiteral("Programma"));
    program->addAction(AddItem("mnuReaderSettings", "Kaartlezer...", C::ReaderSettings, false));
    program->addAction(AddItem("mnuChoosePrinter", "Printer...", C::ChoosePrinter, false));
    program->addSeparator();
    program->addAction(AddItem("mnuQuit", "&Sluiten", C::Quit, false));

    QMenu* special = menu(nullptr, QStringLiteral("mnuSpecial"), QStringLiteral("&Speciaal"));
    // Shown, although it was once a hidden menu: it is the only way to the
    // target configuration dialog, where a club edits and saves its targets.
    special->addAction(AddItem("mnuTargets", "&Kaarten", C::TargetSettings, false));

    QMenu* match = menu(nullptr, QStringLiteral("mnuMatch"), QStringLiteral("&Wedstrijd"));
    match->addAction(AddItem("mnuMatchOpen", "&Openen...", C::MatchOpen, false));
    match->addAction(AddItem("mnuMatchEdit", "&Bewerken...", C::MatchEdit, false));
    match->addAction(AddItem("mnuMatchDelete", "&Verwijderen...", C::MatchDelete, false));
    match->addSeparator();
    match->addAction(AddItem("mnuMatchClose", "&Sluiten", C::MatchClose, false));

    QMenu* maint = menu(nullptr, QStringLiteral("mnuMaintenance"), QStringLiteral("Speciaal &Beheer"));
    maint->addAction(AddItem("mnuClubNames", "Zichtbare data -> Verenigingsnamen aanpassen", C::MaintClubNames, true));
    maint->addAction(AddItem("mnuRecompute", "Zichtbare data -> totalen opnieuw aanmaken !", C::MaintRecompute, true));
    maint->addAction(
        AddItem("mnuDeleteVisible", "Zichtbare data -> Alle schutters verwijderen", C::MaintDeleteVisible, true));
    maint->addSeparator();
    maint->addAction(AddItem("mnuRebuild", "Opnieuw aanmaken data-bestanden !", C::MaintRebuild, true));
    maint->addAction(
        AddItem("mnuClearScores", "Wissen totalen + schot-gegevens [ NA DE WEDSTRIJD ]", C::MaintClearScores, true));
    maint->addSeparator();
    maint->addAction(AddItem("mnuStartNumbers", "Aanmaken van rugnummers", C::MaintStartNumbers, true));

    QMenu* results = menu(nullptr, QStringLiteral("mnuResults"), QStringLiteral("&Uitslagen"));
    results->addAction(AddItem("mnuResultsOrder", "&Bewerken volgorde...", C::ResultsOrder, false));
    results->addAction(AddItem("mnuResultsPrint", "&Afdrukken...", C::ResultsPrint, true));

    QMenu* view = menu(nullptr, QStringLiteral("mnuView"), QStringLiteral("&Beeld"));
    view->addAction(AddItem("mnuFilter", "&Filter...", C::Filter, true));

    QMenu* clubs = menu(nullptr, QStringLiteral("mnuClubs"), QStringLiteral("&Verenigingen"));
    clubs->addAction(
        AddItem("mnuClubsEdit", "&Bewerken...", C::Clubs, true, {}, "Toevoegen/wijzigen/verwijderen verenigingen"));

    QMenu* league = menu(nullptr, QStringLiteral("mnuLeague"), QStringLiteral("&Liga"));
    league->addAction(AddItem("mnuLeagueSettings", "&Configuratie...", C::League, true));

    QMenu* print = menu(nullptr, QStringLiteral("mnuPrint"), QStringLiteral("&Afdrukken"));
    print->addAction(AddItem("mnuPrintResults", "&Uitslagen...", C::ResultsPrint, true));
    QMenu* printShooter = menu(print, QStringLiteral("mnuPrintShooter"), QStringLiteral("S&chutter"));
    printShooter->addAction(AddItem("mnuPrintStartCard", "Startkaart", C::ShooterPrint, true));
    printShooter->addAction(AddItem("mnuPrintStartNumber", "Rug nummer", C::PrintStartNumber, true));
    printShooter->addAction(AddItem("mnuPrintYearResults", "Jaar Resultaten", C::PrintYearResults, true));
    printShooter->addAction(AddItem("mnuPrintPersonal", "Persoonlijke resultaten", C::PrintPersonal, true));
    printShooter->addAction(AddItem("mnuPrintFixedLane", "Vaste Baan resultaten", C::PrintFixedLane, true));
    printShooter->addAction(AddItem("mnuPrintTeam", "Korps resultaten", C::PrintTeam, true));
    QMenu* printTeam = menu(print, QStringLiteral("mnuPrintTeams"), QStringLiteral("Team"));
    printTeam->addAction(AddItem("mnuTeamOverview", "Overzichtslijst", C::TeamOverview, true));
    printTeam->addAction(AddItem("mnuSpecialTeams", "Extra...", C::SpecialTeams, true));
    QMenu* printVisible = menu(print, QStringLiteral("mnuPrintVisible"), QStringLiteral("Zichtbare gegevens"));
    printVisible->addAction(AddItem("mnuVisibleStartNumbers", "Rugnummers", C::VisibleStartNumbers, true));
    printVisible->addAction(AddItem("mnuVisibleStartNumbersPictures", "Rugnummers (alleen plaatjes)",
                                    C::VisibleStartNumbersPictures, true));
    printVisible->addAction(AddItem("mnuVisibleStartNumbersText", "Rugnummers (zonder plaatjes)",
                                    C::VisibleStartNumbersText, true));
    printVisible->addAction(AddItem("mnuVisibleStartCards", "Startkaarten", C::VisibleStartCards, true));
    print->addAction(AddItem("mnuStatistics", "&Statistieken...", C::Statistics, true));
    print->addAction(AddItem("mnuSeriesList", "Serie...", C::SeriesList, true));

    fHelpMenu = menu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    fHelpMenu->addAction(AddItem("mnuHelpContents", "Zequor Help", C::Help, false, QKeySequence(Qt::Key_F1)));
    fHelpMenu->addAction(AddItem("mnuAbout", "&Info", C::About, false));

    // The whole menus that follow the match commands.
    for (QMenu* m : {maint, view, clubs, league, print}) m->menuAction()->setProperty("zqMatchMenu", true);

    // Toolbar "Taakbalk"
    fToolBar = addToolBar(QStringLiteral("Taakbalk"));
    fToolBar->setObjectName(QStringLiteral("Taakbalk"));
    fToolBar->setMovable(false);
    fToolBar->setIconSize(QSize(24, 24));
    QStyle* st = style();
    auto button = [&](const char* name, TMainCommand command, bool matchCommand, const char* hint, const QIcon& icon) {
        QAction* a = AddItem(QString::fromLatin1(name), QString::fromUtf8(hint), command, matchCommand, {},
                             QString::fromUtf8(hint));
        a->setIcon(icon);
        fToolBar->addAction(a);
        if (QWidget* w = fToolBar->widgetForAction(a)) w->setObjectName(QString::fromLatin1(name) + "Button");
        return a;
    };
    button("SBMatchOpen", C::MatchOpen, true, "Open wedstrijd", st->standardIcon(QStyle::SP_DialogOpenButton));
    button("SBMatchClose", C::MatchClose, true, "Sluit wedstrijd", st->standardIcon(QStyle::SP_DialogCloseButton));
    fToolBar->addSeparator();
    button("sbRefresh", C::Refresh, true, "Scherm vernieuwen", st->standardIcon(QStyle::SP_BrowserReload));
    fToolBar->addSeparator();
    button("SBShooterNew", C::ShooterNew, true, "nieuwe schutter", TextIcon("+", QColor(40, 140, 60)));
    button("SBShooterEdit", C::ShooterEdit, true, "bewerken schutter", TextIcon("E", QColor(40, 90, 170)));
    button("SBShooterCopy", C::ShooterCopy, true, "kopieër schutter", TextIcon("K", QColor(40, 90, 170)));
    button("SBShooterDelete", C::ShooterDelete, true, "verwijder schutter", TextIcon("X", QColor(180, 40, 40)));
    button("SBShooterPrint", C::ShooterPrint, true, "afdrukken schutter gegevens (startkaart)",
           TextIcon("P", QColor(90, 90, 90)));
    fToolBar->addSeparator();
    button("SBResultsYearsEdit", C::YearResults, true, "bewerken jaar resultaten [F4]",
           TextIcon("F4", QColor(120, 70, 150)));
    QAction* score = button("SBScoreEditPersonal", C::ScoreEdit, true, "score verwerken [F5]",
                            TextIcon("F5", QColor(200, 120, 20)));
    auto* pmScoreEdit = new QMenu(this);
    pmScoreEdit->setObjectName(QStringLiteral("pmScoreEdit"));
    pmScoreEdit->addAction(AddItem("pmScoreEditPersonal", "Score verwerken [F5]", C::ScoreEdit, true));
    pmScoreEdit->addAction(AddItem("pmScoreEditNext", "Schoten verwerken en volgende", C::ScoreEditNext, true));
    pmScoreEdit->addAction(AddItem("pmScoreEditNextOne", "1 Schot verwerken en volgende", C::ScoreEditNextOne, true));
    // the menu on the button, not on the action: an action with a menu
    // follows its menu's enabled state instead of its command's
    if (auto* b = qobject_cast<QToolButton*>(fToolBar->widgetForAction(score))) {
        b->setMenu(pmScoreEdit);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    button("SBScoreEditVB", C::ExtraFixedLane, true, "extra vaste baan score verwerken [F6]",
           TextIcon("F6", QColor(200, 120, 20)));
    button("SBResultsDelete", C::RemoveScores, true, "verwijder schutter scores uit totaal-lijsten ! [F7]",
           TextIcon("F7", QColor(180, 40, 40)));
    fToolBar->addSeparator();
    button("SBTelComputerOn", C::ReaderOn, true, "Maak verbinding met kaartlezer , Tellen met kaartlezer of hand",
           TextIcon("Aan", QColor(40, 140, 60)));
    QAction* off = button("SBTelComputerOff", C::ReaderOff, true,
                          "Verbreek verbinding met kaartlezer , tellen met de hand", TextIcon("Uit", QColor(180, 40, 40)));
    off->setVisible(false);

    // The actions with their shortcuts (not in a menu of their own).
    const struct {
        const char* name;
        const char* caption;
        TMainCommand command;
        QKeySequence key;
    } shortcuts[] = {
        {"ShooterNew1", "Nieuw", C::ShooterNew, QKeySequence(Qt::Key_Insert)},
        {"ShooterEdit1", "Bewerken", C::ShooterEdit, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"ShooterCopy1", "Kopieëren", C::ShooterCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"ShooterDelete1", "Verwijderen", C::ShooterDelete, QKeySequence(Qt::Key_Delete)},
        {"ShooterPrint", "Afdrukken gegevens", C::ShooterPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"ShooterJResEdit", "JRes", C::YearResults, QKeySequence(Qt::Key_F4)},
        {"ShooterScoreEdit", "Score", C::ScoreEdit, QKeySequence(Qt::Key_F5)},
        {"ShooterVBExtraEdit", "VBExtra", C::ExtraFixedLane, QKeySequence(Qt::Key_F6)},
        {"ShooterDumpResults", "Dump", C::RemoveScores, QKeySequence(Qt::Key_F7)},
    };
    for (const auto& s : shortcuts)
        addAction(AddItem(QString::fromLatin1(s.name), QString::fromUtf8(s.caption), s.command, false, s.key));
    // The standard copy of an edit field. Ctrl+C reaches a focused edit field
    // by itself; one registered key would make the shooter copy's Ctrl+C
    // ambiguous, so this action carries none.
    addAction(AddItem("EditCopy1", "&Copy", C::EditCopy, false));

    // The grid's pop-up
    fPopUpDataGrid = new QMenu(this);
    fPopUpDataGrid->setObjectName(QStringLiteral("PopUpDataGrid"));
    fPopUpDataGrid->addAction(AddItem("pmShooterNew", "Nieuw", C::ShooterNew, false));
    fPopUpDataGrid->addAction(AddItem("pmShooterCopy", "Kopieër", C::ShooterCopy, false));
    fPopUpDataGrid->addAction(AddItem("pmShooterDelete", "Verwijder", C::ShooterDelete, false));
    fPopUpDataGrid->addSeparator();
    QMenu* pmPrint = menu(fPopUpDataGrid, QStringLiteral("pmPrint"), QStringLiteral("Afdrukken"));
    pmPrint->addAction(AddItem("pmPrintStartCard", "Startkaart", C::ShooterPrint, false));
    pmPrint->addAction(AddItem("pmPrintStartNumber", "Rug nummer", C::PrintStartNumber, false));
    pmPrint->addAction(AddItem("pmPrintYearResults", "Jaar Resultaten", C::PrintYearResults, false));
    pmPrint->addAction(AddItem("pmPrintPersonal", "Persoonlijke resultaten (schotbeeld)", C::PrintPersonal, false));
    pmPrint->addAction(
        AddItem("pmPrintPersonalNormal", "Persoonlijke resultaten (normaal)", C::PrintPersonalNormal, false));
    pmPrint->addAction(AddItem("pmPrintFixedLane", "Vaste Baan resultaten", C::PrintFixedLane, false));
    pmPrint->addAction(AddItem("pmPrintTeam", "Korps resultaten", C::PrintTeam, false));
}

void TMainForm::Bind(TMainCommand command, void (TMainForm::*slot)()) { fSlots.insert(int(command), slot); }

// The one place where a command gets what it does. A command not bound here
// shows its items disabled.
void TMainForm::BindCommands() {
    using C = TMainCommand;
    Bind(C::MatchOpen, &TMainForm::MatchOpenExecute);
    Bind(C::MatchEdit, &TMainForm::MatchEditExecute);
    Bind(C::MatchDelete, &TMainForm::MatchDeleteExecute);
    Bind(C::MatchClose, &TMainForm::MatchCloseExecute);
    Bind(C::ShooterNew, &TMainForm::ShooterNewExecute);
    Bind(C::ShooterEdit, &TMainForm::ShooterEditExecute);
    Bind(C::ShooterCopy, &TMainForm::ShooterCopyExecute);
    Bind(C::Filter, &TMainForm::FilterExecute);
    Bind(C::Clubs, &TMainForm::ClubsExecute);
    Bind(C::MaintRebuild, &TMainForm::MaintRebuildExecute);
    Bind(C::MaintStartNumbers, &TMainForm::MaintStartNumbersExecute);
    Bind(C::About, &TMainForm::AboutExecute);
    Bind(C::Refresh, &TMainForm::sbRefreshClick);
    Bind(C::Quit, &TMainForm::QuitExecute);
    Bind(C::ShooterDelete, &TMainForm::ShooterDeleteExecute);
    Bind(C::RemoveScores, &TMainForm::RemoveScoresExecute);
    Bind(C::YearResults, &TMainForm::YearResultsExecute);
    Bind(C::ResultsOrder, &TMainForm::ResultsOrderExecute);
    Bind(C::ShooterPrint, &TMainForm::ShooterPrintExecute);
    Bind(C::PrintPersonal, &TMainForm::PrintPersonalExecute);
    Bind(C::PrintPersonalNormal, &TMainForm::PrintPersonalNormalExecute);
    Bind(C::PrintTeam, &TMainForm::PrintTeamExecute);
    Bind(C::ResultsPrint, &TMainForm::ResultsPrintExecute);
    Bind(C::ChoosePrinter, &TMainForm::ChoosePrinterExecute);
    Bind(C::VisibleStartCards, &TMainForm::VisibleStartCardsExecute);
    Bind(C::EditCopy, &TMainForm::EditCopyExecute);
    Bind(C::ReaderOn, &TMainForm::ReaderOnExecute);
    Bind(C::ReaderOff, &TMainForm::ReaderOffExecute);
    Bind(C::ReaderSettings, &TMainForm::ReaderSettingsExecute);
    Bind(C::TargetSettings, &TMainForm::TargetSettingsExecute);
    Bind(C::ScoreEdit, &TMainForm::ScoreEditExecute);
    Bind(C::ScoreEditNext, &TMainForm::ScoreEditNextExecute);
    Bind(C::ScoreEditNextOne, &TMainForm::ScoreEditNextOneExecute);
    Bind(C::MaintClubNames, &TMainForm::MaintClubNamesExecute);
    Bind(C::MaintRecompute, &TMainForm::MaintRecomputeExecute);
    Bind(C::MaintDeleteVisible, &TMainForm::MaintDeleteVisibleExecute);
    Bind(C::MaintClearScores, &TMainForm::MaintClearScoresExecute);
    Bind(C::Help, &TMainForm::HelpExecute);
}

void TMainForm::ExecuteCommand(TMainCommand command) {
    const auto slot = fSlots.value(int(command), nullptr);
    if (!slot) return;
    RunGuarded([&] { (this->*slot)(); });
}

QAction* TMainForm::FindAction(const QString& objectName) const {
    for (const TCommandItem& item : fItems)
        if (item.Action->objectName() == objectName) return item.Action;
    return nullptr;
}

void TMainForm::UpdateCommandStates(bool matchShown) {
    for (const TCommandItem& item : fItems) {
        const bool bound = fSlots.contains(int(item.Command));
        const QString name = item.Action->objectName();
        const bool openClose = name == QLatin1String("SBMatchOpen") || name == QLatin1String("SBMatchClose");
        if (!bound)
            item.Action->setEnabled(false);
        else if (!item.MatchCommand)
            item.Action->setEnabled(true);
        else if (matchShown || !openClose)
            item.Action->setEnabled(matchShown);
        // disabling leaves "Open wedstrijd" and "Sluit wedstrijd" as they are
    }
    // a menu's own enabled state wins over its action's when the bar is
    // shown: both are set
    auto enableMenu = [matchShown](QMenu* menu) {
        menu->setEnabled(matchShown);
        menu->menuAction()->setEnabled(matchShown);
    };
    for (QAction* a : menuBar()->actions())
        if (a->property("zqMatchMenu").toBool() && a->menu()) enableMenu(a->menu());
    for (const QPointer<QMenu>& m : fAddedMenus)
        if (m) enableMenu(m);
}

void TMainForm::EnableMatchCommands() { UpdateCommandStates(true); }
void TMainForm::DisableMatchCommands() { UpdateCommandStates(false); }

void TMainForm::AddMenu(const QString& caption, QMenu* popup) {
    for (QAction* a : menuBar()->actions())
        if (MainRules::SameMenuCaption(a->text(), caption)) return;
    auto* added = new QMenu(caption, this);
    added->setObjectName(QStringLiteral("mnu") + QString(caption).remove(QLatin1Char('&')));
    // the other window's items themselves: they keep their handlers there
    if (popup) added->addActions(popup->actions());
    menuBar()->insertMenu(fHelpMenu->menuAction(), added);
    fAddedMenus.append(added);
    added->setEnabled(MatchShown());
    added->menuAction()->setEnabled(MatchShown());
}

// ------------------------------------------------------------------ start-up

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (fShowDone) return;
    fShowDone = true;
    FormShow();
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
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
    setEnabled(false);
    try {
        StartUp();
    } catch (...) {
        HandleCurrentException();
    }
    setEnabled(true);
    fStarted = true;
    // a window that is never painted nor activated (no screen) still gets its first show
    QTimer::singleShot(0, this, [this] {
        if (!fStarted) return;
        fStarted = false;
        FirstShow();
    });
}

void TMainForm::StartUp() {
    // 1. the menus of the import and export windows
    for (const TAddedMenuSource& source : AddedMenuSources()) {
        try {
            if (source.Connect)
                source.Connect([this] { ReopenGrid(); }, [this] { SaveGridPosition(); },
                               [this] { RestoreGridPosition(); });
            AddMenu(source.Caption, source.Popup ? source.Popup() : nullptr);
        } catch (...) {
            MessageDlg(QStringLiteral("Fout"), QStringLiteral("Fout tijdens toevoegen menu-items"), MsgIcon::Error);
        }
    }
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
    if (!loaded)
        for (const char* name : {"SBMatchOpen", "SBMatchClose"})
            if (QAction* a = FindAction(QString::fromLatin1(name))) a->setEnabled(false);
    // 8. also without a match: the folders then follow from the current directory
    if (match) {
        dmBasis->SetDataDirectory(match->GetDataDir());
        dmBasis->SetNetFileDirectory(match->GetNetFileDir());
        dmBasis->SetTempDirectory(match->GetTempDir());
        dmBasis->SetUserName(match->DB().UserName());
    }
    // 9.
    if (loaded) {
        TUitslagen* results = GlobalUitslagen();
        const QString zqr = match->GetMatchDir() + QStringLiteral("Config/default.zqr");
        if (results && !results->FileLoaded() && QFileInfo::exists(zqr)) {
            try {
                results->LoadFromFile(zqr);
            } catch (...) {
                HandleCurrentException();
            }
        }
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
        fFormStorage->RestoreFormPlacement();
        TellListTheGridsSort();
        stored = fFormStorage->StoredValue(QStringLiteral("PrinterToUse"), QString()).toString();
    } catch (...) {
        stored.clear();
    }
    fPrinterName = MainRules::ChoosePrinter(TPrinter::Printers(), TPrinter::DefaultPrinter(), stored, fPrinterName);
    Printer().SelectPrinter(fPrinterName);
    // With no printer installed, printouts go into the open match's Export folder.
    UseMatchExportFolder();
}

void TMainForm::FirstShow() {
    if (fFirstShowDone) return;
    fFirstShowDone = true;
    ProcessMessages();
    try {
        TRegIniFile reg(kProgramKey);
        reg.WriteString(QString(), QStringLiteral("AppPath"), QDir::toNativeSeparators(rtl::ProgramFolder()) + '/');
        reg.WriteString(QString(), QStringLiteral("AppVersion"), QStringLiteral("2.3h"));
        TWedstrijd* match = TWedstrijd::Current();
        if (reg.ReadBool(QString(), QStringLiteral("FirstRun"), true) || !match || !match->FileLoaded()) {
            ExecuteCommand(TMainCommand::MatchOpen);
            reg.WriteBool(QString(), QStringLiteral("FirstRun"), false);
        }
    } catch (...) {
        HandleCurrentException();
    }
}

bool TMainForm::MatchShown() const { return fMatchShown && dmBasis && dmBasis->IsOpen(); }

void TMainForm::CloseMatchView() {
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
    if (names == fShownFields) return;
    fShownFields = names;
    {
        // one notice to the grid for all the columns
        TControlsOff off(ds);
        for (const QString& name : names) {
            const TInitialColumn* column = InitialColumn(name);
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
    const double scale = std::max(1.0, metrics.averageCharWidth() / 5.0);
    int position = 0;
    for (const TInitialColumn& c : kInitialColumns) {
        for (int col = 0; col < model->columnCount(); ++col) {
            TField* f = model->ColumnField(col);
            if (!f || f->FieldName().compare(QLatin1String(c.Field), Qt::CaseInsensitive) != 0) continue;
            header->moveSection(header->visualIndex(col), position++);
            header->setSectionHidden(col, false);
            const int title = metrics.horizontalAdvance(QString::fromUtf8(c.Title)) + 24;
            header->resizeSection(col,
                                  std::max(title, c.Width > 0 ? int(c.Width * scale) : header->defaultSectionSize()));
            break;
        }
    }
    fGrid->WidenColumnsToContents();
}

void TMainForm::ShowMatch() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match || !dmBasis) return;
    TDataSet* ds = dmBasis->QNAW2;
    {
        TControlsOff off(ds);
        SetApplicationTitle(match->Titel());
        setWindowTitle(QStringLiteral("Zequorix - ") + match->Titel());
        dmBasis->SetDataDirectory(match->GetDataDir());
        dmBasis->SetNetFileDirectory(match->GetNetFileDir());
        dmBasis->SetTempDirectory(match->GetTempDir());
        dmBasis->SetUserName(match->DB().UserName());
        if (!dmBasis->OpenDatabase()) return;
        dmBasis->LoadSortOrders();
    }
    fShownFields.clear();
    ShowDesignedColumns();
    fMatchShown = true;
    fGrid->show();
    EnableMatchCommands();
    try {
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
        try {
            FormClose();
        } catch (...) {
            HandleCurrentException();
        }
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose() {
    fClosed = true;
    if (TWedstrijd* match = TWedstrijd::Current()) {
        switch (MainRules::CloseDecision(true, match->FileLoaded())) {
        case MainRules::TCloseRecord::SaveAsDefault:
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
    fDataRefreshTimer->SetEnabled(false);
    fKeyTimer->SetEnabled(false);
    if (Printer().Printing()) Printer().Abort();
    FreeGlobalUitslagen();
    TWedstrijd::FreeCurrent();
    FreeGlobalSchutter();
    fGrid->SetDataSet(nullptr);
    fMatchShown = false;
    if (dmBasis) {
        dmBasis->SaveSortOrders();
        TdmBasis::FreeGlobal(true);
    }
}

// ------------------------------------------------------------------ grid

void TMainForm::SaveGridPosition() {
    ProcessMessages();
    if (!dmBasis) return;
    TQuery* q = dmBasis->QNAW2;
    auto field = [q](const char* name) {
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
        struct Enable {
            TQuery* q;
            ~Enable() { q->EnableControls(); }
        } enable{q};
        if (dmBasis->IsOpen()) {
            dmBasis->RefreshShooterTables();
            q->Close();
            q->Open();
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
    fDataRefreshTimer->SetEnabled(false);
    fDataRefreshTimer->SetInterval(fRefreshTime);
    fDataRefreshTimer->SetEnabled(MainRules::RefreshTimerRuns(fRefreshTime) && MatchShown());
}

void TMainForm::DataRefreshTimerTimer() {
    if (!dmBasis || !dmBasis->QNAW2->Active()) return;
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
    q->Close();
    if (dmBasis->IsOpen()) q->Open();
    ShowShooterCount();
}

void TMainForm::ShowShooterCount() {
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
    fKeyTimer->SetEnabled(false);
    SetSearchText(QString());
}

void TMainForm::_DBGrid_Naw2KeyPress(QChar key) {
    QString text = fSearchText;
    if (MainRules::ApplyTypeAheadKey(text, key)) {
        fSearchText = text;
        fSearchPanel->setText(text);
        if (dmBasis && dmBasis->SQLNAW2()) dmBasis->SQLNAW2()->LocateText(text);
        fKeyTimer->SetEnabled(false);
        fKeyTimer->SetInterval(4000);
        fKeyTimer->SetEnabled(true);
        RestartRefreshTimer();
    }
    if (key.unicode() == 27) SetSearchText(QString());
    if (key.unicode() == 13) ExecuteCommand(TMainCommand::ShooterEdit);
}

// ------------------------------------------------------------------ command slots

void TMainForm::ShowMatchList(int mode) {
    const TMatchList& list = MatchListOverride();
    if (list)
        list(mode, [this] { CloseMatchView(); }, [this] { ShowMatch(); });
    else
        ShowMatches(mode, [this] { CloseMatchView(); }, [this] { ShowMatch(); }, this);
}

void TMainForm::MatchOpenExecute() { ShowMatchList(0); }
void TMainForm::MatchEditExecute() { ShowMatchList(1); }
void TMainForm::MatchDeleteExecute() { ShowMatchList(2); }

void TMainForm::MatchCloseExecute() {
    if (!MatchShown()) return;
    fDataRefreshTimer->SetEnabled(false);
    fGrid->RememberOrder();
    fGrid->SaveLayout();
    dmBasis->SaveSortOrders();
    fGrid->hide();
    fMatchShown = false;
    dmBasis->CloseDatabase();
    DisableMatchCommands();
}

void TMainForm::QuitExecute() { close(); }

void TMainForm::OnGrid(const std::function<void()>& work) {
    if (!MatchShown() || !Schutter) return;
    SaveGridPosition();
    RestoreGridPositionAfter(work);
}

void TMainForm::OnCurrentShooter(const std::function<void(const QString&, const QString&)>& work) {
    if (!MatchShown() || !Schutter) return;
    SaveGridPosition();
    RestoreGridPositionAfter([&] {
        if (!fSavedLicNr.isEmpty()) work(fSavedLicNr, fSavedDiscipline);
    });
}

void TMainForm::RestoreGridPositionAfter(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        RestoreGridPosition();
        throw;
    }
    RestoreGridPosition();
}

void TMainForm::AskAndDeleteResults(const char* firstLine, MsgButton defaultButton, bool deleteShooter) {
    OnCurrentShooter([&](const QString& lic, const QString& disc) {
        const QString text = MainRules::ShooterQuestion(QString::fromUtf8(firstLine), lic, disc, fSavedAchterNaam,
                                                        fSavedNaam);
        if (MessageDlg(QStringLiteral("Waarschuwing"), text, MsgIcon::Warning, mbYesNo, defaultButton) ==
            ModalResult::Yes)
            Schutter->DeleteResults(TNaw::FromKeyForm(lic), disc, deleteShooter);
    });
}

void TMainForm::ShooterDeleteExecute() { AskAndDeleteResults(MainRules::kDeleteShooterLine, mbNo, true); }

// Yes is this question's default, as the window was designed (the scores go, the shooter stays).
void TMainForm::RemoveScoresExecute() { AskAndDeleteResults(MainRules::kRemoveScoresLine, mbYes, false); }

void TMainForm::ShooterNewExecute() {
    OnGrid([this] {
        Schutter->Naw().Clear();
        EditShooter(Schutter->Naw(), 1, this);
    });
}

void TMainForm::ShooterEditExecute() {
    OnCurrentShooter([this](const QString& lic, const QString& disc) {
        if (!Schutter->Naw().Load(TNaw::FromKeyForm(lic), disc)) return;
        SetSearchText(QString());
        EditShooter(Schutter->Naw(), 0, this);
    });
}

void TMainForm::ShooterCopyExecute() {
    // Ctrl+C in an edit field copies its text (the field takes the key
    // itself); in the grid it copies the shooter
    OnCurrentShooter([this](const QString& lic, const QString& disc) {
        if (!Schutter->Naw().Load(TNaw::FromKeyForm(lic), disc)) return;
        ResetDisciplineForCopy(Schutter->Naw());
        SetSearchText(QString());
        EditShooter(Schutter->Naw(), 2, this);
    });
}

void TMainForm::FilterExecute() {
    if (!MatchShown()) return;
    ShowShooterFilter(this);
    ShowShooterCount();
}

void TMainForm::ClubsExecute() {
    if (!MatchShown()) return;
    OnGrid([this] { ShowClubList(this); });
}

void TMainForm::MaintRebuildExecute() {
    if (!MatchShown()) return;
    OnGrid([this] { TRebuildForm::Execute(this); });
}

void TMainForm::MaintStartNumbersExecute() {
    if (!MatchShown()) return;
    OnGrid([this] { MakeRugnummers(dmBasis->QNAW2, this); });
}

void TMainForm::AboutExecute() { ShowInfo(this); }

// The results show on the screen uses the program's results configuration.
void TMainForm::ResultsOrderExecute() {
    TUitslagen* results = GlobalUitslagen();
    if (!results) results = CreateGlobalUitslagen();
    ShowResultsOrder(*results, todScreen, this);
}

void TMainForm::YearResultsExecute() {
    OnCurrentShooter([this](const QString& lic, const QString& disc) {
        const QString licence = TNaw::FromKeyForm(lic);
        if (!Schutter->Naw().Load(licence, disc)) return;
        TWedstrijd* match = TWedstrijd::Current();
        const QString name = Schutter->NameToUse(match ? match->DB().OutputNameType() : 2);
        SetSearchText(QString());
        Schutter->JRes().Edit(licence, disc, name);
    });
}

void TMainForm::ChoosePrinterExecute() {
    if (!Printer().ExecuteSetup(this)) return;
    fPrinterName = Printer().EffectivePrinter();
    fFormStorage->SetStoredValue(QStringLiteral("PrinterToUse"), fPrinterName);
    fFormStorage->SaveFormPlacement();
}

void TMainForm::ResultsPrintExecute() {
    if (!MatchShown()) return;
    ShowPrintResults(this);
}

void TMainForm::ShooterPrintExecute() {
    OnCurrentShooter([](const QString& lic, const QString& disc) {
        if (!Schutter->Naw().Load(TNaw::FromKeyForm(lic), disc)) return;
        TPrintStartKaart card;
        card.Print();
    });
}

void TMainForm::PrintPersonalExecute() { PrintPersonalForm(false); }

void TMainForm::PrintPersonalNormalExecute() { PrintPersonalForm(true); }

void TMainForm::PrintPersonalForm(bool normal) {
    OnCurrentShooter([normal](const QString& lic, const QString& disc) {
        TWedstrijd* match = TWedstrijd::Current();
        if (!match) return;
        // the three positions of such a discipline have a form of their own, not built in this program yet
        if (match->Klassen().DisciplineByCode(disc)->DrieHoudingen()) {
            MessageDlg(QStringLiteral("Afdrukken"),
                       QStringLiteral("Het persoonlijk formulier van een driehoudingen-discipline kan nog niet "
                                      "worden afgedrukt."),
                       MsgIcon::Information);
            return;
        }
        TPrintPersoonlijk form;
        form.SetNormal(normal);
        form.Print(TNaw::FromKeyForm(lic), disc);
    });
}

void TMainForm::PrintTeamExecute() {
    OnCurrentShooter([](const QString& lic, const QString& disc) {
        TPrintKorps form;
        form.Print(TNaw::FromKeyForm(lic), disc);
    });
}

void TMainForm::VisibleStartCardsExecute() {
    if (!MatchShown() || !Schutter) return;
    SaveGridPosition();
    RestoreGridPositionAfter([] {
        // one card object for the whole run; where the cards went is told once
        TPrintStartKaart card;
        TExportNotices notices(Printer());
        try {
            for (const MainRules::TShooterKey& key : MainRules::ShooterKeys(*dmBasis->QNAW2))
                if (Schutter->Naw().Load(TNaw::FromKeyForm(key.LicNr), key.Discipline)) card.Print();
        } catch (...) {
            notices.Tell();
            throw;
        }
        notices.Tell();
    });
}

void TMainForm::EditCopyExecute() {
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->copy();
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->copy();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->copy();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        if (QLineEdit* inner = s->findChild<QLineEdit*>()) inner->copy();
    }
}

void TMainForm::ShowReaderButtons() {
    TWedstrijd* match = TWedstrijd::Current();
    const bool on = match && ProgramTargetReader().TargetReaderOn();
    FindAction(QStringLiteral("SBTelComputerOn"))->setVisible(!on);
    FindAction(QStringLiteral("SBTelComputerOff"))->setVisible(on);
}

void TMainForm::ReaderOnExecute() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) return;
    // the machine works with the match's settings
    TTargetReader& reader = ProgramTargetReader();
    reader.Assign(match->TargetReader());
    reader.Connect();
    ShowReaderButtons();
    if (reader.TargetReaderOn()) return;
    // the button would otherwise just stay as it was, and the user not know why
    QString text;
    if (reader.TargetReader() == trdGeen) {
        text = QStringLiteral("Voor deze wedstrijd is geen kaartlezer ingesteld (Programma - Kaartlezer...).");
    } else {
        text = QStringLiteral("De kaartlezer kon niet worden aangesloten; er wordt met de hand geteld.");
        const QString why = reader.ComPortDriver().LastError();
        if (!why.isEmpty()) text += QStringLiteral("\n\n") + why;
    }
    MessageDlg(QStringLiteral("Kaartlezer"), text, MsgIcon::Warning);
}

void TMainForm::ReaderOffExecute() {
    if (TWedstrijd::Current()) ProgramTargetReader().Disconnect();
    ShowReaderButtons();
}

void TMainForm::ReaderSettingsExecute() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) {
        MessageDlg(QStringLiteral("Waarshuwing"), QStringLiteral("Er is momenteel geen wedstrijd geopend"),
                   MsgIcon::Warning);
        return;
    }
    if (match->TargetReader().EditSettings())
        match->TargetReader().SaveToRegistry(QString::fromLatin1(TargetReaderProgramName));
}

void TMainForm::TargetSettingsExecute() {
    // a placing of its own: what is edited lasts through "Opslaan &Als .."
    TShotPlacing placing;
    ConfigureTarget(placing);
}

void TMainForm::SwitchReaderOnForScoreEntry() {
    TWedstrijd* match = TWedstrijd::Current();
    if (match && match->TargetReader().TargetReader() != 0 && !ProgramTargetReader().TargetReaderOn())
        ReaderOnExecute();
}

bool TMainForm::OpenScoreEntry(const QString& licence, const QString& discipline, bool oneShot) {
    TWedstrijd* match = TWedstrijd::Current();
    const TKlassenList* d = match ? match->Klassen().DisciplineByCode(discipline) : nullptr;
    if (d && d->DrieHoudingen()) {
        MessageDlg(QStringLiteral("Informatie "),
                   QStringLiteral("De score-invoer van een discipline met drie houdingen is in deze versie nog niet "
                                  "beschikbaar."),
                   MsgIcon::Information);
        return false;
    }
    return ShowPersScoreEdit(TNaw::FromKeyForm(licence), discipline, oneShot);
}

namespace {

// The match commands wait while a score card is open and come back after it, on every path.
class TMatchCommandsPause {
public:
    explicit TMatchCommandsPause(TMainForm& form) : fForm(form) { form.DisableMatchCommands(); }
    ~TMatchCommandsPause() {
        if (fForm.MatchShown()) fForm.EnableMatchCommands();
    }
    TMatchCommandsPause(const TMatchCommandsPause&) = delete;
    TMatchCommandsPause& operator=(const TMatchCommandsPause&) = delete;

private:
    TMainForm& fForm;
};

void ScoreEntryFailed() {
    const QString why = CurrentErrorText();
    QString text = QStringLiteral("Fout tijdens aanmaken score-bewerk scherm");
    if (!why.isEmpty()) text += QStringLiteral("\n") + why;
    MessageDlg(QStringLiteral("Fout"), text, MsgIcon::Error);
}

} // namespace

void TMainForm::ScoreEditExecute() {
    if (!MatchShown() || !Schutter) return;
    const TMatchCommandsPause pause(*this);
    SwitchReaderOnForScoreEntry();
    SaveGridPosition();
    RestoreGridPositionAfter([&] {
        try {
            if (!fSavedLicNr.isEmpty()) OpenScoreEntry(fSavedLicNr, fSavedDiscipline, false);
        } catch (...) {
            ScoreEntryFailed();
        }
    });
}

void TMainForm::ScoreEntryLoop(bool oneShot) {
    if (!MatchShown() || !Schutter) return;
    const TMatchCommandsPause pause(*this);
    SwitchReaderOnForScoreEntry();
    for (;;) {
        SaveGridPosition();
        bool stored = false;
        bool failed = false;
        RestoreGridPositionAfter([&] {
            try {
                stored = !fSavedLicNr.isEmpty() && OpenScoreEntry(fSavedLicNr, fSavedDiscipline, oneShot);
            } catch (...) {
                failed = true;
                ScoreEntryFailed();
            }
        });
        if (failed || !stored) return;
        // round the visible list: after the last row comes the first
        TQuery* q = dmBasis->QNAW2;
        q->Next();
        if (q->Eof()) q->First();
    }
}

void TMainForm::ScoreEditNextExecute() { ScoreEntryLoop(false); }
void TMainForm::ScoreEditNextOneExecute() { ScoreEntryLoop(true); }

void TMainForm::RunMaintenance(const QString& question, const QString& done,
                               const std::function<void(const QList<MainRules::TShooterKey>&)>& work) {
    if (!MatchShown() || !Schutter) return;
    SaveGridPosition();
    dmBasis->QNAW2->EnableControls();   // the grid follows the data set again
    RestoreGridPositionAfter([&] {
        if (MessageDlg(QStringLiteral("Vraag "), question, MsgIcon::Question, mbYesNo, mbNo) != ModalResult::Yes)
            return;
        {
            TWaitCursor wait;
            work(MainRules::ShooterKeys(*dmBasis->QNAW2));
        }
        MessageDlg(QStringLiteral("Informatie "), done, MsgIcon::Information);
    });
}

void TMainForm::MaintClubNamesExecute() {
    RunMaintenance(QStringLiteral(" Weet u zeker dat alle verenigingsnamen\n opnieuw moeten worden aangemaakt ?\n"
                                  " LET OP !! alleen voor schutter gegevens [NAW.DB]"),
                   QStringLiteral(" Klaar met aanpassen verenigingsnamen"),
                   [](const QList<MainRules::TShooterKey>& rows) {
                       TNaw naw;
                       TVer ver;
                       MainRules::UpdateClubNames(rows, naw, ver);
                   });
}

void TMainForm::MaintRecomputeExecute() {
    RunMaintenance(QStringLiteral(" Weet u zeker dat alle totalen-data opnieuw moet worden aangemaakt ?\n"
                                  " Dit neemt minuten in beslag !! \n"
                                  " Zorg dat geen andere programma's gebruik maken van de data"),
                   QStringLiteral(" Klaar met aanmaken data"), [](const QList<MainRules::TShooterKey>& rows) {
                       if (TWedstrijd* match = TWedstrijd::Current())
                           MainRules::RecomputeTotals(rows, *Schutter, *match);
                   });
}

void TMainForm::MaintDeleteVisibleExecute() {
    RunMaintenance(QStringLiteral(" Weet u zeker dat de zichtbare schutters op het scherm \n"
                                  " verwijderd moeten wordem ?\n\n"
                                  " Zorg dan dat geen andere programma's gebruik maken van de data"),
                   QStringLiteral(" Klaar met aanmaken data"), [](const QList<MainRules::TShooterKey>& rows) {
                       MainRules::DeleteShooters(rows, *Schutter);
                   });
}

void TMainForm::MaintClearScoresExecute() {
    if (!MatchShown() || !Schutter) return;
    if (MessageDlg(QStringLiteral(" LET OP !!!"),
                   QStringLiteral(" Weet U zeker dat alle totalen en \n schot-informatie verwijderd moet worden !!"),
                   MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    SaveGridPosition();
    dmBasis->QNAW2->EnableControls();
    RestoreGridPositionAfter([] {
        TWaitCursor wait;
        Schutter->ClearAllScores();
    });
}

void TMainForm::HelpExecute() {
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    QString windowKeyword = window->property("HelpKeyword").toString();
    if (windowKeyword.isEmpty()) windowKeyword = kWindowHelpKeyword;
    const QString keyword = MainRules::HelpKeyword(focus != nullptr,
                                                   focus ? focus->property("HelpKeyword").toString() : QString(),
                                                   windowKeyword);
    const QString file = rtl::BesideProgramFile(kHelpFile);
    if (!QFileInfo::exists(file)) {
        MessageDlg(QStringLiteral("Help"),
                   QStringLiteral("Het helpbestand \"%1\" is niet gevonden.").arg(QDir::toNativeSeparators(file)),
                   MsgIcon::Information);
        return;
    }
    const THelpViewer& viewer = HelpViewerOverride();
    const bool shown = viewer ? viewer(file, keyword) : QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    if (!shown)
        MessageDlg(QStringLiteral("Help"),
                   QStringLiteral("Er is geen programma gevonden dat het helpbestand \"%1\" kan tonen.")
                       .arg(QDir::toNativeSeparators(file)),
                   MsgIcon::Information);
}
