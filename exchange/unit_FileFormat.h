#pragma once
// The home of the imports and exports: one small interface per file format,
// without widgets, so that every format is tested without a screen. The
// window that starts a format stays in its subsystem: it asks for the file
// (with the format's NameFilter), shows the progress and tells the result.
//
// A format reads or writes one kind of file:
//
//     class TShooterCsvImport : public TFileFormat {
//         QString Name() const override { return "CSV formaat"; }
//         TFormatDirection Direction() const override { return TFormatDirection::Import; }
//         QString NameFilter() const override { return "CSV bestand (*.csv)"; }
//         void Run(const QString& fileName, TFormatProgress& progress) override;
//     };
//
// Run reports its steps to the progress, stops when the progress says the
// user cancelled (ECancelled), and throws an Exception with a Dutch reason on
// failure; RunFileFormat turns both into what the caller shows.

#include "platform/rtl/Exceptions.h"

#include <QString>

enum class TFormatDirection { Import, Export };

// What a run tells while it works, and the user's cancel.
class TFormatProgress {
public:
    virtual ~TFormatProgress() = default;
    // The number of steps to come (0: not known).
    virtual void Start(int steps) { (void)steps; }
    // Steps done so far.
    virtual void Step(int done) { (void)done; }
    virtual void Stop() {}
    // Asked between steps: true ends the run.
    virtual bool Cancelled() { return false; }
};

// A run the user cancelled; what was read or written so far is the format's
// to undo (an import in one transaction, an export in one safe save).
class ECancelled : public Exception {
public:
    ECancelled() : Exception(QStringLiteral("Afgebroken door de gebruiker")) {}
};

class TFileFormat {
public:
    virtual ~TFileFormat() = default;
    // The name the user sees in the menu and the dialogs.
    virtual QString Name() const = 0;
    virtual TFormatDirection Direction() const = 0;
    // The file dialog's filter: "CSV bestand (*.csv)".
    virtual QString NameFilter() const = 0;
    // Reads or writes fileName. Throws ECancelled when the progress says so,
    // and an Exception with a Dutch reason when it fails.
    virtual void Run(const QString& fileName, TFormatProgress& progress) = 0;

protected:
    // Between two steps: ends the run when the user cancelled.
    static void CheckCancelled(TFormatProgress& progress);
};

// How a run ended, for the window that started it.
struct TFormatResult {
    enum class TState { Done, Cancelled, Failed } State = TState::Done;
    // Failed: the caller's own first line, then the reason (Dutch).
    QString Message;
    bool Done() const { return State == TState::Done; }
};

// Runs a format and ends with the progress's Stop (also on failure or
// cancel); a failure becomes failureText followed by the reason on a line of
// its own. Nothing is thrown.
TFormatResult RunFileFormat(TFileFormat& format, const QString& fileName, TFormatProgress& progress,
                            const QString& failureText);

// What an export says when it is done: how many files it wrote, and into
// which folder.
QString ExportedFilesText(const QString& folder, int files);
