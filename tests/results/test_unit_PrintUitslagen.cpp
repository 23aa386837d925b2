// The results list of a finished match printed on the recording canvas and
// into a PDF: the rows in ranking order with their places, prize holders in
// their font, ties with their series, every kind's heading, the interval
// prize, the final, the three page-break options, the layout file, and a
// print that stops on an error.
#include "tests/results/PrintResultsMatch.h"

#include "core/scoring/unit_ZQTotalen.h"
#include "platform/settings/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>

namespace print_results_test {
namespace {

const QString kLgA = QStringLiteral("Luchtgeweer    Senioren A");
const QString kLgB = QStringLiteral("Luchtgeweer    Senioren B");
const QString kKgA = QStringLiteral("Kleinkalibergeweer    Senioren A");

// The y of a text on a page (-1 when it is not there).
int TopOf(const TCanvasPage& page, const QString& text)
{
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Text && item.text.trimmed() == text)
            return item.rect.top();
    return -1;
}

// The lines of a PDF's text that hold one of the texts, as pdftohtml gives
// them, with "<i><b>" in front of a line drawn bold and italic.
QStringList PdfStyledLines(const QString& file)
{
    const QString xml = RunTool(QStringLiteral("pdftohtml"),
                                {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"),
                                 QStringLiteral("-stdout"), file});
    QStringList lines;
    static const QRegularExpression text(QStringLiteral("<text [^>]*>(.*)</text>"));
    for (auto m = text.globalMatch(xml); m.hasNext();)
        lines << m.next().captured(1);
    return lines;
}

TEST_F(PrintResultsTest, RowsInRankingOrderWithPlacesAndPrizeHoldersInTheirFont)
{
    print.Print();
    ASSERT_EQ(recording.PageCount(), 5); // a page per kind
    const TCanvasPage& page = recording.pages[0];
    EXPECT_EQ(page.Texts().mid(0, 3),
              (QStringList{"Clubkampioenschap 2024", "05-03-2024  12:00", "Persoonlijk"}));

    // the rows of LG/A in ranking order, equal totals by their series
    const QStringList names = {"Bakker, Anna", "Claassen, Bert", "Dekker, Cor", "Fransen, Els",
                               "Evers, Dirk",  "Gerritsen, Frank"};
    const QStringList places = {"* 1", "* 2", "* 3", "4", "5", "6"};
    int previous = TopOf(page, kLgA);
    for (int r = 0; r < names.size(); ++r) {
        SCOPED_TRACE(names[r].toStdString());
        const int top = TopOf(page, names[r]);
        EXPECT_GT(top, previous);
        previous = top;
        EXPECT_EQ(LineOf(page, names[r]).value(0), places[r]);
        // the three prize holders of the class in the winner font, the others not
        const TCanvasItem* name = page.FindText(names[r]);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->font.bold() && name->font.italic(), r < 3);
    }
    EXPECT_LT(TopOf(page, "Gerritsen, Frank"), TopOf(page, kLgB));
    EXPECT_LT(TopOf(page, kLgB), TopOf(page, "Jansen, Hans"));
    EXPECT_LT(TopOf(page, "Jansen, Hans"), TopOf(page, "Hendriks, Gijs"));
    EXPECT_LT(TopOf(page, "Hendriks, Gijs"), TopOf(page, kKgA));
    EXPECT_LT(TopOf(page, kKgA), TopOf(page, "Kok, Ids"));
    EXPECT_EQ(LineOf(page, "Kok, Ids").value(0), "* 1"); // every block counts from 1

    // a whole row: place, name, licence, club, the six series, the total
    EXPECT_EQ(LineOf(page, "Claassen, Bert"),
              (QStringList{"* 2", "Claassen, Bert", "2", "12 De Roos - Ede", "97", "98", "99", "100", "98", "99",
                           "591"}));
    // the series and the licence in their own smaller size, the rest in the row's
    EXPECT_EQ(page.FindText("591")->font.pixelSize(), 42);   // 10 points at 300 dpi
    EXPECT_EQ(page.FindText("       2")->font.pixelSize(), 33); // 8 points
}

// A prize limit of 0 is no limit: every ranked row of the class is a prize
// holder, marked and in the winner font.
TEST_F(PrintResultsTest, APrizeLimitOfNoneMakesEveryRowAPrizeHolder)
{
    match->Klassen().DisciplineByCode("LG")->KlasseByCode("B")->SetPrijsPers(0);
    print.Print();
    const TCanvasPage& page = recording.pages[0];
    for (auto [name, place] : {std::pair{"Jansen, Hans", "* 1"}, {"Hendriks, Gijs", "* 2"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LineOf(page, name).value(0), place);
        const TCanvasItem* item = page.FindText(name);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->font.bold() && item->font.italic());
    }
    EXPECT_EQ(LineOf(page, "Fransen, Els").value(0), "4"); // LG/A keeps its three
}

TEST_F(PrintResultsTest, ColumnsInTheirOwnSmallerSizeAreRaisedByAThirdOfTheDifference)
{
    print.Print();
    const TCanvasPage& page = recording.pages[0];
    const TCanvasItem* name = page.FindText("Claassen, Bert");
    const TCanvasItem* total = page.FindText("591");
    ASSERT_TRUE(name && total);
    // the row's own columns stand on the same line
    EXPECT_EQ(total->rect.bottom(), name->rect.bottom());
    // the licence and the series (8 points, 33 pixels against the row's 42)
    // stand a third of the difference higher, all on one raised line
    const QStringList line = LineOf(page, "Claassen, Bert");
    const int raised = name->rect.bottom() - (42 - 33) / 3;
    int smaller = 0;
    for (const TCanvasItem& item : page.items) {
        if (item.kind != TCanvasItem::Kind::Text || item.font.pixelSize() != 33 || item.rect.top() > name->rect.bottom() ||
            item.rect.bottom() < name->rect.top())
            continue;
        ++smaller;
        EXPECT_EQ(item.rect.bottom(), raised) << item.text.toStdString();
        // so its base line is not below the row's
        EXPECT_LE(item.rect.top() + QFontMetrics(item.font).ascent(),
                  name->rect.top() + QFontMetrics(name->font).ascent())
            << item.text.toStdString();
    }
    EXPECT_EQ(smaller, 7) << line.join('|').toStdString(); // the licence and six series
}

TEST_F(PrintResultsTest, TiedRowsShowTheirSeriesDownToTheDecidingOne)
{
    WriteLayout("[Page]\r\nPrintSeriesFull=0\r\nPrintSeriesAlways=0\r\n");
    print.Print();
    const TCanvasPage& page = recording.pages[0];
    struct Case {
        const char* name;
        QStringList line;
    } cases[] = {
        {"Bakker, Anna", {"* 1", "Bakker, Anna", "1", "12 De Roos - Ede", "600"}}, // not tied: no series
        // equal totals: from the last series back to the one that decides
        {"Claassen, Bert", {"* 2", "Claassen, Bert", "2", "12 De Roos - Ede", "98", "99", "591"}},
        // the last of a tie group shows the range of the row before it
        {"Dekker, Cor", {"* 3", "Dekker, Cor", "3", "12 De Roos - Ede", "97", "99", "591"}},
        {"Fransen, Els", {"4", "Fransen, Els", "5", "34 Willem Tell - Zwolle", "96", "95", "95", "95", "95", "570"}},
        {"Evers, Dirk", {"5", "Evers, Dirk", "4", "34 Willem Tell - Zwolle", "94", "95", "95", "95", "95", "570"}},
        {"Gerritsen, Frank", {"6", "Gerritsen, Frank", "6", "34 Willem Tell - Zwolle", "540"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineOf(page, c.name), c.line) << c.name;
}

TEST_F(PrintResultsTest, EveryKindWithItsHeadingRowsAndWinners)
{
    print.Print();
    ASSERT_EQ(recording.PageCount(), 5);
    EXPECT_EQ(Headings(recording.pages[0]), (QStringList{"Persoonlijk", kLgA, kLgB, kKgA}));
    EXPECT_EQ(Headings(recording.pages[1]), (QStringList{"Korps", kLgA}));
    EXPECT_EQ(Headings(recording.pages[2]), (QStringList{"competitieavonden", kLgA}));
    EXPECT_EQ(Headings(recording.pages[3]), (QStringList{"Kampioenschap van Ede", kLgA}));
    EXPECT_EQ(Headings(recording.pages[4]), (QStringList{"Intervalprijs om de 2", kLgA, kLgB, kKgA}));

    // teams: the club with its team number, the series, the total, and the
    // three members with their totals on the lines below
    const TCanvasPage& teams = recording.pages[1];
    EXPECT_EQ(teams.Texts().mid(3, 3), (QStringList{"Nr.", "Vereniging", "Totaal"}));
    EXPECT_EQ(LineOf(teams, "12 De Roos - Ede (1)"),
              (QStringList{"* 1", "12 De Roos - Ede (1)", "296", "297", "298", "298", "295", "298", "1782"}));
    EXPECT_EQ(LineOf(teams, "34 Willem Tell - Zwolle (1)").value(0), "* 2");
    EXPECT_EQ(LineOf(teams, "Gerritsen, Frank"), (QStringList{"Gerritsen, Frank", "540"}));
    EXPECT_GT(TopOf(teams, "Gerritsen, Frank"), TopOf(teams, "Fransen, Els"));

    // the championship: its second sum stands in the first series column
    EXPECT_EQ(LineOf(recording.pages[3], "Gerritsen, Frank"),
              (QStringList{"6", "Gerritsen, Frank", "6", "34 Willem Tell - Zwolle", "135", "135"}));

    // the interval prize: every second place from place 2 wins, in the winner font
    const TCanvasPage& interval = recording.pages[4];
    const struct {
        const char* name;
        const char* place;
        bool wins;
    } rows[] = {{"Bakker, Anna", "1", false},  {"Claassen, Bert", "* 2", true}, {"Dekker, Cor", "3", false},
                {"Fransen, Els", "* 4", true}, {"Evers, Dirk", "5", false},     {"Gerritsen, Frank", "* 6", true}};
    for (const auto& r : rows) {
        EXPECT_EQ(LineOf(interval, r.name).value(0), r.place) << r.name;
        EXPECT_EQ(interval.FindText(r.name)->font.italic(), r.wins) << r.name;
    }
}

TEST_F(PrintResultsTest, TheIntervalPrizeOffIsLeftOutOfThePrintOnly)
{
    match->Invoer().SetOverRuleIntervalPrijsOff(true);
    print.Print();
    EXPECT_EQ(recording.PageCount(), 4);
    EXPECT_EQ(FindText(recording, "Intervalprijs om de 2"), nullptr);
    // the order the user made keeps it for a later save or print
    EXPECT_EQ(print.Uitslagen().Volgorde().VormCount(), 5);
    EXPECT_EQ(print.Uitslagen().Volgorde().GetVorm(4), DisciplineVormToString(dvIntervalPrijs));

    // an interval of 0 never divides: only an always-marked first place wins
    match->Invoer().SetOverRuleIntervalPrijsOff(false);
    match->IntervalPrijs().SetIntervalNumber(0);
    match->IntervalPrijs().SetMarkAlwaysNrOne(true);
    print.Print();
    const TCanvasPage& interval = recording.pages.back();
    EXPECT_EQ(Headings(interval).value(0), "Intervalprijs om de 2");
    EXPECT_EQ(LineOf(interval, "Bakker, Anna").value(0), "* 1");
    EXPECT_EQ(LineOf(interval, "Claassen, Bert").value(0), "2");
}

TEST_F(PrintResultsTest, TheFinalsLineUnderEachFinalist)
{
    match->DB().SetIncludingFinal(true);
    ShootFinals();
    print.Print();
    const TCanvasPage& page = recording.pages[0];
    // the finalists first; their totals stand on the final's line
    EXPECT_EQ(LineOf(page, "Dekker, Cor"), (QStringList{"* 1", "Dekker, Cor", "3", "12 De Roos - Ede", "99", "99",
                                                        "99", "98", "97", "99"}));
    // ten shots, the final's sum, the total before and with the final
    QStringList finalLine;
    for (int n = 0; n < 10; ++n)
        finalLine << "10,5";
    finalLine << "105,0" << "591" << "696,0";
    EXPECT_EQ(LineOf(page, "696,0"), finalLine);
    EXPECT_LT(TopOf(page, "Dekker, Cor"), TopOf(page, "696,0"));
    EXPECT_LT(TopOf(page, "696,0"), TopOf(page, "Claassen, Bert"));
    EXPECT_EQ(LineOf(page, "692,0").mid(10), (QStringList{"101,0", "591", "692,0"}));
    EXPECT_EQ(LineOf(page, "Claassen, Bert").value(0), "* 2");
    EXPECT_EQ(LineOf(page, "Bakker, Anna").value(0), "* 3");
    EXPECT_EQ(LineOf(page, "Bakker, Anna").last(), "600"); // no final: the total on its own row
}

TEST_F(PrintResultsTest, UnderTheFederationsRankingEqualResultsFromPlaceNineShowNoNumber)
{
    match->DB().SetISSFSort(true);
    // KG/A beside Kok (564): places 7 and 8 equal in total, places 9 to 11 equal
    for (const Entry& e : IssfField())
        Shoot(e);
    TVolgordeList& order = print.Uitslagen().Volgorde();
    order.Clear();
    order.AddVorm(DisciplineVormToString(dvPersoonlijk));
    order.AddKlasse(order.AddDiscipline("KG"), "A");
    print.Print();
    const TCanvasPage& page = recording.pages[0];
    const struct {
        const char* name;
        const char* place; // empty: no number
    } rows[] = {{"Aarts, Jan", "* 1"}, {"Boer, Jan", "* 2"}, {"Claes, Jan", "* 3"}, {"Dam, Jan", "4"},
                {"Eck, Jan", "5"},     {"Kok, Ids", "6"},    {"Groen, Jan", "7"},   {"Haan, Jan", "8"},
                // from place 9 equal totals by name, numbered once
                {"Mulder, Jan", "9"},  {"Nijhof, Jan", ""},  {"Oosting, Jan", ""}};
    int previous = -1;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QStringList line = LineOf(page, r.name);
        EXPECT_EQ(line.value(0), *r.place ? QString::fromLatin1(r.place) : QString::fromLatin1(r.name));
        EXPECT_GT(TopOf(page, r.name), previous);
        previous = TopOf(page, r.name);
    }
}

TEST_F(PrintResultsTest, TheThreePageBreakOptions)
{
    TVolgordeList& order = print.Uitslagen().Volgorde();
    order.DeleteVorm(4);
    order.DeleteVorm(2);
    order.DeleteVorm(1); // Persoonlijk and the championship (LG/A only)
    const QString kvx = QStringLiteral("Kampioenschap van Ede");
    struct Case {
        const char* name;
        bool byKind, byDiscipline, byClass;
        std::vector<QStringList> pages;
    } cases[] = {
        {"kind", true, false, false, {{"Persoonlijk", kLgA, kLgB, kKgA}, {kvx, kLgA}}},
        {"discipline", false, true, false, {{"Persoonlijk", kLgA, kLgB}, {"Persoonlijk", kKgA}, {kvx, kLgA}}},
        // a new discipline starts at its first class: no new class there
        {"class", false, false, true, {{"Persoonlijk", kLgA}, {"Persoonlijk", kLgB, kKgA, kvx, kLgA}}},
        {"none", false, false, false, {{"Persoonlijk", kLgA, kLgB, kKgA, kvx, kLgA}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        print.SetNewPageByDisciplineVorm(c.byKind);
        print.SetNewPageByDiscipline(c.byDiscipline);
        print.SetNewPageByKlasse(c.byClass);
        print.Print();
        ASSERT_EQ(recording.PageCount(), int(c.pages.size()));
        for (size_t p = 0; p < c.pages.size(); ++p)
            EXPECT_EQ(Headings(recording.pages[p]), c.pages[p]) << "page " << p + 1;

        // the same pages in the PDF
        const QStringList pdf = PdfPages(PrintPdf(QStringLiteral("breaks-%1.pdf").arg(c.name)));
        ASSERT_EQ(pdf.size(), int(c.pages.size()));
        for (size_t p = 0; p < c.pages.size(); ++p) {
            int from = 0;
            for (const QString& heading : c.pages[p]) {
                // pdftotext joins the two blanks of a heading's gap as it likes
                const QString first = heading.section(QLatin1Char(' '), 0, 0);
                const int at = pdf[int(p)].indexOf(first, from);
                EXPECT_GE(at, 0) << heading.toStdString() << " on page " << p + 1;
                from = at < 0 ? from : at + 1;
            }
        }
    }
}

TEST_F(PrintResultsTest, ANewKindInTheSameDisciplineGetsItsHeadingAndTitles)
{
    TVolgordeList& order = print.Uitslagen().Volgorde();
    order.Clear();
    order.AddVorm(DisciplineVormToString(dvPersoonlijk));
    order.AddVorm(DisciplineVormToString(dvKorps));
    order.AddKlasse(order.AddDiscipline("LG"), "A");
    print.SetNewPageByDisciplineVorm(false);
    print.SetNewPageByDiscipline(true);
    print.Print();
    ASSERT_EQ(recording.PageCount(), 1);
    const TCanvasPage& page = recording.pages[0];
    EXPECT_EQ(Headings(page), (QStringList{"Persoonlijk", kLgA, "Korps", kLgA}));
    // the team rows stand under the team heading and its titles
    EXPECT_LT(TopOf(page, "Gerritsen, Frank"), TopOf(page, "Korps"));
    EXPECT_LT(TopOf(page, "Korps"), TopOf(page, "12 De Roos - Ede (1)"));
    const QStringList texts = page.Texts();
    const int korps = int(texts.indexOf("Korps"));
    EXPECT_EQ(texts.mid(korps + 1, 3), (QStringList{"Nr.", "Vereniging", "Totaal"}));
}

TEST_F(PrintResultsTest, AFirstKindWithoutRowsLeavesNoPageWithAHeadingAlone)
{
    TVolgordeList& order = print.Uitslagen().Volgorde();
    order.Clear();
    order.AddVorm(DisciplineVormToString(dvKorps)); // no teams in LG/B
    order.AddVorm(DisciplineVormToString(dvPersoonlijk));
    order.AddKlasse(order.AddDiscipline("LG"), "B");
    print.Print();
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_EQ(Headings(recording.pages[0]), (QStringList{"Persoonlijk", kLgB}));
    EXPECT_EQ(LineOf(recording.pages[0], "Jansen, Hans").value(0), "* 1");

    // an order whose blocks have no rows: a page with only the page header
    order.DeleteVorm(1);
    print.Print();
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_EQ(recording.pages[0].Texts(), (QStringList{"Clubkampioenschap 2024", "05-03-2024  12:00"}));
}

TEST_F(PrintResultsTest, LongListsBreakWithTheirHeadingsRepeatedAndNoHeadingAlone)
{
    // a line height of three text heights: the rows of LG/A no longer fit a page
    WriteLayout("[Page]\r\nResultsTextHeight=30\r\n");
    print.SetNewPageByDisciplineVorm(false);
    print.Print();
    ASSERT_GE(recording.PageCount(), 3);
    const int bottom = recording.pages[0].size.height() - 40 - 40; // margin and footer band
    for (int p = 0; p < recording.PageCount(); ++p) {
        const TCanvasPage& page = recording.pages[size_t(p)];
        SCOPED_TRACE(p + 1);
        // every page repeats the title and the kind's heading with its titles
        EXPECT_EQ(page.Texts().value(0), "Clubkampioenschap 2024");
        ASSERT_FALSE(Headings(page).isEmpty());
        // the last heading of a page is followed by at least one row
        const QStringList texts = page.Texts();
        const QStringList after = texts.mid(texts.lastIndexOf(Headings(page).last()) + 1);
        EXPECT_TRUE(after.indexOf(QRegularExpression(".*(, |\\().*")) >= 0) << after.join('|').toStdString();
        for (const TCanvasItem& item : page.items)
            EXPECT_LE(item.rect.top(), bottom) << item.text.toStdString();
    }
    // the places run on over a page break
    int page = 0;
    ASSERT_NE(FindText(recording, "Gerritsen, Frank", &page), nullptr);
    EXPECT_EQ(LineOf(recording.pages[size_t(page - 1)], "Gerritsen, Frank").value(0), "6");
}

TEST_F(PrintResultsTest, AZeroWidthColumnNeitherHangsNorLosesTheOthers)
{
    // the club column without width, the total reversed, the team members'
    // totals as the built-in layout has them (400 to 400)
    WriteLayout("[VerName]\r\nLeft=310\r\nRight=310\r\n[Total]\r\nLeft=998\r\nRight=940\r\n"
                "[TeamTotals]\r\nLeft=400\r\nRight=400\r\n");
    print.Print();
    ASSERT_EQ(recording.PageCount(), 5);
    const TCanvasPage& page = recording.pages[0];
    // drawn at the smallest size there is, the other columns as they were
    EXPECT_EQ(page.FindText("12 De Roos - Ede")->font.pixelSize(), 1);
    EXPECT_EQ(page.FindText("600")->font.pixelSize(), 1);
    EXPECT_EQ(page.FindText("Bakker, Anna")->font.pixelSize(), 42);
    EXPECT_EQ(LineOf(page, "Claassen, Bert"),
              (QStringList{"* 2", "Claassen, Bert", "2", "12 De Roos - Ede", "97", "98", "99", "100", "98", "99",
                           "591"}));
    EXPECT_EQ(recording.pages[1].FindText("591")->font.pixelSize(), 1);
    // the layout keeps what the user wrote, and every other column
    TIniFile ini(LayoutFile());
    EXPECT_EQ(ini.ReadSectionValues("VerName"),
              (QStringList{"Left=310", "Right=310", "Enabled=1", "Align=Left", "Title=Vereniging", "FontSize=0"}));
    EXPECT_EQ(ini.ReadSections().size(), 1 + rcColumnCount + 6);

    // the PDF holds every row and column text
    const QString text = PdfText(PrintPdf("narrow.pdf"));
    for (const char* t : {"Bakker, Anna", "Gerritsen, Frank", "Licentie", "Totaal", "591"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t;
}

TEST_F(PrintResultsTest, ThePdfHoldsTheRowsInOrderAndThePrizeHoldersInTheirFont)
{
    const QString file = PrintPdf("uitslagen.pdf");
    EXPECT_EQ(PdfPageCount(file), 5);
    const QStringList pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 5);
    const QString& first = pages[0];
    int from = first.indexOf("Persoonlijk");
    ASSERT_GE(from, 0);
    for (const char* row : {"\\* 1 +Bakker, Anna", "\\* 2 +Claassen, Bert", "\\* 3 +Dekker, Cor",
                            "4 +Fransen, Els", "5 +Evers, Dirk", "6 +Gerritsen, Frank", "Senioren B",
                            "\\* 1 +Jansen, Hans", "\\* 2 +Hendriks, Gijs", "Kleinkalibergeweer",
                            "\\* 1 +Kok, Ids"}) {
        const int at = int(first.indexOf(QRegularExpression(QString::fromLatin1(row)), from));
        EXPECT_GT(at, from) << row;
        from = std::max(from, at);
    }
    // both 591s and both 570s, each tie on its own line
    EXPECT_EQ(first.count(QRegularExpression("591\\s*\\n")), 2);
    EXPECT_EQ(first.count(QRegularExpression("570\\s*\\n")), 2);
    EXPECT_TRUE(pages[4].contains(QRegularExpression("\\* 2 +Claassen, Bert")));

    QString bakker, fransen;
    for (const QString& line : PdfStyledLines(file)) {
        if (line.contains("Bakker, Anna") && bakker.isEmpty())
            bakker = line;
        if (line.contains("Fransen, Els") && fransen.isEmpty())
            fransen = line;
    }
    EXPECT_TRUE(bakker.startsWith("<i><b>")) << bakker.toStdString();
    EXPECT_FALSE(fransen.contains("<b>")) << fransen.toStdString();
}

TEST_F(PrintResultsTest, AnUnknownDisciplineStopsThePrintWithTheDocumentEndedAndTheLayoutKept)
{
    // class B of LG is gone from the match, its rows are still there
    TKlassenList* lg = match->Klassen().DisciplineByCode("LG");
    lg->Delete(lg->IndexOfKlasse("B"));
    print.SetNewPageByDisciplineVorm(false);
    ASSERT_FALSE(QFile::exists(LayoutFile()));
    EXPECT_THROW(print.Print(), EKlassenError);
    EXPECT_FALSE(printer.Printing());
    EXPECT_GE(recording.PageCount(), 1);
    EXPECT_NE(recording.pages[0].FindText("Bakker, Anna"), nullptr); // what was printed stays
    EXPECT_TRUE(QFile::exists(LayoutFile()));
}

// ---------------------------------------------------------------- the layout file

TEST_F(PrintResultsTest, AMissingLayoutFileIsWrittenWithEveryKeyInItsOrder)
{
    print.Uitslagen().Volgorde().Clear();
    print.Print(); // nothing to print: no document, no file
    EXPECT_EQ(recording.PageCount(), 0);
    EXPECT_FALSE(QFile::exists(LayoutFile()));

    print.Uitslagen().Volgorde().AddVorm("Persoonlijk");
    print.Print();
    TIniFile ini(LayoutFile());
    QStringList sections{"Page", "Position", "ShooterName", "Licence", "VerName"};
    for (int n = 1; n <= 6; ++n)
        sections << QStringLiteral("Serie%1").arg(n) << QStringLiteral("TeamSerie%1").arg(n);
    sections << "Total" << "TeamName" << "TeamNames" << "TeamNr" << "TeamTotal" << "TeamTotals";
    for (int n = 1; n <= 10; ++n)
        sections << QStringLiteral("FinalShot%1").arg(n);
    sections << "FinalTotal" << "PreTotal" << "ShooterAddress" << "ShooterZipCode" << "ShooterCity"
             << "PageHeaderFont" << "HeaderFont" << "TitleFont" << "ResultsFont" << "ResultsWinnerFont"
             << "PageFooterFont";
    EXPECT_EQ(ini.ReadSections(), sections);
    EXPECT_EQ(ini.ReadSectionValues("Page"),
              (QStringList{"PrintSeriesFull=1", "PrintSeriesAlways=1", "DisciplineVormHeight=50",
                           "DisciplineHeaderHeight=30", "HeaderHeight=18", "FooterHeight=12",
                           "ResultsTextHeight=90", "MarginLeft=24", "MarginTop=16", "MarginRight=24",
                           "MarginBottom=16"}));
    EXPECT_EQ(ini.ReadSectionValues("Serie3"), (QStringList{"Enabled=1", "Left=780", "Right=818", "Align=Right",
                                                           "Title=3", "FontSize=8"}));
    EXPECT_EQ(ini.ReadSectionValues("TeamTotals"),
              (QStringList{"Enabled=1", "Left=400", "Right=500", "Align=Right", "Title=", "FontSize=0"}));
    EXPECT_EQ(ini.ReadSectionValues("ShooterCity"),
              (QStringList{"Enabled=0", "Left=0", "Right=0", "Align=Left", "Title=", "FontSize=0"}));
    EXPECT_EQ(ini.ReadSectionValues("ResultsWinnerFont"),
              (QStringList{"Name=Arial", "Size=10", "Color=0", "Height=-13", "Pitch=DEFAULT",
                           "Style=BOLD ITALIC "}));
    EXPECT_EQ(ini.ReadString("PageFooterFont", "Style", "?"), "");
}

TEST_F(PrintResultsTest, TheLayoutFileIsReadOverTheDefaultsAndWrittenBackWhole)
{
    WriteLayout("; tuned by hand\r\n"
                "[Licence]\r\nEnabled=0\r\nAlign=center\r\n"
                "[VerName]\r\nAlign=links\r\nTitle=Club\r\nFontSize=9\r\n"
                "[ShooterCity]\r\nEnabled=1\r\nLeft=700\r\nRight=760\r\n"
                "[ResultsFont]\r\nName=Times New Roman\r\nStyle=\r\nColor=-16777201\r\nPitch=fixed\r\n"
                "[HeaderFont]\r\nSize=14\r\n"
                "[TitleFont]\r\nSize=-16\r\nHeight=20\r\nStyle=underline Bold\r\n");
    print.LoadLayout();
    EXPECT_FALSE(print.Item(rcLicence).Enabled());
    EXPECT_EQ(print.Item(rcLicence).Align(), TPrintAlign::Center);
    EXPECT_EQ(print.Item(rcVerName).Align(), TPrintAlign::Left); // an unknown alignment leaves it
    EXPECT_EQ(print.Item(rcVerName).Title(), "Club");
    EXPECT_EQ(print.Item(rcVerName).FontSize(), 9);
    EXPECT_EQ(print.Item(rcShooterCity), ([] {
                  TPrintTotalResultsItem i;
                  i.Set(700, 760, TPrintAlign::Left, QString(), 0);
                  return i;
              }()));
    EXPECT_EQ(print.ResultsFont().Name(), "Times New Roman");
    EXPECT_EQ(print.ResultsFont().Style(), 0); // written empty: no style
    EXPECT_EQ(print.ResultsFont().Color(), TColor(0xFF00000F));
    EXPECT_EQ(print.ResultsFont().Pitch(), TFontPitch::fpFixed);
    EXPECT_EQ(print.HeaderFont().Size(), 14);
    EXPECT_EQ(print.HeaderFont().Style(), fsBold); // no Style key: the default style stays
    EXPECT_EQ(print.TitleFont().Height(), 20);     // a negative size takes the height
    EXPECT_EQ(print.TitleFont().Style(), fsBold | fsUnderline);

    // the print draws with it: no licence column, the city in its place
    print.Print();
    const TCanvasPage& page = recording.pages[0];
    EXPECT_EQ(LineOf(page, "Bakker, Anna").mid(0, 3), (QStringList{"* 1", "Bakker, Anna", "12 De Roos - Ede"}));
    EXPECT_EQ(page.FindText("Fransen, Els")->font.family(), "Liberation Serif");

    // written back whole: the user's lines kept, every key there
    TIniFile ini(LayoutFile());
    QFile f(LayoutFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("; tuned by hand\r\n[Licence]\r\nEnabled=0\r\nAlign=Center\r\n"));
    EXPECT_EQ(ini.ReadSectionValues("ResultsFont"),
              (QStringList{"Name=Times New Roman", "Style=", "Color=-16777201", "Pitch=FIXED", "Size=10",
                           "Height=-13"}));
    EXPECT_EQ(ini.ReadSections().size(), 1 + rcColumnCount + 6);

    // edits between two prints take effect at the next one
    ini.WriteBool("Licence", "Enabled", true);
    print.Print();
    EXPECT_EQ(LineOf(recording.pages[0], "Bakker, Anna").value(2), "1");
}

} // namespace
} // namespace print_results_test
