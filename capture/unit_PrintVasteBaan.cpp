/*
 * Draws a shooter's extra cards in one discipline as a printed form. Print gathers the cards and
 * totals, chooses between DrawPictures and DrawGrid, and runs inside the base class's job. Those
 * two break pages themselves with EndPage followed by DrawPage, while Print draws the first page's
 * head and the last page's foot. The shooter's NVB record is shared working space: UseCard
 * overwrites it with one card, and questions such as NvbHasPositions then answer for that card.
 */
#include "capture/unit_PrintVasteBaan.h"

#include "capture/unit_PrintScoreForms.h"
#include "capture/unit_QXShootingShotPlacing.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Shots.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unit_Totals.h"
#include "platform/print/Canvas.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int T(double x) { return int(std::trunc(x)); }

QString Real(double value) { return rtl::FloatToStr(value); }

QString Omschrijving() { return TWedstrijd::Current()->VB().OmschrijvingEnkelvoud(); }

const TKlassenList* DisciplineOf(const QString& code) {
    return TWedstrijd::Current()->Klassen().DisciplineByCode(code);
}

// The card's shots into the facade's card record, whose questions the form asks.
void UseCard(TSchutter& s, const vbcard::TVBCard& card) {
    // All ShotCount places are copied, used or not, so nothing of the card put there before stays
    // behind.
    for (int k = 1; k <= TNVB::ShotCount; ++k) s.Nvb().Shot(k).Assign(card.Shots[size_t(k - 1)]);
}

// Bounds the loops and indexes into Shots: a card stating 0 shots counts as one, and a count above
// ShotCount is cut to it.
int CardShots(const vbcard::TVBCard& card) { return std::clamp(card.Schoten, 1, int(TNVB::ShotCount)); }

} // namespace

// On a page of 1000 by 1400 the side margins are 20, W is 960 and U, one percent of the height
// between the margins, is 13.72. ScoreHeight depends on the width too, since each of its two rows
// holds a square picture of W / 3 and a value box: T((320 + 57.07) * 2) = 754.
TScoreFormGeometry VasteBaanGeometry(int pageWidth, int pageHeight) {
    TScoreFormGeometry g = TScoreFormGeometry::Of(pageWidth, pageHeight);
    g.LeftMargin = g.RightMargin = T(pageWidth / 100.0 * 2);
    g.TopMargin = g.BottomMargin = T(pageHeight / 100.0);
    g.W = pageWidth - g.LeftMargin - g.RightMargin;
    g.U = double(pageHeight - g.TopMargin - g.BottomMargin) / 100.0;
    g.HeaderHeight = T(5.05 * g.U);
    g.ShooterHeight = T(10 * g.U);
    g.ScoreHeight = T((T(g.W / 3.0) + 4.16 * g.U) * 2);
    g.TotalsHeight = T(16 * g.U);
    g.PictureHeight = T(10 * g.U);
    return g;
}

bool TPrintVasteBaan::Print(const QString& Licentie, const QString& Discipline) {
    TSchutter* s = Schutter;
    if (!s || !TWedstrijd::Current()) return false;
    const TJob job{QStringLiteral("Extra ") + Omschrijving() + QStringLiteral(" score"),
                   QStringLiteral(" Printer reeds bezig [vaste banen formulier]"), QStringLiteral(" Fout !! "),
                   QStringLiteral(" Printen vaste banen is mislukt")};
    fCards.clear();
    return RunJob(
        job,
        [&] {
            if (!LoadShooter(*s, Licentie, Discipline)) return false;
            // the reading puts NVB2 back as it found it, also after an error
            fCards = vbcard::ReadCards(s->Nvb(), Licentie, Discipline, true);
            if (fCards.empty()) return false;
            TTotVB& t = s->TotVB();
            // Cleared before the search, so a shooter without a totals row prints with empty
            // totals and not with leftovers.
            t.Clear();
            store::TTableOpener open(*t.Table());
            if (t.Find(Licentie, Discipline)) t.LoadFromTable();
            return true;
        },
        [&](TCanvas& canvas) {
            SetGeometry(VasteBaanGeometry(Geometry().PageWidth, Geometry().PageHeight));
            DrawPage(canvas, *s, true);
            // One card without positions puts the whole form in the grid; the two layouts are not
            // mixed.
            bool pictures = !fNormal;
            for (const vbcard::TVBCard& card : fCards) {
                UseCard(*s, card);
                pictures = pictures && s->NvbHasPositions(1, CardShots(card));
            }
            if (pictures) DrawPictures(canvas, *s);
            else DrawGrid(canvas);
            EndPage(canvas, *s);
        });
}

// An unknown discipline, an empty class or a class code the discipline lacks gives false, and the
// form then shows whole points.
bool TPrintVasteBaan::Tenths(TSchutter& s) const {
    const TKlassenList* d = DisciplineOf(s.Naw().Discipline());
    const TKlassenItem* k = d && !TBaseSchutter::IsEmptyKlasse(s.Naw().KlVB()) ? d->KlasseByCode(s.Naw().KlVB()) : nullptr;
    return k && k->OpTiendeVB();
}

void TPrintVasteBaan::DrawPage(TCanvas& canvas, TSchutter& s, bool first) const {
    if (!first) Printer().NewPage();
    DrawHeader(canvas, Options().TopTextVasteBaan());
    DrawShooter(canvas, s);
}

// Has to run before NewPage, because after that the canvas stands on the next sheet.
void TPrintVasteBaan::EndPage(TCanvas& canvas, TSchutter& s) const {
    DrawTotals(canvas, s);
    DrawDesignImage(canvas);
    DrawFooter(canvas);
}

void TPrintVasteBaan::DrawShooter(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const TNaw& n = s.Naw();
    const TKlassenList* d = DisciplineOf(n.Discipline());
    const TKlassenItem* k = d && !TBaseSchutter::IsEmptyKlasse(n.KlVB()) ? d->KlasseByCode(n.KlVB()) : nullptr;
    const int l = UseFormFont(canvas, false);
    const int y1 = g.TopMargin + g.HeaderHeight + canvas.TextHeight(QStringLiteral("8")) / 2;
    DrawLabelColumn(canvas, g.LeftMargin, y1, l,
                    {{1, QStringLiteral("Licentie"), n.Licentie().trimmed()},
                     {2, QStringLiteral("Naam"), s.NameToUse(2)},
                     {3, QStringLiteral("Vereniging"), n.VerNaam()},
                     {4, QStringLiteral("Discipline"), d ? d->Naam() : n.Discipline()},
                     {5, QStringLiteral("Klasse ") + Omschrijving(), k ? k->Naam() : QString()}});
    UseFormFont(canvas, false);
    TextRight(canvas, g.PageWidth - g.RightMargin, y1, DateTimeText());
}

void TPrintVasteBaan::DrawPictures(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const TScoreFormulierOptions& o = Options();
    const double c3 = g.W / 3.0;
    const int q = T(c3);
    const int boxHeight = T((g.ScoreHeight - 2.0 * g.W / 3) / 2);
    const int y0 = g.ScoreTop();
    const bool tenths = Tenths(s);

    TShotPlacing placing;
    placing.SelectTargetType(DisciplineOf(s.Naw().Discipline())->Schijftype());
    if (TTarget* target = placing.CurrentTarget())
        target->SetInsideColor(o.HighGraphics() ? clBlack : TColor(o.LowColor()));
    // one zoom for every card: that of the first
    UseCard(s, fCards.front());
    // GetNvbLowestShot reads the record, which Print left holding the last card; that is why the
    // first one is put back before this.
    placing.SetZoom(ScoreFormZoom(o.UseZoom(), s.GetNvbLowestShot(1, CardShots(fCards.front()))));

    for (size_t i = 0; i < fCards.size(); ++i) {
        const vbcard::TVBCard& card = fCards[i];
        const int k = int(i) + 1;
        // Tested in front of cards 7, 13 and so on, so exactly six cards do not leave an empty
        // page behind.
        if (k > 1 && (k - 1) % 6 == 0) {
            EndPage(canvas, s);
            DrawPage(canvas, s, false);
        }
        // Card 5 gives column 2 and row 2; card 7, on the new page, gives column 1 and row 1
        // again.
        const int col = (k - 1) % 3 + 1;
        const int row = ((k - 1) % 6) / 3 + 1;
        // Both edges come from the unrounded c3, so one column's right edge is the next one's left
        // edge and rounding does not add up.
        const int x1 = g.LeftMargin + T(c3 * (col - 1));
        const int x2 = g.LeftMargin + T(c3 * col);
        const int yr = y0 + T((c3 + boxHeight) * (row - 1));
        const int shots = CardShots(card);
        UseCard(s, card);
        if (s.NvbHasPositions(1, shots)) {
            // white first: the target covers two pixels less than the bitmap
            QImage bitmap = OffscreenImage(QSize(q, q), canvas.Dpi());
            bitmap.fill(Qt::white);
            {
                QPainter p(&bitmap);
                p.setRenderHint(QPainter::Antialiasing);
                // The target is drawn in the bitmap's own coordinates; StretchDraw gives it its
                // place on the page. The inner block ends the painter before the bitmap is read.
                placing.SetCanvas(&p);
                placing.SetRect(0, 0, x2 - 2 - x1, q - 2);
                placing.ClearMean();
                placing.DrawTarget();
                for (int n = 1; n <= shots; ++n) {
                    const TShotItem& shot = card.Shots[size_t(n - 1)];
                    placing.AddMeanShot(shot.XOffset(), shot.YOffset());
                    placing.PlaceShot(shot.XOffset(), shot.YOffset(), false);
                }
                // Follows the loop because the mean needs the card's shots complete and its mark
                // must lie on top of them.
                placing.DrawMeanPoint();
            }
            canvas.StretchDraw(QRect(x1, yr, x2 - 2 - x1, q - 2), bitmap);
        }
        std::vector<int> values;
        for (int n = 1; n <= shots; ++n) values.push_back(card.Shots[size_t(n - 1)].Shot());
        // More than ten shots get lower text: in a box of 57 pixels 16 instead of 19.
        const int valueHeight = shots > 10 ? T(7.0 * boxHeight / 24) : T(8.0 * boxHeight / 24);
        DrawShotBox(canvas, QRect(x1, yr + q, x2 - x1, boxHeight), values, 1, valueHeight, tenths);
    }
}

void TPrintVasteBaan::DrawGrid(TCanvas& canvas) const {
    TSchutter& s = *Schutter;
    const TScoreFormGeometry& g = Geometry();
    const bool tenths = Tenths(s);
    const QString separator(rtl::Formats().DecimalSeparator);
    // The columns follow the competition's shot count, not a single card's, so the totals of the
    // cards stand under each other.
    const int v = std::clamp(TWedstrijd::Current()->VB().VBSchoten(), 1, int(TNVB::ShotCount));

    // the header line of the grid; answers the line height and the column width
    auto header = [&](int& l, int& c) {
        UseFormFont(canvas, true);
        canvas.SetFontSize(12);
        l = std::abs(canvas.Font().pixelSize());
        c = canvas.TextWidth(QStringLiteral("88.8  "));
        const int yh = g.ScoreTop() + 3 * l;
        for (int n = 1; n <= v; ++n) TextRight(canvas, g.LeftMargin + n * c, yh, QString::number(n));
        // With tenths the heading moves one column right, between the whole total at v + 2 and the
        // bracketed one at v + 4.
        TextRight(canvas, g.LeftMargin + (tenths ? v + 3 : v + 2) * c, yh, QStringLiteral("totaal"));
    };
    int l = 0;
    int c = 0;
    header(l, c);
    auto r = [&](int k) { return g.LeftMargin + k * c; };
    const int yh = g.ScoreTop() + 3 * l;
    const int perPage = vbcard::GridCardsPerPage(yh + 2 * l, g.TotalsTop(), l);

    int onPage = 0;
    // the most recent card first
    for (auto it = fCards.rbegin(); it != fCards.rend(); ++it) {
        // Tested before drawing, so a page is opened only when a card is waiting for it. DrawPage
        // does not draw the column numbers, hence the call to header.
        if (onPage == perPage) {
            EndPage(canvas, s);
            DrawPage(canvas, s, false);
            header(l, c);
            onPage = 0;
        }
        ++onPage;
        const vbcard::TVBCard& card = *it;
        const int y = yh + 2 * l * onPage;
        UseFormFont(canvas, false);
        canvas.SetFontSize(12);
        int sumWhole = 0;
        int sumTenths = 0;
        for (int n = 1; n <= CardShots(card); ++n) {
            const int value = card.Shots[size_t(n - 1)].Shot();
            // A negative value is an empty shot: its column stays blank and both totals skip it.
            if (value < 0) continue;
            // Each shot is cut to whole points before adding: 98 and 105 give 9 + 10 = 19, while
            // the tenths give 203, shown as 20.3.
            sumWhole += value / 10;
            sumTenths += value;
            if (tenths) {
                // The points and separator end at the column edge and the tenth starts there, so
                // the separators line up for 9.8 and 10.5 alike.
                TextRight(canvas, r(n), y, QString::number(value / 10) + separator);
                canvas.TextOut(r(n), y, QString::number(value % 10));
            } else {
                TextRight(canvas, r(n), y, QString::number(value / 10));
            }
        }
        UseFormFont(canvas, true);
        canvas.SetFontSize(12);
        TextRight(canvas, r(v + 2), y, QString::number(sumWhole));
        if (tenths) TextRight(canvas, r(v + 4), y, QStringLiteral("[") + Real(sumTenths / 10.0) + QStringLiteral("]"));
    }
}

void TPrintVasteBaan::DrawTotals(TCanvas& canvas, TSchutter& s) const {
    const TScoreFormGeometry& g = Geometry();
    const int h = UseFormFont(canvas, true);
    const int d = h + T(h / 7.0);
    const int y1 = g.TotalsTop() + 2 * d;
    const bool shown = Options().ShowVasteBaan() && s.HasNvbCards();
    const QString label = shown ? Omschrijving() : QString();
    if (shown) canvas.TextOut(g.LeftMargin, y1, label);
    // Measured while the label's font is still selected; the switch below would give another
    // width.
    const int colonX = g.LeftMargin + (shown ? canvas.TextWidth(label) : 0) + canvas.TextWidth(QStringLiteral("88"));
    canvas.TextOut(colonX, y1, QStringLiteral(":"));
    if (shown) {
        UseFormFont(canvas, false);
        canvas.TextOut(colonX + canvas.TextWidth(QStringLiteral("8")), y1, s.GetVBSeriesText());
    }
    if (Options().ShowHandTekening()) {
        UseFormFont(canvas, false);
        const int y = g.TotalsTop() + 6 * d;
        canvas.TextOut(g.LeftMargin, y, QStringLiteral("Handtekening griffier :"));
        canvas.TextOut(g.LeftMargin + g.W / 2, y, QStringLiteral("Handtekening schutter :"));
        canvas.SetPenColor(clBlack);
        canvas.SetPenWidth(1);
        canvas.MoveTo(g.LeftMargin, y + 2 * d);
        // VasteBaanGeometry makes both side margins equal, so this ends at the right margin.
        canvas.LineTo(g.PageWidth - g.LeftMargin, y + 2 * d);
    }
}
