#pragma once
// The printed evaluation of a league team match: both teams side by side on
// a landscape page, each shooter with his series, total, shoot-off and match
// points, the team's points, total and average under them, and room for a
// signature per team. The evaluation itself (who wins a pair) is the core's.

#include "core/ranking/unit_League.h"

class TCanvas;
class TPrinter;

// The column widths of one team, in printer pixels, from the page width.
struct TLigaColumns {
    int Left = 0;       // team A's x
    int Middle = 0;     // team B's x
    int Top = 0;        // the first line
    int Number = 0, Name = 0, License = 0, Serie = 0, Total = 0, ShootOff = 0, Points = 0;
};
TLigaColumns LigaColumns(int pageWidth, int pageHeight);

// Draws the page of an evaluated league on the canvas (pageWidth x
// pageHeight printer pixels).
void PrintLigaReport(const TPrintLiga& liga, TCanvas& canvas, int pageWidth, int pageHeight);

// Evaluates the league against the open match and prints it as one
// landscape job; false when nothing was printed (the job's message shown).
bool PrintLiga(TPrintLiga& liga, TPrinter& printer);
