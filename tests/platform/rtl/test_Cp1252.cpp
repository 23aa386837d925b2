#include "platform/rtl/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, BytesToCharacters) {
    struct Case { unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {0x41, u'A'}, {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToChar(c.byte).unicode(), c.ch) << int(c.byte);
        EXPECT_EQ(CharToCp1252(c.ch), int(c.byte)) << int(c.byte);
    }
}

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = Cp1252ToString(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(StringToCp1252(text), all);
    EXPECT_TRUE(IsCp1252Text(text));
}

// UTF-16 code units as they stand, lone surrogates included.
static QString Units(const char16_t* units, qsizetype size) {
    return QString(reinterpret_cast<const QChar*>(units), size);
}

TEST(Cp1252, CharactersOutsideBecomeQuestionMarks) {
    struct Case { QString text; QByteArray bytes; bool representable; };
    const Case cases[] = {
        {u"Jos\u00e9 \u20ac5"_qs, "Jos\xe9 \x80" "5", true},
        {u"\u0101b"_qs, "?b", false},               // a with macron
        {u"\u0080"_qs, "?", false},                 // a C1 control Windows-1252 does not hold
        {QString::fromUcs4(U"x\U0001F600y"), "x?y", false}, // one mark per code point
        {Units(u"a\xD800" u"b", 3), "a?b", false},    // a lone high surrogate
        {Units(u"a\xDC00", 2), "a?", false},      // a lone low surrogate at the end
        {Units(u"\xD83D", 1), "?", false},        // a pair cut off at the end
        {Units(u"\xDE00\xD83D\xDE00", 3), "??", false}, // a low before a whole pair
        {QString(), QByteArray(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToCp1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(IsCp1252Text(c.text), c.representable) << c.text.toStdString();
    }
}

TEST(Cp1252, TextFilesAreUtf8OrWindows1252) {
    struct Case { QByteArray bytes; QString text; };
    const Case cases[] = {
        {"plain", u"plain"_qs},
        {"\xEF\xBB\xBFna\xC3\xAFve", u"na\u00efve"_qs},     // UTF-8 with a byte-order mark
        {"na\xC3\xAFve", u"na\u00efve"_qs},                 // UTF-8 without
        {"na\xEFve \x80", u"na\u00efve \u20ac"_qs},         // not UTF-8: Windows-1252
        {"caf\xC3", u"caf\u00c3"_qs},                       // a cut-off UTF-8 sequence is not UTF-8
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.bytes.toStdString();
}
