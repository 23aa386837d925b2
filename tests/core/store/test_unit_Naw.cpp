// The shooter record TNaw over SNaw and SDisciplines, the older
// layout TNaw_v1 over NAW2 and its conversion TZQConvertNaw_v1:
// stored key forms, the person and discipline change flags, the store rule
// with old keys and the newer row, deleting, lanes, gender, tables without
// IntervalPrijs, the two rebuilds and the conversion of a match folder.
#include "core/store/unit_Naw.h"
#include "core/store/unit_Naw_v1.h"

#include "platform/rtl/DateTime.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/store/unitdm_basis.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Four moments one hour apart, so T0 < T1 < T2 < T3 is the order of "newer" throughout the tests.
// They are whole seconds, and so come back unchanged from the stored text, which has no fractions.
const rtl::TDateTime T0 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(9, 0, 0, 0);
const rtl::TDateTime T1 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 0, 0, 0);
const rtl::TDateTime T2 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(11, 0, 0, 0);
const rtl::TDateTime T3 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(12, 0, 0, 0);

// The stored text of a date and time, as the engine keeps it.
QString Stamp(rtl::TDateTime t) { return rtl::DateTimeToQDateTime(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A layout without some of its fields (an older table).
TFieldDefs Without(const TFieldDefs& defs, const QStringList& names) {
    // The remaining fields keep their order, and names are compared without regard to case.
    TFieldDefs out;
    for (const TFieldDef& d : defs)
        if (!names.contains(d.Name, Qt::CaseInsensitive)) out.Add(d);
    return out;
}

// ------------------------------------------------------------ helpers on any database

// The first column of every row of a statement, as stored ("" for NULL).
QStringList Column(TDatabase& db, const QString& sql, const QVariantMap& params = {}) {
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL(QStringList{sql});
    // Values are bound by name, not written into the statement, so a test may pass texts with
    // quotes or leading blanks as they are.
    for (auto it = params.begin(); it != params.end(); ++it) q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    QStringList out;
    // A NULL and an empty text both come out as "" here. Tests that must tell them apart use Rows,
    // which shows "~", or count rows with IS NULL.
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).Value().toString();
    q.Close();
    return out;
}

QString One(TDatabase& db, const QString& sql, const QVariantMap& params = {}) {
    const QStringList c = Column(db, sql, params);
    return c.isEmpty() ? QStringLiteral("<none>") : c.first();
}

// "f1|f2|..." of every row of a table in primary order (SQL concatenation
// keeps leading blanks and shows NULL as "~").
QStringList Rows(TDatabase& db, const QString& table, const QStringList& fields) {
    // For LicNr and Naam the select list becomes ifnull("LicNr", '~') || '|' || ifnull("Naam",
    // '~'). The ifnull is needed because in SQL joining with NULL makes the whole text NULL.
    QStringList parts;
    for (const QString& f : fields) parts << QStringLiteral("ifnull(\"%1\", '~')").arg(f);
    // SNaw is keyed by licence alone; the other tables are sorted by licence and discipline.
    // Stored licences are filled with blanks on the left, and a blank sorts before a digit, so "
    // 5" comes before "     123" as the numbers do.
    const QString key = table.compare("SNaw", Qt::CaseInsensitive) == 0 ? QStringLiteral("\"LicNr\"")
                                                                          : QStringLiteral("\"LicNr\", \"Discipline\"");
    return Column(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3").arg(parts.join(" || '|' || "), table, key));
}

// ------------------------------------------------------------ fixture

class NawTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        naw.SetDatabase(&db);
        disc.SetDatabase(&db);
        // The object works on the fixture's own two table objects, so a test can look at
        // naw.Active() and disc.Active() to see how a call left them.
        rec = std::make_unique<TNaw>(&naw, &disc);
        rec->CreateTables(true, true);
        SetProcessMessagesForTests([] {});
    }
    void TearDown() override {
        // Both hooks are global and would last beyond the test. One test's escape probe refers to
        // a local counter, so it must be gone before another test runs.
        SetEscapeProbeForTests({});
        SetProcessMessagesForTests({});
    }

    // A shooter with person and discipline data filled in.
    static void Fill(TNaw& n, const QString& lic, const QString& discipline, const QString& naam) {
        // Clear does not reset everything: INetSite and Tussenvoegsel stay. Filling an object that
        // is used twice can therefore carry those two from the earlier shooter.
        n.Clear();
        n.SetLicentie(lic);
        n.SetDiscipline(discipline);
        n.SetNaam(naam);
        n.SetAchterNaam(QStringLiteral("Jansen"));
        n.SetPlaats(QStringLiteral("Ede"));
        n.SetVerCode(QStringLiteral("12"));
        n.SetVerNaam(QStringLiteral("De Roos"));
        n.SetKlPers(QStringLiteral("A"));
        n.SetBaanNr(3);
        n.SetSerieNr(1);
    }
    // Stores a shooter with both dates set to `when`.
    void Put(const QString& lic, const QString& discipline, const QString& naam, rtl::TDateTime when,
             int serie = 1, int baan = 3) {
        // A fresh object does the storing, so that Put leaves the values and change flags of rec
        // alone.
        TNaw n(&naw, &disc);
        Fill(n, lic, discipline, naam);
        n.SetSerieNr(serie);
        n.SetBaanNr(baan);
        n.SetInvDatumNaw(when);
        n.SetInvDatum(when);
        // The empty old key means that no row has to move, and false keeps the dates set above
        // instead of the current time. A row that already has this key is overwritten, so a second
        // Put for the same licence with another discipline also rewrites the person.
        n.SaveToTable(QString(), QString(), false);
    }
    QStringList Persons() { return Rows(db, "SNaw", {"LicNr", "Naam"}); }
    QStringList Disciplines() { return Rows(db, "SDisciplines", {"LicNr", "Discipline", "KlPers"}); }

    // Reverse destruction again matters: rec holds pointers to naw and disc, these belong to db,
    // and db has its files in dir.
    TempDir dir;
    TDatabase db;
    TTable naw;
    TTable disc;
    std::unique_ptr<TNaw> rec;
};

// ================================================================ object

TEST(NawObject, DefaultsAndChangeFlags) {
    TNaw n(nullptr, nullptr);   // no data module: no tables, still a valid object
    EXPECT_EQ(n.NawTable(), nullptr);
    EXPECT_EQ(n.Licentie(), "");
    EXPECT_EQ(n.Discipline(), "");
    // The default club code is eight zeros, unlike the licence, which starts empty.
    EXPECT_EQ(n.VerCode(), "00000000");
    EXPECT_EQ(n.Naam(), "");
    EXPECT_EQ(n.GebDatum(), 0);
    EXPECT_EQ(n.Geslacht(), gsOnbekend);
    for (const QString& k : {n.KlPers(), n.KlKorps(), n.KlVB(), n.KlKvX()}) EXPECT_EQ(k, "NB");
    EXPECT_EQ(n.KorpsNr(), 0);
    EXPECT_EQ(n.SchotPers(), 20);
    EXPECT_EQ(n.SchotKorps(), 20);
    EXPECT_EQ(n.SchotVB(), 10);
    EXPECT_EQ(n.StartKaart(), 1);
    EXPECT_EQ(n.EindKaart(), 20);
    EXPECT_TRUE(n.Persoonlijk());
    EXPECT_FALSE(n.PrestPrijs() || n.RecMed() || n.KvX() || n.IntervalPrijs() || n.PersIng() || n.KorpsIng() ||
                 n.VBIng() || n.KvXIng());
    EXPECT_FALSE(n.ModifiedNaw());
    EXPECT_FALSE(n.ModifiedDiscipline());

    // a setter that assigns the value already held marks nothing
    n.SetSchotPers(20);
    // Both assignments repeat the default, 20 and an empty name, one for each of the two flags.
    n.SetNaam("");
    EXPECT_FALSE(n.ModifiedNaw());
    EXPECT_FALSE(n.ModifiedDiscipline());
    // person data and discipline data are marked apart
    n.SetKlPers("A");
    EXPECT_FALSE(n.ModifiedNaw());
    EXPECT_TRUE(n.ModifiedDiscipline());
    n.SetTussenvoegsel("van");
    EXPECT_TRUE(n.ModifiedNaw());
    // the dates have no side effects; no normalisation on assignment
    TNaw m(nullptr, nullptr);
    // Setting the dates must not count as a change, or an object would look edited merely because
    // a date was put into it.
    m.SetInvDatum(T1);
    m.SetInvDatumNaw(T2);
    m.SetNaam("  Piet ");
    EXPECT_EQ(m.Naam(), "  Piet ");
    EXPECT_FALSE(m.ModifiedDiscipline());

    // Clear keeps INetSite and Tussenvoegsel
    n.SetINetSite("www.roos.nl");
    n.SetLicentie("123");
    n.Clear();
    EXPECT_EQ(n.INetSite(), "www.roos.nl");
    EXPECT_EQ(n.Tussenvoegsel(), "van");
    EXPECT_EQ(n.KlPers(), "NB");
    EXPECT_EQ(n.Licentie(), "");

    n.SetLicentie("123");
    // The licence is filled on the left with blanks to eight characters: "123" gets five of them.
    // This is the form the tables are searched by.
    EXPECT_EQ(n.LicentieFilled(), "     123");
}

TEST(NawObject, GenderText) {
    TNaw n(nullptr, nullptr);
    // The input may be in lower case, the text given back is upper case. Any text other than these
    // letters gives unknown, which reads back as an empty text.
    n.SetGeslachtText("v");
    EXPECT_EQ(n.Geslacht(), gsVrouw);
    EXPECT_EQ(n.GetGeslachtText(), "V");
    n.SetGeslachtText("M");
    EXPECT_EQ(n.Geslacht(), gsMan);
    EXPECT_EQ(n.GetGeslachtText(), "M");
    n.SetGeslachtText("x");
    EXPECT_EQ(n.Geslacht(), gsOnbekend);
    EXPECT_EQ(n.GetGeslachtText(), "");
    n.SetGeslachtText("");
    EXPECT_EQ(n.Geslacht(), gsOnbekend);
}

TEST(NawObject, AssignFromBothLayouts) {
    TNaw a(nullptr, nullptr);
    a.SetLicentie("77");
    a.SetDiscipline("LG");
    a.SetNaam("Anna");
    a.SetGeslacht(gsVrouw);
    a.SetTussenvoegsel("de");
    a.SetIntervalPrijs(true);
    a.SetRugNr(17);
    a.SetInvDatumNaw(T1);
    a.SetInvDatum(T2);
    TNaw b(nullptr, nullptr);
    // The receiver starts with defaults, and the values copied into it differ from those. It ends
    // with both flags set, so a later store writes both of its rows.
    b.Assign(a);
    EXPECT_EQ(b.Licentie(), "77");
    EXPECT_EQ(b.Discipline(), "LG");
    EXPECT_EQ(b.Naam(), "Anna");
    EXPECT_EQ(b.Geslacht(), gsVrouw);
    EXPECT_EQ(b.Tussenvoegsel(), "de");
    EXPECT_TRUE(b.IntervalPrijs());
    EXPECT_EQ(b.RugNr(), 17);
    EXPECT_EQ(b.InvDatumNaw(), T1);
    EXPECT_EQ(b.InvDatum(), T2);
    EXPECT_TRUE(b.ModifiedNaw());   // through the setters
    EXPECT_TRUE(b.ModifiedDiscipline());

    // from the older layout: its one InvDatum becomes both; gender, name prefix
    // and interval prize are not touched
    TNaw_v1 v(nullptr);
    v.SetLicentie("88");
    v.SetDiscipline("KG");
    v.SetNaam("Bert");
    v.SetOpm("opmerking");
    v.SetKlKvX("B");
    v.SetKvXIng(true);
    v.SetInvDatum(T3);
    // The receiver still holds Anna's data from the first part. That makes the last three checks
    // meaningful: a reset to defaults would turn gender into unknown, the prefix into an empty
    // text and the prize into false.
    b.Assign(v);
    EXPECT_EQ(b.Licentie(), "88");
    EXPECT_EQ(b.Discipline(), "KG");
    EXPECT_EQ(b.Naam(), "Bert");
    EXPECT_EQ(b.Opm(), "opmerking");
    EXPECT_EQ(b.KlKvX(), "B");
    EXPECT_TRUE(b.KvXIng());
    EXPECT_EQ(b.InvDatumNaw(), T3);
    EXPECT_EQ(b.InvDatum(), T3);
    EXPECT_EQ(b.Geslacht(), gsVrouw);
    EXPECT_EQ(b.Tussenvoegsel(), "de");
    EXPECT_TRUE(b.IntervalPrijs());
}

// ================================================================ tables and keys

TEST_F(NawTest, CreateTablesMakesTheirLayouts) {
    // The names are compared as an ordered list, so moving a column or adding one to the layout
    // has to be followed here.
    const TFieldDefs p = db.ReadFieldDefs("SNaw");
    EXPECT_EQ(p.Names(), QStringList({"LicNr", "Naam", "AchterNaam", "Adres", "PostCode", "Plaats", "TelNr", "GebDatum",
                                  "BankRekNr", "VerCode", "VerNaam", "Regio", "District", "Opm", "INetSite", "EMail",
                                  "InvDatum", "Geslacht", "Tussenvoegsel"}));
    EXPECT_EQ(p.Find("VerCode")->Size, 9);
    EXPECT_EQ(p.Find("INetSite")->Size, 100);
    EXPECT_EQ(p.Find("GebDatum")->DataType, TFieldType::ftDate);
    EXPECT_EQ(p.Find("InvDatum")->DataType, TFieldType::ftDateTime);
    const TFieldDefs d = db.ReadFieldDefs("SDisciplines");
    EXPECT_EQ(d.Names(), QStringList({"LicNr", "Discipline", "KlPers", "KlKorps", "KlVB", "KlKvX", "KorpsNr", "VBPers",
                                  "VBExtra", "SchotPers", "SchotKorps", "SchotVB", "BaanNr", "SerieNr", "RugNr",
                                  "StartKaart", "EindKaart", "Persoonlijk", "PrestPrijs", "RecMed", "KvX",
                                  "IntervalPrijs", "PersIng", "KorpsIng", "VBIng", "KvXIng", "InvDatum"}));
    EXPECT_EQ(d.Find("Discipline")->Size, 6);
    EXPECT_EQ(d.Find("IntervalPrijs")->DataType, TFieldType::ftBoolean);

    // not forced: an existing table keeps its rows
    Put("1", "LG", "Anna", T1);
    rec->CreateTables(false, false);
    EXPECT_EQ(Persons().size(), 1);
    // The two arguments force the person table and the discipline table separately, in that order.
    // With false and true the person stays and the disciplines are emptied.
    rec->CreateTables(false, true);
    EXPECT_EQ(Persons().size(), 1);
    EXPECT_TRUE(Disciplines().isEmpty());
}

TEST_F(NawTest, LeadingZerosAreStrippedAndEverySearchBuildsTheStoredForm) {
    // The input differs from the stored form in four ways: leading zeros, a discipline in lower
    // case, blanks around the name and, further on, a club code without filling. "00123" loses its
    // zeros and is filled again to "     123".
    Fill(*rec, "00123", "lg", "  Anna  ");
    rec->SetAchterNaam(" de Vries");
    rec->SaveToTable(QString(), QString(), false);
    EXPECT_EQ(Persons(), QStringList({"     123|Anna"}));
    EXPECT_EQ(Disciplines(), QStringList({"     123|LG|A"}));
    EXPECT_EQ(One(db, "SELECT VerCode FROM SNaw"), "      12");
    EXPECT_EQ(One(db, "SELECT AchterNaam FROM SNaw"), "de Vries");
    // the object's own names are trimmed too; its licence stays as given
    EXPECT_EQ(rec->Naam(), "Anna");
    EXPECT_EQ(rec->AchterNaam(), "de Vries");

    // Four spellings of one licence. Each has to be brought to the stored form before searching,
    // or a shooter stored as "     123" would not be found by "0123".
    for (const char* lic : {"123", "0123", "00123", "     123"}) {
        EXPECT_TRUE(rec->NawExists(lic)) << lic;
        EXPECT_TRUE(rec->DisciplineExists(lic, "lg")) << lic;
        EXPECT_TRUE(rec->Find(lic, "LG")) << lic;
    }
    // A near miss: zeros are dropped at the front only, so "1230" remains a different licence.
    EXPECT_FALSE(rec->NawExists("1230"));
    EXPECT_FALSE(rec->DisciplineExists("123", "KG"));
    EXPECT_FALSE(rec->Find("123", "KG"));
    EXPECT_FALSE(rec->Find("124", "LG"));
    // closed tables are opened for the search and closed again
    EXPECT_FALSE(naw.Active());
    EXPECT_FALSE(disc.Active());

    // loading gives the licence and club code without their leading blanks
    TNaw other(&naw, &disc);
    // Loading turns the key form back into what a user types, and leaves both flags off. A store
    // straight after it therefore has nothing marked as changed.
    ASSERT_TRUE(other.Load("0123", "LG"));
    EXPECT_EQ(other.Licentie(), "123");
    EXPECT_EQ(other.Discipline(), "LG");
    EXPECT_EQ(other.VerCode(), "12");
    EXPECT_EQ(other.Naam(), "Anna");
    EXPECT_EQ(other.KlPers(), "A");
    EXPECT_FALSE(other.ModifiedNaw());
    EXPECT_FALSE(other.ModifiedDiscipline());
    EXPECT_FALSE(other.Load("9", "LG"));

    // storing "123" again edits the same rows
    other.SetNaam("Anneke");
    // No old key is given, yet no second row appears: "123" is filled to the same stored key, and
    // the row that has it is edited.
    other.SaveToTable(QString(), QString(), false);
    EXPECT_EQ(Persons(), QStringList({"     123|Anneke"}));
    EXPECT_EQ(Disciplines().size(), 1);
}

TEST_F(NawTest, TextIsCutTrailingBlanksDroppedAndEmptyTextStoredAsEmpty) {
    // Forty letters go into a column of thirty. The text is cut to fit and the store does not
    // fail; Opm goes from 45 to 40 and KlKorps from "ABCDEF" to "ABCD" in the same way.
    Fill(*rec, "5", "LG", QString(40, QLatin1Char('n')));
    rec->SetPlaats("Ede   ");
    rec->SetAdres("");
    rec->SetOpm(QString(45, QLatin1Char('o')));
    rec->SetKlKorps("ABCDEF");
    // This replaces the licence "5" given by Fill. Unlike the texts above it is cut on assignment,
    // not while storing: nine digits become "12345678".
    rec->SetLicentie("123456789");   // the setter keeps 8
    rec->SaveToTable(QString(), QString(), false);
    EXPECT_EQ(One(db, "SELECT LicNr FROM SNaw"), "12345678");
    EXPECT_EQ(One(db, "SELECT Naam FROM SNaw"), QString(30, QLatin1Char('n')));
    EXPECT_EQ(One(db, "SELECT Opm FROM SNaw"), QString(40, QLatin1Char('o')));
    EXPECT_EQ(One(db, "SELECT Plaats FROM SNaw"), "Ede");
    EXPECT_EQ(One(db, "SELECT KlKorps FROM SDisciplines"), "ABCD");
    // The counting is done in SQL because One shows NULL and an empty text alike. Empty texts are
    // stored as '' while a missing date of birth, checked last, is stored as NULL.
    EXPECT_EQ(One(db, "SELECT count(*) FROM SNaw WHERE Adres = '' AND TelNr = '' AND Geslacht = ''"), "1");
    EXPECT_EQ(One(db, "SELECT count(*) FROM SNaw WHERE Adres IS NULL OR Geslacht IS NULL"), "0");
    // no date of birth is no date
    EXPECT_EQ(One(db, "SELECT count(*) FROM SNaw WHERE GebDatum IS NULL"), "1");
}

TEST_F(NawTest, GenderIsStoredAsTextAndReadInUpperCase) {
    Fill(*rec, "1", "LG", "Anna");
    rec->SetGeslachtText("v");
    rec->SaveToTable(QString(), QString(), false);
    Fill(*rec, "2", "LG", "Xander");
    rec->SetGeslachtText("x");
    rec->SaveToTable(QString(), QString(), false);
    // An unknown gender is stored as an empty text, not as the "x" that was given.
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Geslacht"}), QStringList({"       1|V", "       2|"}));

    // Plain SQL puts in a value the class would not write itself, a lower case letter. Reading
    // must accept it, since it gives upper case meaning to 'm' as well.
    db.ExecSQL("UPDATE SNaw SET Geslacht = 'm' WHERE LicNr = '       2'");
    TNaw n(&naw, &disc);
    ASSERT_TRUE(n.Load("1", "LG"));
    EXPECT_EQ(n.Geslacht(), gsVrouw);
    ASSERT_TRUE(n.Load("2", "LG"));
    EXPECT_EQ(n.Geslacht(), gsMan);
    // The object last held a man. An unreadable letter has to set it back to unknown rather than
    // leave the earlier value standing.
    db.ExecSQL("UPDATE SNaw SET Geslacht = 'q' WHERE LicNr = '       2'");
    ASSERT_TRUE(n.Load("2", "LG"));
    EXPECT_EQ(n.Geslacht(), gsOnbekend);
}

TEST_F(NawTest, EveryFieldSurvivesAStoreAndALoad) {
    // The numbers differ from one another and the class letters do too, so two swapped columns
    // would show up. Each boolean is the opposite of its default: Persoonlijk is false, the other
    // eight are true. A new field belongs both here and in the checks below.
    rec->SetLicentie("4711");
    rec->SetDiscipline("KKG");
    rec->SetNaam("Anna");
    rec->SetAchterNaam("Vries");
    rec->SetTussenvoegsel("de");
    rec->SetAdres("Dorpsstraat 1");
    rec->SetPostCode("1234 AB");
    rec->SetPlaats("Ede");
    rec->SetTelNr("0318-123456");
    rec->SetGebDatum(rtl::EncodeDate(1980, 2, 29));
    rec->SetBankRekNr("NL00BANK");
    rec->SetVerCode("0012");
    rec->SetVerNaam("De Roos");
    rec->SetRegio("03");
    rec->SetDistrict("07");
    rec->SetOpm("opm");
    rec->SetINetSite("www.x.nl");
    rec->SetEMail("a@x.nl");
    rec->SetGeslacht(gsVrouw);
    rec->SetKlPers("A");
    rec->SetKlKorps("B");
    rec->SetKlVB("C");
    rec->SetKlKvX("D");
    rec->SetKorpsNr(2);
    rec->SetVBPers(3);
    rec->SetVBExtra(4);
    rec->SetSchotPers(30);
    rec->SetSchotKorps(40);
    rec->SetSchotVB(5);
    rec->SetBaanNr(6);
    rec->SetSerieNr(7);
    rec->SetRugNr(8);
    rec->SetStartKaart(9);
    rec->SetEindKaart(11);
    rec->SetPersoonlijk(false);
    rec->SetPrestPrijs(true);
    rec->SetRecMed(true);
    rec->SetKvX(true);
    rec->SetIntervalPrijs(true);
    rec->SetPersIng(true);
    rec->SetKorpsIng(true);
    rec->SetVBIng(true);
    rec->SetKvXIng(true);
    // The two dates are different on purpose, since both tables have a column called InvDatum and
    // a mix-up would otherwise go unseen.
    rec->SetInvDatumNaw(T1);
    rec->SetInvDatum(T2);
    rec->SaveToTable(QString(), QString(), false);
    EXPECT_EQ(One(db, "SELECT VerCode FROM SNaw"), "      12");   // the key form of club codes too

    TNaw n(&naw, &disc);
    // A second object does the loading, so its values can have come from nowhere but the tables.
    ASSERT_TRUE(n.Load("4711", "KKG"));
    EXPECT_EQ(n.Naam(), "Anna");
    EXPECT_EQ(n.AchterNaam(), "Vries");
    EXPECT_EQ(n.Tussenvoegsel(), "de");
    EXPECT_EQ(n.Adres(), "Dorpsstraat 1");
    EXPECT_EQ(n.PostCode(), "1234 AB");
    EXPECT_EQ(n.Plaats(), "Ede");
    EXPECT_EQ(n.TelNr(), "0318-123456");
    EXPECT_EQ(n.GebDatum(), rtl::EncodeDate(1980, 2, 29));
    EXPECT_EQ(n.BankRekNr(), "NL00BANK");
    EXPECT_EQ(n.VerCode(), "12");
    EXPECT_EQ(n.VerNaam(), "De Roos");
    EXPECT_EQ(n.Regio(), "03");
    EXPECT_EQ(n.District(), "07");
    EXPECT_EQ(n.Opm(), "opm");
    EXPECT_EQ(n.INetSite(), "www.x.nl");
    EXPECT_EQ(n.EMail(), "a@x.nl");
    EXPECT_EQ(n.Geslacht(), gsVrouw);
    EXPECT_EQ(n.KlPers(), "A");
    EXPECT_EQ(n.KlKorps(), "B");
    EXPECT_EQ(n.KlVB(), "C");
    EXPECT_EQ(n.KlKvX(), "D");
    EXPECT_EQ(n.KorpsNr(), 2);
    EXPECT_EQ(n.VBPers(), 3);
    EXPECT_EQ(n.VBExtra(), 4);
    EXPECT_EQ(n.SchotPers(), 30);
    EXPECT_EQ(n.SchotKorps(), 40);
    EXPECT_EQ(n.SchotVB(), 5);
    EXPECT_EQ(n.BaanNr(), 6);
    EXPECT_EQ(n.SerieNr(), 7);
    EXPECT_EQ(n.RugNr(), 8);
    EXPECT_EQ(n.StartKaart(), 9);
    EXPECT_EQ(n.EindKaart(), 11);
    EXPECT_FALSE(n.Persoonlijk());
    EXPECT_TRUE(n.PrestPrijs() && n.RecMed() && n.KvX() && n.IntervalPrijs() && n.PersIng() && n.KorpsIng() &&
                n.VBIng() && n.KvXIng());
    EXPECT_EQ(n.InvDatumNaw(), T1);
    EXPECT_EQ(n.InvDatum(), T2);
}

TEST_F(NawTest, AShooterWithoutALicenceIsRefusedAndNothingStored) {
    // a cleared object has no licence: it is not stored under "0", where it
    // would take the place of the shooter with licence 0
    Put("0", "LG", "Nul", T1);
    rec->Clear();
    rec->SetDiscipline("LG");
    rec->SetNaam("Zonder");
    // A try block instead of EXPECT_THROW, because the message is checked as well. Reaching
    // ADD_FAILURE means the store raised nothing.
    try {
        rec->SaveToTable(QString(), QString(), false);
        ADD_FAILURE() << "stored without a licence";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("geen licentienummer")) << e.what();
    }
    // The row of licence 0 still carries its own name. It also shows that stripping zeros stops at
    // the last digit: "0" is stored as seven blanks and a zero, not as an empty key.
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam"}), QStringList({"       0|Nul"}));
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline"}), QStringList({"       0|LG"}));
}

// ================================================================ change flags and dates

TEST_F(NawTest, ChangingOnlyADisciplineFieldLeavesThePersonRowAlone) {
    // The clock stands still at T1, so the stores that stamp the current time give a date the test
    // can predict.
    FakeClock clock(0, T1);
    Fill(*rec, "123", "LG", "Anna");
    rec->SaveToTable(QString(), QString(), true);
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SNaw"), Stamp(T1));
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SDisciplines"), Stamp(T1));

    // another program changes the person row behind our back: a write of the
    // person row would undo that
    db.ExecSQL("UPDATE SNaw SET Naam = 'Elders'");
    TNaw n(&naw, &disc);
    ASSERT_TRUE(n.Load("123", "LG"));
    // This marks the discipline data only, so the store that follows skips the person row.
    n.SetKlPers("B");
    clock.SetNow(T2);
    n.SaveToTable("123", "LG", true);
    EXPECT_EQ(Persons(), QStringList({"     123|Elders"}));
    // The date is the proof here. Since n loaded the name "Elders" itself, writing the person row
    // would leave the same name, but it would move the stamp from T1 to T2.
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SNaw"), Stamp(T1));
    EXPECT_EQ(Disciplines(), QStringList({"     123|LG|B"}));
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SDisciplines"), Stamp(T2));

    // a person field changed: the person row is written and stamped as well
    n.SetPlaats("Arnhem");
    clock.SetNow(T3);
    // Both rows are stamped from the clock, so the person row that kept T1 until now goes to T3
    // together with the new town.
    n.SaveToTable("123", "LG", true);
    EXPECT_EQ(Persons(), QStringList({"     123|Elders"}));   // n still holds the name it loaded
    EXPECT_EQ(One(db, "SELECT Plaats FROM SNaw"), "Arnhem");
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SNaw"), Stamp(T3));
}

TEST_F(NawTest, WithoutSetInvDatumNowTheObjectsOwnDatesAreWritten) {
    // The clock is set to T3, a date neither row may get. Finding it in a table would mean the
    // current time was used in spite of the false argument.
    FakeClock clock(0, T3);
    Fill(*rec, "7", "LG", "Zeven");
    rec->SetInvDatumNaw(T1);
    rec->SetInvDatum(T2);
    rec->SaveToTable(QString(), QString(), false);
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SNaw"), Stamp(T1));
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SDisciplines"), Stamp(T2));
    // the store rule's own signature does the same
    rec->SetKlPers("C");
    rec->SetInvDatum(T0);
    // The cast to the base class selects the version with two arguments. The date goes back from
    // T2 to T0 here: without an old key the stored row is not compared for being newer, it is
    // simply overwritten.
    static_cast<TBaseSchutter&>(*rec).SaveToTable(QString(), QString());
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SDisciplines"), Stamp(T0));
}

TEST_F(NawTest, LoadFromTableReadsTheCurrentRowsAndClearsTheFlags) {
    Put("1", "LG", "Een", T1);
    TNaw n(&naw, &disc);
    // empty tables change nothing
    TTable emptyNaw, emptyDisc;
    emptyNaw.SetDatabase(&db);
    emptyDisc.SetDatabase(&db);
    // Copies of both layouts without an index are enough, because these tables are opened and
    // never searched by key.
    db.CreateTable("LegeNaw", db.ReadFieldDefs("SNaw"), TIndexDefs());
    db.CreateTable("LegeDisc", db.ReadFieldDefs("SDisciplines"), TIndexDefs());
    emptyNaw.SetTableName("LegeNaw");
    emptyDisc.SetTableName("LegeDisc");
    emptyNaw.Open();
    emptyDisc.Open();
    TNaw e(&emptyNaw, &emptyDisc);
    e.SetNaam("blijft");
    e.LoadFromTable();
    EXPECT_EQ(e.Naam(), "blijft");
    // Clearing the flags belongs to reading a discipline row. Without one the object keeps its
    // name and still counts as changed.
    EXPECT_TRUE(e.ModifiedNaw());   // an empty discipline table keeps the flags

    naw.Open();
    disc.Open();
    // LoadFromTable does no searching; it reads the row on which each table stands. The caller has
    // to open both tables and place them on rows that belong together.
    naw.First();
    disc.First();
    // The "X" marks the object as changed beforehand, so the checks show both that the stored "A"
    // replaces it and that the flag is taken back.
    n.SetKlPers("X");
    n.LoadFromTable();
    EXPECT_EQ(n.Naam(), "Een");
    EXPECT_EQ(n.Licentie(), "1");
    EXPECT_EQ(n.KlPers(), "A");
    EXPECT_FALSE(n.ModifiedNaw());
    EXPECT_FALSE(n.ModifiedDiscipline());
    // Load leaves open tables open
    ASSERT_TRUE(n.Load("1", "LG"));
    EXPECT_TRUE(naw.Active());
    EXPECT_TRUE(disc.Active());
    // Refreshing must not close what was open either, or a caller's list over these tables would
    // become empty.
    n.RefreshTables();
    EXPECT_TRUE(naw.Active());
    EXPECT_TRUE(disc.Active());
}

// ================================================================ key changes and the newer row

TEST_F(NawTest, AKeyChangeMovesBothRowsAndReplacesTheRowsThatHadTheNewKey) {
    Put("1", "LG", "Anna", T1);
    Put("2", "LG", "Bert", T1);
    Put("2", "KG", "Bert", T1);
    TNaw n(&naw, &disc);
    ASSERT_TRUE(n.Load("1", "LG"));
    // The new licence is given with zeros and must still meet the stored "       2" of Bert.
    n.SetLicentie("0002");
    n.SetKlPers("B");
    // The old key names the row to move. Person 1 becomes person 2 in place of Bert, and 1 LG
    // becomes 2 LG in place of his. The row 2 KG has a different key, so it stays and from now on
    // belongs to Anna.
    n.SaveToTable("1", "LG", false);
    EXPECT_EQ(Persons(), QStringList({"       2|Anna"}));
    EXPECT_EQ(Disciplines(), QStringList({"       2|KG|A", "       2|LG|B"}));

    // only the discipline changes: the person row stays as it is
    ASSERT_TRUE(n.Load("2", "LG"));
    n.SetDiscipline("LP");
    // The licence is the same on both sides, so the person keeps its row. The old LG row turns
    // into LP and none is left under LG.
    n.SaveToTable("2", "LG", false);
    EXPECT_EQ(Persons(), QStringList({"       2|Anna"}));
    EXPECT_EQ(Disciplines(), QStringList({"       2|KG|A", "       2|LP|B"}));

    // an old key given by one half: the other half is the current one
    ASSERT_TRUE(n.Load("2", "LP"));
    n.SetDiscipline("LG");
    // The missing licence of the old key is filled in with the object's own, 2, so the row 2 LP
    // moves to LG.
    n.SaveToTable(QString(), "LP", false);
    EXPECT_EQ(Disciplines(), QStringList({"       2|KG|A", "       2|LG|B"}));
}

TEST_F(NawTest, ALicenceOnlyChangeMovesThePersonRowToo) {
    // the licence is no person field (its setter marks nothing), yet the
    // person row goes along: a discipline row without its person row would
    // show in no list
    Put("1", "LG", "Anna", T1);
    TNaw n(&naw, &disc);
    ASSERT_TRUE(n.Load("1", "LG"));
    n.SetLicentie("3");
    EXPECT_FALSE(n.ModifiedNaw());
    // The old licence differing from the current one is reason enough to write the person row,
    // even with the flag off.
    n.SaveToTable("1", "LG", false);
    EXPECT_EQ(Persons(), QStringList({"       3|Anna"}));
    EXPECT_EQ(Disciplines(), QStringList({"       3|LG|A"}));
}

TEST_F(NawTest, AStoredRowNewerThanTheObjectWinsAndNothingIsLost) {
    Put("1", "LG", "Anna", T2);
    Put("2", "LG", "Bert", T1);
    const QStringList persons = Persons();
    const QStringList disciplines = Disciplines();

    // an object older than the stored rows under the old key writes nothing,
    // and the shooter that had the new key is still there
    TNaw old(&naw, &disc);
    // The object claims the key of Bert but is stored with the old key of Anna, so it would
    // replace the first and remove the second if its dates allowed it.
    Fill(old, "2", "LG", "Anna oud");
    old.SetInvDatumNaw(T1);
    old.SetInvDatum(T1);
    // The row under the old key is from T2 and the object from T1, so the stored one wins. The
    // comparison has to come before the row with the new key is deleted, or Bert would be lost for
    // nothing.
    old.SaveToTable("1", "LG", false);
    EXPECT_EQ(Persons(), persons);
    EXPECT_EQ(Disciplines(), disciplines);
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SNaw WHERE LicNr = '       1'"), Stamp(T2));

    // only the stored discipline row is newer: still nothing is written
    db.ExecSQL("UPDATE SNaw SET InvDatum = :t WHERE LicNr = '       1'", {{"t", Stamp(T0)}});
    old.SaveToTable("1", "LG", false);
    EXPECT_EQ(Persons(), persons);
    EXPECT_EQ(Disciplines(), disciplines);

    // both stored rows no newer than the object (the discipline row equal to
    // the second counts as not newer): both rows move and replace Bert's
    old.SetInvDatum(T2 + 0.4 / 86400.0);
    old.SaveToTable("1", "LG", false);
    EXPECT_EQ(Persons(), QStringList({"       2|Anna oud"}));
    EXPECT_EQ(Disciplines(), QStringList({"       2|LG|A"}));
}

TEST_F(NawTest, ANewerStoredRowOfTheOlderLayoutWinsToo) {
    TTable t;
    t.SetDatabase(&db);
    TNaw_v1 v(&t);
    v.CreateTable();
    v.SetLicentie("1");
    v.SetDiscipline("LG");
    v.SetNaam("Anna");
    v.SetInvDatum(T2);
    v.SaveToTable(QString(), QString(), false);
    // The same object is stored again under another licence without an old key. That adds a second
    // row and leaves the first in place.
    v.SetLicentie("2");
    v.SetNaam("Bert");
    v.SetInvDatum(T1);
    v.SaveToTable(QString(), QString(), false);

    TNaw_v1 older(&t);
    older.SetLicentie("2");
    older.SetDiscipline("LG");
    older.SetNaam("Anna oud");
    older.SetInvDatum(T1);
    // NAW2 has person and discipline in one row with one date, so a single comparison decides:
    // stored T2 against T1 of the object, and nothing is written.
    older.SaveToTable("1", "LG", false);
    EXPECT_EQ(Rows(db, "NAW2", {"LicNr", "Discipline", "Naam"}),
              QStringList({"       1|LG|Anna", "       2|LG|Bert"}));
    // newer than the stored row: it moves and replaces the row with its key
    older.SetInvDatum(T3);
    older.SaveToTable("1", "LG", false);
    EXPECT_EQ(Rows(db, "NAW2", {"LicNr", "Discipline", "Naam"}), QStringList({"       2|LG|Anna oud"}));
    // an old key given by halves is no old key in this layout
    older.SetLicentie("3");
    // TNaw completes half an old key with the current half; here the row 2 LG is not moved, and 3
    // LG is added beside it.
    older.SaveToTable("2", QString(), false);
    EXPECT_EQ(Rows(db, "NAW2", {"LicNr", "Discipline"}), QStringList({"       2|LG", "       3|LG"}));
}

TEST_F(NawTest, SaveNawAndSaveDisciplineWriteOneRowEach) {
    Fill(*rec, "9", "LG", "Negen");
    rec->SetInvDatumNaw(T1);
    rec->SetInvDatum(T2);
    // Storing a person by itself makes no discipline row; the call further down adds that one
    // separately, with the date T2 of its own.
    rec->SaveNawToTable(QString(), false);
    EXPECT_EQ(Persons(), QStringList({"       9|Negen"}));
    EXPECT_TRUE(Disciplines().isEmpty());
    rec->SaveDisciplineToTable(QString(), QString(), false);
    EXPECT_EQ(Disciplines(), QStringList({"       9|LG|A"}));
    EXPECT_EQ(One(db, "SELECT InvDatum FROM SDisciplines"), Stamp(T2));
    // the person row is always written, changed or not
    db.ExecSQL("UPDATE SNaw SET Naam = 'Elders'");
    TNaw n(&naw, &disc);
    ASSERT_TRUE(n.Load("9", "LG"));
    // The table changes after loading, while n has no change flags set. The save still puts back
    // "Elders", which shows that this call does not look at the flags as SaveToTable does.
    db.ExecSQL("UPDATE SNaw SET Naam = 'Weer anders'");
    n.SaveNawToTable("9", false);
    EXPECT_EQ(Persons(), QStringList({"       9|Elders"}));
    // with an old key that holds a newer row, nothing
    n.SetLicentie("10");
    // T0 is older than the stored T1, so the change of licence from 9 to 10 is not carried out.
    // The same rule holds for the discipline row below, where T0 meets a stored T2.
    n.SetInvDatumNaw(T0);
    n.SaveNawToTable("9", false);
    EXPECT_EQ(Persons(), QStringList({"       9|Elders"}));
    n.SetInvDatum(T0);
    n.SaveDisciplineToTable("9", "LG", false);
    EXPECT_EQ(Disciplines(), QStringList({"       9|LG|A"}));
}

// ================================================================ deleting and lanes

TEST_F(NawTest, DeletingTheLastDisciplineDeletesThePerson) {
    // "0123" and "123" are one person with two disciplines, given in two spellings. Deleting
    // starts with the zeros and a lower case discipline and ends with the filled form.
    Put("0123", "LG", "Anna", T1);
    Put("123", "KG", "Anna", T1);
    Put("124", "LG", "Bert", T1);
    rec->Delete("0123", "lg");
    // The person is kept as long as one discipline is left, here KG. The next call removes that
    // one, and the person goes with it.
    EXPECT_EQ(Persons(), QStringList({"     123|Anna", "     124|Bert"}));
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline"}), QStringList({"     123|KG", "     124|LG"}));
    rec->Delete("     123", "KG");
    EXPECT_EQ(Persons(), QStringList({"     124|Bert"}));
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline"}), QStringList({"     124|LG"}));
    // an unknown shooter: nothing happens; tables closed as found
    rec->Delete("999", "LG");
    EXPECT_EQ(Persons().size(), 1);
    EXPECT_FALSE(naw.Active());
    EXPECT_FALSE(disc.Active());
    // open tables stay open
    naw.Open();
    disc.Open();
    rec->Delete("124", "LG");
    EXPECT_TRUE(naw.Active());
    // The rows are read through a query of its own, so the check does not depend on where the open
    // tables stand after deleting.
    EXPECT_TRUE(Persons().isEmpty());
}

TEST_F(NawTest, ALicenceWithAQuoteWorksAndInjuresNothing) {
    Put("O'1", "LG", "Quote", T1, 2, 5);
    Put("7", "LG", "Zeven", T1, 2, 6);
    EXPECT_TRUE(rec->NawExists("O'1"));
    EXPECT_TRUE(rec->Find("O'1", "lg"));
    // The lane arguments are series and then lane. Series 2, lane 5 is the shooter's own place and
    // thus free for him; lane 6 on the next line belongs to licence 7.
    EXPECT_FALSE(rec->IsBaanNrTaken("O'1", "LG", 2, 5));
    EXPECT_TRUE(rec->IsBaanNrTaken("O'1", "LG", 2, 6));
    // Nobody has lane 9. If the text were read as a condition that is true for each row, the
    // answer would become true.
    EXPECT_FALSE(rec->IsBaanNrTaken("x' OR '1'='1", "LG", 2, 9));
    // Taken as plain text this licence is not 7, so lane 6 is held by somebody else. Read as SQL
    // it could have counted as the shooter's own.
    EXPECT_TRUE(rec->IsBaanNrTaken("7') OR ('1'='1", "LG", 2, 6));
    EXPECT_FALSE(rec->IsBaanNrTaken("1'; DROP TABLE SNaw; --", "LG'--", 3, 1));
    EXPECT_TRUE(db.TableExists("SNaw"));
    // No shooter has this licence, so nothing may be deleted; the last checks find licence 7 in
    // both tables.
    rec->Delete("' OR '1'='1", "LG");
    rec->Delete("O'1", "LG");
    EXPECT_EQ(Persons(), QStringList({"       7|Zeven"}));
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr"}), QStringList({"       7"}));
}

TEST_F(NawTest, IsBaanNrTakenOwnLaneVersusAnother) {
    // Three places are taken: 1 LG in series 1 on lane 3, 2 LG in series 1 on lane 4, and 1 KG in
    // series 2 on lane 3. The questions below are combinations of these.
    Put("1", "LG", "Anna", T1, 1, 3);
    Put("2", "LG", "Bert", T1, 1, 4);
    Put("1", "KG", "Anna", T1, 2, 3);
    // an SDisciplines row without its person does not count (the join)
    db.ExecSQL("INSERT INTO SDisciplines (LicNr, Discipline, SerieNr, BaanNr) VALUES ('       9', 'LG', 3, 1)");

    EXPECT_FALSE(rec->IsBaanNrTaken("1", "LG", 1, 3));      // its own lane
    EXPECT_FALSE(rec->IsBaanNrTaken("0001", "lg", 1, 3));   // in the stored form
    EXPECT_TRUE(rec->IsBaanNrTaken("2", "LG", 1, 3));       // another shooter's
    EXPECT_TRUE(rec->IsBaanNrTaken("1", "KG", 1, 3));       // another discipline of the same shooter
    // Licence 5 has no row at all. A shooter who is not stored yet can ask too, and finds this
    // lane held by 1 KG.
    EXPECT_TRUE(rec->IsBaanNrTaken("5", "LG", 2, 3));
    EXPECT_FALSE(rec->IsBaanNrTaken("5", "LG", 1, 5));      // a free lane
    EXPECT_FALSE(rec->IsBaanNrTaken("5", "LG", 3, 4));      // the same lane in another series
    // Series 3, lane 1 is named just by the row of licence 9, which has no person, so the lane
    // counts as free.
    EXPECT_FALSE(rec->IsBaanNrTaken("5", "LG", 3, 1));
}

// ================================================================ older tables

TEST_F(NawTest, ATableWithoutIntervalPrijsLoadsAndSaves) {
    const TFieldDefs defs = Without(db.ReadFieldDefs("SDisciplines"), {"IntervalPrijs"});
    // Creating the table again replaces the one from SetUp, now without the column but with the
    // same primary key.
    db.CreateTable("SDisciplines", defs, db.ReadIndexDefs("SDisciplines"));
    ASSERT_FALSE(db.FieldExists("SDisciplines", "IntervalPrijs"));
    // The table object gets rid of its own field definitions, so that none from the full layout
    // are used on the shorter table.
    disc.FieldDefs().Clear();

    Fill(*rec, "1", "LG", "Anna");
    // The prize has no column to go to. Storing must pass over it without an error, both for a new
    // row and, further down, for an edited one.
    rec->SetIntervalPrijs(true);
    rec->SaveToTable(QString(), QString(), true);
    EXPECT_EQ(Disciplines(), QStringList({"       1|LG|A"}));
    rec->SetKlPers("B");
    rec->SaveToTable("1", "LG", true);
    EXPECT_EQ(Disciplines(), QStringList({"       1|LG|B"}));
    TNaw n(&naw, &disc);
    ASSERT_TRUE(n.Load("1", "LG"));
    EXPECT_EQ(n.KlPers(), "B");
    EXPECT_FALSE(n.IntervalPrijs());

    // an object that held the prize before does not carry it into a row that has none
    TNaw m(&naw, &disc);
    m.SetIntervalPrijs(true);
    // A missing column counts as false. Leaving the field alone would let the value of an earlier
    // shooter slip into this one.
    ASSERT_TRUE(m.Load("1", "LG"));
    EXPECT_FALSE(m.IntervalPrijs());
}

TEST_F(NawTest, APersonTableWithoutGenderAndPrefixLoadsAsUnknown) {
    const TFieldDefs defs = Without(db.ReadFieldDefs("SNaw"), {"Geslacht", "Tussenvoegsel"});
    db.CreateTable("SNaw", defs, db.ReadIndexDefs("SNaw"));
    naw.FieldDefs().Clear();
    Fill(*rec, "1", "LG", "Anna");
    rec->SetGeslacht(gsVrouw);
    rec->SetTussenvoegsel("de");
    rec->SaveToTable(QString(), QString(), false);
    TNaw n(&naw, &disc);
    // Values that differ from what is expected later: if loading skipped the two missing columns,
    // "van" and the male gender would still be there.
    n.SetGeslacht(gsMan);
    n.SetTussenvoegsel("van");
    ASSERT_TRUE(n.Load("1", "LG"));
    EXPECT_EQ(n.Naam(), "Anna");
    EXPECT_EQ(n.Geslacht(), gsOnbekend);
    EXPECT_EQ(n.Tussenvoegsel(), "");
}

// ================================================================ rebuilds

class NawRebuildTest : public NawTest {
protected:
    // Rows straight into the tables, in forms the store would never write.
    void PutRaw(const QString& lic, const QString& naam, rtl::TDateTime when) {
        // Plain SQL is needed, since the class would strip the zeros of "   00123" and the two
        // rows of one shooter could never exist side by side.
        db.ExecSQL("INSERT INTO SNaw (LicNr, Naam, VerCode, InvDatum) VALUES (:l, :n, '      12', :t)",
                   {{"l", lic}, {"n", naam}, {"t", Stamp(when)}});
    }
    void PutRawDisc(const QString& lic, const QString& discipline, const QString& kl, rtl::TDateTime when) {
        // Columns not named here stay NULL, so the rebuild also has to read rows that are not
        // completely filled.
        db.ExecSQL("INSERT INTO SDisciplines (LicNr, Discipline, KlPers, InvDatum) VALUES (:l, :d, :k, :t)",
                   {{"l", lic}, {"d", discipline}, {"k", kl}, {"t", Stamp(when)}});
    }
    // The backup folder lies beside Data, not in it. For SNaw the file is Backup/tmpSNaw.db, and
    // the table inside it has the name tmpSNaw too.
    QString BackupFile(const QString& table) const { return dir.File("Backup/tmp" + table + ".db"); }
    QStringList BackupRows(const QString& table, const QStringList& fields) {
        // The backup is a database file of its own, opened by its name for this one reading and
        // separate from db.
        TDatabase backup;
        backup.SetFileName(BackupFile(table));
        backup.Open();
        return Rows(backup, "tmp" + table, fields);
    }
};

TEST_F(NawRebuildTest, PersonRebuildDirectionDecidesWhichDuplicateSurvives) {
    struct Case {
        bool forwards;
        // The row copied last wins. Forwards that is "   00123", Oud; backwards it is "     123",
        // Nieuw. Dates play no part: in the second case Nieuw with T1 replaces Oud with T2,
        // although it is older.
        QStringList expected;
    } cases[] = {
        // primary order: "       5", "     123", "   00123"
        {true, {"       5|Vijf|" + Stamp(T3), "     123|Oud|" + Stamp(T2)}},
        {false, {"       5|Vijf|" + Stamp(T3), "     123|Nieuw|" + Stamp(T1)}},
    };
    for (const Case& c : cases) {
        // Each case begins with an empty person table in the current layout, because the rebuild
        // of the case before has left its result there.
        rec->CreateTables(true, false);
        PutRaw("     123", "Nieuw", T1);
        PutRaw("   00123", "Oud", T2);
        PutRaw("       5", "Vijf", T3);
        const QStringList before = Rows(db, "SNaw", {"LicNr", "Naam"});
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        // The answer is queued before the call, as the rebuild asks its question while it runs.
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_TRUE(rec->RebuildNawTable(c.forwards));
        // every row keeps its InvDatum
        EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"}), c.expected) << c.forwards;
        EXPECT_EQ(One(db, "SELECT VerCode FROM SNaw WHERE LicNr = '       5'"), "      12");
        // An ASSERT, because the next line takes the first message. One message also means that a
        // successful rebuild reports nothing afterwards.
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& q = dialogs.Messages()[0];
        EXPECT_EQ(q.caption, " LET OP ");
        EXPECT_EQ(q.text, " Let op !!!!!!\r\n\r\n Weet U zeker dat de Schutter-NAW-gegevens opnieuw\r\n"
                          " opgezet moeten worden ?");
        EXPECT_EQ(q.icon, MsgIcon::Warning);
        EXPECT_EQ(q.buttons, mbYesNo);
        // No is the preselected button, so pressing Enter without reading does not start a
        // rebuild.
        EXPECT_EQ(q.defaultButton, mbNo);
        // the old table went to Backup, whole
        EXPECT_FALSE(db.TableExists("tmpSNaw"));
        // The backup holds both spellings of licence 123, as they were before the merge. In the
        // second case it has replaced the backup file of the first.
        EXPECT_EQ(BackupRows("SNaw", {"LicNr", "Naam"}), before);
        // the new table has the whole current layout
        EXPECT_TRUE(db.FieldExists("SNaw", "Tussenvoegsel"));
    }
    EXPECT_FALSE(naw.Active());
}

TEST_F(NawRebuildTest, DisciplineRebuildDirectionDecidesWhichDuplicateSurvives) {
    struct Case {
        bool forwards;
        // Key order is "     123" LG, "     123" LP, "   00123" LG. Forwards the last one, B,
        // overwrites A; backwards A comes last. LP has a key of its own and comes through in both
        // directions.
        QStringList expected;
    } cases[] = {
        {true, {"     123|LG|B|" + Stamp(T2), "     123|LP|C|" + Stamp(T3)}},
        {false, {"     123|LG|A|" + Stamp(T1), "     123|LP|C|" + Stamp(T3)}},
    };
    for (const Case& c : cases) {
        rec->CreateTables(false, true);
        PutRawDisc("     123", "LG", "A", T1);
        PutRawDisc("   00123", "LG", "B", T2);
        PutRawDisc("     123", "LP", "C", T3);
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_TRUE(rec->RebuildDisciplinesTable(c.forwards));
        EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline", "KlPers", "InvDatum"}), c.expected) << c.forwards;
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_TRUE(dialogs.Messages()[0].text.contains(" Weet U zeker dat de Schutter-Discipline-gegevens opnieuw"));
        EXPECT_FALSE(db.TableExists("tmpSDisciplines"));
        // Three rows went in and two came out, but the backup still has the three.
        EXPECT_EQ(BackupRows("SDisciplines", {"LicNr", "Discipline"}).size(), 3);
    }
}

TEST_F(NawRebuildTest, DisciplineRebuildOfATableWithoutIntervalPrijs) {
    const TFieldDefs defs = Without(db.ReadFieldDefs("SDisciplines"), {"IntervalPrijs"});
    db.CreateTable("SDisciplines", defs, db.ReadIndexDefs("SDisciplines"));
    PutRawDisc("       1", "LG", "A", T1);
    PutRawDisc("       2", "LG", "B", T1);
    rec->SetIntervalPrijs(true);   // held by the object before: not carried into the rows
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(rec->RebuildDisciplinesTable(true));
    EXPECT_TRUE(db.FieldExists("SDisciplines", "IntervalPrijs"));
    // The new column holds 0 and not NULL, which Rows would show as "~". The true value that rec
    // held before is not found in either row.
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "KlPers", "IntervalPrijs"}),
              QStringList({"       1|A|0", "       2|B|0"}));
}

TEST_F(NawRebuildTest, RebuildAnsweredNoChangesNothing) {
    PutRaw("   00123", "Oud", T2);
    PutRaw("     123", "Nieuw", T1);
    const QStringList before = Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"});
    for (int table = 0; table < 2; ++table) {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::No);
        // The result is true although nothing was rebuilt, so a caller cannot learn from it
        // whether the user agreed.
        EXPECT_TRUE(table == 0 ? rec->RebuildNawTable(true) : rec->RebuildDisciplinesTable(true));
        EXPECT_EQ(dialogs.MessageCount(), 1);
    }
    // The spelling "   00123" is still there: even the cleaning of keys is left undone when the
    // answer is No.
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"}), before);
    EXPECT_FALSE(db.TableExists("tmpSNaw"));
    EXPECT_FALSE(QFile::exists(BackupFile("SNaw")));
}

TEST_F(NawRebuildTest, RebuildStoppedWithEscapePutsTheOldTableBackWhole) {
    PutRaw("       1", "Een", T1);
    PutRaw("       2", "Twee", T1);
    PutRaw("   00002", "Dubbel", T2);
    PutRaw("       3", "Drie", T1);
    const QStringList before = Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"});
    int rows = 0;
    // The probe is asked once for each row and counts the calls: false for 1 and 2, true for 3.
    // Two rows have then been copied, so there is something to undo.
    SetEscapeProbeForTests([&] { return ++rows > 2; });   // Escape before the third row
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        // The second answer is for the message that reports the interruption.
        dialogs.QueueAnswer(ModalResult::OK);
        // The callback looks at the database while the message is on screen. At that moment the
        // rows must be back and no transaction open, because the message may stand there for as
        // long as the user likes.
        dialogs.SetOnMessage([&](const MessageRequest& m) {
            if (m.text == "Het proces is onderbroken !") {
                // the message comes after the old table is back
                EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"}), before);
                EXPECT_FALSE(db.InTransaction());
            }
        });
        // Stopping with Escape also gives true; failure is reported by an exception, as
        // ARebuildThatFailsPutsTheOldTableBackAndPassesTheError shows.
        EXPECT_TRUE(rec->RebuildNawTable(true));
        ASSERT_EQ(dialogs.MessageCount(), 2);
        EXPECT_EQ(dialogs.Messages()[1].caption, "Waarschuwing !");
        EXPECT_EQ(dialogs.Messages()[1].text, "Het proces is onderbroken !");
        EXPECT_EQ(dialogs.Messages()[1].icon, MsgIcon::Warning);
    }
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"}), before);
    EXPECT_FALSE(db.TableExists("tmpSNaw"));
    // No backup file exists, because the old table is moved away only after the copying has
    // finished.
    EXPECT_FALSE(QFile::exists(BackupFile("SNaw")));

    // the next rebuild works
    SetEscapeProbeForTests([] { return false; });
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    // Backwards the order is "   00002", 3, 2, 1, so Twee overwrites Dubbel. The counting probe
    // had to be replaced first: its count is already past 2 and it would stop this run at once.
    EXPECT_TRUE(rec->RebuildNawTable(false));
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam"}), QStringList({"       1|Een", "       2|Twee", "       3|Drie"}));
    EXPECT_TRUE(QFile::exists(BackupFile("SNaw")));
}

TEST_F(NawRebuildTest, DisciplineRebuildStoppedWithEscapeKeepsTheOldTable) {
    PutRawDisc("       1", "LG", "A", T1);
    PutRawDisc("       2", "LG", "B", T1);
    const QStringList before = Rows(db, "SDisciplines", {"LicNr", "Discipline", "KlPers", "InvDatum"});
    SetEscapeProbeForTests([] { return true; });   // before the first row already
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    // Stopped before a single row was copied, the new table is still empty. The old one must come
    // back in this case too.
    EXPECT_TRUE(rec->RebuildDisciplinesTable(false));
    EXPECT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline", "KlPers", "InvDatum"}), before);
    EXPECT_FALSE(db.TableExists("tmpSDisciplines"));
}

TEST_F(NawRebuildTest, ARebuildThatFailsPutsTheOldTableBackAndPassesTheError) {
    // an old table that lacks a column the class reads
    const TFieldDefs defs = Without(db.ReadFieldDefs("SNaw"), {"Opm"});
    db.CreateTable("SNaw", defs, db.ReadIndexDefs("SNaw"));
    PutRaw("       1", "Een", T1);
    PutRaw("       2", "Twee", T1);
    const QStringList before = Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"});
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        // The error reaches the caller, and the single message counted below is the question, so
        // the rebuild shows no message about the failure itself.
        EXPECT_THROW(rec->RebuildNawTable(true), EDatabaseError);
        EXPECT_EQ(dialogs.MessageCount(), 1);
    }
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"}), before);
    // The column is still missing: what came back is the old table itself, not its rows in a table
    // of the new layout.
    EXPECT_FALSE(db.FieldExists("SNaw", "Opm"));
    EXPECT_FALSE(db.TableExists("tmpSNaw"));
    EXPECT_FALSE(db.InTransaction());

    // with the column back, the next rebuild works
    db.AddColumn("SNaw", TFieldDef("Opm", TFieldType::ftString, 40));
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(rec->RebuildNawTable(true));
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam"}), QStringList({"       1|Een", "       2|Twee"}));
}

TEST_F(NawRebuildTest, AFailedMoveToBackupIsReported) {
    PutRaw("       1", "Een", T1);
    // "Backup" is a file: no folder can be made there
    QFile block(dir.File("Backup"));
    // Opening for writing creates an empty file, and closing it is enough to leave the name
    // occupied.
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    // The rebuild itself succeeded and stays; only moving the old table failed. So the result is
    // true and the message is an error without an exception.
    EXPECT_TRUE(rec->RebuildNawTable(true));
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[1].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[1].text, "Fout tijdens verplaatsen orgineel");
    EXPECT_EQ(dialogs.Messages()[1].icon, MsgIcon::Error);
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam"}), QStringList({"       1|Een"}));
    // no copy is left under the temporary name, so the next rebuild works
    EXPECT_FALSE(db.TableExists("tmpSNaw"));
    QFile::remove(dir.File("Backup"));
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(rec->RebuildNawTable(true));
    // The same dialog object goes on counting: the question and the error from the first run, and
    // the question of the second, which has no error to report now that the file is gone.
    EXPECT_EQ(dialogs.MessageCount(), 3);
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam"}), QStringList({"       1|Een"}));
}

// ================================================================ the older layout

TEST_F(NawTest, OlderLayoutDefaultsAndAssign) {
    TNaw_v1 v(nullptr);
    EXPECT_EQ(v.Table(), nullptr);
    EXPECT_EQ(v.VerCode(), "00000000");
    EXPECT_EQ(v.KlPers(), "NB");
    EXPECT_EQ(v.KlKvX(), "NB");
    EXPECT_EQ(v.SchotPers(), 20);
    EXPECT_EQ(v.SchotKorps(), 20);
    EXPECT_EQ(v.SchotVB(), 10);
    EXPECT_EQ(v.StartKaart(), 1);
    EXPECT_EQ(v.EindKaart(), 20);
    EXPECT_TRUE(v.Persoonlijk());
    EXPECT_FALSE(v.KvXIng());
    // Clear keeps GebDatum, INetSite and InvDatum
    v.SetGebDatum(T0);
    v.SetINetSite("www");
    v.SetInvDatum(T1);
    v.SetEMail("e@x");
    v.SetLicentie("12");
    // What this Clear keeps differs from TNaw: the dates survive, so an object used for several
    // shooters needs its InvDatum set for each.
    v.Clear();
    EXPECT_EQ(v.GebDatum(), T0);
    EXPECT_EQ(v.INetSite(), "www");
    EXPECT_EQ(v.InvDatum(), T1);
    EXPECT_EQ(v.EMail(), "");
    EXPECT_EQ(v.Licentie(), "");
    v.SetLicentie("12");
    EXPECT_EQ(v.LicentieFilled(), "      12");

    v.SetDiscipline("lg");
    v.SetNaam("Anna");
    v.SetRugNr(4);
    v.SetVBIng(true);
    TNaw_v1 w(nullptr);
    // The copy takes the two dates and INetSite along, and gives the discipline in upper case
    // although "lg" was assigned to the source.
    w.Assign(v);
    EXPECT_EQ(w.Licentie(), "12");
    EXPECT_EQ(w.Discipline(), "LG");
    EXPECT_EQ(w.Naam(), "Anna");
    EXPECT_EQ(w.RugNr(), 4);
    EXPECT_TRUE(w.VBIng());
    EXPECT_EQ(w.INetSite(), "www");
    EXPECT_EQ(w.InvDatum(), T1);
    EXPECT_EQ(w.GebDatum(), T0);
}

TEST_F(NawTest, OlderLayoutStoresInItsOwnKeyFormsAndLoadsBack) {
    TTable t;
    t.SetDatabase(&db);
    TNaw_v1 v(&t);
    v.CreateTable();
    const QStringList names = db.ReadFieldDefs("NAW2").Names();
    // Person and discipline columns stand in one table, so a shooter with two disciplines has his
    // address twice. There is no Geslacht, Tussenvoegsel or IntervalPrijs here.
    EXPECT_EQ(names, QStringList({"LicNr",      "Discipline", "Naam",      "AchterNaam", "Adres",      "PostCode",
                                  "Plaats",     "TelNr",      "GebDatum",  "BankRekNr",  "VerCode",    "VerNaam",
                                  "Regio",      "District",   "KlPers",    "KlKorps",    "KlVB",       "KlKvX",
                                  "KorpsNr",    "VBPers",     "VBExtra",   "SchotPers",  "SchotKorps", "SchotVB",
                                  "BaanNr",     "SerieNr",    "RugNr",     "StartKaart", "EindKaart",  "Persoonlijk",
                                  "PrestPrijs", "RecMed",     "KvX",       "PersIng",    "KorpsIng",   "VBIng",
                                  "KvXIng",     "Opm",        "INetSite",  "EMail",      "InvDatum"}));
    EXPECT_EQ(db.ReadIndexDefs("NAW2").Count(), 1);

    // The same cleaning as in the newer layout: zeros off the licence, filling for licence and
    // club code, blanks off both names. The object's own name is trimmed along with it, as checked
    // after the store.
    v.SetLicentie("0123");
    v.SetDiscipline("LG");
    v.SetNaam("  Anna ");
    v.SetAchterNaam(" Jansen");
    v.SetVerCode("12");
    v.SetKlPers("A");
    v.SetBaanNr(4);
    v.SetKvX(true);
    v.SetOpm("opm");
    v.SetGebDatum(rtl::EncodeDate(1970, 1, 1));
    v.SetInvDatum(T1);
    v.SaveToTable(QString(), QString(), false);
    EXPECT_EQ(Rows(db, "NAW2", {"LicNr", "Discipline", "Naam", "AchterNaam", "VerCode", "InvDatum"}),
              QStringList({"     123|LG|Anna|Jansen|      12|" + Stamp(T1)}));
    EXPECT_EQ(v.Naam(), "Anna");

    TNaw_v1 w(&t);
    t.Open();
    // Here too the current row is read, so the table is opened and placed on its first row by the
    // caller, who also closes it.
    t.First();
    w.LoadFromTable();
    t.Close();
    EXPECT_EQ(w.Licentie(), "123");
    EXPECT_EQ(w.VerCode(), "12");
    EXPECT_EQ(w.KlPers(), "A");
    EXPECT_EQ(w.BaanNr(), 4);
    EXPECT_TRUE(w.KvX());
    EXPECT_EQ(w.Opm(), "opm");
    EXPECT_EQ(w.GebDatum(), rtl::EncodeDate(1970, 1, 1));
    EXPECT_EQ(w.InvDatum(), T1);

    // the same key again edits the row; SetInvDatumNow stamps it now
    FakeClock clock(0, T3);
    w.SetNaam("Anneke");
    // The old key is given with its zero and still finds "     123". It equals the current key, so
    // the row is edited in place and the clock's T3 replaces T1.
    w.SaveToTable("0123", "LG", true);
    EXPECT_EQ(Rows(db, "NAW2", {"LicNr", "Naam", "InvDatum"}), QStringList({"     123|Anneke|" + Stamp(T3)}));
}

TEST(NawExport, AnExportWithoutSetInvDatumNowWritesTheShootersOwnDate) {
    // the export writes NAW2 into another folder through a table of its own
    TempDir dir;
    QDir().mkpath(dir.File("Export"));
    TDatabase other;
    other.SetDirectory(dir.File("Export"));
    other.Open();
    TTable t;
    t.SetDatabase(&other);
    // With the clock at T3, a stamp of the current time would differ from the shooter's own T1.
    FakeClock clock(0, T3);
    TNaw_v1 v(&t);
    v.CreateTable();
    EXPECT_EQ(t.TableName(), "NAW2");
    v.SetLicentie("5");
    v.SetDiscipline("KG");
    v.SetInvDatum(T1);
    v.SaveToTable(QString(), QString(), false);
    EXPECT_EQ(One(other, "SELECT InvDatum FROM NAW2"), Stamp(T1));
    EXPECT_FALSE(t.Active());   // closed again
    EXPECT_EQ(v.InvDatum(), T1);
}

TEST_F(NawTest, ConversionCopiesEveryOlderRowKeepingItsDate) {
    TTable t;
    t.SetDatabase(&db);
    TNaw_v1 v(&t);
    v.CreateTable();
    auto add = [&](const QString& lic, const QString& discipline, const QString& naam, rtl::TDateTime when) {
        // Clear leaves InvDatum as it was, so the date is set again for each row; otherwise it
        // would carry over from the row before.
        v.Clear();
        v.SetLicentie(lic);
        v.SetDiscipline(discipline);
        v.SetNaam(naam);
        v.SetKlPers(discipline == "KG" ? "B" : "A");
        v.SetInvDatum(when);
        v.SaveToTable(QString(), QString(), false);
    };
    add("0123", "LG", "Anna", T1);
    add("123", "KG", "Anneke", T2);
    add("7", "LG", "Zeven", T3);
    // the older table in the older key form, with zeros
    db.ExecSQL("UPDATE NAW2 SET LicNr = '    0123' WHERE LicNr = '     123' AND Discipline = 'LG'");

    // In key order the rows of licence 123 are "     123" KG, Anneke, and "    0123" LG, Anna.
    // Both lead to one person, who ends up with the name and the date T1 of Anna, although
    // Anneke's T2 is newer. Each discipline row keeps its own date.
    TZQConvertNaw_v1(&t, &naw, &disc).Execute();
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "InvDatum"}),
              QStringList({"       7|Zeven|" + Stamp(T3), "     123|Anna|" + Stamp(T1)}));
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline", "KlPers", "InvDatum"}),
              QStringList({"       7|LG|A|" + Stamp(T3), "     123|KG|B|" + Stamp(T2),
                           "     123|LG|A|" + Stamp(T1)}));
    EXPECT_FALSE(t.Active());
    // The older table knows no gender, so both persons get the empty text that stands for unknown,
    // not NULL.
    EXPECT_EQ(One(db, "SELECT count(*) FROM SNaw WHERE Geslacht = ''"), "2");

    // an empty NAW2 gives nothing
    v.CreateTable();
    rec->CreateTables(true, true);
    // Both target tables were emptied just before, so a single row here would have to come from
    // NAW2, which CreateTable has made anew.
    TZQConvertNaw_v1(&t, &naw, &disc).Execute();
    EXPECT_TRUE(Persons().isEmpty());
    EXPECT_TRUE(Disciplines().isEmpty());
}

TEST_F(NawTest, AFailingConversionLeavesNothingHalfDone) {
    TTable t;
    t.SetDatabase(&db);
    TNaw_v1 v(&t);
    v.CreateTable();
    v.SetLicentie("1");
    v.SetDiscipline("LG");
    v.SaveToTable(QString(), QString(), false);
    v.SetLicentie("2");
    v.SaveToTable(QString(), QString(), false);
    // the second row breaks the copy: a trigger refuses its discipline row
    db.ExecSQL("CREATE TRIGGER weiger BEFORE INSERT ON SDisciplines WHEN NEW.LicNr = '       2' "
               "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    // Shooter 1 is copied before the trigger refuses shooter 2. Finding both tables empty
    // afterwards shows that the conversion is one transaction, undone as a whole.
    EXPECT_THROW(TZQConvertNaw_v1(&t, &naw, &disc).Execute(), EDatabaseError);
    EXPECT_TRUE(Persons().isEmpty());
    EXPECT_TRUE(Disciplines().isEmpty());
    // The source table is closed on the way out even when an exception ends the copying.
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(db.InTransaction());
}

class NawMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        QDir().mkpath(dir.File("match/Data"));
        TdmBasis::CreateGlobalDmBasis();
        // The module is pointed at the folder but not opened, so a test can still prepare the
        // files in it first.
        dmBasis->SetDataDirectory(DataDir());
    }
    void TearDown() override {
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
    }
    QString DataDir() const { return QDir(dir.File("match/Data")).absolutePath(); }

    TempDir dir;
    TempRegistry registry;
};

TEST_F(NawMatchTest, AMatchFolderWithOnlyNaw2IsConvertedWhenOpened) {
    {
        // The inner block ends the life of this database before the data module opens the same
        // folder.
        TDatabase db;
        db.SetDirectory(DataDir());
        db.Open();
        TTable t;
        t.SetDatabase(&db);
        TNaw_v1 v(&t);
        v.CreateTable();
        struct Row {
            const char* lic;
            const char* disc;
            const char* naam;
            rtl::TDateTime when;
        } rows[] = {{"0123", "LG", "Anna", T1}, {"0123", "KG", "Anna", T2}, {"45", "LG", "Bert", T3}};
        for (const Row& r : rows) {
            v.Clear();
            v.SetLicentie(r.lic);
            v.SetDiscipline(r.disc);
            v.SetNaam(r.naam);
            v.SetAchterNaam("Jansen");
            v.SetVerCode("12");
            v.SetInvDatum(r.when);
            v.SaveToTable(QString(), QString(), false);
        }
    }
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);   // create the missing tables
    // Opening finds SNaw and SDisciplines missing, asks whether to create them, and fills them
    // from NAW2.
    ASSERT_TRUE(dmBasis->OpenDatabase());
    TDatabase& db = *dmBasis->Database1;
    // Licence 123 has one person from two older rows. KG with T2 comes first in key order and LG
    // with T1 last, so the person carries T1.
    EXPECT_EQ(Rows(db, "SNaw", {"LicNr", "Naam", "VerCode", "InvDatum"}),
              QStringList({"      45|Bert|      12|" + Stamp(T3), "     123|Anna|      12|" + Stamp(T1)}));
    EXPECT_EQ(Rows(db, "SDisciplines", {"LicNr", "Discipline", "InvDatum"}),
              QStringList({"      45|LG|" + Stamp(T3), "     123|KG|" + Stamp(T2), "     123|LG|" + Stamp(T1)}));
    EXPECT_EQ(Column(db, "SELECT count(*) FROM NAW2").first(), "3");   // the older table stays

    // the data module's tables are the defaults of both classes
    TNaw n;
    EXPECT_EQ(n.NawTable(), dmBasis->tblSNaw);
    EXPECT_EQ(n.DisciplinesTable(), dmBasis->tblSDisciplines);
    ASSERT_TRUE(n.Load("0123", "KG"));
    // The object keeps the two dates apart: T2 from the KG row, T1 from the person row shared with
    // LG.
    EXPECT_EQ(n.InvDatum(), T2);
    EXPECT_EQ(n.InvDatumNaw(), T1);
    TNaw_v1 v;
    EXPECT_EQ(v.Table(), dmBasis->tblNAW_v1);

    // opened again: SNaw exists now, nothing is converted twice
    dmBasis->CloseDatabase();
    // No further answer is queued for this second opening, as no table is missing any more. The
    // count of 3 stays as it was.
    ASSERT_TRUE(dmBasis->OpenDatabase());
    EXPECT_EQ(Column(*dmBasis->Database1, "SELECT count(*) FROM SDisciplines").first(), "3");
}

} // namespace
