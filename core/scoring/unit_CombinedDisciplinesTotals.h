#pragma once
// The arithmetic of a combined discipline (three positions and the like): the
// shooter shoots three component disciplines, each on a card of its own, and
// the combined totals are taken over the three cards in a row. An object is
// made for one shooter, calculated once, read and thrown away.
//
// Shot values are in tenths; an empty shot (-10 or -1) takes part in every
// sum with its whole-ring value (-1 / 0) or tenths value (-1.0 / -0.1), and
// is offered to the counters with its whole-ring value (so -1 counts as a 0,
// -10 not at all).

#include "platform/rtl/Exceptions.h"
#include "core/scoring/unit_Aantal.h"
#include "core/model/unit_QXShootingShots.h"
#include "core/store/unit_Shots.h"

#include <array>

// An unusable shot count given to Calculate ("pShotCount onjuist").
class ECombinedTotalsError : public Exception { using Exception::Exception; };

class TCombinedDisciplinesTotals {
public:
    static constexpr int ComponentCount = 3;
    static constexpr int MaxComponentShots = TPSC::ShotCount;           // 60
    static constexpr int MaxShots = ComponentCount * MaxComponentShots; // 180
    static constexpr int MaxSeries = 18;
    static constexpr int ChampionshipCount = 4;
    // The six series fields of a totals row.
    static constexpr int RowSeries = 6;

    // The shots of one component card, shot n at index n - 1.
    using TComponentShots = std::array<TShotItem, MaxComponentShots>;

    // Every series and total empty (-10), no shots, counters at zero.
    TCombinedDisciplinesTotals();
    TCombinedDisciplinesTotals(const TCombinedDisciplinesTotals&) = delete;
    TCombinedDisciplinesTotals& operator=(const TCombinedDisciplinesTotals&) = delete;

    // Whether a component card of that many shots divides into whole series
    // of one component each: 10, 20, 24 (series of 6), 30, 40 or 60.
    static bool IsComponentSize(int shots);

    // Takes ShotCount / 3 shots of each component, in the order 1, 2, 3, and
    // fills the series, totals, component and championship totals and the
    // two counters (which are never reset: take a fresh object per shooter).
    // Raises ECombinedTotalsError "pShotCount onjuist" unless ShotCount is
    // three times a component size (IsComponentSize); other sizes would cut
    // series across components and leave shots out of the total.
    void Calculate(int ShotCount, const TComponentShots& Component1, const TComponentShots& Component2,
                   const TComponentShots& Component3);

    // The shot count given to Calculate (0 before).
    int ShotCount() const { return fShotCount; }
    // Shot 1..180; nullptr outside.
    const TShotItem* Shot(int n) const;
    // Series 1..18 in whole rings / in tenths; -10 when not filled, -1 outside.
    int Serie(int i) const;
    double SerieTenths(int i) const;
    // Sum over every shot; -10 before Calculate.
    int Totaal() const { return fTotaal; }
    double TotaalTenths() const { return fTotaalTenths / 10.0; }
    // Sum over the shots of component 1..3; -1 outside.
    int ComponentTotal(int c) const;
    double ComponentTotalTenths(int c) const;
    // 1: the first championship selection, 2: the second (3 and 4 stay 0
    // after Calculate); -1 outside 1..4.
    int ChampionshipTotal(int k) const;
    double ChampionshipTotalTenths(int k) const;
    // Every shot / the shots of the championship selections.
    const TAantal& Counter() const { return fCounter; }
    const TAantal& ChampionshipCounter() const { return fChampionshipCounter; }
    // Shot 1 or shot 2 is empty.
    bool NoData() const;

    // The six series fields of a totals row for components of 30 shots or
    // more: the last series plainly in fields 6 and 5, the ones before packed
    // four to a field as 4-digit groups (the later series in the higher
    // group) into fields 4, 3, 2 and 1. Values in tenths or whole rings; the
    // packed fields start at 0. Index 0 is field 1.
    std::array<double, RowSeries> PackedSeries(bool opTiende) const;

private:
    int fShotCount = 0;
    std::array<TShotItem, MaxShots> fShots{};
    // tenths sums are kept as whole numbers of tenths, so equal scores give
    // equal totals whatever the order of the shots
    std::array<int, MaxSeries> fSerie{};
    std::array<int, MaxSeries> fSerieTenths{};
    int fTotaal = -10;
    int fTotaalTenths = -100;
    std::array<int, ComponentCount> fComponent{};
    std::array<int, ComponentCount> fComponentTenths{};
    std::array<int, ChampionshipCount> fChampionship{};
    std::array<int, ChampionshipCount> fChampionshipTenths{};
    TAantal fCounter;
    TAantal fChampionshipCounter;
};
