// The data module: folders, the missing-table question, upgrades, the list
// filters and their sort orders in the registry, and the lookups.
#include "core/store/unitdm_basis.h"

#include "core/store/unit_Naw_v1.h"

#include "platform/rtl/DateTime.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// One column for MakeTable. The size counts for text; the types without a length of their own are
// given 0.
struct Field {
    const char* name;
    TFieldType type;
    int size;
};

// Each test gets a fresh global module, a match folder without a database and a registry of its
// own. OpenDatabase is left to the tests, because the tables present before it decide what it
// asks.
class DmBasisTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        QDir().mkpath(dir.File("match/Data"));
        TdmBasis::CreateGlobalDmBasis();
        // Setting the folder does not open anything yet, so a test can still put tables in it with
        // MakeTable first.
        dmBasis->SetDataDirectory(DataDir());
    }
    void TearDown() override {
        // Freed without saving, so that sort orders and open state are written just in the tests
        // that ask for it.
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
    }
    // The module reports its folder in absolute form, and messages that contain the path are
    // compared letter by letter.
    QString DataDir() const { return QDir(dir.File("match/Data")).absolutePath(); }

    // A table of our own layout in the match database, made without the module.
    void MakeTable(const QString& name, std::initializer_list<Field> fields, const QString& primary = "LicNr") {
        // A connection separate from the module's is used, and it goes out of scope at the end of
        // the helper. The module therefore meets the table as something that was already in the
        // folder.
        TDatabase db;
        db.SetDirectory(DataDir());
        db.Open();
        TFieldDefs defs;
        for (const Field& f : fields) defs.Add(f.name, f.type, f.size);
        TIndexDefs ix;
        if (!primary.isEmpty()) ix.Add("PrimaryIndex", primary, ixPrimary);
        db.CreateTable(name, defs, ix);
    }
    // Every table the module needs, in small layouts (older ones where asked).
    void MakeAllTables() {
        // Geslacht and Tussenvoegsel are left out on purpose, as IntervalPrijs is below, so that
        // opening has columns to add.
        MakeTable("SNaw", {{"LicNr", TFieldType::ftString, 8},
                           {"Naam", TFieldType::ftString, 30},
                           {"AchterNaam", TFieldType::ftString, 30},
                           {"Plaats", TFieldType::ftString, 30},
                           {"VerCode", TFieldType::ftString, 9},
                           {"VerNaam", TFieldType::ftString, 50},
                           {"InvDatum", TFieldType::ftDateTime, 0}});
        MakeTable("SDisciplines", {{"LicNr", TFieldType::ftString, 8},
                                   {"Discipline", TFieldType::ftString, 6},
                                   {"KlPers", TFieldType::ftString, 4},
                                   {"InvDatum", TFieldType::ftDateTime, 0}},
                  "LicNr;Discipline");
        MakeTable("VER2", {{"VerCode", TFieldType::ftString, 8},
                           {"VerNaam", TFieldType::ftString, 30},
                           {"VerPlaats", TFieldType::ftString, 30}},
                  "VerCode");
        // Just the year pair of 2025 is present. The upgrade test counts on that: earlier and
        // later years must be added around it without doubling this one.
        std::initializer_list<Field> jres{{"LicNr", TFieldType::ftString, 8},
                                          {"Discipline", TFieldType::ftString, 6},
                                          {"Res2025", TFieldType::ftFloat, 0},
                                          {"S2025", TFieldType::ftInteger, 0}};
        MakeTable("JRES2", jres, "LicNr;Discipline");
        for (const char* t : {"PSC2", "NVB2", "KSC2"})
            MakeTable(t, {{"LicNr", TFieldType::ftString, 8}, {"Discipline", TFieldType::ftString, 6}},
                      "LicNr;Discipline");
        // Totaal2 is missing here for the same reason; opening the database has to add it.
        MakeTable("TotKvX", {{"LicNr", TFieldType::ftString, 8}, {"Totaal", TFieldType::ftFloat, 0}});
        for (const char* t : {"TotVB", "TotPers", "TotKorps", "TotIntervalPrijs", "Finale", "FinalControl",
                              "LigaControl"})
            MakeTable(t, {{"LicNr", TFieldType::ftString, 8}});
    }
    // Runs through the module, so the database must have been opened before any of the Add helpers
    // is called.
    void Exec(const QString& sql, const QVariantMap& params = {}) { dmBasis->ExecSQL(sql, params); }
    // A shooter needs a person row and a discipline row, because the shooter list joins the two on
    // LicNr. The licence is stored exactly as given, so callers pass it already padded to eight
    // characters.
    void AddShooter(const QString& lic, const QString& naam, const QString& achternaam, const QString& ver,
                    const QString& disc = "LG") {
        Exec("INSERT INTO SNaw (LicNr, Naam, AchterNaam, VerCode, Plaats) VALUES (:l, :n, :a, :v, '')",
             {{"l", lic}, {"n", naam}, {"a", achternaam}, {"v", ver}});
        Exec("INSERT INTO SDisciplines (LicNr, Discipline, KlPers) VALUES (:l, :d, 'A')", {{"l", lic}, {"d", disc}});
    }
    // The code goes in as given, without padding. Lookups build the padded form, so a caller has
    // to supply it here.
    void AddClub(const QString& code, const QString& naam, const QString& plaats) {
        Exec("INSERT INTO VER2 (VerCode, VerNaam, VerPlaats) VALUES (:c, :n, :p)",
             {{"c", code}, {"n", naam}, {"p", plaats}});
    }
    // The query must be open already. Its cursor is moved to the end, so a test that wants a
    // particular row afterwards has to go there itself; with one row in the result its fields can
    // still be read.
    static QStringList Column(TQuery* q, const QString& field) {
        QStringList out;
        for (q->First(); !q->Eof(); q->Next()) out << q->FieldByName(field).AsString();
        return out;
    }

    TempDir dir;
    TempRegistry registry;
};

// Other code and the forms can reach the components by name, so each must have its object name and
// belong to the module, which is what findChild relies on. The component and table names may
// differ: tmpVER2 is a second view on VER2.
TEST_F(DmBasisTest, ComponentsCarryTheirNamesAndTables) {
    EXPECT_EQ(dmBasis->objectName(), "dmBasis");
    EXPECT_EQ(dmBasis->tblSNaw->TableName(), "SNaw");
    EXPECT_EQ(dmBasis->tblNAW_v1->TableName(), "NAW2");
    EXPECT_EQ(dmBasis->tmpVER2->TableName(), "VER2");
    EXPECT_EQ(dmBasis->tblTotIntervalPrijs->TableName(), "TotIntervalPrijs");
    EXPECT_EQ(dmBasis->tblFinalShootersData->TableName(), "FinalShooterData");
    EXPECT_EQ(dmBasis->findChild<TTable*>("TPSC2"), dmBasis->TPSC2);
    EXPECT_EQ(dmBasis->findChild<TQuery*>("qGetTemporary"), dmBasis->qGetTemporary);
    EXPECT_EQ(dmBasis->TPSC2->Database(), dmBasis->Database1);
    EXPECT_EQ(dmBasis->Database1->Session(), dmBasis->Session1);
    EXPECT_EQ(dmBasis->Database1->Directory(), DataDir());
    EXPECT_EQ(dmBasis->Database1->Params(), QStringList({"USER NAME=no_name", "PATH=" + DataDir()}));
    dmBasis->SetUserName("anna");
    EXPECT_EQ(dmBasis->Database1->UserName(), "anna");
    // a second call keeps the one instance
    TdmBasis* first = dmBasis;
    // A second call must not replace the module, because pointers to its tables and queries would
    // then be left hanging.
    TdmBasis::CreateGlobalDmBasis();
    EXPECT_EQ(dmBasis, first);
}

TEST_F(DmBasisTest, ADataFolderThatCannotBeMadeIsRefused) {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    // one level is made
    dmBasis->SetDataDirectory(dir.File("match/Data2"));
    EXPECT_TRUE(QDir(dir.File("match/Data2")).exists());
    EXPECT_EQ(dialogs.MessageCount(), 0);
    // two levels are not: the warning, and the folder stays as it was
    QDir(dir.File("match/Data2")).removeRecursively();
    // Both nergens and diep are missing. A path with more than one missing level is refused, so
    // nothing of it is made.
    const QString bad = dir.File("nergens/diep/Data");
    dialogs.QueueAnswer(ModalResult::OK);
    dmBasis->SetDataDirectory(bad);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(dialogs.Messages()[0].text, "De map [" + bad + "] bestaat niet en\r\nkan niet worden gemaakt !!");
    EXPECT_FALSE(QDir(bad).exists());
    // A refused folder leaves the previous setting in force, even though that folder has been
    // removed from disk in the meantime.
    EXPECT_EQ(dmBasis->DataDirectory(), QDir(dir.File("match/Data2")).absolutePath());
    // that folder is gone: OpenDatabase says no without a box
    EXPECT_FALSE(dmBasis->OpenDatabase());
    EXPECT_EQ(dialogs.MessageCount(), 1);
}

TEST_F(DmBasisTest, MissingTablesAreListedAndNoCreatesNothing) {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    // One answer is queued and the dialogs are strict, so a second question would make the test
    // fail.
    dialogs.QueueAnswer(ModalResult::No);
    EXPECT_FALSE(dmBasis->OpenDatabase());
    EXPECT_FALSE(dmBasis->IsOpen());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    const MessageRequest& m = dialogs.Messages()[0];
    EXPECT_EQ(m.caption, "Waarschuwing");
    EXPECT_EQ(m.icon, MsgIcon::Warning);
    EXPECT_EQ(m.buttons, mbYesNo);
    // The whole text is compared, including the order of the fifteen lines and the blank line
    // before the question. The names shown are those meant for the user and differ in places from
    // the table names: FinaleControl stands for FinalControl.
    EXPECT_EQ(m.text, "In map [" + DataDir() +
                          "] bestaan de volgende data-bestanden niet :\r\n\r\n"
                          " - SNaw (Naam-Adres-Woonplaats gegevens)\r\n"
                          " - SDisciplines (Schutter discipline gegevens)\r\n"
                          " - Ver2 (Verenigingen)\r\n"
                          " - JRes2 (Jaar Resultaten)\r\n"
                          " - Psc2 (Score/Schot-positie gegevens)\r\n"
                          " - Nvb2 (Score/Schot-positie gegevens)\r\n"
                          " - Ksc2 (Korps-deelnemers gegevens)\r\n"
                          " - TotVB (Totalen vaste baan)\r\n"
                          " - TotKvX (Totalen kampioenschap)\r\n"
                          " - TotPers (Totalen persoonlijk)\r\n"
                          " - TotKorps (Totalen korpsen)\r\n"
                          " - TotIntervalPrijs (Totalen interval prijs)\r\n"
                          " - Finale (Finale gegevens)\r\n"
                          " - FinaleControl (Finale controle gegevens)\r\n"
                          " - LigaControl (Liga controle gegevens)\r\n"
                          "\r\nDeze NU aanmaken ?");
    // no table and not even an empty database file is left in the folder
    EXPECT_EQ(QDir(DataDir()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(dmBasis->tblSNaw->Active());
    EXPECT_FALSE(dmBasis->QNAW2->Active());
}

// Here the file was there before the question. The clean-up after No must therefore leave it
// alone, together with the one table in it.
TEST_F(DmBasisTest, NoKeepsADatabaseThatWasThereAlready) {
    MakeTable("VER2", {{"VerCode", TFieldType::ftString, 8}}, "VerCode");
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::No);
    EXPECT_FALSE(dmBasis->OpenDatabase());
    EXPECT_TRUE(QFileInfo::exists(QDir(DataDir()).filePath(TDatabase::kDatabaseFileName)));
    EXPECT_EQ(dmBasis->Database1->TableNames(), QStringList({"VER2"}));
}

TEST_F(DmBasisTest, ADatabaseThatCannotBeOpenedIsReported) {
    QFile junk(QDir(DataDir()).filePath(TDatabase::kDatabaseFileName));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file has the right name but does not begin with the header of an SQLite database, so the
    // engine refuses it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(dmBasis->OpenDatabase());
    EXPECT_FALSE(dmBasis->IsOpen());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    // The line ends in this message are written as \n\r, the reverse of those in the other boxes,
    // and the comparison follows that.
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("Fout tijdens initializeren database\n\r\n\rAdvanced :\n\r\n\r"))
        << dialogs.Messages()[0].text.toStdString();
    // Being longer than the fixed part proves that the engine's own error text follows it; that
    // text itself is not compared, as it is not the module's.
    EXPECT_GT(dialogs.Messages()[0].text.size(), QString("Fout tijdens initializeren database\n\r\n\rAdvanced :\n\r\n\r").size());
}

TEST_F(DmBasisTest, YesCreatesEveryMissingTableInItsOwnLayout) {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    // A single Yes covers the whole list; the tables are not asked for one by one.
    dialogs.QueueAnswer(ModalResult::Yes);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    EXPECT_TRUE(dmBasis->IsOpen());
    TDatabase& db = *dmBasis->Database1;
    for (const char* t : {"SNaw", "SDisciplines", "JRES2", "VER2", "PSC2", "NVB2", "KSC2", "TotVB", "TotKvX",
                          "TotPers", "TotKorps", "TotIntervalPrijs", "Finale", "FinalControl", "LigaControl"})
        EXPECT_TRUE(db.TableExists(t)) << t;
    // each table has the layout of its record class, not a stand-in
    EXPECT_TRUE(db.FieldExists("PSC2", "OY60"));
    EXPECT_TRUE(db.FieldExists("KSC2", "Gem."));
    EXPECT_TRUE(db.FieldExists("JRES2", "Res1994"));
    EXPECT_TRUE(db.FieldExists("LigaControl", "Value"));
    // the new club table holds the default club and nothing else
    TQuery* q = dmBasis->tmpQuery;
    // tmpQuery is shared, and its statement is changed just while it is closed. The same steps are
    // repeated below for the next statement.
    q->Close();
    q->SetSQL(QString("SELECT VerCode, VerNaam FROM VER2"));
    q->Open();
    EXPECT_EQ(Column(q, "VerCode"), QStringList({"       0"}));
    q->Close();
    // made in this order, each by the class that owns its layout
    q->Close();
    // SQLite numbers the entries of sqlite_master as they are added, so sorting on rowid shows the
    // order in which the tables were made. It differs from the list in the question: JRES2 comes
    // before VER2.
    q->SetSQL(QString("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    q->Open();
    EXPECT_EQ(Column(q, "name"), QStringList({"SNaw", "SDisciplines", "JRES2", "VER2", "PSC2", "NVB2", "KSC2", "TotVB",
                                              "TotKvX", "TotPers", "TotKorps", "TotIntervalPrijs", "Finale",
                                              "FinalControl", "LigaControl"}));
    q->Close();
    // nothing is asked a second time
    dmBasis->CloseDatabase();
    // All tables exist now, so opening again has nothing to ask. The strict dialogs have no answer
    // left, and the count stays at one.
    ASSERT_TRUE(dmBasis->OpenDatabase());
    EXPECT_EQ(dialogs.MessageCount(), 1);
    // the silent variant finds nothing to do and reports success
    EXPECT_TRUE(dmBasis->CreateMissingTables());
}

TEST_F(DmBasisTest, TheModulesQueriesRunOnAMatch) {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    const QString longName = "Abcdefghijklmnopqrstuvwxyzabcd";   // 30 characters
    Exec("INSERT INTO SNaw (LicNr, Naam, AchterNaam, VerCode, VerNaam, Plaats) "
         "VALUES ('     123', 'Johannes', :a, '      12', 'De Roos', 'Ede')",
         {{"a", longName}});
    // SchotPers is 60 here while Schoten in PSC2 is 40 below. The two numbers differ so that the
    // two shooter lists further on show where each gets its count.
    Exec("INSERT INTO SDisciplines (LicNr, Discipline, KlPers, KlKorps, SchotPers) "
         "VALUES ('     123', 'LG', 'A', 'B', 60)");
    Exec("INSERT INTO PSC2 (LicNr, Discipline, Schoten) VALUES ('     123', 'LG', 40)");
    Exec("INSERT INTO TotPers (LicNr, Discipline, Klasse, Totaal) VALUES ('     123', 'LG', 'A', 391.5)");
    Exec("INSERT INTO VER2 (VerCode, VerNaam, VerPlaats) VALUES ('      12', 'De Roos', 'Ede')");
    Exec("INSERT INTO Finale (Discipline, Klasse, Baan, License) VALUES ('LG', 'A', 1, '     123')");
    // No person has licence 999. The lane is there to show that the list of finalists keeps a row
    // whose shooter cannot be found.
    Exec("INSERT INTO Finale (Discipline, Klasse, Baan, License) VALUES ('LG', 'A', 2, '     999')");
    // the tables of the outside programs, with logicals as 0/1
    Exec("CREATE TABLE SerieData (license VARCHAR(8), Discipline VARCHAR(6), Printed BOOLEAN, Complete BOOLEAN)");
    // Of the three series just the first is both complete and not yet printed, so it is the one
    // that the query must return.
    Exec("INSERT INTO SerieData VALUES ('1', 'LG', 0, 1), ('2', 'LG', 1, 1), ('3', 'LG', 0, 0)");
    Exec("CREATE TABLE FinalData (license VARCHAR(8), Discipline VARCHAR(6))");
    Exec("INSERT INTO FinalData VALUES ('4', 'KG')");
    Exec("CREATE TABLE SightersData (license VARCHAR(8), Discipline VARCHAR(6))");
    Exec("INSERT INTO SightersData VALUES ('5', 'LP')");

    // Closing first matters: a query that is still open would keep the rows it read before the
    // inserts above.
    auto open = [](TQuery* q) {
        q->Close();
        q->Open();
        return q;
    };
    // last name, a comma and the first name, cut to 36 characters
    TQuery* q = open(dmBasis->qFinalShooters);
    ASSERT_EQ(q->RecordCount(), 1);
    // The last name takes 30 characters and the comma with its blank two more, which leaves four
    // for the first name: "Johannes" becomes "Joha".
    EXPECT_EQ(q->FieldByName("Naam").AsString(), longName + ", Joha");
    EXPECT_EQ(q->FieldByName("Licentie").AsString(), "     123");
    EXPECT_EQ(q->FieldByName("Totaal").AsFloat(), 391.5);
    EXPECT_EQ(q->FieldByName("VerCode").AsString(), "      12");
    EXPECT_EQ(q->FieldByName("Plaats").AsString(), "Ede");

    q = open(dmBasis->qrySerieData);
    // Column ran to the end, but with a single row in the result the checks below still read that
    // row.
    EXPECT_EQ(Column(q, "Licentie"), QStringList({"1"}));
    EXPECT_FALSE(q->FieldByName("Afgedrukt").AsBoolean());
    EXPECT_TRUE(q->FieldByName("Compleet").AsBoolean());
    EXPECT_EQ(Column(open(dmBasis->qryFinalData), "Licentie"), QStringList({"4"}));
    EXPECT_EQ(Column(open(dmBasis->qrySightersData), "Discipline"), QStringList({"LP"}));

    // the finalists with their club; a lane without a known shooter still shows
    dmBasis->qFinale->SQL().append("ORDER BY f.Baan");
    q = open(dmBasis->qFinale);
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("ClubCode").AsString(), "      12");
    EXPECT_EQ(q->FieldByName("ClubName").AsString(), "De Roos");
    EXPECT_EQ(q->FieldByName("ClubPlace").AsString(), "Ede");
    EXPECT_EQ(q->FieldByName("AchterNaam").AsString(), longName);
    q->Next();
    EXPECT_EQ(q->FieldByName("Baan").AsInteger(), 2);
    // A lane without a known shooter gives an empty club name rather than dropping out of the
    // list.
    EXPECT_EQ(q->FieldByName("ClubName").AsString(), "");

    q = open(dmBasis->qryChooseShooter);
    ASSERT_EQ(q->RecordCount(), 1);
    // The first list takes the shots from the score table, 40; the second takes them from the
    // discipline row, 60. Both give the number under the same field name.
    EXPECT_EQ(q->FieldByName("Schoten").AsInteger(), 40);
    EXPECT_EQ(q->FieldByName("KlKorps").AsString(), "B");
    q = open(dmBasis->qryChooseShooter2);
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Schoten").AsInteger(), 60);
    struct Label {
        const char* field;
        const char* label;
    } labels[] = {{"LicNr", "Licentie"}, {"Naam", "Voornaam"},   {"VerCode", "Code"},
                  {"VerNaam", "Vereniging"}, {"KlPers", "Kl. Pers."}, {"KlKorps", "Kl. Korps"}};
    for (const Label& l : labels) {
        EXPECT_EQ(dmBasis->qryChooseShooter->FieldByName(l.field).DisplayLabel(), l.label);
        EXPECT_EQ(dmBasis->qryChooseShooter2->FieldByName(l.field).DisplayLabel(), l.label);
    }
    // The casts give the three pointers one common type, which the braced list needs because TVER2
    // and tmpVER2 are tables while QVER2 is a query.
    for (TDataSet* ds : {static_cast<TDataSet*>(dmBasis->TVER2), static_cast<TDataSet*>(dmBasis->tmpVER2),
                         static_cast<TDataSet*>(dmBasis->QVER2)}) {
        EXPECT_EQ(ds->DisplayLabel("VerPostC"), "PostCode");
        EXPECT_EQ(ds->DisplayLabel("VerTelNr"), "Telefoon");
    }

    // No statement is set here, so the query runs the one the module gave it when it was made.
    q = open(dmBasis->tmpQuery);
    EXPECT_EQ(q->FieldByName("Discipline").AsString(), "LG");
    EXPECT_EQ(q->FieldByName("AchterNaam").AsString(), longName);
    // the shooter list joins a shooter's disciplines with his person row
    q = open(dmBasis->QNAW2);
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Naam").AsString(), "Johannes");
    // Both joined tables have a LicNr. The second one gets the suffix _1, so the first keeps the
    // plain name.
    EXPECT_EQ(q->FieldByName("LicNr_1").AsString(), "     123");
    // The default club of the new VER2 and De Roos.
    EXPECT_EQ(open(dmBasis->QVER2)->RecordCount(), 2);
}

TEST_F(DmBasisTest, AFolderWithOnlyTheOlderShooterTableIsConvertedOnYes) {
    {
        TDatabase db;
        db.SetDirectory(DataDir());
        db.Open();
        // The older layout is written by its own record class, so the conversion gets rows in the
        // form that class stores.
        TTable naw2;
        naw2.SetDatabase(&db);
        naw2.SetTableName("NAW2");
        TNaw_v1 old(&naw2);
        old.CreateTable();
        struct Row {
            const char* lic;
            const char* disc;
            // The old table has one row for each shooter and discipline. Licence 0123 therefore
            // occurs twice, once for LG and once for KKL50M.
            const char* naam;
        } rows[] = {{"0123", "LG", "Jan"}, {"0123", "KKL50M", "Jan"}, {"77", "LG", "Piet"}};
        for (const Row& r : rows) {
            old.Clear();
            old.SetLicentie(r.lic);
            old.SetDiscipline(r.disc);
            old.SetNaam(r.naam);
            old.SetInvDatum(rtl::EncodeDate(2020, 5, 1));
            old.SaveToTable(QString(), QString(), false);
        }
        // The old table and its connection are finished before the module opens the same folder.
        naw2.Close();
    }
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    // The older table does not count as the new one, so SNaw is still listed as missing. Answering
    // Yes then fills the new tables from the old rows instead of leaving them empty.
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(" - SNaw (Naam-Adres-Woonplaats gegevens)"));
    TQuery* q = dmBasis->tmpQuery;
    q->Close();
    q->SetSQL(QString("SELECT LicNr, Naam FROM SNaw ORDER BY LicNr"));
    q->Open();
    // Three old rows give two persons, with the licence in its padded form. "      77" comes first
    // because it has six blanks in front and "     123" five.
    EXPECT_EQ(Column(q, "LicNr"), QStringList({"      77", "     123"}));
    q->Close();
    q->SetSQL(QString("SELECT LicNr || '/' || Discipline AS K FROM SDisciplines ORDER BY LicNr, Discipline"));
    q->Open();
    // The discipline rows are not merged: all three old rows come back, the two of licence 123
    // included.
    EXPECT_EQ(Column(q, "K"), QStringList({"      77/LG", "     123/KKL50M", "     123/LG"}));
    q->Close();
}

TEST_F(DmBasisTest, OnlyTheMissingTableIsListed) {
    MakeAllTables();
    TDatabase db;
    db.SetDirectory(DataDir());
    db.Open();
    // Dropped through a connection of its own and closed before the module starts, so the module
    // finds a match that lacks a single table.
    db.DropTable("SNaw");
    db.Close();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::No);
    EXPECT_FALSE(dmBasis->OpenDatabase());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "In map [" + DataDir() +
                                              "] bestaan de volgende data-bestanden niet :\r\n\r\n"
                                              " - SNaw (Naam-Adres-Woonplaats gegevens)\r\n\r\nDeze NU aanmaken ?");
    // The refusal leaves the other tables in place; just the missing one was at stake.
    EXPECT_TRUE(dmBasis->Database1->TableExists("SDisciplines"));
}

TEST_F(DmBasisTest, UpgradesAddTheirColumnsToOlderTables) {
    MakeAllTables();
    // The current year decides how far the year columns run. With 2027 on the clock and 2025 in
    // the table, the pairs from 1994 up to 2027 have to be there after opening.
    FakeClock clock(0, rtl::EncodeDate(2027, 3, 1));
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_TRUE(dmBasis->IsOpen());
    TDatabase& db = *dmBasis->Database1;
    struct Case {
        const char* table;
        const char* field;
        TFieldType type;
        int size;
    } cases[] = {
        {"TotKvX", "Totaal2", TFieldType::ftBCD, 8},
        {"SDisciplines", "IntervalPrijs", TFieldType::ftBoolean, 0},
        {"SNaw", "Geslacht", TFieldType::ftString, 1},
        {"SNaw", "Tussenvoegsel", TFieldType::ftString, 10},
        {"JRES2", "Res1994", TFieldType::ftFloat, 0},
        {"JRES2", "S1994", TFieldType::ftInteger, 0},
        {"JRES2", "Res2026", TFieldType::ftFloat, 0},
        {"JRES2", "S2026", TFieldType::ftInteger, 0},
        {"JRES2", "Res2027", TFieldType::ftFloat, 0},
        {"JRES2", "S2027", TFieldType::ftInteger, 0},
    };
    // The layout is read again from the database for each case, so the type and size checked are
    // those really stored and not those the module asked for.
    for (const Case& c : cases) {
        const TFieldDefs defs = db.ReadFieldDefs(c.table);
        const TFieldDef* f = defs.Find(c.field);
        ASSERT_NE(f, nullptr) << c.table << "." << c.field;
        EXPECT_EQ(f->DataType, c.type) << c.field;
        EXPECT_EQ(f->Size, c.size) << c.field;
    }
    EXPECT_EQ(db.ReadFieldDefs("TotKvX").Find("Totaal2")->Scale, 2);
    // No columns are made ahead of time; the pair for 2028 has to wait until the clock reaches
    // that year.
    EXPECT_FALSE(db.FieldExists("JRES2", "Res2028"));
    // the year pair that was there is not added twice; an open does it again without error
    const int count = db.ReadFieldDefs("JRES2").Count();
    // Two key fields plus two columns for each of 2027 - 1994 + 1 = 34 years makes 70. A doubled
    // pair for 2025 would raise the count.
    EXPECT_EQ(count, 2 + 2 * (2027 - 1994 + 1));
    dmBasis->CloseDatabase();
    // The upgrades run at each opening, so they must skip columns that are there already. The
    // count stays the same the second time.
    ASSERT_TRUE(dmBasis->OpenDatabase());
    EXPECT_EQ(dmBasis->Database1->ReadFieldDefs("JRES2").Count(), count);
    EXPECT_TRUE(dmBasis->tblSNaw->Active());
    EXPECT_TRUE(dmBasis->tblSDisciplines->Active());
    EXPECT_TRUE(dmBasis->QNAW2->Active());
    EXPECT_TRUE(dmBasis->tmpVER2->Active());
}

TEST_F(DmBasisTest, PrivateFolderIsUniquePerInstanceAndRemovedAtClose) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    // A second module on the same match stands for a second program at work on it. Each needs its
    // own folder for temporary files, or closing one would take files away from the other.
    TdmBasis other;
    other.SetDataDirectory(DataDir());
    ASSERT_TRUE(other.OpenDatabase());
    const QString mine = dmBasis->PrivateDirectory();
    EXPECT_FALSE(mine.isEmpty());
    EXPECT_TRUE(QDir(mine).exists());
    EXPECT_NE(mine, other.PrivateDirectory());
    dmBasis->CloseDatabase();
    EXPECT_FALSE(QDir(mine).exists());
    EXPECT_TRUE(QDir(other.PrivateDirectory()).exists());
    // a temporary folder of the match is used as it is and kept
    QDir().mkpath(dir.File("match/Temp"));
    // Set while the module is closed, so that it takes effect at the next opening.
    dmBasis->SetTempDirectory(dir.File("match/Temp"));
    ASSERT_TRUE(dmBasis->OpenDatabase());
    EXPECT_EQ(dmBasis->PrivateDirectory(), dir.File("match/Temp"));
    dmBasis->CloseDatabase();
    // The module removes a folder it made for itself, but not one that was given to it.
    EXPECT_TRUE(QDir(dir.File("match/Temp")).exists());
}

TEST_F(DmBasisTest, LookupsBindTheirValues) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    AddShooter("     123", "Anna", "de Vries", "      12");
    AddShooter("   O'12X", "Piet", "O'Neill", "      12");
    AddClub("      12", "De Roos", "Ede");
    AddClub("   'S-HB", "Sint Hubertus", "'s-Hertogenbosch");

    QString first = "x", last = "x";
    // "123" is padded to "     123" before the search, since the stored licences are compared as
    // text.
    EXPECT_TRUE(dmBasis->FindShooterName("123", first, last));
    EXPECT_EQ(first, "Anna");
    EXPECT_EQ(last, "de Vries");
    EXPECT_TRUE(dmBasis->FindShooterName("00123", first, last));   // the stored form is built first
    // The quote is part of the licence. The value is bound and not written into the statement, so
    // it cannot end the text too early.
    EXPECT_TRUE(dmBasis->FindShooterName("O'12X", first, last));
    EXPECT_EQ(last, "O'Neill");
    // Unlike TVer::Lookup, a search that fails here empties both outputs, so the caller does not
    // go on showing the name found before.
    EXPECT_FALSE(dmBasis->FindShooterName("' OR '1'='1", first, last));
    EXPECT_EQ(first, "");
    EXPECT_EQ(last, "");

    QString name = "x", place = "x";
    EXPECT_TRUE(dmBasis->FindClub("12", name, place));
    EXPECT_EQ(name, "De Roos");
    EXPECT_EQ(place, "Ede");
    EXPECT_TRUE(dmBasis->FindClub("'S-HB", name, place));
    EXPECT_EQ(place, "'s-Hertogenbosch");
    // The same rule holds for clubs: an unknown code gives false and two empty texts.
    EXPECT_FALSE(dmBasis->FindClub("99", name, place));
    EXPECT_EQ(name, "");
    EXPECT_EQ(place, "");
    EXPECT_FALSE(dmBasis->qGetTemporary->Active());
}

TEST_F(DmBasisTest, ClubFilterAndRefresh) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    // The data separates the filters: club 10 has a shooter without a PSC2 row, club 20 has a
    // shooter with one, and club 30 has no shooter at all.
    AddShooter("       1", "A", "A", "      10");
    AddShooter("       2", "B", "B", "      20");
    AddClub("      10", "Tien", "");
    AddClub("      20", "Twintig", "");
    AddClub("      30", "Dertig", "");
    Exec("INSERT INTO PSC2 (LicNr, Discipline) VALUES ('       2', 'LG')");

    TQuery* q = dmBasis->QVER2;
    q->Open();
    // The first flag keeps the clubs that have a shooter, so 10 and 20 remain.
    dmBasis->SetClubFilter(true, false);
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(Column(q, "VerCode"), QStringList({"      10", "      20"}));
    // The second flag keeps the clubs with a shooter in PSC2, which leaves 20. Setting the filter
    // reads an open list again at once.
    dmBasis->SetClubFilter(false, true);
    EXPECT_EQ(Column(q, "VerCode"), QStringList({"      20"}));
    dmBasis->SetClubFilter(false, false);
    EXPECT_EQ(q->RecordCount(), 3);
    q->Close();
    // A closed list gets the new filter but is not opened by it.
    dmBasis->SetClubFilter(true, false);
    EXPECT_FALSE(q->Active());

    // the current rows survive a refresh
    TTable* naw = dmBasis->tblSNaw;
    // The shooters were added with SQL after the table had been opened, so it has to read its rows
    // again before Locate can find them.
    naw->Refresh();
    ASSERT_TRUE(naw->Locate("LicNr", "       2"));
    dmBasis->RefreshShooterTables();
    EXPECT_TRUE(naw->Active());
    EXPECT_EQ(naw->FieldByName("LicNr").AsString(), "       2");
}

TEST_F(DmBasisTest, FilterStatementsAndTieBreaks) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    TSQLFilter* naw = dmBasis->SQLNAW2();
    TSQLFilter* ver = dmBasis->SQLVER2();
    ASSERT_NE(naw, nullptr);
    ASSERT_NE(ver, nullptr);
    EXPECT_FALSE(naw->Sorted());

    naw->FilterLines() << "WHERE d.KlPers = 'A'";
    // Sorting on a name adds the other name and then the licence, so that shooters with equal
    // names always come in the same order.
    naw->SortOn("Naam");
    EXPECT_TRUE(naw->SortAscending());
    EXPECT_EQ(dmBasis->QNAW2->SQL(), QStringList({"SELECT * FROM SDisciplines d ", " JOIN SNaw n ON (d.LicNr = n.LicNr)",
                                                  "WHERE d.KlPers = 'A'",
                                                  "ORDER BY Naam COLLATE NLTEXT, AchterNaam COLLATE NLTEXT, LicNr COLLATE NLTEXT"}));
    naw->SortOn("AchterNaam");
    EXPECT_EQ(dmBasis->QNAW2->SQL().last(), "ORDER BY AchterNaam COLLATE NLTEXT, Naam COLLATE NLTEXT, LicNr COLLATE NLTEXT");
    // Choosing the field that is already in use turns the direction round. Both names become
    // descending, while the licence as last tie-break stays ascending.
    naw->SortOn("AchterNaam");
    EXPECT_EQ(dmBasis->QNAW2->SQL().last(), "ORDER BY AchterNaam COLLATE NLTEXT DESC, Naam COLLATE NLTEXT DESC, LicNr COLLATE NLTEXT");
    // A field name is recognised in any case and written as the column spells it. A newly chosen
    // field starts ascending again, though the one before was descending.
    naw->SortOn("plaats");
    EXPECT_EQ(dmBasis->QNAW2->SQL().last(), "ORDER BY Plaats COLLATE NLTEXT, LicNr COLLATE NLTEXT");

    ver->SortOn("VerNaam");
    EXPECT_EQ(dmBasis->QVER2->SQL(), QStringList({"select * from \"VER2\"", "ORDER BY VerNaam COLLATE NLTEXT, VerCode COLLATE NLTEXT"}));

    // a sort field that is no column never reaches the statement
    ver->SetSort("VerNaam; DROP TABLE VER2", true);
    EXPECT_EQ(dmBasis->QVER2->SQL().last(), "ORDER BY VerCode COLLATE NLTEXT");
    EXPECT_TRUE(dmBasis->QVER2->Active());
    EXPECT_TRUE(dmBasis->Database1->TableExists("VER2"));
}

TEST_F(DmBasisTest, ABadFilterLineFallsBackToTheWholeList) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    AddShooter("       1", "A", "A", "      10");
    AddShooter("       2", "B", "B", "      10");
    TSQLFilter* naw = dmBasis->SQLNAW2();
    // The line names a column that does not exist. Nothing happens yet, since the statement is run
    // when the sort is set below.
    naw->FilterLines() << "WHERE d.GeenVeld = 1";
    dialogs.QueueAnswer(ModalResult::OK);
    // After the error box the filter lines are thrown away and the list is read again without
    // them, so the user is left with all shooters instead of an empty grid.
    naw->SetSort("LicNr", true);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, " FOUT ");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(dialogs.Messages()[0].text.isEmpty());
    EXPECT_TRUE(naw->FilterLines().isEmpty());
    EXPECT_TRUE(dmBasis->QNAW2->Active());
    // The list switches its screens off while it is read again. An error must not skip switching
    // them on, or they would stay frozen.
    EXPECT_FALSE(dmBasis->QNAW2->ControlsDisabled());
    EXPECT_EQ(Column(dmBasis->QNAW2, "LicNr"), QStringList({"       1", "       2"}));
}

TEST_F(DmBasisTest, TypeAheadRightAlignsLicencesAndCodes) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    AddShooter("      12", "A", "Zeeman", "      10");
    AddShooter("     123", "B", "Bakker", "      10");
    AddShooter("    1234", "C", "Boer", "      10");
    AddClub("       5", "Vijf", "");
    AddClub("      50", "Vijftig", "");
    TSQLFilter* naw = dmBasis->SQLNAW2();
    // Typing searches in the sort field, so without one there is nothing to search. The call must
    // then do nothing rather than fail.
    naw->LocateText("123");   // before the first sort: nothing happens
    naw->SetSort("licnr", true);
    // Licences are stored right-aligned, so the typed text is padded as well: "123" becomes "
    // 123". Unpadded it would match none of them, since each begins with blanks.
    naw->LocateText("123");
    EXPECT_EQ(dmBasis->QNAW2->FieldByName("LicNr").AsString(), "     123");
    naw->SetSort("AchterNaam", true);
    // Names are searched by their beginning and without regard to case, so "bo" finds Boer.
    naw->LocateText("bo");
    EXPECT_EQ(dmBasis->QNAW2->FieldByName("AchterNaam").AsString(), "Boer");
    naw->LocateText("x");   // no match: the row stays
    EXPECT_EQ(dmBasis->QNAW2->FieldByName("AchterNaam").AsString(), "Boer");

    TSQLFilter* ver = dmBasis->SQLVER2();
    ver->SetSort("VerCode", true);
    // Padded to "      50" the text finds Vijftig and not club 5, whose key has one more blank in
    // front.
    ver->LocateText("50");
    EXPECT_EQ(dmBasis->QVER2->FieldByName("VerNaam").AsString(), "Vijftig");
}

TEST_F(DmBasisTest, ShooterAndClubListsSortNamesAsADutchListReadsThem) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    // The escapes are the UTF-8 bytes of a capital U with two dots. Bakker and bakker differ in
    // case alone, to see what happens to names that sort as equal.
    const char* surnames[] = {"Vos", "de Boer", "van Dijk", "Bakker", "de Vries", "\xC3\x9Cnal", "Dam", "bakker"};
    int lic = 0;
    for (const char* name : surnames) {
        // The field width of 8 puts blanks in front, so the numbers have the form in which
        // licences are stored.
        const QString licence = QString("%1").arg(++lic, 8);
        AddShooter(licence, "Jan", QString::fromUtf8(name), "      10");
    }
    AddClub("       1", "de Adelaar", "");
    AddClub("       2", "Zwaluw", "");
    AddClub("       3", "\xC3\x89\xC3\xA9n Doel", "");
    TSQLFilter* naw = dmBasis->SQLNAW2();
    // Prefixes such as "de" and "van" count as part of the name, so de Boer stands after Dam. The
    // U with dots sorts as a plain u. Bakker and bakker are equal for the sort, and licence 4
    // comes before 8.
    naw->SetSort("AchterNaam", true);
    EXPECT_EQ(Column(dmBasis->QNAW2, "AchterNaam"),
              (QStringList{"Bakker", "bakker", "Dam", "de Boer", "de Vries", QString::fromUtf8("\xC3\x9Cnal"),
                           "van Dijk", "Vos"}));
    // type-ahead finds what the sort put under a letter
    naw->LocateText("de");
    EXPECT_EQ(dmBasis->QNAW2->FieldByName("AchterNaam").AsString(), "de Boer");
    naw->LocateText("u");
    EXPECT_EQ(dmBasis->QNAW2->FieldByName("AchterNaam").AsString(), QString::fromUtf8("\xC3\x9Cnal"));
    naw->SetSort("AchterNaam", false);
    EXPECT_EQ(Column(dmBasis->QNAW2, "AchterNaam").first(), "Vos");

    TSQLFilter* ver = dmBasis->SQLVER2();
    ver->SetSort("VerNaam", true);
    EXPECT_EQ(Column(dmBasis->QVER2, "VerNaam"),
              (QStringList{"de Adelaar", QString::fromUtf8("\xC3\x89\xC3\xA9n Doel"), "Zwaluw"}));
    // The accents are ignored here as well: typed without them, the text still finds the club
    // stored with two accented letters.
    ver->LocateText("een");
    EXPECT_EQ(dmBasis->QVER2->FieldByName("VerNaam").AsString(), QString::fromUtf8("\xC3\x89\xC3\xA9n Doel"));
}

TEST_F(DmBasisTest, SortOrdersAndOpenStateSurviveARestart) {
    MakeAllTables();
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        ASSERT_TRUE(dmBasis->OpenDatabase());
        AddClub("       1", "Bravo", "");
        AddClub("       2", "Alfa", "");
        AddClub("       3", "Charlie", "");
        AddShooter("       1", "Piet", "Zomer", "       1");
        AddShooter("       2", "Jan", "Aalders", "       1");
        dmBasis->LoadSortOrders();   // nothing stored yet: the first fields, ascending
        EXPECT_EQ(dmBasis->SQLNAW2()->SortField(), "LicNr");
        EXPECT_EQ(dmBasis->SQLVER2()->SortField(), "VerCode");
        EXPECT_TRUE(dmBasis->SQLVER2()->SortAscending());
        dmBasis->SQLVER2()->SortOn("VerNaam");
        // The second choice of the same field reverses the order, which gives the registry a value
        // that differs from the ascending default.
        dmBasis->SQLVER2()->SortOn("VerNaam");   // twice: descending
        EXPECT_EQ(Column(dmBasis->QVER2, "VerNaam"), QStringList({"Charlie", "Bravo", "Alfa"}));
        dmBasis->SQLNAW2()->SortOn("AchterNaam");
        EXPECT_FALSE(dmBasis->WasOpenAtExit());
        // Freed while the database is open and with saving on, so the two sort orders and the open
        // state all reach the registry.
        TdmBasis::FreeGlobal(true);
    }
    EXPECT_EQ(dmBasis, nullptr);
    const TRegIniFile reg("SOFTWARE\\Quenvix\\Zequor");
    EXPECT_EQ(reg.ReadString("dmBasis\\SQLVER2", "SortField", ""), "VerNaam");
    // The default passed to each ReadBool is the opposite of the value expected, so a value that
    // was not written at all would fail the check too.
    EXPECT_FALSE(reg.ReadBool("dmBasis\\SQLVER2", "SortAscending", true));
    EXPECT_EQ(reg.ReadString("dmBasis\\SQLNAW2", "SortField", ""), "AchterNaam");
    EXPECT_TRUE(reg.ReadBool("dmBasis\\SQLNAW2", "SortAscending", false));
    EXPECT_TRUE(reg.ReadBool("dmBasis\\Session", "IsOpen", false));

    TdmBasis::CreateGlobalDmBasis();
    // The new module reads the open state when it is made, before any folder is set, so the
    // program can decide whether to open the last match again.
    EXPECT_TRUE(dmBasis->WasOpenAtExit());
    dmBasis->SetDataDirectory(DataDir());
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    // the shooter list opens in its stored order, and restoring the orders
    // does not read it a second time
    EXPECT_EQ(Column(dmBasis->QNAW2, "AchterNaam"), QStringList({"Aalders", "Zomer"}));
    // DataChanged is counted as the sign that the list was read. Restoring an order that is
    // already in force must give no signal, which spares the user a second load of a long list.
    QSignalSpy reads(dmBasis->QNAW2, &TDataSet::DataChanged);
    dmBasis->LoadSortOrders();
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(dmBasis->SQLVER2()->SortField(), "VerNaam");
    EXPECT_FALSE(dmBasis->SQLVER2()->SortAscending());
    EXPECT_EQ(Column(dmBasis->QVER2, "VerNaam"), QStringList({"Charlie", "Bravo", "Alfa"}));
    EXPECT_EQ(dmBasis->SQLNAW2()->SortField(), "AchterNaam");
    // another stored order is read
    TRegIniFile("SOFTWARE\\Quenvix\\Zequor").WriteBool("dmBasis\\SQLNAW2", "SortAscending", false);
    dmBasis->LoadSortOrders();
    EXPECT_GT(reads.count(), 0);
    EXPECT_EQ(Column(dmBasis->QNAW2, "AchterNaam"), QStringList({"Zomer", "Aalders"}));

    // a program that does not save settings leaves them alone
    dmBasis->CloseDatabase();
    // The module is closed by now, yet the stored state must still say open, because nothing is
    // saved with false.
    TdmBasis::FreeGlobal(false);
    EXPECT_TRUE(TRegIniFile("SOFTWARE\\Quenvix\\Zequor").ReadBool("dmBasis\\Session", "IsOpen", false));
    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(DataDir());
    TdmBasis::FreeGlobal(true);   // closed now: the state saved is "not open"
    EXPECT_FALSE(TRegIniFile("SOFTWARE\\Quenvix\\Zequor").ReadBool("dmBasis\\Session", "IsOpen", true));
    // TearDown frees the global module, so one is made again to leave the test in the state the
    // others end in.
    TdmBasis::CreateGlobalDmBasis();
}

TEST_F(DmBasisTest, ASortOrderThatCannotBeSavedIsReported) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    // a registry file below a plain file can never be written
    QFile blocker(dir.File("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path asks for a file inside something that is itself a plain file, so no folder can be
    // made for it and the write has to fail whatever rights the user has.
    qputenv("ZEQUOR_REGISTRY", dir.File("blocker/registry.ini").toLocal8Bit());
    dialogs.QueueAnswer(ModalResult::OK);
    dmBasis->SaveSortOrders();
    // Put back straight after the call, before the checks, so that a failing check cannot leave
    // the wrong path set for later steps.
    qputenv("ZEQUOR_REGISTRY", registry.FileName().toLocal8Bit());
    // The failure ends in one box; SaveSortOrders itself lets no exception out, so closing the
    // program can go on.
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(dialogs.Messages()[0].text, "Fout tijdens afsluiten Zequor");
}

TEST_F(DmBasisTest, ExecSQLRunsOnTheMatchDatabase) {
    MakeAllTables();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    AddClub("       1", "Een", "");
    // The result is the number of rows changed: MakeAllTables adds no default club, so the new
    // club is the one row. The quote in the value needs no care because it is bound.
    EXPECT_EQ(dmBasis->ExecSQL("UPDATE VER2 SET VerPlaats = :p", {{"p", "O'Dam"}}), 1);
    QString name, place;
    ASSERT_TRUE(dmBasis->FindClub("1", name, place));
    EXPECT_EQ(place, "O'Dam");
    // Unlike the saving of sort orders, a failing statement is not turned into a box: the
    // exception goes on to the caller, who has to deal with it.
    EXPECT_THROW(dmBasis->ExecSQL("UPDATE GeenTabel SET x = 1"), EDatabaseError);
}

} // namespace
