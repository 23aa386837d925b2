#pragma once
// The rules of the shooter editor, without widgets: the last score card,
// the class advice by age, the entry packages, which fields the input options
// show, and the checks before a shooter is stored.

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>

class TInvoerOpties;
class TNaw;
class TKlassenItem;
class TKlassenList;
class TPakketItem;

// The last score card: start + (the larger shot count / shots per card) - 1.
// False when a text is not a number or the class has no shots per card.
bool ComputeEindKaart(const QString& startText, const QString& schotPersText, const QString& schotKorpsText,
                      const TKlassenItem* persKlasse, int& eindKaart);

// The class advised for a birth date on a day: the name of the first class
// of the discipline (skipping classes without a maximum age) whose age range
// holds the age; empty when none does. A class counted per season counts
// from the season year (the next year after 30 September).
QString ClassAdvice(const TKlassenList& discipline, rtl::TDateTime birthDate, rtl::TDateTime today);

// What an entry package sets on the form.
struct TPakketFill {
    bool Persoonlijk = false;
    bool RecMed = false;
    bool PrestPrijs = false;
    bool KvX = false;
    bool IntervalPrijs = false;
    int VBPers = 0;
    int VBExtra = 0;
};
// schotenPers / schotenKorps: the shots of the chosen classes (0 for "NB").
// With 10-shot fixed-lane cards the personal fixed lanes are limited to the
// series of the shooter's card, the rest moves to the extra lanes.
TPakketFill FillPakket(const TPakketItem& pakket, int vbSchoten, int schotenPers, int schotenKorps);

// A participation box: free to set, or fixed on or off.
enum class TParticipation { Settable, FixedOn, FixedOff };

// Which fields of the shooter editor the input options show.
struct TNawInputFields {
    bool Telefoon = true;
    bool BankRekNr = true;
    bool Geslacht = true;
    bool GebDatum = true;
    bool Regio = true;
    bool District = true;
    bool KlasseVB = true;
    bool SchotPers = true;
    bool SchotKorps = true;
    bool SchotVB = true;
    bool BaanNr = true;
    bool SerieNr = true;
    bool RugNr = true;
    bool StartKaart = true;
    int Pakketten = 4;       // package buttons 1..n shown
    bool VBUit = false;      // fixed-lane totals switched off
    TParticipation Persoonlijk = TParticipation::Settable;
    TParticipation KvX = TParticipation::Settable;
    TParticipation IntervalPrijs = TParticipation::Settable;
    TParticipation RecMed = TParticipation::Settable;
    TParticipation Prestatie = TParticipation::Settable;
};
TNawInputFields InputFieldsOf(const TInvoerOpties& options);
// The value a participation box ends with: fixed boxes take their fixed value.
bool ParticipationValue(TParticipation rule, bool checked);

// What the editor's "Opslaan" does.
enum class TShooterSaveResult { Save, Stay, StayOnClassPage };

struct TShooterSaveInput {
    int Mode = 0;                 // 0 edit, 1 new, 2 copy
    QString LicentieAtOpening;
    QString DisciplineAtOpening;
    QString Licentie;             // as typed
    QString Discipline;           // code
    QString KlPers, KlKorps, KlVB;
    QString SerieText, BaanText;
};
struct TShooterLookups {
    // A shooter with this licence and discipline is stored.
    std::function<bool(const QString& licentie, const QString& discipline)> Exists;
    // Another row has this lane in this series (the row of the key given is
    // left out; an empty key leaves nothing out).
    std::function<bool(const QString& licentie, const QString& discipline, int serie, int baan)> LaneTaken;
};
// The checks in order, asking through the dialogs service: no class at all,
// no licence, lane taken, shooter exists (overwrite?).
TShooterSaveResult CheckShooterSave(const TShooterSaveInput& input, const TShooterLookups& lookups);

// A copied shooter starts without the discipline data of the original: the
// four classes "NB", team 1, 10 personal and team shots, no championship,
// performance prize or record medal, no fixed lanes and no entered results.
void ResetDisciplineForCopy(TNaw& naw);
