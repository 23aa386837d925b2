#pragma once
// The rules of the results show's two settings pages, free of widgets: the
// checks of the number fields, the slide titles, where a slide's picture
// stands in the preview, the text colour on a slide colour, and the two
// pictures the pages show (the font example and the slide preview).

#include "core/model/unit_Uitslagen.h"
#include "platform/rtl/Graphics.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The match file name as typed: one leading and one trailing double quote
// (as a pasted path carries them) are removed.
QString StripMatchFileQuotes(const QString& text);

// A delay field left empty reads "0".
QString CheckedDelayText(const QString& text);
// The shooters-per-screen field: "0" when left empty, then "20" when it is
// no number in 10..30.
QString CheckedMaxShootersText(const QString& text);
// The number of a delay field: false for a text that is no whole number of
// milliseconds (pasted letters, or too long for a number), leaving value alone.
bool ReadDelay(const QString& text, int& value);
// The message for a delay that is no number.
QString InvalidDelayMessage(const QString& text);

// "Achtergrond Uitslagen :" for slide 0 (the background of the results
// screens), "Reclame <n> :" for the others.
QString SlideTitle(int slide);

// The text colour on a slide colour: black when any of red, green and blue
// is above 160, else white.
TColor ContrastTextColor(TColor background);

// The slide's modes and picture positions, by value.
enum TSlideMode { smColor = 0, smPicture = 1, smTransparent = 2 };
enum TSlidePosition { spCentre = 0, spTopLeft = 1, spBottomLeft = 2, spTopRight = 3, spBottomRight = 4, spFull = 5 };

// Where the picture stands in a preview area: the whole area for "full",
// else a box of 160 x 100 at the position's corner or in the middle.
QRect SlidePictureBox(const QSize& area, int position);

// The picture of a slide: its file, else the file of that name in the
// program's folder; a null image when neither can be read (or it is a
// metafile, which is not drawn).
QImage LoadSlidePicture(const QString& fileName, const QString& programFolder);

// A transparent picture of a slide: every pixel of the colour of its
// bottom-left pixel becomes transparent (the image becomes ARGB32).
void LeaveOutBottomLeftColour(QImage& image);

// The preview of a slide: the area in the slide's colour, and for the
// picture modes its picture stretched into its box (drawn transparent in
// the transparent mode, the colour of its bottom-left pixel left out), or
// a white box reading "Plaatje ?" when the picture cannot be read.
QImage RenderSlidePreview(const QSize& area, const TPirPicture& slide, const QString& programFolder);

// The font example of the results show: three lines of a score list on the
// background colour, the first in the winners' font, the other two in the
// standard font, each first drawn in its shadow font once for every shadow
// direction that is set, one pixel that way. Every font gets a height of a
// quarter of the picture's height.
QImage RenderFontExample(const QSize& size, const TUitslagenLayout& layout, TColor background);
