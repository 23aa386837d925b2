/*
 * Runs a database grid on a real query over a five-row table and checks sorting, searching and the
 * stored layout. A title click rewrites the ORDER BY of the query's own text, so the tests compare
 * the statement, the shown rows and the current record. The sort column in turn decides where
 * typed letters search. Layouts pass through a registry section in which each column is stored
 * under the query's object name followed by the field name; root key and section must be set on
 * the grid before a layout is saved or loaded from there.
 */
#include "gui/widgets/unit_QXDBGridQuerySupport.h"
#include "gui/widgets/unit_QXDBGrids.h"

#include "core/store/unitdm_basis.h"

#include "platform/db/DbDataSetModel.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "platform/ui/Timer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("SOFTWARE\\Zequor\\frmMain");
const QString kSection = QStringLiteral("dbGrid");

// The members are destroyed in reverse order: the grid before the query it shows, the query before
// its database, and the folder holding the database last. Keep that order when adding members.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.SetDirectory(dir.Path());
        db.Open();
        db.ExecSQL("CREATE TABLE Naw (LicNr VARCHAR(8), Naam VARCHAR(30), Plaats VARCHAR(30))");
        db.ExecSQL("INSERT INTO Naw VALUES ('1', 'Jansen', 'Zwolle'), ('2', 'de Vries', 'Amsterdam'),"
                   " ('3', 'Bakker', 'Utrecht'), ('4', 'Jaspers', 'Amsterdam'), ('5', 'Akkerman', 'Zwolle')");
        // The object name is not decoration: it is the prefix of the stored column keys, as in
        // QNAW2Naam.
        query.setObjectName("QNAW2");
        query.SetDatabase(&db);
        // Entered as two lines, so the expected statements have a line break before FROM and
        // another before the ORDER BY the grid adds.
        query.SQL() << "SELECT LicNr, Naam, Plaats" << "FROM Naw";
        query.Open();
        grid.setObjectName("DBGrid_Naw2");
        grid.SetDataSet(&query);
        // Clicks and drawing need a grid that is shown, and its fixed size bounds the rows in
        // view.
        grid.resize(400, 200);
        grid.show();
    }

    QString Statement() const { return query.SQL().join('\n'); }

    // The shown values of a column, top to bottom.
    QStringList Column(int column) const {
        QStringList values;
        for (int r = 0; r < grid.model()->rowCount(); ++r) values << grid.model()->index(r, column).data().toString();
        return values;
    }

    // Takes the logical column number; the header turns it into a position, so moved columns are
    // still hit. The click lands in the middle of the title, away from the edges where a drag
    // resizes: a section at 100 that is 80 wide is clicked at 140.
    void ClickTitle(int column) {
        QHeaderView* header = grid.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Reads the row from the grid, not from the query. Column 1 is Naam in each query used with
    // it, the joins included.
    QString CurrentName() const { return grid.currentIndex().siblingAtColumn(1).data().toString(); }

    // Moves the query and then requires the grid to have followed, so a test does not start from
    // two different rows.
    void MakeCurrent(const QString& name) {
        ASSERT_TRUE(query.Locate("Naam", name));
        ASSERT_EQ(CurrentName(), name);
    }

    TempDir dir;
    TDatabase db;
    TQuery query;
    TQXDBGrid grid;
};

} // namespace

// The three clicks cover the three cases: a new column, the same column again, and another column
// while one is already sorted.
TEST_F(GridTest, TitleClicksSortReverseAndKeepTheRecord) {
    EXPECT_EQ(grid.objectName(), "DBGrid_Naw2");
    EXPECT_EQ(grid.OrderBy(), "");
    EXPECT_TRUE(grid.Ascending());
    // A record that is not the first, so keeping it over a sort differs from simply landing on the
    // top row.
    MakeCurrent("Bakker");

    ClickTitle(1);
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats\nFROM Naw\nORDER BY Naam COLLATE NLTEXT");
    // names in the Dutch way: "de Vries" under d, whatever the case
    EXPECT_EQ(Column(1), QStringList({"Akkerman", "Bakker", "de Vries", "Jansen", "Jaspers"}));
    EXPECT_EQ(grid.OrderBy(), "Naam");
    EXPECT_TRUE(grid.Ascending());
    EXPECT_EQ(CurrentName(), "Bakker");
    EXPECT_EQ(query.FieldByName("Naam").AsString(), "Bakker");

    // A second click on the same title only turns the direction round.
    ClickTitle(1);
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats\nFROM Naw\nORDER BY Naam COLLATE NLTEXT DESC");
    EXPECT_EQ(Column(1), QStringList({"Jaspers", "Jansen", "de Vries", "Bakker", "Akkerman"}));
    EXPECT_FALSE(grid.Ascending());
    EXPECT_EQ(CurrentName(), "Bakker");

    // Another column takes over the current direction, and the former sort becomes the second key.
    // Zwolle comes first with Jansen before Akkerman, then Bakker in Utrecht, then Jaspers before
    // de Vries in Amsterdam.
    ClickTitle(2);
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats\nFROM Naw\nORDER BY Plaats COLLATE NLTEXT DESC, Naam COLLATE NLTEXT DESC");
    EXPECT_EQ(Column(1), QStringList({"Jansen", "Akkerman", "Bakker", "Jaspers", "de Vries"}));
    EXPECT_EQ(grid.OrderBy(), "Plaats");
    EXPECT_EQ(CurrentName(), "Bakker");

    // Ascending written directly re-sorts on the same column only.
    grid.SetAscending(true);
    // The second key, Naam, is gone as well.
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats\nFROM Naw\nORDER BY Plaats COLLATE NLTEXT");
}

TEST_F(GridTest, AColumnMovedByTheUserStaysWhereItIsAfterASort) {
    // Plaats now stands first, so the logical numbers read 2, 0, 1 from left to right. The sort
    // must not put them back in field order.
    grid.horizontalHeader()->moveSection(2, 0);
    grid.setColumnWidth(1, 123);
    ClickTitle(1);
    EXPECT_EQ(grid.OrderBy(), "Naam");
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(grid.columnWidth(1), 123);
}

TEST_F(GridTest, OrderByANumberShowsTheFieldWithThatNumber) {
    query.Close();
    // The number counts the selected columns from 1: LicNr, Naam, Plaats, so 3 is Plaats.
    query.SQL() << "ORDER BY 3";
    query.Open();
    grid.DataModel()->Reload();
    EXPECT_EQ(grid.OrderBy(), "Plaats");
    EXPECT_EQ(grid.LocateFields(), "LicNr;Naam;Plaats");
}

TEST_F(GridTest, ASortColumnThatIsNoColumnOfTheQueryIsRefused) {
    // Sorts first, so that there is a valid ORDER BY that a refused name could spoil.
    ClickTitle(1);
    const QString before = Statement();
    // Two of the names begin with a real column. They must be refused all the same: the whole text
    // has to be a column name, not just its start.
    for (const char* name : {"Onbekend", "Naam DESC; DELETE FROM Naw", "Naam --"}) {
        EXPECT_THROW(grid.SetOrderBy(QString::fromLatin1(name)), EDatabaseError) << name;
        EXPECT_EQ(Statement(), before) << name;
    }
    // The support item checks on its own too, whoever calls it.
    TQXDBGridSupportItem* item = QXDBGridSupportItems().Find(&query);
    EXPECT_THROW(item->SetOrder(&grid, &query, true, "Naam; DELETE FROM Naw"), EDatabaseError);
    EXPECT_EQ(Statement(), before);
    // All five rows are still there, so the DELETE inside the name was never run.
    EXPECT_EQ(query.RecordCount(), 5);
}

TEST_F(GridTest, AColumnWhoseNameNeedsQuotesIsSortedOnQuoted) {
    query.Close();
    query.SetSQL(QStringList{"SELECT LicNr, Naam, Plaats AS \"Woon plaats\"", "FROM Naw"});
    query.Open();
    ClickTitle(2);
    // The alias holds a space and is quoted in the statement, while OrderBy gives the bare name.
    // Names without such characters are written unquoted, as the other tests show.
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats AS \"Woon plaats\"\nFROM Naw\nORDER BY \"Woon plaats\" COLLATE NLTEXT");
    EXPECT_EQ(grid.OrderBy(), "Woon plaats");
    EXPECT_EQ(Column(2).first(), "Amsterdam");
}

TEST_F(GridTest, AStatementThatFailsAfterTheRewriteGetsItsOldTextBack) {
    db.ExecSQL("CREATE TABLE Adres (LicNr VARCHAR(8), Straat VARCHAR(30))");
    db.ExecSQL("INSERT INTO Adres VALUES ('1', 'Dorpsstraat'), ('3', 'Kerkweg')");
    query.Close();
    // LicNr stands in both tables: the second one is the query's column
    // LicNr_1, a name the statement does not know.
    query.SetSQL(QStringList{"SELECT * FROM Naw n JOIN Adres a ON (a.LicNr = n.LicNr)", "ORDER BY n.Naam"});
    query.Open();
    // Only numbers 1 and 3 have an address, so the join yields two rows, Jansen and Bakker.
    MakeCurrent("Jansen");
    const QString before = Statement();

    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    // The click reports its error in a message box, which takes this one answer.
    dialogs.QueueAnswer(ModalResult::OK);
    ASSERT_EQ(grid.ColumnFieldName(3), "LicNr_1");
    ClickTitle(3);
    EXPECT_EQ(dialogs.MessageCount(), 1);
    // After the failure the old text is back, the query is open again and the same record is
    // current, as if the title had not been clicked.
    EXPECT_EQ(Statement(), before);
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(CurrentName(), "Jansen");

    // Through the property the error reaches the caller.
    EXPECT_THROW(grid.SetOrderBy("LicNr_1"), EDatabaseError);
    EXPECT_EQ(Statement(), before);
    EXPECT_TRUE(query.Active());
}

TEST_F(GridTest, ADataSetWithoutSortSupportHasNoOrderAndIgnoresTitleClicks) {
    TempRegistry registry;
    // Stores a sort that would suit the query but not this table, to show that loading skips it
    // without an error.
    TRegIniFile(kRoot).WriteString(kSection, "OrderBy", "Naam");
    TTable table;
    table.SetDatabase(&db);
    table.SetTableName("Naw");
    table.Open();
    grid.SetDataSet(&table);
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict); // no box may come
    EXPECT_EQ(grid.OrderBy(), "");
    ClickTitle(1);
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    EXPECT_NO_THROW(grid.LoadLayout());
    EXPECT_EQ(dialogs.MessageCount(), 0);
    // Drawing never raises.
    EXPECT_FALSE(grid.horizontalHeader()->grab().isNull());
}

TEST_F(GridTest, TypingSearchesTheSortColumn) {
    QLabel display;
    grid.SetSearchDisplay(&display);
    // Typing searches the sorted column, so a sort has to come first.
    ClickTitle(1);
    grid.setFocus();
    // In sorted order Jansen precedes Jaspers, so "ja" stops at Jansen, "jas" goes on to Jaspers,
    // and a backspace returns to Jansen.
    QTest::keyClicks(&grid, "ja");
    EXPECT_EQ(grid.SearchText(), "ja");
    EXPECT_EQ(display.text(), "ja");
    EXPECT_EQ(CurrentName(), "Jansen");
    QTest::keyClick(&grid, 's');
    EXPECT_EQ(CurrentName(), "Jaspers");
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.SearchText(), "ja");
    EXPECT_EQ(CurrentName(), "Jansen");
    // Letters that match nothing are still added to the text, but the current row stays at the
    // last hit.
    QTest::keyClicks(&grid, "xyz");
    EXPECT_EQ(grid.SearchText(), "jaxyz");
    EXPECT_EQ(CurrentName(), "Jansen");

    // The search ends by itself after seven seconds without a key.
    TTimer* timer = grid.SearchTimer();
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 7000);
    // Calls the timer's handler directly, which spares the test a wait of seven seconds.
    timer->OnTimer()();
    EXPECT_EQ(grid.SearchText(), "");
    EXPECT_EQ(display.text(), "");
    EXPECT_FALSE(timer->Enabled());
}

TEST_F(GridTest, EscapeAndCursorKeysEndTheSearchLeftAndRightDoNot) {
    ClickTitle(1);
    struct Case {
        Qt::Key key;
        bool clears;
    } cases[] = {{Qt::Key_Escape, true},   {Qt::Key_Up, true},   {Qt::Key_Down, true}, {Qt::Key_PageUp, true},
                 {Qt::Key_PageDown, true}, {Qt::Key_Home, true}, {Qt::Key_End, true},  {Qt::Key_Left, false},
                 {Qt::Key_Right, false}};
    for (const Case& c : cases) {
        // Each key gets a fresh search, with its timer running, to end or to leave alone.
        grid.SetSearchText("b");
        ASSERT_EQ(CurrentName(), "Bakker");
        QTest::keyClick(&grid, c.key);
        EXPECT_EQ(grid.SearchText(), c.clears ? "" : "b") << c.key;
        EXPECT_EQ(grid.SearchTimer()->Enabled(), !c.clears) << c.key;
        // Needed after Left and Right, which keep the "b"; the next key would otherwise start from
        // an old search.
        grid.SetSearchText("");
    }
    // A cursor key moves as well.
    MakeCurrent("Bakker");
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(CurrentName(), "de Vries");
    // typing finds a name where the sort put it
    grid.SetSearchText("");
    // Capitals find the lower-case name, and the space counts as part of the search text.
    QTest::keyClicks(&grid, "DE V");
    EXPECT_EQ(CurrentName(), "de Vries");
    // Without the Escape the next letters would be added to "DE V" and find nothing.
    QTest::keyClick(&grid, Qt::Key_Escape);
    QTest::keyClicks(&grid, "jas");
    EXPECT_EQ(CurrentName(), "Jaspers");
}

TEST_F(GridTest, TheSearchTextHandlerSeesEachKeyAndMayCancelIt) {
    ClickTitle(1);
    MakeCurrent("de Vries");
    struct Seen {
        QString field, prev, key;
    };
    QList<Seen> seen;
    // The handler gets the text as it was, the key and the new text by reference. Emptying that
    // last one cancels the key: the "b" leaves the search empty and the row on de Vries.
    grid.SetOnSearchText([&](TQXDBGrid*, TField* field, const QString& prev, QChar key, QString& text) {
        seen << Seen{field ? field->FieldName() : QString("-"), prev, key.isNull() ? QString("0") : QString(key)};
        if (text == "b") text.clear();
    });
    QTest::keyClick(&grid, 'b');
    EXPECT_EQ(grid.SearchText(), "");
    EXPECT_EQ(CurrentName(), "de Vries");
    QTest::keyClick(&grid, 'a');
    EXPECT_EQ(CurrentName(), "Akkerman");
    grid.SetSearchText("");
    // Three calls: the "b", the "a", and the SetSearchText that clears the text. The last has no
    // key, so its null character is recorded as "0".
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].field, "Naam");
    EXPECT_EQ(seen[0].key, "b");
    EXPECT_EQ(seen[1].prev, "");
    EXPECT_EQ(seen[1].key, "a");
    EXPECT_EQ(seen[2].prev, "a");
    EXPECT_EQ(seen[2].key, "0");
}

// The text is still collected and can be shown, but with no column to search neither the handler
// nor the current row is touched.
TEST_F(GridTest, WithoutASortColumnTypingOnlyShowsTheText) {
    bool fired = false;
    grid.SetOnSearchText([&](TQXDBGrid*, TField*, const QString&, QChar, QString&) { fired = true; });
    MakeCurrent("Jaspers");
    QTest::keyClicks(&grid, "ak");
    EXPECT_EQ(grid.SearchText(), "ak");
    EXPECT_FALSE(fired);
    EXPECT_EQ(CurrentName(), "Jaspers");
}

TEST_F(GridTest, TheLayoutIsStoredAndANewGridRestoresIt) {
    TempRegistry registry;
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    grid.horizontalHeader()->moveSection(2, 0); // Plaats first
    grid.setColumnWidth(1, 150);
    grid.setColumnHidden(0, true);
    // Two clicks on the same title, so the sort is stored as descending, the opposite of a new
    // grid's direction.
    ClickTitle(2);
    ClickTitle(2);
    grid.SaveLayout();

    TRegIniFile ini(kRoot);
    EXPECT_EQ(ini.ReadInteger(kSection, "StorageVersion", 0), 1);
    // A column is stored as place, width and visibility. LicNr comes second after the move and is
    // hidden: "1,width,0". Its width is read with the grid's own ColumnWidth, because Qt's
    // columnWidth gives 0 for a hidden column.
    EXPECT_EQ(ini.ReadString(kSection, "QNAW2LicNr", ""), QString("1,%1,0").arg(grid.ColumnWidth(0)));
    EXPECT_GT(grid.ColumnWidth(0), 0);
    EXPECT_EQ(ini.ReadString(kSection, "QNAW2Naam", ""), "2,150,1");
    EXPECT_EQ(ini.ReadString(kSection, "QNAW2Plaats", ""), QString("0,%1,1").arg(grid.columnWidth(2)));
    EXPECT_EQ(ini.ReadString(kSection, "OrderBy", "x"), "Plaats");
    EXPECT_FALSE(ini.ReadBool(kSection, "Ascending", true));

    TQuery other;
    // The same object name as the first query; under another name the stored columns would not be
    // found.
    other.setObjectName("QNAW2");
    other.SetDatabase(&db);
    other.SetSQL(QStringList{"SELECT LicNr, Naam, Plaats", "FROM Naw"});
    other.Open();
    TQXDBGrid restored;
    restored.SetDataSet(&other);
    restored.SetRegRootKey(kRoot);
    restored.SetRegSection(kSection);
    restored.LoadLayout();
    QHeaderView* header = restored.horizontalHeader();
    // The places are restored by logical column: Plaats first, then the hidden LicNr, then Naam.
    EXPECT_EQ(header->visualIndex(2), 0);
    EXPECT_EQ(header->visualIndex(0), 1);
    EXPECT_EQ(header->visualIndex(1), 2);
    EXPECT_EQ(restored.columnWidth(1), 150);
    EXPECT_TRUE(restored.isColumnHidden(0));
    EXPECT_FALSE(restored.isColumnHidden(1));
    EXPECT_EQ(restored.OrderBy(), "Plaats");
    EXPECT_FALSE(restored.Ascending());
    EXPECT_EQ(other.FieldByName("Naam").AsString(), "Jansen"); // Zwolle first, descending
}

// A list that already has the stored sort (the data module restored it) is
// not read again: it keeps its row, and a large list costs no second read.
TEST_F(GridTest, AStoredSortTheListAlreadyHasReadsNothingAgain) {
    TempRegistry registry;
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    ClickTitle(1);   // Naam ascending
    grid.SaveLayout();
    MakeCurrent("Jaspers");
    // Created after the sort and the move to Jaspers, so it counts only what LoadLayout causes.
    QSignalSpy reads(&query, &TDataSet::DataChanged);
    grid.LoadLayout();
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(CurrentName(), "Jaspers");
    EXPECT_EQ(grid.OrderBy(), "Naam");
    EXPECT_TRUE(grid.Ascending());

    // another stored direction is read
    TRegIniFile(kRoot).WriteBool(kSection, "Ascending", false);
    grid.LoadLayout();
    EXPECT_GT(reads.count(), 0);
    EXPECT_FALSE(grid.Ascending());
    EXPECT_EQ(Column(1).first(), "Jaspers");
}

TEST_F(GridTest, StoredColumnTextsAreReadPartByPart) {
    TempRegistry registry;
    TRegIniFile ini(kRoot);
    // The column texts below count only when this version is present.
    ini.WriteInteger(kSection, "StorageVersion", 1);
    ini.WriteString(kSection, "QNAW2LicNr", "2,80,0");
    // A place that is no number and an empty width are skipped one by one: Naam keeps its own
    // place and width, while the third part is still read.
    ini.WriteString(kSection, "QNAW2Naam", "x,,1");
    // The third part is absent, and the column stays visible.
    ini.WriteString(kSection, "QNAW2Plaats", "0,170");
    // Not a column: never put into the statement; the list is sorted on its
    // first field instead.
    ini.WriteString(kSection, "OrderBy", "NAAM; DELETE FROM Naw");
    // Taken before the load, as the width to compare with afterwards.
    const int naamWidth = grid.columnWidth(1);
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    grid.LoadLayout();
    // The stored places 2 for LicNr and 0 for Plaats leave 1 for Naam, which is where it stood
    // already.
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(0), 2);
    EXPECT_EQ(grid.ColumnWidth(0), 80);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(1), 1);
    EXPECT_EQ(grid.columnWidth(1), naamWidth);
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(grid.columnWidth(2), 170);
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats\nFROM Naw\nORDER BY LicNr COLLATE NLTEXT");
    EXPECT_EQ(query.RecordCount(), 5);
}

// A stored width narrower than the column's title or texts is widened to
// them when the layout is read; a wider one stays.
TEST_F(GridTest, AStoredWidthNeverCutsTheColumnsTexts) {
    TempRegistry registry;
    TRegIniFile ini(kRoot);
    ini.WriteInteger(kSection, "StorageVersion", 1);
    // Eight pixels cannot hold even the title, while the 300 for Plaats is more than its texts
    // need.
    ini.WriteString(kSection, "QNAW2Naam", "1,8");
    ini.WriteString(kSection, "QNAW2Plaats", "2,300");
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    grid.LoadLayout();
    const QFontMetrics metrics(grid.font());
    // The title takes part in the measure, so a column of short values still shows its name.
    int widest = metrics.horizontalAdvance("Naam");
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(grid.model()->index(r, 1).data().toString()));
    // Strictly wider than the text itself, because a cell also needs room around it.
    EXPECT_GT(grid.columnWidth(1), widest);
    EXPECT_EQ(grid.columnWidth(2), 300);
}

TEST_F(GridTest, ASectionOfAnotherFormatLeavesTheColumnsAndSortsOnly) {
    TempRegistry registry;
    TRegIniFile ini(kRoot);
    // No StorageVersion is written here. The column text is therefore ignored, though it is well
    // formed, but the sort and its direction are still used.
    ini.WriteString(kSection, "QNAW2LicNr", "2,80,0");
    ini.WriteString(kSection, "OrderBy", "Naam");
    ini.WriteBool(kSection, "Ascending", false);
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    grid.LoadLayout();
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(0), 0);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_EQ(Statement(), "SELECT LicNr, Naam, Plaats\nFROM Naw\nORDER BY Naam COLLATE NLTEXT DESC");

    // Without a key nothing is stored.
    const QByteArray before = RegistryStore::Read()->Serialize();
    TQXDBGrid plain;
    plain.SetDataSet(&query);
    plain.SaveLayout();
    EXPECT_EQ(RegistryStore::Read()->Serialize(), before);
}

TEST_F(GridTest, AStoredSortColumnTheStatementCannotSortOnFallsBackToTheFirstField) {
    TempRegistry registry;
    db.ExecSQL("CREATE TABLE Adres (LicNr VARCHAR(8), Straat VARCHAR(30))");
    db.ExecSQL("INSERT INTO Adres VALUES ('1', 'Dorpsstraat'), ('3', 'Kerkweg')");
    query.Close();
    query.SetSQL(QStringList{"SELECT * FROM Naw n JOIN Adres a ON (a.LicNr = n.LicNr)"});
    query.Open();
    TRegIniFile ini(kRoot);
    ini.WriteString(kSection, "OrderBy", "LicNr_1"); // a field of the join, no column of its statement
    ini.WriteBool(kSection, "Ascending", false);
    grid.SetRegRootKey(kRoot);
    grid.SetRegSection(kSection);
    // Strict and without a queued answer: unlike a title click, loading a layout must deal with
    // the failing sort silently.
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    EXPECT_NO_THROW(grid.LoadLayout());
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_EQ(grid.OrderBy(), "LicNr");
    // Only the column is replaced; the stored direction is kept. LicNr descending puts number 3,
    // Bakker, above number 1, Jansen.
    EXPECT_FALSE(grid.Ascending());
    EXPECT_EQ(Column(1), QStringList({"Bakker", "Jansen"}));
}

TEST_F(GridTest, TheGridShowsTheSortTheDataModuleWroteAndSearchesRightAlignedCodes) {
    // Glues eight spaces, the number and "23" together and keeps the last eight characters: number
    // 1 becomes five spaces and 123, number 5 becomes five spaces and 523.
    db.ExecSQL("UPDATE Naw SET LicNr = substr('        ' || LicNr || '23', -8)"); // "     123" ...
    TTable naw;
    naw.SetDatabase(&db);
    naw.SetTableName("Naw");
    query.setObjectName("QLijst"); // a list over one table, not the shooter list
    TSQLFilter filter(&query, &naw);
    filter.SetFilterLines({"where Plaats <> 'Utrecht'"});
    // The sort is written into the query by the filter, not by the grid; the grid must read it
    // back from the statement.
    filter.SetSort("LicNr", false);
    EXPECT_EQ(grid.OrderBy(), "LicNr");
    EXPECT_FALSE(grid.Ascending());
    EXPECT_EQ(Column(0).first(), "     523");

    grid.setFocus();
    // The leading spaces are not typed, yet "22" finds 223: the search has to look past the
    // padding.
    QTest::keyClicks(&grid, "22");
    EXPECT_EQ(grid.currentIndex().siblingAtColumn(0).data().toString(), "     223");
    QTest::keyClick(&grid, Qt::Key_Escape);

    // a title click after the filter sorts on, in the same direction, keeping the filter
    ClickTitle(1);
    EXPECT_EQ(grid.OrderBy(), "Naam");
    // Bakker lives in Utrecht and stays away, so the filter survived the new sort; the order is
    // still descending.
    EXPECT_EQ(Column(1), QStringList({"Jaspers", "Jansen", "de Vries", "Akkerman"}));
}

TEST_F(GridTest, ADoubleClickCountsOnDataRowsOnly) {
    int clicks = 0;
    grid.SetOnDblClick([&](TQXDBGrid*) { ++clicks; });
    QHeaderView* header = grid.horizontalHeader();
    // The header is a separate widget with its own viewport, so its double click must not be
    // reported as one on a row.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, header->height() / 2));
    EXPECT_EQ(clicks, 0);
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(clicks, 1);
    // A point near the bottom edge, under the five short rows, where there is no cell.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, grid.viewport()->height() - 2));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GridTest, TheArrowStandsAboveTheSortedColumnWhileThereAreRows) {
    grid.SetArrowFilled(true);
    ClickTitle(1);
    QHeaderView* header = grid.horizontalHeader();
    auto arrowPixel = [&](int column) {
        const QImage image = header->grab().toImage();
        // Aims at a spot inside the arrow, which is drawn near the right end of the title. For a
        // section at 100, 80 wide, x is 172; with a header 24 high, y is 10.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) - 12 + 4;
        const int y = (header->height() - 8) / 2 + 2;
        // The grabbed image has more pixels than the widget on a scaled screen, so the coordinates
        // are multiplied by its ratio.
        return image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
    };
    EXPECT_EQ(arrowPixel(1), QColor(Qt::black));
    EXPECT_NE(arrowPixel(2), QColor(Qt::black));

    db.ExecSQL("DELETE FROM Naw");
    query.Close();
    query.Open();
    // The ORDER BY is still in the statement; it is the lack of rows that takes the arrow away.
    EXPECT_NE(arrowPixel(1), QColor(Qt::black));
}

// The widening measures a column's texts as the view itself would (the rows
// it looks at, repeated texts and all), keeps that measure while nothing
// changed, and measures again after other rows, texts, a font or a scroll.
TEST_F(GridTest, WideningMeasuresTheTextsAsTheViewAndAgainAfterAChange) {
    db.ExecSQL("DELETE FROM Naw");
    // more rows than the view measures, with repeated places and club-like
    // names; the longest name lies beyond the rows measured
    QStringList values;
    const QStringList places = {"Zwolle", "Amsterdam", "Utrecht", "Den Haag", "Alphen aan den Rijn"};
    for (int i = 0; i < 1200; ++i)
        values << QStringLiteral("('%1', '%2', '%3')")
                      .arg(i + 1)
                      .arg(i == 1100 ? QString(60, QChar('W')) : QStringLiteral("Schutter %1").arg(i % 37))
                      .arg(places[i % places.size()]);
    db.ExecSQL("INSERT INTO Naw VALUES " + values.join(','));
    query.Close();
    query.Open();
    QHeaderView* header = grid.horizontalHeader();
    // what the view measures without any help (the delegate's own size of
    // every cell it looks at, outside the grid's widening), up to 400
    auto widen = [&] {
        // Shrinks the columns first, so that the widths afterwards come from the measuring and not
        // from an earlier call.
        for (int c = 0; c < header->count(); ++c) header->resizeSection(c, 10);
        grid.WidenColumnsToContents();
    };
    auto checkAll = [&](const char* when) {
        SCOPED_TRACE(when);
        QList<int> widened;
        // The widths are copied before the comparison, because resizeColumnToContents overwrites
        // them. For the same reason each check is followed by another widen before widths are used
        // again.
        for (int c = 0; c < header->count(); ++c) widened << grid.columnWidth(c);
        for (int c = 0; c < header->count(); ++c) {
            grid.resizeColumnToContents(c);
            EXPECT_EQ(widened[c], std::min(400, grid.columnWidth(c))) << "column " << c;
        }
    };
    widen();
    checkAll("first");
    widen();
    const int nameWidth = grid.columnWidth(1);
    // The name of sixty letters is in row 1100, beyond the rows measured, so the column stays
    // narrower than it.
    EXPECT_LT(nameWidth, grid.fontMetrics().horizontalAdvance(QString(60, QChar('W'))));
    widen();
    checkAll("again");
    widen();

    // a longer name among the rows measured
    db.ExecSQL("UPDATE Naw SET Naam = 'Schutter met een veel langere naam dan de rest' WHERE LicNr = '7'");
    query.Close();
    query.Open();
    widen();
    checkAll("longer name");
    widen();
    EXPECT_GT(grid.columnWidth(1), nameWidth);

    // a larger font
    const int before = grid.columnWidth(2);
    QFont larger = grid.font();
    // QFontInfo gives the point size really in use; a font set in pixels would report -1 for its
    // own.
    larger.setPointSizeF(QFontInfo(grid.font()).pointSizeF() * 2);
    grid.setFont(larger);
    widen();
    checkAll("larger font");
    widen();
    EXPECT_GT(grid.columnWidth(2), before);

    // scrolled down to the long name: the rows around it are measured
    grid.scrollTo(grid.model()->index(1100, 1), QAbstractItemView::PositionAtTop);
    widen();
    checkAll("scrolled");
    widen();
    // Now the long name is among the rows measured, but the width stops at 400, whichever of the
    // two is smaller.
    EXPECT_GE(grid.columnWidth(1), std::min(400, grid.fontMetrics().horizontalAdvance(QString(60, QChar('W')))));
}

// Opening a long list widens its columns to the rows the screen shows, not to
// rows further down that nobody sees yet: a list of thousands opens quickly.
TEST_F(GridTest, OpeningALongListMeasuresTheRowsInViewOnly) {
    db.ExecSQL("DELETE FROM Naw");
    const QString farName(60, QChar('W'));
    const QString nearPlace = QStringLiteral("Plaats met een lange naam bovenaan");
    const QString nearName = QStringLiteral("Naam op de twintigste rij, nog zichtbaar");
    QStringList values;
    // Three rows stand out: row 2 has the long place, row 20 a long name, and row 300 a much
    // longer one that must not count.
    for (int i = 0; i < 1200; ++i)
        values << QStringLiteral("('%1', '%2', '%3')")
                      .arg(i + 1)
                      .arg(i == 300 ? farName : i == 20 ? nearName : QStringLiteral("S %1").arg(i % 37))
                      .arg(i == 2 ? nearPlace : QStringLiteral("Z"));
    db.ExecSQL("INSERT INTO Naw VALUES " + values.join(','));
    query.Close();
    query.Open();
    const QFontMetrics metrics(grid.font());

    // shown: the rows in its view (row 300 lies far below them)
    QHeaderView* header = grid.horizontalHeader();
    for (int c = 0; c < header->count(); ++c) header->resizeSection(c, 10);
    // No registry key is set on this grid, so the new widths come from widening alone.
    grid.LoadLayout();
    EXPECT_GT(grid.columnWidth(2), metrics.horizontalAdvance(nearPlace));
    EXPECT_LT(grid.columnWidth(1), metrics.horizontalAdvance(farName));

    // not yet shown: the first rows a screen holds
    TQXDBGrid hidden;
    hidden.SetDataSet(&query);
    hidden.resize(400, 200);
    for (int c = 0; c < hidden.horizontalHeader()->count(); ++c) hidden.horizontalHeader()->resizeSection(c, 10);
    hidden.LoadLayout();
    EXPECT_GT(hidden.columnWidth(2), metrics.horizontalAdvance(nearPlace));
    // Row 20 lies further down than a grid 200 high would show. Before it is shown the grid thus
    // measures a screenful of rows, not just those that fit its present size.
    EXPECT_GT(hidden.columnWidth(1), metrics.horizontalAdvance(nearName));
    EXPECT_LT(hidden.columnWidth(1), metrics.horizontalAdvance(farName));
}
