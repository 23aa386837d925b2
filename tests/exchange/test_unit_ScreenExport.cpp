// The exports of the visible shooters and clubs, read back: the label table,
// the older and today's table layouts (opened again as a data folder), and
// the CSV files with their field choice kept in ExportFields.ini.
#include "exchange/unit_ScreenExport.h"

#include "exchange/unit_ParadoxFile.h"
#include "exchange/unit_ZQv2Import.h"
#include "exchange/unitdm_ZQImport.h"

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
// pxlib's header declares its functions without C linkage for C++
extern "C" {
#include <paradox.h>
}

namespace {

// An unopenable file gives an empty array, so a file that was not written shows up as a mismatch
// in the comparison, and KeyFields finds it too short for a header.
QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets up two shooters with three discipline rows: 123 in KG and LG, 4711 in LG. The joined query
// on them is left open on QNAW2, which the exports read. Counts of 3 in the tests below are these
// discipline rows, not persons.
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
        // The copy shares licence, name and club with the first record, so the two rows differ in
        // discipline and personal class alone. That is what tells them apart in the exports.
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
        // Loaded under LG, so the lane number below lands on that discipline row and the KG row
        // keeps 0. The address, birth date and mail belong to the person and show up with both
        // disciplines.
        ASSERT_TRUE(n.Load("123", "LG"));
        n.SetAdres("Dorpsstraat 1");
        n.SetPlaats("'s-Hertogenbosch");
        n.SetGebDatum(rtl::EncodeDate(1970, 5, 17));
        n.SetEMail("zoe@example.org");
        n.SetINetSite("www.example.org");
        n.SetBaanNr(7);
        n.SaveToTable("123", "LG", false);
        // Both tables carry a LicNr, so the result has the field twice, which is why the labels
        // must also know the "_1" names. Keys are padded on the left to 8 characters, so "
        // 123" sorts before "    4711" and the rows come as 123/KG, 123/LG, 4711/LG.
        shooters().SetSQL(QStringList{"select * from SDisciplines d JOIN SNaw n ON (d.LicNr=n.LicNr)",
                                      "order by n.LicNr, d.Discipline"});
        shooters().Open();
    }
    TQuery& shooters() { return *dmBasis->QNAW2; }
    int Rows(TDatabase& db, const QString& table) {
        return SqlValue(db, "select count(*) from \"" + table + "\"").toInt();
    }

    TFormatProgress progress;
    // Built from the temporary folder of the base class, which exists before this member is
    // initialised. Apart from the label table test, which puts old files in it first, the tests
    // leave making this folder to the export.
    QString out = dir.File("uit");
};

// A known field gets its fixed label whatever its case and whatever label the list gives it:
// "licnr" with "x" is still "Licentie", and a "_1" copy reads like the first. An unknown field
// falls back to the list's own label, so "Regio" with "Eigen" gives "Eigen".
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

// The steps build on each other, so each expected list is the starting point of the next call. Row
// numbers are zero-based and refer to the list as it was before the call.
TEST(ExportFieldsTest, ChosenFieldListOperations) {
    TChosenFields list;
    list.Insert({"A", "B"}, 0);
    list.Insert({"C"}, 1);
    EXPECT_EQ(list.Fields(), (QStringList{"A", "C", "B"})) << "inserted at the selected row, the rest moves down";
    // A row past the end appends instead of failing.
    list.Insert({"D"}, 99);
    EXPECT_EQ(list.Fields(), (QStringList{"A", "C", "B", "D"}));
    // Move returns where the moved rows are now, so a caller can keep them selected. Rows 1 and 2
    // (C, B) pass above A and become rows 0 and 1.
    EXPECT_EQ(list.Move({1, 2}, -1), (QList<int>{0, 1}));
    EXPECT_EQ(list.Fields(), (QStringList{"C", "B", "A", "D"}));
    // At the edge the list and the returned selection both stay as they were; row 3 below shows
    // the same at the bottom.
    EXPECT_EQ(list.Move({0}, -1), (QList<int>{0})) << "the top row cannot go up";
    EXPECT_EQ(list.Fields(), (QStringList{"C", "B", "A", "D"}));
    EXPECT_EQ(list.Move({0, 1}, +1), (QList<int>{1, 2}));
    EXPECT_EQ(list.Fields(), (QStringList{"A", "C", "B", "D"}));
    EXPECT_EQ(list.Move({3}, +1), (QList<int>{3}));
    // Duplicates and rows that do not exist are ignored. From A, C, B, D the rows 3 and 0 go,
    // which leaves C, B; removing row 0 twice would have taken C as well.
    list.Remove({3, 0, 0, 42});
    EXPECT_EQ(list.Fields(), (QStringList{"C", "B"}));
    list.Remove({0, 1});
    EXPECT_EQ(list.Count(), 0);
}

// The last argument chooses the kind: true for Csv, false for Data. The toggle replaces a folder
// when it is the default of the other kind, so that a folder the user typed survives a change of
// format.
TEST(ExportFieldsTest, DefaultFoldersAndTheirToggle) {
    const QString m = "/w/match";
    EXPECT_EQ(DefaultScreenExportFolder(m, false), QDir::toNativeSeparators("/w/match/Export/Data"));
    EXPECT_EQ(DefaultScreenExportFolder(m + "/", true), QDir::toNativeSeparators("/w/match/Export/Csv"));
    EXPECT_EQ(ToggledScreenExportFolder("/w/match/Export/Csv", m, false), DefaultScreenExportFolder(m, false));
    // A closing slash does not count in the comparison either. The result is the newly built
    // default, not the spelling that was typed.
    EXPECT_EQ(ToggledScreenExportFolder("/W/MATCH/export/data/", m, true), DefaultScreenExportFolder(m, true))
        << "compared without regard to case";
    // Backslashes and slashes count as the same separator, even mixed in one path.
    EXPECT_EQ(ToggledScreenExportFolder("/w/match\\Export\\Csv", m, false), DefaultScreenExportFolder(m, false));
    EXPECT_EQ(ToggledScreenExportFolder("/home/eigen", m, true), "/home/eigen") << "a typed folder stays";
    // The folder already is the default of the requested kind, so nothing changes.
    EXPECT_EQ(ToggledScreenExportFolder("/w/match/Export/Csv", m, true), "/w/match/Export/Csv");
    // The separator is added when the folder does not end in one; a closing backslash counts as
    // well as a slash, as the last case shows.
    EXPECT_EQ(FileInExportFolder("/a/b", "x.csv"), "/a/b/x.csv");
    EXPECT_EQ(FileInExportFolder("/a/b/", "x.csv"), "/a/b/x.csv");
    EXPECT_EQ(FileInExportFolder("C:\\a\\", "x.csv"), "C:\\a\\x.csv");
}

// Each list has its own section, named after its query. Loading a section that does not exist
// yields the defaults: no title line, a semicolon and no fields.
TEST_F(ScreenExportTest, ChoiceIsKeptPerListInExportFieldsIni) {
    EXPECT_EQ(ExportFieldsIniFile(), rtl::BesideProgramFile("ExportFields.ini"));
    TExportFieldChoice none;
    none.Load(ExportFieldsIniFile(), "QNAW2");
    EXPECT_FALSE(none.includeHeaders);
    EXPECT_EQ(none.separator, ";");
    EXPECT_TRUE(none.fields.isEmpty());

    // "Weg" is a field the list below does not offer, put in so that loading has something to
    // drop.
    TExportFieldChoice c{true, ",", {"LicNr", "Naam", "Weg"}};
    c.Save(ExportFieldsIniFile(), "QNAW2");
    TIniFile ini(ExportFieldsIniFile());
    // The order of the keys is checked along with their values.
    EXPECT_EQ(ini.ReadSectionValues("QNAW2"), (QStringList{"IncludingHeaders=1", "Separator=,", "FieldCount=3",
                                                           "Field0=LicNr", "Field1=Naam", "Field2=Weg"}));
    TExportFieldChoice back;
    // The third argument names the fields the list has now. Saved names are matched without regard
    // to case and returned in the list's spelling, so "LicNr" comes back as "licnr". AchterNaam is
    // offered but was not chosen, so it is not added.
    back.Load(ExportFieldsIniFile(), "QNAW2", {"licnr", "Naam", "AchterNaam"});
    EXPECT_TRUE(back.includeHeaders);
    EXPECT_EQ(back.separator, ",");
    EXPECT_EQ(back.fields, (QStringList{"licnr", "Naam"})) << "a field the list no longer has is dropped";
    // Going from three fields to one leaves IncludingHeaders, Separator, FieldCount and Field0,
    // four keys. With Field1 and Field2 left over it would be six.
    c.fields = {"VerCode"};
    c.Save(ExportFieldsIniFile(), "QNAW2");
    EXPECT_EQ(TIniFile(ExportFieldsIniFile()).ReadSection("QNAW2").size(), 4) << "old Field keys are gone";
    // Saving the shooter list does not create a section for the club list.
    EXPECT_FALSE(TIniFile(ExportFieldsIniFile()).SectionExists("QVER2"));
}

// The count in the file can be edited by hand, so it must not decide alone how far the loading
// goes.
TEST_F(ScreenExportTest, AFieldCountBeyondTheSectionReadsOnlyTheFieldsItHas) {
    TExportFieldChoice{false, ";", {"LicNr", "Naam"}}.Save(ExportFieldsIniFile(), "QNAW2");
    // the count alone would walk two thousand million keys
    for (const char* count : {"2147483647", "-1"}) {
        SCOPED_TRACE(count);
        // Rewrites the count alone; Field0 and Field1 stay in the section. The first value is the
        // largest 32-bit integer.
        TIniFile(ExportFieldsIniFile()).WriteString("QNAW2", "FieldCount", count);
        TExportFieldChoice back;
        back.Load(ExportFieldsIniFile(), "QNAW2");
        // A count that is too large ends at the fields that exist, while a negative count reads
        // none, although two are there.
        EXPECT_EQ(back.fields, QString(count) == "-1" ? QStringList() : QStringList({"LicNr", "Naam"}));
    }
}

// The title line uses the labels of ExportFieldLabel. A chosen field that the query lacks keeps
// its column, with its own name as title and empty values, so the columns after it do not shift.
TEST_F(ScreenExportTest, CsvWithTitleLineQuotesOnlyWhatWouldBreakTheColumns) {
    TScreenCsvExport csv(shooters(), {true, ";", {"LicNr", "Naam", "AchterNaam", "Discipline", "Weg", "BaanNr"}});
    // The folder is given with a closing slash here and must not get a second one.
    const QString file = FileInExportFolder(out + "/", kScreenCsvFile);
    ASSERT_TRUE(RunFileFormat(csv, file, progress, "x").Done());
    // Counts the data rows; the title line is not included.
    EXPECT_EQ(csv.Written(), 3);
    // Compared as bytes, because the encoding and line ends are part of the format: one byte EB
    // for the ë, and CR LF after each line, the last included. The last name is quoted for its
    // semicolon; its apostrophe alone would not need that. Lane 7 appears with LG and not with KG.
    EXPECT_EQ(ReadBytes(out + "/schermexport.csv"),
              QByteArray("Licentie;Voornaam;Achternaam;Discipline;Weg;Baannummer\r\n"
                         "123;Zo\xeb;\"d'Oude; Jr.\";KG;;0\r\n"
                         "123;Zo\xeb;\"d'Oude; Jr.\";LG;;7\r\n"
                         "4711;Piet;Smit;LG;;0\r\n"));
}

TEST_F(ScreenExportTest, ClubCsvWithCommaAndNoTitleLine) {
    // The second name holds both the separator and quotes, so it needs quoting and doubling at
    // once.
    for (const auto& [code, name] : {std::pair{"12", "De Roos"}, std::pair{"34", "Tell, Willem \"WT\""}}) {
        TVer v;
        v.Clear();
        v.SetVerCode(code);
        v.SetVerNaam(name);
        v.SaveToTable(QString(), true);
    }
    TQuery& clubs = *dmBasis->QVER2;
    // The order is fixed here because the expected file below depends on it.
    clubs.SetSQL(QStringList{"select v.* from ver2 v order by VerCode"});
    clubs.Open();
    TScreenCsvExport csv(clubs, {false, ",", {"VerCode", "VerNaam"}});
    ASSERT_TRUE(RunFileFormat(csv, FileInExportFolder(out, kClubsCsvFile), progress, "x").Done());
    // The row with code 0 is not stored by this test; the match already has it. Without a title
    // line the file opens with that row. The comma makes the third name quoted and its inner
    // quotes doubled, while "De Roos" stays bare.
    EXPECT_EQ(ReadBytes(out + "/verenigingen schermexport.csv"),
              QByteArray("0,onbekende vereniging\r\n12,De Roos\r\n34,\"Tell, Willem \"\"WT\"\"\"\r\n"));
}

// A refused export has to fail before it touches the disk, so each case checks both the result and
// what is in the folder or database afterwards.
TEST_F(ScreenExportTest, NothingChosenOrTheMatchDataFolderWritesNothing) {
    TScreenCsvExport none(shooters(), {true, ";", {}});
    const TFormatResult r = RunFileFormat(none, out + "/schermexport.csv", progress, "Mislukt");
    EXPECT_EQ(r.State, TFormatResult::TState::Failed);
    // The message is the caption passed to the run, a line break and then the reason.
    EXPECT_EQ(r.Message, "Mislukt\nEr zijn geen velden gekozen; er is niets geschreven.");
    EXPECT_FALSE(QFileInfo::exists(out + "/schermexport.csv"));

    const QString data = dmBasis->DataDirectory();
    // This layout writes tables called SDisciplines and SNaw, the names the open match uses
    // itself. Running it in the match's own folder would put the export on top of its source.
    TScreenTableExport v2(shooters(), TScreenTableFormat::ZQv2x);
    // The closing slash checks that the folder is recognised in another spelling than
    // DataDirectory gives.
    const TFormatResult refused = RunFileFormat(v2, data + "/", progress, "Mislukt");
    EXPECT_EQ(refused.State, TFormatResult::TState::Failed);
    EXPECT_TRUE(refused.Message.contains("data-map van de geopende wedstrijd")) << refused.Message.toStdString();
    EXPECT_EQ(Value("select count(*) from SDisciplines").toInt(), 3) << "the match's own tables stay";
    // The folder is refused for CSV as well, although that file name clashes with no table.
    TScreenCsvExport csv(shooters(), {false, ";", {"LicNr"}});
    EXPECT_FALSE(RunFileFormat(csv, data + "/schermexport.csv", progress, "x").Done());
    EXPECT_FALSE(QFileInfo::exists(data + "/schermexport.csv"));
}

// The layout a Paradox table has: each field's name, type and length.
QStringList Layout(const QString& file) {
    QStringList fields;
    // Each field becomes "name type length", the same form Expected builds, so a difference in
    // order, type or size shows as one differing text.
    for (const TParadoxField& f : CheckParadoxTable(ReadParadoxFile(file), "T", file).Fields)
        fields << QString("%1 %2 %3").arg(QString::fromLatin1(f.Name)).arg(int(f.Type)).arg(f.Length);
    return fields;
}

// "A 30" for a text of 30, "D" a date, "T" a time stamp, "I" an integer, "L" a Boolean.
QStringList Expected(const QStringList& layout) {
    QStringList fields;
    for (const QString& s : layout) {
        const QStringList p = s.split(' ');
        const QString kind = p.value(1);
        // Builds one field in the form of Layout from the number pxlib uses for the type.
        const auto as = [&](int type, int length) { return QString("%1 %2 %3").arg(p[0]).arg(type).arg(length); };
        // A text alone carries its length in the list; the other kinds have the fixed sizes given
        // here. "GebDatum D" becomes a date of 4 bytes, and a letter not tested for ends up as a
        // Boolean.
        if (kind == "A") fields << as(pxfAlpha, p.value(2).toInt());
        else if (kind == "D") fields << as(pxfDate, 4);
        else if (kind == "T") fields << as(pxfTimestamp, 8);
        else if (kind == "I") fields << as(pxfLong, 4);
        else fields << as(pxfLogical, 1);
    }
    return fields;
}

// The primary key of a written table: the number of key fields in its
// header, and its index file beside it.
int KeyFields(const QString& folder, const QString& table) {
    const QByteArray bytes = ReadBytes(folder + "/" + table + ".db");
    // The header is read up to offset 0x23, so at least 0x24 bytes are needed. The byte at 4 must
    // mark a table with a primary index, and the index file must exist with a capital PX. If one
    // of these fails the result is 0, which no test expects.
    if (bytes.size() < 0x24 || bytes[0x04] != char(pxfFileTypIndexDB) || !QFileInfo::exists(folder + "/" + table + ".PX"))
        return 0;
    // The cast to unsigned keeps a byte above 127 from turning negative.
    return quint8(bytes[0x23]);
}

// Sorted without regard to case, so ".db" comes before ".PX"; plain character order would turn
// them round.
QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase); }

// Makes one text per record with the values joined by slashes, such as "123/KG/56". An empty value
// leaves its place empty, so "     123//" is a licence followed by two empty fields.
QStringList Column(const TSourceTable& table, const QStringList& fields) {
    QStringList rows;
    for (int r = 0; r < table.RecordCount(); ++r) {
        QStringList values;
        for (const QString& f : fields) values << table.Value(r, f).toString();
        rows << values.join('/');
    }
    return rows;
}

TEST_F(ScreenExportTest, LabelTableHasTheLicenceWithoutBlanksAndSkipsRowsWithoutDiscipline) {
    // a discipline row without discipline, as another program might leave it
    dmBasis->Database1->ExecSQL("insert into SDisciplines (LicNr, Discipline) values ('    4711', '')");
    // Closed and opened again so that the query picks up the row just inserted. The check for 4
    // rows proves it is there, so the 3 written further on mean it was skipped.
    shooters().Close();
    shooters().Open();
    ASSERT_EQ(shooters().RecordCount(), 4);
    // the table as another program spelled it is the one replaced
    QDir().mkpath(out);
    // Both names differ in case from what the export writes. On a file system that tells case
    // apart they would stay beside the new files, and the exact file list below would fail.
    for (const char* name : {"ETIKETNAW.DB", "etiketnaw.px"}) {
        QFile old(out + "/" + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("oud");
    }
    TScreenTableExport labels(shooters(), TScreenTableFormat::EtiketNaw);
    ASSERT_TRUE(RunFileFormat(labels, out, progress, "x").Done());
    EXPECT_EQ(labels.Written(), 3);
    EXPECT_EQ(Files(out), (QStringList{"EtiketNaw.db", "EtiketNaw.PX"}))
        << "a Paradox table and its primary index, nothing else";
    EXPECT_EQ(Layout(out + "/EtiketNaw.db"),
              Expected({"Licentie A 8", "Discipline A 6", "Naam A 30", "AchterNaam A 30", "Adres A 30", "PostCode A 10",
                        "Plaats A 30", "TelNr A 15", "GebDatum D", "BankRekNr A 15", "VerCode A 9", "VerNaam A 50",
                        "INetSite A 100", "EMail A 50"}));
    // The key is the licence with the discipline, as one shooter may have several labels.
    EXPECT_EQ(KeyFields(out, "EtiketNaw"), 2);
    const TSourceTable back = TdmZQImport(out).ReadTable("EtiketNaw");
    // The licence has no leading blanks here, unlike in the other two layouts. Club 12 is what the
    // shooter builder gives when a test sets none.
    EXPECT_EQ(Column(back, {"Licentie", "Discipline", "VerCode"}), (QStringList{"123/KG/56", "123/LG/56", "4711/LG/12"}));
    // Record 1 is 123/LG. The date reads back in ISO form, and the apostrophe in the town passes
    // unchanged.
    EXPECT_EQ(Column(back, {"Plaats", "GebDatum", "EMail", "INetSite"})[1],
              "'s-Hertogenbosch/1970-05-17/zoe@example.org/www.example.org");
    EXPECT_EQ(back.Value(0, "Naam").toString(), QString::fromUtf8("Zoë"));
    // a second export replaces the table
    shooters().SetSQL(QStringList{"select * from SDisciplines d JOIN SNaw n ON (d.LicNr=n.LicNr) where d.LicNr = '    4711'"});
    // The query now gives two rows for 4711, one of them without a discipline, so a single record
    // is expected. Had the export appended to the old table there would be four.
    shooters().Open();
    ASSERT_TRUE(RunFileFormat(labels, out, progress, "x").Done());
    EXPECT_EQ(TdmZQImport(out).ReadTable("EtiketNaw").RecordCount(), 1);
}

// A full round trip: the match is read as text, exported, emptied, imported and read again. Both
// readings must be equal, so a field lost or changed on the way shows up.
TEST_F(ScreenExportTest, TodaysLayoutIsReadBackByTheOlderVersionImportAsTheSameRows) {
    TNaw n;
    ASSERT_TRUE(n.Load("4711", "LG"));
    n.SetGeslacht(gsVrouw);   // what the older layout has no place for is left out
    n.SetTussenvoegsel("van");
    n.SetIntervalPrijs(true);
    n.SaveToTable("4711", "LG", false);
    // every field both layouts have, as text (an empty value and NULL are alike)
    const auto joined = [](const QStringList& fields) {
        // Joining a NULL to a text gives NULL, so one empty field would blank out the whole row
        // without the ifnull. The bar between the values keeps neighbours apart, so "1" and "23"
        // do not read like "12" and "3".
        QStringList parts;
        for (const QString& f : fields) parts << "ifnull(" + f + ", '')";
        return parts.join(" || '|' || ");
    };
    // Geslacht and Tussenvoegsel are left out here, and IntervalPrijs in the next list, because
    // the export clears them and they cannot come back.
    const QString everyField = joined({"LicNr", "Naam", "AchterNaam", "Adres", "PostCode", "Plaats", "TelNr", "GebDatum",
                                       "BankRekNr", "VerCode", "VerNaam", "Regio", "District", "Opm", "INetSite",
                                       "EMail", "InvDatum"});
    const QString everyDiscipline = joined({"LicNr", "Discipline", "KlPers", "KlKorps", "KlVB", "KlKvX", "KorpsNr",
                                            "VBPers", "VBExtra", "SchotPers", "SchotKorps", "SchotVB", "BaanNr",
                                            "SerieNr", "RugNr", "StartKaart", "EindKaart", "Persoonlijk", "PrestPrijs",
                                            "RecMed", "KvX", "PersIng", "KorpsIng", "VBIng", "KvXIng", "InvDatum"});
    // Reads the database at the moment of the call, so the same lambda serves before the export
    // and after the import.
    const auto snapshot = [&] {
        return SqlColumn(*dmBasis->Database1, "select " + everyField + " from SNaw order by LicNr") +
               SqlColumn(*dmBasis->Database1, "select " + everyDiscipline + " from SDisciplines order by LicNr, Discipline");
    };
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), 2 + 3);

    TScreenTableExport v2(shooters(), TScreenTableFormat::ZQv2x);
    ASSERT_TRUE(RunFileFormat(v2, out, progress, "x").Done());
    // Counts the rows of the query, so 123 counts twice although SNaw holds that shooter once.
    EXPECT_EQ(v2.Written(), 3);
    EXPECT_EQ(Files(out), (QStringList{"SDisciplines.db", "SDisciplines.PX", "SNaw.db", "SNaw.PX"}));
    EXPECT_EQ(Layout(out + "/SNaw.db"),
              Expected({"LicNr A 8", "Naam A 30", "AchterNaam A 30", "Adres A 30", "PostCode A 10", "Plaats A 30",
                        "TelNr A 15", "GebDatum D", "BankRekNr A 15", "VerCode A 9", "VerNaam A 50", "Regio A 2",
                        "District A 2", "Opm A 40", "INetSite A 100", "EMail A 50", "InvDatum T", "Geslacht A 1",
                        "Tussenvoegsel A 10"}));
    EXPECT_EQ(Layout(out + "/SDisciplines.db"),
              Expected({"LicNr A 8", "Discipline A 6", "KlPers A 4", "KlKorps A 4", "KlVB A 4", "KlKvX A 4",
                        "KorpsNr I", "VBPers I", "VBExtra I", "SchotPers I", "SchotKorps I", "SchotVB I", "BaanNr I",
                        "SerieNr I", "RugNr I", "StartKaart I", "EindKaart I", "Persoonlijk L", "PrestPrijs L",
                        "RecMed L", "KvX L", "IntervalPrijs L", "PersIng L", "KorpsIng L", "VBIng L", "KvXIng L",
                        "InvDatum T"}));
    // One row per person in SNaw, so the licence is its whole key; SDisciplines needs the
    // discipline too.
    EXPECT_EQ(KeyFields(out, "SNaw"), 1);
    EXPECT_EQ(KeyFields(out, "SDisciplines"), 2);
    const TSourceTable naw = TdmZQImport(out).ReadTable("SNaw");
    // The columns exist in this layout but are empty, although 4711 was given a value for both
    // above.
    EXPECT_EQ(Column(naw, {"LicNr", "Geslacht", "Tussenvoegsel"}), (QStringList{"     123//", "    4711//"}))
        << "the export leaves them cleared";

    // the match's shooters gone, then taken back from the export
    dmBasis->Database1->ExecSQL("delete from SNaw");
    // Both tables have to be empty, otherwise rows that were never imported could make the final
    // comparison succeed.
    dmBasis->Database1->ExecSQL("delete from SDisciplines");
    TZQImport settings;
    // Persons and disciplines are switched on separately, and the snapshot needs both.
    settings.ConvertNaw = true;
    settings.ConvertKlasseInfo = true;
    settings.Mode = TConvertMode::OverwriteAlways;
    TZQv2Import import(settings);
    ASSERT_TRUE(RunFileFormat(import, out, progress, "x").Done());
    EXPECT_EQ(import.ShootersImported(), 3);
    EXPECT_EQ(snapshot(), before);
}

// Here everything sits in one table, so the personal data of 123 is repeated in the KG and the LG
// record.
TEST_F(ScreenExportTest, OlderLayoutIsOneRowPerShooterAndDiscipline) {
    TScreenTableExport v1(shooters(), TScreenTableFormat::ZQv1x);
    ASSERT_TRUE(RunFileFormat(v1, out, progress, "x").Done());
    EXPECT_EQ(Files(out), (QStringList{"NAW2.db", "NAW2.PX"}));
    EXPECT_EQ(Layout(out + "/NAW2.db"),
              Expected({"LicNr A 8",      "Discipline A 6", "Naam A 30",     "AchterNaam A 30", "Adres A 30",
                        "PostCode A 10",  "Plaats A 30",    "TelNr A 15",    "GebDatum D",      "BankRekNr A 15",
                        "VerCode A 9",    "VerNaam A 50",   "Regio A 2",     "District A 2",    "KlPers A 4",
                        "KlKorps A 4",    "KlVB A 4",       "KlKvX A 4",     "KorpsNr I",       "VBPers I",
                        "VBExtra I",      "SchotPers I",    "SchotKorps I",  "SchotVB I",       "BaanNr I",
                        "SerieNr I",      "RugNr I",        "StartKaart I",  "EindKaart I",     "Persoonlijk L",
                        "PrestPrijs L",   "RecMed L",       "KvX L",         "PersIng L",       "KorpsIng L",
                        "VBIng L",        "KvXIng L",       "Opm A 40",      "INetSite A 100",  "EMail A 50",
                        "InvDatum T"}));
    EXPECT_EQ(KeyFields(out, "NAW2"), 2);
    const TSourceTable back = TdmZQImport(out).ReadTable("NAW2");
    // The licence keeps its padding to 8 characters. Class B and lane 7 each appear in one record
    // of 123, which shows that the discipline values are not mixed up.
    EXPECT_EQ(Column(back, {"LicNr", "Discipline", "Naam", "KlPers", "BaanNr"}),
              (QStringList{"     123/KG/Zoë/B/0", "     123/LG/Zoë/A/7", "    4711/LG/Piet/A/0"}));
    EXPECT_EQ(back.Value(1, "Plaats").toString(), "'s-Hertogenbosch");
    // Both joined tables have an InvDatum. The record loaded here gives the value of 123 in LG to
    // compare with.
    TNaw orig;
    ASSERT_TRUE(orig.Load("123", "LG"));
    EXPECT_EQ(SourceDateTime(back.Value(1, "InvDatum")), orig.InvDatum()) << "the discipline's change date";
}

// The first run fills the folder and the second is stopped halfway. The new name set in between
// would give away a record that the second run had already put in place.
TEST_F(ScreenExportTest, ARunEndedHalfWayLeavesTheFolderAsItWas) {
    TScreenTableExport v2(shooters(), TScreenTableFormat::ZQv2x);
    ASSERT_TRUE(RunFileFormat(v2, out, progress, "x").Done());
    dmBasis->Database1->ExecSQL("update SNaw set Naam = 'Anders'");
    // the user stops the second run after its first shooter
    struct : TFormatProgress {
        // The first question is answered with no and the second with yes, so the run gets past one
        // shooter before it stops.
        bool Cancelled() override { return ++asked > 1; }
        int asked = 0;
    } stop;
    EXPECT_EQ(RunFileFormat(v2, out, stop, "x").State, TFormatResult::TState::Cancelled);
    EXPECT_EQ(TdmZQImport(out).ReadTable("SDisciplines").RecordCount(), 3);
    // Still the names from the first run; "Anders" must not appear.
    EXPECT_EQ(Column(TdmZQImport(out).ReadTable("SNaw"), {"Naam"}), (QStringList{"Zoë", "Piet"}));
    EXPECT_EQ(Files(out).size(), 4) << "no working files left behind";
}

} // namespace
