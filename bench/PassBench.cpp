// Whole measuring passes: GetXY then ProcessPoint on a session wired to fakes, drawing on a surface
// that only counts its calls (the plan view's real drawing is measured elsewhere, not here).
#include "core/session/Session.h"
#include "digitiser/ReportEncoder.h"
#include "support/FakeSerialPort.h"
#include "support/SessionFakes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrava;
using namespace kestrava::testing;

class CountingSurface : public Surface {
public:
    void SetFrame(double, double, double, double) override {}
    void SetPenMode(PenMode mode) override { mode_ = mode; }
    PenMode GetPenMode() const override { return mode_; }
    void FillRect(double, double, double, double, Rgb) override { ++Calls; }
    void Line(double, double, double, double, Rgb) override { ++Calls; }
    void Text(double, double, const std::string&, Rgb) override { ++Calls; }
    void Refresh() override {}
    long Calls = 0;

private:
    PenMode mode_ = PenMode::Copy;
};

// A running session at 100 lines per inch (tablet area 1799 by 1196 counts), beeps off.
struct Rig : SessionFakes {
    explicit Rig(const char* emulation) {
        QuietRun(emulation);
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
    }
    FakeSerialPort port;
    CountingSurface surface;
    std::unique_ptr<Session> session;
};

// Bursts as the line gives them (the tail of a report, then whole reports), at positions along a line.
std::vector<std::string> Bursts(int b) {
    std::vector<std::string> out;
    for (int i = 0; i < 64; ++i) {
        const std::string r = EncodeReport(1, b, 300 + 17 * i, 200 + 11 * i);
        std::string burst = r.substr(2);
        for (int n = 0; n < 4; ++n) burst += r;
        out.push_back(burst);
    }
    return out;
}

void Check(benchmark::State& state, bool ok, const char* what) {
    if (!ok) state.SkipWithError(what);
}

// The tablet streams with no button held while a figure is open: each pass decodes, moves the cross
// and the rubber band, sets the lights and the position boxes, and ProcessPoint lets it go.
void SerialCursorPass(benchmark::State& state) {
    Rig rig("Format1");
    const auto up = Bursts(0), down = Bursts(1);
    rig.port.Receive(up[0]);  // the release Start waits for
    rig.port.Receive(down[0]); // a figure begins
    rig.port.Receive(up[0]);
    Check(state, rig.session->Digitiser().MeasureStatus == "Measuring", "no figure open");
    std::size_t i = 0;
    for (auto _ : state) rig.port.Receive(up[++i & 63]);
    Check(state, rig.session->Points().Count() == 1 && rig.surface.Calls > 0, "passes did not run");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SerialCursorPass);

// One vertex per pass: the press, then the read that sees the button released. The point list is
// emptied (untimed) before it fills up.
void SerialPressPass(benchmark::State& state) {
    Rig rig("Format1");
    const auto up = Bursts(0), down = Bursts(1);
    rig.port.Receive(up[0]);
    std::size_t i = 0;
    long resets = 0;
    for (auto _ : state) {
        rig.port.Receive(down[++i & 63]);
        rig.port.Receive(up[i & 63]);
        if (rig.session->Points().Count() >= 900) {
            state.PauseTiming();
            rig.session->Command("MnuResetAccum");
            ++resets;
            state.ResumeTiming();
        }
    }
    Check(state, resets * 900 + rig.session->Points().Count() == static_cast<long>(state.iterations()),
          "presses were lost");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SerialPressPass);

// The pointer (Format 7) moving over the plan view while a figure is open.
void PointerMovePass(benchmark::State& state) {
    Rig rig("Format7");
    Session& s = *rig.session;
    s.PointerPressed(1, 100, 100);
    s.PointerReleased();
    Check(state, s.Digitiser().MeasureStatus == "Measuring", "no figure open");
    double x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 1;
        s.PointerMoved(0, 200 + x, 300);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PointerMovePass);

// One vertex per pass from the pointer: press and release.
void PointerPressPass(benchmark::State& state) {
    Rig rig("Format7");
    Session& s = *rig.session;
    double x = 0;
    long resets = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 17;
        s.PointerPressed(1, 200 + x, 300 + x);
        s.PointerReleased();
        if (s.Points().Count() >= 900) {
            state.PauseTiming();
            s.Command("MnuResetAccum");
            ++resets;
            state.ResumeTiming();
        }
    }
    Check(state, resets * 900 + s.Points().Count() == static_cast<long>(state.iterations()), "presses were lost");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PointerPressPass);

} // namespace
