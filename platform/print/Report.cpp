/*
 * Lays the bands of a report out on recorded pages, which are then printed or drawn as images
 * without laying them out again. Prepare drives it: StartPage opens a page and prints its headers,
 * RunController goes through the detail items, PrintBand breaks to a new page where a band does
 * not fit, and FinishPage adds the footer. These share one canvas, pointed at the newest page, and
 * fY, the top of the next band. Components draw themselves relative to their band's corner. Print
 * hands the report to a print job, and RenderPage replays one recorded page.
 */
#include "platform/print/Report.h"

#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"

#include <QPageSize>
#include <QPainter>
#include <cmath>

namespace {

void UseFont(TCanvas& canvas, const TReportFont& font)
{
    QFont f = PrintFont(font.name, font.pixels, font.bold, font.italic);
    f.setUnderline(font.underline);
    canvas.SetFont(f);
    canvas.SetFontColor(font.color);
    // Labels leave what lies under them, as the report forms printed them.
    canvas.SetBrushStyle(Qt::NoBrush);
}

// A text too wide for its place ends in "..." where it is cut, so a reader
// sees that something is missing instead of taking the rest for the whole.
QString FitText(TCanvas& canvas, const QString& text, int width)
{
    // Measures with the font the canvas has now, so the label's font must be set before the call.
    if (canvas.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString kept = text;
    while (!kept.isEmpty() && canvas.TextWidth(kept + dots) > width)
        kept.chop(1);
    // Not even one character fits beside the dots, so the dots themselves are shortened until they
    // fit, down to an empty text.
    if (kept.isEmpty()) {
        QString shown = dots;
        while (!shown.isEmpty() && canvas.TextWidth(shown) > width)
            shown.chop(1);
        return shown;
    }
    // "Willem ..." would read as a word of its own: the dots follow the last character
    while (kept.endsWith(QLatin1Char(' ')))
        kept.chop(1);
    return kept + dots;
}

QSize A4Pixels(QPageLayout::Orientation orientation)
{
    const QSize portrait = A4Size(kReportDpi);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

} // namespace

// ---------------------------------------------------------------- components

QString TReportLabel::Text(const TReport&) const { return fCaption; }

// The measuring canvas is shared by all labels, so the font is set again on every call.
int TReportLabel::TextWidth(const QString& text) const
{
    // a canvas bound to nothing measures at the report's 96 dpi
    static TCanvas measure;
    UseFont(measure, fFont);
    return measure.TextWidth(text);
}

// The text is asked for at the moment of drawing, which lets a derived label put in the current
// page number. The font is set before the text is cut or aligned, because both measure it.
void TReportLabel::Print(TCanvas& canvas, const QPoint& origin, const TReport& report) const
{
    QString text = Text(report);
    UseFont(canvas, fFont);
    if (fCutOff)
        text = FitText(canvas, text, Width());
    int x = origin.x() + Left();
    if (fAlignment != TReportAlignment::Left && Width() > 0) {
        // With Left 100, Width 200 and a text of 50, free is 150: right-aligned text starts at
        // 250, centred text at 175 (plus the origin). A text wider than the label, when not cut
        // off, makes free negative and starts left of the label.
        const int free = Width() - canvas.TextWidth(text);
        x += fAlignment == TReportAlignment::Right ? free : free / 2;
    }
    canvas.TextOut(x, origin.y() + Top(), text);
}

QString TReportSysData::Text(const TReport& report) const
{
    if (fKind == Kind::Title)
        return Caption() + report.Title();
    // This is the number of the page being generated; it is recorded as plain text, so replaying
    // the page later does not change it.
    return Caption() + QString::number(report.PageNumber());
}

void TReportMemo::Print(TCanvas& canvas, const QPoint& origin, const TReport&) const
{
    UseFont(canvas, fFont);
    const QRect box = Geometry().translated(origin);
    int y = box.top();
    // "Xg" has both a tall letter and a descender; its height is the step for every line, so empty
    // lines take the same room.
    const int step = canvas.TextHeight(QStringLiteral("Xg"));
    for (const QString& line : fLines) {
        // A line that starts inside the box is still drawn, even if its lower part falls outside.
        // With top 10, height 40 and step 16, lines start at 10, 26 and 42; the next, at 58, ends
        // the loop.
        if (y >= box.bottom())
            break;
        canvas.TextRect(box, box.left(), y, line);
        y += step;
    }
}

// Pen and brush are set in full for each shape, since the components drawn before it used the same
// canvas. The edges are passed as left + width and top + height because QRect's right() and
// bottom() lie one pixel less: left 10 and width 100 give 110, not 109.
void TReportShape::Print(TCanvas& canvas, const QPoint& origin, const TReport&) const
{
    const QRect box = Geometry().translated(origin);
    canvas.SetPenColor(fPenColor);
    canvas.SetPenWidth(fPenWidth);
    canvas.SetPenStyle(Qt::SolidLine);
    if (fBrushColor == clNone) {
        canvas.SetBrushStyle(Qt::NoBrush);
    } else {
        canvas.SetBrushStyle(Qt::SolidPattern);
        canvas.SetBrushColor(fBrushColor);
    }
    switch (fKind) {
    case Kind::Rectangle:
        canvas.Rectangle(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        break;
    case Kind::Ellipse:
        canvas.Ellipse(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        break;
    case Kind::HorizontalLine: {
        // A line runs through the middle of its box; the pen width, not the box height, gives its
        // thickness.
        const int y = box.top() + box.height() / 2;
        canvas.MoveTo(box.left(), y);
        canvas.LineTo(box.left() + box.width(), y);
        break;
    }
    case Kind::VerticalLine: {
        const int x = box.left() + box.width() / 2;
        canvas.MoveTo(x, box.top());
        canvas.LineTo(x, box.top() + box.height());
        break;
    }
    }
}

void TReportImage::Print(TCanvas& canvas, const QPoint& origin, const TReport&) const
{
    canvas.StretchDraw(Geometry().translated(origin), fPicture);
}

// ---------------------------------------------------------------- bands and controllers

TReportComponent* TReportBand::Find(const QString& name) const
{
    for (const auto& c : fComponents)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return fChild ? fChild->Find(name) : nullptr;
}

TReportBand* TReportBand::AddChildBand(const QString& name, int height)
{
    // A band owns a single child, so a second call destroys the earlier one and pointers to it
    // become invalid. A longer chain is made by calling this on the returned child.
    fChild = std::make_unique<TReportBand>(name, Type::Child, height);
    return fChild.get();
}

// The last call of SetItemCount or SetRows decides how the controller counts its items.
void TReportController::SetItemCount(int count)
{
    fItemCount = std::max(count, 0);
    fRowsSet = false;
}

// All three functions must be callable, as RunController calls them without testing. They are kept
// and called again at each generation, so what they refer to must live as long.
void TReportController::SetRows(std::function<void()> first, std::function<bool()> eof, std::function<void()> next)
{
    fFirst = std::move(first);
    fEof = std::move(eof);
    fNext = std::move(next);
    fRowsSet = true;
}

// An entry holds either a band or a sub-detail, never both. The band is allocated on its own, so
// the returned pointer stays valid when more entries are added.
TReportBand* TReportController::AddDetailBand(const QString& name, int height)
{
    Entry entry;
    entry.band = std::make_unique<TReportBand>(name, TReportBand::Type::Detail, height);
    fEntries.push_back(std::move(entry));
    return fEntries.back().band.get();
}

TReportController* TReportController::AddSubDetail(const QString& name)
{
    Entry entry;
    entry.sub = std::make_unique<TReportController>(name);
    fEntries.push_back(std::move(entry));
    return fEntries.back().sub.get();
}

TReportBand* TReportController::FindBand(const QString& name) const
{
    for (const Entry& e : fEntries) {
        if (e.band) {
            for (TReportBand* b = e.band.get(); b; b = b->ChildBand())
                if (b->Name().compare(name, Qt::CaseInsensitive) == 0)
                    return b;
        } else if (TReportBand* b = e.sub->FindBand(name)) {
            return b;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- the report

TReport::TReport() = default;
TReport::~TReport() = default;

int TReport::PageWidth() const { return A4Pixels(fOrientation).width(); }
int TReport::PageHeight() const { return A4Pixels(fOrientation).height(); }

TReportBand* TReport::AddBand(TReportBand::Type type, const QString& name, int height)
{
    // The name and height given are ignored when a band of this type is there already.
    if (TReportBand* existing = Band(type))
        return existing;
    fBands.push_back(std::make_unique<TReportBand>(name, type, height));
    return fBands.back().get();
}

TReportBand* TReport::Band(TReportBand::Type type) const
{
    for (const auto& b : fBands)
        if (b->BandType() == type)
            return b.get();
    return nullptr;
}

TReportBand* TReport::FindBand(const QString& name) const
{
    for (const auto& b : fBands)
        for (TReportBand* band = b.get(); band; band = band->ChildBand())
            if (band->Name().compare(name, Qt::CaseInsensitive) == 0)
                return band;
    return fDetail.FindBand(name);
}

// Visits the outer bands first, then the detail entries in print order, each band followed by its
// child bands. The visitor returns true to stop; walk passes that up through the nested
// sub-details.
void TReport::ForEachBand(const std::function<bool(TReportBand&)>& visit) const
{
    std::function<bool(const TReportController&)> walk = [&](const TReportController& c) {
        for (const auto& e : c.fEntries) {
            if (e.band) {
                for (TReportBand* b = e.band.get(); b; b = b->ChildBand())
                    if (visit(*b))
                        return true;
            } else if (walk(*e.sub)) {
                return true;
            }
        }
        return false;
    };
    for (const auto& b : fBands)
        for (TReportBand* band = b.get(); band; band = band->ChildBand())
            if (visit(*band))
                return;
    walk(fDetail);
}

TReportComponent* TReport::FindComponent(const QString& name) const
{
    TReportComponent* found = nullptr;
    ForEachBand([&](TReportBand& band) {
        // Looks at the band's own components rather than calling Find, because ForEachBand visits
        // the child bands itself.
        for (const auto& c : band.Components())
            if (c->Name().compare(name, Qt::CaseInsensitive) == 0) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

// The lowest point a detail band may reach. In portrait with the default margins and a footer of
// 26 this is 1123 - 38 - 26 = 1059; a disabled footer takes no room.
int TReport::BottomLimit() const
{
    const TReportBand* footer = Band(TReportBand::Type::PageFooter);
    const int footerHeight = footer && footer->Enabled() ? footer->Height() : 0;
    return PageHeight() - fMargins.bottom() - footerHeight;
}

int TReport::SpaceLeft() const { return BottomLimit() - fY; }

void TReport::DrawBand(const TReportBand& band, int top)
{
    const QPoint origin(fMargins.left(), top);
    for (const auto& c : band.Components())
        if (c->Enabled())
            c->Print(fCanvas, origin, *this);
}

// The canvas, fY and fPageOpen must be set before the first PrintBand, which draws at fY on the
// current page. The title comes on the first page only, between the page header and the column
// header.
void TReport::StartPage()
{
    ++fPageNumber;
    fPages.pages.emplace_back();
    TCanvasPage& page = fPages.pages.back();
    page.size = QSize(PageWidth(), PageHeight());
    page.dpi = kReportDpi;
    fCanvas.SetPage(&page);
    fY = fMargins.top();
    fPageOpen = true;
    PrintBand(Band(TReportBand::Type::PageHeader));
    if (fPageNumber == 1)
        PrintBand(Band(TReportBand::Type::Title));
    PrintBand(Band(TReportBand::Type::ColumnHeader));
}

// Does nothing when no page is open, so a page gets its footer and its onPage call once.
void TReport::FinishPage()
{
    if (!fPageOpen)
        return;
    fPageOpen = false;
    TReportBand* footer = Band(TReportBand::Type::PageFooter);
    if (footer && footer->Enabled()) {
        bool print = true;
        if (footer->BeforePrint)
            footer->BeforePrint(*footer, print);
        // The footer is placed from the bottom of the page, exactly at BottomLimit, and not at fY.
        // It bypasses PrintBand, so its AfterPrint and child bands take no part.
        if (print)
            DrawBand(*footer, PageHeight() - fMargins.bottom() - footer->Height());
    }
    if (fOnPage)
        fOnPage(fPageNumber);
}

void TReport::NewPage()
{
    // Outside Prepare there is no page to end, so the call is ignored.
    if (!fGenerating)
        return;
    FinishPage();
    StartPage();
}

// Accepts nullptr, so callers can pass Band(type) without checking that the report has such a
// band. Leaving a band out also leaves out its child bands.
void TReport::PrintBand(TReportBand* band)
{
    if (!band || !band->Enabled())
        return;
    bool print = true;
    if (band->BeforePrint)
        band->BeforePrint(*band, print);
    // The hook may have disabled the band; its height is also read only after the hook, so the
    // hook can resize it.
    if (!print || !band->Enabled())
        return;
    // Page bands never break the page: StartPage prints the headers, and a break there would start
    // another page with the same headers, without end.
    const bool pageBand = band->BandType() == TReportBand::Type::PageHeader ||
                          band->BandType() == TReportBand::Type::ColumnHeader ||
                          band->BandType() == TReportBand::Type::PageFooter;
    // A band that does not fit goes to the next page; one higher than a whole
    // page prints at the top of a page all the same.
    if (!pageBand && fY + band->Height() > BottomLimit() && fY > fMargins.top())
        NewPage();
    DrawBand(*band, fY);
    fY += band->Height();
    if (band->AfterPrint)
        band->AfterPrint(*band);
    // The child is tested for room on its own, so it can land on the next page while its parent
    // stays on this one.
    PrintBand(band->ChildBand());
}

// A sub-detail runs completely for each item of its parent: 3 items with a sub-detail of 2 print
// the sub-detail's bands 6 times. BeforeItem runs first, so it can set up the rows or the count of
// the sub-details for that item.
void TReport::RunController(TReportController& c)
{
    if (!c.Enabled())
        return;
    auto printItem = [&](int index) {
        if (c.BeforeItem)
            c.BeforeItem(index);
        for (auto& e : c.fEntries) {
            if (e.band)
                PrintBand(e.band.get());
            else
                RunController(*e.sub);
        }
    };
    if (c.fRowsSet) {
        // The rows restart at every run, and Eof is tested before the first item, so an empty data
        // set prints nothing.
        c.fFirst();
        for (int index = 0; !c.fEof(); ++index) {
            printItem(index);
            c.fNext();
        }
    } else {
        for (int index = 0; index < c.fItemCount; ++index)
            printItem(index);
    }
}

void TReport::Prepare(const std::function<void(int)>& onPage)
{
    fPages.pages.clear();
    // Cleared first, so a generation that fails leaves the report unprepared.
    fPrepared = false;
    fPageNumber = 0;
    fOnPage = onPage;
    fCanvas.Bind(nullptr, nullptr, kReportDpi);
    fGenerating = true;
    try {
        // Runs before the first page is opened, so the hook can still change the orientation, the
        // margins and the bands.
        if (BeforePrint)
            BeforePrint(*this);
        StartPage();
        RunController(fDetail);
        PrintBand(Band(TReportBand::Type::Summary));
        FinishPage();
    } catch (...) {
        // Puts the state back before the error goes on: NewPage is ignored again, the canvas lets
        // go of the page, and the caller's onPage function is dropped.
        fGenerating = false;
        fPageOpen = false;
        fCanvas.Unbind();
        fOnPage = {};
        throw;
    }
    fGenerating = false;
    fCanvas.Unbind();
    fOnPage = {};
    fPrepared = true;
}

void TReport::Print(TPrinter& printer, int fromPage, int toPage)
{
    TPrintJob job;
    job.Title = fTitle;
    job.Orientation = fOrientation;
    job.Report = this;
    job.FromPage = fromPage;
    job.ToPage = toPage;
    RunPrintJob(job, printer);
}

// The index counts from 0, unlike the page numbers of Print. An index outside the generated pages,
// or any index before Prepare, gives a null image.
QImage TReport::RenderPage(int index, int dpi) const
{
    if (index < 0 || index >= PageCount())
        return QImage();
    const double scale = double(dpi) / kReportDpi;
    const TCanvasPage& page = fPages.pages[size_t(index)];
    // At 192 dpi the scale is 2, so a portrait page of 794 x 1123 becomes 1588 x 2246. The painter
    // gets the same scale, so the page replays in its own report pixels.
    QImage image(QSize(int(std::lround(page.size.width() * scale)), int(std::lround(page.size.height() * scale))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    page.Replay(painter);
    return image;
}

// Meant to be called once per report: a second call gets the same footer band back and adds both
// labels to it again. The positions count from the left margin, so width is the width between the
// margins, 794 - 76 = 718 for portrait with the default ones.
void AddPageFooter(TReport& report, const QString& bandName, int width, const QString& stamp)
{
    TReportBand& footer = *report.AddBand(TReportBand::Type::PageFooter, bandName, 26);
    footer.Add<TReportLabel>(QStringLiteral("qrlFooter"), QRect(width - 200, 6, 200, 18), stamp, Arial(13))
        ->SetAlignment(TReportAlignment::Right);
    auto* page = footer.Add<TReportSysData>(QStringLiteral("qrSysPage"), QRect(0, 6, width, 18),
                                            TReportSysData::Kind::PageNumber, Arial(13));
    page->SetCaption(QStringLiteral("Pagina "));
    page->SetAlignment(TReportAlignment::Center);
}
