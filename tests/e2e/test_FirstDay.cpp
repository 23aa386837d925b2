// A club secretary's first day on a fresh machine, through ZQ's own windows
// only: the first start opens the match list, where a new match is made and
// its classes set in the disciplines window; then, from the main window's
// menus, keys and buttons, a club is added, three shooters are entered in the
// shooter editor, their cards typed in the score entry that F5 opens (each
// card's form printed), the results order is set and the results list
// printed; and the next evening on the same match, with members from a file,
// cards from the card reader and the electronic targets, and the exports. No
// printer is installed, so every printout becomes a PDF in the match's
// Export folder, and those are read back.
#include "admin/unitform_ImportCSVFile.h"
#include "capture/unitform_SiusAscorImport.h"
#include "cardreader/unit_TargetReader.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "core/store/unit_JRes.h"
#include "gui/core/unit_CoreWindows.h"
#include "gui/core/unitform_TargetReader.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "results/unitform_SaveTotalResults.h"
#include "tests/e2e/ExportRows.h"
#include "tests/support/ReaderSimulator.h"
#include "admin/unitform_NawOptions.h"
#include "admin/unitform_Verenigingen.h"
#include "capture/unitform_ScoreEdit.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_AskForMatchBuildInfo.h"
#include "gui/match/unitform_Disciplines.h"
#include "gui/match/unitform_KlassenItem.h"
#include "gui/match/unitform_Match.h"
#include "gui/match/unitform_Matches.h"
#include "platform/ui/Help.h"
#include "results/unitform_PrintResults.h"
#include "results/unitform_ResultsOrder.h"
#include "shell/unit_Main.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SqlValues.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using gui_test::Activate;
using gui_test::Choose;
using gui_test::FindControl;
using gui_test::ModalScript;
using gui_test::TypeText;
using gui_test::WhenModal;

void Click(QObject& window, const char* name) { gui_test::Click(FindControl<QAbstractButton>(window, name)); }
void Type(QObject& window, const char* name, const QString& text) {
    TypeText(FindControl<QLineEdit>(window, name), text);
}

// The row of a grid whose first column reads `text`; -1 when none does.
int RowOf(const QTableWidget& grid, const QString& text) {
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.item(r, 0) && grid.item(r, 0)->text() == text) return r;
    return -1;
}
// Clicks the row whose first column reads `text`, as a user picks it.
void ClickRow(QTableWidget& grid, const QString& text) {
    const int row = RowOf(grid, text);
    ASSERT_GE(row, 0) << "no row " << text.toStdString() << " in " << gui_test::Describe(&grid);
    grid.scrollToItem(grid.item(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row, 0)).center());
}
// A key on a grid of its active window.
void Key(QTableWidget& grid, Qt::Key key) {
    Activate(*grid.window());
    grid.setFocus();
    QTest::keyClick(&grid, key);
}

void ShowPage(QTabWidget& pages, const QString& caption) {
    QTabBar* bar = pages.tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            ASSERT_EQ(pages.tabText(pages.currentIndex()), caption);
            return;
        }
    FAIL() << "no page " << caption.toStdString();
}

struct TShooter {
    const char* licence;
    const char* first;
    const char* last;
    const char* klasse;
    QString card;   // the keys typed on the card, one a shot ("-" a ten)
    int total;
};

class FirstDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.WriteIni("[System]\r\nShowSplash=0\r\nRefreshTime=20000\r\n");
        // what ZQ's start-up installs before its main window
        InstallCoreWindows();
        SetMatchSettingsDialog([](TWedstrijd& match) { return TfrmMatch::Execute(match); });
        InstallProgramHelp(QString::fromLatin1(kZQHelpFile));
    }
    void TearDown() override {
        gui_test::CloseModalWindows({});
        if (ProgramTargetReader().TargetReaderOn()) ProgramTargetReader().Disconnect();
        form.reset();
        SetMatchSettingsDialog({});
        TJRes::EditWindow().Install({});
        TTargetReaderSettings::EditWindow().Install({});
    }

    QAction* Item(const char* name) const {
        QAction* a = form->FindAction(name);
        EXPECT_NE(a, nullptr) << name;
        EXPECT_TRUE(a && a->isEnabled()) << name << " is disabled";
        return a;
    }
    void ActivateMain() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Starts ZQ's main window as the program does; `list` answers the match
    // list when the start shows it.
    void Start() {
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Grid()->isVisible(); }, 20000)) << "no match shown";
        ActivateMain();
    }
    // Makes the current row the shooter's, with the grid focused.
    void GoTo(const QString& licence) {
        ASSERT_TRUE(dmBasis->QNAW2->Locate("LicNr", TBaseSchutter::KeyForm(licence))) << licence.toStdString();
        ActivateMain();
        form->Grid()->setFocus();
    }
    static int Total(const QString& licence) {
        return SqlValue(*dmBasis->Database1, "SELECT Totaal FROM TotPers WHERE LicNr = :l",
                        {{"l", TBaseSchutter::KeyForm(licence)}})
            .toInt();
    }

    // The first start: the match list makes the new match and its settings
    // give Luchtgeweer staand's class A 40 shots and a new class "SEN" of
    // 40; the main window then shows the match.
    void MakeTheMatchInTheList() {
        ModalScript<TfrmMatches> list([&](TfrmMatches& matches) {
            Activate(matches);
            EXPECT_EQ(FindControl<QLineEdit>(matches, "deBaseDirectory").text(), QDir::toNativeSeparators(base));
            WhenModal<TfrmAskForMatchBuildInfo>([](TfrmAskForMatchBuildInfo& ask) {
                Type(ask, "edLongDescription", "Clubkampioenschap 2027");
                Type(ask, "edShortDescription", "club2027");
                Click(ask, "btnOK");
            });
            WhenModal<TfrmMatch>([](TfrmMatch& settings) {
                WhenModal<TfrmDisciplines>([](TfrmDisciplines& disciplines) {
                    Activate(disciplines);
                    auto& d = FindControl<QTableWidget>(disciplines, "sgDisciplines");
                    auto& k = FindControl<QTableWidget>(disciplines, "sgKlassen");
                    ClickRow(d, "LGS");
                    ClickRow(k, "A");
                    WhenModal<TfrmKlassenItem>([](TfrmKlassenItem& klasse) {
                        EXPECT_EQ(FindControl<QLineEdit>(klasse, "eCode").text(), "A");
                        Choose(FindControl<QComboBox>(klasse, "cbSchotenPers"), "40");
                        Click(klasse, "btnOK");
                    });
                    Key(k, Qt::Key_F2);
                    WhenModal<TfrmKlassenItem>([](TfrmKlassenItem& klasse) {
                        Type(klasse, "eCode", "SEN");
                        Type(klasse, "eNaam", "Senioren");
                        Choose(FindControl<QComboBox>(klasse, "cbSchotenPers"), "40");
                        Click(klasse, "btnOK");
                    });
                    Key(k, Qt::Key_Insert);
                    EXPECT_GE(RowOf(k, "SEN"), 0);
                    Click(disciplines, "btnOK");
                });
                Click(settings, "btnKlassen");
                Click(settings, "btnOK");
            });
            gui_test::TriggerAction(matches, "miNew");
            EXPECT_EQ(CurrentMatch().FileName(), matchDir + "/Config/default.zqc");
            matches.close();
        });
        Start();
        EXPECT_TRUE(list.Shown());
        EXPECT_EQ(form->windowTitle(), "Zequorix - Clubkampioenschap 2027");
    }

    // The club, from "Verenigingen" -> "Bewerken..." and the list's "Nieuw".
    void AddTheClub() {
        ModalScript<TVerMainForm> clubs([](TVerMainForm& list) {
            WhenModal<TfrmVerEdit>([](TfrmVerEdit& club) {
                Type(club, "EVerCode", "555");
                Type(club, "EVerNaam", "SV De Korrel");
                Type(club, "EVerPlaats", "Zwolle");
                Click(club, "But_Opslaan");
            });
            gui_test::TriggerAction(list, "miNieuw");
            EXPECT_EQ(FindControl<QLabel>(list, "StatusPanel1").text(), " Aantal getoonde verenigingen = 2");
            list.accept();
        });
        ActivateMain();
        Item("mnuClubsEdit")->trigger();
        EXPECT_TRUE(clubs.Shown());
    }

    // A card typed in the entry that F5 opens on the shooter's row; its
    // forms are printed after it (here: PDF files, told once).
    void TypeCard(const QString& licence, const QString& keys) {
        GoTo(licence);
        ModalScript<TPersScoreEditForm> card([&](TPersScoreEditForm& f) {
            EXPECT_EQ(FindControl<QLabel>(f, "STLicentie").text(), licence);
            dialogs.QueueAnswer(ModalResult::Yes);   // the last shot asks whether the card is done
            dialogs.QueueAnswer(ModalResult::OK);    // then says where the forms went
            QTest::keyClicks(&FindControl<QTableWidget>(f, "SGScores"), keys);
            if (f.isVisible()) {
                ADD_FAILURE() << "the card is still open";
                f.reject();
            }
        });
        QTest::keyClick(form->Grid(), Qt::Key_F5);
        EXPECT_TRUE(card.Shown());
    }

    TempDir dir;
    TemporaryHome home{dir.File("home")};
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    InstalledPrinters none{{}};   // every printout becomes a PDF in the match's Export folder
    TestProgramFolder program{dir};
    std::unique_ptr<TMainForm> form;
    const QString base = dir.File("home/Documents/Wedstrijden");
    const QString matchDir = base + "/club2027";
    const QString exportDir = matchDir + "/Export/";
};

TEST_F(FirstDayTest, ANewMatchFromTheListToThePrintedResults) {
    ASSERT_NO_FATAL_FAILURE(MakeTheMatchInTheList());
    const TKlassenList* lgs = TWedstrijd::Current()->Klassen().DisciplineByCode("LGS");
    ASSERT_NE(lgs, nullptr);
    ASSERT_GE(lgs->IndexOfKlasse("SEN"), 0);
    EXPECT_EQ(lgs->GetKlasse(lgs->IndexOfKlasse("A"))->SchotenPers(), 40);
    ASSERT_NO_FATAL_FAILURE(AddTheClub());

    // three shooters by hand, with Insert on the grid (the window's "Nieuw")
    const TShooter shooters[] = {
        {"1001", "Anna", "Akkerman", "A", QString("9").repeated(30) + QString("-").repeated(10), 370},
        {"1002", "Bram", "Brink", "A", QString("9").repeated(40), 360},
        {"1003", "Cor", "Claes", "SEN", QString("8").repeated(20) + QString("-").repeated(20), 360},
    };
    for (const TShooter& s : shooters) {
        SCOPED_TRACE(s.licence);
        ModalScript<TfrmNawOptions> editor([&](TfrmNawOptions& f) {
            Activate(f);
            Type(f, "ELicentie", s.licence);
            Choose(FindControl<QComboBox>(f, "CBDiscipline"), "Luchtgeweer staand");
            Type(f, "ENaam", s.first);
            Type(f, "EAchterNaam", s.last);
            Type(f, "EVerCode", "555");
            Choose(FindControl<QComboBox>(f, "CBKlPers"), s.klasse);
            EXPECT_EQ(FindControl<QComboBox>(f, "CBSchotPers").currentText(), "40");
            Click(f, "But_Opslaan");
        });
        ActivateMain();
        form->Grid()->setFocus();
        QTest::keyClick(form->Grid(), Qt::Key_Insert);
        EXPECT_TRUE(editor.Shown());
    }
    Item("sbRefresh")->trigger();
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel1")->text(), " Aantal getoonde schutters = 3");

    for (const TShooter& s : shooters) {
        SCOPED_TRACE(s.licence);
        const int notices = dialogs.MessageCount();
        TypeCard(s.licence, s.card);
        EXPECT_EQ(Total(s.licence), s.total);
        ASSERT_EQ(dialogs.MessageCount(), notices + 2);
    }
    // two forms a card: the shooter's and the counting office's
    const QStringList forms = QDir(exportDir).entryList({"Persoonlijke Score*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(forms.size(), 6) << forms.join(", ").toStdString();
    const QString firstForm = PdfText(exportDir + forms[0]).simplified();
    EXPECT_TRUE(firstForm.contains("Akkerman, Anna")) << firstForm.toStdString();
    EXPECT_TRUE(firstForm.contains("370")) << firstForm.toStdString();

    // the results order: a new match's order holds every kind, discipline
    // and class, the class made in the settings too; only the personal
    // results are wanted today
    {
        ModalScript<TfrmResultsOrder> order([](TfrmResultsOrder& f) {
            Activate(f);
            ShowPage(*f.PageControl1, "Vormen");
            ASSERT_EQ(f.sgVormDoel->rowCount(), 5);
            ASSERT_EQ(RowOf(*f.sgVormDoel, "Persoonlijk"), 0);
            ClickRow(*f.sgVormDoel, "Korps");
            QTest::mouseClick(f.sgVormDoel->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              f.sgVormDoel->visualItemRect(f.sgVormDoel->item(4, 0)).center());
            Click(f, "btnVormVerwijderen");
            EXPECT_EQ(f.sgVormDoel->rowCount(), 1);
            ShowPage(*f.PageControl1, "Discipline");
            EXPECT_GE(RowOf(*f.sgDisciplineDoel, "LGS"), 0);
            ShowPage(*f.PageControl1, "Klassen");
            Choose(*f.cbDiscipline, "Luchtgeweer staand");
            EXPECT_LT(RowOf(*f.sgKlasseDoel, "A"), RowOf(*f.sgKlasseDoel, "SEN"));
            Click(f, "btnOK");
        });
        ActivateMain();
        Item("mnuResultsOrder")->trigger();
        EXPECT_TRUE(order.Shown());
    }

    // the results list from "Uitslagen" -> "Afdrukken..."
    {
        ModalScript<TfrmPrintResults> print([&](TfrmPrintResults& window) {
            EXPECT_EQ(FindControl<QLineEdit>(window, "feResultsFileName").text(), matchDir + "/Config/default.zqr");
            dialogs.QueueAnswer(ModalResult::OK);   // where the list went
            Click(window, "but_Printen");
            Click(window, "but_Close");
        });
        ActivateMain();
        Item("mnuResultsPrint")->trigger();
        EXPECT_TRUE(print.Shown());
    }
    const QString printed = PdfText(exportDir + "Uitslagen Lijst-1.pdf");
    ASSERT_FALSE(printed.isEmpty()) << QDir(exportDir).entryList().join(", ").toStdString();
    EXPECT_TRUE(printed.contains("Clubkampioenschap 2027"));
    // class A: Akkerman 370 before Brink 360; class SEN: Claes alone
    const QRegularExpression classA("1 +Akkerman, Anna.*370.*\\n(.*\\n)*.*2 +Brink, Bram.*360");
    EXPECT_TRUE(printed.contains(classA)) << printed.toStdString();
    const int a = printed.indexOf("Akkerman"), sen = printed.indexOf("Claes, Cor");
    EXPECT_TRUE(a >= 0 && sen > a) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Senioren")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("SV De Korrel")) << printed.toStdString();
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) {
        QFile::copy(exportDir + "Uitslagen Lijst-1.pdf", qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/firstday.pdf");
        QFile::copy(exportDir + forms[0], qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/firstday-form.pdf");
    }

    // the day ends: closing the program keeps the match for the next start
    form->close();
    form.reset();
    EXPECT_TRUE(QFile::exists(matchDir + "/Config/default.zqr"));
}

// The next evening: ZQ starts on the match of the day before; the members
// come from a CSV file through "Importeren" and get their class in the
// shooter editor; one card is read by the card reader set in "Programma" ->
// "Kaartlezer...", one typed, one sent by the electronic targets' bridge (the
// real bridge tool) and taken over in the transfer window of "Importeren";
// "Exporteren" -> "Uitslagen..." writes the HTML site and the CSV files,
// which rank as the scoring engine does.
TEST_F(FirstDayTest, TheNextEveningTheCardsComeFromTheMachinesAndTheExportsRankAsTheEngine) {
    const QString bridge = QCoreApplication::applicationDirPath() + "/write-bridge-rows";
    ASSERT_TRUE(QFileInfo(bridge).isExecutable()) << "the bridge tool is not built";
    ASSERT_NO_FATAL_FAILURE(MakeTheMatchInTheList());
    ASSERT_NO_FATAL_FAILURE(AddTheClub());
    form->close();
    form.reset();
    ASSERT_NO_FATAL_FAILURE(Start());   // no match list this time: yesterday's match is shown
    EXPECT_EQ(form->windowTitle(), "Zequorix - Clubkampioenschap 2027");

    // the members from the club's file
    {
        QFile csv(dir.File("leden.csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("2001;Dirk;Dekker;555\r\n2002;Eva;Evers;555\r\n2003;Frank;Fransen;555\r\n");
    }
    ModalScript<TfrmImportCSVFile> import([&](TfrmImportCSVFile& f) {
        Type(f, "feCSVFile", dir.File("leden.csv"));
        Click(f, "btnOpen");
        Choose(FindControl<QComboBox>(f, "cbDiscipline"), "Luchtgeweer staand");
        const char* types[] = {"Licentie", "Naam", "Achternaam", "Verenigingscode"};
        for (int i = 0; i < 4; ++i)
            Choose(FindControl<QComboBox>(f, QString("cbFieldType%1").arg(i + 1)), types[i]);
        dialogs.QueueAnswer(ModalResult::OK);   // the counts at the end
        Click(f, "btnImport");
    });
    ActivateMain();
    Item("miCSVImport")->trigger();
    EXPECT_TRUE(import.Shown());
    ASSERT_EQ(dialogs.MessageCount(), 1) << dialogs.Texts().join(" / ").toStdString();
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(", 0 overgeslagen.")) << dialogs.Messages()[0].text.toStdString();
    dialogs.ClearShown();
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel1")->text(), " Aantal getoonde schutters = 3");
    // a file holds no class: each member gets class A in the editor (Ctrl+E)
    for (const char* licence : {"2001", "2002", "2003"}) {
        SCOPED_TRACE(licence);
        ModalScript<TfrmNawOptions> editor([](TfrmNawOptions& f) {
            Activate(f);
            Choose(FindControl<QComboBox>(f, "CBKlPers"), "A");
            EXPECT_EQ(FindControl<QComboBox>(f, "CBSchotPers").currentText(), "40");
            Click(f, "But_Opslaan");
        });
        ASSERT_NO_FATAL_FAILURE(GoTo(licence));
        QTest::keyClick(form->Grid(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(editor.Shown());
    }

    // Dekker's card through the card reader at the far end of a serial line:
    // thirty-eight tens and two nines, 398; then Evers' card typed while the
    // reader stays on: forty nines, 360
    {
        ReaderSimulator sim(trdDisagRMIII);
        ASSERT_TRUE(sim.IsOpen()) << sim.Error().toStdString();
        TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM2", sim.Device());   // the machine's port
        ModalScript<TTargetReaderOptionsForm> settings([](TTargetReaderOptionsForm& f) {
            Choose(FindControl<QComboBox>(f, "CBTargetReader"), "DISAG RMIII");
            Choose(FindControl<QComboBox>(f, "CBComPort"), "COM2");
            Click(f, "btnOK");
        });
        ActivateMain();
        Item("mnuReaderSettings")->trigger();
        EXPECT_TRUE(settings.Shown());
        ASSERT_NO_FATAL_FAILURE(GoTo("2001"));
        ModalScript<TPersScoreEditForm> card(
            [&](TPersScoreEditForm&) {
                dialogs.QueueAnswer(ModalResult::Yes);   // the last shot asks whether the card is done
                dialogs.QueueAnswer(ModalResult::OK);    // then says where the forms went
                for (int i = 1; i <= 40; ++i)
                    sim.SendLine(QByteArray::number(i) + (i <= 38 ? ";10.2" : ";9.3") + ";100;0.10;-0.20;");
            },
            20000);
        QTest::keyClick(form->Grid(), Qt::Key_F5);   // switches the match's reader on
        EXPECT_TRUE(card.Shown());
        EXPECT_TRUE(ProgramTargetReader().TargetReaderOn());
        EXPECT_EQ(Total("2001"), 398);

        TypeCard("2002", QString("9").repeated(40));
        EXPECT_EQ(Total("2002"), 360);
        Item("SBTelComputerOff")->trigger();
        EXPECT_FALSE(ProgramTargetReader().TargetReaderOn());
    }

    // Fransen's forty shots from the bridge: thirty-five tens and five nines, 395
    QStringList arguments{"serie", matchDir, "2003", "LGS"};
    for (int i = 0; i < 40; ++i) arguments << (i < 35 ? "100" : "90");
    QProcess tool;
    tool.start(bridge, arguments);
    ASSERT_TRUE(tool.waitForFinished(20000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    ModalScript<TfrmSiusAscorImport> transfer(
        [&](TfrmSiusAscorImport& f) {
            QTest::mouseClick(f.btnStart, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([] { return Total("2003") == 395; }, 20000));
            dialogs.QueueAnswer(ModalResult::OK);   // at Stop: where the run's forms went
            QTest::mouseClick(f.btnStop, Qt::LeftButton);
            QTest::mouseClick(f.btnClose, Qt::LeftButton);
        },
        40000);
    ActivateMain();
    Item("SiusAscor1")->trigger();
    EXPECT_TRUE(transfer.Shown());
    EXPECT_EQ(Total("2003"), 395);

    // the exports, with the results order a new match starts with; the
    // grid keeps its row
    ASSERT_NO_FATAL_FAILURE(GoTo("2002"));
    const int notices = dialogs.MessageCount();
    ModalScript<TSaveTotalResultsForm> exports([this](TSaveTotalResultsForm& f) {
        for (const char* type : {"rbHtml", "rbCsv"}) {
            Click(f, type);
            dialogs.QueueAnswer(ModalResult::OK); // the word when it is done
            Click(f, "but_Save");
        }
        Click(f, "but_Close");
    });
    ActivateMain();
    Item("miExportResults_")->trigger();
    EXPECT_TRUE(exports.Shown());
    // each export said where its files went, nothing else was said
    EXPECT_EQ(dialogs.MessageCount(), notices + 2) << dialogs.Texts().join(" / ").toStdString();
    EXPECT_TRUE(dialogs.Texts().mid(notices).join(" / ").contains("bestanden opgeslagen in de map"))
        << dialogs.Texts().join(" / ").toStdString();
    EXPECT_EQ(dmBasis->QNAW2->FieldByName("LicNr").AsString().trimmed(), "2002");
    const QStringList ranked = EngineRanking(dvPersoonlijk, "LGS", "A", false);
    EXPECT_EQ(ranked, (QStringList{"Dekker, Dirk", "Fransen, Frank", "Evers, Eva"}));
    EXPECT_EQ(HtmlRows(exportDir + "Html/LGS_PERS_A.html"), ranked);
    EXPECT_EQ(CsvBlocks(exportDir + "Csv/PERS.csv"), QList<QStringList>{ranked});
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR"))
        QFile::copy(exportDir + "Html/LGS_PERS_A.html", qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/nextevening.html");
}

} // namespace
