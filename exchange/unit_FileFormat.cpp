/*
 * Runs a format inside one try block and turns each way it can end into a TFormatResult, so that
 * the window needs no exception handling.
 */
#include "exchange/unit_FileFormat.h"

#include <QDir>

void TFileFormat::CheckCancelled(TFormatProgress& progress) {
    if (progress.Cancelled()) throw ECancelled();
}

TFormatResult RunFileFormat(TFileFormat& format, const QString& fileName, TFormatProgress& progress,
                            const QString& failureText) {
    // The destructor runs at the return, after the catch blocks have read the error text; a format
    // that called Stop itself gets a second call.
    struct TStop {
        TFormatProgress& progress;
        ~TStop() { progress.Stop(); }
    } stop{progress};
    TFormatResult result;
    try {
        format.Run(fileName, progress);
    } catch (const ECancelled&) {
        result.State = TFormatResult::TState::Cancelled;
    } catch (...) {
        result.State = TFormatResult::TState::Failed;
        const QString why = CurrentErrorText();
        result.Message = why.isEmpty() ? failureText : failureText + QLatin1Char('\n') + why;
    }
    return result;
}

QString ExportedFilesText(const QString& folder, int files) {
    const QString where = QDir::toNativeSeparators(folder);
    if (files == 0) return QStringLiteral("Er is niets opgeslagen: er was niets te exporteren.");
    if (files == 1) return QStringLiteral("Er is 1 bestand opgeslagen in de map\n%1").arg(where);
    // The folder goes in last, so that a "%1" in its name is not filled with the number.
    return QStringLiteral("Er zijn %1 bestanden opgeslagen in de map\n%2").arg(files).arg(where);
}
