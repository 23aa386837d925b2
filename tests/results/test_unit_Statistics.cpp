// The statistics: the counts of processed and entered shooters per kind,
// discipline and class, the charts they make, and the statistics window
// showing and printing them.
#include "results/unit_Statistics.h"
#include "results/unitform_Statistics.h"

#include "platform/print/Printer.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ResultsMatch.h"

#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

using results_match::ResultsMatchTest;

// Characters outside ASCII letters, digits and the underscore are dropped, not replaced: "Lé-G"
// loses both the é and the hyphen and becomes "LG". Different texts can therefore end up with the
// same key.
TEST(Statistics, ToIdentifierKeepsLettersDigitsAndUnderscores)
{
    const std::pair<QString, QString> cases[] = {{"LGPersoonlijk", "LGPersoonlijk"},
                                                 {"KK-50Korps", "KK50Korps"},
                                                 {"KK 50Kampioenschap van ...", "KK50Kampioenschapvan"},
                                                 {"L_G Vaste banen", "L_GVastebanen"},
                                                 {"Lé-G", "LG"}};
    for (const auto& [text, key] : cases)
        EXPECT_EQ(ToIdentifier(text), key) << text.toStdString();
}

// Each test starts from the base fixture's match, with the discipline and class order filled into
// results and one extra shooter, Bos, stored. BuildStatistics and the window both read that order,
// so it has to be filled before either is used.
class StatisticsTest : public ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        FillOrder(results.Volgorde());
        // entered, not shooting the personal competition
        TNaw n;
        // Clear comes before the setters, as it would wipe whatever was set earlier.
        n.Clear();
        n.SetLicentie("60");
        n.SetDiscipline("LG");
        n.SetAchterNaam("Bos");
        n.SetKlPers("A");
        n.SetPersoonlijk(false);
        n.SaveToTable(QString(), QString(), true);
    }
    TUitslagen results;
};

TEST_F(StatisticsTest, CountsOfProcessedResultsAndEntriesPerKind)
{
    // One row per call pair: the same kind, discipline and class go to both counters. Kinds 0 and
    // 1 are the counts behind the Persoonlijk and Korps charts.
    struct Case {
        int kind;
        QString discipline, klasse;
        int results, entered;
    };
    // The two counts need not use the same unit. For kind 1 the processed results are teams and
    // the entries are shooters, so two teams of three give 2 against 6. Classes without anyone and
    // the unused kind 4 must give 0.
    const Case cases[] = {
        {0, "LG", "A", 6, 6}, // Bos is entered in class A without the personal competition
        {0, "LG", "B", 2, 2}, {0, "KG", "A", 1, 1}, {0, "KG", "B", 0, 0},
        {1, "LG", "A", 2, 6}, // two teams of three
        {2, "LG", "A", 6, 6}, {2, "LG", "B", 0, 0}, {3, "LG", "A", 6, 6}, {3, "LG", "B", 0, 0},
        {4, "LG", "A", 0, 0},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, for example "1 LG/A", since all rows share the same
        // two expectations.
        SCOPED_TRACE(QString("%1 %2/%3").arg(c.kind).arg(c.discipline, c.klasse).toStdString());
        EXPECT_EQ(CountResults(c.kind, c.discipline, c.klasse), c.results);
        EXPECT_EQ(CountEntered(c.kind, c.discipline, c.klasse), c.entered);
    }
}

TEST_F(StatisticsTest, AChartPerKindAndDisciplineWithABarPerClassAboveOne)
{
    // The second argument picks what is counted: 1 for entries, 0 for processed results. It also
    // decides how the chart title ends.
    const std::vector<TStatisticsChart> charts = BuildStatistics(results, 1);
    QStringList seen;
    for (const TStatisticsChart& c : charts) {
        QStringList bars;
        for (const TStatisticsBar& b : c.bars)
            bars << b.label;
        // Each chart becomes one string, so a single list comparison checks the number and order
        // of the charts as well as their texts. A bar label is the class name, a line break and
        // the count.
        seen << c.key + " | " + c.caption + " | " + c.title + " | " + bars.join(" / ");
    }
    // KG counts one shooter a class: no bar, no page; kind 4 counts nothing
    EXPECT_EQ(seen, (QStringList{
                        "LGPersoonlijk | Persoonlijk Luchtgeweer | Persoonlijk Luchtgeweer aantal ingevoerd | "
                        "Senioren A\n6 / Senioren B\n2",
                        "LGKorps | Korps Luchtgeweer | Korps Luchtgeweer aantal ingevoerd | Senioren A\n6",
                        "LGVastebanen | Vaste banen Luchtgeweer | Vaste banen Luchtgeweer aantal ingevoerd | "
                        "Senioren A\n6",
                        "LGKampioenschapvan | Kampioenschap van ... Luchtgeweer | Kampioenschap van ... Luchtgeweer "
                        "aantal ingevoerd | Senioren A\n6"}));
    // The same match counted by processed results: the title ends differently, and the Korps bar
    // falls from 6 shooters to 2 teams.
    const std::vector<TStatisticsChart> processed = BuildStatistics(results, 0);
    ASSERT_FALSE(processed.empty());
    EXPECT_EQ(processed[0].title, "Persoonlijk Luchtgeweer aantal resultaten verwerkt");
    EXPECT_EQ(processed[1].bars[0].count, 2); // the two teams
}

// ToIdentifier turns both "KK-50" and "KK50" into "KK50", so the two charts carry the same key.
// Charts must therefore be kept apart by discipline and not looked up by key alone.
TEST_F(StatisticsTest, DisciplinesWhoseKeysReduceAlikeKeepTheirOwnCharts)
{
    for (const char* code : {"KK-50", "KK50"}) {
        TKlassenList* d = match->Klassen().Add();
        d->SetCode(code);
        d->SetNaam(QString("Klein ") + code);
        d->AddKlasse("A", "Senioren A", 60, 0, 0);
        // The discipline has to be in the order as well as in the match's classes. KK-50 is added
        // first, and its chart is expected first below.
        results.Volgorde().AddKlasse(results.Volgorde().AddDiscipline(code), "A");
    }
    // Numbering runs on over both disciplines, so no licence is used twice: 70 and 71 shoot KK-50,
    // 72 to 74 shoot KK50. The unequal numbers show any mixing, as a merged chart would count 5.
    int lic = 70;
    for (const char* code : {"KK-50", "KK50"})
        for (int n = 0; n < (QString(code) == "KK50" ? 3 : 2); ++n) {
            TNaw s;
            s.Clear();
            s.SetLicentie(QString::number(lic++));
            s.SetDiscipline(code);
            s.SetAchterNaam("K");
            s.SetKlPers("A");
            s.SetPersoonlijk(true);
            s.SaveToTable(QString(), QString(), true);
        }
    std::vector<const TStatisticsChart*> kk;
    const std::vector<TStatisticsChart> charts = BuildStatistics(results, 1);
    for (const TStatisticsChart& c : charts)
        if (c.key == "KK50Persoonlijk")
            kk.push_back(&c);
    // Must hold before the lines below index the list; a merged chart would leave one entry.
    ASSERT_EQ(kk.size(), 2u);
    EXPECT_EQ(kk[0]->caption, "Persoonlijk Klein KK-50");
    EXPECT_EQ(kk[0]->bars[0].count, 2);
    EXPECT_EQ(kk[1]->caption, "Persoonlijk Klein KK50");
    EXPECT_EQ(kk[1]->bars[0].count, 3);
}

TEST_F(StatisticsTest, TheWindowShowsAPagePerChartAndPrintsOneOrAll)
{
    TCanvasRecording recording;
    // The printer is shared, so it gets this local recording for the test and has to let go of it
    // again at the end.
    Printer().SetRecording(&recording);
    TfrmShowStatistics form(results, 1);
    EXPECT_EQ(form.windowTitle(), "Statistieken");
    // the template page alone: printing the active chart does nothing
    form.PrintActivePage();
    EXPECT_EQ(recording.PageCount(), 0);

    // Chart pages exist only after this call; the constructor leaves just the template page.
    form.BuildCharts();
    gui_test::ShowActive(form);
    QTabWidget* tabs = form.pcStatistics;
    // The template page is hidden but not removed. It still takes index 0, so the count is 5 for
    // four charts and the first chart is at index 1.
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(form.tsDummy)));
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(1), "Persoonlijk Luchtgeweer");
    EXPECT_EQ(tabs->widget(1)->objectName(), "tsLGPersoonlijk");
    auto* view = tabs->widget(1)->findChild<QChartView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), "ChartLGPersoonlijk");
    // The title is HTML with the date and time after the line break. Only its start is compared,
    // so text may follow.
    EXPECT_TRUE(view->chart()->title().startsWith("Persoonlijk Luchtgeweer aantal ingevoerd<br>5-3-2024 12:00"));
    EXPECT_FALSE(view->chart()->legend()->isVisible());
    // value(0) gives null on an empty list and the cast passes null on, so a missing series fails
    // the check below instead of crashing.
    auto* series = qobject_cast<QStackedBarSeries*>(view->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    // Each class has its own bar set, holding its count at its own position: set 0 has 6 at 0, set
    // 1 has 2 at 1. Separate sets are what let every class have its own colour.
    ASSERT_EQ(series->count(), 2);
    EXPECT_EQ(series->barSets()[0]->at(0), 6);
    EXPECT_EQ(series->barSets()[1]->at(1), 2);
    EXPECT_NE(series->barSets()[0]->color(), series->barSets()[1]->color());

    // Index 2 is the Korps chart, so the button has to follow the selected tab.
    tabs->setCurrentIndex(2);
    QTest::mouseClick(&gui_test::FindControl<QPushButton>(form, "btnPrintActivePage"), Qt::LeftButton);
    ASSERT_EQ(recording.PageCount(), 1);
    // A chart reaches the canvas as one picture, so counting pictures tells whether a page really
    // holds its chart.
    auto pictures = [](const TCanvasPage& page) {
        int n = 0;
        for (const TCanvasItem& item : page.items)
            n += item.kind == TCanvasItem::Kind::Picture ? 1 : 0;
        return n;
    };
    EXPECT_EQ(pictures(recording.pages[0]), 1);
    // Without this the page printed above would be counted too, giving 5 instead of 4.
    recording.pages.clear();
    QTest::mouseClick(&gui_test::FindControl<QPushButton>(form, "btnPrintAll"), Qt::LeftButton);
    ASSERT_EQ(recording.PageCount(), 4);
    for (const TCanvasPage& page : recording.pages)
        EXPECT_EQ(pictures(page), 1);
    Printer().SetRecording(nullptr);
}

// With no class counted more than once there is no chart: the window says
// so in Dutch in place of an empty page, and has nothing to print.
TEST_F(StatisticsTest, WithoutAChartTheWindowSaysWhy)
{
    // Empties the tables of processed results only. The entries stay, so mode 0 has no chart left
    // while mode 1 still has its charts.
    for (const char* table : {"TotPers", "TotKorps", "TotVB", "TotKvX"})
        dmBasis->ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    const struct {
        int mode;
        const char* text;   // empty: the charts are shown
    } cases[] = {{0, "Geen grafiek te tonen: geen enkele klasse heeft meer dan één verwerkt resultaat."},
                 {1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TfrmShowStatistics form(results, c.mode);
        form.BuildCharts();
        // A child of a window that is not shown reports isVisible() as false, so the form must be
        // shown before the checks.
        gui_test::ShowActive(form);
        auto& why = gui_test::FindControl<QLabel>(form, "lblNoCharts");
        // A text that is not empty means this mode is expected to have no chart; everything below
        // follows from that.
        const bool none = *c.text != 0;
        EXPECT_EQ(why.isVisible(), none);
        EXPECT_EQ(form.pcStatistics->isVisible(), !none);
        EXPECT_EQ(gui_test::FindControl<QPushButton>(form, "btnPrintAll").isEnabled(), !none);
        EXPECT_EQ(gui_test::FindControl<QPushButton>(form, "btnPrintActivePage").isEnabled(), !none);
        if (none)
            EXPECT_EQ(why.text(), QString::fromUtf8(c.text));
        else
            EXPECT_FALSE(form.ChartViews().isEmpty());
    }
    // nothing entered more than once either
    dmBasis->ExecSQL(QStringLiteral("DELETE FROM SDisciplines"));
    // With the entries gone mode 1 has no chart either, and its message speaks of entered shooters
    // instead of processed results.
    TfrmShowStatistics form(results, 1);
    form.BuildCharts();
    gui_test::ShowActive(form);
    EXPECT_EQ(gui_test::FindControl<QLabel>(form, "lblNoCharts").text(),
              QString::fromUtf8("Geen grafiek te tonen: geen enkele klasse heeft meer dan één ingevoerde schutter."));
}

} // namespace
