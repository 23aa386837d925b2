#include "exchange/unit_KNSACSVExport.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/rtl/TextWriter.h"

namespace {

QString KeyLine(const QString& key, const QString& value)
{
    return QLatin1Char(';') + KnsaQuoted(key) + QStringLiteral(";;") + KnsaQuoted(value) + QString(8, QLatin1Char(';'));
}

QString ResultLine(const TZQTotalen& row)
{
    QString licence = row.LicNr();
    while (licence.startsWith(QLatin1Char(' ')))
        licence.remove(0, 1);
    QStringList fields = {KnsaQuoted(licence),
                          KnsaQuoted(row.Naam()),
                          KnsaQuoted(row.VerCode().trimmed()),
                          KnsaQuoted(row.VerNaam() + QStringLiteral(" - ") + row.VerPlaats()),
                          KnsaQuoted(row.Discipline()),
                          KnsaQuoted(row.Klasse()),
                          row.Totaal()};
    for (int s = 1; s <= 6; ++s)
        fields << row.Serie(s);
    return fields.join(QLatin1Char(';'));
}

} // namespace

QString KnsaQuoted(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\r')) &&
        !value.contains(QLatin1Char('\n')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void TKNSACSVExport::Run(const QString& fileName, TFormatProgress& progress)
{
    if (!fResults)
        throw Exception(QStringLiteral("Er is geen uitslagen lijst gekozen"));
    Export(fileName, *fResults, progress);
}

void TKNSACSVExport::Export(const QString& fileName, const TUitslagen& results, TFormatProgress& progress)
{
    const TVolgordeList& order = results.Volgorde();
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
    progress.Stop();
}
