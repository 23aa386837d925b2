// The printed results list and the text export show the same rows: for every
// scenario of the printout's tests, each shooter's row of the print (place,
// name, licence, club, series, total) holds the same texts as the row of the
// text export, in the same order of rows.
#include "PrintResultsMatch.h"

#include "exchange/unit_SaveTotalResults.h"

#include <QDir>
#include <QStringDecoder>

using namespace print_results_test;

namespace {

// Every printed line (texts of one foot, left to right) that holds a shooter
// row: a name of the match with at least four texts (member lines of a team
// have two).
QList<QStringList> PrintedRows(const TCanvasRecording& recording, const QStringList& names)
{
    QList<QStringList> rows;
    for (const TCanvasPage& page : recording.pages)
        for (const TCanvasItem& anchor : page.items) {
            if (anchor.kind != TCanvasItem::Kind::Text || !names.contains(anchor.text.trimmed()))
                continue;
            const QStringList texts = LineAt(page, anchor);
            if (texts.size() >= 4)
                rows << texts;
        }
    return rows;
}

// The non-empty cells of the text export's shooter rows, cut by the column
// widths (the place in 4, the series as wide as the total).
QList<QStringList> ExportedRows(const QString& file, const QStringList& names)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decode("Windows-1252");
    const QStringList lines = QString(decode(f.readAll())).split(QStringLiteral("\r\n"));
    const std::vector<int> widths = {4, 20, 8, 35, 6, 6, 6, 6, 6, 6, 6};
    QList<QStringList> rows;
    for (QString line : lines) {
        QStringList cells;
        for (int w : widths) {
            const QString cell = line.left(w).trimmed();
            if (!cell.isEmpty())
                cells << cell;
            line = line.mid(w + 1);
        }
        if (cells.size() >= 4 && (names.contains(cells[0]) || names.contains(cells.value(1))))
            rows << cells;
    }
    return rows;
}

class PrintAndExportTest : public PrintResultsTest {
protected:
    QList<QStringList> Exported(bool seriesAlways, bool seriesFull)
    {
        TSaveResultsOptions o;
        for (int e : {sePosition, seShooterName, seLicence, seVerName, seTotal})
            o.Item(e).SetEnabled(true);
        // room for "* 10"; one width for the series and the total, which
        // fixed lanes write first
        o.Item(sePosition).SetCharSize(4);
        for (int n = 1; n <= 6; ++n) {
            o.Serie(n).SetEnabled(true);
            o.Serie(n).SetCharSize(6);
        }
        o.SetSeriesAlways(seriesAlways);
        o.SetSeriesFull(seriesFull);
        o.SaveToIni();
        TSaveTotalResults engine;
        engine.Uitslagen().Volgorde().Assign(print.Uitslagen().Volgorde());
        engine.SetNewPageByDisciplineVorm(false);
        engine.SetOutPutDir(dir.File("export"));
        TFormatProgress progress;
        engine.ExportResults(progress);
        return ExportedRows(dir.File("export/Totaal.txt"), Names());
    }
    QStringList Names() const
    {
        QStringList names;
        for (const Entry& e : Entries())
            names << e.achternaam + ", " + e.voornaam;
        for (const Entry& e : IssfField())
            names << e.achternaam + ", " + e.voornaam;
        return names;
    }
};

TEST_F(PrintAndExportTest, EveryScenarioOfThePrintGivesTheSameRowsInTheTextExport)
{
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool always = true, full = true;
    } scenarios[] = {
        {"every kind", [] {}},
        {"tie-break series only where a tie is broken",
         [this] { WriteLayout("[Page]\r\nPrintSeriesFull=0\r\nPrintSeriesAlways=0\r\n"); },
         false, false},
        {"the final", [this] {
             match->DB().SetIncludingFinal(true);
             ShootFinals();
         }},
        {"the federation's ranking", [this] {
             match->DB().SetISSFSort(true);
             for (const Entry& e : IssfField())
                 Shoot(e);
         }},
        {"an interval prize marking its first place", [this] {
             match->IntervalPrijs().SetIntervalNumber(0);
             match->IntervalPrijs().SetMarkAlwaysNrOne(true);
         }},
    };
    // the scenarios build on each other (the final stays for the federation's
    // ranking); the print's series settings are set for each
    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        WriteLayout("[Page]\r\nPrintSeriesFull=1\r\nPrintSeriesAlways=1\r\n");
        s.arrange();
        recording = TCanvasRecording();
        print.Print();
        const QList<QStringList> printed = PrintedRows(recording, Names());
        const QList<QStringList> exported = Exported(s.always, s.full);
        ASSERT_GT(printed.size(), 20);
        ASSERT_EQ(printed.size(), exported.size());
        for (qsizetype r = 0; r < printed.size(); ++r) {
            // the printed columns stand where the layout puts them (fixed
            // lanes print their total last): compare the texts of each row
            QStringList p = printed[r], e = exported[r];
            p.sort();
            e.sort();
            EXPECT_EQ(p, e) << "row " << r << ": " << printed[r].join('|').toStdString() << " / "
                            << exported[r].join('|').toStdString();
        }
    }
}

} // namespace
