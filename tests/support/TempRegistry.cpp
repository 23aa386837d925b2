/*
 * Redirects the ZEQUOR_REGISTRY environment variable to a file in its own temporary folder and
 * puts the old state back on destruction.
 */
#include "tests/support/TempRegistry.h"

TempRegistry::TempRegistry() : fFileName(fDir.File(QStringLiteral("registry.ini"))) {
    // Kept separately because qgetenv returns an empty array for both an unset and an empty
    // variable.
    fHadPrevious = qEnvironmentVariableIsSet("ZEQUOR_REGISTRY");
    fPrevious = qgetenv("ZEQUOR_REGISTRY");
    qputenv("ZEQUOR_REGISTRY", fFileName.toLocal8Bit());
}

TempRegistry::~TempRegistry() {
    if (fHadPrevious)
        qputenv("ZEQUOR_REGISTRY", fPrevious);
    else
        qunsetenv("ZEQUOR_REGISTRY");
}
