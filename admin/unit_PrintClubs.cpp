/*
 * Prints clubs in two ways: a banded report with one block per record of a dataset, and a single
 * page with the details of one club drawn straight on the printer canvas. For the list, the
 * constructor lays out the bands and pairs labels with field names in fFields, SetOptions then
 * hides or moves the optional rows, and during printing FillRow copies the current record into the
 * labels. For the single page, a lookup fills the shared club record and the print job reads that
 * record when it draws.
 */
#include "admin/unit_PrintClubs.h"

#include "admin/unitform_Verenigingen.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDataSet.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/DateTime.h"

#include <algorithm>

namespace {


// The columns of the list (left edge and width in report pixels); the code
// is right-aligned in its column, the telephone column ends at the right
// margin.
struct Column {
    int left;
    int width;
};
// The order must follow the enum below, which indexes this table. Columns may not overlap: the
// name column, for example, runs from 56 to 246 and the address starts at 252.
constexpr Column kColumns[] = {{0, 48}, {56, 190}, {252, 168}, {426, 64}, {496, 128}, {630, 88}};
enum { colCode, colNaam, colAdres, colPostcode, colPlaats, colTelefoon };

constexpr int kRowTop = 4;
constexpr int kLineGap = 4;
constexpr int kTitlePixels = 13;
constexpr int kDetailPixels = 11;
constexpr int kDetailHeight = 16;

// Title rows and detail rows take their rectangles from here, so a change in kColumns moves a
// title together with the values under it.
QRect Cell(int column, int top, int height) { return QRect(kColumns[column].left, top, kColumns[column].width, height); }

} // namespace

// ================================================================ the list

TQRVerenigingenForm::TQRVerenigingenForm(TDataSet& clubs) : fClubs(clubs)
{
    fReport.SetTitle(QStringLiteral("Afdrukken verenigingen"));
    fReport.SetOrientation(QPageLayout::Portrait);
    fReport.SetFont(Arial(kTitlePixels));
    // The usable width depends on the orientation, so it is measured after SetOrientation. The
    // line, the right-aligned texts and the footer are placed from it.
    const int width = fReport.PageWidth() - fReport.Margins().left() - fReport.Margins().right();

    // Page header: three title rows and the line under them.
    const int rowHeight = kTitleRow;
    // These three positions describe the full header with both optional rows and are kept as the
    // base for SetOptions. The full height works out as 3 * kTitleRow + 12: the top offset of 4,
    // three rows, and a gap of 4 on each side of the line.
    fInternetTop = kRowTop + 2 * kTitleRow;
    fLineTop = fInternetTop + kTitleRow + kLineGap;
    fHeaderHeight = fLineTop + kLineGap;
    TReportBand& header = *fReport.AddBand(TReportBand::Type::PageHeader, QStringLiteral("PageHeaderBand1"),
                                           fHeaderHeight);
    const TReportFont bold = Arial(kTitlePixels, true);
    const TReportFont italic = Arial(kTitlePixels, false, true);
    const std::pair<const char*, const char*> titles[] = {{"QRLCode", "Code"},         {"QRLNaam", "Naam"},
                                                          {"QRLAdres", "Adres"},       {"QRLPostcode", "Postcode"},
                                                          {"QRLPlaats", "Plaats"},     {"QRLTelefoon", "Telefoon"}};
    // The titles array is indexed with the same column numbers, so its entries must stay in enum
    // order. Only the code title is aligned right, to match the values below it.
    for (int c = colCode; c <= colTelefoon; ++c) {
        auto* title = header.Add<TReportLabel>(QString::fromLatin1(titles[c].first), Cell(c, kRowTop, rowHeight),
                                               QString::fromLatin1(titles[c].second), bold);
        if (c == colCode)
            title->SetAlignment(TReportAlignment::Right);
    }
    header.Add<TReportLabel>(QStringLiteral("QRLSecNaam"), Cell(colNaam, kRowTop + kTitleRow, rowHeight),
                             QStringLiteral("naam secretaris"), italic);
    header.Add<TReportLabel>(QStringLiteral("QRLSecTelNr"), Cell(colTelefoon, kRowTop + kTitleRow, rowHeight),
                             QStringLiteral("tel. secretaris"), italic);
    // The internet titles have widths of their own, because site and mail addresses are too long
    // for a single column. SetOptions looks these labels up by name, so the names must stay the
    // same in both places.
    header.Add<TReportLabel>(QStringLiteral("QRLINetSite"), QRect(kColumns[colNaam].left, fInternetTop, 300, rowHeight),
                             QStringLiteral("Internet adres"), italic);
    header.Add<TReportLabel>(QStringLiteral("QRLEMail"), QRect(width - 200, fInternetTop, 200, rowHeight),
                             QStringLiteral("e-mail"), italic)
        ->SetAlignment(TReportAlignment::Right);
    header.Add<TReportShape>(QStringLiteral("QRShapeLine"), QRect(0, fLineTop, width, 1),
                             TReportShape::Kind::HorizontalLine);

    // One club: its own row, the secretary and the internet rows as child bands.
    TReportController& detail = fReport.Detail();
    detail.SetDataSet(&fClubs);
    // The callback holds this object's address, so the object must stay where it is while the
    // report runs. The labels start with empty captions and get their text only through this call.
    detail.BeforeItem = [this](int) { FillRow(); };
    const TReportFont plain = Arial(kDetailPixels);
    TReportBand& club = *detail.AddDetailBand(QStringLiteral("DetailBand1"), kDetailHeight);
    AddField(club, "VerCode", colCode, plain, TReportAlignment::Right);
    AddField(club, "VerNaam", colNaam, plain);
    AddField(club, "VerAdres", colAdres, plain);
    AddField(club, "VerPostC", colPostcode, plain);
    AddField(club, "VerPlaats", colPlaats, plain);
    AddField(club, "VerTelNr", colTelefoon, plain);

    const TReportFont small = Arial(kDetailPixels, false, true);
    // The bands form a chain, club then secretary then internet, and print in that order under
    // each record. SetOptions finds both child bands by these names.
    TReportBand& secretary = *club.AddChildBand(QStringLiteral("ChildBandSecretary"), kDetailHeight);
    AddField(secretary, "SecNaam", colNaam, small);
    AddField(secretary, "SecAdres", colAdres, small);
    AddField(secretary, "SecPostC", colPostcode, small);
    AddField(secretary, "SecPlaats", colPlaats, small);
    AddField(secretary, "SecTelNr", colTelefoon, small);

    TReportBand& internet = *secretary.AddChildBand(QStringLiteral("ChildBandInternet"), kDetailHeight);
    // This label and the mail label are made without AddField because they span several columns.
    // They must therefore be entered in fFields by hand; otherwise FillRow would leave them blank.
    auto* site = internet.Add<TReportLabel>(QStringLiteral("INetSite"),
                                            QRect(kColumns[colNaam].left, 0, 360, kDetailHeight), QString(), small);
    site->SetCutOff(true);
    fFields.emplace_back(site, QStringLiteral("INetSite"));
    auto* mail = internet.Add<TReportLabel>(QStringLiteral("EMail"), QRect(width - 340, 0, 340, kDetailHeight),
                                            QString(), small);
    mail->SetAlignment(TReportAlignment::Right);
    fFields.emplace_back(mail, QStringLiteral("EMail"));

    // A gap of 2 pixels separates the clubs. One club takes 3 * 16 + 2 = 50 pixels with both
    // optional rows, 34 with one of them and 18 with neither.
    detail.AddDetailBand(QStringLiteral("SpacingBand"), 2);

    // Page footer: time, page number and date.
    TReportBand& footer = *fReport.AddBand(TReportBand::Type::PageFooter, QStringLiteral("PageFooterBand1"), 24);
    // Time and date are fixed texts taken while the report is built, so each page carries the same
    // moment. The page number is a system field and is worked out per page.
    const QString now = rtl::FormatDateTime(QStringLiteral("hh:nn"), rtl::Now());
    footer.Add<TReportLabel>(QStringLiteral("QRLTime"), QRect(0, 6, 200, 16), now, plain);
    auto* page = footer.Add<TReportSysData>(QStringLiteral("QRSysPage"), QRect(0, 6, width, 16),
                                            TReportSysData::Kind::PageNumber, plain);
    page->SetCaption(QStringLiteral("Pagina "));
    page->SetAlignment(TReportAlignment::Center);
    footer.Add<TReportLabel>(QStringLiteral("QRLDate"), QRect(width - 200, 6, 200, 16), rtl::DateToStr(rtl::Now()),
                             plain)
        ->SetAlignment(TReportAlignment::Right);
}

TReportLabel* TQRVerenigingenForm::AddField(TReportBand& band, const char* field, int column, const TReportFont& font,
                                            TReportAlignment alignment)
{
    // The dataset field name doubles as the component name, and FillRow uses it to find the value.
    const QString name = QString::fromLatin1(field);
    auto* label = band.Add<TReportLabel>(name, Cell(column, 0, kDetailHeight), QString(), font);
    label->SetAlignment(alignment);
    // Text aligned left is cut at the column edge so a long name or address does not run into the
    // next column. Right-aligned labels are not cut.
    label->SetCutOff(alignment == TReportAlignment::Left);
    fFields.emplace_back(label, name);
    return label;
}

void TQRVerenigingenForm::FillRow()
{
    for (auto& [label, field] : fFields) {
        // A field that the dataset lacks, or that is null, gives an empty caption. Each label is
        // written for each record, so no text of the previous club stays behind.
        TField* f = fClubs.FindField(field);
        label->SetCaption(f && !f->IsNull() ? f->AsString().trimmed() : QString());
    }
}

void TQRVerenigingenForm::SetOptions(bool Secretary, bool Internet)
{
    // Positions and heights below are computed from the stored full layout, not from the current
    // one, so calling this again with other options gives the right result instead of shrinking
    // the header further.
    TReportBand& header = *fReport.Band(TReportBand::Type::PageHeader);
    for (const char* name : {"QRLSecNaam", "QRLSecTelNr"})
        header.Find(QString::fromLatin1(name))->SetEnabled(Secretary);
    for (const char* name : {"QRLINetSite", "QRLEMail"}) {
        TReportComponent* c = header.Find(QString::fromLatin1(name));
        c->SetEnabled(Internet);
        // Without the secretary row the internet titles take its place.
        c->SetTop(Secretary ? fInternetTop : fInternetTop - kTitleRow);
    }
    // Each hidden title row takes one kTitleRow off the header, and the line moves up by the same
    // amount. With both rows off, the height goes from 3 * kTitleRow + 12 to kTitleRow + 12.
    const int shrink = (Secretary ? 0 : kTitleRow) + (Internet ? 0 : kTitleRow);
    header.SetHeight(fHeaderHeight - shrink);
    header.Find(QStringLiteral("QRShapeLine"))->SetTop(fLineTop - shrink);
    // The internet band hangs on the secretary band: without the secretary
    // that band stays, empty and of no height, so the internet rows still print.
    TReportBand& secretary = *fReport.FindBand(QStringLiteral("ChildBandSecretary"));
    secretary.SetHeight(Secretary ? kDetailHeight : 0);
    for (const auto& c : secretary.Components())
        c->SetEnabled(Secretary);
    // Nothing hangs below the internet band, so it can simply be switched off instead of being
    // reduced to no height.
    fReport.FindBand(QStringLiteral("ChildBandInternet"))->SetEnabled(Internet);
}

void TPrintClubs::Print(bool Secretary, bool Internet)
{
    // The report is built anew for each print and lives only until this method returns. The
    // options must be set before the preview, which lays out the pages.
    TQRVerenigingenForm form(*dmBasis->QVER2);
    form.SetOptions(Secretary, Internet);
    PreviewReport(form.QuickRep1());
    ProcessMessages();
}

void PrintClubList(bool Secretary, bool Internet) { TPrintClubs().Print(Secretary, Internet); }

// ================================================================ one club

void TPrintVereniging::Draw(TCanvas& canvas, const TVer& ver, int pageWidth, int pageHeight)
{
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetFontSize(10);
    canvas.SetFontStyle(0);
    canvas.SetBrushStyle(Qt::NoBrush);
    // The line distance comes from this height, so the font name and size must be set first.
    const int h = canvas.Font().pixelSize();
    // The margins are percentages of the page, which keeps the layout in place at any printer
    // resolution. A page of 2500 by 3500 pixels gives x = 177 and y0 = 176, with the fractions
    // dropped.
    const int x = int(pageWidth / 100.0 * 7.1);
    const int y0 = int(pageHeight / 100.0 * 5.05);

    const QStringList captions = {"Code", "Naam", "District", "Regio", "Adres", "Postcode", "Plaats", "Telefoon",
                                  "", "", "", "Secretaris", "Adres", "Postcode", "Plaats", "Telefoon",
                                  "", "", "", "Internet adres", "e-mail", "Opmerking"};
    // Both lists have 22 entries and are matched by position only, so a line added to one needs a
    // line at the same place in the other. The empty entries leave gaps between the club,
    // secretary and internet blocks.
    const QStringList values = {ver.VerCode(), ver.VerNaam(), ver.District(), ver.Regio(), ver.VerAdres(),
                                ver.VerPostCode(), ver.VerPlaats(), ver.VerTelNr(), "", "", "",
                                ver.SecNaam(), ver.SecAdres(), ver.SecPostCode(), ver.SecPlaats(), ver.SecTelNr(),
                                "", "", "", ver.INetSite(), ver.EMail(), ver.Opmerking()};
    // Writes a column of lines from the top; an empty line only moves down.
    auto column = [&](int left, const QStringList& lines) {
        int y = y0;
        for (const QString& line : lines) {
            if (!line.isEmpty())
                canvas.TextOut(left, y, line);
            // The step is taken for empty lines too, which keeps captions, colons and values level
            // when a value is missing. The secretary's name is entry 11 and so lands at y0 + 22 *
            // h.
            y += 2 * h;
        }
    };

    // The captions are measured while the font is still regular, the style they are drawn in.
    // Colons and values follow in bold.
    int widest = 0;
    for (const QString& caption : captions)
        widest = std::max(widest, canvas.TextWidth(caption));
    column(x, captions);

    canvas.SetFontStyle(fsBold);
    // The width of two digits serves as the space before the colon and again between the colon's
    // left edge and the value, so the spacing grows with the font.
    const int colonX = x + widest + canvas.TextWidth(QStringLiteral("88"));
    QStringList colons;
    for (const QString& caption : captions)
        colons << (caption.isEmpty() ? QString() : QStringLiteral(":"));
    column(colonX, colons);
    column(colonX + canvas.TextWidth(QStringLiteral("88")), values);
    canvas.SetFontStyle(0);
}

void TPrintVereniging::PrintClub(const QString& VerCode)
{
    TVer& ver = GlobalVer();
    QString naamPlaats, district, regio;
    // An unknown code ends here and nothing is printed. The three output texts are required by the
    // call but not used; the page takes its data from the record itself.
    if (!ver.Lookup(VerCode, naamPlaats, district, regio))
        return;
    // A folder provider that is already set is kept.
    if (!Printer().HasExportFolderProvider())
        UseMatchExportFolder();
    TPrintJob job;
    job.Title = QStringLiteral("gegevens ") + ver.VerNaam() + QStringLiteral(" - ") + ver.VerPlaats();
    // The record is held by reference and read when the job draws, so it must still hold this club
    // then. The page size is also asked at that point, from the printer that the job passes in.
    job.Draw = [&ver](TPrinter& printer) { Draw(printer.Canvas(), ver, printer.PageWidth(), printer.PageHeight()); };
    RunPrintJob(job);
}

void PrintClub(const QString& VerCode) { TPrintVereniging().PrintClub(VerCode); }
