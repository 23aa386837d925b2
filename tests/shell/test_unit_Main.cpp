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
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Timer.h"
#include "admin/unitform_NawOptions.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_AskForMatchBuildInfo.h"
#include "gui/match/unitform_Match.h"
#include "gui/match/unitform_Matches.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        fOldCwd = QDir::currentPath();
        // without a match the data module makes "Data" in the current folder
        QDir::setCurrent(dir.Path());
        QDir().mkpath(dir.File("program"));
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        WriteIni("[System]\r\nShowSplash=0\r\nVersion=1.1\r\nRefreshTime=20000\r\n");
        TMainForm::SetMatchListForTests([this](int mode, std::function<void()> before, std::function<void()> after) {
            listModes.push_back(mode);
            if (onList) onList(mode, before, after);
        });
    }
    void TearDown() override {
        form.reset();
        TMainForm::SetMatchListForTests({});
        TMainForm::SetHelpViewerForTests({});
        TJRes::EditWindow().Install({});
        TTargetReaderSettings::EditWindow().Install({});
        rtl::SetBesideProgramFolderForTests(QString());
        QDir::setCurrent(fOldCwd);
    }

    void WriteIni(const QByteArray& content) {
        QFile f(dir.File("program/" + rtl::ProgramName() + ".ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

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
    static int Count(const QString& sql) {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }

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
    QString fOldCwd;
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
    QHeaderView* header = form->Grid()->horizontalHeader();
    TDataSetModel* model = form->Grid()->DataModel();
    QStringList titles;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c)) titles << model->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, (QStringList{"Licentie", "Discipline", "Achternaam", "Voornaam", "Code", "Vereniging", "Adres",
                                   "Postcode", "Plaats", "Tel.", "GebDatum", "BankRekNr", "Regio", "District",
                                   "Opmerking", "Internetadres", "e-mail", "Invoer datum", "Serie", "Baan", "Rugnr.",
                                   "Klasse"}));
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

    // a shooter in no team has no team form: nothing printed, nothing asked
    GoTo("14");
    Item("pmPrintTeam")->trigger();
    EXPECT_FALSE(QFile::exists(exportDir + "Team Score-2.pdf"));
    EXPECT_EQ(dialogs.MessageCount(), 3);
    EXPECT_EQ(CurrentLicence(), "14");

    // a three-position discipline has a personal form of its own, which this
    // program does not print yet: it says so instead of printing nothing
    TKlassenList* three = TWedstrijd::Current()->Klassen().Add();
    three->SetCode("3P");
    three->SetNaam("Drie houdingen");
    three->SetDrieHoudingen(true);
    three->AddKlasse("A", "Senioren", 10, 0, 0);
    TNaw naw;
    naw.SetLicentie("15");
    naw.SetDiscipline("3P");
    naw.SetAchterNaam("Drie");
    naw.SetKlPers("A");
    naw.SaveToTable(QString(), QString(), true);
    Item("sbRefresh")->trigger();
    GoTo("15");
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuPrintPersonal")->trigger();
    ASSERT_EQ(dialogs.MessageCount(), 4);
    EXPECT_TRUE(dialogs.Messages()[3].text.contains("driehoudingen"));
    EXPECT_EQ(QDir(exportDir).entryList({"Persoonlijke*"}).size(), 2);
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

    // club names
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

    // delete the visible shooters
    dialogs.ClearShown();
    dialogs.QueueAnswer(ModalResult::Yes);
    dialogs.QueueAnswer(ModalResult::OK);
    Item("mnuDeleteVisible")->trigger();
    EXPECT_EQ(dialogs.Messages()[1].text, " Klaar met aanmaken data");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SDisciplines"), 0);
    EXPECT_EQ(Panel(1), " Aantal getoonde schutters = 0");
}

TEST_F(MainWindowTest, CardReaderSettingsAreSavedAfterOk) {
    StartWithMatch();
    int shown = 0;
    TTargetReaderSettings::EditWindow().Install([&](TTargetReaderSettings& reader) {
        ++shown;
        reader.SetComport(4);
        return true;
    });
    Item("mnuReaderSettings")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TRegIniFile("SOFTWARE\\Quenvix\\TargetReader\\Zequor").ReadInteger("Default", "Comport", 0), 4);
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOrSaysWhyNot) {
    StartWithMatch();
    QStringList asked;
    TMainForm::SetHelpViewerForTests([&](const QString& file, const QString& keyword) {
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
}

TEST_F(MainWindowTest, MenusToolbarAndPopUpCarryEveryItem) {
    Start();
    QStringList top;
    for (QAction* a : form->menuBar()->actions())
        if (a->isVisible()) top << a->text();
    EXPECT_EQ(top, (QStringList{"Programma", "&Wedstrijd", "Speciaal &Beheer", "&Uitslagen", "&Beeld",
                                "&Verenigingen", "&Liga", "&Afdrukken", "&Help"}));
    auto* popup = form->findChild<QMenu*>("PopUpDataGrid");
    ASSERT_NE(popup, nullptr);
    QStringList items;
    for (QAction* a : popup->actions()) items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, (QStringList{"Nieuw", "Kopieër", "Verwijder", "-", "Afdrukken"}));
    struct Shortcut {
        const char* action;
        QKeySequence key;
    } shortcuts[] = {{"ShooterNew1", Qt::Key_Insert},          {"ShooterEdit1", Qt::CTRL | Qt::Key_E},
                     {"ShooterCopy1", Qt::CTRL | Qt::Key_C},   {"ShooterDelete1", Qt::Key_Delete},
                     {"ShooterPrint", Qt::CTRL | Qt::Key_P},   {"ShooterJResEdit", Qt::Key_F4},
                     {"ShooterScoreEdit", Qt::Key_F5},         {"ShooterVBExtraEdit", Qt::Key_F6},
                     {"ShooterDumpResults", Qt::Key_F7}};
    for (const Shortcut& s : shortcuts) EXPECT_EQ(Item(s.action)->shortcut(), s.key) << s.action;
    // the commands whose windows are not there yet are shown, but disabled
    for (const char* name : {"SBScoreEditPersonal", "ShooterScoreEdit", "mnuResultsPrint", "mnuLeagueSettings"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, AnAddedMenuComesBeforeHelpOnlyOnce) {
    Start();
    QMenu importMenu;
    QAction* csv = importMenu.addAction("CSV bestand...");
    form->AddMenu("Importeren", &importMenu);
    form->AddMenu("&importeren", &importMenu);
    const QList<QAction*> top = form->menuBar()->actions();
    ASSERT_GE(top.size(), 2);
    EXPECT_EQ(top[top.size() - 2]->text(), "Importeren");
    EXPECT_EQ(top.last()->text(), "&Help");
    int count = 0;
    for (QAction* a : top) count += a->text().compare("importeren", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(top[top.size() - 2]->menu()->actions().contains(csv));   // shared, not copied
    EXPECT_FALSE(top[top.size() - 2]->isEnabled());                      // no match shown
}

TEST_F(MainWindowTest, EditCopyCopiesTheTextOfTheFocusedEdit) {
    Start();
    auto* edit = new QLineEdit("zoektekst", form->centralWidget());
    edit->show();
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->clear();
    Item("EditCopy1")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "zoektekst");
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
