/*
 * Prints one-page score forms, either a personal one for a shooter in a discipline or one for his
 * team, and works out the texts of the totals lines. A job enters at the bottom of the code, where
 * a form object is made and its Print called; Print hands RunJob one lambda that loads and one
 * that draws. Both lambdas work on the same current shooter and match, so the data must be loaded
 * before drawing starts. The drawing methods take their places from the shared geometry and
 * measure text in the font set last, which makes the order of font calls matter.
 */
#include "capture/unit_PrintScoreForms.h"

#include "capture/unit_QXShootingShotPlacing.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Shots.h"
#include "core/store/unit_Totals.h"
#include "platform/print/Canvas.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Cuts off toward zero, so 7.9 becomes 7. Positive sizes worked out with it never exceed the exact
// share of the page, and parts laid side by side do not outgrow the whole.
int T(double x) { return int(std::trunc(x)); }

QString Real(double value) { return rtl::FloatToStr(value); }

// The shots a series of a card holds: 6 on a card of 24, else 10.
int ShotsPerSeries(int cardShots) { return cardShots == 24 ? 6 : 10; }

// Whole rings of a stored shot (in tenths).
int Whole(int tenths) { return tenths / 10; }

QString ClassName(const TKlassenList& discipline, const QString& code)
{
    return discipline.KlasseByCode(code)->Naam();
}


const TKlassenList& DisciplineOf(const TWedstrijd& match, const QString& code)
{
    return *match.Klassen().DisciplineByCode(code);
}

} // namespace

// With zoom on, a lowest value of 7 gives 5 and 10 gives 8. With zoom off the same subtraction
// only serves as a test: 7 gives 5 and so 0, while a lowest value of 1 gives -1, which is returned
// as it is to keep that hit in the picture.
int ScoreFormZoom(bool useZoom, int lowestShot)
{
    const int zoom = lowestShot - 2;
    if (useZoom)
        return zoom;
    return zoom < 0 ? zoom : 0;
}

// Reads only what the facade already holds, so the caller must have loaded the shooter and his
// totals and there must be a current match. The 3H form calls it too and then replaces the first
// three lines with its combined totals, so a change of the line order here has to be followed
// there.
TPersoonlijkTotals PersoonlijkTotals(TSchutter& s)
{
    const TScoreFormulierOptions& o = TWedstrijd::Current()->Print().ScoreFormulier();
    const TWedstrijd& match = *TWedstrijd::Current();
    const TNaw& n = s.Naw();
    TPersoonlijkTotals t;
    auto& lines = t.Lines;

    lines[0].Shown = true;
    if (n.Persoonlijk()) {
        // A shooter in the personal competition gets the stored personal total; the others get a
        // sum made on the spot from the shots of the card.
        lines[0].Label = QStringLiteral("Totaal persoonlijk");
        lines[0].Value = Real(s.TotPers().Totaal());
    } else {
        // The count on the card is limited to the shots a card can hold, since it is used as the
        // upper index for Shot(k). A count of zero or less skips the loop and prints 0.
        const int shots = std::clamp(s.Psc().Schoten(), 0, TPSC::ShotCount);
        int sum = 0;
        // Tenths are dropped per shot and not from the sum: 109 and 98 count as 10 + 9 = 19, where
        // the sum of 20.7 would have given 20. Negative values are no score and are left out.
        for (int k = 1; k <= shots; ++k)
            if (s.Psc().Shot(k).Shot() >= 0)
                sum += Whole(s.Psc().Shot(k).Shot());
        lines[0].Label = QStringLiteral("Totaal");
        lines[0].Value = QString::number(sum);
    }

    // Label and value are filled whether or not the line is shown; the Shown flag travels along to
    // the label column.
    lines[1].Shown = ShooterInTeam(n);
    lines[1].Label = QStringLiteral("Totaal korps");
    lines[1].Value = Real(s.Ksc().Totaal());

    lines[2].Shown = o.ShowKvX() && n.KvX();
    lines[2].Label = QStringLiteral("Kampioenschap van ") + match.KvX().KvXText();
    lines[2].Value = Real(s.TotKvX().Totaal());
    // The second sum is printed when at least one shot number is marked for it in the match
    // settings. All shot numbers a card can have are checked, not just those of this card. The
    // text then reads like "285  -  93".
    bool secondSum = false;
    for (int b = 1; b <= TPSC::ShotCount; ++b)
        secondSum = secondSum || match.KvX().Optelling2(b);
    if (secondSum)
        lines[2].Value += QStringLiteral("  -  ") + Real(s.TotKvX().Totaal2());

    // From here on a value is worked out only for a line that is shown, so the prize, lane and
    // medal questions are not asked for a shooter who takes no part.
    lines[3].Shown = o.ShowPrestatie() && n.PrestPrijs();
    lines[3].Label = QStringLiteral("Prestatie");
    if (lines[3].Shown)
        lines[3].Value = s.HasPrestatiePrijs() ? QStringLiteral("Ja") : QStringLiteral("Nee");

    lines[4].Shown = o.ShowVasteBaan() && s.HasNvbCards();
    lines[4].Label = match.VB().OmschrijvingEnkelvoud();
    if (lines[4].Shown)
        lines[4].Value = s.GetVBSeriesText();

    lines[5].Shown = o.ShowRecMed() && n.RecMed();
    lines[5].Label = QStringLiteral("Record medaille");
    if (lines[5].Shown) {
        // The condition is evaluated completely before a branch is chosen, so the number in the
        // text is the one the call left in medal. Calling it inside the same concatenation would
        // lose that order.
        int medal = 0;
        lines[5].Value = s.HasRecordMedaille(medal) ? QStringLiteral("Ja, nummer ") + QString::number(medal)
                                                    : QStringLiteral("Nee");
    }

    // The entries stay empty when the option is off; the drawing code tests this flag before it
    // wraps them.
    t.YearResults = o.ShowYearResults();
    if (t.YearResults)
        s.GetYearResults(t.YearEntries);
    return t;
}

// ================================================================ personal form

bool TPrintPersoonlijk::Print(const QString& Licentie, const QString& Discipline)
{
    // Leaves early without a shooter or a match, before a job is started, because both lambdas use
    // them unchecked.
    TSchutter* s = Schutter;
    if (!s || !TWedstrijd::Current())
        return false;
    const TJob job{fNormal ? QStringLiteral("Persoonlijke Score (normaal)")
                           : QStringLiteral("Persoonlijke Score (schotbeeld)"),
                   QStringLiteral(" Printer reeds bezig [Persoonlijk formulier] "), QStringLiteral(" Fout !"),
                   QStringLiteral(" Fout tijdens printen persoonlijk formulier!")};
    return RunJob(
        job,
        [&] {
            // The shooter comes first, then his card, and the form totals last, when both are in
            // place. NoData is asked only after a successful load, so it judges this card and not
            // one left from an earlier shooter.
            if (!LoadShooter(*s, Licentie, Discipline))
                return false;
            if (!s->LoadPsc(Licentie, Discipline) || s->Psc().NoData())
                return false;
            s->CalculateFormTotals();
            return true;
        },
        [&](TCanvas& canvas) {
            // Every part has a fixed place on the page, so the parts do not depend on how much the
            // one before them printed.
            DrawHeader(canvas, Options().TopTextPersoonlijk());
            DrawShooter(canvas, *s);
            DrawScoreArea(canvas, *s);
            DrawTotals(canvas, *s);
            DrawDesignImage(canvas);
            DrawFooter(canvas);
        });
}

void TPrintPersoonlijk::DrawShooter(TCanvas& canvas, TSchutter& s) const
{
    const TScoreFormGeometry& g = Geometry();
    const TWedstrijd& match = *TWedstrijd::Current();
    const TNaw& n = s.Naw();
    const TKlassenList& discipline = DisciplineOf(match, n.Discipline());
    const int l = UseFormFont(canvas, false);
    // Half the height of a digit is added as space between the header and the first line.
    const int y1 = g.TopMargin + g.HeaderHeight + canvas.TextHeight(QStringLiteral("8")) / 2;

    // The comma appears only when both parts are filled: "1234 AB, Utrecht". With one part missing
    // the plain concatenation yields the other one, and with both missing an empty text.
    const QString place = !n.PostCode().isEmpty() && !n.Plaats().isEmpty()
                              ? n.PostCode() + QStringLiteral(", ") + n.Plaats()
                              : n.PostCode() + n.Plaats();
    DrawLabelColumn(canvas, g.LeftMargin, y1, l,
                    {{1, QStringLiteral("Licentie"), n.Licentie()},
                     {2, QStringLiteral("Naam"), s.NameToUse(2)},
                     {3, QStringLiteral("Adres"), n.Adres()},
                     {4, QStringLiteral("PC + Plaats"), place},
                     {5, QStringLiteral("E-mail"), n.EMail()},
                     {6, QStringLiteral("Telefoon"), n.TelNr()},
                     {7, QStringLiteral("Vereniging"), n.VerCode().trimmed() + QStringLiteral(" ") + n.VerNaam()}});

    // With the fixed lanes switched off the class is not even looked up, and the same flag, as the
    // fourth value of the line, hides it. Series and lane are hidden in that way when their number
    // is not above zero.
    const bool vb = Options().ShowVasteBaan();
    DrawLabelColumn(canvas, g.LeftMargin + T(g.W / 2.0), y1, l,
                    {{1, QStringLiteral("Discipline"), discipline.Naam()},
                     {2, QStringLiteral("Klasse persoonlijk"), ClassName(discipline, n.KlPers())},
                     {3, QStringLiteral("Klasse korps"), ClassName(discipline, n.KlKorps())},
                     {4, QStringLiteral("Klasse ") + match.VB().OmschrijvingEnkelvoud(),
                      vb ? ClassName(discipline, n.KlVB()) : QString(), vb},
                     {5, QStringLiteral("Serie"), QString::number(n.SerieNr()), n.SerieNr() > 0},
                     {6, QStringLiteral("Baan"), QString::number(n.BaanNr()), n.BaanNr() > 0}});

    UseFormFont(canvas, false);
    TextRight(canvas, g.PageWidth - g.RightMargin, y1 + 6 * l, DateTimeText());
}

void TPrintPersoonlijk::DrawScoreArea(TCanvas& canvas, TSchutter& s) const
{
    // The larger of the two competition sizes decides how many shots need a position: with 40
    // personal and 60 team shots, 1 to 60 are tested. One competition alone could miss a shot
    // without a position in the other.
    const TNaw& n = s.Naw();
    const int last = std::clamp(std::max(n.SchotPers(), n.SchotKorps()), 0, TPSC::ShotCount);
    // The tests run from left to right, so PscHasPositions is never asked for an empty range. The
    // pictures are drawn only when none of the three conditions holds.
    if (fNormal || last < 1 || !s.PscHasPositions(1, last))
        DrawPlainGrid(canvas, s);
    else
        DrawPictures(canvas, s);
}

void TPrintPersoonlijk::DrawPictures(TCanvas& canvas, TSchutter& s) const
{
    // The area has two rows of four columns. Series 1 to 4 fill the first row, series 5 and 6 the
    // left half of the second, and the diagram with the histogram takes the right half. Each
    // picture has a box with the values of its series below it.
    const TScoreFormGeometry& g = Geometry();
    const TScoreFormulierOptions& o = Options();
    const TWedstrijd& match = *TWedstrijd::Current();
    const TNaw& n = s.Naw();
    const int shots = std::min(s.Psc().Schoten(), int(TPSC::ShotCount));
    // Fewer than ten shots leave the score area empty.
    if (shots < 10)
        return;
    const int perSeries = ShotsPerSeries(shots);
    const int q = T(g.W / 4.0);
    // Two rows of square pictures, each a quarter of the width high, use half the width in height;
    // what is left is shared by the two rows of boxes. With W 800 and ScoreHeight 600, q is 200
    // and a box is (600 - 400) * 0.5 = 100 high.
    const int boxHeight = T((g.ScoreHeight - g.W * 0.5) * 0.5);
    const int y0 = g.ScoreTop();

    TShotPlacing placing;
    // The type has to be chosen before CurrentTarget is asked, because the colour is set on the
    // target that comes back.
    placing.SelectTargetType(DisciplineOf(match, n.Discipline()).Schijftype());
    if (TTarget* target = placing.CurrentTarget())
        target->SetInsideColor(o.HighGraphics() ? clBlack : TColor(o.LowColor()));
    // This zoom covers the whole card, so all series are drawn at one scale and can be compared.
    // It stays in force unless the loop sets a zoom for each series.
    placing.SetZoom(ScoreFormZoom(o.UseZoom(), s.GetPscLowestShot(1, shots)));

    const TKlassenItem& klasse = *DisciplineOf(match, n.Discipline()).KlasseByCode(n.KlPers());
    // The class setting counts only together with the switch of the match; the shooter's own
    // setting is enough by itself.
    const bool tenths = s.GetOpTiende() || (klasse.OpTiendeKvX() && match.Invoer().OverRuleKvXOn());

    // There is room for six pictures, so more series are cut off. The division also drops an
    // incomplete last series: 45 shots give 4 series.
    const int series = std::min(shots / perSeries, 6);
    for (int i = 1; i <= series; ++i) {
        // Shot numbers start at 1: series 3 of ten shots runs from 21 to 30.
        const int first = (i - 1) * perSeries + 1;
        const int last = i * perSeries;
        const bool top = i <= 4;
        // Series 5 and 6 start again at the first column, so i - 5 gives columns 0 and 1.
        const int x1 = g.LeftMargin + (top ? i - 1 : i - 5) * q;
        const int py1 = top ? y0 : y0 + q + boxHeight;
        // A series without positions gets no picture, but its box with values is still drawn. This
        // can happen although the whole form passed the test in DrawScoreArea, because the card
        // may hold more shots than the competitions count.
        if (s.PscHasPositions(first, last)) {
            // Here the lowest hit of the series alone sets the scale: a series with lowest value 9
            // is drawn at 7, the next with lowest value 6 at 4.
            if (o.ZoomOn10() && o.UseZoom())
                placing.SetZoom(s.GetPscLowestShot(first, last) - 2);
            // white first: the target covers two pixels less than the bitmap
            QImage bitmap = OffscreenImage(QSize(q, q), canvas.Dpi());
            bitmap.fill(Qt::white);
            {
                // The painter lives in a block of its own, so it has finished with the bitmap
                // before that is copied to the page. The placing object is reused and needs the
                // new painter in each round.
                QPainter p(&bitmap);
                p.setRenderHint(QPainter::Antialiasing);
                placing.SetCanvas(&p);
                placing.SetRect(0, 0, q - 2, q - 2);
                // The mean belongs to one series. Without this the shots of the earlier series
                // would still count in the mean point.
                placing.ClearMean();
                placing.DrawTarget();
                for (int k = first; k <= last; ++k) {
                    const TShotItem& shot = s.Psc().Shot(k);
                    placing.AddMeanShot(shot.XOffset(), shot.YOffset());
                    placing.PlaceShot(shot.XOffset(), shot.YOffset(), false);
                }
                // Drawn after the loop, when all shots of the series have been added, and on top
                // of the hits.
                placing.DrawMeanPoint();
            }
            canvas.StretchDraw(QRect(x1, py1, q - 2, q - 2), bitmap);
        }
        // Directly below the picture in both rows. With W 800 and boxes of 100 the lower box
        // starts at y0 + 400 + 100, which is the picture's top at y0 + 300 plus its height of 200.
        // Rounding can put it one pixel lower.
        const int by1 = top ? y0 + q : y0 + T(g.W / 2.0) + boxHeight;
        DrawSeriesBox(canvas, s, first, perSeries, QRect(x1, by1, q, boxHeight), tenths);
    }

    // the diagram and the histogram in the right half of the second row
    TShotArray array{};
    // The array holds pointers into the shooter's card, so the card must not be reloaded while the
    // charts are drawn. Every slot is filled; SetRange limits both charts to the shots that count.
    for (int k = 1; k <= TPSC::ShotCount; ++k)
        array[size_t(k - 1)] = &s.Psc().Shot(k);
    const int dx1 = g.LeftMargin + g.W / 2;
    const int dx2 = g.PageWidth - g.RightMargin;
    const int dy1 = y0 + q + boxHeight;
    // drawn on the canvas itself: its texts print at their point size
    canvas.DrawInBox(QRect(dx1, dy1, dx2 - dx1, q + boxHeight), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        TShotDiagram diagram;
        diagram.SetCanvas(&p);
        diagram.SetShots(array);
        diagram.SetRect(0, 0, dx2 - dx1, q);
        diagram.SetRange(1, shots);
        diagram.SetZoom(o.UseZoom());
        diagram.Draw();
        TShotTextStatistics histogram;
        histogram.SetCanvas(&p);
        histogram.SetShots(array);
        // The box is split at height q: the diagram takes the part beside the pictures, the
        // histogram the part beside the value boxes.
        histogram.SetRect(0, q, dx2 - dx1, q + boxHeight);
        histogram.SetRange(1, shots);
        histogram.Draw();
    });
}

void TPrintPersoonlijk::DrawSeriesBox(TCanvas& canvas, TSchutter& s, int first, int perSeries, const QRect& box,
                                      bool tenths) const
{
    // The values go on in tenths, with negative ones included, so that the place of a value in the
    // list keeps matching its shot number from first onwards. The fifth argument is a third of the
    // box height: 100 gives 33.
    std::vector<int> values;
    for (int n = first; n < first + perSeries; ++n)
        values.push_back(s.Psc().Shot(n).Shot());
    DrawShotBox(canvas, box, values, first, T(8.0 * box.height() / 24), tenths);
}

void TPrintPersoonlijk::DrawPlainGrid(TCanvas& canvas, TSchutter& s) const
{
    // The grid is a row of right edges: r(1) for the shot range, r(2) to r(11) for at most ten
    // shots, r(13) for the whole sum and r(15) for the sum in tenths. The heading at r(14) stands
    // between the two sums.
    const TScoreFormGeometry& g = Geometry();
    const int shots = std::clamp(s.Psc().Schoten(), 0, int(TPSC::ShotCount));
    const int perSeries = ShotsPerSeries(shots);
    const bool tenths = s.GetOpTiende();
    const QString separator(rtl::Formats().DecimalSeparator);
    const int l = UseFormFont(canvas, true);
    // Measured in the bold font that the line above has just set; in the regular font the columns
    // would come out at another width.
    const int c = canvas.TextWidth(QStringLiteral("888.8  "));
    auto r = [&](int k) { return g.LeftMargin + k * c; };
    const int yh = g.ScoreTop() + 3 * l;

    for (int n = 1; n <= perSeries; ++n)
        TextRight(canvas, r(n + 1), yh, QString::number(n));
    TextRight(canvas, r(14), yh, QStringLiteral("totaal"));

    const int series = shots / perSeries;
    int grandWhole = 0;
    int grandTenths = 0;
    for (int i = 1; i <= series; ++i) {
        const int y = yh + 2 * l * i;
        const int a = (i - 1) * perSeries + 1;
        UseFormFont(canvas, true);
        TextRight(canvas, r(1), y, QString::number(a) + QStringLiteral("..") + QString::number(i * perSeries));
        UseFormFont(canvas, false);
        // Two sums run side by side because they cannot be derived from each other. Shots 109, 98
        // and 105 give 10 + 9 + 10 = 29 whole rings, but 312 tenths, printed as 31.2 in brackets.
        int sumWhole = 0;
        int sumTenths = 0;
        for (int j = 1; j <= perSeries; ++j) {
            const int v = s.Psc().Shot(a + j - 1).Shot();
            // A negative value leaves its cell blank and does not touch the sums.
            if (v < 0)
                continue;
            sumWhole += Whole(v);
            sumTenths += v;
            if (tenths) {
                // The whole rings with the separator end at the column edge and the tenth starts
                // there, which lines up the separators under each other. For 109 that is 10 and
                // the separator on the left, 109 - 100 = 9 on the right.
                TextRight(canvas, r(j + 1), y, QString::number(Whole(v)) + separator);
                canvas.TextOut(r(j + 1), y, QString::number(v - 10 * Whole(v)));
            } else {
                TextRight(canvas, r(j + 1), y, QString::number(Whole(v)));
            }
        }
        UseFormFont(canvas, true);
        TextRight(canvas, r(13), y, QString::number(sumWhole));
        if (tenths)
            TextRight(canvas, r(15), y, QStringLiteral("[") + Real(sumTenths / 10.0) + QStringLiteral("]"));
        grandWhole += sumWhole;
        grandTenths += sumTenths;
    }
    UseFormFont(canvas, true);
    // One row step below the last series: with 6 series that one is at 12 line heights under the
    // heading and the total at 14.
    const int y = yh + (2 * series + 2) * l;
    TextRight(canvas, r(13), y, QString::number(grandWhole));
    if (tenths)
        TextRight(canvas, r(15), y, QStringLiteral("[") + Real(grandTenths / 10.0) + QStringLiteral("]"));
}

void TPrintPersoonlijk::DrawTotals(TCanvas& canvas, TSchutter& s) const
{
    const TScoreFormGeometry& g = Geometry();
    const TPersoonlijkTotals totals = PersoonlijkTotals(s);
    const int l = UseFormFont(canvas, false);
    // A seventh of the line height is added as spacing, so a height of 21 becomes a step of 24.
    const int d = l + T(l / 7.0);
    const int y1 = g.TotalsTop() + canvas.TextHeight(QStringLiteral("8")) / 2;

    std::vector<TFormLine> lines;
    for (int k = 0; k < 6; ++k)
        lines.push_back({k + 1, totals.Lines[k].Label, totals.Lines[k].Value, totals.Lines[k].Shown});
    lines.push_back({7, QStringLiteral("Scores afgelopen jaren"), QString(), totals.YearResults});
    const int valueX = DrawLabelColumn(canvas, g.LeftMargin, y1, d, lines);

    if (totals.YearResults) {
        // WrapEntries measures with the canvas, so the font the entries are printed in must be set
        // first.
        UseFormFont(canvas, false);
        const QStringList wrapped =
            WrapEntries(totals.YearEntries, g.PageWidth - valueX - g.RightMargin,
                        [&](const QString& text) { return canvas.TextWidth(text); });
        for (int k = 0; k < wrapped.size(); ++k)
            canvas.TextOut(valueX, y1 + (6 + k) * d, wrapped[k]);
    }

    if (Options().ShowHandTekening()) {
        UseFormFont(canvas, false);
        // The signatures have a fixed place at eleven steps. The year entries start at six, so
        // five wrapped lines fit above them; the two steps down to the rule are the space to sign
        // in.
        canvas.TextOut(g.LeftMargin, y1 + 11 * d, QStringLiteral("Handtekening griffier :"));
        canvas.TextOut(g.LeftMargin + g.W / 2, y1 + 11 * d, QStringLiteral("Handtekening schutter :"));
        canvas.SetPenColor(clBlack);
        canvas.SetPenWidth(1);
        canvas.MoveTo(g.LeftMargin, y1 + 13 * d);
        canvas.LineTo(g.PageWidth - g.LeftMargin, y1 + 13 * d);
    }
}

// ================================================================ team form

bool TPrintKorps::Print(const QString& Licentie, const QString& Discipline)
{
    TSchutter* s = Schutter;
    if (!s || !TWedstrijd::Current())
        return false;
    const TJob job{QStringLiteral("Team Score"), QStringLiteral(" Printer reeds bezig [Korps formulier]"),
                   QStringLiteral(" Fout !! "), QStringLiteral(" Printen korps formulier is mislukt")};
    return RunJob(
        job,
        [&] {
            return LoadTeamRow(*s, Licentie, Discipline);
        },
        [&](TCanvas& canvas) {
            DrawHeader(canvas, Options().TopTextKorps());
            DrawTeamBlock(canvas, *s, Geometry().TopMargin + Geometry().HeaderHeight);
            DrawTable(canvas, *s);
            DrawDesignImage(canvas);
            DrawFooter(canvas);
        });
}

void TPrintKorps::DrawTable(TCanvas& canvas, TSchutter& s) const
{
    const TScoreFormGeometry& g = Geometry();
    const TTotKorps& t = s.TotKorps();
    const int l = UseFormFont(canvas, true);
    const int d = T(1.2 * l);
    const int w = g.W;
    // All columns are shares of the usable width. With w 1000 the licence ends at 340, the six
    // series end at 420 to 820 in steps of 80, and the total ends at 920.
    const int xl = g.LeftMargin + T(22.0 * w / 100) + T(12.0 * w / 100);
    auto xs = [&](int serie) { return xl + serie * T(8.0 * w / 100); };
    const int xt = xs(6) + T(10.0 * w / 100);
    // Ten rows are left free below the header for the team block.
    const int y = g.TopMargin + g.HeaderHeight + 10 * d;

    canvas.TextOut(g.LeftMargin, y, QStringLiteral("naam"));
    TextRight(canvas, xl, y, QStringLiteral("licentie"));
    // A series without a team total gets no heading; negative stands for not shot, here as well as
    // in the cells below.
    for (int serie = 1; serie <= 6; ++serie)
        if (t.Tot(serie) >= 0)
            TextRight(canvas, xs(serie), y, QStringLiteral("serie ") + QString::number(serie));
    TextRight(canvas, xt, y, QStringLiteral("totaal"));

    UseFormFont(canvas, false);
    for (int m = 1; m <= TTotKorps::MemberCount; ++m) {
        // Member 1 comes two rows below the headings. The totals row is fixed at six, so the table
        // has room for four members.
        const int ym = y + (m + 1) * d;
        canvas.TextOut(g.LeftMargin, ym, t.Naam(m));
        TextRight(canvas, xl, ym, t.LicNr(m));
        for (int serie = 1; serie <= 6; ++serie)
            if (t.TotSerie(m, serie) >= 0)
                TextRight(canvas, xs(serie), ym, Real(t.TotSerie(m, serie)));
        if (t.TotaalS(m) >= 0)
            TextRight(canvas, xt, ym, Real(t.TotaalS(m)));
    }

    canvas.TextOut(g.LeftMargin, y + 6 * d, QStringLiteral("steunseries, totaal"));
    for (int serie = 1; serie <= 6; ++serie)
        if (t.Tot(serie) >= 0)
            TextRight(canvas, xs(serie), y + 6 * d, Real(t.Tot(serie)));
    UseFormFont(canvas, true);
    TextRight(canvas, xt, y + 6 * d, Real(t.Totaal()));
    canvas.TextOut(g.LeftMargin, y + 10 * d, QStringLiteral("Totaal korps   : ") + Real(t.Totaal()));

    if (Options().ShowHandTekening()) {
        const int h = UseFormFont(canvas, false);
        // Measured up from the top of the picture area, so the signatures stay at the foot of the
        // page however long the table is.
        const int yb = g.PictureTop();
        canvas.TextOut(g.LeftMargin, yb - 3 * h, QStringLiteral("Handtekening griffier :"));
        canvas.TextOut(g.LeftMargin + g.W / 2, yb - 3 * h, QStringLiteral("Handtekening teamleider :"));
        canvas.SetPenColor(clBlack);
        canvas.SetPenWidth(1);
        canvas.MoveTo(g.LeftMargin, yb - 1);
        canvas.LineTo(g.PageWidth - g.LeftMargin, yb - 1);
    }
}

void PrintScoreForm(const scorecard::TPrintJob& job, const QString& licence, const QString& discipline) {
    // Each kind other than Personal gives the team form, for which job.Normal has no effect. The
    // result of Print is not handed on to the caller.
    if (job.Form == scorecard::TPrintJob::Kind::Personal) {
        TPrintPersoonlijk form;
        form.SetNormal(job.Normal);
        form.Print(licence, discipline);
    } else {
        TPrintKorps form;
        form.Print(licence, discipline);
    }
}
