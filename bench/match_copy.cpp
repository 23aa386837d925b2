// Copying a match of 5,000 shooters (with clubs, classes, year results, a
// score card and totals each) with every copy box checked: folders, settings,
// results files, the new tables and the rows, against copying the source's
// database file and its settings file, each made durable with one fsync (the
// floor: the copy writes both durably too). Target: within 2 times that floor.
//
// The caller's callbacks only close and open the database, as the main
// window's do before it refills its own view (that refill is not the copy's).
// "floor_unsynced_ms" is the same file copy left in the page cache: it shows
// how much of the floor is the disk.

#include "bench/BenchMain.h"
#include "bench/BenchMedians.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "gui/match/unit_Matches.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/gui/match/SampleRows.h"
#include "tests/support/TempRegistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <utility>
#include <vector>

namespace {

constexpr int kShooters = 5000;

struct Source {
    QString file;
    QString database;
};

Source MakeSource(const QString& base) {
    const QString folder = MatchFolderFor(base, QStringLiteral("Bron"));
    CreateMatchFolders(folder);
    TWedstrijd match;
    match.SetTitel(QStringLiteral("Bron"));
    match.SaveToFile(folder + QStringLiteral("/Config/default.zqc"));
    dmBasis->SetDataDirectory(folder + QStringLiteral("/Data"));
    dmBasis->CreateMissingTables();
    TDatabase& db = *dmBasis->Database1;
    AddSampleRows(db, QStringLiteral("VER2"), kShooters / 40);
    for (const char* table : {"SNaw", "SDisciplines", "JRES2", "PSC2", "TotPers", "TotKvX"})
        AddSampleRows(db, QString::fromLatin1(table), kShooters);
    dmBasis->CloseDatabase();
    return {folder + QStringLiteral("/Config/default.zqc"), folder + QStringLiteral("/Data/zequor.sqlite")};
}

void BM_CopyMatch(benchmark::State& state) {
    QTemporaryDir dir;
    TempRegistry registry;
    rtl::SetBesideProgramFolderForTests(dir.filePath(QStringLiteral("program")));
    QDir().mkpath(dir.filePath(QStringLiteral("program")));
    const QString base = dir.filePath(QStringLiteral("matches"));
    TdmBasis::CreateGlobalDmBasis();
    TWedstrijd::OpenCurrent(QString());
    const Source source = MakeSource(base);
    const TCopyChoice all{true, true, true, true};
    const TMatchEvents events{[] { dmBasis->CloseDatabase(); },
                              [] {
                                  HandMatchToDataModule(CurrentMatch());
                                  dmBasis->Database1->Open();
                              }};

    // medians of the rounds: on a machine shared with other work a round
    // that waited for the processor says nothing about the copy
    std::vector<double> copySeconds, floorSeconds, syncedSeconds, copyCpuSeconds, syncedCpuSeconds;
    int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("Kopie%1").arg(round);
        QElapsedTimer t;
        t.start();
        const bench::Stopwatch copyClock;
        CopyMatch(source.file, base, name, name, all, events);
        copySeconds.push_back(t.nsecsElapsed() / 1e9);
        copyCpuSeconds.push_back(copyClock.CpuSeconds());

        state.PauseTiming();
        const QString floorFile = dir.filePath(QStringLiteral("floor%1.sqlite").arg(round));
        t.restart();
        QFile::copy(source.database, floorFile);
        floorSeconds.push_back(t.nsecsElapsed() / 1e9);
        t.restart();
        const bench::Stopwatch syncedClock;
        for (const auto& [from, to] : {std::pair{source.database, floorFile + QStringLiteral(".synced")},
                                       std::pair{source.file, floorFile + QStringLiteral(".zqc")}}) {
            QFile::copy(from, to);
            QFile synced(to);
            synced.open(QIODevice::ReadWrite);
            ::fsync(synced.handle());
        }
        syncedSeconds.push_back(t.nsecsElapsed() / 1e9);
        syncedCpuSeconds.push_back(syncedClock.CpuSeconds());
        QFile::remove(floorFile + QStringLiteral(".synced"));
        QFile::remove(floorFile + QStringLiteral(".zqc"));
        dmBasis->CloseDatabase();
        QDir(MatchFolderFor(base, name)).removeRecursively();
        QFile::remove(floorFile);
        ++round;
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = bench::Median(copySeconds) * 1000;
    state.counters["floor_unsynced_ms"] = bench::Median(floorSeconds) * 1000;
    state.counters["floor_ms"] = bench::Median(syncedSeconds) * 1000;
    state.counters["ratio"] = bench::Median(copySeconds) / bench::Median(syncedSeconds);
    // the processor's share, steadier than the disk's syncs on a shared machine
    state.counters["copy_cpu_ms"] = bench::Median(copyCpuSeconds) * 1000;
    state.counters["floor_cpu_ms"] = bench::Median(syncedCpuSeconds) * 1000;
    state.counters["cpu_ratio"] = bench::Median(copyCpuSeconds) / bench::Median(syncedCpuSeconds);
    TWedstrijd::FreeCurrent();
    TdmBasis::FreeGlobal(false);
    rtl::SetBesideProgramFolderForTests(QString());
}
BENCHMARK(BM_CopyMatch)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    return bench::RunOffscreen(argc, argv) ? 0 : 1;
}
