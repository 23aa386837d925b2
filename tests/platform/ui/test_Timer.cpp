/*
 * Checks TTimer by running it in a live Qt event loop: when it counts as running, that it keeps
 * firing, and how it behaves when its handler switches it or throws. Tests that need ticks wait in
 * QTest::qWaitFor, which handles events until the condition holds or its time is up, so the
 * handlers run inside that call. Where a handler throws, ScriptedDialogs is set up before the
 * timer and takes the message box.
 */
#include "platform/rtl/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/ui/Timer.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(Timer, RunsOnlyWhenEnabledWithAPositiveIntervalAndAHandler) {
    TTimer timer;
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_FALSE(timer.IsRunning()); // no handler yet
    timer.SetOnTimer([] {});
    EXPECT_TRUE(timer.IsRunning());
    for (int interval : {0, -5}) {
        timer.SetInterval(interval);
        EXPECT_FALSE(timer.IsRunning()) << interval;
    }
    timer.SetInterval(10);
    EXPECT_TRUE(timer.IsRunning());
    // Handler and interval stay valid here, so only the switch can stop the timer.
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsRunning());
    timer.SetEnabled(true);
    timer.SetOnTimer(nullptr);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(Timer, FiresRepeatedly) {
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&] { ++ticks; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
}

TEST(Timer, HandlerMayStopAndRestartItself) {
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&] {
        ++ticks;
        timer.SetEnabled(false);
        timer.SetEnabled(true); // the old programs' way of pausing around a long job
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }));
    EXPECT_TRUE(timer.IsRunning());
}

TEST(Timer, FailureIsShownBeforeTheTimerIsReArmed) {
    // the failure box has OK only; the test reads it back afterwards
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient};
    TTimer timer;
    int ticks = 0;
    // Starts as true, so the check at the end fails if the message callback never ran.
    bool runningWhileShown = true;
    dialogs.SetOnMessage([&](const MessageRequest&) { runningWhileShown = timer.IsRunning(); });
    timer.SetInterval(1);
    timer.SetOnTimer([&] {
        // Only the first tick fails; three ticks show that the timer went on afterwards.
        if (++ticks == 1)
            throw EDatabaseError("Tabel is bezet");
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    EXPECT_EQ(dialogs.Texts(), QStringList({"Tabel is bezet."}));
    EXPECT_FALSE(runningWhileShown);
    EXPECT_TRUE(timer.IsRunning());
}

TEST(Timer, FailureWhileSwitchedOffInTheHandlerStaysOff) {
    // the failure box has OK only; the test reads it back afterwards
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient};
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&] {
        ++ticks;
        timer.SetEnabled(false);
        throw Exception("Lezer reageert niet");
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }));
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_FALSE(timer.IsRunning());
}
