// The export windows of the visible shooters and clubs driven as a user
// would: the folder that follows the format, the field chooser with its
// buttons and its stored choice, the files written, and the refusals.
#include "admin/unitform_ScreenExport.h"

#include "admin/unit_AdminCommands.h"
#include "admin/unitform_Verenigingen.h"
#include "exchange/unit_ScreenExport.h"
#include "exchange/unitdm_ZQImport.h"
#include "platform/settings/IniFiles.h"
#include "tests/admin/AdminMatch.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using gui_test::Click;
using gui_test::FindControl;
using gui_test::ModalScript;
using gui_test::TypeText;

// A file that cannot be opened reads as empty bytes, so a missing export fails the comparison with
// the expected contents instead of stopping the test.
QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts with one club, two shooters of that club and an open QNAW2, the query whose
// visible rows the export window writes.
class ScreenExportWindows : public AdminMatchTest {
protected:
    void SetUp() override {
        AdminMatchTest::SetUp();
        AddClub("12", "De Roos", "Ede");
        AddShooter({"123", "LG", "Piet", "Jansen", "12"});
        AddShooter({"4711", "LG", "Klaas", "de Vries", "12"});
        // The query is closed before its SQL is replaced. Both joined tables have a LicNr, so the
        // result carries it twice, the second time as LicNr_1, which the field chooser has to cope
        // with. The order by makes the sequence of the exported lines predictable.
        dmBasis->QNAW2->Close();
        dmBasis->QNAW2->SetSQL(QStringList{"select * from SDisciplines d JOIN SNaw n ON (d.LicNr=n.LicNr)",
                                           "order by n.LicNr"});
        dmBasis->QNAW2->Open();
    }
    static QString Folder(QWidget& w) { return FindControl<QLineEdit>(w, "deExportDir").text(); }
    // The old selection goes first, then each row is added to the new one, so several rows can be
    // selected at once as with Ctrl and a click.
    static void SelectRows(QTableWidget& grid, const QList<int>& rows) {
        grid.clearSelection();
        for (int r : rows)
            grid.selectionModel()->select(grid.model()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Finds a field by its name in column 0, so the tests do not depend on where the query puts
    // it. A name that is absent is recorded as a failure and row 0 is returned, which lets the
    // script go on and close its windows.
    static int SourceRow(QTableWidget& grid, const QString& field) {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, 0)->text() == field) return r;
        ADD_FAILURE() << "no field " << field.toStdString();
        return 0;
    }
    // A cell without an item counts as an empty text; the empty last row of the destination grid
    // therefore shows up as "" in the lists compared below.
    static QStringList Column(QTableWidget& grid, int column) {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r) out << (grid.item(r, column) ? grid.item(r, column)->text() : "");
        return out;
    }
    QString matchDir() const { return match->GetMatchDir(); }
};

TEST_F(ScreenExportWindows, FolderFollowsTheFormatUntilTheUserTypesOne) {
    // The script has to be armed before ShowScreenExport, because that call does not return until
    // the window is closed.
    ModalScript<TScreenExportForm> window([this](TScreenExportForm& w) {
        EXPECT_EQ(w.windowTitle(), "Exporteren zichtbare gegevens");
        EXPECT_TRUE(FindControl<QRadioButton>(w, "rbEtiketNaw").isChecked());
        // The flag of DefaultScreenExportFolder is true for CSV and false for the other formats,
        // so the label and table formats share one folder.
        EXPECT_EQ(Folder(w), DefaultScreenExportFolder(matchDir(), false));
        Click(FindControl<QRadioButton>(w, "rbCSVExport"));
        EXPECT_EQ(Folder(w), DefaultScreenExportFolder(matchDir(), true));
        Click(FindControl<QRadioButton>(w, "rbZQv2x"));
        EXPECT_EQ(Folder(w), DefaultScreenExportFolder(matchDir(), false));
        TypeText(FindControl<QLineEdit>(w, "deExportDir"), "/eigen/map");
        Click(FindControl<QRadioButton>(w, "rbCSVExport"));
        // Once a folder has been typed, a change of format leaves it alone. Without the typing,
        // this click would have brought back the CSV folder, as it did above.
        EXPECT_EQ(Folder(w), "/eigen/map");
        Click(FindControl<QPushButton>(w, "btnClose"));
    });
    ShowScreenExport();
    // the format is kept: the next window opens on CSV with the CSV folder
    ModalScript<TScreenExportForm> again([this](TScreenExportForm& w) {
        EXPECT_TRUE(FindControl<QRadioButton>(w, "rbCSVExport").isChecked());
        EXPECT_EQ(Folder(w), DefaultScreenExportFolder(matchDir(), true));
        Click(FindControl<QPushButton>(w, "btnClose"));
    });
    ShowScreenExport();
}

// The script does not close the window itself. If saving left it open, ShowScreenExport would not
// come back by way of this script.
TEST_F(ScreenExportWindows, TableFormatWritesIntoTheChosenFolderAndCloses) {
    const QString out = dir.File("uit");
    ModalScript<TScreenExportForm> window([&](TScreenExportForm& w) {
        Click(FindControl<QRadioButton>(w, "rbZQv2x"));
        TypeText(FindControl<QLineEdit>(w, "deExportDir"), out);
        Click(FindControl<QPushButton>(w, "btnSave"));
    });
    ShowScreenExport();
    EXPECT_TRUE(window.Shown()) << "Opslaan closed the window (exec returned)";
    // The table is read back through the import module; two records are the two shooters of the
    // fixture's query.
    EXPECT_EQ(TdmZQImport(out).ReadTable("SDisciplines").RecordCount(), 2) << "a Paradox table in the folder";
}

TEST_F(ScreenExportWindows, TheMatchDataFolderIsRefusedAndTheWindowStays) {
    ModalScript<TScreenExportForm> window([&](TScreenExportForm& w) {
        Click(FindControl<QRadioButton>(w, "rbZQv1x"));
        TypeText(FindControl<QLineEdit>(w, "deExportDir"), dmBasis->DataDirectory());
        // The answer is queued before the click, since the message box appears while the click is
        // still being handled.
        dialogs.QueueAnswer(ModalResult::OK);
        Click(FindControl<QPushButton>(w, "btnSave"));
        EXPECT_TRUE(w.isVisible()) << "the user may choose another folder";
        EXPECT_EQ(Folder(w), dmBasis->DataDirectory());
        Click(FindControl<QPushButton>(w, "btnClose"));
    });
    ShowScreenExport();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    // Only the start is compared, because the reason that follows it in the message is not what
    // this test is about.
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("Exporteren zichtbare gegevens mislukt; er is niets geschreven."))
        << dialogs.Messages()[0].text.toStdString();
    // The refusal has to come before anything is written: no NAW2 table may have turned up in the
    // database of the match.
    EXPECT_FALSE(dmBasis->Database1->TableExists("NAW2"));
}

TEST_F(ScreenExportWindows, CsvAsksForTheFieldsAndKeepsTheChoice) {
    const QString out = dir.File("csv");
    ModalScript<TScreenExportForm> window([&](TScreenExportForm& w) {
        Click(FindControl<QRadioButton>(w, "rbCSVExport"));
        // The folder is typed with a slash at the end, while the file is looked for below under
        // the folder without it.
        TypeText(FindControl<QLineEdit>(w, "deExportDir"), out + "/");
        gui_test::WhenModal<TfrmChooseFields>([&](TfrmChooseFields& c) {
            EXPECT_EQ(c.windowTitle(), "Kies velden voor export");
            auto& source = FindControl<QTableWidget>(c, "sgSource");
            auto& dest = FindControl<QTableWidget>(c, "sgDestination");
            // Both licence fields carry the same title, so the field name in column 0 is what
            // tells them apart.
            EXPECT_EQ(source.item(SourceRow(source, "LicNr"), 1)->text(), "Licentie");
            EXPECT_EQ(source.item(SourceRow(source, "LicNr_1"), 1)->text(), "Licentie");
            EXPECT_EQ(dest.rowCount(), 1) << "one empty row to start with";
            EXPECT_EQ(FindControl<QLineEdit>(c, "edSeparator").text(), ";");
            EXPECT_FALSE(FindControl<QCheckBox>(c, "cbIncludeHeader").isChecked());
            // With nothing selected in the destination by the test, copied fields land before the
            // empty last row: first LicNr, then AchterNaam below it.
            SelectRows(source, {SourceRow(source, "LicNr")});
            Click(FindControl<QPushButton>(c, "btnCopy"));
            SelectRows(source, {SourceRow(source, "AchterNaam")});
            Click(FindControl<QPushButton>(c, "btnCopy"));
            EXPECT_EQ(Column(dest, 0), (QStringList{"LicNr", "AchterNaam", ""})) << "one after the other, in order";
            SelectRows(dest, {0});
            SelectRows(source, {SourceRow(source, "Naam"), SourceRow(source, "Adres")});
            Click(FindControl<QPushButton>(c, "btnCopy"));
            EXPECT_EQ(Column(dest, 0), (QStringList{"Naam", "Adres", "LicNr", "AchterNaam", ""}))
                << "inserted at the selected row, in the source's order";
            // Naam and Adres move down as a block past LicNr, from Naam, Adres, LicNr, AchterNaam
            // to LicNr, Naam, Adres, AchterNaam. Column 1 is compared here, so the titles must
            // move along with the names.
            SelectRows(dest, {0, 1});
            Click(FindControl<QPushButton>(c, "btnDown"));
            EXPECT_EQ(Column(dest, 1), (QStringList{"Licentie", "Voornaam", "Adres", "Achternaam", ""}));
            // Rows 1 and 2 are Naam and Adres, row 4 is the empty one. Deleting it as well still
            // leaves an empty row at the end, so there is always a place to add to.
            SelectRows(dest, {1, 2, 4});
            Click(FindControl<QPushButton>(c, "btnDelete"));
            EXPECT_EQ(Column(dest, 0), (QStringList{"LicNr", "AchterNaam", ""}));
            // the separator is required
            TypeText(FindControl<QLineEdit>(c, "edSeparator"), "   ");
            dialogs.QueueAnswer(ModalResult::OK);
            Click(FindControl<QPushButton>(c, "btnOK"));
            EXPECT_TRUE(c.isVisible());
            // The spaces round the comma are dropped: the file and the stored choice below both
            // have a bare comma.
            TypeText(FindControl<QLineEdit>(c, "edSeparator"), " , ");
            Click(FindControl<QCheckBox>(c, "cbIncludeHeader"));
            Click(FindControl<QPushButton>(c, "btnOK"));
        });
        Click(FindControl<QPushButton>(w, "btnSave"));
    });
    ShowScreenExport();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Scheidingsteken is verplicht!");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    // The header line has the titles and not the field names, lines end in CR LF, and the licence
    // numbers come without padding.
    EXPECT_EQ(ReadBytes(out + "/schermexport.csv"), QByteArray("Licentie,Achternaam\r\n123,Jansen\r\n4711,de Vries\r\n"));
    // The choice is stored in a section named after the query, so the shooters and the clubs each
    // keep their own.
    EXPECT_EQ(TIniFile(ExportFieldsIniFile()).ReadSectionValues("QNAW2"),
              (QStringList{"IncludingHeaders=1", "Separator=,", "FieldCount=2", "Field0=LicNr", "Field1=AchterNaam"}));

    // the next chooser starts with the kept choice; Annuleren writes nothing
    QFile::remove(out + "/schermexport.csv");
    // The first export was removed just before, so a file found after this run could only come
    // from the cancelled one.
    ModalScript<TScreenExportForm> second([&](TScreenExportForm& w) {
        gui_test::WhenModal<TfrmChooseFields>([&](TfrmChooseFields& c) {
            EXPECT_EQ(Column(FindControl<QTableWidget>(c, "sgDestination"), 0),
                      (QStringList{"LicNr", "AchterNaam", ""}));
            EXPECT_EQ(FindControl<QLineEdit>(c, "edSeparator").text(), ",");
            EXPECT_TRUE(FindControl<QCheckBox>(c, "cbIncludeHeader").isChecked());
            Click(FindControl<QPushButton>(c, "btnCancel"));
        });
        Click(FindControl<QPushButton>(w, "btnSave"));
        EXPECT_TRUE(w.isVisible());
        Click(FindControl<QPushButton>(w, "btnClose"));
    });
    ShowScreenExport();
    EXPECT_FALSE(QFileInfo::exists(out + "/schermexport.csv"));
}

TEST_F(ScreenExportWindows, TheClubListExportsItsVisibleClubs) {
    // Stores a choice for QVER2 beforehand, so the chooser opens filled in and its OK can be
    // clicked at once.
    TExportFieldChoice{false, ",", {"VerCode", "VerNaam"}}.Save(ExportFieldsIniFile(), "QVER2");
    const QString csvFolder = DefaultScreenExportFolder(matchDir(), true);
    // Three windows are nested here: the list opens the export window, which opens the chooser.
    // Each script is armed before the action that opens its window, and the list is accepted last
    // so that ShowClubList returns.
    ModalScript<TVerMainForm> list([&](TVerMainForm& l) {
        gui_test::WhenModal<TfrmVerenigingenScreenExport>([&](TfrmVerenigingenScreenExport& w) {
            EXPECT_EQ(w.windowTitle(), "Exporteren van zichtbare gegevens verenigingen");
            EXPECT_EQ(Folder(w), csvFolder);
            // The club export does not offer the label format of the shooters and starts on CSV.
            EXPECT_FALSE(FindControl<QRadioButton>(w, "rbEtiketNaw").isVisible());
            EXPECT_TRUE(FindControl<QRadioButton>(w, "rbCSVExport").isChecked());
            gui_test::WhenModal<TfrmChooseFields>(
                [](TfrmChooseFields& c) { Click(FindControl<QPushButton>(c, "btnOK")); });
            Click(FindControl<QPushButton>(w, "btnSave"));
        });
        gui_test::TriggerAction(l, "miExportScreen");
        l.accept();
    });
    ShowClubList();
    // The default folder may hold native separators, so it is converted before the file name is
    // added. No header line is expected because the stored choice has it off, and the default club
    // with code 0 is exported like the others.
    EXPECT_EQ(ReadBytes(QDir::fromNativeSeparators(csvFolder) + "/verenigingen schermexport.csv"),
              QByteArray("0,onbekende vereniging\r\n12,De Roos\r\n"));
}

TEST_F(ScreenExportWindows, TheMainWindowCommandOpensTheWindow) {
    TTestCommandFrame frame;
    RegisterAdminCommands(frame.Commands(), frame);
    EXPECT_EQ(frame.Captions("MainMenu1/mnuExport"), QStringList{"Zichtbare gegevens..."});
    ModalScript<TScreenExportForm> window(
        [](TScreenExportForm& w) { Click(FindControl<QPushButton>(w, "btnClose")); });
    frame.Execute("ExportVisible");
    EXPECT_TRUE(window.Shown());
    // The command saves the grid's position before the window opens and restores it afterwards,
    // once each.
    EXPECT_EQ(frame.events, (QStringList{"save", "restore"})) << "the grid keeps its row";
}

} // namespace
