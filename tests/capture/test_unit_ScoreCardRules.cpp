// The rules of the series score card without a window: the grid of each
// card size, the cursor, the three ways of typing as a table of keys, the
// cell texts, the reader's values, the totals and what OK plans.
#include "capture/unit_ScoreCardRules.h"

#include "core/model/unit_PrintOptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace scorecard;

namespace {

TShotValues Empty() {
    TShotValues v;
    v.fill(-10);
    return v;
}
TShotValues Filled(int count, int value) {
    TShotValues v = Empty();
    for (int i = 0; i < count; ++i) v[size_t(i)] = value;
    return v;
}

class ScoreCardRules : public ::testing::Test {
protected:
    void SetUp() override { rtl::Formats().DecimalSeparator = ','; }
    rtl::FormatSettingsGuard formats;
};

// ------------------------------------------------------------ layout

struct LayoutCase {
    int pers, korps;
    int cardSize, rows, columns;
    std::vector<const char*> labels;
};

TEST_F(ScoreCardRules, GridOfEachCardSize) {
    const LayoutCase cases[] = {
        {60, 60, 60, 6, 10, {"  1 - 10", " 11 - 20", " 21 - 30", " 31 - 40", " 41 - 50", " 51 - 60"}},
        {40, 60, 60, 6, 10, {"  1 - 10", " 11 - 20", " 21 - 30", " 31 - 40", " 41 - 50", " 51 - 60"}},
        {40, 10, 40, 4, 10, {"  1 - 10", " 11 - 20", " 21 - 30", " 31 - 40"}},
        {24, 10, 24, 4, 6, {"  1 - 6", " 7 - 12", " 13 - 18", " 19 - 24"}},
        // not whole rows: the last row is partial, every shot can be typed
        {15, 10, 15, 2, 10, {"  1 - 10", " 11 - 15"}},
        {5, 0, 5, 1, 10, {"  1 - 5"}},
        // no shots at all still gives a usable row
        {0, 0, 10, 1, 10, {"  1 - 10"}},
        {99, 0, 60, 6, 10, {"  1 - 10", " 11 - 20", " 21 - 30", " 31 - 40", " 41 - 50", " 51 - 60"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pers << "/" << c.korps);
        const TScoreCardLayout l = TScoreCardLayout::ForCard(c.pers, c.korps);
        EXPECT_EQ(l.CardSize, c.cardSize);
        EXPECT_EQ(l.Rows, c.rows);
        EXPECT_EQ(l.Columns, c.columns);
        ASSERT_EQ(int(c.labels.size()), l.Rows);
        for (int r = 1; r <= l.Rows; ++r) EXPECT_EQ(l.RowLabel(r), QString::fromLatin1(c.labels[size_t(r - 1)]));
    }
}

TEST_F(ScoreCardRules, ShotNumbersAndCellsOfAPartialRow) {
    const TScoreCardLayout l = TScoreCardLayout::ForCard(15, 0);
    EXPECT_EQ(l.ShotNr(1, 1), 1);
    EXPECT_EQ(l.ShotNr(2, 5), 15);
    EXPECT_EQ(l.ShotNr(2, 6), 0);   // beyond the card
    EXPECT_EQ(l.ShotNr(3, 1), 0);
    EXPECT_EQ(l.CellOf(15), (TScoreCardLayout::TCell{2, 5}));
    EXPECT_TRUE(l.IsLastShot({2, 5}));
    const TScoreCardLayout l24 = TScoreCardLayout::ForCard(24, 0);
    EXPECT_EQ(l24.ShotNr(3, 4), 16);
    EXPECT_EQ(l24.CellOf(24), (TScoreCardLayout::TCell{4, 6}));
}

TEST_F(ScoreCardRules, NextCellRunsAlongTheRowsAndStaysOnTheLastRow) {
    using C = TScoreCardLayout::TCell;
    const TScoreCardLayout l = TScoreCardLayout::ForCard(60, 0);
    EXPECT_EQ(l.NextCell({1, 3}), (C{1, 4}));
    EXPECT_EQ(l.NextCell({1, 10}), (C{2, 1}));
    EXPECT_EQ(l.NextCell({6, 10}), (C{6, 1}));
    const TScoreCardLayout partial = TScoreCardLayout::ForCard(15, 0);
    EXPECT_EQ(partial.NextCell({2, 5}), (C{2, 1}));   // past the card's last shot
}

TEST_F(ScoreCardRules, CursorStartsOnTheFirstEmptyShotAndTheReaderIsAskedForTheRest) {
    const TScoreCardLayout l = TScoreCardLayout::ForCard(60, 0);
    // shots 1..12 filled: row 2, column 3; 48 shots to go
    EXPECT_EQ(StartCell(l, Filled(12, 95)), (TScoreCardLayout::TCell{2, 3}));
    EXPECT_EQ(ReaderShotCount(l, Filled(12, 95)), 48);
    // a 0 counts as filled, an empty shot ends the count
    TShotValues gap = Filled(5, 0);
    gap[7] = 90;
    EXPECT_EQ(LeadingFilled(gap, 60), 5);
    // a full card starts at the first shot and asks for all
    EXPECT_EQ(StartCell(l, Filled(60, 100)), (TScoreCardLayout::TCell{1, 1}));
    EXPECT_EQ(ReaderShotCount(l, Filled(60, 100)), 60);
    EXPECT_EQ(ReaderShotCount(l, Empty()), 60);
}

// ------------------------------------------------------------ typing

struct KeyCase {
    TEntryMode mode;
    const char* before;
    QChar key;
    bool accepted;
    const char* after;   // the cell's text when accepted
    bool complete;
};

TEST_F(ScoreCardRules, TypingTable) {
    using M = TEntryMode;
    const QChar bs = kBackspace;
    const KeyCase cases[] = {
        // whole rings: a digit is the value, "-" is 10
        {M::WholeRings, "", '7', true, "7", true},
        {M::WholeRings, "9", '-', true, "10", true},
        {M::WholeRings, "10", '3', true, "3", true},
        {M::WholeRings, "8", bs, true, "", true},
        {M::WholeRings, "8", ',', false, "", false},
        {M::WholeRings, "8", '.', false, "", false},
        // a card in tenths typed in whole rings
        {M::TenthsCard, "", '9', true, "9,0", true},
        {M::TenthsCard, "9,0", '-', true, "10,0", true},
        {M::TenthsCard, "9,0", bs, true, "", true},
        // typing in tenths
        {M::EditInTenths, "", '9', true, "9", false},
        {M::EditInTenths, "9", ',', true, "9,", false},
        {M::EditInTenths, "9", '.', true, "9,", false},   // "." is the separator
        {M::EditInTenths, "9,", '5', true, "9,5", true},
        {M::EditInTenths, "9", '5', true, "9,5", true},    // a second digit goes behind the separator
        {M::EditInTenths, "1", '1', true, "1,1", true},    // so 11 cannot be typed
        {M::EditInTenths, "", '-', true, "10", false},
        {M::EditInTenths, "10", '4', true, "10,4", true},
        {M::EditInTenths, "10,", '9', true, "10,9", true},
        {M::EditInTenths, "10,9", '6', true, "6", false},  // four characters: a new value
        {M::EditInTenths, "10,4", '-', true, "10", false},
        {M::EditInTenths, "9,5", '7', true, "7", false},   // a separator inside: a new value
        {M::EditInTenths, "9,5", '-', true, "10", false},
        {M::EditInTenths, "", ',', true, "0,", false},
        {M::EditInTenths, "9,", ',', false, "", false},    // a second separator is ignored
        {M::EditInTenths, "9,5", bs, true, "", false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " '" << c.before << "' + " << int(c.key.unicode()));
        const TKeyOutcome out = TypeKey(c.mode, QString::fromLatin1(c.before), c.key, QLatin1Char(','));
        EXPECT_TRUE(out.ValueKey);
        EXPECT_EQ(out.Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(out.Text, QString::fromLatin1(c.after));
            EXPECT_EQ(out.Complete, c.complete);
        }
        EXPECT_FALSE(out.ConversionFailed);
    }
}

TEST_F(ScoreCardRules, OtherKeysAreDiscarded) {
    for (QChar key : {QChar('a'), QChar('+'), QChar(' '), QChar('\r')}) {
        const TKeyOutcome out = TypeKey(TEntryMode::EditInTenths, "9", key, QLatin1Char(','));
        EXPECT_FALSE(out.ValueKey) << int(key.unicode());
        EXPECT_FALSE(out.Accepted);
    }
}

TEST_F(ScoreCardRules, TypingInTenthsWithAPointAsTheProgramsSeparator) {
    const TKeyOutcome out = TypeKey(TEntryMode::EditInTenths, "9.", '5', QLatin1Char('.'));
    ASSERT_TRUE(out.Accepted);
    EXPECT_EQ(out.Text, "9.5");
    EXPECT_TRUE(out.Complete);
}

TEST_F(ScoreCardRules, CellTextsAndValues) {
    EXPECT_EQ(CellToShot(""), -1);
    EXPECT_EQ(CellToShot("9"), 90);
    EXPECT_EQ(CellToShot("10"), 100);
    EXPECT_EQ(CellToShot("9,5"), 95);
    EXPECT_EQ(CellToShot("9,"), 90);
    EXPECT_EQ(CellToShot("10,9"), 109);
    EXPECT_EQ(CellToShot("0,3"), 3);
    EXPECT_EQ(CellToShot("x"), -1);
    EXPECT_EQ(ShotToCell(-1), "");
    EXPECT_EQ(ShotToCell(-10), "");
    EXPECT_EQ(ShotToCell(95), "9,5");
    EXPECT_EQ(ShotToCell(100), "10");
}

TEST_F(ScoreCardRules, ReaderValuesAreExactTenthsOrWholeRings) {
    // every one-decimal value from 0,0 to 10,9 gives its exact tenths
    for (int tenths = 0; tenths <= 109; ++tenths) {
        const double schot = tenths / 10.0;
        EXPECT_EQ(ReaderShotValue(schot, true), tenths) << schot;
        EXPECT_EQ(ReaderShotValue(schot, false), tenths / 10 * 10) << schot;
    }
    EXPECT_EQ(ReaderShotValue(10.4, true), 104);
    EXPECT_EQ(ReaderShotValue(10.4, false), 100);
    EXPECT_EQ(ReaderShotValue(-1, true), 0);
}

// ------------------------------------------------------------ totals

TEST_F(ScoreCardRules, TenthsSumTexts) {
    EXPECT_EQ(TenthsSumText(955, ','), "95,5 ");
    EXPECT_EQ(TenthsSumText(7, ','), "0,7 ");
    EXPECT_EQ(TenthsSumText(0, ','), "0,0 ");
    EXPECT_EQ(TenthsSumText(1000, '.'), "100.0 ");
}

TEST_F(ScoreCardRules, RowTotalsAndTheirBlue) {
    const TScoreCardLayout l = TScoreCardLayout::ForCard(20, 0);
    TShotValues v = Empty();
    for (int i = 0; i < 10; ++i) v[size_t(i)] = 100;   // a full row of 10,0
    v[10] = 95;
    v[11] = 104;
    v[12] = 0;
    const TScoreCardTotals t = ComputeTotals(l, v, 20, 0);
    ASSERT_EQ(t.Rows.size(), 2u);
    EXPECT_EQ(t.Rows[0].Whole, 100);
    EXPECT_EQ(t.Rows[0].Tenths, 1000);
    EXPECT_TRUE(t.Rows[0].WholeFull);
    EXPECT_TRUE(t.Rows[0].TenthsFull);
    EXPECT_EQ(t.Rows[1].Whole, 19);
    EXPECT_EQ(t.Rows[1].Tenths, 199);
    EXPECT_FALSE(t.Rows[1].WholeFull);
    EXPECT_EQ(t.Rows[1].WholeText(), "19 ");
    EXPECT_EQ(t.Rows[1].TenthsText(','), "19,9 ");
    // whole rings of 10 without tenths above: blue in rings, not in tenths
    const TScoreCardTotals ten = ComputeTotals(l, Filled(10, 100), 10, 0);
    EXPECT_TRUE(ten.Rows[0].WholeFull);
    EXPECT_TRUE(ten.Rows[0].TenthsFull);
    const TScoreCardTotals nine = ComputeTotals(l, Filled(10, 99), 10, 0);
    EXPECT_FALSE(nine.Rows[0].WholeFull);
    EXPECT_FALSE(nine.Rows[0].TenthsFull);
}

TEST_F(ScoreCardRules, PersonalAndTeamTotalsCountTheirOwnShots) {
    // 24 personal shots with 40 team shots: the grid has rows of 10, the
    // personal total still holds all 24
    const TScoreCardLayout l = TScoreCardLayout::ForCard(24, 40);
    EXPECT_EQ(l.Columns, 10);
    const TScoreCardTotals t = ComputeTotals(l, Filled(40, 90), 24, 40);
    EXPECT_EQ(t.Pers.Whole, 24 * 9);
    EXPECT_EQ(t.Pers.Tenths, 24 * 90);
    EXPECT_EQ(t.Korps.Whole, 40 * 9);
    // 40 personal and 60 team shots: the personal total stops at 40
    const TScoreCardTotals u = ComputeTotals(TScoreCardLayout::ForCard(40, 60), Filled(60, 100), 40, 60);
    EXPECT_EQ(u.Pers.Whole, 400);
    EXPECT_TRUE(u.Pers.WholeFull);
    EXPECT_EQ(u.Korps.Whole, 600);
    EXPECT_EQ(ComputeTotals(l, Filled(40, 90), 0, 0).Pers.Whole, 0);
}

// ------------------------------------------------------------ OK

TEST_F(ScoreCardRules, OkRecomputesForACompleteOrEmptiedCardAndPrintsOnlyForAComplete) {
    TScoreFormulierOptions options;   // every automatic print on, with pictures
    const TScoreCardOkPlan complete = PlanOk(Filled(40, 90), 40, options);
    EXPECT_TRUE(complete.Recalculate);
    using K = TPrintJob::Kind;
    const std::vector<TPrintJob> all{{K::Personal, false}, {K::Team, false}, {K::Personal, true}, {K::Team, false}};
    EXPECT_EQ(complete.Prints, all);

    const TScoreCardOkPlan partial = PlanOk(Filled(39, 90), 40, options);
    EXPECT_FALSE(partial.Recalculate);
    EXPECT_TRUE(partial.Prints.empty());

    // an emptied card removes the stored one: the totals follow, nothing is printed
    const TScoreCardOkPlan emptied = PlanOk(Empty(), 40, options);
    EXPECT_TRUE(emptied.Recalculate);
    EXPECT_TRUE(emptied.Prints.empty());

    // the last shot of the card decides, not shot 60
    EXPECT_TRUE(PlanOk(Filled(40, 90), 60, options).Prints.empty());
}

TEST_F(ScoreCardRules, PrintJobsFollowTheOptions) {
    using K = TPrintJob::Kind;
    struct Case {
        bool shooter, team, telburo, picture;
        std::vector<TPrintJob> jobs;
    };
    const Case cases[] = {
        {false, false, false, true, {}},
        {true, false, false, true, {{K::Personal, false}}},
        {true, false, false, false, {{K::Personal, true}}},
        {false, true, false, true, {{K::Team, false}}},
        {false, false, true, true, {{K::Personal, true}, {K::Team, false}}},
    };
    for (const Case& c : cases) {
        TScoreFormulierOptions o;
        o.SetAutoPrintShooter(c.shooter);
        o.SetAutoPrintTeam(c.team);
        o.SetAutoPrintTelburo(c.telburo);
        o.SetShowShotGraphic(c.picture);
        EXPECT_EQ(PlanOk(Filled(10, 90), 10, o).Prints, c.jobs)
            << c.shooter << c.team << c.telburo << c.picture;
    }
}

} // namespace
