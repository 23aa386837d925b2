/*
 * Exercises the database object on a real SQLite file: its tables and columns, attaching and
 * exporting, closing through a session, locks held by a second connection, and the Dutch error
 * texts. The tests share the fixture's open database and usually start by making a Scores table
 * and opening it. For the lock tests a helper thread takes an exclusive lock and keeps it until
 * released, while the busy timeout decides whether our side waits, fails or asks the user. Scores
 * must exist before that helper starts, since it inserts a row there.
 */
#include "tests/platform/db/DbFixture.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <functional>
#include <sqlite3.h>
#include <thread>

using DatabaseTest = DbTest;

TEST_F(DatabaseTest, OneFileInTheDataFolderWithTheRollbackJournal) {
    EXPECT_EQ(db.FileName(), QDir(dir.Path()).filePath("zequor.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(db.FileName()));
    EXPECT_EQ(Scalar("PRAGMA journal_mode").toString(), "delete");
    // the wait for another program's lock is the connection's own (see DbDatabase.h)
    EXPECT_EQ(db.BusyTimeout(), TDatabase::kDefaultBusyTimeout);
    EXPECT_EQ(db.Params(), (QStringList{"USER NAME=", "PATH=" + dir.Path()}));
    TDatabase other;
    EXPECT_NE(other.ConnectionName(), db.ConnectionName());
    // SQLite can create a missing file but not a missing folder, so this open has to fail and
    // leave the object unconnected.
    other.SetDirectory(dir.File("bestaat-niet"));
    EXPECT_THROW(other.Open(), EDatabaseError);
    EXPECT_FALSE(other.Connected());
}

TEST_F(DatabaseTest, RenameDropAndColumnsOfTables) {
    TTable t;
    MakeScores(t, "PSC2");
    t.Open();
    Add(t, "1", "GK", 1);
    t.RenameTable("tmpPSC2");
    EXPECT_FALSE(db.TableExists("PSC2"));
    // Table names are compared without regard to case, as SQLite does itself: the table was
    // renamed to tmpPSC2 and is found as TMPPSC2.
    EXPECT_TRUE(db.TableExists("TMPPSC2"));
    // the indexes moved with the table, so a new table of the old name can be made
    TTable fresh;
    MakeScores(fresh, "PSC2");
    // The table object follows its own rename, so it opens tmpPSC2 here without a new
    // SetTableName. ZoekIndex is on Discipline;Nummer, hence the key GK, 1 and no LicNr.
    t.SetIndexName("ZoekIndex");
    t.Open();
    ASSERT_TRUE(t.FindKey({"GK", 1}));
    EXPECT_EQ(db.ReadIndexDefs("tmpPSC2").Find("")->Name, "PrimaryIndex");
    try {
        db.RenameTable("tmpPSC2", "PSC2");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Tabel 'PSC2' bestaat al.");
    }
    EXPECT_TRUE(t.Active()) << "a refused rename changes nothing";
    EXPECT_TRUE(db.DropTable("tmpPSC2"));
    EXPECT_FALSE(t.Active()) << "a table that is dropped is closed first";
    // Dropping a table that is no longer there is an ordinary false, not an exception, so callers
    // can drop without looking first.
    EXPECT_FALSE(db.DropTable("tmpPSC2"));
    EXPECT_EQ(db.TableNames(), QStringList{"PSC2"});

    EXPECT_FALSE(db.FieldExists("PSC2", "IntervalPrijs"));
    db.AddColumn("PSC2", TFieldDef("IntervalPrijs", TFieldType::ftBoolean));
    EXPECT_TRUE(db.FieldExists("psc2", "intervalprijs"));
    EXPECT_THROW(db.AddColumn("PSC2", TFieldDef("IntervalPrijs", TFieldType::ftBoolean)), EDatabaseError);
    EXPECT_EQ(db.ReadFieldDefs("PSC2").Names().last(), "IntervalPrijs");
}

TEST_F(DatabaseTest, CreateTableIsAllOrNothing) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1);
    TFieldDefs fields;
    fields.Add("A", TFieldType::ftInteger);
    TIndexDefs bad;
    // The index names a column B that the new layout lacks, so the creation fails on the index and
    // not on the table itself. The old Scores, with its one row, must survive that.
    bad.Add("X", "B");
    EXPECT_THROW(db.CreateTable("Scores", fields, bad), EDatabaseError);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Scores").toInt(), 1) << "the old table stays";
}

TEST_F(DatabaseTest, AttachReadsTheTablesOfAnotherMatchFolder) {
    TempDir otherDir;
    {
        TDatabase other;
        other.SetDirectory(otherDir.Path());
        TTable t;
        t.SetDatabase(&other);
        // MakeScores points the table at the fixture's database, so the second SetDatabase is
        // needed to get back to the other one. The field and index definitions stay in the table
        // object, which lets CreateTable build the same layout there. The block closes the other
        // database before its folder is attached.
        MakeScores(t);   // on this database first, then copy to the other
        t.SetDatabase(&other);
        t.CreateTable();
        t.Open();
        Add(t, "7", "GK", 1, "Elders");
    }
    TTable here;
    MakeScores(here);
    db.Attach("bron", otherDir.Path());
    // The statement is given as a list of lines with named parameters, and the result is the
    // number of rows it changed: one row is called Elders, so 1. The columns left out of the
    // INSERT stay null.
    EXPECT_EQ(db.ExecSQL({"INSERT INTO Scores (LicNr, Discipline, Nummer, Naam)",
                          "SELECT LicNr, Discipline, Nummer, Naam FROM bron.Scores WHERE Naam = :n"},
                         {{"n", "Elders"}}),
              1);
    db.Detach("bron");
    EXPECT_THROW(db.ExecSQL("SELECT * FROM bron.Scores"), EDatabaseError);
    here.Open();
    // One value against a key of three columns: the search is on LicNr alone.
    ASSERT_TRUE(here.FindKey({"7"}));
    EXPECT_EQ(here.FieldByName("Naam").AsString(), "Elders");
}

TEST_F(DatabaseTest, ExportWritesOneTableIntoAFileOfItsOwn) {
    TTable t;
    MakeScores(t, "SNaw");
    t.Open();
    Add(t, "1", "GK", 1, "Een");
    Add(t, "2", "GK", 1, "Twee");
    TTable other;
    MakeScores(other, "VER2");
    QDir(dir.Path()).mkdir("Backup");
    const QString file = dir.File("Backup/tmpSNaw.db");
    // A leftover file that is no SQLite database stands at the target. The export has to replace
    // it, because opening it as a database and adding a table would fail.
    QFile stale(file);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    db.ExportTable("SNaw", file, "tmpSNaw");

    TDatabase exported;
    exported.SetFileName(file);
    exported.Open();
    // VER2 exists in the source as well, so a single name here shows that the export took one
    // table and not the whole database.
    EXPECT_EQ(exported.TableNames(), QStringList{"tmpSNaw"});
    EXPECT_EQ(exported.ReadFieldDefs("tmpSNaw"), db.ReadFieldDefs("SNaw"));
    TTable copy;
    copy.SetDatabase(&exported);
    copy.SetTableName("tmpSNaw");
    copy.SetIndexName("NaamIndex");
    copy.Open();
    EXPECT_EQ(WalkForward(copy, "Naam"), (QStringList{"Een", "Twee"}));
    EXPECT_EQ(copy.IndexDefs().Count(), 3);
    // the export file is a plain SQLite file beside the data folder's database
    EXPECT_TRUE(db.TableExists("SNaw"));
}

TEST_F(DatabaseTest, ClosingTheDatabaseOrSessionClosesItsDataSets) {
    TSession session;
    // The link to the session is what carries the close through: the session closes the database,
    // and the database closes the table and the query on it.
    db.SetSession(&session);
    TTable t;
    MakeScores(t);
    t.Open();
    TQuery q;
    q.SetDatabase(&db);
    q.SQL() << "SELECT * FROM Scores";
    q.Open();
    session.Close();
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(q.Active());
    t.Open();   // opens its database again
    EXPECT_TRUE(db.Connected());
}

TEST_F(DatabaseTest, PrivateFoldersAreUniquePerSession) {
    TempDir base;
    TSession a, b;
    const QString pa = a.CreateOwnPrivateDir(base.Path());
    // Both folders are normally made within the same second, so a name built from date and time
    // alone would clash; the two sessions must still get different ones.
    const QString pb = b.CreateOwnPrivateDir(base.Path());   // the same second
    EXPECT_NE(pa, pb);
    EXPECT_NE(a.SessionName(), b.SessionName());
    EXPECT_TRUE(QFileInfo(pa).fileName().startsWith(QDateTime::currentDateTime().toString("yyyyMMdd")));
    QFile f(QDir(pa).filePath("tmp.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    a.Open();
    a.Close();
    EXPECT_FALSE(QFileInfo::exists(pa)) << "its own folder goes with everything in it";
    EXPECT_TRUE(a.PrivateDir().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pb));
    // A session that made its folder removes it on Close, as above; one that was handed a folder
    // with SetPrivateDir must leave it, since others may keep files there.
    TSession given;
    given.SetPrivateDir(base.Path());
    given.Close();
    EXPECT_TRUE(QFileInfo::exists(base.Path())) << "a folder it was given is never removed";
}

namespace {
// Another program holding the write lock: a connection in a thread of its
// own that takes the lock, reports it, and keeps it until released.
class LockHolder {
public:
    // Returns once the lock is held, so a test can rely on it from the next statement on. The
    // connection name is fixed, so no two holders may exist at the same time.
    explicit LockHolder(const QString& file) {
        // Started in the body and not in the initialiser list: fThread is declared before fLocked
        // and fRelease, and the thread uses both, so they must be initialised first. The
        // connection is made, used and closed inside the thread because Qt ties a connection to
        // the thread that created it. The inner block destroys the query and the connection object
        // before removeDatabase, which would otherwise find the connection still in use.
        fThread = std::thread([this, file] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lock-holder");
                db.setDatabaseName(file);
                db.open();
                QSqlQuery q(db);
                // EXCLUSIVE keeps readers out as well as writers under the rollback journal, so a
                // plain First on a table is blocked too.
                q.exec("BEGIN EXCLUSIVE");
                q.exec("INSERT INTO Scores (LicNr, Discipline, Nummer) VALUES ('other', 'GK', 1)");
                fLocked = true;
                while (!fRelease) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Raised before the COMMIT, so a write that had to wait for the lock to go is sure
                // to find it true.
                fCommittedFirst = true;
                q.exec("COMMIT");
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase("lock-holder");
        });
        while (!fLocked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void Release() { fRelease = true; }
    // Releases by itself, so a test that leaves early does not hang in join. Joining is required,
    // as destroying a running std::thread ends the program, and it also means the COMMIT is done
    // when the scope ends.
    ~LockHolder() {
        fRelease = true;
        fThread.join();
    }
    std::atomic<bool> fCommittedFirst{false};

private:
    std::thread fThread;
    std::atomic<bool> fLocked{false};
    std::atomic<bool> fRelease{false};
};
} // namespace

TEST_F(DatabaseTest, AWriteLockOfAnotherProgramMakesUsWaitNotFail) {
    TTable t;
    MakeScores(t);
    t.Open();
    LockHolder other(db.FileName());
    // release the lock a moment after we start waiting for it
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Release();
    });
    EXPECT_NO_THROW(Add(t, "1", "GK", 1));
    releaser.join();
    EXPECT_TRUE(other.fCommittedFirst);
    // One row is ours and the other is the one the lock holder committed.
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(DatabaseTest, ATableTellsAKeyViolationAndALockThatOutlastsTheTimeoutInDutch) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1);
    try {
        Add(t, "1", "GK", 1);
        FAIL() << "a second row with the same key was stored";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith("Dubbele sleutel: in tabel 'Scores' bestaat al een record met deze sleutel."))
            << e.Message().toStdString();
    }
    // The refused record is still being edited after the failed Post; Cancel drops it so that the
    // reads below do not run into it.
    t.Cancel();
    db.SetBusyTimeout(50);
    {
        LockHolder other(db.FileName());
        try {
            t.First();
            FAIL() << "the lock should have stopped the read";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().startsWith("De database is in gebruik door een ander programma en bleef te lang bezet."))
                << e.Message().toStdString();
        }
    }
    // the statement that failed runs again once the lock is gone
    t.First();
    // The holder's row was committed when its block ended, which makes two rows; by the primary
    // key "1" comes before "other".
    EXPECT_EQ(t.FieldByName("LicNr").AsString(), "1");
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(DatabaseTest, AFullOrReadOnlyDatabaseIsToldInDutchWithoutTheEnginesEnglish) {
    TTable t;
    MakeScores(t);
    t.Open();
    Add(t, "1", "GK", 1);
    // Runs a write that should fail and returns its message. The Cancel drops the record the
    // failed Post left behind, so the same table can be used for the next case.
    auto failureOf = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const EDatabaseError& e) {
            t.Cancel();
            return e.Message();
        }
        return QString("nothing failed");
    };
    // the file may not grow: as a full disk
    db.ExecSQL(QStringLiteral("PRAGMA max_page_count = ") +
               QString::number(Scalar("PRAGMA page_count").toInt()));
    // The limit equals the present number of pages, but pages already in the file may have room
    // left. Rows are therefore added until one needs a new page; the exception ends the loop long
    // before its bound.
    const QString full = failureOf([&] {
        for (int i = 2; i < 100000; ++i) Add(t, QString::number(i), "GK", i, QString(40, QLatin1Char('x')));
    });
    EXPECT_EQ(full, "Fout in de database.\n(de schijf is vol)");
    // The limit goes up again first, so the next failure can come from query_only and not from a
    // full file.
    db.ExecSQL(QStringLiteral("PRAGMA max_page_count = 1000000"));
    db.ExecSQL(QStringLiteral("PRAGMA query_only = 1"));
    EXPECT_EQ(failureOf([&] { Add(t, "x", "GK", 1); }), "Fout in de database.\n(de database is alleen-lezen)");
}

TEST(DatabaseErrors, EachResultCodeAUserCanMeetHasADutchReason) {
    // SQLite keeps the primary code in the low byte of an extended one: 8 | 256 = 264, and 264 &
    // 255 = 8, which is SQLITE_READONLY. That case has no engine text, so its reason can come from
    // the code alone. Where the code is 0 it is the other way round, and the text decides.
    const struct {
        int code;
        const char* engine;
        const char* reason;
    } cases[] = {
        {SQLITE_FULL, "database or disk is full", "de schijf is vol"},
        {SQLITE_READONLY, "attempt to write a readonly database", "de database is alleen-lezen"},
        {SQLITE_READONLY | (1 << 8), "", "de database is alleen-lezen"},   // an extended code
        {SQLITE_PERM, "access permission denied", "geen toestemming voor de database"},
        {SQLITE_BUSY, "database is locked", "de database is bezet door een ander programma"},
        {SQLITE_LOCKED, "database table is locked", "de database is bezet door een ander programma"},
        {SQLITE_CORRUPT, "database disk image is malformed", "het databasebestand is beschadigd"},
        {SQLITE_NOTADB, "file is not a database", "het databasebestand is beschadigd"},
        {SQLITE_CANTOPEN, "unable to open database file",
         "het databasebestand kan niet worden geopend: de map ontbreekt of er is geen toestemming"},
        {SQLITE_IOERR, "disk I/O error", "de schijf geeft een leesfout of schrijffout"},
        // without a code the engine's words are recognised
        {0, "database or disk is full", "de schijf is vol"},
        {0, "attempt to write a readonly database", "de database is alleen-lezen"},
        // no Dutch reason fits: the engine's own text stays
        {SQLITE_ERROR, "near \"SELEC\": syntax error", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        EXPECT_EQ(DbSql::ErrorReason(c.code, c.engine), c.reason);
        const QString expected = *c.reason ? QString(c.reason) : QString(c.engine);
        EXPECT_EQ(DbSql::ErrorText("Mislukt.", c.code, c.engine), "Mislukt.\n(" + expected + ")");
    }
}

TEST_F(DatabaseTest, ALockHeldBeyondTheBusyTimeoutAsksWhetherToTryAgain) {
    TTable t;
    MakeScores(t);
    t.Open();
    db.SetBusyTimeout(50);
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Strict);
    {
        // Cancel: nothing is started, and the caller gets a clear message
        LockHolder other(db.FileName());
        // The answer is queued beforehand because the box opens inside StartTransaction, which
        // does not return until it is answered.
        dialogs.QueueAnswer(ModalResult::Cancel);
        try {
            db.StartTransaction();
            FAIL() << "the lock should have stopped us";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Niet opgeslagen: de database bleef bezet door een ander programma.");
        }
        EXPECT_FALSE(db.InTransaction());
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& r = dialogs.Shown()[0].request;
        EXPECT_EQ(r.caption, "Database bezet");
        EXPECT_EQ(r.icon, MsgIcon::Warning);
        EXPECT_EQ(r.buttons, mbRetry | mbCancel);
        EXPECT_EQ(r.defaultButton, mbRetry);
        EXPECT_TRUE(r.text.startsWith("De database is in gebruik door een ander programma")) << r.text.toStdString();
        EXPECT_TRUE(r.text.endsWith("Opnieuw proberen ?"));
    }
    // Sets the count of boxes back to zero; the callback below counts on it to recognise the
    // second box.
    dialogs.ClearShown();
    {
        // Retry while it is still held asks again; once it is free the
        // transaction starts
        LockHolder other(db.FileName());
        dialogs.QueueAnswer(ModalResult::Retry);
        dialogs.QueueAnswer(ModalResult::Retry);
        // Called while a box is up, with that box already counted. At the first the lock stays, so
        // Retry fails and asks again; at the second it is released, and the holder, looking every
        // 5 ms, lets go within the 50 ms of the next attempt.
        dialogs.SetOnMessage([&](const MessageRequest&) {
            EXPECT_FALSE(db.InTransaction());
            if (dialogs.MessageCount() == 2) other.Release();   // the second box is the last
        });
        db.StartTransaction();
        // The callback refers to the lock holder of this block, so it is taken away before that
        // object is destroyed.
        dialogs.SetOnMessage({});
        EXPECT_TRUE(db.InTransaction());
        EXPECT_EQ(dialogs.MessageCount(), 2);
        db.Rollback();
    }
}

TEST_F(DatabaseTest, TheSchemaIsReadOncePerTransactionUnlessAStatementChangesIt) {
    TTable t;
    MakeScores(t);
    db.StartTransaction();
    t.Open();   // the layout, read in this transaction
    t.Close();
    // The layout read by the first Open is kept for the transaction, so this statement must
    // discard it, or the next Open would not know the column Later. The Rollback then takes the
    // column away again.
    db.ExecSQL("ALTER TABLE Scores ADD COLUMN Later INTEGER");
    t.Open();
    EXPECT_NE(t.FindField("Later"), nullptr) << "a column added inside the transaction is seen";
    t.Close();
    db.Rollback();
}
