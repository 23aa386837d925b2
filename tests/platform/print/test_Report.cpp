/*
 * Builds small reports in code, lets Prepare lay them out into pages and compares the texts and
 * positions on those pages with sums worked out by hand. Bands hold labels and shapes, a
 * controller repeats its detail bands for each item, and its BeforeItem hook fills in the captions
 * before the bands of that item are laid out. Prepare has to run before Pages is read; Print then
 * sends the finished pages to a TPrinter. Positions are in page pixels from the corner of the
 * sheet, so margins and the bands above count in each expected value.
 */
#include "platform/print/Report.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A report of 16 rows: page header 40, title 70, per row a detail band of
// 100 and a child band of 30, page footer 30; A4 with margins of 38, so a
// page has room down to 1123 - 38 - 30 = 1055.
struct ListReport {
    TReport report;
    // Counts the runs of BeforePrint, which shows whether printing lays the report out again.
    int generated = 0;

    // Builds the bands and the hooks but does not call Prepare. The BeforePrint hook captures
    // this, so the object has to stay where it was built.
    ListReport()
    {
        report.SetTitle(QStringLiteral("Lijst"));
        TReportFont font;
        auto* header = report.AddBand(TReportBand::Type::PageHeader, QStringLiteral("Header"), 40);
        header->Add<TReportLabel>(QStringLiteral("qrlKop"), QRect(0, 5, 300, 20), QStringLiteral("Kop"), font);
        auto* title = report.AddBand(TReportBand::Type::Title, QStringLiteral("Title"), 70);
        title->Add<TReportLabel>(QStringLiteral("qrlTitel"), QRect(0, 10, 300, 20), QStringLiteral("Titel"), font);
        auto* footer = report.AddBand(TReportBand::Type::PageFooter, QStringLiteral("Footer"), 30);
        // The caption goes before the page number: on the first page the text reads "Pagina 1".
        footer->Add<TReportSysData>(QStringLiteral("qrlPage"), QRect(0, 5, 300, 20),
                                    TReportSysData::Kind::PageNumber, font)
            ->SetCaption(QStringLiteral("Pagina "));
        TReportController& rows = report.Detail();
        rows.SetItemCount(16);
        auto* detail = rows.AddDetailBand(QStringLiteral("Detail"), 100);
        auto* row = detail->Add<TReportLabel>(QStringLiteral("qrlRegel"), QRect(0, 0, 300, 20), QString(), font);
        auto* child = detail->AddChildBand(QStringLiteral("Child"), 30);
        auto* sub = child->Add<TReportLabel>(QStringLiteral("qrlKind"), QRect(20, 0, 300, 20), QString(), font);
        // One hook fills both labels, so a child band shows its own row's number even when it
        // lands on the next page.
        rows.BeforeItem = [row, sub](int item) {
            row->SetCaption(QStringLiteral("Regel %1").arg(item));
            sub->SetCaption(QStringLiteral("Kind %1").arg(item));
        };
        report.BeforePrint = [this](TReport&) { ++generated; };
    }

    // Gives the top of a text on a page counted from 0, or -1 when the text is not there, which
    // the tests use to show absence. The offset of the label in its band is included. The page
    // itself must exist; the index is not checked.
    int TopOf(int page, const QString& text) const
    {
        const TCanvasItem* item = report.Pages().pages[size_t(page)].FindText(text);
        return item ? item->rect.top() : -1;
    }
};

// Keeps the order in which the page lists its texts, so comparing the result with a list checks
// the order of the rows as well as their presence.
QStringList Rows(const TCanvasPage& page, const QString& prefix)
{
    QStringList result;
    for (const QString& t : page.Texts())
        if (t.startsWith(prefix))
            result << t;
    return result;
}

} // namespace

TEST(Report, BandsBreakOverPagesWhereTheyNoLongerFit)
{
    ListReport r;
    r.report.Prepare();
    ASSERT_EQ(r.report.PageCount(), 3);
    const auto& pages = r.report.Pages().pages;

    // The header starts at the margin of 38. The footer stays at 1055 on each page, also on the
    // third, where the rows already stop at 78 + 2 * 130 = 338.
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(r.TopOf(p, QStringLiteral("Kop")), 38 + 5) << p;
        EXPECT_EQ(r.TopOf(p, QStringLiteral("Pagina %1").arg(p + 1)), 1055 + 5) << p;
        EXPECT_EQ(pages[size_t(p)].size, QSize(794, 1123));
    }
    // The title only on the first page, under the page header.
    EXPECT_EQ(r.TopOf(0, QStringLiteral("Titel")), 78 + 10);
    EXPECT_EQ(r.TopOf(1, QStringLiteral("Titel")), -1);

    // Page 1: rows 0..6 from y 148; the child of row 6 (at 1028..1058) no
    // longer fits and opens page 2 right under the page header.
    EXPECT_EQ(Rows(pages[0], QStringLiteral("Regel")).size(), 7);
    // Margin 38, header 40 and title 70 put row 0 at 148. Each row takes 100 + 30, so row 6 starts
    // at 148 + 6 * 130 = 928 and its detail band ends at 1028, still above the limit of 1055.
    EXPECT_EQ(r.TopOf(0, QStringLiteral("Regel 0")), 148);
    EXPECT_EQ(r.TopOf(0, QStringLiteral("Kind 5")), 148 + 5 * 130 + 100);
    EXPECT_EQ(r.TopOf(0, QStringLiteral("Regel 6")), 928);
    EXPECT_EQ(r.TopOf(0, QStringLiteral("Kind 6")), -1);
    // Without a title the room on page 2 starts at 38 + 40 = 78. The child left over from row 6
    // takes 30, which puts row 7 at 108.
    EXPECT_EQ(r.TopOf(1, QStringLiteral("Kind 6")), 78);
    EXPECT_EQ(r.TopOf(1, QStringLiteral("Regel 7")), 108);
    // Page 2: rows 7..13; row 14 would end at 1118 and goes to page 3.
    EXPECT_EQ(Rows(pages[1], QStringLiteral("Regel")),
              (QStringList{"Regel 7", "Regel 8", "Regel 9", "Regel 10", "Regel 11", "Regel 12", "Regel 13"}));
    EXPECT_EQ(Rows(pages[2], QStringLiteral("Regel")), (QStringList{"Regel 14", "Regel 15"}));
    // Row 14 moves as a whole, so no leftover child comes before it and it starts directly under
    // the header.
    EXPECT_EQ(r.TopOf(2, QStringLiteral("Regel 14")), 78);
    EXPECT_EQ(Rows(pages[2], QStringLiteral("Kind")), (QStringList{"Kind 14", "Kind 15"}));
}

TEST(Report, PagesAreGeneratedOnceAndPrintedAsTheyStand)
{
    ListReport r;
    TempDir dir;
    int told = 0;
    // The callback is called once for each page made.
    r.report.Prepare([&](int) { ++told; });
    EXPECT_EQ(told, 3);

    TPrinter printer;
    const QString all = dir.File(QStringLiteral("all.pdf"));
    printer.SetOutputFileName(all);
    r.report.Print(printer);
    const QString part = dir.File(QStringLiteral("part.pdf"));
    printer.SetOutputFileName(part);
    // The range counts from 1 and includes both ends, so 2 to 3 gives two pages. They keep the
    // numbers they got in Prepare: the first page of this file says "Pagina 2".
    r.report.Print(printer, 2, 3);
    // Still 1 after two jobs: Print uses the pages that Prepare left and does not run the hooks
    // again.
    EXPECT_EQ(r.generated, 1);
    EXPECT_EQ(printer.Title(), QString()); // the printer's own choice is back

    EXPECT_EQ(PdfPageCount(all), 3);
    const QStringList pages = PdfPages(all);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Titel")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Regel 6")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Kind 6")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Kind 6")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Regel 15")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Pagina 3")));
    EXPECT_EQ(PdfPageCount(part), 2);
    EXPECT_TRUE(PdfPages(part)[0].contains(QStringLiteral("Pagina 2")));

    // On a recording printer the report's own pages arrive.
    TCanvasRecording recording;
    // The output file name is still set at this point; the pages go to the recording all the same.
    printer.SetRecording(&recording);
    r.report.Print(printer);
    ASSERT_EQ(recording.PageCount(), 3);
    EXPECT_EQ(recording.pages[2].Texts(), r.report.Pages().pages[2].Texts());
    EXPECT_EQ(r.generated, 1);
}

TEST(Report, DisabledComponentsAndBandsAreLeftOut)
{
    TReport report;
    TReportFont font;
    TReportController& rows = report.Detail();
    rows.SetItemCount(3);
    auto* band = rows.AddDetailBand(QStringLiteral("Detail"), 20);
    auto* shown = band->Add<TReportLabel>(QStringLiteral("a"), QRect(0, 0, 100, 20), QString(), font);
    // Disabled on the component itself, so its text "uit" is missing from every row, while the
    // label beside it prints.
    band->Add<TReportLabel>(QStringLiteral("b"), QRect(100, 0, 100, 20), QStringLiteral("uit"), font)->SetEnabled(false);
    auto* child = band->AddChildBand(QStringLiteral("Child"), 20);
    child->Add<TReportLabel>(QStringLiteral("c"), QRect(0, 0, 100, 20), QStringLiteral("kind"), font);
    rows.BeforeItem = [shown](int item) { shown->SetCaption(QStringLiteral("rij %1").arg(item)); };
    // The band of row 1 is left out by its hook, and its child with it.
    int item = 0;
    // The hook counts its own calls, so it depends on running once per row: the calls see 0, 1 and
    // 2, and only the second sets print to false.
    band->BeforePrint = [&](TReportBand&, bool& print) { print = item++ != 1; };
    report.Prepare();

    ASSERT_EQ(report.PageCount(), 1);
    const TCanvasPage& page = report.Pages().pages[0];
    EXPECT_EQ(page.Texts(), (QStringList{"rij 0", "kind", "rij 2", "kind"}));
    // Row 0 and its child take 20 + 20. Row 1 leaves no gap, so row 2 follows at 38 + 40 = 78.
    EXPECT_EQ(page.FindText(QStringLiteral("rij 2"))->rect.top(), 38 + 40);
    // Names are found without regard to case, and a disabled component can still be found.
    EXPECT_EQ(report.FindComponent(QStringLiteral("B"))->Enabled(), false);
    EXPECT_EQ(report.FindBand(QStringLiteral("child")), child);
}

TEST(Report, ASubDetailRunsItsOwnRowsForEveryItem)
{
    // A data set as the report sees one: First, Eof, Next.
    struct Rows {
        // Within this test the name of the struct hides the function Rows defined above.
        QStringList rows;
        int at = 0;
        void First() { at = 0; }
        // True at once for an empty list, so a group without rows gives no detail bands.
        bool Eof() const { return at >= rows.size(); }
        void Next() { ++at; }
    } data;
    // The empty group in the middle checks that its own band still prints and that nothing of the
    // group before it is repeated.
    const QList<QStringList> groups = {{"a", "b"}, {}, {"c"}};

    TReport report;
    TReportFont font;
    TReportController& master = report.Detail();
    master.SetItemCount(int(groups.size()));
    auto* group = master.AddDetailBand(QStringLiteral("Group"), 20)
                      ->Add<TReportLabel>(QStringLiteral("g"), QRect(0, 0, 100, 20), QString(), font);
    TReportController* sub = master.AddSubDetail(QStringLiteral("Sub"));
    // The controller gets the address of data and walks through it until Eof, in place of a fixed
    // item count. The struct is declared before the report and so outlives it.
    sub->SetDataSet(&data);
    auto* row = sub->AddDetailBand(QStringLiteral("Row"), 20)
                    ->Add<TReportLabel>(QStringLiteral("r"), QRect(20, 0, 100, 20), QString(), font);
    // Runs before the sub-detail of the same item starts, so the new rows are in place by then.
    // The position is not reset here; First has to do that, as it still stands at the end of the
    // previous group.
    master.BeforeItem = [&](int item) {
        group->SetCaption(QStringLiteral("Groep %1").arg(item));
        data.rows = groups[item];
    };
    // Reading the row at the current position is valid only between a false Eof and the call of
    // Next.
    sub->BeforeItem = [&](int) { row->SetCaption(data.rows[data.at]); };
    report.Prepare();

    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(report.Pages().pages[0].Texts(), (QStringList{"Groep 0", "a", "b", "Groep 1", "Groep 2", "c"}));
    const TCanvasItem* c = report.Pages().pages[0].FindText(QStringLiteral("c"));
    // Five bands of 20 come before this one, the three groups and rows a and b, so the top is 38 +
    // 100 = 138. The left is the margin plus the label's own 20.
    EXPECT_EQ(c->rect.topLeft(), QPoint(38 + 20, 38 + 5 * 20));
}

TEST(Report, LabelsAlignInTheirWidthAndShapesDrawAtTheirPlace)
{
    TReport report;
    // Without margins, and with the band at the top of the page, the positions given below are
    // also the positions on the page.
    report.SetMargins(QMargins(0, 0, 0, 0));
    // A height of 1 does not clip what the band holds: the shapes below reach down to y 804 and
    // are still drawn.
    auto* band = report.AddBand(TReportBand::Type::Title, QStringLiteral("Title"), 1);
    TReportFont font;
    font.pixels = 20;
    font.bold = true;
    struct Case {
        TReportAlignment alignment;
        const char* text;
    } cases[] = {{TReportAlignment::Left, "links"}, {TReportAlignment::Right, "rechts"}, {TReportAlignment::Center, "midden"}};
    int y = 0;
    for (const Case& k : cases) {
        band->Add<TReportLabel>(QString::fromLatin1(k.text), QRect(100, y, 400, 30), QString::fromLatin1(k.text), font)
            ->SetAlignment(k.alignment);
        y += 40;
    }
    auto* box = band->Add<TReportShape>(QStringLiteral("box"), QRect(24, 200, 585, 93), TReportShape::Kind::Rectangle);
    box->SetBrushColor(clBlack);
    band->Add<TReportShape>(QStringLiteral("line"), QRect(24, 801, 585, 3), TReportShape::Kind::HorizontalLine);
    report.Prepare();

    const TCanvasPage& page = report.Pages().pages[0];
    TCanvas measure;
    // The same size and weight as the labels, so that the widths measured here can be compared
    // with the recorded ones.
    measure.SetFont(PrintFont(QStringLiteral("Arial"), 20, true));
    EXPECT_EQ(page.FindText(QStringLiteral("links"))->rect.left(), 100);
    // QRect::right() is the last pixel inside, one less than left plus width; adding 1 gives the
    // edge of the label, 100 + 400 = 500.
    EXPECT_EQ(page.FindText(QStringLiteral("rechts"))->rect.right() + 1, 500);
    const QRect mid = page.FindText(QStringLiteral("midden"))->rect;
    EXPECT_NEAR(mid.center().x(), 300, 1);
    // The recorded rectangle fits the text itself, not the 400 pixels of the label.
    EXPECT_EQ(mid.width(), measure.TextWidth(QStringLiteral("midden")));
    EXPECT_EQ(page.FindText(QStringLiteral("links"))->font.family(), QStringLiteral("Liberation Sans"));

    ASSERT_EQ(page.items.size(), 5u);
    // One pixel less each way than the 585 by 93 given: in Qt a one-pixel outline along this
    // rectangle covers the full size.
    EXPECT_EQ(page.items[3].rect, QRect(24, 200, 584, 92));
    EXPECT_EQ(page.items[3].brush.color(), QColor(Qt::black));
    // The line runs through the middle of its height of 3, at 801 + 1 = 802, from 24 to 24 + 585 =
    // 609.
    EXPECT_EQ(page.items[4].points, QPolygon({QPoint(24, 802), QPoint(609, 802)}));
    // The whole layout lies on the A4 page.
    EXPECT_TRUE(QRect(QPoint(0, 0), page.size).contains(page.items[4].rect));
}

TEST(Report, ACutOffLabelEndsWhatDoesNotFitWithDots)
{
    TCanvas measure;
    // Must be the font the labels get below, otherwise the widths in the cases would not lie on
    // the borders they are meant to test.
    measure.SetFont(PrintFont(QStringLiteral("Arial"), 13));
    const QString club = QStringLiteral("Schietclub Veluwe - Apeldoorn");
    const int whole = measure.TextWidth(club);
    // An empty printed means that no fixed text is expected; the result is then checked by the
    // rules at the end of the loop.
    struct Case {
        QString text;
        int width;
        QString printed;
    };
    // In the case with the blank, the width is one pixel short of "Schietclub Veluwe -...". The
    // dash has to go, and the blank before it goes too, so the dots stand directly after Veluwe.
    const Case cases[] = {
        {club, whole, club},                                  // just fits: whole, no dots
        {QStringLiteral("Kort"), 100, QStringLiteral("Kort")},
        {club, whole - 1, QString()},                         // one pixel short: cut, with dots
        {club, 100, QString()},
        // a cut right after a blank: the dots follow the word
        {club, measure.TextWidth(QStringLiteral("Schietclub Veluwe -...")) - 1, QStringLiteral("Schietclub Veluwe...")},
        // narrower than the dots themselves: what of them fits
        {club, measure.TextWidth(QStringLiteral("..")), QStringLiteral("..")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TReport report;
        report.SetMargins(QMargins(0, 0, 0, 0));
        auto* band = report.AddBand(TReportBand::Type::Title, QStringLiteral("Title"), 1);
        band->Add<TReportLabel>(QStringLiteral("cut"), QRect(0, 0, c.width, 20), c.text, Arial(13))->SetCutOff(true);
        // the same without cutting prints whole, whatever its width
        band->Add<TReportLabel>(QStringLiteral("whole"), QRect(0, 30, c.width, 20), c.text, Arial(13));
        report.Prepare();
        const QStringList texts = report.Pages().pages[0].Texts();
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[1], c.text);
        const QString printed = texts[0];
        // Holds for all cases, including the one where only two of the three dots fit.
        EXPECT_LE(measure.TextWidth(printed), c.width) << printed.toStdString();
        if (!c.printed.isEmpty()) {
            EXPECT_EQ(printed, c.printed);
            continue;
        }
        // cut as late as the width allows: one character more and it would not fit
        ASSERT_TRUE(printed.endsWith(QStringLiteral("..."))) << printed.toStdString();
        const QString kept = printed.chopped(3);
        EXPECT_TRUE(c.text.startsWith(kept)) << printed.toStdString();
        // The kept text plus its next character and the dots must be too wide. This does not suit
        // a cut after a blank: the dropped blank may still fit, which is why that case gives its
        // exact text.
        EXPECT_GT(measure.TextWidth(c.text.left(kept.size() + 1) + QStringLiteral("...")), c.width);
    }
}
