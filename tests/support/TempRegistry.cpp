#include "TempRegistry.h"

TempRegistry::TempRegistry() : fileName_(dir_.File(QStringLiteral("registry.ini"))) {
    hadPrevious_ = qEnvironmentVariableIsSet("ZEQUOR_REGISTRY");
    previous_ = qgetenv("ZEQUOR_REGISTRY");
    qputenv("ZEQUOR_REGISTRY", fileName_.toLocal8Bit());
}

TempRegistry::~TempRegistry() {
    if (hadPrevious_)
        qputenv("ZEQUOR_REGISTRY", previous_);
    else
        qunsetenv("ZEQUOR_REGISTRY");
}
