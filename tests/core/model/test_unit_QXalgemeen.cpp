/*
 * Checks the text helpers: padding and stripping, capitals per word, and the conversion between
 * text and whole tenths. The two conversions share one piece of process-wide state, the decimal
 * separator: TenthsToStr writes with it, and StrToTenths reads with it and may replace it. Tests
 * that touch the separator therefore hold a format guard.
 */
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ScriptedDialogs.h"
#include "core/model/unit_QXalgemeen.h"

#include <QTest>
#include <gtest/gtest.h>

// The length is exact, not a minimum. Longer text keeps its first characters even when padding
// goes in front, so "1234567890" at 8 gives "12345678", and length 0 empties the text.
TEST(QXalgemeen, PadZerosAndBlanks) {
    struct Case {
        QString s;
        int len;
        bool leading;
        QString zeros;
        QString blanks;
    } cases[] = {
        {"1234", 8, true, "00001234", "    1234"},
        {"1234", 8, false, "12340000", "1234    "},
        {"1234567890", 8, true, "12345678", "12345678"},
        {"1234", 4, true, "1234", "1234"},
        {"", 3, true, "000", "   "},
        {"AB", 0, true, "", ""},
    };
    for (const Case& c : cases) {
        // Padding works in place, so each call needs its own copy of the case text.
        QString zeros = c.s;
        PadZeros(zeros, c.len, c.leading);
        EXPECT_EQ(zeros, c.zeros) << c.s.toStdString() << " " << c.len;
        QString blanks = c.s;
        PadBlanks(blanks, c.len, c.leading);
        EXPECT_EQ(blanks, c.blanks) << c.s.toStdString() << " " << c.len;
    }
}

// Zeros go from one side only, and a result is never left empty: "000" and "" both give "0". Zeros
// inside the number stay, as in "105".
TEST(QXalgemeen, StripZeros) {
    struct Case {
        QString s;
        bool leading;
        QString expected;
    } cases[] = {
        {"000", true, "0"},   {"000", false, "0"},   {"00120", true, "120"}, {"12000", false, "12"},
        {"0", true, "0"},     {"", true, "0"},       {"", false, "0"},       {"105", true, "105"},
    };
    for (const Case& c : cases) {
        QString s = c.s;
        EXPECT_EQ(StripZeros(s, c.leading), c.expected) << c.s.toStdString();
        EXPECT_EQ(s, c.expected) << "the text itself changes too";
    }
}

// Unlike StripZeros, this may leave nothing: text of blanks only becomes empty. The blanks on the
// other side stay, so "  ab  " stripped in front gives "ab  ".
TEST(QXalgemeen, StripBlanks) {
    struct Case {
        QString s;
        bool leading;
        QString expected;
    } cases[] = {
        {"   ", true, ""},          {"   ", false, ""},        {"    1234", true, "1234"},
        {"ab  ", false, "ab"},      {"  ab  ", true, "ab  "},  {"", true, ""},
        {" ", false, ""},           {"a", true, "a"},
    };
    for (const Case& c : cases) {
        QString s = c.s;
        EXPECT_EQ(StripBlanks(s, c.leading), c.expected) << '"' << c.s.toStdString() << '"';
        EXPECT_EQ(s, c.expected);
    }
}

// Whole scores lose their decimal, so 100 gives "10" and 105 gives "10,5". Outside 0 to 109 there
// is no score to show: 110 gives "0", and the negative values give an empty text.
TEST(QXalgemeen, TenthsToStr) {
    rtl::FormatSettingsGuard formats;
    rtl::Formats().DecimalSeparator = ',';
    struct Case {
        int value;
        QString text;
    } cases[] = {{105, "10,5"}, {100, "10"}, {5, "0,5"},  {1, "0,1"}, {109, "10,9"},
                 {0, "0"},      {110, "0"},  {-10, ""},   {-1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TenthsToStr(c.value), c.text) << c.value;
    // The separator is looked up at each call, so a change takes effect at once.
    rtl::Formats().DecimalSeparator = '.';
    EXPECT_EQ(TenthsToStr(105), "10.5");
}

// The current separator is tried first. If the text does not read with it, the next-to-last
// character is taken as the separator, and it stays the program's separator when that works:
// "10.9" read under ',' gives 109 and leaves '.'. Further decimals are cut, not rounded, so
// "10,95" gives 109. The last case is the lowest int, which must still fit.
TEST(QXalgemeen, StrToTenthsReadsWithTheCurrentSeparatorOrTheTypedOne) {
    struct Case {
        QChar separator;
        QString text;
        int tenths;
        QChar separatorAfter;
    } cases[] = {
        {',', "", 0, ','},        {',', "10,5", 105, ','},   {',', "10,95", 109, ','},
        {',', "10", 100, ','},    {',', "-0,5", -5, ','},    {',', "9,", 90, ','},
        {',', "10.9", 109, '.'},  {'.', "10,5", 105, ','},   {',', "10a5", 105, 'a'},
        {'.', "7;5", 75, ';'},   {',', "-214748364,8", -2147483647 - 1, ','},
    };
    for (const Case& c : cases) {
        // A successful read can change the separator, so each case starts under a guard of its
        // own.
        rtl::FormatSettingsGuard formats;
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        rtl::Formats().DecimalSeparator = c.separator;
        EXPECT_EQ(StrToTenths(c.text), c.tenths) << c.text.toStdString();
        EXPECT_EQ(rtl::Formats().DecimalSeparator, c.separatorAfter) << c.text.toStdString();
    }
}

// A text that reads with neither the current nor the guessed separator gives 0 and one error box.
// The second line of the box depends on whether the text has a comma or dot anywhere: "1.5e300"
// blames their position, while "1e300" reports an unknown separator.
TEST(QXalgemeen, StrToTenthsThatFailsTellsWhyAndKeepsTheSeparator) {
    const QString first = " Conversie Error van String naar Integer !\n";
    struct Case {
        QString text;
        QString reason;
    } cases[] = {
        {"1.2.3", " komma of punt op foute positie"},
        {"1,2,3", " komma of punt op foute positie"},
        {"x.5", " komma of punt op foute positie"},
        {"abc", " onbekend scheidingsteken"},
        {"ab", " onbekend scheidingsteken"},
        {"1e5x", " onbekend scheidingsteken"},
        {"7;25", " onbekend scheidingsteken"}, // the guess is the next-to-last character
        // Numbers whose tenths do not fit do not read either.
        {"1e300", " onbekend scheidingsteken"},
        {"99999999999", " onbekend scheidingsteken"},
        {"1.5e300", " komma of punt op foute positie"},
    };
    for (const Case& c : cases) {
        rtl::FormatSettingsGuard formats;
        rtl::Formats().DecimalSeparator = ',';
        ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the error box (OK only) is read back
        // The result 0 is also what an empty text gives, so only the box tells a failure from a
        // real zero.
        EXPECT_EQ(StrToTenths(c.text), 0) << c.text.toStdString();
        ASSERT_EQ(dialogs.MessageCount(), 1) << c.text.toStdString();
        const MessageRequest& box = dialogs.Messages()[0];
        EXPECT_EQ(box.caption, " Program Error");
        EXPECT_EQ(box.icon, MsgIcon::Error);
        EXPECT_EQ(box.buttons, mbOK);
        EXPECT_EQ(box.text, first + c.reason);
        // The failed guess did not become the program's separator.
        EXPECT_EQ(rtl::Formats().DecimalSeparator, QChar(',')) << c.text.toStdString();
        // Formatting must still see the old separator, or later scores would print with a
        // character from the rejected text.
        EXPECT_EQ(TenthsToStr(105), "10,5");
    }
}

// With both flags false every word gets a capital; otherwise only the first word, the last word or
// both do. Outer blanks are dropped and inner ones kept. Only plain a to z change, so "élan" stays
// as it is, and capitals already present are not lowered, as in "MC".
TEST(QXalgemeen, UpCaseParts) {
    struct Case {
        QString s;
        bool first;
        bool last;
        QString expected;
    } cases[] = {
        {"ab cd e", false, false, "Ab Cd E"},
        {"  jan de vries  ", false, false, "Jan De Vries"},
        {"jan  piet", false, false, "Jan  Piet"},
        {"ab cd ef", false, true, "ab cd Ef"},
        {"van der berg", false, true, "van der Berg"},
        {"berg", false, true, "Berg"},
        {"ab cd", true, false, "Ab cd"},
        {"ab cd", true, true, "Ab Cd"},
        {"élan ëd", false, false, "élan ëd"},
        {"MC donald", false, false, "MC Donald"},
        {"1e straat", true, false, "1e straat"},
        {"", false, false, ""},
        {"   ", false, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpCaseParts(c.s, c.first, c.last), c.expected) << '"' << c.s.toStdString() << '"';
}
