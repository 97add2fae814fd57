#pragma once
// What the benchmark programs that time the program's own code share: each figure's min and max beside
// its median, and a main() that starts Qt offscreen before the benchmarks run.
#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench_main {

// In milliseconds, `repetitions` times, reported as min / median / max (and mean and spread) only.
inline void Statistics(benchmark::internal::Benchmark* b, int repetitions) {
    b->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

// Runs the benchmarks under an application of kind App: QGuiApplication to draw on an image,
// QApplication for windows; offscreen unless a platform is asked for.
template <class App> int Run(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_main
