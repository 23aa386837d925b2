// Storing shooters as an import does: N shooters with two disciplines each,
// written through TNaw inside one transaction and then found again (the
// tables opened inside the timing), next to the floor: the same rows with
// every column written by plain prepared statements on SQLite itself in one
// transaction (the writes of the measured path, found once with SQLite's
// update hook) and a plain prepared select of each, every column read.
//
// Wall clock, five rounds each; the medians and their ratio are printed at
// the end (the aim is within ten times the floor). The time per shooter must
// stay flat from 1,000 to 10,000 shooters, since a record class never reads
// a table whole to find or store one row.

#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "core/store/unit_Naw.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bench/BenchMedians.h"
#include "bench/RowWrites.h"
#include "bench/SqliteWrites.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

QString Lic(int i) { return QString::number(i + 1); }
const char* const kDisciplines[] = {"LG", "KKL50M"};

void Report(benchmark::State& state, const char* name, int n, const bench::Stopwatch& clock) {
    const double perShooter = bench::AddRound(name, n, clock, n);
    state.SetIterationTime(perShooter * n);
    state.counters["shooters"] = n;
    state.counters["per_shooter_us"] = perShooter * 1e6;
}

// A fresh match database with the shooter tables in their real layout.
struct Match {
    QTemporaryDir dir;
    TDatabase db;
    TTable naw, disc;
    Match() {
        db.SetDirectory(dir.path());
        db.Open();
        naw.SetDatabase(&db);
        naw.SetTableName(QStringLiteral("SNaw"));
        disc.SetDatabase(&db);
        disc.SetTableName(QStringLiteral("SDisciplines"));
        TNaw(&naw, &disc).CreateTables(true, true);
    }
};

void FillShooter(TNaw& s, int i, const char* discipline) {
    s.Clear();
    s.SetLicentie(Lic(i));
    s.SetDiscipline(QString::fromLatin1(discipline));
    s.SetNaam(QStringLiteral("Jan"));
    s.SetAchterNaam(QStringLiteral("Jansen %1").arg(i));
    s.SetAdres(QStringLiteral("Dorpsstraat 1"));
    s.SetPostCode(QStringLiteral("1234 AB"));
    s.SetPlaats(QStringLiteral("Ergens"));
    s.SetVerCode(QStringLiteral("12"));
    s.SetKlPers(QStringLiteral("A"));
    s.SetSchotPers(20);
    s.SetBaanNr(i % 30);
    s.SetPersoonlijk(true);
    s.SetInvDatumNaw(45000.5);
    s.SetInvDatum(45000.5);
}

void StoreShooters(TNaw& shooter, int n) {
    for (int i = 0; i < n; ++i)
        for (const char* d : kDisciplines) {
            FillShooter(shooter, i, d);
            shooter.SaveToTable(QString(), QString(), false);
        }
}

void BM_NawStoreAndFind(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        auto match = std::make_unique<Match>();
        TNaw shooter(&match->naw, &match->disc);
        const bench::Stopwatch clock;
        match->naw.Open();
        match->disc.Open();
        {
            TTransaction transaction(match->db);
            StoreShooters(shooter, n);
            transaction.Commit();
        }
        int found = 0;
        for (int i = 0; i < n; ++i)
            for (const char* d : kDisciplines)
                found += shooter.Find(Lic(i), QString::fromLatin1(d));
        if (found != 2 * n) state.SkipWithError("a stored shooter was not found");
        Report(state, "TNaw", n, clock);
    }
}

// The writes of the measured path for N shooters, made once on a match of their own.
std::vector<bench::RowWrite> WritesOfTNaw(int n) {
    static std::map<int, std::vector<bench::RowWrite>> writes;
    if (auto it = writes.find(n); it != writes.end()) return it->second;
    Match match;
    TNaw shooter(&match.naw, &match.disc);
    match.naw.Open();
    match.disc.Open();
    bench::WriteRecorder recorder(QSqlDatabase::database(match.db.ConnectionName(), false));
    {
        TTransaction transaction(match.db);
        StoreShooters(shooter, n);
        transaction.Commit();
    }
    return writes[n] = recorder.Take();
}

void BM_PlainSqliteShooters(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<bench::RowWrite> writes = WritesOfTNaw(n);
    static int connection = 0;
    for (auto _ : state) {
        auto match = std::make_unique<Match>();
        match->db.Close();
        const QString name = QStringLiteral("plain-%1").arg(++connection);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(match->dir.filePath(QLatin1String(TDatabase::kDatabaseFileName)));
            db.open();
            QSqlQuery(QStringLiteral("PRAGMA journal_mode = DELETE"), db);
            sqlite3* handle = bench::SqliteHandle(db);
            const bench::Stopwatch clock;
            int found = 0;
            {
                bench::SqliteWrites plain(handle);
                sqlite3_stmt* findPerson = nullptr;
                sqlite3_stmt* findDiscipline = nullptr;
                sqlite3_prepare_v2(handle, "SELECT rowid, * FROM SNaw WHERE LicNr = ?", -1, &findPerson, nullptr);
                sqlite3_prepare_v2(handle, "SELECT rowid, * FROM SDisciplines WHERE LicNr = ? AND Discipline = ?", -1,
                                   &findDiscipline, nullptr);
                sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
                for (const bench::RowWrite& w : writes)
                    if (!plain.Apply(w)) state.SkipWithError("a plain write failed");
                sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
                for (int i = 0; i < n; ++i) {
                    const QByteArray lic = Lic(i).rightJustified(8, QLatin1Char(' ')).toUtf8();
                    for (const char* d : kDisciplines) {
                        sqlite3_bind_text(findPerson, 1, lic.constData(), int(lic.size()), SQLITE_TRANSIENT);
                        const bool p = bench::ReadAll(findPerson) == 1;
                        sqlite3_bind_text(findDiscipline, 1, lic.constData(), int(lic.size()), SQLITE_TRANSIENT);
                        sqlite3_bind_text(findDiscipline, 2, d, -1, SQLITE_STATIC);
                        found += p && bench::ReadAll(findDiscipline) == 1;
                    }
                }
                sqlite3_finalize(findPerson);
                sqlite3_finalize(findDiscipline);
            }
            if (found != 2 * n) state.SkipWithError("a stored row was not found");
            Report(state, "plain", n, clock);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace

BENCHMARK(BM_NawStoreAndFind)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSqliteShooters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);   // the SQL driver is a plugin
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintRatios("TNaw", "plain", "shooter");
    return 0;
}
