// A whole measuring session on fakes, fed bytes on the line (Formats 1 to 6 and an unknown name) or
// pointer events (Format 7) and commands, keys, clock steps, typed texts, failing opens and the tablet
// configuration dialog with its live test, all from the input, in the C locale or a decimal-comma one.
// Besides the sanitizers, the invariants of the measurement are checked after every operation.
#include "DecimalComma.h"
#include "SessionOps.h"

#include "calibration/Calibration.h"
#include "calibration/ScaleLimits.h"
#include "core/session/Session.h"
#include "digitiser/ReportEncoder.h"
#include "digitiser/TabletConfig.h"
#include "digitiser/TabletLimits.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using namespace kestrava;
using namespace kestrava::testing;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Bytes {
    const std::uint8_t* P;
    std::size_t N;
    bool More() const { return N > 0; }
    std::uint8_t Next() {
        if (N == 0) return 0;
        --N;
        return *P++;
    }
    std::string Text() {
        const std::uint8_t b = Next();
        if (b >= 0x80) return fuzz::TypedTexts()[(b - 0x80) % fuzz::TypedTexts().size()];
        std::string text;
        for (int n = b % 32; n > 0 && More(); --n) text += static_cast<char>(Next());
        return text;
    }
};

const std::array<const char*, 8> Emulations{"Format1", "Format2", "Format3", "Format4",
                                            "Format5", "Format6", "Format7", "Format9"};
const std::array<const char*, 4> RatePers{"Area", "Length", "Volume", "CutFill"};
// The stored numbers the settings file may hold in any form, in the order their texts follow byte 1.
const std::array<const char*, 6> StoredNumbers{"Scale",         "Resolution", "Tablet Width",
                                               "Tablet Height", "Depth",      "Rate"};

// New entries go at the end, so that the seeds keep their meaning.
const std::array<const char*, 36> Commands{
    "MnuAdd",       "MnuSubtract",  "CmdPlus",        "CmdMinus",       "MnuResetAccum",  "MnuLengthMode",
    "MnuBeeps",     "MnuTabletReset", "MnuClearScreen", "MnuCFStart",   "MnuCFStop",      "MnuLabel",
    "Command1",     "MnuUnits1_0",  "MnuUnits1_3",    "MnuUnits1_9",    "MnuScale1_0",    "MnuScale1_5",
    "MnuScale1_12", "MnuSlope1_0",  "MnuSlope1_4",    "MnuPasteA",      "MnuPasteC",      "MnuPasteAllL",
    "MnuAutoPasteL", "MnuAutoPasteC", "MnuExit",      "MnuPasteCF",     "MnuScale1_1",    "MnuSlope1_1",
    "MnuUnits1_2",  "MnuUnits1_6",  "MnuUndo",        "MnuCancelFigure", "MnuDeleteFigure", "MnuRepeatFigure"};
const std::array<int, 4> OpenFailures{serial_error::DeviceUnavailable, serial_error::PortAlreadyOpen,
                                      serial_error::PortInUse, serial_error::DeviceLost};
const std::array<int, 7> Keys{107, 187, 109, 189, 76, 108, 115};

struct Rig : SessionFakes {
    FakeSerialPort port;
    RecordingSurface surface;
    Session session{Services(port, surface)};
};

// The tablet configuration dialog: what the engine last showed on it, and whether a control can be used.
class ConfigDialog : public TabletConfigView {
public:
    explicit ConfigDialog(Session& s)
        : s_(s), config_(TabletConfigServices{s.Settings(), s.Digitiser(), s.Link(), s.Reader(),
                                       s.Services().Dialogs, s.Services().Clock, s.Services().Timers,
                                       [&s] { s.Cal().RecomputeMetresPerCount(); }},
                  *this) {
        config_.Load();
    }

    void ShowForm(const TabletConfigForm&) override {}
    void ShowSize(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void SetTestText(const std::string&, const std::string&) override {}
    void ShowTestPanel(bool visible, const std::string&) override { panelVisible_ = visible; }
    void SetTestButtonCaption(const std::string& caption) override { testCaption_ = caption; }
    void SetEditingEnabled(bool enabled) override { editing_ = enabled; }

    // Runs one action; false once the dialog is closed.
    bool Act(Bytes& in) {
        const std::uint8_t action = in.Next() % fuzz::TabletActionCount;
        // A running test leaves only End Test and Escape; OK and the boxes are disabled.
        if (!editing_ && action != fuzz::TabletTest && action != fuzz::TabletCancel) return true;
        switch (action) {
        case fuzz::TabletOption: {
            const int group = in.Next() % ConfigGroupCount;
            config_.OptionClicked(group, in.Next() % 8);
            break;
        }
        case fuzz::TabletUnit: config_.ResolutionUnitClicked(in.Next() & 1); break;
        case fuzz::TabletResolution: config_.ResolutionEdited(in.Text()); break;
        case fuzz::TabletWidth: config_.WidthEdited(in.Text()); break;
        case fuzz::TabletHeight: config_.HeightEdited(in.Text()); break;
        case fuzz::TabletSetup: config_.SetupEdited(in.Text()); break;
        case fuzz::TabletInches: config_.InchesClicked(in.Next() & 1); break;
        case fuzz::TabletOk: return !Ok();
        case fuzz::TabletCancel: config_.Cancel(); return false;
        case fuzz::TabletTest: config_.TestClicked(); break;
        default: break;
        }
        return true;
    }

    // OK takes only a resolution and sizes the plan can use; a refusal leaves them all as they were.
    bool Ok() {
        const SettingsRecord before = s_.Settings();
        const double resolution = s_.Digitiser().Resolution;
        const bool accepted = config_.Ok();
        const SettingsRecord& after = s_.Settings();
        if (accepted) {
            Check(UsableResolution(s_.Digitiser().Resolution));
            Check(UsableTabletSize(after.TabletWidth) && UsableTabletSize(after.TabletHeight));
        } else {
            Check(s_.Digitiser().Resolution == resolution && after.Resolution == before.Resolution &&
                  after.LpiOrLpmm == before.LpiOrLpmm && after.TabletWidth == before.TabletWidth &&
                  after.TabletHeight == before.TabletHeight);
        }
        return accepted;
    }

    // The test button, the panel and the editing controls always agree with the test state.
    void CheckShown() const {
        const bool testing = config_.Testing();
        Check(editing_ == !testing && panelVisible_ == testing);
        Check(testCaption_ == (testing ? "End Test" : "Test"));
    }

private:
    Session& s_;
    TabletConfig config_;
    bool editing_ = true;
    bool panelVisible_ = false;
    std::string testCaption_ = "Test";
};

// The emulation's format number, 0 for none that carries reports on the line.
int FormatOf(const std::string& emulation) {
    for (int f = 1; f <= 6; ++f)
        if (emulation == "Format" + std::to_string(f)) return f;
    return 0;
}

bool Same(const Measurement& a, const Measurement& b) {
    return a.Length == b.Length && a.Area == b.Area && a.Volume == b.Volume && a.Derived == b.Derived;
}

Measurement Plus(const Measurement& a, const Measurement& b, int sign) {
    return {a.Length + sign * b.Length, a.Area + sign * b.Area, a.Volume + sign * b.Volume,
            a.Derived + sign * b.Derived};
}

// The invariants that hold between any two events.
void CheckInvariants(Session& s, bool wasRunning) {
    Check(s.Points().Count() <= 999);
    // Letters are given one after another; an outline too small to count carries none.
    int expected = 0;
    for (const auto& p : s.Points().Points()) {
        if (p.Letter == 0) continue;
        Check(p.End);
        if (expected != 0) Check(p.Letter == expected);
        expected = p.Letter + 1;
    }
    if (expected != 0) Check(s.Measurements().FigureLetter() >= expected);
    for (const Measurement* m : {&s.Measurements().Accumulated(), &s.Measurements().LastMeasurement()})
        Check(std::isfinite(m->Length) && std::isfinite(m->Area) && std::isfinite(m->Volume) &&
              std::isfinite(m->Derived));
    // Whatever was typed, calculated or stored, the scale in force is one that can be used.
    Check(UsableScale(s.Settings().Scale));
    const std::string& status = s.Digitiser().MeasureStatus;
    Check(status == "Inactive" || status == "Waiting" || status == "Measuring" || status == "Finished" ||
          status == "LFinished" || status == "Testing");
    // Nothing but the end of the program stops a run once it has begun.
    if (wasRunning) Check(s.Running());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    Rig rig;
    const int emulation = in.Next() % 8;
    const std::uint8_t flags = in.Next();
    rig.profile.Set("Emulation", Emulations[static_cast<std::size_t>(emulation)]);
    rig.profile.Set("Resolution", flags & 1 ? "10" : "100");
    rig.profile.Set("LPI_or_LPMM", flags & 1 ? "LPMM" : "LPI");
    rig.profile.Set("Beeps", flags & 2 ? "ON" : "OFF");
    rig.profile.Set("RatePer", RatePers[static_cast<std::size_t>((flags >> 2) & 3)]);
    rig.profile.Set("Rate", "2.5");
    rig.profile.Set("Depth", "1.5");
    rig.profile.Set("ShowInitHelp", "NO");
    if (flags & 32)
        for (const char* key : StoredNumbers) rig.profile.Set(key, in.Text());
    fuzz::UseDecimalComma(flags & 16);
    Session& s = rig.session;
    s.Load();
    s.Command("Command1");
    std::unique_ptr<ConfigDialog> config;

    // What the accumulators must hold: the sum of every Add less every Subtract since the last reset.
    Measurement expected = s.Measurements().Accumulated();
    bool wasRunning = s.Running();
    while (in.More() && !s.Ended()) {
        const std::uint8_t op = in.Next() % fuzz::OpCount;
        // A modal dialog keeps the main window's input away; the line and the clock go on.
        const bool windowInput = op == fuzz::Press || op == fuzz::Move || op == fuzz::Release ||
                                 op == fuzz::Command || op == fuzz::Key || op == fuzz::CaptureOk ||
                                 op == fuzz::DepthBox || op == fuzz::DepthDialog || op == fuzz::RateDialog;
        if (config && windowInput) continue;
        int accSign = 0;
        bool resetAsked = false;
        const Measurement last = s.Measurements().LastMeasurement();
        const double unitsPerMetre = s.Cal().UnitsPerMetre();
        switch (op) {
        case fuzz::RawBytes: {
            std::string bytes;
            for (int n = 1 + in.Next() % 48; n > 0; --n) bytes += static_cast<char>(in.Next());
            rig.port.Receive(bytes);
            break;
        }
        case fuzz::Report: {
            const int b = in.Next();
            const int x = in.Next() << 8 | in.Next();
            const int y = in.Next() << 8 | in.Next();
            const int format = FormatOf(s.Settings().Emulation);
            if (format == 0) break;
            const ReportLimits l = LimitsOf(format);
            const std::string r = EncodeReport(format, b & l.ButtonMask, x % (l.MaxCoordinate + 1),
                                               y % (l.MaxCoordinate + 1));
            rig.port.Receive(r.substr(1) + r + r + r + r);
            break;
        }
        case fuzz::Advance: rig.clock.Advance(in.Next() * 0.05); break;
        case fuzz::Press:
        case fuzz::Move: {
            const int buttons = in.Next();
            const std::uint8_t x1 = in.Next(), x2 = in.Next(), y1 = in.Next(), y2 = in.Next();
            const double x = fuzz::Coordinate(x1, x2), y = fuzz::Coordinate(y1, y2);
            if (op == fuzz::Press) s.PointerPressed(buttons, x, y);
            else s.PointerMoved(buttons, x, y);
            break;
        }
        case fuzz::Release: s.PointerReleased(); break;
        case fuzz::Command: {
            const std::string name = Commands[in.Next() % Commands.size()];
            if (name == "MnuAdd" || name == "CmdPlus") accSign = +1;
            if (name == "MnuSubtract" || name == "CmdMinus") accSign = -1;
            resetAsked = name == "MnuResetAccum";
            s.Command(name);
            break;
        }
        case fuzz::Key: {
            const std::uint8_t k = in.Next();
            const int code = k < 128 ? Keys[k % Keys.size()] : k;
            const int shift = in.Next() % 5;
            if ((code == 107 && shift == 0) || (code == 187 && shift == 1)) accSign = +1;
            if ((code == 109 || code == 189) && shift == 0) accSign = -1;
            s.KeyDown(code, shift);
            break;
        }
        case fuzz::Repaint: s.Repaint(); break;
        case fuzz::AnswerNo: rig.dialogs.MessageAnswers.push_back(MessageResult::No); break;
        case fuzz::TypeText: rig.dialogs.InputAnswers.push_back(in.Text()); break;
        case fuzz::CommEvent: {
            const std::uint8_t e = in.Next();
            rig.port.RaiseEvent(e & 1 ? 1001 + (e >> 1) % 10 : 1 + (e >> 1) % 6);
            break;
        }
        case fuzz::LoseDevice: rig.port.LoseDevice("unplugged"); break;
        case fuzz::CaptureOk: {
            const std::uint8_t v = in.Next();
            if (v & 1) s.CaptureClosed();
            else s.CaptureOk(std::to_string(v / 2));
            break;
        }
        case fuzz::FailOpen: rig.port.FailNextOpenWith = OpenFailures[in.Next() % OpenFailures.size()]; break;
        case fuzz::DepthBox: s.DepthTyped(in.Text()); break;
        case fuzz::DepthDialog: {
            const int option = in.Next() % Calibration::DepthOptions;
            s.DepthDialogOk(option, in.Text());
            break;
        }
        case fuzz::RateDialog: {
            const int option = in.Next() % Calibration::RateOptions;
            const std::string rate = in.Text();
            s.Cal().RateDialogOk(option, rate, in.Text());
            break;
        }
        case fuzz::Tablet:
            if (!config) {
                config = std::make_unique<ConfigDialog>(s);
                // OK and Cancel both stop the run; the user starts again.
                wasRunning = false;
            }
            if (!config->Act(in)) config.reset();
            break;
        default: break;
        }
        if (s.Ended()) break;
        if (const double now = s.Cal().UnitsPerMetre(); now != unitsPerMetre) {
            // A unit change carries the totals into the new unit; the derived total stays as it is.
            const double r = now / unitsPerMetre;
            expected.Length *= r;
            expected.Area *= r * r;
            expected.Volume *= r * r * r;
        }
        const Measurement& acc = s.Measurements().Accumulated();
        if (accSign != 0 && !Same(acc, expected)) {
            // An Add or Subtract counts the last figure once, and then there is nothing left to count.
            expected = Plus(expected, last, accSign);
            Check(Same(acc, expected));
            Check(Same(s.Measurements().LastMeasurement(), Measurement{}));
        } else if (resetAsked && !Same(acc, expected)) {
            Check(Same(acc, Measurement{}) && s.Points().Count() == 0 && s.Measurements().FigureLetter() == 65);
            expected = acc;
        }
        Check(Same(acc, expected));
        if (config) config->CheckShown();
        CheckInvariants(s, wasRunning && !config);
        wasRunning = wasRunning || (s.Running() && !config);
    }
    config.reset();
    fuzz::UseDecimalComma(false);
    return 0;
}
