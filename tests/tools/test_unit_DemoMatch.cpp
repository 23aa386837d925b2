// The demo match as a new user meets it: a valid match folder with its
// results order, clubs, shooters in existing classes, cards with their
// personal and team totals (some equal), opened and its results list printed.
#include "tools/unit_DemoMatch.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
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

class DemoMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QDir().mkpath(dir.File("program"));
        SetProcessMessagesForTests([] {});
    }
    void TearDown() override {
        FreeGlobalSchutter();
        TWedstrijd::FreeCurrent();
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
        SetProcessMessagesForTests({});
    }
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
    EXPECT_EQ(TWedstrijd::Current(), nullptr) << "the program's match is left as it was";
    EXPECT_EQ(dmBasis, nullptr);

    // opened as the programs open it
    TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
    ASSERT_TRUE(match.LoadFromFile(file));
    QStringList codes;
    for (int d = 0; d < match.Klassen().Count(); ++d) codes << match.Klassen().GetDiscipline(d)->Code();
    EXPECT_EQ(codes, (QStringList{"NB", "LG", "LP"})) << "every code once";
    TUitslagen results;
    ASSERT_TRUE(results.LoadFromFile(dir.File("demo/Config/default.zqr")));
    EXPECT_EQ(results.Volgorde().Vormen().size(), 5);
    EXPECT_EQ(results.Volgorde().Disciplines(), (QStringList{"LG", "LP"}));
    EXPECT_EQ(*results.Volgorde().GetKlassenList("LP"), (QStringList{"A", "B", "J"}));
    EXPECT_EQ(results.WedstrijdFileName(), file);

    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(dir.File("demo/Data"));
    ASSERT_TRUE(dmBasis->CreateMissingTables());
    // every shooter's classes are classes of his discipline
    for (const QString& row : Column("SELECT DISTINCT Discipline || '/' || KlPers || '/' || KlKorps FROM SDisciplines"))
        EXPECT_TRUE(QRegularExpression("^(LG|LP)/(A|B|J)/(A|B|J|NB)$").match(row).hasMatch()) << row.toStdString();
    const int entries = Count("SELECT COUNT(*) FROM SDisciplines");
    EXPECT_EQ(entries, 72);   // 60 shooters, every fifth in both disciplines
    // nine in ten with a card, each with its personal total
    const int cards = Count("SELECT COUNT(*) FROM PSC2");
    EXPECT_GT(cards, entries * 8 / 10);
    EXPECT_LT(cards, entries);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TotPers"), cards);
    EXPECT_GT(Count("SELECT COUNT(*) FROM (SELECT 1 FROM TotPers GROUP BY Discipline, Klasse, Totaal "
                    "HAVING COUNT(*) > 1)"),
              0)
        << "a few equal totals";
    // teams of at most three, with their totals
    EXPECT_GT(Count("SELECT COUNT(*) FROM TotKorps"), 0);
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
    EXPECT_EQ(dialogs.MessageCount(), 0) << dialogs.Texts().join(" / ").toStdString();
    const QString text = PdfText(pdf);
    for (const char* heading : {"Demowedstrijd", "Persoonlijk", "Korps", "Luchtgeweer", "Luchtpistool", "Senioren B"})
        EXPECT_TRUE(text.contains(heading)) << heading;
    EXPECT_TRUE(text.contains("* 1"));
    EXPECT_GE(PdfPages(pdf).size(), 2);
}

} // namespace
