#pragma once
// The score form of a shooter's extra fixed-lane cards in one discipline:
// his data, then one target picture per card with the card's values below
// it (three cards to a row, six to a page), or a plain grid of every card
// with the most recent first; his fixed-lane result line, the signature
// lines, the picture of the score-form options and the footer. Cards that
// do not fit continue on a new page with the header and shooter block
// repeated, in either mode, so no card is drawn over the totals.

#include "capture/unit_ScoreFormBase.h"
#include "capture/unit_VBCardRules.h"

#include <vector>

// The bands of the fixed-lane form: margins of 2 % at the sides, a shooter
// block of five lines and a score area of two rows of pictures.
TScoreFormGeometry VasteBaanGeometry(int pageWidth, int pageHeight);

class TPrintVasteBaan : public TScoreFormPrinter {
public:
    // Kept for the callers; the pictures follow the score-form options.
    bool HighGraphics() const { return fHighGraphics; }
    void SetHighGraphics(bool value) { fHighGraphics = value; }
    // True: always the grid; false: pictures when every card has positions.
    bool Normal() const { return fNormal; }
    void SetNormal(bool value) { fNormal = value; }

    // Prints the form; false (silently) when the shooter has no extra card,
    // false with a message when printing fails. NVB2 is left as it was.
    bool Print(const QString& Licentie, const QString& Discipline);

private:
    void DrawPage(TCanvas& canvas, TSchutter& s, bool first) const;
    void DrawShooter(TCanvas& canvas, TSchutter& s) const;
    void DrawPictures(TCanvas& canvas, TSchutter& s) const;
    void DrawGrid(TCanvas& canvas) const;
    void DrawTotals(TCanvas& canvas, TSchutter& s) const;
    void EndPage(TCanvas& canvas, TSchutter& s) const;
    bool Tenths(TSchutter& s) const;

    bool fHighGraphics = false;
    bool fNormal = false;
    std::vector<vbcard::TVBCard> fCards;
};
