// Takeoff items on the plan, on the real image surface of 1920 by 1080 pixels:
// - a job of 5,000 figures in 20 items redrawn (a sheet stores at most 999 points, so the job has 20
//   sheets of 250 figures: 200 triangles of the ten area items and 50 lines of the ten length items;
//   the sheet shown is drawn, the paints of its items picked out of all 5,000 figures);
// - a corner of the biggest figure a sheet holds (998 corners, 999 points with its closing one: a
//   figure of 1,000 points cannot be on a sheet) dragged: each step the figure is measured again, the
//   plan redrawn, the accumulators and the item totals over the job worked out again; alone on the job,
//   and beside the 5,000 figures.
#include "BenchmarkMain.h"
#include "TakeoffRig.h"
#include "core/items/ItemTotals.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace takeoff_rig;

void Statistics(benchmark::internal::Benchmark* b) { bench_main::Statistics(b, 10); }

void RedrawFiveThousandFigures(benchmark::State& state) {
    Rig rig;
    rig.FiveThousandFigures();
    Session& s = *rig.session;
    const int shown = static_cast<int>(s.Figures().Figures().size());
    if (shown != Sheets * (Triangles + Lines) || s.Sheets().Sheets().size() != Sheets)
        return state.SkipWithError(("the job has " + std::to_string(shown) + " figures").c_str());
    for (auto _ : state) {
        s.Repaint();
        benchmark::DoNotOptimize(rig.surface.Image().constBits());
    }
    state.counters["figures"] = shown;
    state.counters["points shown"] = s.Points().Count();
}
BENCHMARK(RedrawFiveThousandFigures)->Apply(Statistics);

// One step of a drag: the corner moves a little each time, back and forth.
void DragACorner(benchmark::State& state) {
    Rig rig;
    if (state.range(1)) rig.FiveThousandFigures();
    rig.BigFigure(state.range(0) == 1);
    Session& s = *rig.session;
    const std::vector<TabletPoint> corners = s.SelectedVertices();
    if (corners.size() != PointList::MaximumCount - 1)
        return state.SkipWithError(("the figure has " + std::to_string(corners.size()) + " corners").c_str());
    const TabletPoint start = corners[300];
    const double areaBefore = s.Measurements().Accumulated().Area;
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (!s.DragVertex(300, {start.X + 5 * (step % 20), start.Y + 3 * (step % 20)}))
            return state.SkipWithError("the drag was refused");
        const auto totals = ItemTotals(s.Items().Items(), s.Figures().Figures(), s.FigureUnits());
        benchmark::DoNotOptimize(totals.data());
        benchmark::DoNotOptimize(rig.surface.Image().constBits());
    }
    s.DropVertex();
    if (step > 1 && s.Measurements().Accumulated().Area == areaBefore) state.SkipWithError("the totals did not follow");
    state.counters["corners"] = static_cast<double>(corners.size());
    state.counters["figures"] = static_cast<double>(s.Figures().Figures().size());
}
BENCHMARK(DragACorner)
    ->ArgNames({"comb", "with5000"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Apply(Statistics);

} // namespace

// No display is needed to draw on an image.
int main(int argc, char** argv) { return bench_main::Run<QGuiApplication>(argc, argv); }
