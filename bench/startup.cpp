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

std::map<int, double> secondsPerStart;   // shooters -> seconds

struct Case {
    QTemporaryDir dir;
    QString program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    explicit Case(int shooters) {
        const QString registry = dir.filePath("registry.ini");
        const QByteArray before = qgetenv("ZEQUOR_REGISTRY");
        qputenv("ZEQUOR_REGISTRY", registry.toLocal8Bit());
        DemoMatch::RecordAsLastMatch(DemoMatch::Make(dir.filePath("match"), shooters));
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

void BM_StartUp(benchmark::State& state) {
    const int shooters = int(state.range(0));
    auto c = std::make_unique<Case>(shooters);
    if (c->Run() < 0) {   // a first start outside the timing (files into the cache)
        state.SkipWithError("ZQ did not start");
        return;
    }
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rows = c->Run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rows < 0) {
            state.SkipWithError("ZQ did not show its grid");
            return;
        }
    }
    state.counters["rows"] = rows;
    secondsPerStart[shooters] = seconds / double(state.iterations());
}

} // namespace

BENCHMARK(BM_StartUp)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (secondsPerStart.count(0) && secondsPerStart.count(5000) && secondsPerStart[0] > 0)
        std::printf("start-up: empty match %.0f ms, 5,000 shooters %.0f ms, ratio %.2f (aim: below 2)\n",
                    secondsPerStart[0] * 1000, secondsPerStart[5000] * 1000, secondsPerStart[5000] / secondsPerStart[0]);
    return 0;
}
