/*
 * Draws the parts that printed score forms share and runs a form as one print job. RunJob hands
 * the caller's prepare and draw steps to RunPrintJob; its draw step first sets fFont and
 * fGeometry, from which the drawing methods take their font and page measures. The block heights
 * derive from the page size, so a form scales with the paper. LoadShooter fills the shooter and
 * LoadTeamRow adds the team row that DrawTeamBlock reads. Texts and printer name come from the
 * current match through Options.
 */
#include "capture/unit_ScoreFormBase.h"

#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/model/unit_Klassen.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Totals.h"
#include "platform/interact/Dialogs.h"
#include "platform/print/Canvas.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Graphics.h"
#include "platform/rtl/NumberText.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int T(double x) { return int(std::trunc(x)); }

} // namespace

// ---------------------------------------------------------------- geometry

TScoreFormGeometry TScoreFormGeometry::Of(int pageWidth, int pageHeight)
{
    TScoreFormGeometry g;
    g.PageWidth = pageWidth;
    g.PageHeight = pageHeight;
    g.LeftMargin = g.RightMargin = pageWidth / 100;
    g.TopMargin = g.BottomMargin = pageHeight / 100;
    g.W = pageWidth - g.LeftMargin - g.RightMargin;
    // One percent of the height between the margins. A page 7000 high has margins of 70, so U is
    // 68.6 and the header T(346.43) = 346.
    g.U = double(pageHeight - g.TopMargin - g.BottomMargin) / 100.0;
    g.HeaderHeight = T(5.05 * g.U);
    g.ShooterHeight = T(11.784 * g.U);
    // Depends on the width as well: with W 4900 and U 68.6 it is T((1225 + 285.376) * 2) = 3020.
    g.ScoreHeight = T((T(g.W / 4.0) + 4.16 * g.U) * 2);
    g.TotalsHeight = T(23.5 * g.U);
    g.PictureHeight = T(10 * g.U);
    return g;
}

QStringList WrapEntries(const QStringList& entries, int width, const std::function<int(const QString&)>& widthOf)
{
    QStringList lines;
    QString line;
    for (const QString& entry : entries) {
        const QString next = line + entry + QStringLiteral("  ");
        // An entry that starts a line stays there even when it is too wide, so no empty line comes
        // out. The two spaces count in the measure: at width 100 and 40 per entry, the third
        // reaches 120 and opens a new line.
        if (!line.isEmpty() && widthOf(next) >= width) {
            lines.append(line);
            line = entry + QStringLiteral("  ");
        } else {
            line = next;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// ---------------------------------------------------------------- the printer of the forms

TScoreFormPrinter::TScoreFormPrinter()
{
    // Both formats are copied here, so a later change of the options does not reach this object;
    // the other option texts are read when used.
    const TScoreFormulierOptions& o = Options();
    fSDateFormat = o.SDateFormat();
    fLTimeFormat = o.LTimeFormat();
    fFont = canvas::ArialFont(12);
}

TScoreFormPrinter::~TScoreFormPrinter() = default;

bool ShooterInTeam(const TNaw& n) { return !TBaseSchutter::IsEmptyKlasse(n.KlKorps()) && n.KorpsNr() > 0; }

bool TScoreFormPrinter::LoadTeamRow(TSchutter& s, const QString& Licentie, const QString& Discipline)
{
    if (!LoadShooter(s, Licentie, Discipline))
        return false;
    const TNaw& n = s.Naw();
    if (!ShooterInTeam(n))
        return false;
    TTotKorps& t = s.TotKorps();
    const bool opened = t.OpenTable();
    // the club code as the shooter holds it, else in its key form
    // (right-aligned) or bare: whichever form the team row was stored in
    const QString key = TBaseSchutter::KeyForm(n.VerCode());
    bool found = false;
    for (const QString& code : {n.VerCode(), key, TBaseSchutter::FromKeyForm(key)}) {
        found = t.Find(code, n.Discipline(), n.KlKorps(), n.KorpsNr());
        if (found)
            break;
    }
    // The row is read before the table closes. Without a row TotKorps is not loaded and the caller
    // gets false.
    if (found)
        t.LoadFromTable();
    if (opened)
        t.CloseTable();
    return found;
}

// Does not look for the team row itself: with enough cards it says there is no team total, so it
// makes sense only after LoadTeamRow returned false.
QString TScoreFormPrinter::NoTeamFormReason(TSchutter& s, const QString& Licentie, const QString& Discipline)
{
    if (!LoadShooter(s, Licentie, Discipline) || !ShooterInTeam(s.Naw()))
        return QStringLiteral("Deze schutter schiet niet in een korps");
    const TNaw& n = s.Naw();
    const QString team = QStringLiteral("Het korps van deze schutter (%1 %2) heeft ").arg(n.KlKorps()).arg(n.KorpsNr());
    const int cards = s.TeamCards();
    if (cards >= TTotKorps::MemberCount)
        return team + QStringLiteral("geen korpstotaal");
    return team + QStringLiteral("%1 van de %2 kaarten").arg(cards).arg(TTotKorps::MemberCount);
}

bool TScoreFormPrinter::LoadShooter(TSchutter& s, const QString& Licentie, const QString& Discipline)
{
    TNaw& n = s.Naw();
    // A shooter already held is not read again, so values changed in memory stay. The licence is
    // compared in key form on both sides, so differences which that form removes do not force a
    // load.
    if (TBaseSchutter::KeyForm(Licentie) == TBaseSchutter::KeyForm(n.Licentie()) &&
        TBaseSchutter::DisciplineKey(Discipline) == n.Discipline())
        return true;
    return n.Load(Licentie, Discipline);
}

const TScoreFormulierOptions& TScoreFormPrinter::Options()
{
    // Static because a reference to it is returned. The match is looked up at each call, so do not
    // keep the result beyond the current match.
    static const TScoreFormulierOptions defaults;
    const TWedstrijd* match = TWedstrijd::Current();
    return match ? match->Print().ScoreFormulier() : defaults;
}

void TScoreFormPrinter::SetUsePrinter(const QString& name)
{
    // An empty name keeps the earlier choice. A name not in the printer list clears fUsePrinter,
    // so it is looked up again at the next call; a name once found is not.
    if (name.isEmpty() || name == fUsePrinter)
        return;
    fUseDefaultPrinter = !TPrinter::Printers().contains(name);
    fUsePrinter = fUseDefaultPrinter ? QString() : name;
}

void TScoreFormPrinter::ChooseFormPrinter(TPrinter& printer)
{
    // As long as no name was ever set, neither branch below runs and the printer stays as it is.
    SetUsePrinter(Options().UsePrinter());
    // chosen at every job: the program's own choice comes back after each one
    if (!fUsePrinter.isEmpty())
        printer.SelectPrinter(fUsePrinter);
    else if (fUseDefaultPrinter)
        printer.SelectPrinter(QString());
}

bool TScoreFormPrinter::RunJob(const TJob& job, const std::function<bool()>& prepare,
                               const std::function<void(TCanvas&)>& draw)
{
    TPrintJob print;
    print.Title = job.Title;
    fNothingToPrint = false;
    // Lets the caller tell two failures apart: fNothingToPrint is set when prepare returned false,
    // not when the printing itself failed.
    print.Prepare = [this, &prepare] {
        fNothingToPrint = !prepare();
        return !fNothingToPrint;
    };
    print.ChoosePrinter = [this](TPrinter& printer) { ChooseFormPrinter(printer); };
    print.Draw = [&](TPrinter& printer) {
        fFont = canvas::ArialFont(12);
        // Measured inside the draw step because the page size belongs to the printer in use, which
        // ChoosePrinter may have changed.
        fGeometry = TScoreFormGeometry::Of(printer.PageWidth(), printer.PageHeight());
        draw(printer.Canvas());
    };
    print.BusyCaption = QStringLiteral(" Fout !");
    print.BusyText = job.BusyText;
    print.ErrorCaption = job.ErrorCaption;
    print.ErrorText = job.ErrorText;
    return RunPrintJob(print);
}

// ---------------------------------------------------------------- drawing

int TScoreFormPrinter::UseFormFont(TCanvas& canvas, bool bold) const
{
    // Starts from fFont each time, which undoes an earlier height or size: set those after this
    // call, as UseFormFontHeight and DrawFooter do.
    QFont font = fFont;
    font.setBold(bold);
    canvas.SetFont(font);
    canvas.SetFontColor(clBlack);
    canvas.SetBrushStyle(Qt::NoBrush);
    return std::abs(canvas.Font().pixelSize());
}

int TScoreFormPrinter::UseFormFontHeight(TCanvas& canvas, int height, bool bold) const
{
    UseFormFont(canvas, bold);
    canvas.SetFontHeight(height);
    return height;
}

void TScoreFormPrinter::TextRight(TCanvas& canvas, int right, int y, const QString& text)
{
    // Measures in the font now set, so choose the font first.
    canvas.TextOut(right - canvas.TextWidth(text), y, text);
}

QString TScoreFormPrinter::DateTimeText() const
{
    // the form's own formats, never the program's
    const rtl::TDateTime now = rtl::Now();
    const rtl::FormatSettings& formats = rtl::Formats();
    return rtl::FormatDateTime(fSDateFormat, now, formats) + QStringLiteral("  ") +
           rtl::FormatDateTime(fLTimeFormat, now, formats);
}

void TScoreFormPrinter::DrawHeader(TCanvas& canvas, const QString& topText) const
{
    const TScoreFormGeometry& g = fGeometry;
    // Leaves room for two lines: of a header of 346 each gets T(157.27) = 157.
    const int h = UseFormFontHeight(canvas, T(g.HeaderHeight / 2.2));
    canvas.TextOut(g.LeftMargin, g.TopMargin, topText);
    canvas.TextOut(g.LeftMargin, g.TopMargin + h, Options().TopTextAll());
}

int TScoreFormPrinter::DrawLabelColumn(TCanvas& canvas, int x, int y1, int pitch,
                                       const std::vector<TFormLine>& lines) const
{
    UseFormFont(canvas, true);
    // Only shown lines are measured, in the bold they are drawn in, so a hidden long label does
    // not push the values away.
    int widest = 0;
    for (const TFormLine& line : lines)
        if (line.Shown)
            widest = std::max(widest, canvas.TextWidth(line.Label));
    const int colonX = x + widest + canvas.TextWidth(QStringLiteral("88"));
    const int valueX = colonX + canvas.TextWidth(QStringLiteral("8"));
    for (const TFormLine& line : lines) {
        if (!line.Shown)
            continue;
        const int y = y1 + (line.Line - 1) * pitch;
        UseFormFont(canvas, true);
        canvas.TextOut(x, y, line.Label);
        canvas.TextOut(colonX, y, QStringLiteral(":"));
        UseFormFont(canvas, false);
        canvas.TextOut(valueX, y, line.Value);
    }
    return valueX;
}

void TScoreFormPrinter::DrawDesignImage(TCanvas& canvas) const
{
    const QString file = Options().DesignImage();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    const std::unique_ptr<TGraphic> graphic = TGraphic::LoadFromFile(file);
    // a metafile or a damaged file cannot be drawn; no height gives no width either
    if (!graphic || graphic->Image().isNull() || graphic->Height() <= 0 || graphic->Width() <= 0) {
        MessageDlg(QStringLiteral("Fout !"), QStringLiteral("Fout tijdens laden grafisch-bestand "), MsgIcon::Error);
        return;
    }
    const TScoreFormGeometry& g = fGeometry;
    const int height = g.PictureHeight;
    // Keeps the proportions: a picture of 400 by 200 at a height of 686 becomes 1372 wide.
    const int width = T(double(graphic->Width()) * height / graphic->Height());
    const int right = g.PageWidth - g.RightMargin;
    // transparent parts come out white, as on paper
    QImage opaque(graphic->Image().size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // The inner block ends the painter before the image is drawn on the canvas.
        QPainter p(&opaque);
        p.drawImage(0, 0, graphic->Image());
    }
    canvas.StretchDraw(QRect(right - width, g.PictureTop(), width, height), opaque);
}

void TScoreFormPrinter::DrawTeamBlock(TCanvas& canvas, TSchutter& s, int top) const
{
    const TScoreFormGeometry& g = fGeometry;
    const TTotKorps& t = s.TotKorps();
    // Needs a current match and a team row loaded in s. A code the match does not know is printed
    // as it stands.
    const TKlassenList* discipline = TWedstrijd::Current()->Klassen().DisciplineByCode(t.Discipline());
    const TKlassenItem* klasse = discipline ? discipline->KlasseByCode(t.Klasse()) : nullptr;
    const int l = UseFormFont(canvas, false);
    const int d = T(1.2 * l);
    const int y1 = top + 2 * d;
    DrawLabelColumn(canvas, g.LeftMargin, y1, d,
                    {{1, QStringLiteral("Vereniging"), t.VerNaam()},
                     {2, QStringLiteral("Code"), t.VerCode().trimmed()},
                     {3, QStringLiteral("Korps Discipline"), discipline ? discipline->Naam() : t.Discipline()},
                     {4, QStringLiteral("Korps Klasse"), klasse ? klasse->Naam() : t.Klasse()},
                     {5, QStringLiteral("Korps nummer"), QString::number(t.KorpsNr())}});
    UseFormFont(canvas, false);
    TextRight(canvas, g.PageWidth - g.RightMargin, y1, DateTimeText());
}

void TScoreFormPrinter::DrawFooter(TCanvas& canvas) const
{
    const TScoreFormGeometry& g = fGeometry;
    const int yf = g.FooterTop();
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(Qt::SolidLine);
    canvas.MoveTo(g.LeftMargin, yf);
    canvas.LineTo(g.LeftMargin + g.W, yf);

    UseFormFont(canvas, false);
    canvas.SetFontSize(10);
    const int h10 = std::abs(canvas.Font().pixelSize());
    // The two lines are placed from the bottom margin upwards: with h10 = 40, a page of 7000 and a
    // margin of 70, yb is 6898, y2 6834 and y1 6786.
    const int yb = g.PageHeight - g.BottomMargin - T(0.8 * h10);
    const int y2 = yb - h10 - T(0.6 * h10);
    const int y1 = y2 - h10 - T(0.2 * h10);
    canvas.TextOut(g.LeftMargin, y2, Options().BottomText2());
    canvas.TextOut(g.LeftMargin, y1, Options().BottomText1());
}

void TScoreFormPrinter::DrawShotBox(TCanvas& canvas, const QRect& box, const std::vector<int>& values,
                                    int firstNumber, int valueHeight, bool tenths) const
{
    // Heights go in 24ths of the box: shot numbers start at 1, values at 6, the total at 15.
    const int sh = box.height();
    const int count = int(values.size());
    if (count < 1)
        return;
    const double column = double(box.width()) / count;
    // The middle of column k: ten shots in a width of 1000 have theirs at 50, 150 and so on from
    // the left.
    auto middle = [&](int k) { return box.left() + T((k + 0.5) * column); };

    UseFormFontHeight(canvas, T(4.0 * sh / 24));
    for (int k = 0; k < count; ++k)
        TextRight(canvas, middle(k), box.top() + T(sh / 24.0), QString::number(firstNumber + k));

    const int h = UseFormFontHeight(canvas, valueHeight, true);
    int sumWhole = 0;
    int sumTenths = 0;
    for (int k = 0; k < count; ++k) {
        const int v = values[size_t(k)];
        if (v < 0)
            continue;
        // Whole rings are cut per shot before adding: 95 and 97 give 18, while their tenths give
        // 19.2. An empty shot keeps its number and adds nothing.
        sumWhole += v / 10;
        sumTenths += v;
        TextRight(canvas, middle(k), box.top() + T(6.0 * sh / 24), QString::number(v / 10));
    }
    if (tenths) {
        // The tenth starts where the whole rings end, half a value height lower: 95 shows its 9
        // left of the middle and its 5 right of it.
        UseFormFontHeight(canvas, T(4.0 * sh / 24));
        for (int k = 0; k < count; ++k) {
            const int v = values[size_t(k)];
            if (v >= 0)
                canvas.TextOut(middle(k), box.top() + h / 2 + T(6.0 * sh / 24), QString::number(v % 10));
        }
    }
    UseFormFontHeight(canvas, T(7.0 * sh / 24));
    QString total = QStringLiteral(" totaal = ") + QString::number(sumWhole);
    if (tenths)
        total += QStringLiteral("   [ ") + rtl::FloatToStr(sumTenths / 10.0) + QStringLiteral(" ]");
    canvas.TextOut(box.left(), box.top() + T(15.0 * sh / 24), total);
}
