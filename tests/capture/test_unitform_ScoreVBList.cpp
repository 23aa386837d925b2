// The fixed-lane card list and the card window driven as a user drives them,
// on a temporary match: extra cards added up to the maximum (cut cards
// counted), changed and deleted, with TotVB checked after every step; the
// guards on cut cards; typing in whole rings and in tenths; an empty new
// card that stores nothing; shots from a card reader at the far end of a
// pseudo-terminal; and the main window's F6 and print commands.
#include "capture/unitform_ScoreVBList.h"

#include "capture/unit_CaptureCommands.h"
#include "capture/unit_VBCardRules.h"
#include "capture/unitform_ScoreVBEdit.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Shots.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbTable.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/capture/ConnectedReader.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using gui_test::FindControl;
using gui_test::ModalScript;
using gui_test::WhenModal;

const QString kLic = "4711";

QString Cell(QWidget& f, const char* grid, int row, int col) {
    const QTableWidgetItem* item = FindControl<QTableWidget>(f, grid).item(row, col);
    return item ? item->text() : QString();
}
QString Label(QWidget& f, const char* name) { return FindControl<QLabel>(f, name).text(); }
void Type(TVBEditForm& f, const QString& keys) {
    auto& grid = FindControl<QTableWidget>(f, "SGScores");
    for (QChar k : keys) {
        if (k == QLatin1Char('\b')) QTest::keyClick(&grid, Qt::Key_Backspace);
        else QTest::keyClick(&grid, k.toLatin1());
    }
}
// A key on the list as the user gives it: to its grid in its active window.
void Key(TVBListForm& f, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    auto& grid = FindControl<QTableWidget>(f, "SGVasteBanen");
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key(key), mods);
}
void SelectRow(TVBListForm& f, int row) {
    auto& grid = FindControl<QTableWidget>(f, "SGVasteBanen");
    grid.setFocus();
    grid.setCurrentCell(row, 0);
    grid.selectRow(row);
}

class VBCardsTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        d->SetSchijftype(1);
        AddClasses(d);
        match->VB().SetVBSchoten(10);
        match->VB().SetVBMaximumAantal(6);
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
        StartSchutter();
    }
    void TearDown() override {
        ProgramTargetReader().Disconnect();
        ProgramTargetReader().SetOnRecieveSchot({});
        Printer().SetRecording(nullptr);
        TemporaryMatchTest::TearDown();
    }

    // The shooter in class klVB with `cut` cards cut from a series card of
    // 40 shots of 9 (each cut card 90).
    void Put(const QString& klVB, int cut, const QString& lic = kLic) {
        TShooterFields x;
        x.lic = lic;
        x.discipline = "LG";
        x.klVB = klVB;
        x.vbPers = cut;
        x.schotPers = 40;
        x.schotKorps = 40;
        StoreShooter(x);
        if (cut > 0) {
            ASSERT_TRUE(ShootThroughEngine(*s, kLic, "LG", SeriesCard(90, 40)));
        }
        s->Clear();
    }
    // The stored series of the shooter's TotVB row, from high to low;
    // nullopt when there is no row.
    std::optional<QList<double>> TotVB() {
        if (!Value("SELECT COUNT(*) FROM \"TotVB\" WHERE \"LicNr\" = :l", {{"l", TNaw::KeyForm(kLic)}}).toInt())
            return std::nullopt;
        QList<double> series;
        for (int i = 1; i <= 10; ++i) {
            const double v = Value(QString("SELECT \"Serie%1\" FROM \"TotVB\" WHERE \"LicNr\" = :l").arg(i),
                                   {{"l", TNaw::KeyForm(kLic)}})
                                 .toDouble();
            if (v >= 0) series << v;
        }
        std::sort(series.begin(), series.end(), std::greater<>());
        return series;
    }
    std::vector<vbcard::TVBCard> Cards(bool extraOnly = false) {
        return vbcard::ReadCards(s->Nvb(), kLic, "LG", extraOnly);
    }
    bool RunList(std::function<void(TVBListForm&)> act, const QString& lic = kLic) {
        ModalScript<TVBListForm> script(std::move(act));
        return ShowVBList(lic, "LG");
    }
    // Opens the card window from the list by `open`, then types `keys`.
    void OnCard(std::function<void(TVBEditForm&)> act) { WhenModal<TVBEditForm>(std::move(act)); }
};

// ------------------------------------------------------------ the list

TEST_F(VBCardsTest, ExtraCardsAddedChangedAndDeletedUpToTheMaximumWithTotVBAfterEachStep) {
    Put("A", 4);
    ASSERT_EQ(TotVB(), (QList<double>{90, 90, 90, 90}));
    const bool ok = RunList([&](TVBListForm& f) {
        EXPECT_EQ(f.windowTitle(), "Bewerk vaste baan scores schutter");
        EXPECT_EQ(Label(f, "STLicentie"), kLic);
        EXPECT_EQ(Label(f, "STNaam"), "Jansen, Jan");
        auto& grid = FindControl<QTableWidget>(f, "SGVasteBanen");
        ASSERT_EQ(grid.rowCount(), 4);
        EXPECT_EQ(grid.horizontalHeaderItem(16)->text(), "Totaal");
        EXPECT_EQ(grid.horizontalHeaderItem(17)->text(), "Extra");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 0, 0), "1");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 0, 1), "9");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 0, 11), "");   // a card of 10
        EXPECT_EQ(Cell(f, "SGVasteBanen", 0, 16), "90");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 0, 17), "Nee");

        // Ins: a new card, typed and stored on the question at its last cell
        dialogs.QueueAnswer(ModalResult::Yes);
        OnCard([](TVBEditForm& e) {
            EXPECT_EQ(e.windowTitle(), "Bewerken resultaten schutter - vaste baan");
            EXPECT_EQ(FindControl<QTableWidget>(e, "SGScores").columnCount(), 10);
            Type(e, "-999999999");
        });
        Key(f, Qt::Key_Insert);
        ASSERT_EQ(grid.rowCount(), 5);
        EXPECT_EQ(Cell(f, "SGVasteBanen", 4, 0), "5");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 4, 1), "10");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 4, 16), "91");
        EXPECT_EQ(Cell(f, "SGVasteBanen", 4, 17), "Ja");
        EXPECT_EQ(TotVB(), (QList<double>{91, 90, 90, 90, 90}));

        // the toolbar's button: a second one, stored with OK
        OnCard([](TVBEditForm& e) {
            Type(e, "88888");
            QTest::mouseClick(&FindControl<QPushButton>(e, "btnOk"), Qt::LeftButton);
        });
        QTest::mouseClick(&FindControl<QToolButton>(f, "SBNew"), Qt::LeftButton);
        ASSERT_EQ(grid.rowCount(), 6);
        EXPECT_EQ(TotVB(), (QList<double>{91, 90, 90, 90, 90, 40}));

        // six cards, four of them cut: the maximum is reached
        dialogs.QueueAnswer(ModalResult::OK);
        Key(f, Qt::Key_Insert);
        ASSERT_EQ(dialogs.Texts().back(), "Het maximum in te voeren aantal (6) is bereikt.");
        EXPECT_EQ(dialogs.Messages().back().caption, "Waarschuwing !");

        // a cut card is neither changed nor deleted here
        SelectRow(f, 1);
        dialogs.QueueAnswer(ModalResult::OK);
        const QPoint cell = grid.visualItemRect(grid.item(1, 3)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
        EXPECT_EQ(dialogs.Texts().back(), " Kan geen Persoonlijke vaste banen bewerken");
        SelectRow(f, 1);
        dialogs.QueueAnswer(ModalResult::OK);
        Key(f, Qt::Key_Delete);
        EXPECT_EQ(dialogs.Texts().back(), " Kan geen Persoonlijke vaste banen verwijderen");

        // the extra card of 40 changed: its first shot becomes 10
        SelectRow(f, 5);
        if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR"))
            f.grab().save(qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/vblist.png");
        OnCard([](TVBEditForm& e) {
            if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR"))
                e.grab().save(qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/vbedit.png");
            EXPECT_EQ(Label(e, "STVBTotal"), "40 ");
            Type(e, "-");
            EXPECT_EQ(Label(e, "STVBTotal"), "42 ");
            QTest::mouseClick(&FindControl<QPushButton>(e, "btnOk"), Qt::LeftButton);
        });
        f.findChild<QAction*>("ActWijzigen")->trigger();
        EXPECT_EQ(Cell(f, "SGVasteBanen", 5, 16), "42");
        EXPECT_EQ(TotVB(), (QList<double>{91, 90, 90, 90, 90, 42}));

        // the first extra card deleted after the question
        SelectRow(f, 4);
        dialogs.QueueAnswer(ModalResult::Yes);
        Key(f, Qt::Key_Delete);
        EXPECT_EQ(dialogs.Texts().back(), " Vaste Baan verwijderen ?");
        EXPECT_EQ(dialogs.Messages().back().caption, "Vraag ");
        ASSERT_EQ(grid.rowCount(), 5);
        EXPECT_EQ(TotVB(), (QList<double>{90, 90, 90, 90, 42}));
        // No keeps the card
        SelectRow(f, 4);
        dialogs.QueueAnswer(ModalResult::No);
        Key(f, Qt::Key_Delete);
        EXPECT_EQ(grid.rowCount(), 5);
        // Ctrl+P prints the form of the extra card left
        TCanvasRecording recording;
        Printer().SetRecording(&recording);
        Key(f, Qt::Key_P, Qt::ControlModifier);
        Printer().SetRecording(nullptr);
        ASSERT_EQ(recording.PageCount(), 1);
        EXPECT_TRUE(recording.pages[0].Texts().contains("VASTE BAAN FORMULIER"));
        EXPECT_TRUE(recording.pages[0].Texts().contains("42"));
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnOk"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    const auto extra = Cards(true);
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].Nummer, 6);
    EXPECT_EQ(extra[0].Shots[0].Shot(), 100);
}

TEST_F(VBCardsTest, DeletingTheOnlyCardDeletesTheTotVBRowAndEscClosesTheList) {
    Put("A", 0);
    ASSERT_TRUE(s->Naw().Load(kLic, "LG"));
    TNvbShots shots;
    for (int k = 0; k < 10; ++k) shots[size_t(k)].SetShot(95);
    s->StoreNvbCard(shots, 0, true);
    ASSERT_EQ(TotVB(), (QList<double>{90}));
    const bool ok = RunList([&](TVBListForm& f) {
        ASSERT_EQ(FindControl<QTableWidget>(f, "SGVasteBanen").rowCount(), 1);
        SelectRow(f, 0);
        dialogs.QueueAnswer(ModalResult::Yes);
        Key(f, Qt::Key_Delete);
        EXPECT_EQ(FindControl<QTableWidget>(f, "SGVasteBanen").rowCount(), 0);
        EXPECT_FALSE(TotVB().has_value());
        Key(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
}

// OK on a new card left wholly empty stores nothing: such a card would count
// in the shooter's fixed-lane totals as a card of 0.
TEST_F(VBCardsTest, AnEmptyNewCardStoresNothing) {
    Put("A", 0);
    const bool ok = RunList([&](TVBListForm& f) {
        OnCard([](TVBEditForm& e) { QTest::mouseClick(&FindControl<QPushButton>(e, "btnOk"), Qt::LeftButton); });
        Key(f, Qt::Key_Insert);
        EXPECT_EQ(FindControl<QTableWidget>(f, "SGVasteBanen").rowCount(), 0);
        // a card with one value is stored
        OnCard([](TVBEditForm& e) {
            Type(e, "7");
            QTest::mouseClick(&FindControl<QPushButton>(e, "btnOk"), Qt::LeftButton);
        });
        Key(f, Qt::Key_Insert);
        EXPECT_EQ(FindControl<QTableWidget>(f, "SGVasteBanen").rowCount(), 1);
        f.reject();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(TotVB(), (QList<double>{7}));
}

TEST_F(VBCardsTest, CancelStoresNothingAndAShooterWithoutFixedLaneClassIsWarned) {
    Put("NB", 0, "4712");
    const bool ok = RunList(
        [&](TVBListForm& f) {
            dialogs.QueueAnswer(ModalResult::OK);
            Key(f, Qt::Key_Insert);
            EXPECT_EQ(dialogs.Texts().back(), " Er is geen klasse ingevuld. \n\r Vul deze eerst in. ");
            f.reject();
        },
        "4712");
    EXPECT_FALSE(ok);
    Put("A", 0);
    RunList([&](TVBListForm& f) {
        OnCard([](TVBEditForm& e) {
            Type(e, "999");
            QTest::mouseClick(&FindControl<QPushButton>(e, "btnCancel"), Qt::LeftButton);
        });
        Key(f, Qt::Key_Insert);
        f.reject();
    });
    EXPECT_TRUE(Cards().empty());
}

// ------------------------------------------------------------ the card

TEST_F(VBCardsTest, CardsOf15TypedInTenthsWrapRoundAndAskOnce) {
    match->VB().SetVBSchoten(15);
    Put("T", 0);
    ASSERT_TRUE(s->Naw().Load(kLic, "LG"));
    dialogs.QueueAnswer(ModalResult::No);
    ModalScript<TVBEditForm> script([&](TVBEditForm& e) {
        EXPECT_EQ(FindControl<QTableWidget>(e, "SGScores").columnCount(), 15);
        EXPECT_EQ(FindControl<QTableWidget>(e, "SGScores").horizontalHeaderItem(14)->text(), "15");
        auto& tenths = FindControl<QCheckBox>(e, "CBEditTienden");
        EXPECT_TRUE(tenths.isEnabled());
        EXPECT_TRUE(tenths.isChecked());
        // typed in tenths: a value is complete after its tenths digit
        Type(e, "9,5");
        EXPECT_EQ(e.CurrentColumn(), 2);
        Type(e, "-4");
        EXPECT_EQ(Label(e, "STVBTotal"), "19,9 ");
        // whole rings on a tenths card
        gui_test::Click(tenths);
        Type(e, QString("-").repeated(13));
        // the last cell asked the question (No) and went back to the first
        EXPECT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(e.CurrentColumn(), 1);
        EXPECT_EQ(Label(e, "STVBTotal"), "149,9 ");
        EXPECT_EQ(FindControl<QLabel>(e, "STVBTotal").palette().color(QPalette::WindowText), QColor(Qt::blue));
        // once per showing
        Type(e, QString("9").repeated(15));
        EXPECT_EQ(dialogs.MessageCount(), 1);
        QTest::mouseClick(&FindControl<QPushButton>(e, "btnOk"), Qt::LeftButton);
    });
    EXPECT_TRUE(ShowVBEdit(true, 0));
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Schoten, 15);
    EXPECT_DOUBLE_EQ(cards[0].Totaal, 135);
    EXPECT_TRUE(cards[0].OpTiende);
}

// ------------------------------------------------------------ the card reader

class VBCardsReaderTest : public WithConnectedReader<VBCardsTest> {
protected:
    void Shot(int nr, const char* value) { sim->SendLine(QByteArray::number(nr) + ";" + value + ";100;0.50;-0.40;"); }
};

// On a whole-ring class a reader shot keeps its tenths: 9.7 is stored as
// 97, shows as "9,7" and counts 9 in the card total.
TEST_F(VBCardsReaderTest, ReaderShotsKeepTheirTenthsOnAWholeRingCard) {
    Put("A", 0);
    ASSERT_TRUE(s->Naw().Load(kLic, "LG"));
    dialogs.QueueAnswer(ModalResult::Yes);
    ModalScript<TVBEditForm> script([&](TVBEditForm& e) {
        // air rifle, a card of 10, whole rings
        EXPECT_TRUE(sim->WaitForReceived("1111")) << sim->Received().toStdString();
        Shot(1, "9.7");
        ASSERT_TRUE(PumpUntil([&] { return Cell(e, "SGScores", 0, 0) == "9,7"; }, 5000));
        EXPECT_EQ(Label(e, "STVBTotal"), "9 ");
        EXPECT_EQ(e.CurrentColumn(), 2);
        for (int k = 2; k <= 10; ++k) Shot(k, "10.2");
    });
    EXPECT_TRUE(ShowVBEdit(true, 0));
    EXPECT_EQ(dialogs.Texts(), QStringList{" Schutter gegevens opslaan ?"});
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Shots[0].Shot(), 97);
    EXPECT_NE(cards[0].Shots[0].XOffset(), TShotItem::NoOffset);
    EXPECT_DOUBLE_EQ(cards[0].Totaal, 9 + 9 * 10);
    EXPECT_FALSE(ProgramTargetReader().OnRecieveSchot());
}

TEST_F(VBCardsReaderTest, CardsOf15AskTheReaderFor20Shots) {
    match->VB().SetVBSchoten(15);
    Put("T", 0);
    ASSERT_TRUE(s->Naw().Load(kLic, "LG"));
    ModalScript<TVBEditForm> script([&](TVBEditForm& e) {
        EXPECT_TRUE(sim->WaitForReceived("1122")) << sim->Received().toStdString();
        sim->ClearReceived();
        QTest::mouseClick(&FindControl<QPushButton>(e, "btnInitialize"), Qt::LeftButton);
        EXPECT_TRUE(sim->WaitForReceived("1122")) << sim->Received().toStdString();
        e.reject();
    });
    EXPECT_FALSE(ShowVBEdit(true, 0));
}

// ------------------------------------------------------------ the main window's commands

TEST_F(VBCardsTest, F6OpensTheListOfTheCurrentShooter) {
    Put("A", 2);
    TTestCommandFrame frame;
    RegisterCaptureCommands(frame.Commands(), frame);
    frame.row = {{"LicNr", TNaw::KeyForm(kLic)}, {"Discipline", "LG"}};
    bool shown = false;
    ModalScript<TVBListForm> script([&](TVBListForm& f) {
        shown = true;
        EXPECT_EQ(FindControl<QTableWidget>(f, "SGVasteBanen").rowCount(), 2);
        f.accept();
    });
    frame.Execute("ExtraFixedLane");
    EXPECT_TRUE(shown);
    EXPECT_EQ(frame.events, (QStringList{"save", "restore"}));
}

} // namespace
