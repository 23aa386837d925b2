// The main window of ZQ started for real, with a temporary home folder,
// registry file and settings file: the first run, opening a match through
// the match list, the shooter grid with its refresh and type-ahead, the
// restart, and the commands triggered by their menu items, toolbar buttons
// and shortcuts, as a user would.
#include "shell/unit_Main.h"
#include "shell/unitform_StartUp.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_JRes.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDataSetModel.h"
#include "platform/db/DbQuery.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/interact/EventLoop.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "platform/ui/CommandRegistry.h"
#include "platform/ui/Help.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Timer.h"
#include "admin/unitform_FilterShooters.h"
#include "admin/unitform_MakeRugnummers.h"
#include "admin/unitform_NawOptions.h"
#include "admin/unitform_Rebuild.h"
#include "admin/unitform_Verenigingen.h"
#include "core/model/unit_Uitslagen.h"
#include "results/unitform_PrintResults.h"
#include "capture/unitform_QXShootingShotConfigure.h"
#include "capture/unitform_ScoreEdit.h"
#include "cardreader/unit_TargetReader.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_AskForMatchBuildInfo.h"
#include "gui/match/unitform_Match.h"
#include "gui/match/unitform_Matches.h"
#include "results/unitform_ResultsOrder.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SqlValues.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        program = std::make_unique<TestProgramFolder>(dir);
        WriteIni("[System]\r\nShowSplash=0\r\nVersion=1.1\r\nRefreshTime=20000\r\n");
        InstallProgramHelp(QString::fromLatin1(kZQHelpFile));   // as the program's start-up does
        TMainForm::SetMatchListForTests([this](int mode, std::function<void()> before, std::function<void()> after) {
            listModes.push_back(mode);
            if (onList) onList(mode, before, after);
        });
    }
    void TearDown() override {
        form.reset();
        TMainForm::SetMatchListForTests({});
        SetHelpViewerForTests({});
        TMainForm::SetArgumentsForTests({});
        TMainForm::SetExtraCommandsForTests({});
        TJRes::EditWindow().Install({});
        TTargetReaderSettings::EditWindow().Install({});
        program.reset();
    }

    void WriteIni(const QByteArray& content) { program->WriteIni(content); }

    // Starts the window as the program does and lets its first show run.
    void Start() {
        form = std::make_unique<TMainForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(20);
        // after a modal match list the window is made active again
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Closes it as the user does (the program ends).
    void Stop() {
        form->close();
        form.reset();
    }

    // A match file with discipline "LG", class "A".
    QString MakeMatch(const QString& name, const QString& title) {
        TWedstrijd match;
        match.SetTitel(title);
        TKlassenList* d = match.Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        d->AddKlasse("A", "Senioren", 10, 0, 0);
        const QString file = dir.File(name + "/Config/default.zqc");
        QDir().mkpath(dir.File(name + "/Config"));
        EXPECT_TRUE(match.SaveToFile(file));
        return file;
    }
    // The match list "opens" this match, as it does: closes the view, loads
    // the file, makes the missing tables, shows the match.
    void ListOpens(const QString& file) {
        onList = [file](int, std::function<void()> before, std::function<void()> after) {
            before();
            ASSERT_TRUE(TWedstrijd::Current()->LoadFromFile(file));
            dmBasis->SetDataDirectory(TWedstrijd::Current()->GetDataDir());
            ASSERT_TRUE(dmBasis->CreateMissingTables());
            after();
        };
    }
    void StartWithMatch(const QString& title = "Clubkampioenschap") {
        ListOpens(MakeMatch("match", title));
        Start();
        ASSERT_TRUE(form->Grid()->isVisible());
    }

    static void AddShooter(const QString& lic, const QString& surname, const QString& club = "101") {
        TNaw naw;
        naw.SetLicentie(lic);
        naw.SetDiscipline("LG");
        naw.SetAchterNaam(surname);
        naw.SetNaam("Piet");
        naw.SetVerCode(club);
        naw.SetKlPers("A");
        naw.SetSchotPers(10);
        naw.SetPersoonlijk(true);
        naw.SaveToTable(QString(), QString(), true);
    }
    static void StoreCard(const QString& lic) {
        ASSERT_TRUE(Schutter->Naw().Load(lic, "LG"));
        TPscShots shots;
        for (TShotItem& s : shots) s.SetShot(TShotItem::NoShot);
        for (int i = 0; i < 10; ++i) shots[i].SetShot(90 + i);
        Schutter->StorePscShots(shots, true);
    }
    static int Count(const QString& sql) { return SqlValue(*dmBasis->Database1, sql).toInt(); }

    // The texts of a column of the grid, top to bottom.
    QStringList Column(const QString& field) const {
        QStringList values;
        TDataSetModel* model = form->Grid()->DataModel();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->ColumnField(c)->FieldName() != field) continue;
            for (int r = 0; r < model->rowCount(); ++r) values << model->index(r, c).data().toString();
        }
        return values;
    }
    // The titles of the grid's shown columns, left to right.
    QStringList VisibleTitles() const {
        QHeaderView* header = form->Grid()->horizontalHeader();
        TDataSetModel* model = form->Grid()->DataModel();
        QStringList titles;
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (!header->isSectionHidden(c)) titles << model->headerData(c, Qt::Horizontal).toString();
        }
        return titles;
    }
    QString CurrentLicence() const { return dmBasis->QNAW2->FieldByName("LicNr").AsString().trimmed(); }
    QString Panel(int n) const {
        return form->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(n))->text();
    }
    QAction* Item(const char* name) const {
        QAction* a = form->FindAction(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Makes the row current with the grid focused in the active window (a
    // closed dialog leaves no active window on the offscreen screen).
    void GoTo(const QString& lic) {
        ASSERT_TRUE(dmBasis->QNAW2->Locate("LicNr", TBaseSchutter::KeyForm(lic)));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Grid()->setFocus();
    }

    TempDir dir;
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    std::unique_ptr<TMainForm> form;
    std::vector<int> listModes;
    std::function<void(int, std::function<void()>, std::function<void()>)> onList;

private:
    std::unique_ptr<TestProgramFolder> program;
};

const char* const kMatchCommands[] = {"sbRefresh",       "SBShooterDelete",  "SBResultsDelete", "SBResultsYearsEdit",
                                      "SBTelComputerOn", "mnuClubNames",     "mnuRecompute",    "mnuDeleteVisible",
                                      "mnuClearScores"};

TEST_F(MainWindowTest, TheFirstRunOpensTheMatchListWithTheGridHidden) {
    Start();
    EXPECT_EQ(listModes, std::vector<int>{0});
    EXPECT_FALSE(form->Grid()->isVisible());
    EXPECT_EQ(form->windowTitle(), "Zequorix");
    for (const char* name : kMatchCommands) EXPECT_FALSE(Item(name)->isEnabled()) << name;
    // without a match even "Open wedstrijd" waits for the menu
    EXPECT_FALSE(Item("SBMatchOpen")->isEnabled());
    EXPECT_TRUE(Item("mnuMatchOpen")->isEnabled());
    TRegIniFile reg("SOFTWARE\\Quenvix\\Zequor");
    EXPECT_FALSE(reg.ReadBool("", "FirstRun", true));
    EXPECT_EQ(reg.ReadString("", "AppVersion", ""), "2.3h");
    EXPECT_TRUE(reg.ReadString("", "AppPath", "").endsWith('/'));
    // a second start without a match opens the list again
    Stop();
    Start();
    EXPECT_EQ(listModes, (std::vector<int>{0, 0}));
}

TEST_F(MainWindowTest, AMatchOpenedFromTheListShowsItsShootersSortedAfterARefresh) {
    StartWithMatch();
    EXPECT_EQ(form->windowTitle(), "Zequorix - Clubkampioenschap");
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 0");
    for (const char* name : kMatchCommands) EXPECT_TRUE(Item(name)->isEnabled()) << name;

    AddShooter("77", "Visser");
    AddShooter("5", "Bakker");
    AddShooter("123", "Jansen");
    EXPECT_EQ(Column("LicNr").size(), 0);   // not before the refresh
    Item("sbRefresh")->trigger();
    EXPECT_EQ(Column("LicNr"), (QStringList{"       5", "      77", "     123"}));
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 3");

    // the columns in their first order with their titles; no totals without a filter
    EXPECT_EQ(VisibleTitles(), (QStringList{"Licentie", "Discipline", "Achternaam", "Voornaam", "Code", "Vereniging", "Adres",
                                   "Postcode", "Plaats", "Tel.", "GebDatum", "BankRekNr", "Regio", "District",
                                   "Opmerking", "Internetadres", "e-mail", "Invoer datum", "Serie", "Baan", "Rugnr.",
                                   "Klasse"}));
}

// A birth date of 0 or less (none) is not drawn, also on the selected row; a real
// one is.
TEST_F(MainWindowTest, ABirthDateOfZeroShowsNothing) {
    StartWithMatch();
    AddShooter("1", "Zonder");
    AddShooter("2", "Met");
    TNaw naw;
    // before day 0 is no date either (an import may bring one)
    ASSERT_TRUE(naw.Load("1", "LG"));
    naw.SetGebDatum(-10);
    naw.SaveToTable(QString(), QString(), false);
    ASSERT_TRUE(naw.Load("2", "LG"));
    naw.SetGebDatum(rtl::EncodeDate(1970, 5, 1));
    naw.SaveToTable(QString(), QString(), false);
    Item("sbRefresh")->trigger();
    TShooterGrid* grid = form->Grid();
    TDataSetModel* model = grid->DataModel();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->ColumnField(c)->FieldName() == "GebDatum") column = c;
    ASSERT_GE(column, 0);
    // what the cell would draw: its text decides the width the delegate asks for
    auto drawnWidth = [&](int row) {
        QStyleOptionViewItem option;
        option.initFrom(grid);
        return grid->itemDelegate()->sizeHint(option, model->index(row, column)).width();
    };
    GoTo("1");
    ASSERT_FALSE(model->index(0, column).data().toString().isEmpty());   // the list holds a date
    QStyleOptionViewItem empty;
    empty.initFrom(grid);
    const int emptyWidth = QStyledItemDelegate().sizeHint(empty, QModelIndex()).width();
    EXPECT_LE(drawnWidth(0), emptyWidth + 8);
    EXPECT_GT(drawnWidth(1), emptyWidth + 40);
}

// A filter that joins the totals twice: the second "Totaal" is found as
// "Totaal_1" and shown as "Totaal (2)"; the other columns of the join stay out.
TEST_F(MainWindowTest, AFilterOverTheTotalsShowsBothTotalColumns) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    StoreCard("123");
    Item("sbRefresh")->trigger();
    ApplyShooterFilter({"JOIN TotPers t1 ON (t1.LicNr = d.LicNr AND t1.Discipline = d.Discipline)",
                        "JOIN TotPers t2 ON (t2.LicNr = d.LicNr AND t2.Discipline = d.Discipline)"},
                       {}, false);
    Item("sbRefresh")->trigger();
    EXPECT_EQ(VisibleTitles(), (QStringList{"Licentie", "Discipline", "Achternaam", "Voornaam", "Code", "Vereniging", "Adres",
                                   "Postcode", "Plaats", "Tel.", "GebDatum", "BankRekNr", "Regio", "District",
                                   "Opmerking", "Internetadres", "e-mail", "Invoer datum", "Totaal", "Totaal (2)",
                                   "Serie", "Baan", "Rugnr.", "Klasse"}));
    EXPECT_EQ(Column("Totaal_1"), Column("Totaal"));
    EXPECT_EQ(Column("Totaal").size(), 1);
}

TEST_F(MainWindowTest, ARestartShowsTheMatchOnlyWhenItsDatabaseWasOpenAtExit) {
    for (const bool closeMatchFirst : {false, true}) {
        SCOPED_TRACE(closeMatchFirst ? "match closed before exit" : "match open at exit");
        TempRegistry registry;
        listModes.clear();
        StartWithMatch();
        AddShooter("42", "Smit");
        if (closeMatchFirst) Item("mnuMatchClose")->trigger();
        Stop();

        Start();
        EXPECT_EQ(form->Grid()->isVisible(), !closeMatchFirst);
        // the match stays the current match either way; the list does not open by itself
        EXPECT_EQ(listModes.size(), 1u);
        EXPECT_EQ(form->windowTitle(), closeMatchFirst ? "Zequorix" : "Zequorix - Clubkampioenschap");
        if (!closeMatchFirst) {
            EXPECT_EQ(Column("LicNr"), QStringList{"      42"});
        }
        Stop();
    }
}

TEST_F(MainWindowTest, ClosingWithoutALoadedMatchForgetsTheLastMatch) {
    TRegIniFile reg("SOFTWARE\\Quenvix\\Zequor");
    reg.WriteString("Default", "MatchFile", dir.File("weg/Config/default.zqc"));
    Start();
    Stop();
    EXPECT_EQ(reg.ReadString("Default", "MatchFile", "x"), "");
}

TEST_F(MainWindowTest, StoredSettingsNeverStopTheStart) {
    StartWithMatch();
    AddShooter("2", "Aalders");
    AddShooter("1", "Zomer");
    Stop();
    // a stored order naming no column sorts on the first column; lines of
    // the registry file that cannot be read are passed over
    TRegIniFile reg("SOFTWARE\\Quenvix\\Zequor");
    reg.WriteString("dmBasis\\SQLNAW2", "SortField", "AchterNaam");
    reg.WriteString("Forms\\MainForm", "DBGrid_Naw2.OrderBy", "GEENKOLOM");
    QFile file(registry.FileName());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n[SOFTWARE\\Quenvix\\Zequor\\kapot\nzonder type\n=int:\n\x01\x02\n");
    file.close();
    // the damaged file is kept aside at the first write, and the user told once
    dialogs.ClearShown();
    dialogs.QueueAnswer(ModalResult::OK);
    Start();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].contains("beschadigd")) << dialogs.Texts()[0].toStdString();
    ASSERT_TRUE(form->Grid()->isVisible());
    EXPECT_EQ(form->Grid()->OrderBy(), "LicNr");
    EXPECT_EQ(Column("LicNr"), (QStringList{"       1", "       2"}));
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeReadStartsWithDefaultsAndSaysSo) {
    const QString ini = dir.File("program/" + rtl::ProgramName() + ".ini");
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini));   // a folder in its place: neither read nor written
    dialogs.QueueAnswer(ModalResult::OK);
    StartWithMatch();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");
    EXPECT_TRUE(dialogs.Texts()[0].contains("standaardinstellingen")) << dialogs.Texts()[0].toStdString();
    EXPECT_EQ(form->RefreshTime(), 20000);
    EXPECT_TRUE(form->DataRefreshTimer()->Enabled());
}

// A sort direction chosen by clicking a title is the direction of the next
// start.
TEST_F(MainWindowTest, TheSortChosenOnATitleComesBackAtTheNextStart) {
    StartWithMatch();
    for (const char* lic : {"5", "77", "123"}) AddShooter(lic, "Schutter");
    Item("sbRefresh")->trigger();
    QHeaderView* header = form->Grid()->horizontalHeader();
    const int licence = header->logicalIndex(0);
    ASSERT_TRUE(form->Grid()->Ascending());
    // a click on the title of the sorted column turns its direction
    const QPoint at(header->sectionViewportPosition(licence) + header->sectionSize(licence) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Column("LicNr"), (QStringList{"     123", "      77", "       5"}));
    Stop();

    Start();
    ASSERT_TRUE(form->Grid()->isVisible());
    EXPECT_EQ(Column("LicNr"), (QStringList{"     123", "      77", "       5"}));
    EXPECT_FALSE(form->Grid()->Ascending());
    EXPECT_FALSE(dmBasis->SQLNAW2()->SortAscending());
}

TEST_F(MainWindowTest, TheRefreshTimerRunsOnlyAboveOneSecond) {
    struct Case {
        const char* ini;
        bool runs;
    } cases[] = {
        {"[System]\r\nShowSplash=0\r\nVersion=1.1\r\nRefreshTime=1000\r\n", false},
        {"[System]\r\nShowSplash=0\r\nVersion=1.1\r\nRefreshTime=1001\r\n", true},
        {"[System]\r\nShowSplash=0\r\nVersion=1.1\r\nRefreshTime=0\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        StartWithMatch();
        EXPECT_EQ(form->DataRefreshTimer()->Enabled(), c.runs);
        // the refresh button as well: it refreshes now and leaves the timer as the rule says
        Item("sbRefresh")->trigger();
        EXPECT_EQ(form->DataRefreshTimer()->Enabled(), c.runs);
        Stop();
    }
}

TEST_F(MainWindowTest, TypeAheadOnTheLicenceFindsTheRightAlignedNumber) {
    StartWithMatch();
    for (const char* lic : {"5", "77", "123", "1234"}) AddShooter(lic, "Schutter");
    Item("sbRefresh")->trigger();
    TShooterGrid* grid = form->Grid();
    grid->setFocus();

    QTest::keyClicks(grid, "123");
    EXPECT_EQ(form->SearchText(), "123");
    EXPECT_EQ(Panel(0), "123");
    EXPECT_EQ(CurrentLicence(), "123");
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(form->KeyTimer()->Enabled());
    EXPECT_EQ(form->KeyTimer()->Interval(), 4000);

    // a key that is not taken changes nothing; backspace shortens
    QTest::keyClick(grid, '*');
    EXPECT_EQ(form->SearchText(), "123");
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(form->SearchText(), "12");

    // after the type-ahead time the next key starts a new search
    form->KeyTimerTimer();
    EXPECT_EQ(form->SearchText(), "");
    QTest::keyClicks(grid, "77");
    EXPECT_EQ(form->SearchText(), "77");
    EXPECT_EQ(CurrentLicence(), "77");
}

TEST_F(MainWindowTest, ARefreshKeepsTheRowOrFallsBackToTheFirst) {
    StartWithMatch();
    for (const char* lic : {"1", "2", "3"}) AddShooter(lic, "Schutter");
    Item("sbRefresh")->trigger();
    GoTo("2");
    Item("sbRefresh")->trigger();
    EXPECT_EQ(CurrentLicence(), "2");
    // another program deletes the current row
    Schutter->DeleteResults("2", "LG", true);
    form->DataRefreshTimerTimer();
    EXPECT_EQ(Column("LicNr").size(), 2);
    EXPECT_EQ(CurrentLicence(), "1");
}

TEST_F(MainWindowTest, DeleteByButtonPopupAndShortcutAsksAndDeletes) {
    struct Case {
        const char* how;
        std::function<void(MainWindowTest&)> trigger;
    } cases[] = {
        {"toolbar", [](MainWindowTest& t) { t.Item("SBShooterDelete")->trigger(); }},
        {"pop-up", [](MainWindowTest& t) { t.Item("pmShooterDelete")->trigger(); }},
        {"Delete key", [](MainWindowTest& t) { QTest::keyClick(t.form->Grid(), Qt::Key_Delete); }},
    };
    StartWithMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AddShooter("123", "Jansen");
        AddShooter("9", "Bos");
        Item("sbRefresh")->trigger();
        GoTo("123");
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::No);
        c.trigger(*this);
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& box = dialogs.Messages()[0];
        EXPECT_EQ(box.caption, "Waarschuwing");
        EXPECT_EQ(box.text, "Deze Schutter Verwijderen ? :\nSchutter :\n Licentie = 123\n Discipline = LG\n"
                            " AchterNaam = Jansen , Piet");
        EXPECT_EQ(box.defaultButton, mbNo);
        EXPECT_EQ(Column("LicNr").size(), 2);

        dialogs.QueueAnswer(ModalResult::Yes);
        c.trigger(*this);
        EXPECT_EQ(Column("LicNr"), QStringList{"       9"});
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SNaw WHERE LicNr = '     123'"), 0);
        Schutter->DeleteResults("9", "LG", true);
    }
}

TEST_F(MainWindowTest, RemoveScoresByButtonAndF7KeepsTheShooter) {
    StartWithMatch();
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "F7" : "toolbar");
        AddShooter("123", "Jansen");
        StoreCard("123");
        ASSERT_EQ(Count("SELECT COUNT(*) FROM TotPers"), 1);
        Item("sbRefresh")->trigger();
        GoTo("123");
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::Yes);
        if (byKey)
            QTest::keyClick(form->Grid(), Qt::Key_F7);
        else
            Item("SBResultsDelete")->trigger();
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("Resultaten van deze Schutter Verwijderen ? :"));
        EXPECT_EQ(dialogs.Messages()[0].defaultButton, mbYes);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PSC2"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TotPers"), 0);
        EXPECT_EQ(Column("LicNr"), QStringList{"     123"});
    }
}

TEST_F(MainWindowTest, YearResultsByButtonAndF4EditTheCurrentShooter) {
    QStringList edited;
    TJRes::EditWindow().Install([&](TJRes& work) {
        edited << work.Licentie() + "/" + work.Discipline();
        return false;
    });
    StartWithMatch();
    AddShooter("123", "Jansen");
    AddShooter("9", "Bos");
    Item("sbRefresh")->trigger();
    GoTo("9");
    Item("SBResultsYearsEdit")->trigger();
    GoTo("123");
    QTest::keyClick(form->Grid(), Qt::Key_F4);
    EXPECT_EQ(edited, (QStringList{"9/LG", "123/LG"}));
    EXPECT_EQ(CurrentLicence(), "123");
}

TEST_F(MainWindowTest, TheShooterEditorOpensFromItsItemsKeysAndTheGrid) {
    struct Case {
        const char* how;
        std::function<void(MainWindowTest&)> trigger;
        const char* licence;   // what the editor shows
        const char* klPers;
    } cases[] = {
        {"Ctrl+E", [](MainWindowTest& t) { QTest::keyClick(t.form->Grid(), Qt::Key_E, Qt::ControlModifier); }, "123", "A"},
        {"Enter", [](MainWindowTest& t) { QTest::keyClick(t.form->Grid(), Qt::Key_Return); }, "123", "A"},
        {"toolbar edit", [](MainWindowTest& t) { t.Item("SBShooterEdit")->trigger(); }, "123", "A"},
        {"Ctrl+C copies", [](MainWindowTest& t) { QTest::keyClick(t.form->Grid(), Qt::Key_C, Qt::ControlModifier); },
         "123", "NB"},
        {"pop-up copy", [](MainWindowTest& t) { t.Item("pmShooterCopy")->trigger(); }, "123", "NB"},
        {"Insert", [](MainWindowTest& t) { QTest::keyClick(t.form->Grid(), Qt::Key_Insert); }, "", nullptr},
        {"toolbar new", [](MainWindowTest& t) { t.Item("SBShooterNew")->trigger(); }, "", nullptr},
        {"pop-up new", [](MainWindowTest& t) { t.Item("pmShooterNew")->trigger(); }, "", nullptr},
        {"toolbar copy", [](MainWindowTest& t) { t.Item("SBShooterCopy")->trigger(); }, "123", "NB"},
        {"double click",
         [](MainWindowTest& t) {
             TShooterGrid* grid = t.form->Grid();
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->currentIndex()).center());
         },
         "123", "A"},
    };
    StartWithMatch();
    AddShooter("123", "Jansen");
    AddShooter("9", "Bos");
    Item("sbRefresh")->trigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GoTo("123");
        QString licence, klPers;
        gui_test::ModalScript<TfrmNawOptions> editor([&](TfrmNawOptions& form) {
            licence = gui_test::FindControl<QLineEdit>(form, "ELicentie").text().trimmed();
            klPers = gui_test::FindControl<QComboBox>(form, "CBKlPers").currentText();
            form.reject();
        });
        c.trigger(*this);
        EXPECT_TRUE(editor.Shown());
        EXPECT_EQ(licence, c.licence);
        if (c.klPers) {
            EXPECT_EQ(klPers, c.klPers);
        }
        EXPECT_EQ(CurrentLicence(), "123");   // the grid keeps its row
    }
}

TEST_F(MainWindowTest, TheMatchCommandsOpenTheListInTheirMode) {
    StartWithMatch();
    listModes.clear();
    onList = nullptr;
    for (const char* name : {"mnuMatchOpen", "SBMatchOpen", "mnuMatchEdit", "mnuMatchDelete"}) Item(name)->trigger();
    EXPECT_EQ(listModes, (std::vector<int>{0, 0, 1, 2}));
    Item("mnuQuit")->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindowTest, TheResultsListPrintsFromBothItsMenuItems) {
    InstalledPrinters none({});   // the lists become PDF files in the match's Export folder
    StartWithMatch();
    AddShooter("123", "Jansen");
    StoreCard("123");
    TUitslagen results;   // the match's results file: the personal list of LG
    results.Volgorde().AddVorm("Persoonlijk");
    results.Volgorde().AddKlasse(results.Volgorde().AddDiscipline("LG"), "A");
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    for (const char* item : {"mnuResultsPrint", "mnuPrintResults"}) {
        SCOPED_TRACE(item);
        gui_test::ModalScript<TfrmPrintResults> print([&](TfrmPrintResults& window) {
            EXPECT_EQ(gui_test::FindControl<QLineEdit>(window, "feResultsFileName").text(),
                      dir.File("match/Config/default.zqr"));
            dialogs.QueueAnswer(ModalResult::OK);   // where the list went
            gui_test::Click(gui_test::FindControl<QPushButton>(window, "but_Printen"));
            gui_test::Click(gui_test::FindControl<QPushButton>(window, "but_Close"));
        });
        Item(item)->trigger();
        EXPECT_TRUE(print.Shown());
    }
    const QString exportDir = dir.File("match/Export/");
    for (const char* file : {"Uitslagen Lijst-1.pdf", "Uitslagen Lijst-2.pdf"}) {
        const QString text = PdfText(exportDir + file);
        EXPECT_TRUE(text.contains("Clubkampioenschap")) << file;
        EXPECT_TRUE(text.contains(QRegularExpression("\\* 1 +Jansen, Piet"))) << file;
    }
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("Uitslagen Lijst-1.pdf"));
}

TEST_F(MainWindowTest, StartCardsOfTheCurrentShooterAndOfEveryVisibleShooter) {
    InstalledPrinters none({});   // the cards become PDF files in the match's Export folder
    StartWithMatch();
    AddShooter("123", "Jansen");
    AddShooter("9", "Bos");
    Item("sbRefresh")->trigger();
    const QString exportDir = dir.File("match/Export/");
    GoTo("9");
    dialogs.QueueAnswer(ModalResult::OK);
    Item("SBShooterPrint")->trigger();
    EXPECT_TRUE(QFile::exists(exportDir + "Startkaart Bos, Piet - LG-1.pdf"));
    GoTo("123");
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::keyClick(form->Grid(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(exportDir + "Startkaart Jansen, Piet - LG-1.pdf"));
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_TRUE(dialogs.Messages()[1].text.contains("Startkaart Jansen, Piet - LG-1.pdf"));

    // Every visible shooter: one card each, and one message for the run.
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuVisibleStartCards")->trigger();
    EXPECT_TRUE(QFile::exists(exportDir + "Startkaart Bos, Piet - LG-2.pdf"));
    EXPECT_TRUE(QFile::exists(exportDir + "Startkaart Jansen, Piet - LG-2.pdf"));
    ASSERT_EQ(dialogs.MessageCount(), 3);
    EXPECT_TRUE(dialogs.Messages()[2].text.contains("De 2 afdrukken"));
    EXPECT_EQ(PdfPageCount(exportDir + "Startkaart Bos, Piet - LG-2.pdf"), 1);
    EXPECT_EQ(CurrentLicence(), "123");   // the grid stays on its row

    // the same card from the print menu and from the grid's pop-up
    for (const char* item : {"mnuPrintStartCard", "pmPrintStartCard"}) {
        SCOPED_TRACE(item);
        GoTo("9");
        const int before = QDir(exportDir).entryList({"Startkaart Bos*"}, QDir::Files).size();
        dialogs.QueueAnswer(ModalResult::OK);
        Item(item)->trigger();
        EXPECT_EQ(QDir(exportDir).entryList({"Startkaart Bos*"}, QDir::Files).size(), before + 1);
        EXPECT_EQ(QDir(exportDir).entryList({"Startkaart Jansen*"}, QDir::Files).size(), 2);
    }
}

TEST_F(MainWindowTest, ScoreFormsOfTheCurrentShooterFromTheMenuAndThePopUp) {
    InstalledPrinters none({});   // the forms become PDF files in the match's Export folder
    StartWithMatch();
    for (const char* lic : {"11", "12", "13"}) {
        AddShooter(lic, QStringLiteral("Lid") + lic);
        ASSERT_TRUE(Schutter->Naw().Load(lic, "LG"));
        Schutter->Naw().SetKlKorps("A");   // one team of three
        Schutter->Naw().SetKorpsNr(1);
        Schutter->Naw().SetSchotKorps(10);
        Schutter->Naw().SaveToTable(QString(), QString(), false);
        StoreCard(lic);
    }
    AddShooter("14", "Alleen");
    StoreCard("14");
    Item("sbRefresh")->trigger();
    const QString exportDir = dir.File("match/Export/");

    GoTo("12");
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuPrintPersonal")->trigger();
    const QString pictures = exportDir + "Persoonlijke Score (schotbeeld)-1.pdf";
    ASSERT_TRUE(QFile::exists(pictures));
    const QString text = PdfText(pictures);
    EXPECT_TRUE(text.contains("Lid12, Piet"));
    EXPECT_TRUE(text.contains("Totaal korps"));
    EXPECT_TRUE(text.contains("1..10"));   // a card without positions: the plain grid

    dialogs.QueueAnswer(ModalResult::OK);
    Item("pmPrintPersonalNormal")->trigger();
    EXPECT_TRUE(QFile::exists(exportDir + "Persoonlijke Score (normaal)-1.pdf"));

    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuPrintTeam")->trigger();
    const QString team = exportDir + "Team Score-1.pdf";
    ASSERT_TRUE(QFile::exists(team));
    const QString teamText = PdfText(team).simplified();
    for (const char* t : {"Lid11, Piet", "Lid12, Piet", "Lid13, Piet", "Totaal korps : 270"})
        EXPECT_TRUE(teamText.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(dialogs.MessageCount(), 3);   // one "no printer installed" notice per form
    EXPECT_EQ(CurrentLicence(), "12");

    // a shooter in no team has no team form: nothing printed, and said so
    GoTo("14");
    dialogs.QueueAnswer(ModalResult::OK);
    Item("pmPrintTeam")->trigger();
    EXPECT_FALSE(QFile::exists(exportDir + "Team Score-2.pdf"));
    ASSERT_EQ(dialogs.MessageCount(), 4);
    EXPECT_TRUE(dialogs.Messages()[3].text.contains("niet in een korps"));
    EXPECT_EQ(CurrentLicence(), "14");

    // a three-position discipline has a personal form of its own: printed
    // from the menu as well, with empty totals while its cards are missing
    TKlassenList* three = TWedstrijd::Current()->Klassen().Add();
    three->SetCode("3X");
    three->SetNaam("Drie houdingen");
    three->SetDrieHoudingen(true);
    three->AddKlasse("A", "Senioren", 10, 0, 0);
    TNaw naw;
    naw.SetLicentie("15");
    naw.SetDiscipline("3X");
    naw.SetAchterNaam("Drie");
    naw.SetKlPers("A");
    naw.SaveToTable(QString(), QString(), true);
    Item("sbRefresh")->trigger();
    GoTo("15");
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuPrintPersonal")->trigger();
    ASSERT_EQ(dialogs.MessageCount(), 5);
    EXPECT_TRUE(dialogs.Messages()[4].text.contains("Persoonlijke Score (schotbeeld)"));
    EXPECT_EQ(QDir(exportDir).entryList({"Persoonlijke*"}).size(), 3);
}

TEST_F(MainWindowTest, ThePrinterChosenInTheSetupIsTheOneOfTheNextStart) {
    InstalledPrinters installed({"Kantoor", "Zaal"}, "Zaal");
    Start();
    EXPECT_EQ(Printer().EffectivePrinter(), "Zaal");   // nothing stored: the default
    dialogs.QueuePrintCancel();
    Item("mnuChoosePrinter")->trigger();
    dialogs.QueuePrint([](PrintRequest& request) { request.printer = "Kantoor"; });
    Item("mnuChoosePrinter")->trigger();
    EXPECT_EQ(Printer().PrinterName(), "Kantoor");
    Stop();
    Printer().SelectPrinter(QString());
    Start();
    EXPECT_EQ(form->PrinterName(), "Kantoor");
    EXPECT_EQ(Printer().PrinterName(), "Kantoor");
    Stop();
    Printer().SelectPrinter(QString());
}

TEST_F(MainWindowTest, WithoutAShownMatchTheShortcutsDoNothing) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    Item("sbRefresh")->trigger();
    Item("SBMatchClose")->trigger();
    EXPECT_FALSE(form->Grid()->isVisible());
    for (const char* name : kMatchCommands) EXPECT_FALSE(Item(name)->isEnabled()) << name;
    // "Open wedstrijd" and "Sluit wedstrijd" stay as they were
    EXPECT_TRUE(Item("SBMatchOpen")->isEnabled());
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_F7, Qt::Key_F4}) QTest::keyClick(form.get(), key);
    Item("ShooterDelete1")->trigger();
    EXPECT_EQ(dialogs.MessageCount(), 0);   // the strict dialogs would fail on any box
    TNaw naw;
    EXPECT_EQ(form->FindAction("ShooterDumpResults")->shortcut(), QKeySequence(Qt::Key_F7));
}

TEST_F(MainWindowTest, MaintenanceWorksOnTheVisibleShooters) {
    FakeClock clock;
    StartWithMatch();
    TVer ver;
    ver.SetVerCode("101");
    ver.SetVerNaam("Schietvereniging De Roos 1901");
    ver.SetVerPlaats("Utrecht-Overvecht en Omstreken");
    ver.SetDistrict("07");
    ver.SetRegio("03");
    ver.SaveToTable(QString(), false);
    AddShooter("1", "Een", "00101");   // leading zeros: still club 101
    AddShooter("2", "Twee", "999");    // no such club
    StoreCard("1");
    Item("sbRefresh")->trigger();

    // club names; a rebuild, not an edit: the entry date stays
    TNaw before;
    ASSERT_TRUE(before.Load("1", "LG"));
    clock.Advance(3 * 86400000LL);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuClubNames")->trigger();
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Vraag ");
    EXPECT_EQ(dialogs.Messages()[0].defaultButton, mbNo);
    EXPECT_EQ(dialogs.Messages()[1].caption, "Informatie ");
    EXPECT_EQ(dialogs.Messages()[1].text, " Klaar met aanpassen verenigingsnamen");
    TNaw naw;
    ASSERT_TRUE(naw.Load("1", "LG"));
    QString name, district, regio;
    ASSERT_TRUE(ver.Lookup("101", name, district, regio));
    ASSERT_GT(name.size(), 50);
    EXPECT_EQ(naw.VerNaam(), name.left(50).trimmed());   // cut to the field
    EXPECT_EQ(naw.District(), "07");
    EXPECT_EQ(naw.InvDatumNaw(), before.InvDatumNaw());
    ASSERT_TRUE(naw.Load("2", "LG"));
    EXPECT_EQ(naw.VerNaam(), "");

    // recompute every total: No changes nothing, Yes rebuilds them
    dmBasis->ExecSQL("DELETE FROM TotPers");
    dialogs.QueueAnswer(ModalResult::No);
    Item("mnuRecompute")->trigger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TotPers"), 0);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuRecompute")->trigger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TotPers"), 1);

    // clear every score
    dialogs.ClearShown();
    dialogs.QueueAnswer(ModalResult::Yes);
    Item("mnuClearScores")->trigger();
    EXPECT_EQ(dialogs.Messages()[0].caption, " LET OP !!!");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PSC2") + Count("SELECT COUNT(*) FROM TotPers"), 0);

    // delete the visible shooters: with a filter only those it shows
    ApplyShooterFilter({"WHERE n.AchterNaam = 'Twee'"}, {}, false);
    Item("sbRefresh")->trigger();
    ASSERT_EQ(Column("LicNr"), QStringList{"       2"});
    dialogs.ClearShown();
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuDeleteVisible")->trigger();
    EXPECT_EQ(dialogs.Messages()[1].text, " Klaar met aanmaken data");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SDisciplines"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SNaw WHERE AchterNaam = 'Een'"), 1);
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 0");
    ApplyShooterFilter({}, {}, false);
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuDeleteVisible")->trigger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SDisciplines"), 0);
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 0");
}


// The maintenance commands leave the list as the user laid it out: its
// columns, widths, sort and row stay, also for the next start; the work's
// progress shows in a progress window, not by moving through the grid.
TEST_F(MainWindowTest, MaintenanceKeepsTheUsersGridAndShowsItsProgressInAWindow) {
    StartWithMatch();
    for (const char* lic : {"5", "77", "123", "9"}) AddShooter(lic, "Schutter");
    Item("sbRefresh")->trigger();
    QHeaderView* header = form->Grid()->horizontalHeader();
    TDataSetModel* model = form->Grid()->DataModel();
    auto columnOf = [model](const char* field) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->ColumnField(c)->FieldName() == QLatin1String(field)) return c;
        return -1;
    };
    const int club = columnOf("VerNaam");
    ASSERT_GE(club, 0);
    header->moveSection(header->visualIndex(club), 0);
    header->resizeSection(club, 321);
    header->resizeSection(columnOf("Naam"), 200);
    // sorted on the licence the other way round, by a click on its title
    const int licence = columnOf("LicNr");
    const QPoint at(header->sectionViewportPosition(licence) + header->sectionSize(licence) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QStringList sorted{"     123", "      77", "       9", "       5"};
    ASSERT_EQ(Column("LicNr"), sorted);
    GoTo("77");
    const QStringList laidOut = VisibleTitles();
    auto widths = [header] {
        QList<int> w;
        for (int c = 0; c < header->count(); ++c) w << header->sectionSize(c);
        return w;
    };
    const QList<int> wide = widths();

    struct TSeen {
        int maximum = 0;
        QList<int> values;
        QList<int> gridRows;
    } seen;
    SetProcessMessagesForTests([&] {
        if (auto* p = form->findChild<QProgressDialog*>(); p && p->isVisible()) {
            seen.maximum = p->maximum();
            seen.values << p->value();
        }
        seen.gridRows << form->Grid()->currentIndex().row();
    });
    const struct {
        const char* item;
        bool rows;   // walks the visible rows, with a progress window
    } commands[] = {{"mnuClubNames", true}, {"mnuRecompute", true}, {"mnuClearScores", false}, {"sbRefresh", false}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        seen = {};
        dialogs.ClearShown();
        if (QLatin1String(c.item) != QLatin1String("sbRefresh")) dialogs.QueueAnswer(ModalResult::Yes);
        if (c.rows) dialogs.QueueAnswer(ModalResult::OK);
        Item(c.item)->trigger();
        EXPECT_EQ(VisibleTitles(), laidOut);
        EXPECT_EQ(widths(), wide);
        EXPECT_EQ(Column("LicNr"), sorted);
        EXPECT_EQ(CurrentLicence(), "77");
        for (int row : seen.gridRows) EXPECT_EQ(row, 1);
        if (c.rows) {
            EXPECT_EQ(seen.maximum, 4);
            ASSERT_FALSE(seen.values.isEmpty());
            EXPECT_EQ(seen.values.last(), 4);
            EXPECT_EQ(form->findChild<QProgressDialog*>(), nullptr);   // gone with the work
        } else {
            EXPECT_TRUE(seen.values.isEmpty());
        }
    }
    SetProcessMessagesForTests({});

    // and so it comes back at the next start
    Stop();
    Start();
    ASSERT_TRUE(form->Grid()->isVisible());
    EXPECT_EQ(VisibleTitles(), laidOut);
    EXPECT_EQ(form->Grid()->horizontalHeader()->sectionSize(club), 321);
    EXPECT_EQ(Column("LicNr"), sorted);
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOrSaysWhyNot) {
    StartWithMatch();
    QStringList asked;
    SetHelpViewerForTests([&](const QString& file, const QString& keyword) {
        asked << QFileInfo(file).fileName() + ":" + keyword;
        return false;
    });
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuHelpContents")->trigger();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("niet gevonden"));
    EXPECT_TRUE(asked.isEmpty());

    QFile chm(dir.File("program/zequorix.chm"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();
    dialogs.QueueAnswer(ModalResult::OK);
    form->Grid()->setFocus();
    QTest::keyClick(form->Grid(), Qt::Key_F1);
    EXPECT_EQ(asked, QStringList{"zequorix.chm:hoofdscherm"});
    ASSERT_EQ(dialogs.MessageCount(), 2);   // no viewer: a clear message
    EXPECT_TRUE(dialogs.Messages()[1].text.contains("geen programma"));

    // F1 in a modal window of a subsystem asks for that window's keyword
    dialogs.QueueAnswer(ModalResult::OK);
    gui_test::ModalScript<TfrmPrintResults> print([&](TfrmPrintResults& window) {
        QTest::keyClick(&gui_test::FindControl<QLineEdit>(window, "feResultsFileName"), Qt::Key_F1);
        window.reject();
    });
    Item("mnuResultsPrint")->trigger();
    EXPECT_TRUE(print.Shown());
    EXPECT_EQ(asked, (QStringList{"zequorix.chm:hoofdscherm", "zequorix.chm:afdrukken uitslagen"}));
}

// The captions of a menu and its sub-menus, one line each, indented by
// level; hidden items marked, separators left out.
void DumpMenu(const QList<QAction*>& actions, QStringList& lines, int level = 0) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        lines << QString(level * 2, ' ') + a->text() + (a->isVisible() ? "" : " (verborgen)");
        if (a->menu()) DumpMenu(a->menu()->actions(), lines, level + 1);
    }
}

TEST_F(MainWindowTest, MenusToolbarAndPopUpCarryEveryItem) {
    Start();
    QStringList menu;
    DumpMenu(form->menuBar()->actions(), menu);
    EXPECT_EQ(menu, (QStringList{
                        "Programma",          "  Kaartlezer...",
                        "  Printer...",       "  &Sluiten",
                        "&Speciaal",          "  &Kaarten",
                        "&Wedstrijd",         "  &Openen...",
                        "  &Bewerken...",     "  &Verwijderen...",
                        "  &Sluiten",         "Speciaal &Beheer",
                        "  Zichtbare data -> Verenigingsnamen aanpassen",
                        "  Zichtbare data -> totalen opnieuw aanmaken !",
                        "  Zichtbare data -> Alle schutters verwijderen",
                        "  Opnieuw aanmaken data-bestanden !",
                        "  Wissen totalen + schot-gegevens [ NA DE WEDSTRIJD ]",
                        "  Aanmaken van rugnummers",
                        "&Uitslagen",         "  &Bewerken volgorde...",
                        "  &Afdrukken...",    "&Beeld",
                        "  &Filter...",       "&Verenigingen",
                        "  &Bewerken...",     "&Liga",
                        "  &Configuratie...", "&Afdrukken",
                        "  &Uitslagen...",    "  S&chutter",
                        "    Startkaart",     "    Rug nummer",
                        "    Jaar Resultaten", "    Persoonlijke resultaten",
                        "    Vaste Baan resultaten", "    Korps resultaten",
                        "  Team",             "    Overzichtslijst",
                        "    Extra...",       "  Zichtbare gegevens",
                        "    Rugnummers",     "    Rugnummers (alleen plaatjes)",
                        "    Rugnummers (zonder plaatjes)", "    Startkaarten",
                        "  &Statistieken...", "  Serie...",
                        "Importeren",         "  Dos versie pirnel (verborgen)",
                        "    Schutter gegevens", "    Vereniging gegevens",
                        "  Windows versie pirnel (verborgen)", "  Zequorix v1.x ... (verborgen)",
                        "  CSV formaat...",   "  Zequorix v2.x ...",
                        "  Sius Ascor...",    "Exporteren",
                        "  Uitslagen...",     "  Zichtbare gegevens...",
                        "&Help",              "  Zequor Help",
                        "  &Info",
                    }));
    EXPECT_EQ(Item("mnuClubsEdit")->toolTip(), "Toevoegen/wijzigen/verwijderen verenigingen");

    auto* popup = form->findChild<QMenu*>("PopUpDataGrid");
    ASSERT_NE(popup, nullptr);
    QStringList items;
    DumpMenu(popup->actions(), items);
    EXPECT_EQ(items, (QStringList{"Nieuw", "Kopieër", "Verwijder", "Afdrukken", "  Startkaart", "  Rug nummer",
                                  "  Jaar Resultaten", "  Persoonlijke resultaten (schotbeeld)",
                                  "  Persoonlijke resultaten (normaal)", "  Vaste Baan resultaten",
                                  "  Korps resultaten"}));
    EXPECT_TRUE(popup->actions()[3]->isSeparator());

    // the toolbar from left to right with its hints; the "off" button hidden at start
    auto* toolbar = form->findChild<QToolBar*>("Taakbalk");
    ASSERT_NE(toolbar, nullptr);
    QStringList buttons;
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator())
            buttons << a->objectName() + ": " + a->toolTip() + (a->isVisible() ? "" : " (verborgen)");
    EXPECT_EQ(buttons,
              (QStringList{"SBMatchOpen: Open wedstrijd", "SBMatchClose: Sluit wedstrijd", "sbRefresh: Scherm vernieuwen",
                           "SBShooterNew: nieuwe schutter", "SBShooterEdit: bewerken schutter",
                           "SBShooterCopy: kopieër schutter", "SBShooterDelete: verwijder schutter",
                           "SBShooterPrint: afdrukken schutter gegevens (startkaart)",
                           "SBResultsYearsEdit: bewerken jaar resultaten [F4]",
                           "SBScoreEditPersonal: score verwerken [F5]",
                           "SBScoreEditVB: extra vaste baan score verwerken [F6]",
                           "SBResultsDelete: verwijder schutter scores uit totaal-lijsten ! [F7]",
                           "SBTelComputerOn: Maak verbinding met kaartlezer , Tellen met kaartlezer of hand",
                           "SBTelComputerOff: Verbreek verbinding met kaartlezer , tellen met de hand (verborgen)"}));
    auto* scorePopup = form->findChild<QMenu*>("pmScoreEdit");
    ASSERT_NE(scorePopup, nullptr);
    QStringList scoreItems;
    DumpMenu(scorePopup->actions(), scoreItems);
    EXPECT_EQ(scoreItems,
              (QStringList{"Score verwerken [F5]", "Schoten verwerken en volgende", "1 Schot verwerken en volgende"}));

    struct Shortcut {
        const char* action;
        const char* caption;
        QKeySequence key;
    } shortcuts[] = {{"ShooterNew1", "Nieuw", Qt::Key_Insert},
                     {"ShooterEdit1", "Bewerken", Qt::CTRL | Qt::Key_E},
                     {"ShooterCopy1", "Kopieëren", Qt::CTRL | Qt::Key_C},
                     {"ShooterDelete1", "Verwijderen", Qt::Key_Delete},
                     {"ShooterPrint", "Afdrukken gegevens", Qt::CTRL | Qt::Key_P},
                     {"ShooterJResEdit", "JRes", Qt::Key_F4},
                     {"ShooterScoreEdit", "Score", Qt::Key_F5},
                     {"ShooterVBExtraEdit", "VBExtra", Qt::Key_F6},
                     {"ShooterDumpResults", "Dump", Qt::Key_F7},
                     {"EditCopy1", "&Copy", QKeySequence()}};
    for (const Shortcut& s : shortcuts) {
        EXPECT_EQ(Item(s.action)->text(), s.caption) << s.action;
        EXPECT_EQ(Item(s.action)->shortcut(), s.key) << s.action;
    }
}

// Which items a user can choose: without a match only the program's own
// commands; with a match every built command, and still none of the items
// that do nothing.
TEST_F(MainWindowTest, ItemsAreEnabledWithTheMatchAndNeverWithoutAWindow) {
    const char* const programItems[] = {"mnuReaderSettings", "mnuChoosePrinter", "mnuQuit",    "mnuMatchOpen",
                                        "mnuMatchEdit",      "mnuMatchDelete",   "mnuMatchClose", "mnuHelpContents",
                                        "mnuAbout",          "ShooterNew1",      "ShooterDelete1", "ShooterJResEdit",
                                        "ShooterDumpResults", "pmShooterNew",    "pmShooterDelete", "ShooterScoreEdit",
                                        "mnuTargets"};
    const char* const builtMatchItems[] = {
        "SBMatchOpen",    "SBMatchClose",    "sbRefresh",          "SBShooterNew",     "SBShooterEdit",
        "SBShooterCopy",  "SBShooterDelete", "SBShooterPrint",     "SBResultsYearsEdit", "SBResultsDelete",
        "SBTelComputerOn", "mnuClubNames",   "mnuRecompute",       "mnuDeleteVisible", "mnuRebuild",
        "mnuClearScores", "mnuStartNumbers", "mnuFilter",          "mnuClubsEdit",     "mnuPrintStartCard",
        "mnuVisibleStartCards", "mnuResultsPrint", "mnuPrintResults", "miExportResults_", "miExportScreen_", "SBScoreEditPersonal",
        "pmScoreEditPersonal", "pmScoreEditNext", "pmScoreEditNextOne", "miCSVImport", "miZequorix_v2x", "mnuLeagueSettings"};
    // "Jaar Resultaten" prints nothing
    const char* const neverItems[] = {"mnuPrintYearResults", "pmPrintYearResults"};

    Start();   // first run, no match
    for (const char* name : programItems) EXPECT_TRUE(Item(name)->isEnabled()) << name;
    for (const char* name : builtMatchItems) EXPECT_FALSE(Item(name)->isEnabled()) << name;
    for (const char* name : neverItems) EXPECT_FALSE(Item(name)->isEnabled()) << name;
    const char* const matchMenus[] = {"mnuMaintenanceItem", "mnuViewItem",  "mnuClubsItem", "mnuLeagueItem",
                                      "mnuPrintItem",       "mnuImportItem", "mnuExportItem"};
    for (const char* menu : matchMenus) {
        auto* a = form->findChild<QAction*>(menu);
        ASSERT_NE(a, nullptr) << menu;
        EXPECT_FALSE(a->isEnabled()) << menu;
    }
    Stop();

    StartWithMatch();
    for (const char* name : programItems) EXPECT_TRUE(Item(name)->isEnabled()) << name;
    for (const char* name : builtMatchItems) EXPECT_TRUE(Item(name)->isEnabled()) << name;
    // the series transfer has its window
    EXPECT_TRUE(Item("SiusAscor1")->isEnabled());
    for (const char* name : neverItems) EXPECT_FALSE(Item(name)->isEnabled()) << name;
    for (const char* menu : matchMenus)
        EXPECT_TRUE(form->findChild<QAction*>(menu)->isEnabled()) << menu;
}

// The windows of other subsystems that the frame opens: each item shows its
// window over the main window, and the grid keeps its row.
template <class Window>
bool OpensWindow(const std::function<void()>& trigger) {
    gui_test::ModalScript<Window> window([](Window& w) { w.reject(); });
    trigger();
    return window.Shown();
}

TEST_F(MainWindowTest, TheItemsOfOtherWindowsOpenThem) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    AddShooter("9", "Bos");
    Item("sbRefresh")->trigger();
    struct Case {
        const char* item;
        bool (*opens)(const std::function<void()>&);
        bool keepsRow;   // the filter reads the list anew, from its first row
    } cases[] = {
        {"mnuFilter", &OpensWindow<TfrmFilterShooters>, false},
        {"mnuClubsEdit", &OpensWindow<TVerMainForm>, true},
        {"mnuRebuild", &OpensWindow<TRebuildForm>, true},
        {"mnuStartNumbers", &OpensWindow<TfrmMakeRugnummers>, true},
        {"mnuAbout", &OpensWindow<TInfoForm>, true},
        {"mnuResultsPrint", &OpensWindow<TfrmPrintResults>, true},
        {"mnuPrintResults", &OpensWindow<TfrmPrintResults>, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        GoTo("123");
        EXPECT_TRUE(c.opens([&] { Item(c.item)->trigger(); }));
        if (c.keepsRow) {
            EXPECT_EQ(CurrentLicence(), "123");
        }
        EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 2");
    }
}


// The switches as the program is started with them: RESET forgets the match
// (the list opens as on a first run), CLEANFORMS only the window placements.
TEST_F(MainWindowTest, StartSwitchesEraseWhatTheyErase) {
    struct Case {
        const char* argument;
        bool matchShown;
    } cases[] = {{"-CLEANFORMS", true}, {"/reset", false}, {"reset", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        TempRegistry registry;
        listModes.clear();
        StartWithMatch();
        Stop();
        TRegIniFile zequor("SOFTWARE\\Quenvix\\Zequor");
        zequor.WriteInteger("Forms\\frmVerenigingen", "Width", 640);
        TMainForm::SetArgumentsForTests({"ZQ", c.argument});
        onList = nullptr;
        Start();
        EXPECT_EQ(form->Grid()->isVisible(), c.matchShown);
        EXPECT_EQ(listModes.size(), c.matchShown ? 1u : 2u);
        EXPECT_EQ(zequor.ValueExists("Forms\\frmVerenigingen", "Width"), QString(c.argument) == "reset");
        Stop();
        TMainForm::SetArgumentsForTests({});
    }
}


// The import and export menus, brought by their subsystems, sit once each
// just before "&Help" and follow the match; the results export, the visible
// shooters' export, the two imports and the series transfer work, the older
// programs' imports stay hidden.
TEST_F(MainWindowTest, TheImportAndExportMenusComeBeforeHelpOnceAndWait) {
    StartWithMatch();
    const QList<QAction*> top = form->menuBar()->actions();
    ASSERT_GE(top.size(), 3);
    EXPECT_EQ(top[top.size() - 3]->text(), "Importeren");
    EXPECT_EQ(top[top.size() - 2]->text(), "Exporteren");
    EXPECT_EQ(top.last()->text(), "&Help");
    for (const char* caption : {"importeren", "exporteren"}) {
        int count = 0;
        for (QAction* a : top) count += a->text().remove('&').compare(caption, Qt::CaseInsensitive) == 0;
        EXPECT_EQ(count, 1) << caption;
    }
    for (int i : {3, 2}) {
        QAction* menu = top[top.size() - i];
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
        for (QAction* item : menu->menu()->actions())
            EXPECT_EQ(item->isEnabled(), QStringList({"miExportResults_", "miExportScreen_", "miCSVImport",
                                                      "miZequorix_v2x", "SiusAscor1"})
                                             .contains(item->objectName()))
                << item->text().toStdString();
    }
    Item("SBMatchClose")->trigger();
    EXPECT_FALSE(top[top.size() - 3]->isEnabled());
    EXPECT_FALSE(top[top.size() - 2]->isEnabled());
}

// A subsystem whose commands cannot be added, or whose item names a menu no
// one made, is told once; the program starts with every other command.
TEST_F(MainWindowTest, CommandsThatCannotBeAddedAreToldAndTheRestWorks) {
    struct Case {
        const char* what;
        TMainForm::TRegisterCommands commands;
        const char* reason;
    } cases[] = {
        {"a registration that fails",
         [](TCommandRegistry& r, TCommandFrame&) {
             r.AddCommand({"Half", TCommandUse::Always, [] {}});
             throw Exception("Het formaat kon niet worden geladen");
         },
         "Het formaat kon niet worden geladen"},
        {"an item in a menu no one made",
         [](TCommandRegistry& r, TCommandFrame&) {
             r.AddCommand({"Lost", TCommandUse::Always, [] {}});
             r.AddItem("Lost", MenuItem("MainMenu1/mnuNergens", 10, "mnuLost", "Kwijt"));
         },
         "Het menu \"MainMenu1/mnuNergens\" bestaat niet (voor \"mnuLost\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMainForm::SetExtraCommandsForTests(c.commands);
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::OK);
        StartWithMatch();
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
        EXPECT_EQ(dialogs.Messages()[0].text, QString("Fout tijdens toevoegen menu-items\n") + c.reason);
        EXPECT_EQ(form->FindAction("mnuLost"), nullptr);
        EXPECT_NE(form->findChild<QMenu*>("mnuImport"), nullptr);
        EXPECT_TRUE(Item("SBShooterDelete")->isEnabled());
        Stop();
    }
}

TEST_F(MainWindowTest, CtrlCInAnEditCopiesItsTextNotTheShooter) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    Item("sbRefresh")->trigger();
    auto* edit = new QLineEdit("zoektekst", form->centralWidget());
    edit->show();
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->clear();
    // a shooter editor opened by the key would be closed and fail the test
    QTimer::singleShot(0, [] { gui_test::CloseModalWindows("Ctrl+C in an edit opened a window"); });
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::qWait(1);
    EXPECT_EQ(QApplication::clipboard()->text(), "zoektekst");

    // the "&Copy" item does the same for the focused edit
    edit->setText("anders");
    edit->selectAll();
    Item("EditCopy1")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "anders");
}

TEST(StartUpForm, TheSplashFollowsShowSplash) {
    TempDir dir;
    const QString ini = dir.File("ZQ.ini");
    TIniFile(ini).WriteBool("System", "ShowSplash", false);
    EXPECT_EQ(InitStartUpForm(ini), nullptr);

    TIniFile(ini).WriteBool("System", "ShowSplash", true);
    QPointer<TStartUpForm> splash = InitStartUpForm(ini);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(400, 380));
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash->Timer1()->Interval(), 1500);
    EXPECT_TRUE(splash->Timer1()->Enabled());
    splash->Timer1Timer();
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

} // namespace

namespace {

// The real match list: on the first run it opens by itself, and a match made
// with "Nieuw" there is shown at once, with an empty grid.
TEST_F(MainWindowTest, TheRealMatchListMakesANewMatchThatIsShownEmpty) {
    TMainForm::SetMatchListForTests({});
    SetMatchSettingsDialog([](TWedstrijd& match) { return TfrmMatch::Execute(match); });
    const QString base = dir.File("wedstrijden");
    QDir().mkpath(base);
    int listMode = -1;
    gui_test::ModalScript<TfrmAskForMatchBuildInfo> describe([](TfrmAskForMatchBuildInfo& form) {
        gui_test::FindControl<QLineEdit>(form, "edLongDescription").setText("Clubkampioenschap 2026");
        gui_test::FindControl<QLineEdit>(form, "edShortDescription").setText("club2026");
        gui_test::FindControl<QPushButton>(form, "btnOK").click();
    });
    gui_test::ModalScript<TfrmMatch> settings([](TfrmMatch& form) { form.accept(); });
    gui_test::ModalScript<TfrmMatches> list([&](TfrmMatches& form) {
        listMode = form.Mode();
        form.SetBaseDirectory(base);
        form.NewClick();
        form.close();
    });
    Start();
    EXPECT_EQ(listMode, 0);
    EXPECT_TRUE(QFileInfo::exists(base + "/club2026/Config/default.zqc"));
    ASSERT_TRUE(form->Grid()->isVisible());
    EXPECT_EQ(form->windowTitle(), "Zequorix - Clubkampioenschap 2026");
    EXPECT_EQ(Column("LicNr").size(), 0);
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 0");
    SetMatchSettingsDialog({});
}

} // namespace

// ------------------------------------------------------------ score entry

namespace {

QString CardLicence(TPersScoreEditForm& f) { return gui_test::FindControl<QLabel>(f, "STLicentie").text(); }
// Types a whole card of nines; the last shot's question is answered Yes.
void TypeNines(ScriptedDialogs& dialogs, TPersScoreEditForm& f) {
    dialogs.QueueAnswer(ModalResult::Yes);
    QTest::keyClicks(&gui_test::FindControl<QTableWidget>(f, "SGScores"), QString("9").repeated(f.Layout().CardSize));
    // a card that did not close stops here instead of waiting for ever
    if (f.isVisible()) {
        ADD_FAILURE() << "the card is still open, at shot " << f.CurrentCell().Col << " of " << f.Layout().CardSize;
        f.reject();
    }
}

} // namespace

TEST_F(MainWindowTest, F5ButtonAndPopupOpenTheCardOfTheCurrentShooter) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    AddShooter("9", "Bos");
    Item("sbRefresh")->trigger();
    GoTo("9");
    // the match prints the personal forms after a complete card
    TCanvasRecording recording;
    Printer().SetRecording(&recording);
    QStringList opened;
    gui_test::WhenModal<TPersScoreEditForm>([&](TPersScoreEditForm& f) {
        opened << CardLicence(f);
        // the match commands wait while the card is open
        EXPECT_FALSE(Item("SBShooterDelete")->isEnabled());
        TypeNines(dialogs, f);
    });
    QTest::keyClick(form->Grid(), Qt::Key_F5);
    EXPECT_EQ(CurrentLicence(), "9");
    EXPECT_TRUE(Item("SBShooterDelete")->isEnabled());
    EXPECT_EQ(Count("SELECT \"Totaal\" FROM \"TotPers\" WHERE \"LicNr\" = '       9'"), 90);
    Printer().SetRecording(nullptr);
    // the last of the forms printed: the counting office's copy of the shooter's form
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_TRUE(recording.pages[0].Texts().join(' ').contains("Bos"));
    // without a card-reader model no reader is switched on
    EXPECT_FALSE(ProgramTargetReader().TargetReaderOn());
    EXPECT_TRUE(Item("SBTelComputerOn")->isVisible());

    GoTo("123");
    for (const char* item : {"SBScoreEditPersonal", "pmScoreEditPersonal"}) {
        gui_test::WhenModal<TPersScoreEditForm>([&](TPersScoreEditForm& f) {
            opened << CardLicence(f);
            f.reject();
        });
        Item(item)->trigger();
    }
    EXPECT_EQ(opened, (QStringList{"9", "123", "123"}));
    EXPECT_EQ(Count("SELECT count(*) FROM \"PSC2\""), 1);
}

TEST_F(MainWindowTest, EditAndNextGoesRoundTheListUntilACardIsCancelled) {
    StartWithMatch();
    AddShooter("1", "Aa");
    AddShooter("2", "Bb");
    Item("sbRefresh")->trigger();
    const QStringList rows = Column("LicNr");
    ASSERT_EQ(rows.size(), 2);
    const QString last = rows[1].trimmed(), first = rows[0].trimmed();
    GoTo(last);
    TCanvasRecording recording;   // the score forms printed after each card
    Printer().SetRecording(&recording);
    QStringList opened;
    std::function<void()> next = [&] {
        gui_test::WhenModal<TPersScoreEditForm>([&](TPersScoreEditForm& f) {
            opened << CardLicence(f);
            if (opened.size() == 3) {
                f.reject();
                return;
            }
            TypeNines(dialogs, f);
            next();
        });
    };
    next();
    Item("pmScoreEditNext")->trigger();
    // from the last row on to the first, then the second again, which was cancelled
    Printer().SetRecording(nullptr);
    EXPECT_EQ(opened, (QStringList{last, first, last}));
    EXPECT_EQ(Count("SELECT count(*) FROM \"TotPers\""), 2);
    EXPECT_EQ(CurrentLicence(), last);
    EXPECT_TRUE(Item("SBShooterDelete")->isEnabled());
}



// After an import the list is read anew; the columns stay as the user laid
// them out (moved, widened), and the rows show what the import brought.
TEST_F(MainWindowTest, ReopeningTheListKeepsTheUsersColumns) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    Item("sbRefresh")->trigger();
    QHeaderView* header = form->Grid()->horizontalHeader();
    TDataSetModel* model = form->Grid()->DataModel();
    int club = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->ColumnField(c)->FieldName() == "VerNaam") club = c;
    ASSERT_GE(club, 0);
    header->moveSection(header->visualIndex(club), 0);
    header->resizeSection(club, 321);
    const QStringList laidOut = VisibleTitles();
    ASSERT_EQ(laidOut.first(), "Vereniging");

    AddShooter("9", "Bos");   // as an import adds shooters
    form->ReopenGrid();
    EXPECT_EQ(VisibleTitles(), laidOut);
    EXPECT_EQ(header->sectionSize(club), 321);
    EXPECT_EQ(Column("AchterNaam").size(), 2);
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 2");
}

// A printout with nothing in it (no fixed-lane cards, no team, no team
// results in the order) says so instead of doing nothing at all.
TEST_F(MainWindowTest, APrintoutWithNothingToPrintSaysSo) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    Item("sbRefresh")->trigger();
    const struct {
        const char* item;
        const char* text;
    } cases[] = {{"mnuPrintFixedLane", "Deze schutter heeft geen vaste-baan kaarten; er is niets af te drukken."},
                 {"pmPrintFixedLane", "Deze schutter heeft geen vaste-baan kaarten; er is niets af te drukken."},
                 {"mnuPrintTeam", "Deze schutter schiet niet in een korps; er is niets af te drukken."},
                 {"pmPrintTeam", "Deze schutter schiet niet in een korps; er is niets af te drukken."},
                 {"mnuTeamOverview", "geen overzichtslijst"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        GoTo("123");
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::OK);
        Item(c.item)->trigger();
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_TRUE(dialogs.Messages()[0].text.contains(QString::fromUtf8(c.text)))
            << dialogs.Messages()[0].text.toStdString();
        EXPECT_EQ(CurrentLicence(), "123");
    }

    // a shooter in a team that has fewer than three cards is told so
    for (const char* lic : {"11", "12"}) {
        AddShooter(lic, QStringLiteral("Lid") + lic);
        ASSERT_TRUE(Schutter->Naw().Load(lic, "LG"));
        Schutter->Naw().SetKlKorps("A");
        Schutter->Naw().SetKorpsNr(1);
        Schutter->Naw().SetSchotKorps(10);
        Schutter->Naw().SaveToTable(QString(), QString(), false);
    }
    Item("sbRefresh")->trigger();
    const struct {
        const char* card;   // stored before the form is asked for, if any
        const char* text;
    } teams[] = {{nullptr, "Het korps van deze schutter (A 1) heeft 0 van de 3 kaarten; er is niets af te drukken."},
                 {"11", "Het korps van deze schutter (A 1) heeft 1 van de 3 kaarten; er is niets af te drukken."},
                 {"12", "Het korps van deze schutter (A 1) heeft 2 van de 3 kaarten; er is niets af te drukken."}};
    for (const auto& t : teams) {
        SCOPED_TRACE(t.text);
        if (t.card) StoreCard(t.card);
        for (const char* item : {"mnuPrintTeam", "pmPrintTeam"}) {
            GoTo("12");
            dialogs.ClearShown();
            dialogs.QueueAnswer(ModalResult::OK);
            Item(item)->trigger();
            ASSERT_EQ(dialogs.MessageCount(), 1);
            EXPECT_EQ(dialogs.Messages()[0].text, QString::fromUtf8(t.text));
            EXPECT_EQ(CurrentLicence(), "12");
        }
    }
}

// ------------------------------------------------------------------ the walk over every item

namespace {

// Watches the screen while an item runs: every window that comes up besides
// the main window is noted by its class and closed again (a dialog as by its
// cancel button), so no item can leave the walk waiting.
class WindowWatcher {
public:
    explicit WindowWatcher(QWidget* main) : fMain(main) {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Poll(); });
        fTimer.start();
    }
    QStringList Take() {
        Poll();
        QStringList shown = fShown;
        fShown.clear();
        return shown;
    }

private:
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == fMain || !w->isVisible() || qobject_cast<QMenu*>(w) || w->windowType() == Qt::ToolTip) continue;
            if (w->inherits("QTipLabel")) continue;
            fShown << QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
            if (w->isVisible()) w->hide();
        }
    }
    QWidget* fMain;
    QTimer fTimer;
    QStringList fShown;
};

// Every file of a folder and below with a digest of its content.
QMap<QString, QByteArray> FolderState(const QString& folder) {
    QMap<QString, QByteArray> state;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            state.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5));
    }
    return state;
}

// Every item of the main window a user can reach (menus, toolbar, pop-ups,
// shortcuts), found by its objectName from the window's own list: with a
// match open it is enabled and choosing it does something one can see: a
// window or box comes up, a file is written (a printout lands in the match's
// Export folder), the match's data change, or the window itself changes.
// The items that do nothing by design stay disabled.
TEST_F(MainWindowTest, EveryItemIsEnabledWithAMatchAndDoesSomething) {
    StartWithMatch();
    AddShooter("123", "Jansen");
    AddShooter("9", "Bos");
    StoreCard("123");
    Item("sbRefresh")->trigger();
    dialogs.SetStrict(false);   // every box is answered with its default button (the safe one)
    QStringList helpAsked;
    SetHelpViewerForTests([&](const QString&, const QString& keyword) {
        helpAsked << keyword;
        return true;
    });
    QFile chm(dir.File("program/zequorix.chm"));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.close();

    // the items that do nothing by design, and the ones run last because
    // they end the match's view or the program
    const QStringList disabledByDesign{"mnuPrintYearResults", "pmPrintYearResults"};
    const QStringList last{"SBMatchClose", "mnuMatchClose", "mnuQuit"};
    // the items reached only through a hidden menu are not the user's
    auto reachable = [&](const TCommandRegistry::TEntry& e) {
        if (e.Item.Hidden) return false;
        for (const QString& part : e.Item.Place.split('/')) {
            auto* menu = form->findChild<QMenu*>(part);
            if (menu && !menu->menuAction()->isVisible()) return false;
        }
        return true;
    };
    QStringList names;
    for (const TCommandRegistry::TEntry& e : form->Commands().Entries())
        if (e.Kind == TCommandRegistry::TEntry::TKind::Item && reachable(e) && !names.contains(e.Item.Name))
            names << e.Item.Name;
    for (const QString& name : last) {
        ASSERT_TRUE(names.removeOne(name)) << name.toStdString();
        names << name;
    }
    ASSERT_GT(names.size(), 60);

    const QString matchFolder = dir.File("match");
    WindowWatcher watcher(form.get());
    QStringList failures;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        if (!form->MatchShown()) Item("mnuMatchOpen")->trigger();
        ASSERT_TRUE(form->MatchShown());
        if (Count("SELECT COUNT(*) FROM SNaw") < 2) {
            AddShooter("123", "Jansen");
            AddShooter("9", "Bos");
            Item("sbRefresh")->trigger();
        }
        GoTo("123");
        QAction* action = Item(name.toUtf8().constData());
        if (disabledByDesign.contains(name)) {
            EXPECT_FALSE(action->isEnabled());
            continue;
        }
        if (!action->isEnabled()) {
            failures << name + ": niet beschikbaar";
            continue;
        }
        // a focused edit with a selection for the standard copy
        QLineEdit* edit = nullptr;
        if (name == "EditCopy1") {
            edit = new QLineEdit("kopie " + name, form->centralWidget());
            edit->show();
            edit->setFocus();
            edit->selectAll();
            QApplication::clipboard()->clear();
        }
        // a shooter that joins the list behind the window's back, for the refresh
        if (name == "sbRefresh") AddShooter("77", "Later");
        const auto before = FolderState(matchFolder);
        const int rowsBefore = form->Grid()->DataModel()->rowCount();
        const int messagesBefore = dialogs.MessageCount();
        const int printsBefore = int(dialogs.PrintRequests().size());
        const int filesBefore = int(dialogs.FileRequests().size());
        const int helpBefore = int(helpAsked.size());
        const size_t listsBefore = listModes.size();
        const bool gridBefore = form->Grid()->isVisible();
        watcher.Take();

        action->trigger();
        QTest::qWait(1);

        QStringList seen = watcher.Take();
        if (dialogs.MessageCount() > messagesBefore) seen << "melding";
        if (int(dialogs.PrintRequests().size()) > printsBefore) seen << "printerkeuze";
        if (int(dialogs.FileRequests().size()) > filesBefore) seen << "bestandskeuze";
        if (int(helpAsked.size()) > helpBefore) seen << "help";
        if (listModes.size() > listsBefore) seen << "wedstrijdlijst";
        if (FolderState(matchFolder) != before) seen << "bestanden";
        if (form && form->MatchShown() && form->Grid()->DataModel()->rowCount() != rowsBefore) seen << "rijen";
        if (!form || form->Grid()->isVisible() != gridBefore) seen << "lijst";
        if (!form || !form->isVisible()) seen << "venster dicht";
        if (edit && QApplication::clipboard()->text() == edit->text()) seen << "klembord";
        delete edit;
        if (seen.isEmpty()) failures << name + ": niets te zien";
        if (name == "sbRefresh") {
            EXPECT_TRUE(seen.contains("rijen")) << seen.join(", ").toStdString();
        }
        gui_test::CloseModalWindows("");
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
}

} // namespace
