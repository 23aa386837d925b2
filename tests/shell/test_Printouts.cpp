// Every printout of ZQ through the one print job, with no printer
// installed: each command tells once where its PDFs went, and they are in
// the open match's Export folder.
#include "admin/unit_PrintClubs.h"
#include "admin/unit_PrintStartkaart.h"
#include "admin/unitform_Verenigingen.h"
#include "capture/unit_PrintScoreForms.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/print/ExportFolder.h"
#include "tests/results/PrintResultsMatch.h"

#include <QDir>

namespace print_results_test {
namespace {

class NoPrinterTest : public PrintResultsTest {
protected:
    void SetUp() override
    {
        PrintResultsTest::SetUp();
        // the match has its folder, and so its Export folder, in the test's folder
        QDir().mkpath(dir.File(QStringLiteral("match/Config")));
        ASSERT_TRUE(match->SaveToFile(dir.File(QStringLiteral("match/Config/default.zqc"))));
        print.SetPrinter(&Printer());
        UseMatchExportFolder();
        exportDir = QDir(match->GetMatchDir() + QStringLiteral("Export")).absolutePath();
        ASSERT_EQ(exportDir, QDir(dir.File(QStringLiteral("match/Export"))).absolutePath());
    }
    void TearDown() override
    {
        Printer().SetExportFolderProvider({});
        PrintResultsTest::TearDown();
    }
    // The one message of a command, with every file it names in the match's Export folder.
    void ExpectToldOnce(int messagesBefore, const QStringList& files)
    {
        ASSERT_EQ(dialogs.MessageCount(), messagesBefore + 1);
        const QString told = dialogs.Messages().back().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Er is geen printer geïnstalleerd."))) << told.toStdString();
        for (const QString& file : files) {
            EXPECT_TRUE(QFile::exists(exportDir + QLatin1Char('/') + file)) << file.toStdString();
            EXPECT_TRUE(told.contains(file)) << told.toStdString();
        }
        if (files.size() > 1) {
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(exportDir))) << told.toStdString();
        }
    }

    InstalledPrinters none{{}};
    QString exportDir;
};

TEST_F(NoPrinterTest, EachCommandIsToldOnceAndItsPdfsAreInTheMatchsExportFolder)
{
    // a card's score forms: the personal form in both kinds and the team form
    dialogs.QueueAnswer(ModalResult::OK);
    {
        TExportNotices card(Printer());
        TPrintPersoonlijk graphic;
        EXPECT_TRUE(graphic.Print(QStringLiteral("1"), QStringLiteral("LG")));
        TPrintPersoonlijk normal;
        normal.SetNormal(true);
        EXPECT_TRUE(normal.Print(QStringLiteral("1"), QStringLiteral("LG")));
        TPrintKorps team;
        EXPECT_TRUE(team.Print(QStringLiteral("1"), QStringLiteral("LG")));
        EXPECT_EQ(dialogs.MessageCount(), 0);
    }
    ExpectToldOnce(0, {QStringLiteral("Persoonlijke Score (schotbeeld)-1.pdf"),
                       QStringLiteral("Persoonlijke Score (normaal)-1.pdf"), QStringLiteral("Team Score-1.pdf")});
    EXPECT_TRUE(PdfText(exportDir + QStringLiteral("/Team Score-1.pdf")).contains(QStringLiteral("Bakker")));

    // the club list, as its preview prints it
    dmBasis->QVER2->Open();
    TQRVerenigingenForm clubs(*dmBasis->QVER2);
    dialogs.QueueAnswer(ModalResult::OK);
    clubs.QuickRep1().Print(Printer());
    ExpectToldOnce(1, {clubs.QuickRep1().Title() + QStringLiteral("-1.pdf")});

    // one club's data
    dialogs.QueueAnswer(ModalResult::OK);
    PrintClub(QStringLiteral("12"));
    ExpectToldOnce(2, {QStringLiteral("gegevens De Roos - Ede-1.pdf")});

    // the results list
    dialogs.QueueAnswer(ModalResult::OK);
    print.Print();
    ExpectToldOnce(3, {QStringLiteral("Uitslagen Lijst-1.pdf")});
    EXPECT_EQ(PdfPageCount(exportDir + QStringLiteral("/Uitslagen Lijst-1.pdf")), 5);

    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files).size(), 6);
    EXPECT_EQ(Printer().Title(), QString()); // every job's title was its own
}

} // namespace
} // namespace print_results_test
