// The geometry and timing of a results show page, without a screen.
#include "show/unit_ShowLayout.h"

#include "core/model/unit_Uitslagen.h"

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

TEST(ShowLayout, DefaultBandsOnA768PixelWindow)
{
    const TShowLayout l = CalcShowLayout(768, 20, TShowScreenSettings{});
    EXPECT_EQ(l.HeaderHeight1, 34);
    EXPECT_EQ(l.HeaderHeight2, 42);
    EXPECT_EQ(l.FooterHeight, 19);
    EXPECT_EQ(l.RowsHeight, 673);
    EXPECT_FLOAT_EQ(l.RowHeight, 33.65f);
    EXPECT_EQ(l.TextHeight, 28);
    EXPECT_EQ(l.RowTop(1), 76);
    EXPECT_EQ(l.RowTop(2), 76 + 33);
    EXPECT_EQ(l.RowTop(3), 76 + 67); // the fraction is kept: 2 x 33.65 = 67.3
}

TEST(ShowLayout, RowsPerPageAreAtLeastOne)
{
    // 0 or a negative number from a layout file would divide by zero and
    // never end a page
    for (int maxShooters : {0, -5}) {
        const TShowLayout l = CalcShowLayout(768, maxShooters, TShowScreenSettings{});
        EXPECT_EQ(l.MaxShooters, 1) << maxShooters;
        EXPECT_FLOAT_EQ(l.RowHeight, 673.0f) << maxShooters;
    }
    EXPECT_EQ(ShowMaxShooters(25), 25);
    // a full page counts MaxShooters + 1 rows of delay
    EXPECT_EQ(PageDelay(1000, 100, 1, 0, false), 1000 + 2 * 100);
}

TEST(ShowLayout, PagesOfALongListAndTheirTimes)
{
    // 45 rows, 20 to a page: 20, 20 and 5 rows
    struct Case {
        int rows;
        bool last;
        int delay;
    } cases[] = {{20, false, 5150}, {20, false, 5150}, {5, true, 2750}, {20, true, 5000}};
    for (const Case& c : cases)
        EXPECT_EQ(PageDelay(2000, 150, c.rows, 20, c.last), c.delay) << c.rows << " " << c.last;
}

TEST(ShowLayout, CommercialsCycleOverThoseWithADelay)
{
    TPirPictureList pictures;
    for (int i : {1, 4, 7})
        pictures[i].SetDelay(3000);
    pictures[9].SetDelay(0);
    pictures[10].SetDelay(-1);
    std::vector<int> shown;
    int index = 1;
    for (int list = 0; list < 8; ++list) {
        const std::optional<int> found = NextCommercialIndex(pictures, index);
        shown.push_back(found.value_or(0));
        index = found ? FollowingCommercialIndex(*found) : 1;
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 7, 0, 1, 4, 7, 0}));
    EXPECT_EQ(FollowingCommercialIndex(10), 1);
    EXPECT_FALSE(NextCommercialIndex(TPirPictureList{}, 1).has_value());
}

TEST(ShowLayout, ColumnsAndAlignment)
{
    EXPECT_EQ(ColumnEdge(1000, 600), 600);
    EXPECT_EQ(ColumnEdge(1366, 333), 454); // 454.878 cut
    // centred between 600 and 800: around 700
    EXPECT_EQ(AlignedTextX(600, 800, saCenter, 40), 680);
    EXPECT_EQ(AlignedTextX(600, 800, saCenter, 41), 680);
    EXPECT_EQ(AlignedTextX(600, 800, saRight, 40), 760);
    EXPECT_EQ(AlignedTextX(600, 800, saLeft, 40), 600);
    EXPECT_EQ(ColumnFontHeight(28, 50), 14);
    EXPECT_EQ(ColumnFontHeight(28, 0), 0);
    EXPECT_EQ(RowTextTop(76, 33.65f, 28), 76 + 33 - 28 + 4);
}

TEST(ShowLayout, TextIsShrunkUntilNarrowerButNotBelowOnePixel)
{
    const auto width = [](int h) { return h * 10; }; // ten characters, one em each
    EXPECT_EQ(FitTextHeight(28, 300, width), 28);    // fits: kept
    EXPECT_EQ(FitTextHeight(28, 280, width), 28);    // as wide as the column: kept
    EXPECT_EQ(FitTextHeight(28, 200, width), 19);    // shrunk until narrower than 200
    EXPECT_EQ(FitTextHeight(-28, 200, width), 19);   // a negative height counts positive
    // a text that never fits stops at the lower bound instead of looping
    EXPECT_EQ(FitTextHeight(28, 0, width), MinTextHeight);
    EXPECT_EQ(FitTextHeight(28, -40, [](int) { return 5; }), MinTextHeight);
    // a height of thousands of pixels (score.ini's FontHeight=20000) is
    // searched by halves, not one pixel at a time
    int asked = 0;
    const auto counted = [&](int h) {
        ++asked;
        return int(std::min<long long>(h * 10LL, INT_MAX));
    };
    EXPECT_EQ(FitTextHeight(20000, 200, counted), 19);
    EXPECT_LE(asked, 20);
    asked = 0;
    EXPECT_EQ(FitTextHeight(INT_MIN, 200, counted), 19);
    EXPECT_LE(asked, 40);
    EXPECT_EQ(ColumnFontHeight(1000000, 2000000), INT_MAX); // beyond int: the nearest int
    EXPECT_EQ(ColumnFontHeight(1000000, -2000000), -INT_MAX);
}

TEST(ShowLayout, HeaderLines)
{
    EXPECT_EQ(HeaderTextHeight(34), 29);  // 34 / 8 x 7 = 29.75
    EXPECT_EQ(HeaderTextTop(1, 34, 34), 4);
    EXPECT_EQ(HeaderTextTop(2, 42, 34), 5 + 34);
    EXPECT_EQ(HeaderTextX(1024, 301), 361); // 512 - 150.5 = 361.5
}

TEST(ShowLayout, PicturePositions)
{
    struct Case {
        int position;
        QRect rect;
    } cases[] = {
        {0, QRect(QPoint(450, 275), QSize(100, 50))}, {1, QRect(0, 0, 100, 50)}, {2, QRect(0, 550, 100, 50)},
        {3, QRect(900, 0, 100, 50)},  {4, QRect(900, 550, 100, 50)},  {5, QRect(0, 0, 1000, 600)},
        // a position no editor writes is the centre
        {6, QRect(QPoint(450, 275), QSize(100, 50))}, {-1, QRect(QPoint(450, 275), QSize(100, 50))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureRect(1000, 600, 100, 50, c.position), c.rect) << c.position;
}
