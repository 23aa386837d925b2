/*
 * Turns the league match into rows, points and cell texts for the monitor's board. LoadLeagueMatch
 * reads the settings first, since they name the shooters, then builds the items and has ScorePairs
 * fill in the points; the cell functions work from the finished TMonitorMatch. Items go in threes,
 * A, B and separator, and the board follows that below its title row, so the first pair stands in
 * rows 2 and 3.
 */
#include "monitor/unit_MonitorRules.h"

#include "monitor/unit_Scorebord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor kWhite = 0xFFFFFF;

// Gives 1, 0 or -1, the outcome seen from team A: 95 against 93 is 1.
int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

// A shooter who is not found keeps only the row number. One without a card gets Total -10, which
// MonitorCellText leaves blank because it shows totals from 0 up.
TMonitorResultItem MonitorItemOf(const TLeagueShooterData& d, const TLigaPosition& position, int rowNumber) {
    TMonitorResultItem item;
    item.RowNumber = rowNumber;
    if (!d.Found) return item;
    item.Discipline = position.Discipline;
    item.License = position.License;
    item.Name = d.LastName + QStringLiteral(", ") + d.FirstName;
    item.SchotPers = d.SchotPers;
    if (!d.HasCard) {
        item.Total = -10;
        return item;
    }
    item.ShootOff = position.ShootOff;
    item.Total = d.Sums.Total;
    item.ShotsPresent = d.Sums.Present;
    item.Average = d.Sums.Average();
    for (int i = 0; i < liga::kSeries; ++i) item.Series[i] = std::max(0, d.Sums.Series[i]);
    return item;
}

TMonitorMatch LoadLeagueMatch(TLigaControl& control, TSchutter& schutter) {
    TMonitorMatch match;
    const TLeagueReadRun read(schutter);
    match.Settings = LoadLigaSettings(control, TLigaSettings::MonitorDefaults());
    int row = 1;
    const int pairs = std::clamp(match.Settings.ShootersPerTeam, 0, 100);
    for (int i = 1; i <= pairs; ++i) {
        for (QChar team : {u'A', u'B'}) {
            const TLigaPosition p = match.Settings.Position(team, i);
            const TLeagueShooterData d = ReadLeagueShooter(schutter, p.License, p.Discipline);
            TMonitorResultItem item = MonitorItemOf(d, p, row);
            // Ten shots make a series: an entry of 40 shots gives 4, one of 60 gives 6.
            if (d.Found) match.MaxSeries = std::max(match.MaxSeries, d.SchotPers / 10);
            match.Items.push_back(item);
            ++row;
        }
        match.Items.push_back({});
    }
    match.MaxSeries = std::min(match.MaxSeries, liga::kSeries);
    ScorePairs(match);
    return match;
}

// Starts the sums from zero, so it can run again on the same match. Relies on the items going in
// threes; the bound on p + 1 skips a last A item that has no B.
void ScorePairs(TMonitorMatch& match) {
    match.FinalA = match.FinalB = match.LiveA = match.LiveB = 0;
    for (size_t p = 0; p + 1 < match.Items.size(); p += 3) {
        TMonitorResultItem& a = match.Items[p];
        TMonitorResultItem& b = match.Items[p + 1];
        // One shooter still busy puts both on their projected totals, also the one who has
        // finished.
        const bool complete = a.ShotsPresent == a.SchotPers && b.ShotsPresent == b.SchotPers;
        a.Complete = b.Complete = complete;
        const int scoreA = complete ? a.Total : ProjectedTotal(a.SchotPers, a.Average);
        const int scoreB = complete ? b.Total : ProjectedTotal(b.SchotPers, b.Average);
        const TPairPoints points = OutcomePoints(
            PairOutcome(scoreA, scoreB, a.ShootOff, b.ShootOff, TShootOffRule::EmptyAsZero), match.Settings.Pair);
        a.Points = points.A;
        b.Points = points.B;
        match.LiveA += points.A;
        match.LiveB += points.B;
        // The live sums take in every pair, the final sums only the complete ones, so both are
        // equal once all pairs are complete.
        if (complete) {
            match.FinalA += points.A;
            match.FinalB += points.B;
        }
        for (int i = 0; i < liga::kSeries; ++i) {
            const TPairPoints s = OutcomePoints(Sign(a.Series[i] - b.Series[i]), match.Settings.Serie);
            a.SeriesPoints[i] = s.A;
            b.SeriesPoints[i] = s.B;
        }
    }
}

QString MonitorCellText(const TMonitorMatch& match, int col, int row, const TMonitorResultItem* item) {
    if (row == 1) {
        static const char* const titles[mcColumnCount] = {"Nr", "Bn", "", "Naam", "S1", "S2", "S3",
                                                          "S4", "S5", "S6", "Totaal", "~  ", "", ""};
        if (col >= mcSerie1 && col < mcTotal && col - mcSerie1 >= match.MaxSeries) return {};
        return col >= 0 && col < mcColumnCount ? QString::fromLatin1(titles[col]) : QString();
    }
    // Rows 4, 7, 10 and so on are the separators.
    if ((row - 1) % 3 == 0 || !item) return {};
    switch (col) {
    case mcNr: return QString::number(item->RowNumber);
    case mcName: return item->Name;
    case mcTotal: return item->Total >= 0 ? QString::number(item->Total) : QString();
    case mcProjected: return QString::number(ProjectedTotal(item->SchotPers, item->Average));
    case mcShootOff: return ShootOffText(item->ShootOff);
    case mcPoints: return item->Points > 0 ? QString::number(item->Points) : QString();
    default: break;
    }
    if (col >= mcSerie1 && col < mcTotal) {
        const int i = col - mcSerie1;
        // A series shows from its first shot: with 20 shots S3 (i = 2) is still blank, with 21 it
        // appears.
        return item->ShotsPresent > i * 10 ? QString::number(item->Series[i]) : QString();
    }
    return {};
}

// Needs cell.Text filled in beforehand, for the test on "100". The font height is taken before
// SetHeight changes the cell: a cell of 40 gets a font of 33, also when its row then grows to 50.
void StyleMonitorCell(const TMonitorMatch& match, int col, int row, const TMonitorResultItem* item,
                      TScorebordItem& cell) {
    const TLigaSettings& s = match.Settings;
    cell.Font.Height = int(std::trunc(cell.Height() / 1.2));
    if (row == 1) {
        cell.Font.Color = kWhite;
        cell.Font.Bold = false;
        cell.Font.Height = int(std::trunc(cell.Height() / 1.3));
        return;
    }
    cell.Font.Color = row % 3 != 0 ? s.ColorTeamA : s.ColorTeamB;
    // The separator gives half its height to the two shooters: with cells of 40, 50 + 50 + 20
    // still fills the 120 of three plain rows.
    if (row % 3 == 1) cell.SetHeight(cell.Height() / 2);
    else cell.SetHeight(int(std::trunc(cell.Height() * 1.25)));
    if (col >= mcSerie1 && col < mcTotal && cell.Text == QLatin1String("100")) {
        cell.Font.Color = kWhite;
        cell.Font.Bold = true;
    }
    if (col == mcProjected) cell.Font.Color = s.ColorAverage;
    if (col == mcPoints) {
        if (item && item->Complete) cell.Font.Bold = true;
        else cell.Font.Color = s.ColorAverage;
    }
}

// Six series fit because the other columns shrink too: 27 + 6 x 6 + 9 + 8 = 80, the same sum as
// four series at the default widths, 33 + 4 x 7 + 10 + 9.
TMonitorColumnLayout MonitorColumnLayout(int maxSeries) {
    TMonitorColumnLayout l;
    for (int i = 0; i < liga::kSeries; ++i) l.SeriesEnabled[i] = maxSeries > i;
    if (l.SeriesEnabled[4] && l.SeriesEnabled[5]) {
        l.NameWidth = 27;
        l.SerieWidth = 6;
        l.TotalWidth = 9;
        l.ProjectedWidth = 8;
    }
    return l;
}

// A board of 1080 by 1920 gives 56.25, cut to 56. The test on height also keeps the division away
// from zero.
double MonitorColumnHeight(int width, int height) {
    if (height <= 0 || width >= height) return 100;
    return std::trunc(width * 100.0 / height);
}

// Copies the points as they stand, so ScorePairs must have run before.
TMonitorHeader MonitorHeaderOf(const TMonitorMatch& match) {
    TMonitorHeader h;
    h.TeamA = match.Settings.TeamADescription;
    h.TeamB = match.Settings.TeamBDescription;
    h.FinalA = match.FinalA;
    h.FinalB = match.FinalB;
    h.LiveA = match.LiveA;
    h.LiveB = match.LiveB;
    h.ColorTeamA = match.Settings.ColorTeamA;
    h.ColorTeamB = match.Settings.ColorTeamB;
    h.ColorAverage = match.Settings.ColorAverage;
    return h;
}
