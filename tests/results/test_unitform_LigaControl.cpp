// The league settings window driven as a user does (an empty table, the
// shoot-off edits, the shooter picker, OK and Cancel, a value that is no
// number) and the printed evaluation of a league on the recording canvas and
// in a PDF.
#include "results/unitform_LigaControl.h"
#include "results/unitform_SpecialTeams.h"
#include "gui/widgets/unit_QXDBGrids.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unitdm_basis.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "results/unit_PrintLiga.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/LeagueMatch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

using gui_test::Click;
using gui_test::FindControl;
using gui_test::ModalScript;
using gui_test::TypeText;

// Every test starts with four shooters who each have a full card, and with the printer recording
// instead of printing. Most tests drive the window through a ModalScript, which has to exist
// before ShowLigaControl is called because that call returns only once the window is closed. A
// script therefore ends with a click on OK or Cancel.
class LigaControlFormTest : public LeagueMatchTest {
protected:
    void SetUp() override {
        LeagueMatchTest::SetUp();
        // The evaluation counts whole rings: 95 and 92 tenths both count as 9, so Anna and Bert
        // tie at 40 x 9 = 360. Cor gets 40 x 10 = 400 and Dirk 40 x 8 = 320.
        ShooterWithCard("1", "Anna", "Bakker", 95);
        ShooterWithCard("2", "Bert", "Claassen", 92);
        ShooterWithCard("3", "Cor", "Dekker", 100);
        ShooterWithCard("4", "Dirk", "Evers", 80);
        Printer().SetRecording(&recording);
    }
    void TearDown() override {
        // The chooser is set outside the fixture and would otherwise still answer for the window
        // in a later test.
        SetLeagueShooterChooser({});
        // The recording is a member of this fixture, so the shared printer must drop it before the
        // fixture is destroyed.
        Printer().SetRecording(nullptr);
        LeagueMatchTest::TearDown();
    }

    // 40 shots of `value` tenths.
    static void ShooterWithCard(const QString& lic, const QString& naam, const QString& achter, int value) {
        Shooter(lic, naam, achter);
        StoreSeriesCard(lic, "LG", SeriesCard(value, 40));
    }

    static QLineEdit& Edit(QWidget& form, const QString& name) { return FindControl<QLineEdit>(form, name); }

    // Types into an edit and leaves it, as a user does with Tab.
    static void TypeAndLeave(QWidget& form, const QString& name, const QString& keys) {
        // Selecting everything first makes the keys replace the old text. They are sent one by one
        // so that refused characters are tested, and Tab takes the focus away as leaving the field
        // does.
        QLineEdit& edit = Edit(form, name);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, keys);
        QTest::keyClick(&edit, Qt::Key_Tab);
    }

    TPrinterChoiceGuard guard{Printer()};
    TCanvasRecording recording;
};

TEST_F(LigaControlFormTest, AnEmptyTableOpensWithTheDefaultsAndOkStoresExactlyThem) {
    ModalScript<TfrmLigaControl> dialog([](TfrmLigaControl& form) {
        EXPECT_EQ(form.windowTitle(), "Liga instellingen");
        // the three buttons as the window names them
        EXPECT_EQ(form.btnOK->text(), "OK");
        EXPECT_EQ(form.btnCancel->text(), "Annuleren");
        EXPECT_EQ(form.btnPrint->text(), "Afdrukken");
        EXPECT_EQ(form.cbDeelnemersPerTeam->currentText(), "5");
        for (QLineEdit* e : {form.edPuntenBijWinst, form.edPuntenBijWinstSerie}) EXPECT_EQ(e->text(), "1");
        for (QLineEdit* e : {form.edPuntenBijGelijk, form.edPuntenBijVerlies, form.edPuntenBijGelijkSerie,
                             form.edPuntenBijVerliesSerie})
            EXPECT_EQ(e->text(), "0");
        EXPECT_TRUE(form.rbScoreOpTotaal->isChecked());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(form.lblTeamA[i]->text(), "");
            EXPECT_EQ(form.edTeamBShootOff[i]->text(), "");
            EXPECT_EQ(form.btnTeamA[i]->toolTip(), "Klik hier voor het selecteren van een schutter");
        }
        Click(*form.btnOK);
    });
    EXPECT_TRUE(ShowLigaControl(nullptr));
    // Loaded with other defaults than the ones expected: a field that OK did not store would come
    // back with the monitor's default and show up wherever the two sets differ.
    EXPECT_EQ(LoadLigaSettings(*liga, TLigaSettings::MonitorDefaults()), TLigaSettings::WindowDefaults());
}

TEST_F(LigaControlFormTest, WhatTheUserTypesAndPicksIsStoredOnOkOnly) {
    // Takes the place of the picker dialog: it returns the chosen licence and discipline through
    // its references, and true stands for a choice made.
    SetLeagueShooterChooser([](QString& lic, QString& disc, QWidget*) {
        EXPECT_EQ(lic, "");   // the position's licence goes in
        lic = "2";
        disc = "LG";
        return true;
    });
    ModalScript<TfrmLigaControl> dialog([](TfrmLigaControl& form) {
        // A shoot-off shot cannot be higher than 10,9, so 11,5 is brought down to that.
        TypeAndLeave(form, "edTeamA1ShootOff", "11,5");
        EXPECT_EQ(form.edTeamAShootOff[0]->text(), "10,9");
        // A comma alone is no number and leaves the field empty.
        TypeAndLeave(form, "edTeamA2ShootOff", ",");
        EXPECT_EQ(form.edTeamAShootOff[1]->text(), "");
        TypeAndLeave(form, "edTeamB1ShootOff", "9.8.7");   // a dot is the comma; a second one is refused
        EXPECT_EQ(form.edTeamBShootOff[0]->text(), "9,87");
        // The letter is refused and the digit after it is kept.
        TypeAndLeave(form, "edTeamB2ShootOff", "a1");
        EXPECT_EQ(form.edTeamBShootOff[1]->text(), "1");
        Click(*form.btnTeamB[2]);
        EXPECT_EQ(form.lblTeamB[2]->text(), "2 - Claassen, Bert");
        TypeText(*form.edTeamAName, "De Roos");
        QTest::mouseDClick(form.pnlColorTeamA, Qt::LeftButton);   // the colour dialog answers red
        TypeText(*form.edPuntenBijWinst, "");   // no number: the save's fallback
        gui_test::Choose(*form.cbDeelnemersPerTeam, "3");
        Click(*form.rbScoreOpTotaalEnSerie);
        Click(*form.btnOK);
    });
    // Queued before the window opens, because the script asks for the colour while ShowLigaControl
    // is still running.
    dialogs.QueueColor(QColor(255, 0, 0));
    ASSERT_TRUE(ShowLigaControl(nullptr));
    EXPECT_EQ(dialogs.ColorRequests(), 1);
    const TLigaSettings s = LoadLigaSettings(*liga, TLigaSettings::WindowDefaults());
    EXPECT_EQ(s.ShootersPerTeam, 3);
    // The emptied win field is stored as 2, which is not the 1 the window shows by default. Draw
    // and loss keep their 0.
    EXPECT_EQ(s.Pair, (TLigaPoints{2, 0, 0}));
    EXPECT_EQ(s.LigaType, 2);
    // Shoot-offs are stored in tenths, so 10,9 becomes 109. An empty field is stored as -10, which
    // keeps it apart from a shot of 0.
    EXPECT_EQ(s.TeamA[0].ShootOff, 109);
    EXPECT_EQ(s.TeamA[1].ShootOff, -10);
    // The second decimal is cut off, not rounded: 9,87 becomes 98.
    EXPECT_EQ(s.TeamB[0].ShootOff, 98);
    EXPECT_EQ(s.TeamB[1].ShootOff, 10);
    // Picking a shooter fills in the licence and discipline only; the shoot-off stays at the empty
    // value.
    EXPECT_EQ(s.TeamB[2], (TLigaPosition{"2", "LG", -10}));
    EXPECT_EQ(s.TeamADescription, "De Roos");
    EXPECT_EQ(s.ColorTeamA, 0x0000FF);   // red in the low byte
    EXPECT_EQ(s.ColorTeamB, 0x00FF00);

    // Cancel keeps the table as it is, and the window shows what was stored
    ModalScript<TfrmLigaControl> again([](TfrmLigaControl& form) {
        EXPECT_EQ(form.edTeamAShootOff[0]->text(), "10,9");
        EXPECT_EQ(form.lblTeamB[2]->text(), "2 - Claassen, Bert");
        EXPECT_EQ(form.cbDeelnemersPerTeam->currentText(), "3");
        TypeText(*form.edTeamAName, "Anders");
        Click(*form.btnCancel);
    });
    EXPECT_FALSE(ShowLigaControl(nullptr));
    EXPECT_EQ(LoadLigaSettings(*liga, TLigaSettings::WindowDefaults()).TeamADescription, "De Roos");
}

TEST_F(LigaControlFormTest, ThePickerListsEveryShooterOfTheMatch) {
    // No chooser is set here, so the button opens the real picker. The form is shown directly
    // instead of through ShowLigaControl, which lets the test read its settings afterwards.
    TfrmLigaControl form;
    gui_test::ShowActive(form);
    QString shown;
    ModalScript<TfrmChooseShooter> picker([&shown](TfrmChooseShooter& dialog) {
        EXPECT_EQ(dialog.Query().RecordCount(), 4);   // without shots and without a club filter
        dialog.grdShooters->setFocus();
        // Three steps down from the first row pass Claassen and Dekker and end on Evers.
        for (int i = 0; i < 3; ++i) QTest::keyClick(dialog.grdShooters, Qt::Key_Down);
        // Read before Return is pressed, as Return accepts the row and closes the dialog.
        shown = dialog.Query().FieldByName("LicNr").AsString().trimmed();
        QTest::keyClick(dialog.grdShooters, Qt::Key_Return);
    });
    Click(*form.btnTeamA[0]);
    ASSERT_TRUE(picker.Shown());
    EXPECT_EQ(shown, "4");   // in the order of the surnames, Evers is the fourth
    EXPECT_EQ(form.lblTeamA[0]->text(), "4 - Evers, Dirk");
    EXPECT_EQ(form.Settings().TeamA[0].License.trimmed(), "4");
    EXPECT_EQ(form.Settings().TeamA[0].Discipline, "LG");
}

TEST_F(LigaControlFormTest, AStoredValueThatIsNoNumberGivesOneDutchMessage) {
    // Written straight into the table, since the window offers the team size as a list to choose
    // from.
    liga->WriteString(liga::kOptions, "ShootersPerTeam", "vijf");
    // The message waits for an answer, so this has to be queued before the call. No script is
    // needed for the window: the call reports the bad value and returns false.
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(ShowLigaControl(nullptr));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_TRUE(dialogs.Texts()[0].startsWith("De liga instellingen van deze wedstrijd bevatten een waarde die geen getal is"));
}

TEST_F(LigaControlFormTest, ThePrintedEvaluationShowsBothTeamsWithTheirPoints) {
    TLigaSettings s = TLigaSettings::WindowDefaults();
    s.ShootersPerTeam = 3;
    // The order is win, draw, loss.
    s.Pair = {2, 1, 0};
    s.TeamADescription = "De Roos";
    s.TeamBDescription = "Willem Tell";
    s.TeamA[0] = {"1", "LG", 102};   // 360 and 10.2 against 360 and 9.8
    s.TeamB[0] = {"2", "LG", 98};
    s.TeamA[1] = {"3", "LG", -10};   // 400 against 320
    s.TeamB[1] = {"4", "LG", -10};
    // Has to be stored before the window opens, because the window takes its values from the
    // table.
    SaveLigaSettings(*liga, s);

    ModalScript<TfrmLigaControl> dialog([](TfrmLigaControl& form) {
        Click(*form.btnPrint);
        Click(*form.btnCancel);
    });
    EXPECT_FALSE(ShowLigaControl(nullptr));
    ASSERT_EQ(recording.PageCount(), 1);
    const TCanvasPage& page = recording.pages[0];
    const QStringList texts = page.Texts();
    // Team A wins the first pair on the shoot-off and the second on the total, and the empty third
    // pair is a draw: 2 + 2 + 1 = 5 points against 0 + 0 + 1 = 1. The totals are 360 + 400 = 760
    // and 360 + 320 = 680. The average divides by the team size of 3, not by the two who shot: 760
    // / 3 = 253,3 and 680 / 3 = 226,7.
    for (const char* t : {"De Roos", "Willem Tell", "Bakker, Anna", "Claassen, Bert", "Dekker, Cor", "Evers, Dirk",
                          "10,2", "9,8", "Punten  :  5", "Punten  :  1", "Totaal : 760", "Totaal : 680",
                          "Gemiddeld : 253,3", "Gemiddeld : 226,7", "Handtekening :"})
        EXPECT_TRUE(texts.contains(t)) << t;
    // three rows per team, numbered (the licences are the italic numbers); the
    // third pair is empty and a draw
    auto numbers = [&page](const QString& text) {
        int n = 0;
        for (const TCanvasItem& item : page.items)
            n += item.kind == TCanvasItem::Kind::Text && item.text == text && !item.font.italic();
        return n;
    };
    // Row number 3 appears once for each team. A 4 is printed only as Dirk's licence, in italics,
    // so it does not count as a row.
    EXPECT_EQ(numbers("3"), 2);
    EXPECT_EQ(numbers("4"), 0);
    // team B starts in the middle of the page, on the same line as team A
    const TCanvasItem* a = page.FindText("De Roos");
    const TCanvasItem* b = page.FindText("Willem Tell");
    // FindText gives a pointer, so both must be found before their positions are compared.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->rect.top(), b->rect.top());
    EXPECT_GT(b->rect.left(), a->rect.left());
    // the total in bold
    EXPECT_TRUE(page.FindText("360")->font.bold());
}

TEST_F(LigaControlFormTest, ThePdfOfTheEvaluationHoldsItsTexts) {
    TLigaSettings s = TLigaSettings::WindowDefaults();
    s.ShootersPerTeam = 2;
    s.TeamADescription = "De Roos";
    // Only one position is filled, so the evaluation also has to print with a team A that has a
    // name but no shooters.
    s.TeamB[0] = {"2", "LG", -10};
    TPrintLiga evaluation = TPrintLiga::FromSettings(s);
    const QString pdf = dir.File("liga.pdf");
    // The recording set in SetUp has to come off first, so that the pages go to the PDF file.
    Printer().SetRecording(nullptr);
    Printer().SetOutputFileName(pdf);
    ASSERT_TRUE(PrintLiga(evaluation, Printer()));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("De Roos"));
    EXPECT_TRUE(text.contains("Claassen, Bert"));
    EXPECT_TRUE(text.contains("Handtekening"));
}

} // namespace
