// The one ORDER BY builder: the known-column check, the clause, replacing it
// in a statement and reading its first key back.
#include "platform/db/DbOrderBy.h"

#include <gtest/gtest.h>

namespace {

// The name is matched without its outer spaces and quotes and without regard to case, and what
// comes back is the list's own spelling. Since the result is meant for SQL text, a name with
// anything added, such as DESC or a second statement, gives an empty string and not a partial
// match.
TEST(DbOrderBy, OnlyAKnownColumnInItsOwnSpelling) {
    const QStringList columns{"LicNr", "Naam", "Woon plaats"};
    struct Case {
        const char* name;
        const char* known;
    } cases[] = {
        {"naam", "Naam"},      {"\"LICNR\"", "LicNr"}, {" Woon plaats ", "Woon plaats"},
        {"Naam DESC", ""},     {"Naam; DROP TABLE Naw", ""}, {"", ""}, {"LicNr_1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KnownColumn(columns, c.name), QString(c.known)) << c.name;
}

// In a key, true means ascending and false adds DESC.
TEST(DbOrderBy, ClauseQuotesOnlyWhereNeededAndLeavesRepeatsOut) {
    // every key in the program's text order (case and accents aside)
    EXPECT_EQ(OrderByClause({{"Plaats", false}, {"LicNr", true}}),
              "ORDER BY Plaats COLLATE NLTEXT DESC, LicNr COLLATE NLTEXT");
    // The same column in another case counts as a repeat, and the first one is kept.
    EXPECT_EQ(OrderByClause({{"VerCode", true}, {"vercode", true}}), "ORDER BY VerCode COLLATE NLTEXT");
    // A quote inside a name is doubled within the quoted name; a key without a column is skipped.
    EXPECT_EQ(OrderByClause({{"Woon \"plaats\"", true}, {QString(), true}}),
              "ORDER BY \"Woon \"\"plaats\"\"\" COLLATE NLTEXT");
    EXPECT_EQ(OrderByClause({}), "");
}

TEST(DbOrderBy, TheClauseReplacesTheLastOrderByOrIsAdded) {
    // In the last case the ORDER BY inside the brackets belongs to the subquery and must stay; the
    // outer one is replaced. White space before the old clause goes too, leaving one line break.
    struct Case {
        const char* sql;
        const char* result;
    } cases[] = {
        {"SELECT * FROM Naw", "SELECT * FROM Naw\nORDER BY Naam COLLATE NLTEXT"},
        {"SELECT * FROM Naw\n  order by \"Plaats\" DESC, \"LicNr\"\n", "SELECT * FROM Naw\nORDER BY Naam COLLATE NLTEXT"},
        {"SELECT * FROM (SELECT * FROM Naw ORDER BY LicNr) ORDER BY 2",
         "SELECT * FROM (SELECT * FROM Naw ORDER BY LicNr)\nORDER BY Naam COLLATE NLTEXT"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithOrderBy(c.sql, OrderByClause({{"Naam", true}})), QString(c.result)) << c.sql;
}

TEST(DbOrderBy, FirstKeyOfTheOrderByIsTheOrder) {
    // Quotes, COLLATE and later keys are left out of the answer, while a column number or a prefix
    // such as n. is returned as written. In "Plaats, Naam DESC" the DESC belongs to the second
    // key, so the order is ascending. A statement without the clause gives an empty column,
    // ascending.
    struct Case {
        const char* sql;
        const char* column;
        bool ascending;
    } cases[] = {
        {"SELECT * FROM Naw\n", "", true},
        {"select * from Naw\norder by naam\n", "naam", true},
        {"SELECT * FROM Naw ORDER BY Plaats DESC , Naam DESC\n", "Plaats", false},
        {"SELECT * FROM Naw ORDER BY Plaats, Naam DESC\n", "Plaats", true},
        {"SELECT * FROM Naw ORDER BY 3\n", "3", true},
        {"select * from \"VER2\"\nORDER BY \"Woon plaats\" DESC, \"VerCode\"", "Woon plaats", false},
        {"SELECT * FROM Naw n ORDER BY n.Naam", "n.Naam", true},
        {"SELECT * FROM Naw\nORDER BY Plaats COLLATE NLTEXT DESC, LicNr COLLATE NLTEXT DESC", "Plaats", false},
        {"SELECT * FROM Naw\nORDER BY \"Woon plaats\" collate nltext, LicNr", "Woon plaats", true},
    };
    for (const Case& c : cases) {
        const TOrderKey key = FirstOrderKey(QString::fromUtf8(c.sql));
        EXPECT_EQ(key.column, QString(c.column)) << c.sql;
        EXPECT_EQ(key.ascending, c.ascending) << c.sql;
    }
}

} // namespace
