/*
 * Pins down how numbers turn into text and back, and which rounding rule each route follows.
 * Format rounds the 18-digit decimal text of a double with halves away from zero, FloatToStrF and
 * FormatFloat first cut it to 15 significant digits, and Round takes halves to even. The
 * separators come from Formats(), one shared set of settings that several tests change, so it has
 * to be put back around each of them. The reading tests cover the throwing, Try and Def forms,
 * which must agree on what is a valid text.
 */
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <gtest/gtest.h>

// Texts are compared as UTF-8 so that a failure shows them readably.
#define EXPECT_QSTR_EQ(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#define EXPECT_QSTR_NE(a, b) EXPECT_NE(QString(a).toStdString(), QString(b).toStdString())

#include <cmath>
#include <limits>

using namespace rtl;

namespace {

// Formats() outlives a single test, so a comma set in one test would change the expected texts of
// the next. Resetting before as well as after also shields a test from settings left behind by
// code outside this fixture.
class NumberText : public ::testing::Test {
protected:
    void SetUp() override { ResetFormats(); }
    void TearDown() override { ResetFormats(); }
};

// Shared by the Format and FormatFloat tables. An integer such as 5 in a row becomes a double
// here, so it reaches FormatFloat as a floating value.
struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

} // namespace

TEST_F(NumberText, FormatIntegersAndTexts)
{
    EXPECT_QSTR_EQ(Format("%d", 42), "42");
    EXPECT_QSTR_EQ(Format("%5d|", 42), "   42|");
    EXPECT_QSTR_EQ(Format("%-5d|", 42), "42   |");
    // For integers the precision is a minimum number of digits, filled with zeros. It never cuts
    // (12345 with %4.4d stays whole) and does not count the sign, so -12 with %4.4d becomes -0012,
    // five characters.
    EXPECT_QSTR_EQ(Format("%3.3d", 7), "007");
    EXPECT_QSTR_EQ(Format("%2.2d", 1), "01");
    EXPECT_QSTR_EQ(Format("%1.1d", 5), "5");
    EXPECT_QSTR_EQ(Format("%4.4d", 12345), "12345");
    EXPECT_QSTR_EQ(Format("%4.4d", -12), "-0012");
    EXPECT_QSTR_EQ(Format("%x", 255), "FF");
    // A negative int is written as its 32-bit pattern, hence eight digits and not sixteen.
    EXPECT_QSTR_EQ(Format("%x", -1), "FFFFFFFF");
    EXPECT_QSTR_EQ(Format("%s%.8x", "K", 0xABC), "K00000ABC");
    EXPECT_QSTR_EQ(Format("%u", 3u), "3");
    EXPECT_QSTR_EQ(Format("%d", qint64(9000000000)), "9000000000");
    // For texts the precision is a maximum: 1234567890 is cut to its first 8 characters, while 123
    // is only padded on the left to the width of 8.
    EXPECT_QSTR_EQ(Format("%8.8s", "123"), "     123");
    EXPECT_QSTR_EQ(Format("%8.8s", "1234567890"), "12345678");
    EXPECT_QSTR_EQ(Format("%8.8s", ""), "        ");
    EXPECT_QSTR_EQ(Format("%-6s|", QString("ab")), "ab    |");
    EXPECT_QSTR_EQ(Format("%s", QChar(0x00EB)), QString(QChar(0x00EB)));
    EXPECT_QSTR_EQ(Format("100%% %s", "af"), "100% af");
    // An index counts from 0 and also moves the position for what follows: %1:s takes b, %0:s
    // takes a, and the plain %s then goes on with argument 1, which is b again.
    EXPECT_QSTR_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    // Each star takes its width from the argument list, ahead of the value. 4 and 7 give a 7 in
    // four places, and 3 and 8 give a left-aligned 8 in three.
    EXPECT_QSTR_EQ(Format("%*d|%-*d|", 4, 7, 3, 8), "   7|8  |");
    EXPECT_QSTR_EQ(Format("geen argumenten"), "geen argumenten");
}

TEST_F(NumberText, FormatFixedRoundsHalvesAwayFromZeroOnTheDecimalValue)
{
    // Rounding works on decimal digits, not on the binary value: 9.95 is stored as
    // 9.94999999999999929 and so gives 9.9, while 0.05 lies just above its half and gives 0.1.
    // Without a precision %f writes two decimals, not the six of printf. In %e the precision
    // counts significant digits, not decimals, so %.3e of -12345 keeps 1.23, and the exponent has
    // at least three digits.
    const FloatCase cases[] = {
        {"%.1f", 0.25, "0.3"},      // exact half: away from zero (printf gives 0.2)
        {"%.1f", -0.25, "-0.3"},
        {"%.2f", 0.125, "0.13"},    // printf gives 0.12
        {"%.0f", 2.5, "3"},
        {"%.0f", -2.5, "-3"},
        {"%1.0f", 0.5, "1"},
        {"%1.0f", 584.0, "584"},
        {"%.0f", 0.49, "0"},
        // The double of 2.675 is 2.67499999999999982...: its 18-digit text is below the half.
        {"%.2f", 2.675, "2.67"},
        {"%.2f", 1.005, "1.00"},
        {"%.1f", 0.35, "0.3"},
        {"%.1f", 0.05, "0.1"},
        {"%.3f", 0.0005, "0.001"},
        {"%.1f", 9.95, "9.9"},
        {"%.1f", 9.96, "10.0"},
        {"%.1f", 99.99, "100.0"},
        {"%3.1f", 10.5, "10.5"},
        {"%3.1f", 0.1 * 3, "0.3"},
        {"%2.1f", 604.9, "604.9"},
        {"%8.2f", 3.14159, "    3.14"},
        {"%-8.2f|", 3.14159, "3.14    |"},
        {"%f", 1.0, "1.00"},
        {"%.1f", -0.04, "0.0"},      // no minus sign before a zero
        {"%.0f", -0.0, "0"},
        {"%.2f", 1e-300, "0.00"},
        {"%.2f", 123456789.125, "123456789.13"},
        {"%.0f", 1e17, "100000000000000000"},
        {"%.2n", 1234567.891, "1,234,567.89"},
        {"%.0n", -999.5, "-1,000"},
        {"%e", 1000.0, "1.00000000000000E+003"},
        {"%.3e", -12345.0, "-1.23E+004"},
        {"%g", 0.1 + 0.2, "0.3"},
        {"%g", 1e20, "1E20"},
    };
    for (const auto& c : cases)
        EXPECT_QSTR_EQ(Format(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

TEST_F(NumberText, FormatUsesTheCurrentDecimalSeparator)
{
    // The setting changes only what is written. In a FormatFloat pattern the decimal point stays a
    // dot, so #0.0 still has one decimal and gives 10,5.
    Formats().DecimalSeparator = ',';
    EXPECT_QSTR_EQ(Format("%3.1f", 10.5), "10,5");
    EXPECT_QSTR_EQ(Format("%.2f", -0.125), "-0,13");
    EXPECT_QSTR_EQ(FloatToStr(0.1), "0,1");
    EXPECT_QSTR_EQ(FormatFloat("#0.0", 10.5), "10,5");
}

TEST_F(NumberText, FormatRefusesWrongOrMissingArguments)
{
    // Argument types are not converted: a double for %d, an int for %f and an int for %s are each
    // refused, so a caller has to pass the type that the letter asks for.
    EXPECT_THROW(Format("%d", 1.5), EConvertError);
    EXPECT_THROW(Format("%f", 3), EConvertError);
    EXPECT_THROW(Format("%s", 5), EConvertError);
    EXPECT_THROW(Format("%q", 5), EConvertError);
    // The format ends after the width, before a type letter, and that is an error too, not literal
    // text.
    EXPECT_THROW(Format("%5", 5), EConvertError);
    try {
        // The first %d is satisfied and the second finds no argument. The message quotes the whole
        // format, so the faulty call can be found from it.
        Format("%d %d", 1);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_QSTR_EQ(e.Message(), "No argument for format '%d %d'");
    }
    try {
        Format("%d", "x");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_QSTR_EQ(e.Message(), "Format '%d' invalid or incompatible with argument");
    }
}

TEST_F(NumberText, FloatToStrGivesFifteenSignificantDigits)
{
    // The value is first rounded to 15 significant digits and then loses its trailing zeros: 0.1 +
    // 0.2 is 0.30000000000000004, becomes 0.300000000000000 and is written as 0.3. Plain notation
    // holds up to 15 digits before the point, so 999999999999999 is written out and 1e15 turns
    // into 1E15. On the small side 0.0001 is still plain and 1e-5 is not. Negative zero loses its
    // sign.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {-2.5, "-2.5"},
        {10.9, "10.9"},
        {584.0 + 20.9, "604.9"},
        {1e14, "100000000000000"},
        {-42, "-42"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {-1.5e300, "-1.5E300"},
        {0.0001, "0.0001"},
        {1e-5, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {0.999999999999999944, "1"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_QSTR_EQ(FloatToStr(c.value), c.expected) << c.value;
    // The third argument is the number of significant digits. At 15 digits 2.675 becomes
    // 2.67500000000000, an exact half that goes up to 2.68, where Format with %.2f gives 2.67.
    EXPECT_QSTR_EQ(FloatToStrF(2.675, FloatFormat::Fixed, 15, 2), "2.68");
    // 1e20 has more than 15 digits before the point, so the fixed layout gives way to the exponent
    // form.
    EXPECT_QSTR_EQ(FloatToStrF(1e20, FloatFormat::Fixed, 15, 2), "1E20");
    EXPECT_QSTR_EQ(FloatToStrF(1234.5, FloatFormat::Number, 15, 1), "1,234.5");
}

TEST_F(NumberText, FormatFloatPatterns)
{
    // Sections stand for positive, negative and zero, split by semicolons. The section is chosen
    // after rounding: 0.04 in 0.0 rounds to zero and so takes the zero section. A 0 always writes
    // a digit and a # only a significant one, which is why #.# turns 10 into 10 without a point
    // and zero into an empty text. Surplus digits before the point are kept, as in 000 with 12345.
    // An empty pattern gives the same 15-digit text as FloatToStr.
    const FloatCase cases[] = {
        {"0.00", 2.675, "2.68"},  // cut to 15 digits first: 2.67500000000000
        {"0.00", 1.005, "1.01"},
        {"0.00", -2.675, "-2.68"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.5, "1"},
        {"0", -0.4, "0"},
        {"#0.0", 10.5, "10.5"},
        {"#0.0", 109 / 10.0, "10.9"},
        {"#0.0", 0.05, "0.1"},
        {"#0.0", 0, "0.0"},
        {"#.#", 0, ""},
        {"#.#", 10.0, "10"},
        {"#.#", 0.5, ".5"},
        {"#.#", 9.7, "9.7"},
        {"#.##", 1.5, "1.5"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.257, "1.26"},
        {"000", 7, "007"},
        {"000", 12345, "12345"},
        {"#", 12345, "12345"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0", -1234, "-1,234"},
        {"#,##0", 12, "12"},
        {"0.00;(0.00)", -1.5, "(1.50)"},
        {"0.00;(0.00)", 1.5, "1.50"},
        {"0.00;(0.00);'nul'", 0, "nul"},
        {"0.0;;zero", 0.04, "zero"},   // rounds to zero: the zero section
        {"0.0;(0.0)", -0.04, "0.0"},   // rounds to zero without a zero section: the first
        {"0.0;", -3, "-3.0"},          // empty negative section: the first with a minus
        {"'Totaal: '0.0", 5, "Totaal: 5.0"},
        {"\"#\"0", 5, "#5"},
        {"0 pnt", 12, "12 pnt"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.0E-0", 0.00015, "1.5E-4"},
        {"0.0E+00", 0, "0.0E+00"},
        {"", 0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases)
        EXPECT_QSTR_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

TEST_F(NumberText, IntToStrAndHex)
{
    EXPECT_QSTR_EQ(IntToStr(-42), "-42");
    EXPECT_QSTR_EQ(IntToStr(Q_INT64_C(9223372036854775807)), "9223372036854775807");
    EXPECT_QSTR_EQ(IntToHex(255, 4), "00FF");
    // The digit count is a minimum, so a longer value keeps all its digits.
    EXPECT_QSTR_EQ(IntToHex(0x12345, 2), "12345");
}

TEST_F(NumberText, StrToFloatAcceptsTheCurrentSeparatorOnly)
{
    // Space around the number is allowed, and so is a missing digit on one side of the separator.
    // Too small a value, such as 1e-400, is accepted as 0.
    const struct {
        char separator;
        const char* text;
        double expected;
    } accepted[] = {
        {'.', "1.5", 1.5},       {'.', " 2.25 ", 2.25},  {'.', "-3", -3},       {'.', "+4.5", 4.5},
        {'.', "9.", 9},          {'.', ".5", 0.5},       {'.', "1e3", 1000},    {'.', "1.5E-2", 0.015},
        {'.', "007", 7},         {'.', "1e-400", 0},     {'.', "\t8\t", 8},     {'.', "-0", 0},
        {',', "9,", 9},          {',', "10,5", 10.5},    {',', "-0,25", -0.25}, {',', "1,5e2", 150},
        {'.', "0.1", 0.1},       {'.', "123456789012345678901234567890", 1.2345678901234568e29},
        // exponents past any integer type: the sum with the digit count must not overflow
        {'.', "0.1e-99999999999999999999", 0},
    };
    for (const auto& c : accepted) {
        Formats().DecimalSeparator = QChar(c.separator);
        EXPECT_EQ(StrToFloat(c.text), c.expected) << c.text << " with " << c.separator;
        // No expected value in the table is -1, so a call that returns true without storing its
        // result is noticed.
        double v = -1;
        EXPECT_TRUE(TryStrToFloat(c.text, v));
        EXPECT_EQ(v, c.expected);
    }

    // Too large a value (1e400) is refused, unlike one that is too small. INF is refused as well,
    // so the text that FloatToStr writes for infinity cannot be read back. Thousands separators
    // are not skipped.
    const struct {
        char separator;
        const char* text;
    } refused[] = {
        {'.', ""},     {'.', "  "},      {'.', "abc"},   {'.', "1.5.2"}, {'.', "1,5"},   {',', "9.5"},
        {',', "9,5,"}, {'.', "1e"},      {'.', "e5"},    {'.', "1 5"},   {'.', "--1"},   {'.', "1e400"},
        {'.', "0x10"}, {'.', "1,000.5"}, {'.', "."},     {'.', "-"},     {'.', "1.5x"},  {'.', "INF"},
        {'.', "10e99999999999999999999"},
    };
    for (const auto& c : refused) {
        Formats().DecimalSeparator = QChar(c.separator);
        // The output must stay untouched on failure, so that a caller may preset a default in it.
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(c.text, v)) << c.text << " with " << c.separator;
        EXPECT_EQ(v, 7) << "value changed on failure";
        EXPECT_THROW(StrToFloat(c.text), EConvertError) << c.text;
        EXPECT_EQ(StrToFloatDef(c.text, -1), -1);
    }

    // The loop above ends with the dot as separator, under which 9.5 would be a valid number.
    Formats().DecimalSeparator = ',';
    try {
        StrToFloat("9.5");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_QSTR_EQ(e.Message(), "'9.5' is not a valid floating point value");
    }
}

TEST_F(NumberText, StrToIntReadsDecimalAndHex)
{
    // Leading space is accepted but trailing space is not, unlike in StrToFloat. Hex is read as a
    // 32-bit pattern, so $ffffffff is -1 and $100000000, one bit more, is refused. The lowest int
    // is written as a subtraction because 2147483648 itself does not fit an int.
    const struct {
        const char* text;
        int expected;
    } accepted[] = {
        {"42", 42},       {"  42", 42},         {"-17", -17},          {"+8", 8},
        {"$FF", 255},     {"$ffffffff", -1},    {"0x10", 16},          {"-$10", -16},
        {"000123", 123},  {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : accepted) {
        EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
        // The default -99 is no expected value, so falling back to it would show up.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.expected) << c.text;
    }
    const char* refused[] = {"", " ", "42 ", "4.2", "2147483648", "-2147483649", "abc",
                             "$", "-", "1e3", "$G", "$100000000", "12a", "٣"};
    for (const char* text : refused) {
        int v = 7;
        EXPECT_FALSE(TryStrToInt(text, v)) << text;
        EXPECT_EQ(v, 7);
        EXPECT_EQ(StrToIntDef(text, -1), -1) << text;
    }
    try {
        StrToInt("12a");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_QSTR_EQ(e.Message(), "'12a' is not a valid integer value");
    }

    // The 64-bit form follows the same rules at its own limits: sixteen F digits are -1, and one
    // above the highest value is an error instead of wrapping round.
    EXPECT_EQ(StrToInt64("9223372036854775807"), Q_INT64_C(9223372036854775807));
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

TEST_F(NumberText, RoundHalvesToEvenAndTruncTowardsZero)
{
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2, unlike in Format, where 2.5
    // gives 3. The last row is exactly the lowest qint64 and must still be accepted.
    const struct {
        double value;
        qint64 rounded;
        qint64 truncated;
    } cases[] = {
        {0.5, 0, 0},   {1.5, 2, 1},    {2.5, 2, 2},     {3.5, 4, 3},     {-0.5, 0, 0},
        {-1.5, -2, -1}, {-2.5, -2, -2}, {2.4999, 2, 2}, {2.5000001, 3, 2}, {-2.6, -3, -2},
        {1.9, 2, 1},   {-1.9, -2, -1},  {0, 0, 0},      {1e15 + 0.5, 1000000000000000, 1000000000000000},
        {-9.2233720368547758e18, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Trunc(c.value), c.truncated) << c.value;
    }
    // 1e19 lies above the highest qint64, about 9.22e18. Such a value, NaN and infinity have no
    // integer result and must throw.
    EXPECT_THROW(Round(1e19), ERangeError);
    EXPECT_THROW(Round(std::nan("")), ERangeError);
    EXPECT_THROW(Trunc(std::numeric_limits<double>::infinity()), ERangeError);
    // Int and Frac split a value without losing its sign: -1.25 is -1.0 plus -0.25.
    EXPECT_EQ(Int(-1.25), -1.0);
    EXPECT_EQ(Frac(-1.25), -0.25);
    EXPECT_EQ(Frac(2.75), 0.75);
}

// This test does not use the fixture, so it resets the settings itself at the start and at the
// end.
TEST(FormatSettingsTest, DefaultsResetAndGuard)
{
    ResetFormats();
    EXPECT_EQ(Formats().DecimalSeparator, QChar('.'));
    EXPECT_EQ(Formats().DateSeparator, QChar('/'));
    EXPECT_QSTR_EQ(Formats().ShortDateFormat, "M/d/yyyy");
    {
        // The guard restores the settings when this block closes, so the checks after it must see
        // the defaults again without a call to ResetFormats.
        FormatSettingsGuard guard;
        Formats().DecimalSeparator = ',';
        Formats().DateSeparator = '-';
        Formats().ShortDateFormat = "dd-mm-yyyy";
        EXPECT_QSTR_EQ(FloatToStr(1.5), "1,5");
    }
    EXPECT_EQ(Formats().DecimalSeparator, QChar('.'));
    EXPECT_QSTR_EQ(Formats().ShortDateFormat, "M/d/yyyy");
    Formats().DecimalSeparator = 'b';
    ResetFormats();
    EXPECT_EQ(Formats().DecimalSeparator, QChar('.'));
}
