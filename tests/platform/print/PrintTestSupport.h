#pragma once
// What the printing tests share: a printer list of their own (never the
// machine's printers), and reading a PDF back with the poppler tools.

#include "platform/print/Printer.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Installs a list of printers for the test and puts the system's back after.
class InstalledPrinters {
public:
    explicit InstalledPrinters(const QStringList& printers, const QString& defaultPrinter = QString())
    {
        TPrinter::SetInstalledPrintersForTests(printers, defaultPrinter);
    }
    ~InstalledPrinters() { TPrinter::SetInstalledPrintersForTests(std::nullopt); }
    InstalledPrinters(const InstalledPrinters&) = delete;
    InstalledPrinters& operator=(const InstalledPrinters&) = delete;
};

inline QString RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF, its layout kept (one page after the other, split by form feeds).
inline QString PdfText(const QString& file)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline QStringList PdfPages(const QString& file)
{
    QStringList pages = PdfText(file).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline int PdfPageCount(const QString& file)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The words of a PDF with their boxes in points, as pdftotext -bbox gives them.
struct PdfWord {
    int page = 0; // from 1
    QString text;
    QRectF box;
};

inline std::vector<PdfWord> PdfWords(const QString& file)
{
    const QString xhtml = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto m = tag.globalMatch(xhtml); m.hasNext();) {
        const auto hit = m.next();
        if (hit.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF from(hit.captured(1).toDouble(), hit.captured(2).toDouble());
        const QPointF to(hit.captured(3).toDouble(), hit.captured(4).toDouble());
        words.push_back({page, hit.captured(5), QRectF(from, to)});
    }
    return words;
}

// The point size a word was printed at: its box is the font's ascent and
// descent high. 0 when the word is not there.
inline double PdfPointSize(const std::vector<PdfWord>& words, const QString& word, const QFont& font)
{
    QFont big = font;
    big.setPixelSize(1000);
    const QFontMetricsF metrics(big);
    const double cell = (metrics.ascent() + metrics.descent()) / 1000;
    for (const PdfWord& w : words)
        if (w.text == word)
            return w.box.height() / cell;
    return 0;
}
