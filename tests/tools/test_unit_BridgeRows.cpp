// The bridge tool's rows: the command line read into a row, and the row in
// the table the way the contract describes it.
#include "tools/unit_BridgeRows.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace BridgeRows;

// An empty database file, as the program leaves a new match's.
void MakeDatabase(const QString& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        // The handle must be gone before removeDatabase runs, which is why it lives in an inner
        // block; the connection name is then free for the next call.
        db.close();
    }
    QSqlDatabase::removeDatabase("make");
}

// Options may stand among the positional arguments: with "--serie 4" and the flags taken out, the
// first two words are licence and discipline and the rest are shots 1 to 3.
TEST(BridgeRows, TheCommandLineGivesTheRow) {
    const TSerieRow row = ParseSerieArguments(
        {"123", "LG", "--serie", "4", "105", "-", "98/120/-340", "--incompleet", "--afgedrukt"});
    EXPECT_EQ(row.Licence, "123");
    EXPECT_EQ(row.Discipline, "LG");
    EXPECT_EQ(row.SerieNr, 4);
    EXPECT_FALSE(row.Complete);
    EXPECT_TRUE(row.Printed);
    EXPECT_EQ(row.S[0], 105);
    // A bare score such as 105 leaves the position unset, while "98/120/-340" gives score, X and
    // Y; a "-" keeps its place as an empty shot, so the 98 lands in index 2.
    EXPECT_EQ(row.X[0], kNoPosition);
    EXPECT_EQ(row.S[1], kNoShot);
    EXPECT_EQ(row.S[2], 98);
    EXPECT_EQ(row.X[2], 120);
    EXPECT_EQ(row.Y[2], -340);
    EXPECT_EQ(row.S[3], kNoShot);

    // One fault for each line of arguments: no discipline, a score with a letter, a shot with two
    // of its three parts, an option without its value, an unknown option, and 61 shots where a
    // series holds 60.
    const QStringList bad[] = {{"123"}, {"1", "LG", "9x"}, {"1", "LG", "9/1"}, {"1", "LG", "--serie"},
                               {"1", "LG", "--wat"}, QStringList({"1", "LG"}) + QStringList(61, "90")};
    for (const QStringList& args : bad) EXPECT_THROW(ParseSerieArguments(args), Exception) << args.join(' ').toStdString();
}

TEST(BridgeRows, TheRowLandsUnderItsKeyAndReplacesTheOldSeries) {
    TempDir dir;
    QDir().mkpath(dir.File("match/Data"));
    const QString file = dir.File("match/Data/zequor.sqlite");
    MakeDatabase(file);
    // The match folder and its Data folder both lead to the same absolute file name; a folder
    // without a database throws.
    EXPECT_EQ(DatabaseFile(dir.File("match")), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(DatabaseFile(dir.File("match/Data")), QFileInfo(file).absoluteFilePath());
    EXPECT_THROW(DatabaseFile(dir.File("elsewhere")), Exception);

    TSerieRow row = ParseSerieArguments({"123", "LG", "95"});
    // The first write names the match folder and the second the file itself, with the same licence
    // and discipline, so the second must replace the first.
    WriteSerieRow(dir.File("match"), row);
    row.S[0] = 100;
    row.SerieNr = 2;
    WriteSerieRow(file, row);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "read");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT License, Discipline, Complete, Printed, SerieNr, S1, S2, X1, Y60 FROM SerieData"));
        ASSERT_TRUE(q.next());
        // The key is padded on the left to eight characters: five spaces and then 123.
        EXPECT_EQ(q.value(0).toString(), "     123");
        EXPECT_EQ(q.value(1).toString(), "LG");
        // Without flags a series counts as complete and not printed.
        EXPECT_EQ(q.value(2).toInt(), 1);
        EXPECT_EQ(q.value(3).toInt(), 0);
        EXPECT_EQ(q.value(4).toInt(), 2);
        EXPECT_EQ(q.value(5).toInt(), 100);
        // Literal numbers pin what is stored for shots that were not given: -1 as score and 32700
        // as position, up to the last column, Y60.
        EXPECT_EQ(q.value(6).toInt(), -1);
        EXPECT_EQ(q.value(7).toInt(), 32700);
        EXPECT_EQ(q.value(8).toInt(), 32700);
        // A second row here would mean that the write had added a series instead of replacing it.
        EXPECT_FALSE(q.next());
    }
    QSqlDatabase::removeDatabase("read");

    // The licence is valid, so the empty discipline alone must cause the refusal.
    row.Licence = "1";
    row.Discipline = "";
    EXPECT_THROW(WriteSerieRow(file, row), Exception);
}

TEST(BridgeRows, ALicenceIsRefusedOnlyWhenTheKeyCannotHoldItWhole) {
    TempDir dir;
    const QString file = dir.File("zequor.sqlite");
    MakeDatabase(file);
    const struct {
        const char* licence;
        const char* refusal;   // empty: written, under this key
        const char* key;
    } cases[] = {
        {"123456789", "De licentie '123456789' is langer dan 8 tekens.", ""},
        {"", "De licentie is leeg.", ""},
        {"0012345678", "", "12345678"},   // leading zeros are no part of the key
        {"ab12", "", "    AB12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.licence);
        // Both kinds of row must treat a licence alike, so every case goes through the series
        // writer and the final writer.
        for (bool final : {false, true}) {
            const QStringList arguments{c.licence, "LG", "95"};
            QString refusal;
            // Parsing and writing share one try block, so the test fixes the message and not which
            // of the two steps gives it.
            try {
                if (final)
                    WriteFinalRow(file, ParseFinalArguments(arguments));
                else
                    WriteSerieRow(file, ParseSerieArguments(arguments));
            } catch (const Exception& e) {
                refusal = e.Message();
            }
            EXPECT_EQ(refusal, c.refusal);
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "keys");
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    for (const char* table : {"SerieData", "FinalData"}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QString("SELECT License FROM %1 ORDER BY License").arg(table)));
        QStringList keys;
        while (q.next()) keys << q.value(0).toString();
        // A space sorts before a digit, so the padded AB12 comes first. The list is compared
        // whole, which also shows that the two refused licences left no row in either table.
        EXPECT_EQ(keys, (QStringList{"    AB12", "12345678"})) << table;
    }
    db.close();
    // This handle is still in scope, so it is emptied by hand before the connection is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("keys");
}

TEST(BridgeRows, ARowGetsInWhileAProgramKeepsStoring) {
    // A program storing one card after another, each holding the write lock
    // for 20 ms: the bridge's row must land, not fail with "database is
    // locked" for never finding the lock free.
    TempDir dir;
    QDir().mkpath(dir.File("match/Data"));
    TDatabase program;
    program.SetDirectory(dir.File("match/Data"));
    program.Open();
    program.ExecSQL("CREATE TABLE Kaart (n INTEGER)");
    program.ExecSQL(SerieDataSchema());
    // The flag is read by the storing loop while the bridge's thread sets it, hence atomic; the
    // plain error string is read only after the join.
    std::atomic<bool> done{false};
    QString error;
    std::thread bridge([&] {
        try {
            WriteSerieRow(dir.File("match"), ParseSerieArguments({"123", "LG", "95"}));
        } catch (const Exception& e) {
            error = e.Message();
        }
        // Set after the catch, so a refused write ends the storing loop as well.
        done = true;
    });
    int cards = 0;
    // The lock is free only between a Commit and the next StartTransaction, and the bridge has to
    // get in through that short gap.
    while (!done) {
        program.StartTransaction();
        program.ExecSQL("INSERT INTO Kaart VALUES (1)");
        QThread::msleep(20);
        program.Commit();
        ++cards;
    }
    bridge.join();
    EXPECT_EQ(error, QString());
    // At least one card was stored, so the loop had begun before the bridge reported itself done.
    EXPECT_GT(cards, 0);
    // The false keeps Qt from opening the connection by itself; the query uses the one that the
    // program already holds open.
    QSqlQuery rows(QSqlDatabase::database(program.ConnectionName(), false));
    ASSERT_TRUE(rows.exec("SELECT S1 FROM SerieData WHERE License = '     123'"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 95);
}

TEST(BridgeRows, AFinalRowIsReadFromTheCommandLine) {
    const TFinalRow row = ParseFinalArguments({"0123", "LG", "--serie", "2", "104", "-", "99/15/-20"});
    // Parsing keeps the licence as typed, leading zero included; the key form is made when the row
    // is written.
    EXPECT_EQ(row.Licence, "0123");
    EXPECT_EQ(row.Discipline, "LG");
    EXPECT_EQ(row.SerieNr, 2);
    EXPECT_EQ(row.S[0], 104);
    EXPECT_EQ(row.S[1], kNoShot);
    EXPECT_EQ(row.S[2], 99);
    EXPECT_EQ(row.X[2], 15);
    EXPECT_EQ(row.Y[2], -20);
    // Index 29 is the last of a final's 30 shots.
    EXPECT_EQ(row.Y[29], kNoPosition);
    // a series' own flags mean nothing to a final; 30 shots at most
    const QStringList bad[] = {{"1"}, {"1", "LG", "--incompleet"}, {"1", "LG", "1x"},
                               QStringList({"1", "LG"}) + QStringList(31, "90")};
    for (const QStringList& args : bad) EXPECT_THROW(ParseFinalArguments(args), Exception) << args.join(' ').toStdString();
    // Exactly 30 shots are still accepted, which with the 31 refused above fixes the limit from
    // both sides.
    EXPECT_NO_THROW(ParseFinalArguments(QStringList({"1", "LG"}) + QStringList(30, "90")));
}

// The database starts without tables, so the first write has to make FinalData itself.
TEST(BridgeRows, AFinalRowMakesTheTableAndReplacesTheFinalistsRow) {
    TempDir dir;
    const QString file = dir.File("zequor.sqlite");
    MakeDatabase(file);
    WriteFinalRow(dir.Path(), ParseFinalArguments({"0123", "LG", "100", "95"}));
    WriteFinalRow(file, ParseFinalArguments({" 123", "LG", "--serie", "3", "101/5/6"}));   // the same finalist
    WriteFinalRow(file, ParseFinalArguments({"123", "KG", "90"}));                        // another discipline
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "read");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // the columns the README's statement gives, in its order
        ASSERT_TRUE(q.exec("SELECT name, type, pk FROM pragma_table_info('FinalData')"));
        QStringList columns;
        while (q.next()) columns << q.value(0).toString() + ":" + q.value(1).toString() + ":" + q.value(2).toString();
        // Three leading columns, then 30 each of S, X and Y: S1 to S30 at 3 to 32, X1 to X30 at 33
        // to 62, and Y1 to Y30 at 63 to 92.
        ASSERT_EQ(columns.size(), 3 + 90);
        EXPECT_EQ(columns[0], "License:TEXT:1");
        EXPECT_EQ(columns[1], "Discipline:TEXT:2");
        EXPECT_EQ(columns[2], "SerieNr:INTEGER:0");
        EXPECT_EQ(columns[3], "S1:INTEGER:0");
        EXPECT_EQ(columns[32], "S30:INTEGER:0");
        EXPECT_EQ(columns[33], "X1:INTEGER:0");
        EXPECT_EQ(columns[92], "Y30:INTEGER:0");

        // Descending order puts LG before KG, so the replaced row is read first and the other
        // discipline's row second.
        ASSERT_TRUE(q.exec("SELECT License, Discipline, SerieNr, S1, X1, Y1, S2, X2, S30, Y30 FROM FinalData "
                           "ORDER BY Discipline DESC"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "     123");   // the key form: no leading zeros, right-aligned
        EXPECT_EQ(q.value(1).toString(), "LG");
        EXPECT_EQ(q.value(2).toInt(), 3);
        EXPECT_EQ(q.value(3).toInt(), 101);
        EXPECT_EQ(q.value(4).toInt(), 5);
        EXPECT_EQ(q.value(5).toInt(), 6);
        EXPECT_EQ(q.value(6).toInt(), kNoShot);   // the old row's second shot is gone
        EXPECT_EQ(q.value(7).toInt(), kNoPosition);
        EXPECT_EQ(q.value(8).toInt(), kNoShot);
        EXPECT_EQ(q.value(9).toInt(), kNoPosition);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), "KG");
        // Three writes leave two rows, because "0123" and " 123" come down to the same key.
        EXPECT_FALSE(q.next());
    }
    QSqlDatabase::removeDatabase("read");

    TFinalRow row;
    row.Discipline = "LG";
    EXPECT_THROW(WriteFinalRow(file, row), Exception);   // no licence
    row.Licence = "1";
    // The licence is filled in by now, so what is refused is the discipline of seven characters.
    row.Discipline = "LUCHTGE";
    EXPECT_THROW(WriteFinalRow(file, row), Exception);
    // The arguments parse even without a shot; the throw comes from the folder, which holds no
    // database.
    EXPECT_THROW(WriteFinalRow(dir.File("nergens"), ParseFinalArguments({"1", "LG"})), Exception);
}

} // namespace
