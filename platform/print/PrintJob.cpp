#include "platform/print/PrintJob.h"

#include "platform/interact/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/interact/WaitCursor.h"
#include "platform/print/Report.h"
#include "platform/rtl/TickCount.h"

namespace {

void Tell(TWaitCursor& wait, const QString& caption, const QString& text)
{
    wait.Restore();
    MessageDlg(caption, text, MsgIcon::Error);
}

void PrintPages(const TPrintJob& job, TPrinter& printer)
{
    if (!job.Report) {
        if (job.Draw)
            job.Draw(printer);
        return;
    }
    TReport& report = *job.Report;
    const int first = job.FromPage > 0 ? job.FromPage : 1;
    const int last = job.ToPage > 0 ? std::min(job.ToPage, report.PageCount()) : report.PageCount();
    for (int n = first; n <= last; ++n) {
        if (n > first)
            printer.NewPage();
        printer.DrawPage(report.Pages().pages[size_t(n - 1)]);
    }
}

} // namespace

bool RunPrintJob(const TPrintJob& job, TPrinter& printer)
{
    TWaitCursor wait;
    // the files of a job run on its own are told when it ends; inside a
    // command's notices they are told with the command's others
    TExportNotices notices(printer);
    try {
        if (job.Prepare && !job.Prepare())
            return false;
        if (job.Report && !job.Report->Prepared())
            job.Report->Prepare();
    } catch (...) {
        if (job.ErrorText.isEmpty())
            throw;
        Tell(wait, job.ErrorCaption, job.ErrorText);
        return false;
    }
    // a job of another window may still be running
    const qint64 start = rtl::GetTickCount64();
    while (printer.Printing() && rtl::GetTickCount64() - start < kPrintBusyWaitMs)
        ProcessMessages();
    if (printer.Printing()) {
        Tell(wait, job.BusyCaption, job.BusyText);
        return false;
    }
    // puts back the program's printer, title and orientation and aborts an
    // open job, on every path
    TPrinterChoiceGuard keep(printer);
    try {
        if (job.ChoosePrinter)
            job.ChoosePrinter(printer);
        printer.SetTitle(job.Title);
        if (job.Orientation)
            printer.SetOrientation(*job.Orientation);
        printer.BeginDoc();
        PrintPages(job, printer);
        printer.EndDoc();
    } catch (...) {
        printer.Abort();
        if (job.ErrorText.isEmpty()) {
            wait.Restore();
            notices.Tell();
            throw;
        }
        Tell(wait, job.ErrorCaption, job.ErrorText);
        return false;
    }
    wait.Restore();
    notices.Tell();
    return true;
}
