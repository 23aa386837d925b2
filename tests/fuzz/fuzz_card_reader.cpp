// The card-reader parsers: the first byte chooses the model, the rest is what
// the machine sent (a stream of lines for the models that send by themselves,
// one polled block for the others). Every shot and error is taken as a
// program would.
#include "cardreader/unit_TargetReader.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "tests/fuzz/FuzzSupport.h"

struct TTargetReaderFuzz {
    static void Feed(TTargetReader& reader, int model, const QByteArray& bytes) {
        switch (model) {
        case trdDisagRMIV: reader.ParseModel2(bytes); break;
        case trdRikaSAG1: reader.ParseModel3(bytes); break;
        default: reader.ReceiveData(bytes); break;
        }
    }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment();
    if (size == 0)
        return 0;
    static const int kModels[] = {trdDisagRMIII, trdDisagRMIV, trdRikaSAG1, trdDisagRMIIIUniversal,
                                  trdDisagRMIIIModern};
    const int model = kModels[data[0] % 5];
    TTargetReader reader;
    reader.SetTargetReader(model);
    reader.Configure(data[0] / 5 % 8, 10, 255, (data[0] & 0x80) != 0, 1);
    int shots = 0;
    reader.SetOnRecieveSchot([&](auto&&...) { ++shots; });
    reader.SetOnRecieveStringSchot([&](auto&&...) {});
    reader.SetOnErrorSchot([&](auto&&...) {});
    try {
        TTargetReaderFuzz::Feed(reader, model, fuzz::Bytes(data + 1, size - 1));
    } catch (const Exception&) {
    }
    return 0;
}
