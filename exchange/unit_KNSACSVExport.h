#pragma once
// The federation's results file knsa.csv: key lines (club, program, date,
// time, remarks) followed by one line per personal result for every
// discipline and class of a results order, in ranking order. Fields are
// separated by ";"; a text holding ";", a double quote or a line break is
// quoted. Windows-1252 with CR LF.

#include "exchange/unit_FileFormat.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

class TUitslagen;

class TKNSACSVExport : public TFileFormat {
public:
    QString VerCode() const { return fVerCode; }
    void SetVerCode(const QString& value) { fVerCode = value; }
    // Written into the key lines; nothing asks for them, so they stay empty.
    QString VerNaam() const { return fVerNaam; }
    QString VerPlaats() const { return fVerPlaats; }
    rtl::TDateTime Datum() const { return fDatum; }
    void SetDatum(rtl::TDateTime value) { fDatum = value; }
    QStringList Opmerking() const { return fOpmerking; }
    void SetOpmerking(const QStringList& value) { fOpmerking = value; }

    // The order whose disciplines and classes are exported (not owned).
    void SetResults(const TUitslagen* results) { fResults = results; }

    QString Name() const override { return QStringLiteral("KNSA CSV formaat"); }
    TFormatDirection Direction() const override { return TFormatDirection::Export; }
    QString NameFilter() const override { return QStringLiteral("CSV bestand (*.csv)"); }
    // Writes the file in one safe save. Progress: a step per class and one
    // more per discipline.
    void Run(const QString& fileName, TFormatProgress& progress) override;
    // Run with this order.
    void Export(const QString& fileName, const TUitslagen& results, TFormatProgress& progress);

private:
    QString fVerCode;
    QString fVerNaam;
    QString fVerPlaats;
    rtl::TDateTime fDatum = 0;
    QStringList fOpmerking;
    const TUitslagen* fResults = nullptr;
};
