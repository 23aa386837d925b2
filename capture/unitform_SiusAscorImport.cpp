/*
 * Drives the series transfer from a window: a timer calls TSerieTransfer::Poll, and its log lines
 * and print requests come back through two callbacks. Start and Stop switch the transfer and the
 * timer together, and ShowState derives the buttons and the status text from Running() and
 * fPolling. fPolling is the guard all handlers share: while a poll runs, Stop, Close, Esc and the
 * window's close button do nothing. After each poll the grid is filled again and the timer is set
 * for the next round. The constructor needs the global Schutter to exist.
 */
#include "capture/unitform_SiusAscorImport.h"

#include "capture/unit_PrintScoreForms.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_SerieTransfer.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// One slot for the whole program, empty until a test fills it. Being local to the function, it is
// built at its first use.
TfrmSiusAscorImport::TPrintForms& PrintFormsOverride() {
    static TfrmSiusAscorImport::TPrintForms print;
    return print;
}

// The forms the match asks for after a card, each on the program's printer;
// a form that fails says so and the next one still comes.
bool PrintMatchForms(const QString& licence, const QString& discipline) {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) return false;
    const std::vector<scorecard::TPrintJob> jobs = scorecard::AutoPrintJobs(match->Print().ScoreFormulier());
    for (const scorecard::TPrintJob& job : jobs) PrintScoreForm(job, licence, discipline);
    // Tells whether the match asks for any form, not whether the printing succeeded.
    return !jobs.empty();
}

// Black on white for information, yellow on blue for a notice, yellow on red for an error.
void Colour(QListWidgetItem* item, int code) {
    QColor text = Qt::black, back = Qt::white;
    // Any code other than a notice or an error keeps the black on white set above.
    if (code == TSerieTransfer::LogNotice) {
        text = Qt::yellow;
        back = Qt::blue;
    } else if (code == TSerieTransfer::LogError) {
        text = Qt::yellow;
        back = Qt::red;
    }
    item->setForeground(text);
    item->setBackground(back);
}

// A logical shown in Dutch ("Ja", "Nee") instead of the stored True/False.
class TYesNoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Compares with the exact texts "True" and "False"; anything else, an empty value for
    // instance, is shown as the standard delegate would. The data in the grid is not changed.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString text = value.toString();
        if (text == QLatin1String("True")) return QStringLiteral("Ja");
        if (text == QLatin1String("False")) return QStringLiteral("Nee");
        return QStyledItemDelegate::displayText(value, locale);
    }
};

} // namespace

void TfrmSiusAscorImport::SetPrintFormsForTests(TPrintForms print) { PrintFormsOverride() = std::move(print); }

QString TfrmSiusAscorImport::LogFileName() { return rtl::BesideProgramFile(QStringLiteral("SAImport.log")); }

TfrmSiusAscorImport::TfrmSiusAscorImport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSiusAscorImport"));
    setWindowTitle(QStringLiteral("Verwerken data van Sius Ascor (ZQSA)"));
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // Ties a button to a member function and runs it through RunGuarded. With autoDefault off,
    // Enter in the grid or the log does not start or stop the transfer.
    auto button = [this, buttons](const char* name, const QString& caption, void (TfrmSiusAscorImport::*click)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { RunGuarded([&] { (this->*click)(); }); });
        buttons->addWidget(b);
        return b;
    };
    btnStart = button("btnStart", QStringLiteral("St&art"), &TfrmSiusAscorImport::btnStartClick);
    btnStop = button("btnStop", QStringLiteral("St&op"), &TfrmSiusAscorImport::btnStopClick);
    buttons->addStretch(1);
    btnClose = button("btnClose", QStringLiteral("&Sluiten"), &TfrmSiusAscorImport::btnCloseClick);
    layout->addLayout(buttons);

    auto* split = new QSplitter(Qt::Vertical, this);
    dbGrid = new TQXDBGrid(split);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    dbGrid->SetRegRootKey(QStringLiteral("Software\\Quenvix\\Zequor\\frmSiusAscorImport"));
    dbGrid->SetRegSection(QStringLiteral("dbGrid"));
    dbGrid->SetLocateFields(QStringLiteral("Licentie;Discipline"));
    lbLog = new QListWidget(split);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    lbLog->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 2px; }"));
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    fStatePanel = AddStatusPanel(StatusBar1, "StatusPanel0", 1);
    layout->addWidget(StatusBar1);

    Timer = new TTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->SetInterval(2000);
    Timer->SetEnabled(false);
    Timer->SetOnTimer([this] { TimerTimer(); });

    fTransfer = std::make_unique<TSerieTransfer>(*Schutter, LogFileName());
    fTransfer->OnLog = [this](const QString& text, int code) { AddLogLine(text, code); };
    fTransfer->PrintForms = [](const QString& licence, const QString& discipline) {
        // Looked up at each card and not once at construction, so a test can set its own printing
        // after the window was made.
        const TPrintForms& print = PrintFormsOverride() ? PrintFormsOverride() : PrintMatchForms;
        return print(licence, discipline);
    };

    dbGrid->SetDataSet(dmBasis->qrySerieData);
    RefreshGrid();
    dbGrid->LoadLayout();
    // Runs again after LoadLayout, so that the hidden column and the Dutch texts hold whatever
    // layout was loaded.
    ShowColumns();
    FormStorage = AttachNewFormStorage(this);
    ShowState();
}

// The timer goes first, so no poll can begin while the rest is taken down. The layout is saved
// while the grid still has its data set, because the columns come from it.
TfrmSiusAscorImport::~TfrmSiusAscorImport() {
    Timer->SetEnabled(false);
    fTransfer->Stop();
    // the grid lets go of the query before the window closes it
    dbGrid->SaveLayout();
    dbGrid->SetDataSet(nullptr);
    dmBasis->qrySerieData->Close();
}

// Inserting at row 0 puts the newest line on top. The code is kept with the item under
// Qt::UserRole, and the list owns the item.
void TfrmSiusAscorImport::AddLogLine(const QString& text, int code) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, code);
    Colour(item, code);
    lbLog->insertItem(0, item);
}

// During a poll all three buttons are off. Otherwise exactly one of Start and Stop is on, and
// Close is on. To be called after every change of fPolling or of the transfer's state.
void TfrmSiusAscorImport::ShowState() {
    const bool running = fTransfer->Running();
    btnStart->setEnabled(!running && !fPolling);
    btnStop->setEnabled(running && !fPolling);
    btnClose->setEnabled(!fPolling);
    fStatePanel->setText(fPolling ? QStringLiteral("Bezig met overzetten...")
                         : running ? QStringLiteral("Gestart: SerieData wordt elke 2 seconden gelezen")
                                   : QStringLiteral("Gestopt"));
}

// Closing and opening the query is what brings in the rows the last poll changed. No error leaves
// this function for a query that fails to open, so a poll is not ended by its display.
void TfrmSiusAscorImport::RefreshGrid() {
    TQuery& q = *dmBasis->qrySerieData;
    q.Close();
    // without the table the grid stays empty; the transfer tells why
    try {
        if (dmBasis->Database1->TableExists(QStringLiteral("SerieData"))) q.Open();
    } catch (const std::exception&) {
        // a table the query cannot read leaves the grid empty; Start logs the reason
        q.Close();
    }
    ShowColumns();
}

void TfrmSiusAscorImport::ShowColumns() {
    // the licence, the discipline and whether it was printed (in Dutch);
    // every row listed is complete. A reopened query brings its columns anew.
    if (!fYesNo) fYesNo = new TYesNoDelegate(dbGrid);
    // Goes by field name and not by position, since the order of the columns may differ. The grid
    // does not take over a column delegate, so a single one, with the grid as its parent, serves
    // every reopening.
    for (int column = 0; column < dbGrid->model()->columnCount(); ++column) {
        const QString field = dbGrid->ColumnFieldName(column);
        if (field.compare(QLatin1String("Compleet"), Qt::CaseInsensitive) == 0) dbGrid->setColumnHidden(column, true);
        if (field.compare(QLatin1String("Afgedrukt"), Qt::CaseInsensitive) == 0)
            dbGrid->setItemDelegateForColumn(column, fYesNo);
    }
}

// If Start throws, the lines after it are skipped: the timer stays off and the buttons keep
// showing a stopped transfer.
void TfrmSiusAscorImport::btnStartClick() {
    if (fTransfer->Running()) return;
    fTransfer->Start();
    // without a printer the forms of the whole run go into the export folder, told once at Stop
    fNotices = std::make_unique<TExportNotices>(Printer());
    Timer->SetEnabled(true);
    ShowState();
}

// Ignored during a poll, which is why TimerTimer clears fPolling before it calls this. fNotices
// goes last, when the window already shows the transfer as stopped.
void TfrmSiusAscorImport::btnStopClick() {
    if (fPolling) return;
    Timer->SetEnabled(false);
    fTransfer->Stop();
    ShowState();
    fNotices.reset();
}

// Also the way out for Esc. It ends with accept, so leaving the window does not produce a Rejected
// result here.
void TfrmSiusAscorImport::btnCloseClick() {
    if (fPolling) return;
    if (fTransfer->Running()) btnStopClick();
    ProcessMessages();
    accept();
}

// The timer is off during the poll, so a slow poll cannot be overtaken by the next tick. The pause
// counts from the end of the work: a poll of 3 seconds gives a round of about 5.
void TfrmSiusAscorImport::TimerTimer() {
    Timer->SetEnabled(false);
    if (fPolling || !fTransfer->Running()) return;
    fPolling = true;
    ShowState();
    try {
        fTransfer->Poll();
        RefreshGrid();
    } catch (...) {
        // never "running" with the timer off: the error is logged, the transfer stopped and the message shown
        fPolling = false;
        // fPolling is already false at this point; with it still set, btnStopClick would return at
        // once and leave the transfer running. The log line comes before the stop so the reason
        // stands below whatever the stop itself logs.
        fTransfer->Log(CurrentErrorText(), {}, {}, TSerieTransfer::LogError);
        btnStopClick();
        throw;
    }
    // Clicks made during the poll are handled here, while fPolling is still set, and so are
    // dropped. Clearing the flag first would let a waiting click on Close end the dialog in the
    // middle of this function.
    ProcessMessages();
    fPolling = false;
    // a poll that found no table has stopped the transfer: the window shows it stopped
    if (fTransfer->Running()) {
        Timer->SetEnabled(true);
    } else {
        Timer->SetEnabled(false);
        fNotices.reset();
    }
    ShowState();
}

void TfrmSiusAscorImport::reject() {
    if (fPolling) return;
    btnCloseClick();
}

// QDialog::closeEvent calls reject for a visible dialog, which leads to btnCloseClick. The
// transfer has been stopped by then, so it is not stopped twice.
void TfrmSiusAscorImport::closeEvent(QCloseEvent* event) {
    if (fPolling) {
        event->ignore();
        return;
    }
    if (fTransfer->Running()) btnStopClick();
    QDialog::closeEvent(event);
}

// Both conditions are tested before the window is built, because its constructor dereferences
// Schutter.
void ShowSiusAscorImport(QWidget* parent) {
    if (!TWedstrijd::Current() || !Schutter) {
        MessageDlg(QStringLiteral("Waarshuwing"), QStringLiteral("Er is momenteel geen wedstrijd geopend"),
                   MsgIcon::Warning);
        return;
    }
    TfrmSiusAscorImport form(parent);
    form.exec();
}
