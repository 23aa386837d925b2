// SpecialTeams.ini of a match's Data folder: the teams loaded, saved and
// loaded again (what was loaded must come back), and their pairs compared.
#include "results/unit_SpecialTeams.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".ini"));
    TSpecialTeams teams;
    try {
        teams = LoadSpecialTeams(name);
    } catch (const Exception&) {
        return 0;
    }
    const QString again = name + QStringLiteral(".saved.ini");
    QFile::remove(again);
    try {
        SaveSpecialTeams(teams, again);
        const TSpecialTeams reread = LoadSpecialTeams(again);
        if (reread.Shots != teams.Shots || reread.LigaMethod != teams.LigaMethod ||
            reread.Home.TeamName != teams.Home.TeamName || reread.Out.TeamName != teams.Out.TeamName ||
            reread.Home.Members.size() != teams.Home.Members.size() ||
            reread.Out.Members.size() != teams.Out.Members.size())
            qFatal("fuzz: SpecialTeams.ini changes on a round trip");
    } catch (const Exception&) {
        std::abort();
    }
    CompareTeamShooters(teams.Home.Members, teams.Out.Members);
    return 0;
}
