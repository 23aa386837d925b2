/*
 * Puts shooters and their cards into the open match by two routes. StoreShooter writes the
 * shooter's row first; a card made by SeriesCard then goes either straight to its table through
 * StoreSeriesCard, or through ShootThroughEngine, which needs that row to load.
 */
#include "tests/support/core/ShooterBuilder.h"

#include "core/store/unit_Naw.h"
#include "core/store/unit_Shots.h"
#include "core/store/unit_StoreSupport.h"

void StoreShooter(const TShooterFields& x) {
    TNaw n;
    n.Clear();
    n.SetLicentie(x.lic);
    n.SetDiscipline(x.discipline);
    n.SetNaam(x.naam);
    n.SetAchterNaam(x.achter);
    n.SetVerCode(x.ver);
    n.SetVerNaam(x.verNaam);
    n.SetKlPers(x.klPers);
    n.SetPersoonlijk(x.pers);
    n.SetKlKorps(x.klKorps);
    n.SetKorpsNr(x.korps);
    n.SetKlKvX(x.klKvX);
    n.SetKvX(x.kvx);
    n.SetKlVB(x.klVB);
    n.SetVBPers(x.vbPers);
    n.SetVBExtra(x.vbExtra);
    n.SetSchotPers(x.schotPers);
    n.SetSchotKorps(x.schotKorps);
    n.SetSchotVB(x.schotVB);
    n.SetRecMed(x.recMed);
    n.SetIntervalPrijs(x.interval);
    n.SaveToTable(QString(), QString(), true);
}

TPscShots SeriesCard(int value, int count) {
    TPscShots s;
    // The second bound keeps a count above the card's size from writing past its end;
    // SeriesCard(95, 2) sets s[0] and s[1] only.
    for (int k = 1; k <= count && k <= TPSC::ShotCount; ++k) s[size_t(k - 1)].SetShot(value);
    return s;
}

void StoreSeriesCard(const QString& lic, const QString& discipline, const TPscShots& shots, int schoten) {
    TPSC p;
    p.Clear();
    for (int k = 1; k <= TPSC::ShotCount; ++k) p.Shot(k).Assign(shots[size_t(k - 1)]);
    p.SetLicentie(lic);
    p.SetDiscipline(discipline);
    p.SetSchoten(schoten);
    // The opener lives until the function returns, so its scope covers the save.
    store::TTableOpener open(*p.Table());
    p.SaveToTable(lic, discipline);
}

bool ShootThroughEngine(TSchutter& s, const QString& lic, const QString& discipline, const TPscShots& shots) {
    // StorePscShots takes no key, so the shooter must be loaded into the engine first; when that
    // fails nothing is stored.
    if (!s.Naw().Load(lic, discipline)) return false;
    s.StorePscShots(shots, true);
    return true;
}
