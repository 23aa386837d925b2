// The stored layout of the tables whose record classes read their columns from
// a field table: the schema SQLite holds after CreateTable (the CREATE TABLE
// and CREATE INDEX statements, in name order) must stay exactly what the
// hand-written column lists produced, so matches made by older builds open
// unchanged. And a round trip: a record with every column set is stored,
// loaded into a new record and stored again elsewhere; both rows must be the
// same, column for column, so loading reads every column storing writes.
#include "core/store/unit_LigaControl.h"
#include "core/store/unit_Shots.h"
#include "core/store/unit_Totals.h"

#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "tests/support/SqlValues.h"
#include "tests/core/store/StoreTestTables.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with its own directory
// and database and sees no tables made by another one.
class StoredLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory has to exist before Open can put a database in it. It is a subdirectory of
        // the temporary one, which leaves room beside it for the second database of the round
        // trip.
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        table.SetDatabase(&db);
    }

    // Every schema statement of the table, in name order.
    QStringList Schema(const QString& name) {
        // In sqlite_master an index carries the name of its table in tbl_name, so one filter finds
        // the table and its indexes; the match is case sensitive. SQLite leaves sql null for the
        // indexes it makes itself, and joining a null would turn the whole line into null, hence
        // ifnull. Sorting by type puts "index" lines before the "table" line, and '$' sorts before
        // letters, so TotPers$$PrimaryIndex comes before TotPers$ZoekIndex.
        return SqlColumn(db, QStringLiteral("SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_master "
                                            "WHERE tbl_name = :t ORDER BY type, name"),
                         {{QStringLiteral("t"), name}});
    }

    // Members are destroyed in reverse order: the table goes before the database it points to, and
    // the database before the directory that holds its files. Keep this order when adding members.
    TempDir dir;
    TDatabase db;
    TTable table;
};

// One case of the schema test: how to create a table, and the statements that must result.
struct LayoutCase {
    // Must be spelled exactly as the record class names the table, since Schema looks it up by
    // this text.
    const char* table;
    // Receives a table that has a database but no name yet; the name has to come from the record
    // class that is called.
    std::function<void(TTable*)> create;
    // In the order Schema returns: the indexes by name, then the table itself.
    QStringList expected;
};

// Turns a record type into a create function for a LayoutCase. It fits types that can be built on
// a TTable pointer and whose CreateTable can be called without an argument; the cases that pass
// true to CreateTable write their own lambda.
template <class R>
std::function<void(TTable*)> Record() {
    // The record is a temporary that is gone after the statement. What remains is the table in the
    // database, which is what Schema reads.
    return [](TTable* t) { R(t).CreateTable(); };
}

// Creates the tables one after another in the same database and compares the SQL text, not its
// meaning. A different column order, size, NOT NULL or COLLATE therefore fails, even where SQLite
// would treat both layouts alike.
TEST_F(StoredLayoutsTest, EveryConvertedTableKeepsItsSchema) {
    // The statements are raw strings, so the quotes and dollar signs stand as SQLite stores them.
    // A new case needs its indexes listed in name order before the table, or the lists differ
    // although the schema is right.
    const std::vector<LayoutCase> cases{
        {"TotPers", Record<TTotPers>(),
         {R"(index TotPers$$PrimaryIndex: CREATE UNIQUE INDEX "TotPers$$PrimaryIndex" ON "TotPers" ("Discipline", "Klasse", "Gem.", "Serie6", "Serie5", "Serie4", "Serie3", "Serie2", "Serie1", "Aantal", "LicNr"))",
          R"(index TotPers$ZoekIndex: CREATE UNIQUE INDEX "TotPers$ZoekIndex" ON "TotPers" ("LicNr", "Discipline"))",
          R"(table TotPers: CREATE TABLE "TotPers" ("Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(4) NOT NULL, "Gem." FLOAT, "Serie6" FLOAT, "Serie5" FLOAT, "Serie4" FLOAT, "Serie3" FLOAT, "Serie2" FLOAT, "Serie1" FLOAT, "Aantal" VARCHAR(33), "LicNr" VARCHAR(8), "Totaal" FLOAT, "Naam" VARCHAR(30), "VerNaam" VARCHAR(50), "VerCode" VARCHAR(8), "opTiende" BOOLEAN))"}},
        {"TotKorps", Record<TTotKorps>(),
         {R"(index TotKorps$$PrimaryIndex: CREATE UNIQUE INDEX "TotKorps$$PrimaryIndex" ON "TotKorps" ("Discipline", "Klasse", "Gem.", "Tot6", "Tot5", "Tot4", "Tot3", "Tot2", "Tot1", "Aantal", "VerCode", "KorpsNr"))",
          R"(index TotKorps$ZoekIndex: CREATE UNIQUE INDEX "TotKorps$ZoekIndex" ON "TotKorps" ("VerCode", "Discipline", "Klasse", "KorpsNr"))",
          R"(table TotKorps: CREATE TABLE "TotKorps" ("Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(4), "Gem." FLOAT, "Tot6" FLOAT, "Tot5" FLOAT, "Tot4" FLOAT, "Tot3" FLOAT, "Tot2" FLOAT, "Tot1" FLOAT, "Aantal" VARCHAR(33), "VerCode" VARCHAR(8), "KorpsNr" INTEGER, "Totaal" FLOAT, "Naam1" VARCHAR(30), "LicNr1" VARCHAR(8), "TotaalS1" FLOAT, "Tot1Serie1" FLOAT, "Tot1Serie2" FLOAT, "Tot1Serie3" FLOAT, "Tot1Serie4" FLOAT, "Tot1Serie5" FLOAT, "Tot1Serie6" FLOAT, "Naam2" VARCHAR(30), "LicNr2" VARCHAR(8), "TotaalS2" FLOAT, "Tot2Serie1" FLOAT, "Tot2Serie2" FLOAT, "Tot2Serie3" FLOAT, "Tot2Serie4" FLOAT, "Tot2Serie5" FLOAT, "Tot2Serie6" FLOAT, "Naam3" VARCHAR(30), "LicNr3" VARCHAR(8), "TotaalS3" FLOAT, "Tot3Serie1" FLOAT, "Tot3Serie2" FLOAT, "Tot3Serie3" FLOAT, "Tot3Serie4" FLOAT, "Tot3Serie5" FLOAT, "Tot3Serie6" FLOAT, "VerNaam" VARCHAR(50)))"}},
        {"TotVB", Record<TTotVB>(),
         {R"(index TotVB$$PrimaryIndex: CREATE UNIQUE INDEX "TotVB$$PrimaryIndex" ON "TotVB" ("Discipline", "Klasse", "Serie1", "Serie2", "Serie3", "Serie4", "Serie5", "Serie6", "Serie7", "Serie8", "Serie9", "Serie10", "LicNr"))",
          R"(index TotVB$ZoekIndex: CREATE UNIQUE INDEX "TotVB$ZoekIndex" ON "TotVB" ("LicNr", "Discipline"))",
          R"(table TotVB: CREATE TABLE "TotVB" ("Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(4), "Serie1" FLOAT, "Serie2" FLOAT, "Serie3" FLOAT, "Serie4" FLOAT, "Serie5" FLOAT, "Serie6" FLOAT, "Serie7" FLOAT, "Serie8" FLOAT, "Serie9" FLOAT, "Serie10" FLOAT, "LicNr" VARCHAR(8), "Naam" VARCHAR(30), "VerNaam" VARCHAR(50), "VerCode" VARCHAR(8), "opTiende" BOOLEAN))"}},
        {"TotKvX", Record<TTotKvX>(),
         {R"(index TotKvX$$PrimaryIndex: CREATE UNIQUE INDEX "TotKvX$$PrimaryIndex" ON "TotKvX" ("Discipline", "Klasse", "Totaal", "Aantal", "LicNr"))",
          R"(index TotKvX$ZoekIndex: CREATE UNIQUE INDEX "TotKvX$ZoekIndex" ON "TotKvX" ("LicNr", "Discipline"))",
          R"(table TotKvX: CREATE TABLE "TotKvX" ("Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(4), "Totaal" FLOAT, "Aantal" VARCHAR(33), "LicNr" VARCHAR(8), "Naam" VARCHAR(30), "VerNaam" VARCHAR(50), "VerCode" VARCHAR(8), "opTiende" BOOLEAN, "Totaal2" FLOAT))"}},
        {"TotIntervalPrijs", Record<TTotIntervalPrijs>(),
         {R"(index TotIntervalPrijs$$PrimaryIndex: CREATE UNIQUE INDEX "TotIntervalPrijs$$PrimaryIndex" ON "TotIntervalPrijs" ("LicNr", "Discipline"))",
          R"(table TotIntervalPrijs: CREATE TABLE "TotIntervalPrijs" ("LicNr" VARCHAR(8), "Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(4) NOT NULL, "Serie6" FLOAT, "Serie5" FLOAT, "Serie4" FLOAT, "Serie3" FLOAT, "Serie2" FLOAT, "Serie1" FLOAT, "Aantal" VARCHAR(33), "Totaal" FLOAT))"}},
        {"PSC2", Record<TPSC>(),
         {R"(index PSC2$$PrimaryIndex: CREATE UNIQUE INDEX "PSC2$$PrimaryIndex" ON "PSC2" ("LicNr", "Discipline"))",
          R"(table PSC2: CREATE TABLE "PSC2" ("LicNr" VARCHAR(8) NOT NULL, "Discipline" VARCHAR(6) NOT NULL, "S1" INTEGER, "OX1" INTEGER, "OY1" INTEGER, "S2" INTEGER, "OX2" INTEGER, "OY2" INTEGER, "S3" INTEGER, "OX3" INTEGER, "OY3" INTEGER, "S4" INTEGER, "OX4" INTEGER, "OY4" INTEGER, "S5" INTEGER, "OX5" INTEGER, "OY5" INTEGER, "S6" INTEGER, "OX6" INTEGER, "OY6" INTEGER, "S7" INTEGER, "OX7" INTEGER, "OY7" INTEGER, "S8" INTEGER, "OX8" INTEGER, "OY8" INTEGER, "S9" INTEGER, "OX9" INTEGER, "OY9" INTEGER, "S10" INTEGER, "OX10" INTEGER, "OY10" INTEGER, "S11" INTEGER, "OX11" INTEGER, "OY11" INTEGER, "S12" INTEGER, "OX12" INTEGER, "OY12" INTEGER, "S13" INTEGER, "OX13" INTEGER, "OY13" INTEGER, "S14" INTEGER, "OX14" INTEGER, "OY14" INTEGER, "S15" INTEGER, "OX15" INTEGER, "OY15" INTEGER, "S16" INTEGER, "OX16" INTEGER, "OY16" INTEGER, "S17" INTEGER, "OX17" INTEGER, "OY17" INTEGER, "S18" INTEGER, "OX18" INTEGER, "OY18" INTEGER, "S19" INTEGER, "OX19" INTEGER, "OY19" INTEGER, "S20" INTEGER, "OX20" INTEGER, "OY20" INTEGER, "S21" INTEGER, "OX21" INTEGER, "OY21" INTEGER, "S22" INTEGER, "OX22" INTEGER, "OY22" INTEGER, "S23" INTEGER, "OX23" INTEGER, "OY23" INTEGER, "S24" INTEGER, "OX24" INTEGER, "OY24" INTEGER, "S25" INTEGER, "OX25" INTEGER, "OY25" INTEGER, "S26" INTEGER, "OX26" INTEGER, "OY26" INTEGER, "S27" INTEGER, "OX27" INTEGER, "OY27" INTEGER, "S28" INTEGER, "OX28" INTEGER, "OY28" INTEGER, "S29" INTEGER, "OX29" INTEGER, "OY29" INTEGER, "S30" INTEGER, "OX30" INTEGER, "OY30" INTEGER, "S31" INTEGER, "OX31" INTEGER, "OY31" INTEGER, "S32" INTEGER, "OX32" INTEGER, "OY32" INTEGER, "S33" INTEGER, "OX33" INTEGER, "OY33" INTEGER, "S34" INTEGER, "OX34" INTEGER, "OY34" INTEGER, "S35" INTEGER, "OX35" INTEGER, "OY35" INTEGER, "S36" INTEGER, "OX36" INTEGER, "OY36" INTEGER, "S37" INTEGER, "OX37" INTEGER, "OY37" INTEGER, "S38" INTEGER, "OX38" INTEGER, "OY38" INTEGER, "S39" INTEGER, "OX39" INTEGER, "OY39" INTEGER, "S40" INTEGER, "OX40" INTEGER, "OY40" INTEGER, "S41" INTEGER, "OX41" INTEGER, "OY41" INTEGER, "S42" INTEGER, "OX42" INTEGER, "OY42" INTEGER, "S43" INTEGER, "OX43" INTEGER, "OY43" INTEGER, "S44" INTEGER, "OX44" INTEGER, "OY44" INTEGER, "S45" INTEGER, "OX45" INTEGER, "OY45" INTEGER, "S46" INTEGER, "OX46" INTEGER, "OY46" INTEGER, "S47" INTEGER, "OX47" INTEGER, "OY47" INTEGER, "S48" INTEGER, "OX48" INTEGER, "OY48" INTEGER, "S49" INTEGER, "OX49" INTEGER, "OY49" INTEGER, "S50" INTEGER, "OX50" INTEGER, "OY50" INTEGER, "S51" INTEGER, "OX51" INTEGER, "OY51" INTEGER, "S52" INTEGER, "OX52" INTEGER, "OY52" INTEGER, "S53" INTEGER, "OX53" INTEGER, "OY53" INTEGER, "S54" INTEGER, "OX54" INTEGER, "OY54" INTEGER, "S55" INTEGER, "OX55" INTEGER, "OY55" INTEGER, "S56" INTEGER, "OX56" INTEGER, "OY56" INTEGER, "S57" INTEGER, "OX57" INTEGER, "OY57" INTEGER, "S58" INTEGER, "OX58" INTEGER, "OY58" INTEGER, "S59" INTEGER, "OX59" INTEGER, "OY59" INTEGER, "S60" INTEGER, "OX60" INTEGER, "OY60" INTEGER, "Klasse" VARCHAR(4), "Naam" VARCHAR(30), "VerNaam" VARCHAR(50), "VerCode" VARCHAR(8), "Schoten" INTEGER, "opTiende" BOOLEAN, "InvDatum" DATETIME))"}},
        {"KSC2", Record<TKSC>(),
         {R"(index KSC2$$PrimaryIndex: CREATE UNIQUE INDEX "KSC2$$PrimaryIndex" ON "KSC2" ("VerCode", "Discipline", "Klasse", "KorpsNr", "Gem.", "LicNr"))",
          R"(index KSC2$ZoekIndex: CREATE UNIQUE INDEX "KSC2$ZoekIndex" ON "KSC2" ("LicNr", "Discipline"))",
          R"(table KSC2: CREATE TABLE "KSC2" ("VerCode" VARCHAR(8), "Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(4), "KorpsNr" INTEGER, "Gem." FLOAT, "LicNr" VARCHAR(8) NOT NULL, "Totaal" FLOAT, "Naam" VARCHAR(30), "Serie6" FLOAT, "Serie5" FLOAT, "Serie4" FLOAT, "Serie3" FLOAT, "Serie2" FLOAT, "Serie1" FLOAT, "a10" INTEGER, "a9" INTEGER, "a8" INTEGER, "a7" INTEGER, "a6" INTEGER, "a5" INTEGER, "a4" INTEGER, "a3" INTEGER, "a2" INTEGER, "a1" INTEGER, "a0" INTEGER, "Schoten" INTEGER, "opTiende" BOOLEAN))"}},
        {"NVB2", Record<TNVB>(),
         {R"(index NVB2$$PrimaryIndex: CREATE UNIQUE INDEX "NVB2$$PrimaryIndex" ON "NVB2" ("LicNr", "Discipline", "Gem.", "Nummer"))",
          R"(index NVB2$SortTotaalIndex: CREATE UNIQUE INDEX "NVB2$SortTotaalIndex" ON "NVB2" ("LicNr" COLLATE NOCASE, "Discipline" COLLATE NOCASE, "Gem." COLLATE NOCASE, "Nummer" COLLATE NOCASE))",
          R"(index NVB2$ZoekExtraIndex: CREATE UNIQUE INDEX "NVB2$ZoekExtraIndex" ON "NVB2" ("LicNr", "Discipline", "Extra", "Nummer"))",
          R"(index NVB2$ZoekIndex: CREATE UNIQUE INDEX "NVB2$ZoekIndex" ON "NVB2" ("LicNr", "Discipline", "Nummer"))",
          R"(table NVB2: CREATE TABLE "NVB2" ("LicNr" VARCHAR(8) NOT NULL, "Discipline" VARCHAR(6) NOT NULL, "Gem." FLOAT, "Nummer" INTEGER, "S1" INTEGER, "OX1" INTEGER, "OY1" INTEGER, "S2" INTEGER, "OX2" INTEGER, "OY2" INTEGER, "S3" INTEGER, "OX3" INTEGER, "OY3" INTEGER, "S4" INTEGER, "OX4" INTEGER, "OY4" INTEGER, "S5" INTEGER, "OX5" INTEGER, "OY5" INTEGER, "S6" INTEGER, "OX6" INTEGER, "OY6" INTEGER, "S7" INTEGER, "OX7" INTEGER, "OY7" INTEGER, "S8" INTEGER, "OX8" INTEGER, "OY8" INTEGER, "S9" INTEGER, "OX9" INTEGER, "OY9" INTEGER, "S10" INTEGER, "OX10" INTEGER, "OY10" INTEGER, "S11" INTEGER, "OX11" INTEGER, "OY11" INTEGER, "S12" INTEGER, "OX12" INTEGER, "OY12" INTEGER, "S13" INTEGER, "OX13" INTEGER, "OY13" INTEGER, "S14" INTEGER, "OX14" INTEGER, "OY14" INTEGER, "S15" INTEGER, "OX15" INTEGER, "OY15" INTEGER, "Totaal" FLOAT, "Schoten" INTEGER, "Extra" BOOLEAN, "opTiende" BOOLEAN))"}},
        {"Finale", [](TTable* t) { TZQFinale(t).CreateTable(true); },
         {R"(index Finale$$: CREATE UNIQUE INDEX "Finale$$" ON "Finale" ("Discipline", "Klasse", "Baan"))",
          R"(table Finale: CREATE TABLE "Finale" ("Discipline" VARCHAR(6) NOT NULL, "Klasse" VARCHAR(8) NOT NULL, "Baan" INTEGER NOT NULL, "License" VARCHAR(8), "PreTotal" FLOAT, "S1" INTEGER, "X1" INTEGER, "Y1" INTEGER, "S2" INTEGER, "X2" INTEGER, "Y2" INTEGER, "S3" INTEGER, "X3" INTEGER, "Y3" INTEGER, "S4" INTEGER, "X4" INTEGER, "Y4" INTEGER, "S5" INTEGER, "X5" INTEGER, "Y5" INTEGER, "S6" INTEGER, "X6" INTEGER, "Y6" INTEGER, "S7" INTEGER, "X7" INTEGER, "Y7" INTEGER, "S8" INTEGER, "X8" INTEGER, "Y8" INTEGER, "S9" INTEGER, "X9" INTEGER, "Y9" INTEGER, "S10" INTEGER, "X10" INTEGER, "Y10" INTEGER, "S11" INTEGER, "X11" INTEGER, "Y11" INTEGER, "S12" INTEGER, "X12" INTEGER, "Y12" INTEGER, "S13" INTEGER, "X13" INTEGER, "Y13" INTEGER, "S14" INTEGER, "X14" INTEGER, "Y14" INTEGER, "S15" INTEGER, "X15" INTEGER, "Y15" INTEGER))"}},
        {"FinalControl", [](TTable* t) { TFinalControl(t).CreateTable(true); },
         {R"(index FinalControl$$: CREATE UNIQUE INDEX "FinalControl$$" ON "FinalControl" ("Section", "Key"))",
          R"(table FinalControl: CREATE TABLE "FinalControl" ("Section" VARCHAR(30) NOT NULL, "Key" VARCHAR(30) NOT NULL, "Value" VARCHAR(100)))"}},
        {"LigaControl", [](TTable* t) { TLigaControl(t).CreateTable(true); },
         {R"(index LigaControl$$: CREATE UNIQUE INDEX "LigaControl$$" ON "LigaControl" ("Section", "Key"))",
          R"(table LigaControl: CREATE TABLE "LigaControl" ("Section" VARCHAR(30) NOT NULL, "Key" VARCHAR(30) NOT NULL, "Value" VARCHAR(100)))"}},
    };
    for (const LayoutCase& c : cases) {
        // Adds the table name to failures inside this iteration, since the failing line is the
        // same for all cases.
        SCOPED_TRACE(c.table);
        // A new TTable for each case, so no name or field definitions carry over from the table
        // before.
        TTable t;
        t.SetDatabase(&db);
        c.create(&t);
        const QStringList schema = Schema(QString::fromLatin1(c.table));
        // An empty list means that nothing was stored under this name. This check ends the whole
        // test, so later cases do not run; the comparison below only records a failure and goes on
        // to the next table.
        ASSERT_FALSE(schema.isEmpty());
        // On a difference the message shows the actual statements one to a line, which is easier
        // to read than the two lists printed by the comparison.
        EXPECT_EQ(schema, c.expected) << "    " << c.table << ":\n" << schema.join(QStringLiteral("\n")).toStdString();
    }
}

// ---------------------------------------------------------------- round trip

// Every column of the table's only row, "name=value", without the date of
// the last store (each store stamps its own).
QStringList OnlyRow(TDatabase& db, const QString& table) {
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName(table);
    t.Open();
    QStringList out;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a list. After a wrong count the function still goes on reading.
    EXPECT_EQ(t.RecordCount(), 1) << table.toStdString();
    // The columns come from the table itself, not from a list kept here, so a column added to a
    // record class is checked without a change to this function.
    for (const TFieldDef& d : t.FieldDefs()) {
        if (d.Name == QStringLiteral("InvDatum")) continue;
        const TField& f = t.FieldByName(d.Name);
        // A column missing from both rows would compare as equal, so a null counts as a failure of
        // its own. This is why the tests below must set every column: one left out of a filled
        // record may fail here even though storing and loading work.
        EXPECT_FALSE(f.IsNull()) << d.Name.toStdString() << " was not written";
        // Gives entries such as "VerNaam=De Roos"; with the name included, a failed comparison
        // shows which column differs.
        out << d.Name + QLatin1Char('=') + f.AsString();
    }
    return out;
}

// Uses the inherited database as the first of the two. Several round trips can share it within one
// test because each uses another table; a second one for the same table would conflict with the
// single row OnlyRow expects.
class RoundTripTest : public StoredLayoutsTest {
protected:
    // Stores a copy of `filled` (Assign) into a table of the first database,
    // loads it back into a new record found by `find`, stores that into a
    // second database and compares the two rows.
    template <class R>
    void RoundTrip(const QString& name, const R& filled, const std::function<bool(R&)>& find) {
        SCOPED_TRACE(name.toStdString());
        TTable first;
        first.SetDatabase(&db);
        R stored(&first);
        // The filled record was built without a table, so its values are copied into one that is
        // bound to the first database.
        stored.Assign(filled);
        stored.CreateTable();
        // Save closes the table again if it was the one to open it, which is why the table is
        // opened by hand before the search below.
        Save(stored);

        // Starts as a new record and receives nothing from the stored one except through the
        // table. A column that loading skips keeps its initial value and shows up in the second
        // row.
        R loaded(&first);
        first.Open();
        // LoadFromTable takes no key and depends on the search done here. If the search fails,
        // ASSERT leaves this function only; the calling test continues with its next record type.
        ASSERT_TRUE(find(loaded));
        loaded.LoadFromTable();
        first.Close();

        // mkpath also succeeds when the directory is already there, as it is from the second round
        // trip of a test onwards.
        QDir().mkpath(dir.File(QStringLiteral("Other")));
        // Declared before the table and record that use it, so it is destroyed after them at the
        // end of the call.
        TDatabase other;
        other.SetDirectory(dir.File(QStringLiteral("Other")));
        other.Open();
        TTable second;
        second.SetDatabase(&other);
        R again(&second);
        // Copies from the loaded record, not from the filled one; copying the filled one would
        // make the rows agree whatever loading did.
        again.Assign(loaded);
        again.CreateTable();
        Save(again);
        // If loading skipped Klasse, the first row would hold "Klasse=A" and the second the value
        // of a new record. The difference is visible only when the test value is not that initial
        // value, so the tests below choose distinctive ones.
        EXPECT_EQ(OnlyRow(other, name), OnlyRow(db, name));
    }
};

// The records are filled in memory without a table. Values differ between neighbouring columns
// where possible, so that two columns swapped in loading do not go unnoticed.
TEST_F(RoundTripTest, TotalsRowsComeBackColumnForColumn) {
    TTotPers pers;
    pers.SetLicentie("1234");
    pers.SetDiscipline("LG");
    pers.SetKlasse("A");
    pers.SetGemiddeld(93.5);
    // Gives 91 to 96, which add up to 561, the total set below, and average 93.5, the value set
    // above. The test does not check that arithmetic; it compares stored columns only.
    for (int s = 1; s <= 6; ++s) pers.SetSerie(s, 90 + s);
    pers.SetAantal("0000000000000000000000000000000AB");
    pers.SetTotaal(561);
    pers.SetNaam("Jansen, Piet");
    pers.SetVerNaam("De Roos");
    pers.SetVerCode("12");
    pers.SetopTiende(true);
    // The search key repeats the licence and discipline set above. These are the columns of the
    // unique ZoekIndex, so at most one row can match.
    RoundTrip<TTotPers>("TotPers", pers, [](TTotPers& r) { return r.Find("1234", "LG"); });

    TTotKorps korps;
    korps.SetDiscipline("LG");
    korps.SetKlasse("B");
    korps.SetGemiddeld(92.25);
    korps.SetAantal("0000000000000000000000000000000CD");
    korps.SetVerCode("77");
    korps.SetKorpsNr(2);
    korps.SetTotaal(1660.5);
    korps.SetVerNaam("Wilhelmina");
    // Gives 271 to 276, together 1641 and not the 1660.5 set as total. That is no obstacle, since
    // the round trip asks only that values come back unchanged.
    for (int s = 1; s <= 6; ++s) korps.SetTot(s, 270 + s);
    for (int m = 1; m <= TTotKorps::MemberCount; ++m) {
        korps.SetNaam(m, QStringLiteral("Lid %1").arg(m));
        korps.SetLicNr(m, QStringLiteral("10%1").arg(m));
        korps.SetTotaalS(m, 550 + m);
        // Member 1 gets 84 to 89, member 2 gets 87 to 92 and member 3 gets 90 to 95. The same
        // series differs by 3 from one member to the next, so reading another member's column
        // shows.
        for (int s = 1; s <= 6; ++s) korps.SetTotSerie(m, s, 80 + m * 3 + s);
    }
    // Needs four values, in the column order of this table's ZoekIndex: club code, discipline,
    // class and team number. Licence and discipline are not enough here, as a row holds several
    // members.
    RoundTrip<TTotKorps>("TotKorps", korps, [](TTotKorps& r) { return r.Find("77", "LG", "B", 2); });

    TTotVB vb;
    vb.SetLicentie("55");
    vb.SetDiscipline("KG");
    vb.SetKlasse("C");
    // For the ten series columns this runs from 96.25 to 105.25. Quarters have an exact binary
    // form, so a difference cannot come from rounding the test value, while a cut to whole numbers
    // would show.
    for (int s = 1; s <= TTotVB::SerieCount; ++s) vb.SetSerie(s, 95.25 + s);
    vb.SetNaam("Smit");
    vb.SetVerNaam("Oranje");
    vb.SetVerCode("9");
    vb.SetopTiende(true);
    RoundTrip<TTotVB>("TotVB", vb, [](TTotVB& r) { return r.Find("55", "KG"); });

    TTotKvX kvx;
    kvx.SetLicentie("66");
    kvx.SetDiscipline("LP");
    kvx.SetKlasse("D");
    kvx.SetTotaal(370.5);
    kvx.SetTotaal2(101.2);
    kvx.SetAantal("0000000000000000000012");
    kvx.SetNaam("De Vries");
    kvx.SetVerNaam("Ons Genoegen");
    kvx.SetVerCode("31");
    kvx.SetopTiende(true);
    RoundTrip<TTotKvX>("TotKvX", kvx, [](TTotKvX& r) { return r.Find("66", "LP"); });

    TTotIntervalPrijs interval;
    interval.SetLicentie("88");
    interval.SetDiscipline("LG");
    interval.SetKlasse("A");
    // Falls from 95 to 90, adding up to the 555 set as total. This table has no name, club or
    // opTiende columns, so there is nothing more to fill.
    for (int s = 1; s <= 6; ++s) interval.SetSerie(s, 96 - s);
    interval.SetAantal("0000000000000000000000000000000EF");
    interval.SetTotaal(555);
    RoundTrip<TTotIntervalPrijs>("TotIntervalPrijs", interval,
                                 [](TTotIntervalPrijs& r) { return r.Find("88", "LG"); });
}

TEST_F(RoundTripTest, CardRowsComeBackColumnForColumn) {
    TPSC psc;
    // The leading zeros would be lost if the licence passed through a number on its way to or from
    // the table.
    psc.SetLicentie("0042");
    psc.SetDiscipline("LG10");
    // Shot 1 becomes 51, -1 and 1001, shot 60 becomes 110, -60 and 1060. The three ranges do not
    // overlap, so a score read from an offset column, or a lost minus sign, gives a visible
    // difference.
    for (int n = 1; n <= TPSC::ShotCount; ++n) {
        psc.Shot(n).SetShot(50 + n);
        psc.Shot(n).SetXOffset(-n);
        psc.Shot(n).SetYOffset(1000 + n);
    }
    psc.SetKlasse("A");
    psc.SetNaam("Jansen, Piet");
    psc.SetVerNaam("De Roos");
    psc.SetVerCode("12");
    psc.SetSchoten(60);
    psc.SetopTiende(true);
    // InvDatum is the one column of this table not set above; OnlyRow leaves it out of both rows.
    RoundTrip<TPSC>("PSC2", psc, [](TPSC& r) { return r.Find("0042", "LG10"); });

    TKSC ksc;
    ksc.SetLicentie("9");
    ksc.SetDiscipline("KG");
    ksc.SetVerCode("1234");
    ksc.SetKlasse("B");
    ksc.SetKorpsNr(1);
    ksc.SetGemiddeld(93.3);
    ksc.SetTotaal(280);
    ksc.SetNaam("Piet");
    for (int s = 1; s <= 6; ++s) ksc.SetSerie(s, 90 + s);
    // Fills a0 to a10 with the odd numbers 1 to 21. The added 1 keeps a0 from being zero, which
    // could look the same as a count that was never loaded.
    for (int a = 0; a <= 10; ++a) ksc.SetAantal(a, a * 2 + 1);
    ksc.SetSchoten(60);
    ksc.SetopTiende(true);
    RoundTrip<TKSC>("KSC2", ksc, [](TKSC& r) { return r.Find("9", "KG"); });

    TNVB nvb;
    nvb.SetLicentie("5");
    nvb.SetDiscipline("LG");
    nvb.SetNummer(7);
    nvb.SetGemiddeld(9.5);
    nvb.SetTotaal(95.5);
    nvb.SetSchoten(10);
    nvb.SetExtra(true);
    nvb.SetopTiende(true);
    // Shot 1 becomes 91, 7 and -7; shot 14 becomes 104, 98 and -98. Only at shot 15 do score and X
    // offset meet, both 105, so the earlier shots are the ones that reveal a mix-up of those two.
    for (int n = 1; n <= TNVB::ShotCount; ++n) {
        nvb.Shot(n).SetShot(90 + n);
        nvb.Shot(n).SetXOffset(n * 7);
        nvb.Shot(n).SetYOffset(-n * 7);
    }
    // The number is part of the key, because the unique indexes of this table allow several rows
    // for one licence and discipline.
    RoundTrip<TNVB>("NVB2", nvb, [](TNVB& r) { return r.Find("5", "LG", 7); });
}

} // namespace
