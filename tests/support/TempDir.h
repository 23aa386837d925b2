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

// The current folder is `folder` while the object lives: what a program
// writes relative to it (a match without a file has its folder there) lands
// in the test's own folder, never in the checkout.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : fBefore(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(fBefore); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString fBefore;
};
