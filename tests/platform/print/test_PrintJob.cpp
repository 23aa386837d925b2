// The one print job: its title and orientation for the job only, the
// caller's message on an error with nothing left behind, nothing for nothing
// to print, one notice per command for the jobs without a printer, pages
// inside the printable area of the paper, and a box drawn with a plain
// painter at the canvas's resolution.
#include "platform/print/PrintJob.h"
#include "platform/print/Report.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TPrintJob TextJob(const QString& title, const QString& text)
{
    TPrintJob job;
    job.Title = title;
    job.Draw = [text](TPrinter& printer) {
        printer.Canvas().SetFontSize(12);
        printer.Canvas().TextOut(100, 100, text);
    };
    return job;
}

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printer.SetExportFolderProvider([this] { return exportDir; });
        printer.SetTitle(QStringLiteral("eigen titel"));
    }
    QStringList ExportFiles() const
    {
        return QDir(exportDir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    InstalledPrinters none{{}};
    TempDir dir;
    QString exportDir = dir.File(QStringLiteral("Export"));
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    TPrinter printer;
};

TEST_F(PrintJobTest, AJobOnItsOwnIsToldOnceAndLeavesTheProgramsChoice)
{
    TPrintJob job = TextJob(QStringLiteral("Lijst"), QStringLiteral("Inhoud"));
    job.Orientation = QPageLayout::Landscape;
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_TRUE(RunPrintJob(job, printer));
    ASSERT_EQ(ExportFiles(), QStringList{QStringLiteral("Lijst-1.pdf")});
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("Er is geen printer geïnstalleerd.\nDe afdruk is bewaard als\n") +
                  QDir::toNativeSeparators(exportDir + QStringLiteral("/Lijst-1.pdf")));
    EXPECT_TRUE(PdfText(exportDir + QStringLiteral("/Lijst-1.pdf")).contains(QStringLiteral("Inhoud")));
    // A4 turned: 842 x 595 points
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {exportDir + QStringLiteral("/Lijst-1.pdf")})
                    .contains(QStringLiteral("Page size:       842 x 595 pts")));
    // title and orientation were the job's only
    EXPECT_EQ(printer.Title(), QStringLiteral("eigen titel"));
    EXPECT_EQ(printer.Orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(printer.Printing());
}

TEST_F(PrintJobTest, TheJobsOfACommandAreToldInOneNoticeNamingTheFolderAndTheFiles)
{
    {
        TExportNotices command(printer);
        EXPECT_TRUE(RunPrintJob(TextJob(QStringLiteral("Persoonlijk"), QStringLiteral("een")), printer));
        {
            // a part of the command with notices of its own hands them on
            TExportNotices part(printer);
            EXPECT_TRUE(RunPrintJob(TextJob(QStringLiteral("Korps"), QStringLiteral("twee")), printer));
            part.Tell();
            EXPECT_TRUE(RunPrintJob(TextJob(QStringLiteral("Korps"), QStringLiteral("drie")), printer));
        }
        EXPECT_EQ(dialogs.MessageCount(), 0);
        EXPECT_EQ(command.Files().size(), 3);
        dialogs.QueueAnswer(ModalResult::OK);
    } // told when the command ends
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("Er is geen printer geïnstalleerd.\nDe 3 afdrukken zijn bewaard in de map\n%1:\n"
                             "Persoonlijk-1.pdf\nKorps-1.pdf\nKorps-2.pdf")
                  .arg(QDir::toNativeSeparators(QDir(exportDir).absolutePath())));
    EXPECT_EQ(ExportFiles(), (QStringList{"Korps-1.pdf", "Korps-2.pdf", "Persoonlijk-1.pdf"}));
}

TEST_F(PrintJobTest, AnErrorAbortsTheJobWithTheCallersMessageOrPassesItOn)
{
    TPrintJob job = TextJob(QStringLiteral("Fout"), QStringLiteral("half"));
    const auto draw = job.Draw;
    job.Draw = [draw](TPrinter& printer) {
        draw(printer);
        printer.NewPage();
        throw Exception(QStringLiteral("kapot"));
    };
    job.ErrorCaption = QStringLiteral("Fout !");
    job.ErrorText = QStringLiteral("Printen is mislukt");
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(RunPrintJob(job, printer));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Printen is mislukt"));
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(ExportFiles().isEmpty()); // no half file
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Title(), QStringLiteral("eigen titel"));

    // without a message of its own the error goes to the caller
    job.ErrorText.clear();
    EXPECT_THROW(RunPrintJob(job, printer), Exception);
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(ExportFiles().isEmpty());
    EXPECT_EQ(printer.Title(), QStringLiteral("eigen titel"));
}

TEST_F(PrintJobTest, NothingToPrintStartsNoJob)
{
    TPrintJob job = TextJob(QStringLiteral("Leeg"), QStringLiteral("x"));
    bool drawn = false;
    job.Prepare = [] { return false; };
    job.Draw = [&](TPrinter&) { drawn = true; };
    EXPECT_FALSE(RunPrintJob(job, printer));
    EXPECT_FALSE(drawn);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_FALSE(QDir(exportDir).exists());
}

TEST_F(PrintJobTest, APrinterStillBusyWithAnotherJobIsTold)
{
    TCanvasRecording recording;
    printer.SetRecording(&recording);
    printer.BeginDoc(); // another window's job
    // every look at the events moves the clock on: the wait ends at once
    FakeClock clock;
    SetProcessMessagesForTests([&] { clock.Advance(1000); });
    TPrintJob job = TextJob(QStringLiteral("Tweede"), QStringLiteral("x"));
    job.BusyText = QStringLiteral("Printer reeds bezig");
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(RunPrintJob(job, printer));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Printer reeds bezig"));
    EXPECT_TRUE(printer.Printing()); // the other job goes on
    printer.EndDoc();
    SetProcessMessagesForTests({});
}

// A report with one label at the top left of its margins (38 report pixels,
// 28.5 points from the sheet's edges) and one near the bottom of an A4 sheet.
struct MarginReport {
    TReport report;
    MarginReport()
    {
        report.SetTitle(QStringLiteral("Rapport"));
        TReportBand* band = report.AddBand(TReportBand::Type::Title, QStringLiteral("Band"), 1000);
        TReportFont font;
        band->Add<TReportLabel>(QStringLiteral("Top"), QRect(0, 0, 200, 20), QStringLiteral("Bovenaan"), font);
        band->Add<TReportLabel>(QStringLiteral("Bottom"), QRect(0, 1000, 200, 20), QStringLiteral("Onderaan"), font);
    }
};

const PdfWord* Word(const std::vector<PdfWord>& words, const QString& text)
{
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

TEST_F(PrintJobTest, APdfHasThePapersSizeAndTheBorderOfATypicalPrinter)
{
    struct Case {
        QPageSize paper;
        QString size; // pdfinfo's page size in points
        int width;    // the printable width at 300 dpi
    } cases[] = {
        {QPageSize(QPageSize::A4), QStringLiteral("595 x 842"), 2380},
        {QPageSize(QPageSize::Letter), QStringLiteral("612 x 792"), 2450},
        {QPageSize(), QStringLiteral("595 x 842"), 2380}, // the printer's own paper: A4 for a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        const QString pdf = dir.File(QStringLiteral("paper.pdf"));
        printer.SetPaperSize(c.paper);
        printer.SetOutputFileName(pdf);
        EXPECT_NEAR(printer.PageWidth(), c.width, 1);
        TPrintJob job;
        job.Title = QStringLiteral("Papier");
        int drawnWidth = 0;
        job.Draw = [&](TPrinter& p) {
            drawnWidth = p.PageWidth();
            p.Canvas().SetFontSize(12);
            p.Canvas().TextOut(0, 0, QStringLiteral("Hoek"));
        };
        EXPECT_TRUE(RunPrintJob(job, printer));
        EXPECT_NEAR(drawnWidth, c.width, 1);
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:       ") + c.size + QStringLiteral(" pts"))) << info.toStdString();
        // the canvas's origin is the printable area's corner, a sixth of an inch in
        const std::vector<PdfWord> words = PdfWords(pdf);
        const PdfWord* corner = Word(words, QStringLiteral("Hoek"));
        ASSERT_NE(corner, nullptr);
        EXPECT_NEAR(corner->box.left(), 12, 1.5);
        EXPECT_NEAR(corner->box.top(), 12, 1.5);
    }
}

TEST_F(PrintJobTest, AReportsPagesLieOnTheSheetAsLaidOutAndFitOnSmallerPaper)
{
    MarginReport r;
    const QString pdf = dir.File(QStringLiteral("rapport.pdf"));
    printer.SetOutputFileName(pdf);
    r.report.Print(printer);
    std::vector<PdfWord> words = PdfWords(pdf);
    const PdfWord* top = Word(words, QStringLiteral("Bovenaan"));
    ASSERT_NE(top, nullptr);
    // 38 report pixels from the sheet's edge, not from the printable area's
    EXPECT_NEAR(top->box.left(), 28.5, 1.5);
    EXPECT_NEAR(top->box.top(), 28.5, 1.5);

    // on Letter (792 points high) the A4 page is made smaller and all of it prints
    printer.SetPaperSize(QPageSize(QPageSize::Letter));
    r.report.Print(printer);
    words = PdfWords(pdf);
    const PdfWord* bottom = Word(words, QStringLiteral("Onderaan"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_LT(bottom->box.bottom(), 792 - 12);
    EXPECT_EQ(printer.PaperSize().id(), QPageSize::Letter); // the choice stays the program's
}

TEST_F(PrintJobTest, ABoxDrawnWithAPlainPainterHasTheCanvassResolution)
{
    // a "size 10" text drawn by code that holds a painter prints at 10 points
    auto draw = [](QPainter& p) {
        p.setFont(canvas::ArialFont(10));
        p.drawText(QPoint(20, 200), QStringLiteral("Diagram"));
    };
    const QString pdf = dir.File(QStringLiteral("box.pdf"));
    printer.SetOutputFileName(pdf);
    TPrintJob job;
    job.Title = QStringLiteral("Doos");
    job.Draw = [&](TPrinter& p) { p.Canvas().DrawInBox(QRect(100, 100, 1000, 400), draw); };
    EXPECT_TRUE(RunPrintJob(job, printer));
    EXPECT_NEAR(PdfPointSize(PdfWords(pdf), QStringLiteral("Diagram"), canvas::ArialFont(10)), 10, 0.3);

    // a recording keeps it as a picture of the canvas's resolution
    printer.SetOutputFileName(QString());
    TCanvasRecording recording;
    printer.SetRecording(&recording);
    EXPECT_TRUE(RunPrintJob(job, printer));
    ASSERT_EQ(recording.PageCount(), 1);
    ASSERT_EQ(recording.pages[0].items.size(), 1u);
    const TCanvasItem& picture = recording.pages[0].items[0];
    EXPECT_EQ(picture.kind, TCanvasItem::Kind::Picture);
    EXPECT_EQ(picture.rect, QRect(100, 100, 1000, 400));
    EXPECT_NEAR(picture.picture.dotsPerMeterY() * 0.0254, 300, 1);
    // the text on it is 10 points at 300 dpi high (about 42 pixels), not 13
    int inked = 0;
    for (int y = 0; y < picture.picture.height(); ++y)
        for (int x = 0; x < picture.picture.width(); ++x)
            if (qGray(picture.picture.pixel(x, y)) < 128) {
                inked = std::max(inked, 200 - y);
                break;
            }
    EXPECT_GT(inked, 25);
}

} // namespace
