#pragma once
// One print job for every printout of the programs. A job has a title, an
// orientation and its pages: drawn on the printer's canvas (forms with a
// fixed geometry, lists drawn line by line) or the generated pages of a band
// report. RunPrintJob shows the wait cursor, waits a moment for a job of
// another window, chooses the job's printer and puts the program's choice
// (printer, title, orientation, copies, outputs) back afterwards on every
// path, aborts the job on an error and shows the caller's message.
//
// Without a printer the job becomes a PDF file in the export folder (see
// TPrinter). Where it went is told once per command: the jobs of a command
// that opened a TExportNotices are told together when it ends, a job run
// on its own tells its one file.

#include "platform/print/Printer.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class TReport;

struct TPrintJob {
    QString Title;
    // The job's orientation; none: the one the printer's setup holds.
    std::optional<QPageLayout::Orientation> Orientation;
    // Loading and computing before the job begins; false: nothing to print
    // (no message, no job).
    std::function<bool()> Prepare;
    // Chooses the printer of this job (the program's choice comes back afterwards).
    std::function<void(TPrinter&)> ChoosePrinter;
    // The pages, drawn on printer.Canvas() with printer.NewPage() between them ...
    std::function<void(TPrinter&)> Draw;
    // ... or the pages of a band report (generated when they are not yet),
    // all or FromPage..ToPage (from 1).
    TReport* Report = nullptr;
    int FromPage = 0;
    int ToPage = 0;
    // The message when another job still runs after the wait.
    QString BusyCaption = QStringLiteral("Fout !");
    QString BusyText = QStringLiteral("De printer is nog bezig met een andere afdruk");
    // The caller's message for an error while preparing or printing. Without
    // ErrorText the error goes on to the caller (after the job is aborted).
    QString ErrorCaption = QStringLiteral("Fout !");
    QString ErrorText;
};

// How long a job waits for a job of another window to finish.
constexpr qint64 kPrintBusyWaitMs = 5000;

// Runs the job. True when it was printed (or written, or recorded); false
// when there was nothing to print, the printer stayed busy or an error was
// shown with the job's message.
bool RunPrintJob(const TPrintJob& job, TPrinter& printer = Printer());
