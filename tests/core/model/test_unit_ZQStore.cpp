/*
 * Checks how the selected program and the window scope together decide the registry root and the
 * path template for form settings. The selection made by SetStoreProgram outlives the call, so
 * each test sets it before asking for a root or path, and a guard restores it at the end.
 */
#include "platform/settings/AppRegistryStorage.h"
#include "core/model/unit_ZQStore.h"

#include <gtest/gtest.h>

namespace {

// Puts the program back to ZQ after a test.
struct ProgramGuard {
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
        // The file name goes in on each row but shows up only in Stelvane's ProgramWindow path;
        // the other rows expect it to leave no trace.
        SetStoreProgram(c.program, "Stelvane");
        EXPECT_EQ(GetRegistryStorage(c.scope)->Root(), c.root) << int(c.program) << " " << int(c.scope);
        EXPECT_EQ(FormStoragePath(c.scope), c.path) << int(c.program) << " " << int(c.scope);
    }
    // One storage object per root for the whole run.
    SetStoreProgram(TStoreProgram::ZQ);
    // Compares the returned pointers, not the root text.
    EXPECT_EQ(GetRegistryStorage(), GetRegistryStorage(TStoreScope::SharedWindow));
}

TEST(ZQStore, StelvaneTakesTheProgramFileName) {
    ProgramGuard guard;
    SetStoreProgram(TStoreProgram::Stelvane, "SV2");
    // "SV2" is put before "Forms", while %FORM_NAME% stays in the result as an unfilled
    // placeholder.
    EXPECT_EQ(FormStoragePath(), "Stelvane\\SV2Forms\\%FORM_NAME%\\");
    SetStoreProgram(TStoreProgram::Stelvane);
    // With no name passed, the running program's file name is used, so renaming the test
    // executable breaks this expectation.
    EXPECT_EQ(FormStoragePath(), "Stelvane\\test_core_modelForms\\%FORM_NAME%\\");
}
