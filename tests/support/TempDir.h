#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
#include <QString>
#include <QDir>
#include <QTemporaryDir>

class TempDir {
public:
    TempDir() : fDir(QDir::tempPath() + "/zequor-test-XXXXXX") {}
    QString Path() const { return fDir.path(); }
    QString File(const QString& name) const { return fDir.filePath(name); }

private:
    QTemporaryDir fDir;
};
