/*
 * Converts between day-count doubles, Qt date types, calendar fields and text. Reading a value
 * goes through SplitValue, which yields a whole day and milliseconds, so the conversions and the
 * formatter round alike; QDateTimeToDateTime goes back through Combine. Formatting fills a Fields
 * record once and lets AppendFormatted walk the format string, calling itself for tokens that
 * stand for a whole format from the settings. Parsing takes its field order from the short date
 * format and ends in QDateToDateTime. The current time comes from one replaceable clock source, so
 * a clock set by SetNowForTests also decides the year that TryStrToDate fills in.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace rtl {

namespace {

constexpr qint64 kMsecPerDay = 86400000;

const QDate& DayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

// A value split into its day number and the milliseconds into that day.
struct Split {
    qint64 day = 0;
    qint64 msec = 0;
};

// Truncates towards zero and takes the fraction without its sign, because the time runs forwards
// even before day 0: -1.25 gives day -1 and 21600000 ms (06:00). It follows that -0.5 and 0.5 both
// give day 0 at noon.
Split SplitValue(TDateTime value)
{
    const double whole = std::trunc(value);
    Split s;
    s.day = Trunc(whole);
    s.msec = Round(std::fabs(value - whole) * kMsecPerDay);
    // Rounding can reach a full 24:00, which has no time of day, so it becomes midnight of the
    // next day. This holds for negative values too: just short of -2 is day -1 at almost 24:00,
    // which turns into day 0. Afterwards msec lies in 0..86399999.
    if (s.msec >= kMsecPerDay) {
        s.msec -= kMsecPerDay;
        ++s.day;
    }
    return s;
}

// The inverse of SplitValue. On a negative day the time is subtracted, so day -1 at 06:00 becomes
// -1.25; adding it would give -0.75, which reads back as day 0 at 18:00.
TDateTime Combine(qint64 day, qint64 msec)
{
    const double time = static_cast<double>(msec) / kMsecPerDay;
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

// Holds the replacement clock in a function-local static, which is constructed on first use. An
// empty function means the real clock is read.
std::function<TDateTime()>& NowSource()
{
    static std::function<TDateTime()> source;
    return source;
}

} // namespace

// An invalid date gives 0, which a caller cannot tell apart from 30-12-1899 itself.
TDateTime QDateToDateTime(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(DayZero().daysTo(date));
}

QDate DateTimeToQDate(TDateTime value) { return DayZero().addDays(SplitValue(value).day); }

TDateTime QTimeToDateTime(const QTime& time)
{
    return time.isValid() ? static_cast<double>(time.msecsSinceStartOfDay()) / kMsecPerDay : 0.0;
}

// Takes the date and time as the value shows them in its own time zone, without converting. Now
// relies on this.
TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    return Combine(DayZero().daysTo(value.date()), value.time().msecsSinceStartOfDay());
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const Split s = SplitValue(value);
    return QDateTime(DayZero().addDays(s.day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(s.msec)));
}

// The year is limited to 1..9999 here because QDate by itself also accepts negative and larger
// years.
TDateTime EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (year < 1 || year > 9999 || !date.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return QDateToDateTime(date);
}

// The largest accepted time, 23:59:59.999, is 86399999 ms, so the sum fits an int and the result
// stays below 1. A leap second (60) is refused.
TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsecPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const QDate date = DateTimeToQDate(value);
    year = date.year();
    month = date.month();
    day = date.day();
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    const qint64 ms = SplitValue(value).msec;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

// Qt counts Monday 1 to Sunday 7. The remainder turns Sunday into 0 and the added 1 moves the
// range to 1..7: Saturday is 6 + 1 = 7.
int DayOfWeek(TDateTime value) { return DateTimeToQDate(value).dayOfWeek() % 7 + 1; }

TDateTime Now()
{
    if (NowSource())
        return NowSource()();
    // Asking for the local time reads the zone's file again on every call
    // (tzset stats it), and a run that stores thousands of rows asks as
    // often; the offset from UTC is looked up once a second instead, and at
    // once when TZ is set otherwise, so a change of zone or of summer time
    // is followed within that second.
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    const char* zone = std::getenv("TZ");
    // The cache is kept per thread, so it needs no lock. The lowest possible second as the start
    // value makes the first call look the offset up.
    thread_local qint64 offsetSecond = std::numeric_limits<qint64>::min();
    thread_local qint64 offsetMs = 0;
    thread_local std::string offsetZone;
    // Tells an unset TZ from one set to an empty text, since offsetZone is empty for both.
    thread_local bool offsetZoneSet = false;
    if (utc / 1000 != offsetSecond || offsetZoneSet != (zone != nullptr) || (zone && offsetZone != zone)) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
        offsetSecond = utc / 1000;
        offsetZoneSet = zone != nullptr;
        offsetZone = zone ? zone : "";
    }
    // The offset is already added, so the sum is labelled UTC: Qt then splits it into date and
    // time without consulting the zone again.
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(utc + offsetMs, Qt::UTC));
}

TDateTime Date() { return std::trunc(Now()); }

// Before day 0 the fraction is negative although the time counts forwards, hence the absolute
// value.
TDateTime Time() { return std::fabs(Frac(Now())); }

void SetNowForTests(std::function<TDateTime()> source) { NowSource() = std::move(source); }

// ---------------------------------------------------------------- FormatDateTime

namespace {

struct Fields {
    int year, month, day, dayOfWeek; // dayOfWeek 0 = Sunday
    int hour, minute, second, msec;
    bool hasTime;
};

QString Two(int v) { return QString::number(v).rightJustified(2, QChar('0')); }

bool StartsWithAt(const QString& text, int i, const char* what)
{
    return text.mid(i).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

// Whether an am/pm token follows position i (outside quotes).
bool TwelveHourClockFrom(const QString& format, int i)
{
    QChar quote;
    for (; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (StartsWithAt(format, i, "am/pm") || StartsWithAt(format, i, "a/p") ||
                   StartsWithAt(format, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Appends the value to out, token by token. The top-level call has depth 0 and each nested format
// adds one, so a format that refers to itself ends after two nested levels. Every level has its
// own last letter, so an hour in the outer format does not turn a nested m into minutes.
void AppendFormatted(QString& out, const QString& format, const Fields& f, const FormatSettings& s, int depth)
{
    if (depth > 2)
        return; // a date format that names itself
    const int n = static_cast<int>(format.size());
    QChar last;
    int i = 0;
    while (i < n) {
        const QChar c = format[i];
        QChar token = c.toUpper();
        if (token >= 'A' && token <= 'Z') {
            // An m counts as minutes when the last letter token was an hour; separators and quoted
            // text in between do not reset this. The changed token is what gets remembered, so in
            // "hh:mm dd-mm" the first mm is minutes and the second, after d, is the month.
            if (token == 'M' && last == 'H')
                token = 'N';
            last = token;
        }
        // The length of the run of this letter ("dddd" is 4).
        int count = 1;
        // Compares with the character itself and not with token, since an m read as minutes has
        // token N and its run would not be found.
        while (i + count < n && format[i + count].toUpper() == c.toUpper())
            ++count;
        switch (token.unicode()) {
        case 'Y':
            // One or two letters give the year within its century, three or more at least four
            // digits: 2024 is "24" for yy and "2024" for yyy.
            out += count <= 2 ? Two(f.year % 100) : QString::number(f.year).rightJustified(4, QChar('0'));
            i += count;
            break;
        case 'M':
            if (count == 1)
                out += QString::number(f.month);
            else if (count == 2)
                out += Two(f.month);
            else if (count == 3)
                out += s.ShortMonthNames.value(f.month - 1);
            else
                out += s.LongMonthNames.value(f.month - 1);
            i += count;
            break;
        case 'D':
            if (count == 1)
                out += QString::number(f.day);
            else if (count == 2)
                out += Two(f.day);
            else if (count == 3)
                out += s.ShortDayNames.value(f.dayOfWeek);
            else if (count == 4)
                out += s.LongDayNames.value(f.dayOfWeek);
            else if (count == 5)
                AppendFormatted(out, s.ShortDateFormat, f, s, depth + 1);
            else
                AppendFormatted(out, s.LongDateFormat, f, s, depth + 1);
            i += count;
            break;
        case 'H': {
            int hour = f.hour;
            // With an am/pm token further on, 0 and 12 both show as 12 and 15 as 3. Only the local
            // copy changes, as the am/pm token needs the 24-hour value.
            if (TwelveHourClockFrom(format, i + count)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : Two(hour);
            i += count;
            break;
        }
        case 'N':
            out += count == 1 ? QString::number(f.minute) : Two(f.minute);
            i += count;
            break;
        case 'S':
            out += count == 1 ? QString::number(f.second) : Two(f.second);
            i += count;
            break;
        case 'Z':
            out += count == 1 ? QString::number(f.msec) : QString::number(f.msec).rightJustified(3, QChar('0'));
            i += count;
            break;
        case 'T':
            AppendFormatted(out, count == 1 ? s.ShortTimeFormat : s.LongTimeFormat, f, s, depth + 1);
            i += count;
            break;
        case 'C':
            AppendFormatted(out, s.ShortDateFormat, f, s, depth + 1);
            if (f.hasTime) {
                out += ' ';
                AppendFormatted(out, s.LongTimeFormat, f, s, depth + 1);
            }
            // Advances by one letter and not by the run, so "cc" writes the date and time twice.
            ++i;
            break;
        case 'A':
            if (StartsWithAt(format, i, "am/pm")) {
                // Copies the marker from the format itself, so its case is kept: "AM/PM" writes
                // "AM" or "PM", "am/pm" writes "am" or "pm". The a/p form does the same with one
                // letter, while ampm takes its texts from the settings.
                out += f.hour < 12 ? format.mid(i, 2) : format.mid(i + 3, 2);
                i += 5;
            } else if (StartsWithAt(format, i, "a/p")) {
                out += f.hour < 12 ? format[i] : format[i + 2];
                i += 3;
            } else if (StartsWithAt(format, i, "ampm")) {
                out += f.hour < 12 ? s.TimeAMString : s.TimePMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            break;
        case '/':
            out += s.DateSeparator;
            ++i;
            break;
        case ':':
            out += s.TimeSeparator;
            ++i;
            break;
        case '\'':
        case '"': {
            const int end = static_cast<int>(format.indexOf(c, i + 1));
            // Without a closing quote the rest of the format is literal, and i ends beyond n,
            // which stops the loop.
            const int stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            break;
        }
        default:
            out += c;
            ++i;
            break;
        }
    }
}

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const FormatSettings& settings)
{
    // Date and time come from one split, so a time rounded up to midnight also shows the next day.
    // hasTime is then false, and the c token leaves the time out.
    const Split split = SplitValue(value);
    const QDate date = DayZero().addDays(split.day);
    Fields f{};
    f.year = date.year();
    f.month = date.month();
    f.day = date.day();
    // Makes Sunday 0 and Saturday 6, the index into the day name lists.
    f.dayOfWeek = date.dayOfWeek() % 7;
    f.hour = static_cast<int>(split.msec / 3600000);
    f.minute = static_cast<int>(split.msec / 60000 % 60);
    f.second = static_cast<int>(split.msec / 1000 % 60);
    f.msec = static_cast<int>(split.msec % 1000);
    f.hasTime = split.msec != 0;
    QString out;
    AppendFormatted(out, format.isEmpty() ? QStringLiteral("c") : format, f, settings, 0);
    return out;
}

QString FormatDateTime(const QString& format, TDateTime value) { return FormatDateTime(format, value, Formats()); }

QString DateToStr(TDateTime value) { return FormatDateTime(QStringLiteral("ddddd"), value); }

QString TimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("tt"), value); }

QString DateTimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("c"), value); }

// ---------------------------------------------------------------- StrToDate

bool TryStrToDate(const QString& text, TDateTime& value)
{
    const FormatSettings& s = Formats();
    // The order of day, month and year in the short date format.
    const QString lower = s.ShortDateFormat.toLower();
    const auto dPos = lower.indexOf('d');
    const auto mPos = lower.indexOf('m');
    const auto yPos = lower.indexOf('y');
    // Day, month, year is also the fallback when the short date format lacks one of the letters
    // needed to tell the order.
    enum { DMY, MDY, YMD } order = DMY;
    if (yPos >= 0 && yPos < dPos && yPos < mPos)
        order = YMD;
    else if (mPos >= 0 && mPos < dPos)
        order = MDY;

    const QStringList parts = text.trimmed().split(s.DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int numbers[3] = {0, 0, 0};
    int yearDigits = 4;
    for (int k = 0; k < parts.size(); ++k) {
        const QString& part = parts[k];
        // At most four characters, all of them ASCII digits, so toInt cannot overflow, and signs
        // or blanks around the separators are refused.
        if (part.isEmpty() || part.size() > 4)
            return false;
        for (QChar ch : part)
            if (ch < '0' || ch > '9')
                return false;
        numbers[k] = part.toInt();
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (parts.size() == 2) {
        year = DateTimeToQDate(Date()).year();
        // Without a year, a year-first format reads as month and day, just like a month-first one.
        // 29 February passes only when the current year is a leap year.
        if (order == DMY) {
            day = numbers[0];
            month = numbers[1];
        } else {
            month = numbers[0];
            day = numbers[1];
        }
    } else {
        int yearIndex = 2;
        if (order == DMY) {
            day = numbers[0];
            month = numbers[1];
        } else if (order == MDY) {
            month = numbers[0];
            day = numbers[1];
        } else {
            yearIndex = 0;
            month = numbers[1];
            day = numbers[2];
        }
        year = numbers[yearIndex];
        yearDigits = static_cast<int>(parts[yearIndex].size());
        // Goes by the digits typed, not by the number: "24" gets a century, while "0024" stays the
        // year 24.
        if (yearDigits <= 2) {
            const int base = DateTimeToQDate(Date()).year() - s.TwoDigitYearCenturyWindow;
            // Puts the year into the hundred years starting at base. With 2024 and a window of 50,
            // base is 1974: 80 becomes 1980, and 24 becomes 1924, which lies before base and moves
            // to 2024. A window of 0 keeps the current century.
            year += base / 100 * 100;
            if (s.TwoDigitYearCenturyWindow > 0 && year < base)
                year += 100;
        }
    }
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        return false;
    value = QDateToDateTime(date);
    return true;
}

TDateTime StrToDate(const QString& text)
{
    TDateTime value = 0;
    if (!TryStrToDate(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

} // namespace rtl
