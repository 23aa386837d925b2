// The widget-free rules of the club and shooter windows: tables of cases.
#include "admin/unit_ClubRules.h"
#include "admin/unit_ShooterRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/store/unit_Naw.h"
#include "tests/support/ScriptedDialogs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Checks the decisions behind saving, deleting and searching clubs and shooters by calling the
// rule functions directly. Table tests hold one situation and its expected outcome per row, and
// the loop adds part of the row to a failure text. Rules that ask the user run against a
// ScriptedDialogs object: answers are queued before the call, and the recorded messages are
// compared after it. Stored clubs, shooters and lanes are lambdas over fixed data, handed to the
// rule as its lookups.
TEST(ClubRules, ProtectedClubIsEveryFormOfZero) {
    // The last form is padded with blanks to eight characters, so padding must not hide the zero.
    for (const char* code : {"0", "000", "00000000", "       0"}) EXPECT_TRUE(IsProtectedClub(code)) << code;
    // An empty code holds no zero and is not protected; 10 and 100 show that ending in zeros is
    // not enough.
    for (const char* code : {"10", "100", "1", ""}) EXPECT_FALSE(IsProtectedClub(code)) << code;
}

TEST(ClubRules, SaveChecksInOrder) {
    // One save attempt: the code the window opened with, the code now entered, the queued answer
    // and the one message expected. An empty message means that no dialog may appear.
    struct Case {
        int mode;
        const char* atOpening;
        const char* entered;
        ModalResult answer;  // None: no question expected
        const char* message;
        TClubSaveResult result;
    };
    // The rows go from a blank code to the protected club to the overwrite question. The third is
    // refused although 55 is an ordinary code, because the window opened on 0. In mode 0 the code
    // at opening may be saved again without a question, while mode 2 asks even for 123 against
    // 123.
    const Case cases[] = {
        {1, "", "  ", ModalResult::OK, "Verenigings CODE moet ingevuld worden !!", TClubSaveResult::Stay},
        {1, "", "000", ModalResult::OK, "Deze vereniging mag niet worden gewijzigd", TClubSaveResult::StayOnCode},
        {0, "0", "55", ModalResult::OK, "Deze vereniging mag niet worden gewijzigd", TClubSaveResult::StayOnCode},
        {0, "123", "123", ModalResult::None, "", TClubSaveResult::Save},
        {0, "123", "0123", ModalResult::None, "", TClubSaveResult::Save},   // same club, stored form
        {0, "123", "456", ModalResult::No, "Vereniging bestaat reeds\r\nOverschrijven vereniging ?",
         TClubSaveResult::Stay},
        {0, "123", "456", ModalResult::Yes, "Vereniging bestaat reeds\r\nOverschrijven vereniging ?",
         TClubSaveResult::Save},
        {1, "", "0456", ModalResult::Yes, "Vereniging bestaat reeds\r\nOverschrijven vereniging ?",
         TClubSaveResult::Save},
        {2, "123", "123", ModalResult::No, "Vereniging bestaat reeds\r\nOverschrijven vereniging ?",
         TClubSaveResult::Stay},
        {1, "", "789", ModalResult::None, "", TClubSaveResult::Save},
    };
    // stored clubs: 123 and 456 (and the default club)
    auto exists = [](const QString& code) {
        // Drops padding and leading zeros, so the answer is the same whichever form of the code
        // the rule passes in: 0456 finds 456.
        const QString c = code.trimmed().remove(QRegularExpression("^0+"));
        return c == "123" || c == "456";
    };
    for (const Case& c : cases) {
        // A new object for each row, so that no answer or message carries over from the row
        // before.
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        if (c.answer != ModalResult::None) dialogs.QueueAnswer(c.answer);
        EXPECT_EQ(CheckClubSave(c.mode, c.atOpening, c.entered, exists), c.result) << c.entered;
        // Looks at the first character only: an empty literal starts with its terminator, which
        // counts as false.
        if (*c.message) {
            // Asserted, because the next lines read message 0 and there must be one.
            ASSERT_EQ(dialogs.MessageCount(), 1) << c.entered;
            EXPECT_EQ(dialogs.Messages()[0].text, QString(c.message));
            EXPECT_EQ(dialogs.Messages()[0].caption, QString("Waarschuwing"));
        } else {
            EXPECT_EQ(dialogs.MessageCount(), 0) << c.entered;
        }
    }
}

// One dialog object serves both calls, so its messages add up: the question is read at index 0 and
// the refusal as the last text.
TEST(ClubRules, DeleteAsksAndRefusesTheDefaultClub) {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::Yes);
    EXPECT_TRUE(ConfirmClubDelete("123"));
    EXPECT_EQ(dialogs.Messages()[0].defaultButton, mbNo);
    // OK only closes the refusal message; the call must still return false.
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(ConfirmClubDelete("000"));
    EXPECT_EQ(dialogs.Texts().last(), QString("Deze vereniging mag niet worden gewijzigd"));
}

TEST(ClubRules, TypeAheadTexts) {
    // The search text is seven characters wide. "1" gets six blanks in front, and an eight-digit
    // code keeps its last seven digits.
    EXPECT_EQ(ClubCodeSearchText("1"), QString("      1"));
    EXPECT_EQ(ClubCodeSearchText("12345678"), QString("2345678"));
    struct Case {
        const char* before;
        QChar key;
        bool edits;
        const char* after;
    };
    // QChar(8) is the backspace: it removes the last character, and emptying the text still counts
    // as an edit. The asterisk and the accented letter 0xE9 are refused and leave the text as it
    // was.
    const Case cases[] = {
        {"AB", QChar(8), true, "A"},  {"A", QChar(8), true, ""},     {"", QChar('x'), true, "x"},
        {"a", QChar(' '), true, "a "}, {"a", QChar('_'), true, "a_"}, {"a", QChar('-'), true, "a-"},
        {"a", QChar('7'), true, "a7"}, {"a", QChar('*'), false, "a"}, {"a", QChar(0xE9), false, "a"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, because the call changes the string in place.
        QString text = c.before;
        EXPECT_EQ(PickerTypeAhead(text, c.key), c.edits) << c.before;
        EXPECT_EQ(text, QString(c.after));
    }
}

TEST(ClubRules, FreeTextSearchContinuesAfterAHit) {
    const QStringList lines{ClubSearchLine("1", "De Roos", "UTRECHT"), ClubSearchLine("2", "Kogel", "Ede"),
                            ClubSearchLine("3", "Roosendaal SV", "ROOSENDAAL")};
    // The line is in capitals with three blanks between its parts. The searches below use small
    // letters, so the search text must match regardless of case.
    EXPECT_EQ(lines[0], QString("1   DE ROOS   UTRECHT"));
    EXPECT_EQ(FindClubText(lines, 0, "utrecht"), 0);
    EXPECT_EQ(FindClubText(lines, 0, "roos"), 0);
    // The line at the start index is searched too, so going on after the hit at 0 means starting
    // at 1, which then finds ROOSENDAAL at 2.
    EXPECT_EQ(FindClubText(lines, 1, "roos"), 2);
    // A start just past the last line gives -1; the search does not begin again at the top.
    EXPECT_EQ(FindClubText(lines, 3, "roos"), -1);
    EXPECT_EQ(FindClubText(lines, 0, "2   kogel"), 1);   // code and name together
}

// ------------------------------------------------------------ shooter rules

TEST(ShooterRules, LastCard) {
    // Two classes that differ in shots per card: ten, and zero, by which nothing can be divided.
    TKlassenItem tens;
    tens.SetSchotenKaart(10);
    TKlassenItem none;
    none.SetSchotenKaart(0);
    struct Case {
        const char* start;
        const char* pers;
        const char* korps;
        const TKlassenItem* klasse;
        bool ok;
        int eind;
    };
    // The values follow from the start card plus the cards needed for the larger shot count, less
    // one: 5 + 60/10 - 1 = 10. An empty start counts as 0, so 0 + 40/10 - 1 = 3. A start that is
    // no number, a class with zero shots per card and a null class all fail.
    const Case cases[] = {
        {"5", "40", "60", &tens, true, 10}, {"", "40", "20", &tens, true, 3},  {"1", "10", "10", &tens, true, 1},
        {"x", "40", "60", &tens, false, 0}, {"5", "40", "60", &none, false, 0}, {"5", "40", "60", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a result that was not filled in shows up.
        int eind = -99;
        EXPECT_EQ(ComputeEindKaart(c.start, c.pers, c.korps, c.klasse, eind), c.ok) << c.start;
        // What eind holds after a failure is left open, so it is compared only on success.
        if (c.ok) {
            EXPECT_EQ(eind, c.eind) << c.start;
        }
    }
}

TEST(ShooterRules, ClassAdviceByAgeAndSeason) {
    TKlassenList d;
    d.AddKlasse("S", "Senioren", 60, 0, 0);   // no maximum: skipped
    // The last two numbers are the age limits. The upper one is included: an age of 20 still gives
    // this class, 21 does not.
    TKlassenItem* youth = d.AddKlasse("J", "Junioren", 40, 14, 20);
    // Makes the age count by season for this class, which is why the first three cases lie around
    // 1 October.
    youth->SetPerSeizoen(true);
    d.AddKlasse("V", "Veteranen", 40, 50, 99);
    struct Case {
        rtl::TDateTime birth;
        rtl::TDateTime today;
        const char* advice;
    };
    // Rows two and three share a birth date and lie one day apart; the new season alone moves the
    // age from 20 to 21. Of the last two, 64 falls within 50 to 99, and 34 falls between both
    // classes.
    const Case cases[] = {
        // season 2025, born after 30-9: 2025 - 2005 - 1 = 19
        {rtl::EncodeDate(2005, 11, 15), rtl::EncodeDate(2024, 10, 1), "Junioren"},
        // season year 2025, born before 1-10: 2025 - 2004 = 21, too old
        {rtl::EncodeDate(2004, 5, 1), rtl::EncodeDate(2024, 10, 1), ""},
        // before October the season is the calendar year: 2024 - 2004 = 20
        {rtl::EncodeDate(2004, 5, 1), rtl::EncodeDate(2024, 9, 30), "Junioren"},
        {rtl::EncodeDate(1960, 1, 1), rtl::EncodeDate(2024, 3, 5), "Veteranen"},
        {rtl::EncodeDate(1990, 1, 1), rtl::EncodeDate(2024, 3, 5), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassAdvice(d, c.birth, c.today), QString(c.advice)) << rtl::DateToStr(c.birth).toStdString();
}

TEST(ShooterRules, PackageFill) {
    TPakketItem p;
    p.SetVBPers(4);
    p.SetVBExtra(2);
    p.SetPersoonlijk(true);
    p.SetKvX(true);
    struct Case {
        int vbSchoten, pers, korps, vbPers, vbExtra;
    };
    // Series are the shots of both classes divided by the shots per card. In the first row 20/10 +
    // 0 = 2, so VBPers drops from 4 to 2 and the other 2 go to VBExtra, 2 + 2 = 4. The total stays
    // 6 in each row.
    const Case cases[] = {
        {10, 20, 0, 2, 4},   // two series only: the other two lanes become extra
        {10, 60, 40, 4, 2},  // enough series
        {10, 0, 0, 0, 6},    // both classes "NB"
        {15, 20, 0, 4, 2},   // 15-shot cards take the package as it is
    };
    for (const Case& c : cases) {
        const TPakketFill f = FillPakket(p, c.vbSchoten, c.pers, c.korps);
        EXPECT_EQ(f.VBPers, c.vbPers) << c.pers;
        EXPECT_EQ(f.VBExtra, c.vbExtra) << c.pers;
        EXPECT_TRUE(f.Persoonlijk);
        EXPECT_TRUE(f.KvX);
        // Not set on the package, so it must stay off while the two flags that were set come
        // through.
        EXPECT_FALSE(f.RecMed);
    }
}

TEST(ShooterRules, InputOptionEnabling) {
    TInvoerOpties o;
    o.SetTelefoonnummer(false);
    o.SetRegio(true);
    o.SetBaanNr(true);
    o.SetStartKaart(false);
    o.SetMaxPakket(3);
    o.SetPersoonlijkInstelbaar(true);
    o.SetKvXInstelbaar(false);
    o.SetOverRuleKvXOn(true);
    o.SetOverRuleKvXOff(false);
    const TNawInputFields f = InputFieldsOf(o);
    EXPECT_FALSE(f.Telefoon);
    // Not set above: with untouched options this field is expected on, while District and SerieNr
    // are expected off.
    EXPECT_TRUE(f.BankRekNr);
    EXPECT_TRUE(f.Regio);
    EXPECT_FALSE(f.District);
    EXPECT_TRUE(f.BaanNr);
    EXPECT_FALSE(f.SerieNr);
    EXPECT_FALSE(f.StartKaart);
    EXPECT_EQ(f.Pakketten, 3);
    EXPECT_EQ(f.Persoonlijk, TParticipation::Settable);
    // Not settable by the user, so the overrule flags decide; here the one for on is set.
    EXPECT_EQ(f.KvX, TParticipation::FixedOn);
    EXPECT_EQ(f.RecMed, TParticipation::FixedOff);   // the default: fixed off
    struct Case {
        TParticipation rule;
        bool checked, value;
    };
    // A settable participation follows the check box. The two fixed rows give the box the opposite
    // state, to show that the rule wins.
    for (const Case& c : {Case{TParticipation::Settable, true, true}, Case{TParticipation::Settable, false, false},
                          Case{TParticipation::FixedOn, false, true}, Case{TParticipation::FixedOff, true, false}})
        EXPECT_EQ(ParticipationValue(c.rule, c.checked), c.value);
}

TEST(ShooterRules, SaveChecksInOrder) {
    const QString laneText =
        "\r\n                LET OP !!              \r\n\r\n Baan 3 in serie 2 is al reeds in gebruik.\r\n Toch doorgaan ?";
    const QString existsNew =
        "\r\n                LET OP !!              \r\n\r\n Schutter bestaat reeds\r\n Overschrijven schutter ?";
    const QString existsEdit = "Schutter bestaat reeds\r\nOverschrijven schutter ?";
    const QString noClass = "Er is nog geen enkele klasse ingevuld !\r\n\r\nToch doorgaan ?";
    // stored: licence 123 in LGS on lane 3 of series 2
    QStringList laneCalls;
    TShooterLookups lookups;
    // Ignores padding and leading zeros, so 0123 counts as the stored 123.
    lookups.Exists = [](const QString& l, const QString& d) {
        return l.trimmed().remove(QRegularExpression("^0+")) == "123" && d == "LGS";
    };
    // The licence and discipline name the row to leave out of the search, so that a shooter does
    // not collide with his own lane. Each call is logged, to show later which key the rule passed.
    lookups.LaneTaken = [&laneCalls](const QString& l, const QString& d, int s, int b) {
        laneCalls << l + "/" + d;
        return s == 2 && b == 3 && !(l == "123" && d == "LGS");
    };
    // Answers and texts are both in the order in which the dialogs appear; two empty lists mean a
    // save without any dialog.
    struct Case {
        int mode;
        const char* lic;
        const char* klPers;
        const char* serie;
        const char* baan;
        QList<ModalResult> answers;
        QStringList texts;
        TShooterSaveResult result;
    };
    // Answering No to the missing class question leads to the class page, while No to the lane or
    // overwrite question just stays. The licence 0123 is saved silently in mode 0, where it is the
    // shooter's own key, but raises the overwrite question in mode 1.
    const QList<Case> cases{
        {1, "77", "NB", "", "", {ModalResult::No}, {noClass}, TShooterSaveResult::StayOnClassPage},
        {1, "77", "NB", "", "", {ModalResult::Yes}, {noClass}, TShooterSaveResult::Save},
        {1, "  ", "H", "", "", {ModalResult::OK}, {"Licentie moet ingevuld worden !!"}, TShooterSaveResult::Stay},
        {1, "77", "H", "2", "3", {ModalResult::No}, {laneText}, TShooterSaveResult::Stay},
        {1, "77", "H", "0", "3", {}, {}, TShooterSaveResult::Save},                 // no series: no check
        {0, "123", "H", "2", "3", {}, {}, TShooterSaveResult::Save},                // own lane, same key
        {1, "0123", "H", "", "", {ModalResult::No}, {existsNew}, TShooterSaveResult::Stay},
        {2, "123", "H", "", "", {ModalResult::Yes}, {existsNew}, TShooterSaveResult::Save},
        {0, "0123", "H", "", "", {}, {}, TShooterSaveResult::Save},                 // same shooter
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
        for (ModalResult a : c.answers) dialogs.QueueAnswer(a);
        TShooterSaveInput in;
        in.Mode = c.mode;
        in.LicentieAtOpening = "123";
        in.DisciplineAtOpening = "LGS";
        in.Licentie = c.lic;
        in.Discipline = "LGS";
        in.KlPers = c.klPers;
        // Both are fixed at "NB", so KlPers alone decides whether the shooter has a class.
        in.KlKorps = in.KlVB = "NB";
        in.SerieText = c.serie;
        in.BaanText = c.baan;
        EXPECT_EQ(CheckShooterSave(in, lookups), c.result) << c.mode << c.lic;
        EXPECT_EQ(dialogs.Texts(), c.texts) << c.mode << c.lic;
    }
    // an edit to another existing key asks the short question
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    dialogs.QueueAnswer(ModalResult::No);
    // Opened as 555 and now carrying the stored licence 123, so saving would overwrite another
    // shooter.
    TShooterSaveInput in{0, "555", "LGS", "123", "LGS", "H", "NB", "NB", "", ""};
    EXPECT_EQ(CheckShooterSave(in, lookups), TShooterSaveResult::Stay);
    EXPECT_EQ(dialogs.Texts(), QStringList{existsEdit});
    // a new shooter leaves no row out of the lane check
    laneCalls.clear();
    // The key at opening is the very shooter who holds lane 3 of series 2. If the rule passed that
    // key on, the lane would look free and no question would come.
    TShooterSaveInput fresh{1, "123", "LGS", "88", "LGS", "H", "NB", "NB", "2", "3"};
    dialogs.QueueAnswer(ModalResult::No);
    EXPECT_EQ(CheckShooterSave(fresh, lookups), TShooterSaveResult::Stay);
    // The slash alone means that licence and discipline were both passed empty.
    EXPECT_EQ(laneCalls, QStringList{"/"});
}

} // namespace

namespace {
// Each field that must be reset first gets a value other than the expected one, so a field left
// out of the reset makes the test fail.
TEST(ShooterRules, CopyResetsTheDisciplineData) {
    TNaw naw;
    naw.SetKlPers("H");
    naw.SetKlKorps("A");
    naw.SetKlVB("H");
    naw.SetKlKvX("KvX");
    naw.SetKorpsNr(4);
    naw.SetKvX(true);
    naw.SetPrestPrijs(true);
    naw.SetRecMed(true);
    naw.SetPersoonlijk(true);
    naw.SetIntervalPrijs(true);
    naw.SetVBPers(3);
    naw.SetVBExtra(2);
    naw.SetSchotPers(60);
    naw.SetSchotKorps(40);
    naw.SetPersIng(true);
    naw.SetKvXIng(true);
    naw.SetBaanNr(7);
    ResetDisciplineForCopy(naw);
    EXPECT_EQ(QStringList({naw.KlPers(), naw.KlKorps(), naw.KlVB(), naw.KlKvX()}),
              QStringList({"NB", "NB", "NB", "NB"}));
    EXPECT_EQ(naw.KorpsNr(), 1);
    // Joined with "or", so a single flag still on is enough to fail.
    EXPECT_FALSE(naw.KvX() || naw.PrestPrijs() || naw.RecMed() || naw.PersIng() || naw.KvXIng());
    EXPECT_EQ(naw.VBPers() + naw.VBExtra(), 0);
    // The shot counts go back to 10, not to 0 like the two counts above.
    EXPECT_EQ(naw.SchotPers(), 10);
    EXPECT_EQ(naw.SchotKorps(), 10);
    // personal and interval prize participation and the lane stay
    EXPECT_TRUE(naw.Persoonlijk() && naw.IntervalPrijs());
    EXPECT_EQ(naw.BaanNr(), 7);
}
} // namespace
