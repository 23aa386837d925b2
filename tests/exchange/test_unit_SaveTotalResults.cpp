// The results export on a match scored by the scoring engine: text, CSV and
// HTML read back line by line; the split into files, a file continued rather
// than replaced, escaping, the index script, the shipped page files and the
// style sheet.
#include "exchange/unit_SaveTotalResults.h"

#include "core/scoring/unit_ZQTotalen.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_ZQCSVImport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/core/CombinedMatch.h"
#include "tests/support/core/ResultsMatch.h"
#include "tests/support/core/ShooterBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <functional>
#include <gtest/gtest.h>

namespace {

using results_match::Entry;

struct TSteps : TFormatProgress {
    void Start(int steps) override { started = steps; }
    void Step(int done) override { last = done; }
    void Stop() override { ++stops; }
    int started = -1, last = 0, stops = 0;
};

class SaveTotalResultsTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        // a name and club with what HTML and scripts must escape, and accents
        AddClub(QStringLiteral("56"), QStringLiteral("Schut & <Co>"), QStringLiteral("'s-Hertogenbosch"));
        Shoot({"10", "Zoë", "d'Oude", "56", "LG", "B", {91, 91, 91, 91, 91, 91}, false});
        FillOrder(engine.Uitslagen().Volgorde());
        out = dir.File(QStringLiteral("export"));
        engine.SetOutPutDir(out);
        EnableColumns();
    }

    // Position, name, licence, club, the six series and the total of both
    // kinds of rows, the team members and the field names; every series on
    // every row unless a test says otherwise.
    void EnableColumns(bool seriesAlways = true)
    {
        TSaveResultsOptions o;
        for (int e : {sePosition, seShooterName, seLicence, seVerName, seTotal, seTeamName, seTeamNr, seTeamTotal,
                      seTeamNames, seTeamTotals, seFieldNames})
            o.Item(e).SetEnabled(true);
        for (int n = 1; n <= 6; ++n) {
            o.Serie(n).SetEnabled(true);
            o.TeamSerie(n).SetEnabled(true);
        }
        o.SetSeriesAlways(seriesAlways);
        o.SetSeriesFull(seriesAlways);
        o.SaveToIni();
    }

    void Export(TResultsFileType type)
    {
        engine.SetFileType(type);
        TSteps steps;
        engine.ExportResults(steps);
        progress = steps;
    }

    QByteArray Bytes(const QString& name) const
    {
        QFile f(QDir(out).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Lines(const QString& name) const
    {
        QStringDecoder decode("Windows-1252");
        QString text = decode(Bytes(name));
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    QStringList Files() const { return QDir(out).entryList(QDir::Files, QDir::Name); }

    // The cells of a text row, cut by the widths of the enabled columns.
    static QStringList TextCells(QString line, const std::vector<int>& widths)
    {
        QStringList cells;
        for (int w : widths) {
            cells << line.left(w).trimmed();
            line = line.mid(w + 1);
        }
        return cells;
    }
    static QString RowOf(const QStringList& lines, const QString& text)
    {
        for (const QString& l : lines)
            if (l.contains(text))
                return l;
        return QString();
    }

    TSaveTotalResults engine;
    QString out;
    TSteps progress;
};

// place, name, licence, club, series 1..6, total
const std::vector<int> kPersonalWidths = {3, 20, 8, 35, 5, 5, 5, 5, 5, 5, 6};

TEST_F(SaveTotalResultsTest, TheTextExportIsOneFileWithEveryKindAndRankedRows)
{
    engine.SetNewPageByDisciplineVorm(false);
    engine.SetTopText({QStringLiteral("Clubkampioenschap"), QStringLiteral("Ede")});
    Export(TResultsFileType::Text);
    EXPECT_EQ(Files(), QStringList({"SaveResults.ini"}).filter("x") << "Totaal.txt");
    const QStringList lines = Lines("Totaal.txt");
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"Clubkampioenschap", "Ede", "", QString(64, ' ') + "05-03-2024 12:00", ""}));
    // the kind heading right-aligned in 60 after two empty lines, then the
    // discipline heading between empty lines
    EXPECT_EQ(lines.mid(5, 6), QStringList({"", "", QString(49, ' ') + "Persoonlijk", "",
                                             QString(35, ' ') + "Luchtgeweer    Senioren A", ""}));
    EXPECT_EQ(TextCells(lines[11], kPersonalWidths),
              QStringList({"* 1", "Bakker, Anna", "1", "12 De Roos - Ede", "100", "100", "100", "100", "100", "100",
                           "600"}));
    // the class's three prize holders are marked
    EXPECT_EQ(TextCells(RowOf(lines, "Dekker"), kPersonalWidths).mid(0, 2), QStringList({"* 3", "Dekker, Cor"}));
    EXPECT_EQ(TextCells(RowOf(lines, "Fransen"), kPersonalWidths).mid(0, 2), QStringList({"4", "Fransen, Els"}));
    EXPECT_EQ(TextCells(RowOf(lines, "Gerritsen"), kPersonalWidths).value(10), "540");
    // every kind follows in the same file
    for (const char* heading : {"Korps", "Vaste banen", "Kampioenschap van Ede", "Intervalprijs om de 2"})
        EXPECT_TRUE(lines.contains(QString(60 - int(strlen(heading)), ' ') + heading)) << heading;
    // a team with its three members
    const qsizetype team = lines.indexOf(RowOf(lines, "12 De Roos - Ede 1"));
    ASSERT_GE(team, 0);
    EXPECT_EQ(lines[team].left(4), "* 1 ");
    EXPECT_EQ(lines[team + 1].mid(4, 30).trimmed(), "Bakker, Anna");
    EXPECT_EQ(lines[team + 1].mid(35, 8).trimmed(), "600");
    // the accented name in Windows-1252
    EXPECT_TRUE(Bytes("Totaal.txt").contains("d'Oude, Zo\xEB"));
    EXPECT_TRUE(Bytes("Totaal.txt").contains("\r\n"));
    EXPECT_FALSE(Bytes("Totaal.txt").contains("\n\n"));
    // 5 kinds x 3 classes, the interval prize per class
    EXPECT_EQ(progress.started, 15);
    EXPECT_EQ(progress.last, 15);
    EXPECT_EQ(progress.stops, 1);
}

TEST_F(SaveTotalResultsTest, TiedAndUntiedRowsKeepTheTotalInItsColumn)
{
    EnableColumns(false); // series only where a tie is broken
    engine.SetNewPageByDisciplineVorm(false);
    Export(TResultsFileType::Csv);
    const QStringList lines = Lines("Totaal.csv");
    // Claassen and Dekker tie on 591: down to the fifth series, where they part
    EXPECT_EQ(RowOf(lines, "Claassen"), "* 2;Claassen, Bert;2;12 De Roos - Ede;;;;;98;99;591;");
    EXPECT_EQ(RowOf(lines, "Dekker"), "* 3;Dekker, Cor;3;12 De Roos - Ede;;;;;97;99;591;");
    EXPECT_EQ(RowOf(lines, "Bakker"), "* 1;Bakker, Anna;1;12 De Roos - Ede;;;;;;;600;");
    // Evers and Fransen tie down to the second series
    EXPECT_EQ(RowOf(lines, "Fransen").section(';', 4), ";96;95;95;95;95;570;");
    EXPECT_EQ(RowOf(lines, "Gerritsen").section(';', 4), ";;;;;;540;");
    // headings with the separator in front
    EXPECT_TRUE(lines.contains(";Persoonlijk"));
    EXPECT_TRUE(lines.contains(";Luchtgeweer    Senioren A"));
}

TEST_F(SaveTotalResultsTest, FilesAreNamedByTheSplitOptions)
{
    const struct {
        bool byKind, byDiscipline, byClass;
        QStringList files;
    } cases[] = {
        {false, false, false, {"Totaal.txt"}},
        {true, false, false, {"IP.txt", "KORPS.txt", "KVX.txt", "PERS.txt", "VB.txt"}},
        {false, true, false, {"KG.txt", "LG.txt"}},
        {true, true, false,
         {"KG_IP.txt", "KG_PERS.txt", "LG_IP.txt", "LG_KORPS.txt", "LG_KVX.txt", "LG_PERS.txt", "LG_VB.txt"}},
        {false, false, true, {"A.txt", "B.txt"}},
        {false, true, true, {"KG_A.txt", "LG_A.txt", "LG_B.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(' ').toStdString());
        QDir(out).removeRecursively();
        engine.SetNewPageByDisciplineVorm(c.byKind);
        engine.SetNewPageByDiscipline(c.byDiscipline);
        engine.SetNewPageByKlasse(c.byClass);
        Export(TResultsFileType::Text);
        // a class file without rows is written too, with its header only
        QStringList files = Files();
        EXPECT_TRUE(std::includes(files.begin(), files.end(), c.files.begin(), c.files.end()))
            << files.join(' ').toStdString();
    }
}

TEST_F(SaveTotalResultsTest, AFileSplitByDisciplineAloneKeepsEveryKind)
{
    engine.SetNewPageByDisciplineVorm(false);
    engine.SetNewPageByDiscipline(true);
    Export(TResultsFileType::Text);
    const QStringList lg = Lines("LG.txt");
    // one file header, then each kind in turn
    EXPECT_EQ(lg.filter("05-03-2024 12:00").size(), 1);
    QStringList headings;
    for (const QString& l : lg)
        if (l.trimmed() == "Persoonlijk" || l.trimmed() == "Korps" || l.trimmed() == "Vaste banen" ||
            l.trimmed().startsWith("Kampioenschap") || l.trimmed().startsWith("Intervalprijs"))
            headings << l.trimmed();
    EXPECT_EQ(headings, QStringList({"Persoonlijk", "Korps", "Vaste banen", "Kampioenschap van Ede",
                                     "Intervalprijs om de 2"}));
    EXPECT_FALSE(RowOf(lg, "Bakker, Anna").isEmpty());
    EXPECT_EQ(Lines("KG.txt").filter("Kok, Ids").size(), 2); // personal and interval prize
}

TEST_F(SaveTotalResultsTest, TheHtmlSiteHasPagesAnIndexTheShippedFilesAndTheStyleSheet)
{
    QDir().mkpath(out);
    {
        QFile mine(QDir(out).filePath("index.html"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    engine.SetTopText({QStringLiteral("<b>Clubkampioenschap</b>")});
    Export(TResultsFileType::Html);
    const QStringList files = Files();
    for (const char* f : {"LG.html", "LG_PERS.html", "LG_PERS_A.html", "LG_PERS_B.html", "LG_KORPS.html",
                          "LG_KORPS_A.html", "LG_IP.html", "LG_IP_A.html", "KG.html", "KG_PERS_A.html", "Items.js",
                          "results.css", "index.js", "index.css", "index.html"})
        EXPECT_TRUE(files.contains(f)) << f;
    // classes without rows get no page
    EXPECT_FALSE(files.contains("LG_KORPS_B.html"));
    EXPECT_FALSE(files.contains("KG_KORPS.html"));
    EXPECT_FALSE(files.contains("KG_KORPS_A.html"));
    // a file of the shipped folder already there is kept
    EXPECT_EQ(Bytes("index.html"), "mine");

    const QStringList index = Lines("Items.js");
    EXPECT_EQ(index.value(0), "AddItem('LG','Luchtgeweer','LG.html',true,false,'')");
    EXPECT_TRUE(index.contains("AddItem('LG_PERS','Persoonlijk','LG_PERS.html',true,false,'LG')"));
    EXPECT_TRUE(index.contains("AddItem('LG_PERS_A','Senioren A','LG_PERS_A.html',false,false,'LG_PERS')"));
    EXPECT_TRUE(index.contains("AddItem('LG_IP_B','Senioren B','LG_IP_B.html',false,false,'LG_IP')"));
    EXPECT_FALSE(index.filter("KG_KORPS").size());

    const QStringList page = Lines("LG_PERS_B.html");
    EXPECT_EQ(page.mid(0, 9), QStringList({"<html>", "<head>",
                                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
                                            "<title>Uitslagen</title>",
                                            "<link rel=stylesheet type=\"text/css\" href=\"results.css\">", "</head>",
                                            "<body>", "<P>", "<b>Clubkampioenschap</b>"}));
    EXPECT_EQ(page.mid(9, 6), QStringList({"", "<P>", "<p>05-03-2024 12:00</p>", "<p class=\"hdv\">Persoonlijk</p>",
                                            "<p class=\"hk\">Luchtgeweer    Senioren B</p>",
                                            "<table border=\"0\" cellspacing=\"3\" cellpadding=\"1\">"}));
    EXPECT_TRUE(page.value(15).startsWith(" <tr><td width=\"20\" class=\"pt\">Nr</td><td width=\"150\" class=\"nt\">Naam</td>"))
        << page.value(15).toStdString();
    // values escaped, cells closed; the three prize holders in the winner classes
    const QString row = RowOf(page, "Oude");
    SCOPED_TRACE(row.toStdString());
    EXPECT_TRUE(row.contains("<td width=\"150\" class=\"nr\">d&#39;Oude, Zoë</td>"));
    EXPECT_TRUE(row.contains("<td width=\"275\" class=\"vr\">56 Schut &amp; &lt;Co&gt; - &#39;s-Hertogenbosch</td>"));
    EXPECT_EQ(page.last(), "</html>");
    for (const QString& name : files.filter(".html")) {
        if (name == "index.html")
            continue;
        const QString text = Lines(name).join('\n');
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(text.count("<td"), text.count("</td>"));
        EXPECT_EQ(text.count("<tr>"), text.count("</tr>"));
        EXPECT_EQ(text.count("<table"), text.count("</table>"));
        EXPECT_FALSE(text.contains("<Co>"));
    }
    // a team row with its members, a prize holder's in the winner classes
    const QStringList korps = Lines("LG_KORPS_A.html");
    EXPECT_TRUE(RowOf(korps, "Bakker").contains("<td width=\"300\" class=\"tnamesr\">&nbsp;&nbsp;Bakker, Anna</td>"));
    EXPECT_TRUE(QFile::exists(QDir(out).filePath("results.css")));
    // three passes over 15 blocks
    EXPECT_EQ(progress.started, 45);
    EXPECT_EQ(progress.last, 45);
}

// The block of a class between its heading and its table's end.
QString BlockOf(const QStringList& page, const QString& heading)
{
    const qsizetype from = page.indexOf(heading);
    if (from < 0)
        return QString();
    const qsizetype to = page.indexOf(QStringLiteral("</table>"), from);
    return page.mid(from, to < 0 ? -1 : to - from + 1).join('\n');
}

TEST_F(SaveTotalResultsTest, TheHtmlSiteShowsEveryBlockAlikeOnItsThreePages)
{
    // a shooter stored once the discipline pages are written (after the
    // first of the three passes over the 15 blocks)
    struct TLateEntry : TSteps {
        std::function<void()> store;
        void Step(int done) override
        {
            TSteps::Step(done);
            if (done == 15)
                store();
        }
    } late;
    late.store = [this] { Shoot({"20", "Piet", "Laatkomer", "56", "LG", "B", {99, 99, 99, 99, 99, 99}, false}); };
    engine.SetFileType(TResultsFileType::Html);
    engine.ExportResults(late);
    EXPECT_EQ(late.last, 45);

    const QString heading = QStringLiteral("<p class=\"hk\">Luchtgeweer    Senioren B</p>");
    const QString onClassPage = BlockOf(Lines("LG_PERS_B.html"), heading);
    ASSERT_TRUE(onClassPage.contains("Oude")) << onClassPage.toStdString();
    // the block as it was read for the discipline's page, on every page
    EXPECT_EQ(BlockOf(Lines("LG.html"), heading), onClassPage);
    EXPECT_EQ(BlockOf(Lines("LG_PERS.html"), heading), onClassPage);
    EXPECT_FALSE(onClassPage.contains("Laatkomer"));

    // the next site reads the match again
    Export(TResultsFileType::Html);
    for (const char* page : {"LG.html", "LG_PERS.html", "LG_PERS_B.html"})
        EXPECT_TRUE(BlockOf(Lines(page), heading).contains("Laatkomer")) << page;
}

TEST_F(SaveTotalResultsTest, TheIntervalPrizeAlwaysOffIsLeftOut)
{
    match->Invoer().SetOverRuleIntervalPrijsOff(true);
    engine.SetNewPageByDisciplineVorm(true);
    Export(TResultsFileType::Text);
    EXPECT_FALSE(Files().contains("IP.txt"));
    EXPECT_TRUE(Files().contains("PERS.txt"));
}

TEST_F(SaveTotalResultsTest, AClassTheMatchLacksEndsTheRunWithAReason)
{
    engine.Uitslagen().Volgorde().AddKlasse(0, QStringLiteral("Z"));
    TSaveResultsOptions o;
    TSteps steps;
    engine.SetFileType(TResultsFileType::Text);
    const TFormatResult result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren mislukt !"));
    EXPECT_FALSE(result.Done());
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    EXPECT_EQ(result.Message, "Exporteren mislukt !\nKlasse 'Z' niet gevonden!");
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(SaveTotalResultsTest, EscapingOfPagesAndScripts)
{
    EXPECT_EQ(HtmlEscaped("a & b <c> \"d\" 'e'"), "a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;");
    EXPECT_EQ(ScriptEscaped("'s-Hertogenbosch \\ x"), "\\'s-Hertogenbosch \\\\ x");
    EXPECT_EQ(ScriptEscaped("twee\r\nregels\n\x1f\x7f"), "twee\\r\\nregels\\n\\u001f\\u007f");
    EXPECT_EQ(ScriptEscaped(QString(QChar(0x2028))), "\\u2028");
    EXPECT_EQ(KindFileCode(dvKampioenschap), "KVX");
}

} // namespace

namespace {

// A part of the workbook's zip, through the unzip tool.
QString ZipPart(const QString& zip, const QString& part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cells of a sheet's XML by A1 name: a number as its value, a shared
// string or a text in the cell as "s:" and its text.
std::map<QString, QString> SheetCells(const QString& sheetXml, const QStringList& shared)
{
    std::map<QString, QString> cells;
    // a text is in the table of shared strings (t="s") or in the cell itself (t="inlineStr")
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>|<is><t[^>]*>([^<]*)</t></is>)</c>"));
    for (auto m = cell.globalMatch(sheetXml); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        if (c.captured(2).contains(QLatin1String("t=\"inlineStr\"")))
            cells[c.captured(1)] = QStringLiteral("s:") + c.captured(4);
        else if (c.captured(2).contains(QLatin1String("t=\"s\"")))
            cells[c.captured(1)] = QStringLiteral("s:") + shared.value(c.captured(3).toInt());
        else
            cells[c.captured(1)] = c.captured(3);
    }
    return cells;
}

QStringList SharedStrings(const QString& xml)
{
    QStringList strings;
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"));
    for (auto m = si.globalMatch(xml); m.hasNext();)
        strings << m.next().captured(1);
    return strings;
}

// The texts of every sheet of a workbook.
QStringList WorkbookTexts(const QString& zip)
{
    const QStringList shared = SharedStrings(ZipPart(zip, "xl/sharedStrings.xml"));
    QStringList texts;
    for (int sheet = 1;; ++sheet) {
        const QString xml = ZipPart(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
        if (xml.isEmpty())
            return texts;
        for (const auto& [name, value] : SheetCells(xml, shared))
            texts << value;
    }
}

TEST(ResultsWorkbook, CellNamesInA1Style)
{
    const struct {
        int row, column;
        const char* name;
    } cases[] = {{1, 1, "A1"}, {7, 26, "Z7"}, {1, 27, "AA1"}, {2, 52, "AZ2"}, {3, 53, "BA3"}, {10, 702, "ZZ10"},
                 {1, 703, "AAA1"}};
    for (const auto& c : cases)
        EXPECT_EQ(CellName(c.row, c.column), c.name);
}

TEST_F(SaveTotalResultsTest, TheWorkbookHasASheetPerFileWithNumbersAsNumbers)
{
    engine.SetNewPageByDisciplineVorm(true);
    Export(TResultsFileType::Excel);
    const QString zip = QDir(out).filePath("Uitslagen.xlsx");
    ASSERT_TRUE(QFile::exists(zip));
    const QString book = ZipPart(zip, "xl/workbook.xml");
    QStringList sheets;
    static const QRegularExpression sheet(QStringLiteral("<sheet name=\"([^\"]*)\""));
    for (auto m = sheet.globalMatch(book); m.hasNext();)
        sheets << m.next().captured(1);
    EXPECT_EQ(sheets, QStringList({"Blad1", "PERS", "KORPS", "VB", "KVX", "IP"}));

    const QStringList shared = SharedStrings(ZipPart(zip, "xl/sharedStrings.xml"));
    const std::map<QString, QString> pers = SheetCells(ZipPart(zip, "xl/worksheets/sheet2.xml"), shared);
    // the stamp, the kind heading in column B, the discipline heading, the field names, then the rows
    EXPECT_EQ(pers.at("A1"), "s:05-03-2024 12:00");
    EXPECT_EQ(pers.at("B3"), "s:Persoonlijk");
    EXPECT_EQ(pers.at("B5"), "s:Luchtgeweer    Senioren A");
    EXPECT_EQ(pers.at("A7"), "s:Nr");
    EXPECT_EQ(pers.at("B7"), "s:Naam");
    EXPECT_EQ(pers.at("A8"), "s:* 1");
    EXPECT_EQ(pers.at("B8"), "s:Bakker, Anna");
    EXPECT_EQ(pers.at("C8"), "s:1");    // a licence stays text
    EXPECT_EQ(pers.at("E8"), "100");    // series and total are numbers
    EXPECT_EQ(pers.at("K8"), "600");
    EXPECT_EQ(pers.at("A11"), "4");     // a plain place is a number
    // the class B block follows on the same sheet
    EXPECT_TRUE(std::any_of(pers.begin(), pers.end(),
                            [](const auto& c) { return c.second == "s:Luchtgeweer    Senioren B"; }));
    // team members in columns B and C
    const std::map<QString, QString> korps = SheetCells(ZipPart(zip, "xl/worksheets/sheet3.xml"), shared);
    const auto member = std::find_if(korps.begin(), korps.end(), [](const auto& c) { return c.second == "s:Bakker, Anna"; });
    ASSERT_NE(member, korps.end());
    EXPECT_TRUE(member->first.startsWith('B'));
    EXPECT_EQ(korps.at("C" + member->first.mid(1)), "600");
}

TEST_F(SaveTotalResultsTest, AWorkbookSplitByDisciplineAloneContinuesItsSheets)
{
    engine.SetNewPageByDisciplineVorm(false);
    engine.SetNewPageByDiscipline(true);
    Export(TResultsFileType::Excel);
    const QString zip = QDir(out).filePath("Uitslagen.xlsx");
    const QString book = ZipPart(zip, "xl/workbook.xml");
    EXPECT_TRUE(book.contains("<sheet name=\"LG\"") && book.contains("<sheet name=\"KG\""));
    EXPECT_FALSE(book.contains("Sheet"));
    const QStringList shared = SharedStrings(ZipPart(zip, "xl/sharedStrings.xml"));
    QStringList texts;
    for (const auto& [name, value] : SheetCells(ZipPart(zip, "xl/worksheets/sheet2.xml"), shared))
        texts << value;
    for (const char* heading : {"s:Persoonlijk", "s:Korps", "s:Vaste banen", "s:Kampioenschap van Ede"})
        EXPECT_TRUE(texts.contains(heading)) << heading;
}

TEST_F(SaveTotalResultsTest, AWorkbookThatCannotBeWrittenFailsWithTheCallersMessage)
{
    // a folder where the workbook should be
    ASSERT_TRUE(QDir().mkpath(QDir(out).filePath("Uitslagen.xlsx")));
    engine.SetFileType(TResultsFileType::Excel);
    TSteps steps;
    const TFormatResult result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren Excel bestand mislukt !"));
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    EXPECT_TRUE(result.Message.startsWith("Exporteren Excel bestand mislukt !\n")) << result.Message.toStdString();
}

} // namespace

namespace {

// A fixed-lane card of ten shots of one value (tenths of a ring).
TNvbShots NvbCardOf(int value)
{
    TNvbShots shots;
    for (int k = 0; k < 10; ++k)
        shots[size_t(k)].SetShot(value);
    return shots;
}

// The cells of a CSV row, read as a spreadsheet reads them: split at ";"
// outside quotes, quotes removed.
// The texts of the cells of an HTML row.
QStringList HtmlCells(const QString& row)
{
    QStringList cells;
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    for (auto m = cell.globalMatch(row); m.hasNext();)
        cells << m.next().captured(1);
    return cells;
}

QStringList CsvCells(const QString& line)
{
    QStringList cells;
    for (const QString& field : SplitCSVLine(line, QLatin1Char(';')))
        cells << UnquoteCSVValue(field);
    return cells;
}

// Rows whose class counts fewer shots than the series they hold: a 24-shot
// class (its third series of four shots), a fixed-lane row of three cards
// and a three-position row of 3 x 20 shots. Text and CSV show every series
// the row holds, each in its own column.
TEST_F(SaveTotalResultsTest, EverySeriesARowHoldsIsWritten)
{
    TKlassenList* vl = match->Klassen().Add();
    vl->SetCode(QStringLiteral("VL"));
    vl->SetNaam(QStringLiteral("Vrij"));
    vl->AddKlasse(QStringLiteral("K"), QStringLiteral("Kort"), 24, 0, 0);
    vl->AddKlasse(QStringLiteral("E"), QStringLiteral("Een kaart"), 10, 0, 0);
    combined_test::AddDisciplines(*match, [](TKlassenList* d) { d->AddKlasse("A", "Senioren", 20, 0, 0); });
    TShooterFields x;
    x.lic = "40";
    x.discipline = "VL";
    x.achter = "Kortschot";
    x.klPers = "K";
    x.schotPers = 24;
    x.schotKorps = 24;
    StoreShooter(x);
    ASSERT_TRUE(ShootThroughEngine(*s, "40", "VL", SeriesCard(100, 24)));
    TShooterFields lanes;
    lanes.lic = "41";
    lanes.discipline = "VL";
    lanes.achter = "Baanvast";
    lanes.pers = false;
    lanes.klVB = "E";
    StoreShooter(lanes);
    ASSERT_TRUE(s->Naw().Load("41", "VL"));
    for (int value : {100, 90, 80})
        s->StoreNvbCard(NvbCardOf(value), 0, true);
    TShooterFields three;
    three.lic = "50";
    three.achter = "Drie";
    combined_test::PutShooter(three, 20);
    combined_test::Shoot(*s, "50", {SeriesCard(100, 20), SeriesCard(90, 20), SeriesCard(80, 20)});
    TVolgordeList& order = engine.Uitslagen().Volgorde();
    const int vlIndex = order.AddDiscipline(QStringLiteral("VL"));
    order.AddKlasse(vlIndex, QStringLiteral("K"));
    order.AddKlasse(vlIndex, QStringLiteral("E"));
    order.AddKlasse(order.AddDiscipline(QStringLiteral("Z3")), QStringLiteral("A"));
    engine.SetNewPageByDisciplineVorm(true);

    Export(TResultsFileType::Csv);
    // place, name, licence, club, series 1..6, total; fixed lanes: the best
    // card as the total first, then the next cards as series
    EXPECT_EQ(CsvCells(RowOf(Lines("PERS.csv"), "Kortschot")).mid(4),
              QStringList({"60", "60", "60", "60", "", "", "240", ""}));
    EXPECT_EQ(CsvCells(RowOf(Lines("VB.csv"), "Baanvast")).mid(4), QStringList({"100", "90", "80", "", "", "", "", ""}));
    EXPECT_EQ(CsvCells(RowOf(Lines("PERS.csv"), "Drie, Jan")).mid(4),
              QStringList({"100", "100", "90", "90", "80", "80", "540", ""}));

    Export(TResultsFileType::Text);
    EXPECT_EQ(TextCells(RowOf(Lines("VB.txt"), "Baanvast"), {3, 20, 8, 35, 6, 5, 5, 5, 5, 5, 5}).mid(4),
              QStringList({"100", "90", "80", "", "", "", ""}));
    EXPECT_EQ(TextCells(RowOf(Lines("PERS.txt"), "Kortschot"), kPersonalWidths).mid(4),
              QStringList({"60", "60", "60", "60", "", "", "240"}));
    EXPECT_EQ(TextCells(RowOf(Lines("PERS.txt"), "Drie, Jan"), kPersonalWidths).mid(4),
              QStringList({"100", "100", "90", "90", "80", "80", "540"}));

    // the page of the combined discipline: its class counts 20 shots of one
    // position, its rows hold the six series of all three
    Export(TResultsFileType::Html);
    EXPECT_EQ(HtmlCells(RowOf(Lines("Z3_PERS_A.html"), "Drie, Jan")).mid(4),
              QStringList({"100", "100", "90", "90", "80", "80", "540"}));
    EXPECT_EQ(HtmlCells(RowOf(Lines("VL_PERS_K.html"), "Kortschot")).mid(4), QStringList({"60", "60", "240"}));
}

// A place is never cut in its text cell of three: a cut "* 11" would read "* 1".
TEST_F(SaveTotalResultsTest, EveryPlaceOfTheTextExportReadsWholeFromNineToAHundredAndOne)
{
    TKlassenList* vp = match->Klassen().Add();
    vp->SetCode(QStringLiteral("VP"));
    vp->SetNaam(QStringLiteral("Veld"));
    TKlassenItem* a = vp->AddKlasse(QStringLiteral("A"), QStringLiteral("Allen"), 10, 0, 0);
    a->SetOpTiendePers(true);
    a->SetPrijsPers(0); // every row a prize holder, every place marked
    for (int i = 1; i <= 101; ++i) {
        TShooterFields x;
        x.lic = QString::number(1000 + i);
        x.discipline = "VP";
        x.achter = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        x.schotPers = x.schotKorps = 10;
        StoreShooter(x);
        TPscShots card = SeriesCard(109, 10);
        card[9].SetShot(110 - i); // totals fall by a tenth from row to row
        ASSERT_TRUE(ShootThroughEngine(*s, x.lic, "VP", card));
    }
    TVolgordeList& order = engine.Uitslagen().Volgorde();
    order.AddKlasse(order.AddDiscipline(QStringLiteral("VP")), QStringLiteral("A"));
    engine.SetNewPageByDisciplineVorm(true);
    Export(TResultsFileType::Text);
    const QStringList lines = Lines("PERS.txt");
    const struct {
        const char* name;
        const char* start;
    } rows[] = {{"S009", "* 9 S009"}, {"S010", "*10 S010"}, {"S011", "*11 S011"}, {"S100", "* 100 S100"},
                {"S101", "* 101 S101"}};
    for (const auto& r : rows)
        EXPECT_TRUE(RowOf(lines, r.name).startsWith(r.start)) << RowOf(lines, r.name).toStdString();
    // the row of a place written whole is as much longer; the others keep their columns
    EXPECT_EQ(RowOf(lines, "S101").size(), RowOf(lines, "S011").size() + 2);
    EXPECT_EQ(RowOf(lines, "S010").size(), RowOf(lines, "S009").size());
    // the CSV has no widths: the place as the printed list shows it
    Export(TResultsFileType::Csv);
    EXPECT_EQ(CsvCells(RowOf(Lines("PERS.csv"), "S011")).value(0), "* 11");
}

// Two teams of a club whose name fills the team cell: the club text gives
// way, the team number stays.
TEST_F(SaveTotalResultsTest, TheTextExportKeepsTheTeamNumberOfALongClubName)
{
    AddClub(QStringLiteral("102"), QStringLiteral("Schietvereniging Willem Tell"), QStringLiteral("Zwolle"));
    for (int i = 0; i < 6; ++i) {
        TShooterFields x;
        x.AsTeamMember(QString::number(300 + i), 1 + i / 3, QStringLiteral("102"));
        x.discipline = "LG";
        x.klKorps = "A";
        StoreShooter(x);
        ASSERT_TRUE(ShootThroughEngine(*s, x.lic, "LG", SeriesCard(90 + i, 60)));
    }
    engine.SetNewPageByDisciplineVorm(true);
    Export(TResultsFileType::Text);
    const QStringList lines = Lines("KORPS.txt");
    for (const char* team : {"1", "2"}) {
        const QString name = QStringLiteral("102 Schietvereniging Willem Tell - Zwo ") + team;
        ASSERT_EQ(name.size(), 40);
        const QString row = RowOf(lines, name);
        EXPECT_EQ(row.mid(4, 40), name) << row.toStdString();
    }
    // a name that fits is written as it was
    EXPECT_FALSE(RowOf(lines, "12 De Roos - Ede 1").isEmpty());
    Export(TResultsFileType::Csv);
    EXPECT_FALSE(RowOf(Lines("KORPS.csv"), "102 Schietvereniging Willem Tell - Zwolle 2").isEmpty());
}

// A championship's second sum of 0 is left empty on its page, as in the
// other exports and the printed list.
TEST_F(SaveTotalResultsTest, TheHtmlChampionshipPageLeavesASumOfNothingEmpty)
{
    TShooterFields x;
    x.lic = "60";
    x.discipline = "LG";
    x.naam = "Kees";
    x.achter = "Kortkaart";
    x.klKvX = "A";
    x.kvx = true;
    // thirty shots: the second sum (shots 31 to 55) has none of them
    x.schotPers = x.schotKorps = 30;
    StoreShooter(x);
    ASSERT_TRUE(ShootThroughEngine(*s, "60", "LG", SeriesCard(90, 30)));
    ASSERT_EQ(Value("SELECT Totaal2 FROM TotKvX WHERE LicNr = '      60'").toDouble(), 0.0);
    engine.SetNewPageByDisciplineVorm(true);

    Export(TResultsFileType::Html);
    const QStringList cells = HtmlCells(RowOf(Lines("LG_KVX_A.html"), "Kortkaart"));
    ASSERT_GE(cells.size(), 5);
    EXPECT_EQ(cells.value(4), "") << cells.join('|').toStdString();
    EXPECT_EQ(cells.last(), "135");
    // a second sum that is there is shown
    EXPECT_EQ(HtmlCells(RowOf(Lines("LG_KVX_A.html"), "Bakker, Anna")).value(4), "150");
    Export(TResultsFileType::Csv);
    EXPECT_EQ(CsvCells(RowOf(Lines("KVX.csv"), "Kortkaart")).value(4), "");
}

// A prize limit of 0 is no limit: every ranked row of the class holds a prize.
TEST_F(SaveTotalResultsTest, APrizeLimitOfNoneMarksEveryRow)
{
    match->Klassen().DisciplineByCode("LG")->KlasseByCode("B")->SetPrijsPers(0);
    engine.SetNewPageByDisciplineVorm(true);
    Export(TResultsFileType::Csv);
    const QStringList lines = Lines("PERS.csv");
    EXPECT_EQ(CsvCells(RowOf(lines, "Jansen, Hans")).value(0), "* 1");
    EXPECT_EQ(CsvCells(RowOf(lines, "Hendriks, Gijs")).value(0), "* 2");
    EXPECT_EQ(CsvCells(RowOf(lines, "Oude, Zo")).value(0), "* 3");
    // the other classes keep their three
    EXPECT_EQ(CsvCells(RowOf(lines, "Fransen, Els")).value(0), "4");
}

// A championship of one common class ("KvX") exports as the list prints it;
// a class that is truly not in the match is told by the class lookup.
TEST_F(SaveTotalResultsTest, AOneClassChampionshipIsExportedInEveryType)
{
    match->KvX().SetEenKlasse(true);
    ASSERT_NO_FATAL_FAILURE(PutTeamsInTheCommonKvXClass());
    TVolgordeList& order = engine.Uitslagen().Volgorde();
    order.AddKlasse(order.IndexOfDiscipline("LG"), TKvXOptions::EenKlasseCode());
    engine.SetNewPageByDisciplineVorm(true);
    const QString heading = QStringLiteral("Luchtgeweer    Gemeenschappelijke klasse");
    for (auto [type, file] : {std::pair{TResultsFileType::Text, "KVX.txt"}, {TResultsFileType::Csv, "KVX.csv"},
                              {TResultsFileType::Html, "LG_KVX_KvX.html"}}) {
        SCOPED_TRACE(file);
        Export(type);
        QStringDecoder decode("Windows-1252");
        const QString text = decode(Bytes(file));
        EXPECT_TRUE(text.contains(heading)) << text.toStdString();
        EXPECT_TRUE(text.contains("Bakker, Anna"));
        EXPECT_TRUE(text.contains("Gerritsen, Frank"));
        EXPECT_FALSE(text.contains("Jansen, Hans")) << "not in the championship";
    }
    EXPECT_TRUE(Lines("Items.js").contains("AddItem('LG_KVX_KvX','Gemeenschappelijke klasse','LG_KVX_KvX.html',false,"
                                           "false,'LG_KVX')"));
    Export(TResultsFileType::Excel);
    EXPECT_TRUE(WorkbookTexts(QDir(out).filePath("Uitslagen.xlsx")).contains("s:" + heading));

    // without the option "KvX" is no class of LG
    match->KvX().SetEenKlasse(false);
    QDir(out).removeRecursively();
    TSteps steps;
    engine.SetFileType(TResultsFileType::Text);
    const TFormatResult result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren uitslagen mislukt !"));
    EXPECT_EQ(result.Message, "Exporteren uitslagen mislukt !\nKlasse 'KvX' niet gevonden!");
    EXPECT_TRUE(Files().isEmpty());
}

// A prize-winning team's member rows and a finalist's final row take the
// winner classes of the row above them; the others the plain classes.
TEST_F(SaveTotalResultsTest, HtmlRowsUnderAPrizeHolderTakeTheWinnerClasses)
{
    TKlassenItem* a = match->Klassen().DisciplineByCode("LG")->KlasseByCode("A");
    a->SetPrijsKorps(1);
    a->SetPrijsPers(3);
    match->DB().SetIncludingFinal(true);
    ShootFinals();
    TSaveResultsOptions o;
    o.LoadFromIni();
    o.Item(sePosition).SetEnabled(true);
    o.SaveToIni();
    Export(TResultsFileType::Html);

    const QStringList korps = Lines("LG_KORPS_A.html");
    // team 1 of De Roos wins (Bakker a member), team 1 of Willem Tell does not (Evers)
    const QString winner = RowOf(korps, "Bakker, Anna");
    EXPECT_TRUE(winner.contains("<td width=\"20\" class=\"pr\"></td>")) << winner.toStdString();
    EXPECT_TRUE(winner.contains("class=\"tnamesr\">&nbsp;&nbsp;Bakker, Anna</td>")) << winner.toStdString();
    EXPECT_TRUE(winner.contains("class=\"ttotalsr\">600</td>")) << winner.toStdString();
    const QString plain = RowOf(korps, "Evers, Dirk");
    EXPECT_TRUE(plain.contains("class=\"pn\"")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("class=\"tnames\">&nbsp;&nbsp;Evers, Dirk</td>")) << plain.toStdString();

    // Dekker's final (a prize holder) in the winner classes
    const QStringList pers = Lines("LG_PERS_A.html");
    const qsizetype dekker = pers.indexOf(RowOf(pers, "Dekker, Cor"));
    ASSERT_GE(dekker, 0);
    const QString finalRow = pers.value(dekker + 1);
    ASSERT_TRUE(finalRow.contains("colspan")) << finalRow.toStdString();
    EXPECT_TRUE(finalRow.contains("class=\"fs1r\">")) << finalRow.toStdString();
    EXPECT_TRUE(finalRow.contains("class=\"ftotr\">")) << finalRow.toStdString();
    EXPECT_FALSE(finalRow.contains("class=\"fs1\">")) << finalRow.toStdString();
}

// A value holding the separator, quotes or an ampersand stays in its own
// cell of the results CSV, as in the federation file.
TEST_F(SaveTotalResultsTest, CsvCellsHoldingTheSeparatorOrQuotesStayWhole)
{
    AddClub(QStringLiteral("78"), QStringLiteral("A&B \"quoted\"; x"), QStringLiteral("Ede"));
    Shoot({"11", "Piet", "Puntkomma", "78", "LG", "B", {90, 90, 90, 90, 90, 90}, false});
    match->Klassen().DisciplineByCode("LG")->SetNaam(QStringLiteral("Lucht; geweer"));
    engine.SetNewPageByDisciplineVorm(false);
    Export(TResultsFileType::Csv);
    const QStringList lines = Lines("Totaal.csv");
    const QStringList cells = CsvCells(RowOf(lines, "Puntkomma"));
    EXPECT_EQ(cells.mid(0, 4), QStringList({"4", "Puntkomma, Piet", "11", "78 A&B \"quoted\"; x - Ede"}));
    EXPECT_EQ(cells.size(), 12); // 11 cells and the empty one after the last separator
    EXPECT_TRUE(lines.contains(";\"Lucht; geweer    Senioren B\""));
}

// Discipline and class codes from a match file, however made, name files
// inside the export folder only: nothing is written, replaced or removed
// beside it.
TEST_F(SaveTotalResultsTest, CodesThatWouldLeaveTheFolderNameFilesInsideIt)
{
    TKlassenList* lg = match->Klassen().DisciplineByCode("LG");
    lg->SetCode(QStringLiteral("../X"));
    lg->KlasseByCode("B")->SetCode(QStringLiteral("..\\k"));
    TKlassenList* kg = match->Klassen().DisciplineByCode("KG");
    kg->SetCode(QStringLiteral("/X"));
    kg->KlasseByCode("A")->SetCode(QStringLiteral("A\nB"));
    dmBasis->ExecSQL("UPDATE TotPers SET Klasse = '..\\k' WHERE Klasse = 'B' AND Discipline = 'LG'");
    dmBasis->ExecSQL("UPDATE TotPers SET Klasse = 'A' || char(10) || 'B' WHERE Discipline = 'KG'");
    dmBasis->ExecSQL("UPDATE TotPers SET Discipline = '../X' WHERE Discipline = 'LG'");
    dmBasis->ExecSQL("UPDATE TotPers SET Discipline = '/X' WHERE Discipline = 'KG'");
    TVolgordeList& order = engine.Uitslagen().Volgorde();
    order.Clear();
    order.AddVorm(DisciplineVormToString(dvPersoonlijk));
    const int d = order.AddDiscipline(QStringLiteral("../X"));
    order.AddKlasse(d, QStringLiteral("A"));
    order.AddKlasse(d, QStringLiteral("..\\k"));
    order.AddKlasse(order.AddDiscipline(QStringLiteral("/X")), QStringLiteral("A\nB"));

    // the export folder inside a folder of the user's, with a file of his
    // beside it that "../X" would have written over
    const QString parent = dir.File(QStringLiteral("Export"));
    out = parent + QStringLiteral("/Text");
    QDir().mkpath(out);
    const QString mine = parent + QStringLiteral("/X_PERS_A.txt");
    {
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    engine.SetOutPutDir(out);
    engine.SetNewPageByDisciplineVorm(true);
    engine.SetNewPageByDiscipline(true);
    engine.SetNewPageByKlasse(true);
    Export(TResultsFileType::Text);
    EXPECT_EQ(Files(), QStringList({"_X_PERS_A_B.txt", "___X_PERS_A.txt", "___X_PERS____k.txt"}));
    EXPECT_TRUE(Lines("___X_PERS_A.txt").join('\n').contains("Bakker, Anna"));
    EXPECT_TRUE(Lines("___X_PERS____k.txt").join('\n').contains("Jansen, Hans"));
    EXPECT_TRUE(Lines("_X_PERS_A_B.txt").join('\n').contains("Kok, Ids"));

    out = parent + QStringLiteral("/Html");
    engine.SetOutPutDir(out);
    Export(TResultsFileType::Html);
    for (const char* page : {"___X.html", "___X_PERS.html", "___X_PERS_A.html", "___X_PERS____k.html", "_X.html",
                             "_X_PERS.html", "_X_PERS_A_B.html"})
        EXPECT_TRUE(Files().contains(page)) << page;
    EXPECT_TRUE(Lines("Items.js").contains(
        "AddItem('___X_PERS____k','Senioren B','___X_PERS____k.html',false,false,'___X_PERS')"))
        << Lines("Items.js").join('\n').toStdString();

    // beside the export folders only the user's file, as it was
    EXPECT_EQ(QDir(parent).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Html", "Text", "X_PERS_A.txt"}));
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
    EXPECT_FALSE(QFile::exists(QStringLiteral("/X.html")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/X_PERS_A\nB.txt")));
}

// A discipline name with line breaks and control characters keeps every
// index line of Items.js on its own line.
TEST_F(SaveTotalResultsTest, AnIndexLineStaysOnItsLine)
{
    match->Klassen().DisciplineByCode("LG")->SetNaam(QStringLiteral("Lucht\r\ngeweer\tx\x01"));
    Export(TResultsFileType::Html);
    const QStringList index = Lines("Items.js");
    for (const QString& line : index)
        EXPECT_TRUE(line.startsWith("AddItem('") && line.endsWith("')")) << line.toStdString();
    EXPECT_EQ(index.value(0), "AddItem('LG','Lucht\\r\\ngeweer\\u0009x\\u0001','LG.html',true,false,'')");
}

// Only the personal lists of LG: a run that writes nothing but its files
// (the interval prize's totals are stored in the match first).
void PersonalOrderOnly(TVolgordeList& order)
{
    order.Clear();
    order.AddVorm(DisciplineVormToString(dvPersoonlijk));
    const int lg = order.AddDiscipline(QStringLiteral("LG"));
    order.AddKlasse(lg, QStringLiteral("A"));
    order.AddKlasse(lg, QStringLiteral("B"));
}

// The workbook is put in place whole or not at all: a failure while it is
// written, or a read-only workbook, leaves the old one as it was, and the
// message names the file and the reason in Dutch.
TEST_F(SaveTotalResultsTest, AWorkbookThatFailsLeavesTheOldOneWhole)
{
    QDir().mkpath(out);
    const QString book = QDir(out).filePath("Uitslagen.xlsx");
    const QByteArray old(4000, 'o');
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    PersonalOrderOnly(engine.Uitslagen().Volgorde());
    engine.SetFileType(TResultsFileType::Excel);
    TSteps steps;
    TFormatResult result;
    {
        TFileSizeLimit limit(2048); // the disk fills while the workbook is written
        ASSERT_TRUE(limit.Set());
        result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren Excel bestand mislukt !"));
    }
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    EXPECT_TRUE(result.Message.startsWith(
        QStringLiteral("Exporteren Excel bestand mislukt !\nHet bestand '%1' kan niet worden").arg(book)))
        << result.Message.toStdString();
    EXPECT_TRUE(result.Message.contains("het bestand wordt te groot")) << result.Message.toStdString();
    EXPECT_EQ(Bytes("Uitslagen.xlsx"), old);
    EXPECT_EQ(Files(), QStringList{"Uitslagen.xlsx"});

    ASSERT_TRUE(QFile::setPermissions(book, QFile::ReadOwner));
    result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren Excel bestand mislukt !"));
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(result.Message, QStringLiteral("Exporteren Excel bestand mislukt !\nHet bestand '%1' kan niet worden "
                                             "opgeslagen: het bestand is alleen-lezen.")
                                  .arg(book));
    EXPECT_EQ(Bytes("Uitslagen.xlsx"), old);

    // and a good run replaces it
    result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren Excel bestand mislukt !"));
    EXPECT_TRUE(result.Done()) << result.Message.toStdString();
    EXPECT_TRUE(ZipPart(book, "xl/workbook.xml").contains("<sheet name=\"PERS\""));
    EXPECT_EQ(Files(), QStringList{"Uitslagen.xlsx"});
}

// A page that cannot be written (here: the disk allows no more) names the
// page and the reason in Dutch.
TEST_F(SaveTotalResultsTest, AFailedPageNamesItsFileAndTheReason)
{
    PersonalOrderOnly(engine.Uitslagen().Volgorde());
    engine.SetFileType(TResultsFileType::Html);
    TSteps steps;
    TFormatResult result;
    {
        TFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Set());
        result = RunFileFormat(engine, out, steps, QStringLiteral("Exporteren uitslagen mislukt !"));
    }
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    static const QRegularExpression told(
        QStringLiteral("^Exporteren uitslagen mislukt !\nHet bestand '%1/[^']+\\.html' kan niet worden opgeslagen: "
                       "het bestand wordt te groot\\.$")
            .arg(QRegularExpression::escape(out)));
    EXPECT_TRUE(told.match(result.Message).hasMatch()) << result.Message.toStdString();
}

// The files of a run, for the word when it is done.
TEST_F(SaveTotalResultsTest, TheRunKnowsTheFilesItWrote)
{
    engine.SetNewPageByDisciplineVorm(true);
    Export(TResultsFileType::Csv);
    QStringList written = engine.WrittenFiles();
    written.sort();
    QStringList expected;
    for (const char* name : {"IP.csv", "KORPS.csv", "KVX.csv", "PERS.csv", "VB.csv"})
        expected << QDir(out).filePath(name);
    EXPECT_EQ(written, expected);

    QDir(out).removeRecursively();
    Export(TResultsFileType::Html);
    written = engine.WrittenFiles();
    // every page kept, the index, the style sheet and the shipped files; no page removed
    QStringList files;
    for (const QString& f : Files())
        files << QDir(out).filePath(f);
    written.sort();
    EXPECT_EQ(written, files);

    Export(TResultsFileType::Excel);
    EXPECT_EQ(engine.WrittenFiles(), QStringList{QDir(out).filePath("Uitslagen.xlsx")});
}

} // namespace
