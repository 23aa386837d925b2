/*
 * Turns one shooter record and the current match into the texts, memo lines and switched-off
 * components of a start card, and prints that card. StartKaartFields only fills a
 * TStartKaartFields value; Print hands it to the form with Apply, then prepares the report and
 * sends it to the printer. Texts and switched-off parts are both keyed by component name, so a
 * name used here has to match the one in the form.
 */
#include "admin/unit_PrintStartkaart.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"

namespace {

QString YesNo(bool value) { return value ? QStringLiteral("Ja") : QStringLiteral("Nee"); }

// The birth date counts from 3 January 1900 on; anything before is "not known".
QString BirthDateText(rtl::TDateTime date)
{
    // In the usual TDateTime count day 0 is 30 December 1899, so 3 is 2 January 1900 at midnight,
    // and an unset date of 0 prints as "onbekend".
    if (date > 3)
        return rtl::DateToStr(date);
    return QStringLiteral("onbekend");
}

} // namespace

TStartKaartFields StartKaartFields(const TNaw& naw, const QString& name, const TWedstrijd& match,
                                   rtl::TDateTime now)
{
    const TStartKaartOptions& p = match.Print().StartKaart();
    TStartKaartFields f;
    auto& t = f.texts;

    // Explicit formats: the program's own formats are left as they are.
    rtl::FormatSettings formats = rtl::Formats();
    t[QStringLiteral("QRLDatum")] = rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), now, formats);
    // In these patterns nn stands for the minutes, as mm is the month.
    t[QStringLiteral("QRLTime")] = rtl::FormatDateTime(QStringLiteral("hh:nn"), now, formats);

    f.title = QStringLiteral("Startkaart ") + name + QStringLiteral(" - ") + naw.Discipline();
    t[QStringLiteral("QRLKvXtext")] = QStringLiteral("Kampioen van ") + match.KvX().KvXText();
    t[QStringLiteral("QRLTopText1")] = p.TopText1();
    t[QStringLiteral("QRLTopText2")] = p.TopText2();
    t[QStringLiteral("QRLBottomText1")] = p.BottomText1();
    t[QStringLiteral("QRLBottomText2")] = p.BottomText2();
    // Line ends are brought down to a single \n first, so that the split leaves no \r at the end
    // of a memo line. The test for an empty text is needed because split would return one empty
    // line for it, not an empty list.
    QString extra = p.ExtraText();
    extra.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    f.memo = extra.isEmpty() ? QStringList() : extra.split(QLatin1Char('\n'));

    const TVBOptions& vb = match.VB();
    t[QStringLiteral("BlVB1")] = QStringLiteral("Klasse ") + vb.OmschrijvingEnkelvoud();
    t[QStringLiteral("BlVB3")] = vb.OmschrijvingMeervoud() + QStringLiteral(" pers.");
    t[QStringLiteral("BlVB5")] = QStringLiteral("Extra ") + vb.OmschrijvingMeervoud();

    t[QStringLiteral("QRLLicNr")] = naw.Licentie();
    t[QStringLiteral("QRLNaam")] = name;
    t[QStringLiteral("QRLAdres")] = naw.Adres();
    t[QStringLiteral("QRLPlaats")] = naw.PostCode() + QStringLiteral("  ") + naw.Plaats();
    t[QStringLiteral("QRLTelNr")] = naw.TelNr();
    t[QStringLiteral("QRLBankNr")] = naw.BankRekNr();
    t[QStringLiteral("QRLGebDatum")] = BirthDateText(naw.GebDatum());
    t[QStringLiteral("QRLVerInfo")] = naw.VerCode().trimmed() + QStringLiteral("  ") + naw.VerNaam();

    // The three classes are all looked up in this one discipline, so a class code that exists only
    // in another discipline counts as not found.
    const TKlassenList* discipline = match.Klassen().DisciplineByCode(naw.Discipline());
    const TKlassenItem* korps = discipline->KlasseByCode(naw.KlKorps());
    // "NB" as team class means that the shooter is in no team. A team class named "A" with team
    // number 2 prints "A - 2"; for "NB" the class name stands alone, and the line with the team
    // shots is switched off below.
    const bool teamClass = korps->Code() != QLatin1String("NB");
    t[QStringLiteral("QRLDiscipline")] = discipline->Naam();
    t[QStringLiteral("QRLKlPers")] = discipline->KlasseByCode(naw.KlPers())->Naam();
    t[QStringLiteral("QRLKlVB")] = discipline->KlasseByCode(naw.KlVB())->Naam();
    t[QStringLiteral("QRLKlKorps")] =
        teamClass ? korps->Naam() + QStringLiteral(" - ") + QString::number(naw.KorpsNr()) : korps->Naam();

    t[QStringLiteral("QRLPersVB")] = QString::number(naw.VBPers());
    t[QStringLiteral("QRLExtraVB")] = QString::number(naw.VBExtra());
    t[QStringLiteral("QRLSerieNr")] = QString::number(naw.SerieNr());
    t[QStringLiteral("QRLBaanNr")] = QString::number(naw.BaanNr());
    t[QStringLiteral("QRLStartkaart")] = QString::number(naw.StartKaart());
    t[QStringLiteral("QRLRugNr")] = QString::number(naw.RugNr());
    t[QStringLiteral("QRLSchotPers")] = QString::number(naw.SchotPers());
    t[QStringLiteral("QRLSchotKorps")] = QString::number(naw.SchotKorps());
    t[QStringLiteral("QRLPersoonlijk")] = YesNo(naw.Persoonlijk());
    t[QStringLiteral("QRLPrestatie")] = YesNo(naw.PrestPrijs());
    t[QStringLiteral("QRLRecMed")] = YesNo(naw.RecMed());
    t[QStringLiteral("QRLKvX")] = YesNo(naw.KvX());

    // What is left out, decided anew for every card.
    const std::pair<bool, QStringList> lines[] = {
        {teamClass, {"QRLSchotKorps"}},
        {p.ShowAdres(), {"QRLAdres"}},
        {p.ShowPCWoonplaats(), {"QRLPlaats"}},
        {p.ShowTelefoonnummer(), {"QRLTelNr"}},
        {p.ShowBankRekening(), {"QRLBankNr"}},
        {p.ShowVasteBaan(), {"QRLKlVB", "QRLPersVB", "QRLExtraVB"}},
        {p.ShowPrestatie(), {"QRLPrestatie"}},
        {p.ShowRecMed(), {"QRLRecMed"}},
        {p.ShowKvX(), {"QRLKvX"}},
        {p.ShowSerie(), {"QRLSerieNr"}},
        {p.ShowBaan(), {"QRLBaanNr"}},
    };
    // The texts above are filled whatever the options say; leaving out works only through the
    // names in disabled. LineComponents gives the components that belong to a value, so one entry
    // takes away its whole line, and ShowVasteBaan takes away three.
    for (const auto& [shown, values] : lines)
        if (!shown)
            for (const QString& value : values)
                for (const QString& c : TQRStartKaartForm::LineComponents(value))
                    f.disabled.insert(c);
    // These names go in as they are, without LineComponents, so each shape, shadow and label of
    // the signature part has to be listed here.
    if (!p.ShowHandTekening())
        for (const char* c : {"QRShapeWapen", "QRShapeWapenShadow", "QRLWapen", "QRShapeKleding",
                              "QRShapeKledingShadow", "QRLKleding"})
            f.disabled.insert(QString::fromLatin1(c));
    return f;
}

// The form lives as long as this object and serves each Print again, so the fields are worked out
// in full for every card and not as changes to the last one.
TPrintStartKaart::TPrintStartKaart() : fForm(std::make_unique<TQRStartKaartForm>()) {}

TPrintStartKaart::~TPrintStartKaart() = default;

void TPrintStartKaart::Print()
{
    // Both are needed: the shooter supplies the record, the match supplies the options and
    // classes. The test comes before anything on the form is changed.
    TWedstrijd* match = TWedstrijd::Current();
    if (!Schutter || !match)
        throw Exception(QStringLiteral("Er is geen wedstrijd geopend"));
    // The fields are complete before the form is touched. When a class is not found, the error
    // leaves here and the form still holds what it held before the call.
    const TStartKaartFields fields =
        StartKaartFields(Schutter->Naw(), Schutter->NameToUse(2), *match, rtl::Now());
    fForm->Apply(fields);
    // The match's folder is only a fallback: a provider that was set on the printer earlier stays
    // in force.
    if (!Printer().HasExportFolderProvider())
        UseMatchExportFolder();
    TReport& report = fForm->QRStartkaart();
    report.Prepare();
    report.Print(Printer());
}
