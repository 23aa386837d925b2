#pragma once
// A finished match for the results list and the exports, scored by the
// scoring engine as the score entry scores it: discipline "LG" with classes
// "A" and "B", and "KG" with class "A"; six shooters in LG/A with personal,
// team, fixed-lane, championship and interval-prize entries (two equal
// totals among them), two in LG/B and one in KG/A. FillOrder lists every
// kind, LG with A and B, then KG with A.

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "tests/support/core/TemporaryMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace results_match {

struct Entry {
    QString lic, voornaam, achternaam, club, discipline, klasse;
    std::array<int, 6> series; // 90..100: (v - 90) tens and the rest nines
    bool team;                 // team 1 of the club in LG/A
};

// LG/A: Bakker 600; Claassen and Dekker 591 (Claassen's fifth series is the
// higher); Fransen and Evers 570 (equal down to the second series, where
// Fransen is the higher); Gerritsen 540.
inline const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = {
        {"1", "Anna", "Bakker", "12", "LG", "A", {100, 100, 100, 100, 100, 100}, true},
        {"2", "Bert", "Claassen", "12", "LG", "A", {97, 98, 99, 100, 98, 99}, true},
        {"3", "Cor", "Dekker", "12", "LG", "A", {99, 99, 99, 98, 97, 99}, true},
        {"4", "Dirk", "Evers", "34", "LG", "A", {96, 94, 95, 95, 95, 95}, true},
        {"5", "Els", "Fransen", "34", "LG", "A", {94, 96, 95, 95, 95, 95}, true},
        {"6", "Frank", "Gerritsen", "34", "LG", "A", {90, 90, 90, 90, 90, 90}, true},
        {"7", "Gijs", "Hendriks", "34", "LG", "B", {92, 92, 92, 92, 92, 92}, false},
        {"8", "Hans", "Jansen", "12", "LG", "B", {93, 93, 93, 93, 93, 93}, false},
        {"9", "Ids", "Kok", "12", "KG", "A", {94, 94, 94, 94, 94, 94}, false},
    };
    return entries;
}

inline TPscShots CardOf(const std::array<int, 6>& series)
{
    TPscShots shots;
    for (int s = 0; s < 6; ++s)
        for (int k = 0; k < 10; ++k)
            shots[size_t(s * 10 + k)].SetShot(k < series[size_t(s)] - 90 ? 100 : 90);
    return shots;
}

// KG/A beside Kok (564) for the federation's ranking: places 7 and 8 equal
// in total, places 9 to 11 equal.
inline const std::vector<Entry>& IssfField()
{
    static const std::vector<Entry> entries = {
        {"20", "Jan", "Aarts", "12", "KG", "A", {99, 99, 99, 99, 99, 99}, false},
        {"21", "Jan", "Boer", "12", "KG", "A", {98, 98, 98, 98, 98, 98}, false},
        {"22", "Jan", "Claes", "12", "KG", "A", {97, 97, 97, 97, 97, 97}, false},
        {"23", "Jan", "Dam", "12", "KG", "A", {96, 96, 96, 96, 96, 96}, false},
        {"24", "Jan", "Eck", "12", "KG", "A", {95, 95, 95, 95, 95, 95}, false},
        {"25", "Jan", "Groen", "12", "KG", "A", {92, 94, 93, 93, 93, 93}, false},
        {"26", "Jan", "Haan", "12", "KG", "A", {94, 92, 93, 93, 93, 93}, false},
        {"27", "Jan", "Oosting", "12", "KG", "A", {91, 91, 91, 91, 91, 91}, false},
        {"28", "Jan", "Mulder", "12", "KG", "A", {91, 91, 91, 91, 91, 91}, false},
        {"29", "Jan", "Nijhof", "12", "KG", "A", {91, 91, 91, 91, 91, 91}, false},
    };
    return entries;
}

class ResultsMatchTest : public TemporaryMatchTest {
protected:
    void SetUp() override
    {
        TemporaryMatchTest::SetUp();
        match->SetTitel(QStringLiteral("Clubkampioenschap 2024"));
        match->KvX().SetKvXText(QStringLiteral("Ede"));
        for (int shot = 31; shot <= 55; ++shot) // a second sum of the championship
            match->KvX().SetOptelling2(shot, shot % 10 >= 1 && shot % 10 <= 5);
        match->VB().SetOmschrijvingMeervoud(QStringLiteral("competitieavonden"));
        match->Invoer().SetOverRuleIntervalPrijsOff(false);
        match->IntervalPrijs().SetDescription(QStringLiteral("Intervalprijs om de 2"));
        match->IntervalPrijs().SetIntervalType(0);
        match->IntervalPrijs().SetStartNumber(2);
        match->IntervalPrijs().SetIntervalNumber(2);
        TKlassenList* lg = match->Klassen().Add();
        lg->SetCode(QStringLiteral("LG"));
        lg->SetNaam(QStringLiteral("Luchtgeweer"));
        lg->AddKlasse(QStringLiteral("A"), QStringLiteral("Senioren A"), 60, 0, 0);
        lg->AddKlasse(QStringLiteral("B"), QStringLiteral("Senioren B"), 60, 0, 0);
        TKlassenList* kg = match->Klassen().Add();
        kg->SetCode(QStringLiteral("KG"));
        kg->SetNaam(QStringLiteral("Kleinkalibergeweer"));
        kg->AddKlasse(QStringLiteral("A"), QStringLiteral("Senioren A"), 60, 0, 0);
        AddClub(QStringLiteral("12"), QStringLiteral("De Roos"), QStringLiteral("Ede"));
        AddClub(QStringLiteral("34"), QStringLiteral("Willem Tell"), QStringLiteral("Zwolle"));
        StartSchutter();
        for (const Entry& e : Entries())
            Shoot(e);
    }

    // Every kind; LG with A and B, then KG with A.
    static void FillOrder(TVolgordeList& order)
    {
        for (int kind = dvPersoonlijk; kind <= dvIntervalPrijs; ++kind)
            order.AddVorm(DisciplineVormToString(kind));
        const int lgIndex = order.AddDiscipline(QStringLiteral("LG"));
        order.AddKlasse(lgIndex, QStringLiteral("A"));
        order.AddKlasse(lgIndex, QStringLiteral("B"));
        order.AddKlasse(order.AddDiscipline(QStringLiteral("KG")), QStringLiteral("A"));
    }

    // The final of LG/A: Dekker wins it (ten shots of 10,5), Claassen shoots
    // it too (10,1); the others have none.
    static void ShootFinals()
    {
        auto finale = [](int baan, const QString& lic, int shot) {
            QString columns = "Discipline, Klasse, Baan, License, PreTotal";
            QString values = "'LG', 'A', :b, :l, 0";
            for (int n = 1; n <= 15; ++n) {
                columns += QStringLiteral(", S%1, X%1, Y%1").arg(n);
                values += QStringLiteral(", %1, 32700, 32700").arg(n <= 10 ? shot : -10);
            }
            dmBasis->ExecSQL("INSERT INTO Finale (" + columns + ") VALUES (" + values + ")",
                             {{"b", baan}, {"l", TBaseSchutter::KeyForm(lic)}});
        };
        finale(1, "3", 105);
        finale(2, "2", 101);
    }

    // The team shooters of LG/A entered in the championship's one common
    // class (with the option "one class" on), their totals made again.
    void PutTeamsInTheCommonKvXClass()
    {
        for (const Entry& e : Entries()) {
            if (!e.team)
                continue;
            TNaw n;
            ASSERT_TRUE(n.Load(e.lic, "LG"));
            n.SetKlKvX(TKvXOptions::EenKlasseCode());
            n.SaveToTable(e.lic, "LG", true);
            ASSERT_TRUE(s->Naw().Load(e.lic, "LG"));
            s->StorePscShots(CardOf(e.series), true);
        }
    }

    static void AddClub(const QString& code, const QString& naam, const QString& plaats)
    {
        TVer ver;
        ver.SetVerCode(code);
        ver.SetVerNaam(naam);
        ver.SetVerPlaats(plaats);
        ver.SaveToTable(QString(), false);
    }

    void Shoot(const Entry& e)
    {
        TNaw n;
        n.Clear();
        n.SetLicentie(e.lic);
        n.SetDiscipline(e.discipline);
        n.SetNaam(e.voornaam);
        n.SetAchterNaam(e.achternaam);
        n.SetVerCode(e.club);
        n.SetKlPers(e.klasse);
        n.SetPersoonlijk(true);
        n.SetSchotPers(60);
        n.SetSchotKorps(60);
        n.SetSchotVB(10);
        n.SetIntervalPrijs(true);
        if (e.team) {
            n.SetKlKorps(QStringLiteral("A"));
            n.SetKorpsNr(1);
            n.SetKlKvX(QStringLiteral("A"));
            n.SetKvX(true);
            n.SetKlVB(QStringLiteral("A"));
            n.SetVBPers(2);
        }
        n.SaveToTable(QString(), QString(), true);
        ASSERT_TRUE(s->Naw().Load(e.lic, e.discipline));
        s->StorePscShots(CardOf(e.series), true);
    }
};

} // namespace results_match
