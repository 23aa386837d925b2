/*
 * Pins down date-times held as a double, with whole days counted from 30 December 1899 and the
 * time of day as the fraction, and their conversion to Qt types, to text and back. Formatting and
 * parsing read the shared settings in Formats(), which the fixture puts back to their defaults
 * around each test. Where a result depends on the current date, a FakeClock holds the time still
 * for as long as it is in scope. Most format cases use one Sample() moment, so their expected
 * texts can be compared with each other.
 */
#include "platform/rtl/DateTime.h"
#include "tests/support/FakeClock.h"
#include "platform/rtl/FormatSettings.h"
#include <gtest/gtest.h>

#include <cmath>

// Texts are compared as UTF-8 so that a failure shows them readably.
#define EXPECT_QSTR_EQ(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#define EXPECT_QSTR_NE(a, b) EXPECT_NE(QString(a).toStdString(), QString(b).toStdString())

using namespace rtl;

namespace {

class DateTimeTest : public ::testing::Test {
protected:
    // Resetting before and after means that a test starts from the defaults whatever ran earlier,
    // and leaves no changed separator to tests outside this fixture.
    void SetUp() override { ResetFormats(); }
    void TearDown() override { ResetFormats(); }

    // What a match object sets.
    static void UseMatchFormats()
    {
        Formats().DecimalSeparator = ',';
        Formats().DateSeparator = '-';
        Formats().ShortDateFormat = "dd-mm-yyyy";
    }
};

// Tuesday 5 March 2024, 14:07:09.045
TDateTime Sample() { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45); }

} // namespace

TEST_F(DateTimeTest, DayNumbersCountFromTheThirtiethOfDecember1899)
{
    const struct {
        QDate date;
        double day;
    } cases[] = {
        {QDate(1899, 12, 30), 0}, {QDate(1899, 12, 31), 1}, {QDate(1900, 1, 1), 2},
        {QDate(1899, 12, 29), -1}, {QDate(1800, 1, 1), -36522}, {QDate(2024, 3, 5), 45356},
    };
    // Each pair is checked in both directions and once more from its separate year, month and day.
    for (const auto& c : cases) {
        EXPECT_EQ(QDateToDateTime(c.date), c.day) << c.date.toString().toStdString();
        EXPECT_EQ(DateTimeToQDate(c.day), c.date);
        EXPECT_EQ(EncodeDate(c.date.year(), c.date.month(), c.date.day()), c.day);
    }
    int y = 0, m = 0, d = 0;
    // The fraction is cut off, not rounded: .99 is shortly before midnight and still belongs to 5
    // March.
    DecodeDate(45356.99, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(2024, 3, 5));
    // Weekdays count from 1 for Sunday, unlike QDate, where Monday is 1.
    EXPECT_EQ(DayOfWeek(45356), 3); // Tuesday
    EXPECT_EQ(DayOfWeek(45354), 1); // Sunday
}

TEST_F(DateTimeTest, EncodeRefusesImpossibleDatesAndTimes)
{
    // Written out instead of EXPECT_THROW because the message is compared too. FAIL() returns from
    // the test, so the catch cannot swallow it.
    try {
        EncodeDate(2023, 2, 29);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_QSTR_EQ(e.Message(), "Invalid argument to date encode");
    }
    // 2024 is a leap year and 2023 is not, so the same day is accepted here and refused above.
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST_F(DateTimeTest, TimeOfDayAndNegativeDayNumbers)
{
    const struct {
        double value;
        QDateTime expected;
    } cases[] = {
        {2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0))},
        // Before day 0 the fraction still counts forwards from midnight.
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {-2.0, QDateTime(QDate(1899, 12, 28), QTime(0, 0))},
        {Sample(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45))},
        // Within half a millisecond of midnight: the next day.
        {45356.9999999999, QDateTime(QDate(2024, 3, 6), QTime(0, 0))},
    };
    // For -1.25 the whole part -1 gives 29 December and .25 gives 6 hours, so it is later in time
    // than -1.0 though the number is smaller. Plain subtraction is therefore no measure of elapsed
    // time before day 0. The last case is about 9 microseconds short of midnight, which rounds
    // into the next day.
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToQDateTime(c.value), c.expected) << c.value;

    EXPECT_EQ(QDateTimeToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(QDateTimeToDateTime(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    EXPECT_EQ(QTimeToDateTime(QTime(12, 0)), 0.5);
    // An invalid QDate becomes 0, the same value as 30 December 1899; the two cannot be told apart
    // afterwards.
    EXPECT_EQ(QDateToDateTime(QDate()), 0);

    int h = 0, n = 0, s = 0, z = 0;
    DecodeTime(Sample(), h, n, s, z);
    EXPECT_EQ(QTime(h, n, s, z), QTime(14, 7, 9, 45));
    // The whole days and the sign play no part: only the .25 counts, as 6 hours.
    DecodeTime(-1.25, h, n, s, z);
    EXPECT_EQ(QTime(h, n, s, z), QTime(6, 0));
}

TEST_F(DateTimeTest, FormatDateTimeTokens)
{
    // An am/pm marker changes the hours before it: "h:mm:ss" gives 14, but "h:nn am/pm" gives 2,
    // so the whole format must be known before the hour is written. The case of the marker decides
    // between pm and PM. "ddddd", "t", "tt" and "c" take their layout from the default settings,
    // with the month first.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyy-mm-dd", "2024-03-05"},
        {"y", "24"},
        {"hh:nn", "14:07"},
        {"hh:mm", "14:07"},          // mm right after hh: minutes
        {"h:mm:ss", "14:07:09"},
        {"mm", "03"},                // on its own: the month
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"z", "45"},
        {"ddd dddd", "Tue Tuesday"},
        {"mmm mmmm", "Mar March"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h a/p", "2 p"},
        {"hh ampm", "02 PM"},
        {"'dd' dd", "dd 05"},
        {"\"Datum: \"dd", "Datum: 05"},
        {"ddddd", "3/5/2024"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"c", "3/5/2024 2:07:09 PM"},
        {"dd mmm yyyy, hh:nn", "05 Mar 2024, 14:07"},
    };
    for (const auto& c : cases)
        EXPECT_QSTR_EQ(FormatDateTime(c.format, Sample()), c.expected) << c.format;

    // "c" leaves out the time when it is exactly midnight.
    EXPECT_QSTR_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "3/5/2024");
    // Hour 0 is written as 12 on the twelve-hour clock.
    EXPECT_QSTR_EQ(FormatDateTime("h:nn am/pm", EncodeDate(2024, 3, 5)), "12:00 am");
    EXPECT_QSTR_EQ(FormatDateTime("hh:nn", EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0)), "09:05");
    EXPECT_QSTR_EQ(DateToStr(Sample()), "3/5/2024");
    EXPECT_QSTR_EQ(TimeToStr(Sample()), "2:07:09 PM");
}

TEST_F(DateTimeTest, SeparatorsComeFromTheSettings)
{
    UseMatchFormats();
    // In a format "/" stands for the date separator and ":" for the time separator; neither is
    // copied as it stands.
    EXPECT_QSTR_EQ(FormatDateTime("dd/mm/yyyy", Sample()), "05-03-2024");
    EXPECT_QSTR_EQ(DateToStr(Sample()), "05-03-2024");
    Formats().TimeSeparator = '.';
    EXPECT_QSTR_EQ(FormatDateTime("hh:nn", Sample()), "14.07");

    // A query wants "/" whatever the user's separator is.
    FormatSettings us;
    // A new FormatSettings starts from the defaults and does not see the changes made to
    // Formats().
    EXPECT_QSTR_EQ(FormatDateTime("mm/dd/yyyy", Sample(), us), "03/05/2024");
}

TEST_F(DateTimeTest, StrToDateFollowsTheShortDateFormat)
{
    // Fixes the current year at 2024, on which "5-3" and the two-digit years below depend.
    FakeClock clock(0, EncodeDate(2024, 3, 5) + 0.5);
    UseMatchFormats();
    const struct {
        const char* text;
        QDate expected;
    } accepted[] = {
        {"05-03-2024", QDate(2024, 3, 5)},
        {"5-3-2024", QDate(2024, 3, 5)},
        {" 5-3-2024 ", QDate(2024, 3, 5)},
        {"5-3", QDate(2024, 3, 5)},     // without a year: this year
        {"5-3-24", QDate(2024, 3, 5)},
        {"5-3-80", QDate(1980, 3, 5)},  // within 50 years back
        {"5-3-73", QDate(2073, 3, 5)},
        {"29-2-2024", QDate(2024, 2, 29)},
        {"1-1-0100", QDate(100, 1, 1)},
    };
    // Two-digit years run from 50 years back, here 1974: 80 becomes 1980, but 73 would be 1973,
    // just too old, and becomes 2073. Four digits are taken literally, so "0100" is the year 100.
    for (const auto& c : accepted) {
        EXPECT_EQ(DateTimeToQDate(StrToDate(c.text)), c.expected) << c.text;
        TDateTime v = -1;
        EXPECT_TRUE(TryStrToDate(c.text, v));
    }
    const char* refused[] = {"", "abc", "31-02-2024", "5/3/2024", "5-3-2024-1", "5--2024", "5", "5-3-2024 12:00",
                             "0-3-2024", "5-13-2024", "5-3-20245"};
    for (const char* text : refused) {
        // The -1 is a marker: a refused text must leave the variable untouched.
        TDateTime v = -1;
        EXPECT_FALSE(TryStrToDate(text, v)) << text;
        EXPECT_EQ(v, -1);
    }
    try {
        StrToDate("31-02-2024");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_QSTR_EQ(e.Message(), "'31-02-2024' is not a valid date");
    }

    ResetFormats();
    // The order of the parts comes from the format: with the defaults 3 is the month, while
    // "5-3-2024" above had the day first.
    EXPECT_EQ(DateTimeToQDate(StrToDate("3/5/2024")), QDate(2024, 3, 5));
    EXPECT_EQ(DateTimeToQDate(StrToDate("3/5")), QDate(2024, 3, 5));
    Formats().ShortDateFormat = "yyyy-mm-dd";
    Formats().DateSeparator = '-';
    EXPECT_EQ(DateTimeToQDate(StrToDate("2024-03-05")), QDate(2024, 3, 5));
}

TEST_F(DateTimeTest, NowIsTheLocalTimeOfTheZoneInForce)
{
    const QByteArray before = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this is asked
    // separately to restore the right one at the end.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // a zone half an hour off a whole hour, far from UTC, set after the
    // clock was read in the zone before
    Now();
    qputenv("TZ", "Asia/Kolkata");
    const TDateTime now = Now();
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    // The expected time is worked out from UTC without using the zone: 5 hours and 30 minutes are
    // 19800 seconds.
    const TDateTime local = QDateTimeToDateTime(QDateTime(utc.date(), utc.time()).addSecs(5 * 3600 + 1800));
    // The clock is read twice, so two seconds of difference are allowed.
    EXPECT_NEAR(now, local, 2.0 / 86400) << FormatDateTime("yyyy-mm-dd hh:nn:ss", now).toStdString();
    if (hadZone)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
}

TEST_F(DateTimeTest, NowReadsTheClockOrTheFakeOne)
{
    const TDateTime before = QDateTimeToDateTime(QDateTime::currentDateTime());
    const TDateTime now = Now();
    EXPECT_GE(now, before);
    const TDateTime today = Date();
    EXPECT_EQ(today, std::trunc(today));
    // Midnight may pass between the two calls, which makes a difference of one day acceptable.
    EXPECT_LE(std::fabs(today - std::trunc(now)), 1.0);
    {
        // The block ends the fake clock, so that the last line of the test can check that the real
        // one is back.
        FakeClock clock(0, Sample());
        EXPECT_EQ(Now(), Sample());
        EXPECT_EQ(Date(), EncodeDate(2024, 3, 5));
        EXPECT_NEAR(Time(), EncodeTime(14, 7, 9, 45), 1e-12);
        // The step is in milliseconds: 14:07:09 becomes 14:08:09.
        clock.Advance(60000);
        EXPECT_QSTR_EQ(FormatDateTime("hh:nn", Now()), "14:08");
    }
    EXPECT_GE(Now(), before);
}
