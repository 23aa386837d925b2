/*
 * Prints a match's results lists, with ranked persons or teams per competition kind, discipline
 * and class, on pages whose measures, columns and fonts come from an ini layout. Print copies the
 * order, loads the layout and gives the print job a callback that measures the page, draws the
 * header and walks the order block by block. Each block opens a ranked walk over fTotalen and
 * fPrevTotalen, which the row methods then read. The height fY carries the position down the page
 * from one step to the next, and room is checked before headings and rows are drawn. The layout is
 * written back after the job, also when printing fails.
 */
#include "results/unit_PrintUitslagen.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/IniFont.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kPage = QStringLiteral("Page");

QString SeriesTitle(int n) { return QString::number(n); }

// The competition kind of a name of the order.
bool IsTeam(int kind) { return kind == dvKorps; }

// Without a style argument the font keeps the style it already has; an explicit 0 takes all styles
// off.
void SetArial(TFont& font, int size, std::optional<TFontStyles> style = std::nullopt)
{
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(size);
    if (style)
        font.SetStyle(*style);
}

// Each key falls back to the value the item holds now, so the caller must have set the defaults
// before reading.
void ReadColumn(const TIniFile& ini, const QString& section, TPrintTotalResultsItem& item)
{
    item.SetEnabled(ini.ReadBool(section, QStringLiteral("Enabled"), item.Enabled()));
    item.SetRight(ini.ReadInteger(section, QStringLiteral("Right"), item.Right()));
    item.SetLeft(ini.ReadInteger(section, QStringLiteral("Left"), item.Left()));
    item.SetFontSize(ini.ReadInteger(section, QStringLiteral("FontSize"), item.FontSize()));
    item.SetTitle(ini.ReadString(section, QStringLiteral("Title"), item.Title()));
    item.SetAlign(ReadIniAlign(ini, section, QStringLiteral("Align"), item.Align()));
}

// The key names must stay equal to those in ReadColumn, or a saved column would not be found
// again.
void WriteColumn(TIniFile& ini, const QString& section, const TPrintTotalResultsItem& item)
{
    ini.WriteBool(section, QStringLiteral("Enabled"), item.Enabled());
    ini.WriteInteger(section, QStringLiteral("Left"), item.Left());
    ini.WriteInteger(section, QStringLiteral("Right"), item.Right());
    ini.WriteString(section, QStringLiteral("Align"), AlignIniText(item.Align()));
    ini.WriteString(section, QStringLiteral("Title"), item.Title());
    ini.WriteInteger(section, QStringLiteral("FontSize"), item.FontSize());
}

// The columns in the order the layout file lists them: the series of the
// persons and of the teams alternate.
std::vector<int> ColumnWriteOrder()
{
    // LoadLayout runs over the column numbers but SaveLayout over this list, so a new column has
    // to be added here as well or its settings are read and never written.
    std::vector<int> order{rcPosition, rcShooterName, rcLicence, rcVerName};
    for (int n = 0; n < 6; ++n) {
        order.push_back(rcSerie1 + n);
        order.push_back(rcTeamSerie1 + n);
    }
    for (int c : {int(rcTotal), int(rcTeamName), int(rcTeamNames), int(rcTeamNr), int(rcTeamTotal),
                  int(rcTeamTotals)})
        order.push_back(c);
    for (int n = 0; n < 10; ++n)
        order.push_back(rcFinalShot1 + n);
    for (int c : {int(rcFinalTotal), int(rcPreTotal), int(rcShooterAddress), int(rcShooterZipCode),
                  int(rcShooterCity)})
        order.push_back(c);
    return order;
}

// The product is taken in floating point and rounded once: 24 per mille of 5000 pixels gives 120.
int PerMille(int whole, int perMille) { return int(rtl::Round(double(whole) * perMille / 1000)); }

} // namespace

// ---------------------------------------------------------------- column

void TPrintTotalResultsItem::Set(int left, int right, TPrintAlign align, const QString& title, int fontSize)
{
    // Giving a column its place also switches it on. A font size of 0 means the column prints in
    // the size of the row.
    fEnabled = true;
    fLeft = left;
    fRight = right;
    fAlign = align;
    fTitle = title;
    fFontSize = fontSize;
}

// Gives the ini section of a column. The series and final shots are numbered from 1 and rely on
// their column constants being consecutive, so rcSerie1 + 2 becomes "Serie3". A number outside the
// known columns gives a null string.
QString ResultColumnSection(int column)
{
    if (column >= rcSerie1 && column < rcSerie1 + 6)
        return QStringLiteral("Serie%1").arg(column - rcSerie1 + 1);
    if (column >= rcTeamSerie1 && column < rcTeamSerie1 + 6)
        return QStringLiteral("TeamSerie%1").arg(column - rcTeamSerie1 + 1);
    if (column >= rcFinalShot1 && column < rcFinalShot1 + 10)
        return QStringLiteral("FinalShot%1").arg(column - rcFinalShot1 + 1);
    switch (column) {
    case rcPosition: return QStringLiteral("Position");
    case rcShooterName: return QStringLiteral("ShooterName");
    case rcLicence: return QStringLiteral("Licence");
    case rcVerName: return QStringLiteral("VerName");
    case rcTotal: return QStringLiteral("Total");
    case rcTeamName: return QStringLiteral("TeamName");
    case rcTeamNames: return QStringLiteral("TeamNames");
    case rcTeamNr: return QStringLiteral("TeamNr");
    case rcTeamTotal: return QStringLiteral("TeamTotal");
    case rcTeamTotals: return QStringLiteral("TeamTotals");
    case rcFinalTotal: return QStringLiteral("FinalTotal");
    case rcPreTotal: return QStringLiteral("PreTotal");
    case rcShooterAddress: return QStringLiteral("ShooterAddress");
    case rcShooterZipCode: return QStringLiteral("ShooterZipCode");
    case rcShooterCity: return QStringLiteral("ShooterCity");
    default: return QString();
    }
}

// ---------------------------------------------------------------- object

TPrintUitslagen::TPrintUitslagen()
    : fTotalen(std::make_unique<TZQTotalen>()), fPrevTotalen(std::make_unique<TZQTotalen>()),
      fUitslagen(std::make_unique<TUitslagen>()), fPrinter(&Printer())
{
    SetDefaults();
}

TPrintUitslagen::~TPrintUitslagen() = default;

// Null puts the shared printer back, so fPrinter always points at one.
void TPrintUitslagen::SetPrinter(TPrinter* printer) { fPrinter = printer ? printer : &Printer(); }

// A file set by the user of this class counts only while it exists; otherwise the layout beside
// the program is used. This is decided anew at each call, for loading and saving alike.
QString TPrintUitslagen::LayoutFileName() const
{
    if (!fIniFile.isEmpty() && QFileInfo::exists(fIniFile))
        return fIniFile;
    return rtl::BesideProgramFile(QStringLiteral("PrintResults.ini"));
}

// The order matters: LayoutDefaults sets the header font to bold again and gives every column its
// place, so the two team columns below must come after it.
void TPrintUitslagen::SetDefaults()
{
    SetArial(fPageHeaderFont, 16, 0);
    SetArial(fHeaderFont, 12, 0);
    SetArial(fResultsFont, 10, 0);
    SetArial(fResultsWinnerFont, 10, fsBold | fsItalic);
    SetArial(fPageFooterFont, 8, 0);
    LayoutDefaults();
    // These two places last until LoadLayout, which starts from LayoutDefaults and its own values
    // for them.
    Item(rcTeamNames).Set(60, 400, TPrintAlign::Left, QString(), 0);
    Item(rcTeamTotals).Set(400, 400, TPrintAlign::Right, QString(), 0);
}

// Resets the layout to the built-in values that LoadLayout uses for keys missing from the file.
// The numbers are relative, and BeginPrint turns them into pixels.
void TPrintUitslagen::LayoutDefaults()
{
    fPrintSeriesFull = true;
    fPrintSeriesAlways = true;
    // The four bands count in per mille of the printable height.
    fDisciplineVormHeight = 50;
    fDisciplineHeaderHeight = 30;
    fHeaderHeight = 18;
    fFooterHeight = 12;
    // The height of the text as a percentage of its line: at 90 a line is a ninth higher than the
    // font.
    fResultsTextHeight = 90;
    fMarginLeft = 24;
    fMarginTop = 16;
    fMarginRight = 24;
    fMarginBottom = 16;

    using A = TPrintAlign;
    // Left and right edges count in thousandths of the printable width, measured from the left
    // margin.
    Item(rcPosition).Set(5, 35, A::Right, QStringLiteral("Nr."), 0);
    Item(rcShooterName).Set(40, 225, A::Left, QStringLiteral("Naam"), 0);
    Item(rcLicence).Set(230, 300, A::Right, QStringLiteral("Licentie"), 8);
    Item(rcVerName).Set(310, 700, A::Left, QStringLiteral("Vereniging"), 0);
    for (int n = 1; n <= 6; ++n) {
        // Six columns 40 apart and 38 wide: series 1 runs from 700 to 738 and series 6 from 900 to
        // 938, just short of the total at 940.
        const int serie = 700 + 40 * (n - 1);
        Item(rcSerie1 + n - 1).Set(serie, serie + 38, A::Right, SeriesTitle(n), 8);
        // The team series stand 50 apart, from 600 to 648 for the first and 850 to 898 for the
        // last, which leaves the team total free from 902.
        const int team = 600 + 50 * (n - 1);
        Item(rcTeamSerie1 + n - 1).Set(team, team + 48, A::Right, SeriesTitle(n), 8);
    }
    Item(rcTotal).Set(940, 998, A::Right, QStringLiteral("Totaal"), 0);
    Item(rcTeamName).Set(40, 500, A::Left, QStringLiteral("Vereniging"), 0);
    Item(rcTeamNames).Set(50, 400, A::Left, QString(), 0);
    Item(rcTeamNr).Set(500, 595, A::Left, QString(), 0);
    Item(rcTeamTotal).Set(902, 997, A::Right, QStringLiteral("Totaal"), 0);
    Item(rcTeamTotals).Set(400, 500, A::Right, QString(), 0);
    for (int n = 1; n <= 10; ++n) {
        // Ten shots 60 apart: the first runs from 50 to 108, the last from 590 to 648.
        const int left = 50 + 60 * (n - 1);
        Item(rcFinalShot1 + n - 1).Set(left, left + 58, A::Right, QString(), 0);
    }
    Item(rcFinalTotal).Set(760, 838, A::Right, QString(), 0);
    Item(rcPreTotal).Set(840, 918, A::Right, QString(), 0);
    // A fresh item drops whatever an earlier layout had set for the address columns.
    for (int c : {int(rcShooterAddress), int(rcShooterZipCode), int(rcShooterCity)})
        Item(c) = TPrintTotalResultsItem();

    SetArial(fPageHeaderFont, 16);
    SetArial(fHeaderFont, 12, fsBold);
    SetArial(fTitleFont, 10);
    SetArial(fResultsFont, 10);
    SetArial(fResultsWinnerFont, 10, fsBold | fsItalic);
    SetArial(fPageFooterFont, 8);
}

// The defaults come first because every read below passes the current value as its fallback.
// Without that reset a key missing from this file would keep the value of the layout loaded
// before.
void TPrintUitslagen::LoadLayout()
{
    LayoutDefaults();
    TIniFile ini(LayoutFileName());
    ini.HoldWrites(); // one read of the file for all its keys
    fPrintSeriesFull = ini.ReadBool(kPage, QStringLiteral("PrintSeriesFull"), fPrintSeriesFull);
    fPrintSeriesAlways = ini.ReadBool(kPage, QStringLiteral("PrintSeriesAlways"), fPrintSeriesAlways);
    fDisciplineVormHeight = ini.ReadInteger(kPage, QStringLiteral("DisciplineVormHeight"), fDisciplineVormHeight);
    fDisciplineHeaderHeight =
        ini.ReadInteger(kPage, QStringLiteral("DisciplineHeaderHeight"), fDisciplineHeaderHeight);
    fHeaderHeight = ini.ReadInteger(kPage, QStringLiteral("HeaderHeight"), fHeaderHeight);
    fFooterHeight = ini.ReadInteger(kPage, QStringLiteral("FooterHeight"), fFooterHeight);
    fResultsTextHeight = ini.ReadInteger(kPage, QStringLiteral("ResultsTextHeight"), fResultsTextHeight);
    fMarginLeft = ini.ReadInteger(kPage, QStringLiteral("MarginLeft"), fMarginLeft);
    fMarginTop = ini.ReadInteger(kPage, QStringLiteral("MarginTop"), fMarginTop);
    fMarginRight = ini.ReadInteger(kPage, QStringLiteral("MarginRight"), fMarginRight);
    fMarginBottom = ini.ReadInteger(kPage, QStringLiteral("MarginBottom"), fMarginBottom);
    // Every column below rcColumnCount needs its own name in ResultColumnSection, since that name
    // is the section it is read from.
    for (int c = 0; c < rcColumnCount; ++c)
        ReadColumn(ini, ResultColumnSection(c), Item(c));
    ReadIniFont(ini, QStringLiteral("PageHeaderFont"), fPageHeaderFont, TMissingFontKey::LayoutDefault);
    ReadIniFont(ini, QStringLiteral("HeaderFont"), fHeaderFont, TMissingFontKey::LayoutDefault);
    ReadIniFont(ini, QStringLiteral("TitleFont"), fTitleFont, TMissingFontKey::LayoutDefault);
    ReadIniFont(ini, QStringLiteral("ResultsFont"), fResultsFont, TMissingFontKey::LayoutDefault);
    ReadIniFont(ini, QStringLiteral("ResultsWinnerFont"), fResultsWinnerFont, TMissingFontKey::LayoutDefault);
    ReadIniFont(ini, QStringLiteral("PageFooterFont"), fPageFooterFont, TMissingFontKey::LayoutDefault);
}

// Writes the complete set that LoadLayout reads, so a file that lacked some keys holds them
// afterwards with the values in use.
void TPrintUitslagen::SaveLayout()
{
    TIniFile ini(LayoutFileName());
    ini.HoldWrites();
    ini.WriteBool(kPage, QStringLiteral("PrintSeriesFull"), fPrintSeriesFull);
    ini.WriteBool(kPage, QStringLiteral("PrintSeriesAlways"), fPrintSeriesAlways);
    ini.WriteInteger(kPage, QStringLiteral("DisciplineVormHeight"), fDisciplineVormHeight);
    ini.WriteInteger(kPage, QStringLiteral("DisciplineHeaderHeight"), fDisciplineHeaderHeight);
    ini.WriteInteger(kPage, QStringLiteral("HeaderHeight"), fHeaderHeight);
    ini.WriteInteger(kPage, QStringLiteral("FooterHeight"), fFooterHeight);
    ini.WriteInteger(kPage, QStringLiteral("ResultsTextHeight"), fResultsTextHeight);
    for (int c : ColumnWriteOrder())
        WriteColumn(ini, ResultColumnSection(c), Item(c));
    ini.WriteInteger(kPage, QStringLiteral("MarginLeft"), fMarginLeft);
    ini.WriteInteger(kPage, QStringLiteral("MarginTop"), fMarginTop);
    ini.WriteInteger(kPage, QStringLiteral("MarginRight"), fMarginRight);
    ini.WriteInteger(kPage, QStringLiteral("MarginBottom"), fMarginBottom);
    WriteIniFont(ini, QStringLiteral("PageHeaderFont"), fPageHeaderFont);
    WriteIniFont(ini, QStringLiteral("HeaderFont"), fHeaderFont);
    WriteIniFont(ini, QStringLiteral("TitleFont"), fTitleFont);
    WriteIniFont(ini, QStringLiteral("ResultsFont"), fResultsFont);
    WriteIniFont(ini, QStringLiteral("ResultsWinnerFont"), fResultsWinnerFont);
    WriteIniFont(ini, QStringLiteral("PageFooterFont"), fPageFooterFont);
    // HoldWrites keeps the writes back, so this call must stay behind the last of them.
    ini.UpdateFile();
}

// ---------------------------------------------------------------- the print

bool TPrintUitslagen::Print()
{
    // Without an open match this throws, while an order with nothing to print returns false;
    // callers have to tell these two apart.
    TWedstrijd* match = TWedstrijd::Current();
    if (!match)
        throw Exception(QStringLiteral("Er is geen wedstrijd geopend"));
    // The interval prize is left out of this print only: the user's order
    // keeps it for a later print or save.
    TVolgordeList order;
    order.Assign(fUitslagen->Volgorde());
    if (match->Invoer().OverRuleIntervalPrijsOff()) {
        // The order holds its kinds by name, so the interval prize is looked up by its text; the
        // index is negative when the order does not contain it.
        const int interval = order.Vormen().indexOf(DisciplineVormToString(dvIntervalPrijs));
        if (interval >= 0)
            order.DeleteVorm(interval);
    }
    // Tested after the removal: an order that held nothing but the interval prize ends here,
    // before the printer or the layout file is touched.
    if (order.VormCount() == 0)
        return false;
    // Only the shared printer gets the match's export folder, and only if none was arranged
    // before; a printer passed to SetPrinter is left as it is.
    if (fPrinter == &Printer() && !fPrinter->HasExportFolderProvider())
        UseMatchExportFolder();

    // The drawing methods reach the match through this borrowed pointer, which is valid during
    // this call only.
    fMatch = match;
    // Holds a reference to the member and clears it on every way out, exceptions included, so no
    // pointer to a closed match stays behind.
    struct ForgetMatch {
        const TWedstrijd*& match;
        ~ForgetMatch() { match = nullptr; }
    } forget{fMatch};
    // Must precede the job, because BeginPrint computes its pixel measures from these settings.
    LoadLayout();
    TPrintJob job;
    job.Title = QStringLiteral("Uitslagen Lijst");
    job.Draw = [&](TPrinter&) {
        // BeginPrint has to be first: it sets the page measures and the height fY from which the
        // header and the blocks are drawn.
        BeginPrint(*match);
        PrintPageHeader();
        PrintOrder(*match, order);
    };
    bool printed = false;
    try {
        printed = RunPrintJob(job, *fPrinter);
    } catch (...) {
        // the layout is kept; the first error is the one the user is told
        try {
            SaveLayout();
        } catch (...) {
        }
        // The inner handler has ended here, so this passes on the error of the print and not one
        // from saving.
        throw;
    }
    // Runs for either result of the job, so the layout is also saved when nothing was printed.
    SaveLayout();
    return printed;
}

// Turns the relative layout into pixels for the printer's page and resets the running state, so it
// must run before anything is drawn.
void TPrintUitslagen::BeginPrint(const TWedstrijd& match)
{
    // Text leaves what stands under it: a wide text in a shrunk font never
    // wipes out its neighbour.
    Canvas().SetBrushStyle(Qt::NoBrush);

    TPageMetrics& p = fPage;
    p.pageWidth = fPrinter->PageWidth();
    p.pageHeight = fPrinter->PageHeight();
    // every margin counts in per mille of the page width
    p.left = PerMille(p.pageWidth, fMarginLeft);
    p.top = PerMille(p.pageWidth, fMarginTop);
    p.right = PerMille(p.pageWidth, fMarginRight);
    p.bottom = PerMille(p.pageWidth, fMarginBottom);
    p.printableWidth = p.pageWidth - p.left - p.right;
    p.printableHeight = p.pageHeight - p.top - p.bottom;
    // The bands follow from the height between the margins. A page of 5000 by 7000 with the
    // default margins has 80 at top and bottom, so 6840 is printable and the kind band of 50 per
    // mille is 342.
    p.kindBand = PerMille(p.printableHeight, fDisciplineVormHeight);
    p.disciplineBand = PerMille(p.printableHeight, fDisciplineHeaderHeight);
    p.footerBand = PerMille(p.printableHeight, fFooterHeight);
    p.headerBand = PerMille(p.printableHeight, fHeaderHeight);
    // The results font must be on the canvas before it is measured, as the line height of the
    // whole list comes from it.
    UseFont(fResultsFont);
    const int h = FontPixels();
    // A font of 45 pixels at 90 percent gives a line of 50. A setting of zero or less takes the
    // font height itself, which also avoids dividing by zero.
    p.line = fResultsTextHeight > 0 ? int(rtl::Round(double(h) * 100 / fResultsTextHeight)) : h;
    // Rows end here and the footer band begins: 7000 less a margin of 80 and a footer of 82 gives
    // 6838.
    p.usableBottom = p.pageHeight - p.bottom - p.footerBand;

    fY = p.top;
    fFirstPage = true;
    fPageHeaderPrinted = false;
    // Becomes true as soon as one shot has Optelling2 set; PrintBlock then applies it to
    // championship blocks only.
    fSecondSum = false;
    for (int shot = 1; shot <= TKvXOptions::ShotCount; ++shot)
        fSecondSum = fSecondSum || match.KvX().Optelling2(shot);
}

// Walks the kinds on the outside, then the disciplines, then their classes, and prints a block for
// each combination.
void TPrintUitslagen::PrintOrder(const TWedstrijd& match, const TVolgordeList& order)
{
    // The first entries are read right below, so an order without kinds or disciplines has to stop
    // here.
    if (order.VormCount() == 0 || order.DisciplineCount() == 0)
        return;
    // Starting with the first entries keeps the first block from counting as a change of kind or
    // discipline.
    fLastKind = StringToDisciplineVorm(order.GetVorm(0));
    fLastDiscipline = order.GetDiscipline(0);
    auto perClass = [&](int kind) {
        for (int d = 0; d < order.DisciplineCount(); ++d) {
            // Set again for each discipline, so its first class is no change of class; the change
            // of discipline is judged separately.
            fLastKlasse = order.GetKlasse(d, 0);
            for (int k = 0; k < order.KlassenCount(d); ++k)
                PrintBlock(kind, order.GetDiscipline(d), order.GetKlasse(d, k));
        }
    };
    for (const QString& name : order.Vormen()) {
        const int kind = StringToDisciplineVorm(name);
        if (kind != dvIntervalPrijs) {
            perClass(kind);
            continue;
        }
        // The global may be null. The rebuild comes before the first interval block opens its
        // rows.
        if (Schutter)
            Schutter->RebuildTotIntervalPrijs();
        // Type 0 gives a list per class and type 1 one list per discipline; any other type prints
        // nothing for this kind.
        switch (match.IntervalPrijs().IntervalType()) {
        case 0:
            perClass(kind);
            break;
        case 1:
            // The empty class makes the discipline heading show the discipline's name alone.
            for (int d = 0; d < order.DisciplineCount(); ++d)
                PrintBlock(kind, order.GetDiscipline(d), QString());
            break;
        default:
            break;
        }
    }
}

// Prints one ranked list with the headings it needs. It sets the block's fields first, then the
// prize holders, the headings and the rows, since each step reads what the earlier ones set.
void TPrintUitslagen::PrintBlock(int kind, const QString& discipline, const QString& klasse)
{
    TRankedWalk rows(*fTotalen, *fPrevTotalen);
    // Leaving before any field changes means that a block that does not open gets no heading, and
    // the fLast fields still describe the block printed last.
    if (!rows.Open(kind, discipline, klasse))
        return;
    // The headings, RowLines and the column choice read these fields, so they must hold the new
    // block before a page break can happen.
    fDisciplineVorm = kind;
    fDiscipline = discipline;
    fKlasse = klasse;

    const TKlassenList* lijst = fMatch->Klassen().DisciplineByCode(discipline);
    // Interval and championship blocks have no class item; klasseItem stays null for them and may
    // be used only for the other kinds.
    const bool ownClass = kind != dvIntervalPrijs && kind != dvKampioenschap;
    const TKlassenItem* klasseItem = ownClass ? lijst->KlasseByCode(klasse) : nullptr;
    // Known before the headings, whose room checks count the prize holders.
    fPrizeHolders = kind == dvKampioenschap
                        ? ChampionshipPrizeHolders(*lijst, klasse, fMatch->KvX().EenKlasse())
                        : PrizeHolders(kind, klasseItem);

    if (fFirstPage && !fPageHeaderPrinted) {
        // The first rows of the list: the page holds only its header yet,
        // so no page break is needed and the heading is not repeated.
        PrintKindHeader();
    } else {
        // The decision weighs the three page settings against what changed since the last printed
        // block.
        switch (DecideBlockBreak(fNewPageByDisciplineVorm, fNewPageByDiscipline, fNewPageByKlasse,
                                 kind != fLastKind, discipline != fLastDiscipline, klasse != fLastKlasse)) {
        case TBlockBreak::NewPage:
            // NewPage prints the kind heading too, so it must not be printed again here.
            NewPage();
            break;
        case TBlockBreak::KindHeader:
            PrintKindHeader();
            break;
        case TBlockBreak::None:
            break;
        }
    }

    // Counts rows from 1 and is compared with fPrizeHolders to pick the winner font; the place
    // shown comes from fPlaces, which can differ from it.
    fResultPos = 1;
    fPlaces.Start(fPrizeHolders, fMatch->DB().ISSFSort(),
                  kind == dvIntervalPrijs ? &fMatch->IntervalPrijs() : nullptr);
    fTieBreak.Start(kind == dvVasteBanen, fPrintSeriesAlways, fPrintSeriesFull);

    PrintDisciplineHeader();

    // Both kinds tested here have their klasseItem looked up above, so the null of the other kinds
    // is never reached. The settings go in before the first Next, so that they hold from the first
    // row.
    if (lijst->DrieHoudingen() && (kind == dvPersoonlijk || kind == dvKorps))
        rows.SetPositionShots(kind == dvPersoonlijk ? klasseItem->SchotenPers() : klasseItem->SchotenKorps());
    rows.SetSecondSum(kind == dvKampioenschap && fSecondSum);
    while (rows.Next()) {
        PrintRow();
        ++fResultPos;
    }

    // Recorded only after printing, because the break decision above compares the new block with
    // the previous one.
    fLastKind = kind;
    fLastDiscipline = discipline;
    fLastKlasse = klasse;
}

// Moves the place walk one row on, so it must be called exactly once for each row.
QString TPrintUitslagen::PositionText()
{
    const TPlaceWalk::TPlace place = fPlaces.Next(fTotalen->Totaal());
    // For the interval prize the place walk decides who wins, not the row count, so the font
    // picked in PrintRow is replaced here. Setting the pixels again keeps the height the row was
    // measured with.
    if (fDisciplineVorm == dvIntervalPrijs) {
        UseFont(place.winner ? fResultsWinnerFont : fResultsFont);
        SetFontPixels(fRowFontHeight);
    }
    return place.text;
}

int TPrintUitslagen::RowLines() const
{
    const bool members = Item(rcTeamNames).Enabled() || Item(rcTeamTotals).Enabled();
    // A team takes its own line plus the three member lines of PrintTeamColumns; the two must be
    // changed together.
    return IsTeam(fDisciplineVorm) && members ? 4 : 1;
}

int TPrintUitslagen::BlockStartHeight() const
{
    // the discipline band and the prize holders and a line more, but at
    // least the band with the first row; a block whose every row holds a
    // prize (its length unknown here) keeps its first row with the band
    const int kept = fPrizeHolders == kEveryRowHoldsAPrize ? 0 : fPrizeHolders;
    // With a band of 205, lines of 50 and five prize holders this asks for 205 + 6 * 50 = 505. A
    // team block with member lines and one prize holder needs four lines rather than two.
    return fPage.disciplineBand + std::max(kept + 1, RowLines()) * fPage.line;
}

void TPrintUitslagen::PrintRow()
{
    const bool team = IsTeam(fDisciplineVorm);
    // The room is asked for the whole row, so a team is not parted from its member lines.
    if (PassesBottom(RowLines() * fPage.line)) {
        NewPage();
        PrintDisciplineHeader();
    }
    // the row's font is chosen after a page break, whose headings use fonts of their own
    UseFont(fResultPos <= fPrizeHolders ? fResultsWinnerFont : fResultsFont);
    // The height to which PrintColumn returns for every column, after one has had a size of its
    // own.
    fRowFontHeight = FontPixels();

    // The text is worked out before PrintColumn draws, so a font changed by PositionText already
    // holds for the place and the columns after it.
    PrintColumn(rcPosition, PositionText());
    bool tied = false;
    if (team)
        PrintTeamColumns(tied);
    else
        PrintPersonalColumns(tied);
    // PrintTeamColumns has already moved past the member lines; this adds the row's own line.
    fY += fPage.line;
    if (!team && fMatch->DB().IncludingFinal() && fTotalen->HasFinal())
        PrintFinalLine();
}

void TPrintUitslagen::PrintPersonalColumns(bool& tied)
{
    const TZQTotalen& row = *fTotalen;
    PrintColumn(rcShooterName, row.Naam());
    PrintColumn(rcShooterAddress, row.Adres());
    PrintColumn(rcShooterZipCode, row.PostCode());
    PrintColumn(rcShooterCity, row.Plaats());
    PrintColumn(rcLicence, row.LicNr());
    PrintColumn(rcVerName, row.Vereniging());
    // A person with a final gets the total on the line below from PrintFinalLine. It is left out
    // here, and the row then does not count as tied.
    if (!(fMatch->DB().IncludingFinal() && row.HasFinal())) {
        const QString total = row.Totaal();
        if (IsShownResult(total)) {
            PrintColumn(rcTotal, total);
            tied = total == fPrevTotalen->Totaal();
        }
    }
    // Comes after the total, since the comparison there decides whether the row is tied.
    PrintTieBreak(tied, rcSerie1);
    // A column with a size of its own leaves that size on the canvas, so the row's height is put
    // back.
    SetFontPixels(fRowFontHeight);
}

void TPrintUitslagen::PrintTeamColumns(bool& tied)
{
    const TZQTotalen& row = *fTotalen;
    PrintColumn(rcTeamName, row.Vereniging() + QStringLiteral(" (") + row.KorpsNr() + QStringLiteral(")"));
    const QString total = row.Totaal();
    // For teams the comparison is made only while the team total column is on; otherwise tied
    // stays false.
    if (Item(rcTeamTotal).Enabled() && IsShownResult(total)) {
        PrintColumn(rcTeamTotal, total);
        tied = total == fPrevTotalen->Totaal();
    }
    PrintTieBreak(tied, rcTeamSerie1);
    SetFontPixels(fRowFontHeight);
    const bool names = Item(rcTeamNames).Enabled();
    const bool totals = Item(rcTeamTotals).Enabled();
    // The members stand one to three lines below the team, while fY itself stays on the team's
    // line until all are drawn.
    for (int m = 1; m <= 3; ++m) {
        if (names)
            PrintColumn(rcTeamNames, row.MemberName(m), fY + m * fPage.line);
        if (totals)
            PrintColumn(rcTeamTotals, row.MemberTotal(m), fY + m * fPage.line);
    }
    // Three lines even when a team has fewer names, in step with RowLines; with both columns off
    // nothing is added.
    if (names || totals)
        fY += 3 * fPage.line;
}

// Offers the series of this row and of fPrevTotalen to the tie-break walk, which answers with the
// series numbers to print. firstColumn selects the personal or the team columns; series count from
// 1, the arrays from 0.
void TPrintUitslagen::PrintTieBreak(bool tied, int firstColumn)
{
    TTieBreakWalk::TSeries row, next;
    std::array<bool, 6> enabled{};
    for (int s = 1; s <= 6; ++s) {
        row[size_t(s - 1)] = fTotalen->Serie(s);
        next[size_t(s - 1)] = fPrevTotalen->Serie(s);
        enabled[size_t(s - 1)] = Item(firstColumn + s - 1).Enabled();
    }
    for (int s : fTieBreak.Row(tied, row, next, enabled))
        PrintColumn(firstColumn + s - 1, row[size_t(s - 1)]);
}

void TPrintUitslagen::PrintFinalLine()
{
    const TZQTotalen& row = *fTotalen;
    for (int n = 1; n <= TZQTotalen::MaxFinalShot; ++n)
        PrintColumn(rcFinalShot1 + n - 1, row.FinalShot(n));
    PrintColumn(rcFinalTotal, row.FinalSum());
    PrintColumn(rcPreTotal, row.Totaal());
    // On this line the total column takes Totaal2, while Totaal moves to the column for the result
    // before the final.
    PrintColumn(rcTotal, row.Totaal2());
    SetFontPixels(fRowFontHeight);
    // A fifth more than a line sets the final apart from the next person: 60 pixels for lines of
    // 50.
    fY += int(rtl::Round(1.2 * fPage.line));
}

// ---------------------------------------------------------------- headings

void TPrintUitslagen::PrintPageHeader()
{
    const int left = fPage.left;
    const int right = fPage.pageWidth - fPage.right;
    UseFont(fPageHeaderFont);
    // Measured before the size drops to 8, so title and date share one box and the date is centred
    // on the title's height.
    const int height = FontPixels();
    DrawInBox(left, right, TPrintAlign::Center, fMatch->Titel(), fY + height, fY);
    Canvas().SetFontSize(8);
    DrawInBox(left, right, TPrintAlign::Right, rtl::FormatDateTime(QStringLiteral("dd-mm-yyyy  hh:nn"), rtl::Now()),
              fY + height, fY);
    // Goes down by the band of the layout, not by the height of the title.
    fY += fPage.headerBand;
}

void TPrintUitslagen::PrintKindHeader()
{
    QString text;
    switch (fDisciplineVorm) {
    case dvPersoonlijk: text = QStringLiteral("Persoonlijk"); break;
    case dvKorps: text = QStringLiteral("Korps"); break;
    case dvVasteBanen: text = fMatch->VB().OmschrijvingMeervoud(); break;
    case dvKampioenschap: text = QStringLiteral("Kampioenschap van ") + fMatch->KvX().KvXText(); break;
    case dvIntervalPrijs: text = fMatch->IntervalPrijs().Description(); break;
    default: break;
    }
    // Room for the heading, its column titles and what the discipline
    // heading after it asks for: a heading never stands alone at the foot.
    UseFont(fTitleFont);
    const int titles = FontPixels();
    // The page is turned step by step here, because NewPage would call this method again. The room
    // is not tested a second time, so a heading too high for any page is still printed once.
    if (PassesBottom(fPage.kindBand + titles + fPage.line + BlockStartHeight())) {
        PrintFooter();
        StartPrinterPage();
        fFirstPage = false;
        PrintPageHeader();
    }
    UseFont(fHeaderFont);
    DrawInBox(fPage.left, fPage.left + fPage.printableWidth, TPrintAlign::Center, text, fY + fPage.kindBand, fY);
    fY += fPage.kindBand;
    PrintColumnTitles();
    // From here on a block goes through the break decision instead of the branch for an untouched
    // first page.
    fPageHeaderPrinted = true;
}

// Team lists get no series titles, and among the other kinds only the personal list does. The
// titles use the same boxes as the columns beneath them.
void TPrintUitslagen::PrintColumnTitles()
{
    std::vector<int> columns;
    if (IsTeam(fDisciplineVorm)) {
        columns = {rcPosition, rcTeamName, rcTeamTotals, rcTeamTotal};
    } else {
        columns = {rcPosition, rcShooterName, rcLicence, rcShooterAddress, rcShooterZipCode, rcShooterCity,
                   rcVerName, rcTotal};
        if (fDisciplineVorm == dvPersoonlijk)
            for (int n = 0; n < 6; ++n)
                columns.push_back(rcSerie1 + n);
    }
    UseFont(fTitleFont);
    const int height = FontPixels();
    for (int c : columns) {
        const TPrintTotalResultsItem& item = Item(c);
        if (item.Enabled())
            DrawInBox(ColumnLeft(item), ColumnRight(item), item.Align(), item.Title(), fY + height, fY);
    }
    // Moves on even if no column is enabled, which matches the room PrintKindHeader asked for.
    fY += height;
}

void TPrintUitslagen::PrintDisciplineHeader()
{
    const TKlassenList* lijst = fMatch->Klassen().DisciplineByCode(fDiscipline);
    QString text = lijst->Naam();
    // The common championship class takes its name from the options, not from the discipline's
    // class list, so it must be tested before the lookup below.
    if (fDisciplineVorm == dvKampioenschap && IsCommonChampionshipClass(fKlasse, fMatch->KvX().EenKlasse()))
        text += QStringLiteral("    ") + TKvXOptions::EenKlasseNaam();
    else if (!fKlasse.isEmpty())
        text += QStringLiteral("    ") + lijst->KlasseByCode(fKlasse)->Naam();
    // PrintKindHeader has already asked for this same room beyond its own, so a discipline heading
    // directly after it does not normally turn the page again.
    if (PassesBottom(fPage.line + BlockStartHeight()))
        NewPage();
    // Leaves one blank line above the heading; the test above counts it.
    fY += fPage.line;
    UseFont(fHeaderFont);
    DrawInBox(fPage.left, fPage.left + fPage.printableWidth, TPrintAlign::Center, text, fY + fPage.disciplineBand,
              fY);
    fY += fPage.disciplineBand;
}

// The footer belongs to the old page and must be drawn before the printer moves on. The kind
// heading is repeated here, the discipline heading is not: callers within a block print it
// themselves.
void TPrintUitslagen::NewPage()
{
    PrintFooter();
    StartPrinterPage();
    fFirstPage = false;
    fPageHeaderPrinted = false;
    PrintPageHeader();
    PrintKindHeader();
}

void TPrintUitslagen::StartPrinterPage()
{
    fPrinter->NewPage();
    fY = fPage.top;
}

// Stands at a fixed place below the last usable line and leaves fY alone.
void TPrintUitslagen::PrintFooter()
{
    UseFont(fPageFooterFont);
    DrawInBox(fPage.left, fPage.left + fPage.printableWidth, TPrintAlign::Center, fFooterText,
              fPage.usableBottom + fPage.footerBand, fPage.usableBottom);
}

// ---------------------------------------------------------------- drawing

TCanvas& TPrintUitslagen::Canvas() const { return fPrinter->Canvas(); }

void TPrintUitslagen::UseFont(const TFont& font)
{
    TCanvas& c = Canvas();
    c.SetFontName(font.Name());
    c.SetFontSize(font.Size());
    c.SetFontStyle(font.Style());
    c.SetFontColor(font.Color());
}

int TPrintUitslagen::FontPixels() const { return Canvas().Font().pixelSize(); }

// The negative sign follows the Windows convention for a height of the characters without extra
// leading. At least one pixel is kept, as zero is no usable size.
void TPrintUitslagen::SetFontPixels(int pixels) { Canvas().SetFontHeight(-std::max(pixels, 1)); }

// Makes the font smaller until the text fits the width, and returns the height from before. The
// caller must hand that to SetFontPixels after drawing, or later texts stay small.
int TPrintUitslagen::ShrinkToFit(const QString& text, int width)
{
    const int original = FontPixels();
    if (Canvas().TextWidth(text) <= width)
        return original;
    // A box of no width (or a text that can never fit) gets the smallest
    // font there is; the loop ends there.
    if (width <= 0) {
        SetFontPixels(1);
        return original;
    }
    // Straight to about the right size, then a pixel at a time: the largest
    // height below the original at which the text fits.
    int pixels = std::clamp(int(double(original) * width / Canvas().TextWidth(text)), 1, original - 1);
    SetFontPixels(pixels);
    // Text width does not shrink exactly in proportion, so the estimate can still be too wide. A
    // font of 40 pixels with a text of 200 in a box of 150 starts at 30 and goes down from there
    // if needed.
    while (pixels > 1 && Canvas().TextWidth(text) > width)
        SetFontPixels(--pixels);
    // The estimate can also be too small, so this tries one pixel more until the text no longer
    // fits and then steps back. It stops below the original height, which is known to be too wide.
    while (pixels + 1 < original) {
        SetFontPixels(pixels + 1);
        if (Canvas().TextWidth(text) > width) {
            SetFontPixels(pixels);
            break;
        }
        ++pixels;
    }
    return original;
}

// In a box from 100 to 300, a text 50 wide starts at 250 when aligned right, at 175 when centred
// and at 100 when aligned left. The width is measured in the current font, so shrinking must come
// first.
int TPrintUitslagen::TextX(int left, int right, TPrintAlign align, const QString& text) const
{
    switch (align) {
    case TPrintAlign::Right:
        return right - Canvas().TextWidth(text);
    case TPrintAlign::Center:
        return left + int(rtl::Round((right - left) / 2.0)) - Canvas().TextWidth(text) / 2;
    case TPrintAlign::Left:
        break;
    }
    return left;
}

// Centres the text vertically in its box: 30 pixels high between 100 and 150 starts at 110. Note
// that the bottom is passed before the top.
void TPrintUitslagen::DrawInBox(int left, int right, TPrintAlign align, const QString& text, int bottom, int top)
{
    if (text.isEmpty())
        return;
    const int restore = ShrinkToFit(text, right - left);
    const int height = Canvas().TextHeight(text);
    Canvas().TextOut(TextX(left, right, align, text), top + int(rtl::Round((bottom - top - height) / 2.0)), text);
    SetFontPixels(restore);
}

// Unlike DrawInBox this sets the text on the bottom of the line, so texts shrunk by different
// amounts still line up there.
void TPrintUitslagen::DrawInRow(int left, int right, TPrintAlign align, const QString& text, int y)
{
    if (text.isEmpty())
        return;
    const int restore = ShrinkToFit(text, right - left);
    // the text stands on the bottom of the line
    Canvas().TextOut(TextX(left, right, align, text), y + fPage.line - Canvas().TextHeight(text), text);
    SetFontPixels(restore);
}

int TPrintUitslagen::ColumnLeft(const TPrintTotalResultsItem& item) const
{
    // With a left margin of 120 and 4760 printable, a column at 230 starts at 120 + 1095 = 1215.
    return fPage.left + int(rtl::Round(fPage.printableWidth / 1000.0 * item.Left()));
}

int TPrintUitslagen::ColumnRight(const TPrintTotalResultsItem& item) const
{
    return fPage.left + int(rtl::Round(fPage.printableWidth / 1000.0 * item.Right()));
}

void TPrintUitslagen::PrintColumn(int column, const QString& text, int y)
{
    const TPrintTotalResultsItem& item = Item(column);
    if (!item.Enabled())
        return;
    // A negative y means the current line; the member lines of a team pass their own height.
    int top = y < 0 ? fY : y;
    SetFontPixels(fRowFontHeight);
    if (item.FontSize() != 0) {
        // The text stands on the line's bottom, so a smaller size would sit
        // below the row's base line (its descent is smaller): it is raised by
        // a third of the difference. Every such column of the row is raised
        // from the same line.
        Canvas().SetFontSize(item.FontSize());
        // A row of 42 pixels with a column of 33 raises that column by 3.
        top -= (fRowFontHeight - FontPixels()) / 3;
    }
    DrawInRow(ColumnLeft(item), ColumnRight(item), item.Align(), text, top);
}
