#include "../SessionFixture.h"
#include "digitiser/ReportEncoder.h"

#include <algorithm>
#include <functional>
#include <string>

namespace kestrava::testing {
namespace {

// Measuring from a Format 1 tablet at 100 lines per inch (the tablet area is 1799 by 1196 counts).
class SerialSessionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Emulation", "Format1");
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        profile.Set("Setup String", "AB\\013");
    }
    // A burst as the line gives it: the tail of a report, then whole reports.
    void Burst(int b, int x, int y) {
        std::string report = Report(b, x, y);
        port.Receive(report.substr(2) + report + report + report + report);
    }
    std::string Report(int b, int x, int y) { return EncodeReport(1, b, x, y); }
    // Start waits for a report with no button held before the first pass.
    void StartMeasuring() {
        Started();
        Burst(0, 1, 1);
    }
    void Press(int x, int y) {
        Burst(1, x, y);
        Burst(0, x, y);
    }
};

TEST_F(SerialSessionTest, StartOpensAndPrimesThePort) {
    std::vector<std::string> statuses;
    Make();
    session->Model().Subscribe([&](const std::string& name, DisplayModel::Field f) {
        if (name == "TxtStatus" && f == DisplayModel::Field::Text) statuses.push_back(Text("TxtStatus"));
    });
    session->Command("Command1");
    EXPECT_EQ(statuses, (std::vector<std::string>{"SetPort", "InitString", "SetUnits", "SetScale", "Waiting"}));
    EXPECT_EQ(port.Settings(), "9600,O,8,1");
    EXPECT_EQ(port.OpenCount, 1);
    EXPECT_EQ(port.Sent, "AB\rAB\r");
}

TEST_F(SerialSessionTest, StartWaitsForTheOutputBuffer) {
    port.AutoDrain = false;
    Make();
    session->Command("Command1");
    EXPECT_EQ(Text("TxtStatus"), "InitString");
    EXPECT_FALSE(session->Running());
    port.DrainOutput();
    EXPECT_TRUE(session->Running());
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
}

TEST_F(SerialSessionTest, PortFailuresEndTheStart) {
    struct Case {
        int Number;
        const char* Message;
    };
    const Case cases[] = {
        {68, "Comm 1 is not available! Have you specified the correct serial port?"},
        {8013, "Comm 1 is already in use!"},
    };
    for (const auto& c : cases) {
        Make();
        port.FailNextOpenWith = c.Number;
        session->Command("Command1");
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_EQ(dialogs.Messages().back().rfind(c.Message, 0), 0u) << dialogs.Messages().back();
        EXPECT_FALSE(session->Running());
        EXPECT_TRUE(session->Model().Enabled("Command1"));
        EXPECT_FALSE(port.PortOpen());
    }
}

TEST_F(SerialSessionTest, AlreadyOpenPortAbandonsTheStart) {
    Make();
    port.SetPortOpen(true);
    session->Command("Command1");
    EXPECT_EQ(dialogs.Messages().back(), "Comm Port #1 Is already open! You may have a hardware conflict!");
    EXPECT_FALSE(session->Running());
    EXPECT_EQ(Text("Command1"), "Start");
}

TEST_F(SerialSessionTest, TracesAnOutlineFromReports) {
    StartMeasuring();
    Press(100, 100);
    Press(1100, 100);
    Press(1100, 1100);
    Press(100, 100);
    // 1000 counts at 1:100 and 100 lines per inch are 25.4 m.
    EXPECT_EQ(Text("TxtArea"), "322.6");
    EXPECT_EQ(Text("TxtX"), "100.0");
    EXPECT_EQ(session->Model().Colour("Light1"), colours::Green);
    // The port stays open until the program ends, and closes then.
    session->Command("MnuExit");
    EXPECT_FALSE(port.PortOpen());
}

// A session made after another on the same port still hears the port.
TEST_F(SerialSessionTest, ASecondSessionOnThePortGetsTheReports) {
    Make();
    StartMeasuring();
    Press(100, 100);
    EXPECT_EQ(Text("TxtStatus"), "Measuring");
    EXPECT_EQ(Text("TxtX"), "100.0");
}

// The port closed by a failure under an open figure: the figure is dropped, the finished ones stay,
// and after Reset Tablet the next presses begin a new figure.
TEST_F(SerialSessionTest, AFigureLeftOpenByAPortFailureIsDropped) {
    struct Case {
        const char* Failure;
        std::function<void(FakeSerialPort&)> Fail;
    };
    const Case cases[] = {
        {"device lost", [](FakeSerialPort& p) { p.LoseDevice("Resource temporarily unavailable"); }},
        // A sync byte only at the end of the burst: its report runs past the end.
        {"emulation suspect", [](FakeSerialPort& p) { p.Receive(std::string(17, '\x01') + "\x81"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        StartMeasuring();
        // A finished square, then two sides of an open figure.
        Press(100, 100);
        Press(600, 100);
        Press(600, 600);
        Press(100, 600);
        Press(100, 100);
        ASSERT_EQ(Text("TxtArea"), "161.3");
        Press(800, 800);
        Press(1300, 800);
        ASSERT_EQ(Text("TxtStatus"), "Measuring");
        ASSERT_EQ(session->Points().Count(), 7);

        c.Fail(port);
        EXPECT_FALSE(port.PortOpen());
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
        EXPECT_EQ(Text("TxtArea"), "161.3"); // the boxes as they were before the figure began
        EXPECT_EQ(session->Points().Count(), 5);
        EXPECT_EQ(session->Measurements().FigureLetter(), 'B');
        // The plan is drawn again with the finished square only.
        ASSERT_EQ(surface.Shown.size(), 4u);
        for (const auto& line : surface.Shown)
            EXPECT_LE(std::max(line.X1, line.X2), 600);

        session->Command("MnuTabletReset");
        ASSERT_TRUE(port.PortOpen());
        Press(1300, 1100);
        EXPECT_EQ(Text("TxtStatus"), "Measuring");
        Press(800, 1100);
        Press(800, 800);
        Press(1300, 1100);
        EXPECT_EQ(Text("TxtArea"), "48.4"); // a triangle of the new presses alone
        session.reset();
        port.SetPortOpen(false);
    }
}

TEST_F(SerialSessionTest, SilentTabletShowsNoData) {
    StartMeasuring();
    clock.Advance(5.1);
    EXPECT_EQ(Text("TxtStatus"), "No Data");
    EXPECT_EQ(session->Model().Colour("Light1"), colours::Red);
    // The loop asks again and goes on measuring when reports come.
    Press(100, 100);
    EXPECT_EQ(Text("TxtStatus"), "Measuring");
}

TEST_F(SerialSessionTest, ResetTabletResendsWithoutReopening) {
    Started();
    port.Sent.clear();
    session->Command("MnuTabletReset");
    EXPECT_EQ(port.OpenCount, 1);
    EXPECT_EQ(port.Sent, "AB\rAB\r");
    EXPECT_EQ(Text("TxtStatus"), "InitString");
}

TEST_F(SerialSessionTest, LineEventShowsInTheStatus) {
    Started();
    port.RaiseEvent(1009);
    EXPECT_EQ(Text("TxtStatus"), "Parity error");
    EXPECT_EQ(session->Model().Colour("Light1"), colours::Red);
}

} // namespace
} // namespace kestrava::testing
