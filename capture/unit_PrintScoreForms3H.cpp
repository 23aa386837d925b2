/*
 * Prints the personal and the team form for a discipline shot in three positions, where one result
 * is made up of three sets of shots. The personal form fills its own three shot sets, from the
 * store or from the caller, and works out separate combined totals for the personal and the team
 * competition before anything is drawn. Both forms go through RunJob with a loading and a drawing
 * step, and the drawing step first replaces the page geometry, which the later parts read. The
 * totals lines start from those of the ordinary personal form, with the first three replaced. The
 * team table spreads stored series totals over its columns.
 */
#include "capture/unit_PrintScoreForms3H.h"

#include "capture/unit_PrintScoreForms.h"
#include "capture/unit_QXShootingShotPlacing.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Aantal.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_JRes.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unit_Totals.h"
#include "platform/print/Canvas.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rounds toward zero, so parts of the page worked out from fractions stay within their share.
int T(double x) { return int(std::trunc(x)); }

QString Real(double value) { return rtl::FloatToStr(value); }

// The discipline of the match with that code; nullptr when it has none.
const TKlassenList* DisciplineOf(const QString& code) {
    // The index is tested first, so an unknown code ends in nullptr and callers can fall back on
    // another text. A current match is required.
    const TKlassen& klassen = TWedstrijd::Current()->Klassen();
    return klassen.IndexOfCode(code) >= 0 ? klassen.DisciplineByCode(code) : nullptr;
}

QString ClassName(const TKlassenList* d, const QString& code) {
    // The name is empty in three cases: no discipline, an empty class code, or a code the
    // discipline does not know.
    const TKlassenItem* k = d && !TBaseSchutter::IsEmptyKlasse(code) ? d->KlasseByCode(code) : nullptr;
    return k ? k->Naam() : QString();
}

// A totals row of the facade loaded from its table when there is one.
template <class Row> void LoadRow(Row& row, const QString& Licentie, const QString& Discipline) {
    // Cleared before the search, so a shooter without a row does not keep the figures of the one
    // before him. The opener stays in scope until the end, since both the search and the load work
    // on the table.
    row.Clear();
    store::TTableOpener open(*row.Table());
    if (row.Find(Licentie, Discipline)) row.LoadFromTable();
}

} // namespace

TScoreFormGeometry ThreePositionGeometry(int pageWidth, int pageHeight) {
    // Starts from the shared geometry and replaces the measures that differ. The order counts:
    // margins first, then the width and U that follow from them, then the heights that are
    // multiples of U.
    TScoreFormGeometry g = TScoreFormGeometry::Of(pageWidth, pageHeight);
    // The page is taken as 210 by 297 units, the millimetres of A4. On a page 2100 wide and 2970
    // high the side and top margins are 50, the bottom margin is 120 and W is 2000.
    g.LeftMargin = g.RightMargin = T(pageWidth / 210.0 * 5);
    g.TopMargin = T(pageHeight / 297.0 * 5);
    g.BottomMargin = T(pageHeight / 297.0 * 12);
    g.W = pageWidth - g.LeftMargin - g.RightMargin;
    // One hundredth of the height between the margins. For 2970 with margins of 50 and 120 that is
    // 28, which makes the header T(141.4) = 141 high.
    g.U = double(pageHeight - g.TopMargin - g.BottomMargin) / 100.0;
    g.HeaderHeight = T(5.05 * g.U);
    g.ShooterHeight = T(11.784 * g.U);
    // Twice a quarter of the width plus a strip of 4.16 U. With W 2000 and U 28 this is T((500 +
    // 116.48) * 2) = 1232.
    g.ScoreHeight = T((T(g.W / 4.0) + 4.16 * g.U) * 2);
    g.TotalsHeight = T(23.5 * g.U);
    g.PictureHeight = T(10 * g.U);
    return g;
}

// Returns exactly k values with the last subtotals at the right end and -1 in the places in front
// that have none. A k of zero or less gives an empty list. The caller can therefore index by
// column without asking how many subtotals there were.
std::vector<double> LastSubTotals(const std::array<double, 6>& fields, int k) {
    TSubTotalParser parser;
    // Negative fields are unused and never reach the parser. One field may yield more than one
    // subtotal, which is why the count is taken from the parser and not from the six fields.
    for (double field : fields)
        if (field >= 0) parser.Parse(field);
    std::vector<double> all;
    for (int i = 0; i < parser.GetCount(); ++i)
        if (parser.GetSubTotal(i) >= 0) all.push_back(parser.GetSubTotal(i));
    std::vector<double> last(size_t(std::max(k, 0)), -1.0);
    // Fills from the back. Subtotals 95, 97, 93 with k 4 become -1, 95, 97, 93; with k 2 only 97,
    // 93 remain. The loop ends as soon as either the places or the subtotals run out.
    for (int i = 0; i < k && i < int(all.size()); ++i) last[size_t(k - 1 - i)] = all[all.size() - 1 - size_t(i)];
    return last;
}

QString CombinedTotalText(const TCombinedDisciplinesTotals& totals, bool tenths, bool components) {
    // Without shots there is no text at all, so the form shows an empty value instead of a 0 that
    // looks like a result.
    if (totals.ShotCount() <= 0) return QString();
    // Index 0 stands for the whole total and 1 to 3 for the positions. One flag chooses tenths for
    // all of them, so the parts and the sum are in the same unit.
    auto text = [&](int c) {
        return c == 0 ? (tenths ? Real(totals.TotaalTenths()) : QString::number(totals.Totaal()))
                      : (tenths ? Real(totals.ComponentTotalTenths(c)) : QString::number(totals.ComponentTotal(c)));
    };
    if (!components) return text(0);
    // For whole rings this reads like "95 + 92 + 97 = 284".
    return text(1) + QStringLiteral(" + ") + text(2) + QStringLiteral(" + ") + text(3) + QStringLiteral(" = ") + text(0);
}

// ================================================================ the shared part

void TPrintResultCustom::SetupPage() { SetGeometry(ThreePositionGeometry(Geometry().PageWidth, Geometry().PageHeight)); }

// Both columns use the same start and line height, so their lines stand level. The geometry must
// already be the one SetupPage made, otherwise the block lands on the places of the ordinary form.
void TPrintResultCustom::PrintShooterBlock(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const TNaw& n = s.Naw();
    const TKlassenList* d = DisciplineOf(n.Discipline());
    const int l = UseFormFont(canvas, false);
    const int y1 = g.TopMargin + g.HeaderHeight;
    DrawLabelColumn(canvas, g.LeftMargin, y1, l,
                    {{1, QStringLiteral("Licentie"), n.Licentie().trimmed()},
                     {2, QStringLiteral("Naam"), s.NameToUse(2)},
                     {3, QStringLiteral("Adres"), n.Adres()},
                     {4, QStringLiteral("Postcode"), n.PostCode()},
                     {5, QStringLiteral("Plaats"), n.Plaats()},
                     {6, QStringLiteral("Telefoon"), n.TelNr()},
                     {7, QStringLiteral("Vereniging"), n.VerCode().trimmed() + QStringLiteral(" ") + n.VerNaam()}});
    // A discipline the match does not know is printed by its code, and its classes stay empty.
    DrawLabelColumn(canvas, g.LeftMargin + T(g.W / 2.0), y1, l,
                    {{1, QStringLiteral("Discipline"), d ? d->Naam() : n.Discipline()},
                     {2, QStringLiteral("Klasse persoonlijk"), ClassName(d, n.KlPers())},
                     {3, QStringLiteral("Klasse korps"), ClassName(d, n.KlKorps())},
                     {4, QStringLiteral("Klasse ") + TWedstrijd::Current()->VB().OmschrijvingEnkelvoud(),
                      ClassName(d, n.KlVB())}});
    UseFormFont(canvas, false);
    TextRight(canvas, g.PageWidth - g.RightMargin, y1 + 6 * l, DateTimeText());
}

// ================================================================ the personal form

TPrintPersoonlijk3H::TPrintPersoonlijk3H()
    : fPers(std::make_unique<TCombinedDisciplinesTotals>()), fKorps(std::make_unique<TCombinedDisciplinesTotals>()) {}

// Placed here because unique_ptr needs the complete type to delete the two totals objects.
TPrintPersoonlijk3H::~TPrintPersoonlijk3H() = default;

// Takes the three sets from the store. When that fails the form is still printed, with the
// combined totals left empty.
bool TPrintPersoonlijk3H::Print(const QString& Licentie, const QString& Discipline) {
    return Run(Licentie, Discipline, [&](TSchutter& s) {
        return s.LoadCombinedShots(Licentie, Discipline, fShots[0], fShots[1], fShots[2]);
    });
}

// Prints shots the caller supplies. They are assigned to the form's own sets, on which the totals
// and the charts work, and the lambda reports success at all times, so the totals are always
// calculated.
bool TPrintPersoonlijk3H::PrintShots(const QString& Licentie, const QString& Discipline, const TShots& Shots1,
                                     const TShots& Shots2, const TShots& Shots3) {
    return Run(Licentie, Discipline, [&](TSchutter&) {
        const TShots* given[] = {&Shots1, &Shots2, &Shots3};
        for (size_t c = 0; c < 3; ++c)
            for (size_t k = 0; k < fShots[c].size(); ++k) fShots[c][k].Assign((*given[c])[k]);
        return true;
    });
}

// The common course of both entries; they differ only in the function that fills the three sets.
// It is called after the shooter is loaded and the sets are emptied, so it may rely on both.
bool TPrintPersoonlijk3H::Run(const QString& Licentie, const QString& Discipline,
                              const std::function<bool(TSchutter&)>& shots) {
    TSchutter* s = Schutter;
    if (!s || !TWedstrijd::Current()) return false;
    const TJob job{fNormal ? QStringLiteral("Persoonlijke Score (normaal)")
                           : QStringLiteral("Persoonlijke Score (schotbeeld)"),
                   QStringLiteral(" Printer reeds bezig [Persoonlijk formulier] "), QStringLiteral(" Fout !"),
                   QStringLiteral(" Fout tijdens printen persoonlijk formulier!")};
    return RunJob(
        job,
        [&] {
            if (!LoadShooter(*s, Licentie, Discipline)) return false;
            // A form object can print more than once. New totals and blank shots keep the result
            // of an earlier run from showing up when the new one has no shots.
            fPers = std::make_unique<TCombinedDisciplinesTotals>();
            fKorps = std::make_unique<TCombinedDisciplinesTotals>();
            for (TShots& set : fShots)
                for (TShotItem& shot : set) shot = TShotItem();
            // a missing component card leaves the totals empty, never their initial values
            if (shots(*s)) Calculate(*s);
            // Loaded before drawing because DrawTotals goes through PersoonlijkTotals, which reads
            // from this same facade. A missing row is no reason to stop: it is left cleared and
            // the form goes on.
            LoadRow(s->TotPers(), Licentie, Discipline);
            LoadRow(s->TotVB(), Licentie, Discipline);
            s->JRes().Clear();
            store::TTableOpener open(*s->JRes().Table());
            // As in LoadRow, the row was cleared above, so it stays empty when the search finds
            // nothing.
            if (s->JRes().Find(Licentie, Discipline)) s->JRes().LoadFromTable();
            return true;
        },
        [&](TCanvas& canvas) {
            // Has to come first: every part after it asks Geometry() for its place.
            SetupPage();
            DrawHeader(canvas, Options().TopTextPersoonlijk());
            PrintShooterBlock(canvas, *s);
            // The choice rests on fNormal alone; unlike the ordinary form there is no switch to
            // the grid when positions are missing.
            if (fNormal) DrawGrid(canvas, *s);
            else DrawPictures(canvas, *s);
            DrawTotals(canvas, *s);
            DrawDesignImage(canvas);
            DrawFooter(canvas);
        });
}

void TPrintPersoonlijk3H::Calculate(TSchutter& s) {
    // Personal and team competition use the same shots but may count a different number per
    // position, so each has its own totals. The number handed over is that of all positions
    // together: 40 per position in three positions makes 120.
    const TNaw& n = s.Naw();
    const int c = TCombinedDisciplinesTotals::ComponentCount;
    // a competition whose card size splits into no series is left empty
    if (TCombinedDisciplinesTotals::IsComponentSize(n.SchotPers()))
        fPers->Calculate(c * n.SchotPers(), fShots[0], fShots[1], fShots[2]);
    if (TCombinedDisciplinesTotals::IsComponentSize(n.SchotKorps()))
        fKorps->Calculate(c * n.SchotKorps(), fShots[0], fShots[1], fShots[2]);
}

void TPrintPersoonlijk3H::DrawPictures(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const TScoreFormulierOptions& o = Options();
    const int top = g.ScoreTop();
    const int bottom = g.TotalsTop();
    // The height of a picture is a third of the width. With W 1000 that is 333, while the third
    // column comes out 334 wide, so the drawing square is taken from the smaller of the two.
    const int c = T(g.W / 3.0);

    TShotPlacing placing;
    const TKlassenList* d = DisciplineOf(s.Naw().Discipline());
    // Without a known discipline type 0 is chosen, and the target is coloured only if there is
    // one.
    placing.SelectTargetType(d ? d->Schijftype() : 0);
    if (TTarget* target = placing.CurrentTarget())
        target->SetInsideColor(o.HighGraphics() ? clBlack : TColor(o.LowColor()));
    // One fixed zoom for the three positions, so the pictures have the same scale. The zoom option
    // works only on the diagrams below.
    placing.SetZoom(0);

    for (int k = 1; k <= 3; ++k) {
        // Both edges are worked out from the full width and not by adding up a rounded column.
        // With W 1000 the edges are 0, 333, 666 and 1000, so neighbours share an edge and the last
        // one ends at the margin.
        const int x1 = g.LeftMargin + T((k - 1) * g.W / 3.0);
        const int x2 = g.LeftMargin + T(k * g.W / 3.0);
        TShotArray array{};
        // Pointers into the form's own set for this position; the picture and the diagram share
        // them and nothing is copied.
        for (size_t i = 0; i < array.size(); ++i) array[i] = &fShots[size_t(k - 1)][i];
        QImage bitmap = OffscreenImage(QSize(x2 - x1 + 2, c), canvas.Dpi());
        bitmap.fill(Qt::white);
        {
            // Closed at the end of the block, so that painting on the bitmap has ended before it
            // goes to the page.
            QPainter p(&bitmap);
            p.setRenderHint(QPainter::Antialiasing);
            placing.SetCanvas(&p);
            // the drawing square inside the bitmap
            const int side = std::min(x2 - x1, c) - 2;
            // Equal sides keep the rings round, also where the column is a pixel wider than it is
            // high.
            placing.SetRect(0, 0, side, side);
            // The placing object serves all three positions, so the mean must start afresh for
            // each.
            placing.ClearMean();
            placing.DrawTarget();
            for (const TShotItem* shot : array) {
                placing.AddMeanShot(shot->XOffset(), shot->YOffset());
                placing.PlaceShot(shot->XOffset(), shot->YOffset(), false);
            }
            placing.DrawMeanPoint();
        }
        canvas.StretchDraw(QRect(x1, top, x2 - x1, c), bitmap);
        // The diagram starts a tenth of the picture height below the picture and runs to the
        // totals: a height of 333 gives 366.
        const int dy = top + T(1.1 * c);
        canvas.DrawInBox(QRect(x1, dy, x2 - x1, bottom - dy), [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            TShotDiagram diagram;
            diagram.SetCanvas(&p);
            diagram.SetShots(array);
            // inside its column with room to spare: the frame's right side,
            // the last shot's label and the mean line are not cut off by the
            // column's edge, nor run on into the neighbouring chart
            const int inset = T((x2 - x1) / 20.0);
            // For a column of 333 the inset is 16 on either side, which leaves the diagram from 16
            // to 316.
            diagram.SetRect(inset, 0, x2 - x1 - 1 - inset, bottom - dy - 1);
            // Never below 1, so a shooter without a personal shot count still gives a valid range.
            diagram.SetRange(1, std::max(1, s.Naw().SchotPers()));
            diagram.SetZoom(o.UseZoom());
            diagram.Draw();
        });
    }
}

void TPrintPersoonlijk3H::DrawGrid(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    // The grid shows the longer of the two competitions and on a tie the personal one. Counts are
    // compared in tens, so 120 against 60 is 12 against 6 and the personal totals are used.
    const TCombinedDisciplinesTotals& t = fPers->ShotCount() / 10 >= fKorps->ShotCount() / 10 ? *fPers : *fKorps;
    const int n = t.ShotCount();
    if (n <= 0) return;
    // A card of 24 per position has series of 6, otherwise 10. With n 72 this gives 12 series, 4
    // per position; with n 60 it gives 6 series, 2 per position.
    const int p = n / 3 == 24 ? 6 : 10;
    const int series = n / p;
    // At least 1, because the loop below divides by it.
    const int perComponent = std::max(1, n / (3 * p));
    const bool tenths = s.GetOpTiende();
    const QString separator(rtl::Formats().DecimalSeparator);
    const TKlassenList* d = DisciplineOf(s.Naw().Discipline());
    // The codes of the three positions. They lead to the names, and are printed themselves when
    // the match does not know the discipline.
    const QString names[] = {d ? d->DisciplineNr1() : QString(), d ? d->DisciplineNr2() : QString(),
                             d ? d->DisciplineNr3() : QString()};

    const int top = g.ScoreTop();
    const int x1 = g.LeftMargin;
    UseFormFont(canvas, true);
    canvas.SetFontSize(12);
    // The absolute value is taken because the pixel size can come back negative. h is half of it,
    // so a row step of 2 * h is one font height: 32 gives 16.
    const int hFull = std::abs(canvas.Font().pixelSize());
    const int h = 4 * hFull / 8;
    // Measured in the bold size 12 set above. This first column holds the shot range; the
    // remaining width is split into 14, with shots at r(1) to r(10), the sum at r(11) and tenths
    // at r(13).
    const int c0 = canvas.TextWidth(QStringLiteral("888.8  "));
    const int cw = (g.W - c0) / 14;
    auto r = [&](int k) { return x1 + c0 + k * cw; };

    for (int j = 1; j <= p; ++j) TextRight(canvas, r(j), top + h, QString::number(j));
    TextRight(canvas, r(12), top + h, QStringLiteral("totaal"));

    auto useSize10 = [&](bool bold) {
        UseFormFont(canvas, bold);
        canvas.SetFontSize(10);
    };
    auto doubleRule = [&](int from, int to, int y) {
        canvas.SetPenColor(clBlack);
        canvas.SetPenWidth(1);
        // Two lines above the given height, at 2 and 4 pixels when h is 16.
        for (int dy : {h / 8, 2 * (h / 8)}) {
            canvas.MoveTo(from, y - dy);
            canvas.LineTo(to, y - dy);
        }
    };
    int y = top + 2 * h;
    for (int i = 1; i <= series; ++i) {
        y += 2 * h;
        // True for the first series of each position. With 4 series per position that is before
        // series 1, 5 and 9, where the name is printed and three extra half rows are taken.
        if ((i - 1) % perComponent == 0) {
            const int component = (i - 1) / perComponent;
            // When the count does not divide evenly, the index can pass the third position. It is
            // tested before names is read, and the text below falls back on the last name.
            const TKlassenList* cd = component < 3 ? DisciplineOf(names[component]) : nullptr;
            useSize10(false);
            canvas.TextOut(x1 + canvas.TextWidth(QStringLiteral("88")), y + h,
                           cd ? cd->Naam() : names[std::min(component, 2)]);
            y += 3 * h;
        }
        useSize10(true);
        TextRight(canvas, x1 + c0, y, QString::number((i - 1) * p + 1) + QStringLiteral("..") + QString::number(i * p));
        useSize10(false);
        for (int j = 1; j <= p; ++j) {
            const TShotItem* shot = t.Shot((i - 1) * p + j);
            // A shot that is absent or has no value leaves an empty cell.
            if (!shot || shot->Shot() < 0) continue;
            const int v = shot->Shot();
            if (tenths) {
                // The separator ends at the column edge and the tenth begins there, so the
                // separators line up: 104 gives 10 on the left and 4 on the right.
                TextRight(canvas, r(j), y, QString::number(v / 10) + separator);
                canvas.TextOut(r(j), y, QString::number(v % 10));
            } else {
                TextRight(canvas, r(j), y, QString::number(v / 10));
            }
        }
        useSize10(true);
        // Series sums come from the totals object, so the grid agrees with the totals lines, which
        // read the same object when the personal competition is shown.
        TextRight(canvas, r(11), y, QString::number(t.Serie(i)));
        if (tenths) TextRight(canvas, r(13), y, QStringLiteral("[") + Real(t.SerieTenths(i)) + QStringLiteral("]"));
    }
    for (int c = 1; c <= 3; ++c) {
        // Works out where the series loop ended for this position and adds one row step. With h 16
        // and 4 series, the last series of position 1 is at top + 208 and its total at top + 240,
        // above the name of the next position. A change of the steps in the loop must be made here
        // too.
        const int yc = top + 4 * h + c * (2 * h * perComponent + 3 * h);
        useSize10(true);
        TextRight(canvas, r(11), yc, QString::number(t.ComponentTotal(c)));
        doubleRule(r(10), r(12), yc);
        if (tenths) {
            TextRight(canvas, r(13), yc, QStringLiteral("[") + Real(t.ComponentTotalTenths(c)) + QStringLiteral("]"));
            doubleRule(r(12), r(13), yc);
        }
    }
    // With three equal positions the last series is at 11 h plus its row steps and the last
    // position total at 13 h, so the grand total comes one row step below that.
    const int yt = top + 2 * h * series + 15 * h;
    useSize10(true);
    TextRight(canvas, r(11), yt, QString::number(t.Totaal()));
    if (tenths) TextRight(canvas, r(13), yt, QStringLiteral("[") + Real(t.TotaalTenths()) + QStringLiteral("]"));
}

void TPrintPersoonlijk3H::DrawTotals(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const TWedstrijd& match = *TWedstrijd::Current();
    const TNaw& n = s.Naw();
    // the lines the personal form shares (prize, fixed lanes, medal, years) ...
    TPersoonlijkTotals totals = PersoonlijkTotals(s);
    // ... and those of the combined totals
    totals.Lines[0] = {true, n.Persoonlijk() ? QStringLiteral("Totaal persoonlijk") : QString(),
                       n.Persoonlijk() ? CombinedTotalText(*fPers, s.PersOpTiende(), !fNormal) : QString()};
    // Only the value is replaced; label and visibility stay as PersoonlijkTotals set them. The
    // personal line above lists the three positions on the form with pictures, where no grid shows
    // their totals.
    totals.Lines[1].Value = CombinedTotalText(*fKorps, s.KorpsOpTiende(), false);
    if (totals.Lines[2].Shown) {
        const bool kvxTenths = s.KvXOpTiende();
        // Stays empty without shots and is assigned even then, so the value from the stored
        // championship totals cannot remain on the form.
        QString value;
        if (fPers->ShotCount() > 0) {
            value = kvxTenths ? Real(fPers->ChampionshipTotalTenths(1)) : QString::number(fPers->ChampionshipTotal(1));
            bool secondSum = false;
            for (int b = 1; b <= TPSC::ShotCount; ++b) secondSum = secondSum || match.KvX().Optelling2(b);
            // The same rule as on the ordinary form: one marked shot number is enough for a second
            // sum. Both sums follow the same choice between tenths and whole rings.
            if (secondSum)
                value += QStringLiteral("  -  ") +
                         (kvxTenths ? Real(fPers->ChampionshipTotalTenths(2)) : QString::number(fPers->ChampionshipTotal(2)));
        }
        totals.Lines[2].Value = value;
    }
    const int l = UseFormFont(canvas, false);
    const int d = l + T(l / 7.0);
    const int y1 = g.TotalsTop();
    std::vector<TFormLine> lines;
    for (int k = 0; k < 6; ++k)
        lines.push_back({k + 1, totals.Lines[k].Label, totals.Lines[k].Value, totals.Lines[k].Shown});
    lines.push_back({7, QStringLiteral("Scores afgelopen jaren"), QString(), totals.YearResults});
    // Gives the x at which the values start; the year entries are lined up with it and wrapped to
    // the width left up to the right margin.
    const int valueX = DrawLabelColumn(canvas, g.LeftMargin, y1, d, lines);
    if (totals.YearResults) {
        UseFormFont(canvas, false);
        const QStringList wrapped = WrapEntries(totals.YearEntries, g.PageWidth - valueX - g.RightMargin,
                                                [&](const QString& text) { return canvas.TextWidth(text); });
        for (int k = 0; k < wrapped.size(); ++k) canvas.TextOut(valueX, y1 + (6 + k) * d, wrapped[k]);
    }
    if (Options().ShowHandTekening()) {
        UseFormFont(canvas, false);
        // A fixed place, five steps below the first year entry, with two steps of room down to the
        // rule.
        const int y = y1 + 11 * d;
        canvas.TextOut(g.LeftMargin, y, QStringLiteral("Handtekening griffier :"));
        canvas.TextOut(g.LeftMargin + g.W / 2, y, QStringLiteral("Handtekening schutter :"));
        canvas.SetPenColor(clBlack);
        canvas.SetPenWidth(1);
        canvas.MoveTo(g.LeftMargin, y + 2 * d);
        canvas.LineTo(g.PageWidth - g.LeftMargin, y + 2 * d);
    }
}

// ================================================================ the team form

bool TPrintKorps3H::Print(const QString& Licentie, const QString& Discipline) {
    // Needs no shot sets: the table is drawn from the team row alone, so a shooter without a team
    // or row ends the job in the loading step.
    TSchutter* s = Schutter;
    if (!s || !TWedstrijd::Current()) return false;
    const TJob job{QStringLiteral("Team Score"), QStringLiteral(" Printer reeds bezig [Korps formulier]"),
                   QStringLiteral(" Fout !! "), QStringLiteral(" Printen korps formulier is mislukt")};
    return RunJob(
        job, [&] { return LoadTeamRow(*s, Licentie, Discipline); },
        [&](TCanvas& canvas) {
            SetupPage();
            DrawHeader(canvas, Options().TopTextKorps());
            DrawTeamBlock(canvas, *s, Geometry().TopMargin + Geometry().HeaderHeight);
            DrawTable(canvas, *s);
            DrawDesignImage(canvas);
            DrawFooter(canvas);
        });
}

void TPrintKorps3H::DrawTable(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const TTotKorps& t = s.TotKorps();
    const int x1 = g.LeftMargin;
    const int x2 = g.LeftMargin + g.W;
    const int wd = x2 - x1;
    // Shares of the width: with wd 1000 the licence ends at 340, the series end before 900 and the
    // total ends at 980.
    const int xl = x1 + T(22.0 * wd / 100) + T(12.0 * wd / 100);
    const int xe = x2 - T(10.0 * wd / 100);
    const int xt = xe + T(8.0 * wd / 100);
    // the series of a card of at most TPSC::ShotCount shots per position
    const int k = std::max(1, 3 * std::clamp(s.Naw().SchotKorps(), 0, int(TPSC::ShotCount)) / 10);
    // Dividing by k + 1 leaves one empty column before the total. For 40 shots per position k is 3
    // * 40 / 10 = 12, and with 560 pixels between the edges a column is 43 wide.
    const int cw = (xe - xl) / (k + 1);
    // From 14 series on the figures get a smaller font to fit the narrower columns; 60 shots per
    // position give 18.
    const int seriesSize = k < 14 ? 10 : 8;
    auto column = [&](int serie) { return xl + serie * cw; };

    UseFormFont(canvas, true);
    canvas.SetFontSize(12);
    const int d = T(1.2 * std::abs(canvas.Font().pixelSize()));
    const int y = g.ScoreTop() + d;
    canvas.TextOut(x1, y, QStringLiteral("naam"));
    TextRight(canvas, xl, y, QStringLiteral("licentie"));
    for (int serie = 1; serie <= k; ++serie) TextRight(canvas, column(serie), y, QString::number(serie));
    TextRight(canvas, xt, y, QStringLiteral("totaal"));

    // Prints one row of subtotals, right-aligned over the series columns; places holding -1 stay
    // blank. It leaves its own font size on the canvas, so the callers set size 12 again after it.
    auto seriesLine = [&](const std::array<double, 6>& fields, int yl) {
        UseFormFont(canvas, false);
        canvas.SetFontSize(seriesSize);
        const std::vector<double> last = LastSubTotals(fields, k);
        for (int serie = 1; serie <= k; ++serie)
            if (last[size_t(serie - 1)] >= 0) TextRight(canvas, column(serie), yl, Real(last[size_t(serie - 1)]));
    };
    for (int m = 1; m <= TTotKorps::MemberCount; ++m) {
        // Member 1 is two rows below the headings, which leaves one row blank. The support row is
        // fixed at six, so four members fit above it.
        const int ym = y + (m + 1) * d;
        UseFormFont(canvas, false);
        canvas.SetFontSize(12);
        canvas.TextOut(x1, ym, t.Naam(m));
        TextRight(canvas, xl, ym, t.LicNr(m));
        std::array<double, 6> fields{};
        // Fields are numbered from 1 in the team row and from 0 in the array; negative ones are
        // passed on and skipped in LastSubTotals.
        for (int f = 1; f <= 6; ++f) fields[size_t(f - 1)] = t.TotSerie(m, f);
        seriesLine(fields, ym);
        UseFormFont(canvas, false);
        canvas.SetFontSize(12);
        if (t.TotaalS(m) >= 0) TextRight(canvas, xt, ym, Real(t.TotaalS(m)));
    }
    UseFormFont(canvas, false);
    canvas.SetFontSize(12);
    canvas.TextOut(x1, y + 6 * d, QStringLiteral("steunseries, totaal"));
    std::array<double, 6> fields{};
    // The team totals per field take the same path as those of a member, so they end up under the
    // same series columns.
    for (int f = 1; f <= 6; ++f) fields[size_t(f - 1)] = t.Tot(f);
    seriesLine(fields, y + 6 * d);
    UseFormFont(canvas, true);
    canvas.SetFontSize(12);
    TextRight(canvas, xt, y + 6 * d, Real(t.Totaal()));
    canvas.TextOut(x1, y + 10 * d, QStringLiteral("Totaal korps   : ") + Real(t.Totaal()));
}
