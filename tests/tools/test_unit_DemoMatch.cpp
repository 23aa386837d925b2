// The demo match as a new user meets it: a valid match folder with its
// results order, clubs, shooters in existing classes, cards with their
// totals of every kind (some equal), the three positions with their combined
// rows, a final and a league match, opened and its results list printed.
#include "tools/unit_DemoMatch.h"

#include "core/finals/unit_FinaleModel.h"
#include "core/finals/unit_FinaleRun.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/ranking/unit_League.h"
#include "core/ranking/unit_RankingRules.h"
#include "core/scoring/unit_Schutter.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/AppRegistryStorage.h"
#include "results/unit_PrintUitslagen.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SqlValues.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Each test builds its demo match inside the fixture's temporary folder and reads it back through
// the program's own classes. The guards are members, so they outlive TearDown: the folder still
// exists while the globals that use its database are freed.
class DemoMatchTest : public ::testing::Test {
protected:
    // RecordFinal writes finale.ini beside the program, so that folder is redirected into the
    // temporary one and made first.
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        SetProcessMessagesForTests([] {});
    }
    // Runs also when an ASSERT ends a test early, so the globals a test opened don't leak into the
    // next. The shooter goes before the match and the data module it was created after.
    void TearDown() override {
        FreeGlobalSchutter();
        TWedstrijd::FreeCurrent();
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
        SetProcessMessagesForTests({});
    }
    // Both helpers dereference dmBasis, so a test first creates the module and points it at
    // demo/Data.
    QStringList Column(const QString& sql) { return SqlColumn(*dmBasis->Database1, sql); }
    int Count(const QString& sql) { return SqlValue(*dmBasis->Database1, sql).toInt(); }

    rtl::FormatSettingsGuard formats;
    TempDir dir;
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
};

TEST_F(DemoMatchTest, AValidMatchWithCardsTeamsAndAResultsListThatPrints) {
    const QString file = DemoMatch::Make(dir.File("demo"), 60);
    EXPECT_EQ(file, QDir(dir.File("demo")).absolutePath() + "/Config/default.zqc");
    for (const QString& sub : MatchSubFolders())
        EXPECT_TRUE(QFileInfo(dir.File("demo/" + sub)).isDir()) << sub.toStdString();
    // DemoMatch::Make needs a current match and a data module while it stores cards. Neither
    // existed before the call, so both must be gone again after it.
    EXPECT_EQ(TWedstrijd::Current(), nullptr) << "the program's match is left as it was";
    EXPECT_EQ(dmBasis, nullptr);

    // opened as the programs open it
    TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
    ASSERT_TRUE(match.LoadFromFile(file));
    QStringList codes;
    for (int d = 0; d < match.Klassen().Count(); ++d) codes << match.Klassen().GetDiscipline(d)->Code();
    // NB heads the list because it survives the Clear() with which the demo match drops the
    // default disciplines; the results order below leaves it out.
    EXPECT_EQ(codes, (QStringList{"NB", "LG", "LP", "KKK", "KKL", "KKS", "KK3H"})) << "every code once";
    TUitslagen results;
    ASSERT_TRUE(results.LoadFromFile(dir.File("demo/Config/default.zqr")));
    EXPECT_EQ(results.Volgorde().Vormen().size(), 5);
    EXPECT_EQ(results.Volgorde().Disciplines(), (QStringList{"LG", "LP", "KKK", "KKL", "KKS", "KK3H"}));
    EXPECT_EQ(*results.Volgorde().GetKlassenList("LP"), (QStringList{"A", "B", "J"}));
    // The results file stores the bare name default.zqc, which must come back as the full path of
    // the match beside it.
    EXPECT_EQ(results.WedstrijdFileName(), file);

    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(dir.File("demo/Data"));
    ASSERT_TRUE(dmBasis->CreateMissingTables());
    // every shooter's classes are classes of his discipline
    for (const QString& row : Column("SELECT DISTINCT Discipline || '/' || KlPers || '/' || KlKorps FROM SDisciplines"))
        EXPECT_TRUE(QRegularExpression("^((LG|LP)/(A|B|J)/(A|B|J|NB)|KK[KLS]/S/NB|KK3H/S/(S|NB))$").match(row).hasMatch())
            << row.toStdString();
    // 60 shooters, every fifth in both air disciplines, five teams of three
    // in the three positions and their combined discipline
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SDisciplines WHERE Discipline IN ('LG', 'LP')"), 72);
    // Sixty shooters form 20 groups of three, and groups 0, 4, 8, 12 and 16 shoot the positions: 5
    // * 3 = 15.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SDisciplines WHERE Discipline = 'KK3H'"), 15);
    // KK3H is left out because no card is stored for it; its total is computed from the three
    // position cards.
    const int entries = Count("SELECT COUNT(*) FROM SDisciplines WHERE Discipline <> 'KK3H'");
    // nine in ten with a card, each with its personal total
    const int cards = Count("SELECT COUNT(*) FROM PSC2");
    // 72 air entries and 45 position entries make 117. Shooters 9, 19, 29, 39, 49 and 59 have no
    // card, and 49 also misses three positions, so 9 entries lack one. The bounds are 93 and 117.
    EXPECT_GT(cards, entries * 8 / 10);
    EXPECT_LT(cards, entries);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TotPers WHERE Discipline <> 'KK3H'"), cards);
    // Shooters 1, 26 and 51 get the card seed of the shooter before them, in the same class and
    // discipline, so equal totals don't depend on chance.
    EXPECT_GT(Count("SELECT COUNT(*) FROM (SELECT 1 FROM TotPers GROUP BY Discipline, Klasse, Totaal "
                    "HAVING COUNT(*) > 1)"),
              0)
        << "a few equal totals";
    // teams of at most three, with their totals
    EXPECT_GT(Count("SELECT COUNT(*) FROM TotKorps"), 0);
    // NB entries are skipped because they all carry team number 1 and would look like one
    // oversized team.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT 1 FROM SDisciplines d JOIN SNaw n ON n.LicNr = d.LicNr "
                    "WHERE d.KlKorps <> 'NB' GROUP BY n.VerCode, d.Discipline, d.KlKorps, d.KorpsNr "
                    "HAVING COUNT(*) > 3)"),
              0);

    // its results list prints without a message
    CreateGlobalSchutter();
    TPrinter printer;
    TPrintUitslagen print;
    print.Uitslagen().Assign(results);
    print.SetPrinter(&printer);
    const QString pdf = dir.File("uitslagen.pdf");
    printer.SetOutputFileName(pdf);
    print.Print();
    // A message during printing would show up as a dialog; its text is put in the failure output.
    EXPECT_EQ(dialogs.MessageCount(), 0) << dialogs.Texts().join(" / ").toStdString();
    const QString text = PdfText(pdf);
    for (const char* heading : {"Demowedstrijd", "Persoonlijk", "Korps", "Luchtgeweer", "Luchtpistool", "Senioren B",
                                "vaste banen", "Kampioenschap van Utrecht", "Intervalprijs", "Kleinkaliber 3 houdingen"})
        EXPECT_TRUE(text.contains(heading)) << heading;
    EXPECT_TRUE(text.contains("* 1"));
    EXPECT_GE(PdfPages(pdf).size(), 2);
}

// Reads the stored totals back through the ranking, final and league code instead of by SQL alone,
// so what was stored must also be found under the keys those readers use.
TEST_F(DemoMatchTest, EveryKindRanksAndTheCombinedFinalAndLeagueReadBack) {
    const QString file = DemoMatch::Make(dir.File("demo"), 60);
    TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
    ASSERT_TRUE(match.LoadFromFile(file));
    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(dir.File("demo/Data"));
    ASSERT_TRUE(dmBasis->CreateMissingTables());
    // ReadLeagueShooter further down works on the global shooter, which needs the match and the
    // database already open.
    CreateGlobalSchutter();

    // every kind has ranked rows, the best first
    struct Block {
        int kind;
        const char* discipline;
        const char* klasse;
    };
    // Kinds 0 to 3 are asked per class, kind 4 with an empty class. KK3H appears twice, for its
    // personal and its team kind.
    for (const Block& b : {Block{0, "LG", "A"}, Block{1, "LG", "A"}, Block{2, "LG", "A"}, Block{3, "LG", "A"},
                           Block{4, "LG", ""}, Block{0, "LP", "B"}, Block{0, "KK3H", "S"}, Block{1, "KK3H", "S"},
                           Block{0, "KKS", "S"}}) {
        SCOPED_TRACE(::testing::Message() << b.kind << " " << b.discipline << " " << b.klasse);
        TZQTotalen row, next;
        TRankedWalk walk(row, next);
        ASSERT_TRUE(walk.Open(b.kind, b.discipline, b.klasse));
        int rows = 0;
        // Starts above any total so that the first row passes. Later rows may equal the one
        // before, since the demo match holds equal totals on purpose.
        double previous = 1e9;
        // Next() refills row in place, so the total has to be read before the following call.
        while (walk.Next()) {
            ++rows;
            const double total = ResultNumber(row.Totaal());
            EXPECT_GT(total, 0);
            EXPECT_LE(total, previous);
            previous = total;
        }
        // With fewer than two rows the order check above would have compared nothing.
        EXPECT_GE(rows, 2);
    }
    // the championship counts the first and the second twenty shots, nothing more
    QList<int> first, second, firstTwenty, nextTwenty;
    // Collecting the selected shots into lists catches a missing shot as well as one left over
    // from the default selection: the lists must be exactly 1..20 and 21..40.
    for (int shot = 1; shot <= TKvXOptions::ShotCount; ++shot) {
        if (match.KvX().Optelling1(shot)) first << shot;
        if (match.KvX().Optelling2(shot)) second << shot;
    }
    for (int shot = 1; shot <= 20; ++shot) {
        firstTwenty << shot;
        nextTwenty << 20 + shot;
    }
    EXPECT_EQ(first, firstTwenty);
    EXPECT_EQ(second, nextTwenty);
    // Demo cards hold whole rings from 7 to 10, so twenty shots give at most 200, while a sum over
    // all forty would be at least 280 and exceed the limit.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TotKvX WHERE Totaal > 218 OR Totaal2 > 218"), 0);

    // fixed lanes: two cards cut from the card, an extra card for some
    EXPECT_EQ(Count("SELECT COUNT(*) FROM NVB2 WHERE Extra = 0"), 2 * Count("SELECT COUNT(*) FROM TotVB"));
    EXPECT_GT(Count("SELECT COUNT(*) FROM NVB2 WHERE Extra <> 0"), 0);
    // the combined row adds up the three positions of the same shooter
    const int combined = Count("SELECT COUNT(*) FROM TotPers WHERE Discipline = 'KK3H'");
    EXPECT_GT(combined, 5);
    // A shooter without position totals gives a NULL sum, which equals nothing, so his row drops
    // out and the count falls short. Of the 15 entered, shooter 49 has no cards, which leaves 14
    // combined rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TotPers c WHERE c.Discipline = 'KK3H' AND c.Totaal = "
                    "(SELECT SUM(p.Totaal) FROM TotPers p WHERE p.LicNr = c.LicNr AND p.Discipline IN "
                    "('KKK', 'KKL', 'KKS'))"),
              combined);

    // the final: the eight best of LG A on the lanes, with their final shots
    TFinaleConfig config;
    // Discipline and class must be those the demo final was stored under, LG and A.
    config.SetDiscipline("LG");
    config.SetKlasse("A");
    TFinaleRun run(config);
    run.LoadFinal(file);
    // Equal totals are separated by the later series first. Both licences are trimmed below
    // because the stored key form is padded on the left.
    const QStringList best = Column("SELECT LicNr FROM TotPers WHERE Discipline = 'LG' AND Klasse = 'A' "
                                    "ORDER BY Totaal DESC, Serie6 DESC, Serie5 DESC, Serie4 DESC LIMIT 1");
    ASSERT_EQ(best.size(), 1);
    EXPECT_EQ(run.Lane(1).License.trimmed(), best[0].trimmed());
    for (int lane = 1; lane <= 8; ++lane) {
        SCOPED_TRACE(lane);
        EXPECT_FALSE(run.Lane(lane).Naam.isEmpty());
        EXPECT_GT(run.Lane(lane).PreTotal, 0);
        // The unfinished last lane has six shots of at least 9,0, so at least 54 on top of its
        // preliminary total; the other lanes have ten, at least 90.
        EXPECT_GT(run.Lane(lane).Total, run.Lane(lane).PreTotal + 50);
    }
    const TFinalResultList list = run.ResultList();
    ASSERT_EQ(list.Rows.size(), 8u);
    for (const TFinalResultRow& r : list.Rows) EXPECT_FALSE(r.Empty);

    // the league: five shooters of a club against five of another, each with a card
    TLigaControl control;
    const TLigaSettings league = LoadLigaSettings(control, TLigaSettings::WindowDefaults());
    // Club 101 has six rifle shooters with a card, of whom the first five are taken. Club 102 has
    // six as well, but shooter 39 has no card, which leaves exactly five.
    EXPECT_EQ(league.ShootersPerTeam, 5);
    EXPECT_EQ(league.TeamADescription, "SV De Roos");
    EXPECT_EQ(league.TeamBDescription, "Schietvereniging Willem Tell");
    for (const auto* team : {&league.TeamA, &league.TeamB})
        for (const TLigaPosition& position : *team) {
            SCOPED_TRACE(position.License.toStdString());
            // Looks the shooter up by the licence and discipline stored in the position, so a
            // licence saved in another form would show here as not found.
            const TLeagueShooterData shooter = ReadLeagueShooter(*Schutter, position.License, position.Discipline);
            EXPECT_TRUE(shooter.Found);
            EXPECT_TRUE(shooter.HasCard);
        }
    EXPECT_EQ(dialogs.MessageCount(), 0) << dialogs.Texts().join(" / ").toStdString();
}

TEST_F(DemoMatchTest, RecordedAsTheMatchOfEveryProgramWithItsFinal) {
    // Zero shooters still give the folders, match file and results order, which is all that
    // recording needs; cards, final and league are skipped.
    const QString file = DemoMatch::Make(dir.File("demo"), 0);
    DemoMatch::RecordAsLastMatch(file);
    // The empty name stands for the setting that ZQ and Score share; finale and Stelvane each have
    // their own.
    for (const QString& program : {QString(), QStringLiteral("Finale"), QStringLiteral("Stelvane")})
        EXPECT_EQ(TWedstrijd::ReadDefaultMatchFile(program), file) << program.toStdString();
    EXPECT_EQ(TAppRegistryStorage("Software\\Quenvix\\Zequor\\Score")
                  .ReadValue("Forms\\ShowMainForm", "FEResultsFile.FileName")
                  .toString(),
              dir.File("demo/Config/default.zqr"));
    // Goes to the redirected program folder, and is read back below from the same path.
    DemoMatch::RecordFinal();
    TFinaleConfig final;
    final.ReadFromIni(rtl::BesideProgramFile("finale.ini"));
    EXPECT_EQ(final.Discipline(), "LG");
    EXPECT_EQ(final.Klasse(), "A");
    EXPECT_TRUE(final.Configured());
}

} // namespace
