/*
 * Works out the shape, the movement and the totals of a card made of three components laid end to
 * end, and keeps no state between calls. MakeComponent fixes the counts and the grid that
 * ComputeTotals later reads back, while Advance gets its card sizes from the caller. Positions and
 * shots count from 1, array indexes from 0.
 */
#include "capture/unit_CombinedCardRules.h"

#include "core/model/unit_PrintOptions.h"

#include <algorithm>

namespace combinedcard {

TComponent MakeComponent(const QString& code, bool hasRow, int rowPers, int rowKorps, int combinedPers,
                         int combinedKorps, bool tenths) {
    TComponent c;
    c.Code = code;
    c.HasRow = hasRow;
    // A row count of 40 against a combined 60 gives 60; the clamp must come before the layout,
    // which is built from these counts.
    c.Pers = std::clamp(hasRow ? std::max(rowPers, combinedPers) : combinedPers, 0, kComponentShots);
    c.Korps = std::clamp(hasRow ? std::max(rowKorps, combinedKorps) : combinedKorps, 0, kComponentShots);
    c.Tenths = tenths;
    c.Layout = scorecard::TScoreCardLayout::ForCard(c.Pers, c.Korps);
    return c;
}

// Position 60 gives 59 / 60 + 1 = 1 and 61 gives 2; the clamp keeps 0 and 181 inside the three
// components.
int ComponentOf(int position) { return std::clamp((position - 1) / kComponentShots + 1, 1, kComponents); }
int ShotOf(int position) { return position - (ComponentOf(position) - 1) * kComponentShots; }
int PositionOf(int component, int shot) { return (component - 1) * kComponentShots + shot; }

TAdvance Advance(int position, const std::array<int, kComponents>& cardSizes) {
    const int component = ComponentOf(position);
    // At least 1, so a card without shots still has a place to stand.
    const int size = std::clamp(cardSizes[size_t(component - 1)], 1, kComponentShots);
    const int next = ShotOf(position) + 1;
    // With cards of 40 shots, position 40 jumps to 61, and 160 stays at 160 with AtEnd set.
    if (next <= size) return {position + 1, false};
    if (component < kComponents) return {PositionOf(component + 1, 1), false};
    return {PositionOf(kComponents, size), true};
}

TCombinedTotals ComputeTotals(const std::array<TComponent, kComponents>& components, const TAllShots& shots,
                              int combinedPers, int combinedKorps) {
    TCombinedTotals t;
    auto add = [](scorecard::TTotal& to, const scorecard::TTotal& part) {
        to.Whole += part.Whole;
        to.Tenths += part.Tenths;
    };
    for (int k = 0; k < kComponents; ++k) {
        const TComponent& c = components[size_t(k)];
        scorecard::TShotValues values{};
        for (int n = 0; n < kComponentShots; ++n) values[size_t(n)] = shots[size_t(k * kComponentShots + n)];
        const scorecard::TScoreCardTotals own = scorecard::ComputeTotals(c.Layout, values, c.Pers, c.Korps);
        t.Components[size_t(k)] = {own.Rows, own.Pers, own.Korps};
        // Counted again from the shots, because the component's own counts may be larger than the
        // combined ones.
        const scorecard::TScoreCardTotals combined =
            scorecard::ComputeTotals(c.Layout, values, combinedPers, combinedKorps);
        add(t.Pers, combined.Pers);
        add(t.Korps, combined.Korps);
    }
    return t;
}

std::vector<scorecard::TPrintJob> PrintPlan(const TScoreFormulierOptions& options) {
    using K = scorecard::TPrintJob::Kind;
    std::vector<scorecard::TPrintJob> jobs;
    if (options.AutoPrintShooter()) jobs.push_back({K::Personal, !options.ShowShotGraphic()});
    if (options.AutoPrintTelburo()) jobs.push_back({K::Personal, true});
    if (options.AutoPrintTeam()) jobs.push_back({K::Team, false});
    // The office option alone gives two jobs; with no option set the list is empty.
    if (options.AutoPrintTelburo()) jobs.push_back({K::Team, false});
    return jobs;
}

} // namespace combinedcard
