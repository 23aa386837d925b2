/*
 * Checks how values and definitions pass between the program and a database: field types to
 * declared SQL types and back, variants to the form they are stored in and from there to plain
 * values, dates to day numbers, and named parameters to positional ones. Many tests are tables of
 * cases run through one function, with a trace that names the case that fails. The rules hang
 * together: day 0 and NULL both mean no date, and dates are wall clock times. One test changes the
 * time zone of the process and puts it back, so the tests do not depend on their order.
 */
#include "platform/db/DbDataSet.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTypes.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <ctime>

using namespace DbValues;

TEST(DbTypes, DeclaredTypeReadsBackAsTheSameDefinition) {
    const TFieldDef defs[] = {
        {"A", TFieldType::ftString, 8},  {"B", TFieldType::ftInteger},  {"C", TFieldType::ftSmallint},
        {"D", TFieldType::ftWord},       {"E", TFieldType::ftFloat},    {"F", TFieldType::ftBoolean},
        {"G", TFieldType::ftDate},       {"H", TFieldType::ftTime},     {"I", TFieldType::ftDateTime},
        {"J", TFieldType::ftMemo},       {"K", TFieldType::ftBlob},     {"L", TFieldType::ftAutoInc},
    };
    for (const TFieldDef& d : defs) {
        SCOPED_TRACE(d.DeclaredType().toStdString());
        EXPECT_EQ(TFieldDef::FromDeclaredType(d.Name, d.DeclaredType()), d);
    }
    // The scale is a member set after construction, so this type stands outside the table. Size 8
    // and scale 2 give NUMERIC(8,2), and both must survive the way back.
    TFieldDef bcd("M", TFieldType::ftBCD, 8);
    bcd.Scale = 2;
    EXPECT_EQ(bcd.DeclaredType(), "NUMERIC(8,2)");
    EXPECT_EQ(TFieldDef::FromDeclaredType("M", bcd.DeclaredType()), bcd);
}

TEST(DbTypes, DeclaredTypesWrittenByHandAreUnderstood) {
    // Upper and lower case make no difference in a declared type. A type without a length reads as
    // size and scale 0, and an empty declaration gives ftUnknown, not an error.
    struct Case {
        const char* declared;
        TFieldType type;
        int size;
        int scale;
    } cases[] = {
        {"CHAR(1)", TFieldType::ftString, 1, 0},      {"char(10)", TFieldType::ftString, 10, 0},
        {"Numeric(8,2)", TFieldType::ftBCD, 8, 2},    {"Boolean", TFieldType::ftBoolean, 0, 0},
        {"TEXT", TFieldType::ftMemo, 0, 0},           {"BIGINT", TFieldType::ftInteger, 0, 0},
        {"DOUBLE PRECISION", TFieldType::ftFloat, 0, 0}, {"TIMESTAMP", TFieldType::ftDateTime, 0, 0},
        {"", TFieldType::ftUnknown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        const TFieldDef d = TFieldDef::FromDeclaredType("X", c.declared);
        EXPECT_EQ(d.DataType, c.type);
        EXPECT_EQ(d.Size, c.size);
        EXPECT_EQ(d.Scale, c.scale);
    }
}

TEST(DbTypes, TextIsCutToItsSizeAndLosesTrailingBlanksOnly) {
    const TFieldDef lic("LicNr", TFieldType::ftString, 8);
    struct Case {
        QVariant in;
        QString out;
    } cases[] = {
        {QString("abcdefghij"), "abcdefgh"},
        {QString("     123"), "     123"},     // leading blanks are the key form
        {QString("  12   "), "  12"},
        {QString("1234567 9"), "1234567"},     // cut first, then the blank at the end goes
        {QString::fromUtf8("1234567\U0001F3AF9"), QString::fromUtf8("1234567\U0001F3AF")},   // whole characters
        {QString::fromUtf8("\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF"),
         QString::fromUtf8("\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF\U0001F3AF")},
        {QString(""), ""},
        {QString("   "), ""},
        {QVariant(), ""},
    };
    // The size counts characters, not UTF-16 units. The nine targets take two units each, and with
    // size 8 eight of them stay, which is 16 units; a cut by units would leave only four.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        const QVariant stored = ToStored(lic, c.in);
        EXPECT_EQ(stored.toString(), c.out);
        EXPECT_FALSE(stored.isNull()) << "an empty text is '' and never NULL";
    }
    // A memo has no size, so nothing is cut: all 300 letters stay and only the two blanks at the
    // end go.
    const TFieldDef memo("Opm", TFieldType::ftMemo);
    EXPECT_EQ(ToStored(memo, QString(300, 'x') + "  ").toString(), QString(300, 'x'));
}

TEST(DbTypes, ValuesTakeTheirStoredForm) {
    const TFieldDef integer("I", TFieldType::ftInteger), logical("B", TFieldType::ftBoolean),
        number("F", TFieldType::ftFloat), date("D", TFieldType::ftDate), stamp("T", TFieldType::ftDateTime),
        time("H", TFieldType::ftTime);
    TFieldDef bcd("N", TFieldType::ftBCD, 8);
    bcd.Scale = 2;
    EXPECT_EQ(ToStored(integer, QString(" 12 ")), QVariant(qint64(12)));
    EXPECT_EQ(ToStored(integer, 2.5), QVariant(qint64(2)));   // halves to even
    // An empty text is NULL for a number or a date, whereas a text field keeps it as ''.
    EXPECT_TRUE(ToStored(integer, QString("")).isNull());
    EXPECT_EQ(ToStored(logical, true), QVariant(qint64(1)));
    EXPECT_EQ(ToStored(logical, QString("False")), QVariant(qint64(0)));
    // A decimal comma is read as well as a point.
    EXPECT_EQ(ToStored(number, QString("9,5")), QVariant(9.5));
    // The double nearest to 1.005 lies just below it, so rounding the binary value would give
    // 1.00. The result must be the one expected of the decimal number.
    EXPECT_EQ(ToStored(bcd, 1.005), QVariant(1.01));
    EXPECT_EQ(ToStored(bcd, 95.254), QVariant(95.25));
    // A date field drops the time: the .75 (18:00) is gone, and day 45000 is what remains.
    EXPECT_EQ(ToStored(date, 45000.75), QVariant(QString("2023-03-15")));
    EXPECT_EQ(ToStored(stamp, 45000.5), QVariant(QString("2023-03-15 12:00:00")));
    // Stored times have whole seconds. The 600 ms round 23:59:59 up to midnight, and the carry
    // goes on through the leap day into March.
    EXPECT_EQ(ToStored(stamp, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 600))),
              QVariant(QString("2024-03-01 00:00:00")));
    EXPECT_EQ(ToStored(time, 0.75), QVariant(QString("18:00:00")));
    EXPECT_TRUE(ToStored(date, 0.0).isNull()) << "day 0 is no date";
    EXPECT_TRUE(ToStored(stamp, QString("")).isNull());
    // Text that cannot be read, or names a day that does not exist, is a conversion error. A
    // readable number outside the type's range, such as 40000 for a smallint (at most 32767), is a
    // range error.
    EXPECT_THROW(ToStored(integer, QString("abc")), EConvertError);
    EXPECT_THROW(ToStored(date, QString("31-02-2024")), EConvertError);
    EXPECT_THROW(ToStored(TFieldDef("S", TFieldType::ftSmallint), 40000), ERangeError);
    EXPECT_THROW(ToStored(TFieldDef("W", TFieldType::ftWord), -1), ERangeError);
}

TEST(DbTypes, TimeStampsAreWrittenAsTheCalendarWritesThem) {
    // from the first year to beyond the last of four digits, with times
    // that round up into the next day, month and year
    for (const double day : {-693593.0, -693593.999994, -36522.25, 0.5, 2.0, 45000.999999, 45291.9999999, 2958465.5,
                             2958465.9999999, 2958466.25, 1e7 + 0.125})
        EXPECT_EQ(DateTimeText(day), [&] {
            // The expected text is worked out by way of QDateTime, rounded to the nearest second.
            // Day 45291.9999999 is about 9 ms before midnight, so its milliseconds are near 991
            // and the rest up to 1000 is added, which gives the next day, month and year.
            QDateTime dt = WallClock(day);
            const int ms = dt.time().msec();
            return dt.addMSecs(ms >= 500 ? 1000 - ms : -ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }()) << day;
    // The loop compares two calculations with each other; this line holds one of them to a fixed
    // text.
    EXPECT_EQ(DateTimeText(45291.9999999), QStringLiteral("2024-01-01 00:00:00"));
}

TEST(DbTypes, DayNumbersCountFrom30December1899) {
    EXPECT_EQ(DayNumber(QDate(1899, 12, 30)), 0);
    // 31 December is day 1, so 1 January 1900 is day 2. The fraction is the part of the day: 6
    // hours is 0.25.
    EXPECT_EQ(DayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(DayNumber(QDate(2023, 3, 15)), 45000);
    EXPECT_DOUBLE_EQ(DayNumber(QDateTime(QDate(2023, 3, 15), QTime(6, 0))), 45000.25);
    EXPECT_EQ(FromDayNumber(45000.25), QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
    double d = 0;
    ASSERT_TRUE(ParseDayNumber("2023-03-15 18:00:00", d));
    EXPECT_DOUBLE_EQ(d, 45000.75);
    // The day may also come first, as in the text shown to the user.
    ASSERT_TRUE(ParseDayNumber("15-03-2023", d));
    EXPECT_DOUBLE_EQ(d, 45000);
    EXPECT_FALSE(ParseDayNumber("gisteren", d));
}

// A stored date and time is the time on the wall clock: read, shown and
// stored again as it stands, also in the hour that summer time skips.
TEST(DbTypes, TimeInTheSkippedSummerHourStaysAsTyped) {
    const QByteArray before = qgetenv("TZ");
    // qgetenv gives an empty value both for an unset and for an empty variable, so whether it was
    // set is kept apart.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // On 29 March 2026 the clocks there go from 02:00 straight to 03:00, so 02:30 does not exist
    // as a local time.
    qputenv("TZ", "Europe/Amsterdam");
    // The C library takes up a changed TZ only after tzset, hence the second call after the old
    // value is back.
    tzset();
    double d = 0;
    // Results are gathered first and checked after the zone is restored: a failing ASSERT leaves
    // the test at once and would leave the zone changed for the tests after it.
    const bool parsed = ParseDayNumber("2026-03-29 02:30:00", d);
    const double typed = DayNumber(QDate(2026, 3, 29)) + 2.5 / 24;
    const QVariant stored = ToStored(TFieldDef("T", TFieldType::ftDateTime), QString("29-03-2026 02:30"));
    const QString shown = FormatDisplayText(TFieldDef("T", TFieldType::ftDateTime), QString("2026-03-29 02:30:00"));
    const QString day = FormatDisplayText(TFieldDef("D", TFieldType::ftDate), QString("2026-03-29"));
    // the rest of the program still sees the local time of the clock
    const QDateTime local = FromDayNumber(DayNumber(QDate(2026, 7, 1)) + 0.5);
    if (hadZone) qputenv("TZ", before);
    else qunsetenv("TZ");
    tzset();
    ASSERT_TRUE(parsed);
    // 1e-9 of a day is less than a tenth of a millisecond, while a shift by the summer hour would
    // be about 0.04.
    EXPECT_NEAR(d, typed, 1e-9);
    EXPECT_EQ(stored.toString(), "2026-03-29 02:30:00");
    EXPECT_EQ(shown, "29-03-2026 02:30:00");
    EXPECT_EQ(day, "29-03-2026");
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local.time(), QTime(12, 0));
}

// A reader does not tell NULL from the empty value of its type: a date that is NULL reads as 0.0,
// the same day 0 that ToStored writes as NULL.
TEST(DbTypes, ReadersGiveEmptyValuesForNull) {
    EXPECT_EQ(AsString(TFieldType::ftString, QVariant()), "");
    EXPECT_EQ(AsInteger(TFieldType::ftInteger, QVariant()), 0);
    EXPECT_EQ(AsFloat(TFieldType::ftFloat, QVariant()), 0.0);
    EXPECT_FALSE(AsBoolean(TFieldType::ftBoolean, QVariant()));
    EXPECT_EQ(AsDateTime(TFieldType::ftDateTime, QVariant()), 0.0);
    EXPECT_DOUBLE_EQ(AsDateTime(TFieldType::ftDateTime, QString("2023-03-15 12:00:00")), 45000.5);
    EXPECT_EQ(AsString(TFieldType::ftFloat, 95.25), "95.25");
    EXPECT_EQ(AsString(TFieldType::ftBoolean, qint64(1)), "True");
}

TEST(DbTypes, RealsAnotherProgramStoredBeyondTheRangeOfWholeNumbers) {
    // a shot or a date stored as any real: NaN is none, beyond 64 bits the nearest end
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    EXPECT_EQ(AsInteger(TFieldType::ftInteger, QVariant(1e300)), most);
    EXPECT_EQ(AsInteger(TFieldType::ftInteger, QVariant(-1e300)), least);
    EXPECT_EQ(AsInteger(TFieldType::ftInteger, QVariant(std::nan(""))), 0);
    EXPECT_EQ(AsInteger(TFieldType::ftInteger, QVariant(QStringLiteral("1e300"))), most);
    EXPECT_EQ(AsInteger(TFieldType::ftInteger, QVariant(104.6)), 105);
    // Whole numbers stop at the nearest end, but a day number out of reach gives an invalid date
    // and an empty text.
    EXPECT_FALSE(FromDayNumber(1e300).isValid());
    EXPECT_FALSE(FromDayNumber(std::nan("")).isValid());
    EXPECT_EQ(DateText(1e300), QString());
}

TEST(DbTypes, NamedParametersBecomePositionalOutsideQuotesAndComments) {
    const auto p = DbSql::ParseParams(
        "SELECT * FROM \"T:1\" WHERE a = :Lic AND b = ':not' AND c = :Disc -- :comment\n"
        "AND d = :lic /* :x */ AND e::text = 1");
    // Each ? needs a value of its own, so a name is listed once per place, in order and spelled as
    // written: Lic and lic both stay. The double colon of a cast starts no parameter.
    EXPECT_EQ(p.Names, (QStringList{"Lic", "Disc", "lic"}));
    EXPECT_EQ(p.Sql,
              "SELECT * FROM \"T:1\" WHERE a = ? AND b = ':not' AND c = ? -- :comment\n"
              "AND d = ? /* :x */ AND e::text = 1");
}

TEST(DbTypes, IndexDefinitionsRefuseASecondPrimaryAndDuplicateNames) {
    TIndexDefs defs;
    defs.Add("", "A;B", ixPrimary);
    // The name Other is still free; it is the second primary that is refused. The primary index
    // itself is found under its empty name.
    EXPECT_THROW(defs.Add("Other", "B", ixPrimary), EDatabaseError);
    defs.Add("ZoekIndex", "B");
    // Names are compared without regard to case, for indexes here and for fields below.
    EXPECT_THROW(defs.Add("zoekindex", "A"), EDatabaseError);
    EXPECT_EQ(defs.Find("")->Fields, "A;B");
    EXPECT_EQ(defs.Find("ZOEKINDEX")->FieldList(), (QStringList{"B"}));
    TFieldDefs fields;
    fields.Add("Gem.", TFieldType::ftFloat);
    EXPECT_THROW(fields.Add("GEM.", TFieldType::ftFloat), EDatabaseError);
}
