// New, copy, delete and "Standaard niets laden" on temporary base folders:
// what lands on disk, in the new match's tables, in the registry and in the
// current match.
#include "MatchFolders.h"
#include "SampleRows.h"

#include "gui/match/unitform_Matches.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/Registry.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeView>

namespace {

// A source match with clubs (its default club renamed), shooters with their
// classes and card ranges, year results, a score and a total.
void FillSource(const QString& dataFolder) {
    // Only adds and changes rows, so the tables must exist already: call MakeMatch with its tables
    // first. The connection is its own and does not touch the data module's.
    TDatabase db;
    db.SetDirectory(dataFolder);
    db.Open();
    // The tests count on these numbers: three clubs including the default one, three shooters with
    // one discipline row each, and year results for two of them. Codes and licences are
    // right-aligned in eight characters, and a key written without the spaces would not match.
    for (const char* sql : {
             "UPDATE \"VER2\" SET \"VerNaam\" = 'Eigen club' WHERE \"VerCode\" = '       0'",
             "INSERT INTO \"VER2\" (\"VerCode\", \"VerNaam\") VALUES ('      12', 'De Roos')",
             "INSERT INTO \"VER2\" (\"VerCode\", \"VerNaam\") VALUES ('      34', 'Willem Tell')",
             "INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\", \"VerCode\") VALUES ('     101', 'Jansen', '      12')",
             "INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\", \"VerCode\") VALUES ('     102', 'Pietersen', '      34')",
             "INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\", \"VerCode\") VALUES ('     103', 'Smit', '      12')",
             "INSERT INTO \"SDisciplines\" (\"LicNr\", \"Discipline\", \"KlPers\", \"KlKorps\", \"KorpsNr\", \"StartKaart\", "
             "\"EindKaart\", \"Persoonlijk\", \"PrestPrijs\", \"InvDatum\") "
             "VALUES ('     101', 'LG', 'A', 'B', 3, 5, 8, 1, 1, '2024-01-02 10:00:00')",
             "INSERT INTO \"SDisciplines\" (\"LicNr\", \"Discipline\", \"KlPers\", \"KlKorps\", \"KorpsNr\", \"StartKaart\", "
             "\"EindKaart\", \"Persoonlijk\", \"PrestPrijs\", \"InvDatum\") "
             "VALUES ('     102', 'LG', 'A', 'B', 3, 5, 8, 1, 1, '2024-01-02 10:00:00')",
             "INSERT INTO \"SDisciplines\" (\"LicNr\", \"Discipline\", \"KlPers\", \"KlKorps\", \"KorpsNr\", \"StartKaart\", "
             "\"EindKaart\", \"Persoonlijk\", \"PrestPrijs\", \"InvDatum\") "
             "VALUES ('     103', 'KK', 'A', 'B', 3, 5, 8, 1, 1, '2024-01-02 10:00:00')",
             "INSERT INTO \"JRES2\" (\"LicNr\", \"Discipline\") VALUES ('     101', 'LG')",
             "INSERT INTO \"JRES2\" (\"LicNr\", \"Discipline\") VALUES ('     103', 'KK')",
         })
        db.ExecSQL(QString::fromLatin1(sql));
    // A score and a total are things a copy must leave behind. Without rows here, the zero counts
    // in the copies would prove nothing.
    AddSampleRows(db, "PSC2", 2);
    AddSampleRows(db, "TotPers", 2);
    // Closed before the tests copy the file or take its hash, so that this connection plays no
    // part in either.
    db.Close();
}

} // namespace

// Stands in for the two things the commands call back to, the settings window and the opening of a
// match, and records both. A test can then check that a step ran, how often and in what order.
class MatchCommandsTest : public MatchFoldersTest {
protected:
    // A settings window that answers as told, and counts its calls.
    TMatchSettingsDialog Settings(bool confirm, std::function<void(TWedstrijd&)> change = {}) {
        // The answer and the change are captured by value, but the counter is reached through the
        // fixture, so the returned function must not outlive the test.
        return [this, confirm, change](TWedstrijd& match) {
            ++settingsShown;
            // Runs before the answer is given, as a user edits first and then confirms or cancels.
            // At that moment the command has not finished, so a change can also look at the
            // half-made match or disturb its folder.
            if (change) change(match);
            return confirm;
        };
    }
    // The two callbacks do real work besides recording: the first closes the database of the old
    // match, the second hands the new one to the data module and opens it. Without the second, the
    // checks on an open database would fail.
    TMatchEvents Recording() {
        return TMatchEvents{[this] {
                                events << "before";
                                dmBasis->CloseDatabase();
                            },
                            [this] {
                                events << "after:" + CurrentMatch().Titel();
                                HandMatchToDataModule(CurrentMatch());
                                dmBasis->OpenDatabase();
                            }};
    }
    int settingsShown = 0;
    // Grows over the whole test; a test that runs several commands clears it between them.
    QStringList events;
};

TEST_F(MatchCommandsTest, NewThenCancelLeavesNothingBehind) {
    MakeMatch("Beker", "Bekerwedstrijd");
    // The whole temporary folder is listed and not just the base, so that something left beside
    // the base would show up too.
    const QStringList before = Tree(dir.Path());
    EXPECT_EQ(NewMatch(base, "Nieuwe wedstrijd", "Nieuw", Settings(false), Recording()), TMatchCreation::Cancelled);
    EXPECT_EQ(settingsShown, 1);
    EXPECT_EQ(Tree(dir.Path()), before);
    EXPECT_TRUE(events.isEmpty());
    // SetUp gives the current match no file, and a cancelled command must leave it that way.
    EXPECT_FALSE(CurrentMatch().FileLoaded());
}

TEST_F(MatchCommandsTest, NewAndCopyRefuseAnExistingFolderOrAPathAsShortName) {
    const QString source = MakeMatch("Beker", "Bekerwedstrijd");
    // A file inside the existing match folder, so that the comparison of the trees also shows that
    // a refused command leaves the contents alone.
    QFile keep(base + "/Beker/Data/eigen.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QStringList before = Tree(dir.Path());
    // One name is taken already, one would make a folder beside the base, and ".." would be the
    // folder above the base itself.
    for (const QString& shortName : {QString("Beker"), QString("../buiten"), QString("..")}) {
        SCOPED_TRACE(shortName.toStdString());
        EXPECT_THROW(NewMatch(base, "Nieuw", shortName, Settings(false), Recording()), EFCreateError);
        EXPECT_THROW(CopyMatch(source, base, "Kopie", shortName, TCopyChoice{}, Recording()), EFCreateError);
    }
    // The refusal comes before the settings window, so nobody fills in a match that cannot be
    // made.
    EXPECT_EQ(settingsShown, 0);
    EXPECT_EQ(Tree(dir.Path()), before);
}

TEST_F(MatchCommandsTest, NewMakesTheFoldersFilesAndTablesAndOpensTheMatch) {
    QStringList ordered;   // the disciplines with classes of their own
    // Runs inside NewMatch, as the settings window would. The first checks therefore show what the
    // match has been given before the user sees it.
    auto addDiscipline = [&ordered](TWedstrijd& match) {
        EXPECT_EQ(match.Titel(), "Nieuwe wedstrijd");
        EXPECT_EQ(match.DB().UserName(), "Gebruiker");
        EXPECT_EQ(match.DB().OutputNameType(), 2);
        TKlassenList* d = match.Klassen().Add();
        d->SetCode("LG");
        d->AddKlasse("S", "Senioren", 40, 0, 0);
        d->AddKlasse("J", "Junioren", 20, 0, 0);
        TKlassenList* empty = match.Klassen().Add();   // only its class "NB": not in the order
        empty->SetCode("KK");
        // A discipline counts only with more than one class: LG has "NB", "S" and "J", while KK
        // has "NB" alone. The first discipline in the list, index 0, is left out. This index hides
        // the pointer of the same name above.
        for (int d = 1; d < match.Klassen().Count(); ++d)
            if (match.Klassen().GetDiscipline(d)->Count() > 1) ordered << match.Klassen().GetDiscipline(d)->Code();
    };
    EXPECT_EQ(NewMatch(base, "Nieuwe wedstrijd", "Nieuw", Settings(true, addDiscipline), Recording()),
              TMatchCreation::Opened);
    QStringList expected{"Backup/", "Config/", "Config/default.zqc", "Config/default.zqr", "Data/", "Export/"};
    for (const char* sub : {"Csv", "Data", "Excel", "Html", "Text", "Word"}) expected << QString("Export/%1/").arg(sub);
    QStringList tree = Tree(base + "/Nieuw");
    // The database and files beside it whose names start the same are taken out of the comparison;
    // the database itself is checked separately below.
    tree.removeIf([](const QString& e) { return e.startsWith("Data/zequor.sqlite"); });
    // Tree returns its entries sorted, so the expected list has to be sorted the same way before
    // the two are compared.
    expected.sort();
    EXPECT_EQ(tree, expected);
    EXPECT_TRUE(QFileInfo::exists(base + "/Nieuw/Data/zequor.sqlite"));

    EXPECT_EQ(events, (QStringList{"before", "after:Nieuwe wedstrijd"}));
    EXPECT_EQ(CurrentMatch().FileName(), base + "/Nieuw/Config/default.zqc");
    EXPECT_TRUE(dmBasis->IsOpen());
    EXPECT_TRUE(dmBasis->MissingTables().isEmpty());

    TUitslagen results;
    ASSERT_TRUE(results.LoadFromFile(base + "/Nieuw/Config/default.zqr"));
    // The results refer to their match by its bare file name, without a folder.
    EXPECT_EQ(results.StoredWedstrijdFileName(), "default.zqc");
    EXPECT_EQ(results.Volgorde().Vormen(),
              (QStringList{"Persoonlijk", "Korps", "Vaste banen", "Kampioenschap van ...", "Interval prijs"}));
    // The order in the results follows the classes as they stood after the settings window, so
    // changes made there have to be in it.
    EXPECT_EQ(results.Volgorde().Disciplines(), ordered);
    EXPECT_EQ(ordered.last(), "LG");
    EXPECT_FALSE(ordered.contains("KK"));
    // The classes keep the order in which they were added, and "NB" is not among them.
    EXPECT_EQ(*results.Volgorde().GetKlassenList("LG"), (QStringList{"S", "J"}));
    EXPECT_EQ(GlobalUitslagen()->FileName(), base + "/Nieuw/Config/default.zqr");
}

TEST_F(MatchCommandsTest, NewWhoseTablesCannotBeMadeIsNotShownAndTheUserIsTold) {
    // The settings step is the moment to do this: the new folders are there, but the tables are
    // still to be made. A file of 4096 times 'x' has no SQLite header, so SQLite will not accept
    // it as a database.
    auto spoilDatabase = [this](TWedstrijd&) {
        QFile bad(base + "/Nieuw/Data/zequor.sqlite");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
    };
    // The answer has to be waiting before the command runs, because the message appears inside
    // NewMatch.
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_EQ(NewMatch(base, "Nieuwe wedstrijd", "Nieuw", Settings(true, spoilDatabase), Recording()),
              TMatchCreation::TablesFailed);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith("De tabellen van de wedstrijd konden niet worden gemaakt"));
    EXPECT_EQ(events, QStringList{"before"});   // AfterOpen never ran
    // The callback before opening has closed the old database, and the failed one must not stay
    // open in its place.
    EXPECT_FALSE(dmBasis->IsOpen());
}

TEST_F(MatchCommandsTest, EveryCopyChoiceCopiesWhatItSaysAndNothingElse) {
    const QString source = MakeMatch("Bron", "Bronwedstrijd", true);
    FillSource(base + "/Bron/Data");
    // A second results file that names some other match. Each copy has to take it along and make
    // it refer to the copy's own match file.
    TUitslagen extra;
    extra.SetStoredWedstrijdFileName("elders.zqc");
    ASSERT_TRUE(extra.SaveToFile(base + "/Bron/Config/finale.zqr"));

    // Counts through all 16 combinations of the four choices, one bit for each field. For example,
    // 5 is binary 0101 and sets the first and the third.
    for (int bits = 0; bits < 16; ++bits) {
        const TCopyChoice choice{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
        // Each round needs a name of its own, because a folder that exists is refused.
        const QString name = QString("Kopie%1").arg(bits);
        SCOPED_TRACE(name.toStdString());
        // Emptied so that the check below sees only this round: one opening when shooters go with
        // their class data, two otherwise.
        events.clear();
        ASSERT_EQ(CopyMatch(source, base, "Kopie " + name, name, choice, Recording()), TMatchCreation::Opened);
        // a copy of the source's file is whole when the match opens: opened once
        if (choice.Shooters && choice.ClassData)
            EXPECT_EQ(events, (QStringList{"before", "after:Kopie " + name}));
        else
            EXPECT_EQ(events, (QStringList{"before", "after:Kopie " + name, "after:Kopie " + name}));
        EXPECT_EQ(CurrentMatch().FileName(), base + "/" + name + "/Config/default.zqc");
        TUitslagen copied;
        ASSERT_TRUE(copied.LoadFromFile(base + "/" + name + "/Config/finale.zqr"));
        EXPECT_EQ(copied.StoredWedstrijdFileName(), "default.zqc");

        const QString data = base + "/" + name + "/Data";
        auto count = [&](const char* table) {
            return Value(data, QString("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
        };
        EXPECT_EQ(count("SNaw"), choice.Shooters ? 3 : 0);
        EXPECT_EQ(count("SDisciplines"), choice.Shooters ? 3 : 0);
        // Year results belong to shooters, so choosing them without the shooters copies none.
        EXPECT_EQ(count("JRES2"), choice.Shooters && choice.YearResults ? 2 : 0);
        // Without the clubs there is still one row, the default club that comes with new tables.
        EXPECT_EQ(count("VER2"), choice.Clubs ? 3 : 1);
        EXPECT_EQ(count("PSC2"), 0);
        EXPECT_EQ(count("TotPers"), 0);
        // The default club exists in the new tables already, so copying the clubs has to carry its
        // changed name over as well. Comparing the two booleans also checks the reverse: without
        // the clubs the name must not appear.
        EXPECT_EQ(Value(data, "SELECT \"VerNaam\" FROM \"VER2\" WHERE \"VerCode\" = '       0'").toString() == "Eigen club",
                  choice.Clubs);
        if (choice.Shooters) {
            // Joins the columns into one text to compare them at once. In SQL a NULL in any of
            // them makes the whole text NULL, so an unset column fails the check too.
            const QString row = Value(data, "SELECT \"KlPers\" || '/' || \"KlKorps\" || '/' || \"KorpsNr\" || '/' || "
                                            "\"StartKaart\" || '-' || \"EindKaart\" || '/' || \"Persoonlijk\" || '/' || "
                                            "\"PrestPrijs\" || '/' || \"InvDatum\" FROM \"SDisciplines\" "
                                            "WHERE \"LicNr\" = '     102'")
                                    .toString();
            // Without the class data both classes fall back to NB, KorpsNr to 1, the cards from
            // 5-8 to 1-10 and PrestPrijs to 0. InvDatum is carried over either way.
            EXPECT_EQ(row, choice.ClassData ? "A/B/3/5-8/1/1/2024-01-02 10:00:00" : "NB/NB/1/1-10/1/0/2024-01-02 10:00:00");
        }
    }
}

TEST_F(MatchCommandsTest, ASourceTableOfAnOlderLayoutIsCopiedColumnByColumn) {
    const QString source = MakeMatch("Bron", "Bronwedstrijd", true);
    FillSource(base + "/Bron/Data");
    {
        // The block ends this connection before the copy starts.
        TDatabase db;   // as a match made before the column existed
        db.SetDirectory(base + "/Bron/Data");
        db.Open();
        db.ExecSQL("ALTER TABLE \"SNaw\" DROP COLUMN \"Tussenvoegsel\"");
    }
    ASSERT_EQ(CopyMatch(source, base, "Kopie", "Kopie", TCopyChoice{true, false, false, true}, Recording()),
              TMatchCreation::Opened);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    const QString data = base + "/Kopie/Data";
    // The missing column has to arrive as NULL, shown here as '-'. Without coalesce the NULL would
    // swallow the whole row's text, and group_concat would skip it.
    EXPECT_EQ(Value(data, "SELECT group_concat(\"Naam\" || '/' || \"VerCode\" || '/' || "
                          "coalesce(\"Tussenvoegsel\", '-'), ',') FROM \"SNaw\"")
                  .toString(),
              "Jansen/      12/-,Pietersen/      34/-,Smit/      12/-");
}

TEST_F(MatchCommandsTest, ASourceAnotherProgramIsWritingIsCopiedAsLastCommittedAndLeftAsItWas) {
    const QString source = MakeMatch("Bron", "Bronwedstrijd", true);
    FillSource(base + "/Bron/Data");
    // A hash of every byte in the source's database file, so that any write to it shows, even one
    // that leaves the rows the same.
    auto fileHash = [this] {
        QFile file(base + "/Bron/Data/zequor.sqlite");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = fileHash();

    TDatabase writer;   // another program in the middle of a change of the source
    writer.SetDirectory(base + "/Bron/Data");
    writer.Open();
    // From here until the rollback the two changes belong to this connection alone. Other
    // connections must keep seeing three shooters and the club name "De Roos".
    writer.StartTransaction();
    writer.ExecSQL("INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\") VALUES ('     104', 'Half')");
    writer.ExecSQL("UPDATE \"VER2\" SET \"VerNaam\" = 'Half' WHERE \"VerCode\" = '      12'");

    ASSERT_EQ(CopyMatch(source, base, "Kopie", "Kopie", TCopyChoice{true, true, true, true}, Recording()),
              TMatchCreation::Opened);
    EXPECT_EQ(dialogs.MessageCount(), 0);   // neither waited for nor refused
    const QString data = base + "/Kopie/Data";
    // Licence 104 was never committed, so it must not be in the copy.
    EXPECT_EQ(Value(data, "SELECT group_concat(\"LicNr\", ',') FROM \"SNaw\"").toString(),
              "     101,     102,     103");
    EXPECT_EQ(Value(data, "SELECT \"VerNaam\" FROM \"VER2\" WHERE \"VerCode\" = '      12'").toString(), "De Roos");
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"SDisciplines\"").toInt(), 3);
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"JRES2\"").toInt(), 2);

    // the writer was not blocked and ends its change itself; the copy changed nothing
    writer.Rollback();
    writer.Close();
    EXPECT_EQ(fileHash(), before);
    // A journal left behind would matter: SQLite takes it for an interrupted change and plays it
    // back into the file at the next opening.
    EXPECT_FALSE(QFileInfo::exists(base + "/Bron/Data/zequor.sqlite-journal"));
}

TEST_F(MatchCommandsTest, ACopyOfTheSourcesFileHoldsItsRowsWholeWhileOthersReadAndWriteIt) {
    const QString source = MakeMatch("Bron", "Bronwedstrijd", true);
    FillSource(base + "/Bron/Data");
    {
        TDatabase db;   // enough rows for pages of their own, and an index on them
        db.SetDirectory(base + "/Bron/Data");
        db.Open();
        // The sample licences start at 100000, so they do not clash with 101 to 103. SNaw then
        // holds 3 + 500 = 503 rows, the number the reader finds below.
        AddSampleRows(db, "SNaw", 500);
        AddSampleRows(db, "SDisciplines", 500);
        AddSampleRows(db, "JRES2", 500);
    }
    auto fileHash = [this] {
        QFile file(base + "/Bron/Data/zequor.sqlite");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = fileHash();
    // the rows of a table, each as one text, sorted
    auto dump = [](const QString& data, const QString& table) {
        TDatabase db;
        db.SetDirectory(data);
        db.Open();
        QStringList all;
        // A plain query on the same connection, because the columns differ per table and are taken
        // from the record.
        QSqlQuery q(QSqlDatabase::database(db.ConnectionName()));
        EXPECT_TRUE(q.exec(QString("SELECT * FROM \"%1\"").arg(table)));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            all << values.join('|');
        }
        // Sorted because a copied table may give its rows back in another order.
        all.sort();
        return all;
    };
    const QString sourceData = base + "/Bron/Data";

    TDatabase reader;   // another program reading the source
    reader.SetDirectory(sourceData);
    reader.Open();
    // A deferred transaction takes no lock until it first reads. The count on the next line takes
    // the shared lock, which then stays until the commit at the end of the test.
    reader.StartDeferredTransaction();
    EXPECT_EQ(SqlValue(reader, "SELECT COUNT(*) FROM \"SNaw\"").toInt(), 503);
    TDatabase writer;   // and one in the middle of a change of it
    writer.SetDirectory(sourceData);
    writer.Open();
    writer.StartTransaction();
    // The table looks empty to this connection only. If the copy picked up the uncommitted change,
    // it would have no discipline rows at all.
    writer.ExecSQL("DELETE FROM \"SDisciplines\"");

    ASSERT_EQ(CopyMatch(source, base, "Kopie", "Kopie", TCopyChoice{true, true, true, true}, Recording()),
              TMatchCreation::Opened);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    const QString data = base + "/Kopie/Data";
    // Checks the structure of the whole database file, which counting rows alone would not do.
    EXPECT_EQ(Value(data, "PRAGMA integrity_check").toString(), "ok");
    for (const char* table : {"SNaw", "SDisciplines", "JRES2", "VER2"}) {
        SCOPED_TRACE(table);
        const QStringList copied = dump(data, table);
        // Guards the comparison that follows: two empty lists would be equal as well. Three is the
        // number of clubs, the smallest of these tables.
        EXPECT_GE(copied.size(), 3);
        // The source is read through a fresh connection while the writer is still busy, so this
        // too gives the rows as last committed.
        EXPECT_EQ(copied, dump(sourceData, table));
    }
    // The source's file does contain rows in these two tables, so they have to be emptied when the
    // file is copied as a whole.
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"PSC2\"").toInt(), 0);
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"TotPers\"").toInt(), 0);
    EXPECT_TRUE(dmBasis->IsOpen());
    EXPECT_TRUE(dmBasis->MissingTables().isEmpty());
    // No working file may stay behind next to the finished database.
    EXPECT_FALSE(QFileInfo::exists(data + "/zequor.sqlite.kopie"));

    writer.Rollback();
    writer.Close();
    reader.Commit();
    reader.Close();
    EXPECT_EQ(fileHash(), before);
}

TEST_F(MatchCommandsTest, ASourceWhoseLastCommitIsInAWriteAheadLogIsCopiedWithIt) {
    const QString source = MakeMatch("Bron", "Bronwedstrijd", true);
    FillSource(base + "/Bron/Data");
    TDatabase other;   // another program keeping the source's last commit in its log, not yet in the file
    other.SetDirectory(base + "/Bron/Data");
    other.Open();
    EXPECT_EQ(SqlValue(other, "PRAGMA journal_mode = WAL").toString(), "wal");
    // Turns off the automatic move of the log into the database file; otherwise the next commit
    // could end up in the file by itself.
    SqlValue(other, "PRAGMA wal_autocheckpoint = 0");
    other.ExecSQL("INSERT INTO \"SNaw\" (\"LicNr\", \"Naam\") VALUES ('     104', 'Logboek')");

    // The other connection stays open during the copy. Closing the last connection would write the
    // log into the file, and there would be nothing left to test.
    ASSERT_EQ(CopyMatch(source, base, "Kopie", "Kopie", TCopyChoice{true, true, true, true}, Recording()),
              TMatchCreation::Opened);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    const QString data = base + "/Kopie/Data";
    // Licence 104 stands only in the log, so copying the bare database file would miss it.
    EXPECT_EQ(Value(data, "SELECT group_concat(\"LicNr\", ',') FROM \"SNaw\"").toString(),
              "     101,     102,     103,     104");
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"SDisciplines\"").toInt(), 3);
    other.Close();
}

TEST_F(MatchCommandsTest, ASourceLockedPastTheWaitIsNotCopiedAndTheUserIsTold) {
    const QString source = MakeMatch("Bron", "Bronwedstrijd", true);
    FillSource(base + "/Bron/Data");
    TDatabase holder;   // another program writing the source out, for longer than the copy waits
    holder.SetDirectory(base + "/Bron/Data");
    holder.Open();
    // In SQLite's rollback journal mode an exclusive transaction keeps out readers as well as
    // writers, unlike the transactions in the tests above.
    holder.ExecSQL("BEGIN EXCLUSIVE");
    // Shortens the wait on the data module's connection, so that the test does not have to sit out
    // the usual one.
    dmBasis->Database1->SetBusyTimeout(50);

    dialogs.QueueAnswer(ModalResult::OK);
    // The match itself is made and opened all the same; only its data is missing, which the
    // message tells the user.
    ASSERT_EQ(CopyMatch(source, base, "Kopie", "Kopie", TCopyChoice{true, true, true, true}, Recording()),
              TMatchCreation::Opened);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_TRUE(dialogs.Messages()[0].text.startsWith(
        "De gegevens van de wedstrijd konden niet worden gekopieerd; er is niets gekopieerd."));
    // the new match is whole and empty: its tables, its default club, no half copy
    const QString data = base + "/Kopie/Data";
    EXPECT_TRUE(dmBasis->MissingTables().isEmpty());
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"SNaw\"").toInt(), 0);
    // The one club is the default of the new tables; a copy of the clubs would have given three.
    EXPECT_EQ(Value(data, "SELECT COUNT(*) FROM \"VER2\"").toInt(), 1);
    EXPECT_EQ(CurrentMatch().FileName(), base + "/Kopie/Config/default.zqc");
    // The lock was needed until the checks were done and is given up before the folders are
    // cleaned away.
    holder.ExecSQL("ROLLBACK");
}

TEST_F(MatchCommandsTest, DeleteRemovesExactlyTheMatchFolder) {
    const QString doomed = MakeMatch("Weg", "Weg ermee", true);
    MakeMatch("Blijft", "Blijft staan", true);
    QFile foreign(base + "/los.txt");
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    // A file in a folder other than Config and Data, so that removal has to take everything below
    // the match folder.
    QFile backup(base + "/Weg/Backup/tmpPSC2.db");
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    // The expected result is the tree as it was, less the entries of the doomed match. The loose
    // file and the other match must therefore survive unchanged.
    QStringList before = Tree(base);
    before.removeIf([](const QString& e) { return e.startsWith("Weg/"); });
    before.removeAll("Weg/");

    TMatchItem item;
    item.SetFileName(doomed);
    item.SetTitel("Weg ermee");
    // An empty text means that there is no objection to deleting.
    EXPECT_EQ(DeleteRefusal(item), "");
    EXPECT_TRUE(RemoveMatchFolders(doomed));
    EXPECT_EQ(Tree(base), before);
}

TEST_F(MatchCommandsTest, DeleteIsRefusedForTheOpenMatchAndForADatabaseInUse) {
    const QString open = MakeMatch("Open", "Open wedstrijd", true);
    // Another folder with the same title as the open match: the title alone is enough for a
    // refusal.
    const QString sameTitle = MakeMatch("Ander", "Open wedstrijd", true);
    const QString busy = MakeMatch("Bezet", "Bezette wedstrijd", true);
    ASSERT_TRUE(OpenMatch(open, {}));
    // the open match renamed in its file meanwhile: the folder still decides
    TWedstrijd renamed;
    ASSERT_TRUE(renamed.LoadFromFile(open));
    renamed.SetTitel("Nieuwe titel");
    ASSERT_TRUE(renamed.SaveToFile(QString()));

    // The child has the database file as its standard input and only sleeps. It holds the file
    // open without any SQLite lock, so a check that merely tried to lock the database would not
    // notice it.
    QProcess holder;   // another program with the database open
    holder.setStandardInputFile(base + "/Bezet/Data/zequor.sqlite");
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());

    struct Case {
        QString file;
        QString title;
        QString refusal;
    };
    const QString active = "Kan actieve wedstrijd niet verwijderen !";
    // Each case isolates one reason: the same folder under a different title, the same title in a
    // different folder, and a match that is neither but whose database is in use.
    for (const Case& c : {Case{open, "Nieuwe titel", active}, Case{sameTitle, "Open wedstrijd", active},
                          Case{busy, "Bezette wedstrijd",
                               "Kan deze wedstrijd niet verwijderen: een ander programma gebruikt de gegevens ervan !"}}) {
        TMatchItem item;
        item.SetFileName(c.file);
        item.SetTitel(c.title);
        EXPECT_EQ(DeleteRefusal(item), c.refusal) << c.file.toStdString();
    }
    holder.kill();
    // The file is released only when the process has really ended, so the check below has to wait
    // for that.
    holder.waitForFinished();
    TMatchItem freed;
    freed.SetFileName(busy);
    freed.SetTitel("Bezette wedstrijd");
    // Nothing but the other program has changed, so the refusal above came from that program.
    EXPECT_EQ(DeleteRefusal(freed), "");
}

TEST_F(MatchCommandsTest, DeleteFromTheWindowAsksAndRefusesTheOpenMatch) {
    const QString open = MakeMatch("Open", "Open wedstrijd", true);
    MakeMatch("Weg", "Weg ermee", true);
    ASSERT_TRUE(OpenMatch(open, {}));
    TfrmMatches form;
    form.SetMode(2);
    form.show();
    form.SetBaseDirectory(base);
    // Picks the row by title, since the row numbers shift when a match is deleted.
    auto select = [&](const QString& title) {
        for (int i = 0; i < form.ShownList().Count(); ++i)
            if (form.ShownList().Items(i)->Titel() == title) {
                auto* view = form.findChild<QTreeView*>("lvMatchesReport");
                view->setCurrentIndex(view->model()->index(i, 0));
            }
    };
    select("Open wedstrijd");
    dialogs.QueueAnswer(ModalResult::OK);
    form.DeleteClick();
    // Exactly one message: the open match is refused at once, without first asking for
    // confirmation.
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Informatie");
    EXPECT_EQ(dialogs.Messages()[0].text, "Kan actieve wedstrijd niet verwijderen !");

    select("Weg ermee");
    dialogs.QueueAnswer(ModalResult::No);
    form.DeleteClick();
    EXPECT_EQ(dialogs.Messages()[1].caption, "Bevestiging !");
    // With No as the default, pressing Enter without reading does not delete the match.
    EXPECT_EQ(dialogs.Messages()[1].defaultButton, mbNo);
    EXPECT_TRUE(QFileInfo::exists(base + "/Weg"));
    // The same row is still selected after the answer No, so a second click asks again, and this
    // time the folder goes.
    dialogs.QueueAnswer(ModalResult::Yes);
    form.DeleteClick();
    EXPECT_FALSE(QFileInfo::exists(base + "/Weg"));
    // The window has refreshed its list by itself; only the open match is left.
    EXPECT_EQ(form.ShownList().Count(), 1);
}

TEST_F(MatchCommandsTest, ResetDefaultEmptiesTheRegistryAndForgetsTheLoadedMatch) {
    const QString file = MakeMatch("Beker", "Bekerwedstrijd", true);
    ASSERT_TRUE(OpenMatch(file, {}));
    TRegIniFile reg(QString::fromLatin1(WedstrijdRegistryKey));
    // Fills both values first, so that the empty ones below can only come from the reset.
    reg.WriteString("Default", "MatchFile", file);
    reg.WriteString("Default", "MatchTitle", "Bekerwedstrijd");
    ASSERT_TRUE(CurrentMatch().FileLoaded());

    ResetDefaultMatch();
    // The default "?" would come back if the value were missing, so an empty text shows that the
    // value is still there but has been emptied.
    EXPECT_EQ(reg.ReadString("Default", "MatchFile", "?"), "");
    EXPECT_EQ(reg.ReadString("Default", "MatchTitle", "?"), "");
    EXPECT_FALSE(CurrentMatch().FileLoaded());
}
