/*
 * Checks the shot item, which holds a score as a whole number of tenths, and the values it derives
 * from it. Scores go in as tenths or as a real number and are read back as tenths, real, rounded
 * or truncated.
 */
#include "core/model/unit_QXDefine.h"
#include "core/model/unit_QXShootingShots.h"

#include <gtest/gtest.h>

TEST(ShotItem, NewItemIsEmpty) {
    TShotItem shot;
    EXPECT_EQ(shot.Shot(), -10);
    EXPECT_EQ(shot.ShotRounded(), -10);
    // An empty shot is stored as -10 tenths, that is -1.0, so its whole part is -1 and no real
    // score shares it.
    EXPECT_EQ(shot.ShotTrunced(), -1);
    EXPECT_EQ(shot.XOffset(), 32700);
    EXPECT_EQ(shot.YOffset(), 32700);
}

TEST(ShotItem, DerivedValues) {
    struct Case {
        int shot;
        double real;
        int rounded;
        int trunced;
    } cases[] = {
        {109, 10.9, 100, 10}, {100, 10.0, 100, 10}, {99, 9.9, 90, 9},
        {5, 0.5, 0, 0},       {0, 0.0, 0, 0},       {-10, -1.0, -10, -1},
    };
    for (const Case& c : cases) {
        TShotItem shot;
        shot.SetShot(c.shot);
        EXPECT_DOUBLE_EQ(shot.ShotReal(), c.real) << c.shot;
        EXPECT_EQ(shot.ShotRounded(), c.rounded) << c.shot;
        EXPECT_EQ(shot.ShotTrunced(), c.trunced) << c.shot;
    }
}

// 10.25 becomes 102.5 tenths and goes down to the even 102, while 10.75 becomes 107.5 and goes up
// to 108.
TEST(ShotItem, SettingTheRealValueRoundsHalvesToEven) {
    struct Case {
        double real;
        int shot;
    } cases[] = {{10.25, 102}, {10.75, 108}, {10.9, 109}, {9.94, 99}, {0.05, 0}, {-1.0, -10}};
    for (const Case& c : cases) {
        TShotItem shot;
        shot.SetShotReal(c.real);
        EXPECT_EQ(shot.Shot(), c.shot) << c.real;
    }
}

TEST(ShotItem, AssignCopiesTheThreeValues) {
    TShotItem source;
    source.SetShot(104);
    source.SetXOffset(-250);
    source.SetYOffset(1300);
    TShotItem target;
    target.Assign(source);
    EXPECT_EQ(target.Shot(), 104);
    EXPECT_EQ(target.XOffset(), -250);
    EXPECT_EQ(target.YOffset(), 1300);
}

TEST(OutputChoices, KeepTheirStoredNumbers) {
    EXPECT_EQ(int(tosFull), 0);
    EXPECT_EQ(int(tosOnlyTotal), 3);
    EXPECT_EQ(int(todNone), 0);
    EXPECT_EQ(int(todFiles), 3);
    int reported = -1;
    TSaveProgressEvent progress = [&](QObject*, int Nr) { reported = Nr; };
    progress(nullptr, 7);
    EXPECT_EQ(reported, 7);
}
