#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
#include <QString>
#include <QDir>
#include <QTemporaryDir>

class TempDir {
public:
    TempDir() : dir_(QDir::tempPath() + "/zequor-test-XXXXXX") {}
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
