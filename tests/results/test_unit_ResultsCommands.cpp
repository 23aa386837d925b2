// The commands the results bring to the main window: the menu "Exporteren"
// with its items waiting for their dialogs, the lists that wait, and the
// results print that does nothing while no match is shown.
#include "results/unit_ResultsCommands.h"

#include "tests/support/CommandFrame.h"
#include "tests/support/core/TemporaryMatch.h"
#include "tests/support/GuiHelpers.h"
#include "results/unitform_PrintResults.h"

#include <gtest/gtest.h>

TEST(ResultsCommands, TheExportMenuWaitsForItsDialogs) {
    TTestCommandFrame frame;
    RegisterResultsCommands(frame.Commands(), frame);
    EXPECT_EQ(frame.Captions("MainMenu1"), QStringList{"Exporteren"});
    EXPECT_EQ(frame.Captions("MainMenu1/mnuExport"), (QStringList{"Uitslagen...", "Zichtbare gegevens..."}));
    for (const char* waiting : {"ExportResults", "ExportVisible", "League", "Statistics", "SeriesList", "TeamOverview"}) {
        ASSERT_NE(frame.Commands().Command(waiting), nullptr) << waiting;
        EXPECT_FALSE(frame.Commands().Command(waiting)->Run) << waiting;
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
    gui_test::ModalScript<TfrmPrintResults> print([](TfrmPrintResults& window) { window.reject(); });
    frame.Execute("ResultsPrint");
    EXPECT_TRUE(print.Shown());
}
