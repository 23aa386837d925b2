// The commands score capture brings to the main window, run through a test
// frame: where the score entry's items sit, and what score entry asks of the
// frame around a card that cannot be entered here.
#include "capture/unit_CaptureCommands.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/core/TemporaryMatch.h"

#include <gtest/gtest.h>

namespace {

class CaptureCommandsTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        RegisterCaptureCommands(frame.Commands(), frame);
    }
    TTestCommandFrame frame;
};

} // namespace

TEST_F(CaptureCommandsTest, ScoreEntryItemsSitOnTheToolbarItsPopUpAndF5) {
    EXPECT_EQ(frame.Captions("pmScoreEdit"),
              (QStringList{"Score verwerken [F5]", "Schoten verwerken en volgende", "1 Schot verwerken en volgende"}));
    EXPECT_EQ(frame.Captions("Taakbalk"),
              (QStringList{"score verwerken [F5]", "extra vaste baan score verwerken [F6]",
                           "Maak verbinding met kaartlezer , Tellen met kaartlezer of hand",
                           "Verbreek verbinding met kaartlezer , tellen met de hand"}));
    QStringList keys;
    for (const TCommandRegistry::TEntry& e : frame.Commands().EntriesOf(QString()))
        if (e.Kind == TCommandRegistry::TEntry::TKind::Item) keys << e.Item.Name + "=" + e.Item.Shortcut.toString() + "=" + e.Command;
    EXPECT_EQ(keys, (QStringList{"ShooterScoreEdit=F5=ScoreEdit", "ShooterVBExtraEdit=F6=ExtraFixedLane"}));
    for (const TCommandRegistry::TEntry& e : frame.Commands().EntriesOf("Taakbalk")) {
        EXPECT_TRUE(e.Item.FollowsOpen) << e.Item.Name.toStdString();
        EXPECT_EQ(e.Item.Hidden, e.Item.Name == "SBTelComputerOff") << e.Item.Name.toStdString();
        EXPECT_EQ(e.Item.Popup, e.Item.Name == "SBScoreEditPersonal" ? "pmScoreEdit" : "");
    }
    EXPECT_FALSE(frame.Commands().Command("ExtraFixedLane")->Run);   // waits for the fixed-lane cards
}

TEST_F(CaptureCommandsTest, ScoreEntryPausesTheMatchCommandsAroundTheCard) {
    TKlassenList* three = match->Klassen().Add();
    three->SetCode("3P");
    three->SetNaam("Drie houdingen");
    three->SetDrieHoudingen(true);
    AddClasses(three);
    frame.row = {{"LicNr", "      15"}, {"Discipline", "3P"}};
    for (const char* command : {"ScoreEdit", "ScoreEditNext", "ScoreEditNextOne"}) {
        SCOPED_TRACE(command);
        frame.events.clear();
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::OK);
        frame.Execute(command);
        // a card of three positions has its own entry: said, and the loop ends there
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_TRUE(dialogs.Messages()[0].text.contains("drie houdingen"));
        EXPECT_EQ(frame.events, (QStringList{"pause", "save", "restore", "resume"}));
    }
    frame.open = false;
    frame.Execute("ScoreEdit");
    EXPECT_EQ(dialogs.MessageCount(), 1);   // nothing without a shown match
}
