// ZQ and finale on one match at the same time: a copy of this test program
// plays ZQ storing cards with every total (FinaleTwoPrograms.Child), while
// the test itself runs a final and stores every shot. Nothing may be lost,
// and both rankings must equal a fresh read afterwards.
#include "core/finals/unit_FinaleRun.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/EventLoop.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/core/ResultsMatch.h"
#include "tests/support/core/ShooterBuilder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {
const char* const kJob = "ZEQUOR_FINALE_TEST_JOB";
const char* const kFolder = "ZEQUOR_FINALE_TEST_FOLDER";
constexpr int kCards = 60;

void AddDisciplines(TWedstrijd& match) {
    TKlassenList* lg = match.Klassen().Add();
    lg->SetCode("LG");
    lg->SetNaam("Luchtgeweer");
    lg->AddKlasse("A", "Senioren A", 60, 0, 0);
    lg->AddKlasse("B", "Senioren B", 60, 0, 0);
}
} // namespace

TEST(FinaleTwoPrograms, Child) {
    if (qEnvironmentVariableIsEmpty(kJob)) GTEST_SKIP() << "runs only as the program started by the test below";
    TempDir dir;
    TempRegistry registry;
    rtl::SetBesideProgramFolderForTests(dir.Path());
    SetProcessMessagesForTests([] {});
    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(qEnvironmentVariable(kFolder));
    dmBasis->Database1->SetBusyTimeout(60000);
    AddDisciplines(TWedstrijd::OpenCurrent(QString()));
    CreateGlobalSchutter();
    // ZQ's score entry: class B shooters, a card each with every total
    for (int i = 0; i < kCards; ++i) {
        TShooterFields x;
        x.lic = QString::number(500 + i);
        x.discipline = "LG";
        x.klPers = "B";
        x.naam = "Z" + x.lic;
        StoreShooter(x);
        ASSERT_TRUE(ShootThroughEngine(*Schutter, x.lic, "LG", SeriesCard(80 + i % 21)));
    }
    FreeGlobalSchutter();
    TWedstrijd::FreeCurrent();
    TdmBasis::FreeGlobal(false);
    rtl::SetBesideProgramFolderForTests(QString());
    SetProcessMessagesForTests({});
}

namespace {

class FinaleTwoProgramsTest : public results_match::ResultsMatchTest {
protected:
    QStringList Rows(const QString& sql) {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList row;
            for (int i = 0; i < q.FieldCount(); ++i)
                if (q.Fields(i).FieldName() != "InvDatum") row << q.Fields(i).AsString();
            rows << row.join('|');
        }
        rows.sort();
        return rows;
    }
};

TEST_F(FinaleTwoProgramsTest, ZQStoresCardsWhileTheFinalStoresItsShots) {
    rtl::Formats().DecimalSeparator = QLatin1Char(',');
    dmBasis->Database1->SetBusyTimeout(60000);
    QProcess zq;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kJob, "cards");
    env.insert(kFolder, QDir(dir.File("match/Data")).absolutePath());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    zq.setProcessEnvironment(env);
    zq.setProcessChannelMode(QProcess::MergedChannels);
    zq.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FinaleTwoPrograms.Child"});
    ASSERT_TRUE(zq.waitForStarted());

    TFinaleConfig config;
    config.SetDiscipline("LG");
    config.SetKlasse("A");
    TFinaleRun run(config);
    run.AutoFill();
    // every shot typed, stored and sent, as the finals window does with AutoSave
    for (int shot = 1; shot <= 10; ++shot)
        for (int lane = 1; lane <= 6; ++lane) {
            ASSERT_TRUE(run.TakeFieldText(lane, shot, false, QString::number(9 + (lane + shot) % 2) + ",5"));
            ASSERT_TRUE(run.StoreFinal());
        }
    ASSERT_TRUE(zq.waitForFinished(180000));
    EXPECT_EQ(zq.exitCode(), 0) << zq.readAll().toStdString();

    EXPECT_EQ(Value("SELECT count(*) FROM PSC2 WHERE Discipline = 'LG'").toInt(), 9 + kCards - 1);
    EXPECT_EQ(Value("PRAGMA integrity_check").toString(), "ok");
    // the final as it was run is the final as it is read back
    const TFinalResultList shown = run.ResultList();
    TFinaleRun fresh(config);
    fresh.LoadFinal("match");
    const TFinalResultList read = fresh.ResultList();
    ASSERT_EQ(shown.Rows.size(), read.Rows.size());
    for (size_t i = 0; i < shown.Rows.size(); ++i) {
        EXPECT_EQ(shown.Rows[i].Lane, read.Rows[i].Lane);
        EXPECT_EQ(shown.Rows[i].Total, read.Rows[i].Total);
        EXPECT_EQ(shown.Rows[i].Shots, read.Rows[i].Shots);
    }
    // ZQ's totals equal a fresh recompute of every total
    const QStringList totals = Rows("SELECT * FROM TotPers");
    s->ClearTotals();
    s->RecalculateAllTotals();
    EXPECT_EQ(Rows("SELECT * FROM TotPers"), totals);
    EXPECT_EQ(totals.size(), 9 + kCards);
}

} // namespace
