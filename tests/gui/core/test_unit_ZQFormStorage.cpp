// A window bound to the program's storage keeps its placement there.
#include "gui/core/unit_ZQFormStorage.h"

#include "platform/settings/Registry.h"
#include "platform/ui/FormStorage.h"
#include "tests/support/TempRegistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Puts the program back to ZQ after a test.
struct ProgramGuard {
    // Runs also when an ASSERT returns early from the test, so the process-wide program setting
    // does not leak into tests that follow.
    ~ProgramGuard() { SetStoreProgram(TStoreProgram::ZQ); }
};

TEST(ZQFormStorage, PlacementIsKeptAndRestored) {
    ProgramGuard guard;
    TempRegistry registry;
    SetStoreProgram(TStoreProgram::Stelvane, "Stelvane");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(area.left() + 50, area.top() + 40, 320, 210);
    {
        // The inner block destroys the first window before the store is read and before a second
        // one of the same name appears, so the placement can come back from the registry alone.
        QWidget window;
        window.setObjectName("frmMonitor");
        AttachFormStorage(new TFormStorage(&window));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(placed);
        window.close();
    }
    TRegistry reg;
    // The store program's name and the window's object name are both part of the key, so the
    // second window must be called frmMonitor too.
    ASSERT_TRUE(reg.OpenKey("Software\\Quenvix\\Zequor\\Stelvane\\StelvaneForms\\frmMonitor", false));
    EXPECT_EQ(reg.ReadInteger("Width"), placed.width());
    reg.CloseKey();

    QWidget again;
    again.setObjectName("frmMonitor");
    AttachFormStorage(new TFormStorage(&again));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), placed);
    again.close();
}

} // namespace
