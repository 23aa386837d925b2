/*
 * Checks how the selected store program and the window scope together decide the registry root and
 * the form path, and that a window's placement comes back through them. The selected program is
 * state shared by the whole process: SetStoreProgram sets it and the path and storage getters read
 * it afterwards. Each test therefore starts with a guard that puts the program back when the test
 * ends.
 */
#include "platform/ui/FormStorage.h"
#include "platform/settings/Registry.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_ZQStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Puts the program back to ZQ after a test.
struct ProgramGuard {
    // Runs on an early return from an ASSERT too, so the chosen program does not leak into the
    // next test.
    ~ProgramGuard() { SetStoreProgram(TStoreProgram::ZQ); }
};

} // namespace

TEST(ZQStore, RootsAndPathsPerProgram) {
    ProgramGuard guard;
    const QString zequor = "Software\\Quenvix\\Zequor\\";
    const QString forms = "Forms\\%FORM_NAME%\\";
    struct Case {
        TStoreProgram program;
        TStoreScope scope;
        QString root;
        QString path;
    } cases[] = {
        {TStoreProgram::ZQ, TStoreScope::ProgramWindow, zequor, forms},
        {TStoreProgram::ZQ, TStoreScope::SharedWindow, zequor, forms},
        {TStoreProgram::Finale, TStoreScope::SharedWindow, zequor, forms},
        {TStoreProgram::Finale, TStoreScope::ProgramWindow, zequor + "Finale\\", forms},
        {TStoreProgram::Stelvane, TStoreScope::SharedWindow, zequor, forms},
        {TStoreProgram::Stelvane, TStoreScope::ProgramWindow, zequor, "Stelvane\\StelvaneForms\\%FORM_NAME%\\"},
        {TStoreProgram::Score, TStoreScope::ProgramWindow, zequor + "Score\\", forms},
        {TStoreProgram::Score, TStoreScope::SharedWindow, zequor + "Score\\", forms},
    };
    for (const Case& c : cases) {
        // The name is passed for every program, yet only the program windows of Stelvane show it
        // in their path.
        SetStoreProgram(c.program, "Stelvane");
        EXPECT_EQ(GetRegistryStorage(c.scope)->Root(), c.root) << int(c.program) << " " << int(c.scope);
        EXPECT_EQ(FormStoragePath(c.scope), c.path) << int(c.program) << " " << int(c.scope);
    }
    // One storage object per root for the whole run.
    SetStoreProgram(TStoreProgram::ZQ);
    EXPECT_EQ(GetRegistryStorage(), GetRegistryStorage(TStoreScope::SharedWindow));
}

TEST(ZQStore, StelvaneTakesTheProgramFileName) {
    ProgramGuard guard;
    SetStoreProgram(TStoreProgram::Stelvane, "SV2");
    EXPECT_EQ(FormStoragePath(), "Stelvane\\SV2Forms\\%FORM_NAME%\\");
    SetStoreProgram(TStoreProgram::Stelvane);
    EXPECT_EQ(FormStoragePath(), "Stelvane\\test_core_modelForms\\%FORM_NAME%\\");
}

TEST(ZQStore, PlacementIsKeptAndRestored) {
    ProgramGuard guard;
    TempRegistry registry;
    SetStoreProgram(TStoreProgram::Stelvane, "Stelvane");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(area.left() + 50, area.top() + 40, 320, 210);
    {
        // The block ends the first window before the registry is read, so the second one can only
        // work from stored values.
        QWidget window;
        // The object name replaces %FORM_NAME% and gives the key opened below; both windows need
        // the same name.
        window.setObjectName("frmMonitor");
        AttachFormStorage(new TFormStorage(&window));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Set only after the window is exposed, because the platform may still place it itself
        // before that.
        window.setGeometry(placed);
        window.close();
    }
    TRegistry reg;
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
