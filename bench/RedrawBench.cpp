// The plan view's repaint on the real image surface: a session holding the most points it can store,
// redrawn on a full-HD image. This is what the window does on every resize, uncover and Redraw.
#include "core/Session.h"
#include "platform/qt/ImageSurface.h"
#include "support/FakeSerialPort.h"
#include "support/SessionFakes.h"

#include <QGuiApplication>
#include <QtGlobal>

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

constexpr int Corners = 36; // per outline; closing it stores the start again
constexpr int Outlines = PointList::MaximumCount / (Corners + 1); // 27 outlines of 37 points: 999 in all

// A running session with the pointer at 100 lines per inch (tablet area 1799 by 1196 counts), on an
// image of 1920 by 1080 pixels, after tracing `Outlines` closed outlines spread over the tablet and
// placing `labels` labels inside them.
struct Rig : SessionFakes {
    explicit Rig(int labels) : surface(QSize(1920, 1080), 1.0) {
        QuietRun("Format7");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
        for (int o = 0; o < Outlines; ++o) {
            // Nine across, three down; each a 36-gon of radius 80 counts, a little squashed so that
            // its edges run in every direction.
            const double cx = 110 + 195 * (o % 9), cy = 200 + 380 * (o / 9);
            for (int c = 0; c <= Corners; ++c) {
                const double a = 2 * std::numbers::pi * (c % Corners) / Corners;
                Click(cx + 80 * std::cos(a), cy + 150 * std::sin(a));
            }
        }
        for (int l = 0; l < labels; ++l) {
            dialogs.InputAnswers.push_back("Plot " + std::to_string(l + 1));
            session->Command("MnuLabel");
            Click(60 + 195 * (l % 9), 150 + 95 * (l / 9 % 12));
        }
    }
    void Click(double x, double y) {
        session->PointerPressed(1, x, y);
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
    const int labels = static_cast<int>(state.range(0));
    Rig rig(labels);
    Session& s = *rig.session;
    if (s.Points().Count() != PointList::MaximumCount || rig.Letters() != Outlines ||
        s.Labels().Count() != labels) {
        state.SkipWithError("the outlines were not all stored");
        return;
    }
    for (auto _ : state) {
        s.Repaint();
        benchmark::DoNotOptimize(rig.surface.Image().constBits());
    }
    // Every outline drawn: at least one black pixel per stored segment.
    if (rig.BlackPixels() < PointList::MaximumCount - Outlines) state.SkipWithError("the figures were not drawn");
    state.counters["points"] = s.Points().Count();
}
// Without labels, and with as many as the session keeps.
BENCHMARK(RedrawPlan)
    ->ArgName("labels")
    ->Arg(0)
    ->Arg(LabelStore::Maximum)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // No display is needed to draw on an image.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
