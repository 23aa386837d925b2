// The import of another data folder: Paradox tables of the previous version
// (written here with pxlib's own writer) and a data folder of this system,
// merged into the open match in each mode; a missing selected table imports
// nothing, an empty one is dropped, and a failure leaves the match as it was.
#include "exchange/unit_ZQv2Import.h"

#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
// pxlib's header declares its functions without C linkage for C++
extern "C" {
#include <paradox.h>
}

#include <cmath>
#include <cstring>
#include <functional>
#include <variant>

namespace {

// ---------------------------------------------------------------- a Paradox table written by pxlib

struct TPxField {
    // Not owned: the text has to stay alive until WriteParadox has copied it.
    const char* name;
    char type;
    // Bytes the field takes in the record. WriteParadox advances its offset by this, so it has to
    // be the true width of the type: 2 for pxfShort, 8 for pxfTimestamp.
    int len;
};
using TPxValue = std::variant<std::monostate, QString, int, double, bool, QDate, QDateTime>;
using TPxRow = QList<TPxValue>;

// Paradox counts 1 January of the year 1 as day 1, while PX_GregorianToSdn gives a Julian day
// number, 1721426 for that date. So 2020-01-01 becomes 2458850 - 1721425 = 737425.
long ParadoxDays(const QDate& d) { return PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425; }

// Declares the fields first, then packs each row into a raw record, choosing the pxlib writer by
// the C++ type the value holds. It returns void because the ASSERT macros need that; a failed one
// leaves this function but not the test that called it.
void WriteParadox(const QString& path, const QList<TPxField>& fields, const QList<TPxRow>& rows) {
    pxdoc_t* doc = PX_new();
    ASSERT_NE(doc, nullptr);
    // The array and the names come from the document's own allocator, because pxlib keeps them
    // after PX_create_file and releases them with the document.
    auto* pxf = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(fields.size()), "test"));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const size_t n = std::strlen(fields[i].name) + 1;
        pxf[i].px_fname = static_cast<char*>(doc->malloc(doc, n, "test"));
        std::memcpy(pxf[i].px_fname, fields[i].name, n);
        pxf[i].px_ftype = fields[i].type;
        pxf[i].px_flen = fields[i].len;
        pxf[i].px_fdc = 0;
    }
    ASSERT_EQ(PX_create_file(doc, pxf, int(fields.size()), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB),
              0);
    QByteArray buffer(PX_get_recordsize(doc), '\0');
    for (const TPxRow& row : rows) {
        // The buffer is reused, so the previous row has to be wiped. A field that gets no value
        // stays all zeros, which is how Paradox stores an empty field.
        buffer.fill('\0');
        int offset = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            char* at = buffer.data() + offset;
            const TPxField& f = fields[i];
            // A row may be shorter than the field list; the fields left over are written as empty.
            const TPxValue v = i < row.size() ? row[i] : TPxValue{};
            if (const auto* s = std::get_if<QString>(&v)) {
                // pxlib wants a non-const pointer, hence the local copy. In code page 1252 each
                // character is one byte, so "Müller" takes 6 bytes of the field where UTF-8 would
                // take 7.
                QByteArray bytes = StringToCp1252(*s);
                PX_put_data_alpha(doc, at, f.len, bytes.data());
            } else if (const auto* n = std::get_if<int>(&v)) {
                // An int fits either integer width, so here the declared field type decides and
                // not the type of the value.
                if (f.type == pxfShort)
                    PX_put_data_short(doc, at, f.len, short(*n));
                else
                    PX_put_data_long(doc, at, f.len, *n);
            } else if (const auto* d = std::get_if<double>(&v)) {
                PX_put_data_double(doc, at, f.len, *d);
            } else if (const auto* b = std::get_if<bool>(&v)) {
                PX_put_data_byte(doc, at, f.len, *b ? 1 : 0);
            } else if (const auto* date = std::get_if<QDate>(&v)) {
                PX_put_data_long(doc, at, f.len, int(ParadoxDays(*date)));
            } else if (const auto* stamp = std::get_if<QDateTime>(&v)) {
                // A time stamp is a double holding milliseconds: the day number times 86400000
                // plus the time of day. For kSource that is 738307 * 86400000 + 34200000, the last
                // term being 09:30.
                const double ms = double(ParadoxDays(stamp->date())) * 86400000.0 + stamp->time().msecsSinceStartOfDay();
                PX_put_data_double(doc, at, f.len, ms);
            }
            // Fields lie side by side without padding, so the next one starts where this one's
            // declared length ends.
            offset += f.len;
        }
        ASSERT_GE(PX_put_record(doc, buffer.data()), 0);
    }
    // Closing comes before deleting: PX_close finishes the file, PX_delete then releases the
    // document's memory.
    PX_close(doc);
    PX_delete(doc);
}

// The three moments are ordered kOld < kSource < kNew. Seed stamps its records with the outer two
// and the source rows carry the middle one, so each stored record is clearly older or clearly
// newer than its counterpart.
const QDateTime kOld(QDate(2020, 1, 1), QTime(10, 0));
const QDateTime kSource(QDate(2022, 6, 1), QTime(9, 30));
const QDateTime kNew(QDate(2024, 1, 1), QTime(8, 0));

rtl::TDateTime Stamp(const QDateTime& dt) { return rtl::QDateTimeToDateTime(dt); }

const QList<TPxField> kNawFields{
    {"LicNr", pxfAlpha, 8},     {"Naam", pxfAlpha, 30},     {"AchterNaam", pxfAlpha, 30}, {"Adres", pxfAlpha, 30},
    {"PostCode", pxfAlpha, 10}, {"Plaats", pxfAlpha, 30},   {"TelNr", pxfAlpha, 15},      {"GebDatum", pxfDate, 4},
    {"BankRekNr", pxfAlpha, 15}, {"VerCode", pxfAlpha, 9},  {"VerNaam", pxfAlpha, 50},    {"Regio", pxfAlpha, 2},
    {"District", pxfAlpha, 2},  {"Opm", pxfAlpha, 40},      {"INetSite", pxfAlpha, 100},  {"EMail", pxfAlpha, 50},
    {"InvDatum", pxfTimestamp, 8},
};

// Values pair with kNawFields by position, so a field added there needs its value at the same
// place here. The licence must come already right-aligned in eight characters, as in "     100".
TPxRow NawRow(const char* lic, const char* naam, const char* achter, const char* adres, const char* tel,
              const QDateTime& inv) {
    return {QString::fromUtf8(lic), QString::fromUtf8(naam), QString::fromUtf8(achter), QString::fromUtf8(adres),
            QString("6711 AA"), QString("Ede"), QString::fromUtf8(tel), QDate(1980, 2, 29), QString(),
            QString("      12"), QString::fromUtf8("De Roos"), QString("01"), QString("02"), QString(),
            QString(), QString(), inv};
}

// the previous version's layout: no IntervalPrijs yet
const QList<TPxField> kDiscFields{
    {"LicNr", pxfAlpha, 8},      {"Discipline", pxfAlpha, 6}, {"KlPers", pxfAlpha, 4},     {"KlKorps", pxfAlpha, 4},
    {"KlVB", pxfAlpha, 4},       {"KlKvX", pxfAlpha, 4},      {"KorpsNr", pxfShort, 2},    {"VBPers", pxfShort, 2},
    {"VBExtra", pxfShort, 2},    {"SchotPers", pxfLong, 4},   {"SchotKorps", pxfLong, 4},  {"SchotVB", pxfLong, 4},
    {"BaanNr", pxfLong, 4},      {"SerieNr", pxfLong, 4},     {"RugNr", pxfLong, 4},       {"StartKaart", pxfLong, 4},
    {"EindKaart", pxfLong, 4},   {"Persoonlijk", pxfLogical, 1}, {"PrestPrijs", pxfLogical, 1},
    {"RecMed", pxfLogical, 1},   {"KvX", pxfLogical, 1},      {"PersIng", pxfLogical, 1},  {"KorpsIng", pxfLogical, 1},
    {"VBIng", pxfLogical, 1},    {"KvXIng", pxfLogical, 1},   {"InvDatum", pxfTimestamp, 8},
};

// Pairs by position with kDiscFields. The fixed values 7, 55, false and true end up in BaanNr,
// RugNr, RecMed and KvX, where the first test looks for them.
TPxRow DiscRow(const char* lic, const char* disc, const char* klPers, int korps, const QDateTime& inv) {
    return {QString::fromUtf8(lic), QString::fromUtf8(disc), QString::fromUtf8(klPers), QString("K"), QString("NB"),
            QString("NB"), korps, 0, 0, 40, 40, 10, 7, 3, 55, 1, 20, true, true, false, true, false, false,
            false, false, inv};
}

QList<TPxField> JResFields() {
    // TPxField keeps bare pointers into these names, so they have to outlive the call; static
    // storage also lets later calls reuse them.
    static QList<QByteArray> names;
    QList<TPxField> f{{"LicNr", pxfAlpha, 8}, {"Discipline", pxfAlpha, 6}, {"Naam", pxfAlpha, 40}};
    if (names.isEmpty())
        for (int y = 1994; y <= 2025; ++y) names << "Res" + QByteArray::number(y) << "S" + QByteArray::number(y);
    // The names lie in pairs, the score at the even index and the shots at the odd one. The 32
    // years give 64 fields, 68 with the three in front and InvDatum behind.
    for (qsizetype i = 0; i < names.size(); i += 2) {
        f << TPxField{names[i].constData(), pxfNumber, 8} << TPxField{names[i + 1].constData(), pxfShort, 2};
    }
    f << TPxField{"InvDatum", pxfTimestamp, 8};
    return f;
}

const QList<TPxField> kVerFields{
    {"VerCode", pxfAlpha, 8},  {"VerNaam", pxfAlpha, 50}, {"VerAdres", pxfAlpha, 30}, {"VerPostC", pxfAlpha, 10},
    {"VerPlaats", pxfAlpha, 30}, {"VerTelNr", pxfAlpha, 15}, {"District", pxfAlpha, 2}, {"Regio", pxfAlpha, 2},
    {"InvDatum", pxfTimestamp, 8},
};

// Pairs by position with kVerFields; address and postcode stay empty.
TPxRow VerRow(const char* code, const char* naam, const char* tel, const QDateTime& inv) {
    return {QString::fromUtf8(code), QString::fromUtf8(naam), QString(), QString(), QString("Ede"),
            QString::fromUtf8(tel), QString("02"), QString("01"), inv};
}

// Records what the import reports and can make it fail at a chosen step. The exception leaves from
// inside the import's own progress call, which puts a failure in the middle of a run without
// touching the source files.
struct TCounted : TFormatProgress {
    void Start(int steps) override { started = steps; }
    void Step(int done) override {
        last = done;
        if (failAt > 0 && done == failAt) throw Exception("Leesfout");
    }
    // With -1 in failAt no step throws. The test that sets it does so after its successful import,
    // since the value stays in force for later runs.
    int started = -1, last = 0, failAt = -1;
};

} // namespace

// A test writes a source folder, calls Seed for the match's own content, runs Import and reads the
// stored rows back with SQL. Seed and Import work on the open database of dmBasis, the source
// tables on files in their own folder.
class ZQv2ImportTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        ASSERT_TRUE(dmBasis->OpenDatabase());
        // The base SetUp has to run first, since the match and its database are needed before the
        // source folder is added beside them.
        source = dir.File("oud");
        QDir().mkpath(source);
    }

    // The previous version's folder: four shooters (400 without a discipline),
    // one year result, three clubs.
    void WriteParadoxFolder(bool withJRes = true, bool emptyJRes = false) {
        // The extensions appear both as .DB and as .db, so on a case-sensitive file system the
        // import has to find either spelling.
        WriteParadox(source + "/SNaw.DB", kNawFields,
                     {NawRow("     100", "Johannes", "Bakker-de Vries", "Nieuw 2", "0318-1", kSource),
                      NawRow("     200", "Pieter", "Smit", "", "222", kSource),
                      NawRow("     300", "Nina", "Müller", "Café 3", "", kSource),
                      NawRow("     400", "Zonder", "Discipline", "", "", kSource)});
        // Shooter 300 has two disciplines, which gives four rows here for three of the four
        // persons.
        WriteParadox(source + "/SDisciplines.db", kDiscFields,
                     {DiscRow("     100", "LG", "B", 3, kSource), DiscRow("     200", "LG", "C", 1, kSource),
                      DiscRow("     300", "LG", "A", 1, kSource), DiscRow("     300", "KG", "A", 2, kSource)});
        // A table left out and a table without rows are different cases: the first makes an import
        // that selects it fail, the second is skipped.
        if (withJRes) {
            QList<TPxRow> rows;
            if (!emptyJRes) {
                TPxRow row{QString("     100"), QString("LG"), QString("Johannes Bakker")};
                // The years must run exactly as in JResFields, because the values pair with the
                // fields by position. The literals' types matter too: 99.0 is written as a double
                // and 10 as a short, while a plain 99 would go through the integer writer into an
                // eight-byte number.
                for (int y = 1994; y <= 2025; ++y) {
                    if (y == 2003) row << 310.5 << 40;
                    else if (y == 2004) row << 99.0 << 10;
                    else row << -10.0 << 0;
                }
                row << kSource;
                rows << row;
            }
            WriteParadox(source + "/JRES2.db", JResFields(), rows);
        }
        WriteParadox(source + "/VER2.DB", kVerFields,
                     {VerRow("      12", "Nieuwe Naam", "0318", kSource), VerRow("      13", "Dertien Nieuw", "", kSource),
                      VerRow("      14", "Veertien", "", kSource)});
    }

    // What the match holds before each import.
    void Seed() {
        // Emptying the four tables first lets a test seed again, so each round of a loop starts
        // from the same content and nothing carries over from the previous mode.
        for (const char* t : {"SNaw", "SDisciplines", "JRES2", "VER2"})
            dmBasis->Database1->ExecSQL(QString("DELETE FROM \"%1\"").arg(t));
        // Every value differs from the source's where a test needs to tell kept from overwritten:
        // class A against B and team 2 against 3 for shooter 100.
        auto shooter = [](const char* lic, const char* naam, const char* tel, const char* adres, const QDateTime& inv) {
            TNaw n;
            n.Clear();
            n.SetLicentie(lic);
            n.SetDiscipline("LG");
            n.SetNaam(naam);
            n.SetAchterNaam("Bakker");
            n.SetTelNr(tel);
            n.SetAdres(adres);
            n.SetGeslacht(gsMan);
            n.SetKlPers("A");
            n.SetKorpsNr(2);
            n.SetIntervalPrijs(true);
            // The person and his discipline row carry separate change dates; both are set so that
            // the two rows count as equally old.
            n.SetInvDatumNaw(Stamp(inv));
            n.SetInvDatum(Stamp(inv));
            n.SaveToTable(QString(), QString(), false);
        };
        // The empty phone number shows filling and the filled address shows overwriting, both on a
        // record older than the source.
        shooter("100", "Jan", "", "Oud 1", kOld);
        shooter("200", "Piet", "111", "", kNew);
        TJRes j;
        j.Clear();
        j.SetLicentie("100");
        j.SetDiscipline("LG");
        j.SetNaam("Jan Bakker");
        // A year with 0 points from 0 shots counts as empty, so every mode fills 2003 with
        // 310.5/40. The 95/10 of 2004 is a real result and gives way only to the overwriting
        // modes.
        j.Jaar(2003).SetScore(0);
        j.Jaar(2003).SetSchoten(0);
        j.Jaar(2004).SetScore(95);
        j.Jaar(2004).SetSchoten(10);
        j.SetInvDatum(Stamp(kOld));
        j.SaveToTable(QString(), QString(), false);
        // No phone number is stored for a club, so the source's "0318" can fill club 12 even when
        // the rest of that newer record is kept.
        auto club = [](const char* code, const char* naam, const QDateTime& inv) {
            TVer v;
            v.Clear();
            v.SetVerCode(code);
            v.SetVerNaam(naam);
            v.SetInvDatum(Stamp(inv));
            v.SaveToTable(QString(), false);
        };
        club("12", "Oude Naam", kNew);
        club("13", "Dertien", kOld);
    }

    // Runs one import of the source folder into the match. The last argument of RunFileFormat is
    // the headline of a failure message; the reason follows it on a new line, as the tests below
    // compare.
    TFormatResult Import(TConvertMode mode, bool klasse, bool naw = true, bool jres = true, bool ver = true) {
        TZQImport import;
        import.ConvertNaw = naw;
        import.ConvertJRes = jres;
        import.ConvertVer = ver;
        import.ConvertKlasseInfo = klasse;
        import.Mode = mode;
        TZQv2Import run(import);
        return RunFileFormat(run, source, progress, "Er is niets geïmporteerd.");
    }

    QString Get(const QString& sql, const QVariantMap& p = {}) { return Value(sql, p).toString(); }
    QString Naw(const char* field, const char* lic) {
        // KeyForm turns "100" into the stored key, right-aligned in eight characters. A missing
        // row and an empty field both read as an empty string here, so tests add a Count where the
        // difference matters.
        return Get(QString("SELECT \"%1\" FROM \"SNaw\" WHERE \"LicNr\" = :l").arg(field),
                   {{"l", TBaseSchutter::KeyForm(lic)}});
    }
    QString Disc(const char* field, const char* lic, const char* disc = "LG") {
        return Get(QString("SELECT \"%1\" FROM \"SDisciplines\" WHERE \"LicNr\" = :l AND \"Discipline\" = :d").arg(field),
                   {{"l", TBaseSchutter::KeyForm(lic)}, {"d", disc}});
    }
    QString Club(const char* field, const char* code) {
        return Get(QString("SELECT \"%1\" FROM \"VER2\" WHERE \"VerCode\" = :c").arg(field),
                   {{"c", TVer::StoredCode(code)}});
    }
    // Gives score and shots as one text such as "95.0/10", for licence 100. The discipline is not
    // part of the condition, which works because that shooter has one row in JRES2.
    QString Year(int year) {
        return Get(QString("SELECT \"Res%1\" || '/' || \"S%1\" FROM \"JRES2\" WHERE \"LicNr\" = '     100'").arg(year));
    }
    int Count(const char* table) { return Value(QString("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt(); }

    QString source;
    TCounted progress;
};

TEST_F(ZQv2ImportTest, EachModeMergesPersonDisciplineYearResultsAndClubsOfParadoxTables) {
    WriteParadoxFolder();
    // Each line holds the outcome for one mode. In the middle mode the date decides per record:
    // shooter 100 and club 13 (kOld) are overwritten, shooter 200 and club 12 (kNew) keep their
    // filled fields. Empty fields are filled in all three modes.
    const struct {
        TConvertMode mode;
        const char* name;
        // shooter 100 (source newer), shooter 200 (source older)
        const char *naam100, *tel100, *adres100, *klPers100, *korps100, *naam200, *tel200;
        const char *year2003, *year2004, *club12, *tel12, *club13;
    } cases[] = {
        {TConvertMode::FillEmpty, "fill", "Jan", "0318-1", "Oud 1", "A", "2", "Piet", "111", "310.5/40", "95.0/10",
         "Oude Naam", "0318", "Dertien"},
        {TConvertMode::OverwriteNewer, "newer", "Johannes", "0318-1", "Nieuw 2", "B", "3", "Piet", "111", "310.5/40",
         "99.0/10", "Oude Naam", "0318", "Dertien Nieuw"},
        {TConvertMode::OverwriteAlways, "always", "Johannes", "0318-1", "Nieuw 2", "B", "3", "Pieter", "222",
         "310.5/40", "99.0/10", "Nieuwe Naam", "0318", "Dertien Nieuw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seed();
        const TFormatResult result = Import(c.mode, true);
        ASSERT_TRUE(result.Done()) << result.Message.toStdString();
        // The folder holds 12 rows, but persons and disciplines together count as 4 steps and not
        // 8; the year result adds 1 and the clubs 3.
        EXPECT_EQ(progress.started, 4 + 1 + 3);
        EXPECT_EQ(progress.last, 8);
        EXPECT_EQ(Naw("Naam", "100"), c.naam100);
        EXPECT_EQ(Naw("TelNr", "100"), c.tel100);
        EXPECT_EQ(Naw("Adres", "100"), c.adres100);
        EXPECT_EQ(Disc("KlPers", "100"), c.klPers100);
        EXPECT_EQ(Disc("KorpsNr", "100"), c.korps100);
        EXPECT_EQ(Naw("Naam", "200"), c.naam200);
        EXPECT_EQ(Naw("TelNr", "200"), c.tel200);
        EXPECT_EQ(Year(2003), c.year2003);
        EXPECT_EQ(Year(2004), c.year2004);
        EXPECT_EQ(Club("VerNaam", "12"), c.club12);
        EXPECT_EQ(Club("VerTelNr", "12"), c.tel12);
        EXPECT_EQ(Club("VerNaam", "13"), c.club13);
        // what the import does not write keeps its stored value in every mode
        EXPECT_EQ(Naw("Geslacht", "100"), "M");
        // a new shooter and a new club come in whole, with their accents
        EXPECT_EQ(Naw("AchterNaam", "300"), QString::fromUtf8("Müller"));
        EXPECT_EQ(Naw("Adres", "300"), QString::fromUtf8("Café 3"));
        EXPECT_EQ(Naw("GebDatum", "300"), "1980-02-29");
        EXPECT_EQ(Naw("InvDatum", "300"), "2022-06-01 09:30:00");
        EXPECT_EQ(Disc("KlPers", "300", "KG"), "A");
        EXPECT_EQ(Disc("KorpsNr", "300", "KG"), "2");
        EXPECT_EQ(Disc("BaanNr", "300", "KG"), "7");
        EXPECT_EQ(Disc("RugNr", "300", "KG"), "55");
        EXPECT_EQ(Disc("RecMed", "300", "KG"), "0");
        EXPECT_EQ(Disc("KvX", "300", "KG"), "1");
        // The source has no such column, so a new row gets 0, while the stored rows were seeded
        // with 1.
        EXPECT_EQ(Disc("IntervalPrijs", "300", "KG"), "0");
        EXPECT_EQ(Club("VerNaam", "14"), "Veertien");
        // a person without a discipline row of his own is not written
        EXPECT_EQ(Naw("Naam", "400"), "");
        // Persons 100, 200 and 300 remain; 300 brings two disciplines, hence 4 rows below, and
        // club 14 joins 12 and 13.
        EXPECT_EQ(Count("SNaw"), 3);
        EXPECT_EQ(Count("SDisciplines"), 4);
        EXPECT_EQ(Count("VER2"), 3);
    }
}

TEST_F(ZQv2ImportTest, WithoutClassDataTheStoredClassesStayAndANewShooterGetsTheDefaults) {
    WriteParadoxFolder();
    Seed();
    // The overwriting mode is the strictest setting for this: even here the class fields must stay
    // untouched when class data is not selected.
    ASSERT_TRUE(Import(TConvertMode::OverwriteAlways, false).Done());
    EXPECT_EQ(Naw("Naam", "100"), "Johannes");
    EXPECT_EQ(Disc("KlPers", "100"), "A");
    EXPECT_EQ(Disc("KorpsNr", "100"), "2");
    EXPECT_EQ(Disc("IntervalPrijs", "100"), "1");
    EXPECT_EQ(Disc("InvDatum", "100"), "2022-06-01 09:30:00");   // the source's change date
    // The source row has class A and 40 shots, so NB and 20 show that defaults were used and
    // nothing was taken over.
    EXPECT_EQ(Disc("KlPers", "300"), "NB");
    EXPECT_EQ(Disc("SchotPers", "300"), "20");
}

TEST_F(ZQv2ImportTest, AMissingSelectedTableIsNamedAndNothingIsImported) {
    WriteParadoxFolder(false);
    Seed();
    const TFormatResult result = Import(TConvertMode::OverwriteAlways, true);
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    EXPECT_EQ(result.Message, QString::fromUtf8("Er is niets geïmporteerd.\nIn de map '%1' ontbreekt: JRES2.")
                                  .arg(QDir::toNativeSeparators(source)));
    EXPECT_EQ(Naw("Naam", "100"), "Jan");
    // The tables that were present have not been imported either: still the two seeded shooters
    // and two seeded clubs.
    EXPECT_EQ(Count("SNaw"), 2);
    EXPECT_EQ(Count("VER2"), 2);

    // without the year results selected the same folder imports
    ASSERT_TRUE(Import(TConvertMode::OverwriteAlways, true, true, false, true).Done());
    EXPECT_EQ(Naw("Naam", "100"), "Johannes");
}

TEST_F(ZQv2ImportTest, AnEmptySourceIsDroppedAndAFailureHalfwayUndoesEverything) {
    WriteParadoxFolder(true, true);
    Seed();
    ASSERT_TRUE(Import(TConvertMode::OverwriteAlways, true).Done());
    // A table without rows adds no step: four for the shooters and three for the clubs.
    EXPECT_EQ(progress.started, 4 + 3);
    // The seeded year result stays, since an empty source table does not clear the stored one.
    EXPECT_EQ(Year(2004), "95.0/10");
    EXPECT_EQ(Club("VerNaam", "14"), "Veertien");

    Seed();
    // With JRES2 empty there are 7 steps: 1 to 4 are shooters and 5 to 7 clubs, so 6 fails at the
    // second club.
    progress.failAt = 6;   // after the shooters, during the clubs
    const TFormatResult result = Import(TConvertMode::OverwriteAlways, true);
    EXPECT_EQ(result.Message, QString::fromUtf8("Er is niets geïmporteerd.\nLeesfout"));
    EXPECT_EQ(Naw("Naam", "100"), "Jan");
    // Shooter 300 had been handled before the failing step, so his absence shows that finished
    // work is rolled back too.
    EXPECT_EQ(Naw("Naam", "300"), "");
    EXPECT_EQ(Club("VerNaam", "14"), "");
}

TEST_F(ZQv2ImportTest, ADataFolderOfThisSystemIsASourceToo) {
    {
        // The inner scope makes the tables and the database go away before the import opens the
        // same folder. The tables are declared after the database and so are destroyed before it.
        TDatabase db;
        db.SetDirectory(source);
        db.Open();
        TTable naw, disc, jres, ver;
        for (TTable* t : {&naw, &disc, &jres, &ver}) t->SetDatabase(&db);
        // Given tables of its own, the object writes to the source folder; Seed uses the
        // constructor without arguments and so reaches the match.
        TNaw n(&naw, &disc);
        n.CreateTables(true, true);
        n.Clear();
        n.SetLicentie("500");
        n.SetDiscipline("LP");
        n.SetNaam(QString::fromUtf8("Zoë"));
        n.SetAchterNaam("Visser");
        n.SetKlPers("B");
        n.SetInvDatumNaw(Stamp(kSource));
        n.SetInvDatum(Stamp(kSource));
        n.SaveToTable(QString(), QString(), false);
        TJRes j(&jres);
        j.CreateTable();
        j.Clear();
        j.SetLicentie("500");
        j.SetDiscipline("LP");
        j.Jaar(2010).SetScore(371);
        j.Jaar(2010).SetSchoten(40);
        j.SaveToTable(QString(), QString(), false);
        TVer v(&ver);
        v.CreateTable();
        v.Clear();
        v.SetVerCode("77");
        v.SetVerNaam("Zevenenzeventig");
        v.SaveToTable(QString(), false);
        db.Close();
    }
    Seed();
    ASSERT_TRUE(Import(TConvertMode::FillEmpty, true).Done());
    EXPECT_EQ(Naw("Naam", "500"), QString::fromUtf8("Zoë"));
    EXPECT_EQ(Disc("KlPers", "500", "LP"), "B");
    EXPECT_EQ(Naw("InvDatum", "500"), "2022-06-01 09:30:00");
    // The score was set as the whole number 371 but is stored as a real number, hence "371.0".
    EXPECT_EQ(Get("SELECT \"Res2010\" || '/' || \"S2010\" FROM \"JRES2\" WHERE \"LicNr\" = '     500'"), "371.0/40");
    EXPECT_EQ(Club("VerNaam", "77"), "Zevenenzeventig");
    EXPECT_EQ(Naw("Naam", "100"), "Jan");
}

TEST_F(ZQv2ImportTest, AFileThatIsNoTableIsADutchMessageAndNothingIsImported) {
    WriteParadoxFolder();
    Seed();
    QFile broken(source + "/VER2.DB");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Every byte is 'x', code 120, so whichever byte the reader takes as the file type gives the
    // "soort 120" of the expected message.
    broken.write(QByteArray(3000, 'x'));
    broken.close();
    const TFormatResult result = Import(TConvertMode::OverwriteAlways, true);
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    EXPECT_EQ(result.Message, QString::fromUtf8("Er is niets geïmporteerd.\nDe tabel VER2 is beschadigd: het bestand "
                                                "is geen tabel (soort 120).\n(%1)")
                                  .arg(QDir::toNativeSeparators(source + "/VER2.DB")));
    EXPECT_EQ(Naw("Naam", "100"), "Jan");
    EXPECT_EQ(Count("SNaw"), 2);

    // a folder that does not exist
    source = dir.File("nergens");
    // Import reads the member source, so assigning it above is enough to point the next run at
    // another folder.
    EXPECT_EQ(Import(TConvertMode::FillEmpty, false).Message,
              QString::fromUtf8("Er is niets geïmporteerd.\nDe map '%1' bestaat niet.").arg(QDir::toNativeSeparators(source)));
}

namespace {

// A file that cannot be opened gives an empty array and no error.
QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Little-endian numbers of the header, and where its parts are (level 7).
void Put16(QByteArray& b, int at, int value) {
    b[at] = char(value & 0xFF);
    b[at + 1] = char((value >> 8) & 0xFF);
}
// The casts to quint8 matter: where char is signed, a byte of 0xC8 would become -56 and spoil the
// sum.
int Get16(const QByteArray& b, int at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }
// This is the header's length. The data blocks follow the header directly, so the same number is
// the position of block 1.
int FirstBlock(const QByteArray& b) { return Get16(b, 0x02); }
int RecordSize(const QByteArray& b) { return Get16(b, 0x00); }
// From here each field has two bytes, type and then length, so the length of field i is at
// kFieldInfo + 2 * i + 1. For i = 3 in JRES2 that is Res1994, after LicNr, Discipline and Naam.
constexpr int kFieldInfo = 0x78;
// Bytes in front of a block's records, the first two being the number of the next block. Record k,
// counted from 0, starts at FirstBlock + 6 + k * RecordSize, and the messages call it row k + 1.
constexpr int kBlockHead = 6;

} // namespace

TEST_F(ZQv2ImportTest, ADamagedParadoxTableIsRefusedByNameAndNothingIsImported) {
    const struct {
        const char* name;
        const char* file;
        // Changes the bytes of the whole file in place. Positions are worked out from the file's
        // own header, so they follow the field lists; InvDatum is the last field, thus the last 8
        // bytes of a record.
        std::function<void(QByteArray&)> damage;
        const char* says;
    } cases[] = {
        // eight shooters, the file ending inside the sixth
        {"cut", "SNaw.DB", [](QByteArray& b) { b.truncate(FirstBlock(b) + kBlockHead + 5 * RecordSize(b) + 20); },
         "De tabel SNaw is beschadigd: blok 1 is afgebroken: het bestand is te kort."},
        {"a record of zeros", "SNaw.DB",
         [](QByteArray& b) { b.replace(FirstBlock(b) + kBlockHead + 2 * RecordSize(b), RecordSize(b), QByteArray(RecordSize(b), '\0')); },
         "De tabel SNaw is beschadigd: rij 3 is leeg (alleen nullen)."},
        {"more records in the header", "SDisciplines.db", [](QByteArray& b) { Put16(b, 0x06, 7); },
         "De tabel SDisciplines is beschadigd: de kop noemt 7 rijen, de blokken bevatten er 4."},
        // pxlib wrote 200 bytes into an eight-byte number
        {"a number of 200 bytes", "JRES2.db", [](QByteArray& b) { b[kFieldInfo + 3 * 2 + 1] = char(200); },
         "De tabel JRES2 is beschadigd: het veld Res1994 heeft soort 6 met lengte 200."},
        // pxlib went round for ever
        {"a block pointing at itself", "VER2.DB",
         [](QByteArray& b) {
             Put16(b, 0x0C, 2);   // two blocks, the first leading to itself
             // Blocks are numbered from 1, so a 1 as the next block of the first block closes the
             // circle.
             Put16(b, FirstBlock(b), 1);
             // Appends a second block as long as the first, so that the file has the size two
             // blocks need and the circle is what gets reported.
             b += QByteArray(b.size() - FirstBlock(b), '\0');
         },
         "De tabel VER2 is beschadigd: de blokken verwijzen in een kring naar elkaar."},
        {"an encryption key", "VER2.DB", [](QByteArray& b) { Put16(b, 0x5C, 1); },
         "De tabel VER2 is met een wachtwoord beveiligd en kan niet worden gelezen."},
        {"6656 fields", "VER2.DB", [](QByteArray& b) { Put16(b, 0x21, 6656); },
         "De tabel VER2 is beschadigd: 6656 velden passen niet in de kop."},
        // a time stamp no calendar holds: NaN, and far beyond the year 9999
        {"a time stamp of NaN", "VER2.DB",
         [](QByteArray& b) { b.replace(FirstBlock(b) + kBlockHead + RecordSize(b) - 8, 8, QByteArray("\xff\xf8\0\0\0\0\0\0", 8)); },
         "De tabel VER2 is beschadigd: rij 1 heeft in het veld InvDatum een waarde die geen datum of getal kan zijn."},
        {"a time stamp of 1e300", "VER2.DB",
         [](QByteArray& b) { b.replace(FirstBlock(b) + kBlockHead + RecordSize(b) - 8, 8, QByteArray("\xfe\x47\0\0\0\0\0\0", 8)); },
         "De tabel VER2 is beschadigd: rij 1 heeft in het veld InvDatum een waarde die geen datum of getal kan zijn."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is written anew for each case, because the previous one left a damaged file
        // behind.
        WriteParadoxFolder();
        QList<TPxRow> eight;
        // The width of 8 in arg pads from the left, giving "     100" to "     800", the form
        // NawRow expects.
        for (int n = 1; n <= 8; ++n)
            eight << NawRow(QString("%1").arg(n * 100, 8).toUtf8().constData(), "Naam", "Achter", "Straat 1", "", kSource);
        // Replaces the four shooters so that the "cut" case has a sixth record to end in. A record
        // is 433 bytes, so that block keeps 6 + 5 * 433 + 20 = 2191 bytes.
        WriteParadox(source + "/SNaw.DB", kNawFields, eight);
        QByteArray bytes = ReadBytes(source + "/" + c.file);
        c.damage(bytes);
        WriteBytes(source + "/" + c.file, bytes);
        Seed();
        const TFormatResult result = Import(TConvertMode::OverwriteAlways, true);
        EXPECT_EQ(result.State, TFormatResult::TState::Failed);
        // The message has three parts: the headline, the reason and the file's path in brackets.
        // The path depends on the temporary folder, so the end is checked on its own.
        EXPECT_TRUE(result.Message.startsWith(QString::fromUtf8("Er is niets geïmporteerd.\n") + c.says))
            << result.Message.toStdString();
        EXPECT_TRUE(result.Message.endsWith("(" + QDir::toNativeSeparators(source + "/" + c.file) + ")"))
            << result.Message.toStdString();
        EXPECT_EQ(Naw("Naam", "100"), "Jan");
        EXPECT_EQ(Count("SNaw"), 2);
        EXPECT_EQ(Count("SDisciplines"), 2);
        EXPECT_EQ(Count("VER2"), 2);
        EXPECT_EQ(Year(2004), "95.0/10");
    }
}

TEST_F(ZQv2ImportTest, HostileRowsOfADataFolderAreRefusedCleanedCutAndClampedAndTheEndTellsSo) {
    // Forty characters, of which the first eight are "21234" and three spaces. Cut to the key's
    // length it would turn into the licence of shooter 21234, who is stored in the match further
    // down.
    const QString hostile = "21234   " + QString(32, QLatin1Char('X'));
    {
        TDatabase db;
        db.SetDirectory(source);
        db.Open();
        TTable naw, disc, jres;
        for (TTable* t : {&naw, &disc, &jres}) t->SetDatabase(&db);
        // The temporary objects serve just to create the tables; the rows go in by plain SQL, past
        // the setters of these classes.
        TNaw(&naw, &disc).CreateTables(true, true);
        TJRes(&jres).CreateTable();
        // what the layout allows is not what an outside writer keeps to
        const QString person = "INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\", \"AchterNaam\", \"Adres\", \"BankRekNr\") "
                               "VALUES (:l, :n, :a, :adres, :bank)";
        // The escape \x1b ends at the 's' because that is no hexadecimal digit; a letter from a to
        // f after it would be read as part of the number.
        db.ExecSQL(person, {{"l", "     600"}, {"n", "Noor"}, {"a", "Jan\x1bsen\x7f"},
                            {"adres", "Lange Laan der Verenigde Schutters 1234"}, {"bank", "NL91ABNA0417164300"}});
        db.ExecSQL(person, {{"l", hostile}, {"n", "Lang"}, {"a", "Licentie"}, {"adres", ""}, {"bank", ""}});
        const QString discipline = "INSERT INTO \"SDisciplines\" (\"LicNr\", \"Discipline\", \"KlPers\", "
                                   "\"SchotPers\", \"SchotKorps\", \"SchotVB\") VALUES (:l, 'LG', 'A', :p, :k, :vb)";
        db.ExecSQL(discipline, {{"l", "     600"}, {"p", -5}, {"k", 700000}, {"vb", 2147483647}});
        // The other values are ordinary, so the licence is the one reason for refusing this row.
        db.ExecSQL(discipline, {{"l", hostile}, {"p", 40}, {"k", 40}, {"vb", 10}});
        db.ExecSQL("INSERT INTO \"JRES2\" (\"LicNr\", \"Discipline\", \"Naam\") VALUES (:l, 'LG', 'Lang')",
                   {{"l", hostile}});
        db.Close();
    }
    Seed();
    {
        // His discipline is KG while the long licence brings LG, so a row that landed on him would
        // show as a second discipline.
        TNaw n;
        n.Clear();
        n.SetLicentie("21234");
        n.SetDiscipline("KG");
        n.SetNaam("Eigen");
        n.SaveToTable(QString(), QString(), false);
    }
    // ConvertVer is left alone, because this source folder has no VER2 table.
    TZQImport import;
    import.ConvertNaw = import.ConvertJRes = import.ConvertKlasseInfo = true;
    import.Mode = TConvertMode::OverwriteAlways;
    // The import object is kept here, outside the Import helper, because its counts and end text
    // are read after the run.
    TZQv2Import run(import);
    ASSERT_TRUE(RunFileFormat(run, source, progress, "x").Done());

    // the long licence landed nowhere: 21234 keeps his own data and discipline
    EXPECT_EQ(run.Refused(), 3);
    EXPECT_EQ(Naw("Naam", "21234"), "Eigen");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM \"SDisciplines\" WHERE \"LicNr\" = '   21234'").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM \"JRES2\" WHERE \"Naam\" = 'Lang'").toInt(), 0);
    // the control characters are dropped, the long values cut, the counts clamped
    EXPECT_EQ(Naw("AchterNaam", "600"), "Jansen");
    // The 18 characters written are cut to the field's 15.
    EXPECT_EQ(Naw("BankRekNr", "600"), "NL91ABNA0417164");
    // Counts are brought to the nearest end of the range: -5 becomes 0, 700000 becomes 60 and
    // 2147483647 becomes 15.
    EXPECT_EQ(Disc("SchotPers", "600"), "0");
    EXPECT_EQ(Disc("SchotKorps", "600"), "60");
    EXPECT_EQ(Disc("SchotVB", "600"), "15");
    // Adres and BankRekNr. Dropped control characters and clamped counts are not counted as cuts.
    EXPECT_EQ(run.Cuts().Count(), 2);
    EXPECT_EQ(run.EndText(), "3 rij(en) overgeslagen:\n"
                             "SDisciplines rij 2: De licentie '" + hostile + "' is langer dan 8 tekens.\n"
                             "SNaw rij 2: De licentie '" + hostile + "' is langer dan 8 tekens.\n"
                             "JRES2 rij 1: De licentie '" + hostile + "' is langer dan 8 tekens.\n"
                             "2 waarde(n) ingekort tot de lengte van hun veld: 600 Adres, 600 BankRekNr");
}
