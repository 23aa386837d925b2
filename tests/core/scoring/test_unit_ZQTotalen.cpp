// The ranking rows: the order of every competition kind with its tie-breaks,
// the texts of a row, the final, the ISSF ranking from place 9, the filter by
// discipline and class, and the error boxes.
#include "core/scoring/unit_ZQTotalen.h"

#include "platform/db/DbQuery.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/core/TemporaryMatch.h"
#include "core/model/unit_Klassen.h"
#include "core/store/unit_Naw.h"
#include "core/model/unit_Options.h"
#include "core/store/unit_Totals.h"
#include "core/store/unit_Ver.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"

#include <QDir>

#include <cmath>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The static fill helpers write rows through the store classes (the final through plain SQL);
// Ranking, ReadFirst and Series then read them back through TZQTotalen. Being static, the fill
// helpers can be called from the captureless lambdas in the case tables below.
class ZQTotalenTest : public TemporaryMatchTest {
protected:
    // The base set-up has to come first, because the clubs are stored in the match it opens. Tests
    // rely on 12 and 34 being known, and use another code where they want an unknown club.
    void SetUp() override {
        TemporaryMatchTest::SetUp(); // decimal separator ","
        AddClub("12", "De Roos", "Ede");
        AddClub("34", "Willem Tell", "Zwolle");
    }

    // ------------------------------------------------------------ filling
    static void AddClub(const QString& code, const QString& naam, const QString& plaats) {
        TVer ver;
        ver.SetVerCode(code);
        ver.SetVerNaam(naam);
        ver.SetVerPlaats(plaats);
        ver.SaveToTable(QString(), false);
    }
    // The shooter's own class is fixed at "A" here. The class a row is ranked under comes from the
    // totals row instead, so a test can give the same shooter a total in class "B" without
    // touching this record.
    static void AddShooter(const QString& lic, const QString& voornaam, const QString& achternaam,
                           const QString& ver = "12", const QString& disc = "LG") {
        TNaw naw;
        naw.SetLicentie(lic);
        naw.SetDiscipline(disc);
        naw.SetNaam(voornaam);
        naw.SetAchterNaam(achternaam);
        naw.SetAdres("Dorpsstraat 1");
        naw.SetPostCode("1234 AB");
        naw.SetPlaats("Ede");
        naw.SetVerCode(ver);
        naw.SetKlPers("A");
        naw.SaveToTable(QString(), QString(), false);
    }
    static void Save(TBaseSchutter& rec) {
        // OpenTable's result is kept so that the table is closed only when this call reported
        // opening it; a table that was open before stays open for its user.
        const bool opened = rec.OpenTable();
        rec.SaveToTable(QString(), QString());
        if (opened) rec.CloseTable();
    }
    // Series 1..6 in order; missing ones stay -1.
    static void AddPers(const QString& lic, double totaal, const std::vector<double>& series = {},
                        const QString& aantal = QString(33, u'0'), const QString& disc = "LG",
                        const QString& klasse = "A") {
        // Total and series are stored as given and not checked against each other, so a case can
        // hold the total equal while the series differ. The default Aantal of 33 zeros keeps that
        // tie-break equal for rows that do not set it.
        TTotPers r;
        r.SetLicentie(lic);
        r.SetDiscipline(disc);
        r.SetKlasse(klasse);
        r.SetTotaal(totaal);
        r.SetGemiddeld(totaal / 10);
        for (std::size_t s = 0; s < series.size(); ++s) r.SetSerie(int(s) + 1, series[s]);
        r.SetAantal(aantal);
        Save(r);
    }
    // Team series 1..6 in order (missing ones stay -10); members 1..3 have
    // the licences lic1..lic3.
    static void AddTeam(const QString& ver, int nr, double totaal, const std::vector<double>& tot,
                        const QStringList& lics, const QString& aantal = QString(33, u'0')) {
        TTotKorps r;
        r.SetVerCode(ver);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetKorpsNr(nr);
        r.SetTotaal(totaal);
        r.SetGemiddeld(totaal / 30);
        for (std::size_t s = 0; s < tot.size(); ++s) r.SetTot(int(s) + 1, tot[s]);
        for (int m = 1; m <= 3; ++m) {
            // QStringList::value gives an empty string past the end, so a team with fewer than
            // three licences can be stored without a range error.
            r.SetLicNr(m, lics.value(m - 1));
            r.SetNaam(m, QStringLiteral("Lid %1").arg(m));
            // Each member gets a different total, so mixed-up members show at once: a team total
            // of 840 gives 281, 282 and 283.
            r.SetTotaalS(m, totaal / 3 + m);
        }
        r.SetAantal(aantal);
        // A team row is saved with four arguments, so Save, which calls the two-argument form of
        // TBaseSchutter, cannot serve here.
        const bool opened = r.OpenTable();
        r.SaveToTable(QString(), QString(), QString(), 0);
        if (opened) r.CloseTable();
    }
    static void AddVB(const QString& lic, const std::vector<double>& cards) {
        TTotVB r;
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        // Cards are stored in the order given. The tests pass them best first, because the ranking
        // row shows the first card as its total and the remaining ones as its series.
        for (std::size_t s = 0; s < cards.size(); ++s) r.SetSerie(int(s) + 1, cards[s]);
        Save(r);
    }
    static void AddKvX(const QString& lic, double t1, double t2, const QString& aantal = QString(33, u'0')) {
        TTotKvX r;
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetTotaal(t1);
        r.SetTotaal2(t2);
        r.SetAantal(aantal);
        Save(r);
    }
    static void AddInterval(const QString& lic, double totaal, const std::vector<double>& series) {
        TTotIntervalPrijs r;
        r.SetLicentie(lic);
        r.SetDiscipline("LG");
        r.SetKlasse("A");
        r.SetTotaal(totaal);
        for (std::size_t s = 0; s < series.size(); ++s) r.SetSerie(int(s) + 1, series[s]);
        Save(r);
    }
    // Shots 1..12 in tenths; the others are empty (-10).
    static void AddFinale(int baan, const QString& lic, const std::vector<int>& shots, const QString& disc = "LG") {
        // PreTotal is stored as 0, yet the tests expect qualification plus shots, such as 588 +
        // 102.0 = 690.0. The qualification part must therefore come from TotPers and not from this
        // column.
        QString columns = "Discipline, Klasse, Baan, License, PreTotal";
        QString values = ":d, 'A', :b, :l, 0";
        for (int n = 1; n <= 15; ++n) {
            columns += QStringLiteral(", S%1, X%1, Y%1").arg(n);
            // Slots after the last given shot get the empty mark: with two shots, S1 and S2 hold
            // them and S3 to S15 hold -10. An empty vector thus still makes a row, which means a
            // lane taken without a shot.
            const int shot = n <= int(shots.size()) ? shots[std::size_t(n - 1)] : -10;
            values += QStringLiteral(", %1, 32700, 32700").arg(shot);
        }
        // This insert goes round the store classes, so the licence has to be put in its key form
        // here; otherwise it would not match the licence in the totals rows.
        dmBasis->ExecSQL("INSERT INTO Finale (" + columns + ") VALUES (" + values + ")",
                         {{"d", disc}, {"b", baan}, {"l", TBaseSchutter::KeyForm(lic)}});
    }

    // ------------------------------------------------------------ reading
    // The key of every row (licence without blanks, or club/team number), in order.
    QStringList Ranking(int kind, const QString& disc = "LG", const QString& klasse = "A") {
        // A fresh object for each call keeps texts, ISSF list and open query of an earlier ranking
        // from colouring this one.
        TZQTotalen t;
        t.RunQuery(kind, disc, klasse);
        QStringList keys;
        for (t.First(); !t.Eof(); t.Next()) {
            // Moving to a record does not fill the texts; ReadRow does. It has to run for each row
            // before the accessors are asked, and with the same kind as the query, since the kinds
            // have different fields.
            t.ReadRow(kind);
            // Keys are padded on the left in the database, so they are trimmed to let tests write
            // "12/1" instead of the padded club code.
            keys << (kind == dvKorps ? t.VerCode().trimmed() + "/" + t.KorpsNr() : t.LicNr().trimmed());
        }
        return keys;
    }
    // The texts of the first row of the kind.
    void ReadFirst(TZQTotalen& t, int kind) {
        t.RunQuery(kind, "LG", "A");
        t.First();
        // A failed ASSERT leaves only this helper, not the test that called it. The checks after
        // the call then still run, on a row that was not read.
        ASSERT_FALSE(t.Eof());
        t.ReadRow(kind);
    }
    static QStringList Series(const TZQTotalen& t) {
        QStringList out;
        // This fits kinds whose series are numbered without gaps. The interval prize keeps empty
        // places, so with series 1, 3 and 4 filled the count is 3 and this loop would miss series
        // 4; its test reads them one by one.
        for (int b = 1; b <= t.SerieCount(); ++b) out << t.Serie(b);
        return out;
    }

};

// An Aantal key with the given numbers of tens and nines.
QString Aantal(int tens, int nines) {
    // Three digits each, then 27 zeros, make the 33 characters of the key: 10 tens and 5 nines
    // give 010005 and zeros. The leading zeros make comparing as text agree with comparing the
    // numbers, where a bare "9" would sort above "10".
    return QStringLiteral("%1%2").arg(tens, 3, 10, QLatin1Char('0')).arg(nines, 3, 10, QLatin1Char('0')) +
           QString(27, u'0');
}

// ---------------------------------------------------------------- ranking order

struct RankCase {
    const char* name;
    int kind;
    // Runs just before its own case is ranked, after the totals tables have been emptied, so cases
    // cannot see each other's rows.
    std::function<void()> fill;
    QStringList expected;
};

TEST_F(ZQTotalenTest, EveryKindRanksByItsKeysWithTheParticipantAsLastTieBreak) {
    // The cases share these three shooters. They must exist first, because a totals row whose
    // licence has no shooter is left out of the ranking.
    for (const char* lic : {"1", "2", "3"}) AddShooter(lic, QStringLiteral("Voor%1").arg(lic), QStringLiteral("Achter%1").arg(lic));
    const std::vector<RankCase> cases{
        {"personal: total", dvPersoonlijk,
         [] {
             AddPers("1", 280, {90, 95, 95});
             AddPers("2", 281, {91, 95, 95});
         },
         {"2", "1"}},
        {"personal: equal total, the later series first", dvPersoonlijk,
         [] {
             AddPers("1", 280, {90, 95, 95, 0, 0, 99});
             AddPers("2", 280, {95, 90, 95, 0, 0, 100});
             // Serie6 puts 2 first with 100. Between 1 and 3, Serie6 down to Serie3 are equal, so
             // Serie2 decides with 96 against 95, although 3 has the lower Serie1.
             AddPers("3", 280, {89, 96, 95, 0, 0, 99});
         },
         {"2", "3", "1"}},
        {"personal: equal total, only Serie1 differs", dvPersoonlijk,
         [] {
             AddPers("1", 280, {93, 95, 92});
             AddPers("2", 280, {94, 95, 92});
         },
         {"2", "1"}},
        {"personal: everything equal but Aantal (more tens first)", dvPersoonlijk,
         [] {
             AddPers("1", 280, {93, 95, 92}, Aantal(10, 5));
             // Tens weigh before nines: 011003 beats 010006 although it has fewer nines, and only
             // between 1 and 3, with ten tens each, do the nines decide.
             AddPers("2", 280, {93, 95, 92}, Aantal(11, 3));
             AddPers("3", 280, {93, 95, 92}, Aantal(10, 6));
         },
         {"2", "3", "1"}},
        {"personal: fully equal rows keep the licence order", dvPersoonlijk,
         [] {
             // The rows go in as 3, 1, 2, so a ranking that merely kept the order of storing would
             // fail.
             AddPers("3", 280, {93, 95, 92});
             AddPers("1", 280, {93, 95, 92});
             AddPers("2", 280, {93, 95, 92});
         },
         {"1", "2", "3"}},
        {"team: total, then Tot6 down to Tot1, then Aantal, then club and number", dvKorps,
         [] {
             AddTeam("12", 1, 840, {280, 280, 280}, {"1", "2", "3"});
             // Among the teams on 840, Tot3 is equal and Tot2 decides: 281 puts 12/2 ahead
             // although its Tot1 is the lowest. Next 34/2 leads by its Aantal, and 12/1 and 34/3,
             // now fully equal, follow by club code.
             AddTeam("12", 2, 840, {279, 281, 280}, {"2", "1", "3"});
             AddTeam("34", 1, 841, {281, 280, 280}, {"3", "1", "2"});
             AddTeam("34", 2, 840, {280, 280, 280}, {"1", "2", "3"}, Aantal(1, 0));
             AddTeam("34", 3, 840, {280, 280, 280}, {"1", "2", "3"});
         },
         {"34/1", "12/2", "34/2", "12/1", "34/3"}},
        {"fixed lanes: best card, then the next", dvVasteBanen,
         [] {
             AddVB("1", {95, 90, 80});
             // The best cards of 1 and 2 are both 95, so the second card decides with 91 against
             // 90. That 1 has a third card and 2 has none does not come into it.
             AddVB("2", {95, 91});
             AddVB("3", {96});
         },
         {"3", "2", "1"}},
        {"championship: Totaal, Totaal2, Aantal", dvKampioenschap,
         [] {
             AddKvX("1", 190, 185, Aantal(5, 0));
             // Totaal2 decides before Aantal: 186 wins with a key of zeros, and only 1 and 3, both
             // on 185, are separated by their tens.
             AddKvX("2", 190, 186);
             AddKvX("3", 190, 185, Aantal(6, 0));
         },
         {"2", "3", "1"}},
        {"interval prize: total, then Serie6 down to Serie1", dvIntervalPrijs,
         [] {
             AddInterval("1", 280, {95, 90, 95});
             // Serie3 is 95 for both 1 and 2, so Serie2 decides with 95 against 90. Reading from
             // Serie1 upwards would give the opposite order.
             AddInterval("2", 280, {90, 95, 95});
             AddInterval("3", 281, {90, 95, 96});
         },
         {"3", "2", "1"}},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the totals are emptied. Shooters and clubs stay, as the next fill needs them.
        for (const char* table : {"TotPers", "TotKorps", "TotVB", "TotKvX", "TotIntervalPrijs"})
            dmBasis->ExecSQL(QStringLiteral("DELETE FROM %1").arg(table));
        c.fill();
        EXPECT_EQ(Ranking(c.kind), c.expected);
    }
    // RunQuery and ReadRow report a failure in a message box and do not throw, so a count of zero
    // shows that no case ran into one.
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// The two lookups differ: a missing shooter drops the row, even the highest total of 300, while a
// missing club leaves the row in its place with empty club texts.
TEST_F(ZQTotalenTest, RowsWithoutAShooterOrClubAreHandled) {
    AddShooter("1", "Anna", "Bakker", "99"); // a club that VER2 does not know
    AddShooter("2", "Bert", "Smit");
    AddPers("1", 280, {93});
    AddPers("2", 279, {93});
    AddPers("3", 300, {100}); // not in SNaw: no row
    AddTeam("34", 1, 840, {280}, {"4", "1", "2"}); // first member unknown: no row
    // The unknown licence 4 stands third here and the row stays, since only the first member has
    // to be a known shooter.
    AddTeam("12", 1, 830, {280}, {"2", "1", "4"});
    EXPECT_EQ(Ranking(dvPersoonlijk), QStringList({"1", "2"}));
    EXPECT_EQ(Ranking(dvKorps), QStringList({"12/1"}));

    TZQTotalen t;
    ReadFirst(t, dvPersoonlijk);
    // The shooter's record says 99, but the text is empty: on a personal row the code is taken
    // from the club that was found, not from the shooter.
    EXPECT_EQ(t.VerCode(), "");
    EXPECT_EQ(t.VerNaam(), "");
    // The text is code, blank, name, " - " and place. With the three parts empty only the
    // separators are left, which makes two blanks, a dash and a blank.
    EXPECT_EQ(t.Vereniging(), "  - ");
}

// ---------------------------------------------------------------- texts

TEST_F(ZQTotalenTest, APersonalRowGivesItsTexts) {
    AddShooter("123", "Piet", "Jansen");
    AddPers("123", 386, {95, 96, 97, 98, -1, -1});
    TZQTotalen t;
    ReadFirst(t, dvPersoonlijk);
    EXPECT_EQ(t.Discipline(), "LG");
    EXPECT_EQ(t.Klasse(), "A");
    // Licence and club code keep their padding to eight characters in the row. Vereniging below
    // uses the club code without it.
    EXPECT_EQ(t.LicNr(), "     123");
    EXPECT_EQ(t.VoorNaam(), "Piet");
    EXPECT_EQ(t.AchterNaam(), "Jansen");
    EXPECT_EQ(t.Naam(), "Jansen, Piet");
    EXPECT_EQ(t.Adres(), "Dorpsstraat 1");
    EXPECT_EQ(t.PostCode(), "1234 AB");
    EXPECT_EQ(t.Plaats(), "Ede");
    EXPECT_EQ(t.VerCode(), "      12");
    EXPECT_EQ(t.VerNaam(), "De Roos");
    EXPECT_EQ(t.VerPlaats(), "Ede");
    EXPECT_EQ(t.Vereniging(), "12 De Roos - Ede");
    EXPECT_EQ(t.KorpsNr(), "");
    EXPECT_EQ(t.Totaal(), "386");
    EXPECT_EQ(t.Totaal2(), "");
    EXPECT_FALSE(t.HasFinal());
    EXPECT_EQ(t.SerieCount(), 4);
    EXPECT_FALSE(t.HasDecimals());
    EXPECT_EQ(Series(t), QStringList({"95", "96", "97", "98"}));
    // A series number past the count but within the 18 places gives an empty text; only a number
    // outside the places raises ERangeError.
    EXPECT_EQ(t.Serie(5), "");
    EXPECT_EQ(t.MemberName(1), "");
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

struct SeriesCase {
    const char* name;
    std::vector<double> series; // Serie1..Serie6
    double totaal;
    QStringList expected;
    // One series with a fraction is enough to show the whole row in tenths: with 101.5 in the row,
    // 102 becomes "102,0".
    bool decimals;
    QString totaalText;
};

// Packs series (shooting order) into the six fields as combined cards store them.
std::vector<double> Packed(const std::vector<double>& s) {
    // Field 6 takes the last series and field 5 the one before. Fields 4 down to 1 then take four
    // series each as blocks of four digits, the later series in the higher block: 2 + 4 x 4 = 18
    // series at most. For 81 to 98 that is 98, 97, and a field 4 packing 96, 95, 94 and 93.
    std::vector<double> fields(6, 0.0);
    int slot = 6;
    // Walking backwards from slot 6 fixes the last series in the last fields whatever the number
    // of series, so a shorter card leaves its gaps in the lowest fields.
    for (auto it = s.rbegin(); it != s.rend(); ++it, --slot) {
        const double v = *it;
        if (slot >= 5) fields[std::size_t(slot - 1)] += v;
        else if (slot >= 1) fields[3] += v * std::pow(10000.0, slot - 1);
        else if (slot >= -3) fields[2] += v * std::pow(10000.0, slot + 3);
        else if (slot >= -7) fields[1] += v * std::pow(10000.0, slot + 7);
        else fields[0] += v * std::pow(10000.0, slot + 11);
    }
    // Fields no series reached hold 0, not the empty mark. Personal rows leave out a zero anyway,
    // but a team row shows it, so a caller packing a team card has to set the empty mark itself.
    return fields;
}

TEST_F(ZQTotalenTest, PersonalSeriesTexts) {
    std::vector<double> s60, s40t;
    QStringList t60, t40t;
    // The values rise by one from 81 to 98, so a lost, doubled or swapped series changes the list.
    for (int i = 1; i <= 18; ++i) {
        s60.push_back(80 + i);
        t60 << QString::number(80 + i);
    }
    for (int i = 1; i <= 12; ++i) {
        s40t.push_back(100 + i + (i % 10) / 10.0);
        // QString::number writes a point in any locale, while the row texts use the match's
        // decimal separator. The tenth value, 110.0, checks that a whole number keeps its ",0"
        // here.
        t40t << QString::number(100 + i + (i % 10) / 10.0, 'f', 1).replace('.', ',');
    }
    const std::vector<SeriesCase> cases{
        {"whole rings, empty (-1) and zero series left out", {95, 0, 97, -1, 98, -1}, 290, {"95", "97", "98"}, false, "290"},
        {"tenths", {101.5, 102, 99.9}, 303.4, {"101,5", "102,0", "99,9"}, true, "303,4"},
        {"packed 3 x 60 in shooting order", Packed(s60), 1611, t60, false, "1611"},
        {"packed 3 x 40 in tenths in shooting order", Packed(s40t), 1283.4, t40t, true, "1283,4"},
    };
    AddShooter("1", "Anna", "Bakker");
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same shooter, and ReadFirst looks at the first row only, so the row of
        // the previous case has to go.
        dmBasis->ExecSQL("DELETE FROM TotPers");
        AddPers("1", c.totaal, c.series);
        TZQTotalen t;
        ReadFirst(t, dvPersoonlijk);
        EXPECT_EQ(Series(t), c.expected);
        EXPECT_EQ(t.SerieCount(), c.expected.size());
        EXPECT_EQ(t.HasDecimals(), c.decimals);
        EXPECT_EQ(t.Totaal(), c.totaalText);
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ZQTotalenTest, ATeamRowGivesItsTexts) {
    AddShooter("1", "Anna", "Bakker", "34");
    AddShooter("2", "Bert", "Smit", "34");
    AddShooter("3", "Cor", "Visser", "34");
    // a team series of 0 is shown, an empty one (-10) is not
    AddTeam("34", 2, 560.5, {280, 0, 280.5}, {"1", "2", "3"});
    TZQTotalen t;
    ReadFirst(t, dvKorps);
    EXPECT_EQ(t.Discipline(), "LG");
    EXPECT_EQ(t.Klasse(), "A");
    EXPECT_EQ(t.KorpsNr(), "2");
    EXPECT_EQ(t.VerCode(), "34"); // as the team row holds it
    EXPECT_EQ(t.VerNaam(), "Willem Tell");
    EXPECT_EQ(t.VerPlaats(), "Zwolle");
    EXPECT_EQ(t.Vereniging(), "34 Willem Tell - Zwolle");
    EXPECT_EQ(t.Totaal(), "560,5");
    EXPECT_EQ(t.LicNr(), "");
    EXPECT_EQ(t.Adres(), "");
    EXPECT_EQ(t.VoorNaam(), "");
    EXPECT_EQ(Series(t), QStringList({"280,0", "0,0", "280,5"}));
    EXPECT_TRUE(t.HasDecimals());
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(t.MemberName(m), QStringLiteral("Lid %1").arg(m));
        // 560.5 / 3 has no finite decimal form, so the expected text is made with the same
        // FloatToStr and the same sum AddTeam uses, not typed out.
        EXPECT_EQ(t.MemberTotal(m), rtl::FloatToStr(560.5 / 3 + m));
    }
    EXPECT_EQ(t.MemberName(4), "");
    EXPECT_EQ(t.MemberTotal(4), "");

    // a packed team card shows its series in shooting order, without the
    // empty slots of the packed fields
    for (int count : {12, 18}) {
        SCOPED_TRACE(count);
        dmBasis->ExecSQL("DELETE FROM TotKorps");
        std::vector<double> s;
        QStringList expected;
        for (int i = 1; i <= count; ++i) {
            s.push_back(270 + i);
            expected << QString::number(270 + i);
        }
        std::vector<double> tot = Packed(s);
        if (count == 12) tot[0] = -10; // no member has a value in the unused field
        AddTeam("34", 1, 3318, tot, {"1", "2", "3"});
        ReadFirst(t, dvKorps);
        EXPECT_EQ(Series(t), expected);
        EXPECT_EQ(t.SerieCount(), count);
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ZQTotalenTest, FixedLanesChampionshipAndIntervalTexts) {
    AddShooter("1", "Anna", "Bakker");
    AddVB("1", {96.5, 95, 94});
    AddKvX("1", 190.5, 185);
    AddInterval("1", 282, {93, -1, 94.5, 95});

    TZQTotalen t;
    ReadFirst(t, dvVasteBanen);
    EXPECT_EQ(t.Totaal(), "96,5");
    // The best card has become the total, so the series start with the second card. The half ring
    // in 96,5 does not make them show decimals.
    EXPECT_EQ(Series(t), QStringList({"95", "94"}));
    EXPECT_EQ(t.SerieCount(), 2);
    EXPECT_EQ(t.Serie(3), "");
    EXPECT_EQ(t.Naam(), "Bakker, Anna");
    EXPECT_EQ(t.Vereniging(), "12 De Roos - Ede");

    ReadFirst(t, dvKampioenschap);
    EXPECT_EQ(t.Totaal(), "190,5");
    // Each total is written by itself: 185 stays whole beside 190,5.
    EXPECT_EQ(t.Totaal2(), "185");
    EXPECT_EQ(t.SerieCount(), 0);
    EXPECT_EQ(t.Serie(1), "");
    EXPECT_EQ(t.LicNr(), "       1");

    // the interval prize shows series 1..6 in whole rings where filled and
    // counts them, whatever the row before it counted
    ReadFirst(t, dvVasteBanen);
    // A precondition for the next read: the object must hold another count than the 3 expected
    // afterwards, or a leftover could not be told from a fresh count.
    ASSERT_EQ(t.SerieCount(), 2);
    ReadFirst(t, dvIntervalPrijs);
    EXPECT_EQ(t.Totaal(), "282");
    EXPECT_EQ(t.Serie(1), "93");
    EXPECT_EQ(t.Serie(2), "");
    EXPECT_EQ(t.Serie(3), "95"); // 94.5 rounds half away from zero
    EXPECT_EQ(t.Serie(4), "95");
    EXPECT_EQ(t.Serie(5), "");
    // This is the number of filled series, not the highest number: 1, 3 and 4 are filled, so
    // Serie(4) has a text although the count is 3.
    EXPECT_EQ(t.SerieCount(), 3);
    ReadFirst(t, dvKampioenschap);
    ASSERT_EQ(t.SerieCount(), 0);
    ReadFirst(t, dvIntervalPrijs);
    EXPECT_EQ(t.SerieCount(), 3);
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// ---------------------------------------------------------------- final

TEST_F(ZQTotalenTest, TheFinalRanksFinalistsFirstWithItsTieBreakShots) {
    match->DB().SetIncludingFinal(true);
    for (const char* lic : {"1", "2", "3", "4", "5", "6", "7"}) AddShooter(lic, "V", QStringLiteral("A%1").arg(lic));
    AddPers("1", 590, {98, 98, 98, 99, 99, 98});
    AddPers("2", 588, {98, 98, 98, 99, 99, 96});
    AddPers("3", 589, {98, 98, 98, 99, 99, 97});
    AddPers("4", 587, {98, 98, 98, 99, 99, 95});
    AddPers("5", 595, {99, 99, 99, 99, 99, 100}); // no final: after every finalist
    AddPers("6", 500, {80});                      // no final either
    AddPers("7", 589, {98, 98, 98, 99, 99, 96});
    // 1: 590 + 100.0 = 690.0; 2: 588 + 102.0 = 690.0 (better S11);
    // 3: 589 + 101.0 = 690.0 (S11 equal to 2's, worse S12);
    // 7: 589 + 101.0 = 690.0 with 1's S11 and S12 (the qualification total
    // decides); 4: 587 + 99.5
    std::vector<int> ten(10, 100);
    // The shots come in by value, so ten, s2 and s3 stay ten shots long; s3 is used for both 3 and
    // 7.
    auto with = [](std::vector<int> shots, std::initializer_list<int> extra) {
        shots.insert(shots.end(), extra);
        return shots;
    };
    const std::vector<int> s2(10, 102);
    const std::vector<int> s3(10, 101);
    // Shots 11 and 12 only break ties. The final sum is that of the first ten, here 100.0, and the
    // 9.8 and 10.0 are not added to it.
    AddFinale(1, "1", with(ten, {98, 100}));
    AddFinale(2, "2", with(s2, {104, 99}));
    AddFinale(3, "3", with(s3, {104, 97}));
    AddFinale(7, "7", with(s3, {98, 100}));
    std::vector<int> s4(10, 100);
    // One shot of 9.5 brings 4 to 686.5, below the four on 690.0 but still ahead of 5, whose 595
    // has no final behind it.
    s4[9] = 95;
    AddFinale(4, "4", s4);
    EXPECT_EQ(Ranking(dvPersoonlijk), QStringList({"2", "3", "1", "7", "4", "5", "6"}));

    TZQTotalen t;
    ReadFirst(t, dvPersoonlijk);
    EXPECT_TRUE(t.HasFinal());
    EXPECT_EQ(t.FinalShot(1), "10,2");
    EXPECT_EQ(t.FinalShot(10), "10,2");
    EXPECT_EQ(t.FinalSum(), "102,0");
    EXPECT_EQ(t.Totaal(), "588");
    EXPECT_EQ(t.Totaal2(), "690,0");
    EXPECT_EQ(t.SerieCount(), 6);

    // the row without a final
    for (int i = 0; i < 5; ++i) t.Next();
    t.ReadRow(dvPersoonlijk);
    EXPECT_EQ(t.LicNr().trimmed(), "5");
    EXPECT_FALSE(t.HasFinal());
    EXPECT_EQ(t.FinalShot(1), "");
    EXPECT_EQ(t.FinalSum(), "");
    EXPECT_EQ(t.Totaal(), "595");
    EXPECT_EQ(t.Totaal2(), "");

    // without IncludingFinal the qualification decides
    match->DB().SetIncludingFinal(false);
    // 3 and 7 both have 589; Serie6 decides with 97 against 96.
    EXPECT_EQ(Ranking(dvPersoonlijk), QStringList({"5", "1", "3", "7", "2", "4", "6"}));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ZQTotalenTest, AnUnfinishedFinalCountsOnlyTheShotsFired) {
    match->DB().SetIncludingFinal(true);
    AddShooter("1", "Anna", "Bakker");
    AddShooter("2", "Bert", "Smit");
    AddPers("1", 590, {98});
    AddPers("2", 585, {98});
    AddFinale(1, "1", {104, 99, -10, -10}); // two shots so far
    AddFinale(2, "2", {});                  // lane taken, nothing shot
    TZQTotalen t;
    ReadFirst(t, dvPersoonlijk);
    EXPECT_TRUE(t.HasFinal());
    EXPECT_EQ(t.FinalShot(1), "10,4");
    EXPECT_EQ(t.FinalShot(2), "9,9");
    EXPECT_EQ(t.FinalShot(3), "");
    EXPECT_EQ(t.FinalSum(), "20,3");
    EXPECT_EQ(t.Totaal2(), "610,3"); // 590 + 20.3: the empty shots take nothing off
    t.Next();
    t.ReadRow(dvPersoonlijk);
    // HasFinal follows from the row in Finale, not from the shots. A caller can therefore meet a
    // final with the sum "0,0" and a second total equal to the qualification.
    EXPECT_TRUE(t.HasFinal());
    EXPECT_EQ(t.FinalSum(), "0,0");
    EXPECT_EQ(t.Totaal2(), "585"); // no final shot yet: the qualification total
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// ---------------------------------------------------------------- ISSF

TEST_F(ZQTotalenTest, IssfRanksPlacesNineAndLowerByTotalThenLastName) {
    match->DB().SetISSFSort(true);
    // The lower-case "de Groot" is there on purpose: compared by character code it would come
    // after Zwart, but it is expected between Bakker and Zwart, so the name order must ignore
    // case.
    const QStringList names{"Hendriks", "Gerritsen", "Franken", "Evers", "Dekker", "Claassen", "Brouwer", "Aarts",
                            "Zwart", "de Groot", "Bakker", "Aalders"};
    for (int i = 0; i < names.size(); ++i) AddShooter(QString::number(i + 1), "V", names[i]);
    for (int i = 1; i <= 8; ++i) AddPers(QString::number(i), 300 - i, {95});
    // equal totals whose series would order them Zwart, de Groot, Bakker
    AddPers("9", 290, {97});
    AddPers("10", 290, {96});
    AddPers("11", 290, {95});
    // Aalders comes first by name but has one ring less, which shows that the total goes before
    // the name.
    AddPers("12", 289, {99});
    AddShooter("13", "V", "Aap");
    // With 291 this shooter would take place 9 if the second read, for the lower places, lost the
    // class filter.
    AddPers("13", 291, {99}, QString(33, u'0'), "LG", "B"); // another class

    TZQTotalen t;
    t.RunQuery(dvPersoonlijk, "LG", "A");
    // The flag is set once the query is open and is gone after the walk below. In between, the
    // first eight licences are collected and the rest is read again in its own order, so the rows
    // must be walked from First with Next.
    EXPECT_TRUE(t.IssfRerun());
    QStringList order;
    QList<int> places;
    for (t.First(); !t.Eof(); t.Next()) {
        // The place belongs to the position in the walk, so it can be asked before the row is
        // read.
        places << t.IssfPlace();
        t.ReadRow(dvPersoonlijk);
        order << t.AchterNaam();
    }
    EXPECT_EQ(order, QStringList({"Hendriks", "Gerritsen", "Franken", "Evers", "Dekker", "Claassen", "Brouwer",
                                  "Aarts", "Bakker", "de Groot", "Zwart", "Aalders"}));
    EXPECT_EQ(places, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QStringList first8;
    for (int i = 1; i <= 8; ++i) first8 << TBaseSchutter::KeyForm(QString::number(i));
    EXPECT_EQ(t.IssfList(), first8);
    EXPECT_FALSE(t.IssfRerun());
    // a new query empties the list
    t.RunQuery(dvPersoonlijk, "LG", "A");
    EXPECT_TRUE(t.IssfList().isEmpty());

    // without ISSF ranking the series decide the equal totals
    match->DB().SetISSFSort(false);
    EXPECT_EQ(Ranking(dvPersoonlijk).mid(8), QStringList({"9", "10", "11", "12"}));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ZQTotalenTest, IssfWithTheFinalKeepsTheFinalOrderForTheFirstEight) {
    match->DB().SetISSFSort(true);
    match->DB().SetIncludingFinal(true);
    const QStringList names{"Hendriks", "Gerritsen", "Franken", "Evers", "Dekker", "Claassen",
                            "Zeeman", "Aalbers", "Bos", "Aarts"};
    for (int i = 0; i < names.size(); ++i) AddShooter(QString::number(i + 1), "V", names[i]);
    for (int i = 1; i <= 6; ++i) AddPers(QString::number(i), 300 - i, {95});
    AddPers("7", 290, {99}); // equal totals: the series would put Zeeman first
    AddPers("8", 290, {90});
    // With the final, 9 gets 280 + 100.0 = 380.0 and 10 gets 281 + 101.0 = 382.0. Both move into
    // the first eight and push 7 and 8 down to places 9 and 10, where the name decides.
    AddPers("9", 280, {90}); // the two finalists, lowest in qualification
    AddPers("10", 281, {90});
    AddFinale(1, "9", std::vector<int>(10, 100));
    AddFinale(2, "10", std::vector<int>(10, 101));

    TZQTotalen t;
    t.RunQuery(dvPersoonlijk, "LG", "A");
    QStringList order;
    for (t.First(); !t.Eof(); t.Next()) {
        t.ReadRow(dvPersoonlijk);
        order << t.AchterNaam() + (t.HasFinal() ? " " + t.Totaal2() : QString());
    }
    // the finalists lead, the first eight keep the query's order, and places
    // 9 and lower are read again without the final
    EXPECT_EQ(order, QStringList({"Aarts 382,0", "Bos 380,0", "Hendriks", "Gerritsen", "Franken", "Evers",
                                  "Dekker", "Claassen", "Aalbers", "Zeeman"}));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// ---------------------------------------------------------------- filter

TEST_F(ZQTotalenTest, TheFilterNarrowsByDisciplineAndClassAsBoundValues) {
    AddShooter("1", "Anna", "Bakker");
    AddShooter("2", "Bert", "Smit", "12", "LP");
    // The quote in the discipline, and in a class below, would break a statement that had the
    // value pasted into its text.
    AddShooter("3", "Cor", "Visser", "12", "L'G");
    AddPers("1", 280, {93}, QString(33, u'0'), "LG", "A");
    AddPers("2", 285, {93}, QString(33, u'0'), "LP", "A");
    // Shooter 1 was stored under LG only, yet this LP row is expected in the ranking: the shooter
    // is looked up by licence, not by licence and discipline.
    AddPers("1", 270, {93}, QString(33, u'0'), "LP", "B");
    AddPers("3", 275, {93}, QString(33, u'0'), "L'G", "A'B");

    struct FilterCase {
        QString disc, klasse;
        QStringList expected; // licence/discipline
    };
    const std::vector<FilterCase> cases{
        {"", "", {"2/LP", "1/LG", "3/L'G", "1/LP"}},
        {"LP", "", {"2/LP", "1/LP"}},
        {"", "A", {"2/LP", "1/LG"}},
        {"LP", "B", {"1/LP"}},
        {"L'G", "A'B", {"3/L'G"}},
        {"LG", "Z", {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE((c.disc + "|" + c.klasse).toStdString());
        TZQTotalen t;
        t.RunQuery(dvPersoonlijk, c.disc, c.klasse);
        QStringList got;
        for (t.First(); !t.Eof(); t.Next()) {
            t.ReadRow(dvPersoonlijk);
            got << t.LicNr().trimmed() + "/" + t.Discipline();
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(t.RecordCount(), c.expected.size());
        // three lines; the values never stand in the statement
        const QStringList sql = t.Query()->SQL();
        ASSERT_EQ(sql.size(), 3);
        EXPECT_TRUE(sql[0].startsWith("SELECT"));
        EXPECT_TRUE(sql[2].startsWith("ORDER BY"));
        // The filter keeps its own line even when there is nothing to filter, so the sorting stays
        // at index 2.
        EXPECT_EQ(sql[1].isEmpty(), c.disc.isEmpty() && c.klasse.isEmpty());
        if (!c.disc.isEmpty()) {
            EXPECT_FALSE(sql.join(" ").contains("'" + c.disc + "'"));
        }
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// ---------------------------------------------------------------- errors and state

TEST_F(ZQTotalenTest, AQueryThatCannotOpenShowsItsBox) {
    TZQTotalen t;
    // before any query: nothing to move over, and reading a row is an error
    match->DB().SetISSFSort(true);
    t.First();
    t.Next();
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.Query(), nullptr);
    // The answer has to be queued before the call that shows the box, as the call waits for one.
    dialogs.QueueAnswer(ModalResult::OK);
    t.ReadRow(dvPersoonlijk);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Fout in Reading Query ZQTotalen");
    // Naam joins last name and first name with ", ", so an empty row gives just that separator.
    EXPECT_EQ(t.Naam(), ", ");
    match->DB().SetISSFSort(false);

    struct ErrorCase {
        const char* name;
        std::function<void()> breakIt;
        int kind;
    };
    const std::vector<ErrorCase> cases{
        {"missing totals table", [] { dmBasis->ExecSQL("DROP TABLE TotKvX"); }, dvKampioenschap},
        {"missing Finale with the final included",
         [this] {
             match->DB().SetIncludingFinal(true);
             dmBasis->ExecSQL("DROP TABLE Finale");
         },
         dvPersoonlijk},
    };
    AddShooter("1", "Anna", "Bakker");
    AddPers("1", 280, {93});
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row of this working query must be gone after the failure; otherwise a caller could
        // go on printing the old ranking. It needs TotPers, which is why neither case drops that
        // table.
        t.RunQuery(dvPersoonlijk, "LG", "A"); // an open query that the failure closes
        ASSERT_EQ(t.RecordCount(), 1);
        c.breakIt();
        // Clears the boxes of the earlier steps, so the count of one below belongs to this case.
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::OK);
        t.RunQuery(c.kind, "LG", "A");
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, "Error in RunQuery tijdens Printen");
        EXPECT_EQ(dialogs.Messages()[0].caption, "Error");
        EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
        // The query object still exists after the failure, unlike before the first query, but it
        // is closed. Eof and RecordCount have to cope with both states.
        EXPECT_FALSE(t.Query()->Active());
        EXPECT_TRUE(t.Eof());
        EXPECT_EQ(t.RecordCount(), 0);
        t.First();
        t.Next();
        t.Last();
        EXPECT_TRUE(t.Eof());
        // The dropped tables do not come back. With the final switched off the personal query does
        // not need Finale, so it can open again for a following case.
        match->DB().SetIncludingFinal(false);
    }
}

TEST_F(ZQTotalenTest, AReadErrorShowsItsBoxAndKeepsWhatWasRead) {
    AddShooter("1", "Anna", "Bakker");
    AddKvX("1", 190, 180);
    TZQTotalen t;
    t.RunQuery(dvKampioenschap, "LG", "A");
    t.First();
    dialogs.QueueAnswer(ModalResult::OK);
    t.ReadRow(dvKorps); // the championship query has no team fields
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Fout in Reading Query ZQTotalen");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout !");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    // Discipline and class are read before the fields that differ by kind, so they survive an
    // error further on. Moving them behind the team fields would break this.
    EXPECT_EQ(t.Discipline(), "LG"); // read before the failure
    EXPECT_EQ(t.Klasse(), "A");
}

TEST_F(ZQTotalenTest, MovingAssignAndClear) {
    match->DB().SetIncludingFinal(true);
    AddShooter("1", "Anna", "Bakker");
    AddShooter("2", "Bert", "Smit");
    AddPers("1", 280, {93, 94});
    AddPers("2", 270, {93});
    AddFinale(1, "1", std::vector<int>(10, 100));
    TZQTotalen t;
    t.RunQuery(dvPersoonlijk, "LG", "A");
    EXPECT_EQ(t.RecordCount(), 2);
    t.Last();
    t.ReadRow(dvPersoonlijk);
    EXPECT_EQ(t.LicNr().trimmed(), "2");
    t.First();
    t.ReadRow(dvPersoonlijk);
    ASSERT_TRUE(t.HasFinal());

    TZQTotalen copy;
    // Assign takes over the texts of the row last read, so the source must have had its ReadRow
    // first. It does not take the open query, and the copy cannot move over rows.
    copy.Assign(t);
    EXPECT_EQ(copy.Naam(), "Bakker, Anna");
    EXPECT_EQ(copy.LicNr(), t.LicNr());
    EXPECT_EQ(copy.Adres(), "Dorpsstraat 1");
    EXPECT_EQ(copy.Vereniging(), t.Vereniging());
    EXPECT_EQ(copy.Totaal2(), "380,0");
    EXPECT_TRUE(copy.HasFinal());
    EXPECT_EQ(copy.FinalShot(10), "10,0");
    EXPECT_EQ(copy.FinalSum(), "100,0");
    EXPECT_EQ(copy.SerieCount(), 2);
    EXPECT_EQ(copy.Serie(2), "94");
    EXPECT_TRUE(copy.Eof()); // the query stays with its owner

    // Place 3 lies past the count of 2 on purpose: Clear below has to empty it too, so it cannot
    // stop at SerieCount.
    copy.SetSerie(3, "x");
    EXPECT_EQ(copy.Serie(3), "x");
    // Valid series numbers run from 1 to 18 and final shots start at 1. Numbers outside raise
    // ERangeError, unlike unused places inside the range, which give an empty text.
    EXPECT_THROW(copy.Serie(19), ERangeError);
    EXPECT_THROW(copy.FinalShot(0), ERangeError);

    copy.Clear();
    EXPECT_FALSE(copy.HasFinal());
    EXPECT_EQ(copy.LicNr(), "");
    EXPECT_EQ(copy.Totaal(), "");
    EXPECT_EQ(copy.Totaal2(), "");
    EXPECT_EQ(copy.Serie(1), "");
    EXPECT_EQ(copy.Serie(3), "");
    EXPECT_EQ(copy.FinalShot(10), "");
    EXPECT_EQ(copy.FinalSum(), "");
    EXPECT_EQ(copy.Naam(), ", ");
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

} // namespace
