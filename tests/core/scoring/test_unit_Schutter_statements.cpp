// What storing one card costs the database: the statements one store with
// its full recompute sends to SQLite (counted with SQLite's own trace on the
// match's connection), so that a change that makes a store read a row again
// or look at the schema statement by statement shows here at once.
#include "core/scoring/unit_Schutter.h"

#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Naw.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A shooter of "TST" with every kind of total: personal, championship, team
// (club 12, class K, team 1), two fixed-lane cards cut from the card, year results.
void PutShooter(const QString& lic) {
    TShooterFields x;
    x.lic = lic;
    x.discipline = "TST";
    x.naam = "N" + lic;
    x.achter = "Schutter";
    x.klKorps = "K";
    x.korps = 1;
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

class StoreStatementsTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("TST");
        d->SetNaam("Test");
        AddClasses(d);
        d->KlasseByCode("K")->SetMaxShootersKorps(10);
        StartSchutter();
        // a team of four, each with a card and every total
        for (int i = 1; i <= 4; ++i) {
            PutShooter(QString::number(i));
            ASSERT_TRUE(s->Naw().Load(QString::number(i), "TST"));
            s->StorePscShots(CardOf(i), true);
        }
    }
    void TearDown() override {
        dmBasis->Database1->SetStatementObserverForTests({});
        TemporaryMatchTest::TearDown();
    }

    // The statements of storing member 2's card again, with its recompute,
    // in a team that takes up to maxMembers (3: his team of four is full,
    // and it is counted and listed before and inside the transaction).
    QStringList StatementsOfOneStore(int seed, int maxMembers = 10) {
        match->Klassen().DisciplineByCode("TST")->KlasseByCode("K")->SetMaxShootersKorps(maxMembers);
        EXPECT_TRUE(s->Naw().Load("2", "TST"));
        QStringList statements;
        dmBasis->Database1->SetStatementObserverForTests([&](const QString& sql) { statements << sql; });
        s->StorePscShots(CardOf(seed), true);
        dmBasis->Database1->SetStatementObserverForTests({});
        return statements;
    }
    static int CountOf(const QStringList& statements, const QString& start) {
        int n = 0;
        for (const QString& sql : statements) n += sql.trimmed().startsWith(start, Qt::CaseInsensitive);
        return n;
    }
};

} // namespace

TEST_F(StoreStatementsTest, OneCardStoreRunsABoundedNumberOfStatements) {
    // The rows of one store: the card, personal, championship, team member and
    // team totals, two fixed-lane cards, their totals and the year result,
    // each found once and written once, in one transaction.
    for (int maxMembers : {10, 3}) {
        const QStringList statements = StatementsOfOneStore(9, maxMembers);
        EXPECT_LE(statements.size(), 46) << maxMembers << "\n" << statements.join('\n').toStdString();
        EXPECT_EQ(CountOf(statements, "BEGIN"), 1);
        EXPECT_EQ(CountOf(statements, "COMMIT"), 1);
    }
}

TEST_F(StoreStatementsTest, TheSchemaIsLookedAtOncePerTransactionNotPerStatement) {
    const QStringList statements = StatementsOfOneStore(9);
    const int begin = int(statements.indexOf(QRegularExpression("^BEGIN.*")));
    ASSERT_GE(begin, 0);
    // once for the team count before the transaction, once inside it
    EXPECT_EQ(CountOf(statements.mid(0, begin), "PRAGMA schema_version"), 1) << statements.join('\n').toStdString();
    EXPECT_EQ(CountOf(statements.mid(begin), "PRAGMA schema_version"), 1) << statements.join('\n').toStdString();
    EXPECT_EQ(CountOf(statements, "SELECT 1 FROM sqlite_master"), 0) << statements.join('\n').toStdString();
}

TEST_F(StoreStatementsTest, AFullTeamIsListedInOneReadNotRowByRow) {
    // the team of four with a maximum of three: counted and listed before the
    // transaction and again inside it, then its best three read for the total
    const QStringList statements = StatementsOfOneStore(9, 3);
    int teamReads = 0;
    for (const QString& sql : statements)
        teamReads += sql.startsWith("SELECT") && sql.contains("FROM \"KSC2\"") && sql.contains("\"KorpsNr\" = ");
    EXPECT_LE(teamReads, 6) << statements.join('\n').toStdString();
    EXPECT_EQ(Value("SELECT count(*) FROM \"KSC2\"").toInt(), 4);
}

TEST_F(StoreStatementsTest, WhatTheStoreWritesIsThereAfterIt) {
    // the count is no good if the store leaves something out
    StatementsOfOneStore(9);
    const TPscShots card = CardOf(9);
    EXPECT_EQ(Value("SELECT \"S60\" FROM \"PSC2\" WHERE \"LicNr\" = :l", {{"l", TBaseSchutter::KeyForm("2")}}).toInt(),
              card[59].Shot());
    EXPECT_EQ(Value("SELECT count(*) FROM \"TotKorps\"").toInt(), 1);
    EXPECT_EQ(Value("SELECT count(*) FROM \"NVB2\" WHERE \"LicNr\" = :l", {{"l", TBaseSchutter::KeyForm("2")}}).toInt(),
              2);
    EXPECT_EQ(Value("SELECT count(*) FROM \"TotPers\"").toInt(), 4);
}
