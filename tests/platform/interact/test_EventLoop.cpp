/*
 * Checks that ProcessMessages handles waiting events and calls a test hook when one is set, and
 * that EscapeHeld follows the key events sent to the program. Hook and probe stay in force until
 * an empty function is set, so a test that installs one clears it before it ends.
 */
#include "platform/interact/EventLoop.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ProcessMessages, HandlesPendingEventsOrTheTestHook) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ProcessMessages();
    EXPECT_TRUE(ran);

    int calls = 0;
    SetProcessMessagesForTests([&] { ++calls; });
    ProcessMessages();
    ProcessMessages();
    SetProcessMessagesForTests({});
    EXPECT_EQ(calls, 2);
}

TEST(EscapeProbe, FollowsPressAndRelease) {
    QWidget window;
    EXPECT_FALSE(EscapeHeld());
    QTest::keyPress(&window, Qt::Key_Escape);
    EXPECT_TRUE(EscapeHeld());
    QTest::keyPress(&window, Qt::Key_A);
    QTest::keyRelease(&window, Qt::Key_A);
    EXPECT_TRUE(EscapeHeld());
    // An auto-repeat release is not the key coming up.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&window, &repeat);
    EXPECT_TRUE(EscapeHeld());
    QTest::keyRelease(&window, Qt::Key_Escape);
    EXPECT_FALSE(EscapeHeld());
}

TEST(EscapeProbe, LosingTheFocusForgetsAHeldKey) {
    QWidget window;
    QTest::keyPress(&window, Qt::Key_Escape);
    ASSERT_TRUE(EscapeHeld());
    // The release of a key may go to another program once this one is inactive, so a held key has
    // to be forgotten here.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(EscapeHeld());
}

TEST(EscapeProbe, TestProbeStopsAWalkAfterSomeRows) {
    int rows = 0;
    SetEscapeProbeForTests([&] { return rows >= 3; });
    // The limit of 10 ends the loop even if the probe is not asked.
    while (rows < 10 && !EscapeHeld())
        ++rows;
    SetEscapeProbeForTests({});
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(EscapeHeld());
}
