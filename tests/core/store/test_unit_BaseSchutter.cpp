// The record base: key forms, the store rule, FindByKey and the rebuild
// through a temporary table (forwards, backwards, stopped with Escape, failed,
// answered No, moved to Backup).
#include "core/store/unit_BaseSchutter.h"

#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A small record over a table "TestRec": the key (LicNr, Discipline) is
// searched on ZoekIndex, which (unlike the primary index) allows duplicates,
// so an old table can hold two rows that the store rule makes one.
class TTestRec : public TBaseSchutter {
public:
    // The record is given its table and does not create one, so the same class can write to the
    // fixture's table and, in the Backup test, read from the old table handed to CopyRow.
    explicit TTestRec(TTable* table) : TBaseSchutter(table) {}

    int Nummer = 0;
    // Starts below zero, which SaveToTable passes to the store rule as "empty". A record saved
    // without setting S1 therefore removes the rows under its key instead of writing one.
    int S1 = -10;
    QString Naam;
    // Makes SaveToTable throw, but only for a row whose Naam is "boom", so a rebuild can fail
    // part-way after earlier rows were copied.
    bool FailOnSave = false;

    void CreateTable() override {
        TBaseSchutter::CreateTable();
        Table()->SetTableName(QStringLiteral("TestRec"));
        // The definitions are cleared first because this runs more than once on the same TTable
        // (in SetUp, and again for each rebuild case); without it the second run would add every
        // field twice.
        Table()->FieldDefs().Clear();
        Table()->FieldDefs().Add(QStringLiteral("LicNr"), TFieldType::ftString, 8, true);
        Table()->FieldDefs().Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
        Table()->FieldDefs().Add(QStringLiteral("Nummer"), TFieldType::ftInteger);
        Table()->FieldDefs().Add(QStringLiteral("S1"), TFieldType::ftInteger);
        Table()->FieldDefs().Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
        Table()->IndexDefs().Clear();
        // Nummer belongs to the primary key, so licence 1, LG may be stored with Nummer 1 and
        // again with Nummer 2. Without it Put could not lay down the duplicates that the rebuild
        // tests start from.
        Table()->IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline;Nummer"), ixPrimary);
        Table()->IndexDefs().Add(QStringLiteral("ZoekIndex"), QStringLiteral("LicNr;Discipline"));
        Table()->CreateTable();
    }
    void LoadFromTable() override {
        // On an empty table the members keep the values they had; nothing is reset.
        if (Table()->IsEmpty()) return;
        // The column holds the padded key form, so "     123" must be turned back into "123"
        // before it reaches the setter.
        SetLicentie(FromKeyForm(Table()->FieldByName(QStringLiteral("LicNr")).AsString()));
        SetDiscipline(Table()->FieldByName(QStringLiteral("Discipline")).AsString());
        Nummer = Table()->FieldByName(QStringLiteral("Nummer")).AsInteger();
        S1 = Table()->FieldByName(QStringLiteral("S1")).AsInteger();
        Naam = Table()->FieldByName(QStringLiteral("Naam")).AsString();
    }
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override {
        // Thrown before StoreByRule is entered, so nothing of this row has been written when the
        // error leaves.
        if (FailOnSave && Naam == QLatin1String("boom")) throw EDatabaseError(QStringLiteral("kapot"));
        const QVariantList key{KeyForm(Licentie()), Discipline()};
        // The old key comes in as the caller typed it, so both halves are normalised here, while
        // Licentie() and Discipline() were already normalised by their setters. An empty list
        // means there is no old key to move from.
        const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                     ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline)}
                                     : QVariantList{};
        // The fourth argument marks the record as empty: S1 = 10 is stored, S1 = -10 deletes. The
        // writer sets the key columns as well, because on a key move the row being edited still
        // carries the old key.
        StoreByRule(QStringLiteral("ZoekIndex"), key, old, S1 < 0, [this] {
            Table()->FieldByName(QStringLiteral("LicNr")).SetAsString(KeyForm(Licentie()));
            Table()->FieldByName(QStringLiteral("Discipline")).SetAsString(Discipline());
            Table()->FieldByName(QStringLiteral("Nummer")).SetAsInteger(Nummer);
            Table()->FieldByName(QStringLiteral("S1")).SetAsInteger(S1);
            Table()->FieldByName(QStringLiteral("Naam")).SetAsString(Naam);
        });
    }

    // The store rule with a writer that fails half-way.
    void StoreFailing() {
        const QVariantList key{KeyForm("5"), QStringLiteral("LG")};
        StoreByRule(QStringLiteral("ZoekIndex"), key, {}, false, [this] {
            // One column is already set when the error comes, so the record is in the middle of a
            // change and the store rule has something to cancel.
            Table()->FieldByName(QStringLiteral("LicNr")).SetAsString(KeyForm("5"));
            throw EDatabaseError(QStringLiteral("schrijffout"));
        });
    }

protected:
    // This text is placed in the question that RebuildTable asks, giving "Weet U zeker dat de test
    // gegevens opnieuw".
    QString RebuildSubject() const override { return QStringLiteral("test gegevens"); }
};

// Raw column values for Put. The licence must be written in its stored form, padded to eight
// places, because Put does not go through KeyForm.
struct Row {
    QString lic, disc;
    int nummer, s1;
    QString naam;
};

// Gives each test a database in its own directory with an empty TestRec table. The record and the
// tests work on the same TTable, so its open state, index and current row are shared between them;
// Rows reads through a separate one.
class BaseSchutterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory has to exist before the database is opened on it.
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        table.SetDatabase(&db);
        rec = std::make_unique<TTestRec>(&table);
        rec->CreateTable();
        // Replaces message processing by a function that does nothing, so a rebuild can run here
        // without a user interface.
        SetProcessMessagesForTests([] {});
    }
    void TearDown() override {
        // The hooks outlive a single test, and the Escape test installs one that refers to a local
        // counter. Clearing them keeps a later test from calling into a variable that is gone.
        SetEscapeProbeForTests({});
        SetProcessMessagesForTests({});
    }

    void Put(const std::vector<Row>& rows) {
        // straight into the table, duplicates and all (no store rule)
        const bool opened = rec->OpenTable();
        for (const Row& r : rows) {
            table.Append();
            table.FieldByName("LicNr").SetAsString(r.lic);
            table.FieldByName("Discipline").SetAsString(r.disc);
            table.FieldByName("Nummer").SetAsInteger(r.nummer);
            table.FieldByName("S1").SetAsInteger(r.s1);
            table.FieldByName("Naam").SetAsString(r.naam);
            table.Post();
        }
        // Closes only what this call opened, so a test that had the table open finds it open
        // afterwards.
        if (opened) rec->CloseTable();
    }
    // "LicNr|Discipline|Nummer|Naam" of every row in primary order.
    QStringList Rows(const QString& tableName = QStringLiteral("TestRec")) {
        // A table object of its own, so that looking at the rows does not move the current row,
        // the index or the open state that a test is checking on the shared table.
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(tableName);
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(t.FieldByName("LicNr").AsString(), t.FieldByName("Discipline").AsString())
                       .arg(t.FieldByName("Nummer").AsInteger())
                       .arg(t.FieldByName("Naam").AsString());
        return out;
    }
    // Saves through the setters and the store rule, unlike Put. Nummer is 0 unless given, which is
    // why the expected rows of the store tests read "|0|".
    void Store(const QString& lic, const QString& disc, int s1, const QString& naam, const QString& oldLic = {},
               const QString& oldDisc = {}, int nummer = 0) {
        rec->SetLicentie(lic);
        rec->SetDiscipline(disc);
        rec->S1 = s1;
        rec->Naam = naam;
        rec->Nummer = nummer;
        const bool opened = rec->OpenTable();
        rec->SaveToTable(oldLic, oldDisc);
        if (opened) rec->CloseTable();
    }

    TempDir dir;
    TDatabase db;
    TTable table;
    std::unique_ptr<TTestRec> rec;
};

TEST(BaseSchutterKeys, KeyFormsAndSetters) {
    // One key form for every table and every search: a licence or club code
    // is found however it is typed (case, leading zeros, blanks around it).
    struct Case {
        QString in, key;
    } cases[] = {
        {"123", "     123"},
        {"00123", "     123"},
        {"123456789", "12345678"},
        {"", "        "},   // no licence: a key no stored row carries
        {"   ", "        "},
        {"000", "       0"},
        {"   0012", "      12"},   // a stored form with zeros inside the blanks
        {"12   ", "      12"},     // trailing blanks are no part of the key
        {"ab12", "    AB12"},
        {QString::fromUtf8("straße"), " STRASSE"},
        {QString::fromUtf8("петр1"), QString::fromUtf8("   ПЕТР1")},
        {QString::fromUtf8("é-1/2.x"), QString::fromUtf8(" É-1/2.X")},
        {"1234567 9", " 1234567"},   // a cut ending on a blank loses it, as the table does
        {QString::fromUtf8("1234567\U0001F3AF9"), QString::fromUtf8("1234567\U0001F3AF")},   // whole characters
    };
    // Each key is also put through KeyForm a second time, because stored values and setter results
    // are normalised again on later searches; if a second pass changed them, the row would no
    // longer be found.
    for (const Case& c : cases) {
        EXPECT_EQ(TBaseSchutter::KeyForm(c.in), c.key) << c.in.toStdString();
        EXPECT_EQ(TBaseSchutter::KeyForm(c.key), c.key) << "a stored form stays as it is: " << c.in.toStdString();
    }
    EXPECT_EQ(TBaseSchutter::FromKeyForm("     123"), "123");
    EXPECT_EQ(TBaseSchutter::FromKeyForm(" "), "");

    TBaseSchutter b;
    // The setters change to upper case and cut: twelve characters become the eight of "ABC12345",
    // and the seven of "lg10abc" become the six of "LG10AB".
    b.SetLicentie("abc123456789");
    b.SetDiscipline("lg10abc");
    EXPECT_EQ(b.Licentie(), "ABC12345");
    EXPECT_EQ(b.Discipline(), "LG10AB");
    // In upper case ß becomes SS, so eight characters grow to the nine of "ABCDEFGSS", and the cut
    // at eight leaves one S. Cutting before changing case would give a licence of nine.
    b.SetLicentie(QString::fromUtf8("abcdefgß"));   // the letter that grows is cut as the key form cuts it
    EXPECT_EQ(b.Licentie(), "ABCDEFGS");
    EXPECT_EQ(TBaseSchutter::KeyForm(b.Licentie()), TBaseSchutter::KeyForm(QString::fromUtf8("abcdefgß")));
    b.SetLicentie("abc123456789");
    TBaseSchutter c;
    c.Assign(b);
    EXPECT_EQ(c.Licentie(), "ABC12345");
    EXPECT_EQ(c.Discipline(), "LG10AB");

    EXPECT_TRUE(TBaseSchutter::IsEmptyKlasse(""));
    EXPECT_TRUE(TBaseSchutter::IsEmptyKlasse("NB"));
    EXPECT_FALSE(TBaseSchutter::IsEmptyKlasse("A"));
    // An old key counts only when both halves are filled in.
    EXPECT_TRUE(TBaseSchutter::OldKeyGiven("1", "LG"));
    EXPECT_FALSE(TBaseSchutter::OldKeyGiven("1", ""));
    EXPECT_FALSE(TBaseSchutter::OldKeyGiven("", "LG"));

    // Blanks alone are refused just like an empty text, but "0" is a licence: stripping leading
    // zeros leaves the last one standing.
    for (const char* empty : {"", "  "})
        EXPECT_THROW(TBaseSchutter::RequireLicentie(empty), EDatabaseError) << empty;
    EXPECT_NO_THROW(TBaseSchutter::RequireLicentie("0"));
}

// KeyForm cuts without warning, so "123456789" and "12345678" would end up under one key.
// LicenceRefusal catches this beforehand and returns the message to show, or an empty text when
// the licence fits. Blanks inside the licence count towards its length, those around it do not.
TEST(BaseSchutterKeys, ALicenceFromOutsideIsTakenOnlyWhenTheKeyKeepsItWhole) {
    const struct {
        const char* in;
        const char* refusal;   // empty: taken
    } cases[] = {
        {"123", ""},
        {"12345678", ""},
        {"  00012345678 ", ""},   // leading zeros are no part of the key
        {"0", ""},
        {"000", ""},
        {"123456789", "De licentie '123456789' is langer dan 8 tekens."},
        {"21234   XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "De licentie '21234   XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' is langer "
                                                   "dan 8 tekens."},
        {"abcdefg\xc3\x9f", "De licentie 'abcdefg\xc3\x9f' is langer dan 8 tekens."},   // its upper case grows
        {"", "De licentie is leeg."},
        {"   ", "De licentie is leeg."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TBaseSchutter::LicenceRefusal(QString::fromUtf8(c.in)), QString::fromUtf8(c.refusal));
    }
}

// The return value tells a caller whether it was the one that changed the state, which is how Put
// and Store know whether to close the table again.
TEST_F(BaseSchutterTest, OpenAndCloseReportWhetherTheyChangedTheState) {
    EXPECT_TRUE(rec->OpenTable());
    EXPECT_FALSE(rec->OpenTable());
    EXPECT_TRUE(rec->CloseTable());
    EXPECT_FALSE(rec->CloseTable());
    // DeleteCurrent does nothing on a closed or an empty table
    EXPECT_FALSE(rec->DeleteCurrent());
    // The first DeleteCurrent met a closed table; now it is open but without rows, which is the
    // other case that must return false.
    rec->OpenTable();
    EXPECT_FALSE(rec->DeleteCurrent());
}

TEST_F(BaseSchutterTest, FindByKeyRestoresOpenStateAndIndex) {
    // empty table: false without a search, state as found (closed and open)
    EXPECT_FALSE(rec->FindByKey({TBaseSchutter::KeyForm("1"), "LG"}));
    EXPECT_FALSE(table.Active());
    table.Open();
    EXPECT_FALSE(rec->FindByKey({TBaseSchutter::KeyForm("1"), "LG"}));
    EXPECT_TRUE(table.Active());
    table.Close();

    Put({{"       1", "LG", 1, 10, "een"}, {"       2", "LG", 7, 10, "twee"}, {"       3", "KG", 2, 10, "drie"}});
    EXPECT_TRUE(rec->FindByKey({TBaseSchutter::KeyForm("2"), "LG"}, "ZoekIndex"));
    EXPECT_FALSE(table.Active());

    table.Open();
    // Set to something other than ZoekIndex, so that a search that did not switch the index back
    // would show in the check below.
    table.SetIndexName("");
    EXPECT_TRUE(rec->FindByKey({TBaseSchutter::KeyForm("2"), "LG"}, "ZoekIndex"));
    EXPECT_EQ(table.IndexName(), "");
    EXPECT_EQ(table.FieldByName("Naam").AsString(), "twee");   // the found row stays current
    // a partial key finds the first row of that licence
    EXPECT_TRUE(rec->FindByKey({TBaseSchutter::KeyForm("3")}));
    EXPECT_EQ(table.FieldByName("Naam").AsString(), "drie");
    // A search that finds nothing must also leave an open table open.
    EXPECT_FALSE(rec->FindByKey({TBaseSchutter::KeyForm("9")}));
    EXPECT_TRUE(table.Active());

    // DeleteCurrent removes the current row
    EXPECT_TRUE(rec->FindByKey({TBaseSchutter::KeyForm("1"), "LG"}, "ZoekIndex"));
    // Removes the row on which the search just above left the table, so three rows become two.
    EXPECT_TRUE(rec->DeleteCurrent());
    table.Close();
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(BaseSchutterTest, StoreRule) {
    // new key: appended; same key again: edited
    Store("1", "LG", 10, "een");
    // The setter turns "lg" into "LG", so this save finds the first row and edits it.
    Store("1", "lg", 20, "een bis");
    EXPECT_EQ(Rows(), QStringList({"       1|LG|0|een bis"}));

    // a key move replaces the row that had the new key: one row remains, the old one under its new key
    Store("2", "LG", 10, "twee");
    // Rows 1 and 2 both exist here. The row of licence 2 makes way, and that of licence 1 is
    // rewritten as licence 2.
    Store("2", "LG", 30, "verhuisd", "1", "LG");
    EXPECT_EQ(Rows(), QStringList({"       2|LG|0|verhuisd"}));

    // an old key given by halves is no old key
    Store("3", "LG", 10, "drie", "2", "");
    // Had "2" without a discipline counted as an old key, that row would have been moved to
    // licence 3 and one row would be left. Two rows show that the save was a plain append.
    EXPECT_EQ(Rows().size(), 2);

    // an empty record deletes the rows under both keys and writes nothing
    Store("4", "LG", 10, "vier");
    // Licences 2, 3 and 4 are stored at this point. S1 = -10 marks the record as empty, so the
    // rows of its own key 4 and its old key 3 both go, leaving 2.
    Store("4", "LG", -10, "leeg", "3", "LG");
    EXPECT_EQ(Rows(), QStringList({"       2|LG|0|verhuisd"}));
}

TEST_F(BaseSchutterTest, StoreRuleRestoresTheIndexOnEveryPath) {
    table.Open();
    table.SetIndexName("");
    rec->SetLicentie("1");
    rec->SetDiscipline("LG");
    rec->S1 = 10;
    rec->SaveToTable({}, {});
    EXPECT_EQ(table.IndexName(), "");
    rec->S1 = -10;   // the empty path
    rec->SaveToTable({}, {});
    EXPECT_EQ(table.IndexName(), "");
    // a failing write: the edit is cancelled and the index switched back
    rec->S1 = 10;
    EXPECT_THROW(rec->StoreFailing(),
        EDatabaseError);
    EXPECT_EQ(table.IndexName(), "");
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    table.Close();
    // Licence 1 was stored and then removed by the empty save, and the row for licence 5 was
    // cancelled before it was posted, so nothing remains.
    EXPECT_TRUE(Rows().isEmpty());
}

// A rebuild saves the old rows one by one through the store rule, so a later row with the same key
// overwrites the earlier one. Reading forwards ends on "tweede", backwards on "eerste". The row
// with S1 = -10 is dropped either way, since an empty record is not written.
TEST_F(BaseSchutterTest, RebuildDirectionDecidesWhichDuplicateSurvives) {
    const std::vector<Row> old{{"       1", "LG", 1, 10, "eerste"},
                               {"       1", "LG", 2, 10, "tweede"},
                               {"       2", "LG", 1, -10, "leeg"},
                               {"       3", "LG", 1, 10, "ander"}};
    struct Case {
        bool forwards;
        QStringList expected;
    } cases[] = {
        {true, {"       1|LG|2|tweede", "       3|LG|1|ander"}},
        {false, {"       1|LG|1|eerste", "       3|LG|1|ander"}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh table: the rows left by the previous rebuild would clash with
        // the same primary keys in Put.
        rec->CreateTable();
        Put(old);
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_TRUE(rec->RebuildTable(c.forwards));
        EXPECT_EQ(Rows(), c.expected) << (c.forwards ? "forwards" : "backwards");
        EXPECT_FALSE(db.TableExists("tmpTestRec"));
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& q = dialogs.Messages()[0];
        EXPECT_EQ(q.caption, " LET OP ");
        EXPECT_EQ(q.text, " Let op !!!!!!\r\n\r\n Weet U zeker dat de test gegevens opnieuw\r\n opgezet moeten worden ?");
        EXPECT_EQ(q.icon, MsgIcon::Warning);
        EXPECT_EQ(q.buttons, mbYesNo);
        EXPECT_EQ(q.defaultButton, mbNo);
    }
}

TEST_F(BaseSchutterTest, RebuildAnsweredNoChangesNothing) {
    Put({{"       1", "LG", 1, 10, "a"}, {"       1", "LG", 2, 10, "b"}});
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::No);
    // True is also returned when the user answers No, so the result does not tell whether the
    // table was rebuilt.
    EXPECT_TRUE(rec->RebuildTable(true));
    // Both rows share one store key, so two rows left means that neither passed through the store
    // rule.
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_FALSE(db.TableExists("tmpTestRec"));
    EXPECT_EQ(dialogs.MessageCount(), 1);
}

TEST_F(BaseSchutterTest, RebuildStoppedWithEscapeKeepsTheOldTableWhole) {
    Put({{"       1", "LG", 1, 10, "a"},
         {"       1", "LG", 2, 10, "b"},
         {"       2", "LG", 1, 10, "c"},
         {"       3", "LG", 1, 10, "d"}});
    const QStringList before = Rows();
    int rows = 0;
    // The probe is asked once per row: calls one and two return false, the third returns true.
    SetEscapeProbeForTests([&] { return ++rows > 2; });   // Escape held before the third row
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        // The second answer is for the box that reports the interruption.
        dialogs.QueueAnswer(ModalResult::OK);
        dialogs.SetOnMessage([&](const MessageRequest& m) {
            // The callback also sees the opening question, so the checks are limited to the
            // interruption box.
            if (m.text == "Het proces is onderbroken !") {
                // no transaction is held while the box waits: the old table is back already
                EXPECT_FALSE(db.InTransaction());
                EXPECT_FALSE(db.TableExists("tmpTestRec"));
            }
        });
        // An interrupted rebuild returns true as well; only the message tells it apart from a
        // finished one.
        EXPECT_TRUE(rec->RebuildTable(true));
        ASSERT_EQ(dialogs.MessageCount(), 2);
        EXPECT_EQ(dialogs.Messages()[1].caption, "Waarschuwing !");
        EXPECT_EQ(dialogs.Messages()[1].text, "Het proces is onderbroken !");
        EXPECT_EQ(dialogs.Messages()[1].icon, MsgIcon::Warning);
    }
    EXPECT_EQ(Rows(), before);
    EXPECT_FALSE(db.TableExists("tmpTestRec"));

    // the next rebuild works
    SetEscapeProbeForTests([] { return false; });
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(rec->RebuildTable(true));
    // Four rows become three, because the two of licence 1 share a key.
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(BaseSchutterTest, RebuildFailingOnARowKeepsTheOldTableAndPassesTheError) {
    // "boom" stands second, so one row has already been copied when the save fails.
    Put({{"       1", "LG", 1, 10, "a"}, {"       2", "LG", 1, 10, "boom"}, {"       3", "LG", 1, 10, "c"}});
    const QStringList before = Rows();
    rec->FailOnSave = true;
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        // One answer is enough here: an error while saving a row goes straight to the caller
        // without a message box, unlike the file errors tested below.
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_THROW(rec->RebuildTable(true), EDatabaseError);
    }
    EXPECT_EQ(Rows(), before);
    EXPECT_FALSE(db.TableExists("tmpTestRec"));
    EXPECT_FALSE(db.InTransaction());
    rec->FailOnSave = false;
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(rec->RebuildTable(false));
    // With three different licences nothing is merged, and "boom" is stored as an ordinary name
    // now that the switch is off.
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(BaseSchutterTest, RebuildFileErrorsAreReportedAndPassedOn) {
    Put({{"       1", "LG", 1, 10, "a"}});
    // a temporary table left from elsewhere: the rename fails
    db.ExecSQL("CREATE TABLE \"tmpTestRec\" (x INTEGER)");
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        // Answers the error box, which is shown before the exception is passed on.
        dialogs.QueueAnswer(ModalResult::OK);
        EXPECT_THROW(rec->RebuildTable(true), EDatabaseError);
        ASSERT_EQ(dialogs.MessageCount(), 2);
        EXPECT_EQ(dialogs.Messages()[1].caption, "Fout !");
        EXPECT_EQ(dialogs.Messages()[1].icon, MsgIcon::Error);
        EXPECT_EQ(dialogs.Messages()[1].text, " Fout tijdens hernoemen bestand : [" +
                                                  QDir(dir.File("Data")).absolutePath() + "/TestRec.db] ");
    }
    // The rename failed before any row was moved, so the original table still holds its row.
    EXPECT_EQ(Rows().size(), 1);
    db.DropTable("tmpTestRec");

    // a table that does not exist cannot be opened
    db.DropTable("TestRec");
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_THROW(rec->RebuildTable(true), EDatabaseError);
    ASSERT_EQ(dialogs.MessageCount(), 2);
    // The failing step is now the opening, not the renaming, and the text says so.
    EXPECT_TRUE(dialogs.Messages()[1].text.startsWith(" Fout tijdens openen bestand : ["));
}

TEST_F(BaseSchutterTest, RebuildMovesTheOldCopyToBackupWhenAsked) {
    Put({{"       1", "LG", 1, 10, "a"}, {"       2", "LG", 1, 10, "b"}});
    // The job is filled in by hand because the test needs MoveToBackup and a CopyRow of its own;
    // RebuildThroughTemporary is then called directly.
    TRebuildJob job;
    job.Table = &table;
    job.Subject = "Schutter-NAW-gegevens";
    job.CreateTable = [&] { rec->CreateTable(); };
    // Two records are at work: r reads the current row of the old table, while rec writes to the
    // new one. Nummer is not carried over and the name is put in upper case, so "|0|A" in the
    // result proves that the rows came through this function.
    job.CopyRow = [&](TTable& old) {
        TTestRec r(&old);
        r.LoadFromTable();
        rec->SetLicentie(r.Licentie());
        rec->SetDiscipline(r.Discipline());
        rec->S1 = r.S1;
        rec->Naam = r.Naam.toUpper();
        rec->SaveToTable({}, {});
    };
    job.MoveToBackup = true;
    // an earlier copy in Backup is replaced
    QDir().mkpath(dir.File("Backup"));
    QFile stale(dir.File("Backup/tmpTestRec.db"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("oud");
    // Closed before the rebuild, so the test itself does not hold open the file that has to be
    // replaced.
    stale.close();

    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(RebuildThroughTemporary(job, true));
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(Rows(), QStringList({"       1|LG|0|A", "       2|LG|0|B"}));
    EXPECT_FALSE(db.TableExists("tmpTestRec"));

    // The moved copy is a database file of its own, so it is opened by file name through a second
    // TDatabase.
    TDatabase backup;
    backup.SetFileName(dir.File("Backup/tmpTestRec.db"));
    backup.Open();
    TTable t;
    t.SetDatabase(&backup);
    t.SetTableName("tmpTestRec");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2);
    // The lower-case "a" shows that the backup holds the old rows as they were, not the converted
    // ones, and that the text "oud" has been replaced.
    EXPECT_EQ(t.FieldByName("Naam").AsString(), "a");
}

} // namespace
