// A competition day across the programs, each driven as its user drives it:
// shooters added by hand in the shooter editor and from a CSV file through
// the import dialog; cards typed by keys and read by a card reader at the far
// end of a serial line; series an electronic-target bridge (the real bridge
// tool, a process of its own) writes into SerieData, taken over by the
// transfer window on its own timer, which prints the score form; the results
// show Score running as a program of its own beside it and showing the new
// result; a final run in the finals window on the shots the bridge sends; and
// every export (CSV, HTML, workbook, federation file) and the printed results
// list read back and compared with the scoring engine's own ranking.
#include "admin/unit_AdminCommands.h"
#include "admin/unitform_ImportCSVFile.h"
#include "admin/unitform_NawOptions.h"
#include "capture/unit_CaptureCommands.h"
#include "capture/unitform_ScoreEdit.h"
#include "capture/unitform_SiusAscorImport.h"
#include "results/unitform_PrintResults.h"
#include "results/unitform_SaveTotalResults.h"

#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_ZQStore.h"
#include "core/ranking/unit_RankingRules.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "show/unitform_MainShow.h"
#include "core/finals/unit_FinaleRun.h"
#include "tests/finals/FinaleFixture.h"
#include "cardreader/unit_TargetReader.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/GuiHelpers.h"
#include "core/ranking/unit_League.h"
#include "tests/support/core/LeagueMatch.h"
#include "tests/support/core/MonitorProcess.h"
#include "tests/support/core/ResultsMatch.h"
#include "tests/e2e/ExportRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using results_match::ResultsMatchTest;

namespace {

QString Program(const char* name) { return QCoreApplication::applicationDirPath() + "/" + name; }

// Lets the show's start window keep the results file `zqr` (its list of LG/A)
// and start the show by itself, then starts the show headless with its page log.
bool StartScore(QProcess& score, const QString& zqr) {
    TUitslagen results;
    results.SetStoredWedstrijdFileName("default.zqc");
    results.Volgorde().AddVorm(DisciplineVormToString(dvPersoonlijk));
    results.Volgorde().AddKlasse(results.Volgorde().AddDiscipline("LG"), "A");
    results.Reclame()[0].SetDelay(100);
    results.Layout().SetDelayShooters(10);
    if (!results.SaveToFile(zqr)) return false;
    {
        SetStoreProgram(TStoreProgram::Score);
        TShowMainForm form;
        form.show();
        form.FEResultsFile->SetFileName(zqr);
        form.RBResizableScreen->setChecked(true);
        form.close();
        SetStoreProgram(TStoreProgram::ZQ);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZEQUOR_SHOW_LOG", "1");
    score.setProcessEnvironment(env);
    score.start(Program("Score"), {});
    return score.waitForStarted(10000);
}

// The next line of the show's log holding `part`, within `ms`; empty when none.
QString WaitForLine(QProcess& score, const QString& part, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        while (score.canReadLine()) {
            const QString line = QString::fromUtf8(score.readLine()).trimmed();
            if (line.contains(part)) return line;
        }
        if (score.state() == QProcess::NotRunning) return QString();
        score.waitForReadyRead(200);
    }
    return QString();
}

void Stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

class CompetitionDayTest : public ResultsMatchTest {
protected:
    void SetUp() override {
        ResultsMatchTest::SetUp();
        // no printer here: the forms after a card are looked at elsewhere
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
    }
    void TearDown() override {
        Stop(score);
        SetStoreProgram(TStoreProgram::ZQ);
        ResultsMatchTest::TearDown();
    }

    // Runs the bridge tool to its end; its error output when it failed.
    static QString RunBridge(const QStringList& arguments) {
        QProcess bridge;
        bridge.start(Program("write-bridge-rows"), arguments);
        if (!bridge.waitForFinished(20000)) return "the bridge tool did not finish";
        if (bridge.exitStatus() != QProcess::NormalExit || bridge.exitCode() != 0)
            return QString::fromLocal8Bit(bridge.readAllStandardError());
        return QString();
    }

    // A shooter entered in LG/A without a card yet.
    static void Enter(const QString& lic, const QString& first, const QString& last) {
        TNaw n;
        n.Clear();
        n.SetLicentie(lic);
        n.SetDiscipline("LG");
        n.SetNaam(first);
        n.SetAchterNaam(last);
        n.SetVerCode("34");
        n.SetKlPers("A");
        n.SetPersoonlijk(true);
        n.SetSchotPers(60);
        n.SetSchotKorps(60);
        n.SaveToTable(QString(), QString(), true);
    }

    QProcess score;
};

TEST_F(CompetitionDayTest, ASeriesFromTheBridgeReachesTheShowThroughTheTransferWindow) {
    for (const char* program : {"Score", "write-bridge-rows"})
        ASSERT_TRUE(QFileInfo(Program(program)).isExecutable()) << program << " is not built";
    QDir().mkpath(dir.File("match/Config"));
    ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
    ASSERT_TRUE(StartScore(score, dir.File("match/Config/default.zqr")));
    const QString first = WaitForLine(score, "page LG/A", 30000);
    ASSERT_FALSE(first.isEmpty()) << score.readAllStandardError().toStdString();
    EXPECT_FALSE(first.contains("Visser"));

    // the bridge sends Visser's sixty shots: 55 tens and 5 nines, 595
    Enter("40", "Vera", "Visser");
    QStringList arguments{"serie", dir.File("match"), "40", "LG"};
    for (int i = 0; i < 60; ++i) arguments << (i < 55 ? "100" : "90");
    ASSERT_EQ(RunBridge(arguments), QString());

    // the counting office starts the transfer and waits for its timer; the
    // shooter's score form is printed as after a card (no printer here: a PDF)
    match->Print().ScoreFormulier().SetAutoPrintShooter(true);
    InstalledPrinters none({});
    const QString forms = dir.File("forms");
    QDir().mkpath(forms);
    Printer().SetExportFolderProvider([&] { return forms; });
    {
        TfrmSiusAscorImport transfer;
        gui_test::ShowActive(transfer);
        QTest::mouseClick(transfer.btnStart, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                return Value("SELECT Printed FROM SerieData WHERE License = :l",
                             {{"l", TBaseSchutter::KeyForm("40")}})
                           .toInt() == 1;
            },
            20000));
        dialogs.QueueAnswer(ModalResult::OK);   // at Stop: where the run's forms went
        QTest::mouseClick(transfer.btnStop, Qt::LeftButton);
        QTest::mouseClick(transfer.btnClose, Qt::LeftButton);
    }
    Printer().SetExportFolderProvider({});
    const QStringList printed = QDir(forms).entryList(QDir::Files);
    ASSERT_EQ(printed.size(), 1);
    const QString form = PdfText(forms + "/" + printed[0]);
    EXPECT_TRUE(form.contains("Visser")) << form.toStdString();
    EXPECT_TRUE(form.contains("595")) << form.toStdString();
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR"))
        QFile::copy(forms + "/" + printed[0], qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/scoreform.pdf");
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = :l",
                    {{"l", TBaseSchutter::KeyForm("40")}})
                  .toInt(),
              595);

    // the show's next pages of LG/A hold Visser second, after Bakker's 600
    QString withNew;
    for (int page = 0; page < 20 && withNew.isEmpty(); ++page) {
        const QString line = WaitForLine(score, "page LG/A", 10000);
        ASSERT_FALSE(line.isEmpty()) << "the show stopped showing pages";
        if (line.contains("Visser")) withNew = line;
    }
    EXPECT_TRUE(withNew.contains("1 Bakker, Anna 600; 2 Visser, Vera 595; 3 Claassen, Bert 591;"))
        << withNew.toStdString();
    EXPECT_EQ(score.state(), QProcess::Running);
}

// A shooter added by hand in the shooter editor (the main window's "Nieuw")
// and a card typed by keys in the score entry that F5 opens: the card stands
// in the engine's ranking where its total puts it.
TEST_F(CompetitionDayTest, ACardTypedByKeysTakesItsPlaceInTheRanking) {
    gui_test::ModalScript<TfrmNawOptions> editor([](TfrmNawOptions& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        gui_test::TypeText(gui_test::FindControl<QLineEdit>(f, "ELicentie"), "41");
        gui_test::Choose(gui_test::FindControl<QComboBox>(f, "CBDiscipline"), "Luchtgeweer");
        gui_test::TypeText(gui_test::FindControl<QLineEdit>(f, "ENaam"), "Wim");
        gui_test::TypeText(gui_test::FindControl<QLineEdit>(f, "EAchterNaam"), "Wouters");
        gui_test::TypeText(gui_test::FindControl<QLineEdit>(f, "EVerCode"), "34");
        gui_test::Choose(gui_test::FindControl<QComboBox>(f, "CBKlPers"), "A");
        EXPECT_EQ(gui_test::FindControl<QComboBox>(f, "CBSchotPers").currentText(), "60");
        QTest::mouseClick(&gui_test::FindControl<QPushButton>(f, "But_Opslaan"), Qt::LeftButton);
    });
    TNaw naw;
    ASSERT_TRUE(EditShooter(naw, 1));
    EXPECT_TRUE(editor.Shown());
    EXPECT_EQ(Value("SELECT KlPers FROM SDisciplines WHERE LicNr = :l AND Discipline = 'LG'",
                    {{"l", TBaseSchutter::KeyForm("41")}})
                  .toString(),
              "A");
    TTestCommandFrame frame;
    RegisterCaptureCommands(frame.Commands(), frame);
    frame.row = {{"LicNr", TBaseSchutter::KeyForm("41")}, {"Discipline", "LG"}};
    dialogs.QueueAnswer(ModalResult::Yes);   // the last shot asks whether the card is done
    gui_test::ModalScript<TPersScoreEditForm> card([](TPersScoreEditForm& f) {
        // fifty-five nines and five tens ("-" is a ten): 545
        QTest::keyClicks(&gui_test::FindControl<QTableWidget>(f, "SGScores"),
                         QString("9").repeated(55) + QString("-").repeated(5));
        if (f.isVisible()) {
            ADD_FAILURE() << "the card is still open";
            f.reject();
        }
    });
    frame.Execute("ScoreEdit");
    EXPECT_TRUE(card.Shown());
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = :l", {{"l", TBaseSchutter::KeyForm("41")}}).toInt(),
              545);
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    ASSERT_TRUE(walk.Open(dvPersoonlijk, "LG", "A"));
    QStringList ranked;
    while (walk.Next()) ranked << row.AchterNaam() + " " + row.Totaal();
    EXPECT_EQ(ranked, (QStringList{"Bakker 600", "Claassen 591", "Dekker 591", "Fransen 570", "Evers 570",
                                   "Wouters 545", "Gerritsen 540"}));
}

// The same card from a card reader at the far end of a serial line: the
// reader's shots fill the card that F5 opened, and the last one stores it.
TEST_F(CompetitionDayTest, ACardFromTheCardReaderTakesItsPlaceInTheRanking) {
    ReaderSimulator sim(trdDisagRMIII);
    ASSERT_TRUE(sim.IsOpen()) << sim.Error().toStdString();
    TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM2", sim.Device());
    TTargetReader& reader = ProgramTargetReader();
    reader.SetComport(2);
    reader.SetTargetReader(trdDisagRMIII);
    reader.Connect();
    ASSERT_TRUE(reader.TargetReaderOn());

    // the club's members come from a CSV file through the import dialog
    {
        QFile csv(dir.File("leden.csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("42;Kees;Kramer;34\r\n43;Lotte;Lammers;12\r\n");
    }
    TTestCommandFrame frame;
    RegisterAdminCommands(frame.Commands(), frame);
    RegisterCaptureCommands(frame.Commands(), frame);
    gui_test::ModalScript<TfrmImportCSVFile> import([&](TfrmImportCSVFile& f) {
        gui_test::TypeText(gui_test::FindControl<QLineEdit>(f, "feCSVFile"), dir.File("leden.csv"));
        gui_test::Click(gui_test::FindControl<QPushButton>(f, "btnOpen"));
        gui_test::Choose(gui_test::FindControl<QComboBox>(f, "cbDiscipline"), "Luchtgeweer");
        const char* types[] = {"Licentie", "Naam", "Achternaam", "Verenigingscode"};
        for (int i = 0; i < 4; ++i)
            gui_test::Choose(gui_test::FindControl<QComboBox>(f, QString("cbFieldType%1").arg(i + 1)), types[i]);
        dialogs.QueueAnswer(ModalResult::OK);   // the counts at the end
        gui_test::Click(gui_test::FindControl<QPushButton>(f, "btnImport"));
    });
    frame.Execute("ImportCsv");
    EXPECT_TRUE(import.Shown());
    ASSERT_EQ(dialogs.MessageCount(), 1) << dialogs.Texts().join(" / ").toStdString();
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(", 0 overgeslagen.")) << dialogs.Messages()[0].text.toStdString();
    dialogs.ClearShown();
    EXPECT_EQ(Value("SELECT count(*) FROM SDisciplines WHERE Discipline = 'LG' AND LicNr IN ('      42', '      43')")
                  .toInt(),
              2);
    // an imported shooter has no class yet: the editor gives Kramer class A
    {
        gui_test::ModalScript<TfrmNawOptions> editor([](TfrmNawOptions& f) {
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            EXPECT_EQ(gui_test::FindControl<QLineEdit>(f, "EAchterNaam").text(), "Kramer");
            gui_test::Choose(gui_test::FindControl<QComboBox>(f, "CBKlPers"), "A");
            QTest::mouseClick(&gui_test::FindControl<QPushButton>(f, "But_Opslaan"), Qt::LeftButton);
        });
        TNaw naw;
        ASSERT_TRUE(naw.Load("42", "LG"));
        ASSERT_TRUE(EditShooter(naw, 0));
        EXPECT_TRUE(editor.Shown());
    }
    frame.row = {{"LicNr", TBaseSchutter::KeyForm("42")}, {"Discipline", "LG"}};
    dialogs.QueueAnswer(ModalResult::Yes);   // the last shot asks whether the card is done
    gui_test::ModalScript<TPersScoreEditForm> card(
        [&](TPersScoreEditForm&) {
            // the machine reads the card: fifty-eight tens and two nines, 598
            for (int i = 1; i <= 60; ++i)
                sim.SendLine(QByteArray::number(i) + (i <= 58 ? ";10.2" : ";9.3") + ";100;0.10;-0.20;");
        },
        20000);
    frame.Execute("ScoreEdit");
    EXPECT_TRUE(card.Shown());
    reader.Disconnect();
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = :l", {{"l", TBaseSchutter::KeyForm("42")}}).toInt(),
              598);
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    ASSERT_TRUE(walk.Open(dvPersoonlijk, "LG", "A"));
    QStringList ranked;
    while (walk.Next()) ranked << row.AchterNaam();
    EXPECT_EQ(ranked.mid(0, 3), (QStringList{"Bakker", "Kramer", "Claassen"}));
}

// The exports of every kind and the results list, each read back as the
// labels of its ranked rows (a shooter's name, a team's club and number), in
// the order they stand, block by block.
struct TKind {
    int kind;
    const char* file;   // the export's name for the kind
};
const TKind kKinds[] = {{dvPersoonlijk, "PERS"}, {dvKorps, "KORPS"}, {dvVasteBanen, "VB"},
                        {dvKampioenschap, "KVX"}, {dvIntervalPrijs, "IP"}};
const std::pair<const char*, const char*> kClasses[] = {{"LG", "A"}, {"LG", "B"}, {"KG", "A"}};

// The labels of the ranked rows of the printed list, in print order.
QStringList PrintedRows(const QString& pdf) {
    static const QRegularExpression placed(R"re(^\s*(\* )?\s*\d+ (\S.*?)\s{2,})re");
    QStringList labels;
    for (const QString& line : PdfText(pdf).split('\n')) {
        const QRegularExpressionMatch m = placed.match(line);
        if (m.hasMatch()) labels << m.captured(2);
    }
    return labels;
}

// The names in column B of the workbook sheet's rows that hold a place in column A.
QStringList WorkbookRows(const QString& zip, int sheet) {
    auto part = [&](const QString& name) { return RunTool("unzip", {"-p", zip, name}); };
    QStringList shared;
    static const QRegularExpression si(R"re(<si><t[^>]*>([^<]*)</t></si>)re");
    for (auto m = si.globalMatch(part("xl/sharedStrings.xml")); m.hasNext();) shared << m.next().captured(1);
    std::map<int, std::map<QChar, QString>> rows;
    // a text is shared (t="s", its number in <v>) or in the cell (t="inlineStr")
    static const QRegularExpression cell(
        R"re(<c r="([A-Z])([0-9]+)"([^>]*)>(?:<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)</c>)re");
    for (auto m = cell.globalMatch(part(QString("xl/worksheets/sheet%1.xml").arg(sheet))); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        rows[c.captured(2).toInt()][c.captured(1)[0]] = c.captured(3).contains("t=\"inlineStr\"") ? c.captured(5)
                                                        : c.captured(3).contains("t=\"s\"")
                                                            ? shared.value(c.captured(4).toInt())
                                                            : c.captured(4);
    }
    static const QRegularExpression place(R"re(^(\* )?\d+$)re");
    QStringList labels;
    for (const auto& [nr, cells] : rows) {
        const auto a = cells.find('A');
        const auto b = cells.find('B');
        if (a != cells.end() && b != cells.end() && place.match(a->second).hasMatch()) labels << b->second;
    }
    return labels;
}

// The exports of every kind, written through the export dialog, and the
// results list printed through its dialog, against the ranking of the
// scoring engine.
TEST_F(CompetitionDayTest, TheExportsAndTheResultsListRankAsTheEngineDoes) {
    ShootFinals();
    QDir().mkpath(dir.File("match/Config"));
    ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
    {
        TUitslagen results;
        results.SetStoredWedstrijdFileName("default.zqc");
        FillOrder(results.Volgorde());
        ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    }
    {
        TSaveTotalResultsForm form;
        gui_test::ShowActive(form);
        for (const char* type : {"rbCsv", "rbHtml", "rbExcel"}) {
            gui_test::Click(gui_test::FindControl<QRadioButton>(form, type));
            dialogs.QueueAnswer(ModalResult::OK); // the word when it is done
            gui_test::Click(gui_test::FindControl<QPushButton>(form, "but_Save"));
        }
        gui_test::Click(gui_test::FindControl<QRadioButton>(form, "rbKnsa"));
        gui_test::ModalScript<TfrmAskForInfoToKnsa> ask([](TfrmAskForInfoToKnsa& window) {
            gui_test::TypeText(gui_test::FindControl<QLineEdit>(window, "eVerCode"), "12");
            gui_test::Click(gui_test::FindControl<QPushButton>(window, "OKBtn"));
        });
        dialogs.QueueAnswer(ModalResult::OK);
        gui_test::Click(gui_test::FindControl<QPushButton>(form, "but_Save"));
        EXPECT_TRUE(ask.Shown());
        FreeGlobalUitslagen();
    }
    // each export said where its files went, nothing else was said
    ASSERT_EQ(dialogs.MessageCount(), 4) << dialogs.Texts().join(" / ").toStdString();
    for (const MessageRequest& told : dialogs.Messages())
        EXPECT_EQ(told.caption, "Exporteren") << told.text.toStdString();

    TPrinterChoiceGuard guard{Printer()};
    const QString pdf = dir.File("uitslagen.pdf");
    Printer().SetOutputFileName(pdf);
    {
        TfrmPrintResults form;
        gui_test::ShowActive(form);
        gui_test::Click(gui_test::FindControl<QPushButton>(form, "but_Printen"));
        gui_test::Click(gui_test::FindControl<QPushButton>(form, "but_Close"));
        FreeGlobalUitslagen();
    }

    const QString out = dir.File("match/Export/");
    QStringList printed;
    int sheet = 2;   // the first sheet holds the stamp
    for (const TKind& k : kKinds) {
        QList<QStringList> blocks;
        QStringList all;
        for (const auto& [discipline, klasse] : kClasses) {
            const QStringList ranked = EngineRanking(k.kind, discipline, klasse, false);
            if (ranked.isEmpty()) continue;
            blocks << ranked;
            all << ranked;
            printed << EngineRanking(k.kind, discipline, klasse, true);
            // HTML: a page per class; a team's page names it without brackets
            EXPECT_EQ(HtmlRows(out + QString("Html/%1_%2_%3.html").arg(discipline, k.file, klasse)), ranked)
                << k.file << " " << discipline << "/" << klasse;
        }
        ASSERT_FALSE(blocks.isEmpty()) << k.file;
        EXPECT_EQ(CsvBlocks(out + QString("Csv/%1.csv").arg(k.file)), blocks) << k.file;
        EXPECT_EQ(WorkbookRows(out + "Excel/Uitslagen.xlsx", sheet++), all) << k.file;
    }
    EXPECT_EQ(PrintedRows(pdf), printed);

    // the federation file: every personal result, class by class in ranking order
    QFile knsa(out + "Csv/knsa.csv");
    ASSERT_TRUE(knsa.open(QIODevice::ReadOnly));
    QStringList federation;
    for (const QString& line : QString::fromLatin1(knsa.readAll()).split("\r\n")) {
        const QStringList cells = line.split(';');
        if (cells.size() > 6 && !cells[0].isEmpty()) federation << cells[1];
    }
    QStringList personal;
    for (const auto& [discipline, klasse] : kClasses) personal << EngineRanking(dvPersoonlijk, discipline, klasse, false);
    EXPECT_EQ(federation, personal);
}

// The final of LG/A run in the finals window as its operator runs it: the
// eight lanes filled from the candidates, the electronic targets' import
// started, and every finalist's ten shots sent by the bridge tool (a process
// of its own, as the bridge is); the final's ranking, and the scoring
// engine's ranking with the final, follow the shots.
class FinalDayTest : public FinaleWindowTest {};

TEST_F(FinalDayTest, ShotsFromTheBridgeRunTheFinalAndTheEngineRanksWithIt) {
    const QString bridge = QCoreApplication::applicationDirPath() + "/write-bridge-rows";
    ASSERT_TRUE(QFileInfo(bridge).isExecutable()) << "the bridge tool is not built";
    Open();
    gui_test::TriggerAction(*form, "mnuAutoFill");
    // licence -> the value of each of its ten shots, in tenths
    const std::pair<const char*, int> finalists[] = {{"1", 90}, {"2", 109}, {"3", 100},
                                                     {"4", 105}, {"5", 100}, {"6", 100}};
    bool started = false;
    for (const auto& [lic, value] : finalists) {
        QStringList arguments{"finale", dir.File("match"), lic, "LG"};
        for (int i = 0; i < 10; ++i) arguments << QString::number(value);
        // the bridge runs beside the window, whose import timer keeps ticking meanwhile
        QProcess p;
        p.start(bridge, arguments);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        if (!started) {
            // the bridge made FinalData with its first row: the operator starts the import
            QTest::mouseClick(form->btnImportStart, Qt::LeftButton);
            ASSERT_TRUE(form->ImportOn());
            started = true;
        }
    }
    // the import's own timer takes the shots over
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Value("SELECT count(*) FROM Finale WHERE S10 >= 0 AND License <> ''").toInt() == 6; },
        20000))
        << "the final's shots did not arrive";
    QTest::mouseClick(form->btnImportStop, Qt::LeftButton);
    EXPECT_EQ(Label("stTotalShooter1"), "690,0 ");   // Bakker: 600 and ten nines

    QStringList finalOrder;
    for (const TFinalResultRow& r : form->Run()->ResultList().Rows)
        if (!r.Empty) finalOrder << r.License.trimmed();
    // Claassen 700, Dekker 691, Bakker 690, Evers 675, Fransen 670, Gerritsen 640
    EXPECT_EQ(finalOrder, (QStringList{"2", "3", "1", "4", "5", "6"}));

    // the operator prints the final's results: its preview, then "Afdrukken"
    // there (no printer installed: the page lands in the PDF)
    InstalledPrinters none({});
    TPrinterChoiceGuard guard{Printer()};
    const QString pdf = dir.File("finale.pdf");
    Printer().SetOutputFileName(pdf);
    bool printed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TfrmQXPreview*>(w);
                preview && preview->isVisible() && preview->State() == TPreviewState::Finished) {
                QTest::mouseClick(&gui_test::FindControl<QToolButton>(*preview, "btnPrint"), Qt::LeftButton);
                printed = true;
                QTest::keyClick(preview, Qt::Key_Escape);
            }
    });
    user.start(10);
    QTest::mouseClick(form->btnPrint, Qt::LeftButton);   // returns when the preview is closed
    user.stop();
    ASSERT_TRUE(printed) << "the preview did not show the final's results";
    const QStringList lines = PdfText(pdf).split('\n');
    auto lineOf = [&lines](const QString& part) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(part)) return i;
        return -1;
    };
    EXPECT_GE(lineOf("Finale LG A"), 0) << lines.join('\n').toStdString();
    // the finalists in the final's order, each on his line with his total
    int previous = -1;
    for (const auto& [name, total] : {std::pair{"Claassen", "700,0"}, {"Dekker", "691,0"}, {"Bakker", "690,0"},
                                       {"Evers", "675,0"}, {"Fransen", "670,0"}, {"Gerritsen", "640,0"}}) {
        const int at = lineOf(name);
        ASSERT_GT(at, previous) << name << "\n" << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[at].contains(total)) << lines[at].toStdString();
        previous = at;
    }
    form->close();

    match->DB().SetIncludingFinal(true);
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    ASSERT_TRUE(walk.Open(dvPersoonlijk, "LG", "A"));
    QStringList engineOrder, totals;
    while (walk.Next()) {
        engineOrder << row.LicNr().trimmed();
        totals << row.Totaal2();
    }
    EXPECT_EQ(engineOrder, finalOrder);
    EXPECT_EQ(totals, (QStringList{"700,0", "691,0", "690,0", "675,0", "670,0", "640,0"}));
}

// A league evening: the league monitor Stelvane and the show Score run as
// programs of their own on the match beside the scoring engine that stores
// the cards as ZQ does; a card stored meanwhile is on a later page of both.
class LeagueDayTest : public LeagueMatchTest {
protected:
    void TearDown() override {
        monitor.Stop();
        Stop(score);
        SetStoreProgram(TStoreProgram::ZQ);
        LeagueMatchTest::TearDown();
    }
    TMonitorProcess monitor;
    QProcess score;
};

TEST_F(LeagueDayTest, ACardStoredBesideTheMonitorAndTheShowIsOnALaterPageOfBoth) {
    ASSERT_TRUE(TMonitorProcess::Built()) << "Stelvane is not built";
    ASSERT_TRUE(QFileInfo(Program("Score")).isExecutable()) << "Score is not built";
    Shooter("1", "Anna", "Bakker");
    Shooter("2", "Bert", "Claassen");
    TLigaSettings settings = TLigaSettings::WindowDefaults();
    settings.ShootersPerTeam = 1;
    settings.TeamADescription = "De Roos";
    settings.TeamBDescription = "Willem Tell";
    settings.TeamA = {TLigaPosition{"1", "LG", -10}};
    settings.TeamB = {TLigaPosition{"2", "LG", -10}};
    SaveLigaSettings(*liga, settings);
    ASSERT_TRUE(ShootThroughEngine(*s, "1", "LG", SeriesCard(90, 40)));   // Bakker 360

    ASSERT_TRUE(PrepareMonitorLauncher(*match, dir.File("match/Config/default.zqc")));
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(StartScore(score, dir.File("match/Config/default.zqr")));
    const QString firstMonitor = monitor.NextPage(30000);
    ASSERT_FALSE(firstMonitor.isEmpty()) << monitor.Errors().toStdString();
    EXPECT_TRUE(firstMonitor.contains("Bakker, Anna 360")) << firstMonitor.toStdString();
    EXPECT_FALSE(firstMonitor.contains("Claassen, Bert 400")) << firstMonitor.toStdString();
    const QString firstShow = WaitForLine(score, "page LG/A", 30000);
    ASSERT_FALSE(firstShow.isEmpty()) << score.readAllStandardError().toStdString();
    EXPECT_TRUE(firstShow.contains("Bakker, Anna 360")) << firstShow.toStdString();
    EXPECT_FALSE(firstShow.contains("Claassen")) << firstShow.toStdString();

    // Claassen's card of tens is stored while both run
    ASSERT_TRUE(ShootThroughEngine(*s, "2", "LG", SeriesCard(100, 40)));

    QString monitorPage;
    for (int page = 0; page < 6 && monitorPage.isEmpty(); ++page) {
        const QString line = monitor.NextPage(10000);
        ASSERT_FALSE(line.isEmpty()) << "the monitor stopped showing pages";
        if (line.contains("Claassen, Bert 400")) monitorPage = line;
    }
    EXPECT_FALSE(monitorPage.isEmpty()) << "the monitor did not show the new card";
    EXPECT_TRUE(monitorPage.contains("Bakker, Anna 360")) << monitorPage.toStdString();
    QString showPage;
    for (int page = 0; page < 20 && showPage.isEmpty(); ++page) {
        const QString line = WaitForLine(score, "page LG/A", 10000);
        ASSERT_FALSE(line.isEmpty()) << "the show stopped showing pages";
        if (line.contains("Claassen")) showPage = line;
    }
    EXPECT_TRUE(showPage.contains("1 Claassen, Bert 400; 2 Bakker, Anna 360;")) << showPage.toStdString();
    EXPECT_TRUE(monitor.Running());
    EXPECT_EQ(score.state(), QProcess::Running);
}

} // namespace
