// The commands score capture brings to the main window, run through a test
// frame: where the score entry's items sit, what score entry asks of the
// frame around a card that cannot be entered here, the card reader's
// settings and buttons, and the target settings.
#include "capture/unit_CaptureCommands.h"

#include "capture/unitform_QXShootingShotConfigure.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "core/store/unit_Naw.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QAction>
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
    EXPECT_TRUE(frame.Commands().Command("ExtraFixedLane")->Run);
    EXPECT_TRUE(frame.Commands().Command("PrintFixedLane")->Run);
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
        // a card of three positions has its own entry; without the shooter it says so, and the loop ends there
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, "Licentie '15' met discipline '3P' bestaat niet !");
        EXPECT_EQ(frame.events, (QStringList{"pause", "save", "restore", "resume"}));
    }
    frame.open = false;
    frame.Execute("ScoreEdit");
    EXPECT_EQ(dialogs.MessageCount(), 1);   // nothing without a shown match
}

// ------------------------------------------------------------ the card reader and the targets

namespace {

class CaptureReaderCommandsTest : public CaptureCommandsTest {
protected:
    void TearDown() override {
        TTargetReaderSettings::EditWindow().Install({});
        if (ProgramTargetReader().TargetReaderOn()) ProgramTargetReader().Disconnect();
        CaptureCommandsTest::TearDown();
    }
};

} // namespace

TEST_F(CaptureReaderCommandsTest, CardReaderSettingsAreSavedAfterOk) {
    int shown = 0;
    TTargetReaderSettings::EditWindow().Install([&](TTargetReaderSettings& reader) {
        ++shown;
        reader.SetComport(4);
        return true;
    });
    frame.Execute("ReaderSettings");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TRegIniFile("SOFTWARE\\Quenvix\\TargetReader\\Zequor").ReadInteger("Default", "Comport", 0), 4);
}

TEST_F(CaptureReaderCommandsTest, TheCardReaderButtonsConnectAndDisconnect) {
    ReaderSimulator machine(trdDisagRMIII);
    ASSERT_TRUE(machine.IsOpen()) << machine.Error().toStdString();
    TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM2", machine.Device());
    frame.BuildActions();
    QAction* on = frame.Commands().Action("SBTelComputerOn");
    QAction* off = frame.Commands().Action("SBTelComputerOff");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);

    // no machine set for the match: the user is told so, the button stays
    dialogs.QueueAnswer(ModalResult::OK);
    on->trigger();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].contains("geen kaartlezer ingesteld")) << dialogs.Texts()[0].toStdString();
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());

    // a machine on a port that is not there
    TWedstrijd::Current()->TargetReader().SetTargetReader(trdDisagRMIII);
    TWedstrijd::Current()->TargetReader().SetComport(3);
    dialogs.QueueAnswer(ModalResult::OK);
    on->trigger();
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_TRUE(dialogs.Texts()[1].contains("kon niet worden aangesloten")) << dialogs.Texts()[1].toStdString();
    EXPECT_FALSE(ProgramTargetReader().TargetReaderOn());
    EXPECT_TRUE(on->isVisible());

    // the machine on its port: on, and the "off" button in the place of "on"
    TWedstrijd::Current()->TargetReader().SetComport(2);
    on->trigger();
    EXPECT_TRUE(ProgramTargetReader().TargetReaderOn());
    EXPECT_TRUE(machine.WaitForReceived("V\r"));
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    off->trigger();
    EXPECT_FALSE(ProgramTargetReader().TargetReaderOn());
    EXPECT_TRUE(machine.WaitForReceived("EXIT\r"));
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(dialogs.MessageCount(), 2);
}

// A club entering by hand while a reader model is set that cannot be
// connected: score entry tells it once, and again only for other settings;
// the reader shows as off. The button tells it every time it is pressed.
TEST_F(CaptureReaderCommandsTest, ScoreEntryTellsAReaderThatCannotConnectOncePerSettings) {
    frame.BuildActions();
    QAction* on = frame.Commands().Action("SBTelComputerOn");
    QAction* off = frame.Commands().Action("SBTelComputerOff");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    TTargetReaderSettings& settings = TWedstrijd::Current()->TargetReader();
    settings.SetTargetReader(trdDisagRMIII);
    settings.SetComport(7);
    TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM7", dir.File("geen-poort"));
    TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM8", dir.File("ook-geen-poort"));
    const struct {
        const char* what;
        const char* command;
        int port;
        bool told;
    } steps[] = {
        {"the first card", "ScoreEdit", 7, true},
        {"the next card", "ScoreEdit", 7, false},
        {"the edit-and-next loop", "ScoreEditNext", 7, false},
        {"another port", "ScoreEdit", 8, true},
        {"the card after that", "ScoreEditNextOne", 8, false},
        {"the button itself", "ReaderOn", 8, true},
    };
    int told = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        settings.SetComport(step.port);
        if (step.told) dialogs.QueueAnswer(ModalResult::OK);
        frame.Execute(step.command);
        told += step.told;
        ASSERT_EQ(dialogs.MessageCount(), told);
        if (step.told) {
            EXPECT_TRUE(dialogs.Texts().back().contains("kon niet worden aangesloten")) << dialogs.Texts().back().toStdString();
        }
        EXPECT_FALSE(ProgramTargetReader().TargetReaderOn());
        EXPECT_TRUE(on->isVisible());
        EXPECT_FALSE(off->isVisible());
    }
}

TEST_F(CaptureCommandsTest, TheTargetsCommandOpensTheTargetDialog) {
    bool shown = false;
    gui_test::WhenModal<TfrmConfigureTarget>([&](TfrmConfigureTarget& d) {
        shown = d.windowTitle() == "Bewerk schotbeeld / kaart parameters";
        d.reject();
    });
    frame.Execute("TargetSettings");
    EXPECT_TRUE(shown);
}

TEST_F(CaptureCommandsTest, ScoreEntryThatCannotOpenSaysSo) {
    StartSchutter();
    TKlassenList* lg = match->Klassen().Add();
    lg->SetCode("LG");
    lg->SetNaam("Luchtgeweer");
    AddClasses(lg);
    TNaw naw;
    naw.SetLicentie("7");
    naw.SetDiscipline("LG");
    naw.SetAchterNaam("Claes");
    naw.SetKlPers("Z");   // a class the discipline lacks
    naw.SetSchotPers(10);
    naw.SetPersoonlijk(true);
    naw.SaveToTable(QString(), QString(), true);
    frame.row = {{"LicNr", "       7"}, {"Discipline", "LG"}};
    dialogs.QueueAnswer(ModalResult::OK);
    frame.Execute("ScoreEditNextOne");
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[0].text, "Fout tijdens aanmaken score-bewerk scherm\nKlasse 'Z' niet gevonden!");
    // the loop ends there, and the match commands are back
    EXPECT_EQ(frame.events, (QStringList{"pause", "save", "restore", "resume"}));

    // a three-position discipline has a card of its own, which needs its three components
    lg->SetDrieHoudingen(true);
    lg->SetDisciplineNr1("XX");   // not a discipline of the match
    dialogs.QueueAnswer(ModalResult::OK);
    frame.Execute("ScoreEdit");
    ASSERT_EQ(dialogs.Messages().size(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text, "Onjuiste disciplines toegekend");
}
