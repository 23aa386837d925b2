/*
 * Turns the counts per class of a results order into bar charts, shows them as tab pages and
 * prints them, after a first window has let the user pick the order. ShowStatistics builds the
 * pages before it runs the window, one page for each kind and discipline that BuildStatistics
 * delivers. Both print buttons end in PrintCharts, which takes the live chart views from the pages
 * and renders their scenes onto paper. The chooser owns one TUitslagen that is reloaded when the
 * file name text changes; the chart window holds only a reference to it, so that object must
 * outlive the window.
 */
#include "results/unitform_Statistics.h"
#include "gui/widgets/unit_FormParts.h"

#include "core/model/unit_Uitslagen.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/rtl/DateTime.h"
#include "results/unit_Statistics.h"
#include "results/unitform_ResultsFileParts.h"
#include "results/unitform_ResultsOrder.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// The colours of the bars, one after another.
const QColor kBarColours[] = {QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
                              QColor(255, 128, 0), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
                              QColor(0, 0, 128),   QColor(128, 0, 0),   QColor(0, 255, 0),   QColor(128, 128, 0)};

} // namespace

// ================================================================ the charts

TfrmShowStatistics::TfrmShowStatistics(const TUitslagen& Uitslagen, int Mode, QWidget* parent)
    : QDialog(parent), fUitslagen(Uitslagen), fMode(Mode)
{
    // Sets up an empty window. Until BuildCharts has run, the template tab is the sole page and
    // the print buttons have nothing to print.
    setObjectName(QStringLiteral("frmShowStatistics"));
    setWindowTitle(QStringLiteral("Statistieken"));
    resize(760, 540);
    auto* layout = new QVBoxLayout(this);
    pcStatistics = new QTabWidget(this);
    pcStatistics->setObjectName(QStringLiteral("pcStatistics"));
    layout->addWidget(pcStatistics, 1);
    // in place of the charts when there is none, so an empty window says why
    lblNoCharts = new QLabel(this);
    lblNoCharts->setObjectName(QStringLiteral("lblNoCharts"));
    lblNoCharts->setAlignment(Qt::AlignCenter);
    lblNoCharts->setWordWrap(true);
    lblNoCharts->hide();
    layout->addWidget(lblNoCharts, 1);
    // Made without a parent, because addTab hands the page to the tab widget, which then owns and
    // deletes it.
    tsDummy = new QWidget;
    tsDummy->setObjectName(QStringLiteral("tsDummy"));
    pcStatistics->addTab(tsDummy, QStringLiteral("Luchtgeweer"));

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        return AddRowButton(this, buttons, QString::fromLatin1(name), caption);
    };
    btnPrintAll = button("btnPrintAll", QStringLiteral("&Alles afdrukken"));
    btnPrintActivePage = button("btnPrintActivePage", QStringLiteral("Active &Grafiek afdrukken"));
    buttons->addStretch(1);
    btnClose = button("btnClose", QStringLiteral("&Sluiten"));
    layout->addLayout(buttons);
    connect(btnPrintAll, &QPushButton::clicked, this, &TfrmShowStatistics::PrintAll);
    connect(btnPrintActivePage, &QPushButton::clicked, this, &TfrmShowStatistics::PrintActivePage);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    AttachNewFormStorage(this);
}

// Kind and discipline together identify a page. A second call with the same pair returns the page
// already made and leaves its chart as it was, even when the counts passed in differ.
QWidget* TfrmShowStatistics::AddChartPage(const TStatisticsChart& c)
{
    for (const auto& [page, id] : fPages)
        if (id.first == c.kind && id.second == c.discipline)
            return page;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ts") + c.key);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* chart = new QChart;
    // The title is shown as rich text, hence the <br> for a second line. The time in it is the
    // moment the page was built, not the moment of printing.
    chart->setTitle(c.title + QStringLiteral("<br>") +
                    rtl::FormatDateTime(QStringLiteral("d-m-yyyy hh:nn"), rtl::Now()));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    // one bar per class, each in its own colour: a stacked series whose
    // sets each hold one class's count
    auto* series = new QStackedBarSeries;
    QStringList categories;
    int highest = 0;
    // Counts of 4, 2 and 7 give the sets (4,0,0), (0,2,0) and (0,0,7). Stacked, each category is
    // then as high as its own class's count, while every bar can have its own colour. Each set
    // needs as many values as there are categories.
    for (size_t n = 0; n < c.bars.size(); ++n) {
        auto* set = new QBarSet(c.bars[n].label.section(QLatin1Char('\n'), 0, 0));
        for (size_t m = 0; m < c.bars.size(); ++m)
            *set << (m == n ? c.bars[n].count : 0);
        // There are twelve colours, so the thirteenth bar (n = 12) starts again with the first
        // one.
        set->setColor(kBarColours[n % std::size(kBarColours)]);
        set->setBorderColor(Qt::black);
        series->append(set);
        // The axis label keeps all lines of the class label, with <br> for the line breaks; the
        // set's own name above uses just the first line.
        categories << QString(c.bars[n].label).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        highest = std::max(highest, c.bars[n].count);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    for (QBarSet* set : series->barSets())
        set->setLabelColor(Qt::black);
    // The order matters here: Qt attaches an axis to a series only when both have already been
    // added to the same chart.
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    // whole numbers on the axis, at most about ten steps
    const int step = std::max(1, (highest + 9) / 10);
    // The top lies above the highest bar and is a whole number of steps. A highest count of 25
    // gives a step of 3 and a range of 0 to 27; a count of 30 gives 0 to 33. With no counts at all
    // the range is 0 to 1, so it is not empty.
    axisY->setRange(0, (highest / step + 1) * step);
    // Dynamic ticks stand at the anchor plus multiples of the interval. With Qt's default fixed
    // ticks, the interval set below would have no effect.
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(step);
    axisY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

    // The view takes over the chart, and the page owns the view. ChartViews and PrintActivePage
    // find it with findChild, which expects one chart view per page.
    auto* view = new QChartView(chart, page);
    view->setObjectName(QStringLiteral("Chart") + c.key);
    view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view);
    pcStatistics->addTab(page, c.caption);
    fPages.append({page, {c.kind, c.discipline}});
    return page;
}

// Called once, before the window is shown. The template tab is hidden instead of removed, so
// tsDummy stays valid for the comparison in PrintActivePage.
void TfrmShowStatistics::BuildCharts()
{
    for (const TStatisticsChart& c : BuildStatistics(fUitslagen, fMode))
        AddChartPage(c);
    pcStatistics->setTabVisible(pcStatistics->indexOf(tsDummy), false);
    if (!fPages.empty()) {
        // The first chart is chosen explicitly, whichever tab became current when the template was
        // hidden.
        pcStatistics->setCurrentWidget(fPages.first().first);
        return;
    }
    // only a class counted more than once gets a bar
    lblNoCharts->setText(fMode == 0
                             ? QStringLiteral("Geen grafiek te tonen: geen enkele klasse heeft meer dan één "
                                              "verwerkt resultaat.")
                             : QStringLiteral("Geen grafiek te tonen: geen enkele klasse heeft meer dan één "
                                              "ingevoerde schutter."));
    // The label has the same stretch in the layout as the tab widget, so hiding the one gives its
    // space to the other.
    pcStatistics->hide();
    lblNoCharts->show();
    btnPrintAll->setEnabled(false);
    btnPrintActivePage->setEnabled(false);
}

// The views come in the order in which the pages were added, which is also the order in which
// PrintAll prints them.
QList<QChartView*> TfrmShowStatistics::ChartViews() const
{
    QList<QChartView*> views;
    for (const auto& page : fPages)
        views.append(page.first->findChild<QChartView*>());
    return views;
}

void TfrmShowStatistics::PrintActivePage()
{
    // the template page has no chart: nothing to print then
    QWidget* current = pcStatistics->currentWidget();
    // The template can still be the current widget when its tab is hidden and no other page
    // exists, so it is tested for by itself.
    if (!current || current == tsDummy)
        return;
    if (auto* view = current->findChild<QChartView*>())
        PrintCharts({view});
}

void TfrmShowStatistics::PrintAll() { PrintCharts(ChartViews()); }

// Prints the same chart objects that are on the screen by resizing them for a moment. The drawing
// function refers to the caller's list, so the list must stay alive until the job has run.
void PrintCharts(const QList<QChartView*>& charts)
{
    if (charts.empty())
        return;
    // A folder provider that was set earlier is kept; the match's export folder is used only when
    // there is none.
    if (!Printer().HasExportFolderProvider())
        UseMatchExportFolder();
    TPrintJob job;
    job.Title = QStringLiteral("Statistieken");
    job.Orientation = QPageLayout::Landscape;
    job.Draw = [&charts](TPrinter& printer) {
        for (qsizetype n = 0; n < charts.size(); ++n) {
            // A new page is asked for between charts only: three charts take two calls, and no
            // blank page comes before the first or after the last.
            if (n > 0)
                printer.NewPage();
            const int w = printer.PageWidth(), h = printer.PageHeight();
            // margins of 4 % left and right, 5 % top and bottom
            const QRect box(w * 4 / 100, h * 5 / 100, w - 2 * (w * 4 / 100), h - 2 * (h * 5 / 100));
            QChart* chart = charts[n]->chart();
            // laid out at a size of the page's proportions, then scaled onto it
            const QSizeF shown = chart->size();
            // A page of 2000 by 1400 gives a box of 1840 by 1260 at (80, 70). The chart is then
            // laid out at 800 by about 548 and enlarged 2.3 times in both directions, so text and
            // bars keep their proportions.
            const QSizeF layout(800.0, 800.0 * box.height() / box.width());
            chart->resize(layout);
            charts[n]->scene()->setSceneRect(QRectF(QPointF(0, 0), layout));
            printer.Canvas().DrawInBox(box, [&](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                charts[n]->scene()->render(&painter, QRectF(0, 0, box.width(), box.height()),
                                           QRectF(QPointF(0, 0), layout));
            });
            // Puts back the size read before drawing. The view on the screen shows this same chart
            // and scene and would otherwise keep the page layout.
            chart->resize(shown);
            charts[n]->scene()->setSceneRect(QRectF(QPointF(0, 0), shown));
        }
    };
    RunPrintJob(job);
}

void ShowStatistics(const TUitslagen& Uitslagen, int Mode, QWidget* parent)
{
    TfrmShowStatistics form(Uitslagen, Mode, parent);
    form.BuildCharts();
    form.exec();
}

// ================================================================ the chooser

TfrmChooseStatistics::~TfrmChooseStatistics() = default;

// An empty results order exists from the start, so the buttons have an object to work on before a
// file has been loaded.
TfrmChooseStatistics::TfrmChooseStatistics(QWidget* parent)
    : QDialog(parent), fUitslagen(std::make_unique<TUitslagen>())
{
    setObjectName(QStringLiteral("frmChooseStatistics"));
    setWindowTitle(QStringLiteral("Statistieken keuze scherm"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Uitslagen volgorde bestand :"), this));
    auto* fileRow = new QHBoxLayout;
    feResultsFileName = new QLineEdit(this);
    feResultsFileName->setObjectName(QStringLiteral("feResultsFileName"));
    feResultsFileName->setMinimumWidth(360);
    feResultsFileNameButton = new QToolButton(this);
    feResultsFileNameButton->setObjectName(QStringLiteral("feResultsFileNameButton"));
    feResultsFileNameButton->setText(QStringLiteral("..."));
    fileRow->addWidget(feResultsFileName, 1);
    fileRow->addWidget(feResultsFileNameButton);
    layout->addLayout(fileRow);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        return AddRowButton(this, buttons, QString::fromLatin1(name), caption);
    };
    btnConfigureResults = button("btnConfigureResults", QStringLiteral("Bewerken"));
    btnResultStatistics = button("btnResultStatistics", QStringLiteral("Resultaten"));
    btnEntered = button("btnEntered", QStringLiteral("Ingevoerd"));
    buttons->addStretch(1);
    btnReady = button("btnReady", QStringLiteral("Klaar"));
    layout->addLayout(buttons);

    // The one place where a file is loaded. Typing, picking a file and the first show all change
    // the text, and so all come through here; a typed path is tried again after each keystroke.
    connect(feResultsFileName, &QLineEdit::textChanged, this,
            [this] { LoadResultsFileOf(*feResultsFileName, *fUitslagen); });
    connect(feResultsFileNameButton, &QToolButton::clicked, this, [this] {
        const QString file = ChooseResultsFile(*feResultsFileName);
        // An empty name means that no file was chosen; the present text and the loaded order then
        // stay as they are.
        if (!file.isEmpty())
            feResultsFileName->setText(file);
    });
    // The order window gets the same object that the two statistics buttons read, so no separate
    // copy has to be kept in step.
    connect(btnConfigureResults, &QPushButton::clicked, this,
            [this] { ShowResultsOrder(*fUitslagen, todPrinter, this); });
    // Mode 0 counts the processed results and mode 1, on the next button, the entered shooters;
    // BuildCharts words its message for an empty window accordingly.
    connect(btnResultStatistics, &QPushButton::clicked, this, [this] { ShowStatistics(*fUitslagen, 0, this); });
    connect(btnEntered, &QPushButton::clicked, this, [this] { ShowStatistics(*fUitslagen, 1, this); });
    connect(btnReady, &QPushButton::clicked, this, &QDialog::accept);
    AttachNewFormStorage(this);
}

void TfrmChooseStatistics::showEvent(QShowEvent* event)
{
    // A name that is already there is left alone when the window is shown again. Setting the text
    // loads the file through textChanged; an empty start name changes nothing, so nothing is
    // loaded.
    if (feResultsFileName->text().isEmpty())
        feResultsFileName->setText(StartResultsFile());
    QDialog::showEvent(event);
}

void ShowChooseStatistics(QWidget* parent)
{
    TfrmChooseStatistics form(parent);
    form.exec();
}
