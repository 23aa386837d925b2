// The main window's commands of the team list, the start-number cards, the
// series list, the statistics and the special teams, run on a finished
// match as the menu runs them.
#include "results/unit_ResultsCommands.h"

#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/print/Printer.h"
#include "results/unitform_PrintSerieList.h"
#include "results/unitform_SpecialTeams.h"
#include "results/unitform_Statistics.h"
#include "tests/results/PreviewCloser.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ResultsMatch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

// Runs the report commands by name on a stored match, with a test frame standing in for the main
// window. SetUp first builds the match and then registers the commands with the frame, so a test
// just sets what the frame shows (a match open or not, the current row) and calls Execute. Results
// are checked from outside: preview titles, recorded pages or the window that appeared. A command
// that opens a modal window does not return until it closes, so the script that answers the window
// is set up before Execute.
class ReportCommandsTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        RegisterResultsCommands(frame.Commands(), frame);
    }
    TTestCommandFrame frame;
};

TEST_F(ReportCommandsTest, EveryReportCommandRuns)
{
    for (const char* name : {"PrintStartNumber", "TeamOverview", "SpecialTeams", "VisibleStartNumbers",
                             "VisibleStartNumbersPictures", "VisibleStartNumbersText", "Statistics", "SeriesList"}) {
        ASSERT_NE(frame.Commands().Command(name), nullptr) << name;
        EXPECT_TRUE(frame.Commands().Command(name)->Run) << name;
    }
}

TEST_F(ReportCommandsTest, TheTeamListAndTheCardOfTheCurrentShooterArePreviewed)
{
    FillOrder(CreateGlobalUitslagen()->Volgorde());
    PreviewCloser user;
    // The first run must leave the title list empty. The later count of 2 then stands for one
    // preview from each of the two commands run with a match open.
    frame.open = false;
    frame.Execute("TeamOverview");
    EXPECT_TRUE(user.titles.isEmpty());
    frame.open = true;
    frame.Execute("TeamOverview");
    // The card command takes its shooter from the frame's current row, with the licence number
    // right-aligned to eight characters.
    frame.row = {{"LicNr", "       2"}, {"Discipline", "LG"}};
    frame.Execute("PrintStartNumber");
    EXPECT_EQ(user.titles.size(), 2);
    EXPECT_TRUE(user.titles.value(0).startsWith("Korps overzichtslijst"));
    EXPECT_TRUE(user.titles.value(1).startsWith("Rugnr. 0  Claassen, Bert"));
    FreeGlobalUitslagen();
}

TEST_F(ReportCommandsTest, TheCardsOfTheVisibleShootersAreOneJob)
{
    // the main window's shooter list
    dmBasis->QNAW2->SetSQL("SELECT d.LicNr, d.Discipline FROM SDisciplines d ORDER BY d.LicNr");
    dmBasis->QNAW2->Open();
    const int rows = dmBasis->QNAW2->RecordCount();
    // Fixes the number of rows, so the page count below cannot match by both being zero.
    ASSERT_EQ(rows, 9);
    TCanvasRecording recording;
    // The printer keeps a pointer to this local recording, so it has to be cleared before the test
    // returns.
    Printer().SetRecording(&recording);
    frame.Execute("VisibleStartNumbersPictures");
    EXPECT_EQ(recording.PageCount(), rows);
    Printer().SetRecording(nullptr);
}

TEST_F(ReportCommandsTest, TheWindowsOpenWithAMatchShown)
{
    gui_test::ModalScript<TfrmPrintSerieList> series([](TfrmPrintSerieList& form) { form.reject(); });
    frame.Execute("SeriesList");
    EXPECT_TRUE(series.Shown());

    gui_test::ModalScript<TfrmSpecialTeams> teams([](TfrmSpecialTeams& form) {
        EXPECT_EQ(form.windowTitle(), "Uitzondering teams");
        form.reject();
    });
    frame.Execute("SpecialTeams");
    EXPECT_TRUE(teams.Shown());

    // the chooser on a results file of its own, the entered shooters charted
    TUitslagen order;
    FillOrder(order.Volgorde());
    const QString file = dir.Path() + "/stat.zqr";
    ASSERT_TRUE(order.SaveToFile(file));
    // Stays -1 if the charts window never appears, which tells that case apart from a window
    // without visible tabs.
    int pages = -1;
    gui_test::ModalScript<TfrmChooseStatistics> chooser([&](TfrmChooseStatistics& form) {
        EXPECT_EQ(form.windowTitle(), "Statistieken keuze scherm");
        gui_test::TypeText(*form.feResultsFileName, file);
        // Set up before the buttons are clicked, because the charts window opens while this script
        // is still running.
        gui_test::WhenModal<TfrmShowStatistics>(
            [&](TfrmShowStatistics& charts) {
                pages = 0;
                // Hidden tabs still count in count(), so visibility is asked tab by tab.
                for (int n = 0; n < charts.pcStatistics->count(); ++n)
                    pages += charts.pcStatistics->isTabVisible(n) ? 1 : 0;
                QTest::mouseClick(charts.btnClose, Qt::LeftButton);
            });
        QTest::mouseClick(form.btnEntered, Qt::LeftButton);
        QTest::mouseClick(form.btnReady, Qt::LeftButton);
    });
    frame.Execute("Statistics");
    EXPECT_TRUE(chooser.Shown());
    EXPECT_EQ(pages, 4); // LG in every kind but the interval prize
}

} // namespace
