// The plan view's repaint on the real image surface: a session holding the most points it can store,
// redrawn on a full-HD image. This is what the window does on every resize, uncover and Redraw.
#include "BenchmarkMain.h"
#include "core/session/Session.h"
#include "platform/qt/ui/ImageSurface.h"
#include "support/FakeSerialPort.h"
#include "support/SessionFakes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace kestrava;
using namespace kestrava::testing;

// The most points the list stores, in three shapes: 27 outlines of 36 corners (closing one stores its
// start again: 37 points each), 249 triangles (4 points each) and 499 two-point lines; 999 points each.
struct Shape {
    const char* Name;
    int Corners; // of an outline; 1 for a line
    int Figures;
};
constexpr Shape Shapes[] = {{"outlines", 36, 27}, {"triangles", 3, 249}, {"lines", 1, 499}};

// A running session with the pointer at 100 lines per inch (tablet area 1799 by 1196 counts), on an
// image of 1920 by 1080 pixels, after tracing the shape's figures spread over the tablet and placing
// `labels` labels.
struct Rig : SessionFakes {
    Rig(const Shape& shape, int labels) : surface(QSize(1920, 1080), 1.0) {
        QuietRun("Format7");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
        if (shape.Corners == 1) session->Command("MnuLengthMode");
        // A grid of cells over the tablet, one figure in each.
        const int across = static_cast<int>(std::ceil(std::sqrt(shape.Figures * 1.5)));
        const int down = (shape.Figures + across - 1) / across;
        const double w = 1700.0 / across, h = 1100.0 / down;
        for (int f = 0; f < shape.Figures; ++f) {
            const double cx = 60 + w * (f % across + 0.5), cy = 60 + h * (f / across + 0.5);
            const double rx = w * 0.4, ry = h * 0.4;
            if (shape.Corners == 1) {
                // Lines in every direction.
                const double a = 2 * std::numbers::pi * f / 37.0;
                Click(cx - rx * std::cos(a), cy - ry * std::sin(a));
                Click(cx + rx * std::cos(a), cy + ry * std::sin(a));
                Click(cx + rx * std::cos(a), cy + ry * std::sin(a), 2); // another button ends the line
                continue;
            }
            // A little squashed, so that its edges run in every direction.
            for (int c = 0; c <= shape.Corners; ++c) {
                const double a = 2 * std::numbers::pi * (c % shape.Corners) / shape.Corners + f;
                Click(cx + rx * std::cos(a), cy + ry * std::sin(a));
            }
        }
        for (int l = 0; l < labels; ++l) {
            dialogs.InputAnswers.push_back("Plot " + std::to_string(l + 1));
            session->Command("MnuLabel");
            Click(60 + 195 * (l % 9), 150 + 95 * (l / 9 % 12));
        }
    }
    void Click(double x, double y, int button = 1) {
        session->PointerPressed(button, x, y);
        session->PointerReleased();
    }
    int Letters() const {
        int n = 0;
        for (const auto& p : session->Points().Points()) n += p.End && p.Letter != 0 ? 1 : 0;
        return n;
    }
    // Pixels the figures left black (the tablet is white, the frame around it grey).
    long BlackPixels() const {
        const QImage& image = surface.Image();
        long n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) n += (line[x] & 0xffffff) == 0 ? 1 : 0;
        }
        return n;
    }

    FakeSerialPort port;
    ImageSurface surface;
    std::unique_ptr<Session> session;
};

// The repaint request of the window system while measuring: tablet, figures, letters, labels.
void RedrawPlan(benchmark::State& state) {
    const Shape& shape = Shapes[state.range(0)];
    const int labels = static_cast<int>(state.range(1));
    Rig rig(shape, labels);
    Session& s = *rig.session;
    state.SetLabel(shape.Name);
    if (s.Points().Count() != shape.Figures * (shape.Corners + 1) || rig.Letters() != shape.Figures ||
        s.Labels().Count() != labels) {
        state.SkipWithError(("the figures were not all stored: " + std::to_string(s.Points().Count()) + " points, " +
                             std::to_string(rig.Letters()) + " letters")
                                .c_str());
        return;
    }
    for (auto _ : state) {
        s.Repaint();
        benchmark::DoNotOptimize(rig.surface.Image().constBits());
    }
    // Every outline drawn: at least one black pixel per stored segment.
    if (rig.BlackPixels() < PointList::MaximumCount - shape.Figures) state.SkipWithError("the figures were not drawn");
    state.counters["points"] = s.Points().Count();
}
// Each shape without labels, and with as many as the session keeps.
BENCHMARK(RedrawPlan)
    ->ArgNames({"shape", "labels"})
    ->ArgsProduct({{0, 1, 2}, {0, LabelStore::Maximum}})
    ->Apply([](benchmark::internal::Benchmark* b) { bench_main::Statistics(b, 10); });

} // namespace

// No display is needed to draw on an image.
int main(int argc, char** argv) { return bench_main::Run<QGuiApplication>(argc, argv); }
