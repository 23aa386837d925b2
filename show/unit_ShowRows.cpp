#include "show/unit_ShowRows.h"

#include "core/model/unit_Klassen.h"
#include "core/scoring/unit_ZQTotalen.h"

QString TShowRow::Text(int column) const
{
    for (const TShowCell& c : cells)
        if (c.column == column)
            return c.text;
    return QString();
}

bool TShowRow::Has(int column) const
{
    for (const TShowCell& c : cells)
        if (c.column == column)
            return true;
    return false;
}

void TShowRowRules::StartList(int kind, int prizeHolders, const TShowRowOptions& options,
                              const TShowScreenSettings& settings)
{
    fKind = kind;
    fPrizeHolders = prizeHolders;
    fPlace = 0;
    fOptions = options;
    fSettings = settings;
    // Places as the results list numbers them: under the federation's
    // ranking, from place 9 on, a personal total equal to the row before
    // shows no number.
    fPlaces.Start(prizeHolders, options.issfSort && kind == dvPersoonlijk);
    // Fixed lanes walk their cards from the first one on, the other kinds
    // their series from the last one back. Where no series separates a tied
    // pair, the show's second row shows only the first series walked; a
    // team's only the range of the walk.
    fTies.Start(kind == dvVasteBanen, settings.ShowSeriesAlways, settings.ShowSeriesFull);
    if (kind != dvKorps)
        fTies.SetBoundWithoutDifference(kind == dvVasteBanen ? 1 : 6);
}

TShowRow TShowRowRules::Row(const TZQTotalen& row, const TZQTotalen& next, const TShowItems& items)
{
    TShowRow out;
    out.place = ++fPlace;
    out.prizeHolder = out.place <= fPrizeHolders;
    const TPlaceWalk::TPlace place = fPlaces.Next(row.Totaal());
    auto add = [&](int column, const QString& text, bool ownHeight = true) {
        if (items[size_t(column)].Enabled)
            out.cells.push_back({column, text, ownHeight});
    };
    if (fKind == dvKorps) {
        add(scPosition, QString::number(out.place));
        add(scTeamName, row.VerNaam() + QStringLiteral(" - ") + row.VerPlaats() + QStringLiteral(" ") + row.KorpsNr());
        // a team row whose total is not drawn counts as not tied
        if (items[scTeamTotal].Enabled && IsShownResult(row.Totaal())) {
            add(scTeamTotal, row.Totaal(), false);
            out.tied = row.Totaal() == next.Totaal();
        }
    } else {
        out.tied = row.Totaal() == next.Totaal();
        add(scPosition, place.text.isEmpty() ? QString() : QString::number(out.place));
        add(scShooterName, row.Naam());
        add(scLicence, row.LicNr().trimmed());
        add(scVerName, row.VerNaam() + QStringLiteral(" - ") + row.VerPlaats());
        if (IsShownResult(row.Totaal()))
            add(scTotal, fOptions.includingFinal && row.HasFinal() ? row.Totaal2() : row.Totaal());
    }
    DecidingSeries(out, row, next, items);
    return out;
}

void TShowRowRules::DecidingSeries(TShowRow& out, const TZQTotalen& row, const TZQTotalen& next,
                                   const TShowItems& items)
{
    const bool walk = out.tied || fSettings.ShowSeriesAlways;
    const bool team = fKind == dvKorps;
    TTieBreakWalk::TSeries series, nextSeries;
    std::array<bool, 6> columns{};
    for (int n = 1; n <= 6; ++n) {
        series[size_t(n - 1)] = row.Serie(n);
        nextSeries[size_t(n - 1)] = next.Serie(n);
        // A team row ending a tie group shows its series in the team series
        // columns, when both columns of the series are on.
        columns[size_t(n - 1)] = items[size_t(SerieColumn(n))].Enabled &&
                                 (!team || walk || items[size_t(TeamSerieColumn(n))].Enabled);
    }
    for (int n : fTies.Row(out.tied, series, nextSeries, columns))
        out.cells.push_back({team && !walk ? TeamSerieColumn(n) : SerieColumn(n), series[size_t(n - 1)], true});
}
