#pragma once
// A temporary match for the scoring tests: its folders, the database with
// every table, the current match object and the totals facade, a fixed clock
// (5 March 2024) and a strict dialogs service. AddClasses gives a discipline
// the classes the tests use: "A" (whole rings), "T" (tenths everywhere), "K"
// and "V" (40 shots).
#include "platform/rtl/DateTime.h"
#include "platform/db/DbQuery.h"
#include "platform/ui/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/scoring/unit_Schutter.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"

#include <QDir>

#include <gtest/gtest.h>

inline const rtl::TDateTime kMarch2024 = rtl::EncodeDate(2024, 3, 5) + 0.5;

class ScoringMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        QDir().mkpath(dir.File("match/Data"));
        SetProcessMessagesHookForTests([] {});
        TdmBasis::CreateGlobalDmBasis();
        dmBasis->SetDataDirectory(QDir(dir.File("match/Data")).absolutePath());
        ASSERT_TRUE(dmBasis->CreateMissingTables());
        match = &TWedstrijd::OpenCurrent(QString());
    }
    void TearDown() override {
        FreeGlobalSchutter();
        TWedstrijd::FreeCurrent();
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
        SetProcessMessagesHookForTests({});
    }

    void AddClasses(TKlassenList* d, int shots = 60) {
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
        add("V", 40);
    }
    // The first column of the first row of a statement on the match (invalid when none).
    QVariant Value(const QString& sql, const QVariantMap& params = {}) {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(QStringList{sql});
        for (auto it = params.begin(); it != params.end(); ++it) q.ParamByName(it.key()).SetValue(it.value());
        q.Open();
        const QVariant v = q.Eof() ? QVariant() : q.Fields(0).Value();
        q.Close();
        return v;
    }
    void StartSchutter() {
        CreateGlobalSchutter();
        s = Schutter;
    }

    rtl::FormatSettingsGuard formats;
    TempDir dir;
    TempRegistry registry;
    FakeClock clock{1000000, kMarch2024};
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    TWedstrijd* match = nullptr;
    TSchutter* s = nullptr;
};
