/*
 * Runs TQuery against an SQLite database file: opening and walking result sets, binding
 * parameters, locating rows, sorting, and statements that change data or layout. The fixture fills
 * two tables, Scores with three rows and Naw with two, and points one closed query at them. A test
 * adds its SQL, gives the parameters values, opens the query and reads the fields of the current
 * row; to run it again with other values or a new layout it closes the query first. Some results
 * are also compared with a second connection, Qt's own query or the SQLite C interface.
 */
#include "tests/platform/db/DbFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/db/DbOrderBy.h"

#include <sqlite3.h>

#include <algorithm>

class QueryTest : public DbTest {
protected:
    // The base SetUp has to run first, as the tables are made in its database. LicNr is padded on
    // the left to the 8 characters of the field, and Nummer runs 1, 2, 3, so a test can tell a row
    // by its number. Naw has rows for 123 and 124 but not for 12: a join on LicNr gives two rows,
    // not three.
    void SetUp() override {
        DbTest::SetUp();
        MakeScores(scores);
        scores.Open();
        Add(scores, "     123", "GK", 1, "Anna");
        Add(scores, "     124", "GK", 2, "bert");
        Add(scores, "      12", "LG", 3, "Berend");
        // This object serves to define and create the table; Naw stays in the database when the
        // object goes out of scope.
        TTable naw;
        naw.SetDatabase(&db);
        naw.SetTableName("Naw");
        naw.FieldDefs().Add("LicNr", TFieldType::ftString, 8);
        naw.FieldDefs().Add("AchterNaam", TFieldType::ftString, 30);
        naw.IndexDefs().Add("PrimaryIndex", "LicNr", ixPrimary);
        naw.CreateTable();
        db.ExecSQL("INSERT INTO Naw VALUES ('     123', 'O''Brien'), ('     124', 'Smit')");
        query.SetDatabase(&db);
    }
    TTable scores;
    TQuery query;
};

TEST_F(QueryTest, AnOpenQueryIsASnapshot) {
    query.SQL() << "SELECT LicNr, Naam" << "FROM Scores" << "ORDER BY Nummer";
    query.Open();
    db.ExecSQL("DELETE FROM Scores");
    // another program can write while the query is open: it holds no lock
    TDatabase other;
    other.SetDirectory(dir.Path());
    // Without a wait, a lock still held by the open query would make the insert below fail at
    // once.
    other.SetBusyTimeout(0);
    other.Open();
    EXPECT_NO_THROW(other.ExecSQL("INSERT INTO Naw VALUES ('9', 'x')"));
    ASSERT_EQ(query.RecordCount(), 3);
    QStringList names;
    // The rows were deleted from the table above, so these names can come from nowhere but the
    // rows read at Open. The walk back asks for "naam": field names are found in any case.
    for (query.First(); !query.Eof(); query.Next()) names << query.FieldByName("Naam").AsString();
    EXPECT_EQ(names, (QStringList{"Anna", "bert", "Berend"}));
    names.clear();
    for (query.Last(); !query.Bof(); query.Prior()) names << query.FieldByName("naam").AsString();
    EXPECT_EQ(names, (QStringList{"Berend", "bert", "Anna"}));
}

TEST_F(QueryTest, DuplicateColumnNamesAreNumbered) {
    // The star gives the columns of Scores, then those of Naw twice. LicNr comes three times and
    // becomes LicNr, LicNr_1 and LicNr_2; AchterNaam comes twice and becomes AchterNaam and
    // AchterNaam_1.
    query.SQL() << "SELECT * FROM Scores s JOIN Naw n ON (n.LicNr = s.LicNr)"
                << "JOIN Naw m ON (m.LicNr = s.LicNr) ORDER BY s.Nummer";
    query.Open();
    const QStringList names = query.FieldNames();
    EXPECT_EQ(names.count("LicNr"), 1);
    EXPECT_TRUE(names.contains("LicNr_1"));
    EXPECT_TRUE(names.contains("LicNr_2"));
    EXPECT_TRUE(names.contains("AchterNaam_1"));
    EXPECT_EQ(query.FieldByName("LicNr").Index(), 0) << "the first column keeps the name";
    // Open leaves the query on its first row, Nummer 1 with LicNr 123, so no call to First is
    // needed to read O'Brien.
    EXPECT_EQ(query.FieldByName("AchterNaam").AsString(), "O'Brien");
    // the columns keep the layout of their table
    EXPECT_EQ(query.FieldByName("LicNr").Size(), 8);
    EXPECT_EQ(query.FieldByName("Extra").DataType(), TFieldType::ftBoolean);
    EXPECT_EQ(query.FieldByName("Naam").Size(), 10);
}

TEST_F(QueryTest, ParametersAreBoundNeverPasted) {
    // :Lic and :LIC are one parameter, because names are compared without case; with :Naam that
    // makes two. A name may also be given with its colon, as ":lic" below, and one value then
    // fills both places.
    query.SQL() << "SELECT n.AchterNaam FROM Naw n" << "WHERE n.AchterNaam = :Naam OR n.LicNr = :Lic OR n.LicNr = :LIC";
    query.ParamByName("Naam").SetAsString("O'Brien");
    query.ParamByName(":lic").SetAsString("nobody");
    EXPECT_EQ(query.ParamCount(), 2);
    query.Open();
    ASSERT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.Fields(0).AsString(), "O'Brien");
    // a text like an attack is only a value
    query.Close();
    // Pasted into the statement, this text would close the quote and add a condition that is true
    // for each row. Bound, it is compared as a whole with AchterNaam, and no row has that name.
    query.ParamByName("Naam").SetAsString("x' OR '1'='1");
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    query.Close();
    EXPECT_THROW(query.ParamByName("Onbekend"), EDatabaseError);

    TQuery q2;
    q2.SetDatabase(&db);
    q2.SQL() << "SELECT * FROM Naw WHERE LicNr = :Lic";
    // The failed Open does no lasting harm to the query: once the value is given, the same object
    // opens.
    EXPECT_THROW(q2.Open(), EDatabaseError) << "a parameter without a value";
    q2.ParamByName("Lic").SetAsString("     124");
    q2.Open();
    EXPECT_EQ(q2.FieldByName("AchterNaam").AsString(), "Smit");
}

TEST_F(QueryTest, ExecSqlWithParametersAndLogicals) {
    query.SQL() << "UPDATE Scores SET Extra = :Extra, InvDatum = :Wanneer WHERE Discipline = :Disc";
    query.ParamByName("Extra").SetAsBoolean(true);
    // The whole part counts days from 1899-12-30 and the fraction is the time of day: 45000 is
    // 2023-03-15 and .5 is noon, the text looked for in the table below.
    query.ParamByName("Wanneer").SetAsDateTime(45000.5);
    query.ParamByName("Disc").SetAsString("GK");
    EXPECT_EQ(query.ExecSQL(), 2);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Scores WHERE Extra = TRUE AND InvDatum = '2023-03-15 12:00:00'").toInt(), 2);
    // The update set Extra on the two GK rows, so the LG row is the one left with false and the
    // count of deleted rows is 1.
    EXPECT_EQ(db.ExecSQL("DELETE FROM Scores WHERE Extra = :e", {{"e", false}}), 1);
    EXPECT_THROW(db.ExecSQL("DELETE FROM Scores WHERE Extra = :e"), EDatabaseError);
    EXPECT_THROW(db.ExecSQL("DELETE FROM Scores; DELETE FROM Naw"), EDatabaseError) << "one statement at a time";
    // Naw still has its two rows, so the second statement of the refused pair did not run.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Naw").toInt(), 2);
}

TEST_F(QueryTest, LocateExactPartialAndCaseInsensitive) {
    query.SQL() << "SELECT * FROM Scores ORDER BY Nummer";
    query.Open();
    // Options 0 asks for the exact value. With loPartialKey the value may be the start of the
    // text: "Be" passes over bert and finds Berend, while "be" without regard to case stops
    // earlier, at bert. Five blanks and 12 start "     123" but not "      12", which has six.
    // Field names joined by semicolons take the values in the same order, and one row must match
    // them all.
    struct Case {
        const char* fields;
        QVariantList values;
        TLocateOptions options;
        int found;   // Nummer of the row found, 0: none
    } cases[] = {
        {"Naam", {"bert"}, 0, 2},
        {"Naam", {"BERT"}, 0, 0},
        {"Naam", {"BERT"}, loCaseInsensitive, 2},
        {"Naam", {"Be"}, loPartialKey, 3},
        {"Naam", {"be"}, loPartialKey | loCaseInsensitive, 2},
        {"LicNr", {"     12"}, loPartialKey, 1},   // leading blanks of the key form count
        {"LicNr", {"      12"}, 0, 3},
        {"Discipline;Nummer", {"GK", 2}, 0, 2},
        {"Discipline;Nummer", {"LG", 2}, 0, 0},
        {"Extra", {false}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " " + c.values.first().toString().toStdString());
        // Starting from the last row shows two things: Locate also finds rows before the current
        // one, and a search without a result leaves the query on Nummer 3.
        query.Last();
        const bool found = query.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != 0);
        EXPECT_EQ(query.FieldByName("Nummer").AsInteger(), c.found ? c.found : 3) << "not found: position stays";
    }
    // the same on a table, by statement
    scores.SetIndexName("ZoekIndex");
    // Index order puts the GK rows before LG, so bert (GK, 2) is met before Berend (LG, 3).
    ASSERT_TRUE(scores.Locate("Naam", QVariant("be"), loPartialKey | loCaseInsensitive));
    EXPECT_EQ(scores.FieldByName("Nummer").AsInteger(), 2);
    EXPECT_FALSE(scores.Locate("Naam", QVariant("BE"), loPartialKey));
}

TEST_F(QueryTest, ListsSortInTheProgramsTextOrderAndTheFileStaysPlainSqlite) {
    // The two escaped bytes are the UTF-8 form of the letter U with a diaeresis. The escape ends
    // there because the n after it is not a hexadecimal digit.
    db.ExecSQL("INSERT INTO Naw VALUES ('1', 'Vos'), ('2', 'de Boer'), ('3', 'van Dijk'), ('4', '\xC3\x9Cnal'), "
               "('5', 'Bakker'), ('6', 'bakker')");
    // LicNr as second sort field settles the order of names that compare as equal, and it turns
    // round together with the name. That is why the descending list can be expected to be the
    // exact reverse.
    auto names = [this](bool ascending) {
        query.Close();
        query.SetSQL(QStringList{"SELECT AchterNaam FROM Naw",
                                 OrderByClause({{"AchterNaam", ascending}, {"LicNr", ascending}})});
        query.Open();
        QStringList shown;
        for (query.First(); !query.Eof(); query.Next()) shown << query.Fields(0).AsString();
        return shown;
    };
    // Sorting by bytes would put the names with a small first letter after Vos and the accented
    // name at the very end. Here case does not separate the names, and the accented name stands
    // between Smit and van Dijk.
    const QStringList sorted{"Bakker", "bakker", "de Boer", "O'Brien", "Smit", QString::fromUtf8("\xC3\x9Cnal"),
                             "van Dijk", "Vos"};
    EXPECT_EQ(names(true), sorted);
    QStringList reversed = sorted;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(names(false), reversed);
    // type-ahead finds a row where the sort put it
    names(true);
    ASSERT_TRUE(query.Locate("AchterNaam", QVariant("u"), loPartialKey | loCaseInsensitive));
    EXPECT_EQ(query.Fields(0).AsString(), QString::fromUtf8("\xC3\x9Cnal"));
    ASSERT_TRUE(query.Locate("AchterNaam", QVariant("D"), loPartialKey | loCaseInsensitive));
    EXPECT_EQ(query.Fields(0).AsString(), "de Boer");

    // the file as any SQLite tool sees it: no table or index needs the collation
    const QString file = db.FileName();
    query.Close();
    db.Close();
    // This connection has no collation registered by the program. A table or index that named one
    // would make SQLite report an unknown collating sequence here.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives the first column of the first row as text. The checks are EXPECT because ASSERT can't
    // be used in a function that returns a value. The text is copied before sqlite3_finalize,
    // which ends the life of the pointer from sqlite3_column_text.
    auto one = [raw](const char* sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW) << sql;
        const QString value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return value;
    };
    EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(one("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%NLTEXT%'"), "0");
    // A plain ORDER BY compares bytes: the accented name starts with C3, higher than any ASCII
    // letter, so it leads the descending list, where the program's own order would give Vos.
    EXPECT_EQ(one("SELECT AchterNaam FROM Naw ORDER BY AchterNaam DESC"), QString::fromUtf8("\xC3\x9Cnal"));
    sqlite3_close(raw);
}

TEST_F(QueryTest, LikeIsCaseSensitive) {
    // SQLite's LIKE by itself ignores the case of ASCII letters and would count bert too, giving
    // 2. The answer 1, for Berend, depends on how the connection was set up; lower() is the way to
    // match both.
    EXPECT_EQ(Scalar("SELECT count(*) FROM Scores WHERE Naam LIKE 'B%'").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Scores WHERE lower(Naam) LIKE 'b%'").toInt(), 2);
}

TEST_F(QueryTest, AddedColumnsAreFoundWithTheirDeclaredSize) {
    query.SQL() << "SELECT * FROM Naw";
    query.Open();
    EXPECT_EQ(query.FindField("Geslacht"), nullptr);
    query.Close();
    TQuery alter;
    alter.SetDatabase(&db);
    alter.SQL() << "ALTER TABLE Naw ADD COLUMN Geslacht CHAR(1)";
    alter.ExecSQL();
    // The second statement has its keywords in small letters and its type in mixed case; the new
    // column must still be known as a decimal one further on.
    alter.SetSQL("alter table Naw add column Totaal2 Numeric(8,2)");
    alter.ExecSQL();
    query.Open();
    ASSERT_NE(query.FindField("Geslacht"), nullptr);
    EXPECT_TRUE(query.FieldByName("Geslacht").IsNull());
    TTable naw;
    naw.SetDatabase(&db);
    naw.SetTableName("Naw");
    naw.Open();
    EXPECT_EQ(naw.FieldByName("Geslacht").Size(), 1);
    EXPECT_EQ(naw.FieldByName("Totaal2").DataType(), TFieldType::ftBCD);
    naw.Edit();
    // The declared sizes work on write: CHAR(1) cuts "VM" to "V", and Numeric(8,2) rounds 12.345
    // to 12.35.
    naw.FieldByName("Geslacht").SetAsString("VM");
    naw.FieldByName("Totaal2").SetAsFloat(12.345);
    naw.Post();
    EXPECT_EQ(naw.FieldByName("Geslacht").AsString(), "V");
    EXPECT_DOUBLE_EQ(naw.FieldByName("Totaal2").AsFloat(), 12.35);
}

TEST_F(QueryTest, ControlsDisabledBatchTheChangeNotices) {
    int notices = 0;
    QObject receiver;
    // The query outlives this function's variables. With receiver as context the connection ends
    // when receiver goes, which is before notices does, so a later signal can't reach a counter
    // that no longer exists.
    QObject::connect(&query, &TDataSet::DataChanged, &receiver, [&] { ++notices; });
    query.SQL() << "SELECT * FROM Naw";
    query.DisableControls();
    query.Open();
    query.Close();
    query.Open();
    EXPECT_EQ(notices, 0);
    query.EnableControls();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(query.RecordCount(), 2);
}

// Every row holds the values Qt's SQLite driver gives for it, whatever the
// column holds: whole numbers, floats, texts (empty, accented, beyond the
// basic plane, with a zero character), NULL, blobs (empty too), also when a
// column's type changes from row to row, when a row repeats the texts of the
// row before (a blob of the same bytes stays a blob) and after a parameter.
TEST_F(QueryTest, RowsHoldTheValuesTheDriverGives) {
    // A has no declared type and keeps each value in the type it was written with, so one column
    // can mix numbers, texts, NULL and blobs.
    db.ExecSQL("CREATE TABLE Mixed (Nr INTEGER, A, B VARCHAR(10), C FLOAT, D BLOB)");
    db.ExecSQL("INSERT INTO Mixed VALUES (1, 7, 'Ünal', 1.5, x'00ff'), (2, 'tekst', '', NULL, x''),"
               " (3, NULL, 'de Boer', 2, NULL), (4, 2.25, 'Ærø 😀', -0.0, x'41'), (5, x'4243', NULL, 1e300, 'x')");
    db.ExecSQL("UPDATE Mixed SET B = 'a' || char(0) || 'b' WHERE Nr = 5");
    // Neighbouring rows differ in small ways. B goes from a text with a zero character to plain
    // 'a', which are equal if a comparison stops at the zero; D goes from the text 'x' to the blob
    // x'78', the same byte, and back; A changes just the case of its first letter in row 9.
    db.ExecSQL("INSERT INTO Mixed VALUES (6, 'tekst', 'a' || char(0) || 'b', 1.5, x'78'), (7, 'tekst', 'a', 1.5, x'78'),"
               " (8, 'tekst', 'a', NULL, 'x'), (9, 'Tekst', 'a', NULL, '')");
    const QString sql = QStringLiteral("SELECT * FROM Mixed WHERE Nr >= :van ORDER BY Nr");
    query.SQL() << sql;
    query.ParamByName("van").SetValue(1);
    query.Open();
    QSqlQuery plain(QSqlDatabase::database(db.ConnectionName()));
    ASSERT_TRUE(plain.prepare(QString(sql).replace(":van", "?")));
    plain.addBindValue(1);
    ASSERT_TRUE(plain.exec());
    int row = 0;
    while (plain.next()) {
        ASSERT_LT(row, query.RecordCount());
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << c);
            const QVariant expected = plain.value(c);
            const QVariant got = query.RowValue(row, c);
            // The type is checked apart from the value, since QVariant can call a whole number and
            // a float equal, such as 1 and 1.0.
            EXPECT_EQ(got.typeId(), expected.typeId());
            EXPECT_EQ(got.isNull(), expected.isNull());
            EXPECT_EQ(got, expected);
        }
        ++row;
    }
    // Without this count, a reference query that gave no rows would let the loop pass without one
    // comparison.
    EXPECT_EQ(row, 9);
    EXPECT_EQ(query.RecordCount(), 9);
    EXPECT_EQ(query.RowValue(3, 2).toString(), QString::fromUtf8("Ærø 😀"));
    EXPECT_EQ(query.RowValue(4, 2).toString().size(), 3);
    // the query opens again with the same rows, and a query without rows has none
    query.Close();
    query.ParamByName("van").SetValue(10);
    query.Open();
    EXPECT_EQ(query.RecordCount(), 0);
}
