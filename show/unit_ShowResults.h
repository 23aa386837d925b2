#pragma once
// A show with its results file, as the start window runs it.

#include "show/unit_Show.h"

#include <QString>

#include <memory>

class TShowResults {
public:
    TShowResults() : fShow(std::make_unique<TShow>()) {}

    TShow& Show() { return *fShow; }
    QString ResultsFile() const { return fResultsFile; }
    // A different file is also the show's.
    void SetResultsFile(const QString& value)
    {
        if (value == fResultsFile)
            return;
        fResultsFile = value;
        fShow->SetResultsFile(value);
    }
    QString MatchFile() const { return fMatchFile; }
    void SetMatchFile(const QString& value) { fMatchFile = value; }

    // The show in its resizable window.
    void Run() { fShow->RunShow(); }

private:
    std::unique_ptr<TShow> fShow;
    QString fResultsFile;
    QString fMatchFile;
};
