/*
 * Checks an 80-bit floating-point number kept as ten bytes, lowest byte first: eight of mantissa
 * with its integer bit written out, then two of exponent and sign. Hex and ToHex translate between
 * those bytes and readable text, so that results are compared bit for bit and do not depend on
 * what the compiler makes of long double. The tests go from decimal text and doubles into the
 * type, back to double with its rounding, and on to comparison and integers.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extended80.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Reads a pair of digits at every third position, so the text must hold ten pairs with one
// character between them, as ToHex writes them.
Extended80::Bytes Hex(const char* text) {
    Extended80::Bytes b{};
    for (int i = 0; i < 10; ++i)
        b[i] = std::uint8_t(std::strtoul(std::string(text + i * 3, 2).c_str(), nullptr, 16));
    return b;
}

std::string ToHex(const Extended80& x) {
    std::string s;
    char buf[4];
    for (auto b : x.ToBytes()) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    // Drops the space after the last byte, which the expected texts do not have.
    s.pop_back();
    return s;
}

// Comparing bits also tells 0.0 from -0.0, which == treats as equal.
std::uint64_t Bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

} // namespace

TEST(Extended80, DecimalConstantsGiveTheNearest80BitValue) {
    struct Case { const char* text; const char* bytes; };
    // In "3.1" the last two bytes read 4000, one above the exponent 3FFF of 1.0, so the mantissa
    // counts twice; C666... is 1.55, and 2 * 1.55 = 3.1. A negative number differs only in the top
    // bit of the last byte. A comma is accepted as decimal point too.
    const Case cases[] = {
        {"3.1", "66 66 66 66 66 66 66 C6 00 40"},
        {"2.0", "00 00 00 00 00 00 00 80 00 40"},
        {"1.0", "00 00 00 00 00 00 00 80 FF 3F"},
        {"1", "00 00 00 00 00 00 00 80 FF 3F"},
        {"2.4", "9A 99 99 99 99 99 99 99 00 40"},
        {"2.9", "9A 99 99 99 99 99 99 B9 00 40"},
        {"0.5", "00 00 00 00 00 00 00 80 FE 3F"},
        {"0.1", "CD CC CC CC CC CC CC CC FB 3F"},
        {"-3.1", "66 66 66 66 66 66 66 C6 00 C0"},
        {"0", "00 00 00 00 00 00 00 00 00 00"},
        {"3,1", "66 66 66 66 66 66 66 C6 00 40"},
        {"31e-1", "66 66 66 66 66 66 66 C6 00 40"},
        {"1e4933", "00 00 00 00 00 00 00 80 FF 7F"}, // beyond the range: infinity
        {"18446744073709551615", "FF FF FF FF FF FF FF FF 3E 40"}, // 2^64 - 1 is exact
        {"18446744073709551617", "00 00 00 00 00 00 00 80 3F 40"}, // 2^64 + 1: half-way, to even (2^64)
        {"18446744073709551619", "02 00 00 00 00 00 00 80 3F 40"}, // 2^64 + 3: half-way, to even (2^64 + 4)
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(Extended80::FromDecimal(c.text)), c.bytes) << c.text;
}

TEST(Extended80, BadDecimalTextRaises) {
    // The whole text has to be a number: a correct beginning as in "3.1x", or an exponent without
    // digits, is not enough.
    for (const char* text : {"", "abc", "3.1x", "-", "1e", "1.2.3"})
        EXPECT_THROW(Extended80::FromDecimal(text), EConvertError) << text;
}

TEST(Extended80, DoublesWidenExactlyAndComeBack) {
    const double values[] = {0.0, 1.0, -2.5, 3.1, 1e300, -1e-300, 4.9406564584124654e-324 /* smallest subnormal */,
                             2.2250738585072014e-308, std::numeric_limits<double>::max(), 123456789.125};
    // A double has 53 significant bits and a smaller exponent range, so it fits exactly,
    // subnormals included, and the way back must give the same bits.
    for (double v : values) {
        const Extended80 x = Extended80::FromDouble(v);
        EXPECT_EQ(Bits(x.ToDouble()), Bits(v)) << v;
    }
    // A double holding 3.1 is not the 80-bit 3.1 of a file.
    EXPECT_EQ(ToHex(Extended80::FromDouble(3.1)), "00 68 66 66 66 66 66 C6 00 40");
    // The double was rounded to 53 bits, so its lowest bits are zero where the decimal conversion
    // still has 66 66. Values from the two sources must not be compared for equality.
    EXPECT_NE(Extended80::FromDouble(3.1), Extended80::FromDecimal("3.1"));
    // Byte 9 holds the sign in its top bit; the sign of zero must survive.
    EXPECT_EQ(Extended80::FromDouble(-0.0).ToBytes()[9], 0x80);
}

TEST(Extended80, ToDoubleRoundsHalvesToEvenAndHandlesTheEdges) {
    // 1 + 2^-53 is exactly half-way between 1 and the next double: to even (1).
    EXPECT_EQ(Extended80::FromBytes(Hex("00 04 00 00 00 00 00 80 FF 3F")).ToDouble(), 1.0);
    // 1 + 3 * 2^-53 is half-way between 1 + 2^-52 and 1 + 2^-51: to even (1 + 2^-51).
    EXPECT_EQ(Extended80::FromBytes(Hex("00 0C 00 00 00 00 00 80 FF 3F")).ToDouble(), 1.0 + std::ldexp(1.0, -51));
    // Just above half-way goes up.
    EXPECT_EQ(Extended80::FromBytes(Hex("01 04 00 00 00 00 00 80 FF 3F")).ToDouble(), 1.0 + std::ldexp(1.0, -52));
    // The 80-bit 3.1 is the double 3.1.
    EXPECT_EQ(Extended80::FromDecimal("3.1").ToDouble(), 3.1);
    // All ones rounds up into the next power of two.
    EXPECT_EQ(Extended80::FromBytes(Hex("FF FF FF FF FF FF FF FF FF 3F")).ToDouble(), 2.0);
    // Too large: infinity; too small: subnormal or zero.
    EXPECT_TRUE(std::isinf(Extended80::FromDecimal("1e400").ToDouble()));
    EXPECT_TRUE(std::isinf(Extended80::FromDecimal("-1e400").ToDouble()));
    // isinf says nothing about the sign, so that is checked separately.
    EXPECT_LT(Extended80::FromDecimal("-1e400").ToDouble(), 0);
    // Far below half the smallest subnormal, so it becomes zero; 5e-324 is close enough to that
    // subnormal to become it.
    EXPECT_EQ(Extended80::FromDecimal("1e-400").ToDouble(), 0.0);
    EXPECT_EQ(Extended80::FromDecimal("5e-324").ToDouble(), 4.9406564584124654e-324);
    EXPECT_EQ(Extended80::FromDecimal("1e-310").ToDouble(), 1e-310);
    // An 80-bit denormal reads as zero in a double; infinity and NaN stay so.
    EXPECT_EQ(Extended80::FromBytes(Hex("01 00 00 00 00 00 00 00 00 00")).ToDouble(), 0.0);
    // Infinity and NaN share the highest exponent. Only the mantissa tells them apart: 80 with
    // zeros is infinity, C0 with zeros is a NaN.
    EXPECT_TRUE(std::isinf(Extended80::FromBytes(Hex("00 00 00 00 00 00 00 80 FF 7F")).ToDouble()));
    EXPECT_TRUE(std::isnan(Extended80::FromBytes(Hex("00 00 00 00 00 00 00 C0 FF 7F")).ToDouble()));
    EXPECT_TRUE(std::isnan(Extended80::FromDouble(std::nan("")).ToDouble()));
}

TEST(Extended80, ComparesNumerically) {
    const Extended80 v31 = Extended80::FromDecimal("3.1");
    const Extended80 v24 = Extended80::FromDecimal("2.4");
    EXPECT_TRUE(v24 < v31);
    EXPECT_TRUE(v31 <= Extended80::FromDecimal("3.1"));
    EXPECT_TRUE(v31 >= v24);
    // Among negative numbers the larger mantissa is the smaller value, so comparing the bytes
    // alone would give the wrong order.
    EXPECT_TRUE(Extended80::FromDecimal("-3.1") < Extended80::FromDecimal("-2.4"));
    EXPECT_TRUE(Extended80::FromDecimal("-1") < Extended80());
    // The two zeros differ in their sign bit and are still equal.
    EXPECT_EQ(Extended80::FromDouble(0.0), Extended80::FromDouble(-0.0));
    // The same number written as an unnormal (integer bit clear) is equal.
    EXPECT_EQ(Extended80::FromBytes(Hex("00 00 00 00 00 00 00 40 00 40")), Extended80::FromDecimal("1"));
    // Both are infinite as a double, so the comparison has to work on the 80-bit values
    // themselves.
    EXPECT_TRUE(Extended80::FromDecimal("1e5000") > Extended80::FromDecimal("1e4000"));
    const Extended80 nan = Extended80::FromDouble(std::nan(""));
    EXPECT_TRUE(nan.IsNaN());
    // A NaN is unequal even to itself, and both orderings are false.
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < v31);
    EXPECT_FALSE(nan > v31);
}

TEST(Extended80, IntegersAreExact) {
    EXPECT_EQ(ToHex(Extended80::FromInt64(2)), "00 00 00 00 00 00 00 80 00 40");
    EXPECT_EQ(ToHex(Extended80::FromInt64(-1)), "00 00 00 00 00 00 00 80 FF BF");
    EXPECT_EQ(ToHex(Extended80::FromInt64(0)), "00 00 00 00 00 00 00 00 00 00");
    // The mantissa has 64 bits, enough for any 64-bit integer. The minimum is -2^63: a single bit
    // with exponent 3FFF + 63 = 403E, and the sign makes it C03E. The maximum has 63 ones, moved
    // up one place to set the integer bit, hence the FE and the exponent 403D.
    EXPECT_EQ(ToHex(Extended80::FromInt64(std::numeric_limits<std::int64_t>::min())), "00 00 00 00 00 00 00 80 3E C0");
    EXPECT_EQ(ToHex(Extended80::FromInt64(std::numeric_limits<std::int64_t>::max())), "FE FF FF FF FF FF FF FF 3D 40");
}
