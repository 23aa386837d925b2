// The club printouts: the list report with and without its secretary and
// internet rows, on the recording canvas, in the preview and in PDF; one
// club drawn on the printer canvas.
#include "admin/unit_PrintClubs.h"

#include "admin/unitform_Verenigingen.h"
#include "platform/print/Printer.h"
#include "platform/print/unitform_QXPreview.h"
#include "tests/admin/AdminMatch.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Two clubs are stored for each test: 123 with its own, its secretary's and its internet fields
// filled, and 456 with a name too long for its column, a place and a secretary. The list reads
// them through QVER2, the single printout looks its club up by code.
class ClubPrintouts : public AdminMatchTest {
protected:
    void SetUp() override {
        AdminMatchTest::SetUp();
        TVer v;
        v.Clear();
        v.SetVerCode("123");
        v.SetVerNaam("De Roos");
        v.SetDistrict("ZH");
        v.SetRegio("03");
        v.SetVerAdres("Dorpsstraat 1");
        v.SetVerPostCode("1234 AB");
        v.SetVerPlaats("Utrecht");
        v.SetVerTelNr("030-1234567");
        v.SetSecNaam("J. Jansen");
        v.SetSecAdres("Laan 2");
        v.SetSecPostCode("1235 CD");
        v.SetSecPlaats("Zeist");
        v.SetSecTelNr("030-7654321");
        v.SetINetSite("www.deroos.nl");
        v.SetEMail("secretaris@deroos.nl");
        v.SetOpmerking("opgericht 1901");
        v.SaveToTable(QString(), false);
        AddClub("456", "KONINKLIJKE SCHUTTERIJ DE TELL", "Ede", "P. de Vries");
        // Opened after both clubs are stored, so the rows of the query include them.
        dmBasis->TVER2->Open();
        dmBasis->QVER2->Open();
        Printer().SetExportFolderProvider({});
    }
    // Runs after a failed ASSERT too, when a test has left early with its recording or file name
    // still set. The recording is a local of the test, so the printer has to let go of it before
    // another test prints.
    void TearDown() override {
        Printer().SetRecording(nullptr);
        Printer().SetOutputFileName(QString());
        Printer().SetExportFolderProvider({});
        Printer().SetTitle(QString());
        AdminMatchTest::TearDown();
    }
    // Clubs 1000 and up, so a list runs over several pages.
    void AddManyClubs(int count) {
        for (int i = 0; i < count; ++i)
            AddClub(QString::number(1000 + i), QString("Club %1").arg(i), "Plaats", "Secretaris");
        // Reopening makes the query read the table again, so that the clubs just added are among
        // its rows.
        dmBasis->QVER2->Close();
        dmBasis->QVER2->Open();
    }
};

// Gives the top of a text on the page, or -1 when it is not there. The miss is recorded with
// ADD_FAILURE, which does not stop the test, so the other comparisons of the case still run.
int TopOf(const TCanvasPage& page, const QString& text) {
    const TCanvasItem* item = page.FindText(text);
    if (!item) ADD_FAILURE() << "not on the page: " << text.toStdString();
    return item ? item->rect.top() : -1;
}

// A club has one row of its own, one more with the secretary and one more with the internet data,
// and the header grows by the same count. With the secretary only that makes 2 rows, so the codes
// of the two clubs lie 16 * 2 + 2 = 34 pixels apart.
TEST_F(ClubPrintouts, ListRowsPerClubFollowTheOptions) {
    const struct {
        bool secretary, internet;
        int rowsPerClub;
        int headerRows;
    } cases[] = {{true, true, 3, 3}, {true, false, 2, 2}, {false, true, 2, 2}, {false, false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "secretary " << c.secretary << " internet " << c.internet);
        // A new form per case, so the options of one case cannot carry over into the next.
        TQRVerenigingenForm form(*dmBasis->QVER2);
        form.SetOptions(c.secretary, c.internet);
        TReport& report = form.QuickRep1();
        report.Prepare();
        ASSERT_EQ(report.PageCount(), 1);
        const TCanvasPage& page = report.Pages().pages[0];
        const QStringList texts = page.Texts();

        for (const char* title : {"Code", "Naam", "Adres", "Postcode", "Plaats", "Telefoon"})
            EXPECT_TRUE(texts.contains(title)) << title;
        EXPECT_EQ(texts.contains("naam secretaris"), c.secretary);
        EXPECT_EQ(texts.contains("tel. secretaris"), c.secretary);
        EXPECT_EQ(texts.contains("Internet adres"), c.internet);
        EXPECT_EQ(texts.contains("e-mail"), c.internet);
        EXPECT_EQ(texts.contains("J. Jansen"), c.secretary);
        EXPECT_EQ(texts.contains("030-7654321"), c.secretary);
        EXPECT_EQ(texts.contains("secretaris@deroos.nl"), c.internet);

        // The line lies under the last title row, the first club under the line.
        const TCanvasItem* line = nullptr;
        // The last line item on the page is kept; items of another kind are passed over.
        for (const TCanvasItem& item : page.items)
            if (item.kind == TCanvasItem::Kind::Line) line = &item;
        ASSERT_NE(line, nullptr);
        // The lowest title row belongs to the last option that is on: internet below secretary,
        // secretary below the plain titles. With both on it lies 2 * kTitleRow under "Naam".
        const int lastTitle = c.internet ? TopOf(page, "Internet adres")
                                         : (c.secretary ? TopOf(page, "naam secretaris") : TopOf(page, "Naam"));
        EXPECT_EQ(lastTitle - TopOf(page, "Naam"), (c.headerRows - 1) * TQRVerenigingenForm::kTitleRow);
        EXPECT_GT(line->rect.top(), lastTitle + 12);
        EXPECT_GT(TopOf(page, "De Roos"), line->rect.top());
        // Each club takes its rows and the spacing band.
        EXPECT_EQ(TopOf(page, "456") - TopOf(page, "123"),
                  16 * c.rowsPerClub + 2);
        EXPECT_TRUE(texts.contains("Pagina 1"));
    }
}

// Text that starts at its column is compared by left edge, the code and the e-mail by right edge.
// The secretary and internet rows share the columns of the club row, so the secretary's name and
// the site both begin under "Naam".
TEST_F(ClubPrintouts, ListColumnsStandUnderTheirTitles) {
    TQRVerenigingenForm form(*dmBasis->QVER2);
    form.SetOptions(true, true);
    TReport& report = form.QuickRep1();
    report.Prepare();
    const TCanvasPage& page = report.Pages().pages[0];
    auto left = [&](const QString& text) { return page.FindText(text)->rect.left(); };
    auto right = [&](const QString& text) { return page.FindText(text)->rect.right(); };
    EXPECT_EQ(left("De Roos"), left("Naam"));
    EXPECT_EQ(left("J. Jansen"), left("Naam"));
    EXPECT_EQ(left("www.deroos.nl"), left("Naam"));
    EXPECT_EQ(left("Dorpsstraat 1"), left("Adres"));
    EXPECT_EQ(left("Utrecht"), left("Plaats"));
    EXPECT_EQ(left("030-7654321"), left("Telefoon"));
    // the code and the e-mail are right-aligned: the code under "Code", the mail at the right margin
    EXPECT_EQ(right("123"), right("Code"));
    EXPECT_EQ(right("secretaris@deroos.nl"), right("e-mail"));
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge that
    // has to meet the margin.
    EXPECT_EQ(right("e-mail") + 1, report.PageWidth() - report.Margins().right());
    EXPECT_TRUE(page.FindText("Code")->font.bold());
    EXPECT_TRUE(page.FindText("J. Jansen")->font.italic());
    // a name longer than its column is cut off before the next column
    const TCanvasItem* longName = nullptr;
    // Searched by its first word, because the printed text is cut and no longer equals the stored
    // name.
    for (const TCanvasItem& item : page.items)
        if (item.text.startsWith("KONINKLIJKE")) longName = &item;
    ASSERT_NE(longName, nullptr);
    EXPECT_NE(longName->text, QString("KONINKLIJKE SCHUTTERIJ DE TELL"));
    EXPECT_LT(longName->rect.right(), left("Adres"));
}

TEST_F(ClubPrintouts, ChildBandsMakeTheListLonger) {
    AddManyClubs(120);
    // Indexed by the bool of the loop: pages[0] counts without the extra rows, pages[1] with both.
    int pages[2] = {};
    for (bool all : {false, true}) {
        TQRVerenigingenForm form(*dmBasis->QVER2);
        form.SetOptions(all, all);
        TReport& report = form.QuickRep1();
        report.Prepare();
        pages[all] = report.PageCount();
        // every page has its header and its own page number
        for (int i = 0; i < report.PageCount(); ++i) {
            const QStringList texts = report.Pages().pages[size_t(i)].Texts();
            EXPECT_TRUE(texts.contains("Telefoon"));
            EXPECT_TRUE(texts.contains(QString("Pagina %1").arg(i + 1)));
        }
    }
    // Below a header of 29 pixels 55 clubs of 18 pixels fit on a page, below
    // one of 63 pixels 19 clubs of 50: 122 clubs take 3 and 7 pages.
    EXPECT_EQ(pages[0], 3);
    EXPECT_EQ(pages[1], 7);
}

TEST_F(ClubPrintouts, ListInPdf) {
    const QString pdf = dir.File("clubs.pdf");
    TQRVerenigingenForm form(*dmBasis->QVER2);
    form.SetOptions(true, false);
    // With an output file name set the print goes to that PDF. The name is cleared right after, so
    // that later prints do not go there as well.
    Printer().SetOutputFileName(pdf);
    form.QuickRep1().Print(Printer());
    Printer().SetOutputFileName(QString());
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = pages[0].split('\n', Qt::SkipEmptyParts);
    // Gives the first line with the text, each run of blanks made one, so the column gaps of the
    // PDF do not matter. First counts: "secretaris" has to find the title row, which stands above
    // the clubs.
    auto lineWith = [&](const QString& text) {
        for (const QString& line : lines)
            if (line.contains(text)) return line.simplified();
        return QString();
    };
    EXPECT_EQ(lineWith("Postcode"), "Code Naam Adres Postcode Plaats Telefoon");
    EXPECT_EQ(lineWith("secretaris"), "naam secretaris tel. secretaris");
    EXPECT_EQ(lineWith("De Roos"), "123 De Roos Dorpsstraat 1 1234 AB Utrecht 030-1234567");
    // The secretary's row has no code in front, so it begins with the name.
    EXPECT_EQ(lineWith("J. Jansen"), "J. Jansen Laan 2 1235 CD Zeist 030-7654321");
    EXPECT_TRUE(lineWith("Pagina 1").contains("Pagina 1"));
    EXPECT_FALSE(pages[0].contains("Internet adres"));
    EXPECT_FALSE(pages[0].contains("www.deroos.nl"));
}

// Draws the club on a canvas bound to a page, without a printer, and checks the place of each
// text. The expected columns are worked out from the font's own measures, so no text width is
// fixed in the test.
TEST_F(ClubPrintouts, OneClubLinesOnTheCanvas) {
    TVer ver;
    QString naamPlaats, district, regio;
    ASSERT_TRUE(ver.Lookup("123", naamPlaats, district, regio));
    TCanvasPage page;
    TCanvas canvas;
    canvas.Bind(nullptr, &page, 96);
    TPrintVereniging::Draw(canvas, ver, 794, 1123);
    canvas.Unbind();

    // The margins are cut off, not rounded: 56.37 and 56.71 both give 56, where rounding would
    // make the second 57.
    const int x = 56;  // trunc(794 / 100 * 7.1)
    const int y0 = 56; // trunc(1123 / 100 * 5.05)
    canvas.SetFontName("Arial");
    canvas.SetFontSize(10);
    const int h = canvas.Font().pixelSize();
    const struct {
        // The numbers skip 9 to 11 and 17 to 19: those lines stay empty between the club,
        // secretary and internet blocks.
        int line; // from 1
        const char* caption;
        const char* value;
    } lines[] = {{1, "Code", "123"},           {2, "Naam", "De Roos"},
                 {3, "District", "ZH"},        {4, "Regio", "03"},
                 {5, "Adres", "Dorpsstraat 1"}, {6, "Postcode", "1234 AB"},
                 {7, "Plaats", "Utrecht"},     {8, "Telefoon", "030-1234567"},
                 {12, "Secretaris", "J. Jansen"}, {13, "Adres", "Laan 2"},
                 {14, "Postcode", "1235 CD"},  {15, "Plaats", "Zeist"},
                 {16, "Telefoon", "030-7654321"}, {20, "Internet adres", "www.deroos.nl"},
                 {21, "e-mail", "secretaris@deroos.nl"}, {22, "Opmerking", "opgericht 1901"}};
    int widest = 0;
    // Captions are measured in the regular style, so this has to come before the switch to bold;
    // the two gaps of "88" after it are measured in bold.
    for (const auto& l : lines) widest = std::max(widest, canvas.TextWidth(l.caption));
    canvas.SetFontStyle(fsBold);
    const int colonX = x + widest + canvas.TextWidth("88");
    const int valueX = colonX + canvas.TextWidth("88");

    QList<QPoint> captions, colons, values;
    // The colon is tested first, so its style plays no part; of the rest, bold marks a value and
    // regular a caption. Each list keeps the order of drawing, which lets index i stand for
    // lines[i].
    for (const TCanvasItem& item : page.items) {
        ASSERT_EQ(item.kind, TCanvasItem::Kind::Text);
        if (item.text == ":")
            colons << item.rect.topLeft();
        else if (item.font.bold())
            values << item.rect.topLeft();
        else
            captions << item.rect.topLeft();
    }
    ASSERT_EQ(captions.size(), 16);
    ASSERT_EQ(colons.size(), 16);
    ASSERT_EQ(values.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const int y = y0 + (lines[i].line - 1) * 2 * h;
        EXPECT_EQ(captions[i], QPoint(x, y)) << lines[i].caption;
        EXPECT_EQ(colons[i], QPoint(colonX, y)) << lines[i].caption;
        EXPECT_EQ(values[i], QPoint(valueX, y)) << lines[i].value;
    }
    // The order of drawing is part of the check: first the captions, then the 16 colons, then the
    // values.
    QStringList written;
    for (const auto& l : lines) written << l.caption;
    written << QStringList(16, ":");
    for (const auto& l : lines) written << l.value;
    EXPECT_EQ(page.Texts(), written);
}

TEST_F(ClubPrintouts, OneClubOnThePrinterAndInPdf) {
    TCanvasRecording recording;
    // While the recording is set the pages land in it, so the single page counted below covers
    // both calls.
    Printer().SetRecording(&recording);
    PrintClub("0123"); // the code as typed names the stored club
    PrintClub("999");  // no such club: nothing
    Printer().SetRecording(nullptr);
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_EQ(Printer().Title(), ""); // the job's title was the job's only
    EXPECT_NE(recording.pages[0].FindText("opgericht 1901"), nullptr);

    const QString pdf = dir.File("club.pdf");
    Printer().SetOutputFileName(pdf);
    PrintClub("456");
    Printer().SetOutputFileName(QString());
    const QString text = PdfText(pdf);
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Title: +gegevens ")));
    QStringList lines;
    // Lines with nothing but blanks are dropped and runs of blanks made one, so caption, colon and
    // value read as "Code : 456".
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Code : 456");
    EXPECT_EQ(lines[1], "Naam : KONINKLIJKE SCHUTTERIJ DE TELL");
    EXPECT_TRUE(lines.contains("Secretaris : P. de Vries"));
    EXPECT_TRUE(lines.contains("Plaats : Ede"));
}

// ShowClubList returns only when its window closes, so what the user does is set up beforehand:
// the timer that closes the preview and the handler for the window. The list goes to the preview,
// the single club to the recording.
TEST_F(ClubPrintouts, ListAndClubFromTheClubWindow) {
    QString seen;
    int pages = 0;
    // The user closes the preview once the report stands in it.
    QTimer user;
    // Fires from the event loop while the preview is open. It waits for Finished, so that the
    // title and page count are read from a complete report.
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<TfrmQXPreview*>(w);
                preview && preview->isVisible() && preview->State() == TPreviewState::Finished) {
                seen = preview->windowTitle();
                pages = preview->Preview()->PageCount();
                QTest::keyClick(preview, Qt::Key_Escape);
            }
    });
    user.start(10);
    TCanvasRecording recording;
    WhenModal<TVerMainForm>([&](TVerMainForm& f) {
        // Set before miPrintList is triggered, since that action opens this dialog and waits for
        // it.
        WhenModal<TfrmPrintClubsOptions>([](TfrmPrintClubsOptions& o) {
            o.cbSecretary->setChecked(true);
            o.cbInternet->setChecked(false);
            QTest::mouseClick(Find<QPushButton>(o, "btnPrint"), Qt::LeftButton);
        });
        dmBasis->QVER2->Locate("VerCode", TVer::StoredCode("456"));
        f.findChild<QAction*>("miPrintList")->trigger();
        // the list stays on the club it stood on
        EXPECT_EQ(f.CurrentCode(), "456");
        // Set only after the list has been through the preview, so the one recorded page is that
        // of the single club.
        Printer().SetRecording(&recording);
        f.findChild<QAction*>("miPrintClub")->trigger();
        Printer().SetRecording(nullptr);
        // Closes the club window, which lets ShowClubList return.
        f.accept();
    });
    ShowClubList();
    EXPECT_EQ(seen, "Afdrukken verenigingen - 1 pagina");
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(recording.PageCount(), 1);
    EXPECT_NE(recording.pages[0].FindText("P. de Vries"), nullptr);
    // the options are kept for the next run
    WhenModal<TfrmPrintClubsOptions>([](TfrmPrintClubsOptions& o) {
        // This is a new dialog, so the boxes can only show what was kept from the one answered
        // above.
        EXPECT_TRUE(o.cbSecretary->isChecked());
        EXPECT_FALSE(o.cbInternet->isChecked());
        o.reject();
    });
    TfrmPrintClubsOptions().exec();
}

} // namespace
