#include "exchange/unit_FileFormat.h"

void TFileFormat::CheckCancelled(TFormatProgress& progress) {
    if (progress.Cancelled()) throw ECancelled();
}

TFormatResult RunFileFormat(TFileFormat& format, const QString& fileName, TFormatProgress& progress,
                            const QString& failureText) {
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
