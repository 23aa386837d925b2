// The exports of the visible shooters and clubs, read back: the label table,
// the older and today's table layouts (opened again as a data folder), and
// the CSV files with their field choice kept in ExportFields.ini.
#include "exchange/unit_ScreenExport.h"

#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/support/SqlValues.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ScreenExportTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TShooterFields a;
        a.lic = "123";
        a.discipline = "LG";
        a.naam = "Zoë";
        a.achter = "d'Oude; Jr.";
        a.ver = "56";
        StoreShooter(a);
        TShooterFields b = a;
        b.discipline = "KG";
        b.klPers = "B";
        StoreShooter(b);
        TShooterFields c;
        c.lic = "4711";
        c.discipline = "LG";
        c.naam = "Piet";
        c.achter = "Smit";
        StoreShooter(c);
        // more person data than the builder sets
        TNaw n;
        ASSERT_TRUE(n.Load("123", "LG"));
        n.SetAdres("Dorpsstraat 1");
        n.SetPlaats("'s-Hertogenbosch");
        n.SetGebDatum(rtl::EncodeDate(1970, 5, 17));
        n.SetEMail("zoe@example.org");
        n.SetINetSite("www.example.org");
        n.SetBaanNr(7);
        n.SaveToTable("123", "LG", false);
        shooters().SetSQL(QStringList{"select * from SDisciplines d JOIN SNaw n ON (d.LicNr=n.LicNr)",
                                      "order by n.LicNr, d.Discipline"});
        shooters().Open();
    }
    TQuery& shooters() { return *dmBasis->QNAW2; }
    int Rows(TDatabase& db, const QString& table) {
        return SqlValue(db, "select count(*) from \"" + table + "\"").toInt();
    }

    TFormatProgress progress;
    QString out = dir.File("uit");
};

TEST(ExportFieldsTest, LabelsOfTheKnownFieldsAndTheJoinedCopies) {
    const struct {
        const char* field;
        const char* own;
        const char* label;
    } cases[] = {
        {"LicNr", "LicNr", "Licentie"},          {"licnr", "x", "Licentie"},
        {"LicNr_1", "LicNr_1", "Licentie"},      {"Discipline_1", "Discipline_1", "Discipline"},
        {"Naam", "Naam", "Voornaam"},            {"GebDatum", "", "Geboorte datum"},
        {"EMail", "", "E-mail"},                 {"SecTelNr", "", "Telefoon secretaris"},
        {"Discipline", "Discipline", "Discipline"}, {"Geslacht", "Geslacht", "Geslacht"},
        {"Regio", "Eigen", "Eigen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFieldLabel(c.field, c.own), QString::fromUtf8(c.label)) << c.field;
}

TEST(ExportFieldsTest, ChosenFieldListOperations) {
    TChosenFields list;
    list.Insert({"A", "B"}, 0);
    list.Insert({"C"}, 1);
    EXPECT_EQ(list.Fields(), (QStringList{"A", "C", "B"})) << "inserted at the selected row, the rest moves down";
    list.Insert({"D"}, 99);
    EXPECT_EQ(list.Fields(), (QStringList{"A", "C", "B", "D"}));
    EXPECT_EQ(list.Move({1, 2}, -1), (QList<int>{0, 1}));
    EXPECT_EQ(list.Fields(), (QStringList{"C", "B", "A", "D"}));
    EXPECT_EQ(list.Move({0}, -1), (QList<int>{0})) << "the top row cannot go up";
    EXPECT_EQ(list.Fields(), (QStringList{"C", "B", "A", "D"}));
    EXPECT_EQ(list.Move({0, 1}, +1), (QList<int>{1, 2}));
    EXPECT_EQ(list.Fields(), (QStringList{"A", "C", "B", "D"}));
    EXPECT_EQ(list.Move({3}, +1), (QList<int>{3}));
    list.Remove({3, 0, 0, 42});
    EXPECT_EQ(list.Fields(), (QStringList{"C", "B"}));
    list.Remove({0, 1});
    EXPECT_EQ(list.Count(), 0);
}

TEST(ExportFieldsTest, DefaultFoldersAndTheirToggle) {
    const QString m = "/w/match";
    EXPECT_EQ(DefaultScreenExportFolder(m, false), QDir::toNativeSeparators("/w/match/Export/Data"));
    EXPECT_EQ(DefaultScreenExportFolder(m + "/", true), QDir::toNativeSeparators("/w/match/Export/Csv"));
    EXPECT_EQ(ToggledScreenExportFolder("/w/match/Export/Csv", m, false), DefaultScreenExportFolder(m, false));
    EXPECT_EQ(ToggledScreenExportFolder("/W/MATCH/export/data/", m, true), DefaultScreenExportFolder(m, true))
        << "compared without regard to case";
    EXPECT_EQ(ToggledScreenExportFolder("/w/match\\Export\\Csv", m, false), DefaultScreenExportFolder(m, false));
    EXPECT_EQ(ToggledScreenExportFolder("/home/eigen", m, true), "/home/eigen") << "a typed folder stays";
    EXPECT_EQ(ToggledScreenExportFolder("/w/match/Export/Csv", m, true), "/w/match/Export/Csv");
    EXPECT_EQ(FileInExportFolder("/a/b", "x.csv"), "/a/b/x.csv");
    EXPECT_EQ(FileInExportFolder("/a/b/", "x.csv"), "/a/b/x.csv");
    EXPECT_EQ(FileInExportFolder("C:\\a\\", "x.csv"), "C:\\a\\x.csv");
}

TEST_F(ScreenExportTest, ChoiceIsKeptPerListInExportFieldsIni) {
    EXPECT_EQ(ExportFieldsIniFile(), rtl::BesideProgramFile("ExportFields.ini"));
    TExportFieldChoice none;
    none.Load(ExportFieldsIniFile(), "QNAW2");
    EXPECT_FALSE(none.includeHeaders);
    EXPECT_EQ(none.separator, ";");
    EXPECT_TRUE(none.fields.isEmpty());

    TExportFieldChoice c{true, ",", {"LicNr", "Naam", "Weg"}};
    c.Save(ExportFieldsIniFile(), "QNAW2");
    TIniFile ini(ExportFieldsIniFile());
    EXPECT_EQ(ini.ReadSectionValues("QNAW2"), (QStringList{"IncludingHeaders=1", "Separator=,", "FieldCount=3",
                                                           "Field0=LicNr", "Field1=Naam", "Field2=Weg"}));
    TExportFieldChoice back;
    back.Load(ExportFieldsIniFile(), "QNAW2", {"licnr", "Naam", "AchterNaam"});
    EXPECT_TRUE(back.includeHeaders);
    EXPECT_EQ(back.separator, ",");
    EXPECT_EQ(back.fields, (QStringList{"licnr", "Naam"})) << "a field the list no longer has is dropped";
    c.fields = {"VerCode"};
    c.Save(ExportFieldsIniFile(), "QNAW2");
    EXPECT_EQ(TIniFile(ExportFieldsIniFile()).ReadSection("QNAW2").size(), 4) << "old Field keys are gone";
    EXPECT_FALSE(TIniFile(ExportFieldsIniFile()).SectionExists("QVER2"));
}

TEST_F(ScreenExportTest, AFieldCountBeyondTheSectionReadsOnlyTheFieldsItHas) {
    TExportFieldChoice{false, ";", {"LicNr", "Naam"}}.Save(ExportFieldsIniFile(), "QNAW2");
    // the count alone would walk two thousand million keys
    for (const char* count : {"2147483647", "-1"}) {
        SCOPED_TRACE(count);
        TIniFile(ExportFieldsIniFile()).WriteString("QNAW2", "FieldCount", count);
        TExportFieldChoice back;
        back.Load(ExportFieldsIniFile(), "QNAW2");
        EXPECT_EQ(back.fields, QString(count) == "-1" ? QStringList() : QStringList({"LicNr", "Naam"}));
    }
}

TEST_F(ScreenExportTest, CsvWithTitleLineQuotesOnlyWhatWouldBreakTheColumns) {
    TScreenCsvExport csv(shooters(), {true, ";", {"LicNr", "Naam", "AchterNaam", "Discipline", "Weg", "BaanNr"}});
    const QString file = FileInExportFolder(out + "/", kScreenCsvFile);
    ASSERT_TRUE(RunFileFormat(csv, file, progress, "x").Done());
    EXPECT_EQ(csv.Written(), 3);
    EXPECT_EQ(ReadBytes(out + "/schermexport.csv"),
              QByteArray("Licentie;Voornaam;Achternaam;Discipline;Weg;Baannummer\r\n"
                         "123;Zo\xeb;\"d'Oude; Jr.\";KG;;0\r\n"
                         "123;Zo\xeb;\"d'Oude; Jr.\";LG;;7\r\n"
                         "4711;Piet;Smit;LG;;0\r\n"));
}

TEST_F(ScreenExportTest, ClubCsvWithCommaAndNoTitleLine) {
    for (const auto& [code, name] : {std::pair{"12", "De Roos"}, std::pair{"34", "Tell, Willem \"WT\""}}) {
        TVer v;
        v.Clear();
        v.SetVerCode(code);
        v.SetVerNaam(name);
        v.SaveToTable(QString(), true);
    }
    TQuery& clubs = *dmBasis->QVER2;
    clubs.SetSQL(QStringList{"select v.* from ver2 v order by VerCode"});
    clubs.Open();
    TScreenCsvExport csv(clubs, {false, ",", {"VerCode", "VerNaam"}});
    ASSERT_TRUE(RunFileFormat(csv, FileInExportFolder(out, kClubsCsvFile), progress, "x").Done());
    EXPECT_EQ(ReadBytes(out + "/verenigingen schermexport.csv"),
              QByteArray("0,onbekende vereniging\r\n12,De Roos\r\n34,\"Tell, Willem \"\"WT\"\"\"\r\n"));
}

TEST_F(ScreenExportTest, NothingChosenOrTheMatchDataFolderWritesNothing) {
    TScreenCsvExport none(shooters(), {true, ";", {}});
    const TFormatResult r = RunFileFormat(none, out + "/schermexport.csv", progress, "Mislukt");
    EXPECT_EQ(r.State, TFormatResult::TState::Failed);
    EXPECT_EQ(r.Message, "Mislukt\nEr zijn geen velden gekozen; er is niets geschreven.");
    EXPECT_FALSE(QFileInfo::exists(out + "/schermexport.csv"));

    const QString data = dmBasis->DataDirectory();
    TScreenTableExport v2(shooters(), TScreenTableFormat::ZQv2x);
    const TFormatResult refused = RunFileFormat(v2, data + "/", progress, "Mislukt");
    EXPECT_EQ(refused.State, TFormatResult::TState::Failed);
    EXPECT_TRUE(refused.Message.contains("data-map van de geopende wedstrijd")) << refused.Message.toStdString();
    EXPECT_EQ(Value("select count(*) from SDisciplines").toInt(), 3) << "the match's own tables stay";
    TScreenCsvExport csv(shooters(), {false, ";", {"LicNr"}});
    EXPECT_FALSE(RunFileFormat(csv, data + "/schermexport.csv", progress, "x").Done());
    EXPECT_FALSE(QFileInfo::exists(data + "/schermexport.csv"));
}

TEST_F(ScreenExportTest, LabelTableHasTheLicenceWithoutBlanksAndSkipsRowsWithoutDiscipline) {
    // a discipline row without discipline, as another program might leave it
    dmBasis->Database1->ExecSQL("insert into SDisciplines (LicNr, Discipline) values ('    4711', '')");
    shooters().Close();
    shooters().Open();
    ASSERT_EQ(shooters().RecordCount(), 4);
    TScreenTableExport labels(shooters(), TScreenTableFormat::EtiketNaw);
    ASSERT_TRUE(RunFileFormat(labels, out, progress, "x").Done());
    EXPECT_EQ(labels.Written(), 3);
    EXPECT_FALSE(QFileInfo::exists(out + "/zequor.sqlite")) << "the label table is a file of its own";
    TDatabase db;
    db.SetFileName(out + "/EtiketNaw.db");
    db.Open();
    EXPECT_EQ(db.TableNames(), QStringList{"EtiketNaw"});
    EXPECT_EQ(SqlColumn(db, "select Licentie || '/' || Discipline || '/' || VerCode from EtiketNaw"),
              (QStringList{"123/KG/56", "123/LG/56", "4711/LG/12"}));
    EXPECT_EQ(SqlValue(db, "select Plaats || '|' || GebDatum || '|' || EMail || '|' || INetSite from EtiketNaw "
                           "where Discipline = 'LG' and Licentie = '123'")
                  .toString(),
              "'s-Hertogenbosch|1970-05-17|zoe@example.org|www.example.org");
    EXPECT_EQ(db.ReadIndexDefs("EtiketNaw").Find("")->Fields, "Licentie;Discipline");
    // a second export replaces the table
    shooters().SetSQL(QStringList{"select * from SDisciplines d JOIN SNaw n ON (d.LicNr=n.LicNr) where d.LicNr = '    4711'"});
    shooters().Open();
    ASSERT_TRUE(RunFileFormat(labels, out, progress, "x").Done());
    EXPECT_EQ(Rows(db, "EtiketNaw"), 1);
}

TEST_F(ScreenExportTest, TodaysLayoutOpensAgainAsADataFolder) {
    TScreenTableExport v2(shooters(), TScreenTableFormat::ZQv2x);
    ASSERT_TRUE(RunFileFormat(v2, out, progress, "x").Done());
    EXPECT_EQ(v2.Written(), 3);
    TDatabase db;
    db.SetDirectory(out);
    db.Open();
    EXPECT_EQ(Rows(db, "SNaw"), 2);
    EXPECT_EQ(Rows(db, "SDisciplines"), 3);
    TTable snaw, sdisc;
    snaw.SetDatabase(&db);
    sdisc.SetDatabase(&db);
    snaw.SetTableName("SNaw");
    sdisc.SetTableName("SDisciplines");
    TNaw back(&snaw, &sdisc), orig;
    ASSERT_TRUE(back.Load("123", "LG"));
    ASSERT_TRUE(orig.Load("123", "LG"));
    EXPECT_EQ(back.Plaats(), "'s-Hertogenbosch");
    EXPECT_EQ(back.AchterNaam(), orig.AchterNaam());
    EXPECT_EQ(back.GebDatum(), orig.GebDatum());
    EXPECT_EQ(back.BaanNr(), 7);
    EXPECT_EQ(back.KlPers(), "A");
    EXPECT_EQ(back.VerCode(), orig.VerCode());
    EXPECT_EQ(back.InvDatum(), orig.InvDatum()) << "the change dates are kept, not stamped now";
    EXPECT_EQ(back.InvDatumNaw(), orig.InvDatumNaw());
    ASSERT_TRUE(back.Load("123", "KG"));
    EXPECT_EQ(back.KlPers(), "B");
}

TEST_F(ScreenExportTest, OlderLayoutIsOneRowPerShooterAndDiscipline) {
    TScreenTableExport v1(shooters(), TScreenTableFormat::ZQv1x);
    ASSERT_TRUE(RunFileFormat(v1, out, progress, "x").Done());
    TDatabase db;
    db.SetDirectory(out);
    db.Open();
    EXPECT_EQ(db.TableNames(), QStringList{"NAW2"});
    EXPECT_EQ(SqlColumn(db, "select trim(LicNr) || '/' || Discipline || '/' || Naam || '/' || KlPers || '/' || "
                            "BaanNr from NAW2 order by LicNr, Discipline"),
              (QStringList{"123/KG/Zoë/B/0", "123/LG/Zoë/A/7", "4711/LG/Piet/A/0"}));
    EXPECT_EQ(SqlValue(db, "select Plaats from NAW2 where Discipline = 'LG' and trim(LicNr) = '123'").toString(),
              "'s-Hertogenbosch");
}

TEST_F(ScreenExportTest, ARunEndedHalfWayLeavesTheFolderAsItWas) {
    TScreenTableExport v2(shooters(), TScreenTableFormat::ZQv2x);
    ASSERT_TRUE(RunFileFormat(v2, out, progress, "x").Done());
    dmBasis->Database1->ExecSQL("update SNaw set Naam = 'Anders'");
    // the user stops the second run after its first shooter
    struct : TFormatProgress {
        bool Cancelled() override { return ++asked > 1; }
        int asked = 0;
    } stop;
    EXPECT_EQ(RunFileFormat(v2, out, stop, "x").State, TFormatResult::TState::Cancelled);
    TDatabase db;
    db.SetDirectory(out);
    db.Open();
    EXPECT_EQ(Rows(db, "SDisciplines"), 3);
    EXPECT_EQ(SqlColumn(db, "select Naam from SNaw order by LicNr"), (QStringList{"Zoë", "Piet"}));
}

} // namespace
