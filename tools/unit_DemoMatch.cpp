#include "tools/unit_DemoMatch.h"

#include "core/finals/unit_FinaleModel.h"
#include "core/finals/unit_FinaleRun.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/ranking/unit_League.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/AppRegistryStorage.h"
#include "platform/settings/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <vector>

namespace DemoMatch {

namespace {

const char* const kSurnames[] = {"Jansen",  "de Vries", "van Dijk", "Bakker",  "Visser",  "Smit",   "Meijer",
                                 "de Boer", "Mulder",   "de Groot", "Bos",     "Vos",     "Peters", "Hendriks",
                                 "Dekker",  "Brouwer",  "de Wit",   "Dijkstra", "Smits",  "de Graaf"};
const char* const kFirstNames[] = {"Jan",   "Piet",  "Kees", "Anna", "Marieke", "Sanne", "Henk",
                                   "Joost", "Femke", "Ruud", "Lotte", "Bram",   "Eva",   "Wim"};
const char* const kPlaces[] = {"Utrecht", "Zwolle", "Apeldoorn", "Deventer", "Amersfoort", "Ede"};
struct Club {
    const char* code;
    const char* name;
    const char* place;
};
const Club kClubs[] = {
    {"101", "SV De Roos", "Utrecht"},          {"102", "Schietvereniging Willem Tell", "Zwolle"},
    {"103", "SV Het Vizier", "Apeldoorn"},     {"104", "Schuttersgilde Sint Joris", "Deventer"},
    {"105", "SV Korrel en Keep", "Amersfoort"}, {"106", "Schietsport Ede", "Ede"},
    {"107", "SV De Vrijschutter", "Utrecht"},  {"108", "SV Tien Punt Negen", "Zwolle"},
    {"109", "Schietclub Veluwe", "Apeldoorn"}, {"110", "SV Salland", "Deventer"},
    {"111", "SV Eemland", "Amersfoort"},       {"112", "SV De Kogelvanger", "Ede"},
};

struct Klasse {
    const char* code;
    const char* name;
    int shots;
};
const Klasse kKlassen[] = {{"A", "Senioren A", 40}, {"B", "Senioren B", 40}, {"J", "Junioren", 20}};
constexpr int kTeams = 2;           // teams per club, discipline and class
constexpr int kTeamMembers = 3;     // the classes' default team size

// The three-position match: a card of 20 shots in each position, each
// position a discipline of its own, and the combined discipline adding them.
struct Discipline {
    const char* code;
    const char* name;
};
const Discipline kPositions[] = {{"KKK", "Kleinkaliber knielend"},
                                 {"KKL", "Kleinkaliber liggend"},
                                 {"KKS", "Kleinkaliber staand"}};
const Discipline kCombined = {"KK3H", "Kleinkaliber 3 houdingen"};
const Klasse kPositionKlasse = {"S", "Senioren", 20};

constexpr int kFixedLaneCards = 2;   // cut from the card of a fixed-lane shooter
constexpr int kFixedLaneShots = 10;
constexpr int kChampionshipShots = 20;   // the first and the second sum
const char* const kFinalDiscipline = "LG";
const char* const kFinalKlasse = "A";

QString Latin(const char* text) { return QString::fromLatin1(text); }

void AddDiscipline(TWedstrijd& match, const Discipline& discipline, int target, const Klasse* first,
                   const Klasse* last) {
    TKlassenList* d = match.Klassen().Add();
    d->SetCode(Latin(discipline.code));
    d->SetNaam(Latin(discipline.name));
    d->SetSchijftype(target);
    for (const Klasse* k = first; k != last; ++k) d->AddKlasse(Latin(k->code), Latin(k->name), k->shots, 0, 0);
}

// The match file: air rifle and air pistol in three classes, the three
// positions with their combined discipline, the championship counting the
// first and the second twenty shots, the interval prize.
void WriteMatchFile(const QString& matchFile, const QString& title) {
    TWedstrijd match;
    match.SetTitel(title);
    // only its own disciplines beside "Niet Bekend"
    match.Klassen().Clear();
    AddDiscipline(match, {"LG", "Luchtgeweer"}, 1, std::begin(kKlassen), std::end(kKlassen));
    AddDiscipline(match, {"LP", "Luchtpistool"}, 2, std::begin(kKlassen), std::end(kKlassen));
    for (const Discipline& position : kPositions) AddDiscipline(match, position, 1, &kPositionKlasse, &kPositionKlasse + 1);
    AddDiscipline(match, kCombined, 1, &kPositionKlasse, &kPositionKlasse + 1);
    TKlassenList* combined = match.Klassen().DisciplineByCode(Latin(kCombined.code));
    combined->SetDrieHoudingen(true);
    combined->SetDisciplineNr1(Latin(kPositions[0].code));
    combined->SetDisciplineNr2(Latin(kPositions[1].code));
    combined->SetDisciplineNr3(Latin(kPositions[2].code));

    match.KvX().SetKvXText(QStringLiteral("Utrecht"));
    // the first and the second twenty shots, and nothing of the default selection
    for (int shot = 1; shot <= TKvXOptions::ShotCount; ++shot) {
        match.KvX().SetOptelling1(shot, false);
        match.KvX().SetOptelling2(shot, false);
    }
    for (int shot = 1; shot <= kChampionshipShots; ++shot) {
        match.KvX().SetOptelling1(shot, true);
        match.KvX().SetOptelling2(kChampionshipShots + shot, true);
    }
    match.VB().SetVBSchoten(kFixedLaneShots);
    // everybody takes part in the interval prize (the default leaves it out)
    match.Invoer().SetOverRuleIntervalPrijsOn(true);
    match.Invoer().SetOverRuleIntervalPrijsOff(false);
    match.IntervalPrijs().SetDescription(QStringLiteral("Intervalprijs"));
    match.SaveToFile(matchFile);

    TUitslagen results;
    results.SetStoredWedstrijdFileName(QStringLiteral("default.zqc"));
    FillResultsOrder(results, match.Klassen());
    results.SaveToFile(QFileInfo(matchFile).absolutePath() + QStringLiteral("/default.zqr"));
}

// A card of whole rings, the same for the same seed: mostly nines and tens,
// so that totals lie close and some are equal.
TPscShots CardFor(int seed, int shots) {
    TPscShots card;
    quint32 x = 2654435761u * quint32(seed + 1);
    for (int k = 0; k < shots; ++k) {
        x = x * 1103515245u + 12345u;
        const int roll = int((x >> 16) % 20);
        const int rings = roll < 7 ? 10 : roll < 16 ? 9 : roll < 19 ? 8 : 7;
        card[size_t(k)].SetShot(rings * 10);
    }
    return card;
}

// The program's current match is the demo match while its cards are stored
// (the scoring engine reads its classes there); what was current comes back.
class TCurrentMatchGuard {
public:
    explicit TCurrentMatchGuard(const QString& matchFile) {
        fOwn = TWedstrijd::Current() == nullptr;
        TWedstrijd& current = fOwn ? TWedstrijd::OpenCurrent(QString()) : *TWedstrijd::Current();
        if (!fOwn) fSaved.Assign(current);
        current.LoadFromFile(matchFile);
        fOwnShooter = Schutter == nullptr;
        if (fOwnShooter) CreateGlobalSchutter();
    }
    ~TCurrentMatchGuard() {
        if (fOwnShooter) FreeGlobalSchutter();
        if (fOwn) TWedstrijd::FreeCurrent();
        else if (TWedstrijd* current = TWedstrijd::Current()) current->Assign(fSaved);
    }
    TCurrentMatchGuard(const TCurrentMatchGuard&) = delete;
    TCurrentMatchGuard& operator=(const TCurrentMatchGuard&) = delete;

private:
    bool fOwn = false;
    bool fOwnShooter = false;
    TWedstrijd fSaved;
};

// A card to store: whose, how many shots, which card; a fixed-lane shooter
// may hand in an extra fixed-lane card beside the ones cut from his card.
struct CardRow {
    QString licence, discipline, club;
    int shots, seed;
    bool extraLaneCard;
};

TFinaleConfig DemoFinal() {
    TFinaleConfig config;
    config.SetDiscipline(Latin(kFinalDiscipline));
    config.SetKlasse(Latin(kFinalKlasse));
    config.SetTitle(QStringLiteral("Finale Luchtgeweer Senioren A"));
    return config;
}

// The eight best of the final's class on the lanes with ten final shots in
// tenths each (the last lane's series unfinished), stored as the finals
// program stores them.
void StoreFinal() {
    TFinaleConfig config = DemoFinal();
    TFinaleRun run(config);
    const int placed = run.AutoFill();
    quint32 x = 7u;
    for (int lane = 1; lane <= placed; ++lane) {
        const int shots = lane == placed ? 6 : TShooterItem::ShotCount;
        for (int shot = 1; shot <= shots; ++shot) {
            x = x * 1103515245u + 12345u;
            run.Lane(lane).Shot(shot).SetShot(90 + int((x >> 16) % 19));   // 9,0 .. 10,8
        }
        run.Lane(lane).Recalc();
    }
    run.StoreFinal();
}

// The league match: five shooters with a card of the first club against
// five of the second, in air rifle.
void StoreLeague(const std::vector<CardRow>& rows) {
    TLigaSettings settings = TLigaSettings::MonitorDefaults();
    const QString clubs[] = {Latin(kClubs[0].code), Latin(kClubs[1].code)};
    auto& teams = settings.TeamA;
    int filled[2] = {0, 0};
    for (const CardRow& row : rows) {
        for (int team = 0; team < 2; ++team) {
            if (row.club != clubs[team] || row.discipline != QLatin1String("LG") || filled[team] >= liga::kPositions)
                continue;
            (team == 0 ? teams : settings.TeamB)[size_t(filled[team]++)] = {row.licence, row.discipline, liga::kNoShootOff};
        }
    }
    if (filled[0] == 0 || filled[1] == 0) return;
    settings.ShootersPerTeam = std::max(filled[0], filled[1]);
    settings.TeamADescription = QString::fromUtf8(kClubs[0].name);
    settings.TeamBDescription = QString::fromUtf8(kClubs[1].name);
    TLigaControl control;
    SaveLigaSettings(control, settings);
}

} // namespace

QString Make(const QString& folder, int shooters, const QString& title, bool cards) {
    const QString root = QDir(folder).absolutePath();
    if (!CreateMatchFolders(root))
        throw Exception(QStringLiteral("De map [%1] kan niet worden gemaakt !").arg(QDir::toNativeSeparators(root)));
    const QString matchFile = root + QStringLiteral("/Config/default.zqc");
    WriteMatchFile(matchFile, title);

    const bool ownModule = !dmBasis;
    TdmBasis::CreateGlobalDmBasis();
    struct Free {
        bool own;
        ~Free() {
            if (!dmBasis) return;
            dmBasis->CloseDatabase();
            if (own) TdmBasis::FreeGlobal(false);
        }
    } free{ownModule};
    dmBasis->CloseDatabase();
    dmBasis->SetDataDirectory(root + QStringLiteral("/Data"));
    if (!dmBasis->CreateMissingTables()) throw Exception(QStringLiteral("De tabellen van de wedstrijd konden niet worden gemaakt."));

    std::vector<CardRow> rows;
    // the shooters of the three positions: their combined row is computed
    // once the three cards are in
    std::vector<QString> combined;
    {
        TDatabase& db = *dmBasis->Database1;
        TTransaction transaction(db);
        TVer ver(dmBasis->TVER2);
        for (const Club& c : kClubs) {
            ver.Clear();
            ver.SetVerCode(Latin(c.code));
            ver.SetVerNaam(QString::fromUtf8(c.name));
            ver.SetVerPlaats(QString::fromUtf8(c.place));
            ver.SetDistrict(QStringLiteral("0%1").arg(c.code[2] - '0' + 1));
            ver.SetRegio(QStringLiteral("0%1").arg((c.code[2] - '0') % 3 + 1));
            if (!ver.Exists(ver.VerCode())) ver.SaveToTable(QString(), false);
        }
        dmBasis->tblSNaw->Open();
        dmBasis->tblSDisciplines->Open();
        TNaw naw(dmBasis->tblSNaw, dmBasis->tblSDisciplines);
        // members so far per club, discipline and class: the first six make two teams
        std::map<QString, int> teamMembers;
        for (int i = 0; i < shooters; ++i) {
            // three shooters in a row share club, class and discipline: a team
            const size_t group = size_t(i / kTeamMembers);
            const Club& club = kClubs[group % std::size(kClubs)];
            const Klasse& personal = kKlassen[(group / std::size(kClubs)) % std::size(kKlassen)];
            const bool pistol = (group / 6) % 2 == 1;
            // most shooters take part in one discipline, every fifth in both;
            // every fourth team also shoots the three positions (not in the
            // match without cards: the start-up benchmark's shooters stay as they were)
            QStringList disciplines{pistol ? QStringLiteral("LP") : QStringLiteral("LG")};
            if (i % 5 == 0) disciplines << (pistol ? QStringLiteral("LG") : QStringLiteral("LP"));
            const bool positions = cards && group % 4 == 0;
            if (positions) {
                for (const Discipline& p : kPositions) disciplines << Latin(p.code);
                disciplines << Latin(kCombined.code);
            }
            for (const QString& discipline : disciplines) {
                const bool position = discipline.startsWith(QLatin1String("KK"));
                const Klasse& klasse = position ? kPositionKlasse : personal;
                naw.Clear();
                naw.SetLicentie(QString::number(100000 + i * 7));
                naw.SetDiscipline(discipline);
                naw.SetAchterNaam(QString::fromUtf8(kSurnames[(i * 7) % std::size(kSurnames)]));
                naw.SetNaam(QString::fromUtf8(kFirstNames[(i * 3) % std::size(kFirstNames)]));
                naw.SetAdres(QStringLiteral("Dorpsstraat %1").arg(1 + i % 180));
                naw.SetPostCode(QStringLiteral("%1 AB").arg(3500 + i % 400));
                naw.SetPlaats(QString::fromUtf8(kPlaces[i % std::size(kPlaces)]));
                naw.SetTelNr(QStringLiteral("030-%1").arg(1000000 + i * 13));
                // every seventh shooter without a birth date
                if (i % 7 != 0) naw.SetGebDatum(rtl::EncodeDate(1950 + i % 55, 1 + i % 12, 1 + i % 28));
                naw.SetVerCode(Latin(club.code));
                naw.SetVerNaam(
                    QStringLiteral("%1 - %2").arg(QString::fromUtf8(club.name), QString::fromUtf8(club.place).toUpper()));
                naw.SetKlPers(Latin(klasse.code));
                // teams in the air disciplines and in the combined one
                int& members = teamMembers[Latin(club.code) + discipline + Latin(klasse.code)];
                const bool teams = !position || discipline == Latin(kCombined.code);
                if (teams && members < kTeams * kTeamMembers) {
                    naw.SetKlKorps(Latin(klasse.code));
                    naw.SetKorpsNr(1 + members / kTeamMembers);
                    ++members;
                } else {
                    naw.SetKlKorps(QStringLiteral("NB"));
                    naw.SetKorpsNr(1);
                }
                // every fourth shooter in the championship, every third on
                // the fixed lanes (two cards cut from his card)
                const bool championship = !position && i % 4 == 0;
                naw.SetKvX(championship);
                naw.SetKlKvX(championship ? Latin(klasse.code) : QStringLiteral("NB"));
                const bool lanes = !position && i % 3 == 0;
                naw.SetKlVB(lanes ? Latin(klasse.code) : QStringLiteral("NB"));
                naw.SetVBPers(lanes ? kFixedLaneCards : 0);
                naw.SetSchotVB(lanes ? kFixedLaneShots : 0);
                const bool extraLaneCard = lanes && i % 9 == 0;
                naw.SetVBExtra(extraLaneCard ? 1 : 0);
                naw.SetIntervalPrijs(true);
                naw.SetSchotPers(klasse.shots);
                naw.SetSchotKorps(klasse.shots);
                naw.SetSerieNr(1 + (i / 10) % 20);
                naw.SetBaanNr(1 + i % 10);
                naw.SetRugNr(i + 1);
                naw.SetPersoonlijk(true);
                naw.SetInvDatumNaw(rtl::EncodeDate(2026, 11, 1) + (i % 30));
                naw.SetInvDatum(rtl::EncodeDate(2026, 11, 1) + (i % 30));
                naw.SaveToTable(QString(), QString(), false);
                if (!cards || i % 10 == 9) continue;
                // nine in ten have shot their cards; a shooter and the one
                // after him in every 25 shoot the same card: equal totals
                if (discipline == Latin(kCombined.code)) combined.push_back(naw.Licentie());
                else
                    rows.push_back({naw.Licentie(), discipline, Latin(club.code), klasse.shots,
                                    (i % 25 == 1 ? i - 1 : i) + 1000 * int(disciplines.indexOf(discipline)),
                                    extraLaneCard});
            }
        }
        transaction.Commit();
    }

    if (!rows.empty()) {
        // the cards through the scoring engine, as the score entry stores them
        TCurrentMatchGuard current(matchFile);
        // one commit for them all: the engine's own transactions join it
        TTransaction transaction(*dmBasis->Database1);
        for (const CardRow& row : rows) {
            if (!Schutter->Naw().Load(row.licence, row.discipline))
                throw Exception(QStringLiteral("Schutter %1 niet gevonden.").arg(row.licence));
            Schutter->StorePscShots(CardFor(row.seed, row.shots), true);
            if (row.extraLaneCard) {
                const TPscShots source = CardFor(row.seed + 7, kFixedLaneShots);
                TNvbShots extra;
                for (int k = 0; k < kFixedLaneShots; ++k) extra[size_t(k)] = source[size_t(k)];
                Schutter->StoreNvbCard(extra, 0, true);
            }
        }
        for (const QString& licence : combined) {
            if (!Schutter->Naw().Load(licence, Latin(kCombined.code)))
                throw Exception(QStringLiteral("Schutter %1 niet gevonden.").arg(licence));
            Schutter->CalculateCombinedTotals();
        }
        Schutter->RebuildTotIntervalPrijs();
        StoreFinal();
        StoreLeague(rows);
        transaction.Commit();
    }
    return matchFile;
}

void RecordAsLastMatch(const QString& matchFile) {
    // the default match of ZQ and Score, of finale and of Stelvane
    for (const QString& program : {QString(), QStringLiteral("Finale"), QStringLiteral("Stelvane")})
        TWedstrijd::WriteDefaultMatchFile(matchFile, program);
    TRegIniFile reg(QStringLiteral("SOFTWARE\\Quenvix\\Zequor"));
    reg.WriteBool(QStringLiteral("dmBasis\\Session"), QStringLiteral("IsOpen"), true);
    reg.WriteBool(QString(), QStringLiteral("FirstRun"), false);
    // Score's window keeps the results file it shows among its stored fields
    TAppRegistryStorage(QStringLiteral("Software\\Quenvix\\Zequor\\Score"))
        .WriteValues(QStringLiteral("Forms\\ShowMainForm"),
                     {{QStringLiteral("FEResultsFile.FileName"),
                       QFileInfo(matchFile).absolutePath() + QStringLiteral("/default.zqr")}});
}

void RecordFinal() { DemoFinal().WriteToIni(rtl::BesideProgramFile(QStringLiteral("finale.ini"))); }

} // namespace DemoMatch
