/*
 * Drives the finals window as an operator would, with keys, clicks, dialogs, reader shots and
 * imports, and checks the outcome in the fields, the run, the Finale table and the rows written
 * for the display. A test that needs its own settings or match file writes them before Open.
 * Answers and dialog scripts are set up before the action that raises the dialog, because a modal
 * dialog holds up the test's own code. Shots are whole tenths in the run and the tables, so 9,5 in
 * a field is 95 there.
 */
#include "tests/finals/FinaleFixture.h"

#include "core/finals/unit_FinaleData.h"
#include "core/model/unit_Options.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "core/store/unitdm_basis.h"
#include "finals/unitform_FinaleDialogs.h"
#include "finals/unitform_ConfigureShooters.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "finals/unitform_VisualControlRoom.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/core/FinalDataRows.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ReaderSimulator.h"
#include "cardreader/unit_TargetReader.h"
#include "core/reader/unit_TargetReaderDefs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

using namespace gui_test;

namespace {

TEST_F(FinaleWindowTest, AFinalRunByHandDownTheLanes) {
    Open();
    EXPECT_EQ(form->windowTitle(), "Zequor Finale - Clubkampioenschap 2024");
    ASSERT_TRUE(form->pnlLanes->isVisible());
    TriggerAction(*form, "mnuAutoFill");
    EXPECT_EQ(Label("lblShooter1"), " Baan 1 - Bakker, Anna [1]  De Roos - Ede [12]");
    EXPECT_EQ(Label("lblShooter7"), " Baan 7");
    EXPECT_EQ(FindControl<QLineEdit>(*form, "edPreTotalShooter1").text(), "600,0");

    // "boven naar beneden": shot 1 of every lane, then shot 2 ...
    Shot(1, 1).setFocus();
    EXPECT_EQ(form->FocusedField(), &Shot(1, 1));
    // The field with the focus is marked by a background colour in its style sheet; further down
    // the sheet must be empty again once the focus has left.
    EXPECT_EQ(Shot(1, 1).styleSheet().contains("255, 187, 255"), true);
    // ten shots per finalist; lane n shoots 9,n in every shot, lane 3 a ten and nine
    for (int shot = 1; shot <= 10; ++shot) {
        for (int lane = 1; lane <= 8; ++lane) {
            // Checking the focus before typing pins a wrong move to its exact field; otherwise the
            // shots after it would silently land in other lanes.
            ASSERT_EQ(FocusName(), QStringLiteral("edShot%1Shooter%2").arg(shot).arg(lane));
            // Two digits are a value in tenths, so 91 becomes 9,1, while a minus stands for ten:
            // -9 becomes 10,9. Lanes 7 and 8 have no finalist and get just the Enter, which must
            // still move on.
            if (lane <= 6) Keys(lane == 3 ? QStringLiteral("-9") : QStringLiteral("9%1").arg(lane));
            Keys("\r");
        }
    }
    EXPECT_TRUE(Shot(1, 1).styleSheet().isEmpty());
    EXPECT_EQ(Shot(10, 3).text(), "10,9");
    // Lane 1 shoots ten times 9,1, which is 91,0, and with the 600,0 brought in from the
    // qualification that makes 691,0. Lane 3 gets 10 x 10,9 = 109,0 on top of 591.
    EXPECT_EQ(Label("stSubTotalShooter1"), "91,0 ");
    EXPECT_EQ(Label("stTotalShooter1"), "691,0 ");
    EXPECT_EQ(Label("stTotalShooter3"), "700,0 ");
    // leaving lane 8 stored the final (AutoSave)
    EXPECT_EQ(Value("SELECT S10 FROM Finale WHERE Baan = 3").toInt(), 109);
    // An empty lane is stored as well, as a row with an empty licence, which is why a stored final
    // counts 8 rows with six finalists.
    EXPECT_EQ(Value("SELECT License FROM Finale WHERE Baan = 8").toString(), "");

    // a tie-break column comes up with its button; Tab moves as Enter does
    QTest::mouseClick(form->btnEqual[1], Qt::LeftButton);
    // The helpers take the shot or tie-break number first and the lane second, so this is
    // tie-break 1 of lane 2; the run is asked the other way round, lane first.
    ASSERT_TRUE(Equal(1, 2).isVisible());
    Equal(1, 2).setFocus();
    Keys("98");
    QTest::keyClick(&Equal(1, 2), Qt::Key_Tab);
    EXPECT_EQ(form->Run()->Lane(2).Equal(1).Shot(), 98);
    EXPECT_EQ(Control("Data", "ShotNr"), "1");
    // The digit behind Shot is the lane and ShotNr tells which shot it is, so a lane's next shot
    // replaces its last one in these rows.
    EXPECT_EQ(Control("Data", "Shot2"), "98");

    const TFinalResultList list = form->Run()->ResultList();
    QStringList ranked;
    // Lanes are compared as texts because the two places without a finalist come last with an
    // empty lane.
    for (const TFinalResultRow& r : list.Rows) ranked << r.Lane;
    // 700,0; 691,0; 683,0; 665,0 (570 + 95); 664,0 (570 + 94); 636,0
    EXPECT_EQ(ranked, (QStringList{"3", "1", "2", "5", "4", "6", "", ""}));
    EXPECT_TRUE(list.ShowBarrage);

    // closing stores without asking (AutoSave)
    form->close();
    // The tie-break shots follow the ten final shots in the table: the first one is S11, the
    // second S12.
    EXPECT_EQ(Value("SELECT S11 FROM Finale WHERE Baan = 2").toInt(), 98);
    EXPECT_TRUE(dialogs.Messages().isEmpty());

    // ZQ's ranking with the final reads the final's totals
    match->DB().SetIncludingFinal(true);
    // The query is run first, then a row is chosen, then ReadRow fills the values that LicNr,
    // FinalSum and Totaal2 give back.
    TZQTotalen t;
    t.RunQuery(dvPersoonlijk, "LG", "A");
    t.First();
    t.ReadRow(dvPersoonlijk);
    EXPECT_EQ(t.LicNr().trimmed(), "3");
    EXPECT_EQ(t.FinalSum(), "109,0");
    EXPECT_EQ(t.Totaal2(), "700,0");
}

TEST_F(FinaleWindowTest, EnterMovesAsEachInputDirectionSays) {
    Open();
    struct Case { int direction; QString from; QString next; };
    // Two cases cover the end of a row or column: from shot 10 the focus goes to shot 1 of the
    // next lane, and going upwards from lane 1 it goes to shot 2 of lane 8.
    const std::vector<Case> cases{
        {irLinksRechts, "edShot1Shooter1", "edShot2Shooter1"},
        {irRechtsLinks, "edShot10Shooter1", "edShot1Shooter2"},
        {irBovenBeneden, "edShot1Shooter1", "edShot1Shooter2"},
        {irBenedenBoven, "edShot1Shooter8", "edShot1Shooter7"},
        {irBenedenBoven, "edShot1Shooter1", "edShot2Shooter8"},
    };
    // Indexed by the direction value, so the order of these texts must follow the values of the ir
    // constants.
    const QStringList names{"links naar rechts", "rechts naar links", "boven naar beneden", "beneden naar boven"};
    for (const Case& c : cases) {
        ModalScript<TfrmConfigureFinale> dialog([&](TfrmConfigureFinale& f) {
            Choose(*f.cbInvoerRichting, names[c.direction]);
            QTest::mouseClick(&FindControl<QPushButton>(f, "btnOK"), Qt::LeftButton);
        });
        TriggerAction(*form, "mnuSettings");
        EXPECT_EQ(TFinaleConfig::Global().InvoerRichting(), c.direction);
        // A Qt widget gets the keyboard focus only in the active window, and the dialog has just
        // taken that place.
        ShowActive(*form);
        FindControl<QLineEdit>(*form, c.from).setFocus();
        // A space in an empty field moves the focus on too, without entering a shot.
        Keys(" ");
        EXPECT_EQ(FocusName(), c.next) << c.direction;
    }
}

TEST_F(FinaleWindowTest, OkInTheSettingsKeepsTheShotsTypedSinceTheLastStore) {
    Open();
    TriggerAction(*form, "mnuAutoFill");
    QTest::mouseClick(form->ControlRoom()->btnSave, Qt::LeftButton);
    ASSERT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), 8);
    // three shots typed, not yet stored
    Shot(1, 1).setFocus();
    // Enters 9,5 for lane 1, 10,2 for lane 2 and 8,7 for lane 3; the last Enter leaves the focus
    // on lane 4.
    Keys("95\r-2\r87\r");
    ASSERT_EQ(FocusName(), "edShot1Shooter4");
    ASSERT_EQ(form->Run()->Lane(2).Shot(1).Shot(), 102);
    // a new title and another input direction for the same final
    ModalScript<TfrmConfigureFinale> dialog([&](TfrmConfigureFinale& f) {
        TypeText(*f.edTitle, "Finale LG A - middag");
        Choose(*f.cbInvoerRichting, "links naar rechts");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnOK"), Qt::LeftButton);
    });
    TriggerAction(*form, "mnuSettings");
    Activate(*form);
    EXPECT_EQ(Shot(1, 1).text(), "9,5");
    EXPECT_EQ(Shot(1, 2).text(), "10,2");
    EXPECT_EQ(Shot(1, 3).text(), "8,7");
    // 591,0 from the qualification plus the 8,7 that is not stored yet: the total must survive the
    // OK along with the field.
    EXPECT_EQ(Label("stTotalShooter3"), "599,7 ");
    EXPECT_EQ(Control("Display", "Title"), "Finale LG A - middag");
    EXPECT_EQ(TFinaleConfig::Global().InvoerRichting(), irLinksRechts);
    // the next store holds them
    QTest::mouseClick(form->ControlRoom()->btnSave, Qt::LeftButton);
    EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Baan = 1").toInt(), 95);
    EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Baan = 3").toInt(), 87);
}

TEST_F(FinaleWindowTest, SwitchingToAnotherFinalInTheSettingsStoresOrAsksFirst) {
    struct Case { bool autoSave; ModalResult answer; bool stored; };
    // With AutoSave the old final is stored without a question, so no answer is queued; without it
    // the answer decides whether the 9,3 reaches the table.
    const std::vector<Case> cases{
        {true, ModalResult::None, true}, {false, ModalResult::Yes, true}, {false, ModalResult::No, false}};
    auto chooseClass = [&](const QString& klasse) {
        ModalScript<TfrmConfigureFinale> dialog([&](TfrmConfigureFinale& f) {
            Choose(*f.cbKlasse, klasse);
            QTest::mouseClick(&FindControl<QPushButton>(f, "btnOK"), Qt::LeftButton);
        });
        TriggerAction(*form, "mnuSettings");
        Activate(*form);
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the previous one has switched the class and the
        // cases differ in AutoSave.
        WriteConfig("LG", "A", c.autoSave);
        dialogs.ClearShown();
        Open();
        TriggerAction(*form, "mnuAutoFill");
        Shot(1, 1).setFocus();
        Keys("93");   // still in the field
        if (c.answer != ModalResult::None) dialogs.QueueAnswer(c.answer);
        chooseClass("Senioren B");
        // the field shows the shot of the other final, and leaving it stores nothing there
        EXPECT_EQ(Shot(1, 1).text(), "");
        // The focus stays in the same field across the switch, so leaving that field afterwards
        // could carry the old final's 9,3 into the new one. The next lines check that it does not.
        EXPECT_EQ(form->FocusedField(), &Shot(1, 1));
        QTest::keyClick(&Shot(1, 1), Qt::Key_Tab);
        EXPECT_EQ(form->Run()->Lane(1).Shot(1).Shot(), TShotItem::NoShot);
        EXPECT_EQ(TFinaleConfig::Global().Klasse(), "B");
        EXPECT_EQ(dialogs.Texts(), c.autoSave ? QStringList() : QStringList{"Finale data opslaan"});
        // stored under the final it was typed in, not under the new one
        EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Klasse = 'A' AND Baan = 1").toInt(), c.stored ? 93 : 0)
            << c.autoSave;
        EXPECT_TRUE(form->Run()->Lane(1).IsEmpty());
        // and back: the final comes back as it was stored
        if (!c.autoSave) dialogs.QueueAnswer(ModalResult::No);
        chooseClass("Senioren A");
        EXPECT_EQ(Shot(1, 1).text(), c.stored ? "9,3" : "") << c.autoSave;
        EXPECT_EQ(Label("lblShooter1"), c.stored ? " Baan 1 - Bakker, Anna [1]  De Roos - Ede [12]" : " Baan 1");
        // Clears the table so that the next case does not load this one's rows. It has to come
        // before form.reset(), since dmBasis can be gone together with the window.
        dmBasis->ExecSQL("DELETE FROM Finale");
        form.reset();
    }
}

TEST_F(FinaleWindowTest, LeavingTheLastOccupiedLaneStoresTheFinal) {
    Open();
    TriggerAction(*form, "mnuAutoFill");   // six finalists: lanes 7 and 8 stay empty
    Shot(1, 1).setFocus();
    Keys("91\r92\r93\r94\r95\r");
    // Five lanes have been left and still nothing is stored: AutoSave waits for the last lane with
    // a finalist, so the shots of one round go into the table together.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), 0);
    Keys("96\r");   // leaving lane 6
    ASSERT_EQ(FocusName(), "edShot1Shooter7");
    // The six finalists and the two empty lanes are written in one go, although the focus has not
    // reached lane 8.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), 8);
    EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Baan = 6").toInt(), 96);
    EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Baan = 1").toInt(), 91);
}

TEST_F(FinaleWindowTest, WithoutAFinalNothingShowsAndNothingIsStored) {
    // With an empty discipline and class there is no final to show, and even with AutoSave on
    // closing must not write rows for it.
    WriteConfig("", "", true);
    Open();
    EXPECT_FALSE(form->pnlLanes->isVisible());
    EXPECT_FALSE(form->pnlLanes->isEnabled());
    form->close();   // no question, no rows with an empty discipline
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), 0);

    // a discipline without classes: OK keeps class "NB" and the lanes hidden
    TKlassenList* d = match->Klassen().Add();
    d->SetCode("ZK");
    d->SetNaam("Zonder klassen");
    d->Clear();
    TFinaleConfig config;
    TfrmConfigureFinale dialog(config, match->Klassen());
    ShowActive(dialog);
    Choose(*dialog.cbDiscipline, "Zonder klassen");
    EXPECT_EQ(dialog.cbKlasse->count(), 0);
    QTest::mouseClick(&FindControl<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(config.Discipline(), "ZK");
    EXPECT_EQ(config.Klasse(), "NB");
    // A discipline alone is not enough: with class NB the final does not count as configured.
    EXPECT_FALSE(config.Configured());
}

TEST_F(FinaleWindowTest, WithoutAutoSaveClosingAsks) {
    WriteConfig("LG", "A", false);
    // No comes first because the loop does not clear the Finale table: it has to find 0 rows,
    // while the 8 rows that Yes stores would otherwise still be there.
    for (ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        Open();
        TriggerAction(*form, "mnuAutoFill");
        dialogs.QueueAnswer(answer);
        form->close();
        ASSERT_FALSE(dialogs.Messages().isEmpty());
        EXPECT_EQ(dialogs.Messages().last().text, "Finale data opslaan");
        EXPECT_EQ(dialogs.Messages().last().caption, "Bevestiging");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), answer == ModalResult::Yes ? 8 : 0);
        form.reset();
    }
}

TEST_F(FinaleWindowTest, ReaderShotsGoIntoTheFocusedFieldAndMoveOn) {
    Open();
    TriggerAction(*form, "mnuAutoFill");
    // no field has the focus: a warning, nothing else
    form->pnlTop->setFocus();
    dialogs.QueueAnswer(ModalResult::OK);
    form->ReaderShot(9.7, 10, 20);
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Invoerveld onbekend\r\nGeef het juiste invoerveld de focus");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");

    int pauses = 0;
    // The pause is replaced by a counter, so the test checks its length of 1000 ms without waiting
    // for it.
    form->SetReaderPauseForTests([&](int ms) {
        EXPECT_EQ(ms, 1000);
        ++pauses;
    });
    Shot(1, 1).setFocus();
    // Shot i has the value 10,0 + i tenths and x offset -100 + i. Going down the lanes, i = 1
    // lands in shot 1 of lane 2 as 10,1 with x -99, i = 7 in lane 8, and i = 9 in shot 2 of lane 2
    // as 10,9 with x -91. The empty lanes 7 and 8 take their turn as well.
    for (int i = 0; i < 10; ++i) form->ReaderShot(10.0 + (i % 10) / 10.0, -100 + i, 50);
    EXPECT_EQ(pauses, 1);   // after the tenth card shot
    EXPECT_EQ(Shot(1, 2).text(), "10,1");
    EXPECT_EQ(form->Run()->Lane(2).Shot(1).XOffset(), -99);
    EXPECT_EQ(form->Run()->Lane(2).Shot(2).Shot(), 109);   // down the lanes: the tenth is shot 2 of lane 2
    EXPECT_EQ(FocusName(), "edShot2Shooter3");
    EXPECT_EQ(Control("Data", "ShotNr"), "2");
    EXPECT_EQ(Control("Data", "Shot2"), "109");
    EXPECT_EQ(Control("Data", "XOffset2"), "-91");
    // a typed value takes the position away
    Shot(1, 1).setFocus();
    Keys("8");
    // The offset belonged to the shot that was measured; kept beside a typed value it would show a
    // hit at a place that does not match the score.
    EXPECT_EQ(form->Run()->Lane(1).Shot(1).XOffset(), TShotItem::NoOffset);
}

TEST_F(FinaleWindowTest, WithoutAMatchTheLanesAndPicturesAreOff) {
    // The default match is blanked and the database closed before Open, so the window finds
    // neither a match file nor an open database to work with.
    TWedstrijd::WriteDefaultMatchFile(QString(), QStringLiteral("Finale"));
    dmBasis->CloseDatabase();
    Open();
    EXPECT_FALSE(form->DatabaseOpen());
    EXPECT_FALSE(form->pnlLanes->isVisible());
    EXPECT_FALSE(form->actShooters->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Zequor Finale - ");
    dialogs.QueueAnswer(ModalResult::OK);
    TriggerAction(*form, "mnuReaderSettings");
    EXPECT_EQ(dialogs.Messages().last().text, "Er is momenteel geen wedstrijd geopend");
    EXPECT_EQ(dialogs.Messages().last().caption, "Waarshuwing");
}

TEST_F(FinaleWindowTest, OpeningAnotherMatchFirstStoresTheFinal) {
    WriteConfig("LG", "A", false);
    Open();
    TriggerAction(*form, "mnuAutoFill");
    Shot(1, 1).setFocus();
    Keys("9\r");   // not stored yet: no AutoSave
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), 0);
    dialogs.QueueAnswer(ModalResult::Yes);
    // The rule is called without closing the window, which shows that the question and the storing
    // do not depend on form->close().
    form->ApplyClosingRule();   // what the match list runs before it opens another match
    EXPECT_EQ(dialogs.Messages().last().text, "Finale data opslaan");
    // A single digit counts as whole points: 9 is 9,0 and is stored as 90, where 95 would be 9,5.
    EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Baan = 1").toInt(), 90);
}

TEST_F(FinaleWindowTest, ShotsFromACardReaderOnItsSerialLine) {
    ReaderSimulator sim(trdDisagRMIII);
    ASSERT_TRUE(sim.IsOpen()) << sim.Error().toStdString();
    // Maps COM2 to the simulator's device, so choosing port 2 in the match reaches it. The match
    // is saved before Open because the window must find the port and the reader in the match file.
    TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM2", sim.Device());
    match->TargetReader().SetComport(2);
    match->TargetReader().SetTargetReader(trdDisagRMIII);
    ASSERT_TRUE(match->SaveToFile(matchFile));
    Open();
    TriggerAction(*form, "mnuAutoFill");
    EXPECT_TRUE(form->btnReaderOn->isVisible());
    EXPECT_FALSE(form->btnReaderInit->isVisible());
    QTest::mouseClick(form->btnReaderOn, Qt::LeftButton);
    ASSERT_TRUE(ProgramTargetReader().TargetReaderOn());
    EXPECT_FALSE(form->btnReaderOn->isVisible());
    EXPECT_TRUE(form->btnReaderOff->isVisible());
    EXPECT_TRUE(form->btnReaderInit->isVisible());
    // Init prepares the machine: the air-rifle target, 10 shots, tenths
    QTest::mouseClick(form->btnReaderInit, Qt::LeftButton);
    EXPECT_TRUE(sim.WaitForReceived("1112")) << sim.Received().toStdString();
    Shot(1, 1).setFocus();
    sim.SendLine("1;10.4;100;0.20;-0.40;");
    // The line arrives through the event loop, so the test lets events run until the field
    // changes, for at most 5 seconds. The next line is not sent before that, as the first shot has
    // to move the focus to lane 2.
    ASSERT_TRUE(PumpUntil([&] { return Shot(1, 1).text() == "10,4"; }, 5000));
    sim.SendLine("2;9.8;100;-0.90;0.80;");
    ASSERT_TRUE(PumpUntil([&] { return Shot(1, 2).text() == "9,8"; }, 5000));
    EXPECT_EQ(form->Run()->Lane(1).Shot(1).Shot(), 104);
    EXPECT_NE(form->Run()->Lane(1).Shot(1).XOffset(), TShotItem::NoOffset);
    EXPECT_EQ(FocusName(), "edShot1Shooter3");
    EXPECT_EQ(Control("Data", "Shot2"), "98");
    QTest::mouseClick(form->btnReaderOff, Qt::LeftButton);
    EXPECT_FALSE(ProgramTargetReader().TargetReaderOn());
    EXPECT_TRUE(form->btnReaderOn->isVisible());
    // Switching the reader off must also drop the callback, or a late shot could still be
    // delivered to a window that has gone.
    EXPECT_FALSE(ProgramTargetReader().OnRecieveSchot());
}

TEST_F(FinaleWindowTest, ElectronicShotsComeInAndAMissingTableStopsTheImportOnce) {
    Open();
    TriggerAction(*form, "mnuAutoFill");
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::mouseClick(form->btnImportStart, Qt::LeftButton);
    EXPECT_TRUE(form->ImportOn());
    EXPECT_FALSE(form->btnImportStart->isEnabled());
    // Runs one import pass directly, so the test does not depend on when the timer fires.
    form->ImportTick();
    EXPECT_FALSE(form->ImportOn());
    EXPECT_FALSE(form->ImportTimer()->isActive());
    EXPECT_TRUE(form->btnImportStart->isEnabled());
    ASSERT_EQ(dialogs.Messages().size(), 1);
    // Without the table the import ends itself and the start button comes back, so the box cannot
    // appear again at each tick.
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("De tabel FinalData ontbreekt"));

    CreateFinalDataTable(*dmBasis->Database1);
    Shot(2, 1).setFocus();
    Keys("77");   // typed by hand: the electronic value does not replace it
    Shot(3, 1).setFocus();
    std::map<int, std::tuple<int, int, int>> shots;
    for (int i = 1; i <= 11; ++i) shots[i] = {100, 0, 0};
    // The number in FinalData is not the number of the field: the 95 under 25 comes up in the
    // second tie-break field and is stored as S12.
    shots[25] = {95, 1, 1};
    WriteFinalDataRow(*dmBasis->Database1, "1", "LG", 1, shots);
    QTest::mouseClick(form->btnImportStart, Qt::LeftButton);
    form->ImportTick();
    EXPECT_TRUE(form->ImportTimer()->isActive());   // armed again
    // Whole points are shown without a decimal, so 100 reads as 10 and not 10,0.
    EXPECT_EQ(Shot(1, 1).text(), "10");
    EXPECT_EQ(Shot(2, 1).text(), "7,7");
    EXPECT_TRUE(Equal(1, 1).isVisible());   // a tie-break value shows its column
    EXPECT_EQ(Equal(2, 1).text(), "9,5");
    EXPECT_EQ(Value("SELECT S12 FROM Finale WHERE Baan = 1").toInt(), 95);
    QTest::mouseClick(form->btnImportStop, Qt::LeftButton);
    EXPECT_FALSE(form->ImportTimer()->isActive());
    // Still the one message from the missing table: the second start and its pass added none.
    EXPECT_EQ(dialogs.Messages().size(), 1);
}

TEST_F(FinaleWindowTest, AFailedImportPassIsToldOnceAndTheTimerWaitsForTheAnswer) {
    Open();
    TriggerAction(*form, "mnuAutoFill");
    // a bridge that wrote a table without SerieNr
    dmBasis->ExecSQL("CREATE TABLE FinalData (License VARCHAR(8), Discipline VARCHAR(6), S1 INTEGER)");
    // Licences are padded on the left to 8 characters, so lane 1's licence 1 has seven spaces
    // before it.
    dmBasis->ExecSQL("INSERT INTO FinalData VALUES ('       1', 'LG', 100)");
    QTest::mouseClick(form->btnImportStart, Qt::LeftButton);
    bool timerStoppedDuringBox = false;
    dialogs.QueueAnswer(ModalResult::OK);
    // Runs while the box is up, the one moment at which the timer has to be stopped; otherwise
    // ticks could open further boxes on top of it.
    dialogs.SetOnMessage([&](const MessageRequest&) { timerStoppedDuringBox = !form->ImportTimer()->isActive(); });
    form->ImportTick();
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(timerStoppedDuringBox);
    // Unlike a missing table, a failed pass does not end the import: the timer is armed again
    // after the answer.
    EXPECT_TRUE(form->ImportOn());
    EXPECT_TRUE(form->ImportTimer()->isActive());
    QTest::mouseClick(form->btnImportStop, Qt::LeftButton);
}

TEST_F(FinaleWindowTest, TheControlRoomWritesTheDisplayRows) {
    Open();
    TfrmVisualControlRoom& room = *form->ControlRoom();
    EXPECT_FALSE(room.isVisible());
    QTest::mouseClick(form->btnControlRoom, Qt::LeftButton);
    EXPECT_TRUE(room.isVisible());
    EXPECT_TRUE(room.windowFlags() & Qt::WindowStaysOnTopHint);
    // applying the final wrote its display settings
    EXPECT_EQ(Control("Display", "Title"), "Finale LG A");
    EXPECT_EQ(Control("Display", "StopCounting"), "1");
    FindControl<QRadioButton>(room, "rbSighters").click();
    EXPECT_EQ(Control("Display", "DisplayMode"), "4");
    FindControl<QRadioButton>(room, "rbAdverts").click();
    EXPECT_EQ(Control("Display", "DisplayMode"), "3");
    FindControl<QRadioButton>(room, "rbAll").click();
    EXPECT_EQ(Control("Display", "ZoomMode"), "0");
    QTest::mouseClick(room.btnPrepare, Qt::LeftButton);
    EXPECT_EQ(Control("Display", "CounterStandby"), "1");
    EXPECT_EQ(Control("Data", "YOffset8"), "32700");
    QTest::mouseClick(room.btnStart, Qt::LeftButton);
    EXPECT_EQ(Control("Display", "StartCounting"), "1");
    room.seLane->setValue(5);
    // The new lane is written as soon as the value changes, without a button.
    EXPECT_EQ(Control("Display", "SightersLaneNr"), "5");
    // an error is told, and the button can be pressed again
    dmBasis->ExecSQL("DROP TABLE FinalControl");
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::mouseClick(room.btnStop, Qt::LeftButton);
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(room.btnStop->isEnabled());
    // The failed write has to give the guard free as well as the button; if it stayed busy the run
    // would be left locked after one error.
    EXPECT_FALSE(form->Run()->Guard().Busy());
    QTest::mouseClick(&FindControl<QPushButton>(room, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(room.isVisible());
}

TEST_F(FinaleWindowTest, TheControlRoomKeepsItsSettings) {
    {
        TfrmVisualControlRoom room;
        dialogs.QueueColor(QColor(0, 0, 128));
        QTest::mouseDClick(room.pnlColors[0], Qt::LeftButton);
        room.rbModes[2]->click();
        room.seZoom->setValue(7);
        room.cbShowCounter->click();
        // Colours are kept with blue in the high byte and red in the low one, so QColor(0, 0, 128)
        // becomes 0x800000.
        EXPECT_EQ(room.Settings().TenColor, 0x800000u);
    }
    // The first room has been destroyed by now, so these values can come only from what it saved,
    // not from its controls.
    TfrmVisualControlRoom again;
    const TDisplaySettings s = again.Settings();
    EXPECT_EQ(s.TenColor, 0x800000u);
    // The index of the button is not the mode: rbModes[2] gives DisplayMode 1.
    EXPECT_EQ(s.DisplayMode, 1);
    EXPECT_EQ(s.ZoomNumber, 7);
    EXPECT_FALSE(s.ShowCounter);
    EXPECT_EQ(s.NineColor, 0x00FFFFu);
}

TEST_F(FinaleWindowTest, TheLaneFieldsAreFoundByName) {
    Open();
    const TShotComponentList& c = form->Components();
    EXPECT_EQ(c.Shot(3, 5)->objectName(), "edShot3Shooter5");
    int lane = 0, shot = 0;
    // Names are matched without regard to case, and a two-digit shot number must be read whole:
    // SHOT10 is shot 10, not shot 1.
    c.ShotOf("EDSHOT10SHOOTER8", lane, shot);
    EXPECT_EQ(lane, 8);
    EXPECT_EQ(shot, 10);
    c.EqualOf("edEqual2Shooter4", lane, shot);
    EXPECT_EQ(lane, 4);
    EXPECT_EQ(shot, 2);
    c.ShotOf("edEqual2Shooter4", lane, shot);
    // lane still held 4 from the call before, so 0 shows that a name of the wrong kind resets it
    // and does not leave the old lane standing.
    EXPECT_EQ(lane, 0);
    struct Case { std::function<void()> lookup; QString message; };
    // Numbers outside the range, below it as well as above, throw with the kind and number in the
    // text instead of giving back a null field.
    const std::vector<Case> cases{
        {[&] { c.Shot(11, 1); }, "Shot Component nr. 11 van schutter 1 bestaat niet"},
        {[&] { c.Equal(3, 2); }, "Equal Component nr. 3 van schutter 2 bestaat niet"},
        {[&] { c.PreTotal(9); }, "PreTotal Component nr. 9 bestaat niet"},
        {[&] { c.SubTotal(0); }, "SubTotal Component nr. 0 bestaat niet"},
        {[&] { c.Total(9); }, "Total Component nr. 9 bestaat niet"},
    };
    for (const Case& k : cases) {
        try {
            k.lookup();
            ADD_FAILURE() << k.message.toStdString();
        } catch (const EShotComponentListError& e) {
            EXPECT_EQ(e.Message(), k.message);
        }
    }
}

TEST_F(FinaleWindowTest, ChoosingAShooterFromTheSearchList) {
    Open();
    ModalScript<TfrmSearchShooter> search([&](TfrmSearchShooter& f) {
        EXPECT_EQ(f.windowTitle(), "Kies een schutter uit de lijst");
        EXPECT_EQ(dmBasis->qFinalShooters->RecordCount(), 6);
        dmBasis->qFinalShooters->First();
        dmBasis->qFinalShooters->Next();   // Claassen, second best
        // Calls the grid's double-click handler directly; it takes the record the query stands on,
        // which is why the query is moved first.
        f.grdShooters->OnDblClick()(f.grdShooters);
    });
    form->ChooseShooter(4);
    EXPECT_EQ(form->Run()->Lane(4).Naam, "Claassen, Bert");
    EXPECT_EQ(Label("lblShooter4"), " Baan 4 - Claassen, Bert [2]  De Roos - Ede [12]");
    // The query belongs to dmBasis and outlives the dialog, so it has to be closed again when the
    // choice has been made.
    EXPECT_FALSE(dmBasis->qFinalShooters->Active());
}

TEST_F(FinaleWindowTest, ClearingLanesAndShotsAsksFirst) {
    Open();
    TriggerAction(*form, "mnuAutoFill");
    Shot(1, 1).setFocus();
    Keys("9\r");
    dialogs.QueueAnswer(ModalResult::No);
    TriggerAction(*form, "mnuClearShots");
    EXPECT_EQ(Shot(1, 1).text(), "9");
    dialogs.QueueAnswer(ModalResult::Yes);
    TriggerAction(*form, "mnuClearShots");
    EXPECT_EQ(Shot(1, 1).text(), "");
    // Clearing the shots also sets the qualification total to 0, although the shooter is removed
    // from the lane only by clearing the lanes.
    EXPECT_EQ(FindControl<QLineEdit>(*form, "edPreTotalShooter1").text(), "0,0");
    EXPECT_EQ(dialogs.Messages().last().text, "Zeker weten dat u alle schoten wilt wissen?");
    dialogs.QueueAnswer(ModalResult::Yes);
    TriggerAction(*form, "mnuClearLanes");
    EXPECT_EQ(Label("lblShooter1"), " Baan 1");
    EXPECT_TRUE(form->Run()->Lane(2).IsEmpty());
}

TEST_F(FinaleWindowTest, TheSimulationStartsOnlyOnceAndUnchecksItself) {
    Open({"finale", "/SIMULATE"});
    EXPECT_TRUE(form->actSimulate->isVisible());
    TriggerAction(*form, "mnuAutoFill");
    form->SetReaderPauseForTests([](int) {});
    SetProcessMessagesForTests({});   // the run's pauses let the program's events through
    Shot(1, 1).setFocus();
    int nested = 0;
    // while the run pumps events a second start must not run another
    QTimer::singleShot(20, form.get(), [&] {
        // Counts that the timer really fired during the run; without it the test would also pass
        // if no second start had been tried.
        ++nested;
        form->Simulate(true);
    });
    form->actSimulate->setChecked(true);
    // setChecked runs the whole simulation before it returns, so the action has already unchecked
    // itself here.
    EXPECT_FALSE(form->actSimulate->isChecked());
    EXPECT_EQ(nested, 1);
    int shots = 0;
    for (int lane = 1; lane <= 8; ++lane) shots += form->Run()->Lane(lane).Shot(1).Shot() != TShotItem::NoShot;
    EXPECT_EQ(shots, 8);   // one run of 8 down the lanes, not two
    for (int lane = 1; lane <= 8; ++lane) {
        const int v = form->Run()->Lane(lane).Shot(1).Shot();
        EXPECT_GE(v, 60);
        EXPECT_LE(v, 108);
    }
}

TEST_F(FinaleWindowTest, SimulationIsHiddenWithoutItsSwitch) {
    // The switch needs its slash: a bare simulate does not show the action.
    Open({"finale", "simulate"});
    EXPECT_FALSE(form->actSimulate->isVisible());
}

TEST_F(FinaleWindowTest, PicturesAreSharedWithTheDisplayAndEmptyLanesStoreNothing) {
    Open();
    TriggerAction(*form, "mnuAutoFill");
    EXPECT_TRUE(form->actShooters->isEnabled());
    const QString file = dir.File("foto.bmp");
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "BMP"));
    const QString png = dir.File("foto.png");
    ASSERT_TRUE(image.save(png, "PNG"));
    TfrmConfigureShooters pictures(form->Run()->Shooters());
    // a kind that cannot be stored is refused with a word, not stored as nothing
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(pictures.LoadPicture(png));
    EXPECT_FALSE(pictures.Changed());
    ASSERT_TRUE(pictures.LoadPicture(file));
    // The 80 x 40 picture is enlarged five times to 400 x 200, so its proportions are kept.
    EXPECT_EQ(pictures.imgPicture->pixmap().width(), 400);
    EXPECT_EQ(pictures.imgPicture->pixmap().height(), 200);
    // leaving the lane asks; Yes stores it for the lane that was shown
    dialogs.QueueAnswer(ModalResult::Yes);
    pictures.seLane->setValue(2);
    EXPECT_EQ(dialogs.Messages().last().text, "Wijzigingen opslaan ?");
    // substr counts from 1, so the stored picture has two bytes in front of the letters BMP.
    EXPECT_EQ(Value("SELECT substr(Picture, 3, 3) FROM FinalShooterData WHERE License = '       1'").toString(), "BMP");
    pictures.seLane->setValue(1);
    EXPECT_FALSE(pictures.imgPicture->pixmap().isNull());
    pictures.seLane->setValue(8);   // empty lane
    ASSERT_TRUE(pictures.LoadPicture(file));
    pictures.StorePicture();
    // The one row is lane 1's: an empty lane has no licence to store a picture under, so
    // StorePicture adds nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FinalShooterData").toInt(), 1);
}

TEST_F(FinaleWindowTest, InfoAndStartRules) {
    TfrmZQFinaleInfo info;
    EXPECT_EQ(info.windowTitle(), "Informatie");
    EXPECT_EQ(FindControl<QLabel>(info, "lblVersion").text(), "Zequor - Finale versie 1.3c");
    // The last argument is the wanted printer and the second the default. An empty wish gives the
    // default, but an unknown one, such as C, gives an empty name and does not fall back on B.
    EXPECT_EQ(ChooseFinalePrinter({"A", "B"}, "B", ""), "B");
    EXPECT_EQ(ChooseFinalePrinter({}, "", ""), "");
    EXPECT_EQ(ChooseFinalePrinter({"A", "B"}, "B", "A"), "A");
    EXPECT_EQ(ChooseFinalePrinter({"A", "B"}, "B", "C"), "");
}

TEST_F(FinaleWindowTest, TheSettingsAreWrittenWhenTheWindowGoes) {
    Open();
    TFinaleConfig::Global().SetTitle("Nieuwe titel");
    TFinaleConfig::Global().SetInvoerRichting(irLinksRechts);
    form->close();
    form.reset();
    TFinaleConfig back;
    back.ReadFromIni(rtl::ProgramIniFile());
    EXPECT_EQ(back.Title(), "Nieuwe titel");
    // The title comes back but the input direction does not: it was set to irLinksRechts, yet a
    // config read afresh has irBovenBeneden.
    EXPECT_EQ(back.InvoerRichting(), irBovenBeneden);
    EXPECT_EQ(TWedstrijd::ReadDefaultMatchFile("Finale"), matchFile);
    // The window takes the global data module with it, so table checks have to be made before
    // form.reset().
    EXPECT_EQ(dmBasis, nullptr);
}

} // namespace
