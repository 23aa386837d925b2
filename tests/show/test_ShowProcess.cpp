// The program Score running beside a writer of the same match: a card
// stored through the scoring engine (as ZQ stores it) while the show runs
// is on the show's next page of that list, and the show keeps running.
#include "show/unitform_MainShow.h"

#include "core/model/unit_ZQStore.h"
#include "core/model/unit_Wedstrijd.h"
#include "tests/support/core/ResultsMatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>

#include <gtest/gtest.h>

using results_match::ResultsMatchTest;

namespace {

class ShowProcessTest : public ResultsMatchTest {
protected:
    void TearDown() override
    {
        if (score.state() != QProcess::NotRunning) {
            score.kill();
            score.waitForFinished(5000);
        }
        SetStoreProgram(TStoreProgram::ZQ);
        ResultsMatchTest::TearDown();
    }

    // The next line of the show's log holding `part`, within `ms`; empty when none.
    QString WaitForLine(const QString& part, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            while (score.canReadLine()) {
                const QString line = QString::fromUtf8(score.readLine()).trimmed();
                if (line.contains(part))
                    return line;
            }
            if (score.state() == QProcess::NotRunning)
                return QString();
            score.waitForReadyRead(200);
        }
        return QString();
    }

    QProcess score;
};

} // namespace

TEST_F(ShowProcessTest, ACardStoredWhileTheShowRunsIsOnItsNextPage)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Score");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "Score is not built";
    QDir().mkpath(dir.File("match/Config"));
    ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
    TUitslagen results;
    results.SetStoredWedstrijdFileName(QStringLiteral("default.zqc"));
    results.Volgorde().AddVorm(DisciplineVormToString(dvPersoonlijk));
    results.Volgorde().AddKlasse(results.Volgorde().AddDiscipline(QStringLiteral("LG")), QStringLiteral("A"));
    results.Reclame()[0].SetDelay(100);
    results.Layout().SetDelayShooters(10);
    ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
    {
        // the start window keeps the file and starts the show by itself
        SetStoreProgram(TStoreProgram::Score);
        TShowMainForm form;
        form.show();
        form.FEResultsFile->SetFileName(dir.File("match/Config/default.zqr"));
        form.RBResizableScreen->setChecked(true);
        form.close();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZEQUOR_SHOW_LOG"), QStringLiteral("1"));
    score.setProcessEnvironment(env);
    score.start(program, {});
    ASSERT_TRUE(score.waitForStarted(10000));

    const QString first = WaitForLine(QStringLiteral("page LG/A"), 30000);
    ASSERT_FALSE(first.isEmpty()) << score.readAllStandardError().toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("1 Bakker, Anna 600;"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Visser")));

    // a new card in LG/A, second only to Bakker's
    Shoot({"40", "Vera", "Visser", "34", "LG", "A", {100, 100, 100, 100, 100, 99}, false});

    QString withNew;
    for (int page = 0; page < 20 && withNew.isEmpty(); ++page) {
        const QString line = WaitForLine(QStringLiteral("page LG/A"), 10000);
        ASSERT_FALSE(line.isEmpty()) << "the show stopped showing pages";
        if (line.contains(QStringLiteral("Visser")))
            withNew = line;
    }
    EXPECT_TRUE(withNew.contains(QStringLiteral("1 Bakker, Anna 600; 2 Visser, Vera 599; 3 Claassen, Bert 591;")))
        << withNew.toStdString();
    EXPECT_EQ(score.state(), QProcess::Running);
}
