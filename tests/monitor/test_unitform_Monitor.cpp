// The league monitor's windows driven as a user does: the display window on
// a match with a league (every pair once on the first page, the header's
// points, the next page by time and by Space, Esc), a league setting that is
// no number told once, and the launcher following the open match.
#include "monitor/unitform_Main.h"
#include "monitor/unitform_Monitor.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unitdm_basis.h"
#include "monitor/unit_Scorebord.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/LeagueMatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using gui_test::ModalScript;

class MonitorFormTest : public LeagueMatchTest {
protected:
    void SetUp() override {
        LeagueMatchTest::SetUp();
        const char* names[][2] = {{"Anna", "Bakker"}, {"Bert", "Claassen"}, {"Cor", "Dekker"}, {"Dirk", "Evers"}};
        for (int i = 0; i < 4; ++i) {
            Shooter(QString::number(i + 1), names[i][0], names[i][1]);
            StoreSeriesCard(QString::number(i + 1), "LG", SeriesCard(90 + i, 40));
        }
        TLigaSettings s = TLigaSettings::WindowDefaults();
        s.ShootersPerTeam = 2;
        s.Pair = {2, 1, 0};
        s.TeamADescription = "De Roos";
        s.TeamBDescription = "Willem Tell";
        s.TeamA = {TLigaPosition{"1", "LG", -10}, TLigaPosition{"3", "LG", -10}};
        s.TeamB = {TLigaPosition{"2", "LG", -10}, TLigaPosition{"4", "LG", -10}};
        SaveLigaSettings(*liga, s);
    }

    // The texts of the board's laid-out cells.
    static QStringList Texts(const TfrmMonitor& form) {
        QStringList texts;
        for (const TScorebordItem& item : form.Scorebord()->Items()) texts << item.Text;
        return texts;
    }
    // Lets the board tick until `done` holds (or about two seconds passed).
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(20);
        return done();
    }

};

TEST_F(MonitorFormTest, TheLeagueShowsEveryPairOnceAndStepsByTimeSpaceAndEsc) {
    bool shown = false;
    ModalScript<TfrmMonitor> monitor([&](TfrmMonitor& form) {
        EXPECT_EQ(form.windowTitle(), "Stelvane");
        ASSERT_TRUE(WaitFor([&] { return Texts(form).contains("Bakker, Anna"); }));
        shown = true;
        const QStringList texts = Texts(form);
        for (const char* name : {"Bakker, Anna", "Claassen, Bert", "Dekker, Cor", "Evers, Dirk"})
            EXPECT_EQ(texts.count(name), 1) << name;   // never a pair twice
        EXPECT_TRUE(texts.contains("Naam"));
        EXPECT_EQ(form.Scorebord()->LastRow(), 1 + 2 * 3);
        // every card is 40 shots of 9 whole rings: two draws
        EXPECT_EQ(form.Match().FinalA, 1 + 1);
        EXPECT_EQ(form.Match().FinalB, 1 + 1);
        EXPECT_EQ(form.Scorebord()->Background().Color(), 0x600000);

        // reading the match again lays out no page of its own: the list is
        // never read twice into itself and no row moves on meanwhile
        // (a new background colour lays the board out while the match loads)
        liga->WriteInteger(liga::kOptions, "ColorBackground", 0x400000);
        form.Restart();
        EXPECT_EQ(form.Scorebord()->Background().Color(), 0x400000);
        EXPECT_EQ(form.Match().Items.size(), 6u);
        EXPECT_FALSE(Texts(form).contains("Bakker, Anna"));

        // scores stored meanwhile show once the data is read again, at the
        // end of a pass: on the next page or the one after it
        StoreSeriesCard("1", "LG", SeriesCard(100, 40));
        const qint64 due = form.Scorebord()->NextStepAt();
        EXPECT_EQ(due - clock.Ticks(), 2000 + 7 * 100);
        ASSERT_TRUE(WaitFor([&] {
            if (form.Scorebord()->NextStepAt() <= clock.Ticks() + 2700) clock.Advance(2700);
            return Texts(form).contains("400");
        }));
        EXPECT_EQ(form.Match().FinalA, 2 + 1);   // 400 against 360 wins the first pair
        EXPECT_EQ(form.Match().FinalB, 0 + 1);

        // Space: the next page at once, without waiting for its time
        StoreSeriesCard("3", "LG", SeriesCard(100, 40));
        for (int press = 0; press < 2 && Texts(form).count("400") < 2; ++press) {
            QTest::keyClick(&form, Qt::Key_Space);
            QTest::qWait(100);
        }
        EXPECT_EQ(Texts(form).count("400"), 2);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    ShowMonitor(QString(), 1, false);
    EXPECT_TRUE(shown);
}

TEST_F(MonitorFormTest, EveryPageShowsOneReadingOfTheMatchInItsHeaderAndRows) {
    // The pass that lays out the last pair reads the match again before the
    // page is drawn: the header still goes with the rows on screen.
    QStringList pages;
    TfrmMonitor::SetShownLog([&pages](const QString& line) { pages << line; });
    ModalScript<TfrmMonitor> monitor([&](TfrmMonitor& form) {
        ASSERT_TRUE(WaitFor([&] { return !pages.isEmpty(); }));
        StoreSeriesCard("1", "LG", SeriesCard(100, 40));
        ASSERT_TRUE(WaitFor([&] {
            if (form.Scorebord()->NextStepAt() <= clock.Ticks() + 2700) clock.Advance(2700);
            return pages.last().contains("Bakker, Anna 400");
        }));
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    ShowMonitor(QString(), 1, false);
    TfrmMonitor::SetShownLog({});
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.first(), "page De Roos 2/2 - Willem Tell 2/2: 1 Bakker, Anna 360 ~360 1; 2 Claassen, Bert 360 ~360 1; "
                             "3 Dekker, Cor 360 ~360 1; 4 Evers, Dirk 360 ~360 1;");
    // 400 against 360 wins the first pair
    EXPECT_EQ(pages.last(), "page De Roos 3/3 - Willem Tell 1/1: 1 Bakker, Anna 400 ~400 2; 2 Claassen, Bert 360 ~360 -; "
                            "3 Dekker, Cor 360 ~360 1; 4 Evers, Dirk 360 ~360 1;");
    for (const QString& page : pages)
        EXPECT_EQ(page.startsWith("page De Roos 3/3"), page.contains("Bakker, Anna 400")) << page.toStdString();
}

TEST_F(MonitorFormTest, TheLogWritesAPositionWithoutAShooterAsTheBoardShowsIt) {
    TLigaSettings s = LoadLigaSettings(*liga, TLigaSettings::MonitorDefaults());
    s.TeamB[1] = TLigaPosition{"", "", -10};   // Willem Tell's second place stays empty
    SaveLigaSettings(*liga, s);
    QStringList pages;
    QStringList emptyRow;
    TfrmMonitor::SetShownLog([&pages](const QString& line) { pages << line; });
    ModalScript<TfrmMonitor> monitor([&](TfrmMonitor& form) {
        ASSERT_TRUE(WaitFor([&] { return !pages.isEmpty(); }));
        // what the board shows in the row of the empty place: row 6 (titles, a pair, a separator, A)
        for (const TScorebordItem& item : form.Scorebord()->Items())
            if (item.Kind == TScorebordItemKind::Cell && item.Row == 6 && !item.Text.isEmpty())
                emptyRow << item.Text;
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    ShowMonitor(QString(), 1, false);
    TfrmMonitor::SetShownLog({});
    EXPECT_EQ(emptyRow, (QStringList{"4", "0", "0"}));
    ASSERT_FALSE(pages.isEmpty());
    // Dekker against nobody wins his pair: the row is written, "-" for its empty name and points
    EXPECT_EQ(pages.first(), "page De Roos 3/3 - Willem Tell 1/1: 1 Bakker, Anna 360 ~360 1; 2 Claassen, Bert 360 ~360 1; "
                             "3 Dekker, Cor 360 ~360 2; 4 - 0 ~0 -;");
}

TEST_F(MonitorFormTest, ALeagueSettingThatIsNoNumberIsToldOnce) {
    liga->WriteString(liga::kOptions, "PointsByWin", "twee");
    dialogs.QueueAnswer(ModalResult::OK);
    ModalScript<TfrmMonitor> monitor([&](TfrmMonitor& form) {
        for (int page = 0; page < 4; ++page) {
            clock.Advance(5000);
            QTest::qWait(50);
        }
        EXPECT_TRUE(form.Match().Items.empty());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    ShowMonitor(QString(), 1, false);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].startsWith("De liga instellingen van deze wedstrijd bevatten een waarde die "
                                              "geen getal is"));
}

TEST_F(MonitorFormTest, F11AndF10SwitchFullScreenAndBorder) {
    ModalScript<TfrmMonitor> monitor([&](TfrmMonitor& form) {
        EXPECT_FALSE(form.IsFullScreen());
        const bool border = form.HasBorder();
        QTest::keyClick(&form, Qt::Key_F11);
        EXPECT_TRUE(form.IsFullScreen());
        QTest::keyClick(&form, Qt::Key_F11);
        EXPECT_FALSE(form.IsFullScreen());
        QTest::keyClick(&form, Qt::Key_F10);
        EXPECT_NE(form.HasBorder(), border);
        EXPECT_TRUE(form.Scorebord()->Active());
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    ShowMonitor(QString(), 1, false);
}

TEST_F(MonitorFormTest, TheLauncherFollowsTheOpenMatch) {
    {
        TfrmMain launcher;   // no match recorded for the monitor
        EXPECT_EQ(launcher.windowTitle(), "Stelvane v1.1b");
        EXPECT_FALSE(launcher.btnExecute->isEnabled());
        EXPECT_FALSE(launcher.cbAutoExecute->isEnabled());
        EXPECT_EQ(launcher.pnlMatchTitle->text(), "");
        EXPECT_TRUE(launcher.cbFullScreen->isChecked());
        EXPECT_EQ(launcher.cbMonitors->currentText(), "1");
    }
    // a match recorded for the monitor opens with its database
    TemporaryMatchTest::TearDown();
    TemporaryMatchTest::SetUp();
    match->SetTitel("Liga avond");
    QDir().mkpath(dir.File("match/Config"));
    ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
    TWedstrijd::WriteDefaultMatchFile(dir.File("match/Config/default.zqc"), "Stelvane");
    QList<std::tuple<QString, int, bool>> runs;
    SetMonitorRunnerForTests([&runs](const QString& file, int monitor, bool full) { runs << std::tuple{file, monitor, full}; });
    {
        TfrmMain launcher;
        EXPECT_EQ(launcher.windowTitle(), "Stelvane v1.1b - Liga avond");
        EXPECT_EQ(launcher.pnlMatchTitle->text(), "Liga avond");
        ASSERT_TRUE(launcher.btnExecute->isEnabled());
        gui_test::Click(*launcher.cbFullScreen);
        gui_test::Click(*launcher.btnExecute);
    }
    SetMonitorRunnerForTests({});
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(std::get<1>(runs[0]), 1);
    EXPECT_FALSE(std::get<2>(runs[0]));
    EXPECT_EQ(MonitorNames(3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(MonitorNames(0), QStringList{"1"});
}

} // namespace
