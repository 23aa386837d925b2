// The electronic series transfer without a window: rows written into
// SerieData by the bridge tool, a poll driven directly, and what lands in the
// shot and totals tables, in SerieData and in the log (screen and file).
#include "exchange/unit_SerieTransfer.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_QXLogger.h"
#include "exchange/unit_SerieData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/SqlValues.h"
#include "tests/support/core/CombinedMatch.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"
#include "tools/unit_BridgeRows.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using BridgeRows::TSerieRow;
using TOutcome = TSerieTransfer::TOutcome;

// One logged line with its code. The defaulted comparison lets whole vectors of lines be compared
// at once.
struct TLine {
    QString text;
    int code;
    bool operator==(const TLine&) const = default;
};
// GoogleTest finds this through the namespace of TLine, so it has to stay beside the struct. A
// failed comparison then shows lines as "3 [ 77 - LG ] ..." instead of raw bytes.
void PrintTo(const TLine& l, std::ostream* os) { *os << l.code << " " << l.text.toStdString(); }

// Prepares a match with the discipline LG and a transfer whose log lines are gathered in a vector.
// The tests call Poll or Transfer themselves, so nothing depends on timing.
class SerieTransferTest : public TemporaryMatchTest {
protected:
    void SetUp() override {
        TemporaryMatchTest::SetUp();
        TKlassenList* d = match->Klassen().Add();
        d->SetCode("LG");
        d->SetNaam("Luchtgeweer");
        AddClasses(d);
        // This must come before the transfer is made, since that is built on the engine in s.
        StartSchutter();
        transfer = std::make_unique<TSerieTransfer>(*s, logFile);
        transfer->OnLog = [this](const QString& text, int code) { lines.push_back({text, code}); };
    }
    // The transfer goes first, while the engine and the match it was built on are still there.
    void TearDown() override {
        transfer.reset();
        TemporaryMatchTest::TearDown();
    }

    // The bridge writes a row of shots 1..count of one value, each with a position.
    void Bridge(const QString& lic, int value, int count, int serieNr = 1, bool complete = true) {
        TSerieRow row;
        row.Licence = lic;
        row.Discipline = "LG";
        row.SerieNr = serieNr;
        row.Complete = complete;
        // Shots beyond the count keep the row's defaults, which read as no shot. Positions differ
        // per shot, so a shift by one is noticed: shot 1 is at 100/-200 and shot 60 at 159/-259.
        // The count may be 60 at most.
        for (int i = 0; i < count; ++i) {
            row.S[size_t(i)] = value;
            row.X[size_t(i)] = 100 + i;
            row.Y[size_t(i)] = -200 - i;
        }
        BridgeRows::WriteSerieRow(dir.File("match"), row);
    }
    void Shooter(const QString& lic, int schotPers = 60, int schotKorps = 60, const QString& klPers = "A") {
        TShooterFields x;
        x.lic = lic;
        x.discipline = "LG";
        x.schotPers = schotPers;
        x.schotKorps = schotKorps;
        x.klPers = klPers;
        // Class "NB" also switches off the personal entry, which gives a shooter without any
        // class. Storing the same licence again changes the shooter, and the tests use that to
        // repair one between polls.
        x.pers = klPers != "NB";
        StoreShooter(x);
    }
    QVariant Printed(const QString& lic) {
        // The table holds the padded licence, so the key form is needed to find the row. A row
        // that does not exist gives an invalid value, which also reads as 0 through toInt.
        return Value("SELECT Printed FROM SerieData WHERE License = :l AND Discipline = 'LG'",
                     {{"l", TSerieData::KeyLicense(lic)}});
    }
    TPscShots Card(const QString& lic) {
        TPscShots shots;
        // A missing card is reported as a failure, but the test continues. The result is
        // zero-based: shot 1 is at index 0.
        EXPECT_TRUE(s->GetPscShots(shots, lic, "LG"));
        return shots;
    }
    QStringList FileLines() {
        QFile f(logFile);
        if (!f.open(QIODevice::ReadOnly)) return {};
        // The last line ends in CR LF too, so the split leaves an empty piece at the end, which is
        // dropped to keep the counts right.
        QStringList out = QString::fromLatin1(f.readAll()).split("\r\n");
        if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    }
    // Keeps the order of logging and leaves out the start, stop and progress lines, so that tests
    // of failures need not list those.
    std::vector<TLine> Errors() const {
        std::vector<TLine> out;
        for (const TLine& l : lines)
            if (l.code == TSerieTransfer::LogError) out.push_back(l);
        return out;
    }

    QString logFile = dir.File("program/SAImport.log");
    std::unique_ptr<TSerieTransfer> transfer;
    std::vector<TLine> lines;
};

// An empty record has -1 for a shot and 32700 for a position, because 0 is a possible value for
// both.
TEST_F(SerieTransferTest, SerieDataLoadsSavesAndClearsByItsKey) {
    TSerieData d;
    EXPECT_EQ(d.S(1), -1);
    EXPECT_EQ(d.X(60), 32700);
    EXPECT_FALSE(d.Complete());
    Bridge("123", 95, 3, 7);
    // the key is found however the licence is written
    ASSERT_TRUE(d.Load("  123 ", "LG "));
    // The blanks given around the licence are gone and it is padded on the left to 8 characters.
    EXPECT_EQ(d.License(), "     123");
    EXPECT_EQ(d.SerieNr(), 7);
    EXPECT_TRUE(d.Complete());
    EXPECT_FALSE(d.Printed());
    EXPECT_EQ(d.S(3), 95);
    // The bridge wrote three shots, so the fourth still has the value for no shot.
    EXPECT_EQ(d.S(4), -1);
    EXPECT_EQ(d.X(2), 101);
    EXPECT_EQ(d.Y(2), -201);

    d.SetPrinted(true);
    d.SetS(4, 88);
    d.Save("123", "LG");
    TSerieData again;
    ASSERT_TRUE(again.Load("123", "LG"));
    EXPECT_TRUE(again.Printed());
    EXPECT_EQ(again.S(4), 88);
    // a key not there: cleared
    EXPECT_FALSE(again.Load("999", "LG"));
    // A failed Load also wipes what the object held from 123, so old shots cannot end up under
    // another key.
    EXPECT_EQ(again.SerieNr(), 0);
    EXPECT_EQ(again.S(1), -1);
    // Save inserts a row that was not there, under its key form
    again.SetSerieNr(3);
    // The object was empty, so this stores a row with a series number and no shots. MarkPrinted,
    // tested further down, does not insert in this way.
    again.Save("999", "LP");
    EXPECT_EQ(Value("SELECT SerieNr FROM SerieData WHERE License = '     999' AND Discipline = 'LP'").toInt(), 3);
    // values a bridge left empty read as the cleared ones
    dmBasis->Database1->ExecSQL(
        QStringLiteral("UPDATE SerieData SET S1 = NULL, X1 = NULL WHERE Discipline = 'LP'"));
    ASSERT_TRUE(again.Load("999", "LP"));
    // A NULL must not read as 0, which would count as a shot that missed.
    EXPECT_EQ(again.S(1), -1);
    EXPECT_EQ(again.X(1), 32700);
    EXPECT_EQ(again.SerieNr(), 3);
}

// Follows one series through the whole path: shots and positions to the card, the total computed,
// the row marked, and each step logged on screen and in the file.
TEST_F(SerieTransferTest, ACompleteSeriesIsStoredWithItsTotalsMarkedAndLogged) {
    Shooter("123");
    Bridge("123", 95, 60);
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    const TPscShots card = Card("123");
    EXPECT_EQ(card[0].Shot(), 95);
    EXPECT_EQ(card[59].Shot(), 95);
    EXPECT_EQ(card[59].XOffset(), 159);
    EXPECT_EQ(card[59].YOffset(), -259);
    // Values are in tenths and this total counts whole rings: 95 gives 9, and 60 times 9 is 540.
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = '     123'").toInt(), 540);
    EXPECT_EQ(Printed("123").toInt(), 1);
    // The order matters: the shots are reported as stored before the row is reported as complete.
    const std::vector<TLine> expected{{"---===--- Start ---===---", 1},
                                      {"[ 123 - LG ] Data overgezet", 1},
                                      {"[ 123 - LG ] Overheveling data compleet", 1}};
    EXPECT_EQ(lines, expected);

    // a series is taken once
    lines.clear();
    // The row is marked now, so this poll finds nothing to do and logs nothing.
    ASSERT_TRUE(transfer->Poll());
    EXPECT_TRUE(lines.empty());
    transfer->Stop();
    EXPECT_FALSE(transfer->Running());
    const QStringList file = FileLines();
    // A run opens in the file with a line that has a time and no text, which the screen does not
    // get. The clock stands still in these tests, so the times can be compared literally.
    const QStringList expectedFile{"[05-03-24 12:00] ",
                                   "[05-03-24 12:00] ---===--- Start ---===---  [Code = 1]",
                                   "[05-03-24 12:00] [ 123 - LG ] Data overgezet  [Code = 1]",
                                   "[05-03-24 12:00] [ 123 - LG ] Overheveling data compleet  [Code = 1]",
                                   "[05-03-24 12:00] ---===--- Stop ---===---  [Code = 1]"};
    EXPECT_EQ(file, expectedFile);

    // a second run appends to the same file
    transfer->Start();
    transfer->Stop();
    // The three added lines are the empty one, the start and the stop; the earlier five must still
    // be there.
    EXPECT_EQ(FileLines().size(), expectedFile.size() + 3);
}

// A card can count for the person and for the team with different numbers of shots, so the larger
// one decides: 40 and 60 take 60, while 40 and 40 stop at shot 40 though the row has 60.
TEST_F(SerieTransferTest, TheShotsTakenFollowTheLargerOfTheShooterShotCounts) {
    const struct {
        const char* lic;
        int pers, korps, lastTaken;
    } cases[] = {{"1", 40, 60, 60}, {"2", 40, 40, 40}, {"3", 60, 20, 60}};
    for (const auto& c : cases) {
        Shooter(c.lic, c.pers, c.korps);
        Bridge(c.lic, 90, 60);
    }
    transfer->Start();
    // One poll handles the three waiting rows together.
    ASSERT_TRUE(transfer->Poll());
    for (const auto& c : cases) {
        const TPscShots card = Card(c.lic);
        EXPECT_EQ(card[size_t(c.lastTaken - 1)].Shot(), 90) << c.lic;
        if (c.lastTaken < 60) {
            // Index 40 is shot 41, the first one not taken. It must read as no shot, and the
            // position at shot 60 must be the empty one, not the value from the row.
            EXPECT_LT(card[size_t(c.lastTaken)].Shot(), 0) << c.lic;
            EXPECT_EQ(card[59].XOffset(), 32700) << c.lic;
        }
        EXPECT_EQ(Printed(c.lic).toInt(), 1) << c.lic;
    }
}

// One row is unfinished, one already marked and one ready. The third shows that the poll did run,
// so the missing cards of the others mean they were passed over.
TEST_F(SerieTransferTest, OnlyCompleteUnprintedRowsAreTaken) {
    for (const char* lic : {"1", "2", "3"}) Shooter(lic);
    Bridge("1", 90, 60, 1, false);   // not complete
    TSerieRow printed;
    printed.Licence = "2";
    printed.Discipline = "LG";
    // Complete is not set because a new row counts as complete, so the mark is the one reason to
    // skip this row.
    printed.Printed = true;
    printed.S.fill(80);
    BridgeRows::WriteSerieRow(dir.File("match"), printed);
    Bridge("3", 100, 60);
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    TPscShots shots;
    EXPECT_FALSE(s->GetPscShots(shots, "1", "LG"));
    EXPECT_FALSE(s->GetPscShots(shots, "2", "LG"));
    EXPECT_EQ(Card("3")[0].Shot(), 100);
    // A row passed over is left as it is, so it can still be taken once it is finished.
    EXPECT_EQ(Printed("1").toInt(), 0);
    // the bridge finishes the series: the next poll takes it
    Bridge("1", 90, 60, 1, true);
    ASSERT_TRUE(transfer->Poll());
    EXPECT_EQ(Card("1")[0].Shot(), 90);
}

// A gap at the end must not hold back the totals: nine shots of 10 rings give 90, and the tenth
// stays empty.
TEST_F(SerieTransferTest, ASeriesWhoseLastShotIsEmptyIsStoredAndEveryTotalComputed) {
    Shooter("5", 10, 10);
    Bridge("5", 100, 9);
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    EXPECT_LT(Card("5")[9].Shot(), 0);
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = '       5'").toInt(), 90);
    EXPECT_EQ(Printed("5").toInt(), 1);
}

// Two cases that look alike are kept apart. A missing first shot is a gap in a card that otherwise
// counts, while a row without any shot clears the card.
TEST_F(SerieTransferTest, ASeriesWithoutItsFirstShotKeepsTheCardAndTheTeamWhileAnEmptyOneRemovesTheCard) {
    // a team of three with 40-shot cards of 9, and a shooter outside any team
    for (const char* lic : {"100042", "100049", "100056"}) {
        TShooterFields x;
        x.AsTeamMember(lic);
        x.schotPers = x.schotKorps = 40;
        x.discipline = "LG";
        StoreShooter(x);
        // Forty shots of 9 rings make 360 for each member.
        ASSERT_TRUE(ShootThroughEngine(*s, lic, "LG", SeriesCard(90, 40)));
    }
    Shooter("7", 40, 40);
    ASSERT_TRUE(ShootThroughEngine(*s, "7", "LG", SeriesCard(90, 40)));
    // A lambda because the team total is read twice, before and after the transfer.
    auto team = [this] { return Value("SELECT Totaal FROM TotKorps WHERE Discipline = 'LG' AND KorpsNr = 1"); };
    ASSERT_DOUBLE_EQ(team().toDouble(), 3 * 360);

    TSerieRow row;
    row.Licence = "100042";
    row.Discipline = "LG";
    // Starts at index 1, so the first shot keeps its -1. The value 87 counts as 8 rings, which
    // gives 39 times 8, or 312.
    for (int i = 1; i < 40; ++i) row.S[size_t(i)] = 87;   // S1 stays -1
    BridgeRows::WriteSerieRow(dir.File("match"), row);
    // No shots are filled in, yet the row is complete by default and therefore taken.
    TSerieRow empty;
    empty.Licence = "7";
    empty.Discipline = "LG";
    BridgeRows::WriteSerieRow(dir.File("match"), empty);
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    EXPECT_TRUE(Errors().empty());

    const TPscShots card = Card("100042");
    EXPECT_LT(card[0].Shot(), 0);
    EXPECT_EQ(card[1].Shot(), 87);
    EXPECT_EQ(card[39].Shot(), 87);
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = '  100042'").toInt(), 39 * 8);
    EXPECT_EQ(Value("SELECT Totaal FROM KSC2 WHERE LicNr = '  100042'").toInt(), 39 * 8);
    // The two untouched cards still count in full, so the team goes from 1080 to 1032. Had the
    // missing first shot removed the card, it would be 720.
    EXPECT_DOUBLE_EQ(team().toDouble(), 360 + 360 + 39 * 8);
    EXPECT_EQ(Printed("100042").toInt(), 1);

    // a series without a single shot is a card cleared: it goes, with its totals
    TPscShots shots;
    EXPECT_FALSE(s->GetPscShots(shots, "7", "LG"));
    // An invalid value means there is no row at all, which is different from a total of 0.
    EXPECT_FALSE(Value("SELECT Totaal FROM TotPers WHERE LicNr = '       7'").isValid());
}

// After a transfer the combined totals are brought up to date along with those of the component.
// The full recalculation at the end must change nothing, which proves that no combined row was
// left behind.
TEST_F(SerieTransferTest, AComponentSeriesBringsTheCombinedTotalsUpToDateAsARecomputeOfEveryTotalWould) {
    combined_test::AddDisciplines(*match, [this](TKlassenList* d) { AddClasses(d); });
    combined_test::PutTeamAndShoot(*s, {"31", "32", "33"}, 10, 90);
    TDatabase& db = *dmBasis->Database1;
    const QStringList before = combined_test::CombinedRows(db);
    // Makes sure there are combined rows to compare; two empty lists would be equal as well.
    ASSERT_EQ(before.size(), 3 + 3 + 1);

    TSerieRow row;
    row.Licence = "31";
    row.Discipline = "ZK";
    for (int i = 0; i < 10; ++i) row.S[size_t(i)] = 100;
    BridgeRows::WriteSerieRow(dir.File("match"), row);
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    EXPECT_TRUE(Errors().empty());
    // Each component gave 90, so the combined total was 270. With ten shots of 10 rings, one
    // component rises to 100 and the total to 280. The team follows with 280 + 270 + 270.
    EXPECT_EQ(Value("SELECT Totaal FROM TotPers WHERE LicNr = '      31' AND Discipline = 'Z3'").toInt(), 280);
    EXPECT_EQ(Value("SELECT Totaal FROM TotKorps WHERE Discipline = 'Z3'").toInt(), 280 + 270 + 270);
    const QStringList after = combined_test::CombinedRows(db);
    EXPECT_NE(after, before);
    s->RecalculateAllTotals();
    EXPECT_EQ(combined_test::CombinedRows(db), after);
}

// A failing row is tried at every poll but logged when its reason is new, otherwise a waiting row
// would fill the log. It stays unmarked, so it goes through by itself once the cause is gone.
TEST_F(SerieTransferTest, AFailingRowStaysUnprintedAndIsLoggedWhenItsReasonChanges) {
    Bridge("77", 90, 60);
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    // The second poll meets the same failure and must stay silent.
    ASSERT_TRUE(transfer->Poll());
    std::vector<TLine> expected{{"[ 77 - LG ] Onbekende schutter !", 3}};
    EXPECT_EQ(Errors(), expected);   // once, not at every poll
    EXPECT_EQ(Printed("77").toInt(), 0);

    // entered without any class: another reason, logged once more
    Shooter("77", 60, 60, "NB");
    ASSERT_TRUE(transfer->Poll());
    ASSERT_TRUE(transfer->Poll());
    // The expected list grows with the test, so each comparison also checks that the earlier lines
    // were not repeated.
    expected.push_back({"[ 77 - LG ] Er is geen Klasse ingevuld !", 3});
    EXPECT_EQ(Errors(), expected);
    TPscShots shots;
    EXPECT_FALSE(s->GetPscShots(shots, "77", "LG"));

    // a restart tells the reasons again; the file has each failure once per run
    transfer->Stop();
    // Starting again forgets the reasons already told, so a new run shows what is still wrong.
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    expected.push_back({"[ 77 - LG ] Er is geen Klasse ingevuld !", 3});
    EXPECT_EQ(Errors(), expected);
    // Two reasons in the first run and one in the second make three lines.
    EXPECT_EQ(FileLines().filter("Code = 3").size(), 3);

    // the class is filled in: the row is taken
    Shooter("77");
    ASSERT_TRUE(transfer->Poll());
    EXPECT_EQ(Printed("77").toInt(), 1);
    EXPECT_EQ(Card("77")[0].Shot(), 90);
}

// The key holds 8 characters. A longer licence must be refused as a whole, because its first part
// may be the licence of somebody else.
TEST_F(SerieTransferTest, ALicenceTooLongForTheKeyIsRefusedAndLoggedNeverCutOntoAnotherCard) {
    Shooter("21234");
    Bridge("21234", 95, 60, 1, false);   // his own row, not complete yet: makes the table
    // an outside writer that does not keep to the contract
    const QString hostile = "21234   " + QString(32, QLatin1Char('X'));
    dmBasis->Database1->ExecSQL("INSERT INTO SerieData (License, Discipline, Complete, Printed, SerieNr, S1) "
                                "VALUES (:l, 'LG', 1, 0, 1, 109)",
                                {{"l", hostile}});
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    ASSERT_TRUE(transfer->Poll());
    TPscShots shots;
    EXPECT_FALSE(s->GetPscShots(shots, "21234", "LG")) << "no card was stored for 21234";
    // The part between brackets is shown without blanks, while the message quotes the licence
    // exactly as it is stored.
    const std::vector<TLine> expected{
        {"[ 21234XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX - LG ] De licentie '" + hostile + "' is langer dan 8 tekens.", 3}};
    EXPECT_EQ(Errors(), expected);   // once
    EXPECT_EQ(Value("SELECT Printed FROM SerieData WHERE License = :l", {{"l", hostile}}).toInt(), 0);
    // Called directly, the refusal is a result of its own and not an exception.
    EXPECT_EQ(transfer->Transfer(hostile, "LG"), TOutcome::BadLicence);
}

// An error while printing must not stop the transfer or mark the row. The poll itself still
// succeeds, and the row comes round again.
TEST_F(SerieTransferTest, AnErrorIsLoggedWithItsMessageAndTheRowTriedAgain) {
    Shooter("8");
    Bridge("8", 90, 60);
    int prints = 0;
    // The return type is written out because the body only throws; without it the lambda would
    // return nothing and not fit a callback that gives a bool.
    transfer->PrintForms = [&](const QString&, const QString&) -> bool {
        ++prints;
        throw Exception("Printer weg");
    };
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    ASSERT_TRUE(transfer->Poll());
    EXPECT_EQ(prints, 2);   // tried at every poll
    const std::vector<TLine> expected{{"[ 8 - LG ] Printer weg", 3}};
    EXPECT_EQ(Errors(), expected);   // told once
    EXPECT_EQ(Printed("8").toInt(), 0);
    // With the callback emptied the printing step is skipped, and the same row goes through.
    transfer->PrintForms = {};
    EXPECT_EQ(transfer->Transfer("8", "LG"), TOutcome::Transferred);
}

TEST_F(SerieTransferTest, PrintsAreLoggedWhenTheMatchAsksForForms) {
    Shooter("9");
    Shooter("10");
    Bridge("9", 90, 60);
    Bridge("10", 90, 60);
    QStringList asked;
    // The answer tells whether forms were printed. Both shooters are asked for, but the line
    // "Afdruktaken verwerkt" is expected for 9 alone, between storing and completion.
    transfer->PrintForms = [&](const QString& lic, const QString& disc) {
        asked << lic.trimmed() + "/" + disc;
        return lic.trimmed() == "9";   // the options asked for forms only then
    };
    transfer->Start();
    // Transfer is called per row instead of Poll, which fixes the order of the log lines.
    EXPECT_EQ(transfer->Transfer("9", "LG"), TOutcome::Transferred);
    EXPECT_EQ(transfer->Transfer("10", "LG"), TOutcome::Transferred);
    EXPECT_EQ(asked, QStringList({"9/LG", "10/LG"}));
    const std::vector<TLine> expected{{"---===--- Start ---===---", 1},
                                      {"[ 9 - LG ] Data overgezet", 1},
                                      {"[ 9 - LG ] Afdruktaken verwerkt", 1},
                                      {"[ 9 - LG ] Overheveling data compleet", 1},
                                      {"[ 10 - LG ] Data overgezet", 1},
                                      {"[ 10 - LG ] Overheveling data compleet", 1}};
    EXPECT_EQ(lines, expected);
}

// The row can change between reading it and marking it. Marking is therefore tied to the series
// that was read; otherwise the new series would be marked as done without having been stored.
TEST_F(SerieTransferTest, ASeriesRewrittenMeanwhileIsNeverMarkedWithTheOldShots) {
    Shooter("11");
    Bridge("11", 80, 60, 1);
    // while the forms print, the bridge writes the next series under the same key
    transfer->PrintForms = [&](const QString&, const QString&) {
        // Replaces series 1 with series 2 under the same key, after the first was stored and
        // before its row is marked.
        Bridge("11", 100, 60, 2);
        return false;
    };
    transfer->Start();
    EXPECT_EQ(transfer->Transfer("11", "LG"), TOutcome::Rewritten);
    // The new series is still waiting, with its own number and shots intact.
    EXPECT_EQ(Printed("11").toInt(), 0);
    TSerieData d;
    ASSERT_TRUE(d.Load("11", "LG"));
    EXPECT_EQ(d.SerieNr(), 2);
    EXPECT_EQ(d.S(1), 100);
    // This is a warning with code 2, not an error, since the next poll solves it. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(lines.back(), (TLine{"[ 11 - LG ] De serie is intussen opnieuw aangeleverd; de nieuwe serie wordt bij "
                                   "de volgende ronde overgezet",
                                   2}));
    // the next poll stores the new series and marks it
    transfer->PrintForms = {};
    ASSERT_TRUE(transfer->Poll());
    EXPECT_EQ(Card("11")[0].Shot(), 100);
    EXPECT_EQ(Printed("11").toInt(), 1);
}

// The series number alone is not enough to recognise a series: number 4 stays the same here while
// the shots go from 80 to 81.
TEST_F(SerieTransferTest, ShotsRewrittenUnderTheSameSeriesNumberAreNotMarkedEither) {
    Shooter("12");
    Bridge("12", 80, 60, 4);
    TSerieData d;
    ASSERT_TRUE(d.Load("12", "LG"));
    Bridge("12", 81, 60, 4);
    EXPECT_FALSE(d.MarkPrinted());
    EXPECT_EQ(Printed("12").toInt(), 0);
    // Loaded again, the object matches the row and the mark is accepted.
    ASSERT_TRUE(d.Load("12", "LG"));
    EXPECT_TRUE(d.MarkPrinted());
    EXPECT_EQ(Printed("12").toInt(), 1);
    // a row the bridge took away is not made again
    dmBasis->Database1->ExecSQL(QStringLiteral("DELETE FROM SerieData"));
    // Marking changes an existing row and does not insert one, so a row that was removed stays
    // away.
    EXPECT_FALSE(d.MarkPrinted());
    EXPECT_FALSE(Value("SELECT COUNT(*) FROM SerieData").toInt());
}

// No row is written in this test, so the bridge has not made the table. Waiting would not help, so
// the poll stops the transfer itself and returns false.
TEST_F(SerieTransferTest, AMissingTableStopsTheTransferWithALoggedError) {
    transfer->Start();
    EXPECT_FALSE(transfer->Poll());
    EXPECT_FALSE(transfer->Running());
    const std::vector<TLine> expected{
        {"---===--- Start ---===---", 1},
        {"De tabel SerieData ontbreekt in de database van de wedstrijd; het overzetten is gestopt", 3},
        {"---===--- Stop ---===---", 1}};
    EXPECT_EQ(lines, expected);
    // The three lines from the screen and the one without text that opens a run.
    EXPECT_EQ(FileLines().size(), 4);
    // stopped, a poll does nothing
    EXPECT_FALSE(transfer->Poll());
    // Unlike a failed row, a stopped transfer is not tried again and adds nothing to the log.
    EXPECT_EQ(lines.size(), 3u);
}

// The table exists but has just the two key columns, so the query fails instead of the check for
// the table. The logged line must carry the database's own reason, here naming a missing column.
TEST_F(SerieTransferTest, ATableTheQueryCannotReadStopsTheTransferWithTheEnginesReason) {
    dmBasis->Database1->ExecSQL(QStringLiteral("CREATE TABLE SerieData (License VARCHAR(8), Discipline VARCHAR(6))"));
    transfer->Start();
    EXPECT_FALSE(transfer->Poll());
    EXPECT_FALSE(transfer->Running());
    // An ASSERT, because the next lines use the first element.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].text.endsWith("; het overzetten is gestopt")) << Errors()[0].text.toStdString();
    EXPECT_TRUE(Errors()[0].text.contains("Printed")) << Errors()[0].text.toStdString();
}

TEST_F(SerieTransferTest, TheLoggerAppendsTimedLinesInWindows1252) {
    {
        // The block ends the logger's life before the file is read or opened again; the same holds
        // for the two blocks below.
        TQXLogger log;   // no name: beside the program, in its name
        log.Log("één", false);
    }
    {
        // The second argument decides whether the time is put in front of the text.
        TQXLogger log(logFile);
        log.Log("één", true);
    }
    {
        // Opening the same file again must keep the line already in it.
        TQXLogger log(logFile);
        log.Log("twee", false);
    }
    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each é is the single byte E9 and not the two bytes of UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("[05-03-24 12:00] \xE9\xE9n\r\ntwee\r\n"));
    QFile own(rtl::BesideProgramFile(rtl::ProgramName() + ".log"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("\xE9\xE9n\r\n"));
}

// The logger does not create the missing folder. Start passes the error on, and the transfer must
// not count as running without its log.
TEST_F(SerieTransferTest, ALogFileThatCannotBeOpenedLeavesTheTransferStopped) {
    TSerieTransfer blocked(*s, dir.File("no-such-folder/SAImport.log"));
    EXPECT_THROW(blocked.Start(), Exception);
    EXPECT_FALSE(blocked.Running());
}

// The row is named when licence and discipline are both given, with the blanks of the key removed.
// With one of them empty the text stays bare, as for the start and stop lines.
TEST(SerieTransferLogText, ListTextNamesTheRowWhenBothPartsAreGiven) {
    EXPECT_EQ(TSerieTransfer::ListText("Data overgezet", "     123", "LG"), "[ 123 - LG ] Data overgezet");
    EXPECT_EQ(TSerieTransfer::ListText("Data overgezet", "", "LG"), "Data overgezet");
    EXPECT_EQ(TSerieTransfer::ListText("x", "1", ""), "x");
}

} // namespace

// Shots are in tenths, so 109 is the highest possible value and 110 is refused. One impossible
// shot refuses the whole row, but the check goes no further than the shots the shooter has: at 40
// shots, the value at shot 41 does not matter.
TEST_F(SerieTransferTest, ARowWithAShotAboveTenNineIsRefusedLoggedOnceAndLeftUnprinted) {
    const struct {
        const char* lic;
        int schotPers, schotKorps, shot, value;
        TOutcome outcome;
        const char* error;   // empty: taken
    } cases[] = {
        {"21234", 60, 60, 1, 10000, TOutcome::ImpossibleShot, "[ 21234 - LG ] Schot 1 heeft de onmogelijke waarde 1000,0"},
        {"2", 60, 60, 60, 110, TOutcome::ImpossibleShot, "[ 2 - LG ] Schot 60 heeft de onmogelijke waarde 11,0"},
        // beyond the shooter's shot count the row's values are not taken at all
        {"3", 40, 40, 41, 10000, TOutcome::Transferred, ""},
        {"4", 60, 60, 7, 109, TOutcome::Transferred, ""},
        // a negative value stays "no shot"
        {"5", 60, 60, 7, -10000, TOutcome::Transferred, ""},
    };
    for (const auto& c : cases) {
        Shooter(c.lic, c.schotPers, c.schotKorps);
        TSerieRow row;
        row.Licence = c.lic;
        row.Discipline = "LG";
        row.Complete = true;
        // Fills in 60 good shots first, so the one value replaced below is the sole difference
        // between the cases.
        row.S.fill(95);
        row.S[size_t(c.shot - 1)] = c.value;
        BridgeRows::WriteSerieRow(dir.File("match"), row);
    }
    transfer->Start();
    ASSERT_TRUE(transfer->Poll());
    ASSERT_TRUE(transfer->Poll());
    std::vector<TLine> expected;
    for (const auto& c : cases)
        if (*c.error) expected.push_back({c.error, 3});
    EXPECT_EQ(Errors(), expected);   // each once, not at every poll
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lic);
        const bool taken = *c.error == 0;
        EXPECT_EQ(Printed(c.lic).toInt(), taken ? 1 : 0);
        TPscShots shots;
        // A refused row leaves no card and, below, no total; half a transfer would show here.
        EXPECT_EQ(s->GetPscShots(shots, c.lic, "LG"), taken);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM TotPers WHERE LicNr = :l", {{"l", TBaseSchutter::KeyForm(c.lic)}}).toInt(),
                  taken ? 1 : 0);
        if (taken) {
            // The limit is 60 shots of 10 rings. The 109 in case 4 counts as 10, so its total is
            // 59 times 9 plus 10, or 541.
            EXPECT_LE(Value("SELECT Totaal FROM TotPers WHERE LicNr = :l", {{"l", TBaseSchutter::KeyForm(c.lic)}}).toInt(),
                      600);
        }
    }
    // Asked again directly, the row gives the same refusal, though it is no longer logged at each
    // poll.
    EXPECT_EQ(transfer->Transfer("21234", "LG"), TOutcome::ImpossibleShot);
}
