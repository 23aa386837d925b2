// The number conversions of the run-time: the text as a number of every
// kind, and as a pattern and a format for a few numbers.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Extended80.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    rtl::Formats().DecimalSeparator = size % 2 ? QChar(',') : QChar('.');
    double d = 0;
    int i = 0;
    qint64 l = 0;
    rtl::TDateTime date{};
    rtl::TryStrToFloat(text, d);
    rtl::TryStrToInt(text, i);
    rtl::TryStrToInt64(text, l);
    rtl::TryStrToDate(text, date);
    try {
        Extended80::FromDecimal(bytes.constData()).ToDouble();
    } catch (const Exception&) {
    }
    for (const double value : {0.0, -1.5, 2.675, 1e20, 1e-5, d}) {
        rtl::FormatFloat(text, value);
        try {
            rtl::Format(text, value, 42, QStringLiteral("x"));
        } catch (const Exception&) {
        }
    }
    rtl::FloatToStr(d);
    rtl::FloatToStrF(d, rtl::FloatFormat(size % 4), int(size % 20), int(size % 5));
    return 0;
}
