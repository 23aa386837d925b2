/*
 * Scores a league match between two teams, pair by pair. LoadLigaSettings reads the settings from
 * the league table, FromSettings turns them into two lists of shooters, and EvaluateLiga fills in
 * names and card results from the database before ScorePairs compares the totals and adds up the
 * team points. Shoot-offs and card shots are both held in tenths, a negative value meaning none,
 * but card shots count as whole rings. The small text functions convert and limit what is typed
 * for shoot-offs and points.
 */
#include "core/ranking/unit_League.h"

#include "core/scoring/unit_Schutter.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unit_StoreSupport.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>
#include <cmath>

namespace liga {
// Position counts from 1: team A, position 3 and "License" give "ShooterA3License". Settings
// already stored are found only while this form stays the same.
QString ShooterKey(QChar team, int position, const char* what) {
    return QStringLiteral("Shooter") + team + QString::number(position) + QLatin1String(what);
}
} // namespace liga

namespace {

constexpr QChar kTeamLetters[] = {u'A', u'B'};
// More pairs than any screen or page holds; a hand-edited count above it
// would only build empty rows.
constexpr int kMaxShootersPerTeam = 100;

// Any letter other than A selects team B.
std::array<TLigaPosition, liga::kPositions>& TeamOf(TLigaSettings& s, QChar team) {
    return team == u'A' ? s.TeamA : s.TeamB;
}

// Opens the table for a run of keys and closes it again on every path.
class TLigaTableRun {
public:
    explicit TLigaTableRun(TLigaControl& control) : fControl(control) { fControl.OpenTable(); }
    ~TLigaTableRun() { fControl.CloseTable(); }
    TLigaTableRun(const TLigaTableRun&) = delete;
    TLigaTableRun& operator=(const TLigaTableRun&) = delete;

private:
    TLigaControl& fControl;
};

// Ties a stored key to a field of TLigaPoints; serie tells whether it belongs to the Serie or the
// Pair points. Loading and saving walk the same table, so a new entry takes part in both.
struct TPointKey {
    const char* key;
    int TLigaPoints::*field;
    bool serie;
};
constexpr TPointKey kPointKeys[] = {
    {"PointsByWin", &TLigaPoints::Win, false},          {"PointsByEqual", &TLigaPoints::Equal, false},
    {"PointsByLose", &TLigaPoints::Lose, false},        {"PointsByWinSerie", &TLigaPoints::Win, true},
    {"PointsByEqualSerie", &TLigaPoints::Equal, true}, {"PointsByLoseSerie", &TLigaPoints::Lose, true},
};

struct TColorKey {
    const char* key;
    TColor TLigaSettings::*field;
};
constexpr TColorKey kColorKeys[] = {
    {"ColorBackground", &TLigaSettings::ColorBackground},
    {"ColorTeamA", &TLigaSettings::ColorTeamA},
    {"ColorTeamB", &TLigaSettings::ColorTeamB},
    {"ColorAverage", &TLigaSettings::ColorAverage},
};

} // namespace

TLigaSettings TLigaSettings::WindowDefaults() {
    TLigaSettings s;
    s.Pair = {1, 0, 0};
    s.Serie = {1, 0, 0};
    return s;
}

// Position counts from 1. Outside the stored range an empty position comes back, which lets
// FromSettings ask for more pairs than there are positions.
TLigaPosition TLigaSettings::Position(QChar team, int position) const {
    if (position < 1 || position > liga::kPositions) return {};
    return (team == u'A' ? TeamA : TeamB)[position - 1];
}

TLigaSettings LoadLigaSettings(TLigaControl& control, const TLigaSettings& defaults) {
    using namespace liga;
    // The copy matters for the shooters: their reads below fall back on the value already in s.
    TLigaSettings s = defaults;
    // Declared before rows and so destroyed after it: the table is still open when rows goes away.
    TLigaTableRun run(control);
    const TLigaControl::TRowsRead rows(control);
    auto key = [](const char* k) { return QLatin1String(k); };
    s.ShootersPerTeam = control.ReadInteger(kOptions, key("ShootersPerTeam"), defaults.ShootersPerTeam);
    for (const TPointKey& p : kPointKeys) {
        TLigaPoints& target = p.serie ? s.Serie : s.Pair;
        const TLigaPoints& fallback = p.serie ? defaults.Serie : defaults.Pair;
        // The bound applies to the fallback as well as to a stored value.
        target.*p.field = BoundPoints(control.ReadInteger(kOptions, key(p.key), fallback.*p.field));
    }
    s.LigaType = control.ReadInteger(kOptions, key("LigaType"), defaults.LigaType);
    for (const TColorKey& c : kColorKeys) s.*c.field = control.ReadInteger(kOptions, key(c.key), defaults.*c.field);
    for (QChar team : kTeamLetters) {
        auto& positions = TeamOf(s, team);
        for (int i = 1; i <= kPositions; ++i) {
            TLigaPosition& p = positions[i - 1];
            p.License = control.ReadString(kShooters, ShooterKey(team, i, "License"), p.License);
            p.Discipline = control.ReadString(kShooters, ShooterKey(team, i, "Discipline"), p.Discipline);
            p.ShootOff = control.ReadInteger(kShooters, ShooterKey(team, i, "ShootOff"), p.ShootOff);
        }
    }
    s.TeamADescription = control.ReadString(kTeams, key("TeamADescription"), defaults.TeamADescription);
    s.TeamBDescription = control.ReadString(kTeams, key("TeamBDescription"), defaults.TeamBDescription);
    return s;
}

void SaveLigaSettings(TLigaControl& control, const TLigaSettings& s) {
    using namespace liga;
    TLigaTableRun run(control);
    auto key = [](const char* k) { return QLatin1String(k); };
    control.WriteInteger(kOptions, key("ShootersPerTeam"), s.ShootersPerTeam);
    for (const TPointKey& p : kPointKeys) control.WriteInteger(kOptions, key(p.key), (p.serie ? s.Serie : s.Pair).*p.field);
    control.WriteInteger(kOptions, key("LigaType"), s.LigaType);
    for (const TColorKey& c : kColorKeys) control.WriteInteger(kOptions, key(c.key), s.*c.field);
    // The kind is the outer loop: all licenses of A and then B are written first, then the
    // disciplines, then the shoot-offs.
    for (const char* what : {"License", "Discipline", "ShootOff"})
        for (QChar team : kTeamLetters)
            for (int i = 1; i <= kPositions; ++i) {
                const TLigaPosition& p = (team == u'A' ? s.TeamA : s.TeamB)[i - 1];
                const QString k = ShooterKey(team, i, what);
                // The first letter tells the kinds apart; anything but L or D is written as a
                // shoot-off number, so a new kind needs its own test.
                if (what[0] == 'L') control.WriteString(kShooters, k, p.License);
                else if (what[0] == 'D') control.WriteString(kShooters, k, p.Discipline);
                else control.WriteInteger(kShooters, k, p.ShootOff);
            }
    control.WriteString(kTeams, key("TeamADescription"), s.TeamADescription);
    control.WriteString(kTeams, key("TeamBDescription"), s.TeamBDescription);
}

// ------------------------------------------------------------ shoot-offs

int ShootOffFromText(const QString& text) {
    double value = 0;
    if (text.trimmed().isEmpty() || !rtl::TryStrToFloat(text, value) || !std::isfinite(value))
        return liga::kNoShootOff;
    // Cuts off and does not round: 9.87 gives 98. The upper limit below keeps the value within
    // int, since converting a larger double would be undefined.
    const double tenths = std::trunc(value * 10.0);
    // A shoot-off shot is at most 10.9; anything far beyond is no value.
    if (tenths < 0 || tenths > 1.0e6) return tenths < 0 ? liga::kNoShootOff : 1000000;
    return int(tenths);
}

QString ShootOffText(int tenths) {
    if (tenths < 0) return {};
    return rtl::FormatFloat(QStringLiteral("#0.0"), tenths / 10.0);
}

// Text in range comes back as typed, without reformatting. 12.5 reads as 125 tenths and is
// replaced by the text of 109; a negative or unreadable entry empties the field.
QString ShootOffTextOnExit(const QString& text) {
    const int tenths = ShootOffFromText(text);
    if (tenths < 0) return {};
    if (tenths > 109) return ShootOffText(109);
    return text;
}

// Returns the character to insert, or a null QChar to refuse it. Dot and comma both become the
// current decimal separator, and a second separator is refused.
QChar ShootOffKey(const QString& current, QChar typed) {
    // Control characters pass, so that Backspace keeps working.
    if (typed.category() == QChar::Other_Control) return typed;
    // isDigit also accepts digits of other scripts, hence the ASCII test.
    if (typed.isDigit() && typed.unicode() < 128) return typed;
    if (typed == u',' || typed == u'.') {
        const QChar separator = rtl::Formats().DecimalSeparator;
        if (current.contains(separator)) return {};
        return separator;
    }
    return {};
}

int BoundPoints(int points) {
    return std::clamp(points, -TLigaPoints::MaxPoints, TLigaPoints::MaxPoints);
}

// A number too large for int fails to convert and gives the fallback, not the maximum; the
// fallback itself is returned unbounded.
int PointsFromText(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? BoundPoints(value) : fallback;
}

// ------------------------------------------------------------ the pairs

int PairOutcome(int scoreA, int scoreB, int shootOffA, int shootOffB, TShootOffRule rule) {
    if (scoreA != scoreB) return scoreA > scoreB ? 1 : -1;
    // Only equal scores get here. With A at shoot-off 0 and B empty, EmptyAsZero makes the pair
    // equal, while the other rule puts B at -1 and A wins.
    const int none = rule == TShootOffRule::EmptyAsZero ? 0 : -1;
    const int a = shootOffA < 0 ? none : shootOffA;
    const int b = shootOffB < 0 ? none : shootOffB;
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

TPairPoints OutcomePoints(int outcome, const TLigaPoints& points) {
    if (outcome > 0) return {points.Win, points.Lose};
    if (outcome < 0) return {points.Lose, points.Win};
    return {points.Equal, points.Equal};
}

// Tenths are dropped per shot, not from the sum: 109 and 98 add 10 and 9, so 19 rings and not 20.
// A negative shot is skipped and not counted as present.
TLeagueShotSums SumLeagueShots(const std::vector<int>& shotsInTenths, int shots) {
    TLeagueShotSums sums;
    // a card holds sixty shots, whatever the entry claims
    const int last = std::min({shots, liga::kMaxShots, int(shotsInTenths.size())});
    for (int n = 1; n <= last; ++n) {
        const int value = shotsInTenths[n - 1];
        if (value < 0) continue;
        const int rings = value / 10;
        int& serie = sums.Series[(n - 1) / 10];
        // A negative series has no shot yet. Its first shot sets it to 0, so a series of misses
        // ends at 0 and differs from one not shot.
        if (serie < 0) serie = 0;
        serie += rings;
        sums.Total += rings;
        ++sums.Present;
    }
    return sums;
}

// Under the default rounding mode halves go to the even number: 5 shots at 8.5 make 42.5 and give
// 42.
int ProjectedTotal(int shots, double average) {
    return int(std::nearbyint(shots * average));
}

// Works in stages and returns at the first that fails, so Found and HasCard tell how far it came.
// The shooter object is a work object: its former contents are cleared even when the license is
// empty.
TLeagueShooterData ReadLeagueShooter(TSchutter& s, const QString& license, const QString& discipline) {
    TLeagueShooterData d;
    s.Clear();
    if (license.trimmed().isEmpty()) return d;
    if (!s.Naw().Load(license, discipline)) return d;
    d.Found = true;
    d.FirstName = s.Naw().Naam();
    d.LastName = s.Naw().AchterNaam();
    TWedstrijd* match = TWedstrijd::Current();
    d.NameToUse = s.NameToUse(match ? match->DB().OutputNameType() : 2);
    d.SchotPers = s.Naw().SchotPers();
    if (!s.LoadPsc(license, discipline)) return d;
    d.HasCard = true;
    std::vector<int> shots;
    shots.reserve(liga::kMaxShots);
    for (int n = 1; n <= liga::kMaxShots; ++n) shots.push_back(s.Psc().Shot(n).Shot());
    // SchotPers limits the sum: at 40, shots 41 to 60 are read but do not count.
    d.Sums = SumLeagueShots(shots, d.SchotPers);
    return d;
}

TLeagueReadRun::TLeagueReadRun(TSchutter& s) {
    TTable* naw = s.Naw().NawTable();
    TDatabase* db = naw ? naw->Database() : nullptr;
    // A transaction that is already running is left to its owner, and the reads simply take part
    // in it.
    if (db && db->Connected() && !db->InTransaction())
        fRead = std::make_unique<TTransaction>(*db, TTransaction::TKind::Deferred);
    fOpen = std::make_unique<store::TTablesKeptOpen>(
        std::initializer_list<TTable*>{naw, s.Naw().DisciplinesTable(), s.Psc().Table()});
}

TLeagueReadRun::~TLeagueReadRun() {
    // The tables are released before the transaction that covers their reads ends.
    fOpen.reset();
    // An exception leaving a destructor would end the program, so a failing commit is swallowed.
    try {
        // a read changes nothing: its end only releases the snapshot
        if (fRead) fRead->Commit();
    } catch (...) {
    }
}

// ------------------------------------------------------------ the evaluation

TPrintLiga TPrintLiga::FromSettings(const TLigaSettings& settings) {
    TPrintLiga liga;
    liga.TeamA.Name = settings.TeamADescription;
    liga.TeamB.Name = settings.TeamBDescription;
    liga.Pair = settings.Pair;
    liga.Serie = settings.Serie;
    // A negative count gives no pairs, and 250 is cut to 100.
    liga.ShootersPerTeam = std::clamp(settings.ShootersPerTeam, 0, kMaxShootersPerTeam);
    for (int i = 1; i <= liga.ShootersPerTeam; ++i)
        for (QChar team : kTeamLetters) {
            const TLigaPosition p = settings.Position(team, i);
            TPrintLigaShooter shooter;
            shooter.License = p.License;
            shooter.Discipline = p.Discipline;
            shooter.ShootOff = p.ShootOff;
            (team == u'A' ? liga.TeamA : liga.TeamB).Shooters.push_back(shooter);
        }
    return liga;
}

void TPrintLiga::EvaluateLiga(TSchutter& s) {
    // Spans both teams, so that the tables stay open from one shooter to the next and a
    // transaction started here covers all reads.
    const TLeagueReadRun read(s);
    for (TPrintLigaTeam* team : {&TeamA, &TeamB})
        for (TPrintLigaShooter& shooter : team->Shooters) {
            // Reset before reading, so that a shooter no longer found does not keep the result of
            // an earlier evaluation.
            shooter.Total = 0;
            shooter.Series.fill(-1);
            const TLeagueShooterData d = ReadLeagueShooter(s, shooter.License, shooter.Discipline);
            if (!d.Found) continue;
            shooter.Name = d.NameToUse;
            shooter.Total = d.Sums.Total;
            shooter.Series = d.Sums.Series;
        }
    ScorePairs();
}

void TPrintLiga::ScorePairs() {
    // Bounded again because ShootersPerTeam may have changed since FromSettings; shooters beyond
    // this count are not scored.
    const int pairs = std::clamp(ShootersPerTeam, 0, kMaxShootersPerTeam);
    for (TPrintLigaTeam* team : {&TeamA, &TeamB})
        while (int(team->Shooters.size()) < pairs) team->Shooters.push_back({});
    // Starting from zero lets the pairs be scored again without doubling the team sums.
    TeamA.Points = TeamB.Points = 0;
    TeamA.Total = TeamB.Total = 0;
    for (int i = 0; i < pairs; ++i) {
        TPrintLigaShooter& a = TeamA.Shooters[i];
        TPrintLigaShooter& b = TeamB.Shooters[i];
        // An entered shoot-off of 0 beats an empty one here. At 372 each with shoot-offs 98 and
        // 101 the outcome is -1: A gets the Lose points and B the Win points.
        const int outcome = PairOutcome(a.Total, b.Total, a.ShootOff, b.ShootOff, TShootOffRule::EmptyBelowEveryShot);
        const TPairPoints points = OutcomePoints(outcome, Pair);
        a.Points = points.A;
        b.Points = points.B;
        for (auto [team, shooter] : {std::pair{&TeamA, &a}, std::pair{&TeamB, &b}}) {
            team->Points += shooter->Points;
            // A negative total takes part in the comparison above but is kept out of the team
            // total.
            if (shooter->Total >= 0) team->Total += shooter->Total;
        }
    }
}
