/*
 * Checks that wait cursors live as long as their scope: each puts its shape on top of Qt's stack
 * of override cursors and takes it off at the end, also when an exception leaves the scope.
 */
#include "platform/interact/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Without an override cursor Qt returns null; -1 is no cursor shape, so it cannot be mistaken for
// one.
int CursorShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

void WalkThatFails() {
    TSQLWaitCursor wait;
    throw std::runtime_error("onderbroken");
}

} // namespace

TEST(WaitCursor, NestsAndRestoresOnEveryPath) {
    ASSERT_EQ(CursorShape(), -1);
    {
        TWaitCursor outer;
        EXPECT_EQ(CursorShape(), Qt::WaitCursor);
        {
            TSQLWaitCursor inner;
            EXPECT_EQ(CursorShape(), Qt::BusyCursor);
        }
        EXPECT_EQ(CursorShape(), Qt::WaitCursor);
        EXPECT_THROW(WalkThatFails(), std::runtime_error);
        EXPECT_EQ(CursorShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(CursorShape(), -1);
}

TEST(WaitCursor, RestoreEarlyGivesTheCursorBackOnce) {
    TWaitCursor outer;
    {
        TWaitCursor wait;
        wait.Restore();
        EXPECT_EQ(CursorShape(), Qt::WaitCursor); // the outer one is still there
        // A second Restore, and the destructor after it, must do nothing, or the outer object's
        // cursor would go too.
        wait.Restore();
    }
    EXPECT_EQ(CursorShape(), Qt::WaitCursor);
    outer.Restore();
    EXPECT_EQ(CursorShape(), -1);
}
