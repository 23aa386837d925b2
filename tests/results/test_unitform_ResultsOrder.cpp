// The results-order editor driven as a user would, on a real match file:
// the order buttons of the three order pages, the pages of the results show,
// the menu "Bestand", and what OK, Cancel and saving leave behind.
#include "results/unitform_ResultsOrder.h"
#include "results/unitform_ScreenFont.h"
#include "core/ranking/unit_ResultsScreenRules.h"
#include "gui/widgets/unit_FormParts.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/settings/Registry.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using gui_test::FindControl;
using gui_test::ModalScript;

// Each test starts from a saved match and from results with a small order: the kind Korps and the
// discipline LG with class K. Edit opens the editor on those results, and the static helpers work
// its controls by mouse and button.
class ResultsOrderTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        // The match the results come from: "LG" with classes, "KKG", and
        // "PI" that has no class but the unknown one.
        TWedstrijd file;
        // Whatever disciplines a new match brings along are cleared first, so the source lists
        // hold just the three added below, in this order.
        file.Klassen().Clear();
        TKlassenList* lg = file.Klassen().Add();
        lg->SetCode("LG");
        lg->SetNaam("Luchtgeweer");
        // The source list of the class page is expected to show these classes as A, T, K and V, in
        // that order. A change to the helper changes what the order tests must expect.
        AddClasses(lg);
        TKlassenList* kkg = file.Klassen().Add();
        kkg->SetCode("KKG");
        kkg->SetNaam("Kleinkalibergeweer");
        kkg->AddKlasse("J", "Jeugd", 20, 0, 0);
        TKlassenList* pi = file.Klassen().Add();
        pi->SetCode("PI");
        pi->SetNaam("Pistool");
        QDir().mkpath(dir.File("uitslag/Config"));
        matchFile = dir.File("uitslag/Config/default.zqc");
        ASSERT_TRUE(file.SaveToFile(matchFile));
        results.SetStoredWedstrijdFileName(matchFile);
        results.Volgorde().AddVorm("Korps");
        results.Volgorde().AddDiscipline("LG");
        // Index 0 is LG, the first discipline added to this order. K is a class that the match has
        // as well, so the editor can show its name.
        results.Volgorde().AddKlasse(0, "K");
    }

    // Runs the editor on `results` with `act`; the result of the call.
    bool Edit(std::function<void(TfrmResultsOrder&)> act, TQXOutputDevice device = todScreen) {
        // The script is set up before the editor is opened, because ShowResultsOrder returns only
        // after the window is closed. It gives true after OK and false after Cancel, so a test
        // must close the form within act.
        ModalScript<TfrmResultsOrder> script(std::move(act));
        const bool ok = ShowResultsOrder(results, device);
        // The checks of a test sit inside act. If the editor did not appear they would not run,
        // and without this line the test would pass unseen.
        EXPECT_TRUE(script.Shown());
        return ok;
    }

    // Clicks the tab of the page; `refused`: the page shown must stay.
    static void ShowPage(TfrmResultsOrder& form, const QString& caption, bool refused = false) {
        // The caption is noted before the click, as a refused change can be recognised only by the
        // old page still being in front.
        const QString before = form.PageControl1->tabText(form.PageControl1->currentIndex());
        QTabBar* bar = form.PageControl1->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                // The ASSERT and FAIL macros return without a value, so this helper has to be
                // void. They end the helper and not the test that called it; the test is still
                // marked as failed.
                ASSERT_EQ(form.PageControl1->tabText(form.PageControl1->currentIndex()), refused ? before : caption);
                return;
            }
        FAIL() << "no page " << caption.toStdString();
    }
    // Selects rows top..bottom of a list: a click and a shift-click.
    static void SelectRows(QTableWidget& grid, int top, int bottom) {
        // visualRect gives the cell's place in viewport coordinates, so the click is sent to the
        // viewport and not to the table around it.
        auto click = [&](int row, Qt::KeyboardModifiers keys) {
            const QRect cell = grid.visualRect(grid.model()->index(row, 0));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, cell.center());
        };
        // The plain click drops the old selection and sets the anchor; the shift-click extends it
        // from there. SelectRows(grid, 0, 2) thus selects the rows 0, 1 and 2.
        click(top, Qt::NoModifier);
        if (bottom != top) click(bottom, Qt::ShiftModifier);
    }
    static QStringList Column(const QTableWidget& grid, int column = 0) {
        QStringList texts;
        // A cell without an item counts as an empty text, so the list has as many entries as the
        // grid has rows. A result of one empty string means one blank row, not an empty grid.
        for (int r = 0; r < grid.rowCount(); ++r) texts << (grid.item(r, column) ? grid.item(r, column)->text() : "");
        return texts;
    }
    // Looks for the common base class of the buttons, so push buttons and tool buttons can both be
    // pressed by name.
    static void Press(TfrmResultsOrder& form, const QString& name) {
        gui_test::Click(FindControl<QAbstractButton>(form, name));
    }

    QString matchFile;
    TUitslagen results;
};

TEST_F(ResultsOrderTest, TheScreenPagesShowOnlyForTheScreen) {
    for (TQXOutputDevice device : {todScreen, todPrinter, todFiles}) {
        Edit([device](TfrmResultsOrder& form) {
            QStringList visible;
            // count() includes the hidden tabs, so the visible ones have to be picked out before
            // they can be compared.
            for (int i = 0; i < form.PageControl1->count(); ++i)
                if (form.PageControl1->isTabVisible(i)) visible << form.PageControl1->tabText(i);
            QStringList expected{"Wedstrijd", "Vormen", "Discipline", "Klassen"};
            if (device == todScreen) expected << "Beeldscherm 1" << "Beeldscherm 2";
            EXPECT_EQ(visible, expected);
            EXPECT_EQ(form.PageControl1->currentWidget(), form.tsWedstrijd);
            EXPECT_EQ(form.windowTitle(), "Uitslagen");
            EXPECT_LE(form.width(), 640);
            EXPECT_LE(form.height(), 470);
            form.reject();
        }, device);
    }
}

// The three order pages share their buttons; each is driven through the
// same steps and must end with the same order.
TEST_F(ResultsOrderTest, AssignRemoveUpAndDownOnEveryOrderPage) {
    struct Page {
        const char* caption;
        // The part of the control names that differs between the pages. "Vorm" gives sgVormBron,
        // sgVormDoel and btnVormToevoegen, so one set of steps can drive three pages.
        const char* stem;
        QStringList source;     // first column, top to bottom
        QStringList start;      // the order when the page opens
    };
    // The source list of Vormen is left empty here because its texts come from
    // GetDisciplineVormNames. The loop fills it in on its own copy of the entry.
    const Page pages[] = {
        {"Vormen", "Vorm", {}, {"Korps"}},
        {"Discipline", "Discipline", {"LG", "KKG", "PI"}, {"LG"}},
        {"Klassen", "Klasse", {"A", "T", "K", "V"}, {"K"}},
    };
    QStringList kinds;  // the five in value order
    GetDisciplineVormNames(kinds);
    // The steps below need at least three source rows, and the order starts with "Korps". Both are
    // checked first, so a change in the kinds fails here and not in the middle of the steps.
    ASSERT_EQ(kinds.size(), 5);
    ASSERT_EQ(kinds[1], "Korps");

    for (Page p : pages) {
        if (p.source.isEmpty()) p.source = kinds;
        // OK at the end of each round writes the edited order back into results. It is built anew
        // so that each page starts with one destination row.
        results.Volgorde().Clear();
        results.Volgorde().AddVorm("Korps");
        results.Volgorde().AddKlasse(results.Volgorde().AddDiscipline("LG"), "K");
        SCOPED_TRACE(p.caption);
        const bool ok = Edit([&](TfrmResultsOrder& form) {
            ShowPage(form, p.caption);
            auto& source = FindControl<QTableWidget>(form, QString("sg%1Bron").arg(p.stem));
            auto& destination = FindControl<QTableWidget>(form, QString("sg%1Doel").arg(p.stem));
            ASSERT_EQ(Column(source), p.source);
            ASSERT_EQ(Column(destination), p.start);
            // The old row also occurs among the three source rows: Korps is s1 of the kinds, LG is
            // s0 of the disciplines and K is s2 of the classes. The first add therefore already
            // makes a duplicate.
            const QString s0 = p.source[0], s1 = p.source[1], s2 = p.source[2], old = p.start[0];
            // three source rows above the only destination row, in their order
            SelectRows(source, 0, 2);
            // The selected destination row marks the place: new rows go in above it. With row 0
            // selected, the three land in front of the old one.
            SelectRows(destination, 0, 0);
            Press(form, QString("btn%1Toevoegen").arg(p.stem));
            EXPECT_EQ(Column(destination), (QStringList{s0, s1, s2, old}));
            // the same again lands twice: no duplicate check
            SelectRows(source, 1, 1);
            SelectRows(destination, 3, 3);
            Press(form, QString("btn%1Toevoegen").arg(p.stem));
            EXPECT_EQ(Column(destination), (QStringList{s0, s1, s2, s1, old}));
            // up at the first row does nothing; the selection moves with its rows
            SelectRows(destination, 0, 1);
            Press(form, QString("btn%1Op").arg(p.stem));
            EXPECT_EQ(Column(destination), (QStringList{s0, s1, s2, s1, old}));
            // The selected rows s2 and s1 move up together. The first press gives s0, s2, s1, s1,
            // old; the second gives s2, s1, s0, s1, old. The second press works without a new
            // selection, so the selection must have moved along.
            SelectRows(destination, 2, 3);
            Press(form, QString("btn%1Op").arg(p.stem));
            Press(form, QString("btn%1Op").arg(p.stem));
            EXPECT_EQ(Column(destination), (QStringList{s2, s1, s0, s1, old}));
            SelectRows(destination, 3, 4);
            Press(form, QString("btn%1Neer").arg(p.stem));  // at the last row: nothing
            EXPECT_EQ(Column(destination), (QStringList{s2, s1, s0, s1, old}));
            // Moving row 0 down swaps s2 with the s1 below it and leaves the other three rows
            // where they were.
            SelectRows(destination, 0, 0);
            Press(form, QString("btn%1Neer").arg(p.stem));
            EXPECT_EQ(Column(destination), (QStringList{s1, s2, s0, s1, old}));
            // Rows 2 and 3 now hold s0 and the second s1. Removing them by position leaves the
            // first s1 in place, though it has the same text.
            SelectRows(destination, 2, 3);
            Press(form, QString("btn%1Verwijderen").arg(p.stem));
            EXPECT_EQ(Column(destination), (QStringList{s1, s2, old}));
            Press(form, "btnOK");
        });
        ASSERT_TRUE(ok);
        const TVolgordeList& order = results.Volgorde();
        // Comparing with a QString compares the texts. Two plain char pointers would be compared
        // by address.
        const QStringList now = p.stem == QString("Vorm")         ? order.Vormen()
                                : p.stem == QString("Discipline") ? order.Disciplines()
                                                                  : *order.GetKlassenList("LG");
        // For the disciplines this is KKG, PI, LG, and for the classes T, K, K: the duplicate
        // survives OK as well.
        EXPECT_EQ(now, (QStringList{p.source[1], p.source[2], p.start[0]}));
    }
}

TEST_F(ResultsOrderTest, TheClassPageShowsNamesAndNoUnknownClass) {
    // PI is added before KKG, the other way round from the match. The lists can thus be seen to
    // follow the order being edited and not the match.
    results.Volgorde().AddDiscipline("PI");
    results.Volgorde().AddDiscipline("KKG");
    Edit([](TfrmResultsOrder& form) {
        ShowPage(form, "Discipline");
        EXPECT_EQ(Column(*form.sgDisciplineDoel, 1), (QStringList{"Luchtgeweer", "Pistool", "Kleinkalibergeweer"}));
        ShowPage(form, "Klassen");
        QStringList choices;
        for (int i = 0; i < form.cbDiscipline->count(); ++i) choices << form.cbDiscipline->itemText(i);
        EXPECT_EQ(choices, (QStringList{"Luchtgeweer", "Pistool", "Kleinkalibergeweer"}));
        EXPECT_EQ(Column(*form.sgKlasseDoel, 1), QStringList{"K"});
        // The class page opens on the first discipline of the order, with the keyboard focus
        // already in the destination list.
        EXPECT_TRUE(form.sgKlasseDoel->hasFocus());
        gui_test::Choose(*form.cbDiscipline, "Pistool");
        // The match has no named class for PI, and the grid shows one blank row for it.
        EXPECT_EQ(Column(*form.sgKlasseBron), QStringList{""}) << "only the unknown class";
        gui_test::Choose(*form.cbDiscipline, "Kleinkalibergeweer");
        EXPECT_EQ(Column(*form.sgKlasseBron), QStringList{"J"});
        EXPECT_EQ(Column(*form.sgKlasseBron, 1), QStringList{"Jeugd"});
        // KKG has no classes in the order yet, so this adds to an empty destination list, with no
        // row there to insert above.
        SelectRows(*form.sgKlasseBron, 0, 0);
        Press(form, "btnKlasseToevoegen");
        form.accept();
    });
    EXPECT_EQ(*results.Volgorde().GetKlassenList("KKG"), QStringList{"J"});
    // Changing the discipline in the box swaps the class lists. The classes of LG must come
    // through that unchanged.
    EXPECT_EQ(*results.Volgorde().GetKlassenList("LG"), QStringList{"K"});
}

TEST_F(ResultsOrderTest, CancelLeavesTheConfigurationAloneWhileTheSavedFileKeepsTheEdits) {
    const QString file = dir.File("uitslag/Config/default.zqr");
    results.SetFileName(file);
    ASSERT_TRUE(results.SaveToFile(QString()));
    EXPECT_FALSE(Edit([](TfrmResultsOrder& form) {
        ShowPage(form, "Vormen");
        // No destination row is picked here, and the new kind is still expected above "Korps", as
        // the saved file shows.
        SelectRows(*form.sgVormBron, 0, 0);
        Press(form, "btnVormToevoegen");
        // Saving writes the edited order to the file while the window is open. Cancel afterwards
        // keeps it out of results but does not undo the file, so the two differ at the end.
        gui_test::TriggerAction(form, "Opslaan1");
        Press(form, "btnCancel");
    }));
    EXPECT_EQ(results.Volgorde().Vormen(), QStringList{"Korps"});
    TUitslagen saved;
    ASSERT_TRUE(saved.LoadFromFile(file));
    EXPECT_EQ(saved.Volgorde().Vormen(), (QStringList{"Persoonlijk", "Korps"}));
}

TEST_F(ResultsOrderTest, OkAndSaveAsWriteAFileThatLoadsBackTheSame) {
    dialogs.QueueFileName(dir.File("uitslag/Config/finale"));  // the extension is added
    EXPECT_TRUE(Edit([&](TfrmResultsOrder& form) {
        ShowPage(form, "Discipline");
        // Rows 1 and 2 are KKG and PI. Placed above LG they give KKG, PI, LG, the order checked
        // after the editor has closed.
        SelectRows(*form.sgDisciplineBron, 1, 2);
        SelectRows(*form.sgDisciplineDoel, 0, 0);
        Press(form, "btnDisciplineToevoegen");
        ShowPage(form, "Beeldscherm 1");
        gui_test::TypeText(*form.eDelayShooters, "275");
        gui_test::Click(*form.cbShadow[0]);
        ShowPage(form, "Beeldscherm 2");
        // The value of the scroll bar is the index of the slide in Reclame, so the mode, position
        // and delay set below are read back from Reclame()[4]. Likewise the number of a radio
        // button is the value that is stored.
        form.sbSlide->setValue(4);
        gui_test::Click(*form.rbMode[1]);
        gui_test::Click(*form.rbPosition[3]);
        gui_test::TypeText(*form.eSlideDelay, "4500");
        gui_test::TriggerAction(form, "OpslaanAls1");
        // The status line shows the path with the separators of the platform, while
        // results.FileName() below keeps Qt's forward slashes. On Windows the two texts differ.
        EXPECT_EQ(form.StatusPanel0->text(), QDir::toNativeSeparators(dir.File("uitslag/Config/finale.zqr")));
        Press(form, "btnOK");
    }));
    const QString file = dir.File("uitslag/Config/finale.zqr");
    EXPECT_EQ(results.FileName(), file);
    EXPECT_EQ(results.Volgorde().Disciplines(), (QStringList{"KKG", "PI", "LG"}));
    EXPECT_EQ(results.Layout().DelayShooters(), 275);
    EXPECT_TRUE(results.Layout().ShadowUpperLeft());
    EXPECT_EQ(results.Reclame()[4].Mode(), 1);
    EXPECT_EQ(results.Reclame()[4].Position(), 3);
    EXPECT_EQ(results.Reclame()[4].Delay(), 4500);
    EXPECT_EQ(results.OutputDevice(), todScreen);
    // Loading into a new object shows what is really in the file. Comparing results with itself
    // would prove nothing about the saving.
    TUitslagen loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file));
    EXPECT_EQ(loaded.Volgorde(), results.Volgorde());
    EXPECT_EQ(loaded.Layout(), results.Layout());
    EXPECT_EQ(loaded.Reclame(), results.Reclame());
    EXPECT_EQ(loaded.StoredWedstrijdFileName(), results.StoredWedstrijdFileName());
}

// OK stores the order in the file it came from, else in the match's
// default.zqr; a file that cannot be written is named and the window stays.
TEST_F(ResultsOrderTest, OkStoresTheOrderInItsFileOrTheMatchsDefault) {
    const QString beside = dir.File("uitslag/Config/default.zqr");
    // The file must not be there yet; otherwise the load further down could find an old one and OK
    // would seem to have written it.
    ASSERT_FALSE(QFileInfo::exists(beside));
    // Row 0 of the source list is "Persoonlijk", so this step turns the order Korps into
    // Persoonlijk, Korps.
    auto addTeams = [](TfrmResultsOrder& form) {
        ShowPage(form, "Vormen");
        SelectRows(*form.sgVormBron, 0, 0);
        Press(form, "btnVormToevoegen");
    };
    EXPECT_TRUE(Edit([&](TfrmResultsOrder& form) {
        addTeams(form);
        Press(form, "btnOK");
    }, todPrinter));
    // results had no file name before the editor opened. OK chose the file beside the match and
    // also kept its name in results.
    EXPECT_EQ(results.FileName(), beside);
    TUitslagen saved;
    ASSERT_TRUE(saved.LoadFromFile(beside));
    EXPECT_EQ(saved.Volgorde().Vormen(), (QStringList{"Persoonlijk", "Korps"}));

    // its own file, read-only: the message names it, and OK again after the
    // file is writable stores what was typed
    const QString own = dir.File("uitslag/Config/eigen.zqr");
    // Saving under this name also makes it the file that results belongs to, so the next OK writes
    // here and no longer to default.zqr.
    ASSERT_TRUE(results.SaveToFile(own));
    // With only read permission left, the write done by OK has to fail.
    QFile::setPermissions(own, QFileDevice::ReadOwner);
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_TRUE(Edit([&](TfrmResultsOrder& form) {
        ShowPage(form, "Vormen");
        SelectRows(*form.sgVormDoel, 0, 0);
        Press(form, "btnVormVerwijderen");
        Press(form, "btnOK");
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].caption, "Fout !");
        EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(
            "De uitslagen instellingen kunnen niet worden opgeslagen in [" + QDir::toNativeSeparators(own) + "] !"))
            << dialogs.Messages()[0].text.toStdString();
        EXPECT_TRUE(form.isVisible());
        // The failed save did not bring back the removed row: the edit is still in the window and
        // can be stored by a second OK.
        EXPECT_EQ(Column(*form.sgVormDoel), QStringList{"Korps"});
        // The file is made writable while the same window is still open, so the next OK repeats
        // the save with the edits already made.
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Press(form, "btnOK");
    }));
    EXPECT_EQ(results.Volgorde().Vormen(), QStringList{"Korps"});
    ASSERT_TRUE(saved.LoadFromFile(own));
    EXPECT_EQ(saved.Volgorde().Vormen(), QStringList{"Korps"});
    ASSERT_TRUE(saved.LoadFromFile(beside));
    EXPECT_EQ(saved.Volgorde().Vormen(), (QStringList{"Persoonlijk", "Korps"})) << "the other file stays";
}

TEST_F(ResultsOrderTest, LoadingAndTheDefaultResultsFile) {
    TUitslagen other;
    other.SetStoredWedstrijdFileName(matchFile);
    other.Volgorde().AddVorm("Kampioenschap");
    other.Volgorde().AddDiscipline("KKG");
    const QString otherFile = dir.File("uitslag/Config/ander.zqr");
    ASSERT_TRUE(other.SaveToFile(otherFile));
    TRegIniFile registry(ResultsRegistryKey);

    dialogs.QueueFileName(otherFile);
    // Two names are queued because two commands below ask for a file: Laden1 first, then
    // StandaardLaden1.
    dialogs.QueueFileName(otherFile);
    EXPECT_FALSE(Edit([&](TfrmResultsOrder& form) {
        ShowPage(form, "Vormen");
        gui_test::TriggerAction(form, "Laden1");
        // Loading jumps back to the first page, although "Vormen" was in front when the command
        // was given.
        EXPECT_EQ(form.PageControl1->currentWidget(), form.tsWedstrijd);
        EXPECT_EQ(form.StatusPanel0->text(), QDir::toNativeSeparators(otherFile));
        EXPECT_EQ(Column(*form.sgVormDoel), QStringList{"Kampioenschap"});
        EXPECT_EQ(Column(*form.sgDisciplineDoel), QStringList{"KKG"});
        // The last argument comes back when the value does not exist. "-" thus means that nothing
        // was written, while the "" after StandaardOngedaan1 means that the value is there but
        // empty.
        EXPECT_EQ(registry.ReadString("Default", "ResultsFile", "-"), "-") << "Laden sets no default";
        gui_test::TriggerAction(form, "StandaardLaden1");
        EXPECT_EQ(registry.ReadString("Default", "ResultsFile", "-"), otherFile);
        gui_test::TriggerAction(form, "StandaardOngedaan1");
        EXPECT_EQ(registry.ReadString("Default", "ResultsFile", "-"), "");
        // Closes the window without OK, so Edit gives false and the loaded order does not reach
        // results, which still has "Korps" at the end.
        gui_test::TriggerAction(form, "Afsluiten1");
    }));
    ASSERT_EQ(dialogs.FileRequests().size(), 2);
    // "Laden" starts beside the current file or at the program's match;
    // "Standaard Laden" in the folder of the editor's match file
    EXPECT_EQ(dialogs.FileRequests()[0].filter, "Zequor Results File (*.zqr)");
    // The start place of the first request includes a file name, so only that part is compared.
    // The second request starts with a bare folder.
    EXPECT_EQ(QFileInfo(dialogs.FileRequests()[0].dir).fileName(), "default.zqr");
    EXPECT_EQ(dialogs.FileRequests()[1].dir, dir.File("uitslag/Config"));
    EXPECT_EQ(results.Volgorde().Vormen(), QStringList{"Korps"});
}

TEST_F(ResultsOrderTest, AQuotedMatchFileIsStoredBareAndFillsTheListsOnLeavingThePage) {
    results.SetStoredWedstrijdFileName("");
    EXPECT_TRUE(Edit([&](TfrmResultsOrder& form) {
        EXPECT_EQ(Column(*form.sgVormBron), QStringList{""}) << "no match: no sources";
        gui_test::TypeText(*form.deMatchFileName, "\"" + matchFile + "\"");
        // The typed name is taken up when the page is left, so changing the tab is what reads the
        // match and fills the source lists.
        ShowPage(form, "Vormen");
        EXPECT_EQ(form.sgVormBron->rowCount(), 5);
        EXPECT_EQ(Column(*form.sgDisciplineBron), (QStringList{"LG", "KKG", "PI"}));
        Press(form, "btnOK");
    }));
    // The quotes served only for the typing. Kept in the stored name, they would make it a path
    // that cannot be opened.
    EXPECT_EQ(results.StoredWedstrijdFileName(), matchFile);
}

TEST_F(ResultsOrderTest, ThePrivateMatchLeavesTheProgramAsItWas) {
    // Sets known values for the decimal sign and the date format, so that a change made while the
    // editor reads its match shows up in the checks below.
    rtl::Formats().DecimalSeparator = QLatin1Char('.');
    rtl::Formats().ShortDateFormat = "yyyy/mm/dd";
    {
        TRegIniFile reader(QString("SOFTWARE\\Quenvix\\") + TargetReaderProgramName);
        reader.WriteInteger("TargetReader", "Comport", 3);
    }
    // The registry holds port 3 and the program's match port 7. As the two differ, a value carried
    // over from one to the other is noticed.
    match->TargetReader().SetComport(7);
    // Writes each value as one line of key, section, name and content. Comparing the lists before
    // and after thus finds values that were added, removed or changed.
    auto readerValues = [] {
        QStringList values;
        for (const QString key : {"SOFTWARE\\Quenvix\\TargetReader", "SOFTWARE\\Quenvix\\TargetReader\\Zequor"})
            for (const QString section : {"", "Default"})
                for (const QString& name : TRegIniFile(key).ReadSection(section))
                    values << key + "/" + section + "/" + name + "=" + TRegIniFile(key).ReadString(section, name, "?");
        return values;
    };
    const QStringList before = readerValues();
    // With nothing in the registry the comparison at the end would be between two empty lists and
    // would pass whatever the editor did.
    ASSERT_FALSE(before.isEmpty());
    Edit([](TfrmResultsOrder& form) {
        EXPECT_EQ(form.Match().Klassen().IndexOfCode("KKG"), 2) << "the match was read";
        form.RefreshAll();
        form.reject();
    });
    EXPECT_EQ(rtl::Formats().DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(rtl::Formats().ShortDateFormat, "yyyy/mm/dd");
    EXPECT_EQ(match->TargetReader().Comport(), 7);
    // The editor works on a match of its own, reached through form.Match(). The current match of
    // the program must still be the same object after the window has closed.
    EXPECT_EQ(TWedstrijd::Current(), match);
    EXPECT_EQ(readerValues(), before);
}

TEST_F(ResultsOrderTest, ADelayThatIsNoNumberIsRefusedWithAMessage) {
    results.Reclame()[0].SetDelay(6000);
    // Four refusals are expected, each with its own box: OK, the change to "Vormen", the change of
    // slide and the change to "Beeldscherm 1". The message counts below follow these steps: 1, 3,
    // 4.
    for (int box = 0; box < 4; ++box) dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_TRUE(Edit([&](TfrmResultsOrder& form) {
        ShowPage(form, "Beeldscherm 2");
        form.eSlideDelay->setText("12ab");  // pasted: the digit filter sees no keys
        Press(form, "btnOK");
        ASSERT_TRUE(form.isVisible()) << "OK refused";
        EXPECT_EQ(dialogs.Texts(), QStringList{InvalidDelayMessage("12ab")});
        ShowPage(form, "Vormen", true);
        EXPECT_EQ(form.eSlideDelay->text(), "12ab");
        // Another slide would bring its own delay into the field, so the change is refused and the
        // scroll bar goes back to 0, with the wrong text still there to correct.
        form.sbSlide->setValue(1);
        EXPECT_EQ(form.sbSlide->value(), 0) << "the slide stays";
        EXPECT_EQ(dialogs.MessageCount(), 3);
        // a save stores the screen pages first: refused as well, on its page
        results.SetFileName(dir.File("uitslag/Config/delay.zqr"));
        ShowPage(form, "Beeldscherm 1", true);
        EXPECT_EQ(dialogs.MessageCount(), 4);
        // An empty field is accepted and counts as 0, so the page can be left now and no fifth box
        // appears.
        gui_test::TypeText(*form.eSlideDelay, "");
        ShowPage(form, "Beeldscherm 1");
        EXPECT_EQ(form.eSlideDelay->text(), "0") << "an empty delay is 0";
        gui_test::TypeText(*form.eMaxShooters, "5");
        // Typing in the next field takes the focus away from the previous one, and leaving it is
        // when the 5 is replaced by 20. No message is shown for that.
        gui_test::TypeText(*form.eDelayShooters, "");
        EXPECT_EQ(form.eMaxShooters->text(), "20") << "outside 10..30";
        Press(form, "btnOK");
    }));
    EXPECT_EQ(dialogs.MessageCount(), 4);
    // The slide started with 6000, so this 0 comes from the emptied field and not from an
    // untouched value.
    EXPECT_EQ(results.Reclame()[0].Delay(), 0);
    EXPECT_EQ(results.Layout().MaxShooters(), 20);
    EXPECT_EQ(results.Layout().DelayShooters(), 0);
}

TEST_F(ResultsOrderTest, SavingRefusesADelayThatIsNoNumberOnItsPage) {
    const QString file = dir.File("uitslag/Config/delay.zqr");
    results.SetFileName(file);
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(Edit([&](TfrmResultsOrder& form) {
        ShowPage(form, "Beeldscherm 1");
        form.eDelayShooters->setText("1x");
        ShowPage(form, "Discipline", true);
        ASSERT_EQ(dialogs.MessageCount(), 1);
        // The text was refused once already. A different wrong text makes sure that saving looks
        // at the field again and does not rely on the earlier check.
        form.eDelayShooters->setText("1y");  // typed over after the box
        dialogs.QueueAnswer(ModalResult::OK);
        gui_test::TriggerAction(form, "Opslaan1");
        EXPECT_EQ(dialogs.MessageCount(), 2);
        EXPECT_EQ(form.PageControl1->currentWidget(), form.tsBeeldscherm1);
        // Cancel must work with a wrong number still in the field; otherwise the user could not
        // get out of the window.
        Press(form, "btnCancel");
    }));
    EXPECT_FALSE(QFileInfo::exists(file)) << "nothing saved";
}

TEST_F(ResultsOrderTest, FontsColoursPicturesAndSlidesOfTheShow) {
    const QString picture = dir.File("program/logo.bmp");
    QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP");
    // Queued colours are handed out in order, so they must stand in the order of the steps below:
    // first the font dialog, then the background of the slide.
    dialogs.QueueColor(QColor(Qt::red));     // the winners' font
    dialogs.QueueColor(QColor(255, 255, 0)); // slide 2
    dialogs.QueueFileName(picture);
    results.Reclame()[0].SetColor(clNavy);
    results.Layout().ShadowPHFont().SetColor(clWhite);
    EXPECT_TRUE(Edit([&](TfrmResultsOrder& form) {
        form.activateWindow();
        // The checks on the keyboard focus need an active window, so the test waits until the
        // platform reports it as active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ShowPage(form, "Beeldscherm 1");
        // Keeps a copy of the example as drawn before the click, to compare with the one drawn
        // after the shadow box has changed. Box 7 is the lower right shadow, as the check after OK
        // shows.
        const QImage before = form.imgFontExample->pixmap().toImage();
        gui_test::Click(*form.cbShadow[7]);
        EXPECT_NE(form.imgFontExample->pixmap().toImage(), before) << "the example is drawn again";
        // Registered before the double click, since that opens the font dialog and does not return
        // until its OK is pressed.
        gui_test::WhenModal<TfrmScreenFont>([](TfrmScreenFont& font) {
            EXPECT_EQ(font.lblSize->text(), "16");
            gui_test::Click(*font.cbBold);
            gui_test::Click(*font.btnColor);
            gui_test::Click(*font.btnOK);
        });
        QTest::mouseDClick(form.lblPriceHolderFont, Qt::LeftButton);
        // the offscreen platform does not hand the activation back after a dialog
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        ShowPage(form, "Beeldscherm 2");
        EXPECT_EQ(form.lblSlideTitle->text(), "Achtergrond Uitslagen :");
        // A point 4 pixels from the right edge at half height lies on the arrow button: for a bar
        // of 100 by 20 it is (96, 10). Two clicks step from slide 0, the background of the
        // results, to slide 2.
        const QPoint rightArrow(form.sbSlide->width() - 4, form.sbSlide->height() / 2);
        QTest::mouseClick(form.sbSlide, Qt::LeftButton, {}, rightArrow);
        QTest::mouseClick(form.sbSlide, Qt::LeftButton, {}, rightArrow);
        EXPECT_EQ(form.lblSlideTitle->text(), "Reclame 2 :");
        QTest::mouseDClick(form.lblBackgroundColor, Qt::LeftButton);
        EXPECT_EQ(form.lblBackgroundColor->palette().color(QPalette::WindowText), QColor(Qt::black));
        gui_test::Click(*form.btnOpenPicture);
        EXPECT_EQ(form.ePictureFile->text(), QDir::toNativeSeparators(picture));
        EXPECT_TRUE(form.ePictureFile->hasFocus());
        gui_test::Click(*form.rbMode[2]);
        gui_test::Click(*form.rbPosition[5]);
        Press(form, "btnOK");
    }));
    EXPECT_TRUE(results.Layout().ShadowLowerRight());
    const TFont& winners = results.Layout().PriceHolderFont();
    EXPECT_EQ(winners.Color(), clRed);
    // The style is a set of bits, so the bold bit is tested by itself. The size is expected to
    // stay 16, as the dialog showed it.
    EXPECT_TRUE(winners.Style() & fsBold);
    EXPECT_EQ(winners.Size(), 16);
    const TPirPicture& slide = results.Reclame()[2];
    EXPECT_EQ(slide.Color(), clYellow);
    // The picture is stored as the field shows it, with the separators of the platform, so the
    // expected path is converted in the same way.
    EXPECT_EQ(slide.FileName(), QDir::toNativeSeparators(picture));
    EXPECT_EQ(slide.Mode(), 2);
    EXPECT_EQ(slide.Position(), 5);
    EXPECT_EQ(dialogs.FileRequests().at(0).dir, dir.File("program")) << "an empty file starts beside the program";
}

TEST_F(ResultsOrderTest, WithThePrinterTheHiddenScreenValuesAreSavedUnchanged) {
    results.Layout().SetMaxShooters(5);  // outside what the screen page accepts
    results.Reclame()[0].SetDelay(1234);
    const QString file = dir.File("uitslag/Config/printer.zqr");
    results.SetFileName(file);
    EXPECT_TRUE(Edit([](TfrmResultsOrder& form) {
        // Both ways of storing are used, the menu and OK. Were the hidden screen pages stored too,
        // the 5 would be corrected to a value within 10..30 on its way to the file.
        gui_test::TriggerAction(form, "Opslaan1");
        Press(form, "btnOK");
    }, todPrinter));
    TUitslagen saved;
    ASSERT_TRUE(saved.LoadFromFile(file));
    EXPECT_EQ(saved.Layout().MaxShooters(), 5);
    EXPECT_EQ(saved.Reclame()[0].Delay(), 1234);
    // The device given to the editor is kept in results after OK, here the printer instead of the
    // screen.
    EXPECT_EQ(results.OutputDevice(), todPrinter);
}

} // namespace
