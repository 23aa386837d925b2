#pragma once
// Number texts with the rules of the old run-time library, so that every
// screen, file and printout shows numbers exactly as the programs always did:
// - Format's %f and FormatFloat round halves away from zero on the decimal
//   digits of the value (printf rounds the binary value, halves to even);
// - FloatToStr gives at most 15 significant digits;
// - the decimal separator is the process-wide one (Formats()).
//
// Decimal digits of a double, in two steps as the old run-time made them:
// 1. the value is written with a number of significant digits (18 for
//    Format's %f/%n, 15 for FloatToStr and FormatFloat), correctly rounded
//    from the binary value;
// 2. those digits are cut to the decimals asked for, halves away from zero.
// So "%.1f" of 0.25 and "%.0f" of 2.5 (exact halves) give "0.3" and "3";
// "%.2f" of 2.675, whose double is 2.67499999999999982 (18 digits), gives
// "2.67"; but FormatFloat("0.00", 2.675) sees 2.67500000000000 (15 digits)
// and gives "2.68". A value that rounds to zero is shown without a minus sign.

#include "platform/rtl/Exceptions.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <concepts>
#include <initializer_list>
#include <string>

namespace rtl {

// One argument of Format: an integer, a floating-point number or a text.
class FormatArg {
public:
    enum class Kind { Integer, Float, Text };

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) : fKind(Kind::Integer), fInteger(static_cast<qint64>(value)) {}
    FormatArg(bool) = delete; // a Boolean is no Format argument
    FormatArg(double value) : fKind(Kind::Float), fFloat(value) {}
    FormatArg(float value) : fKind(Kind::Float), fFloat(value) {}
    FormatArg(const QString& value) : fKind(Kind::Text), fText(value) {}
    FormatArg(const char* value) : fKind(Kind::Text), fText(QString::fromUtf8(value)) {}
    FormatArg(const std::string& value) : fKind(Kind::Text), fText(QString::fromStdString(value)) {}
    FormatArg(QChar value) : fKind(Kind::Text), fText(value) {}
    FormatArg(char value) : fKind(Kind::Text), fText(QChar::fromLatin1(value)) {}

    Kind kind() const { return fKind; }
    qint64 integer() const { return fInteger; }
    double floating() const { return fFloat; }
    const QString& text() const { return fText; }

private:
    Kind fKind;
    qint64 fInteger = 0;
    double fFloat = 0;
    QString fText;
};

// Format(fmt, args...): "%" [index ":"] ["-"] [width] ["." precision] type.
// Types: d (precision = minimum digits, zero-padded: "%3.3d" of 7 is "007"),
// u, x (upper-case hex, precision = minimum digits), s (precision = maximum
// characters: "%8.8s" right-aligns in 8 and keeps the first 8), f (fixed,
// precision decimals, default 2), n (as f with thousand separators),
// e (scientific, precision digits, default 15), g (general, precision
// significant digits, default 15), %% (a percent sign). Width pads with blanks
// on the left, or on the right after "-". Index and width or precision may be
// "*" (taken from the next argument). A wrong argument type or a missing
// argument raises EConvertError.
QString FormatArgs(const QString& format, std::initializer_list<FormatArg> args);

template <typename... Args>
QString Format(const QString& format, const Args&... args)
{
    return FormatArgs(format, {FormatArg(args)...});
}

enum class FloatFormat { General, Exponent, Fixed, Number };

// General: at most Precision significant digits, no trailing zeros; the
// exponent form ("1.5E20", "1E-5") when the value needs more than Precision
// integer digits or is below 0.0001; Digits is the minimum exponent length.
// Exponent: "d.ddddE+xxx" with Precision digits and at least Digits exponent digits.
// Fixed / Number: Digits decimals (Number with thousand separators); the
// exponent form when more than Precision integer digits are needed.
QString FloatToStrF(double value, FloatFormat format, int precision, int digits);

// 15 significant digits, general form: 0.1 + 0.2 gives "0.3", 1e20 "1E20".
QString FloatToStr(double value);

// The pattern characters of the old run-time: '0' a digit always shown,
// '#' a digit shown when significant, '.' the decimal separator (shown only
// when decimals follow), ',' thousand separators (anywhere before the decimal
// point), "E+0"/"E-0" the exponent form, text in '...' or "..." and every
// other character copied as it is. Up to three sections separated by ';':
// positive;negative;zero (an empty or missing section falls back to the
// first; the first section used for a negative value gets a '-' in front).
// The zero section is chosen when the value rounds to zero. Halves are
// rounded away from zero. An empty pattern gives FloatToStr.
QString FormatFloat(const QString& pattern, double value);

QString IntToStr(qint64 value);
// Upper-case hex with at least `digits` digits.
QString IntToHex(qint64 value, int digits);

// Reads a number written with the current decimal separator: blanks around
// it, a sign, digits with at most one separator (also at the end: "9,"), and
// an exponent ("1,5E3"). Raises EConvertError "'<text>' is not a valid
// floating point value".
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);
double StrToFloatDef(const QString& text, double fallback);

// Reads a whole number: leading blanks, a sign, decimal digits or hex after
// "$" or "0x". Raises EConvertError "'<text>' is not a valid integer value",
// also when the value does not fit (32 bits for StrToInt, 64 for StrToInt64).
int StrToInt(const QString& text);
bool TryStrToInt(const QString& text, int& value);
int StrToIntDef(const QString& text, int fallback);
qint64 StrToInt64(const QString& text);
bool TryStrToInt64(const QString& text, qint64& value);
qint64 StrToInt64Def(const QString& text, qint64 fallback);

// To the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
// A value outside the 64-bit range (or not a number) raises ERangeError.
qint64 Round(double value);
// Towards zero (-1.9 gives -1). Same range rule as Round.
qint64 Trunc(double value);
// The integer part as a double (towards zero), and what is left.
double Int(double value);
double Frac(double value);

} // namespace rtl
