#pragma once
// A temporary match for every test that needs one: its folders (the program's
// and the match's), a temporary registry, the data module with every table,
// the current match object and the totals facade, a fixed clock (5 March
// 2024), a strict dialogs service and the test's folder as the current folder. AddClasses gives a discipline the
// classes the tests use: "A" (whole rings), "T" (tenths everywhere), "K" and
// "V" (40 shots).
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

class TKlassenList;
class TSchutter;
class TWedstrijd;

inline const rtl::TDateTime kMarch2024 = rtl::EncodeDate(2024, 3, 5) + 0.5;

// Opens the match of a match folder (its Data folder made) with the program
// folder given, as SetUp does; null when its tables cannot be made.
TWedstrijd* OpenTemporaryMatch(const QString& programFolder, const QString& matchFolder);
// The classes of AddClasses.
void AddTestClasses(TKlassenList* d, int shots = 60);

class TemporaryMatchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddClasses(TKlassenList* d, int shots = 60);
    // A discipline of the match with the classes of AddClasses.
    TKlassenList* AddDiscipline(const QString& code, const QString& name, int shots = 60);
    // The first column of the first row of a statement on the match (invalid when none).
    QVariant Value(const QString& sql, const QVariantMap& params = {});
    // The global shooter object of the scoring engine, in `s`.
    void StartSchutter();

    rtl::FormatSettingsGuard formats;
    TempDir dir;
    CurrentFolder cwd{dir.Path()};   // the match without a file has its folder here
    TempRegistry registry;
    FakeClock clock{1000000, kMarch2024};
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    TWedstrijd* match = nullptr;
    TSchutter* s = nullptr;
};
