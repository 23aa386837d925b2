/*
 * Drives the print preview through its helper functions and then through a real window, with key
 * presses, button clicks and scripted dialogs. A window test sets up a temporary registry and a
 * PagesReport before the form, hands the report over with SetReport, and calls Generate to fill
 * the pages. The form keeps working with that report afterwards, so the report is declared first
 * and outlives it. Expected page numbers, counters and captions follow from the page count given
 * to PagesReport. The last test leaves making the window to PreviewReport and reaches it from a
 * timer.
 */
#include "platform/print/Report.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/settings/Registry.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A report of `pages` pages without title: a page header, and one
// page-filling band per page.
struct PagesReport {
    TReport report;
    explicit PagesReport(int pages)
    {
        report.AddBand(TReportBand::Type::PageHeader, QStringLiteral("Header"), 20);
        TReportController& rows = report.Detail();
        rows.SetItemCount(pages);
        auto* band = rows.AddDetailBand(QStringLiteral("Detail"), 1000);
        auto* label = band->Add<TReportLabel>(QStringLiteral("qrlPage"), QRect(0, 0, 300, 20), QString(), TReportFont());
        // Items count from 0, so item 1 prints "Blad 2"; the printing test recognises its pages by
        // this text. The label pointer is captured by value because the local variable is gone
        // once the constructor ends.
        rows.BeforeItem = [label](int item) { label->SetCaption(QStringLiteral("Blad %1").arg(item + 1)); };
    }
};

// FindControl gives a reference; its address is returned because QTest::mouseClick takes a
// pointer. The name is the object name of the button, in Latin-1.
QToolButton* Button(QWidget& form, const char* name)
{
    return &gui_test::FindControl<QToolButton>(form, QString::fromLatin1(name));
}

// Index 0 looks up StatusPanel0, which shows the state, and index 1 StatusPanel1, which shows the
// page counter. findChild gives null for an unknown name; the placeholder text then makes the
// comparison fail readably instead of crashing.
QString Panel(QWidget& form, int index)
{
    auto* label = form.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(index));
    return label ? label->text() : QStringLiteral("<geen paneel>");
}

// True only if all four are enabled together, so one disabled button is enough for false. The two
// paging buttons are left out because they also depend on the page shown: on page 1 of 3
// btnPrevPage stays disabled after the report has finished.
bool ButtonsEnabled(QWidget& form)
{
    return Button(form, "btnZoomIn")->isEnabled() && Button(form, "btnZoomOut")->isEnabled() &&
           Button(form, "btnPrint")->isEnabled() && Button(form, "btnSetup")->isEnabled();
}

} // namespace

TEST(PreviewRules, CaptionStateCounterAndZoom)
{
    EXPECT_EQ(PreviewCaption(QString(), 1), QStringLiteral("geen titel - 1 pagina"));
    EXPECT_EQ(PreviewCaption(QString(), 3), QStringLiteral("geen titel - 3 pagina's"));
    EXPECT_EQ(PreviewCaption(QStringLiteral("Afdrukken verenigingen"), 2),
              QStringLiteral("Afdrukken verenigingen - 2 pagina's"));
    EXPECT_EQ(PreviewStateText(TPreviewState::Ready), QStringLiteral("Klaar"));
    EXPECT_EQ(PreviewStateText(TPreviewState::Busy), QStringLiteral("Bezig"));
    EXPECT_EQ(PreviewStateText(TPreviewState::Finished), QStringLiteral("Beëindigd"));
    EXPECT_EQ(PreviewPageCounter(2, 3), QStringLiteral("Pagina 2 van 3"));
    // Pairs of zoom before and after. Above 10 a step takes off 10, even if that leaves 1 (from
    // 11); at 10 or below the zoom stays as it is.
    const int zoomOut[][2] = {{100, 90}, {15, 5}, {11, 1}, {10, 10}, {5, 5}};
    for (const auto& z : zoomOut)
        EXPECT_EQ(PreviewZoomOut(z[0]), z[1]) << z[0];
    EXPECT_EQ(PreviewZoomIn(100), 110);
    // There is no ceiling at 500.
    EXPECT_EQ(PreviewZoomIn(500), 510);
    // page width, room -> zoom
    const int fit[][3] = {{794, 1000, 100}, {794, 794, 100}, {794, 793, 90}, {1123, 760, 60}, {794, 50, 10}, {0, 5, 100}};
    // The fit is rounded down to a step of 10: 760 of 1123 is 67 percent, so 60. One pixel short
    // of 794 already gives 90. 50 of 794 is 6 percent, which is raised to the minimum of 10, and a
    // page width of 0 gives 100.
    for (const auto& f : fit)
        EXPECT_EQ(PreviewFitZoom(f[0], f[1]), f[2]) << f[0] << " in " << f[1];
}

// A preview opens within the screen's available area, with the page's width
// in view: at 100 where the screen has room, else at the largest step of 10
// that fits; upright and across.
TEST(Preview, OpensWithinTheScreenAtPageWidth)
{
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation);
        // Made anew in each round, because closing the window stores its placement and the
        // portrait round could otherwise decide the size of the landscape one.
        TempRegistry registry;   // no placement stored yet
        PagesReport r(2);
        r.report.SetOrientation(orientation);
        TfrmQXPreview form;
        form.SetReport(&r.report);
        form.show();
        // The opening zoom depends on the width of the viewport, so the window must really be on
        // the screen before Generate; without that the measurements below mean nothing, hence the
        // ASSERT.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.Generate();
        // Lets pending resize and layout events run before the geometry is read.
        QApplication::processEvents();
        const QRect area = form.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().width() << "x"
                                                         << form.frameGeometry().height();
        TQRPreview* preview = form.Preview();
        EXPECT_EQ(preview->horizontalScrollBar()->maximum(), 0);   // the whole width in view
        const int zoom = preview->Zoom();
        EXPECT_EQ(zoom % 10, 0);
        if (area.width() > r.report.PageWidth() + 100) {
            EXPECT_EQ(zoom, 100);
        } else {
            // one step more would not fit
            const int room = preview->viewport()->width();
            // With a page width of 1123 and zoom 60, the next step needs 70 * 1123 / 100 = 786
            // pixels plus a border on both sides, and that must be more than the viewport has.
            EXPECT_GT((zoom + 10) * r.report.PageWidth() / 100 + 2 * TQRPreview::kPageBorder, room);
        }
        form.close();
    }
}

TEST(Preview, ShowsThePagesAsTheyComeAndEnablesItsButtonsWhenFinished)
{
    TempRegistry registry;
    PagesReport r(3);
    TfrmQXPreview form;
    form.SetReport(&r.report);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Voorbeeld"));
    EXPECT_FALSE(Button(form, "btnZoomIn")->isEnabled());
    EXPECT_FALSE(Button(form, "btnSetup")->isEnabled());
    EXPECT_EQ(Button(form, "btnSetup")->toolTip(), QStringLiteral("Afdrukken  ( F7 )"));

    // When a page starts, the pages before it have been announced.
    QStringList captions;
    QStringList states;
    bool enabledWhileBusy = false;
    // Called at the start of each page while Generate is still running, which is the only moment
    // the test can see the window half-way. The lists are compared afterwards, so they also prove
    // that it ran exactly three times.
    r.report.Band(TReportBand::Type::PageHeader)->BeforePrint = [&](TReportBand&, bool&) {
        captions << form.windowTitle();
        states << Panel(form, 0);
        // The "or" keeps a true from an earlier page; a plain assignment would let the last page
        // hide it.
        enabledWhileBusy = enabledWhileBusy || ButtonsEnabled(form);
    };
    form.show();
    form.Generate();
    // The caption runs one page behind: when page 1 starts no page is ready and the first title
    // still stands, and when page 3 starts two pages are counted.
    EXPECT_EQ(captions, (QStringList{"Voorbeeld", "geen titel - 1 pagina", "geen titel - 2 pagina's"}));
    EXPECT_EQ(states, (QStringList{"Bezig", "Bezig", "Bezig"}));
    EXPECT_FALSE(enabledWhileBusy);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("geen titel - 3 pagina's"));
    EXPECT_EQ(Panel(form, 0), QStringLiteral("Beëindigd"));
    EXPECT_EQ(Panel(form, 1), QStringLiteral("Pagina 1 van 3"));
    EXPECT_TRUE(ButtonsEnabled(form));
    // The preview stays on page 1 while pages are added, so there is nothing before it and two
    // pages after it.
    EXPECT_FALSE(Button(form, "btnPrevPage")->isEnabled());
    EXPECT_TRUE(Button(form, "btnNextPage")->isEnabled());
    EXPECT_FALSE(form.Preview()->PageImage().isNull());
}

TEST(Preview, KeysAndButtonsPageZoomAndClose)
{
    TempRegistry registry;
    PagesReport r(3);
    TfrmQXPreview form;
    form.SetReport(&r.report);
    form.show();
    form.Generate();
    TQRPreview* preview = form.Preview();

    // The steps build on each other, so their order matters. PageUp on page 1 and the third
    // PageDown on page 3 check that paging stops at the ends without wrapping round.
    struct Step {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
                 {Qt::Key_Home, 1},   {Qt::Key_End, 3},      {Qt::Key_PageUp, 2}};
    for (const Step& s : steps) {
        // Keys reach the window wherever the focus is, also in the preview control.
        QTest::keyClick(preview->viewport(), s.key);
        EXPECT_EQ(preview->PageNumber(), s.page) << s.key;
        EXPECT_EQ(Panel(form, 1), QStringLiteral("Pagina %1 van 3").arg(s.page));
    }
    // Starts from page 2, where the last key left the preview.
    QTest::mouseClick(Button(form, "btnNextPage"), Qt::LeftButton);
    EXPECT_EQ(preview->PageNumber(), 3);
    EXPECT_FALSE(Button(form, "btnNextPage")->isEnabled());
    QTest::mouseClick(Button(form, "btnPrevPage"), Qt::LeftButton);
    EXPECT_EQ(preview->PageNumber(), 2);

    // The window opens at 100 at most, from where nine clicks reach 10; the remaining clicks check
    // that it stays there.
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(Button(form, "btnZoomOut"), Qt::LeftButton);
    EXPECT_EQ(preview->Zoom(), 10);
    QTest::mouseClick(Button(form, "btnZoomIn"), Qt::LeftButton);
    EXPECT_EQ(preview->Zoom(), 20);

    // Alt with an arrow scrolls a tenth of the way.
    form.resize(600, 500);
    preview->SetZoom(200);
    // The scroll ranges follow from the new size and zoom, so the events must be handled before
    // they are read.
    QApplication::processEvents();
    QScrollBar* vertical = preview->verticalScrollBar();
    QScrollBar* horizontal = preview->horizontalScrollBar();
    // With a maximum below 10 a tenth would be 0 and the checks below would pass without any
    // scrolling.
    ASSERT_GT(vertical->maximum(), 100);
    ASSERT_GT(horizontal->maximum(), 100);
    vertical->setValue(0);
    horizontal->setValue(0);
    QTest::keyClick(preview->viewport(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(preview->viewport(), Qt::Key_Down, Qt::AltModifier);
    // The tenth is rounded down per key press: a maximum of 1239 gives 123 a step and 246 after
    // two, where 1239 / 5 would give 247.
    EXPECT_EQ(vertical->value(), 2 * (vertical->maximum() / 10));
    QTest::keyClick(&form, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(vertical->value(), vertical->maximum() / 10);
    QTest::keyClick(&form, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(horizontal->value(), horizontal->maximum() / 10);
    QTest::keyClick(&form, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(preview->PageNumber(), 2); // arrows do not page

    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Its placement is kept under the preview's own root.
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Quenvix\\QXQPreview\\frmQXPreview")));
}

TEST(Preview, PrintsTheGeneratedPagesOnThePrinterOfItsSetup)
{
    TempRegistry registry;
    TempDir dir;
    InstalledPrinters installed({QStringLiteral("Kantoor"), QStringLiteral("Hal")}, QStringLiteral("Kantoor"));
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    PagesReport r(3);
    int generated = 0;
    // Counts the runs of the report. It must still be 1 at the end: both print requests work from
    // the pages that Generate made.
    r.report.BeforePrint = [&](TReport&) { ++generated; };
    TfrmQXPreview form;
    form.SetReport(&r.report);
    form.Generate();

    // The setup chooses the printer of this preview; the program's choice stays.
    dialogs.QueuePrint([](PrintRequest& request) { request.printer = QStringLiteral("Hal"); });
    // The answer has to be queued before the click, because the dialog asks for it while the click
    // is being handled.
    QTest::mouseClick(Button(form, "btnSetup"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.PrintRequests().at(0).setupOnly);
    EXPECT_EQ(dialogs.PrintRequests().at(0).printer, QStringLiteral("Kantoor"));
    // An empty name means that the shared Printer() has no printer chosen; "Hal" is remembered by
    // the preview alone.
    EXPECT_EQ(Printer().PrinterName(), QString());

    const QString file = dir.File(QStringLiteral("preview.pdf"));
    Printer().SetOutputFileName(file);
    dialogs.QueuePrintCancel();
    QTest::keyClick(&form, Qt::Key_F7);
    // A cancelled dialog must not leave even an empty file behind.
    EXPECT_FALSE(QFile::exists(file));
    dialogs.QueuePrint([](PrintRequest& request) {
        request.fromPage = 2;
        request.toPage = 3;
    });
    QTest::mouseClick(Button(form, "btnPrint"), Qt::LeftButton);
    // Printer() is shared by the whole program, so the file name is cleared to keep later tests
    // from printing into it.
    Printer().SetOutputFileName(QString());

    // The setup, the cancelled print and the real print make three requests; the last is at index
    // 2. The ASSERT guards that index.
    ASSERT_EQ(dialogs.PrintRequests().size(), 3);
    const PrintRequest& print = dialogs.PrintRequests()[2];
    EXPECT_FALSE(print.setupOnly);
    EXPECT_EQ(print.maxPage, 3);
    EXPECT_EQ(print.printer, QStringLiteral("Hal"));
    EXPECT_EQ(Printer().PrinterName(), QString());
    EXPECT_EQ(generated, 1);
    const QStringList pages = PdfPages(file);
    // Pages 2 to 3 of the report become the first and second page of the PDF.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Blad 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Blad 3")));
}

TEST(Preview, PreviewReportReturnsWhenTheWindowCloses)
{
    TempRegistry registry;
    PagesReport r(1);
    r.report.SetTitle(QStringLiteral("Overzicht"));
    QString seen;
    // The user closes the window once the report stands in it.
    QTimer user;
    // PreviewReport blocks until its window closes, so this runs from the event loop inside it and
    // has to search the top-level widgets for the form. Waiting for Finished keeps Escape from
    // arriving while pages are still being made.
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TfrmQXPreview*>(w);
                form && form->isVisible() && form->State() == TPreviewState::Finished) {
                seen = form->windowTitle() + QStringLiteral(" / ") + Panel(*form, 0);
                QTest::keyClick(form, Qt::Key_Escape);
            }
    });
    user.start(10);
    QTimer guard; // never hang: close every window after a while
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::closeAllWindows(); });
    // If this timer has to close the window, "seen" is still empty and the expectation below fails
    // instead of the test hanging.
    guard.start(20000);
    PreviewReport(r.report);
    EXPECT_EQ(seen, QStringLiteral("Overzicht - 1 pagina / Beëindigd"));
}
