/*
 * Tests the raw value for characters that would break up its cell and wraps it in quotes only
 * then.
 */
#include "exchange/unit_CsvCell.h"

QString CsvCell(const QString& value, const QString& separator)
{
    // An empty string is contained in any QString, so without the isEmpty test an empty separator
    // would quote every cell.
    const bool quote = (!separator.isEmpty() && value.contains(separator)) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!quote)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
