// Snapping over a busy A0 page of a million drawn pieces (bench/SyntheticLines.h): the index built
// (time, the bytes it holds, the resident memory it added), and the query made on every pointer move,
// timed one by one along a path across the page for its median and 99th percentile, at the reach of
// 8 pixels with the page shown whole on a 1920 x 1080 view (about 9 mm) and zoomed in 8 times.
#include "SyntheticLines.h"
#include "core/snapping/SnapIndex.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrava;

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

const DrawnLines& Page() {
    static const DrawnLines page = bench::BusyA0Page();
    return page;
}

void BM_IndexBuild(benchmark::State& state) {
    const DrawnLines& page = Page();
    double added = 0, bytes = 0, crossings = 0;
    std::string notes;
    for (auto _ : state) {
        state.PauseTiming();
        DrawnLines copy = page;
        const double before = ResidentMb();
        state.ResumeTiming();
        auto index = std::make_unique<SnapIndex>(std::move(copy));
        benchmark::DoNotOptimize(index.get());
        state.PauseTiming();
        added = ResidentMb() - before;
        bytes = static_cast<double>(index->Bytes());
        crossings = static_cast<double>(index->CrossingCount());
        notes.clear();
        for (const std::string& note : index->Notes()) notes += (notes.empty() ? "" : "; ") + note;
        index.reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = static_cast<double>(page.Segments.size());
    state.counters["crossings"] = crossings;
    state.counters["index_MB"] = bytes / (1024 * 1024);
    state.counters["rss_added_MB"] = added;
    state.SetLabel(notes);
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pointer's path: a zig-zag across the page in steps of `step` mm, as a hand moves it.
std::vector<std::pair<double, double>> PointerPath(double step, std::size_t moves) {
    std::vector<std::pair<double, double>> path;
    double x = 20, y = 20, dx = step, dy = step * 0.37;
    for (std::size_t i = 0; i < moves; ++i) {
        path.emplace_back(x, y);
        x += dx;
        y += dy;
        if (x < 5 || x > bench::A0Width - 5) dx = -dx;
        if (y < 5 || y > bench::A0Height - 5) dy = -dy;
    }
    return path;
}

void BM_QueryWhilePointerMoves(benchmark::State& state) {
    static const SnapIndex index{DrawnLines(Page())};
    // 8 pixels at 1080 pixels for the page's 1189 mm, then zoomed in by the argument.
    const double radius = 8 * bench::A0Height / 1080 / static_cast<double>(state.range(0));
    const auto path = PointerPath(radius / 3, 20'000);
    std::vector<double> micros;
    micros.reserve(path.size());
    std::size_t hits = 0;
    for (auto _ : state) {
        micros.clear();
        for (const auto& [x, y] : path) {
            const auto start = std::chrono::steady_clock::now();
            const auto hit = index.Query(x, y, radius);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(hit);
            hits += hit.has_value();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["radius_mm"] = radius;
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(path.size() * state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(path.size() * state.iterations()));
}
BENCHMARK(BM_QueryWhilePointerMoves)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
