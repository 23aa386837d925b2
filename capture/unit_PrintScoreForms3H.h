#pragma once
// The score forms of a combined (three-position) discipline, whose score is
// the three cards of its component disciplines: the personal form (a target
// picture and a diagram per component, or a grid of every series grouped by
// component, with the component totals) and the team form (a column per
// series of the team's members). Both are drawn on the program printer's
// canvas through the shared score-form base: the printer of the score-form
// options, a failure told in one message, an open job aborted and the
// printer's choice put back on every path.

#include "capture/unit_ScoreFormBase.h"
#include "core/scoring/unit_CombinedDisciplinesTotals.h"

#include <array>
#include <memory>
#include <vector>

// The bands of the three-position forms: 5 mm margins at the top and the
// sides and 12 mm at the bottom of an A4 sheet.
TScoreFormGeometry ThreePositionGeometry(int pageWidth, int pageHeight);

// The last `k` sub-totals of six series fields (each may pack several as
// groups of four digits), in field order; negative (empty) values are left
// out first. Fewer than k sub-totals leave the first entries empty (-1).
std::vector<double> LastSubTotals(const std::array<double, 6>& fields, int k);

// The personal total line: the total alone, or with `components` the three
// component totals joined by " + ", then " = " and the total. Empty when
// the totals were never worked out (a component card is missing).
QString CombinedTotalText(const TCombinedDisciplinesTotals& totals, bool tenths, bool components);

// What the two forms share: the geometry and the shooter block.
class TPrintResultCustom : public TScoreFormPrinter {
protected:
    void SetupPage();
    // Licence, name, address ... on the left, discipline and classes on the right.
    void PrintShooterBlock(TCanvas& canvas, TSchutter& s) const;
};

class TPrintPersoonlijk3H : public TPrintResultCustom {
public:
    using TShots = TCombinedDisciplinesTotals::TComponentShots;
    TPrintPersoonlijk3H();
    ~TPrintPersoonlijk3H() override;

    // True (the default): the grid; false: a picture and a diagram per component.
    bool Normal() const { return fNormal; }
    void SetNormal(bool value) { fNormal = value; }
    bool HighGraphics() const { return fHighGraphics; }
    void SetHighGraphics(bool value) { fHighGraphics = value; }

    // The form of the shooter's stored component cards. False (silently)
    // without such a shooter; with a component card missing the totals stay empty.
    bool Print(const QString& Licentie, const QString& Discipline);
    // The form of these shots (the card window's, not yet stored).
    bool PrintShots(const QString& Licentie, const QString& Discipline, const TShots& Shots1, const TShots& Shots2,
                    const TShots& Shots3);

    const TCombinedDisciplinesTotals& PersTotals() const { return *fPers; }
    const TCombinedDisciplinesTotals& KorpsTotals() const { return *fKorps; }

private:
    bool Run(const QString& Licentie, const QString& Discipline, const std::function<bool(TSchutter&)>& shots);
    void Calculate(TSchutter& s);
    void DrawPictures(TCanvas& canvas, TSchutter& s) const;
    void DrawGrid(TCanvas& canvas, TSchutter& s) const;
    void DrawTotals(TCanvas& canvas, TSchutter& s) const;

    bool fNormal = true;
    bool fHighGraphics = false;
    std::array<TShots, 3> fShots{};
    std::unique_ptr<TCombinedDisciplinesTotals> fPers;
    std::unique_ptr<TCombinedDisciplinesTotals> fKorps;
};

class TPrintKorps3H : public TPrintResultCustom {
public:
    // The form of the shooter's team; false (silently) when he is in no team
    // or the team has no totals row.
    bool Print(const QString& Licentie, const QString& Discipline);

private:
    void DrawTable(TCanvas& canvas, TSchutter& s) const;
};
