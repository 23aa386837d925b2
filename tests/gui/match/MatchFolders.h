#pragma once
// A temporary base folder with matches in it, for the match list tests: the
// registry, the program folder and the dialogs are the test's own; the
// current match object and the data module are made and freed per test.
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "gui/match/unit_Matches.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SqlValues.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

class MatchFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        QDir().mkpath(base);
        SetProcessMessagesForTests([] {});
        TdmBasis::CreateGlobalDmBasis();
        CreateGlobalUitslagen();
        TWedstrijd::OpenCurrent(QString());
    }
    void TearDown() override {
        SetMatchSettingsDialog({});
        TWedstrijd::FreeCurrent();
        FreeGlobalUitslagen();
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
        SetProcessMessagesForTests({});
    }

    // A match folder as the list makes it, with its match file (and tables
    // when asked); returns the match file.
    QString MakeMatch(const QString& shortName, const QString& title, bool withTables = false) {
        const QString folder = MatchFolderFor(base, shortName);
        EXPECT_TRUE(CreateMatchFolders(folder));
        const QString file = folder + "/Config/default.zqc";
        TWedstrijd match;
        match.SetTitel(title);
        EXPECT_TRUE(match.SaveToFile(file));
        if (withTables) {
            TDatabase db;
            db.SetDirectory(folder + "/Data");
            db.Open();
            db.Close();
            dmBasis->CloseDatabase();
            dmBasis->SetDataDirectory(folder + "/Data");
            EXPECT_TRUE(dmBasis->CreateMissingTables());
            dmBasis->CloseDatabase();
        }
        return file;
    }
    // Every file and folder below a folder, relative to it, sorted.
    static QStringList Tree(const QString& folder) {
        QStringList entries;
        const QDir root(folder);
        std::function<void(const QString&)> walk = [&](const QString& path) {
            for (const QFileInfo& info : QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                entries << root.relativeFilePath(info.absoluteFilePath()) + (info.isDir() ? "/" : "");
                if (info.isDir()) walk(info.absoluteFilePath());
            }
        };
        walk(folder);
        entries.sort();
        return entries;
    }
    // The first column of the first row of a statement on a match's database.
    static QVariant Value(const QString& dataFolder, const QString& sql) {
        TDatabase db;
        db.SetDirectory(dataFolder);
        db.Open();
        return SqlValue(db, sql);
    }

    rtl::FormatSettingsGuard formats;
    TempDir dir;
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    const QString base = QDir(dir.File("matches")).absolutePath();
};
