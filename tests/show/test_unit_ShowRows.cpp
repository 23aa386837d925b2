// What the rows of a results show list say, read from a match scored by the
// scoring engine (and, for fixed lanes and teams, from totals rows written
// as the engine writes them): places, texts and the deciding series.
#include "show/unit_ShowRows.h"

#include "core/ranking/unit_RankingRules.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "tests/support/core/ResultsMatch.h"

#include <gtest/gtest.h>

using results_match::ResultsMatchTest;

namespace {

// Every column on, each series column with its team series column.
TShowItems AllColumns()
{
    TShowItems items;
    for (TShowItem& item : items) {
        item.Enabled = true;
        item.Left = 0;
        item.Right = 100;
    }
    return items;
}

TShowScreenSettings Settings(bool full, bool always)
{
    TShowScreenSettings s;
    s.ShowSeriesFull = full;
    s.ShowSeriesAlways = always;
    return s;
}

// The series numbers a row shows, in the order drawn, and in which columns.
std::vector<int> SeriesShown(const TShowRow& row, bool teamColumns = false)
{
    std::vector<int> shown;
    for (const TShowCell& c : row.cells)
        for (int n = 1; n <= 6; ++n)
            if (c.column == (teamColumns ? TeamSerieColumn(n) : SerieColumn(n)))
                shown.push_back(n);
    return shown;
}

class ShowRowsTest : public ResultsMatchTest {
protected:
    std::vector<TShowRow> List(int kind, const QString& discipline, const QString& klasse,
                               const TShowScreenSettings& settings, const TShowItems& items = AllColumns(),
                               TShowRowOptions options = {}, int prizeHolders = 0)
    {
        TZQTotalen row, next;
        TRankedWalk walk(row, next);
        std::vector<TShowRow> rows;
        if (!walk.Open(kind, discipline, klasse))
            return rows;
        TShowRowRules rules;
        rules.StartList(kind, prizeHolders, options, settings);
        while (walk.Next())
            rows.push_back(rules.Row(row, next, items));
        return rows;
    }

    // Two tied teams whose sixth series differ, and one more team.
    void WriteTeams()
    {
        const char* sql = "INSERT INTO TotKorps (Discipline, Klasse, VerCode, KorpsNr, Totaal, Tot1, Tot2, Tot3, "
                          "Tot4, Tot5, Tot6, LicNr1) VALUES ('LG', 'X', :v, :k, :t, :s1, 295, 296, 297, 298, :s6, :l)";
        auto team = [&](const char* club, int nr, int total, int s1, int s6, const char* lic) {
            dmBasis->ExecSQL(QString::fromLatin1(sql), {{"v", TBaseSchutter::KeyForm(club)}, {"k", nr}, {"t", total},
                                                        {"s1", s1}, {"s6", s6}, {"l", TBaseSchutter::KeyForm(lic)}});
        };
        team("12", 1, 1770, 290, 294, "1");
        team("34", 1, 1770, 291, 293, "4");
        team("12", 2, 1700, 280, 280, "2");
    }

    // Fixed lanes (a discipline of their own: a shooter has one row per
    // discipline): the best cards equal, the next ones apart only at the
    // seventh card (the sixth series shown); and a third shooter.
    void WriteFixedLanes()
    {
        auto cards = [&](const char* lic, std::array<int, 7> c) {
            dmBasis->ExecSQL(QStringLiteral("INSERT INTO TotVB (Discipline, Klasse, LicNr, Serie1, Serie2, Serie3, "
                                            "Serie4, Serie5, Serie6, Serie7) VALUES ('VB', 'X', :l, :a, :b, :c, :d, "
                                            ":e, :f, :g)"),
                             {{"l", TBaseSchutter::KeyForm(lic)}, {"a", c[0]}, {"b", c[1]}, {"c", c[2]}, {"d", c[3]},
                              {"e", c[4]}, {"f", c[5]}, {"g", c[6]}});
        };
        cards("1", {95, 94, 93, 92, 91, 90, 89});
        cards("2", {95, 94, 93, 92, 91, 90, 88});
        cards("3", {90, 90, 90, 90, 90, 90, 90});
    }
};

} // namespace

TEST_F(ShowRowsTest, PersonalRowsShowTheirTextsInTheirColumns)
{
    const std::vector<TShowRow> rows = List(dvPersoonlijk, "LG", "A", Settings(true, true), AllColumns(), {}, 3);
    ASSERT_EQ(rows.size(), 6u);
    const TShowRow& first = rows[0];
    EXPECT_EQ(first.Text(scPosition), "1");
    EXPECT_EQ(first.Text(scShooterName), "Bakker, Anna");
    EXPECT_EQ(first.Text(scLicence), "1");
    EXPECT_EQ(first.Text(scVerName), "De Roos - Ede");
    EXPECT_EQ(first.Text(scTotal), "600");
    EXPECT_FALSE(first.Has(scTeamName));
    // prize holders by place, whatever their totals
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].prizeHolder, r < 3) << r;
    // the last row is compared with an empty row: never tied
    EXPECT_FALSE(rows.back().tied);
    EXPECT_TRUE(rows[1].tied);
    EXPECT_FALSE(rows[2].tied);

    // a column that is off gets no text
    TShowItems items = AllColumns();
    items[scLicence].Enabled = false;
    EXPECT_FALSE(List(dvPersoonlijk, "LG", "A", Settings(true, true), items)[0].Has(scLicence));
}

TEST_F(ShowRowsTest, DecidingSeriesOfPersonalRows)
{
    // Bakker 600; Claassen and Dekker 591, apart at series 5; Fransen and
    // Evers 570, apart at series 2; Gerritsen 540.
    const std::vector<int> all{6, 5, 4, 3, 2, 1};
    struct Case {
        const char* name;
        bool full, always;
        std::vector<std::vector<int>> shown;
    } cases[] = {
        {"to the series that decides", false, false, {{}, {6, 5}, {6, 5}, {6, 5, 4, 3, 2}, {6, 5, 4, 3, 2}, {}}},
        {"full: the second of a pair only series 6", true, false, {{}, all, {6}, all, {6}, {}}},
        {"always and full: every series on every row", true, true, {all, all, all, all, all, all}},
        {"always: every row to the series apart from the next", false, true, {{6}, {6, 5}, {6}, {6, 5, 4, 3, 2}, {6}, {6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TShowRow> rows = List(dvPersoonlijk, "LG", "A", Settings(c.full, c.always));
        ASSERT_EQ(rows.size(), c.shown.size());
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(SeriesShown(rows[r]), c.shown[r]) << "row " << r + 1;
    }
}

TEST_F(ShowRowsTest, DecidingSeriesOfFixedLanesWalkForwards)
{
    WriteFixedLanes();
    const std::vector<int> all{1, 2, 3, 4, 5, 6};
    struct Case {
        bool full;
        std::vector<std::vector<int>> shown;
    } cases[] = {{false, {all, all, {}}}, {true, {all, {1}, {}}}};
    for (const Case& c : cases) {
        const std::vector<TShowRow> rows = List(dvVasteBanen, "VB", "X", Settings(c.full, false));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].Text(scTotal), "95"); // the best card
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(SeriesShown(rows[r]), c.shown[r]) << "full " << c.full << " row " << r + 1;
    }
}

TEST_F(ShowRowsTest, TeamRowsAndTheirDecidingSeries)
{
    WriteTeams();
    const std::vector<int> all{6, 5, 4, 3, 2, 1};
    std::vector<TShowRow> rows = List(dvKorps, "LG", "X", Settings(true, false));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text(scPosition), "1");
    EXPECT_EQ(rows[0].Text(scTeamName), "De Roos - Ede 1");
    EXPECT_EQ(rows[0].Text(scTeamTotal), "1770");
    EXPECT_FALSE(rows[0].Has(scShooterName));
    // the team total is drawn in its column without the column's own height
    for (const TShowCell& c : rows[0].cells) {
        if (c.column == scTeamTotal) {
            EXPECT_FALSE(c.columnFontHeight);
        }
    }
    // the tied row shows its series in the series columns, the row after
    // it all six in the team series columns
    EXPECT_EQ(SeriesShown(rows[0]), all);
    EXPECT_EQ(SeriesShown(rows[0], true), std::vector<int>{});
    EXPECT_EQ(SeriesShown(rows[1]), std::vector<int>{});
    EXPECT_EQ(SeriesShown(rows[1], true), all);
    EXPECT_EQ(SeriesShown(rows[2], true), std::vector<int>{});

    // to the deciding series: series 6 on both
    rows = List(dvKorps, "LG", "X", Settings(false, false));
    EXPECT_EQ(SeriesShown(rows[0]), std::vector<int>{6});
    EXPECT_EQ(SeriesShown(rows[1], true), std::vector<int>{6});

    // the row after the tie needs both columns of a series
    TShowItems items = AllColumns();
    items[size_t(TeamSerieColumn(3))].Enabled = false;
    rows = List(dvKorps, "LG", "X", Settings(true, false), items);
    EXPECT_EQ(SeriesShown(rows[1], true), (std::vector<int>{6, 5, 4, 2, 1}));

    // without the team total drawn no team counts as tied
    items = AllColumns();
    items[scTeamTotal].Enabled = false;
    rows = List(dvKorps, "LG", "X", Settings(true, false), items);
    EXPECT_FALSE(rows[0].tied);
    EXPECT_EQ(SeriesShown(rows[0]), std::vector<int>{});
}

TEST_F(ShowRowsTest, FederationRankingBlanksEqualPlacesFromNineAsTheResultsListDoes)
{
    for (const results_match::Entry& e : results_match::IssfField())
        Shoot(e);
    TShowRowOptions options;
    options.issfSort = true;
    const std::vector<TShowRow> rows = List(dvPersoonlijk, "KG", "A", Settings(true, true), AllColumns(), options);
    ASSERT_EQ(rows.size(), 11u);
    std::vector<QString> places;
    for (const TShowRow& r : rows)
        places.push_back(r.Text(scPosition));
    // places 7 and 8 are equal in total but keep their numbers; 9 to 11
    // are equal: only the first shows its number
    EXPECT_EQ(places, (std::vector<QString>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "", ""}));

    // without the federation's ranking every row has its number
    const std::vector<TShowRow> plain = List(dvPersoonlijk, "KG", "A", Settings(true, true));
    EXPECT_EQ(plain.back().Text(scPosition), "11");
}
