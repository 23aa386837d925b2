// The club record TVer over VER2: the new table with its default
// club, stored codes without leading zeros, storing under a changed code,
// lookups, the protected default club, quotes in codes and the rebuild.
#include "core/store/unit_Ver.h"

#include "platform/rtl/DateTime.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "platform/rtl/Exceptions.h"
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

// The four moments lie one hour apart on the same day, 09:00 to 12:00, so a date read back from a
// row tells which step wrote it. T0 marks the default club made in SetUp and T1 is what Put stamps
// unless told otherwise.
const rtl::TDateTime T0 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(9, 0, 0, 0);
const rtl::TDateTime T1 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 0, 0, 0);
const rtl::TDateTime T2 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(11, 0, 0, 0);
const rtl::TDateTime T3 = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(12, 0, 0, 0);

// Dates are compared as text, so this pattern has to match the way the database hands a stored
// InvDatum back. PutRaw writes its dates in the same pattern for that reason.
QString Stamp(rtl::TDateTime t) { return rtl::DateTimeToQDateTime(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Collects the first field of each row as text, in the order the statement gives. A caller that
// compares whole lists therefore needs an ORDER BY in its SQL.
QStringList Column(TDatabase& db, const QString& sql) {
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL(QStringList{sql});
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).Value().toString();
    q.Close();
    return out;
}

QString One(TDatabase& db, const QString& sql) {
    const QStringList c = Column(db, sql);
    return c.isEmpty() ? QStringLiteral("<none>") : c.first();
}

// "f1|f2|..." of every row of VER2 in code order (NULL shows as "~").
QStringList Rows(TDatabase& db, const QStringList& fields, const QString& table = QStringLiteral("VER2")) {
    QStringList parts;
    // In SQL a NULL joined with || makes the whole result NULL, so each field is wrapped before
    // the joining; otherwise one NULL would swallow the complete row.
    for (const QString& f : fields) parts << QStringLiteral("ifnull(\"%1\", '~')").arg(f);
    // Codes sort as text and a blank comes before a digit, so "      12" stands before "      30"
    // and both stand before an unpadded "0012". The rebuild tests lean on this order.
    return Column(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"VerCode\"").arg(parts.join(" || '|' || "), table));
}

// Works on a real database in a temporary folder. The helpers share one TTable, which is closed
// between steps unless a test opens it; several tests check that TVer leaves it the way it was
// found.
class VerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.File(QStringLiteral("Data")));
        db.SetDirectory(dir.File(QStringLiteral("Data")));
        db.Open();
        table.SetDatabase(&db);
        {
            // The clock stands at T0 just for this block, because CreateTable stamps the default
            // club with the current time. Later steps set their own clock when they need one.
            FakeClock clock(0, T0);
            ver = std::make_unique<TVer>(&table);
            ver->CreateTable();
        }
        // An empty function takes the place of message handling, so a long loop such as the
        // rebuild does not depend on a running event loop.
        SetProcessMessagesForTests([] {});
    }
    // Both hooks live outside the fixture and would otherwise stay in force for the next test; the
    // escape probe is set by the test that interrupts a rebuild.
    void TearDown() override {
        SetEscapeProbeForTests({});
        SetProcessMessagesForTests({});
    }

    // A new club with its code, name and town, stamped `when`.
    void Put(const QString& code, const QString& naam, const QString& plaats, rtl::TDateTime when = T1) {
        // A separate record is used so that the fields held by ver stay as they are.
        TVer v(&table);
        v.SetVerCode(code);
        v.SetVerNaam(naam);
        v.SetVerPlaats(plaats);
        v.SetDistrict("07");
        v.SetRegio("03");
        v.SetInvDatum(when);
        // The empty first argument says there is no earlier code, so a row is added. With false
        // the date set above is stored instead of the current time.
        v.SaveToTable(QString(), false);
    }
    QStringList Clubs() { return Rows(db, {"VerCode", "VerNaam"}); }

    // The order of these members matters: they are destroyed from last to first, so ver goes
    // before the table it points to, the table before its database, and the folder last.
    TempDir dir;
    TDatabase db;
    TTable table;
    std::unique_ptr<TVer> ver;
};

// ================================================================ object

TEST(VerObject, DefaultsAssignAndNameWithTown) {
    // A new record and a cleared one both take InvDatum from the clock, so it is held at T2 to
    // make the date predictable.
    FakeClock clock(0, T2);
    TVer v(nullptr);
    EXPECT_EQ(v.Table(), nullptr);   // no data module
    EXPECT_EQ(v.VerCode(), "");
    EXPECT_EQ(v.VerNaam(), "");
    EXPECT_EQ(v.Opmerking(), "");
    EXPECT_EQ(v.InvDatum(), T2);

    v.SetVerCode("0012");
    v.SetVerNaam("De Roos");
    v.SetVerAdres("Laan 1");
    v.SetVerPostCode("1234 AB");
    v.SetVerPlaats("'s-Hertogenbosch");
    v.SetVerTelNr("073-1");
    v.SetDistrict("07");
    v.SetRegio("03");
    v.SetSecNaam("Piet");
    v.SetSecAdres("Straat 2");
    v.SetSecPostCode("5678 CD");
    v.SetSecPlaats("Vught");
    v.SetSecTelNr("073-2");
    v.SetINetSite("www.roos.nl");
    v.SetEMail("info@roos.nl");
    v.SetBankRekNr("NL00");
    v.SetOpmerking("opm");
    v.SetInvDatum(T1);
    // no normalisation on assignment
    EXPECT_EQ(v.VerCode(), "0012");
    // the name as held, the town in upper case
    EXPECT_EQ(v.VerNaamPlaats(), "De Roos - 'S-HERTOGENBOSCH");

    // The fields of v were given different values, so two fields swapped in Assign would show. The
    // date proves copying too: w starts at T2 and must end up with T1.
    TVer w(nullptr);
    w.Assign(v);
    EXPECT_EQ(w.VerCode(), "0012");
    EXPECT_EQ(w.VerNaam(), "De Roos");
    EXPECT_EQ(w.VerAdres(), "Laan 1");
    EXPECT_EQ(w.VerPostCode(), "1234 AB");
    EXPECT_EQ(w.VerPlaats(), "'s-Hertogenbosch");
    EXPECT_EQ(w.VerTelNr(), "073-1");
    EXPECT_EQ(w.District(), "07");
    EXPECT_EQ(w.Regio(), "03");
    EXPECT_EQ(w.SecNaam(), "Piet");
    EXPECT_EQ(w.SecAdres(), "Straat 2");
    EXPECT_EQ(w.SecPostCode(), "5678 CD");
    EXPECT_EQ(w.SecPlaats(), "Vught");
    EXPECT_EQ(w.SecTelNr(), "073-2");
    EXPECT_EQ(w.INetSite(), "www.roos.nl");
    EXPECT_EQ(w.EMail(), "info@roos.nl");
    EXPECT_EQ(w.BankRekNr(), "NL00");
    EXPECT_EQ(w.Opmerking(), "opm");
    EXPECT_EQ(w.InvDatum(), T1);

    // Clearing does not leave the date empty but sets it to the current time again, here T2.
    w.Clear();
    EXPECT_EQ(w.VerCode(), "");
    EXPECT_EQ(w.SecTelNr(), "");
    EXPECT_EQ(w.InvDatum(), T2);

    // a club without a town
    w.SetVerNaam("Zonder");
    // The separator stays even when there is nothing behind it, so callers get "Zonder - " with
    // its trailing blank.
    EXPECT_EQ(w.VerNaamPlaats(), "Zonder - ");

    // The stored form drops leading zeros and pads with blanks on the left to eight characters:
    // "0012" becomes "12" and then six blanks plus "12". A code that is already padded comes out
    // unchanged.
    EXPECT_EQ(TVer::StoredCode("0012"), "      12");
    EXPECT_EQ(TVer::StoredCode("12"), "      12");
    EXPECT_EQ(TVer::StoredCode("      12"), "      12");
    // A code of nothing but zeros keeps one zero, which gives "       0", the key of the default
    // club.
    EXPECT_EQ(TVer::StoredCode("00000000"), "       0");
    EXPECT_EQ(TVer::StoredCode("0"), "       0");
    // Zeros inside or at the end belong to the code; just the leading ones go.
    EXPECT_EQ(TVer::StoredCode("1020"), "    1020");
    EXPECT_EQ(&GlobalVer(), &GlobalVer());
}

// Without a table these operations must end in a database error that a caller can catch. The
// record's fields themselves work without one, as the test above shows.
TEST(VerObject, WithoutATableEveryTableOperationSaysSo) {
    TVer v(nullptr);
    EXPECT_THROW(v.CreateTable(), EDatabaseError);
    EXPECT_THROW(v.SaveToTable(QString(), false), EDatabaseError);
    EXPECT_THROW(v.Exists("12"), EDatabaseError);
}

// ================================================================ table

TEST_F(VerTest, ANewTableHoldsExactlyTheDefaultClub) {
    EXPECT_EQ(db.ReadFieldDefs("VER2").Names(),
              QStringList({"VerCode", "VerNaam", "VerAdres", "VerPostC", "VerPlaats", "VerTelNr", "District", "Regio",
                           "SecNaam", "SecAdres", "SecPostC", "SecPlaats", "SecTelNr", "INetSite", "EMail", "BankRekNr",
                           "Opm", "InvDatum"}));
    const TFieldDefs defs = db.ReadFieldDefs("VER2");
    // Eight is also the width to which StoredCode pads, so a stored code fills the column exactly.
    EXPECT_EQ(defs.Find("VerCode")->Size, 8);
    EXPECT_FALSE(defs.Find("VerCode")->Required);
    EXPECT_EQ(defs.Find("Opm")->Size, 30);
    EXPECT_EQ(defs.Find("INetSite")->Size, 100);
    EXPECT_EQ(defs.Find("InvDatum")->DataType, TFieldType::ftDateTime);
    // The row is read with all its fields because Rows shows NULL as "~": none appears here, so
    // the unused text fields hold empty text. District and Regio start as "00".
    EXPECT_EQ(Rows(db, {"VerCode", "VerNaam", "VerAdres", "VerPostC", "VerPlaats", "VerTelNr", "District", "Regio",
                        "SecNaam", "SecAdres", "SecPostC", "SecPlaats", "SecTelNr", "INetSite", "EMail", "BankRekNr",
                        "Opm", "InvDatum"}),
              QStringList({"       0|onbekende vereniging|||||00|00||||||||||" + Stamp(T0)}));
    EXPECT_FALSE(table.Active());

    // made again: any rows there were are gone
    Put("12", "De Roos", "Ede");
    // CreateTable replaces a table that is already there, so De Roos is lost and the default club
    // is written afresh. Nothing asks for confirmation at this level.
    ver->CreateTable();
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging"}));
}

TEST_F(VerTest, CodesAreStoredWithoutLeadingZerosAndFoundInAnyForm) {
    Put("0012", "De Roos", "Ede");
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      12|De Roos"}));
    // All four spellings reduce to the one stored key "      12", so the caller need not know how
    // the code is kept.
    for (const char* code : {"12", "0012", "      12", "00000012"}) {
        EXPECT_TRUE(ver->Exists(code)) << code;
        // Declared inside the loop so that each spelling has to fill the outputs itself and cannot
        // pass on values left by the one before.
        QString np, d, r;
        EXPECT_TRUE(ver->Lookup(code, np, d, r)) << code;
        EXPECT_EQ(np, "De Roos - EDE");
        EXPECT_EQ(d, "07");
        EXPECT_EQ(r, "03");
    }
    // A code must match as a whole: "120" becomes "     120" and is not taken for club 12.
    EXPECT_FALSE(ver->Exists("120"));
    EXPECT_FALSE(ver->Exists(""));
    EXPECT_TRUE(ver->Exists("00000000"));
    EXPECT_FALSE(table.Active());   // opened for the search and closed again

    // loading gives the code without its leading blanks
    table.Open();
    // On an open table Exists leaves the cursor on the row it found, and LoadFromTable then reads
    // that current row. With a closed table this pairing would not work, since Exists closes it
    // again after the search.
    ASSERT_TRUE(ver->Exists("12"));
    ver->LoadFromTable();
    table.Close();
    EXPECT_EQ(ver->VerCode(), "12");
    EXPECT_EQ(ver->VerNaam(), "De Roos");
    EXPECT_EQ(ver->InvDatum(), T1);
}

TEST_F(VerTest, EveryFieldIsStoredAndTextIsCut) {
    TVer v(&table);
    v.SetVerCode("77");
    // Forty characters go into a column of thirty; the check below expects the first thirty and no
    // error.
    v.SetVerNaam(QString(40, QLatin1Char('n')));
    v.SetVerAdres("Laan 1   ");
    v.SetVerPostCode("1234 AB");
    v.SetVerPlaats("Ede");
    v.SetVerTelNr("");
    // The third character does not fit, so "071" is stored as "07".
    v.SetDistrict("071");
    v.SetRegio("03");
    v.SetSecNaam("Piet");
    v.SetSecAdres("Straat 2");
    v.SetSecPostCode("5678 CD");
    v.SetSecPlaats("Vught");
    v.SetSecTelNr("073-2");
    v.SetINetSite("www.roos.nl");
    v.SetEMail("info@roos.nl");
    v.SetBankRekNr("NL00");
    v.SetOpmerking(QString(35, QLatin1Char('o')));
    v.SetInvDatum(T2);
    v.SaveToTable(QString(), false);
    EXPECT_EQ(One(db, "SELECT VerNaam FROM VER2 WHERE VerCode = '      77'"), QString(30, QLatin1Char('n')));
    EXPECT_EQ(One(db, "SELECT Opm FROM VER2 WHERE VerCode = '      77'"), QString(30, QLatin1Char('o')));
    EXPECT_EQ(One(db, "SELECT VerAdres FROM VER2 WHERE VerCode = '      77'"), "Laan 1");
    EXPECT_EQ(One(db, "SELECT District FROM VER2 WHERE VerCode = '      77'"), "07");
    EXPECT_EQ(One(db, "SELECT InvDatum FROM VER2 WHERE VerCode = '      77'"), Stamp(T2));
    // Text left empty is stored as empty text and not as NULL, so the check counts no NULL in
    // either column.
    EXPECT_EQ(One(db, "SELECT count(*) FROM VER2 WHERE VerTelNr IS NULL OR VerAdres IS NULL"), "0");
    // The two rows are the default club and club 77, both without a telephone number.
    EXPECT_EQ(One(db, "SELECT count(*) FROM VER2 WHERE VerTelNr = ''"), "2");

    TVer w(&table);
    table.Open();
    // Locate on the table compares with the stored text and does not build the padded form, so the
    // full eight characters are given here.
    ASSERT_TRUE(table.Locate("VerCode", "      77"));
    w.LoadFromTable();
    table.Close();
    EXPECT_EQ(w.VerCode(), "77");
    EXPECT_EQ(w.VerPostCode(), "1234 AB");
    EXPECT_EQ(w.SecNaam(), "Piet");
    EXPECT_EQ(w.SecAdres(), "Straat 2");
    EXPECT_EQ(w.SecPostCode(), "5678 CD");
    EXPECT_EQ(w.SecPlaats(), "Vught");
    EXPECT_EQ(w.SecTelNr(), "073-2");
    EXPECT_EQ(w.INetSite(), "www.roos.nl");
    EXPECT_EQ(w.EMail(), "info@roos.nl");
    EXPECT_EQ(w.BankRekNr(), "NL00");
    EXPECT_EQ(w.Regio(), "03");
    EXPECT_EQ(w.InvDatum(), T2);

    // an empty table changes nothing
    db.EmptyTable("VER2");
    table.Open();
    w.LoadFromTable();
    table.Close();
    EXPECT_EQ(w.VerCode(), "77");
}

TEST_F(VerTest, StoringUnderTheLoadedCodeEditsAndStampsWhenAsked) {
    Put("12", "De Roos", "Ede", T1);
    TVer v(&table);
    QString np, d, r;
    // Lookup does more than fill the three outputs: it loads the found row into the record. That
    // is why saving without a new stamp below still gives T1.
    ASSERT_TRUE(v.Lookup("12", np, d, r));
    v.SetVerNaam("De Rozen");
    // The first argument is the code under which the row was loaded. It equals the record's code
    // here, so the row is edited in place and the count stays at two.
    v.SaveToTable("      12", false);
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      12|De Rozen"}));
    EXPECT_EQ(One(db, "SELECT InvDatum FROM VER2 WHERE VerCode = '      12'"), Stamp(T1));
    FakeClock clock(0, T3);
    v.SaveToTable("12", true);   // the key in any form
    EXPECT_EQ(One(db, "SELECT InvDatum FROM VER2 WHERE VerCode = '      12'"), Stamp(T3));
    EXPECT_FALSE(table.Active());
    // an open table stays open
    table.Open();
    v.SaveToTable("12", false);
    EXPECT_TRUE(table.Active());
    // The edit has to be finished as well: a table left in edit state would carry a pending change
    // into the caller's next step.
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
}

TEST_F(VerTest, ACodeChangeKeepsTheRowUnderItsNewCode) {
    Put("12", "De Roos", "Ede", T1);
    Put("30", "Dertig", "Epe", T1);
    TVer v(&table);
    QString np, d, r;
    ASSERT_TRUE(v.Lookup("12", np, d, r));
    v.SetVerCode("0015");
    // The row is sought under the old code while the record already holds the new one. Club 12
    // becomes "      15" and keeps its name, and no second row stays behind under 12.
    v.SaveToTable("      12", false);
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      15|De Roos", "      30|Dertig"}));
    EXPECT_FALSE(v.Exists("12"));
    EXPECT_TRUE(v.Exists("15"));
}

TEST_F(VerTest, ACodeChangeOntoAnExistingCodeIsAClearErrorAndChangesNothing) {
    Put("12", "De Roos", "Ede", T1);
    Put("30", "Dertig", "Epe", T1);
    // The date is part of the comparison because the save below asks for a new stamp; a row
    // stamped before the refusal would show up.
    const QStringList before = Rows(db, {"VerCode", "VerNaam", "InvDatum"});
    TVer v(&table);
    QString np, d, r;
    ASSERT_TRUE(v.Lookup("12", np, d, r));
    // "030" becomes "      30", which is Dertig's key. The clash shows up after conversion, and
    // the message names the code without zeros or blanks.
    v.SetVerCode("030");
    v.SetVerNaam("Verhuisd");
    // The exception is caught by hand because its text is checked too; ADD_FAILURE is reached when
    // nothing is thrown.
    try {
        v.SaveToTable("      12", true);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Er bestaat al een vereniging met code 30.");
    }
    EXPECT_EQ(Rows(db, {"VerCode", "VerNaam", "InvDatum"}), before);
    EXPECT_FALSE(table.Active());

    // a new club with a code that is there already, in another form
    TVer n(&table);
    n.SetVerCode("0012");
    n.SetVerNaam("Nieuw");
    table.Open();
    // The table is open this time, so the refused insert must not leave it in insert state; it has
    // to be back to browsing, and open.
    EXPECT_THROW(n.SaveToTable(QString(), false), EDatabaseError);
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    table.Close();
    // the default club as well
    n.SetVerCode("");
    EXPECT_THROW(n.SaveToTable(QString(), false), EDatabaseError);
    EXPECT_EQ(Rows(db, {"VerCode", "VerNaam", "InvDatum"}), before);
}

TEST_F(VerTest, LookupOfAnUnknownCodeLeavesTheOutputsAlone) {
    Put("12", "De Roos", "Ede");
    // The outputs start with recognisable text, so any write by a failed lookup is noticed. A
    // caller may therefore set its own fallback values before calling.
    QString np = "np", d = "d", r = "r";
    EXPECT_FALSE(ver->Lookup("13", np, d, r));
    EXPECT_FALSE(ver->Lookup("", np, d, r));
    EXPECT_FALSE(ver->Lookup("' OR '1'='1", np, d, r));
    EXPECT_EQ(np, "np");
    EXPECT_EQ(d, "d");
    EXPECT_EQ(r, "r");
    EXPECT_FALSE(table.Active());
    // the default club is found under every form of its code
    EXPECT_TRUE(ver->Lookup("00000000", np, d, r));
    EXPECT_EQ(np, "onbekende vereniging - ");
    EXPECT_EQ(d, "00");
    EXPECT_EQ(r, "00");
    // an open table stays open
    table.Open();
    EXPECT_TRUE(ver->Lookup("12", np, d, r));
    EXPECT_TRUE(table.Active());
    table.Close();
}

TEST_F(VerTest, TheDefaultClubIsNeverDeleted) {
    Put("0012", "De Roos", "Ede");
    // Six ways of naming the default club, including an empty code and one of eight blanks. Delete
    // skips each of them quietly, without an error the caller has to handle.
    for (const char* code : {"00000000", "0", "       0", "000", "", "        "}) ver->Delete(code);
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      12|De Roos"}));
    // An unknown code is no error either; the row count just stays the same.
    ver->Delete("13");
    EXPECT_EQ(Clubs().size(), 2);
    ver->Delete("0012");
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging"}));
    EXPECT_FALSE(table.Active());
}

TEST_F(VerTest, ACodeWithAQuoteWorksAndInjuresNothing) {
    // Five characters are padded with three blanks to "   'S-HB". A blank sorts before a quote, so
    // this club comes after "      12".
    Put("'S-HB", "Sint Hubertus", "'s-Hertogenbosch");
    Put("12", "De Roos", "Ede");
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      12|De Roos", "   'S-HB|Sint Hubertus"}));
    EXPECT_TRUE(ver->Exists("'S-HB"));
    QString np, d, r;
    EXPECT_TRUE(ver->Lookup("'S-HB", np, d, r));
    EXPECT_EQ(np, "Sint Hubertus - 'S-HERTOGENBOSCH");
    // Pasted into the text of a statement, these codes would change its condition and match other
    // rows. Treated as plain values they match no club, so all three remain.
    ver->Delete("' OR '1'='1");
    ver->Delete("12' OR VerCode <> '");
    EXPECT_EQ(Clubs().size(), 3);
    ver->Delete("'S-HB");
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      12|De Roos"}));
}

// ================================================================ rebuild

class VerRebuildTest : public VerTest {
protected:
    // A row straight into the table, in any form of its code.
    void PutRaw(const QString& code, const QString& naam, rtl::TDateTime when) {
        // Going past TVer makes it possible to store "0012" beside "      12", two rows that mean
        // one club and that a rebuild has to merge. Columns not named here stay NULL.
        db.ExecSQL("INSERT INTO VER2 (VerCode, VerNaam, VerPlaats, InvDatum) VALUES (:c, :n, 'Ede', :t)",
                   {{"c", code}, {"n", naam}, {"t", Stamp(when)}});
    }
    QStringList All() { return Rows(db, {"VerCode", "VerNaam", "VerPlaats", "InvDatum"}); }
};

TEST_F(VerRebuildTest, DirectionDecidesWhichDuplicateSurvivesAndEveryRowKeepsItsDate) {
    // The row copied last wins. Forwards, "0012" is read after "      12", so Oud replaces Nieuw;
    // backwards "      12" is read last and Nieuw stays.
    struct Case {
        bool forwards;
        QString twelve;
    } cases[] = {
        // code order of the old table: "       0", "      12", "      30", "0012"
        {true, "      12|Oud|Ede|" + Stamp(T2)},
        {false, "      12|Nieuw|Ede|" + Stamp(T1)},
    };
    for (const Case& c : cases) {
        db.EmptyTable("VER2");
        PutRaw("       0", "eigen standaard", T0);
        PutRaw("      12", "Nieuw", T1);
        PutRaw("0012", "Oud", T2);
        PutRaw("      30", "Dertig", T3);
        // One day past T3, a date that none of the old rows has. If the rebuild stamped the rows
        // it copies, this date would turn up in the result.
        FakeClock clock(0, T3 + 1);
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        // The new table starts with its own default club, and copying then brings in the old "
        // 0" row, whose name, town and date T0 must win.
        EXPECT_TRUE(ver->RebuildTable(c.forwards));
        // the old default row replaces the new one
        EXPECT_EQ(All(), QStringList({"       0|eigen standaard|Ede|" + Stamp(T0), c.twelve,
                                      "      30|Dertig|Ede|" + Stamp(T3)}))
            << c.forwards;
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& q = dialogs.Messages()[0];
        EXPECT_EQ(q.caption, " LET OP ");
        EXPECT_EQ(q.text, " Let op !!!!!!\r\n\r\n Weet U zeker dat vereniging resultaten opnieuw\r\n"
                          " opgezet moeten worden ?");
        EXPECT_EQ(q.icon, MsgIcon::Warning);
        EXPECT_EQ(q.buttons, mbYesNo);
        EXPECT_EQ(q.defaultButton, mbNo);
        // The working copy must be gone both as a table and as a file in the backup folder, so
        // that the next pass of the loop starts clear.
        EXPECT_FALSE(db.TableExists("tmpVER2"));
        EXPECT_FALSE(QFile::exists(dir.File("Backup/tmpVER2.db")));
        EXPECT_FALSE(table.Active());
    }
}

TEST_F(VerRebuildTest, AnOldTableWithoutTheDefaultClubGainsIt) {
    // Removing all rows takes the default club away too, as in an old table that never had one.
    db.EmptyTable("VER2");
    PutRaw("      12", "De Roos", T1);
    FakeClock clock(0, T3);
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(ver->RebuildTable(true));
    // The two dates tell the origin of the rows: the default club was made during the rebuild at
    // T3, while the copied club keeps T1.
    EXPECT_EQ(All(), QStringList({"       0|onbekende vereniging||" + Stamp(T3), "      12|De Roos|Ede|" + Stamp(T1)}));
}

TEST_F(VerRebuildTest, RebuildAnsweredNoChangesNothing) {
    // A rebuild would turn "0012" into "      12", so finding the code unchanged afterwards shows
    // that nothing ran.
    PutRaw("0012", "Oud", T2);
    const QStringList before = All();
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::No);
    // The result is true although nothing was rebuilt, so a caller cannot use it to tell whether
    // the user agreed.
    EXPECT_TRUE(ver->RebuildTable(true));
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(All(), before);
    EXPECT_FALSE(db.TableExists("tmpVER2"));
}

TEST_F(VerRebuildTest, RebuildStoppedWithEscapePutsTheOldTableBackWhole) {
    PutRaw("      12", "Nieuw", T1);
    PutRaw("0012", "Oud", T2);
    PutRaw("      30", "Dertig", T3);
    const QStringList before = All();
    int rows = 0;
    // The probe answers no twice and yes from its third call on. The table holds four rows with
    // the default club, so the rebuild stops with part of the work done.
    SetEscapeProbeForTests([&] { return ++rows > 2; });
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        dialogs.QueueAnswer(ModalResult::OK);
        // The check runs while the box is on screen: by then the old rows must be back and the
        // transaction closed, so nothing stays locked while the user reads the message.
        dialogs.SetOnMessage([&](const MessageRequest& m) {
            if (m.text == "Het proces is onderbroken !") {
                EXPECT_EQ(All(), before);
                EXPECT_FALSE(db.InTransaction());
            }
        });
        // Stopping by hand counts as a normal end and gives true, just as answering No does.
        EXPECT_TRUE(ver->RebuildTable(true));
        ASSERT_EQ(dialogs.MessageCount(), 2);
        EXPECT_EQ(dialogs.Messages()[1].caption, "Waarschuwing !");
        EXPECT_EQ(dialogs.Messages()[1].text, "Het proces is onderbroken !");
    }
    EXPECT_EQ(All(), before);
    EXPECT_FALSE(db.TableExists("tmpVER2"));

    SetEscapeProbeForTests([] { return false; });
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(ver->RebuildTable(true));
    // The same table now goes through completely, which shows that the interrupted run left
    // nothing in the way. Oud wins again because "0012" is read last.
    EXPECT_EQ(Clubs(), QStringList({"       0|onbekende vereniging", "      12|Oud", "      30|Dertig"}));
}

TEST_F(VerRebuildTest, ARebuildThatFailsPutsTheOldTableBackAndPassesTheError) {
    // VER2 is made again without Opm, a column the club record needs, so that the rebuild has to
    // fail.
    TFieldDefs defs;
    for (const TFieldDef& d : db.ReadFieldDefs("VER2"))
        if (d.Name != "Opm") defs.Add(d);
    db.CreateTable("VER2", defs, db.ReadIndexDefs("VER2"));
    // Making the table again dropped the default club, so one is put in by hand with a name of its
    // own.
    PutRaw("       0", "standaard", T0);
    PutRaw("      12", "De Roos", T1);
    const QStringList before = All();
    {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        dialogs.QueueAnswer(ModalResult::Yes);
        EXPECT_THROW(ver->RebuildTable(true), EDatabaseError);
    }
    EXPECT_EQ(All(), before);
    // Opm is still absent, so it is the old table that came back and not the new layout with old
    // rows in it.
    EXPECT_FALSE(db.FieldExists("VER2", "Opm"));
    EXPECT_FALSE(db.TableExists("tmpVER2"));
    EXPECT_FALSE(db.InTransaction());

    // With the missing column added the same rows rebuild without trouble, so the failed attempt
    // has not damaged the table.
    db.AddColumn("VER2", TFieldDef("Opm", TFieldType::ftString, 30));
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(ver->RebuildTable(false));
    EXPECT_EQ(Clubs(), QStringList({"       0|standaard", "      12|De Roos"}));
}

// ================================================================ in a match

class VerMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is pointed into the temporary folder before the data module is made,
        // so that the test does not touch real folders.
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        QDir().mkpath(dir.File("match/Data"));
        TdmBasis::CreateGlobalDmBasis();
        dmBasis->SetDataDirectory(QDir(dir.File("match/Data")).absolutePath());
    }
    void TearDown() override {
        // With false the module is freed without saving its settings.
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
    }
    TempDir dir;
    TempRegistry registry;
};

TEST_F(VerMatchTest, TheDataModulesClubTableAndItsRebuild) {
    FakeClock clock(0, T1);
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);   // make the missing tables
    ASSERT_TRUE(dmBasis->OpenDatabase());
    TDatabase& db = *dmBasis->Database1;
    // a new match's VER2: exactly one row
    EXPECT_EQ(Rows(db, {"VerCode", "VerNaam", "District", "Regio", "InvDatum"}),
              QStringList({"       0|onbekende vereniging|00|00|" + Stamp(T1)}));

    TVer v;
    // Made without an argument, the record attaches itself to the club table of the global data
    // module, so that module has to exist first.
    EXPECT_EQ(v.Table(), dmBasis->TVER2);
    v.Clear();
    v.SetVerCode("0012");
    v.SetVerNaam("De Roos");
    v.SaveToTable(QString(), false);
    EXPECT_EQ(Column(db, "SELECT VerCode FROM VER2 ORDER BY VerCode"), QStringList({"       0", "      12"}));

    // the rebuild closes the club views of the data module first
    dmBasis->QVER2->Open();
    ASSERT_TRUE(dmBasis->tmpVER2->Active());
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(v.RebuildTable(true));
    EXPECT_FALSE(dmBasis->QVER2->Active());
    EXPECT_FALSE(dmBasis->tmpVER2->Active());
    EXPECT_FALSE(dmBasis->TVER2->Active());
    EXPECT_EQ(Column(db, "SELECT VerCode FROM VER2 ORDER BY VerCode"), QStringList({"       0", "      12"}));
    EXPECT_FALSE(db.TableExists("tmpVER2"));
}

} // namespace
