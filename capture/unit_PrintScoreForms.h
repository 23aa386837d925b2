#pragma once
// The score forms of one page each: the personal score form of a shooter in a
// discipline (his data, the hits of every series as target pictures with a
// diagram and a histogram, or a plain grid of values, his totals with the
// prizes he takes part in) and the team score form of the team he shoots in.
// Both print through the shared score-form base on the program's printer.

#include "capture/unit_ScoreCardRules.h"
#include "capture/unit_ScoreFormBase.h"

class TSchutter;

// Which zoom the target pictures of a card get: with `useZoom` two rings
// below the lowest value; otherwise the scoring area (0), or the whole
// target when that would cut off a hit. -1 (or less) is the whole target.
int ScoreFormZoom(bool useZoom, int lowestShot);

// The value texts of the totals lines, as the personal form prints them.
struct TPersoonlijkTotals {
    struct Line {
        bool Shown = false;
        QString Label;
        QString Value;
    };
    Line Lines[6];          // lines 1..6 (index 0..5)
    bool YearResults = false;
    QStringList YearEntries; // line 7 onwards
};
// Worked out from the facade's current shooter, card and in-memory totals.
TPersoonlijkTotals PersoonlijkTotals(TSchutter& schutter);

class TPrintPersoonlijk : public TScoreFormPrinter {
public:
    // Kept for the callers; the pictures follow the score-form options.
    bool HighGraphics() const { return fHighGraphics; }
    void SetHighGraphics(bool value) { fHighGraphics = value; }
    // True: always the plain grid; false: target pictures when the card has positions.
    bool Normal() const { return fNormal; }
    void SetNormal(bool value) { fNormal = value; }

    // Prints the form of that shooter in that discipline; false (silently)
    // when he has no card, false with a message when printing fails.
    bool Print(const QString& Licentie, const QString& Discipline);

private:
    void DrawShooter(TCanvas& canvas, TSchutter& s) const;
    void DrawScoreArea(TCanvas& canvas, TSchutter& s) const;
    void DrawPictures(TCanvas& canvas, TSchutter& s) const;
    void DrawSeriesBox(TCanvas& canvas, TSchutter& s, int first, int perSeries, const QRect& box,
                       bool tenths) const;
    void DrawPlainGrid(TCanvas& canvas, TSchutter& s) const;
    void DrawTotals(TCanvas& canvas, TSchutter& s) const;

    bool fHighGraphics = false;
    bool fNormal = false;
};

class TPrintKorps : public TScoreFormPrinter {
public:
    // Prints the form of the team of that shooter in that discipline; false
    // (silently) when the shooter is in no team or the team has no totals
    // row, false with a message when printing fails.
    bool Print(const QString& Licentie, const QString& Discipline);

private:
    void DrawTable(TCanvas& canvas, TSchutter& s) const;
};

// A score form on the program's printer: the personal form of the shooter,
// or the form of his team.
void PrintScoreForm(const scorecard::TPrintJob& job, const QString& licence, const QString& discipline);
