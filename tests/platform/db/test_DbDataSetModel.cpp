/*
 * Lays a table model over a data set and checks what a grid would read from it: row and column
 * counts, headers, cell texts and the record the data set is moved to. The first test uses a query
 * whose fields are hidden or relabelled, the second a table larger than one page. Rows follow the
 * data set's state, so opening, closing or deleting changes the counts without a new model.
 */
#include "platform/db/DbDataSetModel.h"
#include "tests/platform/db/DbFixture.h"

using ModelTest = DbTest;

TEST_F(ModelTest, AQueryShowsItsVisibleFieldsWithTheirLabels) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "     123", "GK", 1, "Anna");
    t.Edit();
    t.FieldByName("InvDatum").SetAsDateTime(45000.5);
    t.Post();
    Add(t, "     124", "LG", 2, "Bert");
    TQuery q;
    q.SetDatabase(&db);
    q.SetDisplayLabel("LicNr", "Licentie");
    q.SetFieldVisible("Extra", false);
    q.SQL() << "SELECT LicNr, Naam, Extra, InvDatum, \"Gem.\" FROM Scores ORDER BY LicNr";
    TDataSetModel model(&q);
    EXPECT_EQ(model.rowCount(), 0) << "closed";
    q.Open();
    ASSERT_EQ(model.rowCount(), 2);
    // Five fields are selected but Extra is hidden, so model column 2 is InvDatum, the fourth
    // field of the query.
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Licentie");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Naam");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "InvDatum");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "     123");
    // 45000.5 counts days from 30 December 1899: 45000 is 15 March 2023 and the half day is noon.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "15-03-2023 12:00:00");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "");
    EXPECT_TRUE(model.MoveDataSetTo(1));
    EXPECT_EQ(q.FieldByName("Naam").AsString(), "Bert");
    q.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelTest, ATableIsFetchedAPageAtATimeInIndexOrder) {
    TTable t;
    MakeScores(t);
    t.Open();
    {
        TTransaction tr(db);
        // Names run against the numbers: i = 0 gets N449 and i = 449 gets N000. Under NaamIndex
        // row r must therefore show N followed by r, which insertion order or the primary key
        // would not give.
        for (int i = 0; i < 450; ++i) Add(t, QString("%1").arg(i, 8), "GK", 1, QString("N%1").arg(449 - i, 3, 10, QChar('0')));
        tr.Commit();
    }
    t.SetIndexName("NaamIndex");
    TDataSetModel model(&t);
    EXPECT_EQ(model.rowCount(), TDataSetModel::kPageSize);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    ASSERT_EQ(model.rowCount(), 450);
    const int naam = 4;   // the fifth column
    EXPECT_EQ(model.headerData(naam, Qt::Horizontal).toString(), "Naam");
    for (int r : {0, 199, 200, 449}) EXPECT_EQ(model.data(model.index(r, naam)).toString(), QString("N%1").arg(r, 3, 10, QChar('0')));
    ASSERT_TRUE(model.MoveDataSetTo(300));
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "N300");
    // a change to the table shows
    t.Delete();
    // The delete puts the model back to its first page, so the remaining rows must be fetched
    // again to reach 450 - 1 = 449.
    EXPECT_EQ(model.rowCount(), TDataSetModel::kPageSize);
    while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 449);
}
