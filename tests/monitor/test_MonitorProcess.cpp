// The program Stelvane running beside a writer of the same match: cards
// stored through the scoring engine (as ZQ stores them) while the monitor
// runs are on a later page with their totals and the new match points, no
// shooter shows twice on a page, the monitor keeps running and the match's
// database stays sound.
#include "core/model/unit_Wedstrijd.h"
#include "core/model/unit_ZQStore.h"
#include "core/ranking/unit_League.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_LigaControl.h"
#include "tests/support/core/LeagueMatch.h"
#include "tests/support/core/MonitorProcess.h"
#include "tests/support/core/ShooterBuilder.h"

#include <gtest/gtest.h>

namespace {

class MonitorProcessTest : public LeagueMatchTest {
protected:
    void SetUp() override {
        LeagueMatchTest::SetUp();
        const char* names[][2] = {{"Anna", "Bakker"}, {"Bert", "Claassen"}, {"Cor", "Dekker"}, {"Dirk", "Evers"}};
        for (int i = 0; i < 4; ++i) Shooter(QString::number(i + 1), names[i][0], names[i][1]);
        TLigaSettings settings = TLigaSettings::WindowDefaults();
        settings.ShootersPerTeam = 2;
        settings.Pair = {2, 1, 0};
        settings.TeamADescription = "De Roos";
        settings.TeamBDescription = "Willem Tell";
        settings.TeamA = {TLigaPosition{"1", "LG", -10}, TLigaPosition{"3", "LG", -10}};
        settings.TeamB = {TLigaPosition{"2", "LG", -10}, TLigaPosition{"4", "LG", -10}};
        SaveLigaSettings(*liga, settings);
    }

    void TearDown() override {
        monitor.Stop();
        SetStoreProgram(TStoreProgram::ZQ);
        LeagueMatchTest::TearDown();
    }

    // 20 shots of ten and then `rest` shots of eight, of 40.
    static TPscShots Card(int rest) {
        TPscShots shots = SeriesCard(100, 20 + rest);
        for (int n = 20; n < 20 + rest; ++n) shots[size_t(n)].SetShot(80);
        return shots;
    }

    TMonitorProcess monitor;
};

} // namespace

TEST_F(MonitorProcessTest, CardsStoredWhileTheMonitorRunsAreOnALaterPage) {
    if (!TMonitorProcess::Built()) GTEST_SKIP() << "Stelvane is not built";
    // Bakker and Claassen finished level; Evers is halfway through his card,
    // on course for 400 against Dekker's 360.
    for (const char* lic : {"1", "2", "3"}) ASSERT_TRUE(ShootThroughEngine(*s, lic, "LG", SeriesCard(90, 40)));
    ASSERT_TRUE(ShootThroughEngine(*s, "4", "LG", Card(0)));
    ASSERT_TRUE(PrepareMonitorLauncher(*match, dir.File("match/Config/default.zqc")));
    ASSERT_TRUE(monitor.Start());

    const QString first = monitor.NextPage(30000);
    ASSERT_FALSE(first.isEmpty()) << monitor.Errors().toStdString();
    EXPECT_EQ(first, "page De Roos 1/1 - Willem Tell 1/3: 1 Bakker, Anna 360 ~360 1; 2 Claassen, Bert 360 ~360 1; "
                     "3 Dekker, Cor 360 ~360 -; 4 Evers, Dirk 200 ~400 2;");

    // Evers finishes with eights, level with Dekker: every pair complete and drawn
    ASSERT_TRUE(ShootThroughEngine(*s, "4", "LG", Card(20)));

    const QString expected = "page De Roos 2/2 - Willem Tell 2/2: 1 Bakker, Anna 360 ~360 1; 2 Claassen, Bert 360 ~360 1; "
                             "3 Dekker, Cor 360 ~360 1; 4 Evers, Dirk 360 ~360 1;";
    QStringList pages;
    while (pages.size() < 6 && !pages.contains(expected)) {
        const QString line = monitor.NextPage(10000);
        ASSERT_FALSE(line.isEmpty()) << "the monitor stopped showing pages";
        pages << line;
    }
    EXPECT_TRUE(pages.contains(expected)) << pages.join('\n').toStdString();
    // every page meanwhile showed each shooter once, and the old card or the
    // new one in both its rows and its header
    for (const QString& page : pages) {
        for (const char* name : {"Bakker, Anna", "Claassen, Bert", "Dekker, Cor", "Evers, Dirk"})
            EXPECT_EQ(page.count(QLatin1String(name)), 1) << page.toStdString();
        EXPECT_EQ(page.startsWith("page De Roos 2/2 - Willem Tell 2/2:"), page.contains("Evers, Dirk 360"))
            << page.toStdString();
    }
    EXPECT_TRUE(monitor.Running());

    // the monitor only reads: the match is whole and the cards are as stored
    EXPECT_EQ(Value("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PSC2").toInt(), 4);
    EXPECT_EQ(Value("SELECT S40 FROM PSC2 WHERE Discipline = 'LG' AND LicNr = :l", {{"l", TBaseSchutter::KeyForm("4")}}).toInt(), 80);
}
