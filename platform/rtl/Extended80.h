#pragma once
// The 80-bit extended float of the configuration files, held as its ten bytes
// (64-bit mantissa with explicit integer bit, 15-bit exponent with bias 16383,
// sign bit; little-endian). Encoding and decoding are done in integer
// arithmetic, so the bytes are the same on every processor; no long double.

#include <array>
#include <compare>
#include <cstdint>

class Extended80 {
public:
    using Bytes = std::array<std::uint8_t, 10>;

    Extended80() = default; // +0
    static Extended80 FromBytes(const Bytes& bytes);
    // The exact widening of a double (every double is an 80-bit value).
    static Extended80 FromDouble(double value);
    // The exact value of a 64-bit integer (the mantissa holds 64 bits).
    static Extended80 FromInt64(std::int64_t value);
    // The 80-bit value nearest to a decimal constant such as "3.1" or "2.4"
    // (halves to even); this is how a version constant is compared with a
    // version read from a file. Accepts an optional sign, digits with '.' or ','
    // and an exponent ("1e3"); raises EConvertError on anything else.
    static Extended80 FromDecimal(const char* text);

    const Bytes& ToBytes() const { return fBytes; }
    // Nearest double (halves to even); too large gives an infinity, too small
    // a subnormal or zero; a NaN stays a NaN.
    double ToDouble() const;
    bool IsNaN() const;

    // Numeric comparison (not byte comparison): -0 equals +0; NaN is unordered.
    std::partial_ordering operator<=>(const Extended80& other) const;
    bool operator==(const Extended80& other) const;

private:
    Bytes fBytes{};
};
