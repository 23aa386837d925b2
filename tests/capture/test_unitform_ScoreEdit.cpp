// The series score card driven as a user drives it, on a temporary match:
// whole cards typed with the keys of each way of typing, the live totals,
// OK storing the card with its totals, Cancel storing nothing, cards of 24
// and 15 shots, shots from a card reader at the far end of a
// pseudo-terminal, and a database locked by another connection on OK.
#include "capture/unitform_ScoreEdit.h"

#include "capture/unit_QXShootingTargetLayout.h"
#include "platform/settings/Registry.h"
#include "capture/unitform_QXShootingTargetLayout.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/capture/ConnectedReader.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/core/CombinedMatch.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using gui_test::FindControl;
using gui_test::ModalScript;

// The tables hold the licence in the form TNaw::KeyForm gives, so queries bind that form, and a
// licence handed back is trimmed before it is compared with this one.
const QString kLic = "4711";

// Tests fill this with braces, so the order of the fields matters: {"T"} sets only the personal
// class, and {"A", "K", 1, 10, 10} is a member of team 1 with cards of ten. "NB" stands for no
// class. The defaults describe a shooter without a team on a card of 60 in whole rings.
struct Shooter {
    QString klPers = "A";
    QString klKorps = "NB";
    int korpsNr = 0;
    int schotPers = 60;
    int schotKorps = 60;
};

// Rows count from 1 here and from 0 in the grid. Columns need no shift, because grid column 0
// holds the row's label, such as " 11 - 20", and shot 1 is in column 1.
QString Cell(TPersScoreEditForm& f, int row, int col) {
    return FindControl<QTableWidget>(f, "SGScores").item(row - 1, col)->text();
}
QString Label(TPersScoreEditForm& f, const char* name) { return FindControl<QLabel>(f, name).text(); }
// The colour is read from the label's palette, so this sees the colour the form set, without
// drawing anything.
bool Blue(TPersScoreEditForm& f, const char* name) {
    return FindControl<QLabel>(f, name).palette().color(QPalette::WindowText) == QColor(Qt::blue);
}
// Keys typed into the grid, as characters ('\b' is backspace).
void Type(TPersScoreEditForm& f, const QString& keys) {
    // The keys go straight to the grid, whatever has the focus. A test about the focus itself has
    // to send its keys to the focused widget instead.
    auto& grid = FindControl<QTableWidget>(f, "SGScores");
    for (QChar k : keys) {
        if (k == QLatin1Char('\b')) QTest::keyClick(&grid, Qt::Key_Backspace);
        else QTest::keyClick(&grid, k.toLatin1());
    }
}

class ScoreEditTest : public TemporaryMatchTest {
protected:
    // The discipline needs the match made by the base class. The pause of the one-shot card is set
    // to 0 so that such a card closes without a wait.
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        d->SetSchijftype(1);
        AddClasses(d);
        // Class C has its own size of 24 shots, which the test of four rows of six uses.
        TKlassenItem* k24 = d->AddKlasse("C", "Cadetten", 24, 0, 0);
        k24->SetSchotenPrest(200);
        // no automatic prints unless a test asks for them
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        // With these options on, completing a card would start a print in tests that are about
        // something else.
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
        StartSchutter();
        TPersScoreEditForm::SetOneShotPauseForTests(0);
    }
    // The pause, the print hook and the reader belong to the whole program and outlive a test, so
    // they are put back here. The reader is let go before the base class takes the match down, so
    // no late shot can reach it.
    void TearDown() override {
        TPersScoreEditForm::SetOneShotPauseForTests(-1);
        TPersScoreEditForm::SetScoreFormPrintForTests({});
        ProgramTargetReader().Disconnect();
        ProgramTargetReader().SetOnRecieveSchot({});
        TemporaryMatchTest::TearDown();
    }

    // This writes the shooter's row for discipline LG and no card; a test that needs earlier shots
    // calls StoreCard afterwards.
    void Put(const Shooter& x, const QString& lic = kLic) {
        TNaw n;
        n.Clear();
        n.SetLicentie(lic);
        n.SetDiscipline("LG");
        n.SetNaam("Jan");
        n.SetAchterNaam("Jansen");
        n.SetVerCode("12");
        n.SetVerNaam("De Roos");
        n.SetKlPers(x.klPers);
        n.SetPersoonlijk(true);
        n.SetKlKorps(x.klKorps);
        n.SetKorpsNr(x.korpsNr);
        // The other two kinds of class are left out, so only the personal and team series count
        // for this shooter.
        n.SetKlKvX("NB");
        n.SetKlVB("NB");
        n.SetSchotPers(x.schotPers);
        n.SetSchotKorps(x.schotKorps);
        n.SaveToTable(QString(), QString(), true);
    }
    // The shooter and two mates of team 1 in class K, the mates' cards of
    // ten shots of 8 stored with their totals.
    void PutTeamWithMatesScored() {
        // The shooter gets a row but no shots, so the team total waits for the card that the test
        // itself stores or types.
        Put({"A", "K", 1, 10, 10});
        for (const char* mate : {"4712", "4713"}) {
            Put({"A", "K", 1, 10, 10}, mate);
            // StorePscShots takes no licence: it stores for the shooter loaded last, so each mate
            // must be loaded just before.
            ASSERT_TRUE(s->Naw().Load(mate, "LG"));
            TPscShots shots;
            for (int i = 0; i < 10; ++i) shots[size_t(i)].SetShot(80);
            s->StorePscShots(shots, true);
        }
    }
    // This uses EXPECT because ASSERT works only in functions that return nothing. With no card
    // stored the test fails, yet the call still returns its shots.
    TPscShots Stored(const QString& lic = kLic) {
        TPscShots shots;
        EXPECT_TRUE(s->GetPscShots(shots, lic, "LG")) << "no card stored";
        return shots;
    }
    bool HasCard(const QString& lic = kLic) {
        TPscShots shots;
        return s->GetPscShots(shots, lic, "LG");
    }
    // Without a row the result is an invalid QVariant, which lets tests tell "no total" from a
    // total of 0. The query does not look at the discipline, so it suits shooters who have totals
    // in one discipline only.
    QVariant TotPers(const QString& lic = kLic) {
        return Value("SELECT \"Totaal\" FROM \"TotPers\" WHERE \"LicNr\" = :l", {{"l", TNaw::KeyForm(lic)}});
    }
    // The shooter is loaded again because another one may have been loaded since, as
    // PutTeamWithMatesScored does. Shots after the count stay empty, so a count below the card
    // size gives a partial card stored with its totals.
    void StoreCard(int value, int count) {
        ASSERT_TRUE(s->Naw().Load(kLic, "LG"));
        TPscShots shots;
        for (int i = 0; i < count; ++i) shots[size_t(i)].SetShot(value);
        s->StorePscShots(shots, true);
    }
    // Opens the card modally and runs `act` on it; the result of the card.
    bool Run(std::function<void(TPersScoreEditForm&)> act, bool oneShot = false) {
        // The script has to be in place first, since the next call returns only after the card has
        // closed. The act must therefore close the card, or do something that makes it close.
        ModalScript<TPersScoreEditForm> script(std::move(act));
        return ShowPersScoreEdit(kLic, "LG", oneShot);
    }
};

// ------------------------------------------------------------ typing

TEST_F(ScoreEditTest, WholeRingsCardOf60TypedWithLiveTotalsAndStoredOnTheQuestion) {
    Put({});
    // The answer is queued in advance because the question appears in the middle of typing, at the
    // last shot.
    dialogs.QueueAnswer(ModalResult::Yes);   // "Klaar met invoer ..."
    const bool ok = Run([&](TPersScoreEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "Bewerken resultaten schutter - serie");
        EXPECT_EQ(Label(f, "STNaam"), "Jan Jansen");
        EXPECT_EQ(Label(f, "STDiscipline"), "Luchtgeweer");
        // The team label is hidden because the shooter's team class is "NB", and the tenths box is
        // disabled because class A counts whole rings.
        EXPECT_FALSE(FindControl<QLabel>(f, "STKlasseKorps").isVisible());
        EXPECT_FALSE(FindControl<QCheckBox>(f, "CBEditTienden").isEnabled());
        EXPECT_EQ(Cell(f, 2, 0), " 11 - 20");
        // the first row: ten tens, "-" is 10
        Type(f, "----------");
        EXPECT_EQ(Cell(f, 1, 1), "10");
        EXPECT_EQ(Label(f, "STTot1"), "100 ");
        EXPECT_TRUE(Blue(f, "STTot1"));
        EXPECT_EQ(Label(f, "STTotaalPers"), "100 ");
        EXPECT_EQ(f.CurrentCell(), (scorecard::TScoreCardLayout::TCell{2, 1}));
        // a backspace empties and moves on; the cell is typed again
        Type(f, "9\b");
        // The 9 fills shot 11 and moves on to shot 12. The backspace empties shot 12 and moves on
        // to shot 13, so one step to the left is needed before typing goes on.
        EXPECT_EQ(Cell(f, 2, 1), "9");
        EXPECT_EQ(Cell(f, 2, 2), "");
        QTest::keyClick(&FindControl<QTableWidget>(f, "SGScores"), Qt::Key_Left);
        // other keys are not the card's
        Type(f, "ax ");
        EXPECT_EQ(Cell(f, 2, 2), "");
        // These nine digits fill shots 12 to 20. With the 9 of shot 11 the row makes 9 + 45 = 54.
        Type(f, "987654321");
        EXPECT_EQ(Label(f, "STTot2"), "54 ");
        EXPECT_FALSE(Blue(f, "STTot2"));
        // 40 shots more, the last one asks the question
        Type(f, QString("9").repeated(40));
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(dialogs.Texts(), QStringList{"Klaar met invoer en schutter gegevens opslaan ?"});
    const TPscShots shots = Stored();
    EXPECT_EQ(shots[0].Shot(), 100);
    EXPECT_EQ(shots[10].Shot(), 90);
    EXPECT_EQ(shots[11].Shot(), 90);
    EXPECT_EQ(shots[19].Shot(), 10);
    EXPECT_EQ(shots[59].Shot(), 90);
    // This adds up to 100 + 54 + 360 = 514.
    const int total = 100 + 9 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1 + 40 * 9;
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), total);
}

// Clicking "Schotbeeld" mid-card: the card keeps the keyboard, so the next
// digits typed land in its grid; the target window stands beside the card,
// wholly on its screen, also when the stored placement is off every screen.
TEST_F(ScoreEditTest, DigitsTypedAfterSchotbeeldReachTheCardBesideTheTargetWindow) {
    Put({});
    // The place lies far outside every screen while the size is usable, so the test can tell that
    // the place is given up and the size of 220 by 240 is kept.
    TRegIniFile("Software\\Quenvix\\QXShooting").WriteInteger("Forms\\ShotLayoutForm", "Left", -5000);
    TRegIniFile("Software\\Quenvix\\QXShooting").WriteInteger("Forms\\ShotLayoutForm", "Top", -4000);
    TRegIniFile("Software\\Quenvix\\QXShooting").WriteInteger("Forms\\ShotLayoutForm", "Width", 220);
    TRegIniFile("Software\\Quenvix\\QXShooting").WriteInteger("Forms\\ShotLayoutForm", "Height", 240);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // The keys go to the widget that has the focus, not through Type, because Type would reach
        // the grid even if the target window had taken the keyboard.
        QTest::keyClicks(QApplication::focusWidget(), "98");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnSchotBeeld"), Qt::LeftButton);
        QWidget* target = f.TargetLayout().Form();
        ASSERT_TRUE(target->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &f);
        EXPECT_EQ(QApplication::focusWidget(), &FindControl<QTableWidget>(f, "SGScores"));
        // typed as a user types: to whatever has the keyboard
        QTest::keyClicks(QApplication::focusWidget(), "765");
        EXPECT_EQ(Cell(f, 1, 1), "9");
        EXPECT_EQ(Cell(f, 1, 3), "7");
        EXPECT_EQ(Cell(f, 1, 5), "5");
        EXPECT_EQ(Label(f, "STTot1"), "35 ");
        const QRect screen = f.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(target->geometry())) << "the stored placement was off every screen";
        EXPECT_EQ(target->size(), QSize(220, 240));
        // On a screen too narrow for both windows an overlap cannot be avoided, so this is checked
        // only where they fit side by side.
        if (screen.width() >= f.frameGeometry().width() + target->frameGeometry().width()) {
            EXPECT_FALSE(target->frameGeometry().intersects(f.frameGeometry())) << "beside the card";
        }
        EXPECT_EQ(target->geometry().top() - f.geometry().top(), 0) << "at the card's top";
        f.reject();
    });
    EXPECT_FALSE(ok);
}

TEST_F(ScoreEditTest, TenthsCardTypedInWholeRings) {
    Put({"T"});
    dialogs.QueueAnswer(ModalResult::No);   // the question at the last cell
    const bool ok = Run([&](TPersScoreEditForm& f) {
        auto& tenths = FindControl<QCheckBox>(f, "CBEditTienden");
        EXPECT_TRUE(tenths.isEnabled());
        EXPECT_TRUE(tenths.isChecked());
        // Unchecking the box changes only how keys are read: one key now completes a shot. The
        // card itself stays in tenths, so a 9 shows as "9,0".
        gui_test::Click(tenths);
        EXPECT_FALSE(f.EditInTenths());
        Type(f, "9-");
        EXPECT_EQ(Cell(f, 1, 1), "9,0");
        EXPECT_EQ(Cell(f, 1, 2), "10,0");
        // With the two shots before, these 58 fill the card of 60, and the last one brings up the
        // question that is answered with No.
        Type(f, QString("8").repeated(58));
        EXPECT_EQ(Label(f, "STTotT1"), "83,0 ");   // 9,0 + 10,0 + 8 x 8,0
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    // the last cell asked the question; No keeps the card open until OK
    EXPECT_EQ(dialogs.MessageCount(), 1);
    const TPscShots shots = Stored();
    EXPECT_EQ(shots[0].Shot(), 90);
    EXPECT_EQ(shots[1].Shot(), 100);
    EXPECT_EQ(shots[59].Shot(), 80);
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), 9 + 10 + 58 * 8);
}

TEST_F(ScoreEditTest, TypingInTenthsCompletesACellOnlyBehindTheSeparator) {
    Put({"T"});
    dialogs.QueueAnswer(ModalResult::No);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        using C = scorecard::TScoreCardLayout::TCell;
        ASSERT_TRUE(f.EditInTenths());
        Type(f, "9");
        // One digit is not yet a shot in tenths, so the cursor stays until the digit behind the
        // separator is typed.
        EXPECT_EQ(f.CurrentCell(), (C{1, 1}));
        // The point is accepted as the separator and shows as the comma in force.
        Type(f, ".");
        EXPECT_EQ(Cell(f, 1, 1), "9,");
        EXPECT_EQ(f.CurrentCell(), (C{1, 1}));
        Type(f, "5");
        EXPECT_EQ(Cell(f, 1, 1), "9,5");
        EXPECT_EQ(f.CurrentCell(), (C{1, 2}));
        // "-" then a digit: 10,4; 11 cannot be typed
        Type(f, "-4");
        EXPECT_EQ(Cell(f, 1, 2), "10,4");
        // The second 1 becomes the tenth, so the two keys give 1,1.
        Type(f, "11");
        EXPECT_EQ(Cell(f, 1, 3), "1,1");
        // In tenths the row is 9,5 + 10,4 + 1,1 = 21,0. In whole rings each shot is cut first: 9 +
        // 10 + 1 = 20.
        EXPECT_EQ(Label(f, "STTotT1"), "21,0 ");
        EXPECT_EQ(Label(f, "STTot1"), "20 ");
        // 57 shots of 10,9 fill the card; the question comes once, No keeps it open
        Type(f, QString("-9").repeated(57));
        EXPECT_EQ(dialogs.MessageCount(), 1);
        // After the last cell the cursor goes round to the first one, and the card stays open.
        EXPECT_EQ(f.CurrentCell(), (C{1, 1}));
        EXPECT_TRUE(f.isVisible());
        // The sum in tenths is 95 + 104 + 11 + 6213 = 6423, and the comma put in after three
        // digits makes it "642,3 ".
        EXPECT_EQ(Label(f, "STTotaalPersT"), QString::number(95 + 104 + 11 + 57 * 109).insert(3, ',') + " ");
        // the Enter key is OK
        QTest::keyClick(&FindControl<QTableWidget>(f, "SGScores"), Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    const TPscShots shots = Stored();
    EXPECT_EQ(shots[0].Shot(), 95);
    EXPECT_EQ(shots[1].Shot(), 104);
    EXPECT_EQ(shots[2].Shot(), 11);
    EXPECT_EQ(shots[59].Shot(), 109);
    // TotPers keeps the tenths of a tenths card
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), (95 + 104 + 11 + 57 * 109) / 10.0);
}

TEST_F(ScoreEditTest, AFailedConversionShowsOneMessage) {
    Put({"T"});
    dialogs.QueueAnswer(ModalResult::OK);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // The cell now holds a comma as its separator, which no longer matches once the separator
        // changes to a point, so converting "9,.5" to a number fails.
        Type(f, "9,");
        // another separator comes in force while the cell is half typed
        rtl::Formats().DecimalSeparator = '.';
        Type(f, "5");
        EXPECT_EQ(dialogs.Texts(), QStringList{" Error in string conversie bij invoer"});
        EXPECT_EQ(Cell(f, 1, 1), "9,.5");   // judged by its shape alone
        ASSERT_EQ(dialogs.Messages().size(), 1);
        EXPECT_EQ(dialogs.Messages()[0].caption, "Fout !");
        // The comma is put back before the card closes, because the format settings are shared by
        // the whole program.
        rtl::Formats().DecimalSeparator = ',';
        f.reject();
    });
    EXPECT_FALSE(ok);
}

TEST_F(ScoreEditTest, CancelStoresNothing) {
    Put({});
    StoreCard(80, 60);
    // The total is kept from before the card opens, so the check at the end compares the same row
    // before and after.
    const QVariant before = TotPers();
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // a full card opens on the first shot
        EXPECT_EQ(f.CurrentCell(), (scorecard::TScoreCardLayout::TCell{1, 1}));
        EXPECT_EQ(Cell(f, 6, 10), "8");
        // These five tens replace shots 1 to 5 on the card only. Shot 1 must still be stored as 80
        // after Cancel.
        Type(f, "-----");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Stored()[0].Shot(), 80);
    EXPECT_EQ(TotPers(), before);
}

TEST_F(ScoreEditTest, AnEmptiedCardIsRemovedWithItsTotals) {
    Put({});
    StoreCard(90, 1);
    // There has to be a total now, or its absence at the end would prove nothing.
    ASSERT_TRUE(TotPers().isValid());
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // the card opens on shot 2, its first empty one; back to shot 1 and cleared
        QTest::keyClick(&FindControl<QTableWidget>(f, "SGScores"), Qt::Key_Left);
        Type(f, "\b");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
        // An emptied card asks for a recalculation although it is not complete, since otherwise
        // the old total would stay behind.
        EXPECT_TRUE(f.LastOkPlan().Recalculate);
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(HasCard());
    EXPECT_FALSE(TotPers().isValid());
}

// A card with a hole at its first shot must not be taken for an empty one. Its nine nines are kept
// and give 81, and the personal, KSC2 and team totals all follow, the team going from 250 to 241.
TEST_F(ScoreEditTest, ACardWhoseFirstShotIsClearedKeepsItsOtherShotsAndEveryTotal) {
    PutTeamWithMatesScored();
    StoreCard(90, 10);
    auto korps = [this] { return Value("SELECT \"Totaal\" FROM \"TotKorps\" WHERE \"KorpsNr\" = 1"); };
    ASSERT_DOUBLE_EQ(korps().toDouble(), 80 + 80 + 90);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // a full card opens on shot 1
        Type(f, "\b");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    ASSERT_TRUE(HasCard());
    const TPscShots card = Stored();
    EXPECT_LT(card[0].Shot(), 0);
    EXPECT_EQ(card[1].Shot(), 90);
    EXPECT_EQ(card[9].Shot(), 90);
    // the empty shot counts as any empty shot does: nothing in whole rings
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), 81);
    EXPECT_DOUBLE_EQ(Value("SELECT \"Totaal\" FROM \"KSC2\" WHERE \"LicNr\" = :l", {{"l", TNaw::KeyForm(kLic)}})
                         .toDouble(),
                     81);
    EXPECT_DOUBLE_EQ(korps().toDouble(), 80 + 80 + 81);
}

// Three shots of 60 are stored, but totals are calculated only for a complete card or an emptied
// one, so no total row appears yet.
TEST_F(ScoreEditTest, PartialCardIsStoredWithoutRecompute) {
    Put({});
    const bool ok = Run([&](TPersScoreEditForm& f) {
        Type(f, "999");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
        EXPECT_FALSE(f.LastOkPlan().Recalculate);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Stored()[2].Shot(), 90);
    EXPECT_FALSE(TotPers().isValid());
    // opened again, the cursor waits on shot 4
    Run([&](TPersScoreEditForm& f) {
        // A partial card opens on its first empty shot, here the fourth. A full card opens on shot
        // 1 instead.
        EXPECT_EQ(f.CurrentCell(), (scorecard::TScoreCardLayout::TCell{1, 4}));
        f.reject();
    });
}

TEST_F(ScoreEditTest, AComponentCardBringsTheCombinedTotalsUpToDateAsARecomputeOfEveryTotalWould) {
    combined_test::AddDisciplines(*match, [this](TKlassenList* d) { AddClasses(d); });
    // All three shooters get ten nines on each component, so each has a combined total of 3 x 90 =
    // 270 to start from.
    combined_test::PutTeamAndShoot(*s, {kLic, "4712", "4713"}, 10, 90);
    TDatabase& db = *dmBasis->Database1;
    const QStringList before = combined_test::CombinedRows(db);
    ASSERT_EQ(before.size(), 3 + 3 + 1);
    dialogs.QueueAnswer(ModalResult::Yes);   // "Klaar met invoer ..." after the last shot
    ModalScript<TPersScoreEditForm> script([&](TPersScoreEditForm& f) { Type(f, QString("-").repeated(10)); });
    // The form is opened directly because Run opens only discipline LG.
    EXPECT_TRUE(ShowPersScoreEdit(kLic, "ZK", false));
    // The ZK card rises from 90 to 100, so the combined total becomes 90 + 90 + 100 = 280 and the
    // team total 280 + 270 + 270 = 820.
    EXPECT_DOUBLE_EQ(Value("SELECT \"Totaal\" FROM \"TotPers\" WHERE \"LicNr\" = :l AND \"Discipline\" = 'Z3'",
                           {{"l", TNaw::KeyForm(kLic)}})
                         .toDouble(),
                     280);
    EXPECT_DOUBLE_EQ(Value("SELECT \"Totaal\" FROM \"TotKorps\" WHERE \"Discipline\" = 'Z3'").toDouble(),
                     280 + 270 + 270);
    const QStringList after = combined_test::CombinedRows(db);
    // The rows must really have changed, or the comparison after the full recalculation would also
    // hold for a card that updated nothing.
    EXPECT_NE(after, before);
    s->RecalculateAllTotals();
    EXPECT_EQ(combined_test::CombinedRows(db), after);
}

// ------------------------------------------------------------ card sizes

TEST_F(ScoreEditTest, CardOf24HasFourRowsOfSix) {
    Put({"C", "NB", 0, 24, 10});
    dialogs.QueueAnswer(ModalResult::Yes);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        auto& grid = FindControl<QTableWidget>(f, "SGScores");
        EXPECT_EQ(grid.rowCount(), 4);
        // Six shots and the label column make seven.
        EXPECT_EQ(grid.columnCount(), 7);
        EXPECT_EQ(Cell(f, 2, 0), " 7 - 12");
        EXPECT_EQ(Cell(f, 4, 0), " 19 - 24");
        EXPECT_FALSE(FindControl<QLabel>(f, "STTot5").isVisible());
        Type(f, QString("7").repeated(24));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Stored()[23].Shot(), 70);
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), 24 * 7);
}

TEST_F(ScoreEditTest, CardOf15ShowsItsPartialRow) {
    Put({"A", "NB", 0, 15, 10});
    dialogs.QueueAnswer(ModalResult::Yes);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        auto& grid = FindControl<QTableWidget>(f, "SGScores");
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(Cell(f, 2, 0), " 11 - 15");
        // Item counts rows from 0, so this is the second row, and column 6 would be shot 16 of a
        // card that ends at 15.
        EXPECT_EQ(grid.item(1, 6)->flags(), Qt::NoItemFlags);   // no shot 16
        Type(f, QString("8").repeated(15));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Stored()[14].Shot(), 80);
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), 15 * 8);   // the last shot recomputed the totals
}

TEST_F(ScoreEditTest, TeamTotalsAndHeaderOfATeamMember) {
    // The personal series has 40 shots and the team series 60. Of the 50 tens typed, the personal
    // total takes the first 40 and reaches its top of 400, while the team total takes all 50 and
    // stays at 500 of 600. The card is not full, so no question comes.
    Put({"A", "K", 1, 40, 60});
    const bool ok = Run([&](TPersScoreEditForm& f) {
        EXPECT_TRUE(FindControl<QLabel>(f, "STKlasseKorps").isVisible());
        EXPECT_EQ(Label(f, "STSchotenKorps"), "60");
        Type(f, QString("-").repeated(50));
        EXPECT_EQ(Label(f, "STTotaalPers"), "400 ");
        EXPECT_TRUE(Blue(f, "STTotaalPers"));
        EXPECT_EQ(Label(f, "STTotaalKorps"), "500 ");
        EXPECT_FALSE(Blue(f, "STTotaalKorps"));
        f.reject();
    });
    EXPECT_FALSE(ok);
}

TEST_F(ScoreEditTest, AShooterWithoutAnyClassIsNotOpened) {
    Put({"NB"});
    dialogs.QueueAnswer(ModalResult::OK);
    // The form is called without a script, since no card opens that a script could act on; only
    // the warning appears.
    EXPECT_FALSE(ShowPersScoreEdit(kLic, "LG", false));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing !");
    EXPECT_EQ(dialogs.Messages()[0].text, " Er is geen klasse ingevuld. \n\r Vul deze eerst in. ");
}

// ------------------------------------------------------------ OK and its failures

TEST_F(ScoreEditTest, ALockedDatabaseKeepsTheCardOpenWithItsShots) {
    Put({});
    // The wait for the lock is cut to a tenth of a second, so the failure comes quickly.
    dmBasis->Database1->SetBusyTimeout(100);
    // another program holds the write lock
    const QString file = dmBasis->Database1->FileName();
    {
        // Qt wants every copy and query of a connection gone before the connection is removed,
        // which is why this one lives in a block of its own and is removed after it.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(file);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the
        // card's own write finds the database busy.
        ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE"));
        // The order of the answers follows the order of the messages: first the offer to try
        // again, then the report of what was not stored.
        dialogs.QueueAnswer(ModalResult::Cancel);   // "Database bezet": not again
        dialogs.QueueAnswer(ModalResult::OK);       // what was not stored
        const bool ok = Run([&](TPersScoreEditForm& f) {
            Type(f, "98765");
            QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(Cell(f, 1, 5), "5");
            EXPECT_TRUE(FindControl<QPushButton>(f, "btnOk").isEnabled());
            ASSERT_EQ(dialogs.MessageCount(), 2);
            EXPECT_EQ(dialogs.Messages()[0].caption, "Database bezet");
            EXPECT_TRUE(dialogs.Messages()[1].text.startsWith("Niet opgeslagen")) << dialogs.Messages()[1].text.toStdString();
            // the other program is done: the same card is stored
            lock.exec("ROLLBACK");
            // The shots are still on the card, so a second OK stores them without typing them
            // again.
            QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
        });
        EXPECT_TRUE(ok);
        other.close();
    }
    QSqlDatabase::removeDatabase("other-program");
    EXPECT_EQ(Stored()[4].Shot(), 50);
}

TEST_F(ScoreEditTest, OkPrintsTheFormsTheOptionsAskForOnACompleteCard) {
    Put({"A", "NB", 0, 10, 10});
    TScoreFormulierOptions& o = match->Print().ScoreFormulier();
    o.SetAutoPrintShooter(true);
    o.SetShowShotGraphic(false);
    QList<scorecard::TPrintJob> printed;
    QString licence;
    // The hook takes the place of real printing and only notes each job. It refers to local
    // variables of this test, and TearDown clears it.
    TPersScoreEditForm::SetScoreFormPrintForTests(
        [&](const scorecard::TPrintJob& job, const QString& lic, const QString&) {
            printed << job;
            licence = lic;
        });
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(Run([&](TPersScoreEditForm& f) { Type(f, QString("9").repeated(10)); }));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].Form, scorecard::TPrintJob::Kind::Personal);
    EXPECT_TRUE(printed[0].Normal);
    EXPECT_EQ(licence.trimmed(), kLic);
}

TEST_F(ScoreEditTest, OkPrintsThePersonalAndTeamFormsOfATeamMember) {
    // The team form needs a scored team, so the mates' cards are in place before the shooter's own
    // card completes it.
    PutTeamWithMatesScored();
    // each form is a job of its own: one form asked for at a time
    TScoreFormulierOptions& o = match->Print().ScoreFormulier();
    o.SetAutoPrintShooter(true);
    TCanvasRecording recording;
    Printer().SetRecording(&recording);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(Run([&](TPersScoreEditForm& f) { Type(f, QString("9").repeated(10)); }));
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_TRUE(recording.pages[0].Texts().join(' ').contains("Jansen"));
    EXPECT_FALSE(recording.pages[0].Texts().join(' ').contains("Handtekening teamleider"));

    o.SetAutoPrintShooter(false);
    o.SetAutoPrintTeam(true);
    // The pages of the first form are dropped, so the count of one below is about the team form
    // alone.
    recording.pages.clear();
    // the full card opens on its first shot; Enter stores it again
    EXPECT_TRUE(Run([&](TPersScoreEditForm& f) {
        QTest::keyClick(&FindControl<QTableWidget>(f, "SGScores"), Qt::Key_Return);
    }));
    // The recording is a local variable while the printer is shared by the whole program, so the
    // printer has to let go of it before the test ends.
    Printer().SetRecording(nullptr);
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_TRUE(recording.pages[0].Texts().join(' ').contains("Handtekening teamleider"));
}

TEST_F(ScoreEditTest, WithoutAPrinterTheFormsOfOneCardAreToldInOneNotice) {
    PutTeamWithMatesScored();
    TScoreFormulierOptions& o = match->Print().ScoreFormulier();
    o.SetAutoPrintShooter(true);
    o.SetAutoPrintTeam(true);
    InstalledPrinters none({});
    const QString exportDir = dir.File("Export");
    // The provider refers to the local folder name, so it is taken away again below, before that
    // name goes out of scope.
    Printer().SetExportFolderProvider([&] { return exportDir; });
    dialogs.QueueAnswer(ModalResult::Yes); // store the card
    dialogs.QueueAnswer(ModalResult::OK);  // where the forms went
    EXPECT_TRUE(Run([&](TPersScoreEditForm& f) { Type(f, QString("9").repeated(10)); }));
    Printer().SetExportFolderProvider({});
    const QStringList files = QDir(exportDir).entryList(QDir::Files, QDir::Name);
    // Both forms are written as files, one each for the personal and the team form, yet the user
    // gets a single notice for the two.
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    // one notice after the question, naming the folder and both files
    ASSERT_EQ(dialogs.MessageCount(), 2);
    const QString told = dialogs.Messages().back().text;
    EXPECT_TRUE(told.contains("De 2 afdrukken zijn bewaard in de map")) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(QDir(exportDir).absolutePath())));
    for (const QString& file : files) EXPECT_TRUE(told.contains(file)) << file.toStdString();
}

// ------------------------------------------------------------ the card reader

class ScoreEditReaderTest : public WithConnectedReader<ScoreEditTest> {
protected:
    // A shot line of the machine: number, value, fine measure, x, y (mm/100 / 2.5 units).
    void Shot(int nr, const char* value, const char* x, const char* y) {
        sim->SendLine(QByteArray::number(nr) + ";" + value + ";100;" + x + ";" + y + ";");
    }
};

TEST_F(ScoreEditReaderTest, ShotsFromTheReaderFillTheCardAndShowOnTheTargetWindow) {
    Put({"T", "NB", 0, 10, 10});
    dialogs.QueueAnswer(ModalResult::Yes);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // the reader was asked for the air-rifle target, a card of 10, in tenths
        EXPECT_TRUE(sim->WaitForReceived("1112")) << sim->Received().toStdString();
        const char* values[] = {"10.4", "9.8", "8.7", "10.9", "7.3", "9.9", "10.0", "9.1", "8.8"};
        // a group of hits around the centre, as the machine measures them
        const char* xs[] = {"0.20", "-0.90", "1.60", "0.00", "-2.40", "0.70", "-0.30", "1.10", "-1.50"};
        const char* ys[] = {"-0.40", "0.80", "1.20", "0.10", "-1.80", "-0.60", "0.30", "-1.10", "1.90"};
        for (int i = 0; i < 9; ++i) Shot(i + 1, values[i], xs[i], ys[i]);
        // The shots travel through the pseudo-terminal and arrive only while events are handled,
        // so the test waits for the ninth cell, the last one sent, before it reads the others.
        ASSERT_TRUE(PumpUntil([&] { return Cell(f, 1, 9) == "8,8"; }, 5000));
        EXPECT_EQ(Cell(f, 1, 1), "10,4");
        EXPECT_EQ(Cell(f, 1, 5), "7,3");
        // The nine values add up to 84,9.
        EXPECT_EQ(Label(f, "STTotT1"), "84,9 ");
        EXPECT_NE(f.Shots()[0].XOffset(), TShotItem::NoOffset);
        TTargetLayout& target = f.TargetLayout();
        EXPECT_EQ(target.LastShot(), 9);
        EXPECT_EQ(target.Placing().CurrentTarget()->TargetName(), "LUCHTGEWEER 10M");
        // the target window comes up with its button and shows the hits
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnSchotBeeld"), Qt::LeftButton);
        EXPECT_TRUE(target.Form()->isVisible());
        const QImage image = target.Form()->grab().toImage();
        // Pixels of pure green are counted as a sign that hits were drawn; one is enough, since
        // the exact drawing is not the point here.
        int lime = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lime += image.pixelColor(x, y) == QColor(0, 255, 0);
        EXPECT_GT(lime, 0);
        if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) {
            const QString out = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
            f.grab().save(out + "/scorecard.png");
            image.save(out + "/schotbeeld.png");
        }
        // a typed value takes the reader's position away
        FindControl<QTableWidget>(f, "SGScores").setCurrentCell(0, 2);
        Type(f, "9");
        EXPECT_EQ(f.Shots()[1].XOffset(), TShotItem::NoOffset);
        EXPECT_EQ(f.Shots()[0].XOffset() == TShotItem::NoOffset, false);
        // A shot from the reader goes into the current cell, so the cursor is put back on shot 10
        // before the last shot is sent. The script ends there, and the shot arrives while the card
        // is still open.
        FindControl<QTableWidget>(f, "SGScores").setCurrentCell(0, 10);
        // the last shot asks the question; Yes stores and closes
        Shot(10, "9.5", "0.50", "0.50");
    });
    EXPECT_TRUE(ok);
    const TPscShots shots = Stored();
    EXPECT_EQ(shots[0].Shot(), 104);
    // The 9 typed over 9,8 got no digit for its tenth and is stored as 9,0.
    EXPECT_EQ(shots[1].Shot(), 90);
    EXPECT_EQ(shots[9].Shot(), 95);
    EXPECT_NE(shots[9].XOffset(), TShotItem::NoOffset);
    // closed: no shot reaches the card any more
    EXPECT_FALSE(ProgramTargetReader().OnRecieveSchot());
}

TEST_F(ScoreEditReaderTest, TheReaderIsAskedForTheShotsToGoAndHerinitializerenForTheWholeCard) {
    Put({"A", "NB", 0, 10, 10});
    // Four of the ten shots are stored, which leaves six to go when the card opens.
    StoreCard(90, 4);
    const bool ok = Run([&](TPersScoreEditForm& f) {
        // air rifle, 6 shots to go (a count the machine has no key for: 0), whole rings
        EXPECT_TRUE(sim->WaitForReceived("1101")) << sim->Received().toStdString();
        // What the reader received at opening is thrown away, so the next check can be met only by
        // the command that the button sends.
        sim->ClearReceived();
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnInitialize"), Qt::LeftButton);
        EXPECT_TRUE(sim->WaitForReceived("1111")) << sim->Received().toStdString();
        f.reject();
    });
    EXPECT_FALSE(ok);
}

TEST_F(ScoreEditReaderTest, OneShotStoresEachShotAndCloses) {
    Put({});
    // Three shots are stored beforehand, so the cursor waits on shot 4 and the one shot from the
    // reader must land there.
    StoreCard(90, 3);
    const bool ok = Run(
        [&](TPersScoreEditForm& f) {
            EXPECT_EQ(f.CurrentCell(), (scorecard::TScoreCardLayout::TCell{1, 4}));
            // The script does not close the card: in one-shot mode the card stores the shot and
            // closes by itself, without asking.
            Shot(4, "10.4", "0", "0");
        },
        true);
    EXPECT_TRUE(ok);
    // The card counts whole rings, so the 10,4 is stored as 100, and the shot after it stays
    // empty.
    EXPECT_EQ(Stored()[3].Shot(), 100);   // whole rings
    EXPECT_EQ(Stored()[4].Shot(), -1);
    EXPECT_FALSE(ProgramTargetReader().OnRecieveSchot());
}

} // namespace
