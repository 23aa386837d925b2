/*
 * Tests TTable, a cursor on one table that moves in the order of an index, against an SQLite
 * database file. Most tests have MakeScores create the Scores table, open it and fill it with Add;
 * they then move with FindKey, First, Next, Last and Prior, change rows through Edit or Append and
 * Post, and check the result in the table or straight from the database with Scalar. A second
 * TDatabase on the same folder, or a direct SQL statement, plays another program that writes
 * meanwhile. Layout, filters, ranges, bookmarks and transactions are covered in the same way.
 */
#include "tests/platform/db/DbFixture.h"
#include "platform/rtl/Exceptions.h"

using TableTest = DbTest;

TEST_F(TableTest, LayoutOfAnExistingTableIsReadFromItsSchema) {
    {
        // The table that defines the layout is gone at the end of this block, so what the second
        // object knows must come from the database.
        TTable t;
        MakeScores(t);
    }
    // another connection, as a second program opening the same folder
    TDatabase other;
    other.SetDirectory(dir.Path());
    TTable t;
    t.SetDatabase(&other);
    t.SetTableName("scores");   // table names are not case-sensitive
    t.Open();
    ASSERT_EQ(t.FieldDefs().Names(), (QStringList{"LicNr", "Discipline", "Nummer", "Gem.", "Naam", "Extra", "InvDatum"}));
    EXPECT_EQ(t.FieldByName("LicNr").Size(), 8);
    EXPECT_TRUE(t.FieldDefs()[0].Required);
    EXPECT_EQ(t.FieldByName("naam").Size(), 10);
    EXPECT_EQ(t.FieldByName("Gem.").DataType(), TFieldType::ftFloat);
    EXPECT_EQ(t.FieldByName("Extra").DataType(), TFieldType::ftBoolean);
    EXPECT_EQ(t.FieldByName("InvDatum").DataType(), TFieldType::ftDateTime);
    ASSERT_EQ(t.IndexDefs().Count(), 3);
    // The empty name stands for the primary index, although that index has a name of its own.
    const TIndexDef* primary = t.IndexDefs().Find("");
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->Name, "PrimaryIndex");
    EXPECT_EQ(primary->Fields, "LicNr;Discipline;Nummer");
    EXPECT_TRUE(primary->IsPrimary() && primary->IsUnique());
    EXPECT_EQ(t.IndexDefs().Find("ZoekIndex")->Options, 0);
    // The options come back from the schema too: NaamIndex is still known as case-insensitive,
    // while ZoekIndex has none.
    EXPECT_EQ(t.IndexDefs().Find("NaamIndex")->Options, ixCaseInsensitive);
    // SQLite does not enforce the length in VARCHAR(8). The declared type carries it, so that
    // another connection can read the size 8 back.
    EXPECT_EQ(Scalar("SELECT type FROM pragma_table_info('Scores') WHERE name = 'LicNr'").toString(), "VARCHAR(8)");
}

TEST_F(TableTest, CreateTableReplacesAnExistingTable) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1);
    t.CreateTable();   // closes and replaces
    EXPECT_FALSE(t.Active());
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Exists());
}

TEST_F(TableTest, TextsAreStoredCutStrippedAndNeverNull) {
    TTable t;
    MakeScores(t);
    t.Open();
    // Naam holds 10 characters, so "Janssen-van der Berg" is cut to "Janssen-va". The empty name
    // of the second row is stored as an empty text, not as NULL.
    Add(t, "     123", "GK", 1, "Janssen-van der Berg  ");
    Add(t, "     124", "GK", 1, "");
    EXPECT_EQ(Scalar("SELECT Naam FROM Scores WHERE LicNr = '     123'").toString(), "Janssen-va");
    EXPECT_EQ(Scalar("SELECT typeof(Naam) FROM Scores WHERE LicNr = '     124'").toString(), "text");
    EXPECT_EQ(Scalar("SELECT Naam = '' FROM Scores WHERE LicNr = '     124'").toInt(), 1);
    // A logical field is stored as a whole number, also when it is false; a date that was not
    // filled in stays NULL.
    EXPECT_EQ(Scalar("SELECT typeof(Extra) || typeof(InvDatum) FROM Scores WHERE LicNr = '     124'").toString(),
              "integernull");
    // a NULL written by another program reads as empty
    db.ExecSQL("INSERT INTO Scores (LicNr, Discipline, Nummer, Naam) VALUES ('9', 'GK', 1, NULL)");
    // Each type has its own empty value when NULL is read: an empty text, date 0 and false. IsNull
    // still tells that nothing was stored.
    ASSERT_TRUE(t.FindKey({"9"}));
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "");
    EXPECT_TRUE(t.FieldByName("Naam").IsNull());
    EXPECT_EQ(t.FieldByName("InvDatum").AsDateTime(), 0.0);
    EXPECT_FALSE(t.FieldByName("Extra").AsBoolean());
    ASSERT_TRUE(t.FindKey({"     123"}));
    // Stripping takes blanks from the end only. The five leading ones belong to the key, and
    // FindKey needs them as well.
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "     123");
    // a character outside the basic plane at the limit is kept whole: the
    // stored text is valid UTF-8 of 10 characters
    const QString target = QString::fromUtf8("\U0001F3AF");
    // The target sign takes two UTF-16 units in a QString, so the nine digits and the sign are 10
    // characters but 11 units. A cut after 10 units would leave half a sign; counted in
    // characters, the sign stays and the x goes.
    Add(t, "     125", "GK", 1, "123456789" + target + "x");
    EXPECT_EQ(Scalar("SELECT length(Naam) FROM Scores WHERE LicNr = '     125'").toInt(), 10);
    EXPECT_EQ(Scalar("SELECT Naam FROM Scores WHERE LicNr = '     125'").toString(), "123456789" + target);
}

TEST_F(TableTest, FindKeyOnFullAndPartialKeysOfTheCurrentIndex) {
    TTable t;
    MakeScores(t);
    t.Open();
    // The rows go in out of order; the primary index puts them as 1/GK/4, 1/GK/5, 1/LG/2, 2/LG/3.
    // A partial key finds the first of its group in that order, not the first one added.
    Add(t, "2", "LG", 3, "Bert");
    Add(t, "1", "LG", 2, "Anna");
    Add(t, "1", "GK", 5, "Anna");
    Add(t, "1", "GK", 4, "Anna");
    ASSERT_TRUE(t.FindKey({"1", "GK", 5}));
    EXPECT_EQ(t.FieldByName("Nummer").AsInteger(), 5);
    ASSERT_TRUE(t.FindKey({"1", "GK"}));   // partial: the first in index order
    EXPECT_EQ(t.FieldByName("Nummer").AsInteger(), 4);
    ASSERT_TRUE(t.FindKey({"1"}));
    EXPECT_EQ(t.FieldByName("Discipline").AsString(), "GK");
    // not found: false and the position stays
    EXPECT_FALSE(t.FindKey({"1", "KK"}));
    EXPECT_EQ(t.FieldByName("Nummer").AsInteger(), 4);
    EXPECT_TRUE(t.FindKey({"1 "})) << "a key loses its trailing blanks as a stored text does";
    // the given fields match exactly: "1" does not find "10"
    Add(t, "10", "GK", 1);
    EXPECT_FALSE(t.FindKey({"1", "GK", 1}));
    // The index has three fields, so a fourth value has nothing to be compared with and is refused
    // as an error, not answered with false.
    EXPECT_THROW(t.FindKey({"1", "GK", 1, 2}), EDatabaseError);

    t.SetIndexName("ZoekIndex");
    // Key values belong to the fields of the current index, which now starts with Discipline. Of
    // the two LG rows, Nummer 2 comes before 3.
    ASSERT_TRUE(t.FindKey({"LG"}));
    EXPECT_EQ(t.FieldByName("Nummer").AsInteger(), 2);
}

TEST_F(TableTest, SwitchingTheIndexKeepsTheCurrentRow) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "LG", 9, "c");
    Add(t, "2", "GK", 1, "b");
    Add(t, "3", "LG", 1, "a");
    // By primary key the rows are 1, 2, 3; by name they are a, b, c, which is 3, 2, 1. The order
    // is reversed, so the direction of the next step tells which index is in use.
    ASSERT_TRUE(t.FindKey({"2", "GK", 1}));
    t.SetIndexName("NaamIndex");
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "2");
    EXPECT_EQ(t.IndexFields(), QStringList{"Naam"});
    t.Next();   // in name order now
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "c");
    t.SetIndexName("");
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "c");
    t.Next();
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "2");
    // A wrong index name changes nothing: the table stays on the primary index it had.
    EXPECT_THROW(t.SetIndexName("GeenIndex"), EDatabaseError);
    EXPECT_EQ(t.IndexName(), "");
    // An order can also be given by its fields. Rows 2 and 3 share Nummer 1 and are told apart by
    // LicNr; row 1 has Nummer 9 and comes last.
    t.SetIndexFieldNames("Nummer;LicNr");
    EXPECT_EQ(WalkForward(t, "LicNr"), (QStringList{"2", "3", "1"}));
}

TEST_F(TableTest, WalksFollowTheIndexBothWays) {
    TTable t;
    MakeScores(t);
    t.Open();
    // case-insensitive order; equal names (also differing only in case) stay apart
    const QStringList names{"bob", "Anna", "anna", "Carl", "bob", "", "ANNA"};
    int n = 0;
    // LicNr numbers the names from 1, so a walk that shows LicNr tells equal names apart. Anna,
    // anna and ANNA are 2, 3 and 7, and the two bobs are 1 and 5. A step that looked for a greater
    // name alone would jump from the first Anna to bob and miss two rows.
    for (const QString& name : names) Add(t, QString::number(++n), "GK", 1, name);
    struct Case {
        const char* index;
        const char* field;
        QStringList forward;
    } cases[] = {
        {"NaamIndex", "Naam", {"", "Anna", "anna", "ANNA", "bob", "bob", "Carl"}},
        {"NaamIndex", "LicNr", {"6", "2", "3", "7", "1", "5", "4"}},
        {"", "LicNr", {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        t.SetIndexName(c.index);
        EXPECT_EQ(WalkForward(t, c.field), c.forward);
        QStringList backward = c.forward;
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(WalkBackward(t, c.field), backward);
    }
    t.SetIndexName("NaamIndex");
    EXPECT_EQ(t.RecordCount(), 7);
    // All three spellings match, so the first in index order is found, LicNr 2, and not LicNr 7,
    // which has the spelling asked for.
    ASSERT_TRUE(t.FindKey({"ANNA"}));   // the index is case-insensitive
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "2");
    t.First();
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    t.Last();
    EXPECT_TRUE(t.Eof()) << "Last sets Eof, as the old engine did";
    // Next at the end does not move: Carl, the last row, stays current and can be read.
    t.Next();
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "Carl");
}

TEST_F(TableTest, NullsAndDescendingIndexesKeepAWholeWalk) {
    TFieldDefs fields;
    fields.Add("A", TFieldType::ftInteger);
    fields.Add("B", TFieldType::ftFloat);
    TIndexDefs indexes;
    // The table has no primary key, and (2, 1) is in it twice. The index fields alone can't tell
    // those two rows apart, yet a walk has to meet both and come to an end.
    indexes.Add("Op", "A;B");
    indexes.Add("Af", "A;B", ixDescending);
    db.CreateTable("T", fields, indexes);
    // NULLs as another program may leave them
    db.ExecSQL("INSERT INTO T (A, B) VALUES (2, NULL), (NULL, 1), (1, 5), (2, 1), (NULL, NULL), (1, NULL), (2, 1)");
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName("T");
    t.SetIndexName("Op");
    t.Open();
    // Writes a row as A/B with a dash for NULL, so (2, NULL) becomes "2/-" and can't be taken for
    // a zero or an empty text.
    auto walk = [&](bool forward) {
        QStringList out;
        auto cell = [&](const char* f) { return t.FieldByName(f).IsNull() ? QString("-") : t.FieldByName(f).AsString(); };
        if (forward)
            for (t.First(); !t.Eof(); t.Next()) out << cell("A") + "/" + cell("B");
        else
            for (t.Last(); !t.Bof(); t.Prior()) out << cell("A") + "/" + cell("B");
        return out;
    };
    // SQLite sorts NULL before other values. In SQL a comparison with NULL is not true, so a step
    // from "2/-" that just asked for a greater B would find nothing and miss both "2/1" rows.
    const QStringList up{"-/-", "-/1", "1/-", "1/5", "2/-", "2/1", "2/1"};
    EXPECT_EQ(walk(true), up);
    QStringList down = up;
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(walk(false), down);
    t.SetIndexName("Af");
    // With both fields descending the NULLs move to the end of their group, and the rows without A
    // to the end of the walk.
    EXPECT_EQ(walk(true), (QStringList{"2/1", "2/1", "2/-", "1/5", "1/-", "-/1", "-/-"}));
    EXPECT_EQ(walk(false).size(), 7);
}

TEST_F(TableTest, AppendEditPostCancelDelete) {
    TTable t;
    MakeScores(t);
    t.Open();
    // A field can be written after Edit, Insert or Append, not while the table is just being read.
    EXPECT_THROW(t.FieldByName("Naam").SetAsString("x"), EDatabaseError) << "not in edit mode";
    // Edit on an empty table inserts, as the old engine did
    t.Edit();
    EXPECT_EQ(t.State(), TDataSetState::dsInsert);
    t.FieldByName("LicNr").SetAsString("1");
    t.FieldByName("InvDatum").SetAsDateTime(45000.5);
    t.Post();
    Add(t, "2", "GK", 1, "Twee");
    Add(t, "3", "GK", 1, "Drie");
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "3") << "the posted row is current";

    ASSERT_TRUE(t.FindKey({"2"}));
    t.Edit();
    t.FieldByName("Naam").SetAsString("Nieuw");
    // Cancel drops the new text before it reaches the database, and the field shows the stored
    // value again.
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "Twee");
    t.Edit();
    t.FieldByName("Naam").SetAsString("Nieuw");
    t.Post();
    EXPECT_EQ(Scalar("SELECT Naam FROM Scores WHERE LicNr = '2'").toString(), "Nieuw");

    // cancelling an insert goes back to the row before
    t.Append();
    t.FieldByName("LicNr").SetAsString("4");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "2");
    EXPECT_EQ(t.RecordCount(), 3);

    // a duplicate key is refused with a clear message and stores nothing
    t.Append();
    // Row 2/GK/1 is there already, and these three values are the whole primary key, so Post must
    // fail.
    t.FieldByName("LicNr").SetAsString("2");
    t.FieldByName("Discipline").SetAsString("GK");
    t.FieldByName("Nummer").SetAsInteger(1);
    try {
        t.Post();
        FAIL() << "key violation expected";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith("Dubbele sleutel")) << e.Message().toStdString();
    }
    // The refused row has to be dropped before going on, because moving away from a pending change
    // would try to post it once more.
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 3);

    // moving posts a pending change
    ASSERT_TRUE(t.FindKey({"1"}));
    t.Edit();
    t.FieldByName("Naam").SetAsString("Een");
    t.Next();
    EXPECT_EQ(Scalar("SELECT Naam FROM Scores WHERE LicNr = '1'").toString(), "Een");
    // Next has moved to row 2, which has no date and reads as 0. Row 1 keeps its 45000.5: changing
    // Naam did not disturb the date.
    EXPECT_DOUBLE_EQ(t.FieldByName("InvDatum").AsDateTime(), 0);
    ASSERT_TRUE(t.FindKey({"1"}));
    EXPECT_DOUBLE_EQ(t.FieldByName("InvDatum").AsDateTime(), 45000.5);

    // Delete: the next row becomes current; after the last, the one before with Eof
    t.Delete();
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "2");
    t.Last();
    t.Delete();
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "2");
    EXPECT_TRUE(t.Eof());
    t.Delete();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof() && t.Bof());
    EXPECT_THROW(t.Delete(), EDatabaseError);
}

TEST_F(TableTest, BookmarksReturnToTheirRow) {
    TTable t;
    MakeScores(t);
    t.Open();
    for (int i = 1; i <= 5; ++i) Add(t, QString::number(i), "GK", 1);
    ASSERT_TRUE(t.FindKey({"3"}));
    // The mark has to name the row itself and not a place in the open table, as it is used again
    // after Close and Open.
    const TBookmark mark = t.GetBookmark();
    t.First();
    ASSERT_TRUE(t.GotoBookmark(mark));
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "3");
    t.Next();
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "4");
    // the bookmark survives close and open
    t.Close();
    t.Open();
    ASSERT_TRUE(t.GotoBookmark(mark));
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "3");
    t.Delete();
    // Row 3 is deleted, which made row 4 current. A mark without a row gives false, and the table
    // is not moved.
    EXPECT_FALSE(t.GotoBookmark(mark));
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "4") << "position unchanged";
}

TEST_F(TableTest, FilterOnBoundValuesAndDeleteWhileNotEmpty) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1, "", false);
    Add(t, "1", "GK", 2, "", true);
    Add(t, "1", "GK", 3, "", false);
    Add(t, "1", "LG", 1, "", false);
    Add(t, "O'Hara", "GK", 1, "", false);
    // The pairs of field and value must all hold for a row to be seen. The quote in the name is
    // harmless because the value is bound and not written into the statement.
    t.SetFilter({{"LicNr", "O'Hara"}});
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "O'Hara");
    // the cards that are not extra go, the extra one stays
    t.SetFilter({{"LicNr", "1"}, {"Discipline", "GK"}, {"Extra", false}});
    EXPECT_EQ(t.RecordCount(), 2);
    while (!t.IsEmpty()) t.Delete();
    t.CancelFilter();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Scores WHERE Extra = 1").toInt(), 1);
}

TEST_F(TableTest, RangeLimitsAWalkToAPartialKey) {
    TTable t;
    MakeScores(t);
    t.Open();
    for (const char* d : {"GK", "LG", "KK"})
        for (int n = 1; n <= 3; ++n) Add(t, "1", d, n);
    t.SetIndexName("ZoekIndex");
    // Both ends belong to the range, and a partial key covers its whole group: the same value at
    // both ends gives the three KK rows.
    t.SetRange({"KK"}, {"KK"});
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(WalkBackward(t, "Nummer"), (QStringList{"3", "2", "1"}));
    // The limits are compared as whole keys, not field by field. From GK/2 to KK/2 lie GK/2, GK/3,
    // KK/1 and KK/2; KK/1 counts although its number is below 2.
    t.SetRange({"GK", 2}, {"KK", 2});
    EXPECT_EQ(WalkForward(t, "Nummer"), (QStringList{"2", "3", "1", "2"}));
    t.CancelRange();
    EXPECT_EQ(t.RecordCount(), 9);
    // FindNearest takes the first row at or after the value: H falls between GK and KK, so KK
    // becomes current. After ZZ there is nothing, which gives false and sets Eof.
    ASSERT_TRUE(t.FindNearest({"H"}));
    EXPECT_EQ(t.FieldByName("Discipline").AsString(), "KK");
    EXPECT_FALSE(t.FindNearest({"ZZ"}));
    EXPECT_TRUE(t.Eof());
}

TEST_F(TableTest, AWalkInARangeMeetsRowsWithoutAValueAndTheEmptyTestFollowsDeletes) {
    // A range holds its leading fields to one value, so the walk asks only
    // for the fields after them; a field without a value (NULL, written by
    // another program) still sorts first and is met.
    TTable t;
    MakeScores(t);
    t.Open();
    for (int n = 1; n <= 3; ++n) Add(t, "1", "GK", n, QStringLiteral("GK%1").arg(n));
    Add(t, "1", "LG", 1, "LG1");
    // Written by SQL, because this row needs a Nummer that is NULL.
    db.ExecSQL("INSERT INTO Scores (LicNr, Discipline, Nummer, Naam) VALUES ('2', 'GK', NULL, 'GKnull')");
    t.SetIndexName("ZoekIndex");
    t.SetRange({"GK"}, {"GK"});
    EXPECT_EQ(WalkBackward(t, "Naam"), (QStringList{"GK3", "GK2", "GK1", "GKnull"}));
    EXPECT_EQ(WalkForward(t, "Naam"), (QStringList{"GKnull", "GK1", "GK2", "GK3"}));
    // inside a transaction the rows this program deletes are known at once
    db.StartTransaction();
    // Four rows are in the range, the one with NULL included. IsEmpty has to follow the deletes of
    // this same transaction, or the loop would go on with rows that are gone; LG1 lies outside the
    // range and is still there after it.
    t.First();
    EXPECT_FALSE(t.IsEmpty());
    while (!t.IsEmpty()) t.Delete();
    EXPECT_EQ(t.RecordCount(), 0);
    db.Commit();
    t.CancelRange();
    EXPECT_EQ(WalkForward(t, "Naam"), (QStringList{"LG1"}));
    // a row read before the transaction proves nothing once another program may have written
    t.First();
    // First has just read LG1, and this statement removes it without using the table object.
    // IsEmpty must ask the database again inside the new transaction and not trust the row it
    // still holds.
    db.ExecSQL("DELETE FROM Scores");
    db.StartTransaction();
    EXPECT_TRUE(t.IsEmpty());
    db.Rollback();
}

TEST_F(TableTest, TheLastRowsOfARangeAreVisitedAsAWalkBackwardsWould) {
    TTable t;
    MakeScores(t);
    t.Open();
    // Each discipline has Nummer 1 to 3 with LicNr equal to Nummer. By ZoekIndex the rows are
    // grouped by discipline; by primary key they are grouped by LicNr, which ends with GK3, KK3,
    // LG3.
    for (const char* d : {"GK", "LG", "KK"})
        for (int n = 1; n <= 3; ++n) Add(t, QString::number(n), d, n, QStringLiteral("%1%2").arg(d).arg(n));
    // The range serves as both lower and upper limit, and an empty one means the whole table. The
    // cases cover a count below, above and equal to zero against the rows there are, and a range
    // without rows.
    const struct {
        const char* index;
        QVariantList range;
        int count;
        QStringList visited;
    } cases[] = {
        {"ZoekIndex", {"KK"}, 2, {"KK3", "KK2"}},
        {"ZoekIndex", {"KK"}, 5, {"KK3", "KK2", "KK1"}},
        {"ZoekIndex", {"LG"}, 0, {}},
        {"ZoekIndex", {"XX"}, 3, {}},
        {"", {}, 4, {"LG3", "KK3", "GK3", "LG2"}},
    };
    for (const auto& c : cases) {
        t.SetIndexName(c.index);
        if (c.range.isEmpty()) t.CancelRange();
        else t.SetRange(c.range, c.range);
        // An ordinary walk backwards is the measure: VisitLastRows must give its first rows in the
        // same order, or the whole walk when fewer rows exist than asked for.
        const QStringList all = WalkBackward(t, "Naam");
        QStringList visited;
        t.VisitLastRows(c.count, [&] { visited << t.FieldByName("Naam").AsString(); });
        EXPECT_EQ(visited, c.visited) << c.index << " " << c.count;
        EXPECT_EQ(visited, all.mid(0, c.count));
        if (visited.isEmpty()) continue;
        EXPECT_EQ(t.FieldByName("Naam").AsString(), visited.last()) << "the last row visited stays current";
        // The table must go on from the last row visited. After KK3 and KK2 this gives KK1; when
        // the whole range was visited there is nothing before it and Bof is set.
        t.Prior();
        if (visited.size() < all.size()) {
            EXPECT_EQ(t.FieldByName("Naam").AsString(), all[visited.size()]);
        } else {
            EXPECT_TRUE(t.Bof());
        }
    }
}

TEST_F(TableTest, NextNumberFromAPartialKeyWalk) {
    // the first gap in a shooter's card numbers, as the fixed-lane cards need it
    TTable t;
    MakeScores(t);
    t.Open();
    struct Case {
        QList<int> numbers;
        int next;
    } cases[] = {{{}, 1}, {{1, 2, 3, 5}, 4}, {{2, 3}, 4}, {{1}, 2}};
    int lic = 0;
    for (const Case& c : cases) {
        // Each case has a LicNr of its own, so the rows of earlier cases can stay in the table.
        const QString key = QString::number(++lic);
        for (int n : c.numbers) Add(t, key, "GK", n);
        Add(t, key, "LG", 7);   // another discipline right after
        int result = 1;
        // The walk starts at the first card there is and goes on while the number rises by one.
        // With 1, 2, 3, 5 it stops at 5 and gives 4; with 2, 3 it also gives 4, as a missing 1 is
        // not looked for; without cards the result stays 1. LicNr and Discipline are tested too,
        // because the walk would otherwise run on into the LG row.
        if (t.FindKey({key, "GK"})) {
            int last = t.FieldByName("Nummer").AsInteger();
            for (t.Next(); !t.Eof() && t.FieldByName("LicNr").AsString() == key &&
                           t.FieldByName("Discipline").AsString() == "GK" && t.FieldByName("Nummer").AsInteger() == last + 1;
                 t.Next())
                last = t.FieldByName("Nummer").AsInteger();
            result = last + 1;
        }
        EXPECT_EQ(result, c.next) << key.toStdString();
    }
}

TEST_F(TableTest, IdentifiersAreAlwaysQuoted) {
    TTable t;
    t.SetDatabase(&db);
    // Order, Key and Select are words of SQL itself, and the dot in "Gem." would separate a table
    // from a column. They work as names because each is put in quotes.
    t.SetTableName("Order");
    t.FieldDefs().Add("Section", TFieldType::ftString, 30);
    t.FieldDefs().Add("Key", TFieldType::ftString, 30);
    t.FieldDefs().Add("Value", TFieldType::ftString, 100);
    t.FieldDefs().Add("Gem.", TFieldType::ftFloat);
    t.IndexDefs().Add("", "Section;Key", ixPrimary);
    t.CreateTable();
    t.Open();
    t.Insert();
    t.FieldByName("Section").SetAsString("Options");
    t.FieldByName("Key").SetAsString("Select");
    t.FieldByName("Value").SetAsString("12");
    t.FieldByName("Gem.").SetAsFloat(9.5);
    t.Post();
    t.Close();
    t.Open();
    ASSERT_TRUE(t.FindKey({"Options", "Select"}));
    EXPECT_EQ(t.FieldByName("Value").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("Gem.").AsFloat(), 9.5);
    // The primary index was added without a name, and it must come back without one after the
    // table is opened again.
    EXPECT_EQ(t.IndexDefs().Primary()->Name, "");
}

TEST_F(TableTest, TwoTablesOnOneDatabaseAndChangesFromAnotherProgram) {
    TTable a, b;
    MakeScores(a);
    b.SetDatabase(&db);
    b.SetTableName("Scores");
    a.Open();
    b.Open();
    Add(a, "1", "GK", 1, "Een");
    Add(a, "2", "GK", 1, "Twee");
    Add(a, "3", "GK", 1, "Drie");
    // Both tables use one database, so b finds the rows that a added without being refreshed.
    ASSERT_TRUE(b.FindKey({"2"}));
    EXPECT_EQ(b.FieldByName("Naam").AsString(), "Twee");

    TDatabase other;
    other.SetDirectory(dir.Path());
    other.Open();
    other.ExecSQL("UPDATE Scores SET Naam = 'Anders' WHERE LicNr = '2'");
    b.Refresh();
    EXPECT_EQ(b.FieldByName("Naam").AsString(), "Anders");
    other.ExecSQL("DELETE FROM Scores WHERE LicNr = '2'");
    b.Refresh();   // the row is gone: the next one by key
    EXPECT_EQ(b.FieldByName("LicNr").AsString(), "3");
    b.Prior();     // moving works from a row that another program removed
    EXPECT_EQ(b.FieldByName("LicNr").AsString(), "1");

    ASSERT_TRUE(a.FindKey({"3"}));
    a.Edit();
    a.FieldByName("Naam").SetAsString("x");
    other.ExecSQL("DELETE FROM Scores WHERE LicNr = '3'");
    // The row being edited no longer exists, so an update would change nothing. Post reports that
    // as an error, or the user's change would be lost without notice.
    EXPECT_THROW(a.Post(), EDatabaseError);
}

TEST_F(TableTest, FieldsByNameAndClearErrors) {
    TTable t;
    MakeScores(t);
    EXPECT_THROW(t.FieldByName("LicNr"), EDatabaseError) << "closed: no fields";
    t.Open();
    // FindField answers nullptr for a name that does not exist, FieldByName throws and puts the
    // name in its message.
    EXPECT_EQ(t.FindField("Bestaat"), nullptr);
    try {
        t.FieldByName("Bestaat");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("'Bestaat'"));
    }
    TTable missing;
    missing.SetDatabase(&db);
    missing.SetTableName("Geen");
    EXPECT_FALSE(missing.Exists());
    EXPECT_THROW(missing.Open(), EDatabaseError);
    EXPECT_FALSE(missing.Active());
}

TEST_F(TableTest, RollbackLeavesTheOldStateAndACommitKeepsTheNew) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1, "Oud");
    {
        // Leaving the block without Commit makes the destructor roll back, which undoes both the
        // new name and the added row.
        TTransaction tr(db);
        ASSERT_TRUE(t.FindKey({"1"}));
        t.Edit();
        t.FieldByName("Naam").SetAsString("Nieuw");
        t.Post();
        Add(t, "2", "GK", 1);
        // no commit: a failure half-way
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "Oud") << "the table re-read its row";
    {
        TTransaction tr(db);
        Add(t, "2", "GK", 1);
        {
            TTransaction inner(db);   // joins the outer one
            EXPECT_FALSE(inner.Owns());
            // The inner transaction ends without a Commit of its own. As it does not own the
            // transaction, its end undoes nothing, and the outer Commit keeps rows 2 and 3.
            Add(t, "3", "GK", 1);
        }
        tr.Commit();
    }
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(TableTest, AColumnAddedByAnotherProgramDoesNotDisturbAnOpenTable) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1);
    Add(t, "2", "GK", 1);
    t.First();
    t.Next();   // the keyed statements are prepared now
    TDatabase other;
    other.SetDirectory(dir.Path());
    other.Open();
    other.ExecSQL("ALTER TABLE Scores ADD COLUMN Nieuw INTEGER");
    other.ExecSQL("INSERT INTO Scores (LicNr, Discipline, Nummer, Nieuw) VALUES ('3', 'GK', 1, 5)");
    // The open table walks on with the layout it had and still meets the row written by the other
    // program. The new column is seen after Close and Open.
    EXPECT_EQ(WalkForward(t, "LicNr"), (QStringList{"1", "2", "3"}));
    t.Close();
    t.Open();
    ASSERT_TRUE(t.FindKey({"3"}));
    EXPECT_EQ(t.FieldByName("Nieuw").AsInteger(), 5);
}

TEST_F(TableTest, AKeptLayoutFollowsEverySchemaChangeOfThisProgramOrAnother) {
    TDatabase other;
    other.SetDirectory(dir.Path());
    other.Open();
    // Scores starts with 7 fields and 3 indexes in each case, since MakeScores makes it anew. An
    // added index gives 7 and 4, an added column 8 and 3, and a dropped table 0 and 0. Changes are
    // made both by this connection and by the other, because a kept layout has to notice either.
    const struct {
        bool byOther;
        const char* sql;
        bool exists;
        int fields;
        int indexes;
    } cases[] = {
        {true, "CREATE INDEX \"Scores$Extra\" ON Scores (Extra)", true, 7, 4},
        {false, "CREATE INDEX \"Scores$Extra\" ON Scores (Extra)", true, 7, 4},
        {true, "ALTER TABLE Scores ADD COLUMN Nieuw INTEGER", true, 8, 3},
        {false, "ALTER TABLE Scores ADD COLUMN Nieuw INTEGER", true, 8, 3},
        {true, "DROP TABLE Scores", false, 0, 0},
    };
    for (const auto& c : cases) {
        TTable t;
        MakeScores(t);
        t.Open();   // the layout is kept now
        ASSERT_EQ(t.IndexDefs().Count(), 3);
        t.Close();
        (c.byOther ? other : db).ExecSQL(QString::fromLatin1(c.sql));
        EXPECT_EQ(db.TableExists("Scores"), c.exists) << c.sql;
        // The database is asked before the table is opened, so these counts can't come from a
        // layout refreshed by Open. For a table that is gone the lists are empty and no error is
        // raised; Open is what throws.
        EXPECT_EQ(db.ReadFieldDefs("Scores").Count(), c.fields) << c.sql;
        EXPECT_EQ(db.ReadIndexDefs("Scores").Count(), c.indexes) << c.sql;
        if (c.exists) {
            t.Open();
            EXPECT_EQ(t.FieldDefs().Count(), c.fields) << c.sql;
            EXPECT_EQ(t.IndexDefs().Count(), c.indexes) << c.sql;
        } else {
            EXPECT_THROW(t.Open(), EDatabaseError);
        }
    }
}

TEST_F(TableTest, FieldsAreFoundInAnySpellingAcrossReopensAndNewLayouts) {
    TTable t;
    MakeScores(t);
    t.Open();
    // The second round asks the same names once more, so an answer remembered from the first, also
    // "not found", has to be the same.
    for (int round = 0; round < 2; ++round) {
        // a spelling asked for again answers as the first time
        for (const char* name : {"Naam", "naam", "NAAM", "nAaM"}) EXPECT_EQ(t.FieldByName(name).Index(), 4) << name;
        EXPECT_EQ(t.FindField("Gem."), &t.Fields(3));
        EXPECT_EQ(t.FindField("Bestaat"), nullptr);
        EXPECT_THROW(t.FieldByName("bestaat"), EDatabaseError);
    }
    // a closed table has no fields, whatever was asked before
    t.Close();
    EXPECT_EQ(t.FindField("Naam"), nullptr);
    EXPECT_THROW(t.FieldByName("naam"), EDatabaseError);
    t.Open();
    EXPECT_EQ(t.FieldByName("NAAM").Index(), 4);

    // the same table made again with other fields: the names point at the new ones
    t.Close();
    // Naam moves from place 4 to 0, and Bestaat, asked for above without result, now exists. Both
    // the places and the misses remembered from the old layout would be wrong here.
    TFieldDefs fields;
    fields.Add("Naam", TFieldType::ftString, 10);
    fields.Add("Bestaat", TFieldType::ftInteger);
    db.CreateTable("Scores", fields, TIndexDefs());
    t.Open();
    EXPECT_EQ(t.FieldByName("naam").Index(), 0);
    EXPECT_EQ(t.FieldByName("BESTAAT").Index(), 1);
    EXPECT_EQ(t.FindField("Gem."), nullptr);
    EXPECT_EQ(t.FindField("LicNr"), nullptr);
}

TEST_F(TableTest, AQueryReopenedOnOtherColumnsFindsItsOwnFields) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 7, "Jan");
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL("SELECT Naam, Nummer FROM Scores");
    q.Open();
    EXPECT_EQ(q.FieldByName("nummer").AsInteger(), 7);
    EXPECT_EQ(q.FieldByName("NAAM").AsString(), "Jan");
    // The name Naam now belongs to the number column. Reading "7" and not "Jan" shows that the
    // field was looked up in the new result; Nummer no longer exists under its own name.
    q.SetSQL("SELECT Nummer AS Naam FROM Scores");
    q.Open();
    EXPECT_EQ(q.FieldByName("naam").AsString(), "7");
    EXPECT_EQ(q.FindField("Nummer"), nullptr);
}
