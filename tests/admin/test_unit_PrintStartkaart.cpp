/*
 * Checks the start card of one shooter at three stages: the texts worked out for it, the laid out
 * report page and the printed PDF. StartKaartFields turns the shooter, the match and a time into
 * texts by component name, a set of names to leave out and the memo lines. Apply puts these on the
 * form's report, and Prepare has to run again before the pages show them. TPrintStartKaart holds
 * such a form and prints the card in one call. The tests start from a fixture with everything
 * filled in and change a single option, code or wording, so a difference on the card comes from
 * that change.
 */
#include "admin/unit_PrintStartkaart.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A date is a count of days and the time is the fraction: 14 hours and 7 minutes are 847 of the
// 1440 minutes in a day.
const rtl::TDateTime kNow = rtl::EncodeDate(2024, 3, 5) + 14.0 / 24 + 7.0 / 1440; // 5-3-2024 14:07

// A match with discipline LGX ("Luchtgeweer staand") and its classes, every
// start card option on, and a shooter with every field filled.
class StartKaartTest : public TemporaryMatchTest {
protected:
    // The order counts: the match comes first, then the discipline with its classes, and only then
    // the shooter, whose codes refer to them.
    void SetUp() override
    {
        TemporaryMatchTest::SetUp();
        // Print() takes no time, so the clock is fixed here; the PDF can then be checked for the
        // same 05-03-2024 and 14:07 that Fields() passes itself.
        clock.SetNow(kNow);
        QDir().mkpath(dir.File(QStringLiteral("match/Config")));
        ASSERT_TRUE(match->SaveToFile(dir.File(QStringLiteral("match/Config/default.zqc"))));
        // LGX must not be in the match yet, so that the classes added below are the only ones
        // under that code.
        ASSERT_EQ(match->Klassen().IndexOfCode(QStringLiteral("LGX")), -1);
        TKlassenList* lgs = match->Klassen().Add();
        lgs->SetCode(QStringLiteral("LGX"));
        lgs->SetNaam(QStringLiteral("Luchtgeweer staand"));
        lgs->AddKlasse("A", "Senioren A", 40, 0, 0);
        lgs->AddKlasse("K1", "Korps eerste klasse", 40, 0, 0);
        lgs->AddKlasse("VB", "Vaste baan senioren", 40, 0, 0);
        match->KvX().SetKvXText(QStringLiteral("Zuid-Holland"));
        match->VB().SetOmschrijvingEnkelvoud(QStringLiteral("competitieavond"));
        match->VB().SetOmschrijvingMeervoud(QStringLiteral("competitieavonden"));
        TStartKaartOptions& p = match->Print().StartKaart();
        // Each entry is a pointer to a setter of the options, so one loop switches them all on.
        for (auto set : Switches())
            (p.*set)(true);
        p.SetTopText1(QStringLiteral("Open kampioenschap"));
        p.SetTopText2(QStringLiteral("Schietvereniging De Roos"));
        p.SetBottomText1(QStringLiteral("Veel succes"));
        p.SetBottomText2(QStringLiteral("Tot ziens"));
        // The line break inside this text has to split it into two memo lines.
        p.SetExtraText(QStringLiteral("Eerste regel\r\nTweede regel"));

        StartSchutter();
        TNaw& n = Schutter->Naw();
        n.SetLicentie(QStringLiteral("12345"));
        n.SetDiscipline(QStringLiteral("LGX"));
        n.SetAchterNaam(QStringLiteral("Jansen"));
        n.SetNaam(QStringLiteral("Piet"));
        n.SetAdres(QStringLiteral("Dorpsstraat 1"));
        n.SetPostCode(QStringLiteral("1234 AB"));
        n.SetPlaats(QStringLiteral("Delft"));
        n.SetTelNr(QStringLiteral("015-1234567"));
        n.SetBankRekNr(QStringLiteral("NL00BANK0123456789"));
        n.SetGebDatum(rtl::EncodeDate(1970, 8, 17));
        // The club code is stored with blanks in front; the card has to show it as "801".
        n.SetVerCode(QStringLiteral("     801"));
        n.SetVerNaam(QStringLiteral("De Roos"));
        n.SetKlPers(QStringLiteral("A"));
        n.SetKlKorps(QStringLiteral("K1"));
        n.SetKorpsNr(3);
        n.SetKlVB(QStringLiteral("VB"));
        n.SetVBPers(4);
        n.SetVBExtra(2);
        n.SetSerieNr(5);
        n.SetBaanNr(12);
        n.SetStartKaart(77);
        n.SetRugNr(105);
        n.SetSchotPers(40);
        n.SetSchotKorps(30);
        // Two of these four are true and two false, so both "Ja" and "Nee" appear on the card.
        n.SetPersoonlijk(true);
        n.SetPrestPrijs(false);
        n.SetRecMed(true);
        n.SetKvX(false);
        Printer().SetExportFolderProvider({});
    }

    // The printer outlives the test. A folder provider set by a test holds a pointer to this
    // fixture, so it has to go before the fixture does.
    void TearDown() override
    {
        Printer().SetExportFolderProvider({});
        Printer().SetTitle(QString());
        TemporaryMatchTest::TearDown();
    }

    using Switch = void (TStartKaartOptions::*)(const bool&);
    // The setters of the eleven show options. The test that switches them off one by one has a
    // case for each, so a new option belongs in both places.
    static std::vector<Switch> Switches()
    {
        return {&TStartKaartOptions::SetShowAdres,       &TStartKaartOptions::SetShowPCWoonplaats,
                &TStartKaartOptions::SetShowTelefoonnummer, &TStartKaartOptions::SetShowBankRekening,
                &TStartKaartOptions::SetShowVasteBaan,   &TStartKaartOptions::SetShowPrestatie,
                &TStartKaartOptions::SetShowRecMed,      &TStartKaartOptions::SetShowKvX,
                &TStartKaartOptions::SetShowSerie,       &TStartKaartOptions::SetShowBaan,
                &TStartKaartOptions::SetShowHandTekening};
    }

    // Works the fields out anew from the shooter and match as they are now, so a test calls it
    // again after each change.
    TStartKaartFields Fields() const
    {
        return StartKaartFields(Schutter->Naw(), Schutter->NameToUse(2), *match, kNow);
    }
};

// Something stands on the page where the component would print it.
bool Printed(const TReport& report, const TCanvasPage& page, const TReportComponent& component)
{
    // A component's geometry counts from the margins, the items on the page from the corner of the
    // sheet, so the margins are added before comparing.
    const QPoint at = component.Geometry().topLeft() + QPoint(report.Margins().left(), report.Margins().top());
    const auto* label = dynamic_cast<const TReportLabel*>(&component);
    for (const TCanvasItem& item : page.items) {
        // A label matches on its caption and row, but its left edge may lie anywhere within its
        // width, since aligned text need not start at the left of its box.
        if (label && item.kind == TCanvasItem::Kind::Text && item.text == label->Caption() &&
            item.rect.top() == at.y() && item.rect.left() >= at.x() && item.rect.left() < at.x() + component.Width())
            return true;
        // Shapes have no text to compare, so an item that is not text and has exactly the same top
        // left corner counts as a match.
        if (!label && item.kind != TCanvasItem::Kind::Text && item.rect.topLeft() == at)
            return true;
    }
    return false;
}

} // namespace

TEST_F(StartKaartTest, EveryFieldWithEveryOptionOn)
{
    const TStartKaartFields f = Fields();
    EXPECT_EQ(f.title, QStringLiteral("Startkaart Jansen, Piet - LGX"));
    EXPECT_TRUE(f.disabled.isEmpty());
    // Several values are put together from parts: the captions BlVB1, BlVB3 and BlVB5 from the
    // match's own wording in singular or plural, QRLPlaats from postcode and place, and QRLKlKorps
    // from the class name and team number, "Korps eerste klasse - 3".
    const QMap<QString, QString> expected = {
        {"QRLDatum", "05-03-2024"},
        {"QRLTime", "14:07"},
        {"QRLKvXtext", "Kampioen van Zuid-Holland"},
        {"QRLTopText1", "Open kampioenschap"},
        {"QRLTopText2", "Schietvereniging De Roos"},
        {"QRLBottomText1", "Veel succes"},
        {"QRLBottomText2", "Tot ziens"},
        {"BlVB1", "Klasse competitieavond"},
        {"BlVB3", "competitieavonden pers."},
        {"BlVB5", "Extra competitieavonden"},
        {"QRLLicNr", "12345"},
        {"QRLNaam", "Jansen, Piet"},
        {"QRLAdres", "Dorpsstraat 1"},
        {"QRLPlaats", "1234 AB  Delft"},
        {"QRLTelNr", "015-1234567"},
        {"QRLBankNr", "NL00BANK0123456789"},
        {"QRLGebDatum", "17-08-1970"},
        {"QRLVerInfo", "801  De Roos"},
        {"QRLDiscipline", "Luchtgeweer staand"},
        {"QRLKlPers", "Senioren A"},
        {"QRLKlVB", "Vaste baan senioren"},
        {"QRLKlKorps", "Korps eerste klasse - 3"},
        {"QRLPersVB", "4"},
        {"QRLExtraVB", "2"},
        {"QRLSerieNr", "5"},
        {"QRLBaanNr", "12"},
        {"QRLStartkaart", "77"},
        {"QRLRugNr", "105"},
        {"QRLSchotPers", "40"},
        {"QRLSchotKorps", "30"},
        {"QRLPersoonlijk", "Ja"},
        {"QRLPrestatie", "Nee"},
        {"QRLRecMed", "Ja"},
        {"QRLKvX", "Nee"},
    };
    // A name that is missing from the texts gives "<leeg>", which tells it apart in the failure
    // message from a text that is present but empty.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(f.texts.value(it.key(), QStringLiteral("<leeg>")), it.value()) << it.key().toStdString();
    EXPECT_EQ(f.memo, (QStringList{"Eerste regel", "Tweede regel"}));
}

// Switches one option off at a time and expects exactly its components in the disabled set: one
// too many fails just like one too few. An option can cover more than a caption, colon and value,
// as the bank account does with the box round it.
TEST_F(StartKaartTest, EachOptionOffLeavesOutItsComponents)
{
    struct Case {
        Switch option;
        QStringList off;
    } cases[] = {
        {&TStartKaartOptions::SetShowAdres, {"QRLAdresText", "QRLAdresColon", "QRLAdres"}},
        {&TStartKaartOptions::SetShowPCWoonplaats, {"QRLPlaatsText", "QRLPlaatsColon", "QRLPlaats"}},
        {&TStartKaartOptions::SetShowTelefoonnummer, {"QRLTelNrText", "QRLTelNrColon", "QRLTelNr"}},
        {&TStartKaartOptions::SetShowBankRekening, {"QRLBankNrText", "QRLBankNrColon", "QRLBankNr", "QRShapeBankNr"}},
        {&TStartKaartOptions::SetShowVasteBaan,
         {"BlVB1", "QRLKlVBColon", "QRLKlVB", "BlVB3", "QRLPersVBColon", "QRLPersVB", "BlVB5", "QRLExtraVBColon",
          "QRLExtraVB"}},
        {&TStartKaartOptions::SetShowPrestatie, {"QRLPrestatieText", "QRLPrestatieColon", "QRLPrestatie"}},
        {&TStartKaartOptions::SetShowRecMed, {"QRLRecMedText", "QRLRecMedColon", "QRLRecMed"}},
        {&TStartKaartOptions::SetShowKvX, {"QRLKvXtext", "QRLKvXColon", "QRLKvX"}},
        {&TStartKaartOptions::SetShowSerie, {"QRLSerieNrText", "QRLSerieNrColon", "QRLSerieNr"}},
        {&TStartKaartOptions::SetShowBaan, {"QRLBaanNrText", "QRLBaanNrColon", "QRLBaanNr"}},
        {&TStartKaartOptions::SetShowHandTekening,
         {"QRShapeWapen", "QRShapeWapenShadow", "QRLWapen", "QRShapeKleding", "QRShapeKledingShadow", "QRLKleding"}},
    };
    TStartKaartOptions& p = match->Print().StartKaart();
    TQRStartKaartForm form;
    for (const Case& c : cases) {
        (p.*c.option)(false);
        // The option goes back on as soon as the fields are taken, so the next case again has only
        // its own option off.
        const TStartKaartFields f = Fields();
        (p.*c.option)(true);
        EXPECT_EQ(f.disabled, QSet<QString>(c.off.begin(), c.off.end())) << c.off.join(' ').toStdString();
        // Every name is a component of the card, and the card leaves them out.
        form.Apply(f);
        TReport& report = form.QRStartkaart();
        report.Prepare();
        const TCanvasPage& page = report.Pages().pages[0];
        for (const QString& name : c.off) {
            // Looking the name up in the report catches a name in the disabled set that no
            // component bears, which would otherwise leave nothing out without notice.
            TReportComponent* component = report.FindComponent(name);
            ASSERT_NE(component, nullptr) << name.toStdString();
            EXPECT_FALSE(component->Enabled());
            EXPECT_FALSE(Printed(report, page, *component)) << name.toStdString();
        }
    }
}

// One form takes two shooters in a row, as in a run of cards. What Apply disables for the first
// has to be enabled again for the second, or the "Schoten korps" line would stay away from the
// rest of the run.
TEST_F(StartKaartTest, ANoTeamClassDropsSchotenKorpsForThatCardOnly)
{
    TPrintStartKaart printer;
    TQRStartKaartForm& form = printer.Form();
    TReport& report = form.QRStartkaart();

    Schutter->Naw().SetKlKorps(QStringLiteral("NB"));
    TStartKaartFields f = Fields();
    // Without a team class the text is just "Geen"; the team number 3 is still set but is not
    // added.
    EXPECT_EQ(f.texts[QStringLiteral("QRLKlKorps")], QStringLiteral("Geen"));
    EXPECT_EQ(f.disabled, (QSet<QString>{"QRLSchotKorpsText", "QRLSchotKorpsColon", "QRLSchotKorps"}));
    form.Apply(f);
    report.Prepare();
    EXPECT_EQ(report.Pages().pages[0].FindText(QStringLiteral("Schoten korps")), nullptr);
    EXPECT_NE(report.Pages().pages[0].FindText(QStringLiteral("Geen")), nullptr);

    // The next shooter of the same run, in a team class, has the line again.
    Schutter->Naw().SetKlKorps(QStringLiteral("K1"));
    // Fields() is called again here, after the class has changed; the form still has the line
    // disabled from the card before.
    form.Apply(Fields());
    report.Prepare();
    const TCanvasPage& page = report.Pages().pages[0];
    ASSERT_NE(page.FindText(QStringLiteral("Schoten korps")), nullptr);
    EXPECT_NE(page.FindText(QStringLiteral("30")), nullptr);
    EXPECT_NE(page.FindText(QStringLiteral("Korps eerste klasse - 3")), nullptr);
}

// Day 0 of the date type is 30-12-1899, so day 3 is 2-1-1900 and still unknown, while day 4 is
// 3-1-1900 and the first to be printed. Zero and negative dates are unknown as well.
TEST_F(StartKaartTest, ABirthDateBeforeThirdOfJanuary1900IsUnknown)
{
    const struct {
        rtl::TDateTime date;
        const char* text;
    } cases[] = {{0, "onbekend"}, {3, "onbekend"}, {-400, "onbekend"}, {4, "03-01-1900"}};
    for (const auto& c : cases) {
        Schutter->Naw().SetGebDatum(c.date);
        EXPECT_EQ(Fields().texts[QStringLiteral("QRLGebDatum")], QString::fromLatin1(c.text)) << c.date;
    }
}

// A code that the match does not know has to stop the card before anything is written, and the
// number and date formats have to be as before even though Print() leaves by an exception.
TEST_F(StartKaartTest, AMissingClassIsAnErrorAndPrintsNothing)
{
    // With no printer a card would become a PDF in the export folder, so a card that got through
    // would leave a trace there.
    InstalledPrinters none({});
    Printer().SetExportFolderProvider([this] { return dir.File(QStringLiteral("match/Export")); });
    const rtl::FormatSettings before = rtl::Formats();
    // The first round has an unknown discipline, the second an unknown class within a known
    // discipline.
    for (const char* field : {"discipline", "klasse"}) {
        TNaw& n = Schutter->Naw();
        if (QLatin1String(field) == QLatin1String("discipline"))
            n.SetDiscipline(QStringLiteral("KKG"));
        else
            n.SetKlPers(QStringLiteral("Z"));
        TPrintStartKaart card;
        EXPECT_THROW(card.Print(), EKlassenError) << field;
        // Puts the discipline right again, so that in the second round only the class can cause
        // the error.
        n.SetDiscipline(QStringLiteral("LGX"));
    }
    // The folder itself must be missing, which shows that not even an empty export was started.
    EXPECT_FALSE(QDir(dir.File(QStringLiteral("match/Export"))).exists());
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_EQ(rtl::Formats().DateSeparator, before.DateSeparator);
    EXPECT_EQ(rtl::Formats().ShortDateFormat, before.ShortDateFormat);
}

// The same card is printed twice: the file is named after the card's title with a number behind
// it, so the second gets -2 and does not overwrite the first.
TEST_F(StartKaartTest, WithoutAPrinterTheCardBecomesANumberedPdfInTheMatchsExportFolder)
{
    InstalledPrinters none({});
    // Each card shows one message that has to be answered, so two answers are queued before
    // printing.
    dialogs.QueueAnswer(ModalResult::OK); // where each card went
    dialogs.QueueAnswer(ModalResult::OK);
    // A title of the program's own, to see that Print() puts it back after using the card's title
    // for the job.
    Printer().SetTitle(QStringLiteral("eigen titel"));
    const rtl::FormatSettings before = rtl::Formats();
    TPrintStartKaart card;
    card.Print();
    card.Print();

    const QString exportDir = match->GetMatchDir() + QStringLiteral("Export/");
    const QString first = exportDir + QStringLiteral("Startkaart Jansen, Piet - LGX-1.pdf");
    const QString second = exportDir + QStringLiteral("Startkaart Jansen, Piet - LGX-2.pdf");
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_EQ(PdfPageCount(first), 1);
    ASSERT_EQ(dialogs.MessageCount(), 2);
    // The message shows the path in the notation of the platform, so the expected path is
    // converted before it is looked for.
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QDir::toNativeSeparators(first)));
    // The program's printer choice and formats are as they were.
    EXPECT_EQ(Printer().Title(), QStringLiteral("eigen titel"));
    EXPECT_EQ(rtl::Formats().ShortDateFormat, before.ShortDateFormat);
    EXPECT_EQ(rtl::Formats().DateSeparator, before.DateSeparator);

    // The words looked for come from the header, the middle and the foot of the card, so a part
    // that is lost in the PDF shows up.
    const QString text = PdfText(first);
    for (const char* expected : {"Startkaart", "Open kampioenschap", "Licentienummer", "Jansen, Piet",
                                 "1234 AB Delft", "Korps eerste klasse - 3", "Schoten persoonlijk",
                                 "Schoten korps", "Handtekening wapenkeuring :", "Eerste regel", "Tot ziens",
                                 "05-03-2024", "14:07"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(StartKaartTest, TheLayoutLiesOnOneA4PageAsDesigned)
{
    // Shorter wording than the fixture's, so that the captions fit and the columns stay where they
    // were laid out.
    match->VB().SetOmschrijvingEnkelvoud(QStringLiteral("vaste baan"));
    match->VB().SetOmschrijvingMeervoud(QStringLiteral("vaste banen"));
    TPrintStartKaart card;
    card.Form().Apply(Fields());
    TReport& report = card.Form().QRStartkaart();
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    const TCanvasPage& page = report.Pages().pages[0];
    EXPECT_EQ(page.size, QSize(794, 1123));
    const int left = report.Margins().left();
    const int top = report.Margins().top();
    // The header box, centred on the sheet with its shadow.
    const TReportComponent* header = report.FindComponent(QStringLiteral("QRShapeHeader"));
    EXPECT_EQ(header->Geometry(), QRect(24, 24, 585, 93));
    // The box is 585 wide and its shadow adds 2, hence 587. The room left and right may differ by
    // one pixel: with a margin of 80 it is 104 and 103.
    EXPECT_NEAR(left + 24, 794 - (left + 24 + 587), 1);
    // The footer line at 802 and the bottom texts under it, on the page.
    const TCanvasItem* bottom = page.FindText(QStringLiteral("Tot ziens"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_GT(bottom->rect.top(), top + 802);
    EXPECT_LT(bottom->rect.bottom(), 1123 - 38);
    // Values stand in their column, on the row of their caption.
    const TCanvasItem* caption = page.FindText(QStringLiteral("Licentienummer"));
    const TCanvasItem* value = page.FindText(QStringLiteral("12345"));
    const TCanvasItem* colon = nullptr;
    // A row may hold more than one colon, so only the first one found on the caption's row is
    // kept.
    for (const TCanvasItem& item : page.items)
        if (item.text == ":" && item.rect.top() == caption->rect.top() && !colon)
            colon = &item;
    ASSERT_NE(colon, nullptr);
    EXPECT_EQ(caption->rect.left(), left + 32);
    EXPECT_EQ(value->rect.left(), colon->rect.left() + 8);
    // The colon column is laid out at 157 and the value 8 further, which makes 165.
    EXPECT_GE(value->rect.left(), left + 165);
    EXPECT_EQ(value->rect.top(), caption->rect.top());
    // Nothing runs off the sheet, and no caption runs into its colon.
    for (const TCanvasItem& item : page.items)
        EXPECT_TRUE(QRect(QPoint(0, 0), page.size).contains(item.rect)) << item.text.toStdString();
    // Goes through the lines of the title band by their colons, so a line added to the card later
    // is checked as well, provided its colon is named after its value.
    for (const auto& c : report.Band(TReportBand::Type::Title)->Components()) {
        auto* label = dynamic_cast<TReportLabel*>(c.get());
        if (!label || !c->Name().endsWith(QLatin1String("Colon")))
            continue;
        // "Colon" has five letters: "QRLAdresColon" becomes "QRLAdres", the name of the value on
        // that line.
        const QString valueName = c->Name().chopped(5);
        for (const QString& name : card.Form().LineComponents(valueName)) {
            auto* captionLabel = dynamic_cast<TReportLabel*>(report.FindComponent(name));
            // Of the components on the line, shapes, the value, the colon and empty labels are
            // skipped, which leaves the caption.
            if (!captionLabel || name == valueName || name == c->Name() || captionLabel->Caption().isEmpty())
                continue;
            // Looked up by its full wording, so a caption that was cut short is not found and
            // fails here.
            const TCanvasItem* text = page.FindText(captionLabel->Caption());
            ASSERT_NE(text, nullptr) << name.toStdString();
            EXPECT_LE(text->rect.right(), left + label->Left()) << name.toStdString();
        }
    }
}

// A caption too wide for its column first pushes colon and value to the right, as far as the value
// still fits in its box. Only when that is not enough is the caption cut. The test follows both
// outcomes, and then the way back to the laid out columns.
TEST_F(StartKaartTest, ALongCaptionTakesTheRoomItNeedsOrIsCutBeforeItsColon)
{
    // the fixture's fixed-lane wording is "competitieavond": "Klasse competitieavond"
    // is far wider than its column
    TPrintStartKaart card;
    card.Form().Apply(Fields());
    TReport& report = card.Form().QRStartkaart();
    report.Prepare();
    const int left = report.Margins().left();
    struct Case {
        const char* captionName;
        const char* caption;
        const char* valueName;
        bool whole; // the caption is printed whole
    } cases[] = {
        // the person block has room to the right of its values: the column moves
        {"QRLPlaatsText", "Postcode, woonplaats", "QRLPlaats", true},
        // the class block's values leave room enough for these
        {"BlVB1", "Klasse competitieavond", "QRLKlVB", true},
        {"BlVB5", "Extra competitieavonden", "QRLExtraVB", true},
        // a wording longer than the values leave room for is cut before the colon
        {"BlVB1", "Klasse competitieavond met finale", "QRLKlVB", false},
    };
    for (const Case& c : cases) {
        // The longer wording is set on the match and stays there, so this case has to be the last
        // in the table.
        if (!c.whole) {
            match->VB().SetOmschrijvingEnkelvoud(QStringLiteral("competitieavond met finale"));
            card.Form().Apply(Fields());
            report.Prepare();
        }
        const TCanvasPage& page = report.Pages().pages[0];
        SCOPED_TRACE(c.captionName);
        auto* colon = dynamic_cast<TReportLabel*>(report.FindComponent(QString::fromLatin1(c.valueName) + "Colon"));
        auto* value = dynamic_cast<TReportLabel*>(report.FindComponent(QString::fromLatin1(c.valueName)));
        ASSERT_TRUE(colon && value);
        // the caption whole, or cut and ending in "..."
        const TCanvasItem* text = nullptr;
        // A cut caption cannot be looked up by its wording, so the item is found by its place, 32
        // pixels from the margin on the colon's row, and by being the beginning of the caption
        // once the dots are taken off.
        for (const TCanvasItem& item : page.items) {
            const QString kept = item.text.endsWith("...") ? item.text.chopped(3) : item.text;
            // An empty text is the beginning of every caption, so it is left out.
            if (item.kind == TCanvasItem::Kind::Text && !kept.isEmpty() &&
                QString::fromUtf8(c.caption).startsWith(kept) && item.rect.left() == left + 32 &&
                item.rect.top() == report.Margins().top() + colon->Top())
                text = &item;
        }
        ASSERT_NE(text, nullptr);
        // never into the colon; a caption that was moved for keeps some room before it
        EXPECT_LE(text->rect.right() + (c.whole ? 4 : 0), left + colon->Left());
        EXPECT_EQ(text->text == QString::fromUtf8(c.caption), c.whole) << text->text.toStdString();
        EXPECT_EQ(text->text.endsWith("..."), !c.whole) << text->text.toStdString();
        // the colon column moved right of where it was laid out (157), the
        // value still ends in its box
        EXPECT_GT(colon->Left(), 157);
        EXPECT_EQ(value->Left(), colon->Left() + 8);
        const TCanvasItem* shown = page.FindText(value->Caption());
        ASSERT_NE(shown, nullptr);
        // The value has moved along with the colon, so its text has less room; it still has to end
        // within its own box.
        EXPECT_LE(shown->rect.right(), left + value->Geometry().right() + 1);
    }
    // the box round the bank account moves with its value
    EXPECT_EQ(report.FindComponent("QRShapeBankNr")->Left(), report.FindComponent("QRLBankNr")->Left() - 2);
    // As laid out the box stands at 157 + 8 - 2 = 163, so a greater value shows that it has moved.
    EXPECT_GT(report.FindComponent("QRShapeBankNr")->Left(), 163);
    // the next card with short captions has its columns where they were laid out
    match->VB().SetOmschrijvingEnkelvoud(QStringLiteral("vb"));
    match->VB().SetOmschrijvingMeervoud(QStringLiteral("vb"));
    card.Form().Apply(Fields());
    // Shifts must not add up from card to card: Apply starts again from the laid out place, not
    // from where the previous card left the column.
    EXPECT_EQ(report.FindComponent("QRLKlVBColon")->Left(), 157);
}

// A report pixel is three quarters of a point, 72 points against 96 pixels to the inch. The sizes
// are not whole points, so a font rounded on its way to the PDF would come out wrong.
TEST_F(StartKaartTest, ThePdfPrintsTheCardsFontsAtTheirSize)
{
    // 13 report pixels of character height are 9.75 points, 19 are 14.25
    const QString pdf = dir.File(QStringLiteral("kaart.pdf"));
    Printer().SetOutputFileName(pdf);
    TPrintStartKaart card;
    card.Print();
    Printer().SetOutputFileName(QString());
    const std::vector<PdfWord> words = PdfWords(pdf);
    // The reference font has to be bold or regular like the printed word, since the two differ in
    // width.
    auto size = [&](const QString& word, bool bold) {
        return PdfPointSize(words, word, PrintFont(QStringLiteral("Arial"), 10, bold));
    };
    // The tolerance of 0.2 is less than the 0.25 between 9.75 and 10 points, so a size rounded to
    // 10 fails; likewise 14 instead of 14.25.
    EXPECT_NEAR(size(QStringLiteral("Licentienummer"), true), 9.75, 0.2);
    EXPECT_NEAR(size(QStringLiteral("12345"), false), 9.75, 0.2);
    EXPECT_NEAR(size(QStringLiteral("Rugnummer"), true), 14.25, 0.2);
}
