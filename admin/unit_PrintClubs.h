#pragma once
// The club printouts: the list of the visible clubs as a band report shown
// in the preview, and the data of one club drawn straight on the printer.

#include "platform/print/Report.h"

#include <utility>
#include <vector>

class TDataSet;
class TVer;

// The club list report over a data set of VER2 rows (the club query): a page
// header with the column titles, a detail band per club, a child band with
// the secretary and one with the internet data, a spacing band, and a page
// footer with the time, the page number and the date.
class TQRVerenigingenForm {
public:
    explicit TQRVerenigingenForm(TDataSet& clubs);

    TReport& QuickRep1() { return fReport; }

    // Switches the secretary and internet rows of the header and their child
    // bands on or off; the header shrinks by the rows left out, and the rows
    // below a left-out row move up so nothing stands on the line.
    void SetOptions(bool Secretary, bool Internet);

    // Distance between two title rows of the page header.
    static constexpr int kTitleRow = 17;

private:
    void FillRow();
    TReportLabel* AddField(TReportBand& band, const char* field, int column, const TReportFont& font,
                           TReportAlignment alignment = TReportAlignment::Left);

    TDataSet& fClubs;
    TReport fReport;
    // Every value label with the field it shows.
    std::vector<std::pair<TReportLabel*, QString>> fFields;
    int fHeaderHeight = 0;
    int fLineTop = 0;
    int fInternetTop = 0;
};

class TPrintClubs {
public:
    // The visible clubs (the club query in its current order) in the preview.
    void Print(bool Secretary, bool Internet);
};

class TPrintVereniging {
public:
    // Loads the club into the program's club record and prints its data on
    // the program's printer; a code of no club prints nothing.
    void PrintClub(const QString& VerCode);

    // The layout: captions, a bold colon column and bold values, 22 lines in
    // Arial 10, from 7.1 % of the page width and 5.05 % of its height.
    static void Draw(TCanvas& canvas, const TVer& ver, int pageWidth, int pageHeight);
};
