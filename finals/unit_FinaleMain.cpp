/*
 * Runs the main window of a final: eight lanes with ten shots and two tie-break shots each, backed
 * by fRun. Values come from typing, the card reader, the electronic import or the simulation, end
 * up in fRun, and are drawn from it by RefreshLane and RefreshAll. fFocused is the field being
 * edited: a refresh leaves it alone and a reader shot lands in it. fRun is created on the first
 * show, so methods test it before use. Opening a match and changing the settings both end in
 * ApplyConfiguration, which shows or hides the lanes and loads the final.
 */
#include "finals/unit_FinaleMain.h"

#include "core/finals/unit_FinaleData.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "cardreader/unit_TargetReader.h"
#include "finals/unit_FinalResultsReport.h"
#include "finals/unitform_ConfigureShooters.h"
#include "finals/unitform_FinaleDialogs.h"
#include "finals/unitform_VisualControlRoom.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_Matches.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/Printer.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/TextWriter.h"
#include "platform/rtl/TickCount.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormStorage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
constexpr int kLanes = 8;
const char* const kFocusStyle = "QLineEdit { background-color: rgb(255, 187, 255); }";

QLabel* Heading(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

// With nothing stored the default printer is taken, provided there is any printer at all. A stored
// printer that is no longer in the list gives an empty name rather than the default, and FirstShow
// then leaves the printer selection as it is.
QString ChooseFinalePrinter(const QStringList& printers, const QString& defaultPrinter, const QString& stored) {
    if (stored.isEmpty()) return printers.isEmpty() ? QString() : defaultPrinter;
    return printers.contains(stored) ? stored : QString();
}

TfrmFinaleMain::TfrmFinaleMain(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), fConfig(TFinaleConfig::Global()) {
    setObjectName(QStringLiteral("frmFinaleMain"));
    setWindowTitle(QStringLiteral("Controle kamer Finale"));
    // 1.
    fFormStorage = AttachNewFormStorage(this);
    // 2.
    fControlRoom = new TfrmVisualControlRoom(nullptr);
    SiusAscorTimer = new QTimer(this);
    SiusAscorTimer->setObjectName(QStringLiteral("SiusAscorTimer"));
    SiusAscorTimer->setInterval(750);
    SiusAscorTimer->setSingleShot(false);
    connect(SiusAscorTimer, &QTimer::timeout, this, &TfrmFinaleMain::ImportTick);
    // The wait after ten cards is kept in a function object so that SetReaderPauseForTests can
    // replace it.
    fPause = [](int ms) { QThread::msleep(ulong(ms)); };

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QVBoxLayout(central);
    BuildTop();
    layout->addWidget(pnlTop);
    BuildLanes();
    layout->addWidget(pnlLanes);
    layout->addStretch();
    setCentralWidget(central);
    BuildMenus();
    // 3.
    ConnectControlRoom();
    // 4.
    fSimulateSwitch = HasSimulateArgument(arguments.mid(1));
    // The command always exists and is only hidden without the switch. The first argument was
    // skipped because it is the program's own path.
    actSimulate->setVisible(fSimulateSwitch);
    actSimulateSeparator->setVisible(fSimulateSwitch);
    // Must come after BuildLanes, which creates the fields, and before the first use of
    // fComponents to look one up.
    fComponents.Register(this);
    // The lanes stay out of reach until ApplyConfiguration finds the run ready.
    pnlLanes->hide();
    pnlLanes->setEnabled(false);
    ShowReaderButtons();
}

TfrmFinaleMain::~TfrmFinaleMain() {
    // 1.
    SiusAscorTimer->stop();
    // The control room was created without a parent, so Qt does not delete it together with this
    // window.
    delete fControlRoom;
    fControlRoom = nullptr;
    fComponents.Clear();
    // 2. the later steps run also when the settings file cannot be written
    try {
        fConfig.WriteToIni(rtl::ProgramIniFile());
    } catch (...) {
    }
    // 3. - 6.
    fRun.reset();
    // These globals are set up by FirstShow. A window that was built but never shown has none of
    // its own to free and leaves them alone.
    if (fShown) {
        FreeGlobalSchutter();
        FreeGlobalUitslagen();
        if (TWedstrijd* match = TWedstrijd::Current()) {
            try {
                if (match->FileLoaded()) match->SaveAsDefault(QStringLiteral("Finale"));
            } catch (...) {
            }
            // Outside the try block, so the match is released even when saving it as the default
            // fails.
            TWedstrijd::FreeCurrent();
        }
        if (dmBasis) TdmBasis::FreeGlobal(false);
    }
}

// ================================================================ layout

void TfrmFinaleMain::BuildTop() {
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* row = new QHBoxLayout(pnlTop);
    row->setContentsMargins(0, 0, 0, 0);
    auto button = [this, row](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        // A click on a button must not take the focus from a shot field: that would end the entry
        // there and leave a reader shot without a field to go to.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    lblImport = new QLabel(QStringLiteral("Sius Ascor import"), pnlTop);
    lblImport->setObjectName(QStringLiteral("lblImport"));
    row->addWidget(lblImport);
    btnImportStart = button("btnImportStart", QStringLiteral("Start"));
    btnImportStop = button("btnImportStop", QStringLiteral("Stop"));
    btnImportStop->setEnabled(false);
    row->addSpacing(24);
    // Two buttons with the same caption stand for one switch; ShowReaderButtons keeps exactly one
    // of them visible, according to the reader's state.
    btnReaderOn = button("btnReaderOn", QStringLiteral("Kaartlezer"));
    btnReaderOff = button("btnReaderOff", QStringLiteral("Kaartlezer"));
    btnReaderOn->setToolTip(QStringLiteral("Kaartlezer aanzetten"));
    btnReaderOff->setToolTip(QStringLiteral("Kaartlezer uitzetten"));
    btnReaderInit = button("btnReaderInit", QStringLiteral("Init"));
    row->addSpacing(24);
    btnPrint = button("btnPrint", QStringLiteral("Afdrukken"));
    btnControlRoom = button("btnControlRoom", QStringLiteral("Controle kamer"));
    row->addStretch();
    connect(btnImportStart, &QPushButton::clicked, this, [this] { ImportStart(); });
    connect(btnImportStop, &QPushButton::clicked, this, [this] { ImportStop(); });
    connect(btnReaderOn, &QPushButton::clicked, this, [this] { Guarded([this] { ReaderOnExecute(); }); });
    connect(btnReaderOff, &QPushButton::clicked, this, [this] { Guarded([this] { ReaderOffExecute(); }); });
    connect(btnReaderInit, &QPushButton::clicked, this, [this] { Guarded([this] { ReaderInitExecute(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { Guarded([this] { PrintExecute(); }); });
    connect(btnControlRoom, &QPushButton::clicked, this, [this] {
        fControlRoom->setVisible(!fControlRoom->isVisible());
    });
}

void TfrmFinaleMain::BuildLanes() {
    pnlLanes = new QWidget(this);
    pnlLanes->setObjectName(QStringLiteral("pnlLanes"));
    auto* grid = new QGridLayout(pnlLanes);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(Heading(pnlLanes, QStringLiteral("lblHeadPreTotal"), QStringLiteral("kwalificatie")), 0, 0);
    for (int shot = 1; shot <= 10; ++shot) {
        QLabel* h = Heading(pnlLanes, QStringLiteral("lblHeadShot%1").arg(shot), QString::number(shot));
        h->setContextMenuPolicy(Qt::CustomContextMenu);
        h->setToolTip(QStringLiteral("Rechts klikken: opnieuw verzenden"));
        connect(h, &QWidget::customContextMenuRequested, this, [this, h, shot](const QPoint& at) {
            QMenu menu(this);
            QAction* resend = menu.addAction(QStringLiteral("Opnieuw verzenden schoten"));
            resend->setObjectName(QStringLiteral("mnuResendShots"));
            if (menu.exec(h->mapToGlobal(at)) == resend) Guarded([this, shot] { ResendShotExecute(shot); });
        });
        grid->addWidget(h, 0, shot);
    }
    // Place 0 is unused, so that the index equals the number on the screen. lblCaption does the
    // same for the lanes.
    btnEqual[0] = nullptr;
    for (int n = 1; n <= 2; ++n) {
        btnEqual[n] = new QPushButton(QStringLiteral("equal"), pnlLanes);
        btnEqual[n]->setObjectName(QStringLiteral("btnEqual%1").arg(n));
        btnEqual[n]->setFocusPolicy(Qt::NoFocus);
        btnEqual[n]->setToolTip(QStringLiteral("Barrage schot %1 tonen of verbergen").arg(n));
        btnEqual[n]->setFixedWidth(56);
        connect(btnEqual[n], &QPushButton::clicked, this, [this, n] { ToggleEqualColumn(n); });
        // Grid columns: 0 is the qualification total, 1 to 10 the shots, 11 and 12 the tie-breaks,
        // 13 and 14 the totals. Tie-break n thus goes in column 10 + n, above its fields.
        grid->addWidget(btnEqual[n], 0, 10 + n);
    }
    grid->addWidget(Heading(pnlLanes, QStringLiteral("lblHeadSubTotal"), QStringLiteral("finale")), 0, 13);
    grid->addWidget(Heading(pnlLanes, QStringLiteral("lblHeadTotal"), QStringLiteral("totaal")), 0, 14);

    auto makeEdit = [this](const QString& name, bool readOnly) {
        auto* e = new QLineEdit(pnlLanes);
        e->setObjectName(name);
        e->setFixedWidth(52);
        e->setAlignment(Qt::AlignCenter);
        e->setReadOnly(readOnly);
        // Typing and focus changes of the fields are handled in eventFilter, not through signals
        // of the edits.
        e->installEventFilter(this);
        return e;
    };
    lblCaption[0] = nullptr;
    for (int lane = 1; lane <= kLanes; ++lane) {
        // Row 0 holds the headings, and each lane takes two rows, a caption with its fields below:
        // lane 1 has rows 1 and 2, lane 8 has rows 15 and 16.
        const int row = 2 * lane - 1;
        auto* caption = new QLabel(QStringLiteral(" Baan %1").arg(lane), pnlLanes);
        caption->setObjectName(QStringLiteral("lblShooter%1").arg(lane));
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        caption->setContextMenuPolicy(Qt::CustomContextMenu);
        caption->setToolTip(QStringLiteral("Dubbelklik om een schutter te kiezen"));
        // QLabel has no double-click signal, so eventFilter watches for the event.
        caption->installEventFilter(this);
        connect(caption, &QWidget::customContextMenuRequested, this, [this, caption, lane](const QPoint& at) {
            QMenu menu(this);
            QAction* choose = menu.addAction(QStringLiteral("Kies schutter"));
            QAction* clear = menu.addAction(QStringLiteral("Baan leeg maken"));
            QAction* chosen = menu.exec(caption->mapToGlobal(at));
            if (chosen == choose) Guarded([this, lane] { ChooseShooter(lane); });
            if (chosen == clear) ClearLaneExecute(lane);
        });
        lblCaption[lane] = caption;
        grid->addWidget(caption, row, 0, 1, 15);
        QLineEdit* pre = makeEdit(QStringLiteral("edPreTotalShooter%1").arg(lane), true);
        pre->setFixedWidth(64);
        grid->addWidget(pre, row + 1, 0, Qt::AlignHCenter);
        // The object name carries the position and is read back by fComponents.ShotOf:
        // edShot3Shooter5 is shot 3 on lane 5. Changing the pattern here breaks that lookup.
        for (int shot = 1; shot <= 10; ++shot)
            grid->addWidget(makeEdit(QStringLiteral("edShot%1Shooter%2").arg(shot).arg(lane), false), row + 1, shot);
        for (int n = 1; n <= 2; ++n) {
            QLineEdit* e = makeEdit(QStringLiteral("edEqual%1Shooter%2").arg(n).arg(lane), false);
            // Tie-breaks are rare, so their fields start hidden; RefreshAll shows them once a lane
            // has a value, and the heading button toggles them by hand.
            e->hide();
            grid->addWidget(e, row + 1, 10 + n);
        }
        for (const char* name : {"stSubTotalShooter%1", "stTotalShooter%1"}) {
            auto* l = new QLabel(pnlLanes);
            l->setObjectName(QString::fromLatin1(name).arg(lane));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(64);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            grid->addWidget(l, row + 1, QString::fromLatin1(name).startsWith(QLatin1String("stSub")) ? 13 : 14);
        }
    }
}

void TfrmFinaleMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto add = [this](QMenu* menu, const char* name, const QString& caption, const std::function<void()>& run) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // Every command made here runs through Guarded; an empty function leaves the action
        // unconnected.
        if (run) connect(a, &QAction::triggered, this, [this, run] { Guarded(run); });
        return a;
    };
    add(file, "mnuPrinter", QStringLiteral("Printer..."), [this] { PrinterExecute(); });
    add(file, "mnuReaderSettings", QStringLiteral("Kaartlezer..."), [this] { ReaderSettingsExecute(); });
    file->addSeparator();
    add(file, "mnuClose", QStringLiteral("&Sluiten"), [this] { close(); });

    QMenu* finale = menuBar()->addMenu(QStringLiteral("&Finale"));
    finale->setObjectName(QStringLiteral("mnuFinale"));
    add(finale, "mnuSettings", QStringLiteral("&Instellingen"), [this] { SettingsExecute(); });
    actShooters = add(finale, "mnuShooters", QStringLiteral("Schutters"), [this] { ShootersExecute(); });
    actSimulateSeparator = finale->addSeparator();
    actSimulate = finale->addAction(QStringLiteral("Simulatie"));
    actSimulate->setObjectName(QStringLiteral("mnuSimulate"));
    actSimulate->setCheckable(true);
    // Connected to toggled rather than triggered, because unticking must also count: the running
    // simulation watches the check mark and stops when it goes. Simulate unticks it itself at the
    // end, which comes back here as off and does nothing.
    connect(actSimulate, &QAction::toggled, this, [this](bool on) { Simulate(on); });
    finale->addSeparator();
    add(finale, "mnuClearShots", QStringLiteral("Alle schoten wissen"), [this] { ClearAllShotsExecute(); });
    add(finale, "mnuClearLanes", QStringLiteral("Alle banen leeg maken"), [this] { ClearAllLanesExecute(); });
    add(finale, "mnuAutoFill", QStringLiteral("Eerst 8 schutters automatisch zetten"), [this] { AutoFillExecute(); });

    QMenu* match = menuBar()->addMenu(QStringLiteral("&Wedstrijd"));
    match->setObjectName(QStringLiteral("mnuMatch"));
    add(match, "mnuOpenMatch", QStringLiteral("&Openen"), [this] { OpenMatchExecute(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, "mnuInfo", QStringLiteral("&Info"), [this] { InfoExecute(); });
}

void TfrmFinaleMain::ConnectControlRoom() {
    // The room only reports what was clicked; the work is done through fRun. These connections are
    // made before fRun exists, which is why each action tests it first.
    TfrmVisualControlRoom* room = fControlRoom;
    // each button is disabled while its batch runs, and enabled again after an error too
    auto batch = [this](QPushButton* button, const std::function<void()>& action) {
        button->setEnabled(false);
        Guarded(action);
        button->setEnabled(true);
    };
    connect(room, &TfrmVisualControlRoom::PrepareClicked, this, [this, room, batch] {
        batch(room->btnPrepare, [this, room] {
            if (fRun) fRun->Display().Prepare(fConfig.Discipline(), fConfig.Klasse(), room->Settings());
        });
    });
    connect(room, &TfrmVisualControlRoom::StartClicked, this, [this, room, batch] {
        batch(room->btnStart, [this] {
            if (fRun) fRun->Display().Start();
        });
    });
    connect(room, &TfrmVisualControlRoom::StopClicked, this, [this, room, batch] {
        batch(room->btnStop, [this] {
            if (fRun) fRun->Display().Stop();
        });
    });
    connect(room, &TfrmVisualControlRoom::SaveClicked, this, [this, room, batch] {
        batch(room->btnSave, [this] { StoreFinalExecute(); });
    });
    connect(room, &TfrmVisualControlRoom::DisplayModeChosen, this, [this](int mode) {
        Guarded([this, mode] {
            if (fRun) fRun->Display().SetDisplayMode(mode);
        });
    });
    connect(room, &TfrmVisualControlRoom::ZoomChanged, this, [this, room] {
        Guarded([this, room] {
            if (fRun) fRun->Display().Zoom(room->Settings());
        });
    });
    connect(room, &TfrmVisualControlRoom::ShowCounterChanged, this, [this](bool on) {
        Guarded([this, on] {
            if (fRun) fRun->Display().SetShowCounter(on);
        });
    });
    connect(room, &TfrmVisualControlRoom::LaneChanged, this, [this](int lane) {
        Guarded([this, lane] {
            if (fRun) fRun->Display().SetSightersLane(lane);
        });
    });
}

// Numbers every field by its place in the configured entry direction, sorts on that number and
// links the fields in that order. There are 8 x (1 + 10 + 2) = 104 of them. The tie-break
// positions do not depend on the direction.
void TfrmFinaleMain::SetTabOrder() {
    std::vector<std::pair<int, QWidget*>> order;
    const int dir = fConfig.InvoerRichting();
    for (int lane = 1; lane <= kLanes; ++lane) {
        order.emplace_back(TabPositionOfPreTotal(dir, lane), fComponents.PreTotal(lane));
        for (int shot = 1; shot <= 10; ++shot)
            order.emplace_back(TabPositionOfShot(dir, lane, shot), fComponents.Shot(shot, lane));
        for (int n = 1; n <= 2; ++n) order.emplace_back(TabPositionOfEqual(lane, n), fComponents.Equal(n, lane));
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // setTabOrder links just one pair, so the chain is built from consecutive pairs: first to
    // second, second to third and so on.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

// ================================================================ start and end

void TfrmFinaleMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event after every hide as well, while the match and the globals may be set
    // up only once.
    if (fShown) return;
    fShown = true;
    FirstShow();
}

// The order matters: the settings are read before OpenRecordedMatch, because fRun is built from
// fConfig and the final to load follows from it.
void TfrmFinaleMain::FirstShow() {
    fShown = true;
    // 1.
    fFocused = nullptr;
    // 2.
    fConfig.ReadFromIni(rtl::ProgramIniFile());
    // 3. - 6.
    OpenRecordedMatch();
    // 9.
    QString stored;
    // A stored value that cannot be read counts as nothing stored, which leads to the default
    // printer instead of stopping the start.
    try {
        stored = fFormStorage->StoredValue(QStringLiteral("PrinterToUse"), QString()).toString();
    } catch (...) {
    }
    const QString printer = ChooseFinalePrinter(TPrinter::Printers(), TPrinter::DefaultPrinter(), stored);
    if (!printer.isEmpty()) Printer().SelectPrinter(printer);
    UseMatchExportFolder();
    // 10.
    RefreshAll();
}

// Opens the match in stages that each catch their own errors, so a failed match, result file or
// database still leaves a usable window from which another match can be opened. The globals and
// fRun are created in every case.
void TfrmFinaleMain::OpenRecordedMatch() {
    if (!dmBasis) TdmBasis::CreateGlobalDmBasis();
    TWedstrijd* match = nullptr;
    try {
        match = &TWedstrijd::OpenCurrent(QStringLiteral("Finale"));
    } catch (...) {
        HandleCurrentException();
        // After a failure there may be a match object without a loaded file, or none at all. Hence
        // the tests below on both the pointer and FileLoaded.
        match = TWedstrijd::Current();
    }
    try {
        TUitslagen* results = CreateGlobalUitslagen();
        // The rest of the path is appended without a separator, so GetMatchDir has to end in one.
        const QString zqr = match ? match->GetMatchDir() + QStringLiteral("Config/default.zqr") : QString();
        if (match && match->FileLoaded() && results && QFileInfo::exists(zqr)) results->LoadFromFile(zqr);
    } catch (...) {
        HandleCurrentException();
    }
    CreateGlobalSchutter();
    if (match && match->FileLoaded()) {
        // The data module must be given the match before OpenDatabase is asked to open its
        // database.
        HandMatchToDataModule(*match);
        try {
            dmBasis->OpenDatabase();
        } catch (...) {
            HandleCurrentException();
        }
    }
    // Created even without a match or database, and from here it stays until the destructor. A
    // test on fRun therefore says only that the start is done; fDatabaseOpen tells whether data
    // can be stored.
    fRun = std::make_unique<TFinaleRun>(fConfig);
    fRun->OnRefusedRow = [](const QString& message) {
        MessageDlg(QStringLiteral("Waarschuwing"), message, MsgIcon::Warning);
    };
    AfterMatchOpened();
}

void TfrmFinaleMain::AfterMatchOpened() {
    // Taken over at this one point only. The rest of the window relies on this copy, so every path
    // that opens or closes the database must end here.
    fDatabaseOpen = dmBasis && dmBasis->IsOpen();
    TWedstrijd* match = TWedstrijd::Current();
    const QString title = match && match->FileLoaded() ? match->Titel() : QString();
    setWindowTitle(QStringLiteral("Zequor Finale - ") + title);
    ApplyConfiguration();
}

// Finals are loaded under the file name of the match, so the same match under another name has
// another key.
QString TfrmFinaleMain::MatchKey() const {
    TWedstrijd* match = TWedstrijd::Current();
    return match ? match->FileName() : QString();
}

void TfrmFinaleMain::ApplyConfiguration() {
    if (!fRun) return;
    // Ready decides on the lanes alone. An open database is enough to load the final further down,
    // also when the lanes stay hidden.
    const bool ready = fRun->Ready(fDatabaseOpen);
    pnlLanes->setVisible(ready);
    pnlLanes->setEnabled(ready);
    actShooters->setEnabled(fDatabaseOpen);
    // The entry direction may have changed with the settings, so the chain is rebuilt every time.
    SetTabOrder();
    Guarded([this, ready] {
        if (ready) {
            // The tables have to exist before the final is read. An error here skips the loading
            // too, as both stand in one guarded block, but the lanes are still redrawn afterwards.
            TZQFinale().CreateTable(false);
            TFinalControl().CreateTable(false);
            fRun->Display().ApplyConfig(fConfig.Discipline(), fConfig.Klasse(), fConfig.Title(),
                                        fControlRoom->Settings());
        }
        if (fDatabaseOpen) fRun->LoadFinal(MatchKey());
    });
    RefreshAll();
}

void TfrmFinaleMain::closeEvent(QCloseEvent* event) {
    ApplyClosingRule();
    // The control room is a top-level window without a parent: left visible, it would keep Qt from
    // ending the program when the last window closes. The close is always accepted; the question
    // above is about storing only.
    fControlRoom->hide();
    event->accept();
}

void TfrmFinaleMain::ApplyClosingRule() {
    // nothing to store while no final is configured
    if (!fRun || !fDatabaseOpen || !fConfig.Configured()) return;
    // With AutoSave on, the first half is already true, so the question is not asked and the final
    // is stored straight away.
    if (fConfig.AutoSave() ||
        MessageDlg(QStringLiteral("Bevestiging"), QStringLiteral("Finale data opslaan"), MsgIcon::Question, mbYesNo) ==
            ModalResult::Yes)
        Guarded([this] { fRun->StoreFinal(); });
}

// Reports any exception and returns normally. Qt does not support exceptions travelling through
// its event loop, so actions started by a signal or event go through here; code placed after the
// call runs in either case.
void TfrmFinaleMain::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        HandleCurrentException();
    }
}

// ================================================================ showing the lanes

void TfrmFinaleMain::RefreshLane(int lane) {
    if (!fRun) return;
    TShooterItem& s = fRun->Lane(lane);
    // Recalculated first, so that the sums shown below fit the shots shown beside them.
    s.Recalc();
    lblCaption[lane]->setText(s.IsEmpty() ? QStringLiteral(" Baan %1").arg(lane) : fRun->Caption(lane));
    for (int shot = 1; shot <= 10; ++shot) {
        QLineEdit* e = fComponents.Shot(shot, lane);
        // The focused field is skipped, because an import pass may redraw the lanes while someone
        // is halfway through typing a value. LeaveField puts its final text in.
        if (e != fFocused) e->setText(ShotRealToStr(s.Shot(shot).ShotReal()));
    }
    for (int n = 1; n <= 2; ++n) {
        QLineEdit* e = fComponents.Equal(n, lane);
        if (e != fFocused) e->setText(ShotRealToStr(s.Equal(n).ShotReal()));
    }
    fComponents.PreTotal(lane)->setText(FormatOneDecimal(s.PreTotal));
    // The trailing space keeps the right-aligned figure clear of the sunken frame.
    fComponents.SubTotal(lane)->setText(FormatOneDecimal(s.Serie) + QLatin1Char(' '));
    fComponents.Total(lane)->setText(FormatOneDecimal(s.Total) + QLatin1Char(' '));
}

void TfrmFinaleMain::RefreshAll() {
    if (!fRun) return;
    for (int lane = 1; lane <= kLanes; ++lane) RefreshLane(lane);
    // a tie-break column shows on every lane as soon as anyone has a value in it
    for (int n = 1; n <= 2; ++n) {
        bool any = false;
        for (int lane = 1; lane <= kLanes; ++lane) any |= fRun->Lane(lane).Equal(n).Shot() != TShotItem::NoShot;
        // Columns are only ever opened here, so one that the user opened by hand while still empty
        // stays open.
        if (any)
            for (int lane = 1; lane <= kLanes; ++lane) fComponents.Equal(n, lane)->show();
    }
}

void TfrmFinaleMain::ToggleEqualColumn(int number) {
    // Lane 1 speaks for the whole column, and all eight fields are then set alike, so they cannot
    // get out of step.
    const bool show = !fComponents.Equal(number, 1)->isVisible();
    for (int lane = 1; lane <= kLanes; ++lane) fComponents.Equal(number, lane)->setVisible(show);
}

// ================================================================ hand entry

bool TfrmFinaleMain::eventFilter(QObject* watched, QEvent* event) {
    if (auto* caption = qobject_cast<QLabel*>(watched); caption && event->type() == QEvent::MouseButtonDblClick) {
        for (int lane = 1; lane <= kLanes; ++lane)
            if (caption == lblCaption[lane]) Guarded([this, lane] { ChooseShooter(lane); });
        // A double click on a caption ends here, so the label does not handle it as well.
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QMainWindow::eventFilter(watched, event);
    int lane = 0, number = 0;
    // The lookups leave lane at 0 when the name is not of their kind. For edEqual2Shooter4 the
    // first finds nothing and the second gives lane 4, number 2; a qualification field matches
    // neither.
    fComponents.ShotOf(edit->objectName(), lane, number);
    bool isShot = lane > 0;
    if (!isShot) fComponents.EqualOf(edit->objectName(), lane, number);
    const bool isEqual = !isShot && lane > 0;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shot and tie-break fields leave the meaning of a key to ShotFieldKey. A false answer
        // from it lets the edit or Qt handle the key as usual.
        if (isShot || isEqual) return ShotFieldKey(edit, key);
        // a pre-total only shows: Enter and Space move on, nothing is typed
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            MoveNext(edit);
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (isShot || isEqual) {
            fFocused = edit;
            edit->setStyleSheet(QString::fromLatin1(kFocusStyle));
        }
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // another window coming up does not leave the field
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (isShot || isEqual) LeaveField(edit);
        return false;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

bool TfrmFinaleMain::ShotFieldKey(QLineEdit* edit, QKeyEvent* key) {
    QChar c;
    // ShotKeyPress works on characters, so Enter, also that of the keypad, and Backspace are
    // turned into their control characters first.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: c = QLatin1Char('\r'); break;
    case Qt::Key_Backspace: c = QLatin1Char('\b'); break;
    default:
        if (key->text().isEmpty()) return false;   // arrows, Tab and the like keep their work
        c = key->text().at(0);
    }
    // Tab does carry a text, so it passes the test above and is let through here; Qt then moves
    // the focus along the chain of SetTabOrder.
    if (c == QLatin1Char('\t')) return false;
    const TShotKeyResult r = ShotKeyPress(edit->text(), c, true);
    if (r.moveNext) {
        MoveNext(edit);
        return true;
    }
    int lane = 0, shot = 0;
    // For a tie-break field this leaves lane at 0, so only the ten ordinary shots have their hit
    // position cleared when the typed value no longer belongs to it.
    fComponents.ShotOf(edit->objectName(), lane, shot);
    if (r.clearPosition && lane > 0 && fRun) {
        fRun->Lane(lane).Shot(shot).SetXOffset(TShotItem::NoOffset);
        fRun->Lane(lane).Shot(shot).SetYOffset(TShotItem::NoOffset);
    }
    if (r.conversionError) {
        MessageDlg(QStringLiteral(" Error in string conversie bij invoer"), QStringLiteral("Fout !"), MsgIcon::Error);
        return true;
    }
    // A refused key changes nothing but still counts as handled; otherwise the edit would insert
    // the character after all.
    if (r.accepted) edit->setText(r.text);
    return true;
}

// Follows the focus chain to the next field that can take the focus by Tab, passing over hidden
// tie-breaks and disabled widgets. The chain is a ring, so the walk ends at its start when there
// is no other candidate, and the focus then stays put.
void TfrmFinaleMain::MoveNext(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next && next != from && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    // The Tab reason matters: eventFilter ignores a focus loss caused by another window or a
    // popup, and with this one the field being left goes through LeaveField.
    if (next && next != from) next->setFocus(Qt::TabFocusReason);
}

void TfrmFinaleMain::LeaveField(QLineEdit* edit) {
    edit->setStyleSheet(QString());
    // Cleared before the refresh below, which would otherwise pass over this field as still being
    // edited.
    if (fFocused == edit) fFocused = nullptr;
    if (!fRun) return;
    int lane = 0, shot = 0;
    bool equal = false;
    fComponents.ShotOf(edit->objectName(), lane, shot);
    if (lane == 0) {
        fComponents.EqualOf(edit->objectName(), lane, shot);
        equal = true;
    }
    // Neither a shot nor a tie-break, so there is no value to take over.
    if (lane == 0) return;
    Guarded([&] {
        const int dir = fConfig.InvoerRichting();
        // Automatic storing happens once per round and not per field: only on leaving the last
        // shot field of the entry direction, counted up to the last lane that direction gives for
        // the present shooters. A tie-break never triggers it.
        const bool store = !equal && fConfig.AutoSave() &&
                           IsLastFieldOfDirection(dir, lane, shot, LastLaneOfDirection(dir, fRun->Shooters()));
        if (fRun->LeaveField(lane, shot, equal, edit->text(), store)) RefreshLane(lane);
        // Written back from the run even when nothing changed, so the field shows the value that
        // was kept and not the characters that were typed.
        edit->setText(ShotRealToStr((equal ? fRun->Lane(lane).Equal(shot) : fRun->Lane(lane).Shot(shot)).ShotReal()));
    });
}

// ================================================================ card reader

void TfrmFinaleMain::SetReaderPauseForTests(std::function<void(int)> pause) {
    // An empty function brings the real sleep back, so fPause can be called without a test.
    fPause = pause ? std::move(pause) : [](int ms) { QThread::msleep(ulong(ms)); };
}

void TfrmFinaleMain::ReaderShot(double rings, int x, int y) {
    // A copy, because the messages processed further down can move the focus and change fFocused
    // before this method is done.
    QLineEdit* edit = fFocused;
    if (!edit || !fRun) {
        MessageDlg(QStringLiteral("Waarschuwing"),
                   QStringLiteral("Invoerveld onbekend") + kCrLf + QStringLiteral("Geef het juiste invoerveld de focus"),
                   MsgIcon::Warning);
        return;
    }
    ++fReaderShots;
    // Set by hand, since RefreshLane leaves the focused field alone and this shot goes into
    // exactly that field.
    edit->setText(ShotRealToStr(rings));
    int lane = 0, shot = 0;
    bool equal = false;
    fComponents.ShotOf(edit->objectName(), lane, shot);
    if (lane == 0) {
        fComponents.EqualOf(edit->objectName(), lane, shot);
        equal = true;
    }
    Guarded([&] {
        fRun->TakeReaderShot(lane, shot, equal, rings, x, y);
        RefreshLane(lane);
    });
    // After the tenth card the reader is set up again, and ReaderInitExecute puts the count back
    // to 0. Pending messages are handled on both sides of the pause so that the new shot is on the
    // screen during it.
    if (fReaderShots >= 10) {
        // the machine wants a moment before it takes the next card
        ProcessMessages();
        fPause(1000);
        ProcessMessages();
        Guarded([this] { ReaderInitExecute(); });
    }
    // Moves on only when the user did not go to another field during the wait.
    if (fFocused == edit) MoveNext(edit);
}

void TfrmFinaleMain::ShowReaderButtons() {
    const bool on = ProgramTargetReader().TargetReaderOn();
    btnReaderOn->setVisible(!on);
    btnReaderOff->setVisible(on);
    btnReaderInit->setVisible(on);
}

void TfrmFinaleMain::ReaderOnExecute() {
    TWedstrijd* match = TWedstrijd::Current();
    TTargetReader& reader = ProgramTargetReader();
    // The match holds the reader's settings, so they are handed over before connecting; without a
    // match the reader keeps those it has.
    if (match) reader.Assign(match->TargetReader());
    reader.Connect();
    // Connect can return without the reader being on. The handler is attached only when it is on,
    // and the buttons below follow the same state.
    if (reader.TargetReaderOn())
        reader.SetOnRecieveSchot([this](int x, int y, double schot, double, double, bool) { ReaderShot(schot, x, y); });
    else
        reader.SetOnRecieveSchot({});
    ShowReaderButtons();
}

void TfrmFinaleMain::ReaderOffExecute() {
    TTargetReader& reader = ProgramTargetReader();
    reader.Disconnect();
    reader.SetOnRecieveSchot({});
    ShowReaderButtons();
}

void TfrmFinaleMain::ReaderInitExecute() {
    // Reset before the test on the reader, because simulated shots count too and must start a new
    // ten while no reader is connected.
    fReaderShots = 0;
    TTargetReader& reader = ProgramTargetReader();
    if (!reader.TargetReaderOn()) return;
    // Stays 0 when there is no match or its class list does not have the configured discipline.
    int targetType = 0;
    if (TWedstrijd* match = TWedstrijd::Current()) {
        const int i = match->Klassen().IndexOfCode(fConfig.Discipline());
        if (i >= 0) targetType = match->Klassen().GetDiscipline(i)->Schijftype();
    }
    reader.Configure(targetType, 10, 255, true, 1);
}

void TfrmFinaleMain::ReaderSettingsExecute() {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match || !match->FileLoaded()) {
        MessageDlg(QStringLiteral("Waarshuwing"), QStringLiteral("Er is momenteel geen wedstrijd geopend"),
                   MsgIcon::Warning);
        return;
    }
    // Saved only when the dialog was confirmed. ReaderOnExecute passes these settings to the
    // reader the next time it is switched on.
    if (match->TargetReader().EditSettings()) match->TargetReader().SaveToRegistry(QString::fromLatin1(TargetReaderProgramName));
}

// ================================================================ electronic targets

void TfrmFinaleMain::ImportStart() {
    // Kept apart from the timer's own state: the timer also stands still during each pass, and
    // ImportTick needs to know whether to start it again.
    fImportOn = true;
    fImportReported = false;
    btnImportStart->setEnabled(false);
    btnImportStop->setEnabled(true);
    SiusAscorTimer->start();
}

void TfrmFinaleMain::ImportStop() {
    fImportOn = false;
    SiusAscorTimer->stop();
    btnImportStart->setEnabled(true);
    btnImportStop->setEnabled(false);
}

void TfrmFinaleMain::ImportTick() {
    // Stopped for the length of the pass. Message boxes and ProcessMessages run the event loop,
    // where a running timer could start a second pass inside this one. The 750 ms therefore count
    // from the end of a pass.
    SiusAscorTimer->stop();
    if (fRun && fRun->Ready(fDatabaseOpen)) {
        try {
            switch (fRun->ImportElectronic()) {
            case TImportResult::NoTable:
                // without a bridge there is nothing to read: say so once and stop
                ImportStop();
                MessageDlg(QStringLiteral("Waarschuwing"),
                           QStringLiteral("De tabel FinalData ontbreekt in deze wedstrijd.") + kCrLf +
                               QStringLiteral("Het inlezen van de elektronische schoten is gestopt."),
                           MsgIcon::Warning);
                return;
            case TImportResult::Changed: RefreshAll(); break;
            case TImportResult::Unchanged: break;
            }
        } catch (...) {
            // one box per failed pass: the timer waits until it is answered
            HandleCurrentException();
        }
    }
    ProcessMessages();
    // Stop may have been pressed while the messages were handled, so the flag is read after them;
    // restarting regardless would undo it.
    if (fImportOn) SiusAscorTimer->start();
}

// ================================================================ commands

void TfrmFinaleMain::StoreFinalExecute() {
    if (fRun && fDatabaseOpen) fRun->StoreFinal();
}

void TfrmFinaleMain::ClearAllShotsExecute() {
    if (!fRun) return;
    if (MessageDlg(QStringLiteral("Vraag"), QStringLiteral("Zeker weten dat u alle schoten wilt wissen?"),
                   MsgIcon::Question, mbYesNo) != ModalResult::Yes)
        return;
    fRun->ClearAllShots();
    RefreshAll();
}

void TfrmFinaleMain::ClearAllLanesExecute() {
    if (!fRun) return;
    if (MessageDlg(QStringLiteral("Vraag"), QStringLiteral("Zeker weten dat u alle banen leeg wilt maken?"),
                   MsgIcon::Question, mbYesNo) != ModalResult::Yes)
        return;
    fRun->ClearAllLanes();
    RefreshAll();
}

void TfrmFinaleMain::AutoFillExecute() {
    if (!fRun || !fDatabaseOpen) return;
    fRun->AutoFill();
    RefreshAll();
}

void TfrmFinaleMain::ClearLaneExecute(int lane) {
    if (!fRun) return;
    fRun->ClearLane(lane);
    RefreshAll();
}

void TfrmFinaleMain::ChooseShooter(int lane) {
    if (!fRun || !fDatabaseOpen) return;
    QString license, discipline, klasse;
    // A full search hands the dialog no discipline or class. The shooter is placed with the
    // discipline the dialog returns, which need not be the configured one.
    const bool full = fConfig.FullSearch();
    if (!TfrmSearchShooter::Execute(full ? QString() : fConfig.Discipline(), full ? QString() : fConfig.Klasse(),
                                    license, discipline, klasse, this))
        return;
    fRun->PlaceFinalist(lane, license, discipline);
    RefreshLane(lane);
}

void TfrmFinaleMain::ResendShotExecute(int shot) {
    if (fRun) fRun->ResendShot(shot);
}

void TfrmFinaleMain::SettingsExecute() {
    TWedstrijd* match = TWedstrijd::Current();
    TKlassen none;
    // The dialog works on a copy, so cancelling leaves fConfig as it was, and the old and new
    // final can still be compared afterwards.
    TFinaleConfig chosen = fConfig;
    if (!TfrmConfigureFinale::Execute(chosen, match ? match->Klassen() : none, this)) return;
    const bool otherFinal = chosen.Discipline() != fConfig.Discipline() || chosen.Klasse() != fConfig.Klasse();
    // the field being typed in belongs to this final: its text is taken first,
    // and afterwards it shows the other final's shot like every field
    QLineEdit* typing = otherFinal ? fFocused : nullptr;
    if (typing) LeaveField(typing);
    // another final leaves this one as closing the program does: stored
    // under its own discipline and class, or after asking
    if (otherFinal) ApplyClosingRule();
    fConfig = chosen;
    ApplyConfiguration();
    // The field may have kept the focus all along, in which case no focus event follows.
    // LeaveField took its mark and colour away, so both are put back here; without them the next
    // reader shot would find no field.
    if (typing && typing->hasFocus()) {
        fFocused = typing;
        typing->setStyleSheet(QString::fromLatin1(kFocusStyle));
    }
}

void TfrmFinaleMain::ShootersExecute() {
    if (!fRun || !fDatabaseOpen) return;
    TfrmConfigureShooters::Execute(fRun->Shooters(), this);
}

void TfrmFinaleMain::InfoExecute() {
    TfrmZQFinaleInfo info(this);
    info.exec();
}

void TfrmFinaleMain::OpenMatchExecute() {
    // The first function takes leave of the present match, the second takes up the chosen one.
    ShowMatches(
        3,
        [this] {
            // Storing the final needs the open database, so this comes before closing it.
            ApplyClosingRule();
            if (dmBasis) dmBasis->CloseDatabase();
        },
        [this] {
            TWedstrijd& match = CurrentMatch();
            setWindowTitle(QStringLiteral("Zequor Finale - ") + match.Titel());
            HandMatchToDataModule(match);
            dmBasis->OpenDatabase();
        },
        this);
    // Brings fDatabaseOpen, the title and the lanes in line with whatever ShowMatches left behind.
    AfterMatchOpened();
}

void TfrmFinaleMain::PrinterExecute() {
    if (!Printer().ExecuteSetup(this)) return;
    // FirstShow reads the printer back under this same key. Saving at once keeps the choice even
    // if the program does not end normally.
    fFormStorage->SetStoredValue(QStringLiteral("PrinterToUse"), Printer().EffectivePrinter());
    fFormStorage->SaveFormPlacement();
}

void TfrmFinaleMain::PrintExecute() {
    if (!fRun) return;
    TqrFinalResults report;
    TWedstrijd* match = TWedstrijd::Current();
    report.Fill(match ? match->Titel() : QString(), fConfig.Title(), fRun->ResultList());
    PreviewReport(report.Report());
}

// ================================================================ simulation

void TfrmFinaleMain::Simulate(bool on) {
    // Unticking the menu item also arrives here and needs no work: the loop below sees the missing
    // check mark. fSimulating stops a second run from starting inside the first, which is possible
    // because the loop handles messages.
    if (!on || fSimulating) return;   // one run at a time
    fSimulating = true;
    const int dir = fConfig.InvoerRichting();
    const bool down = dir == irBovenBeneden || dir == irBenedenBoven;
    // One round in the entry direction: eight values when it runs along the lanes, ten when it
    // runs along the shots of one lane.
    const int count = down ? 8 : 10;
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < count && actSimulate->isChecked(); ++i) {
        QElapsedTimer wait;
        wait.start();
        // From 0 to 199 ms between shots, waited out in steps of 5 ms so that the window stays
        // alive and the item can be unticked.
        const int pause = int(random->bounded(200));
        while (wait.elapsed() < pause) {
            ProcessMessages();
            QThread::msleep(5);
        }
        if (!actSimulate->isChecked()) break;
        // bounded excludes its limit: 6.0 + 48 / 10 and 6.9 + 39 / 10 both end at 10.8, so the two
        // ranges differ only in their lowest value.
        const double value = down ? 6.0 + random->bounded(49) / 10.0 : 6.9 + random->bounded(40) / 10.0;
        // Takes the same road as a real card, so a shot field must have the focus, and each shot
        // moves on to the next. Both coordinates lie between -500 and 499.
        ReaderShot(value, int(random->bounded(1000)) - 500, int(random->bounded(1000)) - 500);
    }
    fSimulating = false;
    // This fires toggled and so calls Simulate(false), which returns at once.
    actSimulate->setChecked(false);
}
