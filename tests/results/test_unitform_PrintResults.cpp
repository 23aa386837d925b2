// The print dialog of the results list driven as a user does: the results
// file it starts with, a file chosen or typed, the page-break boxes, the
// print to a PDF, and a print that fails.
#include "results/unitform_PrintResults.h"
#include "results/unitform_ResultsOrder.h"

#include "tests/platform/print/PrintTestSupport.h"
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
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace print_results_test {
namespace {

using gui_test::Click;
using gui_test::FindControl;

// Gives each test a match and its results file side by side in match/Config, with the printed list
// going to a PDF, so that a test can open the dialog, print and read back the pages.
class PrintResultsFormTest : public PrintResultsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below save its match. A failed ASSERT in
        // SetUp keeps the test body from running, so no test starts on half a folder.
        PrintResultsTest::SetUp();
        QDir().mkpath(dir.File("match/Config"));
        ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
        // the match's own results file: the personal lists of LG
        TUitslagen results;
        results.SetStoredWedstrijdFileName("default.zqc");
        results.Volgorde().AddVorm("Persoonlijk");
        // AddDiscipline returns the index of the new discipline, and AddKlasse needs it to know
        // where the class belongs. Both A and B are listed, so a test can drop one and still have
        // a list to print.
        const int lg = results.Volgorde().AddDiscipline("LG");
        results.Volgorde().AddKlasse(lg, "A");
        results.Volgorde().AddKlasse(lg, "B");
        ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
        Printer().SetOutputFileName(pdf);
    }
    void TearDown() override
    {
        // Some tests create the program's results object. It is freed here after each test, before
        // the base takes its own parts down, so the next test does not start on an order left by
        // this one.
        FreeGlobalUitslagen();
        PrintResultsTest::TearDown();
    }

    // The text comes back untrimmed, which is why the expected texts start with a space, as in "
    // geen actie".
    static QString Status(const TfrmPrintResults& form) { return FindControl<QLabel>(form, "StatusPanel").text(); }
    // Returns the control itself and not its text, so that a test can type into it and send it
    // keys as well as read it.
    static QLineEdit& FileField(const TfrmPrintResults& form)
    {
        return FindControl<QLineEdit>(form, "feResultsFileName");
    }

    // Members are built before SetUp and destroyed after TearDown, so the guard is already there
    // when SetUp changes the printer's output file name and still there when the test is taken
    // down.
    TPrinterChoiceGuard guard{Printer()};
    const QString pdf = dir.File("uitslagen.pdf");
};

// No results object is set up for the program in this test, and the dialog is expected to fall
// back on the default.zqr of the match. The next test covers the start with a file of the
// program's own.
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
    // The click above cleared a box that starts checked; this one sets a box that starts clear.
    // With a break per class, the classes A and B of LG must come out as exactly two pages.
    Click(FindControl<QCheckBox>(form, "CBNewPageByKlasse"));
    Click(FindControl<QPushButton>(form, "but_Printen"));
    EXPECT_FALSE(form.PrintUitslagen().NewPageByDisciplineVorm());
    EXPECT_TRUE(form.PrintUitslagen().NewPageByKlasse());
    const QStringList pages = PdfPages(pdf);
    // An ASSERT and not an EXPECT, because the lines below index pages[0] and pages[1] and would
    // read past the end of a shorter list.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Bakker, Anna"));
    EXPECT_TRUE(pages[1].contains("Senioren B"));
    EXPECT_TRUE(pages[1].contains("Jansen, Hans"));
    EXPECT_EQ(Status(form), " geen actie");
    // Qt returns null here when no override cursor is set, so a wait cursor that was not taken
    // back after the print would fail this line.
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
    // SetFileName is called but not LoadFromFile, so the order "Korps" expected from the dialog
    // has to be read from the file by that name.
    CreateGlobalUitslagen()->SetFileName(dir.File("korpsen.zqr"));

    TfrmPrintResults form;
    gui_test::ShowActive(form);
    EXPECT_EQ(FileField(form).text(), dir.File("korpsen.zqr"));
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Korps"});

    // a name chosen without its extension gets ".zqr"
    dialogs.QueueFileName(dir.File("match/Config/default"));
    // The click opens the file dialog, which is answered with the name queued just before it.
    // Queued after the click, the name would come too late.
    Click(FindControl<QToolButton>(form, "feResultsFileNameButton"));
    ASSERT_EQ(dialogs.FileRequests().size(), 1);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, "Zequor Results File (*.zqr);;Alle Bestanden (*.*)");
    EXPECT_EQ(FileField(form).text(), dir.File("match/Config/default.zqr"));
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});

    // a typed name of a file that is not there leaves the order as it was
    gui_test::TypeText(FileField(form), dir.File("bestaat-niet.zqr"));
    FindControl<QCheckBox>(form, "CBNewPageByDiscipline").setFocus(); // leaving the field
    QTest::keyClick(&FileField(form), Qt::Key_Tab);
    // "Persoonlijk" is the order of the last file that could be read, so the missing file neither
    // emptied nor replaced it.
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});
    gui_test::TypeText(FileField(form), dir.File("kampioen.zqr"));
    // Return takes the typed name without leaving the field. The order was still "Persoonlijk" one
    // line earlier, so "Korps" proves that kampioen.zqr was read.
    QTest::keyClick(&FileField(form), Qt::Key_Return);
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Korps"});
}

TEST_F(PrintResultsFormTest, ThePageBreakBoxesAreKeptForTheNextTime)
{
    {
        // The inner block destroys this dialog before the second one is built, so the state of the
        // boxes has to be kept somewhere outside the form.
        TfrmPrintResults form;
        gui_test::ShowActive(form);
        Click(FindControl<QCheckBox>(form, "CBNewPageByDisciplineVorm"));
        Click(FindControl<QCheckBox>(form, "CBNewPageByDiscipline"));
        Click(FindControl<QPushButton>(form, "but_Close"));
    }
    TfrmPrintResults again;
    gui_test::ShowActive(again);
    // One box went from checked to clear, one from clear to checked, and the class box was not
    // touched. Together they show that both values are kept and that a box left alone stays as it
    // was.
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
    // The checks in the callback run only if the editor opens. Without this flag the test would
    // pass even when the button did nothing.
    bool shown = false;
    // The callback is registered before the button is clicked, because the click does not return
    // until the modal editor is closed. That also makes it the one place where the status during
    // editing can be read.
    gui_test::WhenModal<TfrmResultsOrder>([&](TfrmResultsOrder& editor) {
        shown = true;
        EXPECT_EQ(Status(form), " Bewerken uitslagen");
        // the printer has no screen pages
        auto& pages = FindControl<QTabWidget>(editor, "PageControl1");
        // Tabs 4 and 5 are the two screen pages, behind the match page and the three order pages.
        // A hidden tab keeps its index, so the numbers hold for the printer too.
        EXPECT_FALSE(pages.isTabVisible(4));
        EXPECT_FALSE(pages.isTabVisible(5));
        editor.reject();
    });
    Click(FindControl<QPushButton>(form, "but_EditUitslagen"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Status(form), " geen actie");
    EXPECT_EQ(form.PrintUitslagen().Uitslagen().Volgorde().Vormen(), QStringList{"Persoonlijk"});
}

// A class removed in the editor and OK pressed: the next list prints
// without it, from the main window's editor and from the print dialog's,
// and a fresh start (the file read again) finds the same order.
TEST_F(PrintResultsFormTest, TheOrderLeftByOkIsTheOrderPrintedAndStored)
{
    const QString file = dir.File("match/Config/default.zqr");
    // The returned function runs later, when the editor is shown, and by then the argument of this
    // call is gone. It therefore captures klasse by value; a reference would dangle.
    auto removeClass = [](const QString& klasse) {
        return [klasse](TfrmResultsOrder& editor) {
            auto& pages = FindControl<QTabWidget>(editor, "PageControl1");
            // The page is brought to the front first, since the mouse click needs a grid that is
            // laid out and visible. The click goes to the viewport because visualRect gives
            // viewport coordinates.
            pages.setCurrentWidget(editor.tsKlassen);
            QTableWidget& grid = *editor.sgKlasseDoel;
            for (int r = 0; r < grid.rowCount(); ++r)
                if (grid.item(r, 0) && grid.item(r, 0)->text() == klasse) {
                    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                                      grid.visualRect(grid.model()->index(r, 0)).center());
                    Click(FindControl<QPushButton>(editor, "btnKlasseVerwijderen"));
                }
            // OK stands outside the loop, so the editor closes even when no row held the class,
            // and the test fails on its checks instead of waiting in the dialog.
            Click(FindControl<QPushButton>(editor, "btnOK"));
        };
    };
    // "Uitslagen" -> "Bewerken volgorde..." on the program's configuration,
    // as the start read it from the match
    TUitslagen* program = CreateGlobalUitslagen();
    ASSERT_TRUE(program->LoadFromFile(file));
    {
        // The script has to exist before ShowResultsOrder is called, as that call runs the editor
        // and returns after it is closed: true for OK.
        gui_test::ModalScript<TfrmResultsOrder> editor(removeClass("B"));
        ASSERT_TRUE(ShowResultsOrder(*program, todScreen));
    }
    EXPECT_EQ(program->OutputDevice(), todScreen);
    {
        TfrmPrintResults form;
        gui_test::ShowActive(form);
        EXPECT_EQ(FileField(form).text(), file);
        Click(FindControl<QPushButton>(form, "but_Printen"));
        const QString text = PdfText(pdf);
        // The first shooter belongs to class A and the second to class B, so the name that is
        // missing from the PDF tells which class was left out.
        EXPECT_TRUE(text.contains("Bakker, Anna"));
        EXPECT_FALSE(text.contains("Jansen, Hans")) << "class B was removed";
    }
    // A new object reads the file again. The test did not save after the editor, so an order
    // without B can be there only if OK wrote it.
    TUitslagen stored;
    ASSERT_TRUE(stored.LoadFromFile(file));
    EXPECT_EQ(stored.Volgorde(), program->Volgorde());

    // the print dialog's own editor: OK stores, prints and reaches the program
    TUitslagen more;
    // Puts class B back into a copy of the stored order and writes it over the file. The second
    // half thus starts with A and B again and can remove the other class.
    more.Assign(stored);
    more.Volgorde().AddKlasse(more.Volgorde().IndexOfDiscipline("LG"), "B");
    ASSERT_TRUE(more.SaveToFile(file));
    // Replaces the program's object by a new one into which the test loads nothing. The file name
    // and order checked at the end therefore have to reach it through the print dialog.
    FreeGlobalUitslagen();
    CreateGlobalUitslagen();
    {
        TfrmPrintResults form;
        gui_test::ShowActive(form);
        EXPECT_EQ(FileField(form).text(), file);
        gui_test::WhenModal<TfrmResultsOrder>(removeClass("A"));
        Click(FindControl<QPushButton>(form, "but_EditUitslagen"));
        Click(FindControl<QPushButton>(form, "but_Printen"));
        const QString text = PdfText(pdf);
        EXPECT_FALSE(text.contains("Bakker, Anna")) << "class A was removed";
        EXPECT_TRUE(text.contains("Jansen, Hans"));
    }
    ASSERT_TRUE(stored.LoadFromFile(file));
    EXPECT_EQ(*stored.Volgorde().GetKlassenList("LG"), QStringList{"B"});
    EXPECT_EQ(GlobalUitslagen()->FileName(), file);
    EXPECT_EQ(GlobalUitslagen()->Volgorde(), stored.Volgorde());
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// A championship of one common class: the editor offers its class "KvX",
// and the list prints it with the most prizes a class of LG gives.
TEST_F(PrintResultsFormTest, AOneClassChampionshipIsOfferedAndPrinted)
{
    match->KvX().SetEenKlasse(true);
    TKlassenList* lg = match->Klassen().DisciplineByCode("LG");
    // A gives 3 prizes and B gives 2, and the common class must take the larger number: 3, not 2
    // and not the sum 5. The checks on "* 3" and "* 4" at the end rest on these values.
    lg->KlasseByCode("A")->SetPrijsKvX(3);
    lg->KlasseByCode("B")->SetPrijsKvX(2);
    // SetUp saved the match before these settings were made. The editor fills its lists from the
    // match file, so without a second save it would not offer "KvX".
    ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
    // A fatal failure inside a helper ends only that helper. The macro passes it on and stops this
    // test as well, so it does not print a match without its teams.
    ASSERT_NO_FATAL_FAILURE(PutTeamsInTheCommonKvXClass());

    TfrmPrintResults form;
    gui_test::ShowActive(form);
    // Filled inside the editor and compared after it has closed. If the editor does not open, the
    // list stays empty and the comparison fails.
    QStringList offered;
    gui_test::WhenModal<TfrmResultsOrder>([&](TfrmResultsOrder& editor) {
        auto& pages = FindControl<QTabWidget>(editor, "PageControl1");
        // Tells whether the row was found, so that a missing row fails at once and a button is not
        // pressed with nothing selected.
        auto clickRow = [](QTableWidget& grid, const QString& text) {
            for (int r = 0; r < grid.rowCount(); ++r)
                if (grid.item(r, 0) && grid.item(r, 0)->text() == text) {
                    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                                      grid.visualRect(grid.model()->index(r, 0)).center());
                    return true;
                }
            return false;
        };
        pages.setCurrentWidget(editor.tsVormen);
        ASSERT_TRUE(clickRow(*editor.sgVormBron, "Kampioenschap van ..."));
        Click(FindControl<QPushButton>(editor, "btnVormToevoegen"));
        pages.setCurrentWidget(editor.tsKlassen);
        for (int r = 0; r < editor.sgKlasseBron->rowCount(); ++r)
            offered << editor.sgKlasseBron->item(r, 0)->text();
        ASSERT_TRUE(clickRow(*editor.sgKlasseBron, "KvX"));
        Click(FindControl<QPushButton>(editor, "btnKlasseToevoegen"));
        Click(FindControl<QPushButton>(editor, "btnOK"));
    });
    Click(FindControl<QPushButton>(form, "but_EditUitslagen"));
    EXPECT_EQ(offered, (QStringList{"A", "B", "KvX"}));
    Click(FindControl<QPushButton>(form, "but_Printen"));
    EXPECT_EQ(dialogs.MessageCount(), 0) << dialogs.Texts().join(" / ").toStdString();
    const QString text = PdfText(pdf);
    // The editor offers the kind as "Kampioenschap van ...", while the printed heading has the
    // place filled in. indexOf gives -1 when the heading is missing, and the ASSERT stops before
    // that is used as a position.
    const int championship = text.indexOf("Kampioenschap van Ede");
    ASSERT_GE(championship, 0) << text.toStdString();
    // up to the next kind, when the championship came first
    const int next = text.indexOf("Persoonlijk", championship);
    // Cuts out the championship so that names in another list do not count. With the heading at 40
    // and the next kind at 100, 60 characters are taken; with no next kind the length -1 means up
    // to the end.
    const QString block = text.mid(championship, next < 0 ? -1 : next - championship);
    for (const char* name : {"Bakker, Anna", "Claassen, Bert", "Gerritsen, Frank"})
        EXPECT_TRUE(block.contains(name)) << name;
    EXPECT_FALSE(block.contains("Jansen, Hans")) << "not in the championship";
    EXPECT_TRUE(block.contains("* 3"));
    EXPECT_FALSE(block.contains("* 4")) << "three prizes: the most of LG's classes";
}

// Without a printer the list is kept as a file: where it went is told
// behind a status that says how the print ended, not that it still runs.
TEST_F(PrintResultsFormTest, WithoutAPrinterTheNoticeComesBehindAStatusThatSaysTheListIsDone)
{
    InstalledPrinters none({});
    // SetUp sent the output to the PDF. That name is taken away here, or the list would have a
    // place to go and the missing printer would not matter.
    Printer().SetOutputFileName(QString());
    const QString exportDir = dir.File("Export");
    Printer().SetExportFolderProvider([&] { return exportDir; });
    TfrmPrintResults form;
    gui_test::ShowActive(form);
    QString statusBehind;
    // The status has to be read while the message is up, because it is back to " geen actie" by
    // the time the click returns.
    dialogs.SetOnMessage([&](const MessageRequest&) { statusBehind = Status(form); });
    dialogs.QueueAnswer(ModalResult::OK);
    Click(FindControl<QPushButton>(form, "but_Printen"));
    dialogs.SetOnMessage({});
    // The provider refers to the local exportDir and the message callback to the local form and
    // statusBehind. Both are reset before these locals go out of scope.
    Printer().SetExportFolderProvider({});
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("De afdruk is bewaard als")) << dialogs.Texts()[0].toStdString();
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(statusBehind, " Afdrukken gereed");
    EXPECT_EQ(Status(form), " geen actie");
}

TEST_F(PrintResultsFormTest, AFailedPrintSaysWhyAndGivesTheCursorAndStatusBack)
{
    TKlassenList* lg = match->Klassen().DisciplineByCode("LG");
    // Class B goes from the match in memory while the results file still lists it, so the order
    // asks for a class that the match does not have. A comes before B in that order, so the
    // failure comes part of the way through the list.
    lg->Delete(lg->IndexOfKlasse("B"));
    TfrmPrintResults form;
    gui_test::ShowActive(form);
    dialogs.QueueAnswer(ModalResult::OK);
    QString statusBehind;
    dialogs.SetOnMessage([&](const MessageRequest&) { statusBehind = Status(form); });
    Click(FindControl<QPushButton>(form, "but_Printen"));
    dialogs.SetOnMessage({});
    EXPECT_EQ(statusBehind, " Afdrukken mislukt");
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Klasse 'B' niet gevonden!");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout !");
    // The failure takes another path out of the print than success does, so the cursor and the
    // resting status are checked here again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Status(form), " geen actie");
    EXPECT_TRUE(form.isVisible());
    // the job was aborted: no half list is left as if it were the whole
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace print_results_test
