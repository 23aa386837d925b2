// The rules of a ranked results list, against the core alone: the places
// with their prize holders, interval winners and blanks under the
// federation's ranking, the walk over a block's ranked rows, what a block
// does before its rows, the tie-break series of consecutive rows, and the
// position sums of a three-position row.
#include "core/ranking/unit_RankingRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/core/TemporaryMatch.h"

#include <gtest/gtest.h>

namespace {

TEST(RankingRules, PlacesMarkPrizeHoldersAndLeaveEqualResultsBlankUnderTheFederationsRanking)
{
    // Twelve rows: places 9 to 11 and the prize holders 2 and 3 share a total.
    const QStringList totals = {"600", "590", "590", "580", "570", "560", "550", "540",
                                "530", "530", "530", "520"};
    struct Case {
        const char* name;
        int prizeHolders;
        bool issf;
        QStringList places;
    } cases[] = {
        {"three prize holders", 3, false,
         {"* 1", "* 2", "* 3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {"federation's ranking: from place 9 equal results share the first number", 3, true,
         {"* 1", "* 2", "* 3", "4", "5", "6", "7", "8", "9", "", "", "12"}},
        {"a prize holder is never the row a blank follows", 10, true,
         {"* 1", "* 2", "* 3", "* 4", "* 5", "* 6", "* 7", "* 8", "* 9", "* 10", "11", "12"}},
        {"no prize holders", 0, false, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {"a class without a prize limit: every row", PrizeHoldersOfLimit(0), true,
         {"* 1", "* 2", "* 3", "* 4", "* 5", "* 6", "* 7", "* 8", "* 9", "* 10", "* 11", "* 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlaceWalk walk;
        walk.Start(c.prizeHolders, c.issf);
        QStringList places;
        for (int r = 0; r < totals.size(); ++r) {
            EXPECT_EQ(walk.NextIsPrizeHolder(), r < c.prizeHolders) << r + 1;
            const TPlaceWalk::TPlace place = walk.Next(totals[r]);
            EXPECT_EQ(place.place, r + 1);
            EXPECT_EQ(place.winner, r < c.prizeHolders) << r + 1;
            places << place.text;
        }
        EXPECT_EQ(places, c.places);
        // every block counts from 1 again and forgets the last total
        walk.Start(c.prizeHolders, c.issf);
        EXPECT_EQ(walk.Next(QStringLiteral("530")).place, 1);
    }
}

TEST(RankingRules, TheIntervalPrizeMarksItsWinnersAndNeverLeavesAPlaceBlank)
{
    TIntervalPrijsOptions interval;
    interval.SetStartNumber(2);
    interval.SetIntervalNumber(3);
    interval.SetMarkAlwaysNrOne(true);
    TPlaceWalk walk;
    walk.Start(3, true, &interval); // the class's prize holders do not count here
    QStringList places;
    std::vector<bool> winners;
    for (int r = 0; r < 12; ++r) {
        EXPECT_FALSE(walk.NextIsPrizeHolder());
        const TPlaceWalk::TPlace place = walk.Next(QStringLiteral("500"));
        places << place.text;
        winners.push_back(place.winner);
    }
    EXPECT_EQ(places, (QStringList{"* 1", "* 2", "3", "4", "* 5", "6", "7", "* 8", "9", "10", "* 11", "12"}));
    EXPECT_EQ(winners, (std::vector<bool>{true, true, false, false, true, false, false, true, false, false, true,
                                          false}));
}

TEST(RankingRules, PrizeHoldersAreTheClassPrizesOfTheKind)
{
    TKlassenItem klasse;
    klasse.SetPrijsPers(3);
    klasse.SetPrijsKorps(2);
    klasse.SetPrijsVB(4);
    klasse.SetPrijsKvX(5);
    EXPECT_EQ(PrizeHolders(dvPersoonlijk, &klasse), 3);
    EXPECT_EQ(PrizeHolders(dvKorps, &klasse), 2);
    EXPECT_EQ(PrizeHolders(dvVasteBanen, &klasse), 4);
    EXPECT_EQ(PrizeHolders(dvKampioenschap, &klasse), 5);
    EXPECT_EQ(PrizeHolders(dvIntervalPrijs, &klasse), 0);
    EXPECT_EQ(PrizeHolders(dvPersoonlijk, nullptr), 0);
    // a limit of 0 is no limit
    klasse.SetPrijsPers(0);
    klasse.SetPrijsKorps(0);
    klasse.SetPrijsVB(0);
    klasse.SetPrijsKvX(0);
    for (int kind : {dvPersoonlijk, dvKorps, dvVasteBanen, dvKampioenschap})
        EXPECT_EQ(PrizeHolders(kind, &klasse), kEveryRowHoldsAPrize) << kind;
    EXPECT_EQ(PrizeHolders(dvIntervalPrijs, &klasse), 0);
    EXPECT_EQ(PrizeHoldersOfLimit(1), 1);
}

TEST(RankingRules, IntervalWinners)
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

TEST(RankingRules, PrizeHoldersOfAChampionshipBlock)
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
    // a class without a limit: every row, and so the common class too
    lg.KlasseByCode("J")->SetPrijsKvX(0);
    EXPECT_EQ(ChampionshipPrizeHolders(lg, "J", false), kEveryRowHoldsAPrize);
    EXPECT_EQ(ChampionshipPrizeHolders(lg, "KvX", true), kEveryRowHoldsAPrize);
    EXPECT_EQ(ChampionshipPrizeHolders(lg, "A", true), 2);
}

TEST(RankingRules, WhatABlockDoesBeforeItsRows)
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

TEST(RankingRules, TieBreakSeriesOfConsecutiveRows)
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

TEST(RankingRules, TieBreakBoundWithoutDifferenceIsTheRowEndingTheGroup)
{
    using S = TTieBreakWalk::TSeries;
    const std::array<bool, 6> all{true, true, true, true, true, true};
    // Two rows equal in total whose sixth series differ, then a row alone.
    const S first{"97", "98", "99", "100", "98", "99"};
    const S second{"97", "98", "99", "100", "99", "98"};
    const S third{"90", "90", "90", "90", "90", "90"};
    struct Case {
        const char* name;
        bool forwards, full;
        int bound;
        std::vector<int> firstRow, secondRow;
    } cases[] = {
        // a full walk finds no difference: the second row shows down to the bound
        {"backwards, full, kept at the first series walked", false, true, 6, {6, 5, 4, 3, 2, 1}, {6}},
        {"forwards, full, kept at the first series walked", true, true, 1, {1, 2, 3, 4, 5, 6}, {1}},
        {"backwards, full, kept at the last series walked", false, true, 1, {6, 5, 4, 3, 2, 1}, {6, 5, 4, 3, 2, 1}},
        // a difference found sets the bound whatever was set
        {"backwards, down to the deciding series", false, false, 6, {6}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTieBreakWalk walk;
        walk.Start(c.forwards, false, c.full);
        walk.SetBoundWithoutDifference(c.bound);
        EXPECT_EQ(walk.Row(true, first, second, all), c.firstRow);
        EXPECT_EQ(walk.Row(false, second, third, all), c.secondRow);
        EXPECT_EQ(walk.Row(false, third, S{}, all), std::vector<int>{});
    }
}

TEST(RankingRules, PositionSumsAreGeneralNumberTexts)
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

// A block of a match scored by the scoring engine, walked row by row.
class RankedWalkTest : public TemporaryMatchTest {
protected:
    void SetUp() override
    {
        TemporaryMatchTest::SetUp();
        TKlassenList* lg = match->Klassen().Add();
        lg->SetCode(QStringLiteral("LG"));
        lg->SetNaam(QStringLiteral("Luchtgeweer"));
        lg->AddKlasse(QStringLiteral("A"), QStringLiteral("Senioren A"), 60, 0, 0);
        lg->AddKlasse(QStringLiteral("B"), QStringLiteral("Senioren B"), 60, 0, 0);
        TVer ver;
        ver.SetVerCode(QStringLiteral("12"));
        ver.SetVerNaam(QStringLiteral("De Roos"));
        ver.SetVerPlaats(QStringLiteral("Ede"));
        ver.SaveToTable(QString(), false);
        StartSchutter();
    }

    // A shooter of LG/A whose six series score 90 + tens (each ten a 10 instead of a 9).
    void Shoot(const char* lic, const char* name, const std::array<int, 6>& tens)
    {
        TNaw n;
        n.Clear();
        n.SetLicentie(QString::fromLatin1(lic));
        n.SetDiscipline(QStringLiteral("LG"));
        n.SetAchterNaam(QString::fromLatin1(name));
        n.SetNaam(QStringLiteral("Jan"));
        n.SetVerCode(QStringLiteral("12"));
        n.SetKlPers(QStringLiteral("A"));
        n.SetPersoonlijk(true);
        n.SetSchotPers(60);
        n.SaveToTable(QString(), QString(), true);
        ASSERT_TRUE(s->Naw().Load(n.Licentie(), n.Discipline()));
        TPscShots shots;
        for (int serie = 0; serie < 6; ++serie)
            for (int k = 0; k < 10; ++k)
                shots[size_t(serie * 10 + k)].SetShot(k < tens[size_t(serie)] ? 100 : 90);
        s->StorePscShots(shots, true);
    }

    // Each step's row and the row after it: "name total / next's last name".
    QStringList Walk(TRankedWalk& walk)
    {
        QStringList steps;
        while (walk.Next())
            steps << row.Naam() + QLatin1Char(' ') + row.Totaal() + QStringLiteral(" / ") + next.AchterNaam();
        return steps;
    }

    TZQTotalen row, next;
};

TEST_F(RankedWalkTest, EachRowComesWithTheRowAfterItInRankingOrder)
{
    Shoot("1", "Claes", {5, 5, 5, 5, 5, 5});
    Shoot("2", "Aarts", {10, 10, 10, 10, 10, 10});
    Shoot("3", "Boer", {8, 8, 8, 8, 8, 8});

    TRankedWalk walk(row, next);
    ASSERT_TRUE(walk.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A")));
    EXPECT_EQ(Walk(walk), (QStringList{"Aarts, Jan 600 / Boer", "Boer, Jan 588 / Claes", "Claes, Jan 570 / "}));
    EXPECT_FALSE(walk.Next());
    EXPECT_TRUE(next.Totaal().isEmpty()); // after the last row the next one is empty

    // A single row has no row after it; a class without shooters no rows.
    Shoot("4", "Dam", {1, 1, 1, 1, 1, 1});
    TRankedWalk classB(row, next);
    EXPECT_FALSE(classB.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("B")));
    EXPECT_FALSE(classB.Next());
}

TEST_F(RankedWalkTest, PositionSumsAndTheSecondSumApplyToEveryRowRead)
{
    Shoot("1", "Aarts", {10, 9, 8, 7, 6, 5});
    Shoot("2", "Boer", {1, 2, 3, 4, 5, 6});

    TRankedWalk walk(row, next);
    ASSERT_TRUE(walk.Open(dvPersoonlijk, QStringLiteral("LG"), QStringLiteral("A")));
    walk.SetPositionShots(20); // three positions of two series each
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(row.Naam(), QStringLiteral("Aarts, Jan"));
    EXPECT_EQ((QStringList{row.Serie(1), row.Serie(2), row.Serie(3), row.Serie(4)}),
              (QStringList{"199", "195", "191", ""}));
    EXPECT_EQ((QStringList{next.Serie(1), next.Serie(2), next.Serie(3)}), (QStringList{"183", "187", "191"}));

    walk.SetSecondSum(true);
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(row.Serie(1), row.Totaal2());
    EXPECT_FALSE(walk.Next());
}

} // namespace
