// A whole measuring session on fakes, fed bytes on the line (Formats 1 to 6 and an unknown name) or
// pointer events (Format 7) and commands, keys, clock steps and dialog answers, all from the input.
// Besides the sanitizers, the invariants of the measurement are checked after every operation.
#include "SessionOps.h"

#include "core/Session.h"
#include "digitiser/ReportEncoder.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
};

const std::array<const char*, 8> Emulations{"Format1", "Format2", "Format3", "Format4",
                                            "Format5", "Format6", "Format7", "Format9"};
const std::array<const char*, 4> RatePers{"Area", "Length", "Volume", "CutFill"};

const std::array<const char*, 28> Commands{
    "MnuAdd",       "MnuSubtract",  "CmdPlus",        "CmdMinus",       "MnuResetAccum",  "MnuLengthMode",
    "MnuBeeps",     "MnuTabletReset", "MnuClearScreen", "MnuCFStart",   "MnuCFStop",      "MnuLabel",
    "Command1",     "MnuUnits1_0",  "MnuUnits1_3",    "MnuUnits1_9",    "MnuScale1_0",    "MnuScale1_5",
    "MnuScale1_12", "MnuSlope1_0",  "MnuSlope1_4",    "MnuPasteA",      "MnuPasteC",      "MnuPasteAllL",
    "MnuAutoPasteL", "MnuAutoPasteC", "MnuExit",      "MnuPasteCF"};
const std::array<int, 7> Keys{107, 187, 109, 189, 76, 108, 115};

struct Rig : SessionFakes {
    FakeSerialPort port;
    RecordingSurface surface;
    Session session{Services(port, surface)};
};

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
    const Measurement& acc = s.Measurements().Accumulated();
    Check(std::isfinite(acc.Length) && std::isfinite(acc.Area) && std::isfinite(acc.Volume) &&
          std::isfinite(acc.Derived));
    const std::string& status = s.Digitiser().MeasureStatus;
    Check(status == "Inactive" || status == "Waiting" || status == "Measuring" || status == "Finished" ||
          status == "LFinished");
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
    Session& s = rig.session;
    s.Load();
    s.Command("Command1");
    const int format = emulation + 1; // 1 to 6 carry reports

    // What the accumulators must hold: the sum of every Add less every Subtract since the last reset.
    Measurement expected = s.Measurements().Accumulated();
    bool wasRunning = s.Running();
    while (in.More() && !s.Ended()) {
        const std::uint8_t op = in.Next() % fuzz::OpCount;
        int accSign = 0;
        bool resetAsked = false;
        const Measurement last = s.Measurements().LastMeasurement();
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
            if (format > 6) break;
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
        case fuzz::TypeText: rig.dialogs.InputAnswers.push_back("T" + std::to_string(in.Next())); break;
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
        default: break;
        }
        if (s.Ended()) break;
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
        CheckInvariants(s, wasRunning);
        wasRunning = wasRunning || s.Running();
    }
    return 0;
}
