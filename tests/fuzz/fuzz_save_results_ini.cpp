// SaveResults.ini, the layout of the results exports: read over the
// built-in values, saved, read again (what was read must come back), and
// the style sheet of the HTML export written from it.
#include "exchange/unit_SaveResultsOptions.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".ini"));
    TSaveResultsOptions options;
    options.SetIniFile(name);
    try {
        options.LoadFromIni();
    } catch (const Exception&) {
    }
    const QString again = name + QStringLiteral(".saved.ini");
    QFile::remove(again);
    options.SetIniFile(again);
    try {
        options.SaveToIni();
        TSaveResultsOptions reread;
        reread.SetIniFile(again);
        reread.LoadFromIni();
        if (reread.SeriesFull() != options.SeriesFull() || reread.MarginLeft() != options.MarginLeft() ||
            reread.BodyColor() != options.BodyColor() || reread.CellSpacing() != options.CellSpacing())
            qFatal("fuzz: the general values of SaveResults.ini change on a round trip");
        for (int e = 0; e < seElementCount; ++e) {
            const TSaveResultsItem& a = options.Item(e);
            const TSaveResultsItem& b = reread.Item(e);
            if (a.Text() != b.Text() || a.CharSize() != b.CharSize() || a.Enabled() != b.Enabled() ||
                a.HTMLWidth() != b.HTMLWidth())
                qFatal("fuzz: element %d of SaveResults.ini changes on a round trip: '%s' %d %d %d, then '%s' %d %d %d", e,
                       qPrintable(a.Text()), a.CharSize(), int(a.Enabled()), a.HTMLWidth(), qPrintable(b.Text()),
                       b.CharSize(), int(b.Enabled()), b.HTMLWidth());
        }
        options.WriteStyleSheet(name + QStringLiteral(".css"));
    } catch (const Exception&) {
        // what was read saves, reads back and makes a style sheet without an error
        std::abort();
    }
    return 0;
}
