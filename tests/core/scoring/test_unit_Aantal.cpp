/*
 * Checks the two number formats behind score ranking and packed totals. Shots added to a TAantal
 * are tallied per whole ring and written as one text key, three digits per ring from ten down to
 * zero, so comparing keys as text compares tens first, then nines. A TSubTotalParser goes the
 * other way, cutting one number into groups of four decimal digits, lowest group first, in a list
 * that grows with each Parse until parts are removed or cleared.
 */
#include "platform/rtl/Exceptions.h"
#include "core/scoring/unit_Aantal.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

TEST(TAantal, KeyCountsShotsByTheirWholeRing) {
    struct Case { std::vector<int> tenths; QString key; };
    const QString zeros(33, '0');
    const Case cases[] = {
        {{}, zeros},
        {{109, 100}, "002" + QString(30, '0')},                 // 10.9 and 10.0 are both tens
        {{99}, "000001" + QString(27, '0')},                    // 9.9 is a nine
        {{-10}, zeros},                                         // a missing shot is not counted
        {{-1, 0, 5}, QString(30, '0') + "003"},                 // -0.1, 0.0 and 0.5 count as zeros
        {{110, 111, 200}, zeros},                               // above 10.9: not counted
        {{100, 100, 95, 81}, "002001001" + QString(24, '0')},
    };
    for (const auto& c : cases) {
        TAantal a;
        for (int t : c.tenths)
            a.AddShot(t / 10.0);
        EXPECT_EQ(a.GetAantalString().toStdString(), c.key.toStdString());
        EXPECT_EQ(a.GetAantalString().size(), 33);
    }
}

TEST(TAantal, CountsFitInThreeDigits) {
    TAantal a;
    a.Items(10).SetCount(12);
    a.Items(9).SetCount(7);
    a.Items(8).SetCount(1);
    EXPECT_EQ(a.GetAantalString(), "012007001" + QString(24, '0'));
    a.Items(0).SetCount(999);
    EXPECT_TRUE(a.GetAantalString().endsWith("999"));
    // Each ring has exactly three characters, so 1234 becomes "123" and the key stays 33 long; the
    // count then ranks as 123.
    a.Items(0).SetCount(1234); // cut to its first three digits
    EXPECT_TRUE(a.GetAantalString().endsWith("123"));
    // NaN belongs to no ring, so the tens stay at the 12 set above.
    a.AddShot(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(a.Items(10).Count(), 12);
    EXPECT_THROW(a.Items(11), ERangeError);
    EXPECT_THROW(a.Items(-1), ERangeError);
}

// Three tens give "003000..." and two tens with nine nines "002009...": the first differing digit
// decides, however many lower shots follow.
TEST(TAantal, KeysSortAsTheCountsRank) {
    TAantal more, fewer;
    for (int i = 0; i < 3; ++i)
        more.AddShot(10.0);
    for (int i = 0; i < 2; ++i)
        fewer.AddShot(10.0);
    for (int i = 0; i < 9; ++i)
        fewer.AddShot(9.0);
    EXPECT_GT(more.GetAantalString(), fewer.GetAantalString());
}

TEST(TSubTotalParser, SplitsPackedTotalsIntoGroupsOfFourDigits) {
    struct Case { double value; std::vector<double> parts; bool fraction; };
    const Case cases[] = {
        {12345678, {5678, 1234}, false},
        {10000, {0, 1}, false},
        {585, {585}, false},
        {5851.5, {5851.5}, true},
        {-3, {-3}, false},
        {0, {0}, false},
        {9999.9, {9999.9}, true},
        {123456789012.0, {9012, 5678, 1234}, false},
        {585105855850.0, {5850, 585, 5851}, false},
        {12345678.5, {5678, 1234}, false},                 // the lowest group's fraction is dropped
        {std::numeric_limits<double>::infinity(), {std::numeric_limits<double>::infinity()}, false},
    };
    for (const auto& c : cases) {
        // A new parser for each case, because Parse appends to what is already held.
        TSubTotalParser p;
        p.Parse(c.value);
        // Must stop here on a mismatch, since the loop indexes the expected parts by the parser's
        // count.
        ASSERT_EQ(p.GetCount(), int(c.parts.size())) << c.value;
        for (int i = 0; i < p.GetCount(); ++i)
            EXPECT_EQ(p.GetSubTotal(i), c.parts[std::size_t(i)]) << c.value << " part " << i;
        EXPECT_EQ(p.HasFraction(), c.fraction) << c.value;
    }
}

TEST(TSubTotalParser, ListOperations) {
    TSubTotalParser p;
    p.Parse(10000);
    // -10 marks an index outside the list; 0 could not, being a valid part, as in 10000.
    EXPECT_EQ(p.GetSubTotal(5), -10);
    EXPECT_EQ(p.GetSubTotal(-1), -10);
    p.Parse(585); // appends
    EXPECT_EQ(p.GetCount(), 3);
    EXPECT_EQ(p.GetSubTotal(2), 585);
    p.RemoveUpTo(0);
    ASSERT_EQ(p.GetCount(), 2);
    EXPECT_EQ(p.GetSubTotal(0), 1);
    EXPECT_EQ(p.GetSubTotal(1), 585);
    // Takes away the part with value 1, at index 0; 585, at index 1, stays.
    p.RemoveUpTo(1);
    ASSERT_EQ(p.GetCount(), 1);
    EXPECT_EQ(p.GetSubTotal(0), 585);
    p.Clear();
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_FALSE(p.HasFraction());
}
