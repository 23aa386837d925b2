// The fixed-lane score form on the recording canvas of the program's
// printer and in PDF: pictures six to a page with the header, shooter block,
// totals and footer on every page; the grid, most recent card first, for a
// card without positions; the smaller values of cards of 15; the grid
// continuing on a new page before it reaches the totals; nothing printed
// without an extra card; NVB2 left as it was found.
#include "capture/unit_PrintVasteBaan.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Shots.h"
#include "platform/db/DbTable.h"
#include "platform/print/Printer.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <gtest/gtest.h>

namespace {

const QString kLic = "801";

int Pictures(const TCanvasPage& page) {
    int n = 0;
    for (const TCanvasItem& item : page.items) n += item.kind == TCanvasItem::Kind::Picture;
    return n;
}

class VasteBaanFormTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        d->SetSchijftype(1);
        AddClasses(d);
        match->VB().SetVBMaximumAantal(40);
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetTopTextAll("Schietvereniging De Roos");
        o.SetBottomText1("Onderste regel een");
        o.SetShowVasteBaan(true);
        o.SetShowHandTekening(true);
        StartSchutter();
        Printer().SetExportFolderProvider({});
    }
    void TearDown() override {
        Printer().SetRecording(nullptr);
        Printer().SetTitle(QString());
        TemporaryMatchTest::TearDown();
    }
    // The whole value of the first shot of card k (from 1): 9, 8, ..., 1, 9, ...
    static int First(int k) { return 10 - ((k - 1) % 9 + 1); }
    // The card's whole-ring sum: its first shot and 9 for every other one.
    static int Sum(int k, int shots) { return First(k) + 9 * (shots - 1); }
    // The shooter in class klVB with `count` extra cards of `shots` shots
    // (9,1 each but the first); his cards of before are gone.
    void Cards(const QString& klVB, int count, int shots, bool positions, int withoutPositions = 0) {
        match->VB().SetVBSchoten(shots);
        s->Nvb().DeleteAll(kLic, "LG");
        TShooterFields x;
        x.lic = kLic;
        x.discipline = "LG";
        x.achter = "Vermeer";
        x.klVB = klVB;
        StoreShooter(x);
        ASSERT_TRUE(s->Naw().Load(kLic, "LG"));
        for (int k = 1; k <= count; ++k) {
            TNvbShots card;
            for (int n = 1; n <= shots; ++n) {
                TShotItem& shot = card[size_t(n - 1)];
                shot.SetShot(n == 1 ? 10 * First(k) : 91);
                if (positions && k != withoutPositions) {
                    shot.SetXOffset((n % 5 - 2) * 60);
                    shot.SetYOffset((n % 3 - 1) * 80);
                }
            }
            s->StoreNvbCard(card, 0, true);
        }
        s->Clear();
    }
    TCanvasRecording Record(bool normal = false, bool expectPrinted = true) {
        TCanvasRecording recording;
        Printer().SetRecording(&recording);
        TPrintVasteBaan form;
        form.SetNormal(normal);
        EXPECT_EQ(form.Print(kLic, "LG"), expectPrinted);
        Printer().SetRecording(nullptr);
        return recording;
    }
    static TScoreFormGeometry Geo() {
        const TPrinter a4;
        return VasteBaanGeometry(a4.PageWidth(), a4.PageHeight());
    }
};

TEST(VasteBaanGeometry, MarginsOfTwoPercentAndTwoRowsOfPictures) {
    const TScoreFormGeometry g = VasteBaanGeometry(5000, 7000);
    EXPECT_EQ(g.LeftMargin, 100);
    EXPECT_EQ(g.RightMargin, 100);
    EXPECT_EQ(g.TopMargin, 70);
    EXPECT_EQ(g.W, 4800);
    EXPECT_EQ(g.HeaderHeight, 346);   // T(5.05 * 68.6)
    EXPECT_EQ(g.ShooterHeight, 686);
    EXPECT_EQ(g.ScoreHeight, 3770);   // T((1600 + 4.16 * 68.6) * 2)
    EXPECT_EQ(g.TotalsHeight, 1097);
    EXPECT_EQ(g.PictureHeight, 686);
}

TEST_F(VasteBaanFormTest, SevenCardsWithPositionsPrintSixPicturesAndThenOneOnASecondPage) {
    Cards("A", 7, 10, true);
    const TCanvasRecording r = Record();
    ASSERT_EQ(r.PageCount(), 2);
    EXPECT_EQ(Printer().Title(), QString());
    EXPECT_EQ(Pictures(r.pages[0]), 6);
    EXPECT_EQ(Pictures(r.pages[1]), 1);
    const TScoreFormGeometry g = Geo();
    for (const TCanvasPage& page : r.pages) {
        const QStringList texts = page.Texts();
        for (const char* text : {"VASTE BAAN FORMULIER", "Schietvereniging De Roos", "Licentie", "Vermeer, Jan",
                                 "Klasse vaste baan", "vaste baan", "Handtekening griffier :", "Onderste regel een"})
            EXPECT_TRUE(texts.contains(text)) << text;
        // every card's text box stands in the score area
        for (const TCanvasItem& item : page.items) {
            if (item.kind == TCanvasItem::Kind::Text && item.text.startsWith(" totaal = ")) {
                EXPECT_LT(item.rect.bottom(), g.TotalsTop()) << item.text.toStdString();
            }
        }
    }
    // the cards in number order: the first (9 + 9 x 9) first, the seventh on page 2
    EXPECT_TRUE(r.pages[0].Texts().contains(" totaal = 90"));
    EXPECT_TRUE(r.pages[0].Texts().contains(" totaal = 85"));
    EXPECT_TRUE(r.pages[1].Texts().contains(" totaal = 84"));
    EXPECT_EQ(r.pages[1].Texts().filter(" totaal = ").size(), 1);
    // the shooter's fixed-lane result line from TotVB
    EXPECT_EQ(r.pages[0].Texts().filter("[90]  [89]  [88]").size(), 1);
}

TEST_F(VasteBaanFormTest, OneCardWithoutPositionsTurnsTheFormIntoAGridWithTheLastCardFirst) {
    Cards("T", 3, 10, true, 2);
    const TCanvasRecording r = Record();
    ASSERT_EQ(r.PageCount(), 1);
    const TCanvasPage& page = r.pages[0];
    EXPECT_EQ(Pictures(page), 0);
    // the tenths sums ending the lines: 9,0 + 9 x 9,1 for card 1, 8,0 + ... for card 2
    const TCanvasItem* one = page.FindText("[90,9]");
    const TCanvasItem* two = page.FindText("[89,9]");
    const TCanvasItem* three = page.FindText("[88,9]");
    ASSERT_TRUE(one && two && three);
    EXPECT_LT(three->rect.top(), two->rect.top());
    EXPECT_LT(two->rect.top(), one->rect.top());
    EXPECT_TRUE(page.Texts().contains("totaal"));
    // a tenths card: the tenths digit stands on its own
    EXPECT_TRUE(page.Texts().contains("9,"));
    // Normal prints the grid whatever the cards hold
    Cards("A", 1, 10, true);
    EXPECT_EQ(Pictures(Record(true).pages.at(0)), 0);
}

TEST_F(VasteBaanFormTest, CardsOf15GetSmallerValuesThanCardsOf10) {
    auto valueHeight = [&](int shots) {
        Cards("A", 1, shots, true);
        const TCanvasRecording r = Record();
        for (const TCanvasItem& item : r.pages.at(0).items)
            if (item.kind == TCanvasItem::Kind::Text && item.text == "9" && item.font.bold())
                return std::abs(item.font.pixelSize());
        ADD_FAILURE() << "no value of 9";
        return 0;
    };
    const int ten = valueHeight(10);
    const int fifteen = valueHeight(15);
    EXPECT_GT(ten, 0);
    EXPECT_NEAR(fifteen * 8.0 / 7.0, ten, 2.0);
}

// The grid has no room below the score area: a card that would stand on the
// totals goes to a new page with the header and shooter block repeated.
TEST_F(VasteBaanFormTest, AGridThatDoesNotFitContinuesOnANewPage) {
    const TScoreFormGeometry g = Geo();
    for (int count : {10, 40}) {
        SCOPED_TRACE(count);
        Cards("A", count, 15, false);
        const TCanvasRecording r = Record();
        ASSERT_GE(r.PageCount(), 1);
        int lines = 0;
        for (const TCanvasPage& page : r.pages) {
            EXPECT_TRUE(page.Texts().contains("VASTE BAAN FORMULIER"));
            EXPECT_TRUE(page.Texts().contains("Handtekening schutter :"));
            // a card's line ends with its sum, in bold
            for (const TCanvasItem& item : page.items)
                if (item.kind == TCanvasItem::Kind::Text && item.font.bold() && item.text.toInt() > Sum(10, 15) - 9 &&
                    item.text.toInt() <= Sum(1, 15)) {
                    ++lines;
                    EXPECT_LT(item.rect.bottom(), g.TotalsTop()) << "a card over the totals";
                }
        }
        EXPECT_EQ(lines, count);
        if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) {
            Printer().SetOutputFileName(qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + QString("/vastebaan-grid%1.pdf").arg(count));
            TPrintVasteBaan().Print(kLic, "LG");
            Printer().SetOutputFileName(QString());
        }
        if (count == 40) {
            EXPECT_GE(r.PageCount(), 2);
        }
    }
}

TEST_F(VasteBaanFormTest, NothingWithoutAnExtraCardAndTheTableLeftAsFound) {
    // only cards cut from the series card
    TShooterFields x;
    x.lic = kLic;
    x.discipline = "LG";
    x.klVB = "A";
    x.vbPers = 2;
    x.schotPers = 20;
    x.schotKorps = 20;
    StoreShooter(x);
    ASSERT_TRUE(ShootThroughEngine(*s, kLic, "LG", SeriesCard(90, 20)));
    TTable& t = *s->Nvb().Table();
    t.Close();
    const TCanvasRecording r = Record(false, false);
    EXPECT_EQ(r.PageCount(), 0);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.IndexName(), QString());
}

TEST_F(VasteBaanFormTest, PicturesInPdf) {
    Cards("T", 2, 10, true);
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) {
        Cards("T", 7, 15, true);
        Printer().SetOutputFileName(qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/vastebaan7.pdf");
        TPrintVasteBaan().Print(kLic, "LG");
        Cards("T", 2, 10, true);
    }
    const QString pdf = dir.File("vastebaan.pdf");
    Printer().SetOutputFileName(pdf);
    TPrintVasteBaan form;
    EXPECT_TRUE(form.Print(kLic, "LG"));
    Printer().SetOutputFileName(QString());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QString text = PdfText(pdf);
    for (const char* expected : {"VASTE BAAN FORMULIER", "Vermeer, Jan", "Luchtgeweer", "totaal = 90", "[ 90,9 ]"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains("Extra vaste baan score"));
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) QFile::copy(pdf, qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/vastebaan.pdf");
}

} // namespace
