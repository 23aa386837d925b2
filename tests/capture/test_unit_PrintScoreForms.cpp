// The personal and team score forms on the recording canvas of the program's
// printer (what stands where on the page) and in PDF (the text a reader
// gets back), on a temporary match with shooters whose cards are stored and
// whose totals are computed as the score card does.
#include "capture/unit_PrintScoreForms.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Totals.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A TDateTime counts in days, so the hours are added as 24ths and the minutes as 1440ths. SetUp
// puts the clock at this moment, which is why the forms can be checked for a fixed "14:07".
const rtl::TDateTime kNow = rtl::EncodeDate(2024, 3, 5) + 14.0 / 24 + 7.0 / 1440; // 5-3-2024 14:07

// The defaults describe someone who shoots 60 shots for himself and for no team. Tests fill the
// leading fields by position, such as {"4001", "Ivens", "K", 3} for licence, name, team class and
// team number, so a new field belongs at the end or those initialisers shift.
struct Shooter {
    QString lic;
    QString achter;
    QString klKorps = QStringLiteral("NB");
    // Zero means no team number: a shooter with a team class but with this left at 0 gets no team
    // total on his form.
    int korps = 0;
    int shots = 60;
    bool pers = true;
    QString ver = QStringLiteral("801");
    bool prest = false;
    bool recMed = false;
};

// A card of `count` shots: values cycle 10.4, 9.8, 8.7, 10.0, 7.3 (tenths);
// with positions every hit lies near the centre.
TPscShots Card(int count, bool positions)
{
    // Five values make 46.2 in tenths and 10 + 9 + 8 + 10 + 7 = 44 in whole rings, so a series of
    // ten gives 92.4 and 88. The sums expected further on all follow from this: 440 for 50 shots,
    // 528 and 554.4 for 60. Changing a value here changes them throughout.
    static const int values[] = {104, 98, 87, 100, 73};
    TPscShots shots;
    for (int k = 1; k <= count; ++k) {
        TShotItem& s = shots[size_t(k - 1)];
        s.SetShot(values[(k - 1) % 5]);
        if (positions) {
            // k % 7 - 3 runs from -3 to 3 and k % 5 - 2 from -2 to 2, so x stays within 120 and y
            // within 100 of the centre. Shot 1 lands at (-80, -50). The moduli differ, so a pair
            // of offsets comes back only after 35 shots.
            s.SetXOffset(((k % 7) - 3) * 40);
            s.SetYOffset(((k % 5) - 2) * 50);
        }
    }
    return shots;
}

// Fixture with one discipline, "LGX", and a fixed set of form texts. A test stores shooters with
// Shoot or ShootTeam, prints through Record and then looks at the texts and pictures of the page
// it gets back.
class ScoreFormTest : public TemporaryMatchTest {
protected:
    void SetUp() override
    {
        // The base has to run first: the match and the clock that the next lines change come from
        // it.
        TemporaryMatchTest::SetUp();
        clock.SetNow(kNow);
        TKlassenList* d = match->Klassen().Add();
        d->SetCode(QStringLiteral("LGX"));
        d->SetNaam(QStringLiteral("Luchtgeweer staand"));
        d->SetSchijftype(1);
        AddClasses(d);
        TKlassenItem* a24 = d->AddKlasse("A24", "Senioren 24", 24, 0, 0);
        a24->SetSchotenPrest(500);
        match->KvX().SetKvXText(QStringLiteral("Zuid-Holland"));
        TScoreFormulierOptions& o = options();
        o.SetTopTextAll(QStringLiteral("Schietvereniging De Roos"));
        o.SetBottomText1(QStringLiteral("Onderste regel een"));
        o.SetBottomText2(QStringLiteral("Onderste regel twee"));
        StartSchutter();
        Printer().SetExportFolderProvider({});
    }
    // Printer() keeps its state from one test to the next. The recording it is given is a local of
    // Record, so it is detached here too in case Print left by an exception, and this happens
    // before the base takes the match down.
    void TearDown() override
    {
        Printer().SetRecording(nullptr);
        Printer().SetTitle(QString());
        TemporaryMatchTest::TearDown();
    }

    TScoreFormulierOptions& options() { return match->Print().ScoreFormulier(); }

    // Stores the shooter and his card with every total computed.
    void Shoot(const Shooter& x, const TPscShots& shots, const QString& klPers = QStringLiteral("A"))
    {
        TNaw n;
        n.Clear();
        n.SetLicentie(x.lic);
        n.SetDiscipline(QStringLiteral("LGX"));
        n.SetAchterNaam(x.achter);
        n.SetNaam(QStringLiteral("Piet"));
        n.SetAdres(QStringLiteral("Dorpsstraat 1"));
        n.SetPostCode(QStringLiteral("1234 AB"));
        n.SetPlaats(QStringLiteral("Delft"));
        n.SetEMail(QStringLiteral("piet@example.nl"));
        n.SetTelNr(QStringLiteral("015-1234567"));
        n.SetVerCode(x.ver);
        n.SetVerNaam(QStringLiteral("De Roos"));
        // The personal class decides how the card is counted: the default "A" prints whole rings,
        // while a test that wants tenths passes "T".
        n.SetKlPers(klPers);
        n.SetPersoonlijk(x.pers);
        n.SetKlKorps(x.klKorps);
        n.SetKorpsNr(x.korps);
        // The same count goes to the personal and the team part, so both totals of a team member
        // cover the whole card, 528 each for 60 shots.
        n.SetSchotPers(x.shots);
        n.SetSchotKorps(x.shots);
        n.SetSerieNr(3);
        n.SetPrestPrijs(x.prest);
        n.SetRecMed(x.recMed);
        // The row must be stored before the card: the next line loads it back by licence and
        // discipline, and the shots then go to the shooter so loaded.
        n.SaveToTable(QString(), QString(), true);
        // A failed ASSERT in a helper leaves only the helper. The test itself goes on, without a
        // stored card, and fails again at its own checks.
        ASSERT_TRUE(s->Naw().Load(x.lic, QStringLiteral("LGX")));
        s->StorePscShots(shots, true);
        s->Clear(); // the forms load what they print themselves
    }

    // A team of class "K" of club 801: one member per licence, each with a card.
    void ShootTeam(const QStringList& lics, int korps, int shots, bool positions)
    {
        // The members share the default club 801, the class and the number, and those three
        // together make them one team. Licence 3001 prints as "Lid3001, Piet", the first name
        // being fixed in Shoot.
        for (const QString& lic : lics) {
            Shooter m{lic, QStringLiteral("Lid") + lic};
            m.klKorps = "K";
            m.korps = korps;
            m.shots = shots;
            Shoot(m, Card(shots, positions));
        }
    }

    // Works for both forms, since all it needs is a Print with licence and discipline that returns
    // a bool. It returns a copy of the page, so the result stays valid after the local recording
    // is gone.
    template <class Form>
    TCanvasPage Record(Form& form, const QString& lic, bool expectPrinted = true)
    {
        TCanvasRecording recording;
        Printer().SetRecording(&recording);
        const bool printed = form.Print(lic, QStringLiteral("LGX"));
        // Detached before the checks and the early return below, so that on neither path the
        // shared printer keeps a pointer to this local.
        Printer().SetRecording(nullptr);
        EXPECT_EQ(printed, expectPrinted);
        // A form that refuses to print must not have started a page either.
        if (!printed) {
            EXPECT_EQ(recording.PageCount(), 0);
            return {};
        }
        EXPECT_EQ(recording.PageCount(), 1);
        // EXPECT_EQ above does not stop the function, so an empty list is caught here before
        // front() is called on it.
        return recording.pages.empty() ? TCanvasPage() : recording.pages.front();
    }

    // The pointers point into the page's own items, in drawing order. The page must outlive them,
    // and assigning a new page to the same variable makes them invalid, so fetch them again after
    // each Record.
    static std::vector<const TCanvasItem*> Pictures(const TCanvasPage& page)
    {
        std::vector<const TCanvasItem*> pictures;
        for (const TCanvasItem& item : page.items)
            if (item.kind == TCanvasItem::Kind::Picture)
                pictures.push_back(&item);
        return pictures;
    }

    // The geometry of the recorded A4 page.
    // the printable area of A4 at 300 dpi, as the recording printer gives it
    static TScoreFormGeometry Geo()
    {
        // A printer of its own rather than the shared Printer(), whose printer choice and output
        // file the tests change.
        const TPrinter a4;
        return TScoreFormGeometry::Of(a4.PageWidth(), a4.PageHeight());
    }
};

} // namespace

TEST(ScoreFormGeometry, BandsFollowThePage)
{
    // One per cent of each side, cut off to whole dots, is the margin: 49.6 gives 49 and 70.16
    // gives 70. Both margins come off, which leaves 4862 wide and 6876 high, so the unit U is
    // 68.76.
    const TScoreFormGeometry g = TScoreFormGeometry::Of(4960, 7016);
    EXPECT_EQ(g.LeftMargin, 49);
    EXPECT_EQ(g.TopMargin, 70);
    EXPECT_EQ(g.W, 4960 - 98);
    EXPECT_DOUBLE_EQ(g.U, (7016 - 140) / 100.0);
    EXPECT_EQ(g.HeaderHeight, 347);   // T(5.05 * 68.76)
    EXPECT_EQ(g.ShooterHeight, 810);  // T(11.784 * 68.76)
    // 1215 is a quarter of the width, 4862 / 4 cut off: a target picture is that high, 4.16 units
    // of text go below it, and the band holds two such rows.
    EXPECT_EQ(g.ScoreHeight, 3002);   // T((1215 + 4.16 * 68.76) * 2)
    EXPECT_EQ(g.TotalsHeight, 1615);
    EXPECT_EQ(g.PictureHeight, 687);
    EXPECT_EQ(g.ScoreTop(), 70 + 347 + 810);
    // The bands stack without gaps: 1227 + 3002 + 1615 + 687 = 6531. The bottom margin begins at
    // 6946, so 415 dots remain for the footer.
    EXPECT_EQ(g.FooterTop(), g.ScoreTop() + 3002 + 1615 + 687);
    EXPECT_LT(g.FooterTop(), 7016 - 70);
}

// Without zoom the choice is between the whole target (-1) and the scoring area (0), and it turns
// between the lowest values 1 and 2. In the rows with zoom the result is the lowest value less
// two: 7 gives 5, 1 gives -1, and -1 gives -3.
TEST(ScoreFormZoom, LowestValueDecides)
{
    const struct {
        bool useZoom;
        int lowest;
        int zoom;
    } cases[] = {
        {false, 1, -1}, // a hit outside the scoring area: the whole target
        {false, 7, 0},  // the scoring area
        {false, 2, 0},
        {true, 7, 5},
        {true, 1, -1},
        {true, -1, -3}, // no data: the whole target
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreFormZoom(c.useZoom, c.lowest), c.zoom) << c.useZoom << " " << c.lowest;
}

TEST(ScoreFormYearLines, EntriesWrapBeforeTheWidth)
{
    // Ten dots a character stand in for a real font, so the wrap can be worked out by hand and
    // does not depend on installed fonts.
    auto width = [](const QString& text) { return int(text.size()) * 10; };
    const QStringList entries = {"2021=560", "2022=571", "2023=580"};
    // each entry with its two blanks is 100 wide
    EXPECT_EQ(WrapEntries(entries, 301, width), QStringList{"2021=560  2022=571  2023=580  "});
    // Three entries are exactly 300 wide, trailing blanks included, and that no longer fits: a
    // line has to stay below the width, not merely reach it.
    EXPECT_EQ(WrapEntries(entries, 300, width), (QStringList{"2021=560  2022=571  ", "2023=580  "}));
    // a line takes at least one entry, however narrow
    EXPECT_EQ(WrapEntries(entries, 50, width), (QStringList{"2021=560  ", "2022=571  ", "2023=580  "}));
    // No entries give no lines at all, rather than one empty line.
    EXPECT_TRUE(WrapEntries({}, 300, width).isEmpty());
}

TEST_F(ScoreFormTest, PicturesPerSeriesWithDiagramForACardWithPositions)
{
    const TPscShots card = Card(60, true);
    Shoot({"1001", "Jansen"}, card);
    TPrintPersoonlijk form;
    const TCanvasPage page = Record(form, "1001");
    EXPECT_EQ(Printer().Title(), QString()); // the program's title is back

    const TScoreFormGeometry g = Geo();
    const int q = g.W / 4;
    // The score band is two rows of picture plus text box. Taking off the two picture rows, W *
    // 0.5, and halving the rest gives the height of one text box.
    const int box = int((g.ScoreHeight - g.W * 0.5) * 0.5);
    const int y0 = g.ScoreTop();
    // six target pictures (four in the first row, two below) and the diagram with its histogram
    const auto pictures = Pictures(page);
    ASSERT_EQ(pictures.size(), 7u);
    // Each picture is two dots smaller than its quarter, which keeps neighbours apart. The second
    // row starts below the first row's text box. The diagram takes the right half of that row up
    // to the margin and, having no text box of its own, is q + box high.
    const QRect expected[] = {
        {g.LeftMargin, y0, q - 2, q - 2},
        {g.LeftMargin + q, y0, q - 2, q - 2},
        {g.LeftMargin + 2 * q, y0, q - 2, q - 2},
        {g.LeftMargin + 3 * q, y0, q - 2, q - 2},
        {g.LeftMargin, y0 + q + box, q - 2, q - 2},
        {g.LeftMargin + q, y0 + q + box, q - 2, q - 2},
        {g.LeftMargin + g.W / 2, y0 + q + box, g.PageWidth - g.RightMargin - g.LeftMargin - g.W / 2, q + box},
    };
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(pictures[i]->rect, expected[i]) << i;
    // the target is drawn: not a white bitmap
    const QImage& target = pictures[0]->picture;
    // The middle of the picture lies on the target itself, so a white pixel there would mean that
    // nothing was drawn.
    EXPECT_NE(target.pixel(q / 2, q / 2), QColor(Qt::white).rgb());

    // the text box of every series: shot numbers, whole values and the series total
    // (class "A" counts whole rings: no tenths in the boxes)
    const QStringList texts = page.Texts();
    EXPECT_EQ(texts.count(QStringLiteral(" totaal = 88")), 6);
    const TCanvasItem* first = page.FindText(QStringLiteral("1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect.top(), y0 + q + box / 24);
    // QRect::right() is the last dot inside, one less than left plus width, hence the + 1 wherever
    // a right edge is compared. The shot number ends half a column in, with ten columns to a
    // quarter.
    EXPECT_EQ(first->rect.right() + 1, g.LeftMargin + int(0.5 * q / 10.0));
    EXPECT_TRUE(texts.contains(QStringLiteral("60")));
    EXPECT_FALSE(texts.contains(QStringLiteral("1..10"))); // no plain grid
}

TEST_F(ScoreFormTest, PlainGridWithoutPositionsOrForTheNormalForm)
{
    Shoot({"1002", "Bos"}, Card(60, false));
    Shoot({"1003", "Claes"}, Card(60, true));
    // Two separate ways to the plain grid: a card without hit positions, and a card with them for
    // which the normal form is asked.
    const struct {
        const char* lic;
        bool normal;
    } cases[] = {{"1002", false}, {"1003", true}};
    for (const auto& c : cases) {
        TPrintPersoonlijk form;
        form.SetNormal(c.normal);
        const TCanvasPage page = Record(form, c.lic);
        EXPECT_TRUE(Pictures(page).empty()) << c.lic;
        const QStringList texts = page.Texts();
        for (const char* label : {"1..10", "11..20", "21..30", "31..40", "41..50", "51..60", "totaal"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(label))) << label;
        EXPECT_EQ(texts.count(QStringLiteral("88")), 6); // every series sum
        // the grand total two lines below the last series, right-aligned at column 13
        const TCanvasItem* grand = page.FindText(QStringLiteral("528"));
        ASSERT_NE(grand, nullptr);
        const TCanvasItem* last = page.FindText(QStringLiteral("51..60"));
        // The font's pixel size serves as the line height, so the grand total's place can be
        // checked without knowing the page size.
        const int l = last->font.pixelSize();
        EXPECT_EQ(grand->rect.top(), last->rect.top() + 2 * l);
        const TCanvasItem* header = page.FindText(QStringLiteral("totaal"));
        // The header "totaal" ends at the edge of column 14, so dividing its distance from the
        // left margin by 14 gives the column width.
        const int column = (header->rect.right() + 1 - Geo().LeftMargin) / 14;
        EXPECT_EQ(grand->rect.right() + 1, Geo().LeftMargin + 13 * column);
        EXPECT_FALSE(texts.contains(QStringLiteral(" totaal = 88")));
    }
}

TEST_F(ScoreFormTest, TenthsInTheGridAndInTheSeriesBoxes)
{
    // The separator is read from the program's formats rather than written as a comma, so the test
    // holds under any locale.
    const QString sep(rtl::Formats().DecimalSeparator);
    Shoot({"1004", "Dekker"}, Card(60, true), QStringLiteral("T"));
    TPrintPersoonlijk grid;
    grid.SetNormal(true);
    QStringList texts = Record(grid, "1004").Texts();
    // In the grid a shot of 10.4 is drawn as two texts, the whole part with its separator and the
    // tenth, so the two are looked up apart.
    EXPECT_TRUE(texts.contains("10" + sep));
    EXPECT_TRUE(texts.contains(QStringLiteral("4")));
    EXPECT_EQ(texts.count("[92" + sep + "4]"), 6);
    EXPECT_TRUE(texts.contains("[554" + sep + "4]"));

    TPrintPersoonlijk pictures;
    texts = Record(pictures, "1004").Texts();
    // The picture boxes write the same sum after the whole total and with blanks inside the
    // brackets, unlike the grid's "[92,4]".
    EXPECT_EQ(texts.count(" totaal = 88   [ 92" + sep + "4 ]"), 6);
}

TEST_F(ScoreFormTest, ACardOf24ShotsFillsTheFirstRowOnly)
{
    Shooter x{"1005", "Evers"};
    x.shots = 24;
    Shoot(x, Card(24, true), QStringLiteral("A24"));
    TPrintPersoonlijk form;
    const TCanvasPage page = Record(form, "1005");
    const auto pictures = Pictures(page);
    // 24 shots make four series of six, not of ten, so there are four targets, and the diagram is
    // the fifth picture.
    ASSERT_EQ(pictures.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pictures[size_t(i)]->rect.top(), Geo().ScoreTop()) << i;
    EXPECT_EQ(pictures[4]->rect.left(), Geo().LeftMargin + Geo().W / 2); // the diagram, right half
    const QStringList texts = page.Texts();
    // The other 54 is the fourth series, 10 7 10 9 8 10. Six shots do not fit the cycle of five,
    // so the series differ: the second makes 53 and the third 52.
    EXPECT_EQ(texts.count(QStringLiteral(" totaal = 54")), 2); // 10 9 8 10 7 10
    EXPECT_TRUE(texts.contains(QStringLiteral("24")));
    EXPECT_FALSE(texts.contains(QStringLiteral("25")));
}

TEST_F(ScoreFormTest, TotalLinesFollowParticipationAndOptions)
{
    ShootTeam({"2001", "2002", "2003"}, 1, 60, false);
    Shooter noTeamNumber{"2004", "Geen"};
    noTeamNumber.klKorps = "K"; // a team class but no team number
    Shoot(noTeamNumber, Card(60, false));
    Shooter alone{"2005", "Alleen"};
    alone.pers = false;
    alone.prest = true;
    alone.recMed = true;
    Shoot(alone, Card(50, false));
    // Both options are on for all three cases, yet shooter 2001 must not show these lines: the
    // shooter's own flags have to be set as well, as they are for 2005.
    options().SetShowPrestatie(true);
    options().SetShowRecMed(true);

    const struct {
        const char* lic;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"2001", {"Totaal persoonlijk", "Totaal korps", "528"}, {"Totaal", "Prestatie", "Record medaille"}},
        {"2004", {"Totaal persoonlijk"}, {"Totaal korps"}},
        // without personal participation: the whole rings of the card
        {"2005", {"Totaal", "440", "Prestatie", "Nee", "Record medaille"}, {"Totaal persoonlijk", "Totaal korps"}},
    };
    for (const auto& c : cases) {
        TPrintPersoonlijk form;
        const QStringList texts = Record(form, c.lic).Texts();
        for (const QString& t : c.shown)
            EXPECT_TRUE(texts.contains(t)) << c.lic << " " << t.toStdString();
        // contains() on the list compares whole texts, so "Totaal" can be absent while "Totaal
        // persoonlijk" is there.
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << c.lic << " " << t.toStdString();
    }

    // the colon after the widest shown label, values one "8" further
    TPrintPersoonlijk form;
    const TCanvasPage page = Record(form, "2001");
    const TCanvasItem* korps = page.FindText(QStringLiteral("Totaal korps"));
    const TCanvasItem* pers = page.FindText(QStringLiteral("Totaal persoonlijk"));
    ASSERT_TRUE(korps && pers);
    EXPECT_GT(korps->rect.top(), pers->rect.top());
    EXPECT_EQ(pers->rect.left(), Geo().LeftMargin);
    EXPECT_GE(pers->rect.top(), Geo().TotalsTop());
}

TEST_F(ScoreFormTest, ShooterBlockDateAndTimeInTheFormsOwnFormats)
{
    Shoot({"1006", "Fransen"}, Card(10, false));
    // Kept to show at the end that the form's own formats do not leak into the program's formats
    // once it has printed.
    const QString programDates = rtl::Formats().ShortDateFormat;
    const QString programTimes = rtl::Formats().LongTimeFormat;
    TPrintPersoonlijk form;
    EXPECT_EQ(form.SDateFormat(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(form.LTimeFormat(), QStringLiteral("hh:nn"));
    // The slash in a date format stands for the program's date separator, so the expected text is
    // built with that separator and not with a slash.
    const QString sep(rtl::Formats().DateSeparator);
    TCanvasPage page = Record(form, "1006");
    const TCanvasItem* date = page.FindText("05" + sep + "03" + sep + "2024  14:07");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->rect.right() + 1, Geo().PageWidth - Geo().RightMargin);
    const TCanvasItem* club = page.FindText(QStringLiteral("Vereniging"));
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(date->rect.top(), club->rect.top()); // on line 7

    // Set on the form that has already printed: the new formats must count from its next Print on.
    form.SetSDateFormat(QStringLiteral("yyyy/mm/dd"));
    form.SetLTimeFormat(QStringLiteral("hh:nn:ss"));
    page = Record(form, "1006");
    EXPECT_NE(page.FindText("2024" + sep + "03" + sep + "05  14:07:00"), nullptr);
    EXPECT_EQ(rtl::Formats().ShortDateFormat, programDates);
    EXPECT_EQ(rtl::Formats().LongTimeFormat, programTimes);

    const QStringList texts = page.Texts();
    for (const char* t : {"PERSOONLIJK RESULTAAT FORMULIER", "Schietvereniging De Roos", "Licentie", "1006",
                          "Fransen, Piet", "1234 AB, Delft", "piet@example.nl", "801 De Roos", "Luchtgeweer staand",
                          "Serie", "3", "Onderste regel een", "Onderste regel twee", "Handtekening griffier :",
                          "Handtekening schutter :"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texts.contains(QStringLiteral("Baan"))); // no lane number
    EXPECT_EQ(page.FindText(QStringLiteral("PERSOONLIJK RESULTAAT FORMULIER"))->rect.topLeft(),
              QPoint(Geo().LeftMargin, Geo().TopMargin));
    // the bottom texts above the bottom margin, text 1 above text 2
    EXPECT_LT(page.FindText(QStringLiteral("Onderste regel een"))->rect.top(),
              page.FindText(QStringLiteral("Onderste regel twee"))->rect.top());
    EXPECT_GT(page.FindText(QStringLiteral("Onderste regel een"))->rect.top(), Geo().FooterTop());
}

TEST_F(ScoreFormTest, NothingToPrintIsSilent)
{
    Shoot({"1007", "Gerrits"}, Card(60, false)); // no team
    // This shooter gets a row but no shots, so the personal form finds him and still has nothing
    // to print.
    TNaw n;
    n.Clear();
    n.SetLicentie(QStringLiteral("1008"));
    n.SetDiscipline(QStringLiteral("LGX"));
    n.SetKlPers(QStringLiteral("A"));
    n.SaveToTable(QString(), QString(), true); // no card

    TPrintPersoonlijk personal;
    Record(personal, "1008", false);
    TPrintKorps team;
    Record(team, "1007", false);
    // Having nothing to print returns false without a message. A job that fails returns false too,
    // but with an error box, as the next test shows.
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ScoreFormTest, AFailedJobIsAbortedAndThePrinterChoiceRestored)
{
    InstalledPrinters installed({"Kantoor", "Zaal"}, "Zaal");
    ShootTeam({"2001", "2002", "2003"}, 1, 60, false);
    // The form's printer differs from the one now selected, so each Print has to switch. Only then
    // does finding "Kantoor" again afterwards prove that the choice was put back.
    options().SetUsePrinter(QStringLiteral("Zaal"));
    Printer().SelectPrinter(QStringLiteral("Kantoor"));
    // The folder "geen map" is never made, so the output file cannot be opened and the job fails
    // after it has been set up.
    const QString unwritable = dir.File(QStringLiteral("geen map/form.pdf"));
    Printer().SetOutputFileName(unwritable);

    TPrintPersoonlijk personal;
    // The answer must be queued before Print, because the error box comes up while Print is still
    // running.
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(personal.Print(QStringLiteral("2001"), QStringLiteral("LGX")));
    TPrintKorps team;
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(team.Print(QStringLiteral("2001"), QStringLiteral("LGX")));
    // An ASSERT, since the lines below index into the messages.
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral(" Fout !"));
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral(" Fout tijdens printen persoonlijk formulier!"));
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(dialogs.Messages()[1].caption, QStringLiteral(" Fout !! "));
    EXPECT_EQ(dialogs.Messages()[1].text, QStringLiteral(" Printen korps formulier is mislukt"));

    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(Printer().PrinterName(), QStringLiteral("Kantoor"));
    EXPECT_EQ(Printer().OutputFileName(), unwritable);
    EXPECT_EQ(Printer().Title(), QString());
    EXPECT_EQ(personal.UsePrinter(), QStringLiteral("Zaal"));
    // TearDown resets neither the output file nor the printer choice, so it is done here before
    // the next test prints.
    Printer().SetOutputFileName(QString());
    Printer().SelectPrinter(QString());

    // a printer that is not installed means the default one
    TPrintPersoonlijk other;
    // An installed name first, so that the empty name afterwards comes from refusing "Weg" and not
    // from the initial value.
    other.SetUsePrinter(QStringLiteral("Zaal"));
    other.SetUsePrinter(QStringLiteral("Weg"));
    EXPECT_EQ(other.UsePrinter(), QString());
}

TEST_F(ScoreFormTest, DesignImageKeepsItsAspectRatioAndABadOneIsSkipped)
{
    Shoot({"1009", "Hendriks"}, Card(10, false));
    // Twice as wide as high: scaled to the height of the picture band it must come out 2 *
    // PictureHeight wide, set against the right margin.
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString good = dir.File(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(logo.save(good, "BMP"));
    options().SetDesignImage(good);
    TPrintPersoonlijk form;
    TCanvasPage page = Record(form, "1009");
    auto pictures = Pictures(page);
    // The card has no positions and prints as a plain grid, so the logo is the one picture on the
    // page.
    ASSERT_EQ(pictures.size(), 1u);
    const TScoreFormGeometry g = Geo();
    EXPECT_EQ(pictures[0]->rect,
              QRect(g.PageWidth - g.RightMargin - 2 * g.PictureHeight, g.PictureTop(), 2 * g.PictureHeight,
                    g.PictureHeight));

    // This file exists but holds no image, which gives a message. The missing file further down
    // gives none, so there the count stays at 1.
    const QString bad = dir.File(QStringLiteral("kapot.jpg"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geen plaatje");
    f.close();
    options().SetDesignImage(bad);
    dialogs.QueueAnswer(ModalResult::OK);
    page = Record(form, "1009"); // the form goes on without it
    EXPECT_TRUE(Pictures(page).empty());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("Fout !"));
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("Fout tijdens laden grafisch-bestand "));

    options().SetDesignImage(dir.File(QStringLiteral("bestaat-niet.bmp"))); // skipped silently
    EXPECT_TRUE(Pictures(Record(form, "1009")).empty());
    EXPECT_EQ(dialogs.MessageCount(), 1);
}

TEST_F(ScoreFormTest, TeamOfThreeWithItsSeriesAndTotal)
{
    ShootTeam({"3001", "3002", "3003"}, 2, 50, false);
    TPrintKorps form;
    // The middle member's licence is asked for: any member leads to the form of the whole team.
    const TCanvasPage page = Record(form, "3002");
    const QStringList texts = page.Texts();
    const QString sep(rtl::Formats().DateSeparator);
    for (const char* t : {"KORPS RESULTAAT FORMULIER", "Vereniging", "De Roos", "Code", "801", "Korps Discipline",
                          "Luchtgeweer staand", "Korps Klasse", "K", "Korps nummer", "2", "naam", "licentie",
                          "serie 1", "serie 5", "totaal", "Lid3001, Piet", "3003", "steunseries, totaal",
                          "Handtekening griffier :", "Handtekening teamleider :"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(texts.contains("05" + sep + "03" + sep + "2024  14:07"));
    EXPECT_FALSE(texts.contains(QStringLiteral("serie 6"))); // an empty sixth series
    // Exact counts also rule out strays: 5 x 3 series of 88, five team series of 3 x 88 = 264 and
    // three member totals of 440, together 1320.
    EXPECT_EQ(texts.count(QStringLiteral("88")), 15);        // five series of three members
    EXPECT_EQ(texts.count(QStringLiteral("264")), 5);        // the team's series
    EXPECT_EQ(texts.count(QStringLiteral("440")), 3);        // the members' totals
    EXPECT_TRUE(texts.contains(QStringLiteral("1320")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Totaal korps   : 1320")));

    // columns: every value right-aligned to its column edge
    const TScoreFormGeometry g = Geo();
    // The name and licence columns are cut off to whole dots one by one and then added. Cutting
    // off the sum can differ by a dot: at a width of 4862 it is 1069 + 583 = 1652, against 1653
    // for 34 per cent at once.
    const int xl = g.LeftMargin + int(22.0 * g.W / 100) + int(12.0 * g.W / 100);
    const int step = int(8.0 * g.W / 100);
    EXPECT_EQ(page.FindText(QStringLiteral("serie 5"))->rect.right() + 1, xl + 5 * step);
    // The total stands after six series columns although "serie 6" is not printed: an empty series
    // loses its text, not its place.
    EXPECT_EQ(page.FindText(QStringLiteral("1320"))->rect.right() + 1, xl + 6 * step + int(10.0 * g.W / 100));
    EXPECT_EQ(page.FindText(QStringLiteral("1320"))->font.bold(), true);
}

TEST_F(ScoreFormTest, TeamRowWithAnEmptyThirdMemberAndTheClubCodeInKeyForm)
{
    Shoot({"4001", "Ivens", "K", 3}, Card(10, false));
    // a team row as an older program stored it: club code right-aligned, two members
    TTotKorps& t = s->TotKorps();
    // The row is filled by hand, so its sums must agree with each other: 88 + 90 = 178, as series
    // total and as grand total.
    t.Clear();
    t.SetVerCode(TBaseSchutter::KeyForm(QStringLiteral("801")));
    t.SetDiscipline(QStringLiteral("LGX"));
    t.SetKlasse(QStringLiteral("K"));
    t.SetKorpsNr(3);
    t.SetVerNaam(QStringLiteral("De Roos"));
    t.SetNaam(1, QStringLiteral("Ivens, Piet"));
    t.SetLicNr(1, QStringLiteral("4001"));
    t.SetTotSerie(1, 1, 88);
    t.SetTotaalS(1, 88);
    t.SetNaam(2, QStringLiteral("Jacobs, Jan"));
    t.SetLicNr(2, QStringLiteral("4002"));
    t.SetTotSerie(2, 1, 90);
    t.SetTotaalS(2, 90);
    t.SetTot(1, 178);
    t.SetTotaal(178);
    {
        // OpenTable tells whether this call opened the table, and it is closed again only in that
        // case, so a table that was already open stays open.
        const bool opened = t.OpenTable();
        t.SaveToTable(QString(), QString(), QString(), 0);
        if (opened)
            t.CloseTable();
    }
    s->Clear();
    TPrintKorps form;
    const TCanvasPage page = Record(form, "4001");
    const QStringList texts = page.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Jacobs, Jan")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Totaal korps   : 178")));
    EXPECT_TRUE(texts.contains(QStringLiteral("serie 1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("serie 2")));
    // the third member's line is there but empty: no value below the second member's
    const TCanvasItem* second = page.FindText(QStringLiteral("Jacobs, Jan"));
    const TCanvasItem* support = page.FindText(QStringLiteral("steunseries, totaal"));
    // Counts the texts that are strictly between the second member's line and the support line,
    // where the third member would stand. Texts on those two lines themselves do not count.
    int between = 0;
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Text && item.rect.top() > second->rect.top() &&
            item.rect.top() < support->rect.top() && !item.text.isEmpty())
            ++between;
    EXPECT_EQ(between, 0);
}

TEST_F(ScoreFormTest, BothFormsInPdf)
{
    // The cards have positions, so the personal form takes the way with pictures: "totaal = 88"
    // and the title with "(schotbeeld)" belong to that form.
    ShootTeam({"5001", "5002", "5003"}, 1, 60, true);
    const QString personalPdf = dir.File(QStringLiteral("persoonlijk.pdf"));
    Printer().SetOutputFileName(personalPdf);
    TPrintPersoonlijk personal;
    EXPECT_TRUE(personal.Print(QStringLiteral("5001"), QStringLiteral("LGX")));
    const QString teamPdf = dir.File(QStringLiteral("korps.pdf"));
    Printer().SetOutputFileName(teamPdf);
    TPrintKorps team;
    EXPECT_TRUE(team.Print(QStringLiteral("5001"), QStringLiteral("LGX")));
    Printer().SetOutputFileName(QString());

    EXPECT_EQ(PdfPageCount(personalPdf), 1);
    const QString p = PdfText(personalPdf);
    for (const char* t : {"PERSOONLIJK RESULTAAT FORMULIER", "Lid5001, Piet", "Luchtgeweer staand",
                          "totaal = 88", "Totaal persoonlijk", "Totaal korps", "Handtekening schutter :"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {personalPdf}).contains("Persoonlijke Score (schotbeeld)"));

    EXPECT_EQ(PdfPageCount(teamPdf), 1);
    const QString k = PdfText(teamPdf);
    // simplified() reduces runs of blanks to one, so the form's "Totaal korps   : 1584" is found
    // with single blanks. The sum is three members of 528.
    for (const char* t : {"KORPS RESULTAAT FORMULIER", "Lid5002, Piet", "steunseries, totaal", "serie 6",
                          "Totaal korps : 1584", "Handtekening teamleider :"})
        EXPECT_TRUE(k.simplified().contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {teamPdf}).contains("Team Score"));
}


TEST_F(ScoreFormTest, TheDiagramAndHistogramTextsPrintAtTheirPointSize)
{
    ShootTeam({"5001", "5002", "5003"}, 1, 60, true);
    const QString pdf = dir.File(QStringLiteral("diagram.pdf"));
    Printer().SetOutputFileName(pdf);
    TPrintPersoonlijk personal;
    EXPECT_TRUE(personal.Print(QStringLiteral("5001"), QStringLiteral("LGX")));
    Printer().SetOutputFileName(QString());
    // the histogram's "6 x 8" entries and the diagram's scale are drawn in
    // Arial 10 and stay text in the PDF
    const std::vector<PdfWord> words = PdfWords(pdf);
    int entries = 0;
    for (const PdfWord& w : words) {
        // An entry such as "6 x 8" comes back as separate words, and the lone "x" marks one entry.
        if (w.text != QLatin1String("x"))
            continue;
        ++entries;
        EXPECT_NEAR(PdfPointSize({w}, w.text, canvas::ArialFont(10)), 10, 0.4);
    }
    // Without this the loop would also pass when it found no entry at all, for instance if the
    // histogram were drawn as a bitmap.
    EXPECT_GT(entries, 0);
    // the scale's shot numbers under the diagram (every tenth shot), right of the page's middle
    int scale = 0;
    // A4 is 595 points wide in a PDF, and the diagram stands in the right half. The limit leaves
    // out the same numbers in the left half, such as those of the first and last series.
    for (const PdfWord& w : words)
        if (w.box.left() > 595 / 2.0 && (w.text == QLatin1String("10") || w.text == QLatin1String("50"))) {
            ++scale;
            EXPECT_NEAR(PdfPointSize({w}, w.text, canvas::ArialFont(10)), 10, 0.4) << w.text.toStdString();
        }
    EXPECT_GE(scale, 2);
}
