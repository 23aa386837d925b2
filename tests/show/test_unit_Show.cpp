// The results show run on a match scored by the scoring engine: its lists,
// pages, times, commercials and keys, with a clock the test moves.
#include "show/unit_Show.h"
#include "show/unitform_Screen.h"

#include "core/model/unit_Wedstrijd.h"
#include "platform/settings/Registry.h"
#include "tests/support/core/ResultsMatch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using results_match::ResultsMatchTest;

namespace {

class ShowTest : public ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        QDir().mkpath(dir.File("match/Config"));
        ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
        results.SetStoredWedstrijdFileName(QStringLiteral("default.zqc"));
        results.Volgorde().AddVorm(DisciplineVormToString(dvPersoonlijk));
        results.Volgorde().AddVorm(DisciplineVormToString(dvIntervalPrijs)); // never shown
        const int lg = results.Volgorde().AddDiscipline(QStringLiteral("LG"));
        results.Volgorde().AddKlasse(lg, QStringLiteral("A"));
        results.Volgorde().AddKlasse(lg, QStringLiteral("B"));
        results.Volgorde().AddKlasse(results.Volgorde().AddDiscipline(QStringLiteral("KG")), QStringLiteral("A"));
        results.Layout().SetMaxShooters(4);
        results.Layout().SetDelayShooters(150);
        results.Reclame()[0].SetDelay(2000);
        results.Reclame()[1].SetDelay(3000);
        results.Reclame()[4].SetDelay(4000);
        WriteIni("[Screen]\r\n[Position]\r\nEnabled=1\r\nLeft=0\r\nRight=80\r\n"
                 "[ShooterName]\r\nEnabled=1\r\nLeft=100\r\nRight=500\r\n"
                 "[Total]\r\nEnabled=1\r\nLeft=800\r\nRight=900\r\nAlign=RIGHT\r\n");
    }

    void WriteIni(const QByteArray& text)
    {
        QFile f(dir.File("program/score.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Runs the show until `stop` says so after a page or commercial shown.
    void Run(TShow& show, std::function<bool(const TShow::TShown&)> stop)
    {
        ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
        show.SetResultsFile(dir.File("match/Config/default.zqr"));
        show.Screen()->resize(1024, 768);
        show.SetWaitForTests([this](int ms) { clock.Advance(ms); });
        show.SetShownObserverForTests([&](const TShow::TShown& s) {
            shown.push_back(s);
            ticks.push_back(clock.Ticks());
            if (stop(s))
                show.Screen()->FStopShow = true;
        });
        show.RunShow();
    }

    static QString Describe(const TShow::TShown& s)
    {
        return s.what == QLatin1String("page") ? QStringLiteral("%1/%2 %3 rows %4 ms").arg(s.discipline, s.klasse)
                                                     .arg(s.rows).arg(s.delay)
                                               : s.what + QStringLiteral(" %1 ms").arg(s.delay);
    }
    std::vector<QString> Described() const
    {
        std::vector<QString> out;
        for (const TShow::TShown& s : shown)
            out.push_back(Describe(s));
        return out;
    }

    TUitslagen results;
    std::vector<TShow::TShown> shown;
    std::vector<qint64> ticks;
};

} // namespace

TEST_F(ShowTest, ListsPagesTimesAndCommercialsOfAPass)
{
    TShow show;
    // Esc at the first page of the second pass: that list still runs through
    Run(show, [&](const TShow::TShown&) { return shown.size() == 7; });
    EXPECT_EQ(Described(), (std::vector<QString>{
                               "LG/A 4 rows 2750 ms", // a full page: MaxShooters + 1 rows of delay
                               "LG/A 2 rows 2300 ms", // the last page: its rows
                               "commercial 1 3000 ms",
                               "LG/B 2 rows 2300 ms",
                               "commercial 4 4000 ms",
                               "KG/A 1 rows 2150 ms", // no commercial after it: the search from 5 found none
                               "LG/A 4 rows 2750 ms", // the next pass begins again with commercial 1
                               "LG/A 2 rows 2300 ms",
                               "commercial 1 3000 ms",
                           }));
    // each page and commercial stayed its time before the next was shown
    for (size_t i = 1; i < 7; ++i) {
        EXPECT_GE(ticks[i] - ticks[i - 1], shown[i - 1].delay) << i;
        EXPECT_LT(ticks[i] - ticks[i - 1], shown[i - 1].delay + 20) << i;
    }
    // after Esc nothing waits
    EXPECT_EQ(ticks[8], ticks[6]);
    // the rows of the first page, as the page shows them
    ASSERT_EQ(shown[0].rowTexts.size(), 4u);
    EXPECT_EQ(shown[0].rowTexts[0].Text(scShooterName), "Bakker, Anna");
    EXPECT_EQ(shown[1].rowTexts[1].Text(scPosition), "6");
    // the show has ended: its window is closed
    EXPECT_FALSE(show.Screen()->isVisible());
}

TEST_F(ShowTest, EscEndsTheShowAfterTheCurrentList)
{
    TShow show;
    Run(show, [&](const TShow::TShown&) { return shown.size() == 1; });
    // the rest of the list and its commercial run through without waiting
    EXPECT_EQ(Described(),
              (std::vector<QString>{"LG/A 4 rows 2750 ms", "LG/A 2 rows 2300 ms", "commercial 1 3000 ms"}));
    EXPECT_EQ(ticks.front(), ticks.back());
}

TEST_F(ShowTest, SpaceSkipsThePageShown)
{
    TShow show;
    Run(show, [&](const TShow::TShown&) {
        if (shown.size() == 1)
            show.Screen()->FSkipPage = true;
        return shown.size() == 3;
    });
    EXPECT_EQ(Described()[1], "LG/A 2 rows 2300 ms");
    EXPECT_LE(ticks[1] - ticks[0], 1); // the first page's wait ended at once
    EXPECT_GE(ticks[2] - ticks[1], 2300);
}

TEST_F(ShowTest, ASpacePendingWhenAListStartsSkipsThatList)
{
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    TShow show;
    show.SetResultsFile(dir.File("match/Config/default.zqr"));
    show.SetWaitForTests([this](int ms) { clock.Advance(ms); });
    show.SetShownObserverForTests([&](const TShow::TShown& s) { shown.push_back(s); });
    ASSERT_TRUE(show.LoadShowFiles());
    show.ReadShowIni();
    show.CalcShowLayout();
    show.Screen()->FSkipPage = true;
    show.ShowList(dvPersoonlijk, "LG", "B");
    EXPECT_TRUE(shown.empty()); // no page and no commercial
    EXPECT_FALSE(show.Screen()->FSkipPage);
    // the next list shows again
    show.ShowList(dvPersoonlijk, "LG", "B");
    EXPECT_EQ(Described(), (std::vector<QString>{"LG/B 2 rows 2300 ms", "commercial 1 3000 ms"}));
    show.CloseShowFiles();
}

TEST_F(ShowTest, AnEmptyResultsOrderWaitsInTheEventLoopUntilEsc)
{
    results.Volgorde().Clear();
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    TShow show;
    show.SetResultsFile(dir.File("match/Config/default.zqr"));
    int waits = 0;
    show.SetWaitForTests([&](int ms) {
        EXPECT_GE(ms, 100); // a real pause, not a spin
        clock.Advance(ms);
        if (++waits == 3)
            show.Screen()->FStopShow = true;
    });
    show.RunShow();
    EXPECT_EQ(waits, 3);
}

TEST_F(ShowTest, AMatchThatCannotBeLoadedEndsTheShowWithAMessage)
{
    results.SetStoredWedstrijdFileName(QStringLiteral("weg.zqc"));
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    TShow show;
    show.SetResultsFile(dir.File("match/Config/default.zqr"));
    dialogs.QueueAnswer(ModalResult::OK);
    show.RunShow();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Shown()[0].request.text, "Onjuist configuratie-bestand toegekend in het uitslagen bestand");
    EXPECT_EQ(dialogs.Shown()[0].request.caption, "Fout");
    EXPECT_FALSE(show.Screen()->isVisible());

    // a file that is no results file: its one box, and no show
    QFile damaged(dir.File("kapot.zqr"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("geen uitslagen");
    damaged.close();
    TShow broken;
    broken.SetResultsFile(dir.File("kapot.zqr"));
    dialogs.QueueAnswer(ModalResult::OK);
    broken.RunShow();
    EXPECT_EQ(dialogs.MessageCount(), 2);
    EXPECT_NE(dialogs.Shown()[1].request.text, dialogs.Shown()[0].request.text);
    EXPECT_FALSE(broken.Screen()->isVisible());

    // a results file that does not exist: nothing happens
    TShow none;
    none.SetResultsFile(dir.File("weg.zqr"));
    none.RunShow();
    EXPECT_EQ(dialogs.MessageCount(), 2);
}

TEST_F(ShowTest, TheSortOrdersOfZQGoBackAsTheyWere)
{
    {
        TRegIniFile reg(QString::fromLatin1(TdmBasis::RegistryKey));
        reg.WriteString(QStringLiteral("dmBasis\\SQLNAW2"), QStringLiteral("SortField"), QStringLiteral("AchterNaam"));
        reg.WriteBool(QStringLiteral("dmBasis\\SQLNAW2"), QStringLiteral("SortAscending"), true);
    }
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    TShow show;
    show.SetResultsFile(dir.File("match/Config/default.zqr"));
    ASSERT_TRUE(show.LoadShowFiles());
    // what freeing the data module with its settings writes
    dmBasis->SaveSortOrders();
    const TRegIniFile reg(QString::fromLatin1(TdmBasis::RegistryKey));
    EXPECT_EQ(reg.ReadString(QStringLiteral("dmBasis\\SQLNAW2"), QStringLiteral("SortField"), QString()), "AchterNaam");
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("dmBasis\\SQLNAW2"), QStringLiteral("SortAscending"), false));
    show.CloseShowFiles();
}

TEST_F(ShowTest, PagesAndCommercialsShowTheirPicturesAndRows)
{
    // a background picture in the upper left corner, a commercial picture
    // over the whole screen; the pictures beside the results file, named
    // as a Windows configuration names them
    QImage logo(200, 60, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 0));
    ASSERT_TRUE(logo.save(dir.File("match/Config/logo.png")));
    QImage advert(400, 300, QImage::Format_RGB32);
    advert.fill(QColor(0, 160, 0));
    ASSERT_TRUE(advert.save(dir.File("match/Config/reclame.png")));
    TPirPicture& background = results.Reclame()[0];
    background.SetColor(0x400000); // dark blue
    background.SetMode(1);
    background.SetPosition(1);
    background.SetFileName(QStringLiteral(".\\logo.png"));
    results.Reclame()[1].SetMode(1);
    results.Reclame()[1].SetPosition(5);
    results.Reclame()[1].SetFileName(QStringLiteral("reclame.png"));
    results.Layout().SetMaxShooters(20);
    results.Layout().SetShadowLowerRight(true);
    WriteIni(QByteArray("[Screen]\r\nShowSeriesAlways=0\r\nShowSeriesFull=0\r\n"
                        "[Position]\r\nEnabled=1\r\nLeft=0\r\nRight=60\r\nAlign=RIGHT\r\n"
                        "[ShooterName]\r\nEnabled=1\r\nLeft=80\r\nRight=400\r\n"
                        "[VerName]\r\nEnabled=1\r\nLeft=410\r\nRight=650\r\nFontHeight=75\r\n") +
             QByteArray("[Serie1]\r\nEnabled=1\r\nLeft=660\r\nRight=700\r\nAlign=RIGHT\r\nFontHeight=60\r\n"
                        "[Serie2]\r\nEnabled=1\r\nLeft=700\r\nRight=740\r\nAlign=RIGHT\r\nFontHeight=60\r\n"
                        "[Serie3]\r\nEnabled=1\r\nLeft=740\r\nRight=780\r\nAlign=RIGHT\r\nFontHeight=60\r\n"
                        "[Serie4]\r\nEnabled=1\r\nLeft=780\r\nRight=820\r\nAlign=RIGHT\r\nFontHeight=60\r\n"
                        "[Serie5]\r\nEnabled=1\r\nLeft=820\r\nRight=860\r\nAlign=RIGHT\r\nFontHeight=60\r\n"
                        "[Serie6]\r\nEnabled=1\r\nLeft=860\r\nRight=900\r\nAlign=RIGHT\r\nFontHeight=60\r\n"
                        "[Total]\r\nEnabled=1\r\nLeft=900\r\nRight=990\r\nAlign=RIGHT\r\n"));
    TShow show;
    QImage page, commercial;
    Run(show, [&](const TShow::TShown& s) {
        if (s.what == QLatin1String("page") && page.isNull())
            page = show.Screen()->ShownImage();
        if (s.what == QLatin1String("commercial 1"))
            commercial = show.Screen()->ShownImage();
        return s.what == QLatin1String("commercial 1");
    });
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(1024, 768));
    // the picture in its corner, the page colour elsewhere
    EXPECT_EQ(page.pixel(10, 10), qRgb(200, 0, 0));
    EXPECT_EQ(page.pixel(1015, 760), qRgb(0, 0, 0x40));
    // the rows: every one of the six shooters of LG/A, the tied ones with
    // their deciding series
    ASSERT_EQ(shown[0].rowTexts.size(), 6u);
    EXPECT_EQ(shown[0].rowTexts[1].Text(SerieColumn(5)), "98");
    EXPECT_EQ(shown[0].rowTexts[2].Text(SerieColumn(5)), "97");
    EXPECT_FALSE(shown[0].rowTexts[0].Has(SerieColumn(6)));
    // something is drawn in the total column of row 1 (the prize holders' colour)
    const TShowLayout& l = show.Layout();
    int textPixels = 0;
    const QRgb prizeColour = ColorToQColor(results.Layout().PriceHolderFont().Color()).rgb();
    for (int y = l.RowTop(1); y < l.RowTop(2); ++y)
        for (int x = ColumnEdge(1024, 900); x < ColumnEdge(1024, 990); ++x)
            textPixels += page.pixel(x, y) == prizeColour;
    EXPECT_GT(textPixels, 20);
    ASSERT_FALSE(commercial.isNull());
    EXPECT_EQ(commercial.pixel(512, 384), qRgb(0, 160, 0));
    if (qEnvironmentVariableIsSet("ZQ_SHOW_PAGE_PNG")) {
        page.save(qEnvironmentVariable("ZQ_SHOW_PAGE_PNG"));
        commercial.save(qEnvironmentVariable("ZQ_SHOW_PAGE_PNG") + QStringLiteral(".commercial.png"));
    }
}

TEST_F(ShowTest, TheNextPageIsComposedWhileTheShownOneStays)
{
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    TShow show;
    show.SetResultsFile(dir.File("match/Config/default.zqr"));
    show.Screen()->resize(1024, 768);
    // what the screen showed when each page or commercial came up; every
    // wait after that (while the next page is composed and until it is
    // shown) must find the very same image on screen
    QImage lastShown;
    int waits = 0, changed = 0;
    show.SetShownObserverForTests([&](const TShow::TShown& s) {
        shown.push_back(s);
        lastShown = show.Screen()->ShownImage();
        if (shown.size() == 5)
            show.Screen()->FStopShow = true;
    });
    show.SetWaitForTests([&](int ms) {
        clock.Advance(ms);
        if (lastShown.isNull())
            return;
        ++waits;
        changed += !(show.Screen()->ShownImage() == lastShown);
    });
    show.RunShow();
    ASSERT_GE(shown.size(), 5u);
    EXPECT_GT(waits, 100);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(lastShown.size(), QSize(1024, 768));
}
