// The totals tables TotPers, TotKorps, TotVB, TotKvX and TotIntervalPrijs
// through their record classes: layouts, the store rule of each class, the
// ranking order with ties, the rounding of fixed-lane series, a team that
// changes its key, Clear/Assign, Find/Delete and the rebuilds.
#include "core/store/unit_Totals.h"

#include "platform/db/DbDatabase.h"
#include "tests/core/store/LayoutDescription.h"
#include "tests/core/store/StoreTestTables.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- layouts

// Index lines sorted, as the tables define them in no particular order.
QStringList SortedIndexes(const TIndexDefs& defs) {
    // The order in which the database reports its indexes is not part of the layout, so the lines
    // are sorted before they are compared. The expected lines have to be sorted the same way, or
    // equal sets could still differ.
    QStringList out = Describe(defs);
    out.sort();
    return out;
}

// Size and required keep the defaults of FieldLayout, 0 and false, so a column made this way is
// expected to be optional and without a declared size.
FieldLayout Float(const char* name) { return {QString::fromLatin1(name), TFieldType::ftFloat}; }

// ---------------------------------------------------------------- fixture

class TotalsTest : public ::testing::Test {
protected:
    // The order matters: the Data directory must exist before the database opens on it, the tables
    // need their database before a record class uses them, and the record objects work through
    // those tables when they create the layouts.
    void SetUp() override {
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        // The fixture's tables are shared with every record a test makes itself, so the open state
        // and the current row of a table are common to all records built on it.
        for (TTable* t : {&totPers, &totKorps, &totVB, &totKvX, &totInterval}) t->SetDatabase(&db);
        pers = std::make_unique<TTotPers>(&totPers);
        korps = std::make_unique<TTotKorps>(&totKorps);
        vb = std::make_unique<TTotVB>(&totVB);
        kvx = std::make_unique<TTotKvX>(&totKvX);
        interval = std::make_unique<TTotIntervalPrijs>(&totInterval);
        // The list type is spelled out because the five pointers have different types and no
        // common one could be deduced. Through the base pointer, each class makes its own table.
        for (TBaseSchutter* r : std::initializer_list<TBaseSchutter*>{pers.get(), korps.get(), vb.get(), kvx.get(),
                                                                      interval.get()})
            r->CreateTable();
        // Message processing is replaced by an empty function for the length of the test, so code
        // that lets the event loop run in between has nothing to run here.
        SetProcessMessagesForTests([] {});
    }
    // Both hooks are global and outlive the fixture. The Escape probe in particular may hold a
    // reference to a local variable of the test body, which is gone by now, so it has to be taken
    // out before the next test runs.
    void TearDown() override {
        SetEscapeProbeForTests({});
        SetProcessMessagesForTests({});
    }

    // Reads through a table object of its own, so the open state and the position of the fixture's
    // tables stay as the test left them. An empty index name gives the rows in primary key order.
    QStringList Rows(const QString& table, const QStringList& fields, const QString& index = QString()) {
        return IndexRows(db, table, fields, index);
    }

    // Does for teams what Save does for participants, with an old key of four parts instead of
    // two. The table is closed again only if this call opened it, so a caller that already had it
    // open keeps it open.
    static void SaveTeam(TTotKorps& rec, const QString& oldVer, const QString& oldDisc, const QString& oldKlasse,
                         int oldNr) {
        const bool opened = rec.OpenTable();
        rec.SaveToTable(oldVer, oldDisc, oldKlasse, oldNr);
        if (opened) rec.CloseTable();
    }

    // Records that the store rule keeps.
    static void Fill(TTotPers& r, const QString& lic, double totaal = 280) {
        // A total of 280 gives an average of 280 / 3 = 93.33. Series 1 to 3 get 93 and 4 to 6 get
        // -1, the value Clear gives them. Two records filled with the same total differ in nothing
        // but the licence, which the tests on ties rely on.
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetTotaal(totaal);
        r.SetGemiddeld(totaal / 3);
        for (int s = 1; s <= 6; ++s) r.SetSerie(s, s <= 3 ? 93 : -1);
        r.SetAantal("0000000000000000000000000000000AB");
    }
    // Series 2 to 10 are not touched and keep the -10 of a new record. One first series is enough
    // for the row to be kept.
    static void Fill(TTotVB& r, const QString& lic, double serie1 = 95) {
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetSerie(1, serie1);
    }
    // The second total and Aantal stay at what the constructor gives them, as the store rule does
    // not need them.
    static void Fill(TTotKvX& r, const QString& lic, double totaal = 280) {
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetTotaal(totaal);
    }
    // The series are left alone and read back as -1 after a store.
    static void Fill(TTotIntervalPrijs& r, const QString& lic, double totaal = 280) {
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetTotaal(totaal);
    }
    // A team has no licence. Its key is club code, discipline, class and team number, so all four
    // are set here. The default 840 gives an average of 840 / 9 = 93.33, and the unused totals 4
    // to 6 get -10, the default of this class, where the personal totals use -1.
    static void Fill(TTotKorps& r, const QString& ver, int nr, double totaal = 840) {
        r.SetVerCode(ver);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetKorpsNr(nr);
        r.SetTotaal(totaal);
        r.SetGemiddeld(totaal / 9);
        for (int s = 1; s <= 6; ++s) r.SetTot(s, s <= 3 ? 280 : -10);
        r.SetAantal("000000000000000000000000000000000");
    }

    // Members are destroyed in reverse order: first the records, then the tables they point to,
    // then the database, and the directory with its files last. Moving the directory down would
    // take the files away under an open database.
    TempDir dir;
    TDatabase db;
    TTable totPers, totKorps, totVB, totKvX, totInterval;
    std::unique_ptr<TTotPers> pers;
    std::unique_ptr<TTotKorps> korps;
    std::unique_ptr<TTotVB> vb;
    std::unique_ptr<TTotKvX> kvx;
    std::unique_ptr<TTotIntervalPrijs> interval;
};

// ---------------------------------------------------------------- layouts

TEST_F(TotalsTest, TablesHaveTheirFieldsAndIndexesInOrder) {
    // The lines are compared as a list, so the order of the columns counts too. The series run
    // from 6 down to 1, the same order in which they rank in the primary index.
    std::vector<FieldLayout> persFields{{"Discipline", TFieldType::ftString, 6, true},
                                      {"Klasse", TFieldType::ftString, 4, true},
                                      Float("Gem."),
                                      Float("Serie6"),
                                      Float("Serie5"),
                                      Float("Serie4"),
                                      Float("Serie3"),
                                      Float("Serie2"),
                                      Float("Serie1"),
                                      {"Aantal", TFieldType::ftString, 33},
                                      {"LicNr", TFieldType::ftString, 8},
                                      Float("Totaal"),
                                      {"Naam", TFieldType::ftString, 30},
                                      {"VerNaam", TFieldType::ftString, 50},
                                      {"VerCode", TFieldType::ftString, 8},
                                      {"opTiende", TFieldType::ftBoolean}};

    // Klasse is optional here, while TotPers requires it. These first 13 columns are followed by a
    // block for each of the three team members.
    std::vector<FieldLayout> korpsFields{{"Discipline", TFieldType::ftString, 6, true},
                                       {"Klasse", TFieldType::ftString, 4},
                                       Float("Gem."),
                                       Float("Tot6"),
                                       Float("Tot5"),
                                       Float("Tot4"),
                                       Float("Tot3"),
                                       Float("Tot2"),
                                       Float("Tot1"),
                                       {"Aantal", TFieldType::ftString, 33},
                                       {"VerCode", TFieldType::ftString, 8},
                                       {"KorpsNr", TFieldType::ftInteger},
                                       Float("Totaal")};
    // Each member adds nine columns: name, licence, total and six series. That puts member 1 at
    // positions 13 to 21 counted from 0, member 2 at 22 to 30 and member 3 at 31 to 39, with
    // VerNaam after them at 40.
    for (int m = 1; m <= 3; ++m) {
        korpsFields.push_back({QStringLiteral("Naam%1").arg(m), TFieldType::ftString, 30});
        korpsFields.push_back({QStringLiteral("LicNr%1").arg(m), TFieldType::ftString, 8});
        korpsFields.push_back({QStringLiteral("TotaalS%1").arg(m), TFieldType::ftFloat});
        for (int s = 1; s <= 6; ++s)
            korpsFields.push_back({QStringLiteral("Tot%1Serie%2").arg(m).arg(s), TFieldType::ftFloat});
    }
    korpsFields.push_back({"VerNaam", TFieldType::ftString, 50});

    // Unlike the personal totals, the ten series go up from 1 to 10, in the table as well as in
    // the primary index.
    std::vector<FieldLayout> vbFields{{"Discipline", TFieldType::ftString, 6, true}, {"Klasse", TFieldType::ftString, 4}};
    for (int s = 1; s <= 10; ++s) vbFields.push_back({QStringLiteral("Serie%1").arg(s), TFieldType::ftFloat});
    vbFields.insert(vbFields.end(), {{"LicNr", TFieldType::ftString, 8},
                                     {"Naam", TFieldType::ftString, 30},
                                     {"VerNaam", TFieldType::ftString, 50},
                                     {"VerCode", TFieldType::ftString, 8},
                                     {"opTiende", TFieldType::ftBoolean}});

    // Totaal2 is the last column, which is also where it lands when it is added to an older table
    // with AddColumn.
    std::vector<FieldLayout> kvxFields{{"Discipline", TFieldType::ftString, 6, true},
                                     {"Klasse", TFieldType::ftString, 4},
                                     Float("Totaal"),
                                     {"Aantal", TFieldType::ftString, 33},
                                     {"LicNr", TFieldType::ftString, 8},
                                     {"Naam", TFieldType::ftString, 30},
                                     {"VerNaam", TFieldType::ftString, 50},
                                     {"VerCode", TFieldType::ftString, 8},
                                     {"opTiende", TFieldType::ftBoolean},
                                     Float("Totaal2")};

    // This table starts with the licence, and its primary index is the participant's key itself.
    // It needs no separate index to find a row, and its rows are not in ranking order.
    std::vector<FieldLayout> intervalFields{{"LicNr", TFieldType::ftString, 8},
                                          {"Discipline", TFieldType::ftString, 6, true},
                                          {"Klasse", TFieldType::ftString, 4, true},
                                          Float("Serie6"),
                                          Float("Serie5"),
                                          Float("Serie4"),
                                          Float("Serie3"),
                                          Float("Serie2"),
                                          Float("Serie1"),
                                          {"Aantal", TFieldType::ftString, 33},
                                          Float("Totaal")};

    // In the four ranking tables the primary index starts with the ranking fields and ends with
    // the participant's or team's own key, which keeps tied rows unique. ZoekIndex holds that key
    // alone, so that a row can be found whatever its ranking fields say.
    struct Case {
        QString table;
        std::vector<FieldLayout> fields;
        QStringList indexes;
    } cases[] = {
        {"TotPers",
         persFields,
         {"PrimaryIndex on Discipline;Klasse;Gem.;Serie6;Serie5;Serie4;Serie3;Serie2;Serie1;Aantal;LicNr primary unique",
          "ZoekIndex on LicNr;Discipline unique"}},
        {"TotKorps",
         korpsFields,
         {"PrimaryIndex on Discipline;Klasse;Gem.;Tot6;Tot5;Tot4;Tot3;Tot2;Tot1;Aantal;VerCode;KorpsNr primary unique",
          "ZoekIndex on VerCode;Discipline;Klasse;KorpsNr unique"}},
        {"TotVB",
         vbFields,
         {"PrimaryIndex on "
          "Discipline;Klasse;Serie1;Serie2;Serie3;Serie4;Serie5;Serie6;Serie7;Serie8;Serie9;Serie10;LicNr primary unique",
          "ZoekIndex on LicNr;Discipline unique"}},
        {"TotKvX",
         kvxFields,
         {"PrimaryIndex on Discipline;Klasse;Totaal;Aantal;LicNr primary unique",
          "ZoekIndex on LicNr;Discipline unique"}},
        {"TotIntervalPrijs", intervalFields, {"PrimaryIndex on LicNr;Discipline primary unique"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Both sides become lines of text first, so a failure shows the differing column with its
        // type, size and required flag.
        EXPECT_EQ(Describe(db.ReadFieldDefs(c.table)), Describe(c.fields));
        QStringList expected = c.indexes;
        expected.sort();
        EXPECT_EQ(SortedIndexes(db.ReadIndexDefs(c.table)), expected);
    }
    // The member columns in the expected layout come from a loop, so a mistake in that loop's
    // names would be hard to see. This check writes out the nine names of member 1, starting after
    // the 13 fixed columns.
    EXPECT_EQ(db.ReadFieldDefs("TotKorps").Names().mid(13, 9),
              QStringList({"Naam1", "LicNr1", "TotaalS1", "Tot1Serie1", "Tot1Serie2", "Tot1Serie3", "Tot1Serie4",
                           "Tot1Serie5", "Tot1Serie6"}));
}

// ---------------------------------------------------------------- store rules

// One store of a participant whose row exists; the cases say whether the row
// is still there afterwards. The rows are keyed by ZoekIndex (the primary
// index for TotIntervalPrijs), so a change of every ranking field edits the
// one row.
template <typename Rec>
struct StoreCase {
    // Names the case in the failure output through SCOPED_TRACE.
    const char* what;
    // Applied to a filled record that would be kept without it, so the outcome of a case depends
    // on this change alone.
    std::function<void(Rec&)> change;
    // True when the row must still be there after the store. It must also be the opposite of what
    // IsEmptyRecord says of the changed record.
    bool kept;
};

// Runs each case against a row that already exists: participants 123 and 77 are stored, then 123
// is stored again from a changed record. That shows whether an empty record takes its old row
// away, and not merely that it adds none.
template <typename Rec>
void RunStoreCases(TTable& table, Rec& creator,
                   const std::vector<StoreCase<Rec>>& cases,
                   const std::function<void(Rec&, const QString&)>& fill,
                   const std::function<QStringList()>& licences) {
    for (const StoreCase<Rec>& c : cases) {
        SCOPED_TRACE(c.what);
        creator.CreateTable();
        Rec before(&table);
        fill(before, "123");
        // The table stays open over both stores. The second record works on the same table and so
        // finds it open without opening it itself.
        before.OpenTable();
        before.SaveToTable({}, {});
        Rec other(&table);
        // Participant 77 is the bystander. His row must survive every case, so a store that
        // removed more than the row of its own key would be noticed.
        fill(other, "77");
        other.SaveToTable({}, {});
        before.CloseTable();

        Rec r(&table);
        fill(r, "123");
        c.change(r);
        // Asked before the store, so a wrong verdict on the record can be told apart from a store
        // that does not act on the verdict.
        EXPECT_EQ(r.IsEmptyRecord(), !c.kept);
        r.OpenTable();
        r.SaveToTable({}, {});
        r.CloseTable();
        // Licences are stored right-aligned in eight positions. That is why 77 comes before 123:
        // at the sixth position a blank sorts before the digit 1. A second row for 123, left
        // behind by a changed ranking field, would also fail here.
        EXPECT_EQ(licences(), c.kept ? QStringList({"      77", "     123"}) : QStringList({"      77"}));
    }
}

// The limit lies just below zero: a total of 0 keeps the row and -1 removes it. A class that is
// empty or NB removes it whatever the total is.
TEST_F(TotalsTest, PersonalTotalsStoreRule) {
    std::vector<StoreCase<TTotPers>> cases{
        {"classified", [](TTotPers&) {}, true},
        {"total zero", [](TTotPers& r) { r.SetTotaal(0); }, true},
        {"total below zero", [](TTotPers& r) { r.SetTotaal(-1); }, false},
        {"class NB", [](TTotPers& r) { r.SetKlasse("NB"); }, false},
        {"no class", [](TTotPers& r) { r.SetKlasse(""); }, false},
        {"every ranking field changed",
         [](TTotPers& r) {
             // Klasse, Gem., Serie6 and Aantal are all part of the primary key. The row has to be
             // looked up by licence and discipline, because a search on the new primary key would
             // miss it and leave two rows for 123.
             r.SetKlasse("B");
             r.SetGemiddeld(1);
             r.SetSerie(6, 5);
             r.SetAantal("X");
         },
         true},
    };
    // The record type is given explicitly since it cannot be deduced from lambdas that still have
    // to become std::function. The lambda around Fill picks the right overload and supplies its
    // default argument.
    RunStoreCases<TTotPers>(totPers, *pers, cases, [](TTotPers& r, const QString& l) { Fill(r, l); },
                            [this] { return Rows("TotPers", {"LicNr"}, "ZoekIndex"); });
}

TEST_F(TotalsTest, FixedLaneTotalsStoreRule) {
    // Serie1 alone decides. With series 1 at -10 the row goes, even though series 2 holds 90,
    // while a first series of 0 counts as a result.
    std::vector<StoreCase<TTotVB>> cases{
        {"first card", [](TTotVB&) {}, true},
        {"first card zero", [](TTotVB& r) { r.SetSerie(1, 0); }, true},
        {"no first card, a second one", [](TTotVB& r) { r.SetSerie(1, -10); r.SetSerie(2, 90); }, false},
        {"class NB", [](TTotVB& r) { r.SetKlasse("NB"); }, false},
        {"no class", [](TTotVB& r) { r.SetKlasse(""); }, false},
        {"every ranking field changed", [](TTotVB& r) { r.SetKlasse("B"); r.SetSerie(10, 5); }, true},
    };
    RunStoreCases<TTotVB>(totVB, *vb, cases, [](TTotVB& r, const QString& l) { Fill(r, l); },
                          [this] { return Rows("TotVB", {"LicNr"}, "ZoekIndex"); });
}

TEST_F(TotalsTest, ChampionshipTotalsStoreRule) {
    // Of the two totals, the first one decides whether the row stays. The second may be below zero
    // without any effect on that.
    std::vector<StoreCase<TTotKvX>> cases{
        {"classified", [](TTotKvX&) {}, true},
        {"total below zero", [](TTotKvX& r) { r.SetTotaal(-1); }, false},
        {"second total below zero counts for nothing", [](TTotKvX& r) { r.SetTotaal2(-1); }, true},
        {"class NB", [](TTotKvX& r) { r.SetKlasse("NB"); }, false},
        {"no class", [](TTotKvX& r) { r.SetKlasse(""); }, false},
        {"every ranking field changed", [](TTotKvX& r) { r.SetKlasse("B"); r.SetTotaal(1); r.SetAantal("9"); }, true},
    };
    RunStoreCases<TTotKvX>(totKvX, *kvx, cases, [](TTotKvX& r, const QString& l) { Fill(r, l); },
                           [this] { return Rows("TotKvX", {"LicNr"}, "ZoekIndex"); });
}

TEST_F(TotalsTest, IntervalPrizeTotalsStoreRule) {
    // The -0.5 shows that any total below zero makes the record empty, and not just the default of
    // -1.
    std::vector<StoreCase<TTotIntervalPrijs>> cases{
        {"classified", [](TTotIntervalPrijs&) {}, true},
        {"total below zero", [](TTotIntervalPrijs& r) { r.SetTotaal(-0.5); }, false},
        {"class NB", [](TTotIntervalPrijs& r) { r.SetKlasse("NB"); }, false},
        {"no class", [](TTotIntervalPrijs& r) { r.SetKlasse(""); }, false},
        {"class and series changed", [](TTotIntervalPrijs& r) { r.SetKlasse("B"); r.SetSerie(1, 3); }, true},
    };
    // No index name is passed because this table has no ZoekIndex. Its primary index already sorts
    // by licence, so the same expected lists hold.
    RunStoreCases<TTotIntervalPrijs>(totInterval, *interval, cases,
                                     [](TTotIntervalPrijs& r, const QString& l) { Fill(r, l); },
                                     [this] { return Rows("TotIntervalPrijs", {"LicNr"}); });
}

TEST_F(TotalsTest, KeyMovesAndEmptyRecordsWithAnOldKey) {
    // a licence change takes the old row; a row that had the new key is replaced
    TTotPers a(&totPers), b(&totPers);
    Fill(a, "1", 200);
    Save(a);
    Fill(b, "2", 100);
    Save(b);
    TTotPers moved(&totPers);
    Fill(moved, "2", 250);
    moved.SetNaam("verhuisd");
    // The new key is 2 and the old key is 1, and both have a row. One row must remain, with the
    // 250 of the stored record and neither the 200 nor the 100 that were there before.
    Save(moved, "1", "LG");
    EXPECT_EQ(Rows("TotPers", {"LicNr", "Totaal", "Naam"}), QStringList({"       2|250|verhuisd"}));

    // an empty record removes the rows under both keys
    TTotKvX x(&totKvX), y(&totKvX);
    Fill(x, "1");
    Save(x);
    Fill(y, "2");
    Save(y);
    TTotKvX gone(&totKvX);
    Fill(gone, "2");
    gone.SetKlasse("NB");
    // The old discipline is given in lower case while the row holds LG. The old key must be
    // brought to its stored form before the search, or the row of licence 1 would stay behind.
    Save(gone, "1", "lg");
    EXPECT_TRUE(Rows("TotKvX", {"LicNr"}).isEmpty());
}

TEST_F(TotalsTest, TeamRowsAreAlwaysWritten) {
    TTotKorps t(&totKorps);
    t.Clear();   // class NB, every total -10
    t.SetVerCode("1234");
    t.SetKorpsNr(1);
    // No old key is given here: a team number of 0 stands for none. A record like this, with class
    // NB and a total below zero, would be dropped by the store rule of the personal totals.
    SaveTeam(t, {}, {}, {}, 0);
    EXPECT_EQ(Rows("TotKorps", {"VerCode", "Discipline", "Klasse", "KorpsNr", "Totaal"}),
              QStringList({"1234|NB|NB|1|-10"}));
    // ZoekIndex (VerCode, Discipline, Klasse, KorpsNr): new totals edit the row
    t.SetTotaal(800);
    t.SetGemiddeld(80);
    SaveTeam(t, {}, {}, {}, 0);
    // Gem. is part of the primary key and went from -10 to 80, yet there is still one row, because
    // the team is found by its own key.
    EXPECT_EQ(Rows("TotKorps", {"VerCode", "KorpsNr", "Totaal", "Gem."}), QStringList({"1234|1|800|80"}));
}

TEST_F(TotalsTest, RenumberedTeamTakesItsRow) {
    // Every case stores team 2 with 900 while team 1 exists with 840. The old key takes part only
    // when it is complete: with number 0 or an empty class, nothing is moved and team 1 keeps its
    // row beside the new one.
    struct Case {
        const char* what;
        bool numberTwoBefore;
        QString oldVer, oldDisc, oldKlasse;
        int oldNr;
        QStringList rows;   // VerCode|Klasse|KorpsNr|Totaal in ZoekIndex order
    } cases[] = {
        {"number 1 becomes 2", false, "1234", "lg", "A", 1, {"1234|A|2|900"}},
        {"the team that had number 2 is replaced", true, "1234", "LG", "A", 1, {"1234|A|2|900"}},
        {"no old number: a row of its own", false, "1234", "LG", "A", 0, {"1234|A|1|840", "1234|A|2|900"}},
        {"old class missing: a row of its own", false, "1234", "LG", "", 1, {"1234|A|1|840", "1234|A|2|900"}},
        {"the same key: edited", true, "1234", "LG", "A", 2, {"1234|A|1|840", "1234|A|2|900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        korps->CreateTable();
        TTotKorps one(&totKorps);
        Fill(one, "1234", 1);
        SaveTeam(one, {}, {}, {}, 0);
        // The 500 marks the earlier row of number 2. It appears in no expected list, since the
        // store either replaces that row by the moved one or edits it in place.
        if (c.numberTwoBefore) {
            TTotKorps two(&totKorps);
            Fill(two, "1234", 2, 500);
            SaveTeam(two, {}, {}, {}, 0);
        }
        TTotKorps r(&totKorps);
        Fill(r, "1234", 2, 900);
        // In the last case the old and the new key are the same. The store must then edit row 2
        // from 500 to 900 and not remove it as a leftover of a move.
        SaveTeam(r, c.oldVer, c.oldDisc, c.oldKlasse, c.oldNr);
        EXPECT_EQ(Rows("TotKorps", {"VerCode", "Klasse", "KorpsNr", "Totaal"}, "ZoekIndex"), c.rows);
    }
}

TEST_F(TotalsTest, TiedRowsStayApartByTheirLastKeyField) {
    // identical ranking fields: both rows stay, ordered by the participant's key
    for (const char* lic : {"9", "10", "2"}) {
        TTotPers p(&totPers);
        Fill(p, lic);
        Save(p);
        TTotVB v(&totVB);
        Fill(v, lic);
        Save(v);
        TTotKvX k(&totKvX);
        Fill(k, lic);
        Save(k);
    }
    // The padding to eight positions makes text order equal to number order. Without it, 10 would
    // come before 2 and 9.
    const QStringList byLicence{"       2", "       9", "      10"};
    EXPECT_EQ(Rows("TotPers", {"LicNr"}), byLicence);
    EXPECT_EQ(Rows("TotVB", {"LicNr"}), byLicence);
    EXPECT_EQ(Rows("TotKvX", {"LicNr"}), byLicence);

    // Stored in the order B2, B1, A3 and read back as A3, B1, B2, so the order comes from the club
    // code and then the team number, and not from the order of storing.
    for (auto [ver, nr] : {std::pair{"B", 2}, std::pair{"B", 1}, std::pair{"A", 3}}) {
        TTotKorps t(&totKorps);
        Fill(t, ver, nr);
        SaveTeam(t, {}, {}, {}, 0);
    }
    EXPECT_EQ(Rows("TotKorps", {"VerCode", "KorpsNr"}), QStringList({"A|3", "B|1", "B|2"}));

    // the ranking fields come first: a lower average sorts before a tie
    TTotPers low(&totPers);
    // The average is 100 / 3 = 33.33 against 93.33 for the others. Licence 99 would come last in a
    // tie, so its first place can only come from the ranking fields. The index runs upwards: the
    // weakest result is first.
    Fill(low, "99", 100);
    Save(low);
    EXPECT_EQ(Rows("TotPers", {"LicNr"}).first(), "      99");
}

TEST_F(TotalsTest, FixedLaneSeriesAreStoredInTenthsHalvesToEven) {
    // Quarters and eighths are exact in binary, so the halves here are true halves: 952.5 tenths
    // goes to 952, 957.5 to 958 and 2.5 to 2. The values 95.125 and 95.375 are no halves in tenths
    // and go to the nearest one. The default -10 must come through unchanged.
    struct Case {
        double value, stored;
    } cases[] = {
        {95.25, 95.2}, {95.75, 95.8}, {95.125, 95.1}, {95.375, 95.4}, {0.25, 0.2}, {100, 100}, {-10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(TTotVB::RoundSerie(c.value), c.stored);
    }
    TTotVB v(&totVB);
    Fill(v, "1", 95.25);
    v.SetSerie(2, 95.75);
    Save(v);
    TTotVB l(&totVB);
    // The table is opened before Find, because Find closes a table that it had to open itself.
    // Only an open table still stands on the found row when LoadFromTable reads it. The other load
    // tests follow the same order.
    totVB.Open();
    ASSERT_TRUE(l.Find("1", "LG"));
    l.LoadFromTable();
    totVB.Close();
    EXPECT_DOUBLE_EQ(l.Serie(1), 95.2);
    EXPECT_DOUBLE_EQ(l.Serie(2), 95.8);
    // This series was never set, so its -10 also has to survive the rounding on the way to the
    // table and back.
    EXPECT_DOUBLE_EQ(l.Serie(3), -10);
}

// ---------------------------------------------------------------- load, clear, assign

TEST_F(TotalsTest, EveryFieldSurvivesStoreAndLoad) {
    TTotPers p(&totPers);
    // The licence goes in with leading zeros, is found as 42 and reads back as 42, so the zeros
    // are dropped and the stored padding does not show.
    Fill(p, "00042");
    p.SetNaam("Piet");
    p.SetVerNaam("De Roos");
    // The blanks in front of the club code are kept as they are, unlike those around a licence.
    p.SetVerCode("   12");
    p.SetopTiende(true);
    // Series 6 gets a value of its own. The columns run from Serie6 to Serie1, so a store or load
    // that turned the order round would swap 91.5 and 93.
    p.SetSerie(6, 91.5);
    Save(p);
    TTotPers lp(&totPers);
    totPers.Open();
    ASSERT_TRUE(lp.Find("42", "lg"));
    lp.LoadFromTable();
    totPers.Close();
    EXPECT_EQ(lp.Licentie(), "42");
    EXPECT_EQ(lp.Discipline(), "LG");
    EXPECT_EQ(lp.Klasse(), "A");
    EXPECT_DOUBLE_EQ(lp.Gemiddeld(), p.Gemiddeld());
    EXPECT_DOUBLE_EQ(lp.Serie(6), 91.5);
    EXPECT_DOUBLE_EQ(lp.Serie(1), 93);
    EXPECT_EQ(lp.Aantal(), p.Aantal());
    EXPECT_DOUBLE_EQ(lp.Totaal(), 280);
    EXPECT_EQ(lp.Naam(), "Piet");
    EXPECT_EQ(lp.VerNaam(), "De Roos");
    EXPECT_EQ(lp.VerCode(), "   12");
    EXPECT_TRUE(lp.opTiende());

    TTotKorps t(&totKorps);
    Fill(t, "12", 3);
    t.SetVerNaam("De Roos");
    // Every member and series gets a different number, so an exchanged index shows: member 3
    // series 6 is 36, and member 2 series 4 is 24.
    for (int m = 1; m <= 3; ++m) {
        t.SetNaam(m, QStringLiteral("lid %1").arg(m));
        t.SetLicNr(m, QString::number(100 + m));
        t.SetTotaalS(m, 280 + m);
        for (int s = 1; s <= 6; ++s) t.SetTotSerie(m, s, m * 10 + s);
    }
    SaveTeam(t, {}, {}, {}, 0);
    // In the table the members' licences are padded to eight positions, while LicNr gives them
    // back without the blanks.
    EXPECT_EQ(Rows("TotKorps", {"LicNr1", "LicNr3", "Tot3Serie6", "TotaalS2"}),
              QStringList({"     101|     103|36|282"}));
    TTotKorps lt(&totKorps);
    totKorps.Open();
    ASSERT_TRUE(lt.Find("12", "LG", "A", 3));
    lt.LoadFromTable();
    totKorps.Close();
    EXPECT_EQ(lt.LicNr(2), "102");
    EXPECT_EQ(lt.Naam(3), "lid 3");
    EXPECT_DOUBLE_EQ(lt.TotSerie(2, 4), 24);
    EXPECT_DOUBLE_EQ(lt.TotaalS(1), 281);
    EXPECT_DOUBLE_EQ(lt.Tot(1), 280);
    EXPECT_EQ(lt.KorpsNr(), 3);
    EXPECT_EQ(lt.VerNaam(), "De Roos");
    EXPECT_EQ(lt.Aantal(), t.Aantal());

    TTotVB v(&totVB);
    Fill(v, "7");
    v.SetNaam("n");
    v.SetVerCode("12");
    v.SetVerNaam("v");
    v.SetopTiende(true);
    Save(v);
    TTotVB lv(&totVB);
    totVB.Open();
    ASSERT_TRUE(lv.Find("7", "LG"));
    lv.LoadFromTable();
    totVB.Close();
    EXPECT_EQ(lv.Licentie(), "7");
    EXPECT_EQ(lv.Naam(), "n");
    EXPECT_EQ(lv.VerCode(), "12");
    EXPECT_EQ(lv.VerNaam(), "v");
    EXPECT_TRUE(lv.opTiende());

    TTotKvX k(&totKvX);
    Fill(k, "8");
    k.SetTotaal2(12.5);
    k.SetAantal("123");
    k.SetNaam("n");
    k.SetopTiende(true);
    Save(k);
    TTotKvX lk(&totKvX);
    totKvX.Open();
    ASSERT_TRUE(lk.Find("8", "LG"));
    lk.LoadFromTable();
    totKvX.Close();
    EXPECT_DOUBLE_EQ(lk.Totaal2(), 12.5);
    EXPECT_EQ(lk.Aantal(), "123");
    EXPECT_EQ(lk.Naam(), "n");
    EXPECT_TRUE(lk.opTiende());

    TTotIntervalPrijs i(&totInterval);
    Fill(i, "9");
    i.SetSerie(6, 50);
    i.SetAantal("A");
    Save(i);
    TTotIntervalPrijs li(&totInterval);
    totInterval.Open();
    ASSERT_TRUE(li.Find("9", "LG"));
    li.LoadFromTable();
    totInterval.Close();
    EXPECT_EQ(li.Licentie(), "9");
    EXPECT_DOUBLE_EQ(li.Serie(6), 50);
    EXPECT_DOUBLE_EQ(li.Serie(1), -1);
    EXPECT_EQ(li.Aantal(), "A");
    EXPECT_DOUBLE_EQ(li.Totaal(), 280);
}

TEST_F(TotalsTest, ATableThatGainedTotaal2AtTheEndStillLoads) {
    // an older TotKvX gets the second total as "Numeric(8,2)" by the upgrade
    TFieldDefs defs;
    for (const TFieldDef& d : db.ReadFieldDefs("TotKvX"))
        if (d.Name != "Totaal2") defs.Add(d);
    // The arguments are read from the existing table before CreateTable starts, so the new table
    // without Totaal2 gets the indexes of the one it replaces.
    db.CreateTable("TotKvX", defs, db.ReadIndexDefs("TotKvX"));
    // The added column is a decimal with two places, where a new table has a float. The record
    // class has to read and write both types.
    TFieldDef totaal2("Totaal2", TFieldType::ftBCD, 8);
    totaal2.Scale = 2;
    db.AddColumn("TotKvX", totaal2);

    TTotKvX k(&totKvX);
    Fill(k, "1");
    k.SetTotaal2(12.345);
    Save(k);
    TTotKvX l(&totKvX);
    totKvX.Open();
    ASSERT_TRUE(l.Find("1", "LG"));
    l.LoadFromTable();
    totKvX.Close();
    EXPECT_DOUBLE_EQ(l.Totaal(), 280);
    // The tolerance accepts 12.35 as well as an unrounded 12.345, which is 0.005 away, but not
    // 12.34, which is 0.01 away.
    EXPECT_NEAR(l.Totaal2(), 12.35, 0.006);
}

TEST_F(TotalsTest, ClearGivesTheDefaults) {
    TTotPers p(&totPers);
    Fill(p, "1");
    p.SetNaam("x");
    p.SetVerNaam("x");
    p.SetVerCode("x");
    p.SetopTiende(true);
    p.Clear();
    EXPECT_DOUBLE_EQ(p.Gemiddeld(), -1);
    EXPECT_DOUBLE_EQ(p.Totaal(), -1);
    // The personal totals fall back to -1, while the team and fixed-lane totals use -10. Both are
    // below zero, which is what the store rules look at.
    for (int s = 1; s <= 6; ++s) EXPECT_DOUBLE_EQ(p.Serie(s), -1);
    EXPECT_EQ(p.Klasse(), "NB");
    // The joined text is empty only if all three parts are, so one check covers them.
    EXPECT_EQ(p.Naam() + p.VerNaam() + p.VerCode(), "");
    EXPECT_FALSE(p.opTiende());
    // Clear leaves the licence of a personal total in place, whereas the fixed-lane and
    // championship records below lose theirs and get discipline NB.
    EXPECT_EQ(p.Licentie(), "1");

    TTotKorps t(&totKorps);
    Fill(t, "12", 2);
    t.SetVerNaam("x");
    t.SetNaam(1, "x");
    t.SetLicNr(3, "x");
    t.SetTotaalS(2, 5);
    t.SetTotSerie(3, 6, 5);
    t.Clear();
    EXPECT_EQ(t.Discipline(), "NB");
    EXPECT_EQ(t.Klasse(), "NB");
    EXPECT_DOUBLE_EQ(t.Gemiddeld(), -10);
    EXPECT_DOUBLE_EQ(t.Totaal(), -10);
    EXPECT_DOUBLE_EQ(t.Tot(1), -10);
    EXPECT_DOUBLE_EQ(t.TotaalS(2), -10);
    EXPECT_DOUBLE_EQ(t.TotSerie(3, 6), -10);
    EXPECT_EQ(t.KorpsNr(), 0);
    EXPECT_EQ(t.Aantal() + t.VerCode() + t.VerNaam() + t.Naam(1) + t.LicNr(3), "");
    // One step past the last member and one past the last series: the accessors check both of
    // their ranges and throw rather than read a neighbouring value.
    EXPECT_THROW(t.Naam(4), ERangeError);
    EXPECT_THROW(t.TotSerie(1, 7), ERangeError);

    TTotVB v(&totVB);
    Fill(v, "1");
    v.SetNaam("x");
    v.SetopTiende(true);
    v.Clear();
    EXPECT_EQ(v.Licentie(), "");
    EXPECT_EQ(v.Discipline(), "NB");
    EXPECT_EQ(v.Klasse(), "NB");
    for (int s = 1; s <= 10; ++s) EXPECT_DOUBLE_EQ(v.Serie(s), -10);
    EXPECT_EQ(v.Naam(), "");
    EXPECT_FALSE(v.opTiende());
    EXPECT_THROW(v.Serie(11), ERangeError);

    TTotKvX k(&totKvX);
    Fill(k, "1");
    k.SetTotaal2(5);
    k.SetAantal("1");
    k.Clear();
    EXPECT_EQ(k.Licentie(), "");
    EXPECT_EQ(k.Discipline(), "NB");
    EXPECT_EQ(k.Klasse(), "NB");
    EXPECT_DOUBLE_EQ(k.Totaal(), -1);
    EXPECT_DOUBLE_EQ(k.Totaal2(), -1);
    // Aantal does not become empty here, as it does for a team, but a row of 22 zeros. It is part
    // of the primary key, so this default also takes part in the ranking.
    EXPECT_EQ(k.Aantal(), QString(22, QLatin1Char('0')));

    TTotIntervalPrijs i(&totInterval);
    Fill(i, "1");
    i.SetSerie(3, 9);
    i.Clear();
    EXPECT_DOUBLE_EQ(i.Totaal(), -1);
    EXPECT_DOUBLE_EQ(i.Serie(3), -1);
    EXPECT_EQ(i.Klasse(), "NB");
}

TEST_F(TotalsTest, AssignCopiesFromItsOwnClass) {
    TTotPers p(&totPers);
    Fill(p, "5");
    p.SetNaam("n");
    TTotPers pc(&totPers);
    pc.Assign(p);
    EXPECT_EQ(pc.Licentie(), "5");
    EXPECT_EQ(pc.Naam(), "n");
    EXPECT_EQ(pc.Aantal(), p.Aantal());
    EXPECT_DOUBLE_EQ(pc.Serie(1), 93);

    TTotKorps t(&totKorps);
    Fill(t, "12", 2);
    t.SetLicNr(2, "77");
    TTotKorps tc(&totKorps);
    tc.Assign(t);
    EXPECT_EQ(tc.VerCode(), "12");
    EXPECT_EQ(tc.KorpsNr(), 2);
    EXPECT_EQ(tc.LicNr(2), "77");

    // another class: the others take its key, the interval prize ignores it
    TTotKvX k(&totKvX);
    Fill(k, "9");
    k.SetDiscipline("KG");
    TTotVB v(&totVB);
    v.Assign(k);
    EXPECT_EQ(v.Licentie(), "9");
    EXPECT_EQ(v.Discipline(), "KG");
    TTotIntervalPrijs i(&totInterval);
    // The target gets a key that differs from the source in both parts, so that a key copied over
    // from the other class would show.
    i.SetLicentie("1");
    i.SetDiscipline("LG");
    i.Assign(k);
    EXPECT_EQ(i.Licentie(), "1");
    EXPECT_EQ(i.Discipline(), "LG");
    TTotIntervalPrijs ic(&totInterval);
    // The same object is filled again with a total of 12, so the copy below shows that assigning
    // within the class does work.
    Fill(i, "3", 12);
    ic.Assign(i);
    EXPECT_EQ(ic.Licentie(), "3");
    EXPECT_DOUBLE_EQ(ic.Totaal(), 12);
}

// ---------------------------------------------------------------- find and delete

TEST_F(TotalsTest, FindAndDeleteByParticipant) {
    TTotPers p(&totPers);
    Fill(p, "1");
    Save(p);
    TTotVB v(&totVB);
    Fill(v, "1");
    Save(v);
    TTotKvX k(&totKvX);
    Fill(k, "1");
    Save(k);
    TTotIntervalPrijs i(&totInterval);
    Fill(i, "1");
    Save(i);
    TTotKorps t(&totKorps);
    Fill(t, "12", 1);
    SaveTeam(t, {}, {}, {}, 0);

    struct Case {
        const char* what;
        TTable* table;
        // These run on the fixture's own records, which did not store the rows. Whatever they find
        // therefore comes from the table and not from values left in the object.
        std::function<bool()> find, del;
    } cases[] = {
        {"TotPers", &totPers, [&] { return pers->Find("1", "lg"); }, [&] { return pers->Delete("1", "LG"); }},
        {"TotVB", &totVB, [&] { return vb->Find("1", "lg"); }, [&] { return vb->Delete("1", "LG"); }},
        {"TotKvX", &totKvX, [&] { return kvx->Find("1", "lg"); }, [&] { return kvx->Delete("1", "LG"); }},
        {"TotIntervalPrijs", &totInterval, [&] { return interval->Find("1", "lg"); },
         [&] { return interval->Delete("1", "LG"); }},
        {"TotKorps", &totKorps, [&] { return korps->Find("12", "lg", "A", 1); },
         [&] { return korps->Delete("12", "LG", "A", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.find());
        // Find and Delete open a closed table for themselves and must leave it closed afterwards.
        EXPECT_FALSE(c.table->Active());
        EXPECT_TRUE(c.del());
        EXPECT_FALSE(c.table->Active());
        EXPECT_FALSE(c.find());
        // Deleting a row that is no longer there gives false and does not throw, so the result
        // tells whether a row was removed.
        EXPECT_FALSE(c.del());
        // Discipline is read because all five tables have it, while TotKorps has no LicNr column.
        EXPECT_EQ(Rows(c.table->TableName(), {"Discipline"}).size(), 0);
    }
    // the team key takes the club code as given
    Fill(t, "12", 1);
    SaveTeam(t, {}, {}, {}, 0);
    EXPECT_FALSE(korps->Find("   12", "LG", "A", 1));
    EXPECT_FALSE(korps->Find("12", "LG", "B", 1));
    totKorps.Open();
    EXPECT_TRUE(korps->Find("12", "LG", "A", 1));
    EXPECT_EQ(totKorps.FieldByName("KorpsNr").AsInteger(), 1);
    EXPECT_TRUE(totKorps.Active());
    totKorps.Close();
}

// ---------------------------------------------------------------- rebuild

TEST_F(TotalsTest, RebuildCopiesTheRowsThatCount) {
    struct Case {
        TBaseSchutter* rec;
        QString table;
        QString subject;
        // These go in by plain SQL, past the store rule, because the record classes would not
        // store some of these rows. Licences therefore have to be written in their padded form by
        // hand, and the columns not named stay empty.
        QStringList inserts;
        QStringList fields;
        // The rebuild applies the rule of each class: rows of class NB, without a class or with a
        // negative deciding value drop out, except for teams, which all stay. The 95.25 comes back
        // as 95.2, so the copied values also pass through the rounding.
        QStringList expected;
    } cases[] = {
        {pers.get(),
         "TotPers",
         "persoonlijke totalen",
         {"INSERT INTO TotPers (Discipline, Klasse, LicNr, Totaal) VALUES ('LG', 'A', '       1', 280)",
          "INSERT INTO TotPers (Discipline, Klasse, LicNr, Totaal) VALUES ('LG', 'NB', '       2', 280)",
          "INSERT INTO TotPers (Discipline, Klasse, LicNr, Totaal) VALUES ('LG', 'A', '       3', -1)"},
         {"LicNr", "Klasse"},
         {"       1|A"}},
        {korps.get(),
         "TotKorps",
         "korps totalen",
         {"INSERT INTO TotKorps (Discipline, Klasse, VerCode, KorpsNr, Totaal) VALUES ('LG', 'A', '12', 1, 840)",
          "INSERT INTO TotKorps (Discipline, Klasse, VerCode, KorpsNr, Totaal) VALUES ('LG', 'NB', '12', 2, -10)"},
         {"VerCode", "KorpsNr", "Klasse"},
         {"12|1|A", "12|2|NB"}},
        {vb.get(),
         "TotVB",
         "vaste banen totalen",
         {"INSERT INTO TotVB (Discipline, Klasse, Serie1, LicNr) VALUES ('LG', 'A', 95.25, '       1')",
          "INSERT INTO TotVB (Discipline, Klasse, Serie1, LicNr) VALUES ('LG', 'A', -10, '       2')"},
         {"LicNr", "Serie1"},
         {"       1|95.2"}},
        {kvx.get(),
         "TotKvX",
         "kampioenschap van .. totalen",
         {"INSERT INTO TotKvX (Discipline, Klasse, Totaal, LicNr) VALUES ('LG', 'A', 280, '       1')",
          "INSERT INTO TotKvX (Discipline, Klasse, Totaal, LicNr) VALUES ('LG', '', 280, '       2')"},
         {"LicNr", "Totaal"},
         {"       1|280"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        for (const QString& sql : c.inserts) db.ExecSQL(sql);
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        // The question is asked with false as argument too, so one answer must be waiting.
        EXPECT_TRUE(c.rec->RebuildTable(false));
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, " Let op !!!!!!\r\n\r\n Weet U zeker dat de " + c.subject +
                                                  " opnieuw\r\n opgezet moeten worden ?");
        EXPECT_EQ(Rows(c.table, c.fields), c.expected);
        // The rebuild works by way of a table with tmp before its name, which may not be left
        // behind.
        EXPECT_FALSE(db.TableExists("tmp" + c.table));
    }
}

TEST_F(TotalsTest, RebuildThatFailsOrIsStoppedKeepsTheOldTableWhole) {
    // an old TotKvX without the second total cannot be read by the class
    TFieldDefs defs;
    for (const TFieldDef& d : db.ReadFieldDefs("TotKvX"))
        if (d.Name != "Totaal2") defs.Add(d);
    db.CreateTable("TotKvX", defs, db.ReadIndexDefs("TotKvX"));
    db.ExecSQL("INSERT INTO TotKvX (Discipline, Klasse, Totaal, LicNr) VALUES ('LG', 'A', 280, '       1')");
    {
        // The block ends this set of dialogs before the second one is made further down, so that
        // each counts its own messages.
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_THROW(kvx->RebuildTable(true), EDatabaseError);
        EXPECT_EQ(dialogs.MessageCount(), 1);
    }
    // The column names must still be those without Totaal2. This shows that the old table itself
    // is still in place, and not a new one with the row copied back.
    EXPECT_EQ(db.ReadFieldDefs("TotKvX").Names(), defs.Names());
    EXPECT_EQ(Rows("TotKvX", {"LicNr"}), QStringList({"       1"}));
    EXPECT_FALSE(db.TableExists("tmpTotKvX"));

    // stopped with Escape before the second team
    for (int nr = 1; nr <= 3; ++nr) {
        TTotKorps t(&totKorps);
        Fill(t, "12", nr);
        SaveTeam(t, {}, {}, {}, 0);
    }
    const QStringList before = Rows("TotKorps", {"VerCode", "KorpsNr", "Totaal"});
    int probes = 0;
    // The first probe gives false and the second true, so the rebuild starts its work and is then
    // stopped halfway, with three teams to copy.
    SetEscapeProbeForTests([&] { return ++probes > 1; });
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    // The second answer is for the message that the process was interrupted, which comes after the
    // Yes to the question.
    dialogs.QueueAnswer(ModalResult::OK);
    // A rebuild that was stopped also returns true, so the result does not tell a caller whether
    // the table was renewed.
    EXPECT_TRUE(korps->RebuildTable(true));
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[1].text, "Het proces is onderbroken !");
    // All three teams must be there with their totals. A table that held just the rows copied
    // before the stop would fail here.
    EXPECT_EQ(Rows("TotKorps", {"VerCode", "KorpsNr", "Totaal"}), before);
    EXPECT_FALSE(db.TableExists("tmpTotKorps"));
}

} // namespace
