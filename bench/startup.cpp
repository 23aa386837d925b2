// The start-up of ZQ as a user sees it: the whole program started as a
// process, from its start until the main window has shown the grid filled
// with the last match's shooters (the program is told to end right there),
// with a match of 5,000 shooters next to the floor: the same start with an
// empty match. The "ratio" line divides the two, of the wall clock and of the
// program's CPU time; the aim is below 1.5. Matches of 1,000 and 10,000
// shooters show how the time above the empty start grows per shooter (the
// aim: within 1.3 times from the one to the other).
//
// Each case has its own folder with a copy of the program (so its settings
// file beside it is the case's own), its own registry file and its match,
// made beforehand by the demo-match tool's code and recorded as the last
// match with its database open.

#include "bench/BenchMain.h"
#include "bench/BenchMedians.h"
#include "platform/rtl/ProgramFolder.h"
#include "tools/unit_DemoMatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Case {
    QTemporaryDir dir;
    QString program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    explicit Case(int shooters) {
        const QString registry = dir.filePath("registry.ini");
        const QByteArray before = qgetenv("ZEQUOR_REGISTRY");
        qputenv("ZEQUOR_REGISTRY", registry.toLocal8Bit());
        // the start reads the shooter list only: no cards, which would take
        // minutes to store for the large match
        DemoMatch::RecordAsLastMatch(DemoMatch::Make(dir.filePath("match"), shooters, "Demowedstrijd", false));
        qputenv("ZEQUOR_REGISTRY", before);
        program = dir.filePath("ZQ");
        QFile::copy(QCoreApplication::applicationDirPath() + "/ZQ", program);
        env.insert("ZEQUOR_REGISTRY", registry);
        env.insert("ZEQUOR_QUIT_AFTER_START", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    // One start; the rows the grid showed (-1 when the program failed) and
    // the CPU time the program took.
    int Run(double* cpuSeconds = nullptr) {
        const double cpuBefore = ChildrenCpuSeconds();
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(program, {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
        if (cpuSeconds) *cpuSeconds = ChildrenCpuSeconds() - cpuBefore;
        int rows = -1;
        const QByteArray out = p.readAllStandardOutput();
        std::sscanf(out.constData(), "grid shown, %d rows", &rows);
        return rows;
    }

    // User and system time of the ended programs this process started.
    static double ChildrenCpuSeconds() {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
};

const int kShooters[] = {0, 1000, 5000, 10000};

// Each round starts every match in turn, so that a machine busy with other
// work slows all alike; the medians of the rounds are compared.
void BM_StartUp(benchmark::State& state) {
    std::map<int, std::unique_ptr<Case>> cases;
    for (int n : kShooters) {
        cases[n] = std::make_unique<Case>(n);
        // a first start of each outside the timing (files into the cache)
        if (cases[n]->Run() < 0) {
            state.SkipWithError("ZQ did not start");
            return;
        }
    }
    int rows = 0;
    for (auto _ : state) {
        for (int n : kShooters) {
            const bench::Stopwatch clock;
            double cpu = 0;
            rows = cases[n]->Run(&cpu);
            if (rows < 0) {
                state.SkipWithError("ZQ did not show its grid");
                return;
            }
            bench::AddRound("start", n, clock.Seconds());
            bench::AddRound("start cpu", n, cpu);
        }
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    const auto ms = [](const char* name, int n) { return bench::MedianOf(name, n) * 1000; };
    const double emptyStart = ms("start", 0), largeStart = ms("start", 5000);
    const double emptyCpu = ms("start cpu", 0), largeCpu = ms("start cpu", 5000);
    if (emptyStart <= 0 || largeStart <= 0) return 0;
    std::printf("start-up, medians of %zu rounds: empty match %.0f ms (floor), 5,000 shooters %.0f ms, "
                "ratio %.2f (CPU %.0f ms, floor %.0f ms, ratio %.2f) (aim: below 1.5)\n",
                bench::Rounds()[{"start", 0}].size(), emptyStart, largeStart, largeStart / emptyStart, largeCpu,
                emptyCpu, emptyCpu > 0 ? largeCpu / emptyCpu : 0);
    // the time above the empty start, per shooter, and from one match to
    // the next larger one (without what any filled list costs once: its
    // first screen drawn, its columns measured)
    const auto perShooter = [&](const char* name, int from, int to) {
        return (ms(name, to) - ms(name, from)) * 1000 / (to - from);
    };
    for (const char* name : {"start", "start cpu"}) {
        const double small = perShooter(name, 0, 1000), large = perShooter(name, 0, 10000);
        const double lower = perShooter(name, 1000, 5000), upper = perShooter(name, 5000, 10000);
        std::printf("%s above the empty start: 1,000 shooters %.1f us per shooter, 10,000 shooters %.1f us, "
                    "growth %.2f (aim: within 1.3); from 1,000 to 5,000 %.1f us per shooter, from 5,000 to "
                    "10,000 %.1f us, growth %.2f\n",
                    std::string(name) == "start" ? "wall clock" : "CPU", small, large, small > 0 ? large / small : 0,
                    lower, upper, lower > 0 ? upper / lower : 0);
    }
    return 0;
}
