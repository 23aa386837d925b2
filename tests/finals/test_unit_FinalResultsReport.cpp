/*
 * Checks the printed result list of a final in two ways: by the texts the laid-out page holds, and
 * by the text read back from a PDF printed from the same report. The fixture runs a final in
 * memory with known shots, so the expected totals can be worked out by hand. Both tests pass the
 * run's ResultList to Fill before they look at the pages.
 */
#include "finals/unit_FinalResultsReport.h"

#include "platform/print/Printer.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/core/ResultsMatch.h"

#include <gtest/gtest.h>

namespace {

class FinalResultsReportTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override {
        ResultsMatchTest::SetUp();
        // The expected texts have decimal commas, such as 696,0, so the separator is set here and
        // not left to the machine's locale.
        rtl::Formats().DecimalSeparator = QLatin1Char(',');
        config.SetDiscipline("LG");
        config.SetKlasse("A");
        run = std::make_unique<TFinaleRun>(config);
        run->AutoFill();
        run->ClearLane(6);   // five finalists and three empty lanes
        // Shots are whole tenths: 105 is 10,5, and ten of them make the 105,0 that puts Claassen
        // above Bakker.
        for (int j = 1; j <= 10; ++j) run->Lane(2).Shot(j).SetShot(105);
    }
    QString Pdf(TqrFinalResults& report) {
        const QString file = dir.File("finale.pdf");
        TPrinter printer;
        printer.SetOutputFileName(file);
        report.Report().Print(printer);
        return PdfText(file);
    }
    TFinaleConfig config;
    std::unique_ptr<TFinaleRun> run;
};

TEST_F(FinalResultsReportTest, RankedRowsThenEmptyRowsOnALandscapePage) {
    TqrFinalResults report;
    report.Fill("Clubkampioenschap 2024", "Finale luchtgeweer", run->ResultList());
    ASSERT_EQ(report.Report().PageCount(), 1);
    EXPECT_EQ(report.Report().Orientation(), QPageLayout::Landscape);
    const QStringList texts = report.Report().Pages().pages[0].Texts();
    EXPECT_TRUE(texts.contains("Clubkampioenschap 2024"));
    EXPECT_TRUE(texts.contains("Finale luchtgeweer"));
    for (const char* heading : {"Nr.", "schutter", "baan", "licentie", "10", "finale", "kwalificatie", "totaal"})
        EXPECT_TRUE(texts.contains(heading)) << heading;
    EXPECT_FALSE(texts.contains("barrage"));   // no tie-break shot printed
    // Claassen (lane 2) leads with 591 + 105,0
    const int first = int(texts.indexOf("Claassen, Bert"));
    ASSERT_GE(first, 0);
    // indexOf gives -1 for a missing text, so this also fails when the total is not on the page at
    // all.
    EXPECT_EQ(texts.indexOf("696,0") > first, true);
    EXPECT_TRUE(texts.contains("12  De Roos - Ede"));
    EXPECT_TRUE(texts.contains("591"));   // the qualification as a whole number
    // beside the shot heading no "6": the empty rows have no position number
    EXPECT_EQ(texts.count("6"), 1) << texts.join("|").toStdString();

    const QString pdf = Pdf(report);
    EXPECT_TRUE(pdf.contains("Claassen, Bert")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("kwalificatie"));
    EXPECT_TRUE(pdf.contains("10,5"));
    EXPECT_LT(pdf.indexOf("Claassen"), pdf.indexOf("Bakker"));
}

TEST_F(FinalResultsReportTest, BarrageShowsOnlyWithATieBreakShot) {
    run->Lane(1).Equal(1).SetShot(99);
    TqrFinalResults report;
    report.Fill("M", "F", run->ResultList());
    const QStringList texts = report.Report().Pages().pages[0].Texts();
    EXPECT_TRUE(texts.contains("barrage"));
    EXPECT_TRUE(texts.contains("9,9"));
}

} // namespace
