#include "tools/unit_DemoMatch.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/settings/Registry.h"

#include <QDir>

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

void AddDiscipline(TWedstrijd& match, const char* code, const char* name, int target) {
    TKlassenList* d = match.Klassen().Add();
    d->SetCode(QString::fromLatin1(code));
    d->SetNaam(QString::fromLatin1(name));
    d->SetSchijftype(target);
    d->AddKlasse(QStringLiteral("A"), QStringLiteral("Senioren A"), 40, 0, 0);
    d->AddKlasse(QStringLiteral("B"), QStringLiteral("Senioren B"), 40, 0, 0);
    d->AddKlasse(QStringLiteral("J"), QStringLiteral("Junioren"), 20, 0, 0);
}

} // namespace

QString Make(const QString& folder, int shooters, const QString& title) {
    const QString root = QDir(folder).absolutePath();
    QDir().mkpath(root + QStringLiteral("/Config"));
    QDir().mkpath(root + QStringLiteral("/Data"));
    const QString matchFile = root + QStringLiteral("/Config/default.zqc");
    {
        TWedstrijd match;
        match.SetTitel(title);
        AddDiscipline(match, "LG", "Luchtgeweer", 1);
        AddDiscipline(match, "LP", "Luchtpistool", 2);
        match.SaveToFile(matchFile);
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
    const char* const classes[] = {"A", "B", "J"};
    for (int i = 0; i < shooters; ++i) {
        const Club& club = kClubs[i % std::size(kClubs)];
        // most shooters take part in one discipline, every fifth in both
        const int disciplines = i % 5 == 0 ? 2 : 1;
        for (int d = 0; d < disciplines; ++d) {
            naw.Clear();
            naw.SetLicentie(QString::number(100000 + i * 7));
            naw.SetDiscipline(d == 0 ? (i % 3 == 0 ? QStringLiteral("LP") : QStringLiteral("LG"))
                                     : (i % 3 == 0 ? QStringLiteral("LG") : QStringLiteral("LP")));
            naw.SetAchterNaam(QString::fromUtf8(kSurnames[(i * 7) % std::size(kSurnames)]));
            naw.SetNaam(QString::fromUtf8(kFirstNames[(i * 3) % std::size(kFirstNames)]));
            naw.SetAdres(QStringLiteral("Dorpsstraat %1").arg(1 + i % 180));
            naw.SetPostCode(QStringLiteral("%1 AB").arg(3500 + i % 400));
            naw.SetPlaats(QString::fromUtf8(kPlaces[i % std::size(kPlaces)]));
            naw.SetTelNr(QStringLiteral("030-%1").arg(1000000 + i * 13));
            // every seventh shooter without a birth date
            if (i % 7 != 0) naw.SetGebDatum(rtl::EncodeDate(1950 + i % 55, 1 + i % 12, 1 + i % 28));
            naw.SetVerCode(QString::fromLatin1(club.code));
            naw.SetVerNaam(QStringLiteral("%1 - %2").arg(QString::fromUtf8(club.name), QString::fromUtf8(club.place).toUpper()));
            naw.SetKlPers(QString::fromLatin1(classes[i % 3]));
            naw.SetKlKorps(QString::fromLatin1(classes[i % 3]));
            naw.SetKorpsNr(1 + (i / 12) % 3);
            naw.SetSchotPers(40);
            naw.SetSchotKorps(40);
            naw.SetSerieNr(1 + (i / 10) % 20);
            naw.SetBaanNr(1 + i % 10);
            naw.SetRugNr(i + 1);
            naw.SetPersoonlijk(true);
            naw.SetInvDatumNaw(rtl::EncodeDate(2026, 11, 1) + (i % 30));
            naw.SetInvDatum(rtl::EncodeDate(2026, 11, 1) + (i % 30));
            naw.SaveToTable(QString(), QString(), false);
        }
    }
    transaction.Commit();
    return matchFile;
}

void RecordAsLastMatch(const QString& matchFile) {
    TWedstrijd::WriteDefaultMatchFile(matchFile, QString());
    TRegIniFile reg(QStringLiteral("SOFTWARE\\Quenvix\\Zequor"));
    reg.WriteBool(QStringLiteral("dmBasis\\Session"), QStringLiteral("IsOpen"), true);
    reg.WriteBool(QString(), QStringLiteral("FirstRun"), false);
}

} // namespace DemoMatch
