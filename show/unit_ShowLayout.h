#pragma once
// The geometry of a results show page, as plain numbers of the window size,
// the results layout and score.ini: the bands, the rows, where a column's
// text stands, how far a text is shrunk to fit, where a picture goes, and how
// long a page stays. Nothing here draws, so every number is tested without
// a screen.

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class TPirPictureList;

// The [Screen] values of score.ini.
struct TShowScreenSettings {
    bool ShowSeriesFull = true;
    bool ShowSeriesAlways = true;
    int ShowHeaderHeight1 = 45; // thousandths of the window height
    int ShowHeaderHeight2 = 55;
    int ShowFooterHeight = 25;
    int TextHeight = 85; // percent of the row height
};

// The bands of a page over the window's client height, top to bottom:
// header 1, header 2, the rows, the footer.
struct TShowLayout {
    int HeaderHeight1 = 0;
    int HeaderHeight2 = 0;
    int FooterHeight = 0;
    int RowsHeight = 0;
    float RowHeight = 0; // keeps its fraction
    int TextHeight = 0;
    int MaxShooters = 1;

    // The top of row `rowIndex` (1-based) of the page.
    int RowTop(int rowIndex) const;
};

// Rows per page: the results layout's number, at least 1 (a layout file
// with 0 or less would divide by zero and never end a page).
int ShowMaxShooters(int maxShooters);

TShowLayout CalcShowLayout(int clientHeight, int maxShooters, const TShowScreenSettings& settings);

// A column's edges in pixels: Trunc(width / 1000 x edge).
int ColumnEdge(int pageWidth, int thousandths);

// The height of a column whose score.ini FontHeight (percent of the row text
// height) is not 0.
int ColumnFontHeight(int textHeight, int fontHeightPercent);

// Text alignment of a column (score.ini "Align").
enum TShowAlign { saLeft = 0, saRight = 1, saCenter = 2 };

// Where a text of that width starts in a column.
int AlignedTextX(int left, int right, int align, int textWidth);

// The lowest height a text is shrunk to.
inline constexpr int MinTextHeight = 1;

// A text wider than `limit` at `height` is shrunk to the highest height at
// which it is narrower than `limit`, but never below MinTextHeight; found by
// halves, so a few widths are asked for. widthAt gives the text's width at a
// height.
int FitTextHeight(int height, int limit, const std::function<int(int)>& widthAt);

// A row text's top: Y + Trunc(row height) - h + h div 6.
int RowTextTop(int rowTop, float rowHeight, int textHeight);

// A header line in band 1 or 2 of height bandHeight: the starting height
// Trunc(Hb / 8 x 7) (positive), its top Trunc(Hb / 8) (below band 1 for
// band 2), and its left edge centring a text of that width on the page.
int HeaderTextHeight(int bandHeight);
int HeaderTextTop(int band, int bandHeight, int headerHeight1);
int HeaderTextX(int pageWidth, int textWidth);

// Where a picture of w x h stands on an image of W x H at one of the six
// positions (0 centre, 1 upper left, 2 lower left, 3 upper right, 4 lower
// right, 5 the whole image); any other position is the centre.
QRect PictureRect(int imageWidth, int imageHeight, int pictureWidth, int pictureHeight, int position);

// How long a page stays: the page background's delay plus the delay per
// shooter for every row of the list's last page, and for MaxShooters + 1
// rows on every full page before it.
int PageDelay(int backgroundDelay, int delayShooters, int rowsOnPage, int maxShooters, bool lastPage);

// The commercial shown after a list: from `start` (1..10) the first picture
// with a delay of at least 1 ms; none when there is none up to picture 10.
std::optional<int> NextCommercialIndex(const TPirPictureList& pictures, int start);
// The picture to try after commercial `shown`: the next, or 1 after 10.
int FollowingCommercialIndex(int shown);
