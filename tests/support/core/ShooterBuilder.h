#pragma once
// Shooters and cards for tests that need them in the open match: a shooter's
// row as the shooter editor stores it (SNaw and SDisciplines through TNaw),
// a series card stored as the card editor does (PSC2 through TPSC), and the
// card stored through the scoring engine with every total computed.
#include "core/scoring/unit_Schutter.h"

#include <QString>

// A shooter in one discipline; the defaults are a personal-competition
// shooter of club 12 in class "A" with a 60-shot card.
struct TShooterFields {
    QString lic = "1";
    QString discipline = QString();
    QString naam = "Jan";
    QString achter = "Jansen";
    QString ver = "12";
    QString verNaam = "De Roos";
    QString klPers = "A";
    bool pers = true;
    QString klKorps = QString();
    int korps = 0;
    QString klKvX = QString();
    bool kvx = false;
    QString klVB = QString();
    int vbPers = 0;
    int vbExtra = 0;
    int schotPers = 60;
    int schotKorps = 60;
    int schotVB = 10;
    bool recMed = false;
    bool interval = false;

    // A member of team `korps` in class "K" of club `ver`, named "M" + lic.
    TShooterFields& AsTeamMember(const QString& licence, int team = 1, const QString& club = "12") {
        lic = licence;
        naam = "M" + licence;
        klKorps = "K";
        korps = team;
        ver = club;
        return *this;
    }
};

// Stores the shooter's rows (a new TNaw, cleared, then every field of `x`).
void StoreShooter(const TShooterFields& x);

// Shots 1..count of one value (tenths of a ring), the rest empty.
TPscShots SeriesCard(int value, int count = TPSC::ShotCount);

// Stores a series card as the card editor does: the shots, licence,
// discipline and number of shots, under the same key.
void StoreSeriesCard(const QString& lic, const QString& discipline, const TPscShots& shots,
                     int schoten = TPSC::ShotCount);

// Loads the shooter into the scoring engine `s` and stores his card through
// it, computing every total. False when the shooter is not found.
bool ShootThroughEngine(TSchutter& s, const QString& lic, const QString& discipline, const TPscShots& shots);
