/*
 * Sets up and takes down the match that the tests work on. Most of its state is global to the
 * process: the program folder, the message hook, the data module, the current match and the
 * shooter object, so two of these matches cannot be open side by side. Setup goes from folders to
 * data module to match, and TearDown releases the shooter, the match and the data module in the
 * opposite order before it resets the two overrides.
 */
#include "tests/support/core/TemporaryMatch.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/SqlValues.h"

#include <QDir>

TWedstrijd* OpenTemporaryMatch(const QString& programFolder, const QString& matchFolder) {
    rtl::SetBesideProgramFolderForTests(programFolder);
    QDir().mkpath(programFolder);
    QDir().mkpath(matchFolder + QStringLiteral("/Data"));
    SetProcessMessagesForTests([] {});
    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(QDir(matchFolder + QStringLiteral("/Data")).absolutePath());
    // The tables are made in the data directory set just above, so that call must come first. A
    // null result trips the assertion in SetUp, and GoogleTest then skips the test body but still
    // runs TearDown.
    if (!dmBasis->CreateMissingTables())
        return nullptr;
    return &TWedstrijd::OpenCurrent(QString());
}

void TemporaryMatchTest::SetUp() {
    match = OpenTemporaryMatch(dir.File("program"), dir.File("match"));
    ASSERT_TRUE(match);
}

void TemporaryMatchTest::TearDown() {
    FreeGlobalSchutter();
    TWedstrijd::FreeCurrent();
    TdmBasis::FreeGlobal(false);
    rtl::SetBesideProgramFolderForTests(QString());
    SetProcessMessagesForTests({});
}

TKlassenList* TemporaryMatchTest::AddDiscipline(const QString& code, const QString& name, int shots) {
    TKlassenList* d = match->Klassen().Add();
    d->SetCode(code);
    d->SetNaam(name);
    AddClasses(d, shots);
    return d;
}

void TemporaryMatchTest::AddClasses(TKlassenList* d, int shots) { AddTestClasses(d, shots); }

void AddTestClasses(TKlassenList* d, int shots) {
    auto add = [d](const char* code, int n) {
        TKlassenItem* k = d->AddKlasse(code, code, n, 0, 0);
        k->SetSchotenPrest(500);
        return k;
    };
    add("A", shots);
    TKlassenItem* t = add("T", shots);
    t->SetOpTiendePers(true);
    t->SetOpTiendeKorps(true);
    t->SetOpTiendeKvX(true);
    t->SetOpTiendeVB(true);
    add("K", shots);
    // This class ignores the shots argument: with 60, the classes A, T and K get 60 shots and V
    // still gets 40.
    add("V", 40);
}

QVariant TemporaryMatchTest::Value(const QString& sql, const QVariantMap& params) {
    return SqlValue(*dmBasis->Database1, sql, params);
}

void TemporaryMatchTest::StartSchutter() {
    CreateGlobalSchutter();
    s = Schutter;
}
