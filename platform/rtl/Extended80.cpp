#include "platform/rtl/Extended80.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;

// The value of the ten bytes taken apart. For a finite non-zero value the
// mantissa is normalised (integer bit set) and value = mantissa * 2^(exponent - 63).
struct Parts {
    enum class Kind { Zero, Finite, Infinity, NaN };
    Kind kind = Kind::Zero;
    bool negative = false;
    int exponent = 0;
    std::uint64_t mantissa = 0;
};

Parts Decompose(const Extended80::Bytes& b) {
    Parts p;
    std::uint64_t m = 0;
    for (int i = 7; i >= 0; --i)
        m = (m << 8) | b[i];
    const int se = b[8] | (b[9] << 8);
    p.negative = (se & 0x8000) != 0;
    const int e = se & 0x7FFF;
    if (e == kMaxExponent) {
        // Only the fraction decides: an integer bit alone is an infinity.
        p.kind = (m << 1) == 0 ? Parts::Kind::Infinity : Parts::Kind::NaN;
        return p;
    }
    if (m == 0) {
        p.kind = Parts::Kind::Zero;
        return p;
    }
    p.kind = Parts::Kind::Finite;
    // A biased exponent of 0 (denormal) has the same scale as 1.
    int exponent = std::max(e, 1) - kBias;
    const int shift = std::countl_zero(m);
    m <<= shift;
    exponent -= shift;
    p.exponent = exponent;
    p.mantissa = m;
    return p;
}

Extended80::Bytes Compose(bool negative, int biasedExponent, std::uint64_t mantissa) {
    Extended80::Bytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(mantissa >> (8 * i));
    const int se = (negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF);
    b[8] = std::uint8_t(se & 0xFF);
    b[9] = std::uint8_t(se >> 8);
    return b;
}

// value >> shift, rounded to nearest with halves to even.
std::uint64_t ShiftRightRounded(std::uint64_t value, int shift) {
    if (shift <= 0)
        return value;
    if (shift > 64)
        return 0;
    if (shift == 64)
        return value > kIntegerBit ? 1 : 0;
    std::uint64_t q = value >> shift;
    const std::uint64_t rest = value & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    return q;
}

// A small unsigned big integer, enough for the exact arithmetic of a decimal
// constant: multiply by a small number, shift, compare, subtract.
class BigUint {
public:
    BigUint() = default;
    explicit BigUint(std::uint32_t v) {
        if (v)
            fLimbs.push_back(v);
    }
    bool IsZero() const { return fLimbs.empty(); }
    void MulAdd(std::uint32_t mul, std::uint32_t add) {
        std::uint64_t carry = add;
        for (auto& l : fLimbs) {
            const std::uint64_t t = std::uint64_t(l) * mul + carry;
            l = std::uint32_t(t);
            carry = t >> 32;
        }
        if (carry)
            fLimbs.push_back(std::uint32_t(carry));
        Trim();
    }
    void ShiftLeft(int bits) {
        if (IsZero() || bits <= 0)
            return;
        const int words = bits / 32, rest = bits % 32;
        std::vector<std::uint32_t> out(fLimbs.size() + words + 1, 0);
        for (std::size_t i = 0; i < fLimbs.size(); ++i) {
            const std::uint64_t v = std::uint64_t(fLimbs[i]) << rest;
            out[i + words] |= std::uint32_t(v);
            out[i + words + 1] |= std::uint32_t(v >> 32);
        }
        fLimbs = std::move(out);
        Trim();
    }
    int BitLength() const {
        if (IsZero())
            return 0;
        return int(fLimbs.size() - 1) * 32 + (32 - std::countl_zero(fLimbs.back()));
    }
    static int Compare(const BigUint& a, const BigUint& b) {
        if (a.fLimbs.size() != b.fLimbs.size())
            return a.fLimbs.size() < b.fLimbs.size() ? -1 : 1;
        for (std::size_t i = a.fLimbs.size(); i-- > 0;)
            if (a.fLimbs[i] != b.fLimbs[i])
                return a.fLimbs[i] < b.fLimbs[i] ? -1 : 1;
        return 0;
    }
    // this -= other; requires this >= other.
    void Subtract(const BigUint& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < fLimbs.size(); ++i) {
            std::int64_t t = std::int64_t(fLimbs[i]) - borrow - (i < other.fLimbs.size() ? std::int64_t(other.fLimbs[i]) : 0);
            borrow = t < 0 ? 1 : 0;
            if (t < 0)
                t += std::int64_t(1) << 32;
            fLimbs[i] = std::uint32_t(t);
        }
        Trim();
    }

private:
    void Trim() {
        while (!fLimbs.empty() && fLimbs.back() == 0)
            fLimbs.pop_back();
    }
    std::vector<std::uint32_t> fLimbs;
};

// floor(numerator * 2^shift / denominator) for a quotient below 2^65: its low
// 64 bits, the 65th bit in 'overflow', and where the remainder lies against
// half the divisor (for rounding).
struct Division {
    std::uint64_t quotient = 0;
    bool overflow = false;
    int remainderVsHalf = 0; // -1 below half, 0 exactly half, 1 above half
};

Division Divide(const BigUint& numerator, const BigUint& denominator, int shift) {
    BigUint a = numerator, b = denominator;
    if (shift >= 0)
        a.ShiftLeft(shift);
    else
        b.ShiftLeft(-shift);
    Division d;
    for (int bit = 64; bit >= 0; --bit) {
        BigUint t = b;
        t.ShiftLeft(bit);
        if (BigUint::Compare(a, t) >= 0) {
            a.Subtract(t);
            if (bit == 64)
                d.overflow = true;
            else
                d.quotient |= std::uint64_t(1) << bit;
        }
    }
    // Compare 2 * remainder with the divisor.
    a.ShiftLeft(1);
    d.remainderVsHalf = BigUint::Compare(a, b);
    return d;
}

[[noreturn]] void BadText(const char* text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(text ? text : "")));
}

} // namespace

Extended80 Extended80::FromBytes(const Bytes& bytes) {
    Extended80 x;
    x.fBytes = bytes;
    return x;
}

Extended80 Extended80::FromDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int e = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    Extended80 x;
    if (e == 0x7FF) {
        // Infinity, or a NaN keeping its payload (quiet bit included).
        x.fBytes = Compose(negative, kMaxExponent, kIntegerBit | (fraction << 11));
    } else if (e == 0) {
        if (fraction == 0) {
            x.fBytes = Compose(negative, 0, 0);
        } else {
            // A subnormal double is normal in 80 bits.
            const int top = 63 - std::countl_zero(fraction); // value = fraction * 2^-1074
            const std::uint64_t m = fraction << (63 - top);
            x.fBytes = Compose(negative, top - 1074 + kBias, m);
        }
    } else {
        x.fBytes = Compose(negative, e - 1023 + kBias, kIntegerBit | (fraction << 11));
    }
    return x;
}

Extended80 Extended80::FromInt64(std::int64_t value) {
    Extended80 x;
    if (value == 0)
        return x;
    const bool negative = value < 0;
    std::uint64_t m = negative ? (~std::uint64_t(value) + 1) : std::uint64_t(value);
    const int top = 63 - std::countl_zero(m);
    m <<= (63 - top);
    x.fBytes = Compose(negative, top + kBias, m);
    return x;
}

Extended80 Extended80::FromDecimal(const char* text) {
    if (!text)
        BadText(text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    BigUint digits;
    long exponent10 = 0;
    int digitCount = 0;
    bool separator = false;
    for (; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits.MulAdd(10, std::uint32_t(*p - '0'));
            ++digitCount;
            if (separator)
                --exponent10;
        } else if ((*p == '.' || *p == ',') && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    if (digitCount == 0)
        BadText(text);
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool expNegative = false;
        if (*p == '+' || *p == '-')
            expNegative = *p++ == '-';
        if (!(*p >= '0' && *p <= '9'))
            BadText(text);
        long e = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            e = std::min(e * 10 + (*p - '0'), 100000L);
        exponent10 += expNegative ? -e : e;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        BadText(text);

    Extended80 x;
    if (digits.IsZero()) {
        x.fBytes = Compose(negative, 0, 0);
        return x;
    }
    // Far outside the 80-bit range (about 1e-4951 .. 1e4932): decided without arithmetic.
    const long magnitude = exponent10 + digitCount;
    if (magnitude > 4934) {
        x.fBytes = Compose(negative, kMaxExponent, kIntegerBit);
        return x;
    }
    if (magnitude < -4952) {
        x.fBytes = Compose(negative, 0, 0);
        return x;
    }

    // The exact value as numerator / denominator.
    BigUint numerator = digits, denominator(1);
    for (long i = 0; i < exponent10; ++i)
        numerator.MulAdd(10, 0);
    for (long i = 0; i < -exponent10; ++i)
        denominator.MulAdd(10, 0);

    // Scale so that the quotient has 64 bits: value ~ quotient * 2^-shift.
    int shift = 63 - (numerator.BitLength() - denominator.BitLength());
    Division d = Divide(numerator, denominator, shift);
    if (d.overflow) {
        --shift;
        d = Divide(numerator, denominator, shift);
    } else if (!(d.quotient & kIntegerBit)) {
        ++shift;
        d = Divide(numerator, denominator, shift);
    }
    int biased = 63 - shift + kBias;
    if (biased < 1) {
        // Denormal: the scale of the smallest normal exponent, integer bit clear.
        shift = 63 + kBias - 1;
        d = Divide(numerator, denominator, shift);
        biased = 0;
    }
    std::uint64_t m = d.quotient;
    if (d.remainderVsHalf > 0 || (d.remainderVsHalf == 0 && (m & 1))) {
        ++m;
        if (m == 0) { // carried out of 64 bits
            m = kIntegerBit;
            ++biased;
        } else if (biased == 0 && (m & kIntegerBit)) {
            biased = 1; // rounded up into the normal range
        }
    }
    if (biased >= kMaxExponent) {
        x.fBytes = Compose(negative, kMaxExponent, kIntegerBit);
        return x;
    }
    x.fBytes = Compose(negative, biased, m);
    return x;
}

double Extended80::ToDouble() const {
    const Parts p = Decompose(fBytes);
    std::uint64_t bits = 0;
    switch (p.kind) {
    case Parts::Kind::Zero:
        break;
    case Parts::Kind::Infinity:
        bits = std::uint64_t(0x7FF) << 52;
        break;
    case Parts::Kind::NaN: {
        std::uint64_t m = 0;
        for (int i = 7; i >= 0; --i)
            m = (m << 8) | fBytes[i];
        // Keep the top of the payload; always quiet.
        bits = (std::uint64_t(0x7FF) << 52) | (std::uint64_t(1) << 51) | ((m >> 11) & ((std::uint64_t(1) << 52) - 1));
        break;
    }
    case Parts::Kind::Finite:
        if (p.exponent > 1023) {
            bits = std::uint64_t(0x7FF) << 52;
        } else if (p.exponent >= -1022) {
            // q in [2^52, 2^53]; adding it to the exponent field minus one also
            // carries a rounding overflow into the exponent.
            const std::uint64_t q = ShiftRightRounded(p.mantissa, 11);
            bits = (std::uint64_t(p.exponent + 1022) << 52) + q;
            if ((bits >> 52) >= 0x7FF)
                bits = std::uint64_t(0x7FF) << 52;
        } else {
            // Subnormal: value = q * 2^-1074; q may round up to the smallest normal.
            bits = ShiftRightRounded(p.mantissa, -p.exponent - 1011);
        }
        break;
    }
    if (p.negative)
        bits |= std::uint64_t(1) << 63;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool Extended80::IsNaN() const {
    return Decompose(fBytes).kind == Parts::Kind::NaN;
}

std::partial_ordering Extended80::operator<=>(const Extended80& other) const {
    const Parts a = Decompose(fBytes), b = Decompose(other.fBytes);
    if (a.kind == Parts::Kind::NaN || b.kind == Parts::Kind::NaN)
        return std::partial_ordering::unordered;
    if (a.kind == Parts::Kind::Zero && b.kind == Parts::Kind::Zero)
        return std::partial_ordering::equivalent;
    // Signed rank: -1 for negative, 0 for zero, +1 for positive.
    auto sign = [](const Parts& x) { return x.kind == Parts::Kind::Zero ? 0 : (x.negative ? -1 : 1); };
    const int sa = sign(a), sb = sign(b);
    if (sa != sb)
        return sa < sb ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign, both non-zero: compare magnitudes, then flip for negatives.
    auto rank = [](const Parts& x) { return x.kind == Parts::Kind::Infinity ? 1 : 0; };
    int magnitude = 0;
    if (rank(a) != rank(b))
        magnitude = rank(a) < rank(b) ? -1 : 1;
    else if (a.kind == Parts::Kind::Finite && a.exponent != b.exponent)
        magnitude = a.exponent < b.exponent ? -1 : 1;
    else if (a.kind == Parts::Kind::Finite && a.mantissa != b.mantissa)
        magnitude = a.mantissa < b.mantissa ? -1 : 1;
    if (sa < 0)
        magnitude = -magnitude;
    if (magnitude == 0)
        return std::partial_ordering::equivalent;
    return magnitude < 0 ? std::partial_ordering::less : std::partial_ordering::greater;
}

bool Extended80::operator==(const Extended80& other) const {
    return (*this <=> other) == std::partial_ordering::equivalent;
}
