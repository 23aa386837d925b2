// The rules of the results list that need no page: the interval-prize
// winners, what a block does before its rows, the tie-break series of
// consecutive rows, and the position sums of a three-position row.
#include "core/model/unit_Klassen.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/rtl/FormatSettings.h"
#include "results/unit_PrintUitslagen.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintResultsRules, IntervalWinners)
{
    struct Case {
        int start, interval;
        bool markFirst;
        std::vector<int> winners; // among places 1..12
    } cases[] = {
        {2, 2, false, {2, 4, 6, 8, 10, 12}},
        {5, 5, false, {5, 10}},
        {7, 3, false, {1, 4, 7, 10}},         // multiples below the start count too
        {5, 5, true, {1, 5, 10}},
        {1, 0, false, {}},                    // an interval of 0 never divides
        {1, 0, true, {1}},                    // only the first place is marked
        {3, -2, true, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int> winners;
        for (int place = 1; place <= 12; ++place)
            if (IsIntervalWinner(place, c.start, c.interval, c.markFirst))
                winners.push_back(place);
        EXPECT_EQ(winners, c.winners) << c.start << " " << c.interval << " " << c.markFirst;
    }
}

TEST(PrintResultsRules, PrizeHoldersOfAChampionshipBlock)
{
    TKlassenList lg;
    lg.SetCode("LG");
    lg.AddKlasse("A", "Senioren A", 60, 0, 0)->SetPrijsKvX(2);
    lg.AddKlasse("B", "Senioren B", 60, 0, 0)->SetPrijsKvX(4);
    lg.AddKlasse("J", "Junioren", 40, 0, 0)->SetPrijsKvX(1);
    struct Case {
        const char* klasse;
        bool eenKlasse;
        int expected;
    } cases[] = {{"A", false, 2}, {"B", true, 4}, {"KvX", true, 4}, {"kvx", true, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(ChampionshipPrizeHolders(lg, c.klasse, c.eenKlasse), c.expected) << c.klasse;
    // without the option "KvX" is no class of the discipline
    EXPECT_THROW(ChampionshipPrizeHolders(lg, "KvX", false), EKlassenError);
}

TEST(PrintResultsRules, WhatABlockDoesBeforeItsRows)
{
    using B = TBlockBreak;
    struct Case {
        bool byKind, byDiscipline, byClass;
        bool kindChanged, disciplineChanged, classChanged;
        B expected;
    } cases[] = {
        {true, false, false, true, false, false, B::NewPage},
        {true, false, false, false, true, true, B::None},
        {false, false, false, true, false, false, B::KindHeader},
        {false, true, false, false, true, false, B::NewPage},
        {false, true, false, false, false, true, B::None},      // a new class alone: no page ...
        {false, true, true, false, false, true, B::None},       // ... also when pages by class are asked
        {false, true, false, true, false, false, B::KindHeader}, // a new kind in the same discipline gets its heading
        {false, false, true, false, false, true, B::NewPage},
        {false, false, true, false, true, false, B::None},
        {false, false, true, true, false, false, B::KindHeader},
        {true, true, true, false, false, false, B::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideBlockBreak(c.byKind, c.byDiscipline, c.byClass, c.kindChanged, c.disciplineChanged,
                                   c.classChanged),
                  c.expected)
            << c.byKind << c.byDiscipline << c.byClass << " " << c.kindChanged << c.disciplineChanged
            << c.classChanged;
}

TEST(PrintResultsRules, TieBreakSeriesOfConsecutiveRows)
{
    using S = TTieBreakWalk::TSeries;
    const std::array<bool, 6> all{true, true, true, true, true, true};
    struct Row {
        bool tied;
        S series;
    };
    // Five rows of one block: the first two tie on total and differ in series
    // 5, the next two tie and differ in series 2, the last stands alone.
    const std::vector<Row> rows = {
        {true, {"97", "98", "99", "100", "98", "99"}},
        {false, {"99", "99", "99", "98", "97", "99"}},
        {true, {"96", "94", "95", "95", "95", "95"}},
        {false, {"94", "96", "95", "95", "95", "95"}},
        {false, {"90", "90", "90", "90", "90", "90"}},
    };
    struct Case {
        const char* name;
        bool forwards, always, full;
        std::vector<std::vector<int>> printed;
    } cases[] = {
        {"down to the deciding series", false, false, false,
         {{6, 5}, {6, 5}, {6, 5, 4, 3, 2}, {6, 5, 4, 3, 2}, {}}},
        {"every series of the tied rows", false, false, true,
         {{6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {}}},
        {"always, down to the deciding series", false, true, false,
         {{6, 5}, {6}, {6, 5, 4, 3, 2}, {6}, {6}}},
        {"always and full", false, true, true,
         {{6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}}},
        {"fixed lanes walk forwards", true, false, false, {{1}, {1}, {1}, {1}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTieBreakWalk walk;
        walk.Start(c.forwards, c.always, c.full);
        for (size_t r = 0; r < rows.size(); ++r) {
            const S next = r + 1 < rows.size() ? rows[r + 1].series : S{};
            EXPECT_EQ(walk.Row(rows[r].tied, rows[r].series, next, all), c.printed[r]) << "row " << r + 1;
        }
    }

    // A disabled column, an empty series and a series of 0 are skipped, and
    // do not end the walk.
    TTieBreakWalk walk;
    walk.Start(false, false, false);
    EXPECT_EQ(walk.Row(true, {"95", "96", "", "0", "95", "95"}, {"95", "94", "", "0", "95", "96"},
                       {true, true, true, true, true, false}),
              (std::vector<int>{5, 2}));
}

TEST(PrintResultsRules, PositionSumsAreGeneralNumberTexts)
{
    rtl::FormatSettingsGuard formats;
    rtl::Formats().DecimalSeparator = QLatin1Char(',');
    TZQTotalen row;
    // 3 x 20 shots in tenths: two series of 10 per position
    const char* series[] = {"90,1", "90,3", "98.5", "99", "100,1", "x"};
    for (int s = 1; s <= 6; ++s)
        row.SetSerie(s, QString::fromLatin1(series[s - 1]));
    row.SetSerie(12, QStringLiteral("7"));
    SetPositionSums(row, 20);
    // 90.1 + 90.3 in doubles is 180.39999999999998: the text has 15 digits
    EXPECT_EQ(row.Serie(1), QStringLiteral("180,4"));
    EXPECT_EQ(row.Serie(2), QStringLiteral("197,5"));
    EXPECT_EQ(row.Serie(3), QStringLiteral("100,1")); // an unreadable series counts 0
    for (int s = 4; s <= TZQTotalen::MaxSerie; ++s)
        EXPECT_TRUE(row.Serie(s).isEmpty()) << s;

    EXPECT_DOUBLE_EQ(ResultNumber(QStringLiteral(" 9,5")), 9.5);
    EXPECT_DOUBLE_EQ(ResultNumber(QStringLiteral("9.5")), 9.5);
    EXPECT_DOUBLE_EQ(ResultNumber(QStringLiteral("negen")), 0);
}

} // namespace
