#pragma once
// What the printing tests share: a printer list of their own (never the
// machine's printers), and reading a PDF back with the poppler tools.

#include "platform/print/Printer.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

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
