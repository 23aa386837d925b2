#pragma once
// A finished match for the results list, scored by the scoring engine as the
// score entry scores it: discipline "LG" with classes "A" and "B", and "KG"
// with class "A"; six shooters in LG/A with personal, team, fixed-lane,
// championship and interval-prize entries (two equal totals among them),
// two in LG/B and one in KG/A. The results order lists every kind, LG with
// A and B, then KG with A. The printer records (or writes a PDF); the layout
// file lives in the program folder of the temporary match.

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/print/Printer.h"
#include "results/unit_PrintUitslagen.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/core/ResultsMatch.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace print_results_test {

using results_match::CardOf;
using results_match::Entries;
using results_match::Entry;
using results_match::IssfField;

// The texts of the printed line of `anchor`: every text whose foot lies
// within a few pixels of its foot, left to right, without surrounding blanks.
inline QStringList LineAt(const TCanvasPage& page, const TCanvasItem& anchor, int tolerance = 12)
{
    std::vector<const TCanvasItem*> line;
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Text && std::abs(item.rect.bottom() - anchor.rect.bottom()) <= tolerance)
            line.push_back(&item);
    std::stable_sort(line.begin(), line.end(),
                     [](const TCanvasItem* a, const TCanvasItem* b) { return a->rect.left() < b->rect.left(); });
    QStringList texts;
    for (const TCanvasItem* item : line)
        texts << item->text.trimmed();
    return texts;
}

// The line of the last text `text` on the page.
inline QStringList LineOf(const TCanvasPage& page, const QString& text, int tolerance = 12)
{
    const TCanvasItem* anchor = nullptr;
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Text && item.text.trimmed() == text)
            anchor = &item;
    return anchor ? LineAt(page, *anchor, tolerance) : QStringList();
}

// The first text item with this text (blanks around it ignored), on any page.
inline const TCanvasItem* FindText(const TCanvasRecording& recording, const QString& text, int* pageNumber = nullptr)
{
    for (int p = 0; p < recording.PageCount(); ++p)
        for (const TCanvasItem& item : recording.pages[size_t(p)].items)
            if (item.kind == TCanvasItem::Kind::Text && item.text.trimmed() == text) {
                if (pageNumber)
                    *pageNumber = p + 1;
                return &item;
            }
    return nullptr;
}

// The texts drawn in the heading font (bold, at 12 points on 300 dpi) on a page.
inline QStringList Headings(const TCanvasPage& page)
{
    QStringList texts;
    for (const TCanvasItem& item : page.items)
        if (item.kind == TCanvasItem::Kind::Text && item.font.bold() && !item.font.italic() &&
            item.font.pixelSize() == 50)
            texts << item.text;
    return texts;
}

class PrintResultsTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        FillOrder(print.Uitslagen().Volgorde());

        print.SetPrinter(&printer);
        printer.SetRecording(&recording);
    }

    // The layout file the print reads and writes.
    QString LayoutFile() const { return dir.File(QStringLiteral("program/PrintResults.ini")); }
    void WriteLayout(const QByteArray& text)
    {
        QFile f(LayoutFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Prints to a PDF file instead of the recording.
    QString PrintPdf(const QString& name)
    {
        const QString file = dir.File(name);
        printer.SetRecording(nullptr);
        printer.SetOutputFileName(file);
        print.Print();
        printer.SetOutputFileName(QString());
        printer.SetRecording(&recording);
        return file;
    }

    TPrinter printer;
    TCanvasRecording recording;
    TPrintUitslagen print;
};

} // namespace print_results_test
