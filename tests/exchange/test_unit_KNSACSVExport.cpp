// The federation's file, byte for byte against a file written by hand from
// its field order, on a match scored by the scoring engine.
#include "exchange/unit_KNSACSVExport.h"

#include "tests/support/core/ResultsMatch.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Keeps just the announced total and the latest step. The -1 means Start was not called, so it
// can't be taken for a run of zero steps.
struct TSteps : TFormatProgress {
    void Start(int steps) override { started = steps; }
    void Step(int done) override { last = done; }
    int started = -1, last = 0;
};

class KnsaCsvExportTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        // The name holds both the separator and quotes, so the joined club cell has to be quoted
        // as a whole, with its inner quotes doubled.
        AddClub(QStringLiteral("56"), QStringLiteral("Schut; \"Co\""), QStringLiteral("'s-Hertogenbosch"));
        // Six times 91 gives 546, which ranks this shooter below the 558 and 552 in LG class B.
        // The ë shows which encoding the file gets.
        Shoot({"10", "Zoë", "d'Oude", "56", "LG", "B", {91, 91, 91, 91, 91, 91}, false});
        knsa.SetVerCode(QStringLiteral("1234"));
        knsa.SetDatum(rtl::EncodeDate(2024, 3, 2));
        knsa.SetOpmerking({QStringLiteral("Eerste regel"), QStringLiteral("met ; erin")});
    }
    // Calls Export directly, so an exception reaches the test. A file that can't be opened gives
    // an empty array, which doesn't match the expected bytes.
    QByteArray Written(const TUitslagen& order)
    {
        knsa.Export(file, order, steps);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TKNSACSVExport knsa;
    TSteps steps;
    QString file = dir.File(QStringLiteral("knsa.csv"));
};

// Every key line has eleven separators outside quotes, also when its value is empty. No club name
// or place is set on knsa, so those two cells stay blank.
const QByteArray kKeyLines = ";Verenigingscode;;1234;;;;;;;;\r\n"
                             ";Verenigingsnaam;;;;;;;;;;\r\n"
                             ";Verenigingsplaats;;;;;;;;;;\r\n"
                             ";Programma;;Zequor v2.0;;;;;;;;\r\n"
                             ";Datum;;02-03-2024;;;;;;;;\r\n"
                             ";Tijd;;12:00;;;;;;;;\r\n"
                             ";Opmerking r0;;Eerste regel;;;;;;;;\r\n"
                             ";Opmerking r1;;\"met ; erin\";;;;;;;;\r\n"
                             ";;;;;;;;;;;\r\n"
                             ";;;;;;;;;;;\r\n";

TEST_F(KnsaCsvExportTest, KeyLinesThenThePersonalResultsOfEveryClassInRankingOrder)
{
    TUitslagen order;
    // the kinds of the order play no part
    order.Volgorde().AddVorm(DisciplineVormToString(dvKorps));
    // LG is added before KG, so its rows come first although the KG score of 564 is the highest of
    // all.
    order.Volgorde().AddKlasse(order.Volgorde().AddDiscipline("LG"), "B");
    order.Volgorde().AddKlasse(order.Volgorde().AddDiscipline("KG"), "A");
    // The totals are six equal series, such as 6 x 93 = 558. The ë is expected as the single byte
    // EB, not as the two bytes of UTF-8.
    const QByteArray expected = kKeyLines +
                                "8;Jansen, Hans;12;De Roos - Ede;LG;B;558;93;93;93;93;93;93\r\n"
                                "7;Hendriks, Gijs;34;Willem Tell - Zwolle;LG;B;552;92;92;92;92;92;92\r\n"
                                "10;d'Oude, Zo\xEB;56;\"Schut; \"\"Co\"\" - 's-Hertogenbosch\";LG;B;546;91;91;91;91;91;91\r\n"
                                "9;Kok, Ids;12;De Roos - Ede;KG;A;564;94;94;94;94;94;94\r\n";
    EXPECT_EQ(Written(order), expected);
    // a step per class and one per discipline, and the bar ends full
    EXPECT_EQ(steps.started, 4);
    // Two classes and two disciplines make 2 + 2 = 4.
    EXPECT_EQ(steps.last, 4);
}

TEST_F(KnsaCsvExportTest, AnOrderWithoutClassesOrRowsWritesTheKeyLinesOnly)
{
    TUitslagen order;
    // LG has shooters, but without a class under the discipline none of them is written.
    order.Volgorde().AddDiscipline("LG");
    EXPECT_EQ(Written(order), kKeyLines);
    TUitslagen empty;
    empty.Volgorde().AddKlasse(empty.Volgorde().AddDiscipline("KG"), "B"); // no shooters
    // Both exports go to the same file, so this also shows that the second replaces the first
    // instead of adding to it.
    EXPECT_EQ(Written(empty), kKeyLines);
}

TEST_F(KnsaCsvExportTest, AFolderThatDoesNotExistFailsWithTheCallersMessage)
{
    TUitslagen order;
    // RunFileFormat passes on just a file name and the progress, so the results have to be set
    // beforehand.
    knsa.SetResults(&order);
    TSteps progress;
    const TFormatResult result = RunFileFormat(knsa, dir.File("nergens/knsa.csv"), progress,
                                               QStringLiteral("Exporteren KNSA CSV bestand mislukt !"));
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    EXPECT_TRUE(result.Message.startsWith("Exporteren KNSA CSV bestand mislukt !\n")) << result.Message.toStdString();
}

} // namespace
