// The shot tables PSC2, KSC2 and NVB2 through their record classes: layouts,
// the store rule of each class (what counts as empty, which index the key is
// searched on), key moves, loading, Find/Delete, the card numbering and the
// bulk deletes of NVB2, and the rebuild of each table.
#include "core/store/unit_Shots.h"

#include "platform/db/DbDatabase.h"
#include "tests/core/store/LayoutDescription.h"
#include "tests/core/store/StoreTestTables.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <functional>
#include <gtest/gtest.h>

#include <map>

namespace {

// ---------------------------------------------------------------- layouts

// The value and position fields of shots 1..count, interleaved.
void AddShots(std::vector<FieldLayout>& fields, int count) {
    // Appends three fields per shot behind whatever the list already holds, so with two key fields
    // in front S of shot n lands at position 2 + 3 * (n - 1). The layout test relies on that
    // order.
    for (int n = 1; n <= count; ++n) {
        fields.push_back({QStringLiteral("S%1").arg(n), TFieldType::ftInteger});
        fields.push_back({QStringLiteral("OX%1").arg(n), TFieldType::ftInteger});
        fields.push_back({QStringLiteral("OY%1").arg(n), TFieldType::ftInteger});
    }
}

// ---------------------------------------------------------------- fixture

class ShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory has to exist before the database is pointed at it and opened. The tables
        // then get their database before the record objects create them, because CreateTable works
        // through the attached table.
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        for (TTable* t : {&psc2, &ksc2, &nvb2}) t->SetDatabase(&db);
        psc = std::make_unique<TPSC>(&psc2);
        ksc = std::make_unique<TKSC>(&ksc2);
        nvb = std::make_unique<TNVB>(&nvb2);
        psc->CreateTable();
        ksc->CreateTable();
        nvb->CreateTable();
        // Puts an empty callback in place of the message pump, so a rebuild that processes
        // messages does not depend on a running event loop.
        SetProcessMessagesForTests([] {});
    }
    void TearDown() override {
        // The Escape test installs a probe that captures a local counter by reference. Resetting
        // it here, after every test, keeps a later rebuild from calling a lambda whose counter is
        // gone.
        SetEscapeProbeForTests({});
        SetProcessMessagesForTests({});
    }

    QStringList Rows(const QString& table, const QStringList& fields, const QString& index = QString()) {
        return IndexRows(db, table, fields, index);
    }


    // Stores a card whose only filled shot is number 1. That one shot is enough for the store rule
    // to keep the row, provided shot1 is zero or higher.
    void StorePsc(const QString& lic, const QString& disc, int shot1, const QString& naam = QStringLiteral("n")) {
        TPSC r(&psc2);
        r.SetLicentie(lic);
        r.SetDiscipline(disc);
        r.Shot(1).SetShot(shot1);
        r.SetNaam(naam);
        Save(r);
    }
    // A team member row that the store rule keeps.
    static void FillKsc(TKSC& r, const QString& lic, const QString& disc) {
        // The name is left unset on purpose of comparison: a row stored straight from this helper
        // ends in an empty name, while a test that sets one can tell its own row apart.
        r.SetLicentie(lic);
        r.SetDiscipline(disc);
        r.SetVerCode(QStringLiteral("1234"));
        r.SetKlasse(QStringLiteral("A"));
        r.SetKorpsNr(1);
        r.SetTotaal(280);
        r.SetGemiddeld(93.3);
    }
    // The average and the shots keep the values of a fresh object. A total of zero or more makes
    // the card count, so the default of 95 is stored and a negative total would delete instead.
    void StoreCard(const QString& lic, const QString& disc, int nummer, double totaal = 95, bool extra = false) {
        TNVB r(&nvb2);
        r.SetLicentie(lic);
        r.SetDiscipline(disc);
        r.SetNummer(quint16(nummer));
        r.SetTotaal(totaal);
        r.SetExtra(extra);
        Save(r);
    }
    // ZoekIndex orders by licence, discipline and number, so a KG card of a shooter is listed
    // before the LG cards. Licences compare in their padded form.
    QStringList Cards() { return Rows("NVB2", {"LicNr", "Discipline", "Nummer", "Extra"}, "ZoekIndex"); }

    // Members are destroyed in reverse order, so the record objects go before the tables they
    // point to, the tables before the database, and the directory with the files goes last. Keep
    // this declaration order.
    TempDir dir;
    TDatabase db;
    TTable psc2, ksc2, nvb2;
    std::unique_ptr<TPSC> psc;
    std::unique_ptr<TKSC> ksc;
    std::unique_ptr<TNVB> nvb;
};

// ---------------------------------------------------------------- layouts

TEST_F(ShotsTest, TablesHaveTheirFieldsAndIndexesInOrder) {
    std::vector<FieldLayout> pscFields{{"LicNr", TFieldType::ftString, 8, true},
                                     {"Discipline", TFieldType::ftString, 6, true}};
    // PSC2 gets 60 shots, which is 180 fields between the two key fields and Klasse.
    AddShots(pscFields, 60);
    pscFields.insert(pscFields.end(), {{"Klasse", TFieldType::ftString, 4},
                                       {"Naam", TFieldType::ftString, 30},
                                       {"VerNaam", TFieldType::ftString, 50},
                                       {"VerCode", TFieldType::ftString, 8},
                                       {"Schoten", TFieldType::ftInteger},
                                       {"opTiende", TFieldType::ftBoolean},
                                       {"InvDatum", TFieldType::ftDateTime}});

    std::vector<FieldLayout> kscFields{{"VerCode", TFieldType::ftString, 8},
                                     {"Discipline", TFieldType::ftString, 6, true},
                                     {"Klasse", TFieldType::ftString, 4},
                                     {"KorpsNr", TFieldType::ftInteger},
                                     {"Gem.", TFieldType::ftFloat},
                                     {"LicNr", TFieldType::ftString, 8, true},
                                     {"Totaal", TFieldType::ftFloat},
                                     {"Naam", TFieldType::ftString, 30},
                                     {"Serie6", TFieldType::ftFloat},
                                     {"Serie5", TFieldType::ftFloat},
                                     {"Serie4", TFieldType::ftFloat},
                                     {"Serie3", TFieldType::ftFloat},
                                     {"Serie2", TFieldType::ftFloat},
                                     {"Serie1", TFieldType::ftFloat}};
    // The counts run downwards, a10 first and a0 last, just like Serie6 to Serie1 before them.
    // Fields are compared in order, so an ascending loop would fail.
    for (int a = 10; a >= 0; --a) kscFields.push_back({QStringLiteral("a%1").arg(a), TFieldType::ftInteger});
    kscFields.insert(kscFields.end(), {{"Schoten", TFieldType::ftInteger}, {"opTiende", TFieldType::ftBoolean}});

    std::vector<FieldLayout> nvbFields{{"LicNr", TFieldType::ftString, 8, true},
                                     {"Discipline", TFieldType::ftString, 6, true},
                                     {"Gem.", TFieldType::ftFloat},
                                     {"Nummer", TFieldType::ftInteger}};
    // An NVB2 card has room for 15 shots, against 60 in PSC2, and stores its average and number
    // before them instead of after.
    AddShots(nvbFields, 15);
    nvbFields.insert(nvbFields.end(), {{"Totaal", TFieldType::ftFloat},
                                       {"Schoten", TFieldType::ftInteger},
                                       {"Extra", TFieldType::ftBoolean},
                                       {"opTiende", TFieldType::ftBoolean}});

    struct Case {
        QString table;
        std::vector<FieldLayout> fields;
        QStringList indexes;
    } cases[] = {
        {"PSC2", pscFields, {"PrimaryIndex on LicNr;Discipline primary unique"}},
        {"KSC2",
         kscFields,
         {"PrimaryIndex on VerCode;Discipline;Klasse;KorpsNr;Gem.;LicNr primary unique",
          "ZoekIndex on LicNr;Discipline unique"}},
        {"NVB2",
         nvbFields,
         {"PrimaryIndex on LicNr;Discipline;Gem.;Nummer primary unique",
          "SortTotaalIndex on LicNr;Discipline;Gem.;Nummer unique nocase",
          "ZoekIndex on LicNr;Discipline;Nummer unique",
          "ZoekExtraIndex on LicNr;Discipline;Extra;Nummer unique"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Field order is part of the layout and is compared as it stands. The index lists below
        // are sorted on both sides first, because the order in which indexes are reported does not
        // matter.
        EXPECT_EQ(Describe(db.ReadFieldDefs(c.table)), Describe(c.fields));
        QStringList indexes = Describe(db.ReadIndexDefs(c.table));
        indexes.sort();
        QStringList expected = c.indexes;
        expected.sort();
        EXPECT_EQ(indexes, expected);
    }
    // the interleaved shot fields, spelled out at the edges
    const QStringList psc = db.ReadFieldDefs("PSC2").Names();
    // Positions count from zero, so 2 is the first field after LicNr and Discipline.
    EXPECT_EQ(psc.mid(2, 4), QStringList({"S1", "OX1", "OY1", "S2"}));
    // S60 sits at 2 + 3 * 59 = 179, its two position fields follow at 180 and 181, and Klasse
    // closes the shot block at 182.
    EXPECT_EQ(psc.mid(179, 4), QStringList({"S60", "OX60", "OY60", "Klasse"}));
    EXPECT_EQ(psc2.TableLevel(), 7);
    EXPECT_EQ(psc2.TableType(), "PARADOX");
}

// ---------------------------------------------------------------- store rules

TEST_F(ShotsTest, PscStoreRuleDropsOnlyACardWithoutAnyShot) {
    // Each change works on a record that has a key and a name but no shots yet. A shot value of
    // zero or more counts as a shot, while -1 and -10 both count as none.
    struct Case {
        const char* what;
        std::function<void(TPSC&)> change;
        bool kept;
    } cases[] = {
        {"first shot 10.9", [](TPSC& r) { r.Shot(1).SetShot(109); }, true},
        {"first shot a zero", [](TPSC& r) { r.Shot(1).SetShot(0); }, true},
        {"first shot empty, later shots given", [](TPSC& r) { r.Shot(1).SetShot(-10); r.Shot(2).SetShot(100); }, true},
        {"first shot -1, only the last shot given", [](TPSC& r) { r.Shot(1).SetShot(-1); r.Shot(60).SetShot(0); }, true},
        {"first shot -1, no other", [](TPSC& r) { r.Shot(1).SetShot(-1); }, false},
        {"every shot emptied by hand", [](TPSC& r) { for (int k = 1; k <= 60; ++k) r.Shot(k).SetShot(-1); }, false},
        {"class NB counts for nothing here", [](TPSC& r) { r.Shot(1).SetShot(95); r.SetKlasse("NB"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Creating the table again empties it, so no case sees the rows of the one before.
        psc->CreateTable();
        StorePsc("123", "LG", 100, "voor");
        // The neighbour must survive each case. Without it, a delete that ignored the licence
        // would look the same as a correct one.
        StorePsc("124", "LG", 100, "buur");
        TPSC r(&psc2);
        r.SetLicentie("123");
        r.SetDiscipline("LG");
        r.SetNaam("na");
        c.change(r);
        // The rule is checked on the object before Save, so a failure shows whether the decision
        // itself or the writing went wrong.
        EXPECT_EQ(r.NoData(), !c.kept);
        Save(r);
        // the search is on the primary index (LicNr, Discipline): the same card is edited
        if (c.kept) {
            // The name changes from voor to na and there is still one row for 123, which proves an
            // edit instead of a second insert. Licences are stored right-aligned in eight
            // characters, hence the five spaces before 123.
            EXPECT_EQ(Rows("PSC2", {"LicNr", "Naam"}), QStringList({"     123|na", "     124|buur"}));
        } else {
            // Dropping a card is more than not writing it: the row that was already stored under
            // the key is deleted as well.
            EXPECT_EQ(Rows("PSC2", {"LicNr", "Naam"}), QStringList({"     124|buur"}));
        }
    }
}

TEST_F(ShotsTest, PscEmptyCardDeletesTheRowsUnderTheOldAndTheCurrentKey) {
    StorePsc("1", "LG", 100);
    StorePsc("2", "LG", 100);
    StorePsc("3", "LG", 100);
    TPSC r(&psc2);
    r.SetLicentie("2");
    r.SetDiscipline("LG");
    // The old key 1 and the current key 2 both have a stored row, and saving a card without shots
    // removes the two of them. Row 3 belongs to neither key and stays.
    Save(r, "1", "LG");   // shot 1 stays empty
    EXPECT_EQ(Rows("PSC2", {"LicNr"}), QStringList({"       3"}));
}

TEST_F(ShotsTest, PscKeyMoveTakesTheOldRowAndStampsTheStoreTime) {
    // The second value is the moment the fake clock reports, and it must come back unchanged as
    // InvDatum, including the half day behind the point.
    FakeClock clock(1000, 45356.5);
    StorePsc("1", "LG", 100, "oud");
    // Stored with a small-letter discipline and later addressed as LG. The move only replaces this
    // row if both spellings lead to the same key.
    StorePsc("2", "lg", 100, "weg");
    TPSC r(&psc2);
    r.SetLicentie("2");
    r.SetDiscipline("LG");
    r.Shot(1).SetShot(104);
    r.SetNaam("verhuisd");
    // The object carries the new key and the extra arguments the old one. The row of licence 1
    // disappears, the row already standing under licence 2 is overwritten, and a single row is
    // left.
    Save(r, "1", "lg");
    EXPECT_EQ(Rows("PSC2", {"LicNr", "Discipline", "Naam", "S1"}), QStringList({"       2|LG|verhuisd|104"}));
    // Save also writes the stamp into the object, so the caller holds the same time as the table.
    // The field is read separately below to check the stored side.
    EXPECT_DOUBLE_EQ(r.InvDatum(), 45356.5);
    psc2.Open();
    EXPECT_DOUBLE_EQ(psc2.FieldByName("InvDatum").AsDateTime(), 45356.5);
    psc2.Close();
}

TEST_F(ShotsTest, KscStoreRuleDropsAMemberWithoutTotalClassOrTeam) {
    // A member is kept when the total is zero or more, the class is neither empty nor NB, and the
    // team number is above zero. Each rejected case breaks one of these conditions and leaves the
    // others intact.
    struct Case {
        const char* what;
        std::function<void(TKSC&)> change;
        bool kept;
    } cases[] = {
        {"a team member", [](TKSC&) {}, true},
        {"total zero", [](TKSC& r) { r.SetTotaal(0); }, true},
        {"total below zero", [](TKSC& r) { r.SetTotaal(-1); }, false},
        {"class NB", [](TKSC& r) { r.SetKlasse("NB"); }, false},
        {"no class", [](TKSC& r) { r.SetKlasse(""); }, false},
        {"no team number", [](TKSC& r) { r.SetKorpsNr(0); }, false},
        {"negative team number", [](TKSC& r) { r.SetKorpsNr(-1); }, false},
        // ZoekIndex (LicNr, Discipline) finds the row, so a move to another
        // team edits it instead of adding a second one
        {"another club, class, team and average",
         [](TKSC& r) {
             r.SetVerCode("999");
             r.SetKlasse("B");
             r.SetKorpsNr(3);
             r.SetGemiddeld(50);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ksc->CreateTable();
        // Two separate objects store the row under test and a neighbour, so that nothing set for
        // the one can leak into the other.
        TKSC before(&ksc2);
        FillKsc(before, "123", "LG");
        Save(before);
        TKSC other(&ksc2);
        FillKsc(other, "77", "LG");
        Save(other);

        TKSC r(&ksc2);
        FillKsc(r, "123", "LG");
        r.SetNaam("na");
        c.change(r);
        // As with PSC2, the verdict is taken from the object first and the effect on the table is
        // checked after Save.
        EXPECT_EQ(r.IsEmptyRecord(), !c.kept);
        Save(r);
        const QStringList rows = Rows("KSC2", {"LicNr", "VerCode", "Klasse", "KorpsNr", "Naam"}, "ZoekIndex");
        if (c.kept) {
            // The expected row is built from the record itself, so the moved member gives 999|B|3
            // and the other kept cases give 1234|A|1. Licence 77 comes first because its padding
            // has a space where 123 has its 1.
            EXPECT_EQ(rows, QStringList({"      77|1234|A|1|", QStringLiteral("     123|%1|%2|%3|na")
                                                                    .arg(r.VerCode(), r.Klasse())
                                                                    .arg(r.KorpsNr())}));
        } else {
            // A member that no longer counts takes its stored row with it, and the team mate in
            // the same discipline stays.
            EXPECT_EQ(rows, QStringList({"      77|1234|A|1|"}));
        }
    }
}

TEST_F(ShotsTest, NvbStoreRuleKeysOnLicenceDisciplineAndNumber) {
    // Here the expected rows are written out for each case, since one change may edit card 1,
    // delete it, or add a card beside it.
    struct Case {
        const char* what;
        std::function<void(TNVB&)> change;
        QStringList rows;   // LicNr|Nummer|Totaal in ZoekIndex order
    } cases[] = {
        {"the same card edited, also with another average",
         [](TNVB& r) { r.SetGemiddeld(12.5); r.SetTotaal(97); },
         {"     123|1|97", "     123|2|90"}},
        {"total zero is a card", [](TNVB& r) { r.SetTotaal(0); }, {"     123|1|0", "     123|2|90"}},
        {"total below zero deletes the card", [](TNVB& r) { r.SetTotaal(-1); }, {"     123|2|90"}},
        {"a new number is a new card",
         [](TNVB& r) { r.SetNummer(3); r.SetTotaal(88); },
         {"     123|1|95", "     123|2|90", "     123|3|88"}},
    };
    // The average is part of the primary index, so a search there with 12.5 would miss the stored
    // card and add a second one. ZoekIndex leaves the average out, which makes the first case an
    // edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nvb->CreateTable();
        StoreCard("123", "LG", 1, 95);
        StoreCard("123", "LG", 2, 90);
        TNVB r(&nvb2);
        r.SetLicentie("123");
        r.SetDiscipline("LG");
        r.SetNummer(1);
        c.change(r);
        Save(r);
        EXPECT_EQ(Rows("NVB2", {"LicNr", "Nummer", "Totaal"}, "ZoekIndex"), c.rows);
    }
}

// The number takes part in a key move. Only the card of the old licence that has the number of the
// saved record moves, and the shooter's other cards stay where they are.
TEST_F(ShotsTest, NvbChangedLicenceMovesTheCardWithTheSameNumber) {
    StoreCard("1", "LG", 1, 95);
    StoreCard("1", "LG", 2, 90);
    StoreCard("2", "LG", 2, 50);   // replaced by the moved card
    TNVB r(&nvb2);
    r.SetLicentie("2");
    r.SetDiscipline("LG");
    r.SetNummer(2);
    r.SetTotaal(91);
    // Card 2 of licence 1 goes away, card 2 of licence 2 changes from 50 to 91, and card 1 of
    // licence 1 keeps its 95.
    Save(r, "1", "LG");
    EXPECT_EQ(Rows("NVB2", {"LicNr", "Nummer", "Totaal"}, "ZoekIndex"),
              QStringList({"       1|1|95", "       2|2|91"}));
}

TEST_F(ShotsTest, ZoekIndexKeepsOneCardPerNumberAndOneTeamRowPerShooter) {
    StoreCard("123", "LG", 1, 95);
    StoreCard("123", "LG", 1, 96);   // edits
    EXPECT_EQ(Rows("NVB2", {"Totaal"}), QStringList({"96"}));

    // a second card with that number, written past the record class, is refused
    nvb2.Open();
    nvb2.Append();
    // Written past the record class, the licence has to be put in the stored form by hand. A bare
    // 123 would differ from the padded key and the duplicate would not be noticed.
    nvb2.FieldByName("LicNr").SetAsString(TBaseSchutter::KeyForm("123"));
    nvb2.FieldByName("Discipline").SetAsString("LG");
    nvb2.FieldByName("Gem.").SetAsFloat(1);   // another primary key
    nvb2.FieldByName("Nummer").SetAsInteger(1);
    EXPECT_THROW(nvb2.Post(), EDatabaseError);
    // The refused row is still pending after the failed Post, so it is dropped before the table is
    // closed.
    nvb2.Cancel();
    nvb2.Close();
    EXPECT_EQ(Rows("NVB2", {"Totaal"}), QStringList({"96"}));

    TKSC a(&ksc2);
    FillKsc(a, "123", "LG");
    Save(a);
    ksc2.Open();
    ksc2.Append();
    ksc2.FieldByName("LicNr").SetAsString(TBaseSchutter::KeyForm("123"));
    ksc2.FieldByName("Discipline").SetAsString("LG");
    // Team 2 with an empty club and class gives a primary key that does not clash. The refusal
    // therefore comes from ZoekIndex, which allows one row per licence and discipline.
    ksc2.FieldByName("KorpsNr").SetAsInteger(2);
    EXPECT_THROW(ksc2.Post(), EDatabaseError);
    ksc2.Cancel();
    ksc2.Close();
    EXPECT_EQ(Rows("KSC2", {"KorpsNr"}), QStringList({"1"}));
}

// ---------------------------------------------------------------- load, clear, assign

TEST_F(ShotsTest, EveryFieldSurvivesStoreAndLoad) {
    FakeClock clock(1000, 45356.25);
    TPSC p(&psc2);
    p.SetLicentie("0042");
    p.SetDiscipline("lg10");
    // Every shot gets its own value and offsets, for example 60, -60 and 1060 for shot 60. Swapped
    // columns or a shot stored one place off would show up in the comparison.
    for (int n = 1; n <= TPSC::ShotCount; ++n) {
        p.Shot(n).SetShot(n);
        p.Shot(n).SetXOffset(-n);
        p.Shot(n).SetYOffset(1000 + n);
    }
    p.SetKlasse("A");
    p.SetNaam("Jansen, Piet");
    p.SetVerNaam("De Roos");
    p.SetVerCode("   12");
    p.SetSchoten(60);
    p.SetopTiende(true);
    Save(p);

    TPSC lp(&psc2);
    // LoadFromTable reads the current row, so the table must be open before Find and stay open
    // until the load is done. On a closed table Find closes it again and the position is lost.
    psc2.Open();
    ASSERT_TRUE(lp.Find("0042", "LG10"));
    lp.LoadFromTable();
    psc2.Close();
    EXPECT_EQ(lp.Licentie(), "42");   // stored and found in the one key form, without its zeros
    EXPECT_EQ(lp.Discipline(), "LG10");
    EXPECT_EQ(lp.Shot(60), p.Shot(60));
    EXPECT_EQ(lp.Shot(1), p.Shot(1));
    EXPECT_EQ(lp.Klasse(), "A");
    EXPECT_EQ(lp.Naam(), "Jansen, Piet");
    EXPECT_EQ(lp.VerNaam(), "De Roos");
    EXPECT_EQ(lp.VerCode(), "   12");   // the club code as the object held it
    EXPECT_EQ(lp.Schoten(), 60);
    EXPECT_TRUE(lp.opTiende());
    EXPECT_DOUBLE_EQ(lp.InvDatum(), 45356.25);

    TKSC k(&ksc2);
    FillKsc(k, "9", "KG");
    k.SetNaam("Piet");
    for (int s = 1; s <= 6; ++s) k.SetSerie(s, 90 + s);
    for (int a = 0; a <= 10; ++a) k.SetAantal(a, a * 2);
    k.SetSchoten(60);
    k.SetopTiende(true);
    Save(k);
    // Reads the columns directly as well. A mistake that mixed up the same two columns in both
    // store and load would cancel out in a round trip, but not here.
    EXPECT_EQ(Rows("KSC2", {"Serie6", "Serie1", "a10", "a0", "Gem."}), QStringList({"96|91|20|0|93.3"}));
    TKSC lk(&ksc2);
    ksc2.Open();
    ASSERT_TRUE(lk.Find("9", "kg"));
    lk.LoadFromTable();
    ksc2.Close();
    EXPECT_EQ(lk.Licentie(), "9");
    EXPECT_EQ(lk.VerCode(), "1234");
    EXPECT_EQ(lk.KorpsNr(), 1);
    EXPECT_DOUBLE_EQ(lk.Gemiddeld(), 93.3);
    EXPECT_DOUBLE_EQ(lk.Totaal(), 280);
    EXPECT_DOUBLE_EQ(lk.Serie(6), 96);
    EXPECT_EQ(lk.Aantal(10), 20);
    EXPECT_EQ(lk.Aantal(1), 2);
    EXPECT_EQ(lk.Schoten(), 60);
    EXPECT_TRUE(lk.opTiende());

    TNVB v(&nvb2);
    v.SetLicentie("5");
    v.SetDiscipline("LG");
    v.SetNummer(7);
    v.SetGemiddeld(9.5);
    v.SetTotaal(95.5);
    v.SetSchoten(10);
    v.SetExtra(true);
    v.SetopTiende(true);
    // Fills the last of the 15 shots and leaves the rest alone, so the load is checked at the
    // upper edge and an unused shot must come back equal to a fresh one.
    v.Shot(15).SetShot(104);
    v.Shot(15).SetXOffset(12);
    v.Shot(15).SetYOffset(-12);
    Save(v);
    TNVB lv(&nvb2);
    nvb2.Open();
    ASSERT_TRUE(lv.Find("5", "LG", 7));
    lv.LoadFromTable();
    nvb2.Close();
    EXPECT_EQ(lv.Licentie(), "5");
    EXPECT_EQ(lv.Nummer(), 7);
    EXPECT_DOUBLE_EQ(lv.Gemiddeld(), 9.5);
    EXPECT_DOUBLE_EQ(lv.Totaal(), 95.5);
    EXPECT_EQ(lv.Schoten(), 10);
    EXPECT_TRUE(lv.Extra());
    EXPECT_TRUE(lv.opTiende());
    EXPECT_EQ(lv.Shot(15), v.Shot(15));
    EXPECT_EQ(lv.Shot(1), TShotItem());
}

TEST_F(ShotsTest, LoadingFromAnEmptyTableChangesNothing) {
    TPSC p(&psc2);
    p.SetLicentie("1");
    p.SetNaam("blijft");
    psc2.Open();
    // The table is open but has no row to read. The load must leave the object as it was instead
    // of filling it with blanks.
    p.LoadFromTable();
    psc2.Close();
    EXPECT_EQ(p.Licentie(), "1");
    EXPECT_EQ(p.Naam(), "blijft");
}

TEST_F(ShotsTest, ClearAndAssign) {
    TPSC p(&psc2);
    // A fresh record starts with class NB and without shots, the same state to which Clear returns
    // it further down.
    EXPECT_EQ(p.Klasse(), "NB");
    EXPECT_TRUE(p.NoData());
    p.SetLicentie("1");
    p.SetDiscipline("LG");
    p.SetInvDatum(100);
    p.SetKlasse("A");
    p.SetNaam("x");
    p.SetVerNaam("x");
    p.SetVerCode("x");
    p.SetSchoten(3);
    p.SetopTiende(true);
    p.Shot(5).SetShot(90);
    p.SetDataExists(true);

    TPSC copy(&psc2);
    copy.Assign(p);
    EXPECT_EQ(copy.Licentie(), "1");
    EXPECT_EQ(copy.Shot(5).Shot(), 90);
    EXPECT_EQ(copy.VerCode(), "x");
    EXPECT_DOUBLE_EQ(copy.InvDatum(), 100);
    EXPECT_FALSE(copy.DataExists());   // a flag of the caller, not part of the card

    p.Clear();
    EXPECT_EQ(p.Klasse(), "NB");
    EXPECT_EQ(p.Naam(), "");
    EXPECT_EQ(p.VerNaam(), "");
    EXPECT_EQ(p.VerCode(), "");
    EXPECT_EQ(p.Schoten(), 0);
    EXPECT_FALSE(p.opTiende());
    EXPECT_EQ(p.Shot(5), TShotItem());
    EXPECT_EQ(p.Licentie(), "1");   // key and store time stay
    EXPECT_EQ(p.Discipline(), "LG");
    EXPECT_DOUBLE_EQ(p.InvDatum(), 100);
    // Shots are numbered from 1, so 0 and 61 are the nearest numbers outside the range and both
    // must throw.
    EXPECT_THROW(p.Shot(0), ERangeError);
    EXPECT_THROW(p.Shot(61), ERangeError);

    TKSC k(&ksc2);
    FillKsc(k, "1", "LG");
    k.SetSerie(2, 50);
    k.SetAantal(10, 4);
    k.SetNaam("n");
    k.SetSchoten(5);
    k.Clear();
    EXPECT_EQ(k.Klasse(), "NB");
    EXPECT_EQ(k.Naam(), "");
    EXPECT_EQ(k.VerCode(), "");
    EXPECT_EQ(k.Schoten(), 0);
    // Empty numbers are -1 and not 0, because a total of zero is a valid result that the store
    // rule keeps. The counts below do start at 0.
    EXPECT_DOUBLE_EQ(k.Gemiddeld(), -1);
    EXPECT_DOUBLE_EQ(k.Totaal(), -1);
    EXPECT_DOUBLE_EQ(k.Serie(2), -1);
    EXPECT_EQ(k.Aantal(10), 0);
    // The series run from 1 to 6 and the counts from 0 to 10, so 7 and 11 are the first numbers
    // too high.
    EXPECT_THROW(k.Serie(7), ERangeError);
    EXPECT_THROW(k.Aantal(11), ERangeError);

    TNVB v(&nvb2);
    v.SetNummer(4);
    v.SetTotaal(9);
    v.SetExtra(true);
    v.Shot(2).SetShot(80);
    TNVB vc(&nvb2);
    vc.Assign(v);
    EXPECT_EQ(vc.Nummer(), 4);
    EXPECT_EQ(vc.Shot(2).Shot(), 80);
    v.Clear();
    EXPECT_EQ(v.Nummer(), 0);
    EXPECT_DOUBLE_EQ(v.Totaal(), -1);
    EXPECT_DOUBLE_EQ(v.Gemiddeld(), -1);
    EXPECT_FALSE(v.Extra());
    EXPECT_EQ(v.Shot(2).Shot(), 80);   // the shots are not touched

    // a source of another class gives only its key
    TPSC other(&psc2);
    other.SetLicentie("2");
    other.SetDiscipline("KG");
    // Licence and discipline are shared by the record classes and are taken over. A PSC card has
    // no number to give, so the 4 copied earlier remains.
    vc.Assign(other);
    EXPECT_EQ(vc.Licentie(), "2");
    EXPECT_EQ(vc.Discipline(), "KG");
    EXPECT_EQ(vc.Nummer(), 4);
}

// ---------------------------------------------------------------- find and delete

TEST_F(ShotsTest, FindAndDeleteLeaveTheTableAsTheyFoundIt) {
    StorePsc("1", "LG", 100, "een");
    StorePsc("2", "LG", 100, "twee");
    TKSC k(&ksc2);
    FillKsc(k, "1", "LG");
    Save(k);
    StoreCard("1", "LG", 1);
    StoreCard("1", "LG", 2);

    // On a closed table Find opens it for the search and closes it again, whether or not a row is
    // found. An open table stays open, with the found row as the current one.
    EXPECT_TRUE(psc->Find("2", "lg"));
    EXPECT_FALSE(psc2.Active());
    EXPECT_FALSE(psc->Find("3", "LG"));
    psc2.Open();
    ASSERT_TRUE(psc->Find("2", "LG"));
    EXPECT_EQ(psc2.FieldByName("Naam").AsString(), "twee");   // current while the caller keeps it open
    EXPECT_TRUE(psc->Delete("1", "LG"));
    EXPECT_TRUE(psc2.Active());
    psc2.Close();
    // The row went with the previous call, so this Delete reports false. It also started from a
    // closed table and must leave it closed.
    EXPECT_FALSE(psc->Delete("1", "LG"));
    EXPECT_FALSE(psc2.Active());
    EXPECT_EQ(Rows("PSC2", {"Naam"}), QStringList({"twee"}));

    EXPECT_TRUE(ksc->Find("1", "LG"));
    EXPECT_TRUE(ksc->Delete("1", "LG"));
    EXPECT_FALSE(ksc->Delete("1", "LG"));
    EXPECT_FALSE(ksc2.Active());

    // The number is part of the key of a card: licence 1 has LG cards, but none with number 3. The
    // delete below removes card 2 and must spare card 1.
    EXPECT_FALSE(nvb->Find("1", "LG", 3));
    EXPECT_TRUE(nvb->Delete("1", "LG", 2));
    EXPECT_FALSE(nvb2.Active());
    EXPECT_EQ(Cards(), QStringList({"       1|LG|1|False"}));
}

// ---------------------------------------------------------------- NVB2 numbering and bulk deletes

TEST_F(ShotsTest, NextNummerFollowsTheRunFromTheLowestCard) {
    struct Other {
        const char* lic;
        const char* disc;
        int nummer;
    };
    // The answer is the first number missing after the lowest card, or 1 without cards. Cards 1,
    // 2, 3 and 5 give 4; cards 2 and 3 also give 4, since a gap before the lowest card is not
    // filled.
    struct Case {
        std::vector<int> mine;
        std::vector<Other> others;
        int expected;
    } cases[] = {
        {{}, {}, 1},
        {{1, 2, 3, 5}, {}, 4},
        {{2, 3}, {}, 4},
        {{1}, {}, 2},
        {{5, 1, 2}, {}, 3},   // stored out of order
        // the next shooter's and the next discipline's cards do not continue the run
        {{1, 2}, {{"124", "LG", 3}, {"123", "LH", 3}, {"123", "KG", 3}}, 3},
        {{}, {{"124", "LG", 1}}, 1},
    };
    for (const Case& c : cases) {
        nvb->CreateTable();
        for (int n : c.mine) StoreCard("123", "LG", n);
        // The foreign cards with number 3 would continue the run 1, 2 if the search walked on past
        // the licence or discipline. The answer must stay 3.
        for (const Other& o : c.others) StoreCard(o.lic, o.disc, o.nummer);
        EXPECT_EQ(nvb->NextNummer("123", "lg"), c.expected) << ::testing::PrintToString(c.mine);
        EXPECT_FALSE(nvb2.Active());
    }
    // on an open table the index the caller chose stays
    nvb->CreateTable();
    StoreCard("123", "LG", 1);
    StoreCard("123", "LG", 2);
    nvb2.Open();
    // Selects no named index on the open table. NextNummer may need another order for its search,
    // but has to put this choice back and leave the table open.
    nvb2.SetIndexName("");
    EXPECT_EQ(nvb->NextNummer("123", "LG"), 3);
    EXPECT_EQ(nvb2.IndexName(), "");
    EXPECT_TRUE(nvb2.Active());
    nvb2.Close();
}

TEST_F(ShotsTest, DeleteNonExtraKeepsTheExtraCardsAndOtherShooters) {
    StoreCard("123", "LG", 1);
    StoreCard("123", "LG", 2);
    StoreCard("123", "LG", 3, 95, true);
    StoreCard("123", "KG", 1);
    StoreCard("124", "LG", 1);
    // a card whose Extra another program left empty counts as a regular card
    db.ExecSQL("INSERT INTO \"NVB2\" (\"LicNr\", \"Discipline\", \"Nummer\", \"Totaal\") VALUES (:l, 'LG', 4, 90)",
               {{"l", TBaseSchutter::KeyForm("123")}});
    // The three deleted cards are 1, 2 and 4. Card 4 has no value in Extra, so a plain comparison
    // with false would not match it in SQL and it needs to be covered separately.
    EXPECT_EQ(nvb->DeleteNonExtra("123", "lg"), 3);
    EXPECT_EQ(Cards(), QStringList({"     123|KG|1|False", "     123|LG|3|True", "     124|LG|1|False"}));
    EXPECT_FALSE(nvb2.Active());

    // Only extra card 3 was left for this shooter and discipline, which DeleteAll does take.
    // Repeating the call finds nothing and returns 0.
    EXPECT_EQ(nvb->DeleteAll("123", "LG"), 1);
    EXPECT_EQ(Cards(), QStringList({"     123|KG|1|False", "     124|LG|1|False"}));
    EXPECT_EQ(nvb->DeleteAll("123", "LG"), 0);

    // an open table follows the deletes and stays open
    nvb2.Open();
    EXPECT_EQ(nvb->DeleteAll("124", "LG"), 1);
    EXPECT_TRUE(nvb2.Active());
    // The KG card of licence 123 is the one left. The count comes from the table that was open
    // during the delete, so it shows that the open table was brought up to date.
    EXPECT_EQ(nvb2.RecordCount(), 1);
    nvb2.Close();
}

TEST_F(ShotsTest, BulkDeletesTakeQuotesInKeysAsPlainText) {
    // the licence and discipline are values, never part of the statement
    StoreCard("O'1", "L'G", 1);
    // An extra card under the same quoted key, so that one call has to match the key and still
    // make the distinction between regular and extra.
    StoreCard("O'1", "L'G", 2, 95, true);
    StoreCard("O", "L", 1);
    StoreCard("1", "L'G", 1);
    EXPECT_EQ(nvb->DeleteNonExtra("O'1", "L'G"), 1);
    // Pasted into the statement, this text would turn the condition into one that holds for other
    // rows too. Bound as a value it is just a licence nobody has, so the result is 0.
    EXPECT_EQ(nvb->DeleteAll("' OR 1=1 --", "L'G"), 0);
    EXPECT_EQ(Cards(), QStringList({"       1|L'G|1|False", "       O|L|1|False", "     O'1|L'G|2|True"}));
    EXPECT_EQ(nvb->NextNummer("O'1", "L'G"), 3);   // the run starts at the lowest card left, 2
}

// ---------------------------------------------------------------- rebuild

TEST_F(ShotsTest, RebuildCopiesTheCardsThatCount) {
    // a PSC2 row as the program writes it: every shot, -10 where there is none
    auto card = [](const char* lic, const char* name, std::map<int, int> shots) {
        // The key is written as given, so callers pass a licence already padded to eight
        // characters. Class, club and store time are left empty.
        QString columns = "LicNr, Discipline, Naam";
        QString values = QString("'%1', 'LG', '%2'").arg(lic, name);
        for (int k = 1; k <= 60; ++k) {
            columns += QString(", S%1").arg(k);
            // The count is checked first because the index operator of a map would add a missing
            // shot with value 0, and 0 is a real shot.
            values += QString(", %1").arg(shots.count(k) ? shots[k] : -10);
        }
        return "INSERT INTO PSC2 (" + columns + ") VALUES (" + values + ")";
    };
    // The record is held through its base class, so one loop runs the rebuild of three different
    // classes, each applying its own store rule to the old rows.
    struct Case {
        TBaseSchutter* rec;
        QString table;
        QString subject;
        QStringList inserts;   // rows of the old table, written past the store rule
        QStringList fields;
        QStringList expected;
    } cases[] = {
        {psc.get(),
         "PSC2",
         "Persoonlijke schot gegevens",
         {card("       1", "een", {{1, 100}}), card("       2", "leeg", {{1, -1}}), card("       3", "nul", {{1, 0}}),
          card("       4", "tweede", {{1, -1}, {2, 90}})},
         {"LicNr", "Naam"},
         {"       1|een", "       3|nul", "       4|tweede"}},
        {ksc.get(),
         "KSC2",
         "korps gegevens",
         {"INSERT INTO KSC2 (VerCode, Discipline, Klasse, KorpsNr, \"Gem.\", LicNr, Totaal) "
          "VALUES ('12', 'LG', 'A', 1, 90, '       1', 270)",
          "INSERT INTO KSC2 (VerCode, Discipline, Klasse, KorpsNr, \"Gem.\", LicNr, Totaal) "
          "VALUES ('12', 'LG', 'NB', 1, 90, '       2', 270)",
          "INSERT INTO KSC2 (VerCode, Discipline, Klasse, KorpsNr, \"Gem.\", LicNr, Totaal) "
          "VALUES ('12', 'LG', 'A', 0, 90, '       3', 270)",
          "INSERT INTO KSC2 (VerCode, Discipline, Klasse, KorpsNr, \"Gem.\", LicNr, Totaal) "
          "VALUES ('12', 'LG', 'A', 2, 80, '       4', 240)"},
         {"LicNr", "KorpsNr", "Gem."},
         {"       1|1|90", "       4|2|80"}},
        {nvb.get(),
         "NVB2",
         "vaste baan resultaten",
         {"INSERT INTO NVB2 (LicNr, Discipline, \"Gem.\", Nummer, Totaal, Extra) VALUES ('       1', 'LG', 0, 1, 95, 0)",
          "INSERT INTO NVB2 (LicNr, Discipline, \"Gem.\", Nummer, Totaal, Extra) VALUES ('       1', 'LG', 0, 2, -1, 0)",
          "INSERT INTO NVB2 (LicNr, Discipline, \"Gem.\", Nummer, Totaal, Extra) VALUES ('       1', 'LG', 0, 3, 0, 1)"},
         {"LicNr", "Nummer", "Extra"},
         {"       1|1|False", "       1|3|True"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // Direct inserts are needed to get rows that do not count into the table, because Save
        // would refuse or delete them. The rebuild then has to filter them out: PSC2 loses card 2,
        // KSC2 members 2 and 3, NVB2 card 2.
        for (const QString& sql : c.inserts) db.ExecSQL(sql);
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_TRUE(c.rec->RebuildTable(true));
        // Stops the test here if no question was shown, since the lines below read the first
        // message.
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].caption, " LET OP ");
        EXPECT_EQ(dialogs.Messages()[0].text, " Let op !!!!!!\r\n\r\n Weet U zeker dat de " + c.subject +
                                                  " opnieuw\r\n opgezet moeten worden ?");
        EXPECT_EQ(Rows(c.table, c.fields), c.expected);
        // The rebuild works with a temporary table named after the real one. It must be gone
        // afterwards, and the table itself closed.
        EXPECT_FALSE(db.TableExists("tmp" + c.table));
        EXPECT_FALSE(c.rec->Table()->Active());
    }
}

TEST_F(ShotsTest, RebuildStoppedWithEscapePutsTheOldCardsBackWhole) {
    for (int i = 1; i <= 4; ++i) StorePsc(QString::number(i), "LG", 100 - i);
    // The store time is included, so cards that were stored anew with a fresh stamp, instead of
    // being put back as they were, would not match.
    const QStringList before = Rows("PSC2", {"LicNr", "S1", "InvDatum"});
    int probes = 0;
    // Answers false twice and true from the third call on, so the rebuild gets under way before it
    // is told to stop.
    SetEscapeProbeForTests([&] { return ++probes > 2; });
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    // Checks the table at the moment the warning is on screen. The old cards must be back and the
    // temporary table gone before the user is told, not only after the message is closed.
    dialogs.SetOnMessage([&](const MessageRequest& m) {
        if (m.text == "Het proces is onderbroken !") {
            EXPECT_EQ(Rows("PSC2", {"LicNr", "S1", "InvDatum"}), before);
            EXPECT_FALSE(db.TableExists("tmpPSC2"));
        }
    });
    // An interrupted rebuild still returns true, so a caller cannot tell from the result that it
    // was stopped. The warning is what reports it.
    EXPECT_TRUE(psc->RebuildTable(false));
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[1].caption, "Waarschuwing !");
    EXPECT_EQ(dialogs.Messages()[1].icon, MsgIcon::Warning);
    EXPECT_EQ(Rows("PSC2", {"LicNr", "S1", "InvDatum"}), before);
}

TEST_F(ShotsTest, RebuildOfAnOldTableThatLacksAColumnFailsAndKeepsIt) {
    // an old KSC2 without the counts of shot values: its rows cannot be read
    TFieldDefs defs;
    // Besides the counts, this layout also lacks Naam, the series, Schoten and opTiende, and its
    // primary index is on licence and discipline alone.
    defs.Add("VerCode", TFieldType::ftString, 8);
    defs.Add("Discipline", TFieldType::ftString, 6);
    defs.Add("Klasse", TFieldType::ftString, 4);
    defs.Add("KorpsNr", TFieldType::ftInteger);
    defs.Add("Gem.", TFieldType::ftFloat);
    defs.Add("LicNr", TFieldType::ftString, 8);
    defs.Add("Totaal", TFieldType::ftFloat);
    TIndexDefs ix;
    ix.Add("PrimaryIndex", "LicNr;Discipline", ixPrimary);
    // Replaces the KSC2 that SetUp made with the current layout. The insert below names no
    // columns, so its values follow the order of the definitions above.
    db.CreateTable("KSC2", defs, ix);
    db.ExecSQL("INSERT INTO KSC2 VALUES ('12', 'LG', 'A', 1, 90, '       1', 270)");

    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    // The error reaches the caller instead of ending in a message. By then the rebuild must have
    // undone its work, which the checks below confirm: old columns, old row, no temporary table
    // and no open transaction.
    EXPECT_THROW(ksc->RebuildTable(true), EDatabaseError);
    EXPECT_EQ(db.ReadFieldDefs("KSC2").Names(), defs.Names());
    EXPECT_EQ(Rows("KSC2", {"LicNr", "Totaal"}), QStringList({"       1|270"}));
    EXPECT_FALSE(db.TableExists("tmpKSC2"));
    EXPECT_FALSE(db.InTransaction());
}

} // namespace
