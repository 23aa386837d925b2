#pragma once
// The printer of a program, with the calls of the old printer object: the
// installed printers, the chosen one (by exact name), a setup dialog, the
// document title, BeginDoc/NewPage/EndDoc/Abort, the page size and
// resolution in printer pixels, the orientation, and its canvas.
//
// A job goes to one of four places, in this order:
//   - a recording (tests read back what was drawn, page by page);
//   - a PDF file named by SetOutputFileName;
//   - the chosen printer, or the default printer;
//   - with no printer installed, a PDF file "<title>-<n>.pdf" in the export
//     folder (the open match's Export folder), n the first number whose file
//     does not exist yet; the user is told where it went when the job ends.

#include "platform/print/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QPainter;
class QPagedPaintDevice;
class QFile;

class EPrinterError : public Exception {
public:
    using Exception::Exception;
};

class TPrinter {
public:
    TPrinter();
    ~TPrinter(); // aborts a running job
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The installed printers and the system's default one (empty when none).
    static QStringList Printers();
    static QString DefaultPrinter();
    // Tests replace what the system reports; std::nullopt asks the system again.
    static void SetInstalledPrintersForTests(std::optional<QStringList> printers,
                                             const QString& defaultPrinter = QString());

    // The chosen printer: empty means the default printer.
    QString PrinterName() const { return fPrinterName; }
    // The printer actually used: the chosen one, else the default, else the
    // first installed; empty when no printer is installed.
    QString EffectivePrinter() const;
    // Chooses a printer by its exact name; false (and nothing changed) when
    // no installed printer has that name. An empty name chooses the default.
    bool SelectPrinter(const QString& name);
    // Index into Printers(), -1 for the default printer.
    int PrinterIndex() const;
    void SetPrinterIndex(int index);

    QString Title() const { return fTitle; }
    void SetTitle(const QString& title) { fTitle = title; }
    QPageLayout::Orientation Orientation() const { return fOrientation; }
    void SetOrientation(QPageLayout::Orientation orientation);
    int Copies() const { return fCopies; }
    void SetCopies(int copies) { fCopies = std::max(copies, 1); }

    // Where the job goes instead of a printer.
    void SetOutputFileName(const QString& pdfFile) { fOutputFileName = pdfFile; }
    QString OutputFileName() const { return fOutputFileName; }
    void SetRecording(TCanvasRecording* recording) { fRecording = recording; }
    TCanvasRecording* Recording() const { return fRecording; }
    // The folder for jobs when no printer is installed; asked at each job.
    void SetExportFolderProvider(std::function<QString()> provider) { fExportFolder = std::move(provider); }
    bool HasExportFolderProvider() const { return bool(fExportFolder); }
    QString ExportFolder() const;

    // The paper: A4 unless chosen otherwise. An invalid size means the
    // printer's own paper (A4 for a PDF file).
    QPageSize PaperSize() const { return fPaperSize; }
    void SetPaperSize(const QPageSize& paper);

    // Printer pixels of the printable area and per inch. The canvas's origin
    // is the printable area's top left corner; drawing stays inside it, so
    // nothing falls into the border a printer cannot print. A printer gives
    // its own border; a PDF file (a job without a printer, a test's output)
    // keeps the border of a typical printer, so the PDF shows what prints.
    int PageWidth() const;
    int PageHeight() const;
    int Resolution() const;
    // The whole sheet in the canvas's pixels (its left and top are minus the border).
    QRect PaperRect() const;

    // A job. BeginDoc raises EPrinterError when the output cannot be opened.
    void BeginDoc();
    void NewPage();
    // Finishes the job; a job that went into the export folder is reported
    // to the user ("Er is geen printer geïnstalleerd ...").
    void EndDoc();
    // Stops the job; a PDF file it was writing is removed.
    void Abort();
    bool Printing() const { return fPrinting; }
    int PageNumber() const { return fPageNumber; }
    // The file the last job wrote (empty for a printer or a recording).
    QString LastFile() const { return fLastFile; }

    TCanvas& Canvas() { return fCanvas; }
    // Draws a recorded page (of a report) onto the current page, scaled from
    // its resolution to the printer's; a recording job keeps the page as it is.
    void DrawPage(const TCanvasPage& page);

    // The printer setup dialog (through the dialogs service): printer,
    // orientation and copies. False when cancelled.
    bool ExecuteSetup(QWidget* parent);

private:
    friend class TExportNotices;
    enum class Target { Recording, File, Printer, Export };
    Target ChooseTarget() const;
    QString NextExportFile() const;
    // The page layout of a PDF file or a recording: the paper with a typical printer's border.
    QPageLayout FileLayout() const;
    void StartPage(bool firstPage);
    void Cleanup();

    QString fPrinterName;
    QString fTitle;
    QPageLayout::Orientation fOrientation = QPageLayout::Portrait;
    QPageSize fPaperSize{QPageSize::A4};
    int fCopies = 1;
    QString fOutputFileName;
    TCanvasRecording* fRecording = nullptr;
    std::function<QString()> fExportFolder;

    bool fPrinting = false;
    int fPageNumber = 0;
    Target fTarget = Target::Recording;
    QString fLastFile;
    QStringList* fExportNotices = nullptr;
    std::unique_ptr<QFile> fFile;
    std::unique_ptr<QPagedPaintDevice> fDevice;
    std::unique_ptr<QPainter> fPainter;
    TCanvas fCanvas;
};

// The notices of one command: while it lives, the jobs that go into the
// export folder (no printer installed) are collected, and one message names
// the folder and the files when the command ends (Tell, or at the latest
// when it goes). Opened inside another command's notices, its files are
// told with the outer command's.
class TExportNotices {
public:
    explicit TExportNotices(TPrinter& printer);
    ~TExportNotices(); // tells what was not told yet
    TExportNotices(const TExportNotices&) = delete;
    TExportNotices& operator=(const TExportNotices&) = delete;
    const QStringList& Files() const { return fFiles; }
    // One message when any job went into the export folder (handed to the
    // outer notices when there are any); the files are told only once.
    void Tell();

    // The message for files written into the export folder.
    static QString Text(const QStringList& files);

private:
    TPrinter& fPrinter;
    QStringList* fOuter;
    QStringList fFiles;
};

// The process-wide printer.
TPrinter& Printer();

// Keeps the printer's choice (printer, title, orientation, paper, copies, outputs)
// and puts it back when it goes, on every path.
class TPrinterChoiceGuard {
public:
    explicit TPrinterChoiceGuard(TPrinter& printer);
    ~TPrinterChoiceGuard();
    TPrinterChoiceGuard(const TPrinterChoiceGuard&) = delete;
    TPrinterChoiceGuard& operator=(const TPrinterChoiceGuard&) = delete;

private:
    TPrinter& fPrinter;
    QString fName, fTitle, fFile;
    QPageLayout::Orientation fOrientation;
    QPageSize fPaperSize;
    int fCopies;
    TCanvasRecording* fRecording;
};
