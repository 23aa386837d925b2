// The registry file: parsed, written out, and the written text must parse to
// the same tree again (a second write gives the same text).
#include "platform/settings/Registry.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment();
    try {
        const TRegistryData tree = TRegistryData::Parse(fuzz::Bytes(data, size));
        const QByteArray written = tree.Serialize();
        if (TRegistryData::Parse(written).Serialize() != written)
            qFatal("fuzz: the registry file does not read back as it was written");
        for (const QString& key : tree.KeyNames(QString()))
            for (const QString& value : tree.ValueNames(key))
                tree.Value(key, value);
    } catch (const Exception&) {
    }
    return 0;
}
