#include "show/unit_ShowLayout.h"

#include "core/model/unit_Uitslagen.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Trunc of the old run-time: towards zero.
// Trunc of the old run-time: towards zero; beyond the range of int (a
// FontHeight of score.ini in the millions) the nearest int.
int Trunc(double value) {
    return static_cast<int>(std::clamp(std::trunc(value), -double(INT_MAX), double(INT_MAX)));
}

} // namespace

int TShowLayout::RowTop(int rowIndex) const
{
    return Trunc((rowIndex - 1) * double(RowHeight)) + HeaderHeight1 + HeaderHeight2;
}

int ShowMaxShooters(int maxShooters) { return std::max(1, maxShooters); }

TShowLayout CalcShowLayout(int clientHeight, int maxShooters, const TShowScreenSettings& settings)
{
    TShowLayout l;
    const double h = clientHeight / 1000.0;
    l.HeaderHeight1 = Trunc(h * settings.ShowHeaderHeight1);
    l.HeaderHeight2 = Trunc(h * settings.ShowHeaderHeight2);
    l.FooterHeight = Trunc(h * settings.ShowFooterHeight);
    l.RowsHeight = clientHeight - l.FooterHeight - l.HeaderHeight1 - l.HeaderHeight2;
    l.MaxShooters = ShowMaxShooters(maxShooters);
    // single precision, as the row height has always been kept
    l.RowHeight = float(l.RowsHeight) / float(l.MaxShooters);
    l.TextHeight = Trunc(double(l.RowHeight) / 100.0 * settings.TextHeight);
    return l;
}

int ColumnEdge(int pageWidth, int thousandths) { return Trunc(pageWidth / 1000.0 * thousandths); }

int ColumnFontHeight(int textHeight, int fontHeightPercent)
{
    return Trunc(textHeight / 100.0 * fontHeightPercent);
}

int AlignedTextX(int left, int right, int align, int textWidth)
{
    switch (align) {
    case saRight:
        return right - textWidth;
    case saCenter:
        return left + Trunc((right - left) / 2.0) - textWidth / 2;
    default:
        return left;
    }
}

int FitTextHeight(int height, int limit, const std::function<int(int)>& widthAt)
{
    height = std::max(MinTextHeight, height == INT_MIN ? INT_MAX : std::abs(height));
    if (widthAt(height) <= limit)
        return height;
    // the highest height below where the text is narrower, found by halves
    // (a text grows with its height): a few measures, also from a height of
    // thousands of pixels
    int fits = MinTextHeight;
    int low = MinTextHeight;
    int high = height - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (widthAt(mid) < limit) {
            fits = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return fits;
}

int RowTextTop(int rowTop, float rowHeight, int textHeight)
{
    return rowTop + Trunc(rowHeight) - textHeight + textHeight / 6;
}

int HeaderTextHeight(int bandHeight) { return std::abs(Trunc(bandHeight / 8.0 * 7)); }

int HeaderTextTop(int band, int bandHeight, int headerHeight1)
{
    return Trunc(bandHeight / 8.0) + (band == 2 ? headerHeight1 : 0);
}

int HeaderTextX(int pageWidth, int textWidth) { return Trunc(pageWidth / 2.0 - textWidth / 2.0); }

QRect PictureRect(int W, int H, int w, int h, int position)
{
    QPoint topLeft, bottomRight;
    switch (position) {
    case 1: topLeft = {0, 0}; bottomRight = {w, h}; break;
    case 2: topLeft = {0, H - h}; bottomRight = {w, H}; break;
    case 3: topLeft = {W - w, 0}; bottomRight = {W, h}; break;
    case 4: topLeft = {W - w, H - h}; bottomRight = {W, H}; break;
    case 5: topLeft = {0, 0}; bottomRight = {W, H}; break;
    default:
        topLeft = {W / 2 - w / 2, H / 2 - h / 2};
        bottomRight = {W / 2 + w / 2, H / 2 + h / 2};
        break;
    }
    // the edges as the old canvas took them: right and bottom are outside
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

int PageDelay(int backgroundDelay, int delayShooters, int rowsOnPage, int maxShooters, bool lastPage)
{
    return backgroundDelay + delayShooters * (lastPage ? rowsOnPage : ShowMaxShooters(maxShooters) + 1);
}

std::optional<int> NextCommercialIndex(const TPirPictureList& pictures, int start)
{
    for (int i = std::max(1, start); i <= 10; ++i)
        if (pictures[i].Delay() >= 1)
            return i;
    return std::nullopt;
}

int FollowingCommercialIndex(int shown) { return shown + 1 > 10 ? 1 : shown + 1; }
