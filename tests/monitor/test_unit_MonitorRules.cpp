// What the league monitor shows, without a window: the pairs scored live
// and final, the league read from a match (shooters with a whole card, a
// card half shot, no card, an unknown licence), the texts and styles of the
// cells, and the widths and heights of the columns.
#include "monitor/unit_MonitorRules.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_LigaControl.h"
#include "monitor/unit_Scorebord.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/LeagueMatch.h"

#include <gtest/gtest.h>

namespace {

// A complete shooter of `shots` shots with that total.
TMonitorResultItem Shooter(int total, int shootOff = -10, int shots = 40, int present = 40) {
    // The division is guarded so that a shooter without shots gets an average of 0. A shoot-off of
    // -10 stands for none, which keeps it apart from a shot-off 0.0.
    TMonitorResultItem item;
    item.SchotPers = shots;
    item.ShotsPresent = present;
    item.Total = total;
    item.Average = present > 0 ? double(total) / present : 0.0;
    item.ShootOff = shootOff;
    return item;
}

TMonitorMatch Pair(const TMonitorResultItem& a, const TMonitorResultItem& b) {
    TMonitorMatch m;
    // Items go in threes, team A's shooter, team B's shooter and an empty separator, so the pair
    // under test is always at 0 and 1.
    m.Items = {a, b, {}};
    return m;
}

// Each case goes through ScorePairs with the default 2, 1, 0 for a win, draw and loss. Unfinished
// cards are compared by projected total: 285 after 30 of 40 shots gives 40 x 285 / 30 = 380, which
// beats 372. A shoot-off decides only between level totals, so 10.0 does not rescue 370 against
// 371.
TEST(MonitorPairs, LiveAndFinalPointsOfAPair) {
    struct Case {
        const char* what;
        TMonitorResultItem a, b;
        int pointsA, pointsB;
        bool complete;
    } cases[] = {
        {"370 against 371", Shooter(370), Shooter(371), 0, 2, true},
        {"equal, 10.1 against 9.7", Shooter(371, 101), Shooter(371, 97), 2, 0, true},
        {"equal, a shoot-off for A only", Shooter(371, 100), Shooter(371), 2, 0, true},
        {"370 against 371, a shoot-off for A only", Shooter(370, 100), Shooter(371), 0, 2, true},
        {"equal, 0.0 for A only: a draw", Shooter(371, 0), Shooter(371), 1, 1, true},
        {"A at 30 of 40 with 9.5 projects 380 against 372", Shooter(285, -10, 40, 30), Shooter(372), 2, 0, false},
        {"two empty positions", TMonitorResultItem{}, TMonitorResultItem{}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMonitorMatch m = Pair(c.a, c.b);
        ScorePairs(m);
        EXPECT_EQ(m.Items[0].Points, c.pointsA);
        EXPECT_EQ(m.Items[1].Points, c.pointsB);
        EXPECT_EQ(m.Items[0].Complete, c.complete);
        EXPECT_EQ(m.LiveA, c.pointsA);
        EXPECT_EQ(m.LiveB, c.pointsB);
        // An unfinished pair scores live points but adds nothing to the final ones, so the 380
        // against 372 case expects 2 live and 0 final.
        EXPECT_EQ(m.FinalA, c.complete ? c.pointsA : 0);
        EXPECT_EQ(m.FinalB, c.complete ? c.pointsB : 0);
    }
    // series points: per series, kept with the shooters
    TMonitorResultItem a = Shooter(190), b = Shooter(190);
    // Series are compared one by one: 95 against 96 gives 0 and 3, 95 against 94 gives 3 and 0.
    // The four series left at 0 on both sides count as draws, 1 point each.
    a.Series = {95, 95, 0, 0, 0, 0};
    b.Series = {96, 94, 0, 0, 0, 0};
    TMonitorMatch m = Pair(a, b);
    m.Settings.Serie = {3, 1, 0};
    ScorePairs(m);
    EXPECT_EQ(m.Items[0].SeriesPoints, (std::array<int, 6>{0, 3, 1, 1, 1, 1}));
    EXPECT_EQ(m.Items[1].SeriesPoints, (std::array<int, 6>{3, 0, 1, 1, 1, 1}));
}

TEST(MonitorCells, TextsAndStylesOfTheRows) {
    rtl::FormatSettingsGuard formats;
    // Shoot-offs are held in tenths and written with this separator; the expected "10,2" for 102
    // depends on it.
    rtl::Formats().DecimalSeparator = ',';
    TMonitorMatch m;
    // Four series leave the fifth series column blank, in the title as well as in the rows.
    m.MaxSeries = 4;
    // With 35 of 40 shots the card is unfinished, so the projected 440 differs from the total of
    // 385.
    TMonitorResultItem a = Shooter(385, 102, 40, 35);
    a.Name = "Bakker, Anna";
    a.RowNumber = 1;
    a.Series = {100, 96, 97, 92, 0, 0};
    a.Points = 2;
    a.Complete = false;
    // the title row: series columns only for series that exist
    EXPECT_EQ(MonitorCellText(m, mcName, 1, nullptr), "Naam");
    EXPECT_EQ(MonitorCellText(m, mcSerie1 + 3, 1, nullptr), "S4");
    EXPECT_EQ(MonitorCellText(m, mcSerie1 + 4, 1, nullptr), "");
    EXPECT_EQ(MonitorCellText(m, mcProjected, 1, nullptr), "~  ");
    // a shooter's row
    EXPECT_EQ(MonitorCellText(m, mcNr, 2, &a), "1");
    EXPECT_EQ(MonitorCellText(m, mcName, 2, &a), "Bakker, Anna");
    EXPECT_EQ(MonitorCellText(m, mcSerie1, 2, &a), "100");
    EXPECT_EQ(MonitorCellText(m, mcSerie1 + 3, 2, &a), "92");     // 35 shots: the fourth series has begun
    EXPECT_EQ(MonitorCellText(m, mcSerie1 + 4, 2, &a), "");
    EXPECT_EQ(MonitorCellText(m, mcTotal, 2, &a), "385");
    EXPECT_EQ(MonitorCellText(m, mcProjected, 2, &a), "440");     // Round(40 x 385 / 35)
    EXPECT_EQ(MonitorCellText(m, mcShootOff, 2, &a), "10,2");
    EXPECT_EQ(MonitorCellText(m, mcPoints, 2, &a), "2");
    EXPECT_EQ(MonitorCellText(m, mcBn, 2, &a), "");
    // Row 1 is the title, then each pair takes two shooter rows and a separator. Row 4 stays blank
    // even though an item is passed: the row number decides.
    EXPECT_EQ(MonitorCellText(m, mcName, 4, &a), "");             // a separator row
    // A total of -10 means no card and shows as blank rather than as a number. These changes stay
    // in the item for the styling checks below, which pass their own texts.
    a.Total = -10;
    a.Points = 0;
    EXPECT_EQ(MonitorCellText(m, mcTotal, 2, &a), "");
    EXPECT_EQ(MonitorCellText(m, mcPoints, 2, &a), "");

    // Every call starts from a fresh cell 40 high, so the heights expected below all derive from
    // 40. The item is captured by reference, so a later change to Complete reaches the styling.
    auto styled = [&m, &a](int col, int row, const QString& text) {
        TScorebordItem item;
        item.Rect = QRect(0, 0, 50, 40);
        item.Text = text;
        StyleMonitorCell(m, col, row, &a, item);
        return item;
    };
    TScorebordItem title = styled(mcName, 1, "Naam");
    EXPECT_EQ(title.Font.Color, 0xFFFFFF);
    EXPECT_EQ(title.Font.Height, 30);   // Trunc(40 / 1.3)
    EXPECT_EQ(title.Height(), 40);
    TScorebordItem rowA = styled(mcName, 2, "Bakker, Anna");
    EXPECT_EQ(rowA.Font.Color, m.Settings.ColorTeamA);
    // The font is sized from the original 40; the enlarged 50 would have given 41.
    EXPECT_EQ(rowA.Font.Height, 33);    // Trunc(40 / 1.2)
    EXPECT_EQ(rowA.Height(), 50);       // 1.25 times
    EXPECT_EQ(styled(mcName, 3, "x").Font.Color, m.Settings.ColorTeamB);
    EXPECT_EQ(styled(mcName, 4, "").Height(), 20);   // a separator: half
    TScorebordItem hundred = styled(mcSerie1, 2, "100");
    EXPECT_EQ(hundred.Font.Color, 0xFFFFFF);
    EXPECT_TRUE(hundred.Font.Bold);
    EXPECT_FALSE(styled(mcSerie1 + 1, 2, "96").Font.Bold);
    EXPECT_EQ(styled(mcProjected, 2, "440").Font.Color, m.Settings.ColorAverage);
    EXPECT_EQ(styled(mcPoints, 2, "2").Font.Color, m.Settings.ColorAverage);   // still shooting
    // Completing the shooter turns the points bold; until then they share the colour of the
    // projection.
    a.Complete = true;
    EXPECT_TRUE(styled(mcPoints, 2, "2").Font.Bold);
}

TEST(MonitorColumns, WidthsFollowTheSeriesAndHeightsAPortraitScreen) {
    TMonitorColumnLayout four = MonitorColumnLayout(4);
    EXPECT_EQ(four.SeriesEnabled, (std::array<bool, 6>{true, true, true, true, false, false}));
    EXPECT_EQ(four.NameWidth, 33);
    EXPECT_EQ(four.SerieWidth, 7);
    TMonitorColumnLayout six = MonitorColumnLayout(6);
    // Two more series columns are paid for by the name, 33 down to 27, and by each series, 7 down
    // to 6.
    EXPECT_EQ(six.NameWidth, 27);
    EXPECT_EQ(six.SerieWidth, 6);
    EXPECT_EQ(six.TotalWidth, 9);
    EXPECT_EQ(six.ProjectedWidth, 8);
    EXPECT_EQ(MonitorColumnLayout(0).SeriesEnabled[0], false);
    EXPECT_EQ(MonitorColumnHeight(1024, 768), 100);
    EXPECT_EQ(MonitorColumnHeight(768, 1024), 75);
    // A square screen counts as landscape and keeps the full 100; only a width below the height
    // lowers it, 768 by 1024 giving 75.
    EXPECT_EQ(MonitorColumnHeight(800, 800), 100);
}

using MonitorMatchTest = LeagueMatchTest;

TEST_F(MonitorMatchTest, TheLeagueIsReadWithARowPerShooterAndThePairsScored) {
    Shooter("1", "Anna", "Bakker", 40);
    Shooter("2", "Bert", "Claassen", 40);
    Shooter("3", "Cor", "Dekker", 60);
    Shooter("4", "Dirk", "Evers", 80);   // more than a card holds
    // Shot values are in tenths but the total counts whole rings: 95 counts as 9, so 40 shots make
    // 360 and each series 90.
    StoreSeriesCard("1", "LG", SeriesCard(95, 40));
    StoreSeriesCard("2", "LG", SeriesCard(100, 30));
    StoreSeriesCard("4", "LG", SeriesCard(100, 60));
    // "3" has no card
    TLigaSettings s = TLigaSettings::WindowDefaults();
    s.ShootersPerTeam = 3;
    s.Pair = {2, 1, 0};
    s.TeamA[0] = {"1", "LG", -10};
    s.TeamB[0] = {"2", "LG", 98};
    // This shooter has no card, so the shoot-off of 100 stored here must not come back from the
    // load.
    s.TeamA[1] = {"3", "LG", 100};
    s.TeamB[1] = {"4", "LG", -10};
    s.TeamA[2] = {"77", "LG", -10};   // unknown
    SaveLigaSettings(*liga, s);

    // The load reads the settings from the store, not from the local variable, so they must be
    // saved first.
    const TMonitorMatch m = LoadLeagueMatch(*liga, *Schutter);
    ASSERT_EQ(m.Items.size(), 9u);
    EXPECT_EQ(m.MaxSeries, 6);   // 80 shots: at most six series
    const TMonitorResultItem& a1 = m.Items[0];
    EXPECT_EQ(a1.Name, "Bakker, Anna");
    EXPECT_EQ(a1.RowNumber, 1);
    EXPECT_EQ(a1.Total, 360);
    EXPECT_EQ(a1.ShotsPresent, 40);
    EXPECT_EQ(a1.Series, (std::array<int, 6>{90, 90, 90, 90, 0, 0}));
    const TMonitorResultItem& b1 = m.Items[1];
    EXPECT_EQ(b1.RowNumber, 2);
    EXPECT_EQ(b1.ShotsPresent, 30);
    EXPECT_EQ(b1.Total, 300);
    EXPECT_EQ(b1.ShootOff, 98);
    EXPECT_FALSE(b1.Complete);       // 30 of 40: projected 400 against 360
    EXPECT_EQ(b1.Points, 2);
    EXPECT_EQ(m.Items[2].Name, "");  // the separator
    const TMonitorResultItem& a2 = m.Items[3];
    EXPECT_EQ(a2.Name, "Dekker, Cor");
    // Row numbers count shooters and skip separators: the item at index 3 is shooter 3, the one at
    // index 6 is shooter 5.
    EXPECT_EQ(a2.RowNumber, 3);
    EXPECT_EQ(a2.Total, -10);        // no card: no total, no shoot-off
    EXPECT_EQ(a2.ShootOff, -10);
    EXPECT_EQ(m.Items[4].ShotsPresent, 60);   // a card holds sixty
    EXPECT_EQ(m.Items[4].Total, 600);
    const TMonitorResultItem& a3 = m.Items[6];
    // The unknown licence leaves an empty name but keeps its place and row number, so the pairs
    // after it would not shift.
    EXPECT_EQ(a3.Name, "");
    EXPECT_EQ(a3.RowNumber, 5);
    EXPECT_EQ(m.Items[7].RowNumber, 6);
    // the third pair is two empty positions: complete, a draw
    EXPECT_EQ(m.LiveA, 0 + 0 + 1);
    // The first two pairs are unfinished, so only the third pair's draw reaches the final points,
    // 1 for each team.
    EXPECT_EQ(m.FinalA, 1);
    EXPECT_EQ(m.FinalB, 1);
    EXPECT_EQ(m.LiveB, 2 + 2 + 1);
}

TEST_F(MonitorMatchTest, BeforeTheFirstSaveTheMonitorAwardsTwoOneNothing) {
    const TMonitorMatch m = LoadLeagueMatch(*liga, *Schutter);
    EXPECT_EQ(m.Settings.Pair, (TLigaPoints{2, 1, 0}));
    // Nothing was saved, so the defaults apply: five pairs of three items each. Every empty pair
    // is a draw worth 1, hence the 5 live points below.
    ASSERT_EQ(m.Items.size(), 15u);   // five empty pairs
    EXPECT_EQ(m.LiveA, 5);
    // Colours keep blue in the highest byte, so this is a dark blue, not a dark red.
    EXPECT_EQ(m.Settings.ColorBackground, 0x600000);
}

} // namespace
