#pragma once
#include "digitiser/DigitiserReader.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrava::testing {

// Hands byte arrival to the reader, as the serial link does.
class ForwardBytes : public SerialPortListener {
public:
    explicit ForwardBytes(DigitiserReader& reader) : reader_(reader) {}
    void OnComm(int) override {}
    void OnBytesReceived() override { reader_.BytesReceived(); }
    void OnOutputDrained() override {}
    void OnDeviceLost(const std::string&) override {}

private:
    DigitiserReader& reader_;
};

// A Format 1 report: button in the sync byte, x and y low group first.
inline std::string Format1Report(int b, int x, int y) {
    std::string s;
    s += static_cast<char>(0x80 | b);
    s += static_cast<char>(x & 127);
    s += static_cast<char>((x >> 7) & 127);
    s += static_cast<char>(y & 127);
    s += static_cast<char>((y >> 7) & 127);
    return s;
}

// A burst as the line delivers it: starts inside a report, then whole reports, 22 bytes in all.
inline std::string Format1Burst(int b, int x, int y) {
    std::string s = Format1Report(b, x, y).substr(3);
    for (int i = 0; i < 4; ++i) s += Format1Report(b, x, y);
    return s;
}

// A port whose read of the input fails with a chosen error number.
class FailingInputPort : public FakeSerialPort {
public:
    std::string Input() override {
        if (FailInputWith != 0) throw SerialError(FailInputWith, FailReason);
        return FakeSerialPort::Input();
    }
    int FailInputWith = 0;
    std::string FailReason = "Input/output error";
};

inline ::testing::AssertionResult IsAt(TabletPoint p, double x, double y) {
    if (p.X == x && p.Y == y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.X << ", " << p.Y << ")";
}

class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() {
        for (const char* name : {"TxtStatus", "Light1", "Light2"}) model.Declare(name, {});
        model.Subscribe([this](const std::string& name, DisplayModel::Field) { ++notices[name]; });
        port.SetListener(&forward);
        port.SetPortOpen(true);
        surface.SetPenMode(PenMode::Xor);
        surface.ClearRecord();
        state.Running = true;
    }

    void Read(ReadMode mode = ReadMode::Normal) {
        reader.Read(mode, [this](DigitiserPoint p) { points.push_back(p); });
    }
    void WaitForRelease() {
        reader.WaitForRelease([this] { ++released; });
    }
    // One read answered by one burst.
    DigitiserPoint ReadBurst(const std::string& burst, ReadMode mode = ReadMode::Normal) {
        std::size_t before = points.size();
        Read(mode);
        port.Receive(burst);
        EXPECT_EQ(points.size(), before + 1) << "the burst completed no read";
        return points.empty() ? DigitiserPoint{} : points.back();
    }
    DigitiserPoint ReadAt(int b, int x, int y, ReadMode mode = ReadMode::Normal) {
        return ReadBurst(Format1Burst(b, x, y), mode);
    }

    DigitiserState state;
    std::string emulation = "Format1";
    FailingInputPort port;
    RecordingSurface surface;
    DisplayModel model;
    FakeDialogs dialogs;
    FakeClock clock;
    DigitiserReader reader{state, emulation, port, surface, model, dialogs, clock, clock};
    ForwardBytes forward{reader};
    std::vector<DigitiserPoint> points;
    int released = 0;
    std::map<std::string, int> notices; // display model changes per control
};

} // namespace kestrava::testing
