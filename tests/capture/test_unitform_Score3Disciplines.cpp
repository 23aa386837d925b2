// The combined card driven as a user drives it, on a temporary match with a
// three-position discipline: three component cards typed by keys, the
// position moving on to the next component, the live totals, OK storing
// the three cards and the combined rows as the scoring engine computes
// them and asking for the three-position forms; the reader configured for
// the next component only after its pause, with shots that arrive during
// the pause in the next component; the messages that keep the card closed;
// and F5 and the score-form commands on a combined discipline.
#include "capture/unitform_Score3Disciplines.h"

#include "capture/unit_CaptureCommands.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "capture/unitform_QXShootingTargetLayout.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/store/unit_Naw.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/capture/ConnectedReader.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/core/CombinedMatch.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using gui_test::FindControl;
using gui_test::ModalScript;
using combined_test::kComponentCodes;

const QString kLic = "4711";

QString Label(QWidget& f, const QString& name) { return FindControl<QLabel>(f, name.toLatin1().constData()).text(); }
QTableWidget& Grid(QWidget& f, int k) {
    return FindControl<QTableWidget>(f, QStringLiteral("SGScoresDiscipline%1").arg(k).toLatin1().constData());
}
void Type(TfrmScoreDisciplines& f, const QString& keys) {
    for (QChar k : keys) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = &Grid(f, 1);
        if (k == QLatin1Char('\b')) QTest::keyClick(target, Qt::Key_Backspace);
        else QTest::keyClick(target, k.toLatin1());
    }
}

class CombinedCardTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        combined_test::AddDisciplines(*match, [this](TKlassenList* d) { AddClasses(d); });
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
        StartSchutter();
        TfrmScoreDisciplines::SetPauseForTests(150);
        TfrmScoreDisciplines::SetPrintForTests([this](const scorecard::TPrintJob& job, const QString& lic,
                                                      const QString& disc, const TfrmScoreDisciplines& card) {
            prints.push_back(job);
            EXPECT_EQ(lic.trimmed(), kLic);
            EXPECT_EQ(disc, "Z3");
            printedFirstShot = card.Shots(1)[0].Shot();
        });
    }
    void TearDown() override {
        TfrmScoreDisciplines::SetPauseForTests(-1);
        TfrmScoreDisciplines::SetPrintForTests({});
        ProgramTargetReader().Disconnect();
        ProgramTargetReader().SetOnRecieveSchot({});
        TemporaryMatchTest::TearDown();
    }
    void Put(int shots, const QString& klPers = "A", bool componentRows = true) {
        TShooterFields x;
        x.lic = kLic;
        x.klPers = klPers;
        combined_test::PutShooter(x, shots, componentRows);
    }
    bool Run(std::function<void(TfrmScoreDisciplines&)> act) {
        ModalScript<TfrmScoreDisciplines> script(std::move(act));
        return ShowScoreDisciplines(kLic, "Z3", false);
    }
    TPscShots Card(const char* code) {
        TPscShots shots;
        EXPECT_TRUE(s->GetPscShots(shots, kLic, code)) << code;
        return shots;
    }
    QVariant TotPers() {
        return Value("SELECT \"Totaal\" FROM \"TotPers\" WHERE \"LicNr\" = :l AND \"Discipline\" = 'Z3'",
                     {{"l", TNaw::KeyForm(kLic)}});
    }
    std::vector<scorecard::TPrintJob> prints;
    int printedFirstShot = 0;
};

TEST_F(CombinedCardTest, ThreeCardsTypedByKeysAreStoredWithTheCombinedTotals) {
    Put(20);
    match->Print().ScoreFormulier().SetAutoPrintShooter(true);
    match->Print().ScoreFormulier().SetAutoPrintTeam(true);
    dialogs.QueueAnswer(ModalResult::Yes);   // "Klaar met invoer ..."
    const bool ok = Run([&](TfrmScoreDisciplines& f) {
        EXPECT_EQ(f.windowTitle(), "Invoeren score gecombineerde discipline");
        EXPECT_EQ(Label(f, "stDisciplineCombined"), "Drie houdingen");
        EXPECT_EQ(Label(f, "STDiscipline2"), "Geweer staand");
        EXPECT_TRUE(Grid(f, 1).horizontalHeader()->isVisible());
        EXPECT_FALSE(Grid(f, 2).horizontalHeader()->isVisible());
        EXPECT_EQ(Grid(f, 1).horizontalHeaderItem(1)->text(), "   1");
        EXPECT_EQ(Grid(f, 3).item(1, 0)->text(), "11..20");
        EXPECT_EQ(Grid(f, 1).rowCount(), 2);
        EXPECT_FALSE(FindControl<QLabel>(f, "STD1Tot3").isVisible());
        EXPECT_FALSE(FindControl<QCheckBox>(f, "CBEditTienden").isEnabled());   // whole rings
        // the current cell light yellow, the focused grid white, the others grey
        EXPECT_EQ(f.CellColor(1, 1, 1), QColor(255, 255, 207));
        EXPECT_EQ(f.CellColor(1, 1, 2), QColor(Qt::white));
        EXPECT_EQ(f.CellColor(2, 1, 1), QColor(224, 224, 224));

        Type(f, QString("9").repeated(19));
        EXPECT_EQ(f.Position(), 20);
        Type(f, "9");
        // past the first card: the first shot of the second
        EXPECT_EQ(f.Position(), 61);
        EXPECT_EQ(QApplication::focusWidget(), &Grid(f, 2));
        EXPECT_EQ(f.CellColor(2, 1, 1), QColor(255, 255, 207));
        EXPECT_EQ(f.CellColor(1, 1, 2), QColor(224, 224, 224));
        EXPECT_EQ(Label(f, "STD1Tot2"), "90 ");
        EXPECT_EQ(Label(f, "STD1TotaalPers"), "180 ");
        Type(f, QString("8").repeated(20));
        EXPECT_EQ(f.Position(), 121);
        Type(f, QString("-").repeated(19));
        EXPECT_EQ(Label(f, "stTotaalPers"), QString::number(180 + 160 + 190) + " ");
        if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR"))
            f.grab().save(qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/combined-card.png");
        // the last shot asks the question; Yes stores
        Type(f, "-");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Klaar met invoer en schutter gegevens opslaan ?"});
    EXPECT_EQ(Card("ZL")[19].Shot(), 90);
    EXPECT_EQ(Card("ZS")[0].Shot(), 80);
    EXPECT_EQ(Card("ZK")[19].Shot(), 100);
    EXPECT_LT(Card("ZK")[20].Shot(), 0);
    // the combined rows as the engine computes them from the three cards
    TCombinedDisciplinesTotals::TComponentShots c1, c2, c3;
    ASSERT_TRUE(s->LoadCombinedShots(kLic, "Z3", c1, c2, c3));
    TCombinedDisciplinesTotals expected;
    expected.Calculate(60, c1, c2, c3);
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), expected.Totaal());
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), 180 + 160 + 200);
    using K = scorecard::TPrintJob::Kind;
    EXPECT_EQ(prints, (std::vector<scorecard::TPrintJob>{{K::Personal, false}, {K::Team, false}}));
    EXPECT_EQ(printedFirstShot, 90);
}

TEST_F(CombinedCardTest, ACellChosenByHandMovesThePositionAndCancelStoresNothing) {
    Put(10);
    const bool ok = Run([&](TfrmScoreDisciplines& f) {
        EXPECT_EQ(Grid(f, 2).rowCount(), 1);
        // clicking a cell of the third card
        QTableWidget& third = Grid(f, 3);
        QTest::mouseClick(third.viewport(), Qt::LeftButton, {}, third.visualItemRect(third.item(0, 4)).center());
        EXPECT_EQ(f.Position(), 124);
        Type(f, "7");
        EXPECT_EQ(f.Position(), 125);
        EXPECT_EQ(Label(f, "STD3TotaalPers"), "7 ");
        EXPECT_EQ(Label(f, "stTotaalPers"), "7 ");
        QTest::mouseClick(&FindControl<QPushButton>(f, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    TPscShots shots;
    EXPECT_FALSE(s->GetPscShots(shots, kLic, "ZK"));
}

TEST_F(CombinedCardTest, TenthsTypingOnlyOnAComponentInTenths) {
    Put(10);
    // the standing component counts in tenths for this shooter
    s->Naw().Clear();
    ASSERT_TRUE(s->Naw().Load(kLic, "ZS"));
    s->Naw().SetKlPers("T");
    s->Naw().SaveToTable(QString(), QString(), true);
    s->Clear();
    const bool ok = Run([&](TfrmScoreDisciplines& f) {
        auto& tenths = FindControl<QCheckBox>(f, "CBEditTienden");
        EXPECT_FALSE(tenths.isEnabled());
        Type(f, QString("9").repeated(10));
        EXPECT_EQ(f.Position(), 61);
        EXPECT_TRUE(tenths.isEnabled());
        Type(f, "9,5");
        EXPECT_EQ(Grid(f, 2).item(0, 1)->text(), "9,5");
        EXPECT_EQ(Label(f, "STD2TotaalPersT"), "9,5 ");
        f.reject();
    });
    EXPECT_FALSE(ok);
}

TEST_F(CombinedCardTest, MessagesThatKeepTheCardClosed) {
    // no such shooter
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(ShowScoreDisciplines("999", "Z3", false));
    EXPECT_EQ(dialogs.Texts().back(), "Licentie '999' met discipline 'Z3' bestaat niet !");
    EXPECT_EQ(dialogs.Messages().back().caption, "Fout");
    // no class at all
    Put(10, "NB");
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(ShowScoreDisciplines(kLic, "Z3", false));
    EXPECT_EQ(dialogs.Texts().back(), " Er is geen klasse ingevuld. \n\r Vul deze eerst in. ");
    EXPECT_EQ(dialogs.Messages().back().caption, "Waarschuwing");
    // a component the match lacks
    Put(10);
    match->Klassen().DisciplineByCode("Z3")->SetDisciplineNr2("XX");
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(ShowScoreDisciplines(kLic, "Z3", false));
    EXPECT_EQ(dialogs.Texts().back(), "Onjuiste disciplines toegekend");
    EXPECT_EQ(dialogs.MessageCount(), 3);
}

// A component without a row of the shooter still gets its card, stored
// under the licence; the combined rows follow.
TEST_F(CombinedCardTest, AComponentWithoutARowIsStoredAllTheSame) {
    Put(10, "A", false);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(Run([&](TfrmScoreDisciplines& f) {
        EXPECT_FALSE(FindControl<QCheckBox>(f, "cbDiscipline1Afdrukken").isEnabled());
        Type(f, QString("9").repeated(30));
    }));
    EXPECT_EQ(Card("ZL")[9].Shot(), 90);
    EXPECT_EQ(Card("ZK")[0].Shot(), 90);
    EXPECT_DOUBLE_EQ(TotPers().toDouble(), 270);
}

// ------------------------------------------------------------ the card reader

class CombinedCardReaderTest : public WithConnectedReader<CombinedCardTest> {
protected:
    void Shot(int nr, const char* value) { sim->SendLine(QByteArray::number(nr) + ";" + value + ";100;0.50;-0.40;"); }
};

TEST_F(CombinedCardReaderTest, TheLastShotOfACardMovesOnAndTheReaderIsConfiguredAfterThePause) {
    Put(10);
    // the standing component has a card of 20 of its own
    s->Naw().Clear();
    ASSERT_TRUE(s->Naw().Load(kLic, "ZS"));
    s->Naw().SetSchotPers(20);
    s->Naw().SaveToTable(QString(), QString(), true);
    s->Clear();
    const bool ok = Run([&](TfrmScoreDisciplines& f) {
        // air rifle, a card of 10, whole rings
        EXPECT_TRUE(sim->WaitForReceived("1111")) << sim->Received().toStdString();
        EXPECT_EQ(f.ConfiguredFor(), 1);
        sim->ClearReceived();
        for (int k = 1; k <= 9; ++k) Shot(k, "9.7");
        ASSERT_TRUE(PumpUntil([&] { return f.Position() == 10; }, 5000));
        Shot(10, "10.3");
        ASSERT_TRUE(PumpUntil([&] { return f.Position() == 61; }, 5000));
        // the pause runs: not yet configured for the second card
        EXPECT_TRUE(f.ConfigurePending());
        EXPECT_EQ(f.ConfiguredFor(), 1);
        // a shot in the pause lands in the second card
        Shot(11, "8.4");
        ASSERT_TRUE(PumpUntil([&] { return f.Position() == 62; }, 5000));
        EXPECT_EQ(f.Shots(2)[0].Shot(), 80);
        EXPECT_TRUE(sim->Received().isEmpty()) << sim->Received().toStdString();
        // after the pause: a card of 20
        ASSERT_TRUE(PumpUntil([&] { return !f.ConfigurePending(); }, 5000));
        EXPECT_EQ(f.ConfiguredFor(), 2);
        EXPECT_TRUE(sim->WaitForReceived("1121")) << sim->Received().toStdString();
        EXPECT_EQ(f.Shots(1)[0].Shot(), 90);
        EXPECT_NE(f.Shots(1)[9].XOffset(), TShotItem::NoOffset);
        EXPECT_EQ(f.TargetLayout().LastShot(), 1);
        f.reject();
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(ProgramTargetReader().OnRecieveSchot());
}

// ------------------------------------------------------------ the main window's commands

// The target window that was showing comes back by itself on the next card;
// a place stored beside a narrower card, or anywhere over this one, gives way
// to a place beside the card at its final size, card after card.
TEST_F(CombinedCardTest, TheTargetWindowThatComesBackByItselfStandsBesideTheCard) {
    Put(20);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TRegIniFile registry("Software\\Quenvix\\QXShooting");
    registry.WriteBool(QString(), "Showing", true);
    // in the middle of the screen, where a centred card lies
    const QRect stored(screen.center() - QPoint(100, 100), QSize(208, 228));
    registry.WriteInteger("Forms\\ShotLayoutForm", "Left", stored.left());
    registry.WriteInteger("Forms\\ShotLayoutForm", "Top", stored.top());
    registry.WriteInteger("Forms\\ShotLayoutForm", "Width", stored.width());
    registry.WriteInteger("Forms\\ShotLayoutForm", "Height", stored.height());
    for (int card = 1; card <= 2; ++card) {
        SCOPED_TRACE(card);
        Run([&](TfrmScoreDisciplines& f) {
            QApplication::processEvents();
            QWidget* target = f.TargetLayout().Form();
            ASSERT_TRUE(target->isVisible());
            const QRect card = f.frameGeometry();
            // right of the card at its final size, as far as the screen allows
            const QRect storedFrame(stored.topLeft(), target->frameGeometry().size());
            EXPECT_EQ(target->frameGeometry(), targetlayout::PlaceBeside(card, storedFrame, storedFrame.size(), screen))
                << "card " << card.left() << ".." << card.right() << ", target at " << target->frameGeometry().left();
            if (screen.width() >= card.width() + target->frameGeometry().width()) {
                EXPECT_FALSE(target->frameGeometry().intersects(card));
            }
            EXPECT_TRUE(screen.contains(target->frameGeometry()));
            EXPECT_TRUE(f.TargetLayout().Showing());
            f.reject();
        });
    }
}

TEST_F(CombinedCardTest, F5OpensTheCombinedCard) {
    Put(10);
    TTestCommandFrame frame;
    RegisterCaptureCommands(frame.Commands(), frame);
    frame.row = {{"LicNr", TNaw::KeyForm(kLic)}, {"Discipline", "Z3"}};
    bool shown = false;
    ModalScript<TfrmScoreDisciplines> script([&](TfrmScoreDisciplines& f) {
        shown = true;
        f.reject();
    });
    frame.Execute("ScoreEdit");
    EXPECT_TRUE(shown);
    EXPECT_EQ(frame.events, (QStringList{"pause", "save", "restore", "resume"}));
}

} // namespace
