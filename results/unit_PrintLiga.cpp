/*
 * Lays out two league teams side by side on one page and sends that page through a print job. The
 * column widths come from the page size, and both teams use the same set, one from the left margin
 * and one from the middle. The shooter rows are drawn first; the lower of their two ends then
 * fixes where both blocks of sums start, so these stand level even when the teams differ in size.
 * The job's Prepare step evaluates the league, and its Draw step puts the result on the canvas.
 */
#include "results/unit_PrintLiga.h"

#include "core/scoring/unit_Schutter.h"
#include "platform/print/Canvas.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// With the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) { return int(std::nearbyint(value)); }

int FontPixels(const TCanvas& canvas) { return std::abs(canvas.Font().pixelSize()); }

// The right edge stays at x + width; a text wider than its column grows to the left, past x.
void RightText(TCanvas& canvas, int x, int width, int y, const QString& text) {
    canvas.TextOut(x + width - canvas.TextWidth(text), y, text);
}

// One team's rows from (x, y); returns the y under them.
int DrawTeam(TCanvas& canvas, const TPrintLigaTeam& team, const TLigaColumns& c, int x, int y) {
    canvas.SetFontStyle(0);
    canvas.SetFontSize(14);
    int h = FontPixels(canvas);
    y += h / 2;
    canvas.TextOut(x, y, team.Name);
    y += h;
    canvas.SetFontSize(10);
    // Measured again because the row steps below must follow the smaller font, not the team
    // name's.
    h = FontPixels(canvas);
    y += h;
    int number = 0;
    for (const TPrintLigaShooter& s : team.Shooters) {
        canvas.SetFontStyle(0);
        RightText(canvas, x, c.Number, y, QString::number(++number));
        canvas.TextOut(x + c.Number + c.Middle / 100, y, s.Name);
        int cx = x + c.Number + c.Name;
        canvas.SetFontStyle(fsItalic);
        RightText(canvas, cx, c.License, y, s.License.trimmed());
        cx += c.License;
        canvas.SetFontStyle(0);
        for (int serie : s.Series) {
            // A negative score leaves its cell blank, but cx moves on all the same, so the later
            // columns stay in line.
            if (serie >= 0) RightText(canvas, cx, c.Serie, y, QString::number(serie));
            cx += c.Serie;
        }
        canvas.SetFontStyle(fsBold);
        if (s.Total >= 0) RightText(canvas, cx, c.Total, y, QString::number(s.Total));
        cx += c.Total;
        canvas.SetFontStyle(0);
        RightText(canvas, cx, c.ShootOff, y, ShootOffText(s.ShootOff));
        cx += c.ShootOff;
        canvas.SetFontStyle(fsBold);
        if (s.Points >= 0) RightText(canvas, cx, c.Points, y, QString::number(s.Points));
        y += Round(h * 1.5);
    }
    return y;
}

void DrawTeamSums(TCanvas& canvas, const TPrintLigaTeam& team, const TLigaColumns& c, int x, int y) {
    // Repeats the column steps of DrawTeam with six series, so that xs is the left edge of the
    // points column; a change of columns there must be made here too.
    const int xs = x + c.Number + c.Name + c.License + 6 * c.Serie + c.Total + c.ShootOff;
    canvas.SetFontStyle(0);
    canvas.SetFontSize(14);
    int h = FontPixels(canvas);
    y += Round(h * 0.75);
    canvas.SetPenWidth(3);
    canvas.MoveTo(xs, y);
    canvas.LineTo(xs + c.Total, y);
    canvas.SetPenWidth(1);
    y += Round(h * 0.75);
    canvas.SetFontStyle(fsBold);
    RightText(canvas, xs, c.Points, y, QStringLiteral("Punten  :  ") + QString::number(team.Points));
    y += Round(h * 1.5);
    canvas.SetFontSize(10);
    h = FontPixels(canvas);
    RightText(canvas, xs, c.Points, y, QStringLiteral("Totaal : ") + QString::number(team.Total));
    y += Round(h * 1.5);
    // A team without shooters gets no average, which would divide by zero. A total of 1130 over 4
    // shooters prints 282.5.
    if (!team.Shooters.empty())
        RightText(canvas, xs, c.Points, y,
                  QStringLiteral("Gemiddeld : ") + rtl::Format(QStringLiteral("%3.1f"),
                                                               double(team.Total) / double(team.Shooters.size())));
}

} // namespace

TLigaColumns LigaColumns(int pageWidth, int pageHeight) {
    TLigaColumns c;
    c.Left = Round(pageWidth * 0.5 / 29.7);
    c.Middle = pageWidth / 2;
    c.Top = Round(pageHeight / 21.0);
    const int cw = c.Middle - c.Left;
    // Cutting off the fraction keeps the columns from adding up to more than cw. With six series
    // they take 95 percent of it, which leaves a gap before the other team. A page 2970 wide gives
    // Left 50, Middle 1485 and cw 1435, so Number is 28 and Name 430.
    auto part = [cw](int percent) { return int(std::trunc(cw * percent / 100.0)); };
    c.Number = part(2);
    c.Name = part(30);
    c.License = part(10);
    c.Serie = part(6);
    c.Total = part(6);
    c.ShootOff = part(7);
    c.Points = part(4);
    return c;
}

void PrintLigaReport(const TPrintLiga& liga, TCanvas& canvas, int pageWidth, int pageHeight) {
    const TLigaColumns c = LigaColumns(pageWidth, pageHeight);
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetBrushStyle(Qt::NoBrush);
    const int endA = DrawTeam(canvas, liga.TeamA, c, c.Left, c.Top);
    const int endB = DrawTeam(canvas, liga.TeamB, c, c.Middle, c.Top);
    const int y = std::max(endA, endB);
    DrawTeamSums(canvas, liga.TeamA, c, c.Left, y);
    DrawTeamSums(canvas, liga.TeamB, c, c.Middle, y);

    // signatures near the bottom
    canvas.SetFontStyle(0);
    canvas.SetFontSize(10);
    const int h = FontPixels(canvas);
    const int sy = pageHeight - Round(pageHeight * 1.5 / 21) - 2 * h - Round(pageHeight * 3.0 / 21) - Round(h * 5.5);
    for (int x : {c.Left, c.Middle}) {
        const int sx = x + c.Number + c.Name + c.License;
        canvas.TextOut(sx, sy, QStringLiteral("Handtekening :"));
        canvas.SetPenWidth(3);
        canvas.MoveTo(sx, sy + Round(5.0 * h));
        canvas.LineTo(sx + 6 * c.Serie + c.Total + c.ShootOff, sy + Round(5.0 * h));
        canvas.SetPenWidth(1);
    }
}

bool PrintLiga(TPrintLiga& liga, TPrinter& printer) {
    TPrintJob job;
    job.Title = QStringLiteral("Liga");
    job.Orientation = QPageLayout::Landscape;
    // Both callbacks hold liga by reference, so it must live until the job is done. The global
    // Schutter is created first because the evaluation dereferences it.
    job.Prepare = [&liga] {
        CreateGlobalSchutter();
        liga.EvaluateLiga(*Schutter);
        return true;
    };
    job.Draw = [&liga](TPrinter& p) { PrintLigaReport(liga, p.Canvas(), p.PageWidth(), p.PageHeight()); };
    job.ErrorCaption = QStringLiteral("Fout");
    job.ErrorText = QStringLiteral("Fout tijdens het afdrukken van de liga evaluatie");
    return RunPrintJob(job, printer);
}
