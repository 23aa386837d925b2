#pragma once
// The start of every benchmark program that needs widgets (windows, the wait
// cursor, printing): an offscreen application around the registered
// benchmarks. False on an argument the benchmark library does not know.

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

namespace bench {

inline bool RunOffscreen(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace bench
