// A Paradox table of the previous version (.db), read whole as the
// older-version import reads it: the header check, then pxlib.
#include "exchange/unitdm_ZQImport.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QFileInfo file(fuzz::InputFile(data, size, QStringLiteral(".db")));
    try {
        TdmZQImport(file.absolutePath()).ReadTable(file.completeBaseName());
    } catch (const Exception&) {
    }
    return 0;
}
