// The print dialog of the results list driven as a user does: the results
// file it starts with, a file chosen or typed, the page-break boxes, the
// print to a PDF, and a print that fails.
#include "results/unitform_PrintResults.h"
#include "results/unitform_ResultsOrder.h"

#include "tests/results/PrintResultsMatch.h"
#include "tests/support/GuiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace print_results_test {
namespace {

using gui_test::Click;
using gui_test::FindControl;

class PrintResultsFormTest : public PrintResultsTest {
protected:
    void SetUp() override
    {
        PrintResultsTest::SetUp();
        QDir().mkpath(dir.File("match/Config"));
        ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
        // the match's own results file: the personal lists of LG
        TUitslagen results;
        results.Volgorde().AddVorm("Persoonlijk");
        const int lg = results.Volgorde().AddDiscipline("LG");
        results.Volgorde().AddKlasse(lg, "A");
        results.Volgorde().AddKlasse(lg, "B");
        ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
        Printer().SetOutputFileName(pdf);
    }
    void TearDown() override
    {
        FreeGlobalUitslagen();
        PrintResultsTest::TearDown();
    }

    static QString Status(const TfrmPrintResults& form) { return FindControl<QLabel>(form, "StatusPanel").text(); }
    static QLineEdit& FileField(const TfrmPrintResults& form)
    {
        return FindControl<QLineEdit>(form, "feResultsFileName");
    }

    TPrinterChoiceGuard guard{Printer()};
    const QString pdf = dir.File("uitslagen.pdf");
};

TEST_F(PrintResultsFormTest, ItStartsWithTheMatchsResultsFileAndPrintsWithTheChosenPageBreaks)
{
    TfrmPrintResults form;
    gui_test::ShowActive(form);
    EXPECT_EQ(form.windowTitle(), "Afdrukken uitslagen");
    EXPECT_EQ(FileField(form).text(), dir.File("match/Config/default.zqr"));
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});
    EXPECT_EQ(Status(form), " geen actie");
    EXPECT_TRUE(FindControl<QCheckBox>(form, "CBNewPageByDisciplineVorm").isChecked());

    // a page per class
    Click(FindControl<QCheckBox>(form, "CBNewPageByDisciplineVorm"));
    Click(FindControl<QCheckBox>(form, "CBNewPageByKlasse"));
    Click(FindControl<QPushButton>(form, "but_Printen"));
    EXPECT_FALSE(form.PrintUitslagen().NewPageByDisciplineVorm());
    EXPECT_TRUE(form.PrintUitslagen().NewPageByKlasse());
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Bakker, Anna"));
    EXPECT_TRUE(pages[1].contains("Senioren B"));
    EXPECT_TRUE(pages[1].contains("Jansen, Hans"));
    EXPECT_EQ(Status(form), " geen actie");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    Click(FindControl<QPushButton>(form, "but_Close"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintResultsFormTest, TheProgramsResultsFileFirstThenAFileChosenOrTyped)
{
    TUitslagen teams;
    teams.Volgorde().AddVorm("Korps");
    teams.Volgorde().AddKlasse(teams.Volgorde().AddDiscipline("LG"), "A");
    ASSERT_TRUE(teams.SaveToFile(dir.File("korpsen.zqr")));
    ASSERT_TRUE(teams.SaveToFile(dir.File("kampioen.zqr")));
    CreateGlobalUitslagen()->SetFileName(dir.File("korpsen.zqr"));

    TfrmPrintResults form;
    gui_test::ShowActive(form);
    EXPECT_EQ(FileField(form).text(), dir.File("korpsen.zqr"));
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Korps"});

    // a name chosen without its extension gets ".zqr"
    dialogs.QueueFileName(dir.File("match/Config/default"));
    Click(FindControl<QToolButton>(form, "feResultsFileNameButton"));
    ASSERT_EQ(dialogs.FileRequests().size(), 1);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, "Zequor Results File (*.zqr);;Alle Bestanden (*.*)");
    EXPECT_EQ(FileField(form).text(), dir.File("match/Config/default.zqr"));
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});

    // a typed name of a file that is not there leaves the order as it was
    gui_test::TypeText(FileField(form), dir.File("bestaat-niet.zqr"));
    FindControl<QCheckBox>(form, "CBNewPageByDiscipline").setFocus(); // leaving the field
    QTest::keyClick(&FileField(form), Qt::Key_Tab);
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});
    gui_test::TypeText(FileField(form), dir.File("kampioen.zqr"));
    QTest::keyClick(&FileField(form), Qt::Key_Return);
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Korps"});
}

TEST_F(PrintResultsFormTest, ThePageBreakBoxesAreKeptForTheNextTime)
{
    {
        TfrmPrintResults form;
        gui_test::ShowActive(form);
        Click(FindControl<QCheckBox>(form, "CBNewPageByDisciplineVorm"));
        Click(FindControl<QCheckBox>(form, "CBNewPageByDiscipline"));
        Click(FindControl<QPushButton>(form, "but_Close"));
    }
    TfrmPrintResults again;
    gui_test::ShowActive(again);
    EXPECT_FALSE(FindControl<QCheckBox>(again, "CBNewPageByDisciplineVorm").isChecked());
    EXPECT_TRUE(FindControl<QCheckBox>(again, "CBNewPageByDiscipline").isChecked());
    EXPECT_FALSE(FindControl<QCheckBox>(again, "CBNewPageByKlasse").isChecked());
    // and the print takes them as they stand
    EXPECT_FALSE(again.PrintUitslagen().NewPageByDisciplineVorm());
    EXPECT_TRUE(again.PrintUitslagen().NewPageByDiscipline());
}

TEST_F(PrintResultsFormTest, TheOrderEditorOpensOnThePrintedOrderForThePrinter)
{
    TfrmPrintResults form;
    gui_test::ShowActive(form);
    bool shown = false;
    gui_test::WhenModal<TfrmResultsOrder>([&](TfrmResultsOrder& editor) {
        shown = true;
        EXPECT_EQ(Status(form), " Bewerken uitslagen");
        // the printer has no screen pages
        auto& pages = FindControl<QTabWidget>(editor, "PageControl1");
        EXPECT_FALSE(pages.isTabVisible(4));
        EXPECT_FALSE(pages.isTabVisible(5));
        editor.reject();
    });
    Click(FindControl<QPushButton>(form, "but_EditUitslagen"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Status(form), " geen actie");
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});
}

TEST_F(PrintResultsFormTest, AFailedPrintSaysWhyAndGivesTheCursorAndStatusBack)
{
    TKlassenList* lg = match->Klassen().DisciplineByCode("LG");
    lg->Delete(lg->IndexOfKlasse("B"));
    TfrmPrintResults form;
    gui_test::ShowActive(form);
    dialogs.QueueAnswer(ModalResult::OK);
    Click(FindControl<QPushButton>(form, "but_Printen"));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Klasse 'B' niet gevonden!");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout !");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Status(form), " geen actie");
    EXPECT_TRUE(form.isVisible());
    // the job was aborted: no half list is left as if it were the whole
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace print_results_test
