#pragma once
// A combined (three-position) discipline for tests: "Z3" made of "ZL",
// "ZS" and "ZK" (air rifle, classes of AddClasses), and shooters in it
// with a row in each component, their component cards stored and the
// combined rows computed as the scoring engine computes them.
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "tests/support/SqlValues.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <array>

namespace combined_test {

inline const char* kComponentCodes[] = {"ZL", "ZS", "ZK"};
inline const char* kComponentNames[] = {"Geweer liggend", "Geweer staand", "Geweer knielend"};

// Adds the three components and the combined discipline to the match;
// `addClasses` is the fixture's AddClasses.
template <class AddClassesFn> void AddDisciplines(TWedstrijd& match, AddClassesFn addClasses) {
    for (int k = 0; k < 3; ++k) {
        TKlassenList* d = match.Klassen().Add();
        d->SetCode(kComponentCodes[k]);
        d->SetNaam(kComponentNames[k]);
        d->SetSchijftype(1);
        addClasses(d);
    }
    TKlassenList* three = match.Klassen().Add();
    three->SetCode("Z3");
    three->SetNaam("Drie houdingen");
    three->SetSchijftype(1);
    three->SetDrieHoudingen(true);
    three->SetDisciplineNr1(kComponentCodes[0]);
    three->SetDisciplineNr2(kComponentCodes[1]);
    three->SetDisciplineNr3(kComponentCodes[2]);
    addClasses(three);
}

// The shooter's rows in Z3 and (with `componentRows`) in each component,
// `shots` per component for both competitions.
inline void PutShooter(TShooterFields x, int shots, bool componentRows = true) {
    x.schotPers = shots;
    x.schotKorps = shots;
    x.discipline = "Z3";
    StoreShooter(x);
    if (!componentRows) return;
    for (const char* code : kComponentCodes) {
        x.discipline = code;
        StoreShooter(x);
    }
}

// Stores the three component cards through the engine, then the combined rows.
inline void Shoot(TSchutter& s, const QString& lic, const std::array<TPscShots, 3>& cards) {
    for (int k = 0; k < 3; ++k) {
        s.Naw().Clear();
        s.Naw().Load(lic, kComponentCodes[k]);
        s.StorePscShots(cards[size_t(k)], true);
    }
    s.Naw().Clear();
    s.Naw().Load(lic, "Z3");
    s.CalculateCombinedTotals();
    s.Clear();
}

// The combined discipline's rows that its rankings read (personal, team
// member, team), one text per row, to compare two states of the match.
inline QStringList CombinedRows(TDatabase& db) {
    QString series, counts;
    for (int i = 1; i <= 6; ++i) series += QStringLiteral(" || '|' || Serie%1").arg(i);
    for (int a = 0; a <= 10; ++a) counts += QStringLiteral(" || '|' || a%1").arg(a);
    QStringList rows;
    rows << SqlColumn(db, "SELECT 'P' || LicNr || '|' || Klasse || '|' || Totaal || '|' || \"Gem.\" || '|' || Aantal" +
                              series + " FROM TotPers WHERE Discipline = 'Z3' ORDER BY LicNr");
    rows << SqlColumn(db, "SELECT 'M' || LicNr || '|' || KorpsNr || '|' || Totaal || '|' || \"Gem.\"" + series + counts +
                              " FROM KSC2 WHERE Discipline = 'Z3' ORDER BY LicNr");
    rows << SqlColumn(db, "SELECT 'K' || VerCode || '|' || KorpsNr || '|' || Totaal || '|' || \"Gem.\" || '|' || Aantal "
                          "FROM TotKorps WHERE Discipline = 'Z3' ORDER BY VerCode, KorpsNr");
    return rows;
}

// Three members of team 1 of club 12 in Z3 (class "K", licences given), each
// with three component cards of `shots` shots of `value` and the combined
// rows computed from them.
inline void PutTeamAndShoot(TSchutter& s, const QStringList& licences, int shots, int value) {
    for (const QString& lic : licences) {
        TShooterFields x;
        x.AsTeamMember(lic);
        x.klPers = "K";
        PutShooter(x, shots);
        const TPscShots card = SeriesCard(value, shots);
        Shoot(s, lic, {card, card, card});
    }
}

} // namespace combined_test
