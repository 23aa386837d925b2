/*
 * Collects the key lines and the results in a text writer and hands the file name to it only at
 * the end, so a cancel or a failing query leaves the target file as it was. Run needs an order
 * from SetResults first, then passes it to Export. Export walks its disciplines and classes, runs
 * one query per class and turns each row into a line.
 */
#include "exchange/unit_KNSACSVExport.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "exchange/unit_CsvCell.h"
#include "platform/rtl/TextWriter.h"

namespace {

QString KeyLine(const QString& key, const QString& value)
{
    // The key lands in the second column and the value in the fourth: ";Programma;;Zequor
    // v2.0;;;;;;;;".
    return QLatin1Char(';') + CsvCell(key) + QStringLiteral(";;") + CsvCell(value) + QString(8, QLatin1Char(';'));
}

QString ResultLine(const TZQTotalen& row)
{
    QString licence = row.LicNr();
    while (licence.startsWith(QLatin1Char(' ')))
        licence.remove(0, 1);
    QStringList fields = {CsvCell(licence),
                          CsvCell(row.Naam()),
                          CsvCell(row.VerCode().trimmed()),
                          CsvCell(row.VerNaam() + QStringLiteral(" - ") + row.VerPlaats()),
                          CsvCell(row.Discipline()),
                          CsvCell(row.Klasse()),
                          row.Totaal()};
    // Six series are written for each row, which with the seven fields above makes 13; the total
    // and the series bypass CsvCell, so they must hold no ";".
    for (int s = 1; s <= 6; ++s)
        fields << row.Serie(s);
    return fields.join(QLatin1Char(';'));
}

} // namespace

void TKNSACSVExport::Run(const QString& fileName, TFormatProgress& progress)
{
    if (!fResults)
        throw Exception(QStringLiteral("Er is geen uitslagen lijst gekozen"));
    Export(fileName, *fResults, progress);
}

void TKNSACSVExport::Export(const QString& fileName, const TUitslagen& results, TFormatProgress& progress)
{
    const TVolgordeList& order = results.Volgorde();
    // Counts what the loops below report: two disciplines with 3 and 0 classes give 4 + 1 = 5
    // steps.
    int steps = 0;
    for (int d = 0; d < order.DisciplineCount(); ++d)
        steps += order.KlassenCount(d) + 1;
    progress.Start(steps);
    TTextWriter w;
    w.WriteLine(KeyLine(QStringLiteral("Verenigingscode"), fVerCode));
    w.WriteLine(KeyLine(QStringLiteral("Verenigingsnaam"), fVerNaam));
    w.WriteLine(KeyLine(QStringLiteral("Verenigingsplaats"), fVerPlaats));
    w.WriteLine(KeyLine(QStringLiteral("Programma"), QStringLiteral("Zequor v2.0")));
    w.WriteLine(KeyLine(QStringLiteral("Datum"), rtl::FormatDateTime(QStringLiteral("dd-mm-yyyy"), fDatum)));
    w.WriteLine(KeyLine(QStringLiteral("Tijd"), rtl::FormatDateTime(QStringLiteral("hh:nn"), rtl::Now())));
    for (int i = 0; i < fOpmerking.size(); ++i)
        w.WriteLine(KeyLine(QStringLiteral("Opmerking r%1").arg(i), fOpmerking[i]));
    w.WriteLine(KeyLine(QString(), QString()));
    w.WriteLine(KeyLine(QString(), QString()));

    TZQTotalen totalen;
    int step = 0;
    for (int d = 0; d < order.DisciplineCount(); ++d) {
        for (int k = 0; k < order.KlassenCount(d); ++k) {
            // Asked before each query; the exception skips SaveTo.
            CheckCancelled(progress);
            totalen.RunQuery(dvPersoonlijk, order.GetDiscipline(d), order.GetKlasse(d, k));
            for (totalen.First(); !totalen.Eof(); totalen.Next()) {
                totalen.ReadRow(dvPersoonlijk);
                w.WriteLine(ResultLine(totalen));
            }
            progress.Step(++step);
        }
        progress.Step(++step);
    }
    w.SaveTo(fileName);
    // Needed for a caller that uses Export directly, without RunFileFormat.
    progress.Stop();
}
