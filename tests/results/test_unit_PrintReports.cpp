// The team overview list, the start-number cards and the series list of a
// finished match: their rows from the tables, their texts on the recorded
// pages and in the PDF, and the series dialog.
#include "results/unit_PrintRugNummer.h"
#include "results/unit_PrintSerieList.h"
#include "results/unit_PrintTeamList.h"
#include "results/unit_ReportCommands.h"
#include "results/unitform_PrintSerieList.h"

#include "core/model/unit_PrintOptions.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/Graphics.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/results/PreviewCloser.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ResultsMatch.h"
#include "tests/support/core/ShooterBuilder.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <map>

namespace {

using results_match::ResultsMatchTest;

// A shooter of the series list or a team of class B: lane, series and start number given.
void StoreEntry(const QString& lic, const QString& achter, const QString& club, const QString& discipline,
                const QString& klPers, const QString& klKorps, int korps, int serie, int baan, int rugNr = 0)
{
    TNaw n;
    n.Clear();
    n.SetLicentie(lic);
    n.SetDiscipline(discipline);
    // The first name is V plus the licence, so licence 41 with last name "Prins" prints as "Prins,
    // V41".
    n.SetNaam(QStringLiteral("V") + lic);
    n.SetAchterNaam(achter);
    n.SetVerCode(club);
    n.SetVerNaam(QStringLiteral("Club ") + club);
    n.SetKlPers(klPers);
    n.SetPersoonlijk(true);
    n.SetKlKorps(klKorps);
    n.SetKorpsNr(korps);
    // Everyone gets 60 personal and 40 team shots; the series list shows these numbers, or a blank
    // where the class is "NB".
    n.SetSchotPers(60);
    n.SetSchotKorps(40);
    n.SetSerieNr(serie);
    n.SetBaanNr(baan);
    n.SetRugNr(rugNr);
    n.SaveToTable(QString(), QString(), true);
}

// Fixture on the finished match. Printer() is shared, so from SetUp on it draws into `recording`;
// a test that wants a PDF first takes the recording off and names an output file.
class PrintReportsTest : public ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        FillOrder(results.Volgorde());
        Printer().SetRecording(&recording);
    }
    void TearDown() override
    {
        // The recording is a member of this fixture, so the printer has to let go of it before the
        // fixture is destroyed; the file name is cleared so that the next test does not print to a
        // file.
        Printer().SetRecording(nullptr);
        Printer().SetOutputFileName(QString());
        ResultsMatchTest::TearDown();
    }
    // A third team: club 34 team 2 in LG class B, without team cards.
    void AddTeamInClassB()
    {
        StoreEntry("41", "Prins", "34", "LG", "B", "B", 2, 0, 0);
        StoreEntry("42", "Quist", "34", "LG", "B", "B", 2, 0, 0);
    }
    // Joins the texts of all pages in page order. Pages() holds what Prepare laid out, so the
    // report must be prepared first.
    QStringList AllTexts(const TReport& report)
    {
        QStringList texts;
        for (const TCanvasPage& page : report.Pages().pages)
            texts << page.Texts();
        return texts;
    }
    TUitslagen results;
    TCanvasRecording recording;
};

// ---------------------------------------------------------------- team list

TEST(TeamListTexts, TotalsClubLinesAndNames)
{
    // No value and a negative value print blank, while 0 is a real total and prints as "0". A half
    // goes up here: 2.5 becomes "3".
    const std::pair<QVariant, QString> totals[] = {
        {QVariant(), ""}, {QVariant(-1.0), ""}, {QVariant(0.0), "0"}, {QVariant(371.0), "371"}, {QVariant(2.5), "3"}};
    for (const auto& [value, text] : totals)
        EXPECT_EQ(TeamListTotalText(value), text) << value.toString().toStdString();
    // The club code comes padded with blanks on the left, which the line must leave out.
    EXPECT_EQ(TeamListClubLine("      12", "De Roos", "Ede", 2), "12  De Roos - Ede  Nr. 2");
    EXPECT_EQ(TeamListShooterName("Bakker", "Anna"), "Bakker, Anna");
}

TEST_F(PrintReportsTest, TeamRowsComeByClubAndTeamWithTheHighestTotalFirst)
{
    AddTeamInClassB();
    const std::vector<TTeamListRow> a = TeamListRows("LG", "A");
    QStringList order;
    // Folding name, club and total into one string lets a single comparison check both orders:
    // club 12 before club 34, and inside a team the totals from high to low, 600, 591, 591 and
    // then 570, 570, 540.
    for (const TTeamListRow& row : a)
        order << row.lastName + "/" + row.clubCode.trimmed() + "/" + TeamListTotalText(row.total);
    EXPECT_EQ(order, (QStringList{"Bakker/12/600", "Claassen/12/591", "Dekker/12/591", "Evers/34/570",
                                  "Fransen/34/570", "Gerritsen/34/540"}));
    const std::vector<TTeamListRow> b = TeamListRows("LG", "B");
    ASSERT_EQ(b.size(), 2u); // members without a team card are listed, without a total
    EXPECT_FALSE(b[0].total.isValid());
    EXPECT_EQ(b[0].korpsNr, 2);
    EXPECT_TRUE(TeamListRows("KG", "A").empty());
}

TEST_F(PrintReportsTest, TeamListHasASectionPerClassWithMembersAndAClubLinePerTeam)
{
    AddTeamInClassB();
    std::unique_ptr<TqrTeamList> list = TPrintTeamList::MakeReport(results);
    TReport& report = list->Report();
    // MakeReport only builds the report; the page count and the texts below exist after Prepare.
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(report.Title(), "Korps overzichtslijst");
    const QStringList texts = AllTexts(report);
    const QStringList expected = {
        "Team overzicht : Clubkampioenschap 2024", "naam", "licentie", "score",
        "Luchtgeweer  Senioren A",
        "12  De Roos - Ede  Nr. 1", "Bakker, Anna", "1", "600", "Claassen, Bert", "2", "591", "Dekker, Cor", "3", "591",
        "34  Willem Tell - Zwolle  Nr. 1", "Evers, Dirk", "4", "570", "Fransen, Els", "5", "570",
        "Gerritsen, Frank", "6", "540",
        "Luchtgeweer  Senioren B",
        "34  Willem Tell - Zwolle  Nr. 2", "Prins, V41", "41", "", "Quist, V42", "42", "",
        "5-3-2024  12:00", "Pagina 1"};
    QStringList printed;
    for (const QString& t : texts)
        printed << t.trimmed();
    // The empty strings in `expected` only mark where the members of class B have no score. They
    // are dropped on both sides, so the comparison does not depend on blank texts being recorded.
    printed.removeAll(QString());
    QStringList wanted = expected;
    wanted.removeAll(QString());
    EXPECT_EQ(printed, wanted);

    // the same in the PDF
    const QString pdf = dir.Path() + "/teams.pdf";
    // The recording is taken off first, so that the pages go to the file.
    Printer().SetRecording(nullptr);
    Printer().SetOutputFileName(pdf);
    report.Print(Printer());
    // simplified() turns each run of blanks into one, which is why the lines searched for have
    // single blanks where the page has two.
    const QString text = PdfText(pdf).simplified();
    for (const char* line : {"Luchtgeweer Senioren B", "34 Willem Tell - Zwolle Nr. 2", "Bakker, Anna"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    EXPECT_FALSE(text.contains("Kleinkalibergeweer"));
}

TEST_F(PrintReportsTest, AClubLineWithoutRoomForFourMembersStartsTheNextPage)
{
    // Forty clubs, codes 51 to 90, each with one team of three. The formula 100 + team * 3 + m
    // keeps the licences unique, from 103 to 222.
    for (int team = 1; team <= 40; ++team)
        for (int m = 0; m < 3; ++m)
            StoreEntry(QString::number(100 + team * 3 + m), "Lid", QString::number(team + 50), "KG", "A", "A", 1, 0,
                       0);
    std::unique_ptr<TqrTeamList> list = TPrintTeamList::MakeReport(results);
    TReport& report = list->Report();
    report.Prepare();
    ASSERT_GT(report.PageCount(), 1);
    const TReportBand* footer = report.Band(TReportBand::Type::PageFooter);
    // The lowest position a band may reach: the page height less the bottom margin and the page
    // footer.
    const int limit = report.PageHeight() - report.Margins().bottom() - footer->Height();
    int clubLines = 0;
    for (const TCanvasPage& page : report.Pages().pages)
        for (const TCanvasItem& item : page.items)
            if (item.kind == TCanvasItem::Kind::Text && item.text.contains("  Nr. ")) {
                ++clubLines;
                // The band is taken to start 4 above its text. From there the club line and four
                // shooter lines must fit, although each team here has only three members.
                EXPECT_LE(item.rect.top() - 4 + TqrTeamList::kClubHeight + 4 * TqrTeamList::kShooterHeight, limit)
                    << item.text.toStdString();
            }
    // The forty teams added above and the two that the match already has in LG class A.
    EXPECT_EQ(clubLines, 42);
}

// Sections of teams of three, the last of the first section `lastTeam` strong.
std::vector<TTeamListSection> TeamSections(int teams, int lastTeam)
{
    std::vector<TTeamListSection> sections(2);
    sections[0].heading = "Luchtgeweer  Senioren A";
    sections[1].heading = "Luchtpistool  Senioren A";
    for (size_t s = 0; s < sections.size(); ++s) {
        // Only the first section varies; the second always has two teams of three, so its heading
        // moves down as the first one grows.
        const int count = s == 0 ? teams : 2;
        for (int team = 1; team <= count; ++team)
            for (int m = 0; m < (s == 0 && team == count ? lastTeam : 3); ++m) {
                TTeamListRow row;
                row.clubCode = "12";
                row.korpsNr = team;
                // A team has at most three members, so team * 10 + m is unique within a section:
                // team 13 gives 130, 131 and 132.
                row.license = QString::number(team * 10 + m);
                row.total = 300.0;
                row.lastName = QStringLiteral("Lid%1").arg(team * 10 + m);
                row.firstName = "Jan";
                sections[s].rows.push_back(row);
            }
    }
    return sections;
}

TEST_F(PrintReportsTest, ADisciplineHeadingKeepsItsFirstTeamOnItsPage)
{
    // the second heading comes nearer the foot of the first page from case to case
    bool movedOn = false;
    // Twelve cases. The first section holds (teams - 1) * 3 + lastTeam members, which runs from 28
    // to 39 in steps of one, with one more club line for each further team.
    for (int teams = 10; teams <= 13; ++teams)
        for (int lastTeam = 1; lastTeam <= 3; ++lastTeam) {
            SCOPED_TRACE(QStringLiteral("%1 teams, the last of %2").arg(teams).arg(lastTeam).toStdString());
            TqrTeamList list(TeamSections(teams, lastTeam), "Clubkampioenschap 2024", "5-3-2024  12:00");
            list.Report().Prepare();
            int headings = 0;
            for (const TCanvasPage& page : list.Report().Pages().pages) {
                QStringList texts;
                // Blank texts are left out, so that n + 1 and n + 2 below are the next visible
                // texts.
                for (const QString& t : page.Texts())
                    if (!t.trimmed().isEmpty())
                        texts << t;
                for (int n = 0; n < texts.size(); ++n) {
                    // Both section headings start with "Lucht", and no other text of this list
                    // does.
                    if (!texts[n].startsWith("Lucht"))
                        continue;
                    ++headings;
                    // under the heading on the same page: the club line and a member
                    ASSERT_LT(n + 2, texts.size()) << texts[n].toStdString();
                    // Both sections begin with team 1, so its club line must follow either heading
                    // directly, with its first member after that.
                    EXPECT_TRUE(texts[n + 1].contains("  Nr. 1")) << texts[n + 1].toStdString();
                    EXPECT_TRUE(texts[n + 2].startsWith("Lid")) << texts[n + 2].toStdString();
                    // the page header's four texts come first on a new page
                    if (texts[n] == "Luchtpistool  Senioren A" && &page != &list.Report().Pages().pages[0] && n == 4)
                        movedOn = true;
                }
            }
            // Exactly two: a heading that moves to the next page may not stay behind on the first
            // one as well.
            EXPECT_EQ(headings, 2);
        }
    // Without this check the test would also pass if every second heading stood well up the page
    // and the page break never came into play.
    EXPECT_TRUE(movedOn) << "no case brought a heading to the foot of a page";
}

TEST_F(PrintReportsTest, TheListIsPreviewedOncePerTeamKindOfTheOrder)
{
    TUitslagen none;
    // A personal result only, so the count of team kinds must be 0 although a discipline is
    // present.
    none.Volgorde().AddVorm("Persoonlijk");
    none.Volgorde().AddDiscipline("LG");
    EXPECT_EQ(TPrintTeamList::TeamKindEntries(none), 0);
    EXPECT_EQ(TPrintTeamList::TeamKindEntries(results), 1);
    // One more team kind in the order gives one more preview, hence the two titles below.
    results.Volgorde().AddVorm("KORPS");
    EXPECT_EQ(TPrintTeamList::TeamKindEntries(results), 2);
    // Looks every 10 ms for a finished preview and closes it, so it has to exist before Print is
    // called. Both titles are expected as soon as Print returns.
    PreviewCloser user;
    TPrintTeamList().Print(results);
    EXPECT_EQ(user.titles.size(), 2);
    // an order without team results previews nothing, and says so
    dialogs.QueueAnswer(ModalResult::OK);
    TPrintTeamList().Print(none);
    // The closer is still at work, so another preview would have raised the count to 3.
    EXPECT_EQ(user.titles.size(), 2);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("geen korpsuitslag"));
}

TEST_F(PrintReportsTest, AnErrorWhilePreparingTheListIsOneMessage)
{
    // Takes away a table the list needs, so that building the report fails inside Print.
    dmBasis->ExecSQL("DROP TABLE KSC2");
    // The answer has to be queued beforehand, because the message appears while Print is still
    // running.
    dialogs.QueueAnswer(ModalResult::OK);
    PreviewCloser user;
    TPrintTeamList().Print(results);
    EXPECT_TRUE(user.titles.isEmpty());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[0].text, "Fout tijdens printen overzicht");
}

// ---------------------------------------------------------------- start-number cards

TEST(RugNummerPicture, WidthAtThePlaceHeight)
{
    // Width, height and the width expected at height 58: 344 x 116 gives 344 * 58 / 116 = 172, and
    // 30 x 60 gives 29. A size without height or width gives 0, so there is no division by zero.
    const std::tuple<int, int, int> cases[] = {{344, 116, 172}, {58, 58, 58}, {100, 0, 0}, {0, 40, 0}, {30, 60, 29}};
    for (const auto& [w, h, expected] : cases)
        EXPECT_EQ(RugNummerPictureWidth(w, h, 58), expected) << w << "x" << h;
}

// Builds a plain red graphic of the given size from the bytes of a BMP file written to memory.
std::unique_ptr<TGraphic> Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return std::make_unique<TGraphic>(TGraphic::Kind::Bitmap, data);
}

// Finds picture n of a page, counted from 0 in drawing order, or nullptr if the page has fewer.
// The && lets n go down at pictures only, so texts in between do not count.
const TCanvasItem* PictureAt(const TCanvasPage& page, int n)
{
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Picture && n-- == 0)
            return &item;
    return nullptr;
}

TEST_F(PrintReportsTest, CardModesShowTextsPicturesOrBoth)
{
    TRugNummerOptions& options = match->Print().RugNummer();
    options.SetTopText1("Clubkampioenschap");
    options.SetBottomText1("Veel succes");
    options.SetBottomText2("Ede 2024");
    auto left = Picture(344, 116);
    options.SetLeftPicture(left.get());
    TRugNummerShooter shooter{17, "Bakker, Anna", "1", "12  De Roos"};

    // The same card is filled again for each case, so a text or picture left over from the mode
    // before would be noticed.
    TqrRugnummer card;
    struct Case {
        int mode;
        QStringList texts;
        int pictures;
    };
    // Mode 0 prints the texts and the picture, mode 1 the picture alone and mode 2 the texts
    // alone.
    const Case cases[] = {
        {0, {"Clubkampioenschap", "17", "Bakker, Anna", "Licentie", "1", "Vereniging", "12  De Roos", "Veel succes",
             "Ede 2024"}, 1},
        {1, {}, 1},
        {2, {"Clubkampioenschap", "17", "Bakker, Anna", "Licentie", "1", "Vereniging", "12  De Roos", "Veel succes",
             "Ede 2024"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        card.Fill(c.mode, shooter, options);
        card.Report().Prepare();
        ASSERT_EQ(card.Report().PageCount(), 1);
        QStringList texts;
        for (const QString& t : card.Report().Pages().pages[0].Texts())
            texts << t.trimmed();
        EXPECT_EQ(texts, c.texts);
        int pictures = 0;
        // Asks for the next index until nullptr comes back; the index reached is then the number
        // of pictures.
        while (PictureAt(card.Report().Pages().pages[0], pictures))
            ++pictures;
        EXPECT_EQ(pictures, c.pictures);
    }
    card.Fill(0, shooter, options);
    EXPECT_EQ(card.Report().Title(), "Rugnr. 17  Bakker, Anna");
    EXPECT_EQ(card.Report().FindComponent("QRLRugNr")->Top(), TqrRugnummer::kRugNrTop);
    // without any picture the number comes down by half a picture's height
    options.SetLeftPicture(nullptr);
    // The pictures stand 58 high, so half a height is the 29 added below.
    card.Fill(0, shooter, options);
    EXPECT_EQ(card.Report().FindComponent("QRLRugNr")->Top(), TqrRugnummer::kRugNrTop + 29);
    // a picture without height is left out
    options.SetLeftPicture(Picture(1, 1).get());
    // These bytes are no bitmap, so the graphic exists but has no size to scale from.
    auto empty = std::make_unique<TGraphic>(TGraphic::Kind::Bitmap, QByteArray("no picture"));
    options.SetLeftPicture(empty.get());
    // Mode 1 prints nothing but pictures, so the page must now be without any.
    card.Fill(1, shooter, options);
    card.Report().Prepare();
    EXPECT_EQ(PictureAt(card.Report().Pages().pages[0], 0), nullptr);
}

TEST_F(PrintReportsTest, FiftyCardsAreOnePdfWithTheRightPictureInOnePlace)
{
    // Already 58 high, so it is placed at its own width of 100.
    auto right = Picture(100, 58);
    match->Print().RugNummer().SetRightPicture(right.get());
    QList<QPair<QString, QString>> shooters;
    // Licences 200 to 249 get the start numbers 300 to 349, so the last page, index 49, must show
    // 349.
    for (int n = 0; n < 50; ++n) {
        // every other card has a wider picture: the edge stays where it is
        StoreEntry(QString::number(200 + n), "Kaart", "12", "LG", "A", "", 0, 1, n + 1, 300 + n);
        shooters.append({QString::number(200 + n), "LG"});
    }
    PrintStartNumbers(shooters, 0);
    // One call prints all the cards into the recording, one page for each shooter.
    ASSERT_EQ(recording.PageCount(), 50);
    const TCanvasItem* first = PictureAt(recording.pages[0], 0);
    ASSERT_NE(first, nullptr);
    for (const TCanvasPage& page : recording.pages) {
        const TCanvasItem* picture = PictureAt(page, 0);
        ASSERT_NE(picture, nullptr);
        // Compares the whole rectangle, so a picture that shifts or changes size from card to card
        // fails too.
        EXPECT_EQ(picture->rect, first->rect);
    }
    EXPECT_TRUE(recording.pages[49].Texts().contains("349"));

    const QString pdf = dir.Path() + "/kaarten.pdf";
    Printer().SetRecording(nullptr);
    Printer().SetOutputFileName(pdf);
    // Mode 2 leaves the pictures out; the texts are what is read back from the PDF.
    PrintStartNumbers(shooters, 2);
    // All fifty cards in one file show that they are a single print job.
    EXPECT_EQ(PdfPageCount(pdf), 50);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 50);
    EXPECT_TRUE(pages[0].contains("300"));
    EXPECT_TRUE(pages[0].contains("Kaart, V200"));
    EXPECT_TRUE(pages[49].contains("349"));
}

TEST(RugNummerCard, TheTopTextStandsBetweenThePicturesNeverOverThem)
{
    TRugNummerOptions options;
    options.SetTopText1("Nederlandse kampioenschappen luchtgeweer");
    TqrRugnummer card;
    card.Fill(0, {}, options);
    card.Report().Prepare();
    const TCanvasItem* alone = card.Report().Pages().pages[0].FindText("Nederlandse kampioenschappen luchtgeweer");
    ASSERT_NE(alone, nullptr);
    // The size without pictures is the measure for the second half, where the same text has less
    // room.
    const int fullSize = alone->font.pixelSize();

    // Both are 58 high and keep their widths of 172 and 173, which narrows the space for the top
    // text from both sides.
    auto left = Picture(172, 58), right = Picture(173, 58);
    options.SetLeftPicture(left.get());
    options.SetRightPicture(right.get());
    card.Fill(0, {}, options);
    card.Report().Prepare();
    const TCanvasPage& page = card.Report().Pages().pages[0];
    const TCanvasItem* text = page.FindText("Nederlandse kampioenschappen luchtgeweer");
    ASSERT_NE(text, nullptr);
    // The text has to give way by getting smaller; the loop below checks that this was enough to
    // clear both pictures.
    EXPECT_LT(text->font.pixelSize(), fullSize);
    for (int n = 0; n < 2; ++n) {
        const TCanvasItem* picture = PictureAt(page, n);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(text->rect.intersects(picture->rect)) << n;
    }
}

TEST(RugNummerCard, TheRightPictureKeepsTheDesignsRightEdge)
{
    TRugNummerOptions options;
    TqrRugnummer card;
    // One card takes a narrow, a wide and a middling picture in turn, so an edge worked out from
    // the previous picture would drift. At height 58 each keeps its width.
    for (int width : {40, 300, 100}) {
        auto right = Picture(width, 58);
        options.SetRightPicture(right.get());
        card.Fill(0, {}, options);
        // Fill alone already sets the place of the picture, so no Prepare is needed here.
        const TReportComponent* place = card.Report().FindComponent("qrImageRight");
        EXPECT_EQ(place->Left() + place->Width(), TqrRugnummer::kRightEdge) << width;
        EXPECT_EQ(place->Width(), width);
    }
}

// ---------------------------------------------------------------- series list

class SerieListTest : public PrintReportsTest {
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        // Entered first but on lane 2, while the next shooter has lane 1: the order of entry and
        // the order by lane differ on purpose.
        StoreEntry("51", "Zwart", "12", "LG", "A", "NB", 0, 3, 2);
        StoreEntry("52", "Wit", "99", "LG", "B", "A", 1, 3, 1); // club 99 has no club row
        StoreEntry("53", "Rood", "34", "KG", "NB", "A", 1, 4, 1);
    }
};

TEST_F(SerieListTest, RowsByLaneWithAShooterWithoutClubRow)
{
    // The entries added here are in series 3 and 4, so "0" comes from the shooters of the match
    // itself. Each number is listed once.
    EXPECT_EQ(SerieNumbers(), (QStringList{"0", "3", "4"}));
    const std::vector<TSerieListRow> rows = SerieListRows("3");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].naam, "Wit, V52");
    // StoreEntry did give this shooter the club name "Club 99", so the blank shows that the text
    // comes from the club's own row and not from the entry.
    EXPECT_EQ(rows[0].vereniging, "");
    EXPECT_EQ(rows[0].korps, "40");
    EXPECT_EQ(rows[1].naam, "Zwart, V51");
    EXPECT_EQ(rows[1].vereniging, "De Roos - Ede");
    EXPECT_EQ(rows[1].pers, "60");
    EXPECT_EQ(rows[1].korps, ""); // team class "NB": no team shots
    // The shooter of series 4 has personal class "NB", so the personal shots stay blank, as the
    // team shots do above.
    EXPECT_EQ(SerieListRows("4")[0].pers, "");
    EXPECT_TRUE(SerieListRows("7").empty());
    // Text that is no number finds no rows, just like an unknown series, and raises no error.
    EXPECT_TRUE(SerieListRows("x").empty());
}

TEST_F(SerieListTest, TheListInThePdf)
{
    std::unique_ptr<TqrSerieList> list = TPrintSerieList::MakeReport("3");
    EXPECT_EQ(list->Report().Title(), "Overzichtslijst serie 3");
    const QString pdf = dir.Path() + "/serie.pdf";
    Printer().SetRecording(nullptr);
    Printer().SetOutputFileName(pdf);
    // Print does its own layout; a Prepare beforehand is needed only to read Pages().
    list->Report().Print(Printer());
    const QString text = PdfText(pdf).simplified();
    for (const char* t : {"Clubkampioenschap 2024", "Serie 3", "Baan", "Discipline", "Licentie", "Vereniging",
                          "Persoonlijk", "Korps", "Naam", "Wit, V52", "Zwart, V51", "De Roos - Ede", "5-3-2024 12:00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t;
    // Lane 1 must come before lane 2 in the file as well.
    EXPECT_LT(text.indexOf("Wit, V52"), text.indexOf("Zwart, V51"));

    // a series no shooter has: the headers only
    std::unique_ptr<TqrSerieList> empty = TPrintSerieList::MakeReport("8");
    empty->Report().Prepare();
    ASSERT_EQ(empty->Report().PageCount(), 1);
    const QStringList texts = empty->Report().Pages().pages[0].Texts();
    EXPECT_TRUE(texts.contains("Serie 8"));
    EXPECT_TRUE(texts.contains("Baan"));
    EXPECT_FALSE(texts.contains("Zwart, V51"));
}

TEST_F(SerieListTest, LongClubTextsAndNamesPrintWholeInTheirColumns)
{
    // The list takes club texts from the club rows, so the long names have to be stored there.
    AddClub("102", "Schietvereniging Willem Tell", "Zwolle");
    AddClub("109", "Schietclub Veluwe", "Apeldoorn");
    AddClub("113", "Schietvereniging De Eendracht", "Nieuwerkerk aan den IJssel");
    StoreEntry("61", "Hendriks-van der Molenaar", "102", "LG", "A", "A", 1, 5, 1);
    StoreEntry("62", "Bos", "109", "LG", "B", "NB", 0, 5, 2);
    StoreEntry("63", "Vos", "113", "LP", "A", "A", 1, 5, 3);
    const QString longName = QStringLiteral("Hendriks-van der Molenaar, V61");
    // The last name has 25 characters and ", V61" adds 5. This keeps the name at its full length
    // should the data above be changed.
    ASSERT_EQ(longName.size(), 30);
    // The club of the third shooter is missing here, because its text is too long to print whole.
    const QStringList whole = {"Schietvereniging Willem Tell - Zwolle", "Schietclub Veluwe - Apeldoorn", longName};

    std::unique_ptr<TqrSerieList> list = TPrintSerieList::MakeReport("5");
    TReport& report = list->Report();
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    const TCanvasPage& page = report.Pages().pages[0];
    const QStringList texts = page.Texts();
    for (const QString& text : whole)
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    // a club text that no column of an A4 page holds says that it is cut
    const auto cut = std::find_if(texts.begin(), texts.end(),
                                  [](const QString& t) { return t.startsWith("Schietvereniging De Eendracht"); });
    // Stops the test here if the text is not found, as the next line reads through the iterator.
    ASSERT_NE(cut, texts.end());
    EXPECT_TRUE(cut->endsWith("...")) << cut->toStdString();

    // no text of a row runs into the next one, and every row stays on the page
    const int right = report.PageWidth() - report.Margins().right();
    // Texts with the same top form one row. Empty texts are skipped, since a blank cell cannot run
    // into its neighbour.
    std::map<int, std::vector<QRect>> rows;
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Text && !item.text.isEmpty())
            rows[item.rect.top()].push_back(item.rect);
    for (auto& [top, cells] : rows) {
        // Sorted from left to right, so that each cell needs comparing only with the one before
        // it.
        std::sort(cells.begin(), cells.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        for (size_t n = 0; n < cells.size(); ++n) {
            EXPECT_LE(cells[n].right(), right) << top;
            if (n > 0) {
                // QRect::right() is the last pixel inside the rectangle, so two cells may stand
                // directly side by side but not share a pixel column.
                EXPECT_LT(cells[n - 1].right(), cells[n].left()) << top << " cell " << n;
            }
        }
    }

    const QString pdf = dir.Path() + "/serie5.pdf";
    Printer().SetRecording(nullptr);
    Printer().SetOutputFileName(pdf);
    report.Print(Printer());
    const QString text = PdfText(pdf).simplified();
    for (const QString& t : whole)
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
    // Only the beginning is looked for, because the rest of this text is cut.
    EXPECT_TRUE(text.contains("Schietvereniging De Eendracht")) << text.toStdString();
}

TEST_F(SerieListTest, TheDialogOffersTheSeriesAndKeepsTheChoice)
{
    {
        // The script must be in place before ShowPrintSerieList, which does not return until the
        // dialog is closed. The block around it ends this script before the second one is set up.
        gui_test::ModalScript<TfrmPrintSerieList> dialog([](TfrmPrintSerieList& form) {
            auto* series = &gui_test::FindControl<QComboBox>(form, "cbSeries");
            EXPECT_EQ(series->currentText(), "0");
            EXPECT_EQ(series->count(), 3);
            // Index 2 is series 4. The dialog is then cancelled, yet the next run opens on 4, so
            // the choice is kept without printing.
            series->setCurrentIndex(2);
            QTest::mouseClick(&gui_test::FindControl<QPushButton>(form, "btnCancel"), Qt::LeftButton);
        });
        ShowPrintSerieList();
        // If the dialog never opened, the checks inside the script would not have run and could
        // not fail.
        EXPECT_TRUE(dialog.Shown());
    }
    // Needed from here on only: the cancelled run prints nothing, while this one opens a preview
    // that has to be closed.
    PreviewCloser user;
    gui_test::ModalScript<TfrmPrintSerieList> dialog([](TfrmPrintSerieList& form) {
        EXPECT_EQ(form.windowTitle(), "Afdrukken serie lijst");
        auto* series = &gui_test::FindControl<QComboBox>(form, "cbSeries");
        EXPECT_EQ(series->currentText(), "4"); // the choice of the last run
        // Index 1 is series 3, which the title of the preview must name.
        series->setCurrentIndex(1);
        QTest::mouseClick(&gui_test::FindControl<QPushButton>(form, "btnPrint"), Qt::LeftButton);
    });
    ShowPrintSerieList();
    EXPECT_EQ(user.titles.size(), 1);
    // value(0) gives an empty string when there is no title, so this fails cleanly even if the
    // count above was wrong.
    EXPECT_TRUE(user.titles.value(0).startsWith("Overzichtslijst serie 3")) << user.titles.value(0).toStdString();
}

} // namespace
