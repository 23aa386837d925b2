/*
 * Pins down the data model of a final with no database behind it: shots kept in whole tenths, the
 * sums and the ranking made from them, the texts a shot is typed and shown as, the order of the
 * entry fields, and the ini settings. Shots go in through SetShot, Recalc turns them into sums and
 * the ranking works on those, so a test recalculates before it sorts. Tests whose texts depend on
 * the decimal separator set it themselves, because it is shared and StrToShotReal can change it.
 */
#include "core/finals/unit_FinaleModel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>

namespace {

// Fills the shots from number 1 upwards and leaves the rest as they were; an eleventh value would
// throw ERangeError.
void SetShots(TShooterItem& s, std::initializer_list<int> tenths) {
    int j = 1;
    for (int t : tenths) s.Shot(j++).SetShot(t);
}

TEST(FinaleModel, RecalcSumsTheFinalShotsOnlyInTenths) {
    TShooterItem s;
    s.PreTotal = 584.0;
    SetShots(s, {109, 100});
    s.Equal(1).SetShot(105);   // never counts
    s.Recalc();
    EXPECT_DOUBLE_EQ(s.Serie, 20.9);
    EXPECT_DOUBLE_EQ(s.Total, 604.9);

    TShooterItem ten;
    SetShots(ten, {101, 101, 101, 101, 101, 101, 101, 101, 101, 101});
    ten.Recalc();
    // 10 x 101 = 1010 tenths is 101.0 to the last bit. EXPECT_DOUBLE_EQ would let a small rounding
    // error pass, so the plain comparison is needed.
    EXPECT_EQ(ten.Serie, 101.0);   // exactly, no drift of ten additions

    // a shot stored beyond 10.9 by another program counts as 10.9: ten of
    // them must not overflow the sum
    TShooterItem wild;
    for (int j = 1; j <= TShooterItem::ShotCount; ++j) wild.Shot(j).SetShot(2147483647);
    wild.Recalc();
    EXPECT_DOUBLE_EQ(wild.Serie, 109.0);
}

TEST(FinaleModel, ShotIndicesOutsideTheirRangeAreRefused) {
    TShooterItem s;
    EXPECT_THROW(s.Shot(0), ERangeError);
    EXPECT_THROW(s.Shot(11), ERangeError);
    EXPECT_THROW(s.Equal(3), ERangeError);
    TShooterList list;
    // Shots and tie-breaks count from 1, but list positions run from 0 to 7: 8 is a valid lane and
    // an invalid position.
    EXPECT_THROW(list.Items(8), ERangeError);
}

TEST(FinaleModel, ListHoldsEightLanesFoundByLane) {
    TShooterList list;
    EXPECT_EQ(list.Count(), 8);
    for (int lane = 1; lane <= 8; ++lane) EXPECT_EQ(list.FindByLane(lane)->Baan, lane);
    // An unknown lane gives a null pointer, not an exception as Items does, so callers have to
    // test the result.
    EXPECT_EQ(list.FindByLane(9), nullptr);
}

TEST(FinaleModel, RankingByTotalThenTieBreaksEmptyLanesLast) {
    TShooterList list;
    auto put = [&](int lane, const char* lic, double total, int eq1, int eq2) {
        TShooterItem& s = *list.FindByLane(lane);
        s.License = lic;
        s.Naam = lic;
        s.PreTotal = total;
        s.Equal(1).SetShot(eq1);
        s.Equal(2).SetShot(eq2);
    };
    put(1, "low", 590.0, -10, -10);
    put(3, "tieA", 604.9, 98, -10);
    put(4, "tieB", 604.9, 101, -10);
    put(5, "tieC", 604.9, 98, 100);    // equal first tie-break, the second decides
    put(6, "best", 610.2, -10, -10);
    put(7, "near", 604.903, 98, 95);   // below 0.005 is no difference: behind tieC on tie-break 2
    list.RecalcAll();
    list.SortByRank();
    QStringList order;
    for (int i = 0; i < 8; ++i) order << list.Items(i).License;
    // Four lanes count as equal at 604.9. The first tie-break puts tieB (101) ahead of the three
    // with 98; the second orders those: tieC 100, near 95, tieA -10, which is no shot.
    EXPECT_EQ(order.mid(0, 6), (QStringList{"best", "tieB", "tieC", "near", "tieA", "low"}));
    EXPECT_TRUE(list.Items(6).IsEmpty());
    EXPECT_TRUE(list.Items(7).IsEmpty());
    list.SortByLane();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list.Items(i).Baan, i + 1);
}

// A whole value loses its decimals, a negative one gives empty text, and 10.95 becomes "0" as too
// high while 10.901 still passes.
TEST(FinaleModel, ShotTexts) {
    rtl::FormatSettingsGuard guard;
    rtl::Formats().DecimalSeparator = QLatin1Char(',');
    const std::vector<std::pair<double, QString>> cases{
        {10.9, "10,9"}, {9.0, "9"}, {10.95, "0"}, {0.0, "0"}, {-1.0, ""}, {10.901, "10,901"}, {0.5, "0,5"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(ShotRealToStr(value), text) << value;
    // 584.5 and 20.25 are exact in binary, so these are true halves; rounding to even would give
    // 584 and 20,2.
    EXPECT_EQ(FormatWhole(584.5), "585");     // halves away from zero
    EXPECT_EQ(FormatOneDecimal(20.25), "20,3");
}

TEST(FinaleModel, StrToShotRealAdoptsAWorkingSeparator) {
    rtl::FormatSettingsGuard guard;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    rtl::Formats().DecimalSeparator = QLatin1Char(',');
    EXPECT_DOUBLE_EQ(StrToShotReal(""), 0);
    EXPECT_DOUBLE_EQ(StrToShotReal("9,5"), 9.5);
    // With the comma set this text fails at first, is read on a second try with the dot, and the
    // dot then stays in force. That is why "9,5" is tried before it.
    EXPECT_DOUBLE_EQ(StrToShotReal("9.5"), 9.5);
    EXPECT_EQ(rtl::Formats().DecimalSeparator, QLatin1Char('.'));
    EXPECT_TRUE(dialogs.Messages().isEmpty());
}

// Both texts fail on the retry as well, so the result is 0 and the comma returns. The message
// tells the cases apart: "9xx5" has no separator at all, "9.5.1," has them in impossible places.
TEST(FinaleModel, StrToShotRealPutsTheOldSeparatorBackWhenTheRetryFails) {
    rtl::FormatSettingsGuard guard;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    struct Case { QString text; QString message; };
    const std::vector<Case> cases{
        {"9xx5", " Conversie Error van String naar Extended !\r\n onbekend scheidingsteken"},
        {"9.5.1,", "Conversie Error van String naar Extended !\r\n komma of punt op foute positie"},
    };
    for (const Case& c : cases) {
        rtl::Formats().DecimalSeparator = QLatin1Char(',');
        dialogs.QueueAnswer(ModalResult::OK);
        EXPECT_DOUBLE_EQ(StrToShotReal(c.text), 0) << c.text.toStdString();
        EXPECT_EQ(rtl::Formats().DecimalSeparator, QLatin1Char(',')) << c.text.toStdString();
        ASSERT_FALSE(dialogs.Messages().isEmpty());
        EXPECT_EQ(dialogs.Messages().last().text, c.message);
        EXPECT_EQ(dialogs.Messages().last().caption, " Program Error");
        EXPECT_EQ(dialogs.Messages().last().icon, MsgIcon::Error);
    }
}

// A second digit gets the separator put before it, so "1" and '0' make 1,0 and ten needs the '-'
// key. A digit after a finished shot such as "10,9" starts a new one, backspace empties the whole
// field, and either separator key writes the one in force.
TEST(FinaleModel, KeyPressMachine) {
    rtl::FormatSettingsGuard guard;
    rtl::Formats().DecimalSeparator = QLatin1Char(',');
    struct Case { QString before; char key; QString after; bool accepted; };
    const std::vector<Case> cases{
        {"", '-', "10", true},     {"10", '9', "10,9", true}, {"", '9', "9", true},
        {"9", '5', "9,5", true},   {"10,9", '5', "5", true},  {"9,5", ',', "9,5", false},
        {"", ',', "0,", true},     {"9", '.', "9,", true},    {"9,", '5', "9,5", true},
        {"1", '0', "1,0", true},   {"10,9", '\b', "", true},  {"9", 'a', "9", false},
        {"10,", '9', "10,9", true}, {"10,9", '-', "10", true}, {"10,", '0', "10,0", true},
        {"9", '-', "10", true},    {"10,95", '1', "10,95", false},
        {"1", '1', "1,1", true},

    };
    for (const Case& c : cases) {
        const TShotKeyResult r = ShotKeyPress(c.before, QLatin1Char(c.key), true);
        EXPECT_EQ(r.text, c.after) << c.before.toStdString() << " + " << c.key;
        EXPECT_EQ(r.accepted, c.accepted) << c.before.toStdString() << " + " << c.key;
    }
    EXPECT_TRUE(ShotKeyPress("", QLatin1Char('\r'), true).moveNext);
    EXPECT_TRUE(ShotKeyPress("", QLatin1Char(' '), true).moveNext);
    // The third argument allows clearPosition, which a digit then sets and backspace does not.
    EXPECT_TRUE(ShotKeyPress("", QLatin1Char('5'), true).clearPosition);
    EXPECT_FALSE(ShotKeyPress("", QLatin1Char('5'), false).clearPosition);
    EXPECT_FALSE(ShotKeyPress("", QLatin1Char('\b'), true).clearPosition);
}

// Positions 0 to 7 are the pre-totals, 8 to 87 the shots, and the tie-breaks start at 88. Going
// down, a shot is at 8 + 8 * (shot - 1) + lane - 1, so shot 2 of lane 1 is at 16. Along the lane
// it is at 8 + 10 * (lane - 1) + shot - 1, so lane 2 starts at 18.
TEST(FinaleModel, TabOrderPerDirection) {
    // down the lanes for shot 1, then shot 2 ...
    EXPECT_EQ(TabPositionOfShot(irBovenBeneden, 1, 1), 8);
    EXPECT_EQ(TabPositionOfShot(irBovenBeneden, 8, 1), 15);
    EXPECT_EQ(TabPositionOfShot(irBovenBeneden, 1, 2), 16);
    EXPECT_EQ(TabPositionOfShot(irBenedenBoven, 8, 1), 8);
    EXPECT_EQ(TabPositionOfShot(irBenedenBoven, 1, 1), 15);
    // along the lane: shots 1..10 of lane 1, then lane 2; both directions alike
    for (int dir : {irLinksRechts, irRechtsLinks}) {
        EXPECT_EQ(TabPositionOfShot(dir, 1, 1), 8);
        EXPECT_EQ(TabPositionOfShot(dir, 1, 10), 17);
        EXPECT_EQ(TabPositionOfShot(dir, 2, 1), 18);
    }
    // every direction gives every shot field one position of 8..87
    for (int dir = 0; dir < 4; ++dir) {
        std::set<int> seen;
        for (int lane = 1; lane <= 8; ++lane)
            for (int shot = 1; shot <= 10; ++shot) seen.insert(TabPositionOfShot(dir, lane, shot));
        // Eighty different values from 8 to 87 leave neither a gap nor a double.
        EXPECT_EQ(seen.size(), 80u);
        EXPECT_EQ(*seen.begin(), 8);
        EXPECT_EQ(*seen.rbegin(), 87);
    }
    EXPECT_EQ(TabPositionOfEqual(1, 1), 88);
    // the pre-totals come first, in the direction's order of the lanes
    for (int dir = 0; dir < 4; ++dir)
        for (int lane = 1; lane <= 8; ++lane)
            EXPECT_EQ(TabPositionOfPreTotal(dir, lane), dir == irBenedenBoven ? 8 - lane : lane - 1)
                << dir << " " << lane;
}

TEST(FinaleModel, TheLastOccupiedLaneEndsTheInput) {
    TShooterList lanes;
    // no finalist: lane 8 down, lane 1 up
    EXPECT_EQ(LastLaneOfDirection(irBovenBeneden, lanes), 8);
    EXPECT_EQ(LastLaneOfDirection(irBenedenBoven, lanes), 1);
    for (int lane : {2, 3, 6}) lanes.FindByLane(lane)->License = QStringLiteral("       %1").arg(lane);
    EXPECT_EQ(LastLaneOfDirection(irBovenBeneden, lanes), 6);
    EXPECT_EQ(LastLaneOfDirection(irBenedenBoven, lanes), 2);
    // Down and up, the lane decides and the shot does not: lane 7 is past last lane 6 and so ends
    // the input. Along the lane the last lane plays no part: lane 4 ends at shot 10, or at shot 1
    // for irRechtsLinks.
    struct Case { int direction, lane, shot, lastLane; bool last; };
    const std::vector<Case> cases{
        {irBovenBeneden, 8, 3, 8, true},  {irBovenBeneden, 7, 10, 8, false}, {irBovenBeneden, 6, 4, 6, true},
        {irBovenBeneden, 5, 10, 6, false}, {irBovenBeneden, 7, 1, 6, true},  {irBenedenBoven, 1, 3, 1, true},
        {irBenedenBoven, 2, 3, 2, true},  {irBenedenBoven, 3, 3, 2, false}, {irLinksRechts, 4, 10, 6, true},
        {irLinksRechts, 6, 9, 6, false},  {irRechtsLinks, 4, 1, 6, true},   {irRechtsLinks, 8, 2, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLastFieldOfDirection(c.direction, c.lane, c.shot, c.lastLane), c.last)
            << c.direction << " lane " << c.lane << " shot " << c.shot;
}

// The first character can be anything and is skipped; the rest has to be "simulate" in upper or
// lower case. "--simulate" fails because a dash is left in front.
TEST(FinaleModel, SimulateArgument) {
    const std::vector<std::pair<QString, bool>> cases{
        {"-simulate", true}, {"/SIMULATE", true}, {"xsimulate", true}, {"simulate", false}, {"--simulate", false}};
    for (const auto& [arg, yes] : cases) EXPECT_EQ(IsSimulateArgument(arg), yes) << arg.toStdString();
    EXPECT_TRUE(HasSimulateArgument({"finale", "/Simulate"}));
}

// The longer side becomes 400 and the other follows: 300 x 1000 is scaled by 0.4 to a width of
// 120. A picture of size 0 must not lead to a division by it.
TEST(FinaleModel, PictureScale) {
    EXPECT_EQ(ScaleTo400(800, 600).width, 400);
    EXPECT_EQ(ScaleTo400(800, 600).height, 300);
    EXPECT_EQ(ScaleTo400(300, 1000).width, 120);
    EXPECT_EQ(ScaleTo400(0, 0).width, 0);
}

TEST(FinaleModel, ConfigDefaultsAndIniRoundTrip) {
    TempDir dir;
    TFinaleConfig c;
    c.ReadFromIni(dir.File("finale.ini"));   // missing file
    EXPECT_TRUE(c.Discipline().isEmpty());
    EXPECT_FALSE(c.FullSearch());
    EXPECT_TRUE(c.AutoSave());
    EXPECT_EQ(c.InvoerRichting(), irBovenBeneden);
    EXPECT_FALSE(c.Configured());

    c.SetTitle("Finale LG");
    c.SetDiscipline("LG");
    c.SetKlasse("A");
    c.SetFullSearch(true);
    c.SetAutoSave(false);
    c.SetInvoerRichting(irLinksRechts);
    c.WriteToIni(dir.File("finale.ini"));
    TFinaleConfig d;
    d.ReadFromIni(dir.File("finale.ini"));
    EXPECT_EQ(d.Title(), "Finale LG");
    EXPECT_TRUE(d.Configured());
    EXPECT_TRUE(d.FullSearch());
    EXPECT_FALSE(d.AutoSave());
    EXPECT_EQ(d.InvoerRichting(), irBovenBeneden);   // the direction is never kept
    QFile f(dir.File("finale.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opened without QIODevice::Text, so the \r\n is compared as it stands in the file.
    EXPECT_TRUE(f.readAll().contains("[Config]\r\nTitle=Finale LG"));

    // Class NB alone makes the final unconfigured, though the discipline is still LG.
    d.SetKlasse("NB");
    EXPECT_FALSE(d.Configured());
}

} // namespace
