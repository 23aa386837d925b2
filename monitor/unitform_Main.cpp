/*
 * Starts the league monitor from a small window and owns the global objects needed while that
 * window lives. The constructor builds the controls, creates the data module and the other
 * globals, then tries to reopen the match kept under kSubkey and its database. UpdateMatchState
 * turns the outcome into captions and an enabled or disabled Start button. A click on Start, or
 * the first show with automatic start ticked, hands the chosen screen to the runner or else to
 * ShowMonitor.
 */
#include "monitor/unitform_Main.h"

#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_Matches.h"
#include "gui/widgets/unit_FormParts.h"
#include "monitor/unitform_Monitor.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// OpenCurrent and SaveAsDefault share this key, so the match kept at closing is the one looked up
// at the next start.
const QString kSubkey = QStringLiteral("Stelvane");
const QString kCaption = QStringLiteral("Stelvane v1.1b");

TMonitorRunner& Runner() {
    static TMonitorRunner runner;
    return runner;
}

} // namespace

void SetMonitorRunnerForTests(TMonitorRunner runner) { Runner() = std::move(runner); }

// The entry at index i is i + 1, which ExecuteClick counts on: 3 gives 1, 2, 3, and 0 still gives
// 1, so the list is never empty.
QStringList MonitorNames(int screenCount) {
    QStringList names;
    for (int i = 1; i <= std::max(1, screenCount); ++i) names << QString::number(i);
    return names;
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    cbMonitors = MakeComboBox(central, QStringLiteral("cbMonitors"), {});
    AddRow(grid, 0, QStringLiteral("Monitor"), cbMonitors);
    cbFullScreen = MakeCheckBox(central, QStringLiteral("cbFullScreen"), QStringLiteral("Volledig scherm"));
    cbFullScreen->setChecked(true);
    cbAutoExecute = MakeCheckBox(central, QStringLiteral("cbAutoExecute"), QStringLiteral("Automatisch starten"));
    btnExecute = new QPushButton(QStringLiteral("Start"), central);
    btnExecute->setObjectName(QStringLiteral("btnExecute"));
    btnExecute->setDefault(true);
    grid->addWidget(cbFullScreen, 1, 1);
    grid->addWidget(cbAutoExecute, 2, 1);
    grid->addWidget(btnExecute, 0, 2, 3, 1);
    pnlMatchTitle = new QLabel(central);
    pnlMatchTitle->setObjectName(QStringLiteral("pnlMatchTitle"));
    pnlMatchTitle->setFrameShape(QFrame::Panel);
    pnlMatchTitle->setFrameShadow(QFrame::Sunken);
    pnlMatchTitle->setAlignment(Qt::AlignCenter);
    pnlMatchTitle->setMinimumSize(320, 28);
    grid->addWidget(pnlMatchTitle, 3, 0, 1, 3);
    setCentralWidget(central);

    QMenu* program = menuBar()->addMenu(QStringLiteral("&Programma"));
    program->setObjectName(QStringLiteral("miProgram"));
    QAction* close = program->addAction(QStringLiteral("&Afsluiten"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("miClose"));
    QMenu* match = menuBar()->addMenu(QStringLiteral("&Wedstrijd"));
    match->setObjectName(QStringLiteral("miMatch"));
    QAction* open = match->addAction(QStringLiteral("&Openen"), this, &TfrmMain::OpenMatchClick);
    open->setObjectName(QStringLiteral("miOpenen"));
    connect(btnExecute, &QPushButton::clicked, this, &TfrmMain::ExecuteClick);

    // The boxes must exist under these object names by now. The chosen monitor is not stored;
    // FillMonitors starts at the first.
    AttachNewFormStorage(this, {QStringLiteral("cbAutoExecute.checked"), QStringLiteral("cbFullScreen.checked")});
    FillMonitors();
    TdmBasis::CreateGlobalDmBasis();
    CreateGlobalSchutter();
    TWedstrijd* current = nullptr;
    try {
        current = &TWedstrijd::OpenCurrent(kSubkey);
    } catch (...) {
        // A match that fails to open is reported and the window still comes up, with whatever
        // match object exists, perhaps none.
        HandleCurrentException();
        current = TWedstrijd::Current();
    }
    try {
        CreateGlobalUitslagen();
    } catch (...) {
        HandleCurrentException();
    }
    if (current && current->FileLoaded()) fMatchOpen = OpenMatchDatabase();
    UpdateMatchState();
}

// The match is kept as default before FreeCurrent discards it, and only with a file loaded; the
// data module, created first, goes last.
TfrmMain::~TfrmMain() {
    FreeGlobalUitslagen();
    if (TWedstrijd* match = TWedstrijd::Current(); match && match->FileLoaded()) match->SaveAsDefault(kSubkey);
    FreeGlobalSchutter();
    TWedstrijd::FreeCurrent();
    // the monitor changed none of the data module's settings
    TdmBasis::FreeGlobal(false);
}

void TfrmMain::FillMonitors() {
    const int screens = int(QGuiApplication::screens().size());
    cbMonitors->clear();
    cbMonitors->addItems(MonitorNames(screens));
    cbMonitors->setCurrentIndex(0);
    cbMonitors->setEnabled(screens > 1);
}

// The data module must have the match before OpenDatabase. An exception is reported and counts as
// not open, so the constructor can go on.
bool TfrmMain::OpenMatchDatabase() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match || !dmBasis) return false;
    HandMatchToDataModule(*match);
    try {
        return dmBasis->OpenDatabase();
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

void TfrmMain::UpdateMatchState() {
    TWedstrijd* match = TWedstrijd::Current();
    // All of this must hold now; fMatchOpen only remembers the last opening.
    const bool open = fMatchOpen && match && match->FileLoaded() && dmBasis && dmBasis->IsOpen();
    if (open) {
        setWindowTitle(kCaption + QStringLiteral(" - ") + match->Titel());
        SetApplicationTitle(QStringLiteral("SV - ") + match->Titel());
        pnlMatchTitle->setText(match->Titel());
    } else {
        setWindowTitle(kCaption);
        SetApplicationTitle(QStringLiteral("Stelvane"));
        pnlMatchTitle->clear();
    }
    btnExecute->setEnabled(open);
    cbAutoExecute->setEnabled(open);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (fShownOnce) return;
    fShownOnce = true;
    // The click is queued so that showing ends first, as ShowMonitor does not return until the
    // monitor closes. fShownOnce keeps a later show from starting it again.
    if (cbAutoExecute->isChecked() && btnExecute->isEnabled())
        QTimer::singleShot(0, btnExecute, &QPushButton::click);
}

void TfrmMain::OpenMatchClick() {
    ShowMatches(3, {}, {}, this);
    // Whatever was done in that window, the data module tells whether a database is open now.
    fMatchOpen = dmBasis && dmBasis->IsOpen();
    UpdateMatchState();
}

void TfrmMain::ExecuteClick() {
    // The list counts from 0 and the screens from 1.
    const int monitor = cbMonitors->currentIndex() + 1;
    if (Runner()) Runner()(QString(), monitor, cbFullScreen->isChecked());
    else ShowMonitor(QString(), monitor, cbFullScreen->isChecked());
}
