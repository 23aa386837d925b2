#pragma once
// A temporary match for the league tests: discipline "LG" with the usual
// classes, the totals facade, the league settings table, and shooters of
// LG stored by name.
#include "core/store/unit_LigaControl.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <memory>

class LeagueMatchTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        AddDiscipline("LG", "Luchtgeweer");
        StartSchutter();
        liga = std::make_unique<TLigaControl>();   // over the data module's table
    }

    // A shooter of LG with a card of `shots` shots.
    static void Shooter(const QString& lic, const QString& naam, const QString& achter, int shots = 40) {
        TShooterFields x;
        x.lic = lic;
        x.discipline = "LG";
        x.naam = naam;
        x.achter = achter;
        x.schotPers = shots;
        StoreShooter(x);
    }

    std::unique_ptr<TLigaControl> liga;
};
