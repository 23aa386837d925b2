/*
 * Works out what the shooter editor fills in, shows and accepts. The calculations take plain
 * values, classes, packages or options and hand back a result; CheckShooterSave is the one that
 * asks the user, and it reaches stored shooters only through the lookups passed in. InputFieldsOf
 * settles a rule for each participation box, and ParticipationValue turns that rule and the state
 * of the box into the final value.
 */
#include "admin/unit_ShooterRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_Naw.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

namespace {
const QString kWaarschuwing = QStringLiteral("Waarschuwing");

// On failure toInt leaves 0 in value, so a caller for whom 0 means "not filled in" can ignore the
// result.
bool ReadInt(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}
} // namespace

bool ComputeEindKaart(const QString& startText, const QString& schotPersText, const QString& schotKorpsText,
                      const TKlassenItem* persKlasse, int& eindKaart) {
    int start = 0, pers = 0, korps = 0;
    // Only the start card may be left blank and then counts as 0; a blank shot count makes the
    // whole calculation fail.
    const QString startOrZero = startText.trimmed().isEmpty() ? QStringLiteral("0") : startText;
    if (!ReadInt(startOrZero, start) || !ReadInt(schotPersText, pers) || !ReadInt(schotKorpsText, korps)) return false;
    // This keeps the division below from dividing by zero. On each false return eindKaart keeps
    // the caller's value.
    if (!persKlasse || persKlasse->SchotenKaart() == 0) return false;
    // Start card 1 with 60 personal and 40 team shots at 10 shots per card gives 1 + 6 - 1 = 6.
    // The 1 is taken off because the start card is itself one of the six.
    eindKaart = start + std::max(pers, korps) / persKlasse->SchotenKaart() - 1;
    return true;
}

QString ClassAdvice(const TKlassenList& discipline, rtl::TDateTime birthDate, rtl::TDateTime today) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(today, y, m, d);
    // Month and day become one number that can be compared: 30 September is 930 and 1 October is
    // 1001. On 1 October 2024 the season year is therefore 2025.
    const int seasonYear = m * 100 + d > 930 ? y + 1 : y;
    int by = 0, bm = 0, bd = 0;
    rtl::DecodeDate(birthDate, by, bm, bd);
    for (int i = 0; i < discipline.Count(); ++i) {
        const TKlassenItem* k = discipline.GetKlasse(i);
        if (k->MaxLeeftijd() == 0) continue;
        // The birthday plays no part: someone born in December 2010 counts as 14 during the whole
        // of 2024.
        int age = y - by;
        if (k->PerSeizoen()) {
            age = seasonYear - by;
            // A birth date after 30 September falls in the next season year as well. In season
            // year 2025 someone born on 15 March 2010 is 15, and someone born on 15 November 2010
            // is 14.
            if (bm * 100 + bd > 930) --age;
        }
        // Both limits belong to the range. Where ranges overlap, the order of the classes in the
        // discipline decides.
        if (k->MinLeeftijd() <= age && age <= k->MaxLeeftijd()) return k->Naam();
    }
    return QString();
}

TPakketFill FillPakket(const TPakketItem& pakket, int vbSchoten, int schotenPers, int schotenKorps) {
    TPakketFill fill;
    fill.Persoonlijk = pakket.Persoonlijk();
    fill.RecMed = pakket.RecMed();
    fill.PrestPrijs = pakket.PrestPrijs();
    fill.KvX = pakket.KvX();
    fill.IntervalPrijs = pakket.IntervalPrijs();
    fill.VBPers = pakket.VBPers();
    fill.VBExtra = pakket.VBExtra();
    if (vbSchoten == 10) {
        // A package with 6 personal and 2 extra lanes and a card of 40 shots gives 4 series, so 4
        // personal and 6 - 4 + 2 = 4 extra lanes; the total stays 8. With both classes "NB" there
        // are 0 series and all lanes become extra.
        const int series = std::max(schotenPers, schotenKorps) / 10;
        if (series < pakket.VBPers()) {
            fill.VBPers = series;
            fill.VBExtra = pakket.VBPers() - series + pakket.VBExtra();
        }
    }
    return fill;
}

namespace {
// The order of the tests settles conflicting options: settable wins over both fixed values, and on
// wins over off. With none of the three set the box stays free.
TParticipation Rule(bool settable, bool on, bool off) {
    if (settable) return TParticipation::Settable;
    if (on) return TParticipation::FixedOn;
    if (off) return TParticipation::FixedOff;
    return TParticipation::Settable;
}
} // namespace

TNawInputFields InputFieldsOf(const TInvoerOpties& o) {
    TNawInputFields f;
    f.Telefoon = o.Telefoonnummer();
    f.BankRekNr = o.BankRekNr();
    f.Geslacht = o.Geslacht();
    f.GebDatum = o.GebDatum();
    f.Regio = o.Regio();
    f.District = o.District();
    f.KlasseVB = o.KlasseVB();
    f.SchotPers = o.SchotenPers();
    f.SchotKorps = o.SchotenKorps();
    f.SchotVB = o.SchotenVB();
    f.BaanNr = o.BaanNr();
    f.SerieNr = o.SerieNr();
    f.RugNr = o.RugNr();
    f.StartKaart = o.StartKaart();
    // Keeps the number within the four package buttons, whatever the option holds.
    f.Pakketten = std::clamp(o.MaxPakket(), 0, 4);
    f.VBUit = o.VBUit();
    f.Persoonlijk = Rule(o.PersoonlijkInstelbaar(), o.OverRulePersoonlijkOn(), o.OverRulePersoonlijkOff());
    f.KvX = Rule(o.KvXInstelbaar(), o.OverRuleKvXOn(), o.OverRuleKvXOff());
    f.IntervalPrijs =
        Rule(o.IntervalPrijsInstelbaar(), o.OverRuleIntervalPrijsOn(), o.OverRuleIntervalPrijsOff());
    f.RecMed = Rule(o.RecMedInstelbaar(), o.OverRuleRecMedOn(), o.OverRuleRecMedOff());
    f.Prestatie = Rule(o.PrestatieInstelbaar(), o.OverRulePrestatieOn(), o.OverRulePrestatieOff());
    return f;
}

bool ParticipationValue(TParticipation rule, bool checked) {
    switch (rule) {
    case TParticipation::FixedOn: return true;
    case TParticipation::FixedOff: return false;
    default: return checked;
    }
}

// Each question stops the save unless the answer is Yes, and the checks after it are then not
// made. Nothing is stored here; the caller acts on the result.
TShooterSaveResult CheckShooterSave(const TShooterSaveInput& in, const TShooterLookups& lookups) {
    const QString nb = QStringLiteral("NB");
    if (in.KlPers == nb && in.KlKorps == nb && in.KlVB == nb) {
        if (MessageDlg(QStringLiteral("Bevestiging "),
                       QStringLiteral("Er is nog geen enkele klasse ingevuld !\r\n\r\nToch doorgaan ?"),
                       MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
            return TShooterSaveResult::StayOnClassPage;
    }
    if (in.Licentie.trimmed().isEmpty()) {
        MessageDlg(kWaarschuwing, QStringLiteral("Licentie moet ingevuld worden !!"), MsgIcon::Warning);
        return TShooterSaveResult::Stay;
    }
    // The results of ReadInt are ignored on purpose: a blank or unreadable text counts as 0, and
    // without both a series and a lane there is no place to check.
    int serie = 0, baan = 0;
    ReadInt(in.SerieText, serie);
    ReadInt(in.BaanText, baan);
    if (serie != 0 && baan != 0) {
        // a new shooter has no row of his own yet: every row counts
        const bool own = in.Mode != 1;
        // When editing, the row to leave out is named by the key at opening, not the typed one,
        // because the shooter is still stored under the old key.
        if (lookups.LaneTaken(own ? in.LicentieAtOpening : QString(), own ? in.DisciplineAtOpening : QString(),
                              serie, baan)) {
            const QString text = QStringLiteral("\r\n                LET OP !!              \r\n\r\n"
                                                " Baan %1 in serie %2 is al reeds in gebruik.\r\n Toch doorgaan ?")
                                     .arg(baan)
                                     .arg(serie);
            if (MessageDlg(kWaarschuwing, text, MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
                return TShooterSaveResult::Stay;
        }
    }
    // keys are compared in their stored form ("0123" is "123")
    const QString lic = TBaseSchutter::KeyForm(in.Licentie);
    const QString disc = TBaseSchutter::DisciplineKey(in.Discipline);
    if (in.Mode == 0) {
        // With an unchanged key Exists would find the shooter's own row and ask about overwriting
        // at every save, so it is called only when the licence or discipline differs.
        const bool keyChanged = lic != TBaseSchutter::KeyForm(in.LicentieAtOpening) ||
                                disc != TBaseSchutter::DisciplineKey(in.DisciplineAtOpening);
        if (keyChanged && lookups.Exists(in.Licentie, in.Discipline)) {
            if (MessageDlg(kWaarschuwing, QStringLiteral("Schutter bestaat reeds\r\nOverschrijven schutter ?"),
                           MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
                return TShooterSaveResult::Stay;
        }
    } else if (lookups.Exists(in.Licentie, in.Discipline)) {
        // Outside edit mode the key is not compared with the one at opening: a stored shooter with
        // the typed key is always asked about.
        if (MessageDlg(kWaarschuwing,
                       QStringLiteral("\r\n                LET OP !!              \r\n\r\n Schutter bestaat reeds\r\n"
                                      " Overschrijven schutter ?"),
                       MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
            return TShooterSaveResult::Stay;
    }
    return TShooterSaveResult::Save;
}

// Changes only the record passed in and does not save it; fields that are not set below keep the
// values of the original.
void ResetDisciplineForCopy(TNaw& naw) {
    const QString nb = QStringLiteral("NB");
    naw.SetKlPers(nb);
    naw.SetKlKorps(nb);
    naw.SetKlVB(nb);
    naw.SetKlKvX(nb);
    naw.SetKorpsNr(1);
    naw.SetKvX(false);
    naw.SetPrestPrijs(false);
    naw.SetRecMed(false);
    naw.SetVBPers(0);
    naw.SetVBExtra(0);
    naw.SetSchotPers(10);
    naw.SetSchotKorps(10);
    naw.SetPersIng(false);
    naw.SetKorpsIng(false);
    naw.SetVBIng(false);
    naw.SetKvXIng(false);
}
