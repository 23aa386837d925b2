// The league team match against the core alone: its settings in the
// LigaControl table (both sets of defaults, every key as the monitor reads
// it, a value that is no number), the shoot-off texts, the pair outcome
// under the printout's and the monitor's shoot-off rule, the sums of a card,
// and the evaluation of a match whose shooters are stored.
#include "core/ranking/unit_League.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/LeagueMatch.h"

#include <gtest/gtest.h>

namespace {

class LeagueTest : public LeagueMatchTest {
protected:
    // "Section|Key|Value" of every row, sorted.
    QStringList Rows() {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(QStringList{QStringLiteral("SELECT Section, Key, Value FROM LigaControl ORDER BY Section, Key")});
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName("Section").AsString() + "|" + q.FieldByName("Key").AsString() + "|" +
                        q.FieldByName("Value").AsString();
        rows.sort();
        return rows;
    }

    TLigaControl& control() { return *liga; }
};

TEST_F(LeagueTest, AnEmptyTableGivesTheWindowsAndTheMonitorsDefaults) {
    const TLigaSettings window = LoadLigaSettings(control(), TLigaSettings::WindowDefaults());
    EXPECT_EQ(window.ShootersPerTeam, 5);
    EXPECT_EQ(window.Pair, (TLigaPoints{1, 0, 0}));
    EXPECT_EQ(window.Serie, (TLigaPoints{1, 0, 0}));
    EXPECT_EQ(window.LigaType, 1);
    EXPECT_EQ(window.ColorBackground, 0x600000);
    EXPECT_EQ(window.ColorTeamA, 0x00FFFF);
    EXPECT_EQ(window.ColorTeamB, 0x00FF00);
    EXPECT_EQ(window.ColorAverage, 0x808080);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(window.Position('A', i), TLigaPosition{});
        EXPECT_EQ(window.Position('B', i).ShootOff, -10);
    }
    // the monitor awards 2/1/0 until the window has saved
    const TLigaSettings monitor = LoadLigaSettings(control(), TLigaSettings::MonitorDefaults());
    EXPECT_EQ(monitor.Pair, (TLigaPoints{2, 1, 0}));
    EXPECT_EQ(monitor.Serie, (TLigaPoints{2, 1, 0}));
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(LeagueTest, SavingWritesEveryKeyAsTheMonitorReadsIt) {
    TLigaSettings s = TLigaSettings::WindowDefaults();
    s.ShootersPerTeam = 3;
    s.Pair = {2, 1, 0};
    s.Serie = {3, 2, 1};
    s.LigaType = 2;
    s.ColorBackground = 0x123456;
    s.TeamA[0] = {"1001", "LG", 102};
    s.TeamB[2] = {"2003", "KG", -10};
    s.TeamADescription = "De Roos";
    s.TeamBDescription = "Willem Tell";
    SaveLigaSettings(control(), s);

    QStringList expected = {"Options|ColorAverage|8421504", "Options|ColorBackground|1193046",
                            "Options|ColorTeamA|65535",     "Options|ColorTeamB|65280",
                            "Options|LigaType|2",           "Options|PointsByEqual|1",
                            "Options|PointsByEqualSerie|2", "Options|PointsByLose|0",
                            "Options|PointsByLoseSerie|1",  "Options|PointsByWin|2",
                            "Options|PointsByWinSerie|3",   "Options|ShootersPerTeam|3"};
    for (const char* team : {"A", "B"})
        for (int i = 1; i <= 5; ++i) {
            const QString key = QStringLiteral("Shooters|Shooter%1%2").arg(team).arg(i);
            const bool a1 = QString(team) == "A" && i == 1, b3 = QString(team) == "B" && i == 3;
            expected << key + "Discipline|" + (a1 ? "LG" : b3 ? "KG" : "")
                     << key + "License|" + (a1 ? "1001" : b3 ? "2003" : "")
                     << key + "ShootOff|" + (a1 ? "102" : "-10");
        }
    expected << "Teams|TeamADescription|De Roos" << "Teams|TeamBDescription|Willem Tell";
    expected.sort();
    EXPECT_EQ(Rows(), expected);

    // both sides read back what was saved, whatever their defaults
    EXPECT_EQ(LoadLigaSettings(control(), TLigaSettings::MonitorDefaults()), s);
    EXPECT_EQ(LoadLigaSettings(control(), TLigaSettings::WindowDefaults()), s);
}

TEST_F(LeagueTest, AStoredValueThatIsNoNumberRaisesAndClosesTheTable) {
    control().WriteString(liga::kOptions, "PointsByWin", "twee");
    EXPECT_THROW(LoadLigaSettings(control(), TLigaSettings::MonitorDefaults()), EConvertError);
    EXPECT_FALSE(dmBasis->tblLigaControl->Active());
}

TEST_F(LeagueTest, PointsBeyondWhatAPairCanBringAreTakenAsTheNearestEnd) {
    // a team's points are summed over its pairs and series: a stored or typed
    // 2,147,483,647 must not overflow that sum
    control().WriteString(liga::kOptions, "PointsByWin", "2147483647");
    control().WriteString(liga::kOptions, "PointsByLoseSerie", "-2147483648");
    const TLigaSettings s = LoadLigaSettings(control(), TLigaSettings::MonitorDefaults());
    EXPECT_EQ(s.Pair.Win, TLigaPoints::MaxPoints);
    EXPECT_EQ(s.Serie.Lose, -TLigaPoints::MaxPoints);
    EXPECT_EQ(s.Pair.Equal, TLigaSettings::MonitorDefaults().Pair.Equal);
    EXPECT_EQ(PointsFromText("2147483647", 2), TLigaPoints::MaxPoints);
    EXPECT_EQ(PointsFromText("99", 2), 99);
    EXPECT_EQ(PointsFromText("-100", 2), -TLigaPoints::MaxPoints);
}

TEST(LeagueShootOff, TextsOfTheShootOffEdits) {
    rtl::FormatSettingsGuard formats;
    rtl::Formats().DecimalSeparator = ',';
    struct Case {
        const char* typed;
        int tenths;
        const char* onExit;
    } cases[] = {
        {"10,2", 102, "10,2"}, {"9,8", 98, "9,8"},     {"10", 100, "10"},   {"0", 0, "0"},
        {"11,5", 115, "10,9"}, {",", -10, ""},         {"", -10, ""},       {"abc", -10, ""},
        {"9,99", 99, "9,99"},  {"10,9", 109, "10,9"},  {"1000000000000", 1000000, "10,9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShootOffFromText(c.typed), c.tenths) << c.typed;
        EXPECT_EQ(ShootOffTextOnExit(c.typed), c.onExit) << c.typed;
    }
    EXPECT_EQ(ShootOffText(102), "10,2");
    EXPECT_EQ(ShootOffText(0), "0,0");
    EXPECT_EQ(ShootOffText(-10), "");

    // keys: digits, one separator (either typed form), control characters
    EXPECT_EQ(ShootOffKey("10", '.'), QChar(','));
    EXPECT_EQ(ShootOffKey("10", ','), QChar(','));
    EXPECT_EQ(ShootOffKey("10,", '.'), QChar());
    EXPECT_EQ(ShootOffKey("10", '7'), QChar('7'));
    EXPECT_EQ(ShootOffKey("10", 'a'), QChar());
    EXPECT_EQ(ShootOffKey("10", '-'), QChar());
    EXPECT_EQ(ShootOffKey("10", QChar(8)), QChar(8));

    EXPECT_EQ(PointsFromText("3", 2), 3);
    EXPECT_EQ(PointsFromText("", 2), 2);
    EXPECT_EQ(PointsFromText("x", 1), 1);
}

TEST(LeaguePairs, OutcomeUnderBothShootOffRules) {
    using R = TShootOffRule;
    struct Case {
        int a, b, soA, soB;
        int printed, monitor;
    } cases[] = {
        {370, 371, -10, -10, -1, -1},   // the higher total wins
        {371, 371, 102, 98, 1, 1},      // equal totals: the shoot-offs
        {371, 371, 101, 97, 1, 1},
        {371, 371, 102, -10, 1, 1},     // a shoot-off against none
        {370, 371, 102, -10, -1, -1},   // a shoot-off never beats a higher total
        {371, 371, 0, -10, 1, 0},       // 0.0 against none: the printout's win, the monitor's draw
        {371, 371, -10, -10, 0, 0},     // none against none: a draw
        {0, 0, -10, -10, 0, 0},         // two empty positions
        {371, 371, 98, 98, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PairOutcome(c.a, c.b, c.soA, c.soB, R::EmptyBelowEveryShot), c.printed) << c.a << " " << c.soA;
        EXPECT_EQ(PairOutcome(c.a, c.b, c.soA, c.soB, R::EmptyAsZero), c.monitor) << c.a << " " << c.soA;
    }
    const TLigaPoints points{2, 1, 0};
    EXPECT_EQ(OutcomePoints(1, points).A, 2);
    EXPECT_EQ(OutcomePoints(1, points).B, 0);
    EXPECT_EQ(OutcomePoints(-1, points).A, 0);
    EXPECT_EQ(OutcomePoints(-1, points).B, 2);
    EXPECT_EQ(OutcomePoints(0, points).A, 1);
    EXPECT_EQ(OutcomePoints(0, points).B, 1);
}

TEST(LeagueShots, SumsPerSeriesWithEmptyShotsAndAtMostSixtyShots) {
    std::vector<int> shots(60, -10);
    for (int n = 0; n < 15; ++n) shots[n] = 95 + (n % 2) * 10;   // 9 and 10 rings alternating
    shots[3] = -1;                                                // an empty cell
    TLeagueShotSums sums = SumLeagueShots(shots, 40);
    EXPECT_EQ(sums.Present, 14);
    EXPECT_EQ(sums.Series[0], 95 - 10);     // shots 1..10 less the empty one (a 10)
    EXPECT_EQ(sums.Series[1], 9 * 3 + 10 * 2);
    EXPECT_EQ(sums.Series[2], -1);          // no shot in the series
    EXPECT_EQ(sums.Total, 85 + 47);
    EXPECT_DOUBLE_EQ(sums.Average(), 132.0 / 14);

    // an entry claiming more than a card holds reads the card's sixty
    std::vector<int> full(60, 100);
    sums = SumLeagueShots(full, 80);
    EXPECT_EQ(sums.Present, 60);
    EXPECT_EQ(sums.Total, 600);
    EXPECT_EQ(SumLeagueShots({}, 40).Present, 0);
    EXPECT_EQ(SumLeagueShots({}, 40).Average(), 0.0);

    EXPECT_EQ(ProjectedTotal(40, 9.5), 380);
    EXPECT_EQ(ProjectedTotal(1, 2.5), 2);    // halves to even
    EXPECT_EQ(ProjectedTotal(1, 3.5), 4);
}

TEST_F(LeagueTest, EvaluationScoresThePairsFromTheStoredCards) {
    Shooter("1", "Anna", "Bakker");
    Shooter("2", "Bert", "Claassen");
    Shooter("3", "Cor", "Dekker");
    Shooter("4", "Dirk", "Evers");
    Shooter("5", "Els", "Fransen");
    StoreSeriesCard("1", "LG", SeriesCard(95, 40));  // 9 rings x 40 = 360
    StoreSeriesCard("2", "LG", SeriesCard(92, 40));  // 360
    StoreSeriesCard("3", "LG", SeriesCard(100, 20)); // 200
    StoreSeriesCard("4", "LG", SeriesCard(80, 40));  // 320
    // "5" has no card

    TLigaSettings s = TLigaSettings::WindowDefaults();
    s.ShootersPerTeam = 4;
    s.Pair = {2, 1, 0};
    s.TeamADescription = "Team A";
    s.TeamA[0] = {"1", "LG", 102};   // 360 with shoot-off 10.2 ...
    s.TeamB[0] = {"2", "LG", 98};    // ... against 360 with 9.8: A wins
    s.TeamA[1] = {"3", "LG", -10};   // 200 against 320: B wins
    s.TeamB[1] = {"4", "LG", -10};
    s.TeamA[2] = {"5", "LG", -10};   // no card: 0 against an unknown licence: 0, a draw
    s.TeamB[2] = {"99", "LG", -10};
    // position 4 empty on both sides: a draw
    TPrintLiga liga = TPrintLiga::FromSettings(s);
    liga.EvaluateLiga(*Schutter);

    ASSERT_EQ(liga.TeamA.Shooters.size(), 4u);
    ASSERT_EQ(liga.TeamB.Shooters.size(), 4u);
    const TPrintLigaShooter& a1 = liga.TeamA.Shooters[0];
    EXPECT_EQ(a1.Name, "Bakker, Anna");
    EXPECT_EQ(a1.Total, 360);
    EXPECT_EQ(a1.Series, (std::array<int, 6>{90, 90, 90, 90, -1, -1}));
    EXPECT_EQ(a1.Points, 2);
    EXPECT_EQ(liga.TeamB.Shooters[0].Points, 0);
    EXPECT_EQ(liga.TeamA.Shooters[1].Points, 0);
    EXPECT_EQ(liga.TeamB.Shooters[1].Points, 2);
    const TPrintLigaShooter& a3 = liga.TeamA.Shooters[2];
    EXPECT_EQ(a3.Name, "Fransen, Els");
    EXPECT_EQ(a3.Total, 0);
    EXPECT_EQ(a3.Series[0], -1);
    EXPECT_EQ(liga.TeamB.Shooters[2].Name, "");
    EXPECT_EQ(liga.TeamB.Shooters[2].Total, 0);
    EXPECT_EQ(a3.Points, 1);
    EXPECT_EQ(liga.TeamA.Shooters[3].Points, 1);
    EXPECT_EQ(liga.TeamB.Shooters[3].Points, 1);

    EXPECT_EQ(liga.TeamA.Points, 2 + 0 + 1 + 1);
    EXPECT_EQ(liga.TeamB.Points, 0 + 2 + 1 + 1);
    EXPECT_EQ(liga.TeamA.Total, 360 + 200);
    EXPECT_EQ(liga.TeamB.Total, 360 + 320);
    EXPECT_EQ(liga.TeamA.Name, "Team A");
}

TEST_F(LeagueTest, TeamsArePaddedToTheShootersPerTeam) {
    TPrintLiga liga;
    liga.ShootersPerTeam = 3;
    liga.Pair = {2, 1, 0};
    liga.TeamA.Shooters.push_back({});
    liga.TeamA.Shooters[0].Total = 100;
    liga.ScorePairs();
    ASSERT_EQ(liga.TeamA.Shooters.size(), 3u);
    ASSERT_EQ(liga.TeamB.Shooters.size(), 3u);
    EXPECT_EQ(liga.TeamA.Points, 2 + 1 + 1);
    EXPECT_EQ(liga.TeamB.Points, 0 + 1 + 1);
    EXPECT_EQ(liga.TeamA.Total, 100);
    EXPECT_EQ(liga.TeamB.Total, 0);   // the padded items have no total
}

} // namespace
