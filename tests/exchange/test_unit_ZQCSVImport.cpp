// The CSV import of shooters: the splitter and its quotes, the reader's
// navigation over header and data rows, the field types, and the import run
// over a match: what lands in SNaw and SDisciplines, rows skipped for their
// licence, and nothing half-imported when a run fails or is cancelled.
#include "exchange/unit_ZQCSVImport.h"

#include "core/store/unitdm_basis.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QFile>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

TShooterFields Shooter(const QString& lic, const QString& discipline) {
    TShooterFields x;
    x.lic = lic;
    x.discipline = discipline;
    return x;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct TSteps : TFormatProgress {
    void Start(int steps) override { started = steps; }
    void Step(int done) override {
        last = done;
        if (failAt > 0 && done == failAt) throw Exception("Schijf vol");
    }
    bool Cancelled() override { return cancelAfter >= 0 && last >= cancelAfter; }
    int started = -1, last = 0, failAt = -1, cancelAfter = -1;
};

} // namespace

TEST(CSVSplit, FieldsAndQuotes) {
    const struct {
        const char* line;
        char sep;
        QStringList fields;
    } cases[] = {
        {"12;\"Jansen; Piet\";Ede", ';', {"12", "\"Jansen; Piet\"", "Ede"}},
        {"\"a\"\"b\"", ';', {"\"a\"b\""}},
        {"a;b;", ';', {"a", "b", ""}},
        {"", ';', {""}},
        {"a,b;c", ',', {"a", "b;c"}},
        // a quote at the end of the line is kept and changes nothing
        {"a;b\"", ';', {"a", "b\""}},
        {"a;\"", ';', {"a", "\""}},
        // only a double quote at the start of a field opens a quoted part
        {"1;'s-Hertogenbosch;Jan", ';', {"1", "'s-Hertogenbosch", "Jan"}},
        {"2;D'Hondt;'t Hart;x", ';', {"2", "D'Hondt", "'t Hart", "x"}},
        {"3;O\"Brien;y", ';', {"3", "O\"Brien", "y"}},
        // an unclosed quoted part runs to the end of the line
        {"4;\"open;rest", ';', {"4", "\"open;rest"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCSVLine(QString::fromUtf8(c.line), QLatin1Char(c.sep)), c.fields);
    }
}

TEST(CSVSplit, OneEnclosingPairIsStrippedWhenWritten) {
    EXPECT_EQ(UnquoteCSVValue("\"Jansen; Piet\""), "Jansen; Piet");
    EXPECT_EQ(UnquoteCSVValue("\"a\"b\""), "a\"b");
    EXPECT_EQ(UnquoteCSVValue("'s-Hertogenbosch"), "'s-Hertogenbosch");
    EXPECT_EQ(UnquoteCSVValue("\""), "\"");
    EXPECT_EQ(UnquoteCSVValue("\"open"), "\"open");
    EXPECT_EQ(UnquoteCSVValue("\"\""), "");
}

class CSVReaderTest : public ::testing::Test {
protected:
    TZQCSVImport Open(const QByteArray& bytes, int startRow = 0) {
        WriteFile(dir.File("in.csv"), bytes);
        TZQCSVImport r;
        r.FileName = dir.File("in.csv");
        r.StartRow = startRow;
        r.Open();
        return r;
    }
    static QStringList Values(const TZQCSVImport& r) {
        QStringList v;
        for (const auto& m : r.FieldMaps) v << m->Value;
        return v;
    }
    TempDir dir;
};

TEST_F(CSVReaderTest, ColumnsComeFromTheFirstLineAndRowsAreWalkedBothWays) {
    TZQCSVImport r = Open("a;b;c;d;e\r\n1;2;3;4;5;6;7\r\nx;y\r\n", 1);
    EXPECT_TRUE(r.Loaded);
    EXPECT_EQ(r.FieldMaps.size(), 5u);   // a longer line brings no column, a shorter leaves some empty
    EXPECT_EQ(r.DataRowCount(), 2);
    EXPECT_EQ(Values(r), (QStringList{"1", "2", "3", "4", "5"}));
    r.Next();
    EXPECT_EQ(Values(r), (QStringList{"x", "y", "", "", ""}));
    EXPECT_FALSE(r.IsPastEnd());
    r.Next();
    EXPECT_TRUE(r.IsPastEnd());
    EXPECT_EQ(Values(r), (QStringList{"x", "y", "", "", ""}));   // past the end nothing is read
    r.Prior();   // from past the end: the row before the last
    EXPECT_EQ(Values(r), (QStringList{"1", "2", "3", "4", "5"}));
    r.Prior();
    EXPECT_TRUE(r.IsBeforeFirst());
    r.Last();
    EXPECT_EQ(Values(r)[0], "x");
    r.First();
    EXPECT_EQ(Values(r)[0], "1");
}

TEST_F(CSVReaderTest, AHeaderOnlyFileOrAnEmptyFileHasNoDataRows) {
    TZQCSVImport header = Open("Licentie;Naam\r\n", 1);
    EXPECT_EQ(header.FieldMaps.size(), 2u);
    EXPECT_EQ(header.DataRowCount(), 0);
    EXPECT_TRUE(header.IsPastEnd());
    EXPECT_TRUE(header.IsBeforeFirst());
    TZQCSVImport empty = Open("");
    EXPECT_EQ(empty.FieldMaps.size(), 0u);
    EXPECT_EQ(empty.DataRowCount(), 0);
    EXPECT_TRUE(empty.IsPastEnd());
}

TEST_F(CSVReaderTest, Utf8AndWindows1252ReadTheSameAndAMissingFileIsADutchError) {
    const QString text = QString::fromUtf8("1;Müller;Café\r\n");
    TZQCSVImport ansi = Open(StringToCp1252(text));
    TZQCSVImport utf8 = Open("\xEF\xBB\xBF" + text.toUtf8());
    EXPECT_EQ(Values(ansi), (QStringList{"1", QString::fromUtf8("Müller"), QString::fromUtf8("Café")}));
    EXPECT_EQ(Values(utf8), Values(ansi));

    TZQCSVImport missing;
    missing.FileName = dir.File("geen.csv");
    try {
        missing.Open();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("Het bestand '")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("kan niet worden geopend")) << e.Message().toStdString();
    }
    EXPECT_FALSE(missing.Loaded);
}

TEST(CSVFieldTypes, CaptionsAndWhatEachTypeWrites) {
    ASSERT_EQ(CSVFieldTypeCaptions().size(), 15);
    EXPECT_EQ(CSVFieldTypeCaptions().first(), "Geen");
    EXPECT_EQ(CSVFieldTypeCaptions().last(), "Geslacht (M/V)");

    rtl::FormatSettingsGuard formats;
    rtl::UseDutchDateFormats();
    const struct {
        const char* value;
        TGeslacht gender;
    } genders[] = {{"man", gsMan}, {"Vrouw", gsVrouw}, {"X", gsOnbekend}, {"", gsOnbekend},
                   {"H", gsMan},   {"f", gsVrouw},     {"v", gsVrouw}};
    for (const auto& g : genders) {
        SCOPED_TRACE(g.value);
        TNaw naw(nullptr, nullptr);
        naw.SetGeslacht(gsMan);
        ApplyCSVField(naw, cftGeslacht, QString::fromUtf8(g.value));
        EXPECT_EQ(naw.Geslacht(), g.gender);
    }
    const struct {
        const char* text;
        rtl::TDateTime date;
    } dates[] = {
        {"5-3-2024", rtl::EncodeDate(2024, 3, 5)},
        {"5-3-2024 12:00", rtl::EncodeDate(2024, 3, 5) + 0.5},
        // year-month-day, as membership programs write it, with or without a time
        {"1983-04-30", rtl::EncodeDate(1983, 4, 30)},
        {"1983-4-5", rtl::EncodeDate(1983, 4, 5)},
        {"1983-04-30 06:00", rtl::EncodeDate(1983, 4, 30) + 0.25},
        {"1983-04-30T18:00:00", rtl::EncodeDate(1983, 4, 30) + 0.75},
        {"geen datum", 0},
        {"31-2-2024", 0},
        {"31-02-1990", 0},
        {"1990-02-31", 0},
        {"1983-04-30 25:00", 0},
        {"1983-04-30x", 0},
        {"", 0},
    };
    for (const auto& d : dates) EXPECT_DOUBLE_EQ(CSVDateTime(QString::fromUtf8(d.text)), d.date) << d.text;

    TNaw naw(nullptr, nullptr);
    naw.SetNaam("blijft");
    ApplyCSVField(naw, cftLicentie, "999");
    ApplyCSVField(naw, cftGeen, "x");
    EXPECT_EQ(naw.Naam(), "blijft");
    EXPECT_EQ(naw.Licentie(), "");
    for (int type = cftAchterNaam; type < cftCount; ++type) ApplyCSVField(naw, type, "");
    EXPECT_EQ(naw.Naam(), "");   // an empty value overwrites
}

// ---------------------------------------------------------------- the run

class CSVImportTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        ASSERT_TRUE(dmBasis->OpenDatabase());
        rtl::UseDutchDateFormats();
        importObject.emplace();   // on the tables of the data module just made
    }
    // Opens the file with the columns mapped to these types.
    void OpenFile(const QByteArray& bytes, const QList<int>& types, int startRow = 1) {
        WriteFile(dir.File("schutters.csv"), bytes);
        reader.FileName = dir.File("schutters.csv");
        reader.StartRow = startRow;
        reader.Open();
        for (qsizetype i = 0; i < types.size() && i < qsizetype(reader.FieldMaps.size()); ++i)
            reader.FieldMaps[size_t(i)]->FieldType = types[i];
    }
    QString Field(const QString& table, const QString& field, const QString& lic, const QString& disc = {}) {
        QString sql = QString("SELECT \"%1\" FROM \"%2\" WHERE \"LicNr\" = :l").arg(field, table);
        QVariantMap p{{"l", TBaseSchutter::KeyForm(lic)}};
        if (!disc.isEmpty()) {
            sql += " AND \"Discipline\" = :d";
            p["d"] = disc;
        }
        return Value(sql, p).toString();
    }
    int Count(const QString& table) { return Value(QString("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt(); }
    // A stored shooter changed and stored again.
    void Amend(const QString& lic, const QString& disc, const std::function<void(TNaw&)>& change) {
        TNaw n;
        ASSERT_TRUE(n.Load(lic, disc));
        change(n);
        n.SaveToTable(lic, disc, false);
    }

    TZQCSVImport reader;
    std::optional<TZQImport> importObject;
    TZQImport& import = *importObject;
};

// a realistic export of a club's administration, in Windows-1252
const char* const kMembers =
    "Lidnummer;Achternaam;Voornaam;Plaats;Geslacht;Geboren;Website\r\n"
    "00123;Müller;Jürgen;'s-Hertogenbosch;man;5-3-1970;www.muller.nl\r\n"
    "124;\"D'Hondt; van\";Anna;Ede;Vrouw;geen;\r\n"
    ";Leeg;Zonder;Ede;M;;\r\n"
    "123456789;Te;Lang;Ede;M;;\r\n"
    "000125;\"Hart \"\"Sjors\"\"\";Sjors;'t Harde;X;1-1-2000\r\n";

TEST_F(CSVImportTest, ARealisticFileLandsInTheShooterTablesAndSkippedRowsAreCounted) {
    // 124 exists in LG with classes and an address the file does not give
    TShooterFields member = Shooter("124", "LG");
    member.klKorps = "K";
    StoreShooter(member);
    Amend("124", "LG", [](TNaw& n) { n.SetAdres("Dorpsstraat 1"); });
    // 125 is a person of another discipline
    StoreShooter(Shooter("125", "KG"));
    Amend("125", "KG", [](TNaw& n) { n.SetTelNr("0318-123456"); });
    OpenFile(StringToCp1252(QString::fromUtf8(kMembers)),
             {cftLicentie, cftAchterNaam, cftNaam, cftPlaats, cftGeslacht, cftGeboorteDatum, cftInternetSite});
    TZQCSVShooterImport run(reader, "LG", import);
    TSteps steps;
    const TFormatResult result = RunFileFormat(run, QString(), steps, "Mislukt");
    ASSERT_TRUE(result.Done()) << result.Message.toStdString();
    EXPECT_EQ(steps.started, 5);
    EXPECT_EQ(steps.last, 5);
    EXPECT_EQ(run.Imported(), 3);
    EXPECT_EQ(run.Skipped(), 2);
    // 124 is known in LG, 125 as a person of KG: both updated, and their names changed
    EXPECT_EQ(run.EndText(),
              "5 regel(s) gelezen: 1 nieuw opgeslagen, 2 bijgewerkt, 2 overgeslagen.\n"
              "Overgeslagen, omdat de licentie leeg is of langer dan 8 tekens: regel 4, 5.\n"
              "2 bekende licentie(s) met een andere naam bijgewerkt: 124: \"Jan Jansen\" wordt \"Anna D'Hondt; van\"; "
              "125: \"Jan Jansen\" wordt \"Sjors Hart \"Sjors\"\"\n"
              "1 datum(s) niet gelezen, bewaarde waarde behouden: regel 3 (geen)");

    // 00123: stored as "     123", accents whole, the apostrophe a letter
    EXPECT_EQ(Field("SNaw", "AchterNaam", "123"), QString::fromUtf8("Müller"));
    EXPECT_EQ(Field("SNaw", "Naam", "123"), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(Field("SNaw", "Plaats", "123"), "'s-Hertogenbosch");
    EXPECT_EQ(Field("SNaw", "Geslacht", "123"), "M");
    EXPECT_EQ(Field("SNaw", "GebDatum", "123"), "1970-03-05");
    EXPECT_EQ(Field("SNaw", "INetSite", "123"), "www.muller.nl");
    EXPECT_EQ(Field("SDisciplines", "KlPers", "123", "LG"), "NB");
    EXPECT_EQ(Field("SDisciplines", "InvDatum", "123", "LG"), "2024-03-05 12:00:00");
    EXPECT_EQ(Value("SELECT \"LicNr\" FROM \"SNaw\" WHERE \"Naam\" = :n", {{"n", QString::fromUtf8("Jürgen")}}),
              "     123");

    // 124 existed: the mapped fields change, the classes and the address stay;
    // the quoted name loses its enclosing quotes only; no website carried over
    EXPECT_EQ(Field("SNaw", "AchterNaam", "124"), "D'Hondt; van");
    EXPECT_EQ(Field("SNaw", "Adres", "124"), "Dorpsstraat 1");
    EXPECT_EQ(Field("SNaw", "Geslacht", "124"), "V");
    EXPECT_EQ(Field("SNaw", "GebDatum", "124"), "");
    EXPECT_EQ(Field("SNaw", "INetSite", "124"), "");
    EXPECT_EQ(Field("SDisciplines", "KlPers", "124", "LG"), "A");
    EXPECT_EQ(Field("SDisciplines", "KlKorps", "124", "LG"), "K");

    // 125: new in LG, his telephone from KG kept; a short last line leaves its fields empty
    EXPECT_EQ(Field("SNaw", "AchterNaam", "125"), "Hart \"Sjors\"");
    EXPECT_EQ(Field("SNaw", "Plaats", "125"), "'t Harde");
    EXPECT_EQ(Field("SNaw", "TelNr", "125"), "0318-123456");
    EXPECT_EQ(Field("SNaw", "INetSite", "125"), "");
    EXPECT_EQ(Field("SNaw", "Geslacht", "125"), "");
    EXPECT_EQ(Field("SDisciplines", "KlPers", "125", "KG"), "A");
    EXPECT_EQ(Field("SDisciplines", "KlPers", "125", "LG"), "NB");

    EXPECT_EQ(Count("SNaw"), 3);
    EXPECT_EQ(Count("SDisciplines"), 4);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM \"SNaw\" WHERE trim(\"LicNr\") IN ('0', '12345678', '')").toInt(), 0);
}

TEST_F(CSVImportTest, AFailedOrCancelledRunLeavesTheTablesAsTheyWere) {
    StoreShooter(Shooter("7", "LG"));
    QByteArray file = "Lic;Naam\r\n";
    for (int i = 1; i <= 6; ++i) file += QByteArray::number(100 + i) + ";Nieuw\r\n";
    file += "7;Gewijzigd\r\n";
    OpenFile(file, {cftLicentie, cftNaam});
    {
        TZQCSVShooterImport run(reader, "LG", import);
        TSteps steps;
        steps.failAt = 4;
        const TFormatResult result = RunFileFormat(run, QString(), steps, "Het importeren is mislukt.");
        EXPECT_EQ(result.State, TFormatResult::TState::Failed);
        EXPECT_EQ(result.Message, "Het importeren is mislukt.\nSchijf vol");
    }
    {
        TZQCSVShooterImport run(reader, "LG", import);
        TSteps steps;
        steps.cancelAfter = 6;
        EXPECT_EQ(RunFileFormat(run, QString(), steps, "x").State, TFormatResult::TState::Cancelled);
    }
    EXPECT_EQ(Count("SNaw"), 1);
    EXPECT_EQ(Count("SDisciplines"), 1);
    EXPECT_EQ(Field("SNaw", "Naam", "7"), "Jan");

    // without a licence column nothing runs
    reader.FieldMaps[0]->FieldType = cftGeen;
    TZQCSVShooterImport run(reader, "LG", import);
    TSteps steps;
    const TFormatResult result = RunFileFormat(run, QString(), steps, "Mislukt");
    EXPECT_EQ(result.Message, "Mislukt\nHet licentie veld moet gekoppeld worden!");
    EXPECT_EQ(Count("SNaw"), 1);
}

TEST_F(CSVImportTest, WithoutHeaderEveryLineIsARowAndTheLaterOfTwoColumnsOfOneTypeWins) {
    // shooter 1 has a name prefix and a website the file does not map: the
    // next, new shooter must not get them
    StoreShooter(Shooter("1", "KG"));
    Amend("1", "KG", [](TNaw& n) {
        n.SetTussenvoegsel("van der");
        n.SetINetSite("www.een.nl");
    });
    OpenFile("1,Eerste,Tweede\n2,A,B\n", {cftLicentie, cftNaam, cftNaam}, 0);
    reader.Separator = QLatin1Char(',');
    reader.Open();
    reader.FieldMaps[0]->FieldType = cftLicentie;
    reader.FieldMaps[1]->FieldType = cftNaam;
    reader.FieldMaps[2]->FieldType = cftNaam;
    TZQCSVShooterImport run(reader, "KG", import);
    TSteps steps;
    ASSERT_TRUE(RunFileFormat(run, QString(), steps, "x").Done());
    EXPECT_EQ(run.Imported(), 2);
    EXPECT_EQ(run.EndText(), "2 regel(s) gelezen: 1 nieuw opgeslagen, 1 bijgewerkt, 0 overgeslagen.\n"
                             "1 bekende licentie(s) met een andere naam bijgewerkt: 1: \"Jan Jansen\" wordt \"Tweede "
                             "Jansen\"");
    EXPECT_EQ(Field("SNaw", "Naam", "1"), "Tweede");
    EXPECT_EQ(Field("SNaw", "Naam", "2"), "B");
    EXPECT_EQ(Field("SNaw", "Tussenvoegsel", "1"), "van der");
    EXPECT_EQ(Field("SNaw", "INetSite", "1"), "www.een.nl");
    EXPECT_EQ(Field("SNaw", "Tussenvoegsel", "2"), "");
    EXPECT_EQ(Field("SNaw", "INetSite", "2"), "");
}

TEST_F(CSVImportTest, ControlCharactersAreDroppedFromEveryTextAndTheDialogShowsThemGone) {
    // a NUL byte in a name, an escape in a place, a tab inside a licence cell,
    // a bell in a remark, and an undefined Windows-1252 byte
    QByteArray file("Lic;Naam;Plaats;Opm\r\n");
    const char row[] = "1\t;Jan\0sen;Ede\x1b;Opm\x07" "erking\x81\r\n";
    file += QByteArray(row, sizeof(row) - 1);
    file += "2;Piet\tde Vries;Ede;\r\n";
    OpenFile(file, {cftLicentie, cftAchterNaam, cftPlaats, cftOpmerking});
    EXPECT_EQ(reader.FieldMaps[1]->Value, "Jansen");
    TZQCSVShooterImport run(reader, "LG", import);
    TSteps steps;
    ASSERT_TRUE(RunFileFormat(run, QString(), steps, "x").Done());
    EXPECT_EQ(run.Imported(), 2);
    EXPECT_EQ(Field("SNaw", "AchterNaam", "1"), "Jansen");
    EXPECT_EQ(Field("SNaw", "Plaats", "1"), "Ede");
    EXPECT_EQ(Field("SNaw", "Opm", "1"), "Opmerking");
    EXPECT_EQ(Field("SNaw", "AchterNaam", "2"), "Piet de Vries");   // a tab is a blank
}

TEST_F(CSVImportTest, ValuesLongerThanTheirFieldAreCountedAndTheFirstFewNamed) {
    // an 18-character IBAN into the 15 of BankRekNr, addresses over 30
    QByteArray file("Lic;Adres;Rekening;Plaats\r\n");
    file += "21234;Lange Laan der Verenigde Schutters 1234;NL91ABNA0417164300;Ede\r\n";
    for (int i = 1; i <= 5; ++i) file += QByteArray::number(i) + ";" + QByteArray(31, 'a') + ";NL1;Ede\r\n";
    file += "9;Kort 1;NL2;" + QByteArray(30, 'p') + "\r\n";   // exactly 30 is not cut
    OpenFile(file, {cftLicentie, cftAdres, cftRekeningnummer, cftPlaats});
    TZQCSVShooterImport run(reader, "LG", import);
    TSteps steps;
    ASSERT_TRUE(RunFileFormat(run, QString(), steps, "x").Done());
    EXPECT_EQ(run.Cuts().Count(), 7);
    EXPECT_EQ(run.EndText(), "7 regel(s) gelezen: 7 nieuw opgeslagen, 0 bijgewerkt, 0 overgeslagen.\n"
                             "7 waarde(n) ingekort tot de lengte van hun veld: 21234 Adres, 21234 Rekeningnummer, "
                             "1 Adres, 2 Adres, 3 Adres, ...");
    // the data stays as the stored layout allows
    EXPECT_EQ(Field("SNaw", "BankRekNr", "21234"), "NL91ABNA0417164");
    EXPECT_EQ(Field("SNaw", "Adres", "21234"), "Lange Laan der Verenigde Schut");
    EXPECT_EQ(Field("SNaw", "Plaats", "9"), QString(30, 'p'));
}

TEST_F(CSVImportTest, ADateThatCannotBeReadKeepsTheStoredOneAndIsNamed) {
    // stored by hand with their birth dates
    for (const char* lic : {"21234", "21235", "21236"}) {
        StoreShooter(Shooter(lic, "LG"));
        Amend(lic, "LG", [](TNaw& n) { n.SetGebDatum(rtl::EncodeDate(1985, 3, 12)); });
    }
    OpenFile("Lic;Naam;Geboren\r\n"
             "21234;Piet;30 april 1983\r\n"   // no date: the stored one stays
             "21235;Klaas;1983-04-30\r\n"      // year-month-day is read
             "21236;Kees;\r\n"                 // empty: cleared, as any field
             "300;Nieuw;31-02-1990\r\n"        // new: no date at all
             "301;Ook;x\r\n"
             "302;Ook;y\r\n"
             "303;Ook;z\r\n"
             "304;Ook;w\r\n"
             "305;Ook;v\r\n",
             {cftLicentie, cftNaam, cftGeboorteDatum});
    TZQCSVShooterImport run(reader, "LG", import);
    TSteps steps;
    ASSERT_TRUE(RunFileFormat(run, QString(), steps, "x").Done());
    EXPECT_EQ(Field("SNaw", "GebDatum", "21234"), "1985-03-12");
    EXPECT_EQ(Field("SNaw", "Naam", "21234"), "Piet");   // the rest of the row is taken
    EXPECT_EQ(Field("SNaw", "GebDatum", "21235"), "1983-04-30");
    EXPECT_EQ(Field("SNaw", "GebDatum", "21236"), "");
    EXPECT_EQ(Field("SNaw", "GebDatum", "300"), "");
    EXPECT_EQ(run.UnreadDates(), 7);
    EXPECT_EQ(run.EndText().split('\n').last(),
              "7 datum(s) niet gelezen, bewaarde waarde behouden: regel 2 (30 april 1983), regel 5 (31-02-1990), "
              "regel 6 (x), regel 7 (y), regel 8 (z), ...");
}

TEST_F(CSVImportTest, ARowOfAKnownClubGetsTheClubsNameAtOnce) {
    TVer club;
    club.SetVerCode("12");
    club.SetVerNaam("Schietvereniging Willem Tell");
    club.SetVerPlaats("Zwolle");
    club.SetDistrict("03");
    club.SetRegio("05");
    club.SaveToTable(QString(), false);
    // typed by hand in another club, with that club's name
    TShooterFields member = Shooter("21234", "LG");
    member.ver = "77";
    member.verNaam = "Oude Club - EDE";
    StoreShooter(member);
    OpenFile("Lic;Naam;Club\r\n"
             "21234;Piet;0012\r\n"    // known, in another form: the club's own code
             "400;Nieuw;12\r\n"
             "401;Ander;99\r\n"       // unknown: as the file gives it, no name
             "402;Zonder;\r\n",       // no code: no club looked up
             {cftLicentie, cftNaam, cftVerenigingscode});
    TZQCSVShooterImport run(reader, "LG", import);
    TSteps steps;
    ASSERT_TRUE(RunFileFormat(run, QString(), steps, "x").Done());
    const struct {
        const char* lic;
        const char *code, *name, *district, *regio;
    } rows[] = {
        {"21234", "      12", "Schietvereniging Willem Tell - ZWOLLE", "03", "05"},
        {"400", "      12", "Schietvereniging Willem Tell - ZWOLLE", "03", "05"},
        {"401", "      99", "", "", ""},
        {"402", "", "", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lic);
        EXPECT_EQ(Field("SNaw", "VerCode", r.lic), r.code);
        EXPECT_EQ(Field("SNaw", "VerNaam", r.lic), r.name);
        EXPECT_EQ(Field("SNaw", "District", r.lic), r.district);
        EXPECT_EQ(Field("SNaw", "Regio", r.lic), r.regio);
    }
}
