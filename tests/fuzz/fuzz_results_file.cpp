// The results file (.zqr).
#include "core/model/unit_Uitslagen.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".zqr"));
    try {
        // Made inside the try, so errors of its construction are caught too, and each input loads
        // into a fresh object.
        TUitslagen results;
        results.LoadFromFile(name);
    } catch (const Exception&) {
    }
    return 0;
}
