#pragma once
// Dates and times as the old run-time held them: a double counting days since
// 30-12-1899 (day 0), the fraction being the time of day (0.5 is noon).
// Before day 0 the whole part is the (negative) day and the fraction is the
// time counted forwards: -1.25 is 29-12-1899 06:00.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

namespace rtl {

using TDateTime = double;

// Day number of a date and back (30-12-1899 is 0, 1-1-1900 is 2).
TDateTime QDateToDateTime(const QDate& date);
QDate DateTimeToQDate(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);
// Milliseconds are rounded to the nearest (halves to even); 24:00 carries
// into the next day.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QTimeToDateTime(const QTime& time);

// Raises EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
// 1 is Sunday, 7 Saturday.
int DayOfWeek(TDateTime value);

// The local date and time. Tests may put in a fixed clock (an empty function
// restores the real one).
TDateTime Now();
TDateTime Date();
TDateTime Time();
void SetNowForTests(std::function<TDateTime()> source);

// Tokens (letters in any case): d dd (day), ddd dddd (day name), ddddd (short
// date), dddddd (long date), m mm (month; minutes right after h or hh),
// mmm mmmm (month name), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
// t (short time), tt (long time), c (short date and long time, the time left
// out at midnight), am/pm a/p ampm (12-hour clock), "/" (date separator),
// ":" (time separator), '...' and "..." literal text; other characters are
// copied.
QString FormatDateTime(const QString& format, TDateTime value);
QString FormatDateTime(const QString& format, TDateTime value, const FormatSettings& settings);
QString DateToStr(TDateTime value);
QString TimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value);

// Reads a date in the order of ShortDateFormat (day, month, year) with the
// current DateSeparator: "5-3-2024", "05-03-24", or day and month only (the
// current year). Two-digit years follow TwoDigitYearCenturyWindow. Raises
// EConvertError "'<text>' is not a valid date".
TDateTime StrToDate(const QString& text);
bool TryStrToDate(const QString& text, TDateTime& value);

} // namespace rtl
