#pragma once
// The process-wide number and date formats. Every number and date text of the
// programs is made and read with these settings; a match object switches them
// to the Dutch forms (',' and "dd-mm-yyyy") when it is created.

#include <QChar>
#include <QString>
#include <QStringList>

namespace rtl {

struct FormatSettings {
    QChar DecimalSeparator{'.'};
    QChar ThousandSeparator{','};
    QChar DateSeparator{'/'};
    QChar TimeSeparator{':'};
    QString ShortDateFormat{"M/d/yyyy"};
    QString LongDateFormat{"dddd, MMMM d, yyyy"};
    QString ShortTimeFormat{"h:mm AMPM"};
    QString LongTimeFormat{"h:mm:ss AMPM"};
    QString TimeAMString{"AM"};
    QString TimePMString{"PM"};
    // Index 0 is January, respectively Sunday.
    QStringList ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QStringList LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
    QStringList ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // A two-digit year read from a date text lies within this many years
    // before the current year and less than 100 - this many after it.
    int TwoDigitYearCenturyWindow{50};
};

// The one settings object of the process. The defaults are those of a machine
// set up with United States formats.
FormatSettings& Formats();

// The program's Dutch date and time forms: "dd-mm-yyyy", a 24-hour clock
// ("hh:nn:ss"), Dutch month and day names. Numbers keep their separators
// (a match sets its own).
void UseDutchDateFormats();

// Puts the defaults back (for tests).
void ResetFormats();

// Keeps a copy of the settings and puts it back when the guard goes out of scope.
class FormatSettingsGuard {
public:
    FormatSettingsGuard() : fSaved(Formats()) {}
    ~FormatSettingsGuard() { Formats() = fSaved; }
    FormatSettingsGuard(const FormatSettingsGuard&) = delete;
    FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

private:
    FormatSettings fSaved;
};

} // namespace rtl
