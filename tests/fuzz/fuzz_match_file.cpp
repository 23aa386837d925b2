// The match file (.zqc): the whole load with every block behind it, and the
// quick read of its title that the match list makes.
#include "core/model/unit_Wedstrijd.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".zqc"));
    try {
        QString title;
        TWedstrijd::ReadTitel(name, title);
        TWedstrijd match;
        match.LoadFromFile(name);
    } catch (const Exception&) {
    }
    return 0;
}
