// The filer stream: a program of reads over the bytes of a file. The first
// byte tells how many of the following bytes choose the reads; the rest is the
// file. The reads are taken in turn, over and over, until one fails or the
// file ends.
#include "core/filer/unit_QXFiler.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(data[0] % 32 + 1, size - 1);
    const std::uint8_t* program = data + 1;
    const QString name = fuzz::InputFile(data + 1 + count, size - 1 - count, QStringLiteral(".zqf"));
    TQXFileStream stream;
    stream.OpenForRead(name);
    TQXReader& r = *stream.Reader();
    try {
        for (int step = 0; step < 4096 && count > 0; ++step) {
            switch (program[step % count] % 13) {
            case 0: r.ReadInteger(); break;
            case 1: r.ReadFloat(); break;
            case 2: r.ReadExtended().ToDouble(); break;
            case 3: r.ReadString(); break;
            case 4: r.ReadBoolean(); break;
            case 5: r.ReadListBegin(); break;
            case 6: r.EndOfList(); break;
            case 7: r.ReadListEnd(); break;
            case 8: {
                TFont font;
                r.ReadFont(font);
                font.ToQFont();
                break;
            }
            case 9: {
                auto graphic = r.ReadGraphic();
                if (graphic)
                    graphic->Width();
                break;
            }
            case 10: {
                TQXVariant v;
                r.ReadVariant(v);
                break;
            }
            case 11: r.Read(program[step % count] / 13); break;
            default: r.ReadFloat(); break;
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
