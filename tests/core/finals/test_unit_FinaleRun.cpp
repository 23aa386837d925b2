/*
 * Drives a whole final against the database of a test match. Qualified shooters are placed on the
 * eight lanes; shots then come in typed, from a reader or from the FinalData table. The run keeps
 * them in its lanes, sends them to the display as rows of FinalControl and stores the lanes in
 * Finale. The fixture's run follows its config, so a test changes the config to switch to another
 * final. Tests that look at the statements themselves hang an observer on the database and take it
 * off again.
 */
#include "core/finals/unit_FinaleData.h"
#include "core/finals/unit_FinaleRun.h"

#include "core/scoring/unit_ZQTotalen.h"
#include "core/store/unit_BaseSchutter.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/interact/EventLoop.h"
#include "tests/support/core/FinalDataRows.h"
#include "tests/support/core/ResultsMatch.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using results_match::ResultsMatchTest;

// The base class is set up first and taken down last, since the run works on the match it
// provides. config is declared before run and outlives it, as the run reads later changes from it.
class FinaleRunTest : public ResultsMatchTest {
protected:
    void SetUp() override {
        ResultsMatchTest::SetUp();
        rtl::Formats().DecimalSeparator = QLatin1Char(',');
        config.SetDiscipline("LG");
        config.SetKlasse("A");
        config.SetTitle("Finale LG");
        run = std::make_unique<TFinaleRun>(config);
    }
    void TearDown() override {
        run.reset();
        ResultsMatchTest::TearDown();
    }
    // The FinalControl rows as "Section/Key=Value", in the order written.
    QStringList ControlRows() {
        TQuery q;
        q.SetDatabase(dmBasis->Database1);
        // SQLite gives out rising rowids as rows are added, so this is the order of writing. Tests
        // that look at the rows of one batch empty the table first.
        q.SetSQL("SELECT Section, Key, Value FROM FinalControl ORDER BY rowid");
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.FieldByName("Section").AsString() + "/" + q.FieldByName("Key").AsString() + "=" +
                        q.FieldByName("Value").AsString();
        return rows;
    }
    QString Control(const QString& section, const QString& key) {
        return Value("SELECT Value FROM FinalControl WHERE Section = :s AND Key = :k", {{"s", section}, {"k", key}})
            .toString();
    }

    TFinaleConfig config;
    std::unique_ptr<TFinaleRun> run;
};

TEST_F(FinaleRunTest, CandidatesAreBestQualificationFirstWithBoundCodes) {
    SelectCandidates(*dmBasis->qFinalShooters, "LG", "A");
    TQuery& q = *dmBasis->qFinalShooters;
    QStringList names;
    for (q.First(); !q.Eof(); q.Next()) names << q.FieldByName("Naam").AsString();
    // Claassen before Dekker on the fifth series, Fransen before Evers on the second
    EXPECT_EQ(names, (QStringList{"Bakker, Anna", "Claassen, Bert", "Dekker, Cor", "Fransen, Els", "Evers, Dirk",
                                  "Gerritsen, Frank"}));
    EXPECT_TRUE(q.SQL().join('\n').contains("WHERE"));
    // a quote in a code is a character, not SQL
    SelectCandidates(*dmBasis->qFinalShooters, "L'G", "A");
    EXPECT_TRUE(dmBasis->qFinalShooters->IsEmpty());
    // Two empty codes mean no filter at all: nine shooters come back instead of the six of LG/A.
    SelectCandidates(*dmBasis->qFinalShooters, "", "");
    EXPECT_FALSE(dmBasis->qFinalShooters->SQL().join('\n').contains("WHERE"));
    EXPECT_EQ(dmBasis->qFinalShooters->RecordCount(), 9);
    dmBasis->qFinalShooters->Close();

    QString code, place, name;
    EXPECT_TRUE(FindShooterClub(TBaseSchutter::KeyForm("4"), code, place, name));
    EXPECT_EQ(code.trimmed(), "34");
    EXPECT_EQ(name, "Willem Tell");
    EXPECT_EQ(place, "Zwolle");
    // A licence that finds nothing has to clear the results too, or code would still hold the 34
    // of the call above.
    EXPECT_FALSE(FindShooterClub("  '4' ", code, place, name));
    EXPECT_TRUE(code.isEmpty());
}

TEST_F(FinaleRunTest, AutoFillPlacesTheEightBestAndKeepsTheRest) {
    run->Lane(7).Naam = "Blijft";
    run->Lane(7).License = "     999";
    // Six shooters qualify for LG/A, so lanes 1 to 6 are filled in the order of the candidates and
    // the return value is the number placed. Lane 7 has no candidate and keeps what was put there
    // by hand.
    EXPECT_EQ(run->AutoFill(), 6);
    EXPECT_EQ(run->Lane(1).Naam, "Bakker, Anna");
    EXPECT_EQ(run->Lane(1).License, "       1");
    EXPECT_EQ(run->Lane(1).ClubText, "De Roos - Ede");
    EXPECT_DOUBLE_EQ(run->Lane(1).PreTotal, 600.0);
    EXPECT_EQ(run->Lane(7).Naam, "Blijft");
    EXPECT_EQ(run->Caption(1), " Baan 1 - Bakker, Anna [1]  De Roos - Ede [12]");
    // no totals row: the lane stays as it was
    EXPECT_FALSE(run->PlaceFinalist(7, "77", "LG"));
    EXPECT_EQ(run->Lane(7).Naam, "Blijft");
}

TEST_F(FinaleRunTest, StoreLoadRoundTripWithEmptyLanesEmpty) {
    run->AutoFill();
    run->Lane(2).Shot(1).SetShot(109);
    run->Lane(2).Shot(1).SetXOffset(-120);
    run->Lane(2).Shot(1).SetYOffset(35);
    run->Lane(2).Equal(2).SetShot(98);
    ASSERT_TRUE(run->StoreFinal());
    // Lanes 7 and 8 get a row as well, though nobody stands there.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale WHERE Discipline='LG' AND Klasse='A'").toInt(), 8);
    EXPECT_EQ(Value("SELECT License FROM Finale WHERE Baan = 8").toString(), "");   // no 8 blanks
    // S1 to S10 hold the shots and S11 and S12 the tie-breaks, so Equal(2) lands in S12; -10 marks
    // a column without a shot.
    EXPECT_EQ(Value("SELECT S12 FROM Finale WHERE Baan = 2").toInt(), 98);
    EXPECT_EQ(Value("SELECT S13 FROM Finale WHERE Baan = 2").toInt(), -10);

    TFinaleRun again(config);
    again.LoadFinal("match");
    EXPECT_EQ(again.Lane(2).Naam, "Claassen, Bert");
    EXPECT_EQ(again.Lane(2).Shot(1).Shot(), 109);
    EXPECT_EQ(again.Lane(2).Shot(1).XOffset(), -120);
    EXPECT_EQ(again.Lane(2).Shot(2).Shot(), -10);
    // 32700 is the offset of a shot that has no position.
    EXPECT_EQ(again.Lane(2).Shot(2).XOffset(), 32700);
    EXPECT_EQ(again.Lane(2).Equal(2).Shot(), 98);
    // The total is derived again on loading: the pre-total 591.0 and the one shot of 10.9, without
    // the 9.8 of the tie-break.
    EXPECT_DOUBLE_EQ(again.Lane(2).Total, 591.0 + 10.9);
    EXPECT_TRUE(again.Lane(8).IsEmpty());
    EXPECT_TRUE(again.Lane(7).IsEmpty());
    const TFinalResultList list = again.ResultList();
    EXPECT_TRUE(list.Rows[6].Empty);
    EXPECT_TRUE(list.Rows[7].Empty);
}

TEST_F(FinaleRunTest, NothingIsStoredWhileNoFinalIsConfigured) {
    // The run was made for LG/A and still refuses, because it looks at the config at the time of
    // the call.
    config.SetDiscipline("");
    run->Lane(1).Naam = "X";
    EXPECT_FALSE(run->StoreFinal());
    config.SetDiscipline("NB");
    config.SetKlasse("NB");
    EXPECT_FALSE(run->StoreFinal());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale").toInt(), 0);
}

// A final is known by its match, discipline and class. The title and the input direction are no
// part of that, so changing them and loading again keeps the lanes.
TEST_F(FinaleRunTest, LanesOfAnotherFinalAreNotCarriedOver) {
    // The first load ties the run to this final; without it the load after AutoFill could not be
    // recognised as the same one.
    run->LoadFinal("match");
    run->AutoFill();   // placed, not yet stored
    config.SetTitle("Andere titel");
    run->LoadFinal("match");   // the same final again: the placements stay
    EXPECT_EQ(run->Lane(1).Naam, "Bakker, Anna");
    config.SetKlasse("B");
    run->LoadFinal("match");   // another final: lanes without a row are emptied
    EXPECT_TRUE(run->Lane(1).IsEmpty());
    config.SetKlasse("A");
    run->LoadFinal("match");
    run->AutoFill();
    run->LoadFinal("other match");
    EXPECT_TRUE(run->Lane(1).IsEmpty());

    // the same final applied again keeps the shots typed since the last store
    run->AutoFill();
    ASSERT_TRUE(run->StoreFinal());
    // This 9,4 is in the lane and not yet in Finale: a load that read the stored rows back would
    // lose it.
    run->TakeFieldText(2, 1, false, "9,4");
    config.SetInvoerRichting(irBenedenBoven);
    run->LoadFinal("other match");
    EXPECT_EQ(run->Lane(2).Shot(1).Shot(), 94);
}

TEST_F(FinaleRunTest, DisplayRowsOfEachActionInTheirOrder) {
    TDisplaySettings s;
    s.DisplayMode = 4;
    ASSERT_TRUE(run->Display().Prepare("LG", "A", s));
    QStringList rows = ControlRows();
    // Eight Display rows, then a shot and two offsets for each of the eight lanes: 8 + 24 = 32.
    // The data rows go out empty, which wipes shots that an earlier batch left there.
    ASSERT_EQ(rows.size(), 8 + 24);
    EXPECT_EQ(rows.mid(0, 8), (QStringList{"Display/CounterStandby=1", "Display/StartCounting=0",
                                           "Display/StopCounting=0", "Display/Discipline=LG", "Display/Klasse=A",
                                           "Display/TenColor=255", "Display/NineColor=65535",
                                           "Display/NormalColor=16776960"}));
    EXPECT_EQ(rows.mid(8, 3), (QStringList{"Data/Shot1=-10", "Data/XOffset1=32700", "Data/YOffset1=32700"}));
    EXPECT_EQ(rows.last(), "Data/YOffset8=32700");

    ASSERT_TRUE(run->Display().Start());
    EXPECT_EQ(Control("Display", "StartCounting"), "1");
    EXPECT_EQ(Control("Display", "CounterStandby"), "0");
    ASSERT_TRUE(run->Display().Stop());
    EXPECT_EQ(Control("Display", "StopCounting"), "1");
    EXPECT_EQ(ControlRows().size(), 32);   // a later write replaces the value

    run->Display().SetDisplayMode(3);
    EXPECT_EQ(Control("Display", "DisplayMode"), "3");
    s.ZoomMode = 0;
    s.ZoomNumber = -1;
    run->Display().Zoom(s);
    EXPECT_EQ(Control("Display", "ZoomMode"), "0");
    EXPECT_EQ(Control("Display", "ZoomNumber"), "-1");
    run->Display().ApplyConfig("LG", "A", QString(120, QLatin1Char('t')), s);
    EXPECT_EQ(Control("Display", "Title").size(), 100);   // the field's size
    // s still has mode 4, so applying the config overrides the 3 set further up.
    EXPECT_EQ(Control("Display", "DisplayMode"), "4");
    EXPECT_EQ(ControlRows().last(), "Display/SightersLaneNr=1");

    // " Display" and "Display" are one row
    TFinalControl control;
    // Section and key are trimmed before the row is looked up. Otherwise a second row would appear
    // and the title read below would still be the long one.
    control.WriteString(" Display ", " Title", "Kort");
    EXPECT_EQ(Control("Display", "Title"), "Kort");
}

TEST_F(FinaleRunTest, AShotTypedIsSentValueLastAndEmptiedSendsMinusTen) {
    run->AutoFill();
    dmBasis->ExecSQL("DELETE FROM FinalControl");
    EXPECT_TRUE(run->TakeFieldText(3, 4, false, "10,4"));
    // The digit in Shot3 is the lane; the number of the shot itself goes into ShotNr. The value
    // comes last, so number and position are already in place when it changes. A typed shot has no
    // position, hence the two 32700.
    EXPECT_EQ(ControlRows(), (QStringList{"Data/ShotNr=4", "Data/XOffset3=32700", "Data/YOffset3=32700",
                                          "Data/Shot3=104"}));
    EXPECT_DOUBLE_EQ(run->Lane(3).Serie, 10.4);
    EXPECT_FALSE(run->TakeFieldText(3, 4, false, "10,4"));   // unchanged in tenths: nothing sent
    EXPECT_TRUE(run->TakeFieldText(3, 4, false, ""));
    EXPECT_EQ(Control("Data", "Shot3"), "-10");
    EXPECT_TRUE(run->TakeFieldText(3, 1, true, "9,8"));
    EXPECT_EQ(run->Lane(3).Equal(1).Shot(), 98);
    EXPECT_EQ(Control("Data", "ShotNr"), "1");
    // Shot 4 was emptied and a tie-break does not count, so nothing is left in the sum.
    EXPECT_DOUBLE_EQ(run->Lane(3).Serie, 0);

    // "Opnieuw verzenden schoten": shot 2 of lanes 1 to 8, in lane order
    run->Lane(5).Shot(2).SetShot(97);
    dmBasis->ExecSQL("DELETE FROM FinalControl");
    run->ResendShot(2);
    const QStringList rows = ControlRows();
    // The number is sent once, then three rows per lane. Lanes without a shot 2 are sent as -10
    // and not left out, so an old value there is overwritten.
    ASSERT_EQ(rows.size(), 1 + 8 * 3);
    EXPECT_EQ(rows[0], "Data/ShotNr=2");
    EXPECT_EQ(rows[1], "Data/XOffset1=32700");
    EXPECT_EQ(Control("Data", "Shot5"), "97");
    EXPECT_EQ(Control("Data", "Shot8"), "-10");
}

// A shot that arrives in the middle of a batch is queued and written once the running batch is
// done; it neither cuts into that batch nor waits for it. The observer plays this case by calling
// into the run from inside a statement of lane 1.
TEST_F(FinaleRunTest, ABatchStartedWhileAnotherIsWrittenIsWrittenAfterIt) {
    run->AutoFill();
    dmBasis->ExecSQL("DELETE FROM FinalControl");
    // the engine's events reach a timer's shot while a typed shot is written;
    // a wait would see the clock run
    SetProcessMessagesForTests([&] { clock.Advance(500); });
    QStringList writes;
    bool overlapped = false;
    dmBasis->Database1->SetStatementObserverForTests([&](const QString& sql) {
        // Commits and reads pass through here as well; leaving them out keeps the count at the end
        // to the rows written.
        if (!sql.contains("FinalControl") || sql.startsWith("SELECT")) return;
        writes << sql;
        if (!overlapped) {
            // Set before the two calls below: their own writes come back to this observer, and
            // without the flag they would start new shots without end.
            overlapped = true;
            run->TakeReaderShot(2, 1, false, 9.7, 120, -40);
            run->TakeFieldText(4, 1, false, "8,6");
        }
    });
    EXPECT_TRUE(run->TakeFieldText(1, 1, false, "10,2"));
    dmBasis->Database1->SetStatementObserverForTests({});
    SetProcessMessagesForTests({});
    // The call for lane 1 came back only after the queued batches were written too, so the guard
    // is already free here.
    EXPECT_FALSE(run->Guard().Busy());
    EXPECT_EQ(run->Guard().Queued(), 0);
    // every shot reached the display, each value after its number and position
    EXPECT_EQ(Control("Data", "Shot1"), "102");
    EXPECT_EQ(Control("Data", "Shot2"), "97");
    EXPECT_EQ(Control("Data", "XOffset2"), "120");
    EXPECT_EQ(Control("Data", "Shot4"), "86");
    // in the order they were started: lane 1, lane 2, lane 4
    QStringList lanes;
    // The key stands in the SQL as quoted text. A digit is required after Shot, so 'ShotNr' does
    // not match and each batch yields its lane once.
    const QRegularExpression shotKey("'Shot(\\d)'");
    for (const QString& w : writes)
        if (const auto m = shotKey.match(w); m.hasMatch()) lanes << m.captured(1);
    EXPECT_EQ(lanes, (QStringList{"1", "2", "4"}));
    // Three batches of four rows: number, x, y and value.
    EXPECT_EQ(writes.size(), 12);

    // a failing batch leaves the guard free
    dmBasis->ExecSQL("DROP TABLE FinalControl");
    // The exception has to reach the caller and still release the guard. A guard left busy would
    // go on queueing later shots without sending them.
    EXPECT_ANY_THROW(run->Display().Start());
    EXPECT_FALSE(run->Guard().Busy());
}

TEST_F(FinaleRunTest, EachBatchIsOneTransaction) {
    run->AutoFill();
    TDatabase& db = *dmBasis->Database1;
    int commits = 0, writesAlone = 0;
    db.SetStatementObserverForTests([&](const QString& sql) {
        if (sql.startsWith("COMMIT")) ++commits;
        // Counts the writes made outside a transaction. It has to stay 0, or another reader of the
        // table could see half a batch.
        if ((sql.startsWith("UPDATE") || sql.startsWith("INSERT")) && !db.InTransaction()) ++writesAlone;
    });
    run->TakeFieldText(3, 2, false, "9,9");
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Control("Data", "Shot3"), "99");
    TDisplaySettings settings;
    run->Display().Prepare("LG", "A", settings);   // 32 rows
    // The 32 rows add one commit, not one per row.
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(writesAlone, 0);
    db.SetStatementObserverForTests({});
    EXPECT_EQ(Control("Data", "Shot3"), "-10");
}

TEST_F(FinaleRunTest, ElectronicShotsFillOnlyEmptyShots) {
    // Asked before the table is created: a match without FinalData is a result of its own and not
    // an error.
    EXPECT_EQ(run->ImportElectronic(), TImportResult::NoTable);
    CreateFinalDataTable(*dmBasis->Database1);
    run->AutoFill();
    run->Lane(1).Shot(2).SetShot(77);   // typed by hand: stays
    std::map<int, std::tuple<int, int, int>> shots;
    // Shot i is worth 90 + i tenths at (10i, -10i): shot 1 is 91, shot 11 is 101, and shot 12 is
    // 102 with a y of -120.
    for (int i = 1; i <= 12; ++i) shots[i] = {90 + i, i * 10, -i * 10};
    WriteFinalDataRow(*dmBasis->Database1, "1", "LG", 1, shots);
    WriteFinalDataRow(*dmBasis->Database1, "2", "KG", 1, shots);   // another discipline
    EXPECT_EQ(run->ImportElectronic(), TImportResult::Changed);
    const TShooterItem& a = run->Lane(1);
    EXPECT_EQ(a.Shot(1).Shot(), 91);
    EXPECT_EQ(a.Shot(1).XOffset(), 10);
    EXPECT_EQ(a.Shot(2).Shot(), 77);
    // The eleventh and twelfth shot of the row become the two tie-breaks.
    EXPECT_EQ(a.Equal(1).Shot(), 101);
    EXPECT_EQ(a.Equal(2).Shot(), 102);
    EXPECT_EQ(a.Equal(2).YOffset(), -120);
    EXPECT_EQ(run->Lane(2).Shot(1).Shot(), -10);
    EXPECT_EQ(Value("SELECT S1 FROM Finale WHERE Baan = 1").toInt(), 91);   // stored
    // FinalControl has one value per lane, so what remains after the import is the last shot sent,
    // the 102 of the second tie-break.
    EXPECT_EQ(Control("Data", "Shot1"), "102");
    EXPECT_EQ(run->ImportElectronic(), TImportResult::Unchanged);

    // the last non-empty of S12..S30 is the second tie-break shot
    TFinalData row;
    row.Load("1", "LG");
    EXPECT_EQ(row.S(12), 102);
    // An empty shot is -1 in a FinalData row but -10 in a lane, so the two cannot be compared
    // directly.
    EXPECT_EQ(row.S(13), -1);
    EXPECT_EQ(row.X(30), 32700);
    EXPECT_THROW(row.S(31), ERangeError);
    // S20 lies behind S12, so its 99 is taken and not the 102, though that is the higher value.
    row.SetShot(20, 99, 1, 2);
    TShooterList list;
    list.FindByLane(1)->License = TBaseSchutter::KeyForm("1");
    EXPECT_TRUE(MergeFinalData(list, row, "LG", {}));
    EXPECT_EQ(list.FindByLane(1)->Equal(2).Shot(), 99);
}

// An impossible value costs that one shot and not the row. The others are taken, and the refused
// places stay empty, so a corrected row can still fill them later.
TEST_F(FinaleRunTest, ShotsAboveTenNineFromTheTargetsAreNotTakenAndToldOncePerRow) {
    CreateFinalDataTable(*dmBasis->Database1);
    run->AutoFill();
    QStringList told;
    run->OnRefusedRow = [&](const QString& message) { told << message; };
    const QString lic = run->Lane(1).License.trimmed();
    std::map<int, std::tuple<int, int, int>> shots;
    for (int i = 1; i <= 10; ++i) shots[i] = {100, i, -i};
    shots[7] = {150, 7, -7};
    shots[9] = {500, 9, -9};
    shots[11] = {109, 11, -11};   // 10.9 is the highest shot there is: taken
    shots[12] = {110, 12, -12};   // the second tie-break shot, impossible
    WriteFinalDataRow(*dmBasis->Database1, lic, "LG", 1, shots);
    const double preTotal = run->Lane(1).PreTotal;

    // The second pass meets the same bad row and has to stay silent, or the message would return
    // with each import.
    for (int pass = 0; pass < 2; ++pass) run->ImportElectronic();
    const TShooterItem& a = run->Lane(1);
    EXPECT_EQ(a.Shot(1).Shot(), 100);
    EXPECT_EQ(a.Shot(7).Shot(), TShotItem::NoShot);
    EXPECT_EQ(a.Shot(8).Shot(), 100);
    EXPECT_EQ(a.Shot(9).Shot(), TShotItem::NoShot);
    EXPECT_EQ(a.Equal(1).Shot(), 109);
    EXPECT_EQ(a.Equal(2).Shot(), TShotItem::NoShot);
    // what is shown, counted, stored and ranked is the eight shots taken
    EXPECT_DOUBLE_EQ(a.Serie, 80.0);
    EXPECT_DOUBLE_EQ(a.Total, preTotal + 80.0);
    EXPECT_EQ(Value("SELECT S7 FROM Finale WHERE Baan = 1").toInt(), TShotItem::NoShot);
    EXPECT_EQ(Value("SELECT S8 FROM Finale WHERE Baan = 1").toInt(), 100);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], "[ " + lic +
                           " - LG ] Schot 7 heeft de onmogelijke waarde 15,0; Schot 9 heeft de onmogelijke waarde "
                           "50,0; Schot 12 heeft de onmogelijke waarde 11,0");

    // the bridge mends its row: the shots come in, and nothing more is told
    shots[7] = {95, 7, -7};
    shots[9] = {96, 9, -9};
    shots[12] = {104, 12, -12};
    WriteFinalDataRow(*dmBasis->Database1, lic, "LG", 1, shots);
    EXPECT_EQ(run->ImportElectronic(), TImportResult::Changed);
    EXPECT_EQ(run->Lane(1).Shot(7).Shot(), 95);
    EXPECT_EQ(run->Lane(1).Equal(2).Shot(), 104);
    // Shots 7 and 9 join the eight: 80.0 + 9.5 + 9.6 = 99.1. The 10.4 is the second tie-break and
    // stays out.
    EXPECT_DOUBLE_EQ(run->Lane(1).Serie, 80.0 + 9.5 + 9.6);
    EXPECT_EQ(told.size(), 1);
}

TEST_F(FinaleRunTest, AFinalDataRowWhoseLicenceIsTooLongForTheKeyIsRefusedAndToldOnce) {
    CreateFinalDataTable(*dmBasis->Database1);
    run->AutoFill();
    QStringList told;
    run->OnRefusedRow = [&](const QString& message) { told << message; };
    // a bridge that does not keep to the contract: the finalist's licence with more after it
    const QString hostile = run->Lane(1).License.trimmed() + "   " + QString(32, QLatin1Char('X'));
    QVariantMap values{{"l", hostile}};
    QStringList columns, marks;
    for (int i = 1; i <= 12; ++i) {
        columns << QString("S%1").arg(i);
        marks << "109";
    }
    // The licence is bound unchanged: one digit, three blanks and 32 letters make 36 characters
    // against a key of 8.
    dmBasis->Database1->ExecSQL("INSERT INTO FinalData (License, Discipline, SerieNr, " + columns.join(", ") +
                                    ") VALUES (:l, 'LG', 1, " + marks.join(", ") + ")",
                                values);
    // Such a row is refused as a whole, unlike one with a bad shot, because it cannot be tied to a
    // finalist; its shots of 10.9 would be valid.
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(run->ImportElectronic(), TImportResult::Unchanged);
    EXPECT_EQ(run->Lane(1).Shot(1).Shot(), TShotItem::NoShot);
    EXPECT_EQ(run->Lane(1).Equal(2).Shot(), TShotItem::NoShot);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], "Een rij van FinalData (discipline LG) wordt overgeslagen. De licentie '" + hostile +
                           "' is langer dan 8 tekens.");
}

TEST_F(FinaleRunTest, ResultListRanksAndShowsBarrageOnlyWhenShot) {
    run->AutoFill();
    TFinalResultList list = run->ResultList();
    EXPECT_FALSE(list.ShowBarrage);
    EXPECT_EQ(list.Rows[0].Name, "Bakker, Anna");
    EXPECT_EQ(list.Rows[0].PreTotal, "600");
    EXPECT_EQ(list.Rows[0].ClubName, "12  De Roos - Ede");
    EXPECT_EQ(list.Rows[5].Nr, "6");
    EXPECT_TRUE(list.Rows[6].Empty);
    EXPECT_TRUE(list.Rows[6].Nr.isEmpty());
    // Dekker overtakes Claassen and Bakker in the final
    for (int j = 1; j <= 10; ++j) run->Lane(3).Shot(j).SetShot(109);
    // One tie-break shot on one lane is enough to turn ShowBarrage on.
    run->Lane(2).Equal(1).SetShot(100);
    // The list is a copy of the state at the time of the call, so it is asked for again after the
    // shots change.
    list = run->ResultList();
    EXPECT_EQ(list.Rows[0].Name, "Dekker, Cor");
    EXPECT_EQ(list.Rows[0].Total, "700,0");
    EXPECT_EQ(list.Rows[0].Shots[0], "10,9");
    EXPECT_TRUE(list.ShowBarrage);
    EXPECT_EQ(run->Shooters().Items(0).Baan, 1);   // sorted back by lane
}

TEST_F(FinaleRunTest, TheFinalIsStoredInOneTransaction) {
    run->AutoFill();
    // This first store creates the eight rows, so the one observed below consists of updates.
    ASSERT_TRUE(run->StoreFinal());
    TDatabase& db = *dmBasis->Database1;
    int commits = 0, writesAlone = 0, updates = 0;
    db.SetStatementObserverForTests([&](const QString& sql) {
        if (sql.startsWith("COMMIT")) ++commits;
        if (sql.startsWith("UPDATE")) ++updates;
        if ((sql.startsWith("UPDATE") || sql.startsWith("INSERT")) && !db.InTransaction()) ++writesAlone;
    });
    for (int lane = 1; lane <= 6; ++lane) run->Lane(lane).Shot(1).SetShot(100 + lane);
    ASSERT_TRUE(run->StoreFinal());
    db.SetStatementObserverForTests({});
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(writesAlone, 0);
    EXPECT_EQ(updates, 6);   // the lanes that changed; lanes 7 and 8 are not written
    // 101 + 102 + 103 + 104 + 105 + 106 = 621; the condition leaves out the -10 of the empty
    // lanes.
    EXPECT_EQ(Value("SELECT SUM(S1) FROM Finale WHERE S1 > 0").toInt(), 621);

    // a store that fails at lane 5 leaves the stored final as it was: no lanes
    // of two stores side by side
    dmBasis->ExecSQL("CREATE TRIGGER StopAtFive BEFORE UPDATE ON Finale WHEN NEW.Baan = 5 "
                     "BEGIN SELECT RAISE(ABORT, 'lane 5'); END");
    for (int lane = 1; lane <= 6; ++lane) run->Lane(lane).Shot(2).SetShot(90 + lane);
    EXPECT_ANY_THROW(run->StoreFinal());
    // Lanes written before the failure have to be rolled back with it: no second shot is found,
    // and the first shots still add up to 621.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Finale WHERE S2 > 0").toInt(), 0);
    EXPECT_EQ(Value("SELECT SUM(S1) FROM Finale WHERE S1 > 0").toInt(), 621);
    EXPECT_FALSE(dmBasis->Database1->InTransaction());
}

TEST_F(FinaleRunTest, ALicenceStandsOnOneLaneOfTheFinal) {
    ASSERT_TRUE(run->PlaceFinalist(3, "2", "LG"));
    ASSERT_TRUE(run->PlaceFinalist(3, "2", "LG"));   // chosen again for its own lane
    EXPECT_TRUE(dialogs.Messages().isEmpty());
    dialogs.QueueAnswer(ModalResult::OK);
    // Blanks in front do not make another licence: "  2" is the same shooter as "2" on lane 3.
    EXPECT_FALSE(run->PlaceFinalist(5, "  2", "LG"));
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages().last().text, "De schutter met licentie 2 staat al op baan 3.");
    EXPECT_EQ(dialogs.Messages().last().icon, MsgIcon::Warning);
    EXPECT_TRUE(run->Lane(5).IsEmpty());
    EXPECT_EQ(run->Lane(3).Naam, "Claassen, Bert");

    // filling the lanes afresh moves Claassen from lane 3 to lane 2 without a word
    EXPECT_EQ(run->AutoFill(), 6);
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(run->Lane(2).Naam, "Claassen, Bert");
    EXPECT_EQ(run->Lane(3).Naam, "Dekker, Cor");
    // a finalist put on lane 8 by hand keeps it: the fill leaves his lane 1 as it was
    run->ClearLane(1);
    // The six candidates reach only lanes 1 to 6, so Bakker stays on lane 8 and the clash is real:
    // a message is shown, lane 1 stays empty and five are placed.
    run->Lane(8).License = TBaseSchutter::KeyForm("1");
    run->Lane(8).Naam = "Bakker, Anna";
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_EQ(run->AutoFill(), 5);
    EXPECT_EQ(dialogs.Messages().last().text, "De schutter met licentie 1 staat al op baan 8.");
    EXPECT_TRUE(run->Lane(1).IsEmpty());
}

TEST_F(FinaleRunTest, AFinalistOfTwoFinalsStandsOnceInTheRankingOfHisClass) {
    // Dekker (LG/A) shoots the final of LG/A and, found with the full search,
    // the final of LG/B
    run->AutoFill();
    for (int j = 1; j <= 10; ++j) run->Lane(3).Shot(j).SetShot(100);
    ASSERT_TRUE(run->StoreFinal());
    // The second run gets its own copy of the config, so the first one stays with class A.
    TFinaleConfig b = config;
    b.SetKlasse("B");
    TFinaleRun other(b);
    ASSERT_TRUE(other.PlaceFinalist(1, "3", "LG"));
    ASSERT_TRUE(other.PlaceFinalist(2, "7", "LG"));
    for (int j = 1; j <= 10; ++j) other.Lane(1).Shot(j).SetShot(109);
    ASSERT_TRUE(other.StoreFinal());

    // The switch brings the final into the totals that the ranking below reads through FinalSum.
    match->DB().SetIncludingFinal(true);
    auto ranking = [](const QString& klasse) {
        TZQTotalen t;
        t.RunQuery(dvPersoonlijk, "LG", klasse);
        QStringList rows;
        for (t.First(); !t.Eof(); t.Next()) {
            // ReadRow takes over the current record and LicNr and FinalSum answer from that, so it
            // has to come first.
            t.ReadRow(dvPersoonlijk);
            rows << t.LicNr().trimmed() + "=" + t.FinalSum();
        }
        return rows;
    };
    const QStringList a = ranking("A");
    // Joined on licence and discipline alone, Dekker would appear twice, with 100,0 and with
    // 109,0. Only the final of the class being ranked counts.
    EXPECT_EQ(a.filter(QRegularExpression("^3=")), (QStringList{"3=100,0"}));
    EXPECT_EQ(a.size(), 6);
    const QStringList bRows = ranking("B");
    EXPECT_EQ(bRows.size(), 2);
    EXPECT_TRUE(bRows.filter(QRegularExpression("^3=")).isEmpty());
}

TEST_F(FinaleRunTest, TheRankingWithTheFinalReadsTheStoredFinal) {
    run->AutoFill();
    for (int j = 1; j <= 10; ++j) run->Lane(3).Shot(j).SetShot(105);
    ASSERT_TRUE(run->StoreFinal());
    const QVariant fin =
        Value("SELECT f.S1 + f.S2 FROM Finale f WHERE f.License = :l AND f.Discipline = 'LG'", {{"l", TBaseSchutter::KeyForm("3")}});
    // Two shots of 105 tenths. The licence is bound in its padded key form, since the column holds
    // it with the blanks in front.
    EXPECT_EQ(fin.toInt(), 210);
}

TEST_F(FinaleRunTest, PicturesKeepTheirBytesAndKind) {
    TFinalShooterData data;
    data.CreateTable(false);
    // A header with filler behind it, not a picture that could be drawn: the test passes only if
    // the bytes are kept as they are and not decoded and encoded again.
    const QByteArray gif = QByteArray("GIF89a") + QByteArray(20, '\x01');
    data.Picture() = {PictureKindOf(gif), gif};
    ASSERT_TRUE(data.Store("4", "LG"));
    TFinalShooterData back;
    // The blank after LG does not matter: the row stored under "LG" is found.
    ASSERT_TRUE(back.Load("4", "LG "));
    EXPECT_EQ(back.Picture().Kind, "GIF");
    EXPECT_EQ(back.Picture().Bytes, gif);
    EXPECT_EQ(back.License(), "       4");
    // the blob: filer string tag, then the file
    const QByteArray blob = Value("SELECT Picture FROM FinalShooterData").toByteArray();
    // Tag 06, length 03, the kind, then the file itself: 2 + 3 + 6 = 11 bytes up to the end of the
    // GIF header.
    EXPECT_EQ(blob.left(11), QByteArray("\x06\x03GIFGIF89a", 11));
    back.Picture() = TFinalPicture();
    ASSERT_TRUE(back.Store("4", "LG"));
    // No picture is stored as the kind NONE with length 04 and not as null, so the column can be
    // read in the same way.
    EXPECT_EQ(Value("SELECT Picture FROM FinalShooterData").toByteArray(), QByteArray("\x06\x04NONE", 6));
    EXPECT_FALSE(back.Store("", "LG"));   // an empty lane has no key
    EXPECT_EQ(PictureKindOf(QByteArray("\x89PNG", 4)), "NONE");
    // The length is given because the text has zero bytes in it; without it the array would end at
    // the first one.
    EXPECT_EQ(PictureKindOf(QByteArray("\x00\x00\x01\x00", 4)), "ICO");
    EXPECT_EQ(PictureKindOf(QByteArray("BM1234")), "BMP");
    EXPECT_FALSE(StorablePictureFilter().contains("png"));

    // a metafile is kept as its bytes and read back as a metafile
    QByteArray emf(64, '\0');
    // Two marks make these 64 bytes a metafile: record type 1 at the start and " EMF" at offset
    // 40.
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    ASSERT_EQ(PictureKindOf(emf), "EMF");
    data.Picture() = {"EMF", emf};
    ASSERT_TRUE(data.Store("4", "LG"));
    ASSERT_TRUE(back.Load("4", "LG"));
    EXPECT_EQ(back.Picture().Kind, "EMF");
    EXPECT_EQ(back.Picture().Bytes, emf);
}

} // namespace
