// The commands the results bring to the main window: the menu "Exporteren"
// with its results export (the visible shooters' export waiting), the lists that wait, the results
// print that does nothing while no match is shown, and the results order for
// the screen on the program's results configuration.
#include "results/unit_ResultsCommands.h"

#include "tests/support/CommandFrame.h"
#include "tests/support/core/TemporaryMatch.h"
#include "tests/support/GuiHelpers.h"
#include "results/unitform_LigaControl.h"
#include "results/unitform_PrintResults.h"
#include "results/unitform_ResultsOrder.h"
#include "results/unitform_SaveTotalResults.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

// Checks what RegisterResultsCommands adds to the main window and how the commands behave there.
// The menu test needs just the test frame; the others run on a temporary match and execute
// commands by name. Commands that need a match are run twice, first with the frame closed and no
// script waiting, then open with a script that dismisses the window. The results-order test also
// uses the global results object, which it creates and frees itself.
TEST(ResultsCommands, TheExportMenuOffersTheResultsExport) {
    TTestCommandFrame frame;
    RegisterResultsCommands(frame.Commands(), frame);
    EXPECT_EQ(frame.Captions("MainMenu1"), QStringList{"Exporteren"});
    EXPECT_EQ(frame.Captions("MainMenu1/mnuExport"), QStringList{"Uitslagen..."})
        << "the visible shooters' export is the administration's";
    // Stops the test here if the command is missing, since the next line dereferences it.
    ASSERT_NE(frame.Commands().Command("ExportResults"), nullptr);
    EXPECT_TRUE(frame.Commands().Command("ExportResults")->Run);
    for (const char* built : {"League", "Statistics", "SeriesList", "TeamOverview"}) {
        ASSERT_NE(frame.Commands().Command(built), nullptr) << built;
        EXPECT_TRUE(frame.Commands().Command(built)->Run) << built;
    }
    EXPECT_EQ(frame.Captions("MainMenu1/mnuPrint/mnuPrintVisible"),
              (QStringList{"Rugnummers", "Rugnummers (alleen plaatjes)", "Rugnummers (zonder plaatjes)"}));
    EXPECT_EQ(frame.Captions("MainMenu1/mnuResults"), (QStringList{"&Bewerken volgorde...", "&Afdrukken..."}));
}

class ResultsCommandsTest : public TemporaryMatchTest {};

TEST_F(ResultsCommandsTest, TheResultsPrintOpensOnlyWithAMatchShown) {
    TTestCommandFrame frame;
    RegisterResultsCommands(frame.Commands(), frame);
    frame.open = false;
    frame.Execute("ResultsPrint");   // a window would stay open and fail the test
    frame.open = true;
    // Created after the run without a match, so it cannot quietly close a window that should not
    // have opened. It must exist before the next Execute, which blocks while the window is open.
    gui_test::ModalScript<TfrmPrintResults> print([](TfrmPrintResults& window) { window.reject(); });
    frame.Execute("ResultsPrint");
    EXPECT_TRUE(print.Shown());
}

TEST_F(ResultsCommandsTest, TheResultsExportOpensOnlyWithAMatchShown) {
    TTestCommandFrame frame;
    RegisterResultsCommands(frame.Commands(), frame);
    frame.open = false;
    frame.Execute("ExportResults");   // a window would stay open and fail the test
    frame.open = true;
    gui_test::ModalScript<TSaveTotalResultsForm> exportForm([](TSaveTotalResultsForm& window) { window.reject(); });
    frame.Execute("ExportResults");
    EXPECT_TRUE(exportForm.Shown());
}

TEST_F(ResultsCommandsTest, TheLeagueSettingsOpenOnlyWithAMatchShown) {
    TTestCommandFrame frame;
    RegisterResultsCommands(frame.Commands(), frame);
    frame.open = false;
    frame.Execute("League");   // a window would stay open and fail the test
    frame.open = true;
    gui_test::ModalScript<TfrmLigaControl> league([](TfrmLigaControl& window) { window.reject(); });
    frame.Execute("League");
    EXPECT_TRUE(league.Shown());
}

TEST_F(ResultsCommandsTest, TheResultsOrderEditsTheProgramsResultsForTheScreen) {
    TKlassenList* lg = match->Klassen().Add();
    lg->SetCode("LG");
    lg->SetNaam("Luchtgeweer");
    AddClasses(lg);
    // The match is saved two folders deep, so the path is created before SaveToFile needs it.
    QDir().mkpath(dir.File("match/Config"));
    const QString matchFile = dir.File("match/Config/default.zqc");
    ASSERT_TRUE(match->SaveToFile(matchFile));
    CreateGlobalUitslagen();
    TTestCommandFrame frame;
    RegisterResultsCommands(frame.Commands(), frame);
    const QString before = GlobalUitslagen()->StoredWedstrijdFileName();
    // If both names were equal, the cancelled and the accepted round could not be told apart.
    ASSERT_NE(before, matchFile);
    // Cancel comes first, while the stored name is still the old one; the accepted round then
    // replaces it.
    for (bool ok : {false, true}) {
        gui_test::ModalScript<TfrmResultsOrder> editor([&](TfrmResultsOrder& form) {
            EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.tsBeeldscherm2)));
            // Typing the file name makes the editor use that match, which is why its discipline LG
            // can be looked up in the source grid below.
            gui_test::TypeText(*form.deMatchFileName, matchFile);
            form.PageControl1->setCurrentWidget(form.tsDiscipline);
            EXPECT_EQ(form.sgDisciplineBron->findItems("LG", Qt::MatchExactly).size(), 1)
                << "the disciplines of the open match";
            if (ok) form.accept();
            else form.reject();
        });
        frame.Execute("ResultsOrder");
        EXPECT_TRUE(editor.Shown());
        // Cancelling must leave the global results untouched, even though the new file name was
        // already typed in the window.
        EXPECT_EQ(GlobalUitslagen()->StoredWedstrijdFileName(), ok ? matchFile : before);
    }
    EXPECT_EQ(GlobalUitslagen()->OutputDevice(), todScreen);
    // The global object outlives the test body, so it is released here and not left for the next
    // test.
    FreeGlobalUitslagen();
}
