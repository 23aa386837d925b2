// The rules of the combined card and of its score forms without a window:
// the position over the three component cards, the component counts and
// grids, the totals of each component and of the combination, the print
// plan, the team form's last sub-totals and the personal total line.
#include "capture/unit_CombinedCardRules.h"
#include "capture/unit_PrintScoreForms3H.h"

#include "core/model/unit_PrintOptions.h"

#include <gtest/gtest.h>

namespace {

using combinedcard::Advance;
using combinedcard::TAdvance;

TEST(CombinedCardRules, ThePositionRunsOverTheThreeCardsAndStopsAtTheLastShot) {
    const std::array<int, 3> twenty{20, 20, 20};
    const struct {
        int from;
        std::array<int, 3> sizes;
        int to;
        bool atEnd;
    } cases[] = {
        {1, twenty, 2, false},    {19, twenty, 20, false},  {20, twenty, 61, false},   // past card 1: 61
        {80, twenty, 121, false},                                                     // past card 2: 121
        {139, twenty, 140, false}, {140, twenty, 140, true},                          // the last shot asks
        {24, {24, 10, 60}, 61, false}, {70, {24, 10, 60}, 121, false}, {180, {24, 10, 60}, 180, true},
        {10, {10, 20, 30}, 61, false}, {150, {10, 20, 30}, 150, true},
    };
    for (const auto& c : cases) {
        const TAdvance a = Advance(c.from, c.sizes);
        EXPECT_EQ(a.Position, c.to) << c.from;
        EXPECT_EQ(a.AtEnd, c.atEnd) << c.from;
    }
    const struct {
        int position, component, shot;
    } map[] = {{1, 1, 1}, {60, 1, 60}, {61, 2, 1}, {120, 2, 60}, {121, 3, 1}, {180, 3, 60}};
    for (const auto& m : map) {
        EXPECT_EQ(combinedcard::ComponentOf(m.position), m.component) << m.position;
        EXPECT_EQ(combinedcard::ShotOf(m.position), m.shot) << m.position;
        EXPECT_EQ(combinedcard::PositionOf(m.component, m.shot), m.position);
    }
}

TEST(CombinedCardRules, AComponentTakesTheLargerCountsAndTheGridOfItsCard) {
    // a row of its own with more shots than the combined row
    const combinedcard::TComponent own = combinedcard::MakeComponent("LGS", true, 40, 20, 20, 20, false);
    EXPECT_EQ(own.Pers, 40);
    EXPECT_EQ(own.Korps, 20);
    EXPECT_EQ(own.Layout.CardSize, 40);
    EXPECT_EQ(own.Layout.Rows, 4);
    // without a row: the combined counts
    const combinedcard::TComponent none = combinedcard::MakeComponent("LGK", false, 60, 60, 20, 10, true);
    EXPECT_EQ(none.Pers, 20);
    EXPECT_EQ(none.Korps, 10);
    EXPECT_TRUE(none.Tenths);
    // 24 shots: four rows of six
    const combinedcard::TComponent c24 = combinedcard::MakeComponent("LGL", true, 24, 24, 24, 24, false);
    EXPECT_EQ(c24.Layout.Rows, 4);
    EXPECT_EQ(c24.Layout.Columns, 6);
}

TEST(CombinedCardRules, TotalsPerComponentAndForTheCombination) {
    std::array<combinedcard::TComponent, 3> c{combinedcard::MakeComponent("A", true, 20, 10, 20, 10, false),
                                             combinedcard::MakeComponent("B", true, 20, 20, 20, 10, false),
                                             combinedcard::MakeComponent("C", false, 0, 0, 20, 10, false)};
    combinedcard::TAllShots shots{};
    shots.fill(-1);
    for (int n = 0; n < 20; ++n) {
        shots[size_t(n)] = 90;          // component 1: 20 nines
        shots[size_t(60 + n)] = 100;    // component 2: 20 tens
        shots[size_t(120 + n)] = 85;    // component 3: 20 x 8,5
    }
    const combinedcard::TCombinedTotals t = combinedcard::ComputeTotals(c, shots, 20, 10);
    EXPECT_EQ(t.Components[0].Rows.size(), 2u);
    EXPECT_EQ(t.Components[0].Rows[1].Whole, 90);
    EXPECT_EQ(t.Components[0].Pers.Whole, 180);
    EXPECT_EQ(t.Components[0].Korps.Whole, 90);    // its own team count of 10
    EXPECT_EQ(t.Components[1].Korps.Whole, 200);   // its own team count of 20
    EXPECT_TRUE(t.Components[1].Pers.WholeFull);
    EXPECT_EQ(t.Components[2].Pers.Tenths, 1700);
    EXPECT_EQ(t.Pers.Whole, 180 + 200 + 160);
    EXPECT_EQ(t.Pers.Tenths, 1800 + 2000 + 1700);
    EXPECT_EQ(t.Korps.Whole, 90 + 100 + 80);       // the combined team count of 10 per component
}

TEST(CombinedCardRules, ThePrintPlanFollowsTheOptionsInItsOrder) {
    using K = scorecard::TPrintJob::Kind;
    TScoreFormulierOptions o;
    o.SetAutoPrintShooter(true);
    o.SetAutoPrintTeam(true);
    o.SetAutoPrintTelburo(true);
    o.SetShowShotGraphic(true);
    EXPECT_EQ(combinedcard::PrintPlan(o), (std::vector<scorecard::TPrintJob>{
                                              {K::Personal, false}, {K::Personal, true}, {K::Team, false}, {K::Team, false}}));
    o.SetAutoPrintTelburo(false);
    o.SetShowShotGraphic(false);
    EXPECT_EQ(combinedcard::PrintPlan(o), (std::vector<scorecard::TPrintJob>{{K::Personal, true}, {K::Team, false}}));
    o.SetAutoPrintShooter(false);
    o.SetAutoPrintTeam(false);
    EXPECT_TRUE(combinedcard::PrintPlan(o).empty());
}

// Components of 10 shots keep their three series in plain fields, followed
// by empty values: the empty ones are dropped before the last three are
// taken, so the series print and not three empty values.
TEST(ThreePositionForms, TheTeamTableTakesTheLastSubTotalsWithoutEmptyValues) {
    EXPECT_EQ(LastSubTotals({95, 97, 99, -10, -10, -10}, 3), (std::vector<double>{95, 97, 99}));
    EXPECT_EQ(LastSubTotals({95, 97, 99, -1, -1, -1}, 3), (std::vector<double>{95, 97, 99}));
    // six plain series
    EXPECT_EQ(LastSubTotals({91, 92, 93, 94, 95, 96}, 6), (std::vector<double>{91, 92, 93, 94, 95, 96}));
    // twelve series: ten packed four to a field into fields 4, 3 and 2, the last two plain
    EXPECT_EQ(LastSubTotals({0, 82008100000000.0, 87008600850084.0, 91009000890088.0, 92, 93}, 12),
              (std::vector<double>{81, 82, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93}));
    // fewer sub-totals than columns: the first columns stay empty
    EXPECT_EQ(LastSubTotals({95, -10, -10, -10, -10, -10}, 3), (std::vector<double>{-1, -1, 95}));
}

TEST(ThreePositionForms, ThePersonalTotalWithOrWithoutItsComponents) {
    TCombinedDisciplinesTotals t;
    // never worked out (a component card missing): nothing, never the initial values
    EXPECT_EQ(CombinedTotalText(t, false, true), "");
    TCombinedDisciplinesTotals::TComponentShots c1{}, c2{}, c3{};
    const int values[] = {97, 95, 99};
    TCombinedDisciplinesTotals::TComponentShots* cards[] = {&c1, &c2, &c3};
    for (int k = 0; k < 3; ++k)
        for (int n = 0; n < 10; ++n) (*cards[k])[size_t(n)].SetShot(n == 0 ? values[k] * 10 - 900 : 100);
    t.Calculate(30, c1, c2, c3);
    EXPECT_EQ(CombinedTotalText(t, false, true), "97 + 95 + 99 = 291");
    EXPECT_EQ(CombinedTotalText(t, false, false), "291");
}

} // namespace
