/*
 * Carries a print job from BeginDoc, over NewPage and DrawPage, to EndDoc or Abort. BeginDoc
 * settles the target once: a recording in memory, a named PDF, a printer, or a numbered PDF when
 * no printer is found. A recording has no device or painter and collects canvas pages; the other
 * targets paint on a device through a QPainter that the canvas borrows. Page measures come from
 * that device while it is printing and otherwise from a computed 300 dpi layout. Written export
 * files are reported through the innermost TExportNotices, and TPrinterChoiceGuard puts the
 * printer's settings back after a job.
 */
#include "platform/print/Printer.h"

#include "platform/rtl/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Resolution of PDF output: fine enough for print, small enough to stay quick.
constexpr int kPdfDpi = 300;

// Once set, this replaces the system's list. An empty list differs from no value: it acts as a
// machine without printers, so jobs without a recording or file name go to the export folder.
std::optional<QStringList> gTestPrinters;
QString gTestDefault;

// The border a typical office printer cannot print on: a sixth of an inch.
constexpr double kTypicalBorderPoints = 12;

QPageLayout PaperLayout(const QPageSize& paper, QPageLayout::Orientation orientation, const QMarginsF& border)
{
    return QPageLayout(paper.isValid() ? paper : QPageSize(QPageSize::A4), orientation, border, QPageLayout::Point);
}

// The real printer dialog, asked through the dialogs service.
bool RealPrintDialog(PrintRequest& request)
{
    // The dialog starts from the request's values and writes back only after it is accepted, so a
    // cancelled dialog leaves the request as it was.
    QPrinter printer(QPrinterInfo::printerInfo(request.printer), QPrinter::HighResolution);
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(request.copies);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(request.setupOnly ? QStringLiteral("Printer instellen") : QStringLiteral("Afdrukken"));
    if (request.setupOnly) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    } else {
        dialog.setMinMax(request.minPage, request.maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.printer = printer.printerName();
    request.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    request.copies = printer.copyCount();
    if (!request.setupOnly && printer.printRange() == QPrinter::PageRange) {
        request.fromPage = printer.fromPage();
        request.toPage = printer.toPage();
    } else {
        // Zero for both means the whole document, the same convention as FromPage and ToPage of a
        // print job.
        request.fromPage = request.toPage = 0;
    }
    return true;
}

// Registers in its constructor, so the function-local static in TPrinter's constructor installs
// the handler once, however many printers are made.
struct RegisterPrintDialog {
    RegisterPrintDialog() { SetPrintDialogHandler(&RealPrintDialog); }
};

} // namespace

// ---------------------------------------------------------------- the printers

QStringList TPrinter::Printers()
{
    if (gTestPrinters)
        return *gTestPrinters;
    return QPrinterInfo::availablePrinterNames();
}

QString TPrinter::DefaultPrinter()
{
    // A test default that is not in the test list counts as no default.
    if (gTestPrinters)
        return gTestPrinters->contains(gTestDefault) ? gTestDefault : QString();
    return QPrinterInfo::defaultPrinterName();
}

void TPrinter::SetInstalledPrintersForTests(std::optional<QStringList> printers, const QString& defaultPrinter)
{
    gTestPrinters = std::move(printers);
    gTestDefault = defaultPrinter;
}

TPrinter::TPrinter()
{
    static RegisterPrintDialog registered;
}

TPrinter::~TPrinter()
{
    if (fPrinting)
        Abort();
}

// Tries the chosen printer, then the system's default, then the first in the list; empty means
// there is none. A chosen printer that is no longer installed is passed over here, but
// fPrinterName keeps its name.
QString TPrinter::EffectivePrinter() const
{
    const QStringList printers = Printers();
    if (!fPrinterName.isEmpty() && printers.contains(fPrinterName))
        return fPrinterName;
    const QString standard = DefaultPrinter();
    if (!standard.isEmpty())
        return standard;
    return printers.isEmpty() ? QString() : printers.first();
}

// An empty name is accepted and clears the choice, which leaves the pick to EffectivePrinter. An
// unknown name changes nothing.
bool TPrinter::SelectPrinter(const QString& name)
{
    if (!name.isEmpty() && !Printers().contains(name))
        return false;
    fPrinterName = name;
    return true;
}

int TPrinter::PrinterIndex() const
{
    // -1 stands both for no choice and for a chosen printer that is no longer listed.
    return fPrinterName.isEmpty() ? -1 : int(Printers().indexOf(fPrinterName));
}

void TPrinter::SetPrinterIndex(int index)
{
    const QStringList printers = Printers();
    fPrinterName = index >= 0 && index < printers.size() ? printers[index] : QString();
}

void TPrinter::SetOrientation(QPageLayout::Orientation orientation)
{
    // The layout is handed to the device in BeginDoc, so a later change would not reach the
    // running job.
    if (fPrinting)
        throw EPrinterError(QStringLiteral("De afdrukstand kan tijdens het afdrukken niet veranderen"));
    fOrientation = orientation;
}

QString TPrinter::ExportFolder() const
{
    // The provider is asked on every call, so the answer follows what is open at that moment.
    // Without a provider, or with an empty answer, it is "Export" under the current directory.
    const QString folder = fExportFolder ? fExportFolder() : QString();
    return folder.isEmpty() ? QDir::current().filePath(QStringLiteral("Export")) : folder;
}

void TPrinter::SetPaperSize(const QPageSize& paper)
{
    if (fPrinting)
        throw EPrinterError(QStringLiteral("Het papier kan tijdens het afdrukken niet veranderen"));
    fPaperSize = paper;
}

// ---------------------------------------------------------------- page metrics

QPageLayout TPrinter::FileLayout() const
{
    const double b = kTypicalBorderPoints;
    return PaperLayout(fPaperSize, fOrientation, QMarginsF(b, b, b, b));
}

int TPrinter::Resolution() const
{
    // A recording has no device, so it measures at kPdfDpi even during the job, the same dpi
    // StartPage gives its pages.
    if (fPrinting && fDevice)
        return fDevice->logicalDpiY();
    return kPdfDpi;
}

int TPrinter::PageWidth() const
{
    if (fPrinting && fDevice)
        return fDevice->width();
    return FileLayout().paintRectPixels(Resolution()).width();
}

int TPrinter::PageHeight() const
{
    if (fPrinting && fDevice)
        return fDevice->height();
    return FileLayout().paintRectPixels(Resolution()).height();
}

// The sheet in canvas coordinates. The canvas starts at the top left of the printable area, so the
// sheet's corner is negative: a border of 12 points at 300 dpi is 50 pixels and gives (-50, -50).
QRect TPrinter::PaperRect() const
{
    const QPageLayout layout = fPrinting && fDevice ? fDevice->pageLayout() : FileLayout();
    const int dpi = Resolution();
    const QRect paint = layout.paintRectPixels(dpi);
    return QRect(-paint.topLeft(), layout.fullRectPixels(dpi).size());
}

// ---------------------------------------------------------------- the job

TPrinter::Target TPrinter::ChooseTarget() const
{
    // The order matters: a recording wins over a file name, and a file name over an installed
    // printer.
    if (fRecording)
        return Target::Recording;
    if (!fOutputFileName.isEmpty())
        return Target::File;
    return EffectivePrinter().isEmpty() ? Target::Export : Target::Printer;
}

// Gives the lowest free number: with "x-1.pdf" and "x-3.pdf" present it returns "x-2.pdf". The
// name is not reserved, so BeginDoc must still cope with losing it.
QString TPrinter::NextExportFile() const
{
    const QDir folder(ExportFolder());
    const QString base = rtl::SafeFileName(fTitle, QStringLiteral("afdruk"));
    for (int n = 1;; ++n) {
        const QString path = folder.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}

// fPrinting becomes true only once everything is open. Until then Abort would do nothing, so a
// failure is undone in the catch block here.
void TPrinter::BeginDoc()
{
    if (fPrinting)
        throw EPrinterError(QStringLiteral("Er wordt al afgedrukt"));
    fTarget = ChooseTarget();
    fLastFile.clear();
    fPageNumber = 1;
    try {
        if (fTarget == Target::Recording) {
            // Starting a job discards the pages of an earlier one in the same recording.
            fRecording->pages.clear();
        } else if (fTarget == Target::Printer) {
            auto printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(EffectivePrinter()),
                                                      QPrinter::HighResolution);
            // the paper chosen (or the printer's own), inside the border the printer gives
            QPageSize paper = fPaperSize.isValid() ? fPaperSize : printer->pageLayout().pageSize();
            if (!paper.isValid())
                paper = QPageSize(QPageSize::A4);
            printer->setPageLayout(PaperLayout(paper, fOrientation, QMarginsF()));
            // Comes after the paper is set, because the minimum margins are read back from the
            // resulting layout.
            printer->setPageMargins(printer->pageLayout().minimumMargins(), printer->pageLayout().units());
            printer->setDocName(fTitle);
            printer->setCopyCount(fCopies);
            fDevice = std::move(printer);
        } else {
            QString path = fOutputFileName;
            if (fTarget == Target::Export) {
                if (!QDir().mkpath(ExportFolder()))
                    throw EPrinterError(QStringLiteral("De map \"%1\" kan niet worden aangemaakt").arg(ExportFolder()));
                path = NextExportFile();
            }
            fFile = std::make_unique<QFile>(path);
            // A numbered export file is never written over, even when another
            // program took the number a moment ago.
            const auto mode = fTarget == Target::Export ? QIODevice::WriteOnly | QIODevice::NewOnly
                                                        : QIODevice::WriteOnly | QIODevice::Truncate;
            // A failed open moves on to the next number only for an export file whose path now
            // exists, meaning the name was taken in between. Other failures, such as a folder
            // without write access, throw instead of looping forever.
            while (!fFile->open(mode)) {
                if (fTarget != Target::Export || QFileInfo::exists(path) == false)
                    throw EPrinterError(QStringLiteral("Het bestand \"%1\" kan niet worden geschreven").arg(path));
                path = NextExportFile();
                fFile->setFileName(path);
            }
            fLastFile = path;
            // The writer only borrows the file, so fFile has to stay alive until fDevice is gone.
            auto writer = std::make_unique<QPdfWriter>(fFile.get());
            writer->setResolution(kPdfDpi);
            writer->setPageLayout(FileLayout());
            writer->setTitle(fTitle);
            writer->setCreator(QStringLiteral("Zequor"));
            fDevice = std::move(writer);
        }
        if (fDevice) {
            fPainter = std::make_unique<QPainter>();
            if (!fPainter->begin(fDevice.get()))
                throw EPrinterError(fTarget == Target::Printer
                                        ? QStringLiteral("De printer \"%1\" kan niet afdrukken").arg(EffectivePrinter())
                                        : QStringLiteral("Het bestand \"%1\" kan niet worden geschreven").arg(fLastFile));
        }
    } catch (...) {
        // Ends the painter and the writer before the file under them is removed.
        Cleanup();
        if (fFile)
            fFile->remove();
        fFile.reset();
        fLastFile.clear();
        throw;
    }
    fPrinting = true;
    StartPage(true);
}

// Bind resets pen, brush and font, so it is called for the first page only; later pages just swap
// the page pointer. Adding a page can move the earlier ones in the vector, so the canvas must get
// the new address before anything more is drawn.
void TPrinter::StartPage(bool firstPage)
{
    TCanvasPage* page = nullptr;
    int dpi = kPdfDpi;
    if (fTarget == Target::Recording) {
        fRecording->pages.emplace_back();
        page = &fRecording->pages.back();
        page->dpi = dpi;
        page->size = FileLayout().paintRectPixels(dpi).size();
    } else {
        dpi = fDevice->logicalDpiY();
    }
    // Pen, brush and font carry over to the next page, as on the old printer.
    if (firstPage)
        fCanvas.Bind(fPainter.get(), page, dpi);
    else
        fCanvas.SetPage(page);
}

void TPrinter::NewPage()
{
    if (!fPrinting)
        throw EPrinterError(QStringLiteral("Er wordt niet afgedrukt"));
    // The device goes first, so fPageNumber does not advance when the new page fails. A recording
    // skips this and only gains a page.
    if (fDevice && !fDevice->newPage())
        throw EPrinterError(QStringLiteral("Een nieuwe pagina kan niet worden begonnen"));
    ++fPageNumber;
    StartPage(false);
}

void TPrinter::DrawPage(const TCanvasPage& page)
{
    if (!fPrinting)
        throw EPrinterError(QStringLiteral("Er wordt niet afgedrukt"));
    if (fTarget == Target::Recording) {
        // The copy takes over size and dpi too and replaces whatever was already drawn on this
        // page. The canvas's pointer stays valid, as the element is assigned in place.
        fRecording->pages.back() = page;
        return;
    }
    // The page is a whole sheet: it lies on the paper as it was laid out,
    // made smaller when the paper is smaller (an A4 page on Letter).
    const QRect paper = PaperRect();
    // Converts page pixels to device pixels: a 96 dpi page on a 300 dpi device is scaled by 3.125.
    const double sx = double(fDevice->logicalDpiX()) / page.dpi;
    const double sy = double(fDevice->logicalDpiY()) / page.dpi;
    // Never above 1, so a page is not enlarged. An A4 page of 794 x 1123 at 96 dpi on Letter (816
    // x 1056) fits in width but not in height, giving 1056 / 1123, about 0.94, for both
    // directions.
    const double fit = std::min({1.0, paper.width() / (page.size.width() * sx),
                                 paper.height() / (page.size.height() * sy)});
    // The canvas draws on this same painter, so the scale and origin must not outlast the replay.
    fPainter->save();
    fPainter->setRenderHint(QPainter::Antialiasing);
    fPainter->translate(paper.topLeft());
    fPainter->scale(sx * fit, sy * fit);
    page.Replay(*fPainter);
    fPainter->restore();
}

// Lets go in order of dependence: the canvas points to the painter, and the painter draws on the
// device. It also copes with a half-built job. fFile, fLastFile and fTarget stay, because the
// callers still need them.
void TPrinter::Cleanup()
{
    fCanvas.Unbind();
    if (fPainter && fPainter->isActive())
        fPainter->end();
    fPainter.reset();
    fDevice.reset();
    fPrinting = false;
}

void TPrinter::EndDoc()
{
    if (!fPrinting)
        return;
    // Ending the painter and the writer completes the PDF, so the file has to be open still and
    // its error state is looked at only afterwards.
    Cleanup();
    if (fFile) {
        const bool ok = fFile->error() == QFile::NoError;
        fFile->close();
        fFile.reset();
        if (!ok) {
            QFile::remove(fLastFile);
            throw EPrinterError(QStringLiteral("Het bestand \"%1\" kan niet worden geschreven").arg(fLastFile));
        }
    }
    // Only an export is announced, since its name was picked here. An open TExportNotices collects
    // the name; otherwise the message appears at once.
    if (fTarget == Target::Export) {
        if (fExportNotices)
            fExportNotices->append(fLastFile);
        else
            MessageDlg(QStringLiteral("Afdrukken"), TExportNotices::Text({fLastFile}), MsgIcon::Information);
    }
}

// Does nothing outside a job, so calling it again from the guard or the destructor is harmless.
void TPrinter::Abort()
{
    if (!fPrinting)
        return;
    // Has to precede Cleanup, which ends the painter and would otherwise finish the print job
    // normally.
    if (auto* printer = dynamic_cast<QPrinter*>(fDevice.get()))
        printer->abort();
    Cleanup();
    if (fFile) {
        fFile->close();
        fFile->remove();
        fFile.reset();
    }
    fLastFile.clear();
}

// ---------------------------------------------------------------- setup

bool TPrinter::ExecuteSetup(QWidget* /*parent: the dialog opens over the active window*/)
{
    PrintRequest request;
    request.setupOnly = true;
    request.printers = Printers();
    request.printer = EffectivePrinter();
    request.landscape = fOrientation == QPageLayout::Landscape;
    request.copies = fCopies;
    if (!Dialogs().PrintDialog(request))
        return false;
    // Done before orientation and copies are taken over, so an unknown printer leaves all settings
    // unchanged. An empty name keeps the present choice and still accepts the rest.
    if (!request.printer.isEmpty() && !SelectPrinter(request.printer))
        return false;
    fOrientation = request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    SetCopies(request.copies);
    return true;
}

// Notices nest: the newest one collects, and the previous one is remembered and put back on
// destruction. They must therefore end in reverse order of creation.
TExportNotices::TExportNotices(TPrinter& printer) : fPrinter(printer), fOuter(printer.fExportNotices)
{
    fPrinter.fExportNotices = &fFiles;
}

TExportNotices::~TExportNotices()
{
    try {
        Tell();
    } catch (...) {
        // a message that cannot be shown is not worth a crash
    }
    fPrinter.fExportNotices = fOuter;
}

// Needs at least one file, as the first one supplies the folder.
QString TExportNotices::Text(const QStringList& files)
{
    if (files.size() == 1)
        return QStringLiteral("Er is geen printer geïnstalleerd.\nDe afdruk is bewaard als\n%1")
            .arg(QDir::toNativeSeparators(files.first()));
    // the folder once, then each file by its name (a file elsewhere by its whole path)
    const QString folder = QFileInfo(files.first()).absolutePath();
    QString text = QStringLiteral("Er is geen printer geïnstalleerd.\nDe %1 afdrukken zijn bewaard in de map\n%2:")
                       .arg(files.size())
                       .arg(QDir::toNativeSeparators(folder));
    for (const QString& file : files) {
        const QFileInfo info(file);
        text += QStringLiteral("\n") +
                (info.absolutePath() == folder ? info.fileName() : QDir::toNativeSeparators(file));
    }
    return text;
}

void TExportNotices::Tell()
{
    if (fFiles.isEmpty())
        return;
    // The list is emptied before anything is shown, so the destructor's own Tell does not repeat
    // the message, even when showing it threw.
    const QStringList files = std::exchange(fFiles, {});
    if (fOuter) {
        // Passed up rather than shown, so nested jobs end in a single message from the outermost
        // notices.
        fOuter->append(files);
        return;
    }
    MessageDlg(QStringLiteral("Afdrukken"), Text(files), MsgIcon::Information);
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

// ---------------------------------------------------------------- guard

TPrinterChoiceGuard::TPrinterChoiceGuard(TPrinter& printer)
    : fPrinter(printer), fName(printer.PrinterName()), fTitle(printer.Title()),
      fFile(printer.OutputFileName()), fOrientation(printer.Orientation()), fPaperSize(printer.PaperSize()),
      fCopies(printer.Copies()),
      fRecording(printer.Recording())
{
}

// The abort comes first because SetOrientation and SetPaperSize throw during a job, and an
// exception leaving a destructor would end the program. After a normal EndDoc there is nothing to
// abort and only the settings are restored.
TPrinterChoiceGuard::~TPrinterChoiceGuard()
{
    if (fPrinter.Printing())
        fPrinter.Abort();
    fPrinter.SelectPrinter(fName);
    fPrinter.SetTitle(fTitle);
    fPrinter.SetOutputFileName(fFile);
    fPrinter.SetOrientation(fOrientation);
    fPrinter.SetPaperSize(fPaperSize);
    fPrinter.SetCopies(fCopies);
    fPrinter.SetRecording(fRecording);
}
