// Several programs on one match: the tests start copies of this test
// program that each run only SeveralPrograms.Child, which plays one program
// (its own data module, match object and totals facade on the shared data
// folder) doing the job the environment names. The parent checks what lands
// in the match.
#include "core/scoring/unit_Schutter.h"

#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "core/model/unit_Klassen.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kJob = QStringLiteral("ZEQUOR_TEST_PROGRAM");
const QString kFolder = QStringLiteral("ZEQUOR_TEST_FOLDER");
const QString kFirst = QStringLiteral("ZEQUOR_TEST_FIRST");
const QString kCount = QStringLiteral("ZEQUOR_TEST_COUNT");
const QString kYear = QStringLiteral("ZEQUOR_TEST_YEAR");

// The discipline every program of these tests knows, with the classes of
// the scoring tests; teams of class K take up to maxMembers shooters.
void AddTestDiscipline(TWedstrijd& match, int maxMembers) {
    TKlassenList* d = match.Klassen().Add();
    d->SetCode("TST");
    d->SetNaam("Test");
    TKlassenItem* a = d->AddKlasse("A", "A", 60, 0, 0);
    a->SetSchotenPrest(500);
    TKlassenItem* k = d->AddKlasse("K", "K", 60, 0, 0);
    k->SetMaxShootersKorps(maxMembers);
}

// A shooter of "TST" with every kind of total: personal, championship,
// team (club 12, class K, that team), fixed lanes, year results.
void PutShooter(const QString& lic, int team) {
    TShooterFields x;
    x.lic = lic;
    x.discipline = "TST";
    x.naam = "N" + lic;
    x.achter = "Schutter";
    x.klKorps = "K";
    x.korps = team;
    x.klKvX = "A";
    x.kvx = true;
    x.klVB = "A";
    x.vbPers = 2;
    x.recMed = true;
    StoreShooter(x);
}

TPscShots CardOf(int seed) {
    TPscShots shots;
    for (int k = 1; k <= 60; ++k) shots[size_t(k - 1)].SetShot(60 + (seed * 7 + k * 3) % 41);
    return shots;
}

// Stores the shooter's card with every total recomputed, as the score card does.
void StoreCard(TSchutter& s, const QString& lic, int team, int seed) {
    PutShooter(lic, team);
    if (!s.Naw().Load(lic, "TST")) throw Exception("shooter " + lic + " not found");
    s.StorePscShots(CardOf(seed), true);
}

// One program on the shared data folder (ZEQUOR_TEST_FOLDER).
class Program {
public:
    explicit Program(int year) : fClock(1000000, rtl::EncodeDate(year, 3, 5) + 0.5) {
        rtl::SetBesideProgramFolderForTests(fDir.Path());
        SetProcessMessagesForTests([] {});
        TdmBasis::CreateGlobalDmBasis();
        dmBasis->SetDataDirectory(qEnvironmentVariable(kFolder.toLatin1()));
    }
    ~Program() {
        FreeGlobalSchutter();
        TWedstrijd::FreeCurrent();
        TdmBasis::FreeGlobal(false);
        rtl::SetBesideProgramFolderForTests(QString());
        SetProcessMessagesForTests({});
    }
    TSchutter& Facade(int maxMembers) {
        AddTestDiscipline(TWedstrijd::OpenCurrent(QString()), maxMembers);
        CreateGlobalSchutter();
        return *Schutter;
    }

private:
    TempDir fDir;
    TempRegistry fRegistry;
    rtl::FormatSettingsGuard fFormats;
    FakeClock fClock;
};

int EnvInt(const QString& name) { return qEnvironmentVariableIntValue(name.toLatin1()); }

} // namespace

TEST(SeveralPrograms, Child) {
    const QString job = qEnvironmentVariable(kJob.toLatin1());
    if (job.isEmpty()) GTEST_SKIP() << "runs only as a program started by the tests below";
    const int year = EnvInt(kYear) > 0 ? EnvInt(kYear) : 2024;
    Program program(year);
    const int first = EnvInt(kFirst);
    const int count = EnvInt(kCount);
    if (job == "cards") {
        // stores that must never fail nor ask anything (the strict dialogs
        // of the test main fail the program on any box)
        TSchutter& s = program.Facade(1000);
        // SQLite's busy wait is not fair: on a machine loaded by a parallel
        // build one of four programs may keep losing the lock for longer than
        // the ten seconds a user is given before the retry question. This test
        // is about what lands, so it waits longer than a user would.
        dmBasis->Database1->SetBusyTimeout(60000);
        for (int i = 0; i < count; ++i) StoreCard(s, QString::number(first + i), 1 + (first + i) % 7, first + i);
    } else if (job == "team") {
        // one member for each of the teams, every full-team question answered No
        TSchutter& s = program.Facade(3);
        ScriptedDialogs answersNo(ScriptedDialogs::Mode::Lenient);
        for (int team = 1; team <= count; ++team) StoreCard(s, QString::number(team * 100 + first), team, team);
        for (const auto& shown : answersNo.Shown())
            EXPECT_EQ(shown.request.caption, "Waarschuwing !") << shown.request.text.toStdString();
    } else if (job == "create") {
        // the tables made by this program, and ten cards in them
        ASSERT_TRUE(dmBasis->CreateMissingTables());
        TVer ver;
        ver.Clear();
        ver.SetVerCode("12");
        ver.SetVerNaam("De Roos");
        ver.SaveToTable(QString(), true);
        TSchutter& s = program.Facade(1000);
        for (int i = 1; i <= 10; ++i) StoreCard(s, QString::number(i), 1, i);
    } else if (job == "open") {
        ASSERT_TRUE(dmBasis->OpenDatabase());
    } else if (job == "hold") {
        // holds the write lock until the file "release" appears
        TDatabase& db = *dmBasis->Database1;
        db.Open();
        db.StartTransaction();
        db.ExecSQL("INSERT INTO \"VER2\" (\"VerCode\", \"VerNaam\") VALUES ('      77', 'Houder')");
        const QString folder = qEnvironmentVariable(kFolder.toLatin1());
        QFile(folder + "/locked").open(QIODevice::WriteOnly);
        for (int i = 0; i < 3000 && !QFileInfo::exists(folder + "/release"); ++i) QThread::msleep(10);
        db.Commit();
    } else {
        FAIL() << "unknown job " << job.toStdString();
    }
}

namespace {

class SeveralProgramsTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        AddTestDiscipline(*match, 1000);
        StartSchutter();
    }

    QString Folder() const { return QDir(dir.File("match/Data")).absolutePath(); }

    std::unique_ptr<QProcess> Start(const QString& job, int first = 0, int count = 0, int year = 0,
                                    const QString& folder = QString()) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kJob, job);
        env.insert(kFolder, folder.isEmpty() ? Folder() : folder);
        env.insert(kFirst, QString::number(first));
        env.insert(kCount, QString::number(count));
        env.insert(kYear, QString::number(year));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SeveralPrograms.Child")});
        return p;
    }
    static void Finish(QProcess& p) {
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }

    // The rows of a table as text, in key order, without the time stamps.
    QStringList Rows(const QString& table) {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(QStringList{"SELECT * FROM \"" + table + "\""});
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList row;
            for (int i = 0; i < q.FieldCount(); ++i)
                if (q.Fields(i).FieldName() != "InvDatum") row << q.Fields(i).AsString();
            rows << row.join('|');
        }
        q.Close();
        rows.sort();
        return rows;
    }
};

const QStringList kTotalsTables{"TotPers", "TotKvX", "KSC2", "TotKorps", "NVB2", "TotVB", "JRES2"};

} // namespace

TEST_F(SeveralProgramsTest, FourProgramsStoringCardsWithTheirTotalsAtOnce) {
    // 4 x 200 cards, each with its full recompute: the programs meet at every
    // step of a store (a few seconds since tables keep their definitions)
    const int programs = 4;
    const int cards = 200;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < programs; ++p) running.push_back(Start("cards", 1 + p * cards, cards));
    for (auto& p : running) Finish(*p);

    EXPECT_EQ(Value("SELECT count(*) FROM \"PSC2\"").toInt(), programs * cards) << "every card is there";
    EXPECT_EQ(Value("PRAGMA integrity_check").toString(), "ok");
    std::map<QString, QStringList> stored;
    for (const QString& t : kTotalsTables) stored[t] = Rows(t);
    EXPECT_EQ(stored["TotPers"].size(), programs * cards);
    EXPECT_EQ(Value("SELECT count(*) FROM \"TotKorps\"").toInt(), 7);

    // the totals equal a fresh recompute of every total
    s->ClearTotals();
    s->RecalculateAllTotals();
    for (const QString& t : kTotalsTables) EXPECT_EQ(Rows(t), stored[t]) << t.toStdString();
}

TEST_F(SeveralProgramsTest, TeamsNeverGrowPastTheirMaximumWithoutTheQuestion) {
    const int programs = 4;
    const int teams = 30;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 1; p <= programs; ++p) running.push_back(Start("team", p, teams));
    for (auto& p : running) Finish(*p);
    for (int team = 1; team <= teams; ++team)
        EXPECT_EQ(Value("SELECT count(*) FROM \"KSC2\" WHERE \"KorpsNr\" = :t", {{"t", team}}).toInt(), 3)
            << "team " << team;
}

TEST_F(SeveralProgramsTest, CreatingMissingTablesLateKeepsWhatAnotherProgramMade) {
    const QString other = QDir(dir.File("other")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(other));
    dmBasis->SetDataDirectory(other);
    // while this program asks, another one makes the tables and stores cards
    dialogs.SetOnMessage([&](const MessageRequest& r) {
        if (!r.text.contains("Deze NU aanmaken ?")) return;
        auto creator = Start("create", 0, 0, 0, other);
        Finish(*creator);
    });
    dialogs.QueueAnswer(ModalResult::Yes);
    ASSERT_TRUE(dmBasis->OpenDatabase());
    dialogs.SetOnMessage({});
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(Value("SELECT count(*) FROM \"PSC2\"").toInt(), 10);
    EXPECT_EQ(Value("SELECT count(*) FROM \"TotPers\"").toInt(), 10);
    EXPECT_EQ(Value("SELECT count(*) FROM \"VER2\"").toInt(), 2) << "the default club and the one stored";
}

TEST_F(SeveralProgramsTest, ProgramsOpeningInANewYearAtOnceAllOpen) {
    // The match was last opened in 2024; four programs open it in 2100, each
    // with years of columns to add: their upgrades overlap.
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < 4; ++p) running.push_back(Start("open", 0, 0, 2100));
    for (auto& p : running) Finish(*p);
    for (const char* column : {"Res2026", "S2026", "Res2100", "S2100"})
        EXPECT_EQ(Value("SELECT count(*) FROM pragma_table_info('JRES2') WHERE name = :c", {{"c", column}}).toInt(), 1)
            << column;
}

TEST_F(SeveralProgramsTest, AStoreLockedOutPastTheTimeoutAsksAndKeepsTheCard) {
    PutShooter("5", 1);
    ASSERT_TRUE(s->Naw().Load("5", "TST"));
    dmBasis->Database1->SetBusyTimeout(200);
    auto holder = Start("hold");
    for (int i = 0; i < 3000 && !QFileInfo::exists(Folder() + "/locked"); ++i) QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(Folder() + "/locked")) << holder->readAll().toStdString();

    // Cancel: nothing stored, the card still in hand
    dialogs.QueueAnswer(ModalResult::Cancel);
    EXPECT_THROW(s->StorePscShots(CardOf(5), true), EDatabaseError);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Shown()[0].request.caption, "Database bezet");
    EXPECT_EQ(Value("SELECT count(*) FROM \"PSC2\"").toInt(), 0);
    EXPECT_EQ(s->Psc().Shot(1).Shot(), CardOf(5)[0].Shot());

    // Retry once the other program is done: stored
    dialogs.ClearShown();
    dialogs.SetOnMessage([&](const MessageRequest&) {
        QFile(Folder() + "/release").open(QIODevice::WriteOnly);
        Finish(*holder);
    });
    dialogs.QueueAnswer(ModalResult::Retry);
    s->StorePscShots(CardOf(5), true);
    dialogs.SetOnMessage({});
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(Value("SELECT count(*) FROM \"PSC2\"").toInt(), 1);
    EXPECT_TRUE(Value("SELECT count(*) FROM \"TotPers\"").toInt() == 1);
    EXPECT_EQ(Value("SELECT count(*) FROM \"VER2\" WHERE \"VerNaam\" = 'Houder'").toInt(), 1);
}
