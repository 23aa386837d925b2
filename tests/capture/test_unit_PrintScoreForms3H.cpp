// The three-position score forms on the recording canvas of the program's
// printer and in PDF, for shooters whose three component cards and combined
// rows are stored as the scoring engine stores them: the grid with the
// component names before their series, the component totals in the total
// line, the pictures, empty totals for a missing component card, the team
// table's columns and font sizes, and the main window's commands choosing
// these forms for a combined discipline.
#include "capture/unit_PrintScoreForms3H.h"

#include "capture/unit_CaptureCommands.h"
#include "core/model/unit_PrintOptions.h"
#include "core/store/unit_Naw.h"
#include "core/store/unitdm_basis.h"
#include "platform/print/Printer.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/core/CombinedMatch.h"

#include <gtest/gtest.h>

namespace {

using combined_test::kComponentCodes;

// A card of `count` shots: the first shot `first` tenths, the others 9,5.
TPscShots Card(int count, int first, bool positions = false) {
    TPscShots shots;
    for (int n = 1; n <= count; ++n) {
        TShotItem& s = shots[size_t(n - 1)];
        s.SetShot(n == 1 ? first : 95);
        if (positions) {
            s.SetXOffset((n % 5 - 2) * 50);
            s.SetYOffset((n % 3 - 1) * 70);
        }
    }
    return shots;
}

class ThreePositionFormTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        combined_test::AddDisciplines(*match, [this](TKlassenList* d) { AddClasses(d); });
        TScoreFormulierOptions& o = match->Print().ScoreFormulier();
        o.SetTopTextAll("Schietvereniging De Roos");
        o.SetBottomText1("Onderste regel een");
        StartSchutter();
        Printer().SetExportFolderProvider({});
    }
    void TearDown() override {
        Printer().SetRecording(nullptr);
        Printer().SetTitle(QString());
        TemporaryMatchTest::TearDown();
    }
    // A member of team 1 of class K; his three cards of `shots` with first
    // shots 10, 9 and 8 (whole), stored with the combined rows.
    void Shoot(const QString& lic, int shots, bool positions = false, bool team = true) {
        TShooterFields x;
        if (team) x.AsTeamMember(lic);
        else x.lic = lic;
        x.achter = "Lid" + lic;
        combined_test::PutShooter(x, shots);
        combined_test::Shoot(*s, lic, {Card(shots, 100, positions), Card(shots, 90, positions), Card(shots, 80, positions)});
    }
    template <class Form> TCanvasPage Record(Form& form, const QString& lic) {
        TCanvasRecording recording;
        Printer().SetRecording(&recording);
        EXPECT_TRUE(form.Print(lic, "Z3"));
        Printer().SetRecording(nullptr);
        EXPECT_EQ(recording.PageCount(), 1);
        return recording.pages.empty() ? TCanvasPage() : recording.pages.front();
    }
    static int Y(const TCanvasPage& page, const QString& text) {
        const TCanvasItem* item = page.FindText(text);
        EXPECT_TRUE(item) << text.toStdString();
        return item ? item->rect.top() : -1;
    }
};

TEST(ThreePositionGeometry, FiveAndTwelveMillimetreMargins) {
    const TScoreFormGeometry g = ThreePositionGeometry(2100, 2970);   // A4 at 254 dpi: 10 pixels a mm
    EXPECT_EQ(g.LeftMargin, 50);
    EXPECT_EQ(g.RightMargin, 50);
    EXPECT_EQ(g.TopMargin, 50);
    EXPECT_EQ(g.BottomMargin, 120);
    EXPECT_EQ(g.W, 2000);
    EXPECT_EQ(g.ScoreHeight, int((500 + 4.16 * 28.0) * 2));
}

TEST_F(ThreePositionFormTest, TheGridNamesEachComponentBeforeItsSeries) {
    for (int shots : {20, 10}) {
        SCOPED_TRACE(shots);
        const QString lic = QString::number(shots);
        Shoot(lic, shots);
        TPrintPersoonlijk3H form;
        const TCanvasPage page = Record(form, lic);
        const QStringList texts = page.Texts();
        EXPECT_TRUE(texts.contains("PERSOONLIJK RESULTAAT FORMULIER"));
        EXPECT_TRUE(texts.contains("Lid" + lic + ", M" + lic));
        // components of 20: two series each, the names before series 1, 3 and 5;
        // of 10: one series each, the names before 1, 2 and 3
        const int per = shots / 10;
        for (int k = 0; k < 3; ++k) {
            const int series = k * per + 1;
            const QString label = QString::number((series - 1) * 10 + 1) + ".." + QString::number(series * 10);
            EXPECT_LT(Y(page, combined_test::kComponentNames[k]), Y(page, label));
            if (k > 0) {
                const QString before = QString::number((series - 2) * 10 + 1) + ".." + QString::number((series - 1) * 10);
                EXPECT_LT(Y(page, before), Y(page, combined_test::kComponentNames[k]));
            }
        }
        // the component totals: 10 + 9,5 x (n - 1) whole -> 10 + 9 (n - 1) ...
        const int rest = 9 * (shots - 1);
        for (int first : {10, 9, 8}) EXPECT_TRUE(texts.contains(QString::number(first + rest))) << first + rest;
        // Normal: the total alone
        EXPECT_TRUE(texts.contains(QString::number(27 + 3 * rest)));
    }
}

TEST_F(ThreePositionFormTest, WithPicturesTheTotalShowsItsThreeComponentsAndEachHasATarget) {
    Shoot("7", 10, true);
    TPrintPersoonlijk3H form;
    form.SetNormal(false);
    const TCanvasPage page = Record(form, "7");
    int pictures = 0;
    for (const TCanvasItem& item : page.items) pictures += item.kind == TCanvasItem::Kind::Picture;
    EXPECT_GE(pictures, 3);
    EXPECT_TRUE(page.Texts().contains("91 + 90 + 89 = 270"));
    EXPECT_EQ(Printer().Title(), QString());
}

// Each component's chart stays inside its own column: nothing is cut off at
// the column's edges (the label "40" of the last shot, the right side of the
// frame, the mean line, which would run on into the neighbouring chart).
TEST_F(ThreePositionFormTest, EachChartStaysInsideItsColumn) {
    Shoot("40", 40, true);
    TPrintPersoonlijk3H form;
    form.SetNormal(false);
    const TCanvasPage page = Record(form, "40");
    std::vector<const TCanvasItem*> pictures;
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Picture) pictures.push_back(&item);
    ASSERT_EQ(pictures.size(), 6u);   // per component its target, then its chart
    auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    for (size_t k = 1; k < 6; k += 2) {
        SCOPED_TRACE(k);
        EXPECT_GT(pictures[k]->rect.top(), pictures[k - 1]->rect.bottom());
        const QImage& chart = pictures[k]->picture;
        ASSERT_FALSE(chart.isNull());
        // nothing drawn touches the column's left or right edge
        for (int x : {0, chart.width() - 1}) {
            int touching = 0;
            for (int y = 0; y < chart.height(); ++y) touching += dark(chart, x, y);
            EXPECT_EQ(touching, 0) << "column " << x;
        }
        // the frame's right side: a line down most of the chart near its right edge
        int frame = 0;
        for (int x = chart.width() * 3 / 4; x < chart.width(); ++x) {
            int down = 0;
            for (int y = 0; y < chart.height(); ++y) down += dark(chart, x, y);
            frame = std::max(frame, down);
        }
        EXPECT_GT(frame, chart.height() / 2);
    }
}

// A missing component card leaves the totals empty: the objects' initial
// values (-10) are never printed.
TEST_F(ThreePositionFormTest, AMissingComponentCardPrintsEmptyTotals) {
    TShooterFields x;
    x.lic = "8";
    combined_test::PutShooter(x, 10);
    ASSERT_TRUE(s->Naw().Load("8", kComponentCodes[0]));
    s->StorePscShots(Card(10, 100), true);
    s->Clear();
    TPrintPersoonlijk3H form;
    form.SetNormal(false);
    const TCanvasPage page = Record(form, "8");
    for (const QString& text : page.Texts()) EXPECT_FALSE(text.contains("-10") || text.contains("-1 ")) << text.toStdString();
    EXPECT_TRUE(page.Texts().contains("Totaal persoonlijk"));
}

TEST_F(ThreePositionFormTest, TheTeamTableHasAColumnPerSeriesAtItsSize) {
    const struct {
        int shots, columns, size;
    } cases[] = {{40, 12, 10}, {60, 18, 8}, {10, 3, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        const QString club = QString::number(c.shots);
        for (const char* m : {"1", "2", "3"}) {
            const QString lic = club + m;
            TShooterFields x;
            x.AsTeamMember(lic, 1, club);
            x.achter = "Lid" + lic;
            combined_test::PutShooter(x, c.shots);
            combined_test::Shoot(*s, lic, {Card(c.shots, 100), Card(c.shots, 90), Card(c.shots, 80)});
        }
        TPrintKorps3H form;
        const TCanvasPage page = Record(form, club + "1");
        const QStringList texts = page.Texts();
        EXPECT_TRUE(texts.contains("KORPS RESULTAAT FORMULIER"));
        EXPECT_TRUE(texts.contains(QString::number(c.columns)));
        EXPECT_FALSE(texts.contains(QString::number(c.columns + 1)));
        EXPECT_TRUE(texts.contains("steunseries, totaal"));
        // the series of the first member: 10 + 9 x 9 = 91 for the first, 86 or 85.5 later
        const TCanvasItem* first = page.FindText("91");
        ASSERT_TRUE(first) << "the first series is printed";
        EXPECT_NEAR(first->font.pixelSize() * 72.0 / 300, c.size, 0.6);
        // no empty value among the series (components of 10 keep three empty fields)
        for (const QString& text : texts) EXPECT_FALSE(text.startsWith("-")) << text.toStdString();
    }
}

TEST_F(ThreePositionFormTest, ATeamShotCountBeyondACardDrawsTheColumnsOfAFullCard) {
    for (const char* m : {"1", "2", "3"}) {
        const QString lic = QString("70") + m;
        TShooterFields x;
        x.AsTeamMember(lic, 1, "70");
        x.achter = "Lid" + lic;
        combined_test::PutShooter(x, 60);
        combined_test::Shoot(*s, lic, {Card(60, 100), Card(60, 90), Card(60, 80)});
    }
    // a count no card holds, as an older data folder could bring it
    dmBasis->Database1->ExecSQL("UPDATE \"SDisciplines\" SET \"SchotKorps\" = 700000 WHERE \"LicNr\" = '     701'");
    TPrintKorps3H form;
    const QStringList texts = Record(form, "701").Texts();
    EXPECT_TRUE(texts.contains("18"));
    EXPECT_FALSE(texts.contains("19"));
}

TEST_F(ThreePositionFormTest, BothFormsInPdf) {
    Shoot("5", 20);
    Shoot("6", 20);
    Shoot("9", 20);
    const QString personal = dir.File("3h-persoonlijk.pdf");
    Printer().SetOutputFileName(personal);
    TPrintPersoonlijk3H p;
    EXPECT_TRUE(p.Print("5", "Z3"));
    const QString team = dir.File("3h-korps.pdf");
    Printer().SetOutputFileName(team);
    TPrintKorps3H k;
    EXPECT_TRUE(k.Print("5", "Z3"));
    Printer().SetOutputFileName(QString());
    const QString pt = PdfText(personal);
    for (const char* text : {"PERSOONLIJK RESULTAAT FORMULIER", "Geweer liggend", "Geweer knielend", "1..10", "Totaal persoonlijk"})
        EXPECT_TRUE(pt.contains(text)) << text << "\n" << pt.toStdString();
    const QString kt = PdfText(team);
    for (const char* text : {"KORPS RESULTAAT FORMULIER", "steunseries, totaal", "Totaal korps"})
        EXPECT_TRUE(kt.contains(text)) << text << "\n" << kt.toStdString();
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) {
        QFile::copy(personal, qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/3h-persoonlijk.pdf");
        QFile::copy(team, qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/3h-korps.pdf");
        Printer().SetOutputFileName(qEnvironmentVariable("ZQ_SCREENSHOT_DIR") + "/3h-schotbeeld.pdf");
        p.SetNormal(false);
        p.Print("5", "Z3");
        Printer().SetOutputFileName(QString());
    }
}

// The three-position forms go to the printer of the score-form options as
// the series forms do; a failed job is told once, aborted, and the
// program's printer choice is back afterwards.
TEST_F(ThreePositionFormTest, TheFormsChooseTheFormPrinterAndAFailedJobIsTold) {
    InstalledPrinters installed({"Kantoor", "Zaal"}, "Zaal");
    for (const char* m : {"1", "2", "3"}) Shoot(m, 10);
    match->Print().ScoreFormulier().SetUsePrinter("Zaal");
    Printer().SelectPrinter("Kantoor");
    const QString unwritable = dir.File("geen map/form.pdf");
    Printer().SetOutputFileName(unwritable);
    TPrintPersoonlijk3H personal;
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(personal.Print("1", "Z3"));
    TPrintKorps3H team;
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(team.Print("1", "Z3"));
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[0].text, " Fout tijdens printen persoonlijk formulier!");
    EXPECT_EQ(dialogs.Messages()[1].text, " Printen korps formulier is mislukt");
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(Printer().PrinterName(), "Kantoor");
    EXPECT_EQ(Printer().Title(), QString());
    EXPECT_EQ(personal.UsePrinter(), "Zaal");
    EXPECT_EQ(team.UsePrinter(), "Zaal");
    Printer().SetOutputFileName(QString());
    Printer().SelectPrinter(QString());
}

// The main window's print commands choose the three-position forms for a
// combined discipline, the team one too.
TEST_F(ThreePositionFormTest, ThePrintCommandsDispatchOnACombinedDiscipline) {
    for (const char* m : {"1", "2", "3"}) Shoot(m, 10);
    TTestCommandFrame frame;
    RegisterCaptureCommands(frame.Commands(), frame);
    frame.row = {{"LicNr", TNaw::KeyForm("1")}, {"Discipline", "Z3"}};
    for (const char* command : {"PrintTeam", "PrintPersonal", "PrintPersonalNormal"}) {
        SCOPED_TRACE(command);
        TCanvasRecording recording;
        Printer().SetRecording(&recording);
        frame.Execute(command);
        Printer().SetRecording(nullptr);
        ASSERT_EQ(recording.PageCount(), 1);
        const QStringList texts = recording.pages[0].Texts();
        if (QString(command) == "PrintTeam") {
            EXPECT_TRUE(texts.contains("steunseries, totaal"));
            EXPECT_FALSE(texts.contains("serie 1"));   // the series form's header
        } else {
            EXPECT_TRUE(texts.contains("Geweer liggend") || texts.contains("91 + 90 + 89 = 270"));
        }
    }
}

} // namespace
