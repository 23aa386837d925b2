#pragma once
// The program's own folder (where its settings file lies) as "program" in a
// test folder, and the test folder the current folder: without a match the
// data module makes "Data" in the current folder. Both restored when the
// object goes.
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class TestProgramFolder {
public:
    explicit TestProgramFolder(const TempDir& dir) : fDir(dir), fOldCwd(QDir::currentPath()) {
        QDir::setCurrent(dir.Path());
        QDir().mkpath(dir.File("program"));
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
    }
    ~TestProgramFolder() {
        rtl::SetBesideProgramFolderForTests(QString());
        QDir::setCurrent(fOldCwd);
    }
    TestProgramFolder(const TestProgramFolder&) = delete;
    TestProgramFolder& operator=(const TestProgramFolder&) = delete;

    // Replaces the program's settings file with `content`.
    void WriteIni(const QByteArray& content) const {
        QFile f(fDir.File("program/" + rtl::ProgramName() + ".ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private:
    const TempDir& fDir;
    QString fOldCwd;
};
