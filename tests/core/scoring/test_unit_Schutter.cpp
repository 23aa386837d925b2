// The totals facade TSchutter on a temporary match: the personal,
// championship, team and fixed-lane totals derived from a card, the
// full-team question (asked outside the transaction), moving a shooter,
// removing results, the interval-prize rebuild, the questions of the score
// forms, the year results and the all-or-nothing recompute.
#include "core/scoring/unit_Schutter.h"

#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include "platform/rtl/DateTime.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/FakeClock.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/store/unit_Ver.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "core/store/unit_StoreSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A shooter of discipline "TST" as the shooter editor would store him (Put
// and Shoot give him the discipline).
using Shooter = TShooterFields;

Shooter InTst(Shooter x) {
    x.discipline = "TST";
    return x;
}

// Fills only the first count shots and leaves the rest in their default empty state. Shot values
// are in tenths of a ring, so NvbCard(80) is ten shots of 8.0 and totals 80, while NvbCard(95)
// totals 95 in a tenths class and 90 in a whole-ring class.
TNvbShots NvbCard(int value, int count = 10) {
    TNvbShots s;
    for (int k = 1; k <= count; ++k) s[size_t(k - 1)].SetShot(value);
    return s;
}

// The LicNr columns hold the licence in its key form, padded on the left to eight places ("12" is
// stored as six blanks and 12). A query that compares with the licence as typed would find no row,
// so every lookup by licence here goes through this.
QString Key(const QString& lic) { return TBaseSchutter::KeyForm(lic); }

class SchutterTest : public TemporaryMatchTest {
protected:
    // The discipline and its classes must be in the match before a shooter is stored, since the
    // totals look up the shooter's class there to choose between whole rings and tenths.
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("TST");
        d->SetNaam("Test");
        AddClasses(d);
        StartSchutter();
    }

    // Stores the shooter and loads him into the facade.
    void Put(const Shooter& x) {
        // Stores the shooter but no card, so no total is computed. The facade then works on him,
        // and later calls on s such as StorePscShots apply to him. The assertion ends only this
        // helper when the load fails; the test that called it runs on.
        StoreShooter(InTst(x));
        ASSERT_TRUE(s->Naw().Load(x.lic, "TST"));
    }
    // The shooter with a card stored and every total computed.
    void Shoot(const Shooter& x, const TPscShots& shots) {
        // Unlike Put, this ends with the card stored and the totals written, so a test can read
        // the tables directly afterwards. Any question the recompute asks comes up inside this
        // call, so its answer must be queued before it.
        StoreShooter(InTst(x));
        ASSERT_TRUE(ShootThroughEngine(*s, x.lic, "TST", shots));
    }
    // A team member of club 12, class K, team 1 (unless told otherwise).
    static Shooter Member(const QString& lic, int korps = 1, const QString& ver = "12") {
        Shooter m;
        m.AsTeamMember(lic, korps, ver);
        return m;
    }

    // A field of the shooter's row of a table (invalid when there is none).
    QVariant Field(const QString& table, const QString& field, const QString& lic = "1") {
        // Callers use isValid() on the result to tell a missing row from a stored 0. NVB2 can hold
        // several rows for one shooter, which is why its cards are read through Nvb with a card
        // number instead.
        return Value(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"LicNr\" = :l").arg(field, table),
                     {{"l", Key(lic)}});
    }
    int Count(const QString& table) { return Value("SELECT count(*) FROM \"" + table + "\"").toInt(); }
    // The team row of club 12, class K and that number.
    QVariant Team(const QString& field, int korps = 1) {
        return Value(QStringLiteral("SELECT \"%1\" FROM \"TotKorps\" WHERE \"VerCode\" = '12' AND \"Klasse\" = 'K' "
                                    "AND \"KorpsNr\" = :k")
                         .arg(field),
                     {{"k", korps}});
    }
    // The shooter's fixed-lane card numbers, in number order.
    QList<int> NvbNumbers(const QString& lic = "1") {
        // Reads the numbers rather than a count, because the tests need to see which numbers
        // survive a recompute: {2, 3} and {1, 2} are both two cards but mean different things for
        // an extra card.
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        q.SetSQL(QStringList{"SELECT \"Nummer\" FROM \"NVB2\" WHERE \"LicNr\" = :l ORDER BY \"Nummer\""});
        q.ParamByName("l").SetValue(Key(lic));
        q.Open();
        QList<int> out;
        for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).AsInteger();
        return out;
    }
    QVariant Nvb(const QString& field, int nummer) {
        return Value(QStringLiteral("SELECT \"%1\" FROM \"NVB2\" WHERE \"LicNr\" = :l AND \"Nummer\" = :n").arg(field),
                     {{"l", Key("1")}, {"n", nummer}});
    }

};

// ------------------------------------------------------------ program-wide instance

TEST_F(SchutterTest, GlobalInstanceIsCreatedOnceAndFreedWithItsReference) {
    TSchutter* first = Schutter;
    // A second create must leave the existing object in place. Creates are not counted either: the
    // single free further on is enough to bring the pointer back to null.
    CreateGlobalSchutter();
    EXPECT_EQ(Schutter, first);
    EXPECT_EQ(Schutter->Psc().Table(), dmBasis->TPSC2);
    EXPECT_EQ(Schutter->TotVB().Table(), dmBasis->TTotVB);
    FreeGlobalSchutter();
    EXPECT_EQ(Schutter, nullptr);
    CreateGlobalSchutter();
    // The fixture's pointer still refers to the object that was just freed, so it has to be set to
    // the new one before anything else uses it.
    s = Schutter;
    EXPECT_NE(s, nullptr);
}

// ------------------------------------------------------------ names

TEST_F(SchutterTest, NameToUseFollowsTheNameType) {
    Put({.naam = "Jan", .achter = "de Vries"});
    const struct {
        int type;
        const char* name;
    } cases[] = {{0, "Jan de Vries"},   {1, "de Vries Jan"}, {2, "de Vries, Jan"}, {3, "de Vries"},
                 {4, "Jan"},            {5, "NameToUse Error"}, {-1, "NameToUse Error"}};
    // Types 0 to 4 each give a form of the name. A type outside that range, below or above, gives
    // the fixed error text and does not throw.
    for (const auto& c : cases) EXPECT_EQ(s->NameToUse(c.type), c.name) << c.type;
}

TEST_F(SchutterTest, TotalsRowsTakeTheResultNameType) {
    // The name is written into the rows at the moment they are stored, so the name type has to be
    // set before the card is shot.
    match->DB().SetOutputNameType(0);
    Shoot({.naam = "Jan", .achter = "Smit"}, SeriesCard(90));
    EXPECT_EQ(Field("TotPers", "Naam").toString(), "Jan Smit");
    EXPECT_EQ(Field("PSC2", "Naam").toString(), "Jan Smit");
}

// ------------------------------------------------------------ personal totals

TEST_F(SchutterTest, PersonalTotalsBySeriesLength) {
    // Whole-ring classes cut each shot to its ring before adding: 95 counts as 9, so 60 shots give
    // 540. With 24 shots the series are 6 long and each gives 6 x 9 = 54. With 45 shots the four
    // series cover 40 shots, and the last five appear only in 45 x 9 = 405. Class T keeps the
    // tenths: 10 x 9.5 = 95 per series. A series that is not shot is stored as -1, not 0.
    const struct {
        const char* klasse;
        int schotPers;
        int value;
        double totaal, gem;
        std::array<double, 6> series;
    } cases[] = {
        {"A", 60, 95, 540, 9, {90, 90, 90, 90, 90, 90}},
        {"A", 40, 95, 360, 9, {90, 90, 90, 90, -1, -1}},
        {"A", 24, 95, 216, 9, {54, 54, 54, 54, -1, -1}},   // series of 6
        {"A", 45, 95, 405, 9, {90, 90, 90, 90, -1, -1}},   // 41..45 in the total only
        {"T", 60, 95, 570, 9.5, {95, 95, 95, 95, 95, 95}},  // tenths
        {"A", 0, 95, 0, 0, {-1, -1, -1, -1, -1, -1}},      // no shots: average 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.klasse << " " << c.schotPers);
        // A card without any shot would remove the shooter's rows, so the case with SchotPers 0
        // still gets one shot. That shot lies beyond the counted ones, which leaves a row with
        // total 0 and average 0.
        Shoot({.klPers = c.klasse, .schotPers = c.schotPers}, SeriesCard(c.value, std::max(c.schotPers, 1)));
        EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), c.totaal);
        EXPECT_DOUBLE_EQ(Field("TotPers", "Gem.").toDouble(), c.gem);
        for (int i = 1; i <= 6; ++i)
            EXPECT_DOUBLE_EQ(Field("TotPers", QStringLiteral("Serie%1").arg(i)).toDouble(), c.series[size_t(i - 1)])
                << i;
        EXPECT_EQ(Field("TotPers", "opTiende").toInt(), QString(c.klasse) == "T" ? 1 : 0);
    }
}

TEST_F(SchutterTest, EmptyCellsCountDifferentlyPerTotal) {
    // Shots 5 and 7 empty: -1 as the score card stores an empty cell, -10 as
    // a cleared shot. The personal total ignores both; its tie-break key
    // counts -1 as a 0; the team-member row adds their own values.
    const struct {
        const char* klasse;
        int empty;
        double kscTotaal;
        int a0;
        const char* aantalTail;   // the zeros of the personal key
    } cases[] = {
        {"K", -1, 522, 2, "002"},
        {"K", -10, 520, 0, "000"},
        {"T", -1, 550.8, 2, "002"},
        {"T", -10, 549, 0, "000"},
    };
    // With 58 shots of 95 left, class K gives 58 x 9 = 522. A -1 cell cut to whole rings adds 0,
    // and a -10 cell adds -1, so two of them give 520. In tenths the same cells add -0.1 and -1.0
    // each: 551 - 0.2 = 550.8 and 551 - 2 = 549.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.klasse << " " << c.empty);
        TPscShots shots = SeriesCard(95);
        shots[4].SetShot(c.empty);
        shots[6].SetShot(c.empty);
        Shooter x = Member("1");
        // The personal class stays A in all four cases, so the personal figures must come out the
        // same while only the team class and the kind of empty cell vary.
        x.klPers = "A";
        x.klKorps = c.klasse;
        Shoot(x, shots);
        EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 522);
        EXPECT_DOUBLE_EQ(Field("TotPers", "Gem.").toDouble(), 9);
        // The key is made of groups of three digits, from the tens down to the zeros: 000 tens,
        // 058 nines, eight groups of 000 for the eights to the ones, and last the zeros. Keys of
        // fixed width can be compared as plain text.
        EXPECT_EQ(Field("TotPers", "Aantal").toString(), QString("000058") + QString(24, '0') + c.aantalTail);
        EXPECT_NEAR(Field("KSC2", "Totaal").toDouble(), c.kscTotaal, 1e-9);
        EXPECT_EQ(Field("KSC2", "a0").toInt(), c.a0);
        EXPECT_EQ(Field("KSC2", "a9").toInt(), 58);
    }
}

TEST_F(SchutterTest, LastShotDecidesWhetherTotalsAreComputed) {
    Put({});
    TPscShots shots = SeriesCard(90);
    // The shooter fires 60 shots, so shot 60 is his last one. While it is empty the card itself is
    // stored, as S59 and S60 show, but no totals row appears.
    shots[59].SetShot(-1);
    s->StorePscShots(shots, false);
    EXPECT_EQ(Field("PSC2", "S59").toInt(), 90);
    EXPECT_EQ(Field("PSC2", "S60").toInt(), -1);
    EXPECT_FALSE(Field("TotPers", "Totaal").isValid());

    // Shot 60 now holds a ten: 59 x 9 + 10 = 541.
    shots[59].SetShot(100);
    s->StorePscShots(shots, true);
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 541);
    // the facade holds the stored totals afterwards
    EXPECT_DOUBLE_EQ(s->TotPers().Totaal(), 541);
}

TEST_F(SchutterTest, OnlyACardWithoutAnyShotRemovesEveryRow) {
    // Two other members are needed, because a team row exists only from three members on. Shooter
    // 1 then completes the team, and taking his results away must make the row disappear again.
    for (const char* lic : {"2", "3"}) Shoot(Member(lic), SeriesCard(90));
    Shooter x = Member("1");
    x.kvx = true;
    x.klKvX = "A";
    Shoot(x, SeriesCard(95));
    ASSERT_TRUE(Team("Totaal").isValid());
    ASSERT_TRUE(Field("TotKvX", "Totaal").isValid());

    // the first shot missing: the card and every row stay, the empty shot
    // counted as any empty shot is
    TPscShots shots = SeriesCard(95);
    // Only the first shot is emptied, so a test for an empty card that looked at shot 1 alone
    // would wrongly throw away the other 59. The personal total becomes 59 x 9 = 531, the member
    // row 530 and the team 540 + 540 + 530 = 1610.
    shots[0].SetShot(-10);
    s->StorePscShots(shots, true);
    EXPECT_EQ(Field("PSC2", "S2").toInt(), 95);
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 59 * 9);
    EXPECT_TRUE(Field("TotKvX", "Totaal").isValid());
    EXPECT_DOUBLE_EQ(Field("KSC2", "Totaal").toDouble(), 59 * 9 - 1);   // -10 adds -1 there
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 540 + 540 + 59 * 9 - 1);

    // not one shot: the card cleared by hand goes with every row
    s->StorePscShots(TPscShots{}, true);
    EXPECT_FALSE(Field("PSC2", "S2").isValid());
    EXPECT_FALSE(Field("TotPers", "Totaal").isValid());
    EXPECT_FALSE(Field("TotKvX", "Totaal").isValid());
    EXPECT_FALSE(Field("KSC2", "Totaal").isValid());
    EXPECT_FALSE(Team("Totaal").isValid());   // two members left
    EXPECT_EQ(Count("KSC2"), 2);
}

TEST_F(SchutterTest, TenthsTotalsDoNotDependOnTheOrderOfTheShots) {
    // Added up as floating tenths, these shots give 563.0999999999999 in one
    // order and 563.1 in the other: equal scores must stay equal for the
    // rankings, in every row that sums tenths.
    TPscShots forward, backward;
    int tenths = 0, firstTen = 0;
    for (int k = 1; k <= 60; ++k) {
        // The values run from 85 to 103 and add up to 5631 tenths over the sixty shots, so the
        // expected total is 563.1. The first ten add up to 939 tenths, a first series of 93.9.
        const int value = 85 + (3 * k) % 19;
        forward[size_t(k - 1)].SetShot(value);
        // Shot k goes to place 61 - k, so both cards hold the same values in opposite order.
        backward[size_t(60 - k)].SetShot(value);
        tenths += value;
    }
    for (int k = 1; k <= 10; ++k) firstTen += forward[size_t(k - 1)].Shot();
    // By default the championship counts only fifteen shots. With all sixty selected its total
    // covers the same shots as the other totals and can be compared with the same sum.
    for (int b = 1; b <= 60; ++b) match->KvX().SetOptelling1(b, true);
    Shooter x{.klPers = "T", .klKorps = "T", .korps = 1, .klKvX = "T", .kvx = true, .klVB = "T", .vbPers = 1};
    for (const TPscShots* card : {&forward, &backward}) {
        SCOPED_TRACE(card == &forward ? "forward" : "backward");
        Shoot(x, *card);
        // These comparisons use EXPECT_EQ on purpose. EXPECT_DOUBLE_EQ accepts values a few units
        // apart in the last place and would let 563.0999999999999 pass for 563.1.
        EXPECT_EQ(Field("TotPers", "Totaal").toDouble(), tenths / 10.0);
        EXPECT_EQ(Field("KSC2", "Totaal").toDouble(), tenths / 10.0);
        EXPECT_EQ(Field("TotKvX", "Totaal").toDouble(), tenths / 10.0);
        // The reversed card has other shots in its first series, so the expected first ten shots
        // hold for the forward card only. The totals over the whole card are checked for both.
        if (card == &forward) {
            EXPECT_EQ(Field("TotPers", "Serie1").toDouble(), firstTen / 10.0);
            EXPECT_EQ(Field("KSC2", "Serie1").toDouble(), firstTen / 10.0);
            EXPECT_EQ(Nvb("Totaal", 1).toDouble(), firstTen / 10.0);
        }
    }
}

// ------------------------------------------------------------ championship

TEST_F(SchutterTest, ChampionshipSelections) {
    // shots 1..10 score 10, 11..60 score 8 (in tenths: 100 and 80)
    TPscShots shots = SeriesCard(80);
    for (int k = 0; k < 10; ++k) shots[size_t(k)].SetShot(100);
    const struct {
        const char* name;
        std::function<void(TKvXOptions&)> setup;
        double totaal, totaal2;
    } cases[] = {
        // the defaults: 1-5, 11-15, 21-25 and no second selection
        {"defaults", [](TKvXOptions&) {}, 50 + 40 + 40, 0},
        {"equal sums", [](TKvXOptions& o) { for (int b = 1; b <= 60; ++b) o.SetOptelling2(b, o.Optelling1(b)); },
         130, 130},
        {"second higher", [](TKvXOptions& o) { for (int b = 1; b <= 15; ++b) o.SetOptelling2(b, true); }, 140, 130},
    };
    // The higher of the two selections goes into Totaal, whichever one was set up as first.
    // Selecting shots 1-15 as the second gives 10 x 10 + 5 x 8 = 140 against 130 for the default,
    // so 140 becomes Totaal and 130 Totaal2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The options belong to the match and outlast a case, so each case starts from the
        // defaults. Otherwise the second selection of one case would still count in the next.
        TKvXOptions fresh;
        match->KvX().Assign(fresh);
        c.setup(match->KvX());
        Shoot({.klKvX = "A", .kvx = true}, shots);
        EXPECT_DOUBLE_EQ(Field("TotKvX", "Totaal").toDouble(), c.totaal);
        EXPECT_DOUBLE_EQ(Field("TotKvX", "Totaal2").toDouble(), c.totaal2);
    }
}

TEST_F(SchutterTest, ChampionshipInOneClassCountsWholeRingsWithoutLookup) {
    // With one class for the whole championship the shooter's KlKvX is stored as it stands and
    // tenths are off, even though his personal class is T. Each of the fifteen selected shots of
    // 95 therefore counts 9, which gives 135.
    match->KvX().SetEenKlasse(true);
    // "KvX" is no class of the discipline: with one class it is not looked up
    Shoot({.klPers = "T", .klKvX = "KvX", .kvx = true}, SeriesCard(95));
    EXPECT_DOUBLE_EQ(Field("TotKvX", "Totaal").toDouble(), 15 * 9);
    EXPECT_EQ(Field("TotKvX", "opTiende").toInt(), 0);
    EXPECT_EQ(Field("TotKvX", "Klasse").toString(), "KvX");
    // the tie-break key: fifteen nines
    EXPECT_EQ(Field("TotKvX", "Aantal").toString().mid(3, 3), "015");
}

// ------------------------------------------------------------ teams

TEST_F(SchutterTest, TeamTotalsFromTheThreeBestMembers) {
    // The three members are shot out of order of strength, so the order in the row must come from
    // sorting on the average and not from the order of storing.
    Shoot(Member("1"), SeriesCard(90));
    Shoot(Member("2"), SeriesCard(80));
    EXPECT_FALSE(Team("Totaal").isValid()) << "two members make no team";
    Shoot(Member("3"), SeriesCard(100));
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 540 + 480 + 600);
    // The team average is taken per shot, not per member: 1620 over 180 shots is 9.
    EXPECT_DOUBLE_EQ(Team("Gem.").toDouble(), 9);
    EXPECT_EQ(Team("LicNr1").toString(), Key("3"));   // highest average first
    EXPECT_EQ(Team("LicNr3").toString(), Key("2"));
    // Each series of the team is the sum of the same series of its members: 90 + 80 + 100 = 270
    // for the first.
    EXPECT_DOUBLE_EQ(Team("Tot1").toDouble(), 270);
    EXPECT_EQ(Team("VerNaam").toString(), "De Roos");
    // The key is counted over the shots of all three members: 60 tens, 60 nines and 60 eights,
    // then zeros for the lower rings.
    EXPECT_EQ(Team("Aantal").toString(), "060060060" + QString(24, '0'));

    // a fourth, lower member (the team is full: asked, and accepted) changes nothing
    dialogs.QueueAnswer(ModalResult::Yes);
    Shoot(Member("4"), SeriesCard(70));
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 1620);
    // The fourth member keeps a row of his own in KSC2 although he does not count in the team
    // total. That row is what lets him count later, when a better member leaves.
    EXPECT_EQ(Count("KSC2"), 4);
    EXPECT_EQ(Count("TotKorps"), 1);
}

TEST_F(SchutterTest, TeamTotalInTenthsIsTheExactSumOfItsMembers) {
    // member totals 425.7, 417.0 and 411.1: as floating values they do not
    // add up to 1253.8 exactly, and would rank apart from another team's
    // 1253.8
    const struct {
        const char* lic;
        int base, last;
    } members[] = {{"1", 71, 68}, {"2", 70, 40}, {"3", 69, 40}};
    // Each member fires 59 equal shots and one odd last shot: 59 x 71 + 68 = 4257 tenths, 59 x 70
    // + 40 = 4170 and 59 x 69 + 40 = 4111. Together that is 12538 tenths, so 1253.8 must come out
    // exactly.
    for (const auto& m : members) {
        TPscShots shots = SeriesCard(m.base);
        shots[59].SetShot(m.last);
        Shooter x = Member(m.lic);
        x.klKorps = "T";
        Shoot(x, shots);
    }
    // Team reads class K only, and these members shoot in class T, so the row is looked up by its
    // own class.
    const QString team = "SELECT \"%1\" FROM \"TotKorps\" WHERE \"Klasse\" = 'T'";
    EXPECT_EQ(Value(team.arg("Totaal")).toDouble(), 1253.8);
    EXPECT_EQ(Value(team.arg("TotaalS1")).toDouble(), 425.7);
    // the last series of each member holds the odd shot: 70.7 + 67.0 + 66.1
    EXPECT_EQ(Value(team.arg("Tot6")).toDouble(), 203.8);
    EXPECT_DOUBLE_EQ(Value(team.arg("Tot1")).toDouble(), 71 + 70 + 69);
}

TEST_F(SchutterTest, FullTeamQuestion) {
    // max members, members already in, is the newcomer one of them, asked, answer, row stored
    const struct {
        int max;
        int existing;
        bool resave;
        bool asked;
        ModalResult answer;
        bool stored;
    } cases[] = {
        {3, 2, false, false, ModalResult::None, true},
        {3, 3, false, true, ModalResult::No, false},
        {3, 3, false, true, ModalResult::Yes, true},
        {3, 3, true, false, ModalResult::None, true},   // his own card again
        {3, 4, true, false, ModalResult::None, true},   // a member of a team over full (a fourth accepted with Yes)
        {2, 2, false, true, ModalResult::No, false},
        {4, 3, false, false, ModalResult::None, true},
        {4, 4, false, true, ModalResult::Yes, true},
    };
    // The question comes up only when the team already has its maximum and the shooter is not in
    // it yet. A member who stores his card again is never asked, not even in a team that is over
    // its maximum.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.existing << " " << c.resave);
        // Every case starts with an empty team. Members left from the case before would change how
        // many are already in.
        s->ClearAllScores();
        match->Klassen().DisciplineByCode("TST")->KlasseByCode("K")->SetMaxShootersKorps(c.max);
        for (int i = 1; i <= c.existing; ++i) {
            // Building a team over its maximum raises the question for each extra member during
            // the setup as well, so those need their own Yes before the case proper begins.
            if (i > c.max) dialogs.QueueAnswer(ModalResult::Yes);
            Shoot(Member(QString::number(10 + i)), SeriesCard(90));
        }
        // Removes the questions of the setup, so that the count below and Shown()[0] belong to the
        // shooter under test.
        dialogs.ClearShown();
        // a box must never wait while the database is locked
        dialogs.SetOnMessage([](const MessageRequest&) { EXPECT_FALSE(dmBasis->Database1->InTransaction()); });
        if (c.asked) dialogs.QueueAnswer(c.answer);
        // Licence 11 is the first member of the team built above, so a resave stores a card for
        // someone who is in already. Licence 1 is a newcomer.
        Shoot(Member(c.resave ? "11" : "1"), SeriesCard(95));
        dialogs.SetOnMessage({});
        ASSERT_EQ(dialogs.MessageCount(), c.asked ? 1 : 0);
        // The answer No keeps the member row out of KSC2.
        EXPECT_EQ(Field("KSC2", "Totaal", c.resave ? "11" : "1").isValid(), c.stored);
        if (c.asked) {
            const MessageRequest& r = dialogs.Shown()[0].request;
            EXPECT_EQ(r.caption, "Waarschuwing !");
            EXPECT_EQ(r.icon, MsgIcon::Warning);
            EXPECT_EQ(r.buttons, mbYesNo);
            EXPECT_EQ(r.defaultButton, mbNo);
            EXPECT_TRUE(r.text.startsWith(QStringLiteral("Er zijn al %1 schutters ingevoerd\r\n"
                                                         "Deze toch aan het korps toevoegen ?\r\n\r\n"
                                                         "Schutters reeds ingevoerd :\r\n")
                                              .arg(c.existing)))
                << r.text.toStdString();
            // the members from the last row of the team back to the first:
            // equal averages, so the higher licence first
            QString members;
            // All members average 9, so the licence decides the order. With three of them the text
            // lists 13, 12 and 11, each on a line of its own.
            for (int i = c.existing; i >= 1; --i)
                members += QStringLiteral(" -%1 Jansen, M%1\r\n").arg(10 + i);
            EXPECT_TRUE(r.text.endsWith("Schutters reeds ingevoerd :\r\n" + members)) << r.text.toStdString();
        }
    }
}

TEST_F(SchutterTest, MovingAShooterRecomputesBothTeams) {
    for (const char* lic : {"1", "2", "3"}) Shoot(Member(lic), SeriesCard(90));
    // The team is full with three members. Shooter 4 gets in with this Yes, and his 600 pushes one
    // of the totals of 540 out of the three that count.
    dialogs.QueueAnswer(ModalResult::Yes);
    Shoot(Member("4"), SeriesCard(100));
    Shoot(Member("5", 2), SeriesCard(80));
    Shoot(Member("6", 2), SeriesCard(80));
    ASSERT_FALSE(Team("Totaal", 2).isValid());
    ASSERT_DOUBLE_EQ(Team("Totaal", 1).toDouble(), 600 + 540 + 540);

    // the editor moves shooter 4 to team 2
    Shooter moved = Member("4", 2);
    // The order matters: the new data are stored and loaded first, and then ApplyShooterChange
    // gets the old licence, discipline, team number, class and club. The facade itself knows only
    // the new team by then, so the old one can be recomputed only from these arguments.
    Put(moved);
    s->ApplyShooterChange("4", "TST", 1, "K", "12");
    EXPECT_DOUBLE_EQ(Team("Totaal", 1).toDouble(), 3 * 540);
    // Team 2 had two members and no row. Shooter 4 makes it three, and 600 + 480 + 480 = 1560
    // appears, while team 1 falls back from 1680 to 1620.
    EXPECT_DOUBLE_EQ(Team("Totaal", 2).toDouble(), 600 + 480 + 480);
    // the new team's key counts only its own members: 60 tens, 120 eights
    EXPECT_EQ(Team("Aantal", 2).toString(), "060000120" + QString(24, '0'));
    EXPECT_EQ(Field("KSC2", "KorpsNr", "4").toInt(), 2);
}

TEST_F(SchutterTest, MovingIntoAFullTeamAnsweredNoLeavesTheOldTeamToo) {
    for (const char* lic : {"1", "2", "3"}) Shoot(Member(lic), SeriesCard(90));
    dialogs.QueueAnswer(ModalResult::Yes);
    Shoot(Member("4"), SeriesCard(100));
    for (const char* lic : {"5", "6", "7"}) Shoot(Member(lic, 2), SeriesCard(80));
    ASSERT_DOUBLE_EQ(Team("Totaal", 1).toDouble(), 600 + 540 + 540);

    // shooter 4 moves to the full team 2 and is not let in
    Put(Member("4", 2));
    // This No concerns the new team only. His place in the old team is given up either way, which
    // leaves six of the seven member rows.
    dialogs.QueueAnswer(ModalResult::No);
    s->ApplyShooterChange("4", "TST", 1, "K", "12");
    EXPECT_FALSE(Field("KSC2", "Totaal", "4").isValid()) << "in no team at all now";
    EXPECT_DOUBLE_EQ(Team("Totaal", 1).toDouble(), 3 * 540);
    EXPECT_DOUBLE_EQ(Team("Totaal", 2).toDouble(), 3 * 480);
    EXPECT_EQ(Count("KSC2"), 6);
}

TEST_F(SchutterTest, ChangedLicenceMovesCardAndTotals) {
    Shooter x{.lic = "7", .klVB = "A", .vbPers = 1, .recMed = true};
    Shoot(x, SeriesCard(90));
    // Card number 0 asks for a new number, and true marks the card as an extra one. The personal
    // card has already been cut into card 1, so the extra card becomes card 2.
    s->StoreNvbCard(NvbCard(80), 0, true);
    ASSERT_EQ(NvbNumbers("7"), QList<int>({1, 2}));   // the cut card, the extra card

    TNaw n;
    ASSERT_TRUE(n.Load("7", "TST"));
    n.SetLicentie("8");
    // The first two arguments name the row to replace, by its old licence and discipline. This
    // moves the shooter's own data only; his card, totals and year results still stand under
    // licence 7 until ApplyShooterChange moves them.
    n.SaveToTable("7", "TST", true);
    ASSERT_TRUE(s->Naw().Load("8", "TST"));
    s->ApplyShooterChange("7", "TST", 0, QString(), "12");

    EXPECT_FALSE(Field("PSC2", "S1", "7").isValid());
    EXPECT_EQ(Field("PSC2", "S1", "8").toInt(), 90);
    EXPECT_FALSE(Field("TotPers", "Totaal", "7").isValid());
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "8").toDouble(), 540);
    EXPECT_EQ(NvbNumbers("7"), QList<int>());
    // the extra card keeps its number, the cut card is cut again after it
    EXPECT_EQ(NvbNumbers("8"), QList<int>({2, 3}));
    EXPECT_FALSE(Field("JRES2", "Res2024", "7").isValid());
    EXPECT_DOUBLE_EQ(Field("JRES2", "Res2024", "8").toDouble(), 540);
    // The cut card of 90 ranks before the extra card of 80, so it is the first series, although it
    // now has the higher number.
    EXPECT_DOUBLE_EQ(Field("TotVB", "Serie1", "8").toDouble(), 90);
}

// ------------------------------------------------------------ fixed lanes

TEST_F(SchutterTest, CutCardsWrapAroundThePersonalCard) {
    TPscShots shots;
    // Shots 1-20 run from 99 down to 80, so cards 1 and 2 differ from each other and a wrap to the
    // wrong card would show. Forty shots fill four cards of ten; card 5 takes shots 1-10 again and
    // card 6 shots 11-20.
    for (int k = 1; k <= 40; ++k) shots[size_t(k - 1)].SetShot(k < 21 ? 100 - k : 60 + k % 10);
    Shoot({.klVB = "A", .vbPers = 6, .schotPers = 40, .schotKorps = 40, .schotVB = 10}, shots);
    ASSERT_EQ(NvbNumbers(), QList<int>({1, 2, 3, 4, 5, 6}));
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(Nvb(QStringLiteral("S%1").arg(k), 5), Nvb(QStringLiteral("S%1").arg(k), 1)) << k;
        EXPECT_EQ(Nvb(QStringLiteral("S%1").arg(k), 6), Nvb(QStringLiteral("S%1").arg(k), 2)) << k;
    }
    // whole rings: 99 is cut to 90
    EXPECT_EQ(Nvb("S1", 1).toInt(), 90);
    EXPECT_DOUBLE_EQ(Nvb("Totaal", 1).toDouble(), 90);
    EXPECT_EQ(Nvb("Extra", 1).toInt(), 0);
}

TEST_F(SchutterTest, ExtraCardsKeepTheirNumbers) {
    Put({.klVB = "T", .vbPers = 2});
    // There is no personal card yet, so nothing has been cut and the extra card gets number 1.
    s->StoreNvbCard(NvbCard(95), 0, true);
    ASSERT_EQ(NvbNumbers(), QList<int>({1}));
    EXPECT_DOUBLE_EQ(Nvb("Totaal", 1).toDouble(), 95);   // tenths class
    EXPECT_EQ(Nvb("Extra", 1).toInt(), 1);
    EXPECT_DOUBLE_EQ(Field("TotVB", "Serie1").toDouble(), 95);

    s->StorePscShots(SeriesCard(90), true);
    EXPECT_EQ(NvbNumbers(), QList<int>({1, 2, 3}));   // cut cards around the extra one
    // A number that exists replaces that card in place. The recompute after it cuts cards 2 and 3
    // again from the personal card but must leave card 1 with its 100.
    s->StoreNvbCard(NvbCard(100), 1, false);
    s->StorePscShots(SeriesCard(80), true);
    EXPECT_EQ(NvbNumbers(), QList<int>({1, 2, 3}));
    EXPECT_DOUBLE_EQ(Nvb("Totaal", 1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(Nvb("Totaal", 2).toDouble(), 80);

    TNvbShots back;
    ASSERT_TRUE(s->GetNvbShots(back, 1));
    EXPECT_EQ(back[0].Shot(), 100);
    EXPECT_FALSE(s->GetNvbShots(back, 9));
    EXPECT_EQ(dmBasis->TNVB2->IndexName(), QString());
}

TEST_F(SchutterTest, TotVBHoldsTheTenBestCards) {
    Put({.klVB = "T", .vbExtra = 11});
    // Each call with number 0 adds a card, so eleven are stored. The worst is the fifth and not
    // the last, so leaving out simply the newest card would give a wrong list.
    for (int i = 0; i < 11; ++i) s->StoreNvbCard(NvbCard(i == 4 ? 50 : 60 + i * 4), 0, true);
    // totals 60 64 68 72 50 80 ... 100: card 5 (the worst) drops out
    const std::array<double, 10> best{100, 96, 92, 88, 84, 80, 72, 68, 64, 60};
    for (int i = 1; i <= 10; ++i)
        EXPECT_DOUBLE_EQ(Field("TotVB", QStringLiteral("Serie%1").arg(i)).toDouble(), best[size_t(i - 1)]) << i;
    EXPECT_EQ(s->GetVBSeriesText(), "[100]  [96]  [92]  [88]  [84]  [80]  [72]  [68]  [64]  [60]  ");
    EXPECT_TRUE(s->HasNvbCards());
}

// ------------------------------------------------------------ removing results

TEST_F(SchutterTest, DeleteResults) {
    // Both modes remove the card, the totals and the fixed-lane cards. They differ in what stays:
    // without deleteShooter the shooter, his discipline row and his year row remain, with this
    // year's result emptied; with it these go too.
    for (bool deleteShooter : {false, true}) {
        SCOPED_TRACE(deleteShooter);
        s->ClearAllScores();
        for (const char* lic : {"2", "3"}) Shoot(Member(lic), SeriesCard(90));
        Shooter x = Member("1");
        x.klVB = "A";
        x.vbPers = 1;
        x.recMed = true;
        x.kvx = true;
        x.klKvX = "A";
        Shoot(x, SeriesCard(95));
        s->StoreNvbCard(NvbCard(90), 0, true);
        ASSERT_TRUE(Team("Totaal").isValid());

        s->DeleteResults("1", "TST", deleteShooter);
        for (const char* table : {"PSC2", "KSC2", "TotPers", "TotKvX", "TotVB"})
            EXPECT_FALSE(Field(table, "LicNr").isValid()) << table;
        EXPECT_EQ(NvbNumbers(), QList<int>());
        // Members 2 and 3 still have their rows, but two members make no team, so the team row
        // must go in the same step.
        EXPECT_FALSE(Team("Totaal").isValid());
        EXPECT_EQ(Field("SNaw", "LicNr").isValid(), !deleteShooter);
        EXPECT_EQ(Field("SDisciplines", "LicNr").isValid(), !deleteShooter);
        if (deleteShooter) {
            EXPECT_FALSE(Field("JRES2", "LicNr").isValid());
        } else {
            EXPECT_LT(Field("JRES2", "Res2024").toDouble(), 0);   // the year is empty now
        }
        EXPECT_EQ(Field("SNaw", "LicNr", "2").isValid(), true);
    }
}

TEST_F(SchutterTest, ClearScoresKeepsYearResultsAndIntervalPrize) {
    Shoot({.recMed = true}, SeriesCard(90));
    // The interval-prize table is filled by this call, so it has to be made before there is a row
    // whose survival can be checked.
    s->RebuildTotIntervalPrijs();
    ASSERT_EQ(Count("TotIntervalPrijs"), 1);
    s->ClearAllScores();
    for (const char* table : {"PSC2", "KSC2", "NVB2", "TotPers", "TotKvX", "TotKorps", "TotVB"})
        EXPECT_EQ(Count(table), 0) << table;
    EXPECT_EQ(Count("TotIntervalPrijs"), 1);
    EXPECT_EQ(Count("JRES2"), 1);
}

// ------------------------------------------------------------ interval prize

TEST_F(SchutterTest, IntervalPrizeRebuild) {
    // shooters 1 (interval prize, class A 60 shots) and 2 (no, class V 40 shots)
    Shoot({.lic = "1", .interval = true}, SeriesCard(95));
    Shoot({.lic = "2", .klPers = "V", .schotPers = 40, .interval = false}, SeriesCard(95));
    const struct {
        bool instelbaar;
        int type;
        int rows;
        double total1, total2;   // -2: no row
    } cases[] = {
        {false, 0, 2, 540, 360},
        {false, 1, 2, 360, 360},   // the smallest class of the discipline
        {false, 2, 2, 0, 0},
        {true, 0, 1, 540, -2},
    };
    // When the prize is not chosen per shooter, everyone gets a row; when it is, only shooter 1
    // does. Type 0 counts the shooter's own shots: 60 x 9 = 540 and 40 x 9 = 360. Type 1 counts
    // for both the 40 shots of the shortest class, so shooter 1 drops to 360. Type 2 writes the
    // rows with total 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.instelbaar << " " << c.type);
        match->Invoer().SetIntervalPrijsInstelbaar(c.instelbaar);
        match->IntervalPrijs().SetIntervalType(c.type);
        s->RebuildTotIntervalPrijs();
        EXPECT_EQ(Count("TotIntervalPrijs"), c.rows);
        EXPECT_DOUBLE_EQ(Field("TotIntervalPrijs", "Totaal", "1").toDouble(), c.total1);
        if (c.total2 < -1) {
            EXPECT_FALSE(Field("TotIntervalPrijs", "Totaal", "2").isValid());
        } else {
            EXPECT_DOUBLE_EQ(Field("TotIntervalPrijs", "Totaal", "2").toDouble(), c.total2);
        }
    }
    // These read the rows of the last case, type 0, where the whole card of shooter 1 counts.
    EXPECT_DOUBLE_EQ(Field("TotIntervalPrijs", "Serie1", "1").toDouble(), 90);
    EXPECT_EQ(Field("TotIntervalPrijs", "Klasse", "1").toString(), "A");
}

// ------------------------------------------------------------ questions

TEST_F(SchutterTest, TenthsQuestions) {
    const struct {
        Shooter x;
        bool pers, korps, kvx, any;
    } cases[] = {
        {{.klPers = "A"}, false, false, false, false},
        {{.klPers = "T"}, true, false, false, true},
        {{.klPers = "T", .pers = false}, false, false, false, false},
        {{.klKorps = "T", .korps = 1}, false, true, false, true},
        {{.klKorps = "T", .korps = 0}, false, false, false, false},
        {{.klKvX = "T", .kvx = true}, false, false, true, true},
        {{.klVB = "T", .vbPers = 0, .vbExtra = 1}, false, false, false, true},
        {{.klVB = "T", .vbPers = 0, .vbExtra = 0}, false, false, false, false},
    };
    int i = 0;
    // A tenths class alone is not enough; the shooter must also take part. The personal part needs
    // its flag, the team a number other than 0, the championship its flag, and the fixed lanes at
    // least one card, personal or extra.
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        Put(c.x);
        EXPECT_EQ(s->PersOpTiende(), c.pers);
        EXPECT_EQ(s->KorpsOpTiende(), c.korps);
        EXPECT_EQ(s->KvXOpTiende(), c.kvx);
        EXPECT_EQ(s->GetOpTiende(), c.any);
    }
    // With one championship class the shots count in whole rings, so the answer is no even for a
    // shooter in class T.
    match->KvX().SetEenKlasse(true);
    Put({.klKvX = "T", .kvx = true});
    EXPECT_FALSE(s->KvXOpTiende());

    // A class the discipline lacks is an error and not a silent "no tenths".
    Put({.klPers = "ZZ"});
    try {
        s->GetOpTiende();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Klasse 'ZZ' niet gevonden!");
    }
}

TEST_F(SchutterTest, CardQuestions) {
    Put({.schotPers = 40});
    // Forty of the fifty shots count, and two of those are emptied below, which leaves 38 x 9 =
    // 342.
    TPscShots shots = SeriesCard(95, 50);   // shots beyond SchotPers do not count
    shots[2].SetShot(-1);
    shots[3].SetShot(-10);
    // Only shot 10 gets a position. The range 1-10 therefore has one, 11-60 has none, and the
    // reversed range 10-9 holds no shots at all and answers no.
    shots[9].SetXOffset(120);
    s->StorePscShots(shots, true);
    EXPECT_EQ(s->GetPscTotal(), 38 * 9);
    EXPECT_FALSE(s->HasPrestatiePrijs());   // 342 < 500
    EXPECT_TRUE(s->PscHasPositions(1, 10));
    EXPECT_FALSE(s->PscHasPositions(11, 60));
    EXPECT_FALSE(s->PscHasPositions(10, 9));
    EXPECT_EQ(s->GetPscLowestShot(1, 3), 0);    // -1 counts as 0
    EXPECT_EQ(s->GetPscLowestShot(1, 10), -1);  // -10 counts as -1
    // Shots 5 to 10 leave out both emptied cells, so the lowest is a real shot: 95 counts as 9.
    EXPECT_EQ(s->GetPscLowestShot(5, 10), 9);

    TPscShots read;
    ASSERT_TRUE(s->GetPscShots(read));
    EXPECT_EQ(read[9].XOffset(), 120);
    EXPECT_FALSE(s->GetPscShots(read, "99", "TST"));

    // The new card replaces the old one completely: the offset of shot 10 must be gone as well,
    // not only the shot values.
    s->StorePscShots(SeriesCard(-10), false);
    EXPECT_EQ(s->GetPscLowestShot(1, 10), -1);
    EXPECT_FALSE(s->PscHasPositions(1, 10));

    Put({.schotPers = 60});
    s->StorePscShots(SeriesCard(90), true);
    EXPECT_TRUE(s->HasPrestatiePrijs());   // 540 >= 500
}

TEST_F(SchutterTest, RecordMedal) {
    using Years = std::map<int, std::pair<double, int>>;
    const struct {
        const char* name;
        Years years;
        int current;   // shot value of this year's 60 shots
        bool medal;
        int number;
    } cases[] = {
        {"no earlier year", {}, 90, true, 0},
        {"one year, beaten", {{2020, {500, 60}}}, 90, true, 1},
        {"one year, not beaten", {{2020, {560, 60}}}, 90, false, 0},
        {"improving years, beaten", {{2010, {480, 60}}, {2015, {500, 60}}, {2020, {530, 60}}}, 90, true, 3},
        {"improving years, not beaten", {{2010, {480, 60}}, {2020, {550, 60}}}, 90, false, 1},
        {"a lower later year", {{2010, {500, 60}}, {2020, {400, 60}}}, 90, true, 1},
        {"averages per year, beaten", {{2010, {380, 40}}}, 100, true, 1},   // 9.5 < 10.0
        {"a higher total is no higher average", {{2010, {380, 40}}, {2015, {540, 60}}}, 90, false, 0},
        {"this year's stored result is no earlier year", {{2020, {500, 60}}, {2024, {580, 60}}}, 90, true, 1},
    };
    // The current average must beat the best average of the earlier years. The number counts the
    // earlier years that each raised that best, less one when this year does not beat it. With
    // 480/60 = 8.0 and 550/60 = 9.17 against 9.0 now, there are two such years and no medal, so
    // the number is 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put({.recMed = true});
        // The year results and the card are set in the objects only and never stored. Both are
        // cleared for each case, since they would otherwise carry over from the one before.
        s->JRes().Clear();
        for (const auto& [year, result] : c.years) {
            s->JRes().Jaar(year).SetScore(result.first);
            s->JRes().Jaar(year).SetSchoten(result.second);
        }
        s->Psc().Clear();
        for (int k = 1; k <= 60; ++k) s->Psc().Shot(k).SetShot(c.current);
        // Starts at a value that no case expects, so a call that leaves the number unset is
        // noticed.
        int number = -5;
        EXPECT_EQ(s->HasRecordMedaille(number), c.medal);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(SchutterTest, YearResults) {
    Put({.recMed = true});
    s->StorePscShots(SeriesCard(90), true);
    // These years are put into the object after the card was stored, so the list must be read from
    // the object. A score of -1 marks a year without a result, which is why 2002 is missing from
    // the list.
    s->JRes().Jaar(2001).SetScore(500);
    s->JRes().Jaar(2001).SetSchoten(60);
    s->JRes().Jaar(2002).SetScore(-1);
    // The entry already in the list must disappear: the call replaces the contents and does not
    // add to them.
    QStringList list{"old"};
    s->GetYearResults(list);
    EXPECT_EQ(list, QStringList({"2001=500", "2024=540"}));
    // the current year was written by the recompute
    EXPECT_DOUBLE_EQ(Field("JRES2", "Res2024").toDouble(), 540);
    EXPECT_EQ(Field("JRES2", "S2024").toInt(), 60);
}

TEST_F(SchutterTest, YearOutsideTheTableWritesNoOtherYear) {
    Shoot({.recMed = true}, SeriesCard(90));
    ASSERT_DOUBLE_EQ(Field("JRES2", "Res2024").toDouble(), 540);
    // two years on, the objects and the table still end at 2025
    clock.SetNow(rtl::EncodeDate(2027, 2, 1));
    s->StorePscShots(SeriesCard(80), true);
    EXPECT_DOUBLE_EQ(Field("JRES2", "Res2024").toDouble(), 540);
    // A year beyond the last column must not end up in a column at either end of the range, so the
    // last and an early year are both checked to be still empty.
    EXPECT_LT(Field("JRES2", "Res2025").toDouble(), 0);
    EXPECT_LT(Field("JRES2", "Res1994").toDouble(), 0);
    QStringList list;
    s->GetYearResults(list);
    // The current year is listed although the table has no column for it: 60 x 8 = 480.
    EXPECT_EQ(list, QStringList({"2024=540", "2027=480"}));
    int number = 0;
    EXPECT_FALSE(s->HasRecordMedaille(number));   // 8.0 against 9.0 of 2024
}

TEST_F(SchutterTest, EveryRecomputedShooterGetsHisOwnYearRow) {
    Shoot({.lic = "1", .recMed = true}, SeriesCard(90));
    // the object still holds another shooter's year: it must not pass on
    s->JRes().Jaar(2001).SetScore(500);
    s->JRes().Jaar(2001).SetSchoten(60);
    Shoot({.lic = "2", .naam = "Piet", .recMed = false}, SeriesCard(80));
    EXPECT_EQ(Field("JRES2", "Naam", "2").toString(), s->NameToUse(match->DB().OutputNameType()));
    // A shooter without RecMed does get a year row with his name, but his 480 is not entered as a
    // result.
    EXPECT_LT(Field("JRES2", "Res2024", "2").toDouble(), 0) << "without RecMed no result of this year";
    EXPECT_LT(Field("JRES2", "Res2001", "2").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Field("JRES2", "Res2024", "1").toDouble(), 540);
    // a renamed shooter without RecMed gets his name refreshed in his row
    Shoot({.lic = "2", .naam = "Pieter", .recMed = false}, SeriesCard(80));
    EXPECT_TRUE(Field("JRES2", "Naam", "2").toString().contains("Pieter"));
    EXPECT_EQ(Count("JRES2"), 2);
}

// ------------------------------------------------------------ all or nothing

TEST_F(SchutterTest, FailingLaterStepLeavesTheOldState) {
    for (const char* lic : {"2", "3"}) Shoot(Member(lic), SeriesCard(90));
    Shoot(Member("1"), SeriesCard(80));
    ASSERT_DOUBLE_EQ(Team("Totaal").toDouble(), 1560);
    // By the time the missing table is reached, the card, the personal row, the member row and the
    // team row have all been written inside the transaction. The checks below therefore show that
    // each of them is rolled back.
    dmBasis->Database1->DropTable("TotVB");   // the last step fails

    // The error must reach the caller, and the transaction must be closed by then; one left open
    // would keep the database locked and stop the next store.
    EXPECT_THROW(s->StorePscShots(SeriesCard(100), true), Exception);
    EXPECT_FALSE(dmBasis->Database1->InTransaction());
    // The card itself is part of the same transaction as the totals, so the old shots of 80 are
    // back as well.
    EXPECT_EQ(Field("PSC2", "S1").toInt(), 80);
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal").toDouble(), 480);
    EXPECT_DOUBLE_EQ(Field("KSC2", "Totaal").toDouble(), 480);
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 1560);
}

// ------------------------------------------------------------ every total again

TEST_F(SchutterTest, RecalculateAllTotals) {
    Shoot({.lic = "1"}, SeriesCard(90));
    Shoot({.lic = "2"}, SeriesCard(80));
    // a combined discipline goes to its own sequence
    TKlassenList* combined = match->Klassen().Add();
    combined->SetCode("3H");
    combined->SetDrieHoudingen(true);
    TNaw n;
    n.Clear();
    n.SetLicentie("3");
    n.SetDiscipline("3H");
    n.SetKlPers("NB");
    // Empty old keys store him as a new shooter. He gets no card, since only the route he takes
    // matters here.
    n.SaveToTable(QString(), QString(), true);
    QStringList combinedSeen;
    // The callback receives the facade with the shooter loaded. Shooters 1 and 2 must not pass
    // through it, and shooter 3 must do so exactly once.
    s->SetCombinedRecompute([&](TSchutter& x) { combinedSeen << x.Naw().Licentie(); });

    // Empties the totals first, so the values found afterwards can come only from the recompute
    // and not from the two cards stored above.
    s->ClearTotals();
    ASSERT_EQ(Count("TotPers"), 0);
    s->RecalculateAllTotals();
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "1").toDouble(), 540);
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "2").toDouble(), 480);
    EXPECT_EQ(combinedSeen, QStringList({"3"}));
}

TEST_F(SchutterTest, ALicenceEndingInBlanksHasOneKeyInEveryTable) {
    // The blanks after the licence must be dropped before it is padded on the left. Otherwise the
    // tables could hold two different keys for the same shooter.
    Shoot({.lic = "12   ", .recMed = true}, SeriesCard(90));
    for (const char* table : {"SNaw", "SDisciplines", "PSC2", "TotPers", "JRES2"})
        EXPECT_EQ(Field(table, "LicNr", "12").toString(), "      12") << table;
    TPscShots read;
    EXPECT_TRUE(s->GetPscShots(read, "12", "TST"));
    EXPECT_TRUE(s->GetPscShots(read, "12   ", "TST"));
    QString first, last;
    EXPECT_TRUE(dmBasis->FindShooterName("12   ", first, last));
}

TEST_F(SchutterTest, ADisciplineCodeWithABlankAtItsCutFindsItsCards) {
    TKlassenList* d = match->Klassen().Add();
    d->SetCode("lg    x");   // the tables keep "LG" of it
    AddClasses(d);
    TNaw n;
    n.Clear();
    n.SetLicentie("5");
    n.SetDiscipline("lg    x");
    n.SetKlPers("A");
    n.SetPersoonlijk(true);
    n.SetSchotPers(60);
    n.SaveToTable(QString(), QString(), true);
    // He is loaded by the short code the tables hold, while the match knows the discipline by its
    // long one. The recompute has to bring the two together to find class A, or no total could be
    // computed.
    ASSERT_TRUE(s->Naw().Load("5", "LG"));
    s->StorePscShots(SeriesCard(90), true);
    EXPECT_DOUBLE_EQ(Value("SELECT \"Totaal\" FROM \"TotPers\" WHERE \"Discipline\" = 'LG'").toDouble(), 540);
}

TEST_F(SchutterTest, MemberWithoutACardKeepsHisTeamInTheRecompute) {
    for (const char* lic : {"1", "2", "3"}) Shoot(Member(lic), SeriesCard(90));
    // He counts as a member of team 1 but adds no result. His turn comes after the three members
    // with cards, so if an empty card simply removed the team, the row they had just made would be
    // lost.
    Put(Member("9"));   // in the team, no card yet, walked last
    s->ClearTotals();
    s->RecalculateAllTotals();
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 1620);
    // his own recompute keeps it too; with two members left it goes
    s->Psc().Clear();
    s->CalculateAllTotals();
    EXPECT_DOUBLE_EQ(Team("Totaal").toDouble(), 1620);
    // Now a member with a card leaves. Two are left, and the member without a card does not make
    // up the third.
    s->DeleteResults("3", "TST", false);
    EXPECT_FALSE(Team("Totaal").isValid());
}

TEST_F(SchutterTest, RecomputeOfEveryTotalSkipsAFailingShooterAndSaysWhy) {
    for (const char* lic : {"1", "2", "3"}) Shoot({.lic = lic}, SeriesCard(90));
    // a class the discipline lacks, needed after his personal row is written
    Put({.lic = "2", .klVB = "X", .vbPers = 1});
    s->ClearTotals();
    // The recompute reports the skipped shooters in a message box, which needs an answer ready.
    dialogs.QueueAnswer(ModalResult::OK);
    s->RecalculateAllTotals();
    EXPECT_FALSE(dmBasis->Database1->InTransaction());
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "1").toDouble(), 540);
    EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", "3").toDouble(), 540) << "the shooters after him are recomputed";
    // Each shooter is undone by himself: the personal row written before the error goes, while the
    // rows of shooters 1 and 3 stay.
    EXPECT_FALSE(Field("TotPers", "Totaal", "2").isValid()) << "the failing shooter's steps are undone";
    ASSERT_EQ(dialogs.MessageCount(), 1);
    const MessageRequest& r = dialogs.Shown()[0].request;
    EXPECT_EQ(r.icon, MsgIcon::Warning);
    EXPECT_EQ(r.text, "De totalen van deze schutters zijn niet herberekend:\r\n - 2 TST: Klasse 'X' niet gevonden!");
    dialogs.ClearShown();
}

TEST_F(SchutterTest, FullTeamQuestionOfTheRecomputeComesBeforeItsTransaction) {
    for (const char* lic : {"1", "2", "3"}) Shoot(Member(lic), SeriesCard(90));
    Put(Member("4"));
    // Loads the card of shooter 1 while shooter 4 remains the current one. The recompute that
    // follows therefore has shots to count for him.
    s->LoadPsc("1", "TST");   // his card is not stored yet
    dialogs.SetOnMessage([](const MessageRequest&) { EXPECT_FALSE(dmBasis->Database1->InTransaction()); });
    dialogs.QueueAnswer(ModalResult::Yes);
    s->CalculateAllTotals();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(Field("KSC2", "Totaal", "4").isValid());
    // the recompute of every total asks outside its batches too
    s->ClearTotals();
    dialogs.QueueAnswer(ModalResult::No);
    Shoot(Member("5"), SeriesCard(80));
    // Drops the questions asked so far, so the count at the end covers the recompute of every
    // total alone.
    dialogs.ClearShown();
    dialogs.QueueAnswer(ModalResult::No);
    s->RecalculateAllTotals();
    dialogs.SetOnMessage({});
    EXPECT_EQ(dialogs.MessageCount(), 1) << "only the fifth is a newcomer to a full team";
}

TEST_F(SchutterTest, NoAverageOfNothingIsStoredAsAnUnknownValue) {
    // table, shooter: a division by a count of 0 gives 0, never a missing value
    const struct {
        const char* table;
        Shooter shooter;
    } cases[] = {
        {"TotPers", {.schotPers = 0}},
        {"KSC2", {.klKorps = "K", .korps = 1, .schotKorps = 0}},
        {"NVB2", {.klVB = "A", .vbPers = 2, .schotVB = 10}},   // the second cut card has only empty shots
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        s->ClearAllScores();
        Shoot(c.shooter, SeriesCard(90, 10));
        // Without a row both checks below would say nothing: a count of missing values over an
        // empty table is 0 as well.
        ASSERT_GT(Count(c.table), 0);
        // Both checks are needed, because min() skips NULL values: a table with a missing average
        // next to a real one could still show a good minimum.
        EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Gem.\" IS NULL").arg(c.table)).toInt(), 0);
        EXPECT_EQ(Value(QStringLiteral("SELECT min(\"Gem.\") FROM \"%1\"").arg(c.table)).toDouble(), 0);
    }
    // With 0 shots per fixed-lane card the average of the extra card has nothing to divide by, and
    // must again be stored as 0.
    match->VB().SetVBSchoten(0);
    s->StoreNvbCard(NvbCard(90), 0, true);
    EXPECT_EQ(Value("SELECT \"Gem.\" FROM \"NVB2\" WHERE \"Extra\" = 1").toDouble(), 0);
}

TEST_F(SchutterTest, OldTeamTakesTheClubsNameOnly) {
    TVer ver;
    ver.Clear();
    ver.SetVerCode("12");
    ver.SetVerNaam("Schietclub Twaalf");
    ver.SetVerPlaats("Ede");
    // The club's own record has another name than the shooters carry, so the name in the team row
    // shows which of the two it was taken from.
    ver.SaveToTable(QString(), true);
    for (const char* lic : {"1", "2", "3", "4"}) {
        if (QString(lic) == "4") dialogs.QueueAnswer(ModalResult::Yes);
        Shoot(Member(lic), SeriesCard(90));
    }
    ASSERT_EQ(Team("VerNaam").toString(), "De Roos");   // the shooter's club name as he has it
    Put(Member("4", 2));
    // Team 1 is recomputed here as the old team, and its name now comes from the club record. The
    // place, Ede, must not be added to it.
    s->ApplyShooterChange("4", "TST", 1, "K", "12");
    EXPECT_EQ(Team("VerNaam").toString(), "Schietclub Twaalf");
}

TEST_F(SchutterTest, FixedLaneCardsLongerThanACardHoldAreNotCut) {
    // The personal card is long enough for two cards of 16 shots by wrapping round, but a
    // fixed-lane card has no room for 16. No card is cut then, and no error may stop the other
    // totals.
    Shoot({.klVB = "A", .vbPers = 2, .schotVB = 16}, SeriesCard(90));
    EXPECT_EQ(Count("NVB2"), 0);
    EXPECT_TRUE(Field("TotPers", "Totaal").isValid()) << "the rest of the recompute is done";
}

} // namespace

// ------------------------------------------------------------ licence key forms

TEST_F(SchutterTest, EveryLicenceIsStoredFoundLoadedAndItsCardReadBackAsTyped) {
    // Each shooter stored as typed, then found and loaded through another
    // spelling of the same licence; his card, totals and year result are
    // found under both. Every shooter has a card of his own value, so a
    // lookup that lands on another shooter's rows shows.
    const struct {
        const char* typed;
        const char* other;   // another spelling of the same licence
        const char* held;    // the licence as loaded
    } cases[] = {
        {"ab12", "AB12", "AB12"},
        {"  0012", "12", "12"},
        {"0034", "  34  ", "34"},
        {"straße", "STRASSE", "STRASSE"},
        {"петр1", "ПЕТР1", "ПЕТР1"},
        {"é-1/2.x", "É-1/2.X", "É-1/2.X"},
        {"abcdefgh", "ABCDEFGH", "ABCDEFGH"},
        {"zyxwvutsrq", "ZYXWVUTS", "ZYXWVUTS"},   // longer than 8: its first 8
        {"000", "0", "0"},
    };
    int value = 0;
    // The key form drops blanks and leading zeros, turns letters into capitals, also outside ASCII
    // and with ß as SS, and keeps the first eight characters. A licence of zeros only keeps a
    // single 0.
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed), other = QString::fromUtf8(c.other);
        SCOPED_TRACE(c.typed);
        Shooter x;
        x.lic = typed;
        // The cards run from 10 to 90, one value for each case. Every value is a whole ring, so
        // the total is 60 x value / 10: the third shooter has 30 and gets 180, the 6.0 x value
        // checked below.
        Shoot(x, SeriesCard(value += 10));   // Put loads him by the licence as typed
        EXPECT_EQ(s->Naw().Licentie(), QString::fromUtf8(c.held));

        TNaw n;
        for (const QString& lic : {typed, other}) {
            EXPECT_TRUE(n.Find(lic, "tst")) << lic.toStdString();
            ASSERT_TRUE(n.Load(lic, "TST")) << lic.toStdString();
            EXPECT_EQ(n.Licentie(), QString::fromUtf8(c.held));
            TPscShots shots;
            ASSERT_TRUE(s->GetPscShots(shots, lic, "TST")) << lic.toStdString();
            EXPECT_EQ(shots[0].Shot(), value);
            EXPECT_EQ(shots[59].Shot(), value);
            EXPECT_TRUE(s->JRes().Find(lic, "TST"));
            EXPECT_TRUE(s->TotPers().Find(lic, "TST"));
            EXPECT_DOUBLE_EQ(Field("TotPers", "Totaal", lic).toDouble(), 6.0 * value);
        }
        // one row per table, all under the one key form
        for (const char* table : {"SNaw", "SDisciplines", "PSC2", "TotPers", "JRES2"})
            EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"LicNr\" = :l").arg(table),
                            {{"l", Key(other)}})
                          .toInt(),
                      1)
                << table;
    }
    // One card for each case: no two of these licences may share a key, or one shooter's card
    // would have replaced another's.
    EXPECT_EQ(Count("PSC2"), int(std::size(cases)));
}

TEST_F(SchutterTest, AnEmptyLicenceIsRefusedAndNeverReadAsTheCurrentShooter) {
    Shoot(Shooter{.lic = "5"}, SeriesCard(93));
    ASSERT_EQ(s->Naw().Licentie(), "5");
    for (const char* empty : {"", "   "}) {
        SCOPED_TRACE(empty);
        TPscShots shots;
        try {
            // Without a licence argument this call reads the current shooter's card, as at the end
            // of this test. A licence that is given but empty must raise an error and not fall
            // back to that.
            s->GetPscShots(shots, empty, "TST");
            ADD_FAILURE() << "an empty licence was looked up";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("geen licentienummer")) << e.what();
        }
        EXPECT_LT(shots[0].Shot(), 0) << "nothing of the current shooter's card is copied";

        TNaw n;
        n.Clear();
        n.SetLicentie(empty);
        n.SetDiscipline("TST");
        n.SetNaam("Zonder");
        // The empty licence is refused when saving as well, both for the shooter here and for a
        // card saved directly below, so no row without a licence can arise by either way.
        EXPECT_THROW(n.SaveToTable(QString(), QString(), true), EDatabaseError);
        EXPECT_FALSE(n.Find(empty, "TST"));

        TPSC p;
        p.SetLicentie(empty);
        p.SetDiscipline("TST");
        p.Shot(1).SetShot(90);
        store::TTableOpener open(*p.Table());
        EXPECT_THROW(p.SaveToTable(QString(), QString()), EDatabaseError);
    }
    EXPECT_EQ(Count("SNaw"), 1);
    EXPECT_EQ(Count("PSC2"), 1);
    // Looks for 0 too, since the key form strips leading zeros and an empty licence might
    // otherwise have been stored as a zero.
    EXPECT_EQ(Value("SELECT count(*) FROM \"SNaw\" WHERE trim(\"LicNr\") IN ('', '0')").toInt(), 0);
    // the current shooter's own card is still read through his licence
    TPscShots own;
    ASSERT_TRUE(s->GetPscShots(own));
    EXPECT_EQ(own[0].Shot(), 93);
}
