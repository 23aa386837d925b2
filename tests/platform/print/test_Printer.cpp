/*
 * Runs TPrinter through printer choice, setup and whole jobs, and checks where the pages end up:
 * in a recording, in a named PDF file or, with no printer installed, in a numbered PDF in an
 * export folder. The tests set the destination first, then BeginDoc opens the job, NewPage moves
 * on, and EndDoc or Abort closes it. DrawTwoPages is the shared job, so tests with different
 * destinations can look for the same two texts. Helper objects supply the printer list, a scratch
 * folder and the user's answers to dialogs. Two scope objects that wrap jobs are covered as well:
 * one puts the printer's settings back, the other gathers the notices.
 */
#include "platform/print/Printer.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Runs a complete job, so the destination must be set before the call and the printer is idle
// again after it. The font is set on the first page alone; the recording test relies on it still
// holding after NewPage. The line is drawn last, which makes it the last item of page two.
void DrawTwoPages(TPrinter& printer)
{
    printer.BeginDoc();
    printer.Canvas().SetFontName(QStringLiteral("Arial"));
    printer.Canvas().SetFontSize(12);
    printer.Canvas().TextOut(300, 300, QStringLiteral("Eerste pagina"));
    printer.NewPage();
    printer.Canvas().TextOut(300, 300, QStringLiteral("Tweede pagina"));
    printer.Canvas().MoveTo(300, 500);
    printer.Canvas().LineTo(2000, 500);
    printer.EndDoc();
}

} // namespace

TEST(Printer, ListsTheInstalledPrintersAndChoosesByExactName)
{
    InstalledPrinters installed({QStringLiteral("Kantoor"), QStringLiteral("Hal")}, QStringLiteral("Hal"));
    TPrinter printer;
    EXPECT_EQ(TPrinter::Printers(), (QStringList{QStringLiteral("Kantoor"), QStringLiteral("Hal")}));
    EXPECT_EQ(TPrinter::DefaultPrinter(), QStringLiteral("Hal"));
    // -1 means that no printer has been chosen; the effective printer is then the default one.
    EXPECT_EQ(printer.PrinterIndex(), -1);
    EXPECT_EQ(printer.EffectivePrinter(), QStringLiteral("Hal"));

    EXPECT_TRUE(printer.SelectPrinter(QStringLiteral("Kantoor")));
    EXPECT_EQ(printer.PrinterIndex(), 0);
    EXPECT_EQ(printer.EffectivePrinter(), QStringLiteral("Kantoor"));
    // Another case, a trailing blank and an unknown name are all refused, and a refused name
    // leaves the earlier choice standing.
    for (const char* other : {"kantoor", "Kantoor ", "Zolder"}) {
        EXPECT_FALSE(printer.SelectPrinter(QString::fromLatin1(other))) << other;
        EXPECT_EQ(printer.PrinterName(), QStringLiteral("Kantoor"));
    }
    printer.SetPrinterIndex(1);
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Hal"));
    // With two printers only 0 and 1 are valid. An index out of range clears the choice instead of
    // keeping Hal.
    printer.SetPrinterIndex(7);
    EXPECT_EQ(printer.PrinterIndex(), -1);
    // An empty name is accepted and stands for the default printer.
    EXPECT_TRUE(printer.SelectPrinter(QString()));
    EXPECT_EQ(printer.EffectivePrinter(), QStringLiteral("Hal"));
}

TEST(Printer, RecordsAJobPageByPageInPrinterPixels)
{
    // The printer is given the address of the recording, so the recording is declared first and
    // outlives it.
    TCanvasRecording recording;
    TPrinter printer;
    printer.SetRecording(&recording);
    EXPECT_EQ(printer.Resolution(), 300);
    // A4 (2480 x 3508) less a typical printer's border of a sixth of an inch (50 pixels)
    EXPECT_NEAR(printer.PageWidth(), 2380, 1);
    EXPECT_NEAR(printer.PageHeight(), 3408, 1);
    // the whole sheet from the canvas's origin
    EXPECT_EQ(printer.PaperRect().topLeft(), QPoint(-50, -50));
    // At 300 dpi A4 comes to 2480.3 by 3507.9 pixels, so the tolerance of 1 takes up the rounding
    // either way.
    EXPECT_NEAR(printer.PaperRect().width(), 2480, 1);
    EXPECT_NEAR(printer.PaperRect().height(), 3508, 1);
    DrawTwoPages(printer);
    ASSERT_EQ(recording.PageCount(), 2);
    EXPECT_EQ(recording.pages[0].Texts(), QStringList{QStringLiteral("Eerste pagina")});
    const TCanvasItem* second = recording.pages[1].FindText(QStringLiteral("Tweede pagina"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rect.topLeft(), QPoint(300, 300));
    EXPECT_EQ(second->font.pixelSize(), 50); // 12 points at 300 dpi
    EXPECT_EQ(recording.pages[1].items.back().kind, TCanvasItem::Kind::Line);
    EXPECT_FALSE(printer.Printing());

    // A recorded page has the size of the printable area, not of the whole sheet.
    EXPECT_EQ(recording.pages[0].size, QSize(printer.PageWidth(), printer.PageHeight()));

    // Turning the sheet swaps its sides before the border goes off: 3508 - 100 = 3408 wide and
    // 2480 - 100 = 2380 high.
    printer.SetOrientation(QPageLayout::Landscape);
    EXPECT_NEAR(printer.PageWidth(), 3408, 1);
    EXPECT_NEAR(printer.PageHeight(), 2380, 1);
}

TEST(Printer, WritesAJobToAPdfFile)
{
    TempDir dir;
    const QString file = dir.File(QStringLiteral("job.pdf"));
    TPrinter printer;
    printer.SetTitle(QStringLiteral("Proef"));
    printer.SetOutputFileName(file);
    DrawTwoPages(printer);
    // A file name that was set is used as it stands; the title adds neither a name nor a number to
    // it.
    EXPECT_EQ(printer.LastFile(), file);
    EXPECT_EQ(PdfPageCount(file), 2);
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Eerste pagina")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Tweede pagina")));
}

TEST(Printer, WithoutPrintersAJobBecomesANumberedPdfInTheExportFolder)
{
    InstalledPrinters none({});
    TempDir dir;
    const QString exportDir = dir.File(QStringLiteral("Export"));
    // The folder must exist before the earlier file can be opened in it. The test of a run of
    // jobs, further down, leaves making the folder to the printer.
    QDir().mkpath(exportDir);
    // A file of an earlier job is never written over.
    QFile earlier(exportDir + QStringLiteral("/Startkaart A_B-1.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    // One answer for each of the two jobs, since each shows its own message.
    dialogs.QueueAnswer(ModalResult::OK);
    dialogs.QueueAnswer(ModalResult::OK);
    TPrinter printer;
    // The provider captures exportDir by reference, so that string has to outlive the jobs that
    // ask for the folder.
    printer.SetExportFolderProvider([&] { return exportDir; });
    // The slash cannot stand in a file name and becomes an underscore. Number 1 is taken by the
    // earlier file, so the two jobs get 2 and 3.
    printer.SetTitle(QStringLiteral("Startkaart A/B"));
    DrawTwoPages(printer);
    DrawTwoPages(printer);

    const QString second = exportDir + QStringLiteral("/Startkaart A_B-2.pdf");
    const QString third = exportDir + QStringLiteral("/Startkaart A_B-3.pdf");
    EXPECT_EQ(printer.LastFile(), third);
    EXPECT_EQ(PdfPageCount(second), 2);
    EXPECT_EQ(PdfPageCount(third), 2);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));

    // The user is told where each job went.
    ASSERT_EQ(dialogs.MessageCount(), 2);
    // Message 1 belongs to the second job, so it has to name the file with number 3.
    const MessageRequest& told = dialogs.Messages()[1];
    EXPECT_EQ(told.icon, MsgIcon::Information);
    EXPECT_TRUE(told.text.contains(QStringLiteral("Er is geen printer geïnstalleerd")));
    EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(third)));
}

TEST(Printer, AnAbortedJobLeavesNoFileAndTellsNothing)
{
    InstalledPrinters none({});
    TempDir dir;
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    TPrinter printer;
    printer.SetExportFolderProvider([&] { return dir.File(QStringLiteral("Export")); });
    printer.SetTitle(QStringLiteral("Lijst"));
    printer.BeginDoc();
    printer.Canvas().TextOut(10, 10, QStringLiteral("half"));
    // Abort takes the place of EndDoc here. No answer is queued, because no message may appear.
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    // The list is also empty when the folder was never made, so the check holds either way.
    EXPECT_TRUE(QDir(dir.File(QStringLiteral("Export"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST(Printer, AnOutputThatCannotBeWrittenIsAnError)
{
    TempDir dir;
    TPrinter printer;
    // The folders geen/map do not exist in the scratch folder, so the file cannot be created. The
    // error has to come from BeginDoc, before anything is drawn.
    printer.SetOutputFileName(dir.File(QStringLiteral("geen/map/job.pdf")));
    try {
        printer.BeginDoc();
        FAIL() << "no error";
    } catch (const EPrinterError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("kan niet worden geschreven")));
    }
    // No Abort is called here: a BeginDoc that throws must itself leave the printer idle.
    EXPECT_FALSE(printer.Printing());
}

TEST(Printer, SetupGoesThroughTheDialogsService)
{
    InstalledPrinters installed({QStringLiteral("Kantoor"), QStringLiteral("Hal")}, QStringLiteral("Hal"));
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    TPrinter printer;
    // The function plays the user in the dialog: what it writes into the request is what
    // ExecuteSetup takes over into the printer.
    dialogs.QueuePrint([](PrintRequest& r) {
        r.printer = QStringLiteral("Kantoor");
        r.landscape = true;
        r.copies = 2;
    });
    EXPECT_TRUE(printer.ExecuteSetup(nullptr));
    ASSERT_EQ(dialogs.PrintRequests().size(), 1);
    EXPECT_TRUE(dialogs.PrintRequests()[0].setupOnly);
    // The request is kept as it was asked: it still names Hal, the default, although the answer
    // changed the printer to Kantoor.
    EXPECT_EQ(dialogs.PrintRequests()[0].printer, QStringLiteral("Hal"));
    EXPECT_EQ(dialogs.PrintRequests()[0].printers.size(), 2);
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Kantoor"));
    EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.Copies(), 2);

    // After a cancel the choices of the first setup stay, not the defaults.
    dialogs.QueuePrintCancel();
    EXPECT_FALSE(printer.ExecuteSetup(nullptr));
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Kantoor"));
    EXPECT_EQ(printer.Copies(), 2);
}

TEST(Printer, TheChoiceGuardPutsTheChoiceBackOnEveryPath)
{
    InstalledPrinters installed({QStringLiteral("Kantoor"), QStringLiteral("Hal")});
    TCanvasRecording recording;
    TPrinter printer;
    printer.SelectPrinter(QStringLiteral("Kantoor"));
    printer.SetTitle(QStringLiteral("Voor"));
    try {
        // The guard lives inside the try block, so its destructor runs while the exception
        // unwinds, before the checks below. By then the printer, the title and the recording have
        // changed and a job is open.
        TPrinterChoiceGuard keep(printer);
        printer.SelectPrinter(QStringLiteral("Hal"));
        printer.SetTitle(QStringLiteral("Tijdens"));
        printer.SetRecording(&recording);
        printer.BeginDoc();
        throw EPrinterError(QStringLiteral("mislukt"));
    } catch (const EPrinterError&) {
    }
    EXPECT_FALSE(printer.Printing()); // the failed job was aborted
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Kantoor"));
    EXPECT_EQ(printer.Title(), QStringLiteral("Voor"));
    EXPECT_EQ(printer.Recording(), nullptr);
}

TEST(Printer, TheJobsOfARunAreToldOnce)
{
    InstalledPrinters none({});
    TempDir dir;
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    TPrinter printer;
    const QString exportDir = dir.File(QStringLiteral("Export"));
    printer.SetExportFolderProvider([&] { return exportDir; });
    printer.SetTitle(QStringLiteral("Kaart"));
    {
        // While this object lives, finished jobs are gathered in it and no message appears. The
        // block ends its life before the job further down.
        TExportNotices notices(printer);
        for (int i = 0; i < 3; ++i)
            DrawTwoPages(printer);
        EXPECT_EQ(notices.Files().size(), 3);
        EXPECT_EQ(dialogs.MessageCount(), 0);
        // The answer is queued just before Tell, the call that shows the one message for all three
        // jobs.
        dialogs.QueueAnswer(ModalResult::OK);
        notices.Tell();
    }
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QStringLiteral("De 3 afdrukken zijn bewaard in de map")));
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QDir::toNativeSeparators(QDir(exportDir).absolutePath())));
    // Afterwards each job is told again.
    dialogs.QueueAnswer(ModalResult::OK);
    DrawTwoPages(printer);
    // The count runs on over the whole test: one message for the run and one for this job.
    EXPECT_EQ(dialogs.MessageCount(), 2);
    EXPECT_TRUE(QFile::exists(exportDir + QStringLiteral("/Kaart-4.pdf")));
}
