// The program's text order: case and accents aside, a surname prefix in
// lower case under its own letter, and one fixed order for texts that differ
// only in case or accents.
#include "platform/rtl/TextOrder.h"

#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

int Utf8Compare(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return rtl::CompareSortTextUtf8(x.constData(), int(x.size()), y.constData(), int(y.size()));
}

TEST(TextOrder, NamesSortAsADutchListReadsThem) {
    QStringList names{"Vos", "van Dijk", "de Boer", "Bakker", "de Vries", "Ünal", "Dijkstra", "Çelik", "'t Hart",
                      "Bos", "bos", "Bös", "Aarts", "Strauß", "Straus", "Ørsted", "Østergaard", "Oosterhuis", "Ĳsselstein",
                      "Ijsselmuiden", ""};
    const QStringList expected{"", "'t Hart", "Aarts", "Bakker", "Bos", "Bös", "bos", "Çelik", "de Boer", "de Vries",
                               "Dijkstra", "Ijsselmuiden", "Ĳsselstein", "Oosterhuis", "Ørsted", "Østergaard",
                               "Straus", "Strauß", "Ünal", "van Dijk", "Vos"};
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return rtl::CompareSortText(a, b) < 0; });
    EXPECT_EQ(names, expected);
    // the database's comparison (UTF-8) gives the same order, pair by pair
    for (const QString& a : expected)
        for (const QString& b : expected) {
            const int x = rtl::CompareSortText(a, b), y = Utf8Compare(a, b);
            EXPECT_EQ((x > 0) - (x < 0), (y > 0) - (y < 0)) << a.toStdString() << " / " << b.toStdString();
        }
    EXPECT_EQ(rtl::CompareSortText("Élise", "Élise"), 0);
    // broken UTF-8 from outside is compared, never read past its end
    EXPECT_GT(rtl::CompareSortTextUtf8("\xC3", 1, "a", 1), 0);   // the byte as a letter: "a" with a tilde
    EXPECT_GT(rtl::CompareSortTextUtf8("a\xE2\x82", 3, "a", 1), 0);
}

TEST(TextOrder, TypeAheadFindsWhatTheSortPutsUnderALetter) {
    struct Case {
        const char* text;
        const char* typed;
        bool found;
    };
    const Case cases[] = {
        {"de Boer", "d", true},      {"de Boer", "De b", true}, {"Ünal", "u", true},  {"Ünal", "UN", true},
        {"Çelik", "cel", true},      {"Strauß", "strauss", true}, {"Ĳsselstein", "ij", true},
        {"van Dijk", "Dijk", false}, {"Bos", "Bö", true},         {"Bos", "Bosch", false}, {"Elise", "", true},
        // an accent written as a mark of its own (decomposed) is the same letter
        {"Eloi\u0308se", "Eloïs", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::StartsWithSortText(QString::fromUtf8(c.text), QString::fromUtf8(c.typed)), c.found)
            << c.text << " / " << c.typed;
    EXPECT_EQ(rtl::SortFolded(QString::fromUtf8("Ĳssel Æbø Straße")), QString("ijssel aebo strasse"));
}

} // namespace
