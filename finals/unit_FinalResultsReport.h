#pragma once
// The result list of a final (A4 landscape): the match's title, the final's
// title, the column headings and the eight finalists in ranking order.

#include "core/finals/unit_FinaleRun.h"
#include "platform/print/Report.h"

class TqrFinalResults {
public:
    TqrFinalResults();
    // Fills the labels from the rows (empty rows print nothing, "barrage"
    // only when a tie-break shot is printed).
    void Fill(const QString& matchTitle, const QString& finalTitle, const TFinalResultList& list);
    TReport& Report() { return fReport; }

private:
    TReport fReport;
    TFinalResultList fList;
};
