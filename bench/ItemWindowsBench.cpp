// A corner dragged with the Figures or the Items window open, or both (real widgets on the offscreen
// platform): each step the plan is redrawn and the windows show the new values and totals. The round room of
// 998 corners, alone on the job and beside 5,000 other figures.
#include "BenchmarkMain.h"
#include "TakeoffRig.h"
#include "shell/items/ItemsWindow.h"
#include "shell/takeoff/FiguresWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace takeoff_rig;

void DragWithWindowsOpen(benchmark::State& state) {
    Rig rig;
    if (state.range(1)) rig.FiveThousandFigures();
    rig.BigFigure(false);
    Session& s = *rig.session;
    FiguresWindow figures(s, nullptr);
    ItemsWindow items(s, nullptr);
    if (state.range(0) & 1) figures.show();
    if (state.range(0) & 2) items.show();
    QCoreApplication::processEvents();
    const std::vector<TabletPoint> corners = s.SelectedVertices();
    if (corners.size() != PointList::MaximumCount - 1) return state.SkipWithError("the figure is not selected");
    const TabletPoint start = corners[300];
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (!s.DragVertex(300, {start.X + 5 * (step % 20), start.Y + 3 * (step % 20)}))
            return state.SkipWithError("the drag was refused");
        QCoreApplication::processEvents();
    }
    s.DropVertex();
    state.counters["figures"] = static_cast<double>(s.Figures().Figures().size());
}
BENCHMARK(DragWithWindowsOpen)
    ->ArgNames({"windows", "with5000"}) // 1 the Figures window, 2 the Items window, 3 both
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Apply([](benchmark::internal::Benchmark* b) { bench_main::Statistics(b, 5); });

} // namespace

int main(int argc, char** argv) { return bench_main::Run<QApplication>(argc, argv); }
