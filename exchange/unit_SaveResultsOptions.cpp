/*
 * Holds the built-in description of the 41 export elements and turns it into layout settings, an
 * ini file and a style sheet. Elements() is the one table, built on first use and indexed by the
 * TSaveElement values; sections, captions, class names and defaults are looked up in it. The
 * constructor fills the options from that table, LoadFromIni lays the file's values over them and
 * SaveToIni writes them back, one section per element. WriteStyleSheet saves first, then derives
 * its classes from the fonts and alignments in memory. Colours pass between TColor and red-first
 * hexadecimal text on the way.
 */
#include "exchange/unit_SaveResultsOptions.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/TextWriter.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/IniFont.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

const QString kStandard = QStringLiteral("Standard");
const QString kHtml = QStringLiteral("HTML");
constexpr TColor kDefaultHtmlColor = 0xB0FFFF; // FFFFB0 red first

// Holds only literals and numbers; FromDefault makes the strings when the table is built. A null
// classStem means that the class names do not follow the stem rule and must be set by hand.
struct TElementDefault {
    const char* section;
    const char* caption;
    const char* text;
    int charSize;
    TSaveAlign align;
    int htmlWidth;
    const char* classStem; // the plain class; title and winner add "t" and "r"
};

constexpr TSaveAlign L = TSaveAlign::Left, R = TSaveAlign::Right;

// The fixed elements; the numbered ones are made from their stems below.
const TElementDefault kPosition{"Position", "Positie", "Nr", 3, R, 20, nullptr};
const TElementDefault kShooterName{"ShooterName", "Naam schutter", "Naam", 20, L, 150, "n"};
const TElementDefault kLicence{"Licence", "Licentie schutter", "Licentie", 8, R, 100, "l"};
const TElementDefault kVerName{"VerName", "Naam vereniging", "Vereniging", 35, L, 275, "v"};
const TElementDefault kTotal{"Total", "Totaal - schutter", "Totaal", 6, R, 50, "t"};
const TElementDefault kTeamName{"TeamName", "Naam team", "Korps", 40, L, 350, "tn"};
const TElementDefault kTeamNames{"TeamNames", "Namen schutters in team", "Namen", 30, L, 300, "tnames"};
// In the total results export this element has no cell of its own: when it is enabled, the number
// is put behind the club in the TeamName cell.
const TElementDefault kTeamNr{"TeamNr", "Teamnummer", "", 8, L, 50, "tnumber"};
const TElementDefault kTeamTotal{"TeamTotal", "Totaal team", "Totaal", 6, R, 80, "ttot"};
const TElementDefault kTeamTotals{"TeamTotals", "Totalen schutters in team", "Totalen", 8, R, 100, "ttotals"};
const TElementDefault kFinalTotal{"FinalTotal", "", "", 6, R, 80, "ftot"};
const TElementDefault kPreTotal{"PreTotal", "", "", 6, R, 80, "pretot"};

// The initial values matter for the headings: Heading sets only section and caption, so they keep
// 2 characters, left and a width of 50.
struct TElementInfo {
    QString section, caption, text, title, winner, plain;
    int charSize = 2;
    TSaveAlign align = L;
    int htmlWidth = 50;
};

TElementInfo FromDefault(const TElementDefault& d)
{
    TElementInfo info;
    info.section = QString::fromLatin1(d.section);
    info.caption = QString::fromUtf8(d.caption);
    info.text = QString::fromUtf8(d.text);
    info.charSize = d.charSize;
    info.align = d.align;
    info.htmlWidth = d.htmlWidth;
    // From the stem "l" come plain "l", title "lt" and winner "lr". Without a stem all three names
    // stay empty.
    if (d.classStem) {
        const QString stem = QString::fromLatin1(d.classStem);
        info.plain = stem;
        info.title = stem + QLatin1Char('t');
        info.winner = stem + QLatin1Char('r');
    }
    return info;
}

// Makes one element of a numbered group, always right-aligned. The caller puts the number into
// section and stem: "s3" gives the classes "s3", "s3t" and "s3r".
TElementInfo Numbered(const QString& section, const QString& caption, const QString& text, int charSize,
                      int width, const QString& stem)
{
    TElementInfo info;
    info.section = section;
    info.caption = caption;
    info.text = text;
    info.charSize = charSize;
    info.align = R;
    info.htmlWidth = width;
    info.plain = stem;
    info.title = stem + QLatin1Char('t');
    info.winner = stem + QLatin1Char('r');
    return info;
}

// Only the first and the sixth series have a column text by default; series 2 to 5 start with an
// empty one.
QString SeriesText(int n) { return n == 1 ? QStringLiteral("eerste") : n == 6 ? QStringLiteral("laatste") : QString(); }

// The class names stay empty, as headings and row styles have no cell classes: WriteStyleSheet
// gives two of them fixed names and mixes the field names and winners styles into the column
// classes.
TElementInfo Heading(const char* section, const char* caption)
{
    TElementInfo info;
    info.section = QString::fromLatin1(section);
    info.caption = QString::fromUtf8(caption);
    return info;
}

const std::vector<TElementInfo>& Elements()
{
    // Built once, at the first call, and never changed afterwards, so references into it stay
    // valid while the program runs.
    static const std::vector<TElementInfo> elements = [] {
        // The entries are placed by enum value, not by the order of these statements. A new
        // element needs its own entry here, or its ini section name would be empty.
        std::vector<TElementInfo> e(seElementCount);
        e[sePosition] = FromDefault(kPosition);
        // The position has no stem: its plain class is "pn", while title and winner are "pt" and
        // "pr".
        e[sePosition].plain = QStringLiteral("pn");
        e[sePosition].title = QStringLiteral("pt");
        e[sePosition].winner = QStringLiteral("pr");
        e[seShooterName] = FromDefault(kShooterName);
        e[seShooterName].title = QStringLiteral("nt");
        e[seShooterName].winner = QStringLiteral("nr");
        e[seLicence] = FromDefault(kLicence);
        e[seVerName] = FromDefault(kVerName);
        for (int n = 1; n <= 6; ++n) {
            e[seSerie1 + n - 1] = Numbered(QStringLiteral("Serie%1").arg(n),
                                           QStringLiteral("Serie %1 - schutter").arg(n), SeriesText(n), 5, 30,
                                           QStringLiteral("s%1").arg(n));
            e[seTeamSerie1 + n - 1] = Numbered(QStringLiteral("TeamSerie%1").arg(n),
                                               QStringLiteral("Serie %1 - team").arg(n), SeriesText(n), 5, 30,
                                               QStringLiteral("ts%1").arg(n));
        }
        e[seTotal] = FromDefault(kTotal);
        e[seTeamName] = FromDefault(kTeamName);
        e[seTeamNames] = FromDefault(kTeamNames);
        e[seTeamNr] = FromDefault(kTeamNr);
        e[seTeamTotal] = FromDefault(kTeamTotal);
        e[seTeamTotals] = FromDefault(kTeamTotals);
        for (int n = 1; n <= 10; ++n)
            e[seFinalShot1 + n - 1] = Numbered(QStringLiteral("FinalShot%1").arg(n), QString(), QString(), 5, 45,
                                               QStringLiteral("fs%1").arg(n));
        e[seFinalTotal] = FromDefault(kFinalTotal);
        e[sePreTotal] = FromDefault(kPreTotal);
        e[seFooter] = Heading("Footer", "Voettekst");
        e[seHeader] = Heading("Header", "Koptekst");
        e[seHeaderForm] = Heading("HeaderForm", "Kop vormen");
        e[seHeaderDiscipline] = Heading("HeaderDiscipline", "Kop discipline/klasse");
        e[seFieldNames] = Heading("FieldNames", "Veldnamen");
        e[seResultsWinners] = Heading("ResultsWinners", "Winaars resultaten");
        e[seResults] = Heading("Results", "Overige resultaten");
        return e;
    }();
    return elements;
}

// The order of the sections in the layout file: the series of shooter and
// team alternate, and the two results styles come last but reversed.
const std::vector<int>& IniOrder()
{
    // Loading and saving both walk this list, so an element left out of it would be neither read
    // nor written. It holds 4 + 12 + 6 + 10 + 9 = 41 entries, each element once.
    static const std::vector<int> order = [] {
        std::vector<int> o = {sePosition, seShooterName, seLicence, seVerName};
        // Gives Serie1, TeamSerie1, Serie2, TeamSerie2 and so on, although the enum keeps the two
        // groups apart.
        for (int n = 0; n < 6; ++n) {
            o.push_back(seSerie1 + n);
            o.push_back(seTeamSerie1 + n);
        }
        for (int e : {seTotal, seTeamName, seTeamNames, seTeamNr, seTeamTotal, seTeamTotals})
            o.push_back(e);
        for (int n = 0; n < 10; ++n)
            o.push_back(seFinalShot1 + n);
        for (int e : {seFinalTotal, sePreTotal, seFooter, seHeader, seHeaderForm, seHeaderDiscipline, seFieldNames,
                      seResults, seResultsWinners})
            o.push_back(e);
        return o;
    }();
    return order;
}

// The ini word in lower case serves as the CSS value, so a change to the ini words also changes
// the style sheet.
QString CssAlign(TSaveAlign align) { return AlignIniText(align).toLower(); }

// Writes one complete CSS rule. Weight and style are written only when the font has them; a plain
// font leaves both to the browser.
void WriteClass(TTextWriter& w, const QString& name, const TFont& font, TSaveAlign align)
{
    w.WriteLine(QLatin1Char('.') + name + QLatin1Char('{'));
    // Arial, in whatever case it is written, becomes a list that starts with Verdana; another font
    // comes first itself, with Arial and Helvetica to fall back on.
    if (font.Name().compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        w.WriteLine(QStringLiteral(" font-family: Verdana, Arial, Helvetica;"));
    else
        w.WriteLine(QStringLiteral(" font-family: ") + font.Name() + QStringLiteral(", Arial, Helvetica ;"));
    w.WriteLine(QStringLiteral(" font-size: %1pt;").arg(font.Size()));
    if (font.Style() & fsBold)
        w.WriteLine(QStringLiteral(" font-weight: bold;"));
    if (font.Style() & fsItalic)
        w.WriteLine(QStringLiteral(" font-style: italic;"));
    w.WriteLine(QStringLiteral(" color: #") + HtmlColorText(font.Color()) + QLatin1Char(';'));
    w.WriteLine(QStringLiteral(" text-align: ") + CssAlign(align) + QLatin1Char(';'));
    w.WriteLine(QStringLiteral("}"));
}

} // namespace

// The checked at() throws for a number outside the table; a negative one becomes a huge size_t and
// is refused as well.
QString SaveElementSection(int element) { return Elements().at(size_t(element)).section; }
QString SaveElementCaption(int element) { return Elements().at(size_t(element)).caption; }

const std::array<int, 29>& EditorElements()
{
    // An element is offered when it has a caption. The ten final shots, FinalTotal and PreTotal
    // have none, which leaves 41 - 12 = 29. The array size must follow the captions: one too many
    // makes at() throw, one too few leaves a trailing 0, which reads as sePosition.
    static const std::array<int, 29> elements = [] {
        std::array<int, 29> e{};
        size_t i = 0;
        for (int element = 0; element < seElementCount; ++element)
            if (!SaveElementCaption(element).isEmpty())
                e.at(i++) = element;
        return e;
    }();
    return elements;
}

// Meant for the elements below seFieldCount; for a heading or row style all three names are empty.
TSaveElementClasses SaveElementClasses(int element)
{
    const TElementInfo& info = Elements().at(size_t(element));
    return {info.title, info.winner, info.plain};
}

QString HtmlColorText(TColor color)
{
    const QColor c = ColorToQColor(color);
    const int rgb = (c.red() << 16) | (c.green() << 8) | c.blue();
    // Padding to six digits keeps the leading zeros: pure blue is the number 255 and becomes
    // "0000FF", not "FF".
    return QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

TColor HtmlColorFromText(const QString& text)
{
    bool ok = false;
    // The wide type lets a text of more than six digits be read and then cut to its low 24 bits:
    // "1FFFFB0" gives FFFFB0. An empty text is no number and throws.
    const qulonglong value = text.trimmed().toULongLong(&ok, 16);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is geen geldige kleur").arg(text));
    const auto rgb = std::uint32_t(value & 0xFFFFFF);
    // TColor has red in its lowest byte and the text has it first, so the outer bytes change
    // places and green stays: FFFFB0 becomes 0xB0FFFF, which is kDefaultHtmlColor.
    return TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// ---------------------------------------------------------------- item

TSaveResultsItem::TSaveResultsItem(const QString& text) : fText(text)
{
    fFont.SetName(QStringLiteral("Arial"));
    fFont.SetSize(10);
    fFont.SetStyle(0);
}

// A 300 from the ini file becomes 255 and a -5 becomes 0.
void TSaveResultsItem::SetCharSize(int value) { fCharSize = std::clamp(value, 0, 255); }

// ---------------------------------------------------------------- options

TSaveResultsOptions::TSaveResultsOptions() { SetDefaults(); }

// The chosen ini file name is not touched. LoadFromIni does not call this, so a second load works
// on the values the object has by then.
void TSaveResultsOptions::SetDefaults()
{
    fSeriesFull = true;
    fSeriesAlways = true;
    fMarginLeft = 2;
    fMarginTop = 2;
    fBodyColor = kDefaultHtmlColor;
    fTableColor = kDefaultHtmlColor;
    fCellPadding = 1;
    fCellSpacing = 3;
    fTableBorder = 0;
    for (int e = 0; e < seElementCount; ++e) {
        const TElementInfo& info = Elements().at(size_t(e));
        // A fresh item replaces the old one whole, so its Enabled returns to false and an earlier
        // font is lost.
        TSaveResultsItem item(info.text);
        item.SetCharSize(info.charSize);
        item.SetAlign(info.align);
        item.SetHTMLWidth(info.htmlWidth);
        // This relies on the enum listing the 34 row columns before the headings.
        item.SetIsField(e < seFieldCount);
        if (e == seVerName)
            item.Font().SetName(QStringLiteral("Times New Roman"));
        if (e >= seFinalShot1 && e < seFinalShot1 + 10)
            item.Font().SetSize(8);
        fItems.at(size_t(e)) = item;
    }
}

// Existence is checked again at each call. A chosen name that does not exist yet is therefore not
// created by SaveToIni; the save goes to the file beside the program.
QString TSaveResultsOptions::LayoutFileName() const
{
    if (!fIniFile.isEmpty() && QFileInfo::exists(fIniFile))
        return fIniFile;
    return rtl::BesideProgramFile(QStringLiteral("SaveResults.ini"));
}

void TSaveResultsOptions::LoadFromIni()
{
    // Every element is off until the user switches it on; without any layout
    // file yet, a first export would write its headings only. Then it writes
    // every element, and the options window's OK writes the file the user
    // chooses from.
    if (!QFileInfo::exists(LayoutFileName())) {
        // Only the switches change here; sizes, fonts, texts and colours stay as they are in
        // memory.
        for (int e = 0; e < seElementCount; ++e)
            Item(e).SetEnabled(true);
        return;
    }
    try {
        TIniFile ini(LayoutFileName());
        ini.HoldWrites(); // one read of the file for all its keys
        // The general keys do not fall back on the current values: a file without SeriesFull or
        // SeriesAlways turns them off, although SetDefaults turns them on.
        fSeriesFull = ini.ReadBool(kStandard, QStringLiteral("SeriesFull"), false);
        fSeriesAlways = ini.ReadBool(kStandard, QStringLiteral("SeriesAlways"), false);
        fMarginLeft = ini.ReadInteger(kStandard, QStringLiteral("MarginLeft"), 2);
        fMarginTop = ini.ReadInteger(kStandard, QStringLiteral("MarginTop"), 2);
        // Each read passes the current value as its default, so a section that is missing
        // altogether leaves its element unchanged.
        for (int e : IniOrder()) {
            const QString section = SaveElementSection(e);
            TSaveResultsItem& item = Item(e);
            item.SetEnabled(ini.ReadBool(section, QStringLiteral("Enabled"), item.Enabled()));
            item.SetCharSize(ini.ReadInteger(section, QStringLiteral("CharSize"), item.CharSize()));
            item.SetAlign(ReadIniAlign(ini, section, QStringLiteral("Align"), item.Align()));
            ReadIniFont(ini, section, item.Font(), TMissingFontKey::KeepCurrent);
            item.SetHTMLWidth(ini.ReadInteger(section, QStringLiteral("HTMLWidth"), item.HTMLWidth()));
            item.SetText(ini.ReadString(section, QStringLiteral("Text"), item.Text()));
        }
        // The colours come after all elements, so a faulty BodyColor costs no element settings:
        // only the two colours, the cell padding and spacing and the border keep their earlier
        // values.
        fBodyColor = HtmlColorFromText(ini.ReadString(kHtml, QStringLiteral("BodyColor"), QStringLiteral("FFFFB0")));
        fTableColor = HtmlColorFromText(ini.ReadString(kHtml, QStringLiteral("TableColor"), QStringLiteral("FFFFB0")));
        // A missing key gives padding 0 and spacing 4 here, not the 1 and 3 of SetDefaults.
        fCellPadding = ini.ReadInteger(kHtml, QStringLiteral("CellPadding"), 0);
        fCellSpacing = ini.ReadInteger(kHtml, QStringLiteral("CellSpacing"), 4);
        fTableBorder = ini.ReadInteger(kHtml, QStringLiteral("TableBorder"), 0);
    } catch (const std::exception&) {
        // the reading ends at the first fault; what was read stays
    }
}

// Writes the same keys as LoadFromIni reads; a key added to one belongs in the other too. The
// caller gets no sign of a failed save.
void TSaveResultsOptions::SaveToIni()
{
    try {
        TIniFile ini(LayoutFileName());
        ini.HoldWrites();
        ini.WriteBool(kStandard, QStringLiteral("SeriesFull"), fSeriesFull);
        ini.WriteBool(kStandard, QStringLiteral("SeriesAlways"), fSeriesAlways);
        ini.WriteInteger(kStandard, QStringLiteral("MarginLeft"), fMarginLeft);
        ini.WriteInteger(kStandard, QStringLiteral("MarginTop"), fMarginTop);
        for (int e : IniOrder()) {
            const QString section = SaveElementSection(e);
            const TSaveResultsItem& item = Item(e);
            ini.WriteBool(section, QStringLiteral("Enabled"), item.Enabled());
            ini.WriteInteger(section, QStringLiteral("CharSize"), item.CharSize());
            ini.WriteString(section, QStringLiteral("Align"), AlignIniText(item.Align()));
            WriteIniFont(ini, section, item.Font());
            ini.WriteInteger(section, QStringLiteral("HTMLWidth"), item.HTMLWidth());
            ini.WriteString(section, QStringLiteral("Text"), item.Text());
        }
        // Written in the form HtmlColorFromText reads back. A system colour is stored as the value
        // it has now, so after a reload it is a fixed colour.
        ini.WriteString(kHtml, QStringLiteral("BodyColor"), HtmlColorText(fBodyColor));
        ini.WriteString(kHtml, QStringLiteral("TableColor"), HtmlColorText(fTableColor));
        ini.WriteInteger(kHtml, QStringLiteral("CellPadding"), fCellPadding);
        ini.WriteInteger(kHtml, QStringLiteral("CellSpacing"), fCellSpacing);
        ini.WriteInteger(kHtml, QStringLiteral("TableBorder"), fTableBorder);
        // The writes are held until here, so an exception on the way skips this call and none of
        // the new values is saved.
        ini.UpdateFile();
    } catch (const std::exception&) {
        // a layout that cannot be saved keeps the file as it was
    }
}

void TSaveResultsOptions::WriteStyleSheet(const QString& fileName)
{
    // On a first HTML export this also creates the layout file, with every element enabled as
    // LoadFromIni left it; later loads then read that file. The style sheet is written even when
    // this save fails.
    SaveToIni();
    TTextWriter w;
    w.WriteLine(QStringLiteral("body{"));
    w.WriteLine(QStringLiteral(" font-family: Verdana, Arial, Helvetica;"));
    w.WriteLine(QStringLiteral(" background-color: #") + HtmlColorText(fBodyColor) + QLatin1Char(';'));
    w.WriteLine(QStringLiteral(" font-size: 10pt;"));
    w.WriteLine(QStringLiteral("}"));
    w.WriteLine(QStringLiteral("table{"));
    w.WriteLine(QStringLiteral(" background-color: #") + HtmlColorText(fTableColor) + QLatin1Char(';'));
    w.WriteLine(QStringLiteral("}"));
    // The names "hdv" and "hk" are also written literally into the pages by WriteKindHeading and
    // WriteDisciplineHeading, so they must be changed together.
    WriteClass(w, QStringLiteral("hdv"), Item(seHeaderForm).Font(), Item(seHeaderForm).Align());
    WriteClass(w, QStringLiteral("hk"), Item(seHeaderDiscipline).Font(), Item(seHeaderDiscipline).Align());
    // The title, winner and plain classes are derived from copies: the
    // elements' own fonts are never changed, so nothing has to be read back.
    const TFont& titles = Item(seFieldNames).Font();
    // All column titles share the font of the field names, but each keeps the alignment of its own
    // column. Disabled columns get their classes too: 3 times 34 makes 102 rules.
    for (int e = 0; e < seFieldCount; ++e)
        WriteClass(w, SaveElementClasses(e).title, titles, Item(e).Align());
    const TFont& winners = Item(seResultsWinners).Font();
    for (int e = 0; e < seFieldCount; ++e) {
        // A winner's cell keeps the font name and size of its column and takes only the colour
        // from the winners style.
        TFont font = Item(e).Font();
        font.SetColor(winners.Color());
        // The styles are added together: an italic column with bold winners becomes bold italic.
        // The winners style can add bold or italic to a column but not take it away.
        font.SetStyle(font.Style() | winners.Style());
        WriteClass(w, SaveElementClasses(e).winner, font, Item(e).Align());
    }
    for (int e = 0; e < seFieldCount; ++e)
        WriteClass(w, SaveElementClasses(e).plain, Item(e).Font(), Item(e).Align());
    w.SaveTo(fileName);
}
