/*
 * Adds up three component cards as one run of shots. Calculate copies the cards behind each other
 * into one array, then walks it series by series and adds each shot to its series, the grand
 * total, its component and, where the match selects it, the championship sums and counter. Ring
 * sums and tenths sums are kept side by side as whole numbers, and the getters divide the tenths
 * by 10 on the way out. PackedSeries then folds the finished series into the six fields of a
 * totals row, so it needs Calculate first.
 */
#include "core/scoring/unit_CombinedDisciplinesTotals.h"

#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"

#include <algorithm>

namespace {

const QString kShotCountError = QStringLiteral("pShotCount onjuist");

// The whole-ring value of a shot (-10 gives -1, -1 gives 0); its tenths value
// is the shot value itself, counted in tenths.
int Ring(int shot) { return shot / 10; }

} // namespace

TCombinedDisciplinesTotals::TCombinedDisciplinesTotals() {
    // The tenths arrays start at -100 because their getters divide by 10, so both views of an
    // unfilled entry read -10.
    fSerie.fill(-10);
    fSerieTenths.fill(-100);
    fComponent.fill(-10);
    fComponentTenths.fill(-100);
    fChampionship.fill(-10);
    fChampionshipTenths.fill(-100);
}

bool TCombinedDisciplinesTotals::IsComponentSize(int shots) {
    switch (shots) {
    case 10:
    case 20:
    case 24:
    case 30:
    case 40:
    case 60: return true;
    default: return false;
    }
}

void TCombinedDisciplinesTotals::Calculate(int ShotCount, const TComponentShots& Component1,
                                           const TComponentShots& Component2, const TComponentShots& Component3) {
    // Tested before a field is touched, so a refused count leaves the object as it was. 120 passes
    // (40 per component); 75 fails because 25 is no component size, and 0 fails because 0 is none
    // either.
    if (ShotCount < 0 || ShotCount % ComponentCount != 0 || !IsComponentSize(ShotCount / ComponentCount))
        throw ECombinedTotalsError(kShotCountError);
    const int n = ShotCount / ComponentCount;
    // A component of 24 shots is cut into series of 6, so 72 shots give 12 series, four per
    // component.
    const int length = n == 24 ? 6 : 10;

    fShotCount = ShotCount;
    for (TShotItem& s : fShots) s = TShotItem();
    const TComponentShots* components[ComponentCount] = {&Component1, &Component2, &Component3};
    for (int c = 0; c < ComponentCount; ++c)
        for (int k = 0; k < n; ++k) fShots[size_t(c * n + k)].Assign((*components[c])[size_t(k)]);

    // Series start as not filled and get their 0 in the loop, so those beyond the shot count keep
    // reading -10, while the totals start at 0.
    fSerie.fill(-10);
    fSerieTenths.fill(-100);
    fTotaal = 0;
    fTotaalTenths = 0;
    fComponent.fill(0);
    fComponentTenths.fill(0);
    fChampionship.fill(0);
    fChampionshipTenths.fill(0);

    const TWedstrijd* match = TWedstrijd::Current();
    const int series = ShotCount / length;
    // every component owns the same number of consecutive series
    const int perComponent = ShotCount / (ComponentCount * length);
    int c = 0;
    for (int i = 1; i <= series; ++i) {
        fSerie[size_t(i - 1)] = 0;
        fSerieTenths[size_t(i - 1)] = 0;
        // Moves to the next component at its first series. With 120 shots there are 12 series, 4
        // per component, so c becomes 2 at series 5 and 3 at series 9.
        if ((i - 1) % perComponent == 0) ++c;
        for (int j = 1; j <= length; ++j) {
            const int number = (i - 1) * length + j;
            const int shot = fShots[size_t(number - 1)].Shot();
            fCounter.AddShot(Ring(shot));
            fSerie[size_t(i - 1)] += Ring(shot);
            fSerieTenths[size_t(i - 1)] += shot;
            fTotaal += Ring(shot);
            fTotaalTenths += shot;
            fComponent[size_t(c - 1)] += Ring(shot);
            fComponentTenths[size_t(c - 1)] += shot;
            // the championship selections cover the first six series only
            if (i <= 6 && match) {
                if (match->KvX().Optelling1(number)) {
                    fChampionship[0] += Ring(shot);
                    fChampionshipTenths[0] += shot;
                    fChampionshipCounter.AddShot(Ring(shot));
                }
                // Tested apart from the first selection: a shot that belongs to both is added to
                // both sums and counted twice in the championship counter.
                if (match->KvX().Optelling2(number)) {
                    fChampionship[1] += Ring(shot);
                    fChampionshipTenths[1] += shot;
                    fChampionshipCounter.AddShot(Ring(shot));
                }
            }
        }
    }
}

const TShotItem* TCombinedDisciplinesTotals::Shot(int n) const {
    if (n < 1 || n > MaxShots) return nullptr;
    return &fShots[size_t(n - 1)];
}

int TCombinedDisciplinesTotals::Serie(int i) const {
    if (i < 1 || i > MaxSeries) return -1;
    return fSerie[size_t(i - 1)];
}

double TCombinedDisciplinesTotals::SerieTenths(int i) const {
    if (i < 1 || i > MaxSeries) return -1;
    return fSerieTenths[size_t(i - 1)] / 10.0;
}

int TCombinedDisciplinesTotals::ComponentTotal(int c) const {
    if (c < 1 || c > ComponentCount) return -1;
    return fComponent[size_t(c - 1)];
}

double TCombinedDisciplinesTotals::ComponentTotalTenths(int c) const {
    if (c < 1 || c > ComponentCount) return -1;
    return fComponentTenths[size_t(c - 1)] / 10.0;
}

int TCombinedDisciplinesTotals::ChampionshipTotal(int k) const {
    if (k < 1 || k > ChampionshipCount) return -1;
    return fChampionship[size_t(k - 1)];
}

double TCombinedDisciplinesTotals::ChampionshipTotalTenths(int k) const {
    if (k < 1 || k > ChampionshipCount) return -1;
    return fChampionshipTenths[size_t(k - 1)] / 10.0;
}

bool TCombinedDisciplinesTotals::NoData() const {
    return fShots[0].Shot() < 0 || fShots[1].Shot() < 0;
}

std::array<double, TCombinedDisciplinesTotals::RowSeries> TCombinedDisciplinesTotals::PackedSeries(bool opTiende) const {
    // Worked in whole units (tenths or rings) so every group lands exactly;
    // a field in tenths is divided by 10 once at the end.
    std::array<long long, RowSeries> fields{};
    const int series = std::min(fShotCount / 10, MaxSeries);
    int slot = RowSeries;
    // Walks back from the last series, which takes slot 6. With 120 shots, series 12 and 11 go to
    // fields 6 and 5, series 10 to 7 fill field 4 (powers 3 to 0), series 6 to 3 fill field 3, and
    // series 2 and 1 take the two highest groups of field 2.
    for (int i = series; i >= 1; --i, --slot) {
        const long long value = opTiende ? fSerieTenths[size_t(i - 1)] : fSerie[size_t(i - 1)];
        if (slot >= 5) {
            fields[size_t(slot - 1)] = value;
            continue;
        }
        // A negative series (empty shots only) would borrow from the group
        // above it and change a neighbour's value: it packs as 0.
        const long long group = std::max(value, 0LL);
        int field = 0;   // Serie4 for slots 4..1, Serie3 for 0..-3, ...
        int power = 0;
        if (slot >= 1) {
            field = 4;
            power = slot - 1;
        } else if (slot >= -3) {
            field = 3;
            power = slot + 3;
        } else if (slot >= -7) {
            field = 2;
            power = slot + 7;
        } else {
            field = 1;
            power = slot + 11;
        }
        // The highest weight is 10000 to the third power. A series of ten shots of 10.9 is 1090
        // tenths, so a group stays under 10000 and the packed field fits a long long and converts
        // to double exactly.
        long long weight = 1;
        for (int p = 0; p < power; ++p) weight *= 10000;
        fields[size_t(field - 1)] += group * weight;
    }
    std::array<double, RowSeries> out{};
    for (int f = 0; f < RowSeries; ++f) out[size_t(f)] = opTiende ? fields[size_t(f)] / 10.0 : double(fields[size_t(f)]);
    return out;
}
