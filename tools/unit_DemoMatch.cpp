#include "tools/unit_DemoMatch.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/settings/Registry.h"

#include <QDir>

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

void AddDiscipline(TWedstrijd& match, const char* code, const char* name, int target) {
    TKlassenList* d = match.Klassen().Add();
    d->SetCode(QString::fromLatin1(code));
    d->SetNaam(QString::fromLatin1(name));
    d->SetSchijftype(target);
    for (const Klasse& k : kKlassen) d->AddKlasse(QString::fromLatin1(k.code), QString::fromLatin1(k.name), k.shots, 0, 0);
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

} // namespace

QString Make(const QString& folder, int shooters, const QString& title, bool cards) {
    const QString root = QDir(folder).absolutePath();
    if (!CreateMatchFolders(root))
        throw Exception(QStringLiteral("De map [%1] kan niet worden gemaakt !").arg(QDir::toNativeSeparators(root)));
    const QString matchFile = root + QStringLiteral("/Config/default.zqc");
    {
        TWedstrijd match;
        match.SetTitel(title);
        // only its own two disciplines beside "Niet Bekend"
        match.Klassen().Clear();
        AddDiscipline(match, "LG", "Luchtgeweer", 1);
        AddDiscipline(match, "LP", "Luchtpistool", 2);
        match.SaveToFile(matchFile);

        TUitslagen results;
        results.SetStoredWedstrijdFileName(QStringLiteral("default.zqc"));
        FillResultsOrder(results, match.Klassen());
        results.SaveToFile(root + QStringLiteral("/Config/default.zqr"));
    }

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

    struct Row {
        QString licence, discipline;
        int shots, seed;
    };
    std::vector<Row> rows;
    {
        TDatabase& db = *dmBasis->Database1;
        TTransaction transaction(db);
        TVer ver(dmBasis->TVER2);
        for (const Club& c : kClubs) {
            ver.Clear();
            ver.SetVerCode(QString::fromLatin1(c.code));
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
            const Klasse& klasse = kKlassen[(group / std::size(kClubs)) % std::size(kKlassen)];
            const bool pistol = (group / 6) % 2 == 1;
            // most shooters take part in one discipline, every fifth in both
            const int disciplines = i % 5 == 0 ? 2 : 1;
            for (int d = 0; d < disciplines; ++d) {
                const QString discipline = pistol == (d == 0) ? QStringLiteral("LP") : QStringLiteral("LG");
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
                naw.SetVerCode(QString::fromLatin1(club.code));
                naw.SetVerNaam(
                    QStringLiteral("%1 - %2").arg(QString::fromUtf8(club.name), QString::fromUtf8(club.place).toUpper()));
                naw.SetKlPers(QString::fromLatin1(klasse.code));
                int& members = teamMembers[QString::fromLatin1(club.code) + discipline + QString::fromLatin1(klasse.code)];
                if (members < kTeams * kTeamMembers) {
                    naw.SetKlKorps(QString::fromLatin1(klasse.code));
                    naw.SetKorpsNr(1 + members / kTeamMembers);
                    ++members;
                } else {
                    naw.SetKlKorps(QStringLiteral("NB"));
                    naw.SetKorpsNr(1);
                }
                naw.SetKlKvX(QStringLiteral("NB"));
                naw.SetKlVB(QStringLiteral("NB"));
                naw.SetSchotPers(klasse.shots);
                naw.SetSchotKorps(klasse.shots);
                naw.SetSerieNr(1 + (i / 10) % 20);
                naw.SetBaanNr(1 + i % 10);
                naw.SetRugNr(i + 1);
                naw.SetPersoonlijk(true);
                naw.SetInvDatumNaw(rtl::EncodeDate(2026, 11, 1) + (i % 30));
                naw.SetInvDatum(rtl::EncodeDate(2026, 11, 1) + (i % 30));
                naw.SaveToTable(QString(), QString(), false);
                // nine in ten have shot their card; a shooter and the one after
                // him in every 25 shoot the same card: equal totals
                if (cards && i % 10 != 9) rows.push_back({naw.Licentie(), discipline, klasse.shots, i % 25 == 1 ? i - 1 : i});
            }
        }
        transaction.Commit();
    }

    if (!rows.empty()) {
        // the cards through the scoring engine, as the score entry stores them
        TCurrentMatchGuard current(matchFile);
        for (const Row& row : rows) {
            if (!Schutter->Naw().Load(row.licence, row.discipline))
                throw Exception(QStringLiteral("Schutter %1 niet gevonden.").arg(row.licence));
            Schutter->StorePscShots(CardFor(row.seed, row.shots), true);
        }
    }
    return matchFile;
}

void RecordAsLastMatch(const QString& matchFile) {
    TWedstrijd::WriteDefaultMatchFile(matchFile, QString());
    TRegIniFile reg(QStringLiteral("SOFTWARE\\Quenvix\\Zequor"));
    reg.WriteBool(QStringLiteral("dmBasis\\Session"), QStringLiteral("IsOpen"), true);
    reg.WriteBool(QString(), QStringLiteral("FirstRun"), false);
}

} // namespace DemoMatch
