// The year results record: its years, the table layout, the store rule,
// Find and Delete on the stored key, tables with fewer or more year columns
// than the object, and the rebuild. (Editing through the dialog is tested
// with the dialog.)
#include "core/store/unit_JRes.h"

#include "platform/rtl/DateTime.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using Years = std::map<int, std::pair<double, int>>;   // year -> score, shots

const rtl::TDateTime kMarch2026 = rtl::EncodeDate(2026, 3, 14) + 0.5;

class JResTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.File("Data"));
        db.SetDirectory(dir.File("Data"));
        db.Open();
        table.SetDatabase(&db);
        table.SetTableName("JRES2");
        SetProcessMessagesForTests([] {});
    }
    void TearDown() override { SetProcessMessagesForTests({}); }

    // JRES2 with year columns up to lastYear, as an older program made it.
    void MakeTableUpTo(int lastYear) {
        TFieldDefs fields;
        TIndexDefs indexes;
        TJRes::DefineLayout(fields, indexes, lastYear);
        db.CreateTable("JRES2", fields, indexes);
    }
    void Store(const QString& lic, const QString& disc, const Years& years, const QString& naam = "Naam",
               rtl::TDateTime invDatum = rtl::EncodeDate(2020, 4, 1), const QString& oldLic = {},
               const QString& oldDisc = {}) {
        TJRes r(&table);
        r.SetLicentie(lic);
        r.SetDiscipline(disc);
        r.SetNaam(naam);
        r.SetInvDatum(invDatum);
        for (const auto& [year, result] : years) {
            r.Jaar(year).SetScore(result.first);
            r.Jaar(year).SetSchoten(result.second);
        }
        r.SaveToTable(oldLic, oldDisc, false);
    }
    // The stored row of a key as the record reads it; false when there is none.
    bool Load(TJRes& r, const QString& lic, const QString& disc) {
        table.Open();
        const bool found = r.Find(lic, disc);
        if (found) r.LoadFromTable();
        table.Close();
        return found;
    }
    // A column of the row stored under the key form, as the table holds it
    // ("<null>" for an empty column).
    QString Raw(const QString& licKey, const QString& field) {
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName("JRES2");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("LicNr").AsString() == licKey)
                return t.FieldByName(field).IsNull() ? QStringLiteral("<null>") : t.FieldByName(field).AsString();
        return QStringLiteral("<no row>");
    }
    // "LicNr|Discipline|Naam" of every row.
    QStringList Rows() {
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName("JRES2");
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("LicNr").AsString() + "|" + t.FieldByName("Discipline").AsString() + "|" +
                       t.FieldByName("Naam").AsString();
        return out;
    }

    FakeClock clock{1000000, kMarch2026};
    TempDir dir;
    TDatabase db;
    TTable table;
};

TEST_F(JResTest, TheObjectHoldsEveryYearUpToThisYearAndNoOther) {
    TJRes r(&table);
    EXPECT_EQ(r.LastYear(), 2026);
    for (int y : {1994, 2025, 2026}) {
        EXPECT_TRUE(r.HasJaar(y)) << y;
        EXPECT_DOUBLE_EQ(r.Jaar(y).Score(), -10) << y;
        EXPECT_EQ(r.Jaar(y).Schoten(), 0) << y;
        EXPECT_FALSE(r.Jaar(y).HasResult()) << y;
    }
    // a year outside the range has no place: its item reads as no result,
    // and writing it reaches no year of the object
    r.Jaar(1994).SetScore(95);
    for (int y : {1993, 2027, 2030}) {
        EXPECT_FALSE(r.HasJaar(y)) << y;
        r.Jaar(y).SetScore(300);
        r.Jaar(y).SetSchoten(30);
        EXPECT_DOUBLE_EQ(r.Jaar(y).Score(), -10) << y;
        EXPECT_EQ(r.Jaar(y).Schoten(), 0) << y;
        EXPECT_NE(&r.Jaar(y), &r.Jaar(1994)) << y;
    }
    EXPECT_DOUBLE_EQ(r.Jaar(1994).Score(), 95);
    EXPECT_DOUBLE_EQ(r.Jaar(2026).Score(), -10);

    // a later year makes a longer object; the table never reaches less than 2025
    clock.SetNow(rtl::EncodeDate(2029, 1, 1));
    EXPECT_EQ(TJRes(&table).LastYear(), 2029);
    clock.SetNow(rtl::EncodeDate(2024, 12, 31));
    EXPECT_EQ(TJRes(&table).LastYear(), 2025);
    EXPECT_EQ(TJRes::CurrentLastYear(), 2025);
}

TEST_F(JResTest, ClearAndAssign) {
    TJRes a(&table);
    a.SetLicentie("123");
    a.SetDiscipline("lg");
    a.SetNaam("Jan");
    a.SetInvDatum(rtl::EncodeDate(2021, 5, 6));
    a.Jaar(1994).SetScore(95);
    a.Jaar(1994).SetSchoten(40);
    a.Jaar(2026).SetScore(101.5);
    a.Jaar(2026).SetSchoten(60);

    TJRes b(&table);
    b.Assign(a);
    EXPECT_EQ(b.Licentie(), "123");
    EXPECT_EQ(b.Discipline(), "LG");
    EXPECT_EQ(b.Naam(), "Jan");
    EXPECT_DOUBLE_EQ(b.InvDatum(), rtl::EncodeDate(2021, 5, 6));
    EXPECT_DOUBLE_EQ(b.Jaar(1994).Score(), 95);
    EXPECT_EQ(b.Jaar(1994).Schoten(), 40);
    EXPECT_DOUBLE_EQ(b.Jaar(2026).Score(), 101.5);
    EXPECT_EQ(b.Jaar(2026).Schoten(), 60);

    // Clear keeps the name and the date
    a.Clear();
    EXPECT_EQ(a.Licentie(), "");
    EXPECT_EQ(a.Discipline(), "");
    EXPECT_EQ(a.Naam(), "Jan");
    EXPECT_DOUBLE_EQ(a.InvDatum(), rtl::EncodeDate(2021, 5, 6));
    EXPECT_DOUBLE_EQ(a.Jaar(1994).Score(), -10);
    EXPECT_EQ(a.Jaar(2026).Schoten(), 0);

    TBaseSchutter other;
    EXPECT_THROW(a.Assign(other), EConvertError);
}

TEST_F(JResTest, CreateTableMakesAPairOfColumnsForEveryYear) {
    TJRes(&table).CreateTable();
    QStringList expected{"LicNr", "Discipline", "Naam"};
    for (int y = 1994; y <= 2026; ++y) expected << QString("Res%1").arg(y) << QString("S%1").arg(y);
    expected << "InvDatum";
    const TFieldDefs fields = db.ReadFieldDefs("JRES2");
    EXPECT_EQ(fields.Names(), expected);
    EXPECT_EQ(fields.Find("LicNr")->Size, 8);
    EXPECT_EQ(fields.Find("Discipline")->Size, 6);
    EXPECT_EQ(fields.Find("Naam")->Size, 30);
    EXPECT_EQ(fields.Find("Res2026")->DataType, TFieldType::ftFloat);
    EXPECT_EQ(fields.Find("S2026")->DataType, TFieldType::ftInteger);
    EXPECT_EQ(fields.Find("InvDatum")->DataType, TFieldType::ftDateTime);
    const TIndexDefs indexes = db.ReadIndexDefs("JRES2");
    ASSERT_NE(indexes.Primary(), nullptr);
    EXPECT_EQ(indexes.Primary()->FieldList(), QStringList({"LicNr", "Discipline"}));
}

TEST_F(JResTest, StoreRule) {
    TJRes(&table).CreateTable();
    // a record without any result is written all the same, the key in stored form
    Store("123", "lg", {});
    EXPECT_EQ(Rows(), QStringList({"     123|LG|Naam"}));

    // InvDatum: now when asked, else the object's own
    {
        TJRes r(&table);
        ASSERT_TRUE(Load(r, "123", "LG"));
        r.Jaar(2000).SetScore(99);
        r.Jaar(2000).SetSchoten(10);
        r.SaveToTable({}, {}, true);
        EXPECT_DOUBLE_EQ(r.InvDatum(), kMarch2026);
        TJRes s(&table);
        ASSERT_TRUE(Load(s, "123", "LG"));
        EXPECT_DOUBLE_EQ(s.InvDatum(), kMarch2026);
        EXPECT_DOUBLE_EQ(s.Jaar(2000).Score(), 99);
        s.SetInvDatum(rtl::EncodeDate(2019, 1, 2));
        s.SaveToTable({}, {});   // the short form keeps the object's date
        TJRes t(&table);
        ASSERT_TRUE(Load(t, "123", "LG"));
        EXPECT_DOUBLE_EQ(t.InvDatum(), rtl::EncodeDate(2019, 1, 2));
    }
    EXPECT_FALSE(table.Active()) << "a closed table is closed again";

    // a new key with the old one given: the old row takes the new key and
    // replaces the row that had it
    Store("456", "LG", {{1994, {80, 20}}}, "Weg");
    Store("456", "LG", {{1995, {90, 30}}}, "Verhuisd", rtl::EncodeDate(2020, 4, 1), "123", "lg");
    EXPECT_EQ(Rows(), QStringList({"     456|LG|Verhuisd"}));
    TJRes r(&table);
    ASSERT_TRUE(Load(r, "456", "LG"));
    EXPECT_DOUBLE_EQ(r.Jaar(1995).Score(), 90);
    EXPECT_FALSE(r.Jaar(1994).HasResult());
    EXPECT_FALSE(r.Jaar(2000).HasResult());
}

TEST_F(JResTest, FindAndDeleteUseTheStoredKey) {
    TJRes(&table).CreateTable();
    Store("123", "LG", {{1994, {95, 40}}}, "Een");
    Store("123", "KG", {}, "Twee");
    Store("abc", "LG", {}, "Drie");

    TJRes r(&table);
    EXPECT_TRUE(r.Find("123", "lg"));
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(r.Find("12", "LG"));
    EXPECT_FALSE(r.Find("123", "SP"));

    table.Open();
    ASSERT_TRUE(r.Find("0123", "lg")) << "leading zeros are no part of the key";
    EXPECT_TRUE(table.Active()) << "an open table stays open, on the found row";
    r.LoadFromTable();
    EXPECT_EQ(r.Licentie(), "123");
    EXPECT_EQ(r.Naam(), "Een");
    EXPECT_DOUBLE_EQ(r.Jaar(1994).Score(), 95);
    ASSERT_TRUE(r.Find(" ABC ", "LG")) << "nor case, nor blanks around it";
    r.LoadFromTable();
    EXPECT_EQ(r.Licentie(), "ABC");
    EXPECT_EQ(r.Naam(), "Drie");
    table.Close();

    r.Delete("00123", "lg");
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(Rows(), QStringList({"     123|KG|Twee", "     ABC|LG|Drie"}));
    r.Delete("999", "LG");   // nothing there: nothing happens
    table.Open();
    r.Delete("abc", "LG");
    EXPECT_TRUE(table.Active());
    table.Close();
    EXPECT_EQ(Rows(), QStringList({"     123|KG|Twee"}));
}

TEST_F(JResTest, AnOlderTableReadsMissingYearsAsNoResultAndNeverShiftsAYear) {
    MakeTableUpTo(2020);
    Store("7", "LG", {{2019, {95, 40}}, {2021, {96, 40}}, {2026, {97, 40}}});
    EXPECT_EQ(Raw("       7", "Res2019"), "95");
    EXPECT_EQ(Raw("       7", "Res2020"), "-10") << "2020 keeps its own no-result";
    EXPECT_FALSE(db.FieldExists("JRES2", "Res2021"));

    TJRes r(&table);
    ASSERT_TRUE(Load(r, "7", "LG"));
    EXPECT_DOUBLE_EQ(r.Jaar(2019).Score(), 95);
    for (int y = 2020; y <= 2026; ++y) EXPECT_FALSE(r.Jaar(y).HasResult()) << y;

    // the upgrade adds the columns of later years: empty in the old rows
    db.AddColumn("JRES2", TFieldDef("Res2021", TFieldType::ftFloat));
    db.AddColumn("JRES2", TFieldDef("S2021", TFieldType::ftInteger));
    TJRes u(&table);
    ASSERT_TRUE(Load(u, "7", "LG"));
    EXPECT_FALSE(u.Jaar(2021).HasResult());
    EXPECT_EQ(u.Jaar(2021).Schoten(), 0);
    u.Jaar(2021).SetScore(88);
    u.Jaar(2021).SetSchoten(20);
    table.Open();
    u.SaveToTable({}, {}, false);
    table.Close();
    EXPECT_EQ(Raw("       7", "Res2021"), "88");
    EXPECT_EQ(Raw("       7", "Res2020"), "-10");
    EXPECT_EQ(Raw("       7", "Res2019"), "95");
}

TEST_F(JResTest, AnObjectOfAnEarlierYearLeavesTheLaterColumnsAlone) {
    // a table made in 2028 (by a program running then), read by one running in 2026
    clock.SetNow(rtl::EncodeDate(2028, 2, 1));
    TJRes(&table).CreateTable();
    Store("7", "LG", {{2027, {300, 30}}, {2028, {310, 30}}, {1994, {90, 10}}});
    clock.SetNow(kMarch2026);
    TJRes r(&table);
    ASSERT_EQ(r.LastYear(), 2026);
    ASSERT_TRUE(Load(r, "7", "LG"));
    EXPECT_DOUBLE_EQ(r.Jaar(1994).Score(), 90);
    r.Jaar(1994).SetScore(91);
    table.Open();
    r.SaveToTable({}, {}, true);
    table.Close();
    EXPECT_EQ(Raw("       7", "Res1994"), "91");
    EXPECT_EQ(Raw("       7", "Res2027"), "300");
    EXPECT_EQ(Raw("       7", "Res2028"), "310");

    // a new row written by it leaves those years empty: no result
    Store("8", "LG", {{2026, {100, 10}}});
    clock.SetNow(rtl::EncodeDate(2028, 2, 1));
    TJRes later(&table);
    ASSERT_TRUE(Load(later, "8", "LG"));
    EXPECT_DOUBLE_EQ(later.Jaar(2026).Score(), 100);
    EXPECT_FALSE(later.Jaar(2027).HasResult());
    EXPECT_FALSE(later.Jaar(2028).HasResult());
}

TEST_F(JResTest, RebuildAsksAndCopiesEveryRowIntoTheCurrentLayout) {
    MakeTableUpTo(2025);   // rebuilt into the layout of this year
    Store("1", "LG", {{1994, {95, 40}}, {2025, {99.5, 40}}}, "Een", rtl::EncodeDate(2021, 1, 2));
    Store("2", "KG", {{2010, {180, 20}}}, "Twee", rtl::EncodeDate(2022, 3, 4));

    // No: nothing changes
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::No);
        EXPECT_TRUE(TJRes(&table).RebuildTable(true));
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& q = dialogs.Messages()[0];
        EXPECT_EQ(q.caption, " LET OP ");
        EXPECT_EQ(q.text, " Let op !!!!!!\r\n\r\n Weet U zeker dat Jaar Resultaten opnieuw\r\n opgezet moeten worden ?");
        EXPECT_EQ(q.icon, MsgIcon::Warning);
        EXPECT_EQ(q.buttons, mbYesNo);
        EXPECT_EQ(q.defaultButton, mbNo);
    }
    EXPECT_FALSE(db.FieldExists("JRES2", "Res2026"));

    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(TJRes(&table).RebuildTable(false));
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(db.FieldExists("JRES2", "Res2026"));
    EXPECT_FALSE(db.TableExists("tmpJRES2"));
    EXPECT_EQ(Rows().size(), 2);

    TJRes r(&table);
    ASSERT_TRUE(Load(r, "1", "LG"));
    EXPECT_EQ(r.Naam(), "Een");
    EXPECT_DOUBLE_EQ(r.InvDatum(), rtl::EncodeDate(2021, 1, 2)) << "the stored date stays";
    EXPECT_DOUBLE_EQ(r.Jaar(1994).Score(), 95);
    EXPECT_DOUBLE_EQ(r.Jaar(2025).Score(), 99.5);
    EXPECT_FALSE(r.Jaar(2026).HasResult());
    ASSERT_TRUE(Load(r, "2", "KG"));
    EXPECT_DOUBLE_EQ(r.InvDatum(), rtl::EncodeDate(2022, 3, 4));
    EXPECT_DOUBLE_EQ(r.Jaar(2010).Score(), 180);
    EXPECT_EQ(r.Jaar(2010).Schoten(), 20);
}

} // namespace
