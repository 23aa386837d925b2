/*
 * Holds the settings in a function-local static, built with the defaults on the first call and
 * handed out by reference, so a change made through one call is seen by later readers.
 */
#include "platform/rtl/FormatSettings.h"

namespace rtl {

FormatSettings& Formats()
{
    static FormatSettings settings;
    return settings;
}

void ResetFormats() { Formats() = FormatSettings{}; }

// The AM/PM strings and the two-digit year window also stay as they were, so this is not a full
// reset.
void UseDutchDateFormats() {
    FormatSettings& s = Formats();
    s.DateSeparator = QLatin1Char('-');
    s.TimeSeparator = QLatin1Char(':');
    s.ShortDateFormat = QStringLiteral("dd-mm-yyyy");
    s.LongDateFormat = QStringLiteral("dddd d mmmm yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.ShortMonthNames = QStringList{"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};
    s.LongMonthNames = QStringList{"januari", "februari", "maart",     "april",   "mei",      "juni",
                                   "juli",    "augustus", "september", "oktober", "november", "december"};
    s.ShortDayNames = QStringList{"zo", "ma", "di", "wo", "do", "vr", "za"};
    s.LongDayNames = QStringList{"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"};
}

} // namespace rtl
