// The table engine's cost per row: opening the table, storing N rows through
// TTable (find the key, append, set the fields, post) inside one transaction
// and then finding each of them again, next to the floor: a plain prepared
// insert of the same columns and rows and a plain prepared select by key
// (every column read), on SQLite itself, also in one transaction, statements
// prepared inside the timing too.
// Wall clock, five rounds each; the medians and their ratio are printed at
// the end. The time per row must stay flat from 1,000 to 10,000 rows: a table
// never reads itself whole to find or store one row.

#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bench/BenchMedians.h"
#include "bench/SqliteWrites.h"

#include <benchmark/benchmark.h>

namespace {

// A shooter-like layout: the key, names and address texts, numbers, logicals.
TFieldDefs Fields() {
    // Both benchmarks create SNaw from this list. A field added here also needs a setter in the
    // TTable loop and a column, placeholder and bind in the plain insert, or the two sides no
    // longer store the same row.
    TFieldDefs f;
    f.Add("LicNr", TFieldType::ftString, 8, true);
    f.Add("Discipline", TFieldType::ftString, 6, true);
    f.Add("Naam", TFieldType::ftString, 30);
    f.Add("AchterNaam", TFieldType::ftString, 30);
    f.Add("Adres", TFieldType::ftString, 30);
    f.Add("PostCode", TFieldType::ftString, 10);
    f.Add("Plaats", TFieldType::ftString, 30);
    f.Add("VerCode", TFieldType::ftString, 9);
    f.Add("KlPers", TFieldType::ftString, 4);
    f.Add("KorpsNr", TFieldType::ftInteger);
    f.Add("SchotPers", TFieldType::ftInteger);
    f.Add("BaanNr", TFieldType::ftInteger);
    f.Add("Persoonlijk", TFieldType::ftBoolean);
    f.Add("KvX", TFieldType::ftBoolean);
    f.Add("InvDatum", TFieldType::ftDateTime);
    return f;
}

// The key's two parts stand in the order in which FindKey is given its values.
TIndexDefs Indexes() {
    TIndexDefs ix;
    ix.Add("PrimaryIndex", "LicNr;Discipline", ixPrimary);
    return ix;
}

// Pads to the 8 characters of the LicNr field: i = 0 gives seven spaces and "1", i = 9999 gives
// three spaces and "10000". The number differs for every i, so no key occurs twice.
QString Lic(int i) { return QString::number(i + 1).rightJustified(8, QLatin1Char(' ')); }
QString Disc(int i) { return i % 2 ? QStringLiteral("LG") : QStringLiteral("GK"); }

// Turns the clock into a time per row and back into the whole time for the library: 0.2 s for
// 10,000 rows is 20 us per row and an iteration time of 0.2 s. The name is the one under which
// main looks up the medians.
void Report(benchmark::State& state, const char* name, int n, const bench::Stopwatch& clock) {
    const double perRow = bench::AddRound(name, n, clock, n);
    state.SetIterationTime(perRow * n);
    state.counters["rows"] = n;
    state.counters["per_row_us"] = perRow * 1e6;
}

void BM_TableStoreAndFind(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        TDatabase db;
        db.SetDirectory(dir.path());
        db.Open();
        db.CreateTable(QStringLiteral("SNaw"), Fields(), Indexes());
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(QStringLiteral("SNaw"));
        // Started once the folder, database and table exist, so making them is not counted but
        // opening the table is.
        const bench::Stopwatch clock;
        t.Open();

        db.StartTransaction();
        for (int i = 0; i < n; ++i) {
            // The database is new in each iteration and the keys are distinct, so the search
            // misses every time and the row is appended. The cost of that search is part of what
            // is measured.
            if (t.FindKey({Lic(i), Disc(i)})) t.Edit();
            else t.Append();
            t.FieldByName(QStringLiteral("LicNr")).SetAsString(Lic(i));
            t.FieldByName(QStringLiteral("Discipline")).SetAsString(Disc(i));
            t.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Jan"));
            t.FieldByName(QStringLiteral("AchterNaam")).SetAsString(QStringLiteral("Jansen %1").arg(i));
            t.FieldByName(QStringLiteral("Adres")).SetAsString(QStringLiteral("Dorpsstraat 1"));
            t.FieldByName(QStringLiteral("PostCode")).SetAsString(QStringLiteral("1234 AB"));
            t.FieldByName(QStringLiteral("Plaats")).SetAsString(QStringLiteral("Ergens"));
            t.FieldByName(QStringLiteral("VerCode")).SetAsString(QStringLiteral("      12"));
            t.FieldByName(QStringLiteral("KlPers")).SetAsString(QStringLiteral("A"));
            t.FieldByName(QStringLiteral("KorpsNr")).SetAsInteger(i % 4);
            t.FieldByName(QStringLiteral("SchotPers")).SetAsInteger(20);
            t.FieldByName(QStringLiteral("BaanNr")).SetAsInteger(i % 30);
            t.FieldByName(QStringLiteral("Persoonlijk")).SetAsBoolean(true);
            t.FieldByName(QStringLiteral("KvX")).SetAsBoolean(false);
            // A day count with the time of day as its fraction: .5 is noon. The plain insert
            // writes the same moment as the text 2023-03-15 12:00:00.
            t.FieldByName(QStringLiteral("InvDatum")).SetAsDateTime(45000.5);
            t.Post();
        }
        db.Commit();
        int found = 0;
        // BaanNr was stored as i % 30 and is never negative, so each row found adds exactly 1; the
        // comparison is there to make the field be read.
        for (int i = 0; i < n; ++i)
            if (t.FindKey({Lic(i), Disc(i)})) found += t.FieldByName(QStringLiteral("BaanNr")).AsInteger() >= 0;
        if (found != n) state.SkipWithError("a stored row was not found");
        Report(state, "TTable", n, clock);
        // Closed after the report, so outside the timing, and before the folder, declared first
        // and so destroyed last, is deleted.
        t.Close();
        db.Close();
    }
}

void BM_PlainSqliteStoreAndFind(benchmark::State& state) {
    const int n = int(state.range(0));
    // Keeps counting over the repetitions and both sizes, so each connection gets a name of its
    // own: plain-1, plain-2 and so on.
    static int connection = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        TDatabase schema;
        schema.SetDirectory(dir.path());
        schema.Open();
        // The table is made by the same engine code as in the other benchmark, so both sides write
        // to the same columns and index; only then is the file opened again through QtSql.
        schema.CreateTable(QStringLiteral("SNaw"), Fields(), Indexes());
        schema.Close();
        const QString name = QStringLiteral("plain-%1").arg(++connection);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(QLatin1String(TDatabase::kDatabaseFileName)));
            db.open();
            QSqlQuery(QStringLiteral("PRAGMA journal_mode = DELETE"), db);
            // Borrowed from db, so it may be used only while db is open.
            sqlite3* handle = bench::SqliteHandle(db);
            const bench::Stopwatch clock;
            sqlite3_stmt* insert = nullptr;
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(handle,
                               "INSERT INTO SNaw (LicNr, Discipline, Naam, AchterNaam, Adres, PostCode, Plaats, VerCode, "
                               "KlPers, KorpsNr, SchotPers, BaanNr, Persoonlijk, KvX, InvDatum) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                               -1, &insert, nullptr);
            sqlite3_prepare_v2(handle, "SELECT rowid, * FROM SNaw WHERE LicNr = ? AND Discipline = ?", -1, &select,
                               nullptr);
            const auto text = [](sqlite3_stmt* q, int at, const QString& v) { bench::BindValue(q, at, v); };

            // Without an explicit transaction SQLite would commit every insert by itself, and the
            // commits would outweigh the inserts.
            sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < n; ++i) {
                text(insert, 1, Lic(i));
                text(insert, 2, Disc(i));
                text(insert, 3, QStringLiteral("Jan"));
                text(insert, 4, QStringLiteral("Jansen %1").arg(i));
                text(insert, 5, QStringLiteral("Dorpsstraat 1"));
                text(insert, 6, QStringLiteral("1234 AB"));
                text(insert, 7, QStringLiteral("Ergens"));
                text(insert, 8, QStringLiteral("      12"));
                text(insert, 9, QStringLiteral("A"));
                sqlite3_bind_int(insert, 10, i % 4);
                sqlite3_bind_int(insert, 11, 20);
                sqlite3_bind_int(insert, 12, i % 30);
                sqlite3_bind_int(insert, 13, 1);
                sqlite3_bind_int(insert, 14, 0);
                text(insert, 15, QStringLiteral("2023-03-15 12:00:00"));
                if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("a plain insert failed");
                // A statement that has been stepped must be reset before new values can be bound.
                // The old bindings survive the reset, so each round binds all fifteen again.
                sqlite3_reset(insert);
            }
            sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
            int found = 0;
            for (int i = 0; i < n; ++i) {
                text(select, 1, Lic(i));
                text(select, 2, Disc(i));
                // The key is unique, so each select adds one row and the sum must reach n. There
                // is no reset here: the next binds rely on ReadAll leaving the statement ready.
                found += bench::ReadAll(select);
            }
            if (found != n) state.SkipWithError("a stored row was not found");
            Report(state, "plain", n, clock);
            // Statements must be finalized before their connection closes, since SQLite cannot
            // fully close one that still has any.
            sqlite3_finalize(insert);
            sqlite3_finalize(select);
            db.close();
        }
        // The inner block has ended by now and db with it; Qt warns that a connection is still in
        // use when it is removed while a QSqlDatabase for it exists.
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace

// One iteration in each of five repetitions gives the five rounds behind the medians. Manual time
// makes the library use the time set in Report, which leaves out the setup.
BENCHMARK(BM_TableStoreAndFind)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSqliteStoreAndFind)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);   // the SQL driver is a plugin
    // Takes the library's own flags out of argv, so the check below stops only on what is left
    // over.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Must come after the run, which records the rounds under these two names.
    bench::PrintRatios("TTable", "plain", "row");
    return 0;
}
