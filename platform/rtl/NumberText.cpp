/*
 * Turns numbers into text and back, using the separators in Formats() at the moment of the call,
 * so a text must be read under the settings it was written with. Apart from a shortcut for whole
 * numbers in FloatToStr, a double first becomes decimal digits and an exponent in ToDecimal;
 * FloatToStrF or ApplyPattern then only lays the digits out. FormatArgs walks a printf-like string
 * and passes its floats to FloatToStrF, while FormatFloat parses a picture such as "#,##0.00". The
 * reading functions check the syntax themselves before converting; the Try forms return false on
 * bad text, the plain ones raise EConvertError.
 */
#include "platform/rtl/NumberText.h"

#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace rtl {

namespace {

// A value as decimal digits: 0.d1d2d3... x 10^exponent. No digits means zero.
struct Decimal {
    bool negative = false;
    bool nan = false;
    bool infinite = false;
    int exponent = 0;
    std::string digits;
    // Also true for NaN and infinity, whose digits stay empty, so those two must be ruled out
    // before this is asked.
    bool isZero() const { return digits.empty(); }
};

constexpr int kMaxDigits = 18;
// More decimals than a double can need: the smallest has an exponent near -323, so the cut in
// ToDecimal lies far beyond its 18 digits and changes nothing.
constexpr int kUnlimited = 9999;

// The value with at most `precision` significant digits and at most `decimals`
// digits after the decimal point.
Decimal ToDecimal(double value, int precision, int decimals)
{
    // The value is rounded twice, so the precision can change the last decimal. 2.675 is stored as
    // 2.67499999999999982...: with 18 digits and 2 decimals it gives 2.67, with 15 digits it first
    // becomes 2.67500000000000 and then 2.68.
    Decimal d;
    d.negative = std::signbit(value);
    if (std::isnan(value)) {
        d.nan = true;
        return d;
    }
    if (std::isinf(value)) {
        d.infinite = true;
        return d;
    }
    if (value == 0)
        return d;
    // First the value with `precision` significant digits (correctly rounded,
    // as the old run-time's scaling to a whole number did), ...
    precision = std::clamp(precision, 1, kMaxDigits);
    // (to_chars writes what "%.*e" writes, without printf's locale and stream
    // machinery, which a list of numbers feels)
    char buffer[48];
    // One byte is held back for the terminator that atoi needs below. At most 18 digits, a point
    // and an exponent such as e-308 are written, 24 characters, so the buffer cannot run out.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, precision - 1);
    *written.ptr = '\0';
    // "d.ddde+XX"
    d.digits.push_back(buffer[0]);
    const char* p = buffer + 1;
    // With a precision of 1 there is no point: 0.05 is written "5e-02".
    if (*p == '.')
        ++p;
    while (*p >= '0' && *p <= '9')
        d.digits.push_back(*p++);
    // The text has its point after the first digit, a Decimal before it, hence the + 1: 1234.5 is
    // written 1.2345e+03 and becomes 0.12345 x 10^4.
    d.exponent = std::atoi(p + 1) + 1;

    // ... then those digits cut to `decimals` places, halves away from zero.
    const long keepLong = static_cast<long>(d.exponent) + decimals;
    // The first digit lies at least two places below the last one kept, so rounding cannot reach
    // it: 0.004 with 1 decimal has exponent -2 and keepLong -1, and becomes zero.
    if (keepLong < 0) {
        d.digits.clear();
        return d;
    }
    const auto keep = static_cast<std::size_t>(keepLong);
    if (keep < d.digits.size()) {
        // keep may be 0, when the first digit alone decides: 0.006 with 2 decimals has digits
        // starting with 6 and exponent -2, and rounds up to a lone 1 with exponent -1, which is
        // 0.01.
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            std::size_t i = keep;
            // Carries over a run of nines. When the run reaches the front a new leading 1 moves
            // the exponent up: 9.996 with 2 decimals keeps 999, which turns into 1000 with
            // exponent 2, so 10.00.
            while (i > 0 && d.digits[i - 1] == '9') {
                d.digits[i - 1] = '0';
                --i;
            }
            if (i == 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            } else {
                ++d.digits[i - 1];
            }
        }
    }
    // Without trailing zeros the digit count tells how many decimals are needed, and a value
    // rounded away completely ends up with no digits, the mark of zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

QString SpecialText(const Decimal& d)
{
    if (d.nan)
        return QStringLiteral("NAN");
    return d.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Expects bare digits, since a sign would be counted as one of them.
QString GroupThousands(const QString& integer)
{
    const QChar separator = Formats().ThousandSeparator;
    QString out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes where a multiple of three digits is still to come: in 1234567 before
        // the 2 (six left) and the 5 (three left).
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integer[i];
    }
    return out;
}

// Integer digits (at least "0") and exactly `decimals` decimal digits.
QString IntegerDigits(const Decimal& d)
{
    if (d.exponent <= 0 || d.isZero())
        return QStringLiteral("0");
    QString s;
    // Places past the stored digits are zeros: 1200 is held as "12" with exponent 4.
    for (int i = 0; i < d.exponent; ++i)
        s += QChar::fromLatin1(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    return s;
}

QString DecimalDigits(const Decimal& d, int decimals)
{
    QString s;
    for (int i = 0; i < decimals; ++i) {
        // A negative index is a zero between the point and the first digit. 0.05 is "5" with
        // exponent -1, so three decimals read the indexes -1, 0 and 1 and give "050".
        const long index = static_cast<long>(d.exponent) + i;
        s += QChar::fromLatin1(index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[index] : '0');
    }
    return s;
}

QString FixedText(const Decimal& d, int decimals, bool thousands)
{
    QString integer = IntegerDigits(d);
    if (thousands)
        integer = GroupThousands(integer);
    // A value rounded to zero loses its sign: -0.001 with 2 decimals is "0.00", not "-0.00".
    QString s = (d.negative && !d.isZero()) ? QStringLiteral("-") : QString();
    s += integer;
    if (decimals > 0)
        s += Formats().DecimalSeparator + DecimalDigits(d, decimals);
    return s;
}

QString ExponentDigits(int exponent, int minDigits, bool plusSign)
{
    // minDigits does not count the sign: 4 with two digits and plusSign gives "+04".
    QString s = exponent < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    s += QString::number(std::abs(exponent)).rightJustified(minDigits, QChar('0'));
    return s;
}

} // namespace

QString FloatToStrF(double value, FloatFormat format, int precision, int digits)
{
    precision = std::clamp(precision, 1, kMaxDigits);
    const QChar sep = Formats().DecimalSeparator;
    switch (format) {
    case FloatFormat::General: {
        const Decimal d = ToDecimal(value, precision, kUnlimited);
        if (d.nan || d.infinite)
            return SpecialText(d);
        if (d.isZero())
            return QStringLiteral("0");
        const QString sign = d.negative ? QStringLiteral("-") : QString();
        // d.exponent is the number of digits before the point. 123456 with precision 5 has 6 and
        // becomes "1.2346E5"; 0.0001 has exponent -3 and is still written out, 0.00001 has -4 and
        // becomes "1E-5".
        if (d.exponent > precision || d.exponent < -3) {
            QString s = sign + QChar::fromLatin1(d.digits[0]);
            if (d.digits.size() > 1)
                s += sep + QString::fromLatin1(d.digits.substr(1));
            return s + "E" + ExponentDigits(d.exponent - 1, std::clamp(digits, 0, 4), false);
        }
        // Just the decimals that carry a digit: 0.05 has one digit and exponent -1, so 2; 1200
        // would give -2, held at 0.
        const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
        return FixedText(d, decimals, false);
    }
    case FloatFormat::Exponent: {
        const Decimal d = ToDecimal(value, precision, kUnlimited);
        if (d.nan || d.infinite)
            return SpecialText(d);
        std::string mantissa = d.digits;
        // Puts back the zeros that ToDecimal removed, as this form shows exactly precision digits.
        // It also gives zero, which has no digits, a mantissa to read from.
        mantissa.resize(precision, '0');
        QString s = (d.negative && !d.isZero()) ? QStringLiteral("-") : QString();
        s += QChar::fromLatin1(mantissa[0]);
        if (precision > 1)
            s += sep + QString::fromLatin1(mantissa.substr(1));
        return s + "E" + ExponentDigits(d.isZero() ? 0 : d.exponent - 1, std::clamp(digits, 0, 4), true);
    }
    case FloatFormat::Fixed:
    case FloatFormat::Number: {
        digits = std::clamp(digits, 0, 18);
        const Decimal d = ToDecimal(value, precision, digits);
        if (d.nan || d.infinite)
            return SpecialText(d);
        // Too many integer digits for the precision, so the general form takes over and writes an
        // exponent: 1e18 has 19 digits against at most 18 and becomes "1E18". That branch does not
        // call back, so the recursion is one level deep.
        if (d.exponent > precision)
            return FloatToStrF(value, FloatFormat::General, precision, 0);
        return FixedText(d, digits, format == FloatFormat::Number);
    }
    }
    return QString();
}

QString FloatToStr(double value)
{
    // A whole number of at most 15 digits is written as its digits: the
    // general format neither rounds nor switches to an exponent for it (most
    // totals in a list are whole).
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Reached by fractions, NaN, infinities and whole numbers from 1e15 on. 1e15 has 16 digits,
    // one more than the precision, and is written "1E15". Negative zero takes the shortcut above
    // and loses its sign in the cast.
    return FloatToStrF(value, FloatFormat::General, 15, 0);
}

// ---------------------------------------------------------------- Format

namespace {

[[noreturn]] void BadFormat(const QString& format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

[[noreturn]] void NoArgument(const QString& format)
{
    throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format));
}

QString UnsignedText(qint64 value, int base)
{
    // Negative values that fit in 32 bits are shown as their 32-bit pattern.
    if (value < 0 && value >= std::numeric_limits<qint32>::min())
        return QString::number(static_cast<quint32>(static_cast<qint32>(value)), base).toUpper();
    // Below -2^31 the full 64-bit pattern is shown: -2147483649 in hex is FFFFFFFF7FFFFFFF, while
    // -1 above is just FFFFFFFF.
    return QString::number(static_cast<quint64>(value), base).toUpper();
}

QString MinimumDigits(QString text, int digits)
{
    // The sign is set aside so that the zeros go behind it and it does not count as a digit: "-5"
    // with 3 digits is "-005". A negative count, meaning no precision given, adds nothing.
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    if (text.size() < digits)
        text = text.rightJustified(digits, QChar('0'));
    return negative ? "-" + text : text;
}

} // namespace

QString FormatArgs(const QString& format, std::initializer_list<FormatArg> argList)
{
    // This vector is not changed after this line, so the references that takeArg returns stay
    // valid until the function ends.
    const std::vector<FormatArg> args(argList);
    std::size_t next = 0;
    QString out;
    const int n = static_cast<int>(format.size());
    int i = 0;

    auto takeArg = [&]() -> const FormatArg& {
        if (next >= args.size())
            NoArgument(format);
        return args[next++];
    };
    auto readNumber = [&](int& value) -> bool {
        if (i < n && format[i] == '*') {
            // A '*' uses up an argument from the same list, ahead of the value itself: "%*d" reads
            // first the width and then the number.
            const FormatArg& a = takeArg();
            if (a.kind() != FormatArg::Kind::Integer)
                BadFormat(format);
            value = static_cast<int>(a.integer());
            ++i;
            return true;
        }
        if (i >= n || !format[i].isDigit())
            return false;
        value = 0;
        while (i < n && format[i].isDigit()) {
            // Held at 100000 after each digit, so a long run of digits cannot overflow the int.
            value = std::min(value * 10 + format[i].digitValue(), 100000);
            ++i;
        }
        return true;
    };

    while (i < n) {
        const QChar c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < n && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool leftAlign = false;
        int width = -1;
        int precision = -1;
        // An index ("%1:s") chooses the argument; later ones follow it.
        if (i < n && format[i].isDigit()) {
            // Looks ahead without moving i, because digits are an index only when a ':' follows.
            // In "%5d" they are left in place for the width.
            int j = i;
            while (j < n && format[j].isDigit())
                ++j;
            if (j < n && format[j] == ':') {
                next = static_cast<std::size_t>(std::min(format.mid(i, j - i).toInt(), 100000));
                i = j + 1;
            }
        }
        if (i < n && format[i] == '-') {
            leftAlign = true;
            ++i;
        }
        {
            int w = 0;
            if (readNumber(w))
                width = w;
        }
        if (i < n && format[i] == '.') {
            ++i;
            int p = 0;
            // A point without a number means precision 0, unlike no point at all, which leaves -1
            // and lets the type choose its default.
            precision = readNumber(p) ? p : 0;
        }
        if (i >= n)
            BadFormat(format);
        const QChar type = format[i++].toLower();
        // Taken after width and precision, since a '*' in either of them comes earlier in the
        // argument list. The kind must match the letter exactly: an integer given to %f raises
        // instead of being converted.
        const FormatArg& arg = takeArg();
        QString text;
        switch (type.unicode()) {
        case 'd':
            if (arg.kind() != FormatArg::Kind::Integer)
                BadFormat(format);
            // For the integer types the precision is a minimum number of digits, for %s a maximum
            // length.
            text = MinimumDigits(QString::number(arg.integer()), precision);
            break;
        case 'u':
            if (arg.kind() != FormatArg::Kind::Integer)
                BadFormat(format);
            text = MinimumDigits(UnsignedText(arg.integer(), 10), precision);
            break;
        case 'x':
            if (arg.kind() != FormatArg::Kind::Integer)
                BadFormat(format);
            text = MinimumDigits(UnsignedText(arg.integer(), 16), precision);
            break;
        case 's':
            if (arg.kind() != FormatArg::Kind::Text)
                BadFormat(format);
            text = arg.text();
            if (precision >= 0 && text.size() > precision)
                text.truncate(precision);
            break;
        case 'f':
        case 'n':
        case 'e':
        case 'g': {
            if (arg.kind() != FormatArg::Kind::Float)
                BadFormat(format);
            const double v = arg.floating();
            if (type == 'f')
                text = FloatToStrF(v, FloatFormat::Fixed, kMaxDigits, precision < 0 ? 2 : precision);
            else if (type == 'n')
                text = FloatToStrF(v, FloatFormat::Number, kMaxDigits, precision < 0 ? 2 : precision);
            else if (type == 'e')
                text = FloatToStrF(v, FloatFormat::Exponent, precision < 0 ? 15 : precision, 3);
            else
                text = FloatToStrF(v, FloatFormat::General, precision < 0 ? 15 : precision, 0);
            break;
        }
        default:
            BadFormat(format);
        }
        // Width is a minimum and does not shorten the text. The -1 for no width, or a negative one
        // from '*', fails this test and pads nothing.
        if (width > text.size())
            text = leftAlign ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

// ---------------------------------------------------------------- FormatFloat

namespace {

struct PatternItem {
    enum Kind { Literal, Zero, Hash, Point, Exponent } kind;
    QString text;       // Literal
    bool plus = false;  // Exponent: "E+" shows the sign always
    int expDigits = 0;  // Exponent: minimum digits
};

struct Pattern {
    std::vector<PatternItem> items;
    bool thousands = false;
    bool scientific = false;
    int intPlaces = 0;     // placeholders before the point
    int intZeros = 0;      // placeholders from the first '0' before the point
    int decPlaces = 0;     // placeholders after the point
    int decZeros = 0;      // placeholders up to the last '0' after the point
};

QStringList SplitSections(const QString& pattern)
{
    // Starts with one empty section, so there is one to append to and sections[0] exists even for
    // an empty pattern. The quotes stay in the text because ParsePattern needs them; here they
    // only keep a quoted ';' from splitting.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Pattern ParsePattern(const QString& section)
{
    Pattern p;
    bool afterPoint = false;
    bool seenZero = false;
    const int n = static_cast<int>(section.size());
    auto literal = [&](const QString& text) {
        if (!p.items.empty() && p.items.back().kind == PatternItem::Literal)
            p.items.back().text += text;
        else
            p.items.push_back({PatternItem::Literal, text});
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == '\'' || c == '"') {
            const int end = static_cast<int>(section.indexOf(c, i + 1));
            // A quote that is not closed runs to the end of the section.
            const int stop = end < 0 ? n : end;
            literal(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.decPlaces;
                // The last '0' after the point wins, so a '#' before it is forced as well: "0.#0"
                // has decZeros 2, "0.0#" has 1.
                if (c == '0')
                    p.decZeros = p.decPlaces;
            } else {
                ++p.intPlaces;
                if (c == '0')
                    seenZero = true;
                // From the first '0' on, a '#' counts as a forced place too: "#,##0" gives
                // intPlaces 4 and intZeros 1, "0##" gives intZeros 3.
                if (seenZero)
                    ++p.intZeros;
            }
            p.items.push_back({c == '0' ? PatternItem::Zero : PatternItem::Hash, QString()});
        } else if (c == '.') {
            if (afterPoint) {
                continue; // only the first point counts
            }
            afterPoint = true;
            p.items.push_back({PatternItem::Point, QString()});
        } else if (c == ',') {
            // The comma is a switch and is not printed where it stands; after the point it has no
            // effect.
            if (!afterPoint)
                p.thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < n && (section[i + 1] == '+' || section[i + 1] == '-') &&
                   !p.scientific) {
            PatternItem e{PatternItem::Exponent, QString(c)};
            e.plus = section[i + 1] == '+';
            i += 2;
            while (i < n && section[i] == '0') {
                ++e.expDigits;
                ++i;
            }
            // The loop's own ++i steps over the last character handled here, so one step back is
            // needed or the next one would be skipped.
            --i;
            p.scientific = true;
            p.items.push_back(e);
        } else {
            literal(QString(c));
        }
    }
    return p;
}

QString ApplyPattern(const Pattern& p, const Decimal& d, bool showMinus)
{
    QString integer;   // all integer digits
    QString decimals;  // decimal digits, trailing '#' zeros removed
    int exponent = 0;
    if (p.scientific) {
        // Moves the point so that the mantissa has as many integer digits as the picture has
        // places. 12345 in "0.00E+00" comes in as 123 with exponent 5; lead is 1, so the exponent
        // shown is 4 and the text is "1.23E+04".
        const int lead = std::max(1, p.intPlaces);
        exponent = d.isZero() ? 0 : d.exponent - lead;
        Decimal m = d;
        m.exponent = d.isZero() ? 0 : lead;
        integer = IntegerDigits(m);
        decimals = DecimalDigits(m, p.decPlaces);
        if (p.intPlaces == 0 && integer == "0")
            integer.clear();
    } else {
        integer = IntegerDigits(d);
        decimals = DecimalDigits(d, p.decPlaces);
    }
    // A lone 0 is dropped here and comes back below only if the picture has a '0' before the
    // point: 0.5 is ".5" in "#.##" but "0.50" in "0.00".
    if (integer == "0")
        integer.clear();
    while (decimals.size() > p.decZeros && decimals.endsWith('0'))
        decimals.chop(1);
    // Padding comes before grouping so that the added zeros are grouped too: 5 in "0,000" is first
    // 0005 and then "0,005".
    if (integer.size() < p.intZeros)
        integer = integer.rightJustified(p.intZeros, QChar('0'));
    if (p.thousands)
        integer = GroupThousands(integer);

    QString out = showMinus ? QStringLiteral("-") : QString();
    int intSeen = 0;
    int decSeen = 0;
    bool afterPoint = false;
    const int intLength = static_cast<int>(integer.size());
    for (const PatternItem& item : p.items) {
        switch (item.kind) {
        case PatternItem::Literal:
            out += item.text;
            break;
        case PatternItem::Zero:
        case PatternItem::Hash:
            if (afterPoint) {
                if (decSeen < decimals.size())
                    out += decimals[decSeen];
                ++decSeen;
            } else if (p.thousands) {
                // The grouped digits are written as one block at the first placeholder.
                if (intSeen == 0)
                    out += integer;
                ++intSeen;
            } else {
                // Placeholder k (of intPlaces) shows the digit at the same place
                // from the right; the first one also shows every digit beyond.
                const int fromRight = p.intPlaces - intSeen; // 1-based
                if (intSeen == 0) {
                    // extra counts the digits from the left that belong to the first placeholder.
                    // 12345 in "00-00" has 5 digits for 4 places, so the first one writes "12",
                    // the second "3", and after the literal come "4" and "5": "123-45".
                    const int extra = intLength - fromRight + 1;
                    if (extra > 0)
                        out += integer.left(extra);
                } else if (fromRight <= intLength) {
                    out += integer[intLength - fromRight];
                }
                ++intSeen;
            }
            break;
        case PatternItem::Point:
            afterPoint = true;
            // Without decimals the separator goes as well: 3 in "0.##" is "3", not "3.".
            if (!decimals.isEmpty())
                out += Formats().DecimalSeparator;
            break;
        case PatternItem::Exponent:
            out += item.text + ExponentDigits(exponent, item.expDigits, item.plus);
            break;
        }
    }
    return out;
}

} // namespace

// The sections are for positive, negative and zero values, split by ';'. Unlike FloatToStrF, a
// picture without an exponent does not switch to one for a large value: 1e20 in "0" is a 1 with
// twenty zeros.
QString FormatFloat(const QString& pattern, double value)
{
    if (pattern.isEmpty() || std::isnan(value) || std::isinf(value))
        return FloatToStr(value);
    const QStringList sections = SplitSections(pattern);
    auto sectionOr = [&](int index) {
        return index < sections.size() && !sections[index].isEmpty() ? sections[index] : sections[0];
    };
    auto digitsFor = [](const Pattern& p, double v) {
        // In scientific form the places of the picture are the significant digits, so the cut by
        // decimals is switched off; otherwise it would depend on the size of the value.
        if (p.scientific)
            return ToDecimal(v, std::max(1, p.intPlaces + p.decPlaces), kUnlimited);
        return ToDecimal(v, 15, p.decPlaces);
    };

    const bool negative = std::signbit(value) && value != 0;
    int index = negative ? 1 : 0;
    Pattern p = ParsePattern(sectionOr(index));
    Decimal d = digitsFor(p, value);
    // Tested on the rounded digits, not on the value, as the section's own decimals decide: -0.001
    // in "0.00" ends here and is written "0.00" without a minus.
    if (d.isZero()) {
        // Rounded to zero: the zero section, else the first one.
        const int zeroIndex = sections.size() > 2 && !sections[2].isEmpty() ? 2 : 0;
        if (zeroIndex != index) {
            index = zeroIndex;
            p = ParsePattern(sections[index]);
            d = digitsFor(p, 0.0);
        }
    }
    // A negative section of its own has to write its sign itself: -1.5 in "0.00;(0.00)" is
    // "(1.50)". When the first section stands in for it, the minus is added.
    const bool ownNegativeSection = index == 1 && sections.size() > 1 && !sections[1].isEmpty();
    const bool showMinus = negative && !d.isZero() && !ownNegativeSection;
    return ApplyPattern(p, d, showMinus);
}

QString IntToStr(qint64 value) { return QString::number(value); }

// Digits is a minimum: 255 with 4 gives "00FF", and a longer number is not cut.
QString IntToHex(qint64 value, int digits) { return MinimumDigits(UnsignedText(value, 16), digits); }

// ---------------------------------------------------------------- reading numbers

namespace {

bool IsBlank(QChar c) { return c.unicode() <= ' '; }

} // namespace

// Leaves value untouched when it returns false. Thousand separators are not accepted, and words
// such as "INF" or "NAN" fail because at least one digit is needed.
bool TryStrToFloat(const QString& text, double& value)
{
    const QChar separator = Formats().DecimalSeparator;
    int i = 0;
    int n = static_cast<int>(text.size());
    while (i < n && IsBlank(text[i]))
        ++i;
    while (n > i && IsBlank(text[n - 1]))
        --n;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string integer;
    std::string fraction;
    bool afterSeparator = false;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch >= '0' && ch <= '9')
            (afterSeparator ? fraction : integer) += static_cast<char>(ch.unicode());
        else if (ch == separator && !afterSeparator)
            afterSeparator = true;
        else
            break;
    }
    // One side of the separator may be empty, so with '.' both "5." and ".5" are read, but not
    // both sides, so "." is refused.
    if (integer.empty() && fraction.empty())
        return false;
    std::string exponent;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponent += static_cast<char>(text[i++].unicode());
        const std::size_t signLength = exponent.size();
        while (i < n && text[i] >= '0' && text[i] <= '9')
            exponent += static_cast<char>(text[i++].unicode());
        // An 'e' must be followed by at least one digit: "1e" and "1e+" are refused.
        if (exponent.size() == signLength)
            return false;
    }
    if (i != n)
        return false;

    // Rebuilt with '.' whatever the separator in use, because from_chars takes no other, and
    // without the sign, because it refuses a leading '+'.
    std::string c = integer.empty() ? std::string("0") : integer;
    if (!fraction.empty())
        c += "." + fraction;
    if (!exponent.empty())
        c += "e" + exponent;
    double result = 0;
    const char* end = c.data() + c.size();
    const auto [ptr, ec] = std::from_chars(c.data(), end, result);
    if (ptr != end)
        return false;
    // from_chars reports both ends of the range with this one code and leaves result as it was.
    if (ec == std::errc::result_out_of_range) {
        // Too small becomes zero, too large is refused. The power of ten of the
        // first significant digit tells which.
        const std::string all = integer + fraction;
        const std::size_t first = all.find_first_not_of('0');
        if (first != std::string::npos) {
            // The exponent text may have any number of digits: strtol saturates,
            // and the sum is taken on a clamped value so that it cannot overflow.
            const long digits = static_cast<long>(integer.size()) - static_cast<long>(first) - 1;
            const long written = std::clamp(std::strtol(exponent.c_str(), nullptr, 10), -1000000000L, 1000000000L);
            // "0.0001e-400" has its first significant digit at 10^-4, so the power is -404 and the
            // value becomes 0; "1e400" gives 400 and is refused.
            const long power = digits + written;
            if (power >= 0)
                return false;
        }
        result = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    // "-0", or a negative number too small to hold, gives plain 0 and not negative zero.
    value = negative && result != 0 ? -result : result;
    return true;
}

double StrToFloat(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// The fallback also stands in for a well-formed number that is too large.
double StrToFloatDef(const QString& text, double fallback)
{
    double value = 0;
    return TryStrToFloat(text, value) ? value : fallback;
}

namespace {

// Leading blanks, a sign, then decimal digits or hex digits after "$" or "0x".
bool ParseInteger(const QString& text, quint64& magnitude, bool& negative, bool& hex)
{
    const int n = static_cast<int>(text.size());
    int i = 0;
    // Only spaces in front are skipped; a blank behind the number makes the text invalid, unlike
    // in TryStrToFloat.
    while (i < n && text[i] == ' ')
        ++i;
    negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    hex = false;
    if (i < n && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses empty text, a lone sign and a bare "$" or "0x".
    if (i >= n)
        return false;
    const quint64 base = hex ? 16 : 10;
    magnitude = 0;
    for (; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        int v = -1;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (hex && ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (hex && ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        if (v < 0)
            return false;
        // Tested before multiplying, since an unsigned overflow would wrap silently into a wrong
        // but plausible number.
        if (magnitude > (std::numeric_limits<quint64>::max() - static_cast<quint64>(v)) / base)
            return false;
        magnitude = magnitude * base + static_cast<quint64>(v);
    }
    return true;
}

} // namespace

bool TryStrToInt64(const QString& text, qint64& value)
{
    quint64 magnitude = 0;
    bool negative = false;
    bool hex = false;
    if (!ParseInteger(text, magnitude, negative, hex))
        return false;
    // Hex gives the bit pattern ($FFFFFFFFFFFFFFFF is -1); decimal must fit.
    const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (!hex && magnitude > limit)
        return false;
    // Negated as unsigned, because the lowest value has the magnitude 2^63, which does not fit a
    // signed 64-bit integer; the wrapped pattern is already the right one.
    value = static_cast<qint64>(negative ? 0ULL - magnitude : magnitude);
    return true;
}

bool TryStrToInt(const QString& text, int& value)
{
    quint64 magnitude = 0;
    bool negative = false;
    bool hex = false;
    if (!ParseInteger(text, magnitude, negative, hex))
        return false;
    if (hex) {
        // Hex up to $FFFFFFFF gives the 32-bit pattern ($FFFFFFFF is -1).
        if (magnitude > 0xFFFFFFFFULL)
            return false;
        const auto bits = static_cast<quint32>(magnitude);
        // The minus works on the 32-bit pattern: "-$1" gives -1 and "-$FFFFFFFF" gives 1.
        value = static_cast<qint32>(negative ? 0U - bits : bits);
        return true;
    }
    const quint64 limit = static_cast<quint64>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return false;
    // Negated in 64 bits, since the magnitude 2147483648 of the lowest int does not fit an int.
    value = static_cast<int>(negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude));
    return true;
}

int StrToInt(const QString& text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int StrToIntDef(const QString& text, int fallback)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

qint64 StrToInt64(const QString& text)
{
    qint64 value = 0;
    if (!TryStrToInt64(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

qint64 StrToInt64Def(const QString& text, qint64 fallback)
{
    qint64 value = 0;
    return TryStrToInt64(text, value) ? value : fallback;
}

// ---------------------------------------------------------------- rounding

namespace {

// The test is written as "not inside the range" so that NaN, which fails every comparison, raises
// too.
void CheckRange(double value)
{
    // -2^63 is the lowest 64-bit integer, 2^63 the first double above the highest.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        throw ERangeError(QStringLiteral("Invalid floating point operation"));
}

} // namespace

// Rounds halves to the even neighbour, unlike the text functions, which round them away from zero:
// 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
qint64 Round(double value)
{
    const double whole = std::trunc(value);
    const double rest = value - whole; // exact for doubles
    double result = whole;
    // Adding 0.5 and cutting would fail just below a half: 0.49999999999999994 + 0.5 is already 1
    // in a double. For an exact half the remainder of whole by 2 tells whether it is odd; it is -1
    // for negative odd numbers, hence the test against 0.
    if (std::fabs(rest) > 0.5 || (std::fabs(rest) == 0.5 && std::fmod(whole, 2.0) != 0))
        result = whole + (value < 0 ? -1.0 : 1.0);
    // Must come before the cast, which is undefined for a double outside the 64-bit range.
    CheckRange(result);
    return static_cast<qint64>(result);
}

// Cuts toward zero, so -2.7 gives -2, and raises ERangeError where the result does not fit.
qint64 Trunc(double value)
{
    const double whole = std::trunc(value);
    CheckRange(whole);
    return static_cast<qint64>(whole);
}

// Stays a double, so it needs no range check and works for values that Trunc refuses.
double Int(double value) { return std::trunc(value); }

// Keeps the sign of the value: -2.75 gives -0.75, so Int and Frac add up to the value again.
double Frac(double value) { return value - std::trunc(value); }

} // namespace rtl
