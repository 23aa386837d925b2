/*
 * Lays out the start card once and refills it for each shooter. The constructor puts labels, boxes
 * and the memo on one title band at fixed pixel places, then gathers the caption, colon and value
 * of each line into blocks with the same columns, remembering where they stood. Apply switches
 * those same components on or off and sets their texts, after which FitCaptions shifts the columns
 * of a block whose captions need more room. Parts are found by name, so a renamed component has to
 * be renamed in LineComponents too.
 */
#include "admin/unitQR_Startkaart.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

TReportFont Font(const char* name, int pixels, bool bold = false)
{
    TReportFont font;
    font.name = QString::fromLatin1(name);
    font.pixels = pixels;
    font.bold = bold;
    return font;
}

// One line of a block: caption, bold colon in Times New Roman, value.
struct Column {
    int caption;
    int colon;
    int value;
    int valueWidth;
    int size;
    bool bold;
};

void AddLine(TReportBand& band, const Column& c, int y, const QString& value, const QString& captionName,
             const QString& caption)
{
    // The height follows the font: 13 pixels give 19, 19 give 25. The caption ends 2 pixels before
    // the colon, which makes it 157 - 32 - 2 = 123 wide in the person block. The value stays empty
    // until Apply.
    const int h = c.size + 6;
    band.Add<TReportLabel>(captionName, QRect(c.caption, y, c.colon - c.caption - 2, h), caption,
                           Font("Arial", c.size, true));
    band.Add<TReportLabel>(value + QStringLiteral("Colon"), QRect(c.colon, y, 8, h), QStringLiteral(":"),
                           Font("Times New Roman", c.size, true));
    band.Add<TReportLabel>(value, QRect(c.value, y, c.valueWidth, h), QString(), Font("Arial", c.size, c.bold));
}

void AddLine(TReportBand& band, const Column& c, int y, const QString& value, const QString& caption)
{
    AddLine(band, c, y, value, value + QStringLiteral("Text"), caption);
}

// A box with its shadow: a black copy 2 pixels to the right and below.
void AddBox(TReportBand& band, const QString& name, const QRect& box)
{
    // The shadow is added first, so that the white frame comes over it and only the strip at the
    // right and bottom stays black.
    auto* shadow = band.Add<TReportShape>(name + QStringLiteral("Shadow"), box.translated(2, 2),
                                          TReportShape::Kind::Rectangle);
    shadow->SetBrushColor(clBlack);
    auto* frame = band.Add<TReportShape>(name, box, TReportShape::Kind::Rectangle);
    frame->SetBrushColor(clWhite);
}

QString S(const char* text) { return QString::fromUtf8(text); }

} // namespace

TQRStartKaartForm::TQRStartKaartForm()
{
    fReport.SetOrientation(QPageLayout::Portrait);
    fReport.SetFont(Font("Arial", 13));
    // The card is 611 pixels wide with its shadow: centred on the sheet.
    const int side = (fReport.PageWidth() - 24 - 611) / 2;
    // What is visible runs from 24 to 611 in the band. On a page 835 wide, side is (835 - 24 -
    // 611) / 2 = 100, which leaves 124 pixels free on both sides.
    fReport.SetMargins(QMargins(side, 38, side, 38));
    TReportBand& b = *fReport.AddBand(TReportBand::Type::Title, QStringLiteral("TitleBand1"), 1);

    // Header box.
    AddBox(b, QStringLiteral("QRShapeHeader"), QRect(24, 24, 585, 93));
    b.Add<TReportLabel>(QStringLiteral("QRLStartkaartTitle"), QRect(34, 30, 200, 28), S("Startkaart"),
                        Font("Comic Sans MS", 19, true));
    auto* time = b.Add<TReportLabel>(QStringLiteral("QRLTime"), QRect(450, 30, 150, 16), QString(), Font("Arial", 13));
    time->SetAlignment(TReportAlignment::Right);
    auto* date = b.Add<TReportLabel>(QStringLiteral("QRLDatum"), QRect(450, 47, 150, 16), QString(), Font("Arial", 13));
    date->SetAlignment(TReportAlignment::Right);
    auto* top1 = b.Add<TReportLabel>(QStringLiteral("QRLTopText1"), QRect(24, 52, 585, 32), QString(), Font("Arial", 27));
    top1->SetAlignment(TReportAlignment::Center);
    auto* top2 = b.Add<TReportLabel>(QStringLiteral("QRLTopText2"), QRect(24, 88, 585, 24), QString(), Font("Arial", 20));
    top2->SetAlignment(TReportAlignment::Center);

    // Person block.
    const Column person{32, 157, 165, 430, 13, false};
    const char* personLines[][2] = {{"QRLLicNr", "Licentienummer"},
                                    {"QRLNaam", "Naam"},
                                    {"QRLAdres", "Adres"},
                                    {"QRLPlaats", "Postcode, woonplaats"},
                                    {"QRLTelNr", "Telefoonnummer"},
                                    {"QRLBankNr", "Bank/Giro -rekening"},
                                    {"QRLGebDatum", "Geboorte datum"},
                                    {"QRLVerInfo", "Vereniging"}};
    for (int i = 0; i < 8; ++i) {
        // Spreads 131 pixels over seven steps, rounded to the nearest: 138, 157, 175, 194 and so
        // on, up to 138 + 920 / 7 = 269.
        const int y = 138 + (i * 131 + 3) / 7; // rows 138 to 269
        if (QLatin1String(personLines[i][0]) == QLatin1String("QRLBankNr")) {
            // The bank number has an unfilled box that starts 2 pixels left of and above its
            // value. LineComponents names it as well, so that FitCaptions moves it along with the
            // value.
            auto* box = b.Add<TReportShape>(QStringLiteral("QRShapeBankNr"), QRect(163, y - 2, 200, 20),
                                            TReportShape::Kind::Rectangle);
            box->SetBrushColor(clNone);
        }
        AddLine(b, person, y, QString::fromLatin1(personLines[i][0]), S(personLines[i][1]));
    }

    // Class block: six lines on the left, four on the right.
    const int classRows[] = {311, 333, 355, 378, 400, 422};
    const Column classLeft{32, 157, 165, 175, 13, false};
    AddLine(b, classLeft, classRows[0], QStringLiteral("QRLDiscipline"), S("Discipline"));
    AddLine(b, classLeft, classRows[1], QStringLiteral("QRLKlPers"), S("Klasse persoonlijk"));
    AddLine(b, classLeft, classRows[2], QStringLiteral("QRLKlKorps"), S("Korps"));
    // These captions differ per card, so they start empty, and their names do not follow the
    // "Text" rule. Each such pair must also stand in the table of LineComponents, otherwise the
    // caption is not found and the line is left out of its block.
    AddLine(b, classLeft, classRows[3], QStringLiteral("QRLKlVB"), QStringLiteral("BlVB1"), QString());
    AddLine(b, classLeft, classRows[4], QStringLiteral("QRLPersVB"), QStringLiteral("BlVB3"), QString());
    AddLine(b, classLeft, classRows[5], QStringLiteral("QRLExtraVB"), QStringLiteral("BlVB5"), QString());
    const Column classRight{350, 512, 520, 85, 13, false};
    AddLine(b, classRight, classRows[0], QStringLiteral("QRLPersoonlijk"), S("Persoonlijk"));
    AddLine(b, classRight, classRows[1], QStringLiteral("QRLPrestatie"), S("Prestatie prijs"));
    AddLine(b, classRight, classRows[2], QStringLiteral("QRLRecMed"), S("Record medaille"));
    AddLine(b, classRight, classRows[3], QStringLiteral("QRLKvX"), QStringLiteral("QRLKvXtext"), QString());

    // Large block in Arial 19 bold.
    const int largeRows[] = {456, 476, 496, 516};
    const Column largeLeft{32, 157, 165, 150, 19, true};
    AddLine(b, largeLeft, largeRows[0], QStringLiteral("QRLSerieNr"), S("Serie"));
    AddLine(b, largeLeft, largeRows[1], QStringLiteral("QRLBaanNr"), S("Baan"));
    AddLine(b, largeLeft, largeRows[2], QStringLiteral("QRLStartkaart"), S("Startkaart"));
    AddLine(b, largeLeft, largeRows[3], QStringLiteral("QRLRugNr"), S("Rugnummer"));
    const Column largeRight{350, 548, 558, 50, 19, true};
    AddLine(b, largeRight, largeRows[0], QStringLiteral("QRLSchotPers"), S("Schoten persoonlijk"));
    AddLine(b, largeRight, largeRows[1], QStringLiteral("QRLSchotKorps"), S("Schoten korps"));

    // Signatures.
    AddBox(b, QStringLiteral("QRShapeWapen"), QRect(24, 554, 228, 88));
    b.Add<TReportLabel>(QStringLiteral("QRLWapen"), QRect(30, 558, 218, 16), S("Handtekening wapenkeuring :"),
                        Font("Arial", 13));
    AddBox(b, QStringLiteral("QRShapeKleding"), QRect(381, 554, 228, 88));
    b.Add<TReportLabel>(QStringLiteral("QRLKleding"), QRect(387, 558, 218, 16), S("Handtekening kledingkeuring :"),
                        Font("Arial", 13));

    // Extra text and footer.
    b.Add<TReportMemo>(QStringLiteral("qrMemo"), QRect(24, 651, 583, 60), Font("Arial", 16));
    b.Add<TReportShape>(QStringLiteral("QRShapeFooter"), QRect(24, 801, 585, 3), TReportShape::Kind::HorizontalLine);
    auto* bottom1 = b.Add<TReportLabel>(QStringLiteral("QRLBottomText1"), QRect(24, 808, 585, 20), QString(),
                                        Font("Arial", 16));
    bottom1->SetAlignment(TReportAlignment::Center);
    auto* bottom2 = b.Add<TReportLabel>(QStringLiteral("QRLBottomText2"), QRect(24, 828, 585, 20), QString(),
                                        Font("Arial", 16));
    bottom2->SetAlignment(TReportAlignment::Center);

    // the blocks: lines whose colon and value columns were laid out alike
    QMap<std::tuple<int, int, int>, std::vector<TLine>> blocks;
    for (const auto& c : b.Components()) {
        if (!c->Name().endsWith(QLatin1String("Colon")))
            continue;
        // Each line has one colon label, so the colons lead to the lines: without the 5 characters
        // of "Colon" the name is that of the value.
        const QString valueName = c->Name().chopped(5);
        const QStringList parts = LineComponents(valueName);
        // The cast holds because only AddLine gives names ending in "Colon", and it makes labels.
        // The pointers refer to components of fReport, which must stay on the band as long as
        // fBlocks is used.
        TLine line{b.Find<TReportLabel>(parts[0]), static_cast<TReportLabel*>(c.get()),
                   b.Find<TReportLabel>(valueName), {}, c->Geometry(), {}, {}};
        if (!line.caption || !line.value)
            continue;
        line.captionHome = line.caption->Geometry();
        line.valueHome = line.value->Geometry();
        for (const QString& part : parts.mid(3))
            if (TReportComponent* extra = b.Find(part))
                line.withValue.emplace_back(extra, extra->Geometry());
        // The width belongs in the key: the person, left class and left large lines all have their
        // colon at 157 and value at 165, and only the widths 430, 175 and 150 keep a long caption
        // in one block from shifting the others.
        blocks[{line.colonHome.left(), line.valueHome.left(), line.valueHome.width()}].push_back(line);
    }
    for (auto& block : blocks)
        fBlocks.push_back(block);
}

void TQRStartKaartForm::FitCaptions()
{
    // the room between a caption that was moved for and its colon
    constexpr int kCaptionGap = 6;
    for (const std::vector<TLine>& block : fBlocks) {
        // need is how far the colon must move for the widest caption, room how far the values can
        // give way. In the person block a caption 130 wide needs 32 + 130 + 6 - 157 = 11; a value
        // text 425 wide in its 430 leaves a room of 5, so the shift becomes 5.
        int need = 0;
        int room = std::numeric_limits<int>::max();
        for (const TLine& l : block) {
            // A line that is switched off does not count in the measuring, though it moves with
            // its block below.
            if (!l.value->Enabled())
                continue;
            need = std::max(need, l.captionHome.left() + l.caption->TextWidth(l.caption->Caption()) +
                                      kCaptionGap - l.colonHome.left());
            room = std::min(room, l.valueHome.width() - l.value->TextWidth(l.value->Caption()));
        }
        // A value wider than its box makes room negative; raising it to 0 keeps the upper bound of
        // clamp from falling below the lower one, which clamp does not allow. With no line enabled
        // need stays 0 and the block returns to its home places.
        const int shift = std::clamp(need, 0, std::max(room, 0));
        for (const TLine& l : block) {
            // Every place is worked out from the home geometry, so shifts do not add up from card
            // to card. The value gives up space on its left and keeps its right edge, while a box
            // round it keeps its width and moves whole.
            l.colon->SetGeometry(l.colonHome.translated(shift, 0));
            l.value->SetGeometry(l.valueHome.adjusted(shift, 0, 0, 0));
            l.caption->SetGeometry(l.captionHome.adjusted(0, 0, shift, 0));
            l.caption->SetCutOff(true);
            for (const auto& [component, home] : l.withValue)
                component->SetGeometry(home.translated(shift, 0));
        }
    }
}

QStringList TQRStartKaartForm::LineComponents(const QString& value)
{
    static const QMap<QString, QString> captions = {{QStringLiteral("QRLKlVB"), QStringLiteral("BlVB1")},
                                                    {QStringLiteral("QRLPersVB"), QStringLiteral("BlVB3")},
                                                    {QStringLiteral("QRLExtraVB"), QStringLiteral("BlVB5")},
                                                    {QStringLiteral("QRLKvX"), QStringLiteral("QRLKvXtext")}};
    // For QRLNaam this gives QRLNaamText, QRLNaamColon and QRLNaam. The constructor counts on this
    // order and takes everything after the third as moving with the value.
    QStringList result{captions.value(value, value + QStringLiteral("Text")), value + QStringLiteral("Colon"), value};
    if (value == QLatin1String("QRLBankNr"))
        result << QStringLiteral("QRShapeBankNr");
    return result;
}

void TQRStartKaartForm::Apply(const TStartKaartFields& fields)
{
    TReportBand& band = *fReport.Band(TReportBand::Type::Title);
    for (const auto& c : band.Components())
        c->SetEnabled(!fields.disabled.contains(c->Name()));
    // A name without a label on the band is passed over. A label that texts does not mention keeps
    // the text it had, so on a form that is used again a label is cleared by giving it an empty
    // text.
    for (auto it = fields.texts.cbegin(); it != fields.texts.cend(); ++it)
        if (auto* label = band.Find<TReportLabel>(it.key()))
            label->SetCaption(it.value());
    if (auto* memo = band.Find<TReportMemo>(QStringLiteral("qrMemo")))
        memo->SetLines(fields.memo);
    // Comes after the texts and the switching, because it measures the new captions of the enabled
    // lines.
    FitCaptions();
    fReport.SetTitle(fields.title);
}
