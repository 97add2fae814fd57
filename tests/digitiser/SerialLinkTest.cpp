/*
 * Drives a SerialLink over a fake port, display model and dialogs, and checks how it configures,
 * opens, primes, resets and closes the port. Port calls and changes of the status text go into one
 * shared log, so tests can compare the order of events across both objects. Priming ends through a
 * callback that the fixture collects in results; with AutoDrain off, a test holds the link in its
 * wait and decides what ends it. Later tests raise line events, lose the device and pass received
 * bytes on to the reader.
 */
#include "digitiser/SerialLink.h"

#include "digitiser/ReportEncoder.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

// Logs every call that changes the component, in order, so the order of opening and priming shows.
class LoggingPort : public FakeSerialPort {
public:
    void SetCommPort(int port) override {
        Log.push_back("port " + std::to_string(port));
        FakeSerialPort::SetCommPort(port);
    }
    void SetSettings(const std::string& settings) override {
        Log.push_back("settings " + settings);
        FakeSerialPort::SetSettings(settings);
    }
    void SetHandshaking(int mode) override {
        Log.push_back("handshaking " + std::to_string(mode));
        FakeSerialPort::SetHandshaking(mode);
    }
    // The entry is written before the base call, so an open that fails is still logged. The
    // failure tests rely on this when they expect "open" as the last entry.
    void SetPortOpen(bool open) override {
        Log.push_back(open ? "open" : "close");
        FakeSerialPort::SetPortOpen(open);
    }
    void Output(const std::string& bytes) override {
        Log.push_back("output " + bytes);
        // Thrown after logging but before the base class gets the bytes, so a failed write appears
        // in Log and is not passed on to the fake.
        if (FailOutputWith != 0) throw SerialError(FailOutputWith, "Fake write failure");
        FakeSerialPort::Output(bytes);
    }
    std::vector<std::string> Log;
    // Any nonzero value makes each later Output call throw a SerialError with that number, until a
    // test sets it back to 0.
    int FailOutputWith = 0;
};

class SerialLinkTest : public ::testing::Test {
protected:
    SerialLinkTest() {
        for (const char* name : {"TxtStatus", "Light1", "Light2"}) model.Declare(name, {});
        model.SetColour("Light1", colours::Green);
        // Only text changes of TxtStatus are logged; colours and other controls would clutter the
        // sequences the tests compare. A test's own SetText on TxtStatus is logged too, so such a
        // test clears the log afterwards if it compares it.
        model.Subscribe([this](const std::string& name, DisplayModel::Field field) {
            if (name == "TxtStatus" && field == DisplayModel::Field::Text)
                port.Log.push_back("status " + model.Text("TxtStatus"));
        });
        settings.Emulation = "Format1";
        settings.SetupString = "AB";
    }

    // Each call of the callback adds one entry. An empty results therefore means the wait is still
    // on or was cancelled, and comparing with a one-element vector also proves that the callback
    // ran just once.
    void Prime(bool showStatus = true) {
        link.OpenAndPrime(showStatus, [this](bool ok) { results.push_back(ok); });
    }
    // Primes with the default settings and forgets what that logged.
    void PrimeAndForget() {
        Prime();
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_EQ(results, std::vector<bool>{true});
        port.Log.clear();
        dialogs.Log.clear();
        results.clear();
    }

    // Members are built in this order, so reader and link, which take the others as arguments,
    // must come after them. The fixture's constructor body, which sets Format1 and the setup
    // string, runs after all of them exist.
    LoggingPort port;
    DigitiserState state;
    SettingsRecord settings;
    DisplayModel model;
    FakeDialogs dialogs;
    FakeClock clock;
    RecordingSurface surface;
    DigitiserReader reader{state, settings.Emulation, port, surface, model, dialogs, clock, clock};
    SerialLink link{port, state, settings, model, dialogs, reader};
    std::vector<bool> results;
    using Log = std::vector<std::string>;
};

TEST_F(SerialLinkTest, PortSettingsJoinTheFourFieldsInOrder) {
    EXPECT_EQ(SerialLink::PortSettings(SettingsRecord{}), "9600,O,8,1");
    SettingsRecord s;
    s.BaudRate = "1200";
    s.Parity = "E";
    s.DataBits = "7";
    s.StopBits = "2";
    EXPECT_EQ(SerialLink::PortSettings(s), "1200,E,7,2");
}

// Settings and handshaking are written before the port opens, and the setup string "AB" leaves as
// a single write of "ABAB" after it.
TEST_F(SerialLinkTest, PrimingConfiguresOpensThenSendsWithItsStatuses) {
    Prime();
    EXPECT_EQ(port.Log, (Log{"status SetPort", "port 1", "settings 9600,O,8,1", "handshaking 0", "open",
                             "status InitString", "output ABAB"}));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(dialogs.Log.empty());
}

TEST_F(SerialLinkTest, TheTestPrimesWithoutStatusesAndWithTheStoredPort) {
    settings.ComPort = "2";
    settings.Handshaking = "2";
    settings.BaudRate = "4800";
    Prime(false);
    EXPECT_EQ(port.Log, (Log{"port 2", "settings 4800,O,8,1", "handshaking 2", "open", "output ABAB"}));
    EXPECT_EQ(model.Text("TxtStatus"), "");
    EXPECT_EQ(results, std::vector<bool>{true});
}

// The check for an open port comes after the configuration calls, so those still appear in the
// log. The refusal clears Running, reports false and must not close a port that this call did not
// open.
TEST_F(SerialLinkTest, AnAlreadyOpenPortIsRefusedAndLeftOpen) {
    port.SetPortOpen(true);
    port.Log.clear();
    state.Running = true;
    Prime();
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(port.Log, (Log{"status SetPort", "port 1", "settings 9600,O,8,1", "handshaking 0"}));
    EXPECT_EQ(dialogs.Messages(), Log{"Comm Port #1 Is already open! You may have a hardware conflict!"});
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(results, std::vector<bool>{false});
}

struct FailureCase {
    int Number;
    const char* MessageStart;
    MessageIcon Icon;
};

TEST_F(SerialLinkTest, EachOpenFailureShowsItsMessageAndLeavesThePortClosed) {
    const FailureCase cases[] = {
        {68, "Comm 1 is not available! Have you specified the correct serial port?", MessageIcon::None},
        {8013, "Comm 1 is already in use! Check that the port number", MessageIcon::None},
        {8005, "Comm 1 is already open! Check that the port number", MessageIcon::None},
        {8002, "ERROR #8002. - Fake open failure", MessageIcon::Critical},
    };
    // One link goes through all the cases, so each round also shows that a failed open does not
    // block the next attempt. The logs are cleared because the checks below count entries for one
    // round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        port.Log.clear();
        dialogs.Log.clear();
        results.clear();
        port.FailNextOpenWith = c.Number;
        Prime();
        ASSERT_EQ(dialogs.Log.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with MessageStart.
        EXPECT_EQ(dialogs.Log[0].Text.rfind(c.MessageStart, 0), 0u) << dialogs.Log[0].Text;
        EXPECT_EQ(dialogs.Log[0].Icon, c.Icon);
        // Only the unavailable device has the platform's reason beneath its fixed text.
        EXPECT_EQ(dialogs.Log[0].Details, c.Number == 68 ? "Fake open failure" : "");
        EXPECT_EQ(dialogs.Log[0].Title, "Kestrava");
        EXPECT_FALSE(port.PortOpen());
        EXPECT_EQ(port.Log.back(), "open"); // nothing sent, no status after the failed open
        EXPECT_EQ(results, std::vector<bool>{false});
    }
}

// The open succeeds and the write then fails, so the link has to undo its own open before it
// reports false.
TEST_F(SerialLinkTest, AFailureAfterOpeningClosesThePort) {
    port.FailOutputWith = 68;
    Prime();
    EXPECT_EQ(port.Log.back(), "close");
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(results, std::vector<bool>{false});
}

// The text ends in a backslash with two digits where three are needed. Expansion has to come
// before opening, or the port would be opened for a string that cannot be sent.
TEST_F(SerialLinkTest, AnUnexpandableSetupStringIsRefusedBeforeOpening) {
    settings.SetupString = "AB\\12";
    Prime();
    EXPECT_EQ(port.OpenCount, 0);
    EXPECT_TRUE(port.Sent.empty());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("\\12"), std::string::npos) << dialogs.Messages()[0];
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(SerialLinkTest, TheExpandedSetupStringGoesTwiceInOneWrite) {
    settings.SetupString = "X\\065Y\\\\";
    Prime();
    EXPECT_EQ(port.Log.back(), "output XAY\\XAY\\");
    EXPECT_EQ(port.Sent, "XAY\\XAY\\");
}

// With AutoDrain off the bytes stay in the output buffer until DrainOutput, so success must not be
// reported as soon as the write returns.
TEST_F(SerialLinkTest, PrimingWaitsUntilTheOutputBufferIsEmpty) {
    port.AutoDrain = false;
    Prime();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(link.IsPriming());
    port.DrainOutput();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(link.IsPriming());
    // Later output that drains does not call the finished wait again.
    link.ResetTablet();
    port.DrainOutput();
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(SerialLinkTest, AnEmptySetupStringEndsTheWaitAtOnce) {
    port.AutoDrain = false;
    settings.SetupString = "";
    Prime();
    EXPECT_EQ(port.Log.back(), "output ");
    EXPECT_EQ(results, std::vector<bool>{true});
}

// Cancelling drops the callback altogether, whereas closing the port during the wait, in the next
// test, calls it with false.
TEST_F(SerialLinkTest, ACancelledWaitNeverCallsBack) {
    port.AutoDrain = false;
    Prime();
    link.CancelPending();
    port.DrainOutput();
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(link.IsPriming());
}

TEST_F(SerialLinkTest, ClosingDuringTheWaitEndsItUnprimed) {
    port.AutoDrain = false;
    Prime();
    link.CloseIfOpen();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(results, std::vector<bool>{false});
    link.CloseIfOpen(); // closed already: nothing more happens
    EXPECT_EQ(port.CloseCount, 1);
}

TEST_F(SerialLinkTest, ResetTabletOnAnOpenPortResendsWithoutReopening) {
    PrimeAndForget();
    model.SetText("TxtStatus", "Waiting");
    // Removes the entry that setting "Waiting" has just logged, so that the comparison below sees
    // the reset alone.
    port.Log.clear();
    settings.BaudRate = "1200";
    link.ResetTablet();
    EXPECT_EQ(port.Log, (Log{"settings 1200,O,8,1", "handshaking 0", "status InitString", "output ABAB"}));
    EXPECT_EQ(port.OpenCount, 1);
    EXPECT_TRUE(dialogs.Log.empty());
}

// Unlike priming, a reset neither sets the port number nor shows the SetPort status; it goes
// straight to settings, handshaking and open.
TEST_F(SerialLinkTest, ResetTabletOpensAClosedPortWithoutTheCheck) {
    link.ResetTablet();
    EXPECT_EQ(port.Log, (Log{"settings 9600,O,8,1", "handshaking 0", "open", "status InitString", "output ABAB"}));
    EXPECT_TRUE(dialogs.Log.empty());
}

// In this format a reset neither opens the port nor sends the setup string, even though the port
// is closed and a string is set.
TEST_F(SerialLinkTest, ResetTabletInFormat7OnlyWritesTheSettings) {
    settings.Emulation = "Format7";
    settings.Handshaking = "1";
    link.ResetTablet();
    EXPECT_EQ(port.Log, (Log{"settings 9600,O,8,1", "handshaking 1"}));
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(SerialLinkTest, ResetTabletReportsAFailedOpen) {
    port.FailNextOpenWith = 8013;
    link.ResetTablet();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].rfind("Comm 1 is already in use!", 0), 0u);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(port.Sent.empty());
}

struct EventCase {
    int Code;
    const char* Text;
};
// Code 42 has no text of its own. It is listed to show that such an event still replaces the old
// status, with an empty text.
const EventCase Events[] = {{1009, "Parity error"}, {1004, "Frame error"}, {1001, "Break"}, {3, "CTS change"},
                            {6, "Ring change"},     {42, ""}};

// Two conditions send the text to the panel: a sink is set and MeasureStatus is "Testing". The two
// tests after this one each take one of them away.
TEST_F(SerialLinkTest, EventsDuringTheTestGoToTheTestPanelOnly) {
    std::vector<std::string> panel;
    link.SetTestStatusSink([&](const std::string& text) { panel.push_back(text); });
    state.MeasureStatus = "Testing";
    PrimeAndForget();
    model.SetText("TxtStatus", "Testing");
    for (const auto& e : Events) {
        SCOPED_TRACE(e.Code);
        // Bytes have to be waiting before the event, or the zero count below would hold even if
        // nothing emptied the buffer.
        port.Receive("abc");
        port.RaiseEvent(e.Code);
        ASSERT_FALSE(panel.empty());
        EXPECT_EQ(panel.back(), e.Text);
        EXPECT_EQ(port.InBufferCount(), 0u);
        EXPECT_EQ(model.Text("TxtStatus"), "Testing");
        EXPECT_EQ(model.Colour("Light1"), colours::Green);
    }
    EXPECT_EQ(panel.size(), std::size(Events));
}

TEST_F(SerialLinkTest, EventsOutsideTheTestShowInTheStatusBoxWithARedLight) {
    std::vector<std::string> panel;
    link.SetTestStatusSink([&](const std::string& text) { panel.push_back(text); });
    state.MeasureStatus = "Measuring";
    PrimeAndForget();
    for (const auto& e : Events) {
        SCOPED_TRACE(e.Code);
        // Text and colour are put back each round, so a value left by the previous event cannot
        // satisfy the checks.
        model.SetText("TxtStatus", "Measuring");
        model.SetColour("Light1", colours::Green);
        port.Receive("abc");
        port.RaiseEvent(e.Code);
        EXPECT_EQ(model.Text("TxtStatus"), e.Text);
        EXPECT_EQ(model.Colour("Light1"), colours::Red);
        EXPECT_EQ(port.InBufferCount(), 0u);
    }
    EXPECT_TRUE(panel.empty());
}

TEST_F(SerialLinkTest, TestingWithoutAPanelShowsInTheStatusBox) {
    state.MeasureStatus = "Testing";
    PrimeAndForget();
    port.RaiseEvent(1009);
    EXPECT_EQ(model.Text("TxtStatus"), "Parity error");
    EXPECT_EQ(model.Colour("Light1"), colours::Red);
}

// The event handler empties the output buffer, and an empty buffer is what priming waits for, so
// the wait ends with true although the bytes were never drained.
TEST_F(SerialLinkTest, AnEventEmptiesTheSendBufferAndSoEndsTheWait) {
    port.AutoDrain = false;
    Prime();
    ASSERT_GT(port.OutBufferCount(), 0u);
    port.RaiseEvent(3);
    EXPECT_EQ(port.OutBufferCount(), 0u);
    EXPECT_EQ(results, std::vector<bool>{true});
}

// Losing the device ends the wait with false, unlike a line event. The platform's reason belongs
// in the dialog's details and must not appear in the main text.
TEST_F(SerialLinkTest, ALostDeviceEndsTheWaitWithItsMessage) {
    port.AutoDrain = false;
    Prime();
    port.LoseDevice("cable pulled");
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(link.IsPriming());
    EXPECT_FALSE(port.PortOpen());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string text = dialogs.Messages()[0];
    EXPECT_EQ(text.rfind("Comm 1 (/dev/fake1) stopped working.\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("cable pulled"), std::string::npos) << text;
    EXPECT_EQ(dialogs.Log[0].Details, "cable pulled");
    EXPECT_EQ(model.Text("TxtStatus"), "Port closed");
    EXPECT_EQ(model.Colour("Light1"), colours::Red);
}

TEST_F(SerialLinkTest, ArrivingBytesReachTheReader) {
    PrimeAndForget();
    state.Running = true;
    std::vector<DigitiserPoint> points;
    reader.Read(ReadMode::Testing, [&](DigitiserPoint p) { points.push_back(p); });
    std::string burst;
    // Four format 1 reports of 5 bytes make 20. The first 10 bytes, two whole reports, must not
    // yield a point yet, and all 20 together yield one, not four.
    for (int i = 0; i < 4; ++i) burst += EncodeReport(1, 2, 300, 400);
    port.Receive(burst.substr(0, 10));
    EXPECT_TRUE(points.empty());
    port.Receive(burst.substr(10));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 2);
    EXPECT_EQ(points[0].X, 300);
    EXPECT_EQ(points[0].Y, 400);
}

} // namespace
} // namespace kestrava::testing
