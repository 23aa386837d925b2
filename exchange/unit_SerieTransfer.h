#pragma once
// The transfer of finished series from SerieData to the shooters' cards,
// without a window: each poll reads the keys of the complete, unprinted rows
// first and then takes them one by one (load the row, find the shooter,
// store the shots through the scoring engine with every total computed,
// print the score forms, mark the row printed, log each step).
//
// The log goes to the screen (OnLog, newest first in the window) and, while
// the transfer runs, to the log file. A row that fails is logged when its
// reason changes, not at every poll, and stays unprinted so the next poll
// tries it again. A missing SerieData table, or one that cannot be read,
// stops the transfer with a logged error.
//
// Codes: 1 information, 2 notice, 3 error.

#include "core/model/unit_QXShootingShots.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class TQXLogger;
class TSchutter;

class TSerieTransfer {
public:
    enum TCode { LogInformation = 1, LogNotice = 2, LogError = 3 };
    // The highest value a shot can have, in tenths (10.9).
    static constexpr int kHighestShot = TShotItem::HighestShot;
    enum class TOutcome {
        Transferred,      // stored, printed and marked
        Gone,             // the row is no longer there, complete and unprinted: nothing to do
        BadLicence,       // the licence is empty or too long for the key: stays unprinted
        UnknownShooter,   // stays unprinted
        NoClass,          // stays unprinted
        ImpossibleShot,   // a shot above 10.9: nothing stored, stays unprinted
        Rewritten,        // stored, but the bridge wrote a new series meanwhile: stays unprinted
        Failed,           // an error; stays unprinted
    };

    // `schutter` is the scoring engine the cards are stored through; the log
    // file is opened (appending) by Start.
    TSerieTransfer(TSchutter& schutter, const QString& logFile);
    ~TSerieTransfer();

    // A line for the screen: the list text and its code.
    std::function<void(const QString& text, int code)> OnLog;
    // Prints the score forms the match asks for after a card; true when it
    // asked for any. Empty: nothing is printed.
    std::function<bool(const QString& licence, const QString& discipline)> PrintForms;

    bool Running() const { return fLogger != nullptr; }
    // Opens the log file and writes the start lines. Throws Exception (Dutch)
    // when the log file cannot be opened; the transfer then stays stopped.
    void Start();
    // Writes the stop line and closes the log file.
    void Stop();

    // One poll while running: the keys first, then each row. False when the
    // table could not be read (the transfer is stopped then).
    bool Poll();
    // One row of SerieData by its key.
    TOutcome Transfer(const QString& licence, const QString& discipline);

    // The log entry: the list text is "[ licence - discipline ] message" (the
    // licence without blanks) when both are given, else the message; the
    // file line is that text with "  [Code = n]", after the time.
    void Log(const QString& message, const QString& licence, const QString& discipline, int code);
    // The list text of a log entry.
    static QString ListText(const QString& message, const QString& licence, const QString& discipline);

private:
    TOutcome TransferRow(const QString& licence, const QString& discipline);
    // A failing row is logged only when its reason differs from the last one.
    void LogFailure(const QString& key, const QString& message, const QString& licence,
                    const QString& discipline);

    TSchutter& fSchutter;
    QString fLogFile;
    std::unique_ptr<TQXLogger> fLogger;
    QHash<QString, QString> fFailures;   // key -> the reason last logged
};
