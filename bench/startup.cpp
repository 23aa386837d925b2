// The start-up of ZQ as a user sees it: the whole program started as a
// process, from its start until the main window has shown the grid filled
// with the last match's shooters (the program is told to end right there),
// with a match of 5,000 shooters next to the floor: the same start with an
// empty match. The "ratio" line divides the two; the aim is below 2.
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

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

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

    // One start; the rows the grid showed (-1 when the program failed).
    int Run() {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(program, {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
        int rows = -1;
        const QByteArray out = p.readAllStandardOutput();
        std::sscanf(out.constData(), "grid shown, %d rows", &rows);
        return rows;
    }
};

// Each round starts the empty match and then the large one, so that a
// machine busy with other work slows both alike; the medians of the rounds
// are compared.
void BM_StartUp(benchmark::State& state) {
    auto empty = std::make_unique<Case>(0);
    auto large = std::make_unique<Case>(5000);
    // a first start of each outside the timing (files into the cache)
    if (empty->Run() < 0 || large->Run() < 0) {
        state.SkipWithError("ZQ did not start");
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        for (Case* c : {empty.get(), large.get()}) {
            const bench::Stopwatch clock;
            rows = c->Run();
            if (rows < 0) {
                state.SkipWithError("ZQ did not show its grid");
                return;
            }
            bench::AddRound("start", c == empty.get() ? 0 : 5000, clock.Seconds());
        }
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    const double emptyStart = bench::MedianOf("start", 0);
    const double largeStart = bench::MedianOf("start", 5000);
    if (emptyStart > 0 && largeStart > 0)
        std::printf("start-up, medians of %zu rounds: empty match %.0f ms (floor), 5,000 shooters %.0f ms, "
                    "ratio %.2f (aim: below 2)\n",
                    bench::Rounds()[{"start", 0}].size(), emptyStart * 1000, largeStart * 1000,
                    largeStart / emptyStart);
    return 0;
}
