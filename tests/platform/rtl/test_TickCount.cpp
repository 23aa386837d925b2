/*
 * Checks the tick count on the real clock and on replaced ones; a replacement stays in force until
 * it is taken away, so the order of the steps matters.
 */
#include "tests/support/FakeClock.h"
#include "platform/rtl/TickCount.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(TickCount, NeverGoesBack)
{
    qint64 previous = GetTickCount64();
    EXPECT_GT(previous, 0);
    for (int i = 0; i < 1000; ++i) {
        const qint64 now = GetTickCount64();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

TEST(TickCount, AFakeClockMovesOnlyWhenTold)
{
    {
        FakeClock clock(5000);
        EXPECT_EQ(GetTickCount64(), 5000);
        EXPECT_EQ(GetTickCount64(), 5000);
        clock.Advance(2000);
        EXPECT_EQ(GetTickCount64(), 7000);
    }
    {
        // The 32-bit count wraps like the old one.
        FakeClock clock(Q_INT64_C(0x100000005));
        // 0x100000005 is 2^32 + 5, so the low 32 bits leave 5.
        EXPECT_EQ(GetTickCount(), 5u);
    }
    SetTickCountForTests([] { return qint64(42); });
    EXPECT_EQ(GetTickCount64(), 42);
    // An empty function takes the replacement away again.
    SetTickCountForTests({});
    EXPECT_NE(GetTickCount64(), 42);
}
