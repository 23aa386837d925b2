// Storing shooters as an import does: N shooters with two disciplines each,
// written through TNaw inside one transaction and then found again, next to
// the floor: plain prepared SQLite inserts of the same rows into SNaw and
// SDisciplines in one transaction and a plain prepared select of each.
//
// Read "per_shooter" of both at the same N for the ratio (the aim is within
// ten times the floor), and of one benchmark at 1,000 and 10,000 shooters for
// growth: it must stay flat, since a record class never reads a table whole
// to find or store one row. The "ratio" line printed at the end does the
// division for the largest N.

#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "core/store/unit_Naw.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

std::map<std::pair<std::string, int>, double> perShooter;   // (benchmark, N) -> seconds

QString Lic(int i) { return QString::number(i + 1); }
const char* const kDisciplines[] = {"LG", "KKL50M"};

void SetCounters(benchmark::State& state, const char* name, int n, double seconds) {
    state.counters["shooters"] = n;
    state.counters["per_shooter"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    perShooter[{name, n}] = seconds / double(state.iterations()) / n;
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

void BM_NawStoreAndFind(benchmark::State& state) {
    const int n = int(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<Match>();
        TNaw shooter(&match->naw, &match->disc);
        match->naw.Open();
        match->disc.Open();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();

        {
            TTransaction transaction(match->db);
            for (int i = 0; i < n; ++i)
                for (const char* d : kDisciplines) {
                    FillShooter(shooter, i, d);
                    shooter.SaveToTable(QString(), QString(), false);
                }
            transaction.Commit();
        }
        int found = 0;
        for (int i = 0; i < n; ++i)
            for (const char* d : kDisciplines)
                found += shooter.Find(Lic(i), QString::fromLatin1(d));
        if (found != 2 * n) state.SkipWithError("a stored shooter was not found");

        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
    SetCounters(state, "TNaw", n, seconds);
}

void BM_PlainSqliteShooters(benchmark::State& state) {
    const int n = int(state.range(0));
    static int connection = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<Match>();
        match->db.Close();
        const QString name = QStringLiteral("plain-%1").arg(++connection);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(match->dir.filePath(QLatin1String(TDatabase::kDatabaseFileName)));
            db.open();
            QSqlQuery(QStringLiteral("PRAGMA journal_mode = DELETE"), db);
            QSqlQuery person(db), discipline(db), findPerson(db), findDiscipline(db);
            person.prepare(QStringLiteral(
                "INSERT INTO SNaw (LicNr, Naam, AchterNaam, Adres, PostCode, Plaats, VerCode, InvDatum) "
                "VALUES (?,?,?,?,?,?,?,?)"));
            discipline.prepare(QStringLiteral(
                "INSERT INTO SDisciplines (LicNr, Discipline, KlPers, SchotPers, BaanNr, Persoonlijk, InvDatum) "
                "VALUES (?,?,?,?,?,?,?)"));
            findPerson.setForwardOnly(true);
            findPerson.prepare(QStringLiteral("SELECT rowid, * FROM SNaw WHERE LicNr = ?"));
            findDiscipline.setForwardOnly(true);
            findDiscipline.prepare(QStringLiteral("SELECT rowid, * FROM SDisciplines WHERE LicNr = ? AND Discipline = ?"));
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();

            db.transaction();
            for (int i = 0; i < n; ++i) {
                const QString lic = Lic(i).rightJustified(8, QLatin1Char(' '));
                person.bindValue(0, lic);
                person.bindValue(1, QStringLiteral("Jan"));
                person.bindValue(2, QStringLiteral("Jansen %1").arg(i));
                person.bindValue(3, QStringLiteral("Dorpsstraat 1"));
                person.bindValue(4, QStringLiteral("1234 AB"));
                person.bindValue(5, QStringLiteral("Ergens"));
                person.bindValue(6, QStringLiteral("      12"));
                person.bindValue(7, QStringLiteral("2023-03-15 12:00:00"));
                person.exec();
                for (const char* d : kDisciplines) {
                    discipline.bindValue(0, lic);
                    discipline.bindValue(1, QString::fromLatin1(d));
                    discipline.bindValue(2, QStringLiteral("A"));
                    discipline.bindValue(3, 20);
                    discipline.bindValue(4, i % 30);
                    discipline.bindValue(5, 1);
                    discipline.bindValue(6, QStringLiteral("2023-03-15 12:00:00"));
                    discipline.exec();
                }
            }
            db.commit();
            int found = 0;
            for (int i = 0; i < n; ++i) {
                const QString lic = Lic(i).rightJustified(8, QLatin1Char(' '));
                for (const char* d : kDisciplines) {
                    findPerson.bindValue(0, lic);
                    findPerson.exec();
                    const bool p = findPerson.next();
                    findPerson.finish();
                    findDiscipline.bindValue(0, lic);
                    findDiscipline.bindValue(1, QString::fromLatin1(d));
                    findDiscipline.exec();
                    found += p && findDiscipline.next();
                    findDiscipline.finish();
                }
            }
            if (found != 2 * n) state.SkipWithError("a stored row was not found");

            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            person.finish();
            discipline.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        match.reset();
        state.ResumeTiming();
    }
    SetCounters(state, "plain", n, seconds);
}

} // namespace

BENCHMARK(BM_NawStoreAndFind)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainSqliteShooters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);   // the SQL driver is a plugin
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int n : {1000, 10000}) {
        const auto own = perShooter.find({"TNaw", n});
        const auto floor = perShooter.find({"plain", n});
        if (own != perShooter.end() && floor != perShooter.end() && floor->second > 0)
            std::printf("N=%d: TNaw %.1f us per shooter, plain SQLite %.1f us, ratio %.1f\n", n, own->second * 1e6,
                        floor->second * 1e6, own->second / floor->second);
    }
    return 0;
}
