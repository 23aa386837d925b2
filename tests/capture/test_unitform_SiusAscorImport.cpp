// The series transfer window, driven as a user would: opened from its
// command with the match open, Start and Stop, a poll as the timer runs it,
// what the grid and the coloured log show, the window when SerieData is
// missing, Stop and Close while a poll runs, and the score forms it prints
// (read back from the PDF files that go to the export folder without a printer).
#include "capture/unitform_SiusAscorImport.h"

#include "capture/unit_CaptureCommands.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_SerieTransfer.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "platform/db/DbDataSetModel.h"
#include "platform/print/Printer.h"
#include "platform/ui/Timer.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"
#include "tools/unit_BridgeRows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using gui_test::FindControl;

// Gives each test a fresh match with one class, LG, the discipline that Bridge and Shooter write
// too, so that rows and shooters can meet. Automatic printing starts switched off; a test that
// wants forms turns the options on itself.
class SiusAscorImportTest : public TemporaryMatchTest {
protected:
    // The base SetUp has to run first, because the match it makes is used on the very next line.
    // StartSchutter comes last, when the class and the print options are in place.
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        AddClasses(d);
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetAutoPrintShooter(false);
        o.SetAutoPrintTeam(false);
        o.SetAutoPrintTelburo(false);
        StartSchutter();
    }
    // The print hook is static and so outlives both the window and the test. A test may hand it a
    // lambda that refers to its own locals, so it is emptied here before another test can call it.
    void TearDown() override {
        TfrmSiusAscorImport::SetPrintFormsForTests({});
        TemporaryMatchTest::TearDown();
    }

    // Writes a row as the bridge would, with the same value in S[0] to S[9]. The licence goes in
    // unpadded, while the grid and the Printed query use it padded to eight places: "123" becomes
    // five spaces and 123.
    void Bridge(const QString& lic, int value) {
        BridgeRows::TSerieRow row;
        row.Licence = lic;
        row.Discipline = "LG";
        for (int i = 0; i < 10; ++i) row.S[size_t(i)] = value;
        BridgeRows::WriteSerieRow(dir.File("match"), row);
    }
    void Shooter(const QString& lic) {
        TShooterFields x;
        x.lic = lic;
        x.discipline = "LG";
        x.schotPers = 10;
        x.schotKorps = 10;
        StoreShooter(x);
    }
    // Calls the timer's handler directly, so a test need not wait out the 2000 ms interval, and
    // what the poll did can be checked on the next line.
    static void Poll(TfrmSiusAscorImport& f) { f.Timer->OnTimer()(); }
    static QString Status(TfrmSiusAscorImport& f) { return FindControl<QLabel>(f, "StatusPanel0").text(); }
    static QStringList LogTexts(TfrmSiusAscorImport& f) {
        QStringList out;
        for (int i = 0; i < f.lbLog->count(); ++i) out << f.lbLog->item(i)->text();
        return out;
    }
    static int Rows(TfrmSiusAscorImport& f) { return f.dbGrid->model()->rowCount(); }
    // The texts of a grid row as they show, hidden columns left out.
    static QStringList GridRow(TfrmSiusAscorImport& f, int row) {
        // Each value goes through the delegate of its cell, because the Dutch wording is made
        // there and not in the model. A cell without a styled delegate gives "?", which makes the
        // comparison with the expected texts fail visibly.
        QStringList shown;
        for (int column = 0; column < f.dbGrid->model()->columnCount(); ++column) {
            if (f.dbGrid->isColumnHidden(column)) continue;
            const QModelIndex cell = f.dbGrid->model()->index(row, column);
            auto* delegate = qobject_cast<QStyledItemDelegate*>(f.dbGrid->itemDelegateForIndex(cell));
            shown << (delegate ? delegate->displayText(cell.data(), QLocale()) : QString("?"));
        }
        return shown;
    }
    // Pads the licence to eight places, the form in which the table holds it; the bare number
    // would find no row.
    QVariant Printed(const QString& lic) {
        return Value("SELECT Printed FROM SerieData WHERE License = :l", {{"l", lic.rightJustified(8)}});
    }
};

TEST_F(SiusAscorImportTest, TheImportCommandOpensTheWindowStoppedOnTheWaitingRows) {
    Shooter("123");
    Bridge("123", 90);
    TTestCommandFrame frame;
    RegisterCaptureCommands(frame.Commands(), frame);
    ASSERT_TRUE(frame.Commands().Command("ImportSeriesTransfer")->Run);
    // Set inside the script and checked after the command, so a window that never opened fails the
    // test instead of skipping the checks unnoticed.
    bool shown = false;
    // The script has to exist before Execute, which returns only when the modal window closes.
    // That is why the script ends by clicking Close itself.
    gui_test::ModalScript<TfrmSiusAscorImport> script([&](TfrmSiusAscorImport& f) {
        shown = true;
        EXPECT_EQ(f.windowTitle(), "Verwerken data van Sius Ascor (ZQSA)");
        EXPECT_EQ(f.btnStart->text(), "St&art");
        EXPECT_EQ(f.btnStop->text(), "St&op");
        EXPECT_EQ(f.btnClose->text(), "&Sluiten");
        EXPECT_TRUE(f.btnStart->isEnabled());
        EXPECT_FALSE(f.btnStop->isEnabled());
        EXPECT_EQ(Status(f), "Gestopt");
        EXPECT_FALSE(f.Timer->Enabled());
        EXPECT_EQ(f.Timer->Interval(), 2000);
        ASSERT_EQ(Rows(f), 1);
        EXPECT_EQ(f.dbGrid->model()->headerData(0, Qt::Horizontal).toString(), "Licentie");
        // in Dutch, and without the column that is the same in every row
        EXPECT_EQ(GridRow(f, 0), (QStringList{"     123", "LG", "Nee"}));
        // opened stopped: nothing is taken before Start
        EXPECT_EQ(Printed("123").toInt(), 0);
        QTest::mouseClick(f.btnClose, Qt::LeftButton);
    });
    frame.Execute("ImportSeriesTransfer");
    EXPECT_TRUE(shown);
    // The frame is saved before the window and restored after it, once each and in that order.
    EXPECT_EQ(frame.events, (QStringList{"save", "restore"}));
    // The window leaves the shared dataset closed behind it.
    EXPECT_FALSE(dmBasis->qrySerieData->Active());
}

// Two rows wait, one for a known shooter and one for licence 555, which has none. One poll handles
// both: the first is taken and marked, the second gives a red line and stays in the table for a
// later poll.
TEST_F(SiusAscorImportTest, StartPollAndStopShowTheLogNewestFirstInTheColoursOfItsCodes) {
    Shooter("123");
    Bridge("123", 90);
    Bridge("555", 80);   // no such shooter
    TfrmSiusAscorImport f;
    gui_test::ShowActive(f);
    EXPECT_EQ(Rows(f), 2);
    QTest::mouseClick(f.btnStart, Qt::LeftButton);
    EXPECT_FALSE(f.btnStart->isEnabled());
    EXPECT_TRUE(f.btnStop->isEnabled());
    EXPECT_TRUE(f.Timer->Enabled());
    EXPECT_TRUE(Status(f).startsWith("Gestart"));
    Poll(f);
    EXPECT_TRUE(f.Timer->Enabled());   // polling on
    EXPECT_EQ(Printed("123").toInt(), 1);
    EXPECT_EQ(Rows(f), 1);              // the unknown shooter's row still waits
    EXPECT_EQ(GridRow(f, 0), (QStringList{"     555", "LG", "Nee"}));
    const QStringList shown = LogTexts(f);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "[ 555 - LG ] Onbekende schutter !");
    EXPECT_EQ(shown[3], "---===--- Start ---===---");
    // The two lines about shooter 123 are looked up without regard to their order; only the newest
    // and the oldest line have a fixed place here.
    const QStringList middle{shown[1], shown[2]};
    EXPECT_TRUE(middle.contains("[ 123 - LG ] Overheveling data compleet"));
    // Item 0 is the newest line, the error, in yellow on red. Item 3 is the Start line, in plain
    // black on white.
    EXPECT_EQ(f.lbLog->item(0)->background().color(), QColor(Qt::red));
    EXPECT_EQ(f.lbLog->item(0)->foreground().color(), QColor(Qt::yellow));
    EXPECT_EQ(f.lbLog->item(3)->background().color(), QColor(Qt::white));
    EXPECT_EQ(f.lbLog->item(3)->foreground().color(), QColor(Qt::black));

    QTest::mouseClick(f.btnStop, Qt::LeftButton);
    EXPECT_TRUE(f.btnStart->isEnabled());
    EXPECT_FALSE(f.btnStop->isEnabled());
    EXPECT_FALSE(f.Timer->Enabled());
    EXPECT_EQ(LogTexts(f)[0], "---===--- Stop ---===---");
    // The file runs the other way round from the list: the newest line stands at the end. It also
    // carries the time stamp and the code, which the list leaves out.
    QFile log(TfrmSiusAscorImport::LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    // The stamp is written out as a constant, so this check depends on a test clock that stands
    // still.
    EXPECT_TRUE(text.contains("[05-03-24 12:00] [ 123 - LG ] Data overgezet  [Code = 1]\r\n"));
    EXPECT_TRUE(text.endsWith("---===--- Stop ---===---  [Code = 1]\r\n"));
}

// No Bridge call comes before the window here, so the match database has no SerieData yet. The
// window still opens, with an empty grid, and it is the first poll that stops the transfer and
// puts the buttons back.
TEST_F(SiusAscorImportTest, AMissingTableShowsTheTransferStopped) {
    TfrmSiusAscorImport f;
    gui_test::ShowActive(f);
    EXPECT_EQ(Rows(f), 0);
    QTest::mouseClick(f.btnStart, Qt::LeftButton);
    Poll(f);
    EXPECT_FALSE(f.Transfer().Running());
    EXPECT_FALSE(f.Timer->Enabled());
    EXPECT_TRUE(f.btnStart->isEnabled());
    EXPECT_FALSE(f.btnStop->isEnabled());
    EXPECT_EQ(Status(f), "Gestopt");
    const QStringList shown = LogTexts(f);
    ASSERT_GE(shown.size(), 2);
    // The message is at index 1 and not 0, because one more line is logged after it.
    EXPECT_EQ(shown[1], "De tabel SerieData ontbreekt in de database van de wedstrijd; het overzetten is gestopt");
    EXPECT_EQ(f.lbLog->item(1)->background().color(), QColor(Qt::red));
    // once the bridge made its table, Start takes the rows
    Shooter("123");
    Bridge("123", 90);
    // The same window recovers without being reopened: the stop caused by the missing table does
    // not block a new Start.
    QTest::mouseClick(f.btnStart, Qt::LeftButton);
    Poll(f);
    EXPECT_TRUE(f.Transfer().Running());
    EXPECT_EQ(Printed("123").toInt(), 1);
    // Close is clicked while the transfer still runs. Between polls that is allowed, and it stops
    // the transfer as well as hiding the window.
    QTest::mouseClick(f.btnClose, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Transfer().Running());
}

TEST_F(SiusAscorImportTest, ALogFileThatCannotBeOpenedIsToldAndTheWindowStaysStopped) {
    QDir().mkpath(TfrmSiusAscorImport::LogFileName());   // a folder where the file should be
    TfrmSiusAscorImport f;
    gui_test::ShowActive(f);
    // The answer must be queued before the click, since the message appears while the click is
    // still being handled.
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::mouseClick(f.btnStart, Qt::LeftButton);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Texts()[0].startsWith("Het logbestand ")) << dialogs.Texts()[0].toStdString();
    EXPECT_FALSE(f.Transfer().Running());
    EXPECT_TRUE(f.btnStart->isEnabled());
    EXPECT_FALSE(f.btnStop->isEnabled());
    EXPECT_FALSE(f.Timer->Enabled());
    EXPECT_EQ(Status(f), "Gestopt");
}

// The print hook is called from within a poll, which gives the test a moment to act as a user in
// the middle of the transfer. It is reached although all automatic print options are off.
TEST_F(SiusAscorImportTest, StopAndCloseWaitWhileAPollRuns) {
    Shooter("123");
    Bridge("123", 90);
    TfrmSiusAscorImport f;
    gui_test::ShowActive(f);
    bool asked = false;
    TfrmSiusAscorImport::SetPrintFormsForTests([&](const QString&, const QString&) {
        asked = true;
        EXPECT_FALSE(f.btnStop->isEnabled());
        EXPECT_FALSE(f.btnClose->isEnabled());
        EXPECT_FALSE(f.btnStart->isEnabled());
        EXPECT_EQ(Status(f), "Bezig met overzetten...");
        // the user tries anyway: Escape, the window's close and the slots themselves
        QTest::keyClick(&f, Qt::Key_Escape);
        f.close();
        // A disabled button ignores mouse clicks, so the slots are called directly to prove that
        // they hold back by themselves too.
        f.btnStopClick();
        f.btnCloseClick();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Transfer().Running());
        return false;
    });
    QTest::mouseClick(f.btnStart, Qt::LeftButton);
    Poll(f);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(f.isVisible());
    // The row counts as taken although the hook returned false and closing was tried halfway.
    EXPECT_EQ(Printed("123").toInt(), 1);
    EXPECT_TRUE(f.btnStop->isEnabled());
    EXPECT_TRUE(f.btnClose->isEnabled());
    // The same Escape that was ignored during the poll now closes the window and ends the
    // transfer.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Transfer().Running());
}

TEST_F(SiusAscorImportTest, TheScoreFormsFollowTheMatchOptionsAsAfterACard) {
    // a team of three, the mates scored, so the team form has its team
    TShooterFields x;
    x.discipline = "LG";
    x.schotPers = 10;
    x.schotKorps = 10;
    x.klKvX = "NB";
    x.klVB = "NB";
    for (const char* lic : {"123", "124", "125"}) StoreShooter(TShooterFields(x).AsTeamMember(lic));
    // Only the two mates get a card here. Shooter 123 gets his from the bridge row in each round,
    // so the team is complete at the moment his row is taken.
    for (const char* lic : {"124", "125"}) ASSERT_TRUE(ShootThroughEngine(*s, lic, "LG", SeriesCard(80, 10)));
    InstalledPrinters none({});
    const QString exportDir = dir.File("Export");
    QDir().mkpath(exportDir);
    // The provider holds a reference to the local exportDir, so it must be taken away again before
    // this test returns.
    Printer().SetExportFolderProvider([&] { return exportDir; });
    // Each case turns on one option. The telburo option alone gives both forms, the personal one
    // and that of the team.
    const struct {
        bool shooter, team, telburo;
        QStringList forms;   // P personal, T team
    } cases[] = {{false, true, false, {"T"}}, {true, false, false, {"P"}}, {false, false, true, {"P", "T"}}};
    int serie = 0;
    for (const auto& c : cases) {
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetAutoPrintShooter(c.shooter);
        o.SetAutoPrintTeam(c.team);
        o.SetAutoPrintTelburo(c.telburo);
        // The folder is emptied for each case; otherwise forms of the previous round would be
        // counted again.
        for (const QString& file : QDir(exportDir).entryList(QDir::Files)) QFile::remove(exportDir + "/" + file);
        // The value rises from 90 to 91 and 92, so each round brings a card that differs from the
        // one before.
        Bridge("123", 90 + serie++);
        TfrmSiusAscorImport f;
        gui_test::ShowActive(f);
        QTest::mouseClick(f.btnStart, Qt::LeftButton);
        Poll(f);
        EXPECT_EQ(LogTexts(f)[1], "[ 123 - LG ] Afdruktaken verwerkt");
        dialogs.QueueAnswer(ModalResult::OK);   // at Stop: where the forms of the run went
        QTest::mouseClick(f.btnStop, Qt::LeftButton);
        QStringList forms;
        // Sorting by name gives the forms a fixed order, which the list P, T in the last case
        // relies on.
        for (const QString& file : QDir(exportDir).entryList(QDir::Files, QDir::Name)) {
            const QString text = PdfText(exportDir + "/" + file);
            // The line for the team leader's signature tells the team form from the personal one.
            forms << (text.contains("Handtekening teamleider") ? "T" : "P");
            EXPECT_TRUE(text.contains("Jansen")) << file.toStdString();
        }
        EXPECT_EQ(forms, c.forms) << c.shooter << c.team << c.telburo;
        EXPECT_TRUE(dialogs.Texts().last().contains(QDir::toNativeSeparators(exportDir)) ||
                    dialogs.Texts().last().contains(exportDir));
    }
    Printer().SetExportFolderProvider({});
}

} // namespace
