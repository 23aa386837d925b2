#include "platform/rtl/Cp1252.h"

#include <QList>
#include <QStringDecoder>
#include <array>

namespace {

// Bytes 0x80 .. 0xFF. Only 0x80 .. 0x9F differ from Latin-1.
constexpr std::array<char16_t, 128> kHighHalf = [] {
    std::array<char16_t, 128> t{};
    constexpr char16_t c1[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
    };
    for (int i = 0; i < 32; ++i)
        t[i] = c1[i];
    for (int i = 32; i < 128; ++i)
        t[i] = char16_t(0x80 + i);
    return t;
}();

} // namespace

QChar Cp1252ToChar(unsigned char byte) {
    return byte < 0x80 ? QChar(byte) : QChar(kHighHalf[byte - 0x80]);
}

int CharToCp1252(char32_t codePoint) {
    if (codePoint < 0x80)
        return int(codePoint);
    if (codePoint >= 0xA0 && codePoint <= 0xFF)
        return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighHalf[i] == codePoint)
            return 0x80 + i;
    return -1;
}

QString Cp1252ToString(const char* data, qsizetype size) {
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = Cp1252ToChar(static_cast<unsigned char>(data[i]));
    return out;
}

QString Cp1252ToString(const QByteArray& bytes) {
    return Cp1252ToString(bytes.constData(), bytes.size());
}

namespace {

// Walks the text by code point: a surrogate pair is one code point, a lone
// surrogate one that Windows-1252 cannot hold (as the UTF-32 of the text
// would give it). `each` gets the byte, or -1.
template <typename Each>
bool ForEachCp1252Byte(const QString& text, Each each) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        int byte;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = c;
        } else if (QChar::isHighSurrogate(c)) {
            if (p < end && QChar::isLowSurrogate(*p))
                ++p;
            byte = -1;
        } else {
            byte = CharToCp1252(c);
        }
        if (!each(byte))
            return false;
    }
    return true;
}

} // namespace

QByteArray StringToCp1252(const QString& text) {
    // the exports are mostly ASCII: one buffer, written in place
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    ForEachCp1252Byte(text, [&dst](int byte) {
        *dst++ = byte < 0 ? '?' : char(byte);
        return true;
    });
    out.truncate(dst - out.constData());
    return out;
}

bool IsCp1252Text(const QString& text) {
    return ForEachCp1252Byte(text, [](int byte) { return byte >= 0; });
}

QString DecodeTextFile(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return Cp1252ToString(view.data(), view.size());
}
