// The totals of a combined discipline: the arithmetic over three component
// cards (TCombinedDisciplinesTotals, with its packed series), and the rows
// TSchutter derives from the stored component cards: personal, team member
// and team, fixed-lane cards, championship, the whole recompute and the
// recompute of every total, up to the series texts of the ranking.
#include "core/scoring/unit_CombinedDisciplinesTotals.h"

#include "tests/support/core/TemporaryMatch.h"
#include "core/scoring/unit_Schutter.h"
#include "core/scoring/unit_ZQTotalen.h"

#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/store/unit_StoreSupport.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TComponentShots = TCombinedDisciplinesTotals::TComponentShots;
using TShotFn = std::function<int(int)>;   // combined shot number -> value in tenths

const QString kCombined = QStringLiteral("3H");
const QString kComponents[3] = {QStringLiteral("3HL"), QStringLiteral("3HK"), QStringLiteral("3HS")};

// The three component cards of a combined card of 3 x size shots whose shot
// k (1..3 x size) has the value shot(k); the rest of each card is empty.
struct Components {
    TComponentShots c[3];
};
Components Split(int size, const TShotFn& shot) {
    Components out;
    for (int k = 1; k <= 3 * size; ++k) out.c[(k - 1) / size][size_t((k - 1) % size)].SetShot(shot(k));
    return out;
}

// Shots of series of the given length whose sums are the targets (in tenths
// when tenths, else in whole rings): each series spreads its target evenly.
TShotFn SeriesOf(const std::vector<int>& targets, int length, bool tenths) {
    return [targets, length, tenths](int k) {
        const int i = (k - 1) / length;
        const int j = (k - 1) % length;
        const int target = targets[size_t(i)];
        const int value = target / length + (j < target % length ? 1 : 0);
        return tenths ? value : value * 10;
    };
}

// A packed field as its digits: in tenths or in whole rings.
QString Digits(double field, bool tenths) {
    return QString::number(std::llround(tenths ? field * 10 : field));
}

// ================================================================ the arithmetic

TEST(CombinedTotals, StartsEmptyAndKeepsItsBounds) {
    TCombinedDisciplinesTotals t;
    EXPECT_EQ(t.ShotCount(), 0);
    EXPECT_TRUE(t.NoData());
    EXPECT_EQ(t.Totaal(), -10);
    EXPECT_DOUBLE_EQ(t.TotaalTenths(), -10.0);
    for (int i : {1, 18}) {
        EXPECT_EQ(t.Serie(i), -10);
        EXPECT_DOUBLE_EQ(t.SerieTenths(i), -10.0);
    }
    EXPECT_EQ(t.ComponentTotal(3), -10);
    EXPECT_EQ(t.ChampionshipTotal(4), -10);
    ASSERT_NE(t.Shot(1), nullptr);
    EXPECT_EQ(t.Shot(180)->Shot(), TShotItem::NoShot);

    // outside the bounds: no shot, and -1 for every total
    EXPECT_EQ(t.Shot(0), nullptr);
    EXPECT_EQ(t.Shot(181), nullptr);
    for (int i : {0, 19}) {
        EXPECT_EQ(t.Serie(i), -1);
        EXPECT_DOUBLE_EQ(t.SerieTenths(i), -1.0);
    }
    for (int c : {0, 4}) {
        EXPECT_EQ(t.ComponentTotal(c), -1);
        EXPECT_DOUBLE_EQ(t.ComponentTotalTenths(c), -1.0);
    }
    for (int k : {0, 5}) {
        EXPECT_EQ(t.ChampionshipTotal(k), -1);
        EXPECT_DOUBLE_EQ(t.ChampionshipTotalTenths(k), -1.0);
    }
}

TEST(CombinedTotals, SeriesAndComponentsByComponentSize) {
    // every shot of component c scores c + 6 rings and one tenth (71, 81, 91)
    const struct {
        int size;
        int series;        // filled series
        int seriesValue1;  // whole rings of series 1 (component 1)
        int perComponent;  // series of one component
    } cases[] = {
        {10, 3, 70, 1}, {20, 6, 70, 2}, {24, 12, 42, 4},   // series of 6
        {30, 9, 70, 3}, {40, 12, 70, 4}, {60, 18, 70, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Components cards = Split(c.size, [&c](int k) { return ((k - 1) / c.size + 7) * 10 + 1; });
        TCombinedDisciplinesTotals t;
        t.Calculate(3 * c.size, cards.c[0], cards.c[1], cards.c[2]);
        EXPECT_EQ(t.ShotCount(), 3 * c.size);
        EXPECT_FALSE(t.NoData());
        // the shots follow each other: component 1, 2, 3
        EXPECT_EQ(t.Shot(1)->Shot(), 71);
        EXPECT_EQ(t.Shot(c.size + 1)->Shot(), 81);
        EXPECT_EQ(t.Shot(3 * c.size)->Shot(), 91);
        if (c.size < 60) {
            EXPECT_EQ(t.Shot(3 * c.size + 1)->Shot(), TShotItem::NoShot);
        }
        for (int comp = 1; comp <= 3; ++comp) {
            EXPECT_EQ(t.ComponentTotal(comp), c.size * (comp + 6)) << comp;
            EXPECT_NEAR(t.ComponentTotalTenths(comp), c.size * (comp + 6.1), 1e-9) << comp;
        }
        EXPECT_EQ(t.Totaal(), c.size * 24);
        EXPECT_NEAR(t.TotaalTenths(), c.size * 24.3, 1e-9);
        EXPECT_EQ(t.Serie(1), c.seriesValue1);
        // the first series of each component, and nothing after the last series
        const int length = 3 * c.size / c.series;
        for (int comp = 1; comp <= 3; ++comp)
            EXPECT_EQ(t.Serie((comp - 1) * c.perComponent + 1), length * (comp + 6)) << comp;
        if (c.series < 18) {
            EXPECT_EQ(t.Serie(c.series + 1), -10);
            EXPECT_DOUBLE_EQ(t.SerieTenths(c.series + 1), -10.0);
        }
        // 3 and 4 of the championship totals are never filled
        EXPECT_EQ(t.ChampionshipTotal(3), 0);
        EXPECT_EQ(t.ChampionshipTotal(4), 0);
    }
}

TEST(CombinedTotals, EmptyShotsCountWithTheirOwnValues) {
    // a cleared shot (-10) adds -1 / -1.0 and is not counted; an empty cell
    // of the score card (-1) adds 0 / -0.1 and is counted as a 0
    Components cards = Split(10, [](int) { return 100; });
    cards.c[0][4].SetShot(-10);
    cards.c[1][6].SetShot(-1);
    TCombinedDisciplinesTotals t;
    t.Calculate(30, cards.c[0], cards.c[1], cards.c[2]);
    EXPECT_EQ(t.Serie(1), 89);
    EXPECT_DOUBLE_EQ(t.SerieTenths(1), 89.0);
    EXPECT_EQ(t.Serie(2), 90);
    EXPECT_DOUBLE_EQ(t.SerieTenths(2), 89.9);
    EXPECT_EQ(t.Totaal(), 279);
    EXPECT_DOUBLE_EQ(t.TotaalTenths(), 278.9);
    EXPECT_EQ(t.Counter().GetAantalString(), QStringLiteral("028") + QString(27, '0') + QStringLiteral("001"));
    // data means shots 1 and 2
    for (int missing : {0, 1}) {
        Components c = Split(10, [](int) { return 100; });
        c.c[0][size_t(missing)].SetShot(-1);
        TCombinedDisciplinesTotals u;
        u.Calculate(30, c.c[0], c.c[1], c.c[2]);
        EXPECT_TRUE(u.NoData()) << missing;
    }
}

TEST(CombinedTotals, ShotCountsThatDoNotMakeWholeComponentsAreRefused) {
    const Components cards = Split(10, [](int) { return 100; });
    // above 3 x 60, sizes that cut series across components, counts that are
    // not three equal components, nothing at all
    for (int count : {183, 186, 240, 75, 33, 36, 150, 61, 121, 0, -30}) {
        SCOPED_TRACE(count);
        TCombinedDisciplinesTotals t;
        try {
            t.Calculate(count, cards.c[0], cards.c[1], cards.c[2]);
            ADD_FAILURE() << "no exception";
        } catch (const ECombinedTotalsError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("pShotCount onjuist"));
        }
        EXPECT_EQ(t.ShotCount(), 0);
        EXPECT_EQ(t.Totaal(), -10);
    }
}

TEST(CombinedTotals, PackedSeriesDigitByDigit) {
    std::vector<int> tenths40, whole60, whole30, empty30;
    for (int i = 1; i <= 12; ++i) tenths40.push_back(1000 + i);   // 100,1 .. 101,2
    for (int i = 1; i <= 18; ++i) whole60.push_back(80 + i);      // 81 .. 98
    for (int i = 1; i <= 9; ++i) whole30.push_back(90 + i);       // 91 .. 99
    empty30 = whole30;
    empty30[1] = -10;   // series 2 of cleared shots (-10 each, -1 ring)
    const struct {
        const char* name;
        int size;
        std::vector<int> targets;
        bool tenths;
        QString fields[6];   // Serie1..Serie6 as digits
    } cases[] = {
        {"3 x 40 in tenths", 40, tenths40, true,
         {"0", "1002100100000000", "1006100510041003", "1010100910081007", "1011", "1012"}},
        {"3 x 60 in whole rings", 60, whole60, false,
         {"84008300820081", "88008700860085", "92009100900089", "96009500940093", "97", "98"}},
        {"3 x 30 in whole rings", 30, whole30, false,
         {"0", "0", "93009200910000", "97009600950094", "98", "99"}},
        // a negative series would borrow from its neighbours: it packs as 0
        {"a series of empty shots", 30, empty30, false,
         {"0", "0", "93000000910000", "97009600950094", "98", "99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Components cards = Split(c.size, SeriesOf(c.targets, 10, c.tenths));
        TCombinedDisciplinesTotals t;
        t.Calculate(3 * c.size, cards.c[0], cards.c[1], cards.c[2]);
        for (int i = 1; i <= int(c.targets.size()); ++i)
            ASSERT_EQ(c.tenths ? std::lround(t.SerieTenths(i) * 10) : t.Serie(i), c.targets[size_t(i - 1)]) << i;
        const auto fields = t.PackedSeries(c.tenths);
        for (int f = 0; f < 6; ++f) EXPECT_EQ(Digits(fields[size_t(f)], c.tenths), c.fields[f]) << "Serie" << f + 1;
    }
}

// ================================================================ the rows

// A shooter of the combined discipline as the shooter editor stores him.
struct Shooter {
    QString lic = "1";
    QString naam = "Jan";
    QString klPers = "A";
    bool pers = true;
    QString klKorps = "";
    int korps = 0;
    QString klKvX = "";
    bool kvx = false;
    QString klVB = "";
    int vbPers = 0;
    int schotPers = 20;
    int schotKorps = 20;
    int schotVB = 10;
};

class CombinedTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode(kCombined);
        d->SetNaam("Drie houdingen");
        d->SetDrieHoudingen(true);
        d->SetDisciplineNr1(kComponents[0]);
        d->SetDisciplineNr2(kComponents[1]);
        d->SetDisciplineNr3(kComponents[2]);
        AddClasses(d);
        StartSchutter();
    }

    // Stores the shooter's row of the combined discipline and loads him.
    void Put(const Shooter& x) {
        TNaw n;
        n.Clear();
        n.SetLicentie(x.lic);
        n.SetDiscipline(kCombined);
        n.SetNaam(x.naam);
        n.SetAchterNaam("Smit");
        n.SetVerCode("12");
        n.SetVerNaam("De Roos");
        n.SetKlPers(x.klPers);
        n.SetPersoonlijk(x.pers);
        n.SetKlKorps(x.klKorps);
        n.SetKorpsNr(x.korps);
        n.SetKlKvX(x.klKvX);
        n.SetKvX(x.kvx);
        n.SetKlVB(x.klVB);
        n.SetVBPers(x.vbPers);
        n.SetSchotPers(x.schotPers);
        n.SetSchotKorps(x.schotKorps);
        n.SetSchotVB(x.schotVB);
        n.SaveToTable(QString(), QString(), true);
        ASSERT_TRUE(s->Naw().Load(x.lic, kCombined));
    }
    // Stores the component cards (a card without shot 1 is no card at all).
    void StoreCards(const QString& lic, const Components& cards) {
        for (int c = 0; c < 3; ++c) {
            TPSC p;
            p.Clear();
            for (int k = 1; k <= 60; ++k) p.Shot(k).Assign(cards.c[c][size_t(k - 1)]);
            p.SetLicentie(lic);
            p.SetDiscipline(kComponents[c]);
            p.SetSchoten(60);
            store::TTableOpener open(*p.Table());
            p.SaveToTable(lic, kComponents[c]);
        }
    }
    // The shooter with his component cards and every combined row computed.
    void Shoot(const Shooter& x, int size, const TShotFn& shot) {
        Put(x);
        StoreCards(x.lic, Split(size, shot));
        s->CalculateCombinedTotals();
    }
    static Shooter Member(const QString& lic, int korps = 1) {
        Shooter m;
        m.lic = lic;
        m.naam = "M" + lic;
        m.klKorps = "K";
        m.korps = korps;
        return m;
    }

    // A field of the shooter's combined row of a table (invalid when none).
    QVariant Field(const QString& table, const QString& field, const QString& lic = "1") {
        return Value(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"LicNr\" = :l AND \"Discipline\" = :d")
                         .arg(field, table),
                     {{"l", TBaseSchutter::KeyForm(lic)}, {"d", kCombined}});
    }
    int Count(const QString& table) { return Value("SELECT count(*) FROM \"" + table + "\"").toInt(); }
    QVariant Team(const QString& field) {
        return Value(QStringLiteral("SELECT \"%1\" FROM \"TotKorps\" WHERE \"VerCode\" = '12' AND \"Klasse\" = 'K' "
                                    "AND \"KorpsNr\" = 1 AND \"Discipline\" = :d")
                         .arg(field),
                     {{"d", kCombined}});
    }
    QVariant Nvb(const QString& field, int nummer) {
        return Value(QStringLiteral("SELECT \"%1\" FROM \"NVB2\" WHERE \"LicNr\" = :l AND \"Nummer\" = :n").arg(field),
                     {{"l", TBaseSchutter::KeyForm("1")}, {"n", nummer}});
    }

};

TEST_F(CombinedTest, PersonalRowBySize) {
    // series i of the combined card (length 10, or 6 for 24) scores 10 x i rings
    std::vector<int> byTen(18), bySix(12);
    for (int i = 1; i <= 18; ++i) byTen[size_t(i - 1)] = 10 * std::min(i, 10);
    for (int i = 1; i <= 12; ++i) bySix[size_t(i - 1)] = 6 * std::min(i, 10);
    std::vector<int> tenths40;
    for (int i = 1; i <= 12; ++i) tenths40.push_back(1000 + i);
    const struct {
        const char* name;
        const char* klasse;
        int size;
        TShotFn shot;
        double totaal;
        double gem;
        std::array<double, 6> series;
    } cases[] = {
        // two series per component, in component order
        {"3 x 20", "A", 20, SeriesOf(byTen, 10, false), 210, 210 / 60.0, {10, 20, 30, 40, 50, 60}},
        // one series per component, the rest empty
        {"3 x 10", "A", 10, SeriesOf(byTen, 10, false), 60, 2, {10, 20, 30, -1, -1, -1}},
        // series of 6: component 1's four and component 2's first two
        {"3 x 24", "A", 24, SeriesOf(bySix, 6, false), 6 * 75, 6 * 75 / 72.0, {6, 12, 18, 24, 30, 36}},
        // tenths or whole rings for the same shots: 104 first, 97 last, 100 between
        {"whole rings", "A", 20, [](int k) { return k == 1 ? 104 : k == 60 ? 97 : 100; }, 599, 599 / 60.0,
         {100, 100, 100, 100, 100, 99}},
        {"tenths", "T", 20, [](int k) { return k == 1 ? 104 : k == 60 ? 97 : 100; }, 600.1, 600.1 / 60,
         {100.4, 100, 100, 100, 100, 99.7}},
        // packed: Serie6 and Serie5 series 12 and 11, four in Serie4 and in
        // Serie3, series 2 and 1 in the two upper groups of Serie2
        {"3 x 40 in tenths", "T", 40, SeriesOf(tenths40, 10, true), 1207.8, 1207.8 / 120,
         {0, 100210010000000.0, 100610051004100.3, 101010091008100.7, 101.1, 101.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->ClearAllScores();
        Shoot({.klPers = c.klasse, .schotPers = c.size}, c.size, c.shot);
        EXPECT_NEAR(Field("TotPers", "Totaal").toDouble(), c.totaal, 1e-9);
        EXPECT_NEAR(Field("TotPers", "Gem.").toDouble(), c.gem, 1e-9);
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(Field("TotPers", QStringLiteral("Serie%1").arg(i)).toDouble(), c.series[size_t(i - 1)],
                        std::abs(c.series[size_t(i - 1)]) * 1e-15 + 1e-9)
                << i;
        EXPECT_EQ(Field("TotPers", "opTiende").toBool(), QString(c.klasse) == "T");
        EXPECT_EQ(Field("TotPers", "Klasse").toString(), c.klasse);
        EXPECT_EQ(Field("TotPers", "Naam").toString(), "Smit, Jan");
        EXPECT_EQ(Field("TotPers", "VerNaam").toString(), "De Roos");
        EXPECT_EQ(Field("TotPers", "Aantal").toString().size(), 33);
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(CombinedTest, PackedTenthsRowKeepsEveryDigit) {
    std::vector<int> tenths40;
    for (int i = 1; i <= 12; ++i) tenths40.push_back(1000 + i);
    Shoot({.klPers = "T", .schotPers = 40}, 40, SeriesOf(tenths40, 10, true));
    const QString expected[6] = {"0", "1002100100000000", "1006100510041003", "1010100910081007", "1011", "1012"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Digits(Field("TotPers", QStringLiteral("Serie%1").arg(i)).toDouble(), true), expected[i - 1]) << i;
    // the tie-break key counts every one of the 120 shots: all tens
    EXPECT_EQ(Field("TotPers", "Aantal").toString(), QStringLiteral("120") + QString(30, '0'));
}

TEST_F(CombinedTest, RankingReadsThePackedSeriesInShootingOrder) {
    std::vector<int> tenths40;
    QStringList texts;
    for (int i = 1; i <= 12; ++i) {
        tenths40.push_back(1000 + i);
        texts << QStringLiteral("%1,%2").arg(100 + i / 10).arg(i % 10);
    }
    Shoot({.klPers = "T", .schotPers = 40}, 40, SeriesOf(tenths40, 10, true));
    TZQTotalen t;
    t.RunQuery(dvPersoonlijk, kCombined, "T");
    t.First();
    ASSERT_FALSE(t.Eof());
    t.ReadRow(dvPersoonlijk);
    EXPECT_EQ(t.SerieCount(), 12);
    QStringList read;
    for (int b = 1; b <= t.SerieCount(); ++b) read << t.Serie(b);
    EXPECT_EQ(read, texts);
    EXPECT_TRUE(t.HasDecimals());
    EXPECT_EQ(t.Totaal(), "1207,8");
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(CombinedTest, PersonalRowOnlyForAPersonalClass) {
    Shoot({}, 20, [](int) { return 90; });
    ASSERT_TRUE(Field("TotPers", "Totaal").isValid());
    const struct {
        const char* klasse;
        bool pers;
    } cases[] = {{"NB", true}, {"", true}, {"A", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klasse);
        Shoot({.klPers = c.klasse, .pers = c.pers}, 20, [](int) { return 90; });
        EXPECT_FALSE(Field("TotPers", "Totaal").isValid());
        Shoot({}, 20, [](int) { return 90; });   // back again
        EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 540);
    }
}

TEST_F(CombinedTest, MissingComponentCardChangesNoRow) {
    Shooter x = Member("1");
    x.kvx = true;
    x.klKvX = "A";
    x.klVB = "V";
    x.vbPers = 2;
    for (const char* lic : {"2", "3"}) Shoot(Member(lic), 20, [](int) { return 80; });
    Shoot(x, 20, [](int) { return 90; });
    const QStringList tables{"TotPers", "KSC2", "TotKvX", "TotVB"};
    const QStringList fields{"Totaal", "Totaal", "Totaal", "Serie1"};
    QList<QVariant> before;
    for (int i = 0; i < tables.size(); ++i) before << Field(tables[i], fields[i]);
    const QVariant team = Team("Totaal");
    ASSERT_TRUE(team.isValid());
    const int cards = Count("NVB2");
    ASSERT_EQ(cards, 2);

    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        // new shots for every component, then one card taken away
        StoreCards("1", Split(20, [](int) { return 100; }));
        TPSC p;
        p.Delete("1", kComponents[missing]);
        TComponentShots c[3];
        c[2][0].SetShot(77);   // a component after the missing one is not touched
        EXPECT_FALSE(s->LoadCombinedShots("1", kCombined, c[0], c[1], c[2]));
        if (missing > 0) {
            EXPECT_EQ(c[0][0].Shot(), 100);
        }
        if (missing < 2) {
            EXPECT_EQ(c[2][0].Shot(), 77);
        }

        s->CalculateCombinedTotals();
        for (int i = 0; i < tables.size(); ++i) EXPECT_EQ(Field(tables[i], fields[i]), before[i]) << tables[i].toStdString();
        EXPECT_EQ(Team("Totaal"), team);
        EXPECT_EQ(Count("NVB2"), cards);
    }
    // an unknown combined discipline has no cards either
    TComponentShots c[3];
    EXPECT_FALSE(s->LoadCombinedShots("1", "XX", c[0], c[1], c[2]));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(CombinedTest, TeamMemberRowsAndTheTeam) {
    const struct {
        const char* klasse;
        int shot;
        double totaal;
        double serie1;
        int a9;   // nines: shots of 9 or 9,x
    } cases[] = {
        {"K", 95, 540, 90, 60},
        {"T", 95, 570, 95, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klasse);
        s->ClearAllScores();
        // four members of a team of at most three: no question is asked
        for (const char* lic : {"1", "2", "3", "4"}) {
            Shooter m = Member(lic);
            m.klKorps = c.klasse;
            const int value = QString(lic) == "4" ? c.shot - 10 : c.shot;
            Shoot(m, 20, [value](int) { return value; });
        }
        EXPECT_NEAR(Field("KSC2", "Totaal").toDouble(), c.totaal, 1e-9);
        EXPECT_NEAR(Field("KSC2", "Gem.").toDouble(), c.totaal / 60, 1e-9);
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(Field("KSC2", QStringLiteral("Serie%1").arg(i)).toDouble(), c.serie1, 1e-9) << i;
        EXPECT_EQ(Field("KSC2", "a9").toInt(), c.a9);
        EXPECT_EQ(Field("KSC2", "Schoten").toInt(), 20);
        EXPECT_EQ(Field("KSC2", "KorpsNr").toInt(), 1);
        EXPECT_EQ(Count("KSC2"), 4);
        const QVariant teamTotal = Value(
            "SELECT \"Totaal\" FROM \"TotKorps\" WHERE \"Klasse\" = :k AND \"KorpsNr\" = 1", {{"k", c.klasse}});
        EXPECT_NEAR(teamTotal.toDouble(), 3 * c.totaal, 1e-9);
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);

    // a member leaving the team takes his row with him, and the team of two left has none
    s->ClearAllScores();
    for (const char* lic : {"1", "2", "3"}) Shoot(Member(lic), 20, [](int) { return 90; });
    ASSERT_DOUBLE_EQ(Team("Totaal").toDouble(), 1620);
    Shoot(Member("3", 0), 20, [](int) { return 90; });
    EXPECT_FALSE(Field("KSC2", "Totaal", "3").isValid());
    EXPECT_EQ(Count("KSC2"), 2);
    // the remaining members recompute their team: two members make no team
    Shoot(Member("1"), 20, [](int) { return 90; });
    EXPECT_FALSE(Team("Totaal").isValid());
}

TEST_F(CombinedTest, PackedTeamMemberRow) {
    std::vector<int> whole60;
    for (int i = 1; i <= 18; ++i) whole60.push_back(80 + i);
    for (const char* lic : {"1", "2", "3"}) {
        Shooter m = Member(lic);
        m.schotKorps = 60;
        Shoot(m, 60, SeriesOf(whole60, 10, false));
    }
    EXPECT_DOUBLE_EQ(Field("KSC2", "Totaal").toDouble(), 1611);
    EXPECT_DOUBLE_EQ(Field("KSC2", "Gem.").toDouble(), 1611 / 180.0);
    const QString member[6] = {"84008300820081", "88008700860085", "92009100900089", "96009500940093", "97", "98"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Digits(Field("KSC2", QStringLiteral("Serie%1").arg(i)).toDouble(), false), member[i - 1]) << i;
    // the team adds its members' fields, so each group holds the sum of one series
    EXPECT_EQ(Digits(Team("Tot4").toDouble(), false), "288028502820279");
    EXPECT_DOUBLE_EQ(Team("Tot6").toDouble(), 3 * 98);
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 3 * 1611);
}

TEST_F(CombinedTest, PackedTeamSeriesInTenthsAddUpExactly) {
    // three members with different series of 10 shots in tenths (units of a tenth)
    auto target = [](int member, int series) { return 900 + 9 * series + 5 * member; };
    for (int j = 1; j <= 3; ++j) {
        std::vector<int> targets;
        for (int i = 1; i <= 18; ++i) targets.push_back(target(j, i));
        Shooter m = Member(QString::number(j));
        m.klKorps = "T";
        m.schotKorps = 60;
        Shoot(m, 60, SeriesOf(targets, 10, true));
    }
    auto teamField = [this](const QString& field) {
        return Value(QStringLiteral("SELECT \"%1\" FROM \"TotKorps\" WHERE \"Klasse\" = 'T' AND \"KorpsNr\" = 1")
                         .arg(field),
                     {})
            .toDouble();
    };
    auto sum = [&](int series) { return qint64(target(1, series) + target(2, series) + target(3, series)); };
    auto packed = [&](int first, int last) {
        qint64 v = 0;
        for (int i = last; i >= first; --i) v = v * 10000 + sum(i);
        return QString::number(v);
    };
    // 18 series: the last two stand alone, the groups of four run back from series 16
    const QString fields[6] = {packed(1, 4), packed(5, 8), packed(9, 12), packed(13, 16), packed(17, 17),
                               packed(18, 18)};
    for (int f = 1; f <= 6; ++f)
        EXPECT_EQ(Digits(teamField(QStringLiteral("Tot%1").arg(f)), true), fields[f - 1]) << "Tot" << f;
    qint64 total = 0;
    for (int i = 1; i <= 18; ++i) total += sum(i);
    EXPECT_EQ(std::llround(teamField("Totaal") * 10), total);
}

TEST_F(CombinedTest, FixedLaneCardsCutFromTheCombinedShots) {
    // combined shot k scores: component 1 ten, component 2 nine, component 3 eight
    const TShotFn byComponent = [](int k) { return k <= 10 ? 100 : k <= 20 ? 90 : 80; };
    const struct {
        const char* name;
        int vbPers;
        int schotVB;
        TShotFn shot;
        std::vector<double> totals;   // card 1, 2, ...
    } cases[] = {
        // card 4 wraps round to the start of component 1
        {"wrap-around", 4, 10, byComponent, {100, 90, 80, 100}},
        // cards of 15 cut across the components
        {"across components", 2, 15, byComponent, {145, 125}},
        // shot 2 empty: the combined card has no data
        {"no data", 2, 10, [](int k) { return k == 2 ? -1 : 100; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shooter x;
        x.klVB = "V";
        x.vbPers = c.vbPers;
        x.schotVB = c.schotVB;
        x.schotPers = 10;
        x.schotKorps = 10;
        Shoot(x, 10, c.shot);
        EXPECT_EQ(Count("NVB2"), int(c.totals.size()));
        for (size_t i = 0; i < c.totals.size(); ++i) {
            EXPECT_DOUBLE_EQ(Nvb("Totaal", int(i + 1)).toDouble(), c.totals[i]) << i + 1;
            EXPECT_EQ(Nvb("Schoten", int(i + 1)).toInt(), c.schotVB);
            EXPECT_FALSE(Nvb("Extra", int(i + 1)).toBool());
        }
        // the fixed-lane totals follow the cards
        if (c.totals.empty()) {
            EXPECT_FALSE(Field("TotVB", "Serie1").isValid());
        } else {
            EXPECT_DOUBLE_EQ(Field("TotVB", "Serie1").toDouble(), *std::max_element(c.totals.begin(), c.totals.end()));
        }
    }
    // without fixed lanes the cut cards go
    Shoot({}, 10, byComponent);
    EXPECT_EQ(Count("NVB2"), 0);
}

TEST_F(CombinedTest, ChampionshipOverTheFirstSixtyCombinedShots) {
    // component 1 scores ten, 2 nine, 3 eight (in tenths: +0.5)
    const auto byComponent = [](int size) {
        return TShotFn([size](int k) { return k <= size ? 105 : k <= 2 * size ? 95 : 85; });
    };
    const auto range = [](int first, int last) {
        return std::function<void(TKvXOptions&, int)>(
            [first, last](TKvXOptions& o, int which) {
                for (int b = first; b <= last; ++b) which == 1 ? o.SetOptelling1(b, true) : o.SetOptelling2(b, true);
            });
    };
    const struct {
        const char* name;
        int size;
        const char* klasse;
        bool eenKlasse;
        std::function<void(TKvXOptions&, int)> sel1, sel2;
        double totaal, totaal2;
        QString aantal;
    } cases[] = {
        // 3 x 40: the first 60 shots are component 1 and half of component 2
        {"3 x 40, all 60", 40, "A", false, range(1, 60), range(41, 60), 40 * 10 + 20 * 9, 20 * 9,
         "040040" + QString(27, '0')},
        {"3 x 40 in tenths", 40, "T", false, range(1, 60), range(41, 60), 40 * 10.5 + 20 * 9.5, 20 * 9.5,
         "040040" + QString(27, '0')},
        // one class for everybody counts whole rings, whatever the class
        {"one class", 40, "T", true, range(1, 60), range(41, 60), 40 * 10 + 20 * 9, 20 * 9,
         "040040" + QString(27, '0')},
        // 3 x 10: all three components in the first 30 shots; the larger sum comes first
        {"3 x 10", 10, "A", false, range(21, 30), range(1, 30), 100 + 90 + 80, 80, "010010020" + QString(24, '0')},
        // series of 6: six series are the first 36 shots
        {"3 x 24", 24, "A", false, range(1, 60), range(60, 60), 24 * 10 + 12 * 9, 0, "024012" + QString(27, '0')},
        // equal sums: the first selection is Totaal
        {"equal", 20, "A", false, range(1, 10), range(11, 20), 100, 100, "020" + QString(30, '0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKvXOptions fresh;
        for (int b = 1; b <= 60; ++b) fresh.SetOptelling1(b, false);
        fresh.SetEenKlasse(c.eenKlasse);
        c.sel1(fresh, 1);
        c.sel2(fresh, 2);
        match->KvX().Assign(fresh);
        Shoot({.klKvX = c.klasse, .kvx = true, .schotPers = c.size}, c.size, byComponent(c.size));
        EXPECT_NEAR(Field("TotKvX", "Totaal").toDouble(), c.totaal, 1e-9);
        EXPECT_NEAR(Field("TotKvX", "Totaal2").toDouble(), c.totaal2, 1e-9);
        EXPECT_EQ(Field("TotKvX", "Aantal").toString(), c.aantal);
        EXPECT_EQ(Field("TotKvX", "Klasse").toString(), c.klasse);
    }
    // no longer in the championship: the row goes
    Shoot({.klKvX = "A", .kvx = false}, 20, byComponent(20));
    EXPECT_FALSE(Field("TotKvX", "Totaal").isValid());
}

TEST_F(CombinedTest, OperationsWithAnOldKeyMoveTheRows) {
    // the championship row and the cut cards follow a changed licence
    Shooter x;
    x.lic = "5";
    x.kvx = true;
    x.klKvX = "A";
    x.klVB = "V";
    x.vbPers = 1;
    Shoot(x, 20, [](int) { return 90; });
    ASSERT_TRUE(Field("TotKvX", "Totaal", "5").isValid());
    x.lic = "6";
    Put(x);
    StoreCards("6", Split(20, [](int) { return 100; }));
    TComponentShots c[3];
    ASSERT_TRUE(s->LoadCombinedShots("6", kCombined, c[0], c[1], c[2]));
    s->UpdateTotKvXFromCombined("5", kCombined, c[0], c[1], c[2]);
    TCombinedDisciplinesTotals lanes;
    lanes.Calculate(60, c[0], c[1], c[2]);
    s->UpdateNvbFromCombined("5", kCombined, lanes);
    EXPECT_FALSE(Field("TotKvX", "Totaal", "5").isValid());
    EXPECT_DOUBLE_EQ(Field("TotKvX", "Totaal", "6").toDouble(), 150);
    EXPECT_EQ(Value("SELECT count(*) FROM \"NVB2\" WHERE \"LicNr\" = :l", {{"l", TBaseSchutter::KeyForm("5")}}).toInt(),
              0);
    EXPECT_EQ(Value("SELECT \"Totaal\" FROM \"NVB2\" WHERE \"LicNr\" = :l", {{"l", TBaseSchutter::KeyForm("6")}})
                  .toDouble(),
              100);
}

TEST_F(CombinedTest, AnUnusableComponentSizeStoresNothing) {
    Shoot({}, 20, [](int) { return 90; });
    ASSERT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 540);
    const struct {
        const char* name;
        Shooter x;
        bool raises;
    } cases[] = {
        {"personal size 25", {.schotPers = 25}, true},
        {"team size 25", {.klKorps = "K", .korps = 1, .schotKorps = 25}, true},
        // a size only a competition he does not shoot would use is not looked at
        {"team size 25 without a team", {.schotKorps = 25}, false},
        {"personal size 0 outside the personal competition", {.pers = false, .schotPers = 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.x);
        StoreCards("1", Split(20, [](int) { return 100; }));
        if (c.raises) {
            try {
                s->CalculateCombinedTotals();
                ADD_FAILURE() << "no exception";
            } catch (const ECombinedTotalsError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("pShotCount onjuist"));
            }
            EXPECT_FALSE(dmBasis->Database1->InTransaction());
            EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 540);   // rolled back whole
        } else {
            EXPECT_NO_THROW(s->CalculateCombinedTotals());
        }
    }
    EXPECT_EQ(Count("KSC2"), 0);
}

TEST_F(CombinedTest, RecalculatingEveryTotalReachesCombinedDisciplines) {
    Shoot({.lic = "1"}, 20, [](int) { return 90; });
    Shoot({.lic = "2", .schotPers = 40}, 40, [](int) { return 80; });
    s->ClearTotals();
    ASSERT_EQ(Count("TotPers"), 0);
    // a fresh facade recomputes combined disciplines without being told how
    FreeGlobalSchutter();
    CreateGlobalSchutter();
    s = Schutter;
    s->RecalculateAllTotals();
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "1").toDouble(), 540);
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "2").toDouble(), 960);
    EXPECT_FALSE(dmBasis->Database1->InTransaction());
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

} // namespace
