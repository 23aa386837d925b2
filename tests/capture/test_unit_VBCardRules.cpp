// The rules of the fixed-lane cards without a window: the reader's shot
// count, the card total with its colour, whether OK stores a card, the list
// row texts, the page plan of the printed grid, and reading the cards from
// NVB2 in number order with the table left as it was found.
#include "capture/unit_VBCardRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Shots.h"
#include "platform/db/DbTable.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <gtest/gtest.h>

namespace {

// Shots are held in tenths, so 97 stands for 9,7, and every place the list leaves out gets -1,
// which means no shot. The list must fit in the array.
scorecard::TShotValues Values(std::initializer_list<int> values) {
    scorecard::TShotValues v{};
    // The array starts out as zeros, and a 0 is a real shot value, so without this fill an
    // unlisted place would count as a shot.
    v.fill(-1);
    size_t i = 0;
    for (int x : values) v[i++] = x;
    return v;
}

// The count rounds up to the next of 10, 20 and 60: 11 shots already ask for 20, and 21 ask for
// 60.
TEST(VBCardRules, TheReaderIsAskedFor10Or20Or60Shots) {
    const struct {
        int vbSchoten, asked;
    } cases[] = {{1, 10}, {10, 10}, {11, 20}, {15, 20}, {20, 20}, {21, 60}, {60, 60}};
    for (const auto& c : cases) EXPECT_EQ(vbcard::ReaderShotCount(c.vbSchoten), c.asked) << c.vbSchoten;
}

// With the shots 97, 90, none and 85 the whole-ring total is 9 + 9 + 8 = 26, each shot cut to its
// ring before adding, and in tenths it is 27,2. The text ends in a space. Blue goes with a total
// of 100 here: 99,9 stays plain, and so does 20 from a card of two shots that are both tens.
TEST(VBCardRules, TheCardTotalCountsTenthsOrWholeRingsAndTurnsBlueAtTheTop) {
    const struct {
        scorecard::TShotValues shots;
        int count;
        bool tenths;
        const char* text;
        bool blue;
    } cases[] = {
        {Values({97, 90, -1, 85}), 10, false, "26 ", false},   // a reader's 9,7 counts 9
        {Values({97, 90, -1, 85}), 10, true, "27,2 ", false},
        {Values({7}), 10, true, "0,7 ", false},
        {Values({}), 10, false, "0 ", false},
        {Values({100, 100, 100, 100, 100, 100, 100, 100, 100, 99}), 10, false, "99 ", false},
        {Values({100, 100, 100, 100, 100, 100, 100, 100, 100, 100}), 10, false, "100 ", true},
        {Values({100, 100, 100, 100, 100, 100, 100, 100, 100, 99}), 10, true, "99,9 ", false},
        {Values({100, 100, 100, 100, 100, 100, 100, 100, 100, 100}), 10, true, "100,0 ", true},
        {Values({100, 100, 100}), 2, false, "20 ", false},   // shots beyond the card do not count
    };
    for (const auto& c : cases) {
        const vbcard::TCardTotal t = vbcard::CardTotal(c.shots, c.count, c.tenths, QLatin1Char(','));
        EXPECT_EQ(t.Text, c.text);
        EXPECT_EQ(t.Blue, c.blue) << c.text;
    }
}

TEST(VBCardRules, OnlyANewCardWithoutAnyValueStoresNothing) {
    // The first argument tells whether the card is new. Negative values count as empty, whether -1
    // or -10.
    EXPECT_FALSE(vbcard::StoresCard(true, Values({}), 10));
    EXPECT_FALSE(vbcard::StoresCard(true, Values({-1, -10}), 10));
    // The 90 is the eleventh value, outside a card of 10, so the card still counts as empty.
    EXPECT_FALSE(vbcard::StoresCard(true, Values({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 90}), 10));
    EXPECT_TRUE(vbcard::StoresCard(true, Values({-1, 0}), 10));   // a 0 is a value
    EXPECT_TRUE(vbcard::StoresCard(false, Values({}), 10));       // an existing card is emptied
}

TEST(VBCardRules, TheMaximumCountsEveryListedCard) {
    EXPECT_TRUE(vbcard::CanAddCard(3, 4));
    EXPECT_FALSE(vbcard::CanAddCard(4, 4));
    // A list that is already over the maximum refuses a card too, so the rule is "fewer than the
    // maximum" and not "unequal to it".
    EXPECT_FALSE(vbcard::CanAddCard(5, 4));
    EXPECT_EQ(vbcard::MaximumText(4), "Het maximum in te voeren aantal (4) is bereikt.");
}

TEST(VBCardRules, TheGridOfThePrintedFormBreaksBeforeTheTotals) {
    // cards every 2 lines of 10 from y = 100; the last must end by 200
    EXPECT_EQ(vbcard::GridCardsPerPage(100, 200, 10), 5);   // 100, 120, ..., 180 (ends 190)
    // The fifth card would run from 180 to 190, one past the bottom of 189, so four remain.
    EXPECT_EQ(vbcard::GridCardsPerPage(100, 189, 10), 4);
    EXPECT_EQ(vbcard::GridCardsPerPage(100, 110, 10), 1);
    EXPECT_EQ(vbcard::GridCardsPerPage(100, 50, 10), 1);    // always one, never an endless page run
    // A line height of 0 gives no step to divide the page by, and the answer is one card here as
    // well.
    EXPECT_EQ(vbcard::GridCardsPerPage(100, 200, 0), 1);
}

TEST(VBCardRules, TheCardWindowIsOneRowOfTheCardsShots) {
    for (int shots : {10, 15}) {
        const scorecard::TScoreCardLayout l = vbcard::CardLayout(shots);
        EXPECT_EQ(l.Rows, 1);
        EXPECT_EQ(l.Columns, shots);
        // With a single row, the cell after the last shot is the first shot again.
        EXPECT_EQ(l.NextCell({1, shots}), (scorecard::TScoreCardLayout::TCell{1, 1}));
    }
    EXPECT_EQ(vbcard::CardLayout(40).Columns, 15);   // a card holds 15 shots at most
}

class VBCardReadTest : public TemporaryMatchTest {
protected:
    // The base class makes the match that the discipline is added to, and the shooter can be
    // stored and shot for only after StartSchutter. The tests count on the outcome: two ordinary
    // cards from the 20 shots, then an extra card with number 3.
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        AddClasses(d);
        StartSchutter();
        TShooterFields x;
        x.lic = "77";
        x.discipline = "LG";
        x.klVB = "T";
        x.vbPers = 2;
        x.schotPers = 20;
        x.schotKorps = 20;
        StoreShooter(x);
        ASSERT_TRUE(ShootThroughEngine(*s, "77", "LG", SeriesCard(95, 20)));
        // The second shot is left empty on purpose, so that a hole between two shots must show as
        // an empty text: 10,4 + 8,8 gives 19,2.
        TNvbShots extra;
        extra[0].SetShot(104);
        extra[1].SetShot(-1);
        extra[2].SetShot(88);
        s->StoreNvbCard(extra, 0, true);
    }
};

TEST_F(VBCardReadTest, CardsComeInNumberOrderAndTheTableStaysAsItWas) {
    TTable& t = *s->Nvb().Table();
    // Both states are tried because reading has to work on a closed table and must leave an open
    // one open.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) t.Open();
        else t.Close();
        t.SetIndexName(QString());
        const auto all = vbcard::ReadCards(s->Nvb(), "77", "LG", false);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].Nummer, 1);
        EXPECT_EQ(all[2].Nummer, 3);
        EXPECT_FALSE(all[0].Extra);
        EXPECT_TRUE(all[2].Extra);
        EXPECT_EQ(vbcard::ListRow(all[2]).mid(0, 5), (QStringList{"3", "10,4", "", "8,8", ""}));
        // A row has 18 texts: the number, 15 shots, the total at 16 and the extra mark at 17.
        EXPECT_EQ(vbcard::ListRow(all[2]).mid(16), (QStringList{"19,2", "Ja"}));
        EXPECT_EQ(vbcard::ListRow(all[0]).at(17), "Nee");
        const auto extra = vbcard::ReadCards(s->Nvb(), "77", "LG", true);
        ASSERT_EQ(extra.size(), 1u);
        EXPECT_EQ(extra[0].Nummer, 3);
        EXPECT_EQ(t.Active(), open);
        EXPECT_EQ(t.IndexName(), QString());
        EXPECT_FALSE(t.HasRange());
        EXPECT_TRUE(vbcard::ReadCards(s->Nvb(), "78", "LG", false).empty());
    }
}

} // namespace
