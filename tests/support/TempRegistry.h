#pragma once
// Points the registry store at a file in a temporary folder for the lifetime
// of the object, and restores the previous setting afterwards, so a test never
// touches the user's own registry file.
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QString>

class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    // The registry file in force while this object lives.
    QString FileName() const { return fFileName; }

private:
    TempDir fDir;
    QString fFileName;
    bool fHadPrevious = false;
    QByteArray fPrevious;
};
