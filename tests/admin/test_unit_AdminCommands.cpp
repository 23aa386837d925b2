// The commands the administration brings to the main window, run through a
// test frame: the shooter questions and what Yes does, and the menu
// "Importeren" with the items that run an import.
#include "admin/unit_AdminCommands.h"

#include "tests/admin/AdminMatch.h"
#include "tests/support/CommandFrame.h"

#include <gtest/gtest.h>

namespace {

class AdminCommandsTest : public AdminMatchTest {
protected:
    void SetUp() override {
        AdminMatchTest::SetUp();
        StartSchutter();
        RegisterAdminCommands(frame.Commands(), frame);
    }
    TTestCommandFrame frame;
};

} // namespace

TEST(AdminCommands, TheShooterQuestionShowsTheLicenceWithoutLeadingBlanks) {
    EXPECT_EQ(ShooterQuestion(kDeleteShooterLine, "     123", "LG", "Jansen", "Piet"),
              "Deze Schutter Verwijderen ? :\nSchutter :\n Licentie = 123\n Discipline = LG\n"
              " AchterNaam = Jansen , Piet");
    EXPECT_TRUE(ShooterQuestion(kRemoveScoresLine, "  9", "LP", "", "").startsWith(
        "Resultaten van deze Schutter Verwijderen ? :\nSchutter :\n Licentie = 9\n"));
}

TEST_F(AdminCommandsTest, DeleteAsksAboutTheCurrentRowAndDeletesOnYesOnly) {
    AddShooter({"123", "LG", "Piet", "Jansen", "101"});
    frame.row = {{"LicNr", "     123"}, {"Discipline", "LG"}, {"Naam", "Piet"}, {"AchterNaam", "Jansen"}};
    dialogs.QueueAnswer(ModalResult::No);
    frame.Execute("ShooterDelete");
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");
    EXPECT_EQ(dialogs.Messages()[0].defaultButton, mbNo);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(" AchterNaam = Jansen , Piet"));
    EXPECT_EQ(Rows("SELECT LicNr FROM SNaw").size(), 1);
    EXPECT_EQ(frame.events, (QStringList{"save", "restore"}));

    dialogs.QueueAnswer(ModalResult::Yes);
    frame.Execute("ShooterDelete");
    EXPECT_TRUE(Rows("SELECT LicNr FROM SNaw").isEmpty());

    // no current row, or no match shown: nothing is asked
    frame.row.clear();
    frame.Execute("ShooterDelete");
    frame.open = false;
    frame.Execute("RemoveScores");
    EXPECT_EQ(dialogs.MessageCount(), 2);
}

TEST_F(AdminCommandsTest, TheImportMenuRunsTheCsvAndOlderVersionImports) {
    const QString import = "MainMenu1/mnuImport";
    EXPECT_EQ(frame.Captions("MainMenu1"), QStringList{"Importeren"});
    EXPECT_EQ(frame.Captions(import), (QStringList{"Dos versie pirnel", "Windows versie pirnel", "Zequorix v1.x ...",
                                                   "CSV formaat...", "Zequorix v2.x ...", "Sius Ascor..."}));
    EXPECT_EQ(frame.Captions(import + "/miDosVersie"), (QStringList{"Schutter gegevens", "Vereniging gegevens"}));
    QStringList hidden;
    for (const TCommandRegistry::TEntry& e : frame.Commands().EntriesOf(import)) {
        if (e.Kind == TCommandRegistry::TEntry::TKind::Menu ? e.Menu.Hidden : e.Item.Hidden)
            hidden << (e.Kind == TCommandRegistry::TEntry::TKind::Menu ? e.Menu.Name : e.Item.Name);
        if (e.Kind == TCommandRegistry::TEntry::TKind::Item) {
            ASSERT_NE(frame.Commands().Command(e.Command), nullptr) << e.Command.toStdString();
            // the electronic series transfer comes with its own window; the older programs' imports do nothing
            const bool runs = e.Command == "ImportCsv" || e.Command == "ImportVersion2";
            EXPECT_EQ(bool(frame.Commands().Command(e.Command)->Run), runs) << e.Command.toStdString();
        }
    }
    EXPECT_EQ(hidden, (QStringList{"miDosVersie", "miWindowsVersiePirnel", "miZequorix_v1x"}));

    // a command another subsystem brought with its window keeps it
    TTestCommandFrame withWindow;
    bool ran = false;
    withWindow.Commands().AddCommand({"ImportSeriesTransfer", TCommandUse::WhileOpen, [&] { ran = true; }});
    RegisterAdminCommands(withWindow.Commands(), withWindow);
    withWindow.Execute("ImportSeriesTransfer");
    EXPECT_TRUE(ran);

    // a program that already has an import menu gets no second one
    TTestCommandFrame other;
    other.Commands().AddMenu({"MainMenu1", 5, "mnuOwnImport", "&importeren"});
    RegisterAdminCommands(other.Commands(), other);
    EXPECT_EQ(other.Captions("MainMenu1"), QStringList{"&importeren"});
    EXPECT_TRUE(other.Captions(import).isEmpty());
}
