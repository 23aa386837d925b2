// The order buttons of the results-order editor, without a screen: the same
// rules for kinds, disciplines and classes.
#include "results/unit_ResultsOrderRules.h"

#include <gtest/gtest.h>

namespace {

// An order with three entries in every part; the classes are those of "LG".
TVolgordeList ThreeOfEach()
{
    TVolgordeList order;
    for (const char* vorm : {"Personeel", "Korps", "Vaste banen"})
        order.AddVorm(vorm);
    for (const char* code : {"LG", "KKG", "PI"})
        order.AddDiscipline(code);
    for (const char* klasse : {"A", "B", "C"})
        order.AddKlasse(0, klasse);
    return order;
}

class ResultsOrderEditing : public ::testing::TestWithParam<TOrderPart> {
protected:
    TVolgordeList fOrder = ThreeOfEach();
    TResultsOrderEditing fEditing{fOrder, GetParam(), "lg"};  // class lookup ignores case
    QStringList Start() const
    {
        switch (GetParam()) {
        case TOrderPart::Vormen: return {"Personeel", "Korps", "Vaste banen"};
        case TOrderPart::Disciplines: return {"LG", "KKG", "PI"};
        case TOrderPart::Klassen: return {"A", "B", "C"};
        }
        return {};
    }
};

TEST_P(ResultsOrderEditing, AssignInsertsAboveTheDestinationSelectionInSourceOrder) {
    const QStringList s = Start();
    fEditing.Assign({"x", "", "y", "z"}, 1);
    EXPECT_EQ(fEditing.Entries(), (QStringList{s[0], "x", "y", "z", s[1], s[2]}));
    // no duplicate check; beyond the end appends, before the start inserts first
    fEditing.Assign({"x"}, 99);
    fEditing.Assign({"w"}, -1);
    EXPECT_EQ(fEditing.Entries(), (QStringList{"w", s[0], "x", "y", "z", s[1], s[2], "x"}));
}

TEST_P(ResultsOrderEditing, RemoveDeletesTheSelectedRows) {
    const QStringList s = Start();
    EXPECT_EQ(fEditing.Remove({1, 2}), (TRowSelection{0, 0}));  // the last row left
    EXPECT_EQ(fEditing.Entries(), QStringList{s[0]});
    // rows past the end (the empty row of an empty list) are left alone
    fEditing.Remove({0, 5});
    EXPECT_TRUE(fEditing.Entries().isEmpty());
    EXPECT_EQ(fEditing.Remove({0, 0}), (TRowSelection{0, 0}));
}

TEST_P(ResultsOrderEditing, UpAndDownMoveTheSelectionButNotPastTheEdges) {
    const QStringList s = Start();
    struct Case {
        bool up;
        TRowSelection selection;
        TRowSelection after;
        std::array<int, 3> order;  // indexes into the start order
    };
    const Case cases[] = {
        {true, {1, 2}, {0, 1}, {1, 2, 0}},
        {true, {0, 1}, {0, 1}, {0, 1, 2}},   // starts at the first row: nothing
        {false, {0, 1}, {1, 2}, {2, 0, 1}},
        {false, {1, 2}, {1, 2}, {0, 1, 2}},  // ends at the last row: nothing
        {false, {2, 3}, {2, 3}, {0, 1, 2}},  // past the end: nothing
        {true, {1, 0}, {1, 0}, {0, 1, 2}},   // empty selection: nothing
    };
    for (const Case& c : cases) {
        TVolgordeList order = ThreeOfEach();
        TResultsOrderEditing editing(order, GetParam(), "LG");
        const TRowSelection after = c.up ? editing.Up(c.selection) : editing.Down(c.selection);
        EXPECT_EQ(after, c.after) << c.up << c.selection.Top << c.selection.Bottom;
        EXPECT_EQ(editing.Entries(), (QStringList{s[c.order[0]], s[c.order[1]], s[c.order[2]]}))
            << c.up << c.selection.Top << c.selection.Bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ResultsOrderEditing,
                         ::testing::Values(TOrderPart::Vormen, TOrderPart::Disciplines, TOrderPart::Klassen));

TEST(ResultsOrderEditingKlassen, ActOnTheChosenDisciplineOnly) {
    TVolgordeList order = ThreeOfEach();
    TResultsOrderEditing kkg(order, TOrderPart::Klassen, "KKG");
    kkg.Assign({"J", "K"}, 0);
    kkg.Down({0, 0});
    EXPECT_EQ(kkg.Entries(), (QStringList{"K", "J"}));
    EXPECT_EQ(*order.GetKlassenList("LG"), (QStringList{"A", "B", "C"}));
    // a discipline that is not in the order takes nothing
    TResultsOrderEditing absent(order, TOrderPart::Klassen, "GEW");
    absent.Assign({"A"}, 0);
    EXPECT_EQ(absent.Count(), 0);
    EXPECT_EQ(order.DisciplineCount(), 3);
}

} // namespace
