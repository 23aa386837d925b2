// The menu's imports driven as a user would: the CSV dialog (open, walk the
// rows, map the columns, the two refusals) and its run into the shooter
// tables, and the older-version dialog with its kept choices, its run and
// the message naming a missing table.
#include "admin/unitform_ZQImport.h"

#include "admin/unit_AdminCommands.h"
#include "admin/unitform_ImportCSVFile.h"
#include "admin/unitform_ImportZQv2.h"
#include "core/model/unit_Klassen.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/Cp1252.h"
#include "tests/admin/AdminMatch.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gui_test;

namespace {

// Runs the two import commands through a test frame and lets a script work the dialog each command
// opens. A script is set up before frame.Execute and does its typing and clicking while the dialog
// is up, so the statements after Execute see the finished import. A message box that is expected
// gets its answer queued before the click that raises it. The outcome is then read from three
// sides: the messages kept in dialogs, the rows in the match tables, and frame.events, where an
// import that went through leaves one "reopen".
class ImportMenuTest : public AdminMatchTest {
protected:
    void SetUp() override {
        AdminMatchTest::SetUp();
        RegisterAdminCommands(frame.Commands(), frame);
    }
    // Takes raw bytes, so the caller decides the encoding. The QFile closes when the function
    // returns, so the text is on disk before a dialog opens it. A failing ASSERT here leaves only
    // this helper; the calling test goes on.
    void WriteCsv(const QByteArray& bytes) {
        QFile f(dir.File("leden.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The field name is pasted into the SQL because a column cannot be a bound parameter; the
    // licence is bound in its key form. Without a matching row the result is an empty string,
    // which the missing-table test relies on.
    QString Naw(const char* field, const char* lic) {
        return Value(QString("SELECT \"%1\" FROM \"SNaw\" WHERE \"LicNr\" = :l").arg(field),
                     {{"l", TBaseSchutter::KeyForm(lic)}})
            .toString();
    }
    TTestCommandFrame frame;
};

// Columns count from 1, as in the control names: column 2 reads edCellData2.
QString CellText(QWidget& form, int column) {
    return FindControl<QLineEdit>(form, QString("edCellData%1").arg(column)).text();
}

} // namespace

TEST_F(ImportMenuTest, TheCsvDialogMapsTheColumnsAndTheRunStoresTheShooters) {
    // Converted to Windows-1252, where "ü" is one byte and not the two of UTF-8. The rows cover a
    // licence with leading zeros, an empty licence, and a quoted field that holds the separator
    // itself.
    WriteCsv(StringToCp1252(QString::fromUtf8("Lic;Naam;Plaats\r\n00123;Müller;'s-Hertogenbosch\r\n;Leeg;Ede\r\n"
                                              "124;\"D'Hondt; Anna\";Ede\r\n")));
    // The combo box is chosen by name, while the table stores the code, so both are taken from the
    // same discipline.
    const QString disciplineName = match->Klassen().GetDiscipline(1)->Naam();
    const QString disciplineCode = match->Klassen().GetDiscipline(1)->Code();
    ModalScript<TfrmImportCSVFile> dialog([&](TfrmImportCSVFile& form) {
        EXPECT_EQ(form.windowTitle(), "Importeren CSV bestand");
        auto& import = FindControl<QPushButton>(form, "btnImport");
        EXPECT_FALSE(import.isEnabled());
        TypeText(FindControl<QLineEdit>(form, "feCSVFile"), dir.File("leden"));   // ".csv" is added
        // Ticked before opening, so that the first row shown is 00123 and not the titles
        // "Lic;Naam;Plaats".
        Click(FindControl<QCheckBox>(form, "cbHeader"));
        Click(FindControl<QPushButton>(form, "btnOpen"));
        ASSERT_TRUE(import.isEnabled());
        EXPECT_EQ(FindControl<QLabel>(form, "lblPosition3").text(), "3");
        // findChild gives null for a control that does not exist, which is how the absence of a
        // fourth column is checked.
        EXPECT_EQ(form.findChild<QLineEdit*>("edCellData4"), nullptr);
        EXPECT_EQ(CellText(form, 1), "00123");
        EXPECT_EQ(CellText(form, 2), QString::fromUtf8("Müller"));
        EXPECT_EQ(CellText(form, 3), "'s-Hertogenbosch");
        // "<" on the first row goes before it, where "|<<" and "<" are off
        Click(FindControl<QPushButton>(form, "btnPrior"));
        EXPECT_FALSE(FindControl<QPushButton>(form, "btnPrior").isEnabled());
        EXPECT_FALSE(FindControl<QPushButton>(form, "btnFirst").isEnabled());
        Click(FindControl<QPushButton>(form, "btnLast"));
        // The quotes are still there and the ";" between them has not split the cell. The stored
        // name, checked after the run, has lost the quotes.
        EXPECT_EQ(CellText(form, 2), "\"D'Hondt; Anna\"");   // as the file has it
        // From the last row ">" goes one past it, the mirror of "<" on the first row, and there
        // both forward buttons are off.
        Click(FindControl<QPushButton>(form, "btnNext"));
        EXPECT_FALSE(FindControl<QPushButton>(form, "btnNext").isEnabled());
        EXPECT_FALSE(FindControl<QPushButton>(form, "btnLast").isEnabled());
        Click(FindControl<QPushButton>(form, "btnFirst"));
        EXPECT_EQ(CellText(form, 1), "00123");

        // the discipline first, then the licence column
        dialogs.QueueAnswer(ModalResult::OK);
        // Neither a discipline nor a licence column is chosen yet, but one click gives one
        // message: the check stops at the discipline.
        Click(import);
        dialogs.QueueAnswer(ModalResult::OK);
        Choose(FindControl<QComboBox>(form, "cbDiscipline"), disciplineName);
        Click(import);
        ASSERT_EQ(dialogs.MessageCount(), 2);
        EXPECT_EQ(dialogs.Messages()[0].text, "Er moet een discipline gekozen worden!");
        EXPECT_EQ(dialogs.Messages()[1].text, "Het licentie veld moet gekoppeld worden!");
        for (const auto& m : dialogs.Messages()) {
            EXPECT_EQ(m.caption, "Fout");
            EXPECT_EQ(m.icon, MsgIcon::Error);
        }
        // A refusal leaves the dialog open, so the mapping can be completed in the same session.
        EXPECT_TRUE(form.isVisible());
        Choose(FindControl<QComboBox>(form, "cbFieldType1"), "Licentie");
        Choose(FindControl<QComboBox>(form, "cbFieldType2"), "Achternaam");
        Choose(FindControl<QComboBox>(form, "cbFieldType3"), "Plaats");
        dialogs.QueueAnswer(ModalResult::OK);   // the counts at the end
        Click(import);
    });
    frame.Execute("ImportCsv");
    EXPECT_TRUE(dialog.Shown());
    EXPECT_EQ(frame.events, QStringList{"reopen"});
    // The two refusals from inside the dialog are still counted, so the closing report is the
    // third message, at index 2.
    ASSERT_EQ(dialogs.MessageCount(), 3);
    EXPECT_EQ(dialogs.Messages()[2].caption, "Importeren CSV bestand");
    EXPECT_EQ(dialogs.Messages()[2].text, "3 regel(s) gelezen: 2 nieuw opgeslagen, 0 bijgewerkt, 1 overgeslagen.\n"
                                          "Overgeslagen, omdat de licentie leeg is of langer dan 8 tekens: regel 3.");
    // The file says "00123" and the row is found under "123", so leading zeros do not make a
    // different shooter.
    EXPECT_EQ(Naw("AchterNaam", "123"), QString::fromUtf8("Müller"));
    EXPECT_EQ(Naw("Plaats", "123"), "'s-Hertogenbosch");
    EXPECT_EQ(Naw("AchterNaam", "124"), "D'Hondt; Anna");
    // The key is spelled out here: "124" right-aligned with five spaces to 8 characters.
    EXPECT_EQ(Value("SELECT \"Discipline\" FROM \"SDisciplines\" WHERE \"LicNr\" = '     124'").toString(),
              disciplineCode);
}

TEST_F(ImportMenuTest, TheEndOfACsvImportAlwaysTellsReadNewUpdatedSkippedRenamedAndCut) {
    const QString disciplineName = match->Klassen().GetDiscipline(1)->Naam();
    const QString disciplineCode = match->Klassen().GetDiscipline(1)->Code();
    // These two are the known licences. 21234 gets another name from the file, "Jan de Vries"
    // against "Noor Dam"; 500 keeps "Els Smit".
    AddShooter({"21234", disciplineCode, "Jan", "de Vries", "12"});
    AddShooter({"500", disciplineCode, "Els", "Smit", "12"});
    // no header; a known licence with another name, a known one unchanged,
    // a new one with an IBAN too long for its field, two licences refused
    WriteCsv("21234;Noor;Dam;NL1\r\n500;Els;Smit;\r\n600;Sam;Bos;NL91ABNA0417164300\r\n"
             "123456789;Te;Lang;\r\n;Geen;Licentie;\r\n");
    // A lambda, because the same import is run twice. Each call needs its own script and one
    // queued answer, and the messages add up over the calls: 1 after the first, 2 after the
    // second.
    auto run = [&] {
        ModalScript<TfrmImportCSVFile> dialog([&](TfrmImportCSVFile& form) {
            TypeText(FindControl<QLineEdit>(form, "feCSVFile"), dir.File("leden.csv"));
            Click(FindControl<QPushButton>(form, "btnOpen"));
            Choose(FindControl<QComboBox>(form, "cbDiscipline"), disciplineName);
            Choose(FindControl<QComboBox>(form, "cbFieldType1"), "Licentie");
            Choose(FindControl<QComboBox>(form, "cbFieldType2"), "Naam");
            Choose(FindControl<QComboBox>(form, "cbFieldType3"), "Achternaam");
            Choose(FindControl<QComboBox>(form, "cbFieldType4"), "Rekeningnummer");
            dialogs.QueueAnswer(ModalResult::OK);
            Click(FindControl<QPushButton>(form, "btnImport"));
        });
        frame.Execute("ImportCsv");
        EXPECT_TRUE(dialog.Shown());
    };
    run();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Importeren CSV bestand");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Information);
    // Traced by row: 21234 and 500 are known, and 500 counts as updated although nothing in its
    // name differs; 600 is new; 123456789 has 9 characters, one too many, and the last row has no
    // licence. That makes 1 + 2 + 2 = 5.
    EXPECT_EQ(dialogs.Messages()[0].text,
              "5 regel(s) gelezen: 1 nieuw opgeslagen, 2 bijgewerkt, 2 overgeslagen.\n"
              "Overgeslagen, omdat de licentie leeg is of langer dan 8 tekens: regel 4, 5.\n"
              "1 bekende licentie(s) met een andere naam bijgewerkt: 21234: \"Jan de Vries\" wordt \"Noor Dam\"\n"
              "1 waarde(n) ingekort tot de lengte van hun veld: 600 Rekeningnummer");
    EXPECT_EQ(Naw("AchterNaam", "21234"), "Dam");
    // The IBAN in the file has 18 characters and the first 15 are kept; the final "300" is
    // dropped.
    EXPECT_EQ(Naw("BankRekNr", "600"), "NL91ABNA0417164");

    // the same file again: nothing new, and still told
    run();
    ASSERT_EQ(dialogs.MessageCount(), 2);
    // 600 is known by now, so 1 new and 2 updated become 0 and 3. Only the opening line is
    // compared; what follows it is left open here.
    EXPECT_TRUE(dialogs.Messages()[1].text.startsWith(
        "5 regel(s) gelezen: 0 nieuw opgeslagen, 3 bijgewerkt, 2 overgeslagen.\n"));
}

TEST_F(ImportMenuTest, AFileThatCannotBeOpenedIsToldAndTheDialogStaysAsTyped) {
    ModalScript<TfrmImportCSVFile> dialog([&](TfrmImportCSVFile& form) {
        TypeText(FindControl<QLineEdit>(form, "feCSVFile"), dir.File("geen.csv"));
        dialogs.QueueAnswer(ModalResult::OK);
        Click(FindControl<QPushButton>(form, "btnOpen"));
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
        EXPECT_TRUE(dialogs.Messages()[0].text.contains("kan niet worden geopend"));
        EXPECT_FALSE(FindControl<QPushButton>(form, "btnImport").isEnabled());
        EXPECT_EQ(FindControl<QLineEdit>(form, "feCSVFile").text(), dir.File("geen.csv"));
        // The failed open leaves the dialog up, so the script has to end it itself.
        Click(FindControl<QPushButton>(form, "btnCancel"));
    });
    frame.Execute("ImportCsv");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM \"SNaw\"").toInt(), 0);
    EXPECT_TRUE(frame.events.isEmpty());
}

TEST_F(ImportMenuTest, TheOlderVersionDialogKeepsItsChoicesAndAMissingTableImportsNothing) {
    const QString source = dir.File("vorige");
    {
        QDir().mkpath(source);
        TDatabase db;
        db.SetDirectory(source);
        db.Open();
        // Declared after the database, so they are destroyed before it.
        TTable naw, disc, ver;
        for (TTable* t : {&naw, &disc, &ver}) t->SetDatabase(&db);
        TNaw n(&naw, &disc);
        n.CreateTables(true, true);
        n.Clear();
        n.SetLicentie("900");
        n.SetDiscipline("LG");
        n.SetNaam("Oud");
        n.SaveToTable(QString(), QString(), false);
        TVer v(&ver);
        v.CreateTable();
        // Closed before the dialog is pointed at this folder. It now holds shooters, disciplines
        // and a version table but no JRES2, which the second run depends on.
        db.Close();
    }
    ModalScript<TImportZQv2Form> first([&](TImportZQv2Form& form) {
        EXPECT_EQ(form.windowTitle(), "Importeren Zequor gegevens");
        EXPECT_TRUE(FindControl<QRadioButton>(form, "RBConvertCompare").isChecked());
        TypeText(FindControl<QLineEdit>(form, "deDatabaseDir"), QDir::toNativeSeparators(source));
        Click(FindControl<QCheckBox>(form, "CBConvertNaw"));
        // Differs from the mode that was checked at the start, so that finding it again in the
        // second dialog proves the choice was kept.
        Click(FindControl<QRadioButton>(form, "RBConvertOverwriteAlways"));
        // No answer is queued: this run ends without a message, and the count of 1 after the
        // second run confirms it.
        Click(FindControl<QPushButton>(form, "btnOK"));
    });
    frame.Execute("ImportVersion2");
    EXPECT_TRUE(first.Shown());
    EXPECT_EQ(Naw("Naam", "900"), "Oud");
    EXPECT_EQ(frame.events, QStringList{"reopen"});

    // the year results are chosen too, but the folder has none
    frame.events.clear();
    ModalScript<TImportZQv2Form> second([&](TImportZQv2Form& form) {
        EXPECT_EQ(FindControl<QLineEdit>(form, "deDatabaseDir").text(), QDir::toNativeSeparators(source));
        EXPECT_TRUE(FindControl<QCheckBox>(form, "CBConvertNaw").isChecked());
        EXPECT_TRUE(FindControl<QRadioButton>(form, "RBConvertOverwriteAlways").isChecked());
        // Adds the year results to the kept shooters choice, so one of the chosen tables is
        // present and the other is missing.
        Click(FindControl<QCheckBox>(form, "CBConvertJRes"));
        dialogs.QueueAnswer(ModalResult::OK);
        Click(FindControl<QPushButton>(form, "btnOK"));
    });
    // Removes what the first run brought in. Otherwise licence 900 would still be found below and
    // could not show whether the second run had stored anything.
    dmBasis->Database1->ExecSQL(QString("DELETE FROM \"SNaw\""));
    frame.Execute("ImportVersion2");
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[0].text,
              QString::fromUtf8("Het importeren is mislukt; er is niets geïmporteerd.\nIn de map '%1' ontbreekt: JRES2.")
                  .arg(QDir::toNativeSeparators(source)));
    EXPECT_EQ(Naw("Naam", "900"), "");
    // The list was cleared after the first run, so being empty means the failed import did not
    // reopen the match.
    EXPECT_TRUE(frame.events.isEmpty());
}

TEST_F(ImportMenuTest, TheEndOfAnOlderVersionImportTellsTheRefusedRows) {
    const QString source = dir.File("vorige");
    // 8 characters that read as licence 21234, then 32 more, 40 in all. Cut to 8 it would pass for
    // an ordinary licence; the test expects the row to be refused instead.
    const QString hostile = "21234   " + QString(32, QLatin1Char('X'));
    {
        QDir().mkpath(source);
        TDatabase db;
        db.SetDirectory(source);
        db.Open();
        TTable naw, disc;
        for (TTable* t : {&naw, &disc}) t->SetDatabase(&db);
        TNaw(&naw, &disc).CreateTables(true, true);
        // Inserted with plain SQL, so the long value gets into the folder as it is. Both tables
        // carry it, and so each has one row to refuse.
        db.ExecSQL("INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\") VALUES (:l, 'Lang')", {{"l", hostile}});
        db.ExecSQL("INSERT INTO \"SDisciplines\" (\"LicNr\", \"Discipline\") VALUES (:l, 'LG')", {{"l", hostile}});
        db.Close();
    }
    ModalScript<TImportZQv2Form> dialog([&](TImportZQv2Form& form) {
        TypeText(FindControl<QLineEdit>(form, "deDatabaseDir"), QDir::toNativeSeparators(source));
        // A click toggles the box and the dialog keeps its choices between runs, so clicking
        // blindly could clear a tick left by an earlier one.
        if (!FindControl<QCheckBox>(form, "CBConvertNaw").isChecked()) Click(FindControl<QCheckBox>(form, "CBConvertNaw"));
        dialogs.QueueAnswer(ModalResult::OK);
        Click(FindControl<QPushButton>(form, "btnOK"));
    });
    frame.Execute("ImportVersion2");
    EXPECT_TRUE(dialog.Shown());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Importeren Zequor gegevens");
    // Refused rows are gathered into one message, each with its table, its row number in that
    // table and the full value, SDisciplines before SNaw.
    EXPECT_EQ(dialogs.Messages()[0].text, "2 rij(en) overgeslagen:\n"
                                          "SDisciplines rij 1: De licentie '" + hostile + "' is langer dan 8 tekens.\n"
                                          "SNaw rij 1: De licentie '" + hostile + "' is langer dan 8 tekens.");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM \"SNaw\"").toInt(), 0);
    // Refused rows do not make the import a failure: the match is reopened even though no shooter
    // was stored, unlike the run with a missing table.
    EXPECT_EQ(frame.events, QStringList{"reopen"});
}
