// The one CSV cell writer of the results, federation and visible-data
// exports: a value that would break its row or its column is quoted.
#include "exchange/unit_CsvCell.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvCell, QuotesWhatWouldBreakTheRowOrTheColumn)
{
    const struct {
        const char* value;
        const char* separator;
        const char* written;
    } cases[] = {
        {"De Roos", ";", "De Roos"},
        {"", ";", ""},
        {"a;b", ";", "\"a;b\""},
        {"de \"Roos\"", ";", "\"de \"\"Roos\"\"\""},
        {"A&B \"quoted\"; x", ";", "\"A&B \"\"quoted\"\"; x\""},
        {"twee\r\nregels", ";", "\"twee\r\nregels\""},
        {"twee\nregels", ";", "\"twee\nregels\""},
        {"Zoë", ";", "Zoë"},
        // the separator of the visible-data export is the user's
        {"a;b", ",", "a;b"},
        {"a,b", ",", "\"a,b\""},
        {"a\tb", "\t", "\"a\tb\""},
        {"a;b", "", "a;b"},
        {"a\"b", "", "\"a\"\"b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvCell(QString::fromUtf8(c.value), QString::fromUtf8(c.separator)).toStdString(), c.written)
            << c.value;
    EXPECT_EQ(CsvCell(QStringLiteral("a;b")), QStringLiteral("\"a;b\""));
}

} // namespace
