#pragma once
// The list of the shooters of one series (relay) by lane, a band report
// shown in the preview.

#include "platform/print/Report.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One lane of the series list, every text as printed.
struct TSerieListRow {
    QString baan, discipline, klPers, klKorps, pers, korps, licentie, naam, vereniging;
};

// The shooters of the series by lane; a shooter whose club is not in the
// club table is listed with empty club texts.
std::vector<TSerieListRow> SerieListRows(const QString& serieNr);
// The series numbers in use, lowest first.
QStringList SerieNumbers();

class TqrSerieList {
public:
    TqrSerieList(std::vector<TSerieListRow> rows, const QString& serieNr, const QString& matchTitle,
                 const QString& now);
    TReport& Report() { return fReport; }

private:
    std::vector<TSerieListRow> fRows;
    TReport fReport;
};

class TPrintSerieList {
public:
    // The list of the series in the preview.
    void Print(const QString& SerieNr);
    static std::unique_ptr<TqrSerieList> MakeReport(const QString& SerieNr);
};
