// The key/value tables LigaControl and FinalControl and the finals table
// Finale: creating them (with and without Force), reading and writing
// settings with trimmed sections and keys, datasets that are no table, and
// the data module making the three tables of a new match.
#include "core/store/unit_LigaControl.h"

#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/store/unitdm_basis.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One string per field, such as "Section VARCHAR(30) required", turns a table layout into a list
// that EXPECT_EQ compares in order and prints readably on failure.
QStringList Describe(const TFieldDefs& defs) {
    QStringList out;
    for (const TFieldDef& d : defs)
        out << QStringLiteral("%1 %2%3").arg(d.Name, d.DeclaredType(), d.Required ? QStringLiteral(" required") : QString());
    return out;
}

// The quotes around the name make an unnamed index visible: a primary key without a name over two
// fields reads "'' on Section;Key primary".
QStringList Describe(const TIndexDefs& defs) {
    QStringList out;
    for (const TIndexDef& d : defs)
        out << QStringLiteral("'%1' on %2%3").arg(d.Name, d.Fields, d.IsPrimary() ? QStringLiteral(" primary") : QString());
    return out;
}

// LigaControl and FinalControl must both have this layout, column order included. Value may be
// NULL; the two key columns may not.
const QStringList kKeyValueLayout{"Section VARCHAR(30) required", "Key VARCHAR(30) required", "Value VARCHAR(100)"};

// The expected columns of Finale: five leading ones, then three per shot, interleaved as S1, X1,
// Y1, S2 and so on. That makes 5 + 15 * 3 = 50, the count FinaleHasOneRowPerLane checks again as 5
// + 45.
QStringList FinaleLayout() {
    QStringList out{"Discipline VARCHAR(6) required", "Klasse VARCHAR(8) required", "Baan INTEGER required",
                    "License VARCHAR(8)", "PreTotal FLOAT"};
    for (int n = 1; n <= 15; ++n)
        out << QStringLiteral("S%1 INTEGER").arg(n) << QStringLiteral("X%1 INTEGER").arg(n)
            << QStringLiteral("Y%1 INTEGER").arg(n);
    return out;
}

// The members are destroyed in reverse order of declaration: liga goes before the table it points
// to, the tables before the database, and the folder last. Keep that order when adding members.
class LigaControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        table.SetDatabase(&db);
        // Nothing in the fixture gives the table a name. The class does that itself, which
        // CreatesTheKeyValueTable checks through TableName().
        liga = std::make_unique<TLigaControl>(&table);
        liga->CreateTable(false);
    }

    // "Section|Key|Value" of every row, in key order.
    QStringList Rows(const QString& name = QStringLiteral("LigaControl")) {
        // A table object of its own does the reading, so Rows() neither opens, closes nor moves
        // the fixture's table, whose open state some tests check.
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(name);
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("Section").AsString() + "|" + t.FieldByName("Key").AsString() + "|" +
                       t.FieldByName("Value").AsString();
        return out;
    }

    TempDir dir;
    TDatabase db;
    TTable table;
    std::unique_ptr<TLigaControl> liga;
};

TEST_F(LigaControlTest, CreatesTheKeyValueTable) {
    EXPECT_EQ(table.TableName(), "LigaControl");
    EXPECT_EQ(Describe(db.ReadFieldDefs("LigaControl")), kKeyValueLayout);
    EXPECT_EQ(Describe(db.ReadIndexDefs("LigaControl")), QStringList({"'' on Section;Key primary"}));
    EXPECT_EQ(table.TableLevel(), 0);   // the engine's default level
}

TEST_F(LigaControlTest, CreateTableWithoutForceKeepsTheRows) {
    liga->WriteString("Options", "Kleur", "rood");
    // A second object over the same table starts without knowledge of the first, so what it keeps
    // or drops depends on the stored table alone. With false the existing row stays, with true the
    // table is made anew and is empty.
    TLigaControl again(&table);
    again.CreateTable(false);
    EXPECT_EQ(Rows(), QStringList({"Options|Kleur|rood"}));
    again.CreateTable(true);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Describe(db.ReadFieldDefs("LigaControl")), kKeyValueLayout);
}

TEST_F(LigaControlTest, ReadIntegerGivesTheDefaultOrTheStoredNumber) {
    EXPECT_EQ(liga->ReadInteger("Options", "Aantal", 7), 7);   // empty table
    liga->WriteString("Options", "Aantal", "12");
    liga->WriteInteger("Options", "Negatief", -3);
    // A text that is no number. ReadInteger must not treat it as a missing setting.
    liga->WriteString("Options", "Tekst", "twaalf");
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"Aantal", 12}, {"Negatief", -3}, {"Ontbreekt", 5}};
    for (const Case& c : cases) EXPECT_EQ(liga->ReadInteger("Options", c.key, 5), c.expected) << c.key;
    EXPECT_EQ(liga->ReadInteger("Andere", "Aantal", 5), 5);   // the section is part of the key
    // The default stands in for a missing row only. A row that holds "twaalf" raises the
    // conversion error instead of quietly giving 5.
    EXPECT_THROW(liga->ReadInteger("Options", "Tekst", 5), EConvertError);
    // The list holds just the three written keys: asking for "Ontbreekt" or for section "Andere"
    // stores no default, and the failed conversion changes nothing.
    EXPECT_EQ(Rows(), QStringList({"Options|Aantal|12", "Options|Negatief|-3", "Options|Tekst|twaalf"}));
}

TEST_F(LigaControlTest, SectionAndKeyAreStoredTrimmed) {
    // Blanks go from both ends of section and key before storing, so " Options " and "Options" are
    // one section, and the reads below find the row in either spelling.
    liga->WriteString(" Options ", "  Kleur ", "rood");
    EXPECT_EQ(Rows(), QStringList({"Options|Kleur|rood"}));
    EXPECT_EQ(liga->ReadString("Options", "Kleur", "geen"), "rood");
    EXPECT_EQ(liga->ReadString(" Options", "Kleur  ", "geen"), "rood");
    // written again: the value is overwritten in place
    liga->WriteString("Options", "Kleur", " blauw ");
    // The value is treated differently from the key: " blauw " keeps its leading blank and loses
    // the trailing one. There is still one row, so the second write did not add a second "Kleur".
    EXPECT_EQ(Rows(), QStringList({"Options|Kleur| blauw"}));
}

TEST_F(LigaControlTest, LocateCopiesTheRowOrClears) {
    liga->WriteString("Options", "Kleur", "rood");
    EXPECT_TRUE(liga->Locate(" Options ", "Kleur"));
    EXPECT_EQ(liga->Section(), "Options");
    EXPECT_EQ(liga->Key(), "Kleur");
    EXPECT_EQ(liga->Value(), "rood");
    EXPECT_FALSE(table.Active());   // closed again

    // From here on the caller has the table open. Locate and Store then have to work on it without
    // closing it, while a table found closed is closed again, as checked above.
    table.Open();
    EXPECT_FALSE(liga->Locate("Options", "Vorm"));
    // Joining the three texts checks in one go that a failed search leaves nothing of the row
    // found before, "Options", "Kleur" and "rood".
    EXPECT_EQ(liga->Section() + liga->Key() + liga->Value(), "");
    EXPECT_TRUE(table.Active());   // the caller's open table stays open
    liga->SetAsInteger(42);
    // Store writes the value the object holds, here 42 from SetAsInteger, under the key passed to
    // it. The failed Locate before it does not matter, since the row is made when it is missing.
    liga->Store("Options", "Vorm");
    EXPECT_TRUE(table.Active());
    table.Close();
    // The object keeps its value after the table is closed; the next line reads the same number
    // back from the stored row.
    EXPECT_EQ(liga->GetAsInteger(), 42);
    EXPECT_EQ(liga->ReadInteger("Options", "Vorm", 0), 42);
}

TEST_F(LigaControlTest, TextsAreValuesNotStatements) {
    // quotes and words of SQL are plain text in every part of the key
    const QString section = "A'B\"C";
    const QString key = "Key";
    const QString value = "x' OR '1'='1";
    liga->WriteString(section, key, value);
    // This row uses the column names themselves as section, key and value. It would be mixed up
    // with columns if the texts were pasted into a statement unquoted.
    liga->WriteString("Value", "Section", "Key");
    EXPECT_EQ(liga->ReadString(section, key, "geen"), value);
    EXPECT_EQ(liga->ReadString("Value", "Section", "geen"), "Key");
    // The part of the section before its double quote is a different section, so the default comes
    // back.
    EXPECT_EQ(liga->ReadString("A'B", key, "geen"), "geen");
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(LigaControlTest, ADatasetThatIsNoTableDoesNothing) {
    TQuery query;
    // A query is a dataset too, but it has no table to search, edit or create. The control classes
    // then answer with defaults and skip writing, without raising an error.
    query.SetDatabase(&db);
    query.SetSQL(QStringList{"SELECT * FROM LigaControl"});
    TLigaControl onQuery(&query);
    EXPECT_FALSE(onQuery.Locate("Options", "Kleur"));
    EXPECT_EQ(onQuery.ReadString("Options", "Kleur", "standaard"), "standaard");
    EXPECT_EQ(onQuery.ReadInteger("Options", "Kleur", 3), 3);
    onQuery.WriteString("Options", "Kleur", "rood");
    onQuery.CreateTable(true);
    // The check runs on the fixture's real LigaControl table: neither the write nor the forced
    // creation through the query reached it.
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Describe(db.ReadFieldDefs("LigaControl")), kKeyValueLayout);

    TFinalControl finalOnQuery(&query);
    finalOnQuery.CreateTable(true);
    TZQFinale finaleOnQuery(&query);
    finaleOnQuery.CreateTable(true);
    EXPECT_FALSE(db.TableExists("FinalControl"));
    EXPECT_FALSE(db.TableExists("Finale"));
}

TEST_F(LigaControlTest, FinalControlHasTheKeyValueLayout) {
    TTable t;
    t.SetDatabase(&db);
    TFinalControl fc(&t);
    EXPECT_EQ(fc.DataSource(), &t);
    fc.CreateTable(false);
    EXPECT_EQ(t.TableName(), "FinalControl");
    EXPECT_EQ(Describe(db.ReadFieldDefs("FinalControl")), kKeyValueLayout);
    EXPECT_EQ(Describe(db.ReadIndexDefs("FinalControl")), QStringList({"'' on Section;Key primary"}));

    // The row is put in with plain SQL, so that what follows tests CreateTable alone: false must
    // keep the row, true must drop it.
    db.ExecSQL("INSERT INTO \"FinalControl\" (\"Section\", \"Key\", \"Value\") VALUES ('Scherm', 'Toon', '1')");
    fc.CreateTable(false);
    EXPECT_EQ(Rows("FinalControl"), QStringList({"Scherm|Toon|1"}));
    fc.CreateTable(true);
    EXPECT_TRUE(Rows("FinalControl").isEmpty());
}

TEST_F(LigaControlTest, FinaleHasOneRowPerLane) {
    TTable t;
    t.SetDatabase(&db);
    TZQFinale finale(&t);
    finale.CreateTable(false);
    EXPECT_EQ(t.TableName(), "Finale");
    EXPECT_EQ(Describe(db.ReadFieldDefs("Finale")), FinaleLayout());
    EXPECT_EQ(Describe(db.ReadIndexDefs("Finale")), QStringList({"'' on Discipline;Klasse;Baan primary"}));

    // Naming just the three key columns is enough, because the other 47 are not required.
    db.ExecSQL("INSERT INTO \"Finale\" (\"Discipline\", \"Klasse\", \"Baan\") VALUES ('LG', 'A', 1)");
    EXPECT_THROW(db.ExecSQL("INSERT INTO \"Finale\" (\"Discipline\", \"Klasse\", \"Baan\") VALUES ('LG', 'A', 1)"),
                 EDatabaseError);
    finale.CreateTable(false);
    EXPECT_EQ(db.ReadFieldDefs("Finale").Count(), 5 + 45);
    t.Open();
    // One row shows two things: the refused duplicate left nothing behind, and CreateTable(false)
    // kept the lane that was there.
    EXPECT_EQ(t.RecordCount(), 1);
    t.Close();
    finale.CreateTable(true);
    t.Open();
    EXPECT_EQ(t.RecordCount(), 0);
    t.Close();

    // fifteen shots, each starting without value and position
    EXPECT_EQ(finale.Shot(1), TShotItem());
    EXPECT_EQ(finale.Shot(15).Shot(), TShotItem::NoShot);
    // Shots count from 1 to 15, so 0 and 16 are the nearest numbers outside the range, and both
    // raise a range error rather than giving an empty shot.
    EXPECT_THROW(finale.Shot(0), ERangeError);
    EXPECT_THROW(finale.Shot(16), ERangeError);
}

// A new match: the data module makes the three tables through these classes,
// and the classes fall back to its tables when given none.
class LigaControlModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is redirected into the test folder before the data module is created,
        // and TearDown undoes this in the opposite order, after the module is gone.
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        QDir().mkpath(dir.File("match/Data"));
        TdmBasis::CreateGlobalDmBasis();
        dmBasis->SetDataDirectory(QDir(dir.File("match/Data")).absolutePath());
    }
    void TearDown() override {
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
    }
    TempDir dir;
    TempRegistry registry;
};

TEST_F(LigaControlModuleTest, TheModuleMakesTheTablesOfANewMatch) {
    // An ASSERT, because the rest of the test reads tables that exist only when this succeeded.
    ASSERT_TRUE(dmBasis->CreateMissingTables());
    TDatabase& db = *dmBasis->Database1;
    EXPECT_EQ(Describe(db.ReadFieldDefs("LigaControl")), kKeyValueLayout);
    EXPECT_EQ(Describe(db.ReadFieldDefs("FinalControl")), kKeyValueLayout);
    EXPECT_EQ(Describe(db.ReadFieldDefs("Finale")), FinaleLayout());
    // the finalists' pictures have a table of their own, made by the finals program
    EXPECT_EQ(dmBasis->tblFinalShootersData->TableName(), "FinalShooterData");

    TLigaControl liga;
    EXPECT_EQ(liga.DataSource(), dmBasis->tblLigaControl);
    liga.WriteInteger("Liga", "Ronde", 3);
    // A second object shares nothing with the first but the module's table, so reading 3 here
    // proves that the number was stored and not just remembered.
    TLigaControl other;
    EXPECT_EQ(other.ReadInteger("Liga", "Ronde", 0), 3);
    EXPECT_EQ(TFinalControl().DataSource(), dmBasis->tblFinalControl);
    EXPECT_EQ(TZQFinale().DataSource(), dmBasis->tblFinale);

    // a second check keeps what the match holds
    ASSERT_TRUE(dmBasis->CreateMissingTables());
    EXPECT_EQ(other.ReadInteger("Liga", "Ronde", 0), 3);
}

} // namespace
