#include "platform/qt/serial/QtSerialPort.h"
#include "platform/SerialDevices.h"

#include "../PtyPair.h"
#include "../QtTestApp.h"
#include "support/MemoryProfile.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <vector>

namespace kestrava {
namespace {

// What the port told its listener.
class RecordingListener : public SerialPortListener {
  public:
    void OnComm(int eventCode) override { Events.push_back(eventCode); }
    void OnBytesReceived() override { ++Received; }
    void OnOutputDrained() override { ++Drained; }
    void OnDeviceLost(const std::string& reason) override { Lost.push_back(reason); }

    std::vector<int> Events;
    int Received = 0;
    int Drained = 0;
    std::vector<std::string> Lost;
};

// Port 1 is the pseudo-terminal, port 2 a device that does not exist.
class QtSerialPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(pty.Ok());
        device1 = pty.Path();
        port = MakePort();
        port->SetListener(&listener);
    }
    std::unique_ptr<QtSerialPort> MakePort() {
        return std::make_unique<QtSerialPort>(
            [this](int n) { return n == 1 ? device1 : std::string("/dev/nonexistent"); });
    }
    int OpenFailure(QtSerialPort& p) {
        try {
            p.SetPortOpen(true);
        } catch (const SerialError& e) {
            return e.Number;
        }
        return 0;
    }
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    test::PtyPair pty;
    std::string device1;
    RecordingListener listener;
    std::unique_ptr<QtSerialPort> port;
};

TEST_F(QtSerialPortTest, BytesTravelBothWaysUnchanged) {
    port->SetPortOpen(true);
    ASSERT_TRUE(port->PortOpen());

    // Every byte value, 0xFF and NUL among them (the terminal marks line errors with those in band).
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    ASSERT_EQ(pty.Write(all), all.size());
    ASSERT_TRUE(WaitFor([&] { return port->InBufferCount() >= all.size(); })) << port->InBufferCount();
    EXPECT_GT(listener.Received, 0);
    EXPECT_EQ(port->InBufferCount(), all.size());
    EXPECT_EQ(port->Input(), all);
    EXPECT_EQ(port->InBufferCount(), 0u);
    EXPECT_EQ(port->Input(), "");

    port->Output("AB\rAB\r");
    port->Output(std::string("\xFF\x00\x80", 3));
    EXPECT_EQ(pty.ReadAtLeast(9), std::string("AB\rAB\r\xFF\x00\x80", 9));
    ASSERT_TRUE(WaitFor([&] { return listener.Drained > 0; }));
    EXPECT_EQ(port->OutBufferCount(), 0u);
    EXPECT_TRUE(listener.Events.empty());
}

TEST_F(QtSerialPortTest, SettingsAndHandshakingReachTheTerminal) {
    struct Case {
        const char* Text;
        int Handshaking;
        speed_t Speed;
        bool TwoStop;
        tcflag_t Flow; // IXON | IXOFF of c_iflag, or CRTSCTS of c_cflag
    };
    const Case cases[] = {
        {"9600,O,8,1", 0, B9600, false, 0},
        {"1200,E,7,2", 1, B1200, true, IXON | IXOFF},
        {"4800,n,8,1", 2, B4800, false, CRTSCTS},
        {" 19200 , M , 5 , 2 ", 0, B19200, true, 0},
    };
    auto check = [&](const Case& c, const char* when) {
        const termios tio = pty.Settings();
        EXPECT_EQ(cfgetospeed(&tio), c.Speed) << c.Text << when;
        // Linux holds a pseudo-terminal at 8 bits without parity; the port must live with that.
        EXPECT_EQ(tio.c_cflag & (PARENB | CSIZE), tcflag_t(CS8)) << c.Text << when;
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.TwoStop) << c.Text << when;
        const tcflag_t flow = (tio.c_iflag & (IXON | IXOFF)) | (tio.c_cflag & CRTSCTS);
        EXPECT_EQ(flow, c.Flow) << c.Text << when;
        // Line errors stay visible: marked in the stream, not dropped.
        EXPECT_EQ(tio.c_iflag & (PARMRK | INPCK | IGNPAR | IGNBRK), tcflag_t(PARMRK | INPCK))
            << c.Text << when;
    };
    for (const auto& c : cases) {
        // Set before opening, then on the open port from the previous case's state.
        port->SetSettings(c.Text);
        port->SetHandshaking(c.Handshaking);
        port->SetPortOpen(true);
        check(c, " (set before opening)");
        EXPECT_EQ(port->Settings(), c.Text);
        EXPECT_EQ(port->Handshaking(), c.Handshaking);
        port->SetSettings("2400,S,5,1");
        port->SetHandshaking(0);
        port->SetSettings(c.Text);
        port->SetHandshaking(c.Handshaking);
        check(c, " (set on the open port)");
        port->SetPortOpen(false);
    }
}

TEST_F(QtSerialPortTest, SettingsItCannotApplyAreRefusedWith68) {
    const char* bad[] = {"",           "9600,O,8",   "9600,O,8,1,1", "fast,O,8,1",   "9600,X,8,1",
                         "9600,O,9,1", "9600,O,4,1", "9600,O,8,3",   "9600,O,8,1.5", "-9600,O,8,1",
                         "9600,OO,8,1"};
    for (bool open : {false, true}) {
        port->SetPortOpen(open);
        port->SetSettings("1200,E,7,1");
        for (const char* text : bad) {
            try {
                port->SetSettings(text);
                ADD_FAILURE() << "accepted \"" << text << "\"";
            } catch (const SerialError& e) {
                EXPECT_EQ(e.Number, serial_error::DeviceUnavailable) << text;
            }
            EXPECT_EQ(port->Settings(), "1200,E,7,1") << text;
        }
        if (open) {
            const termios tio = pty.Settings();
            EXPECT_EQ(cfgetospeed(&tio), B1200);
        }
        for (int mode : {-1, 3}) {
            EXPECT_THROW(port->SetHandshaking(mode), SerialError);
            EXPECT_EQ(port->Handshaking(), 0);
        }
        port->SetPortOpen(false);
    }
}

TEST_F(QtSerialPortTest, OpenFailuresAreToldApart) {
    // No such device.
    port->SetCommPort(2);
    EXPECT_EQ(OpenFailure(*port), serial_error::DeviceUnavailable);
    EXPECT_FALSE(port->PortOpen());
    EXPECT_EQ(port->DeviceName(2), "/dev/nonexistent");

    // This object has it open already.
    port->SetCommPort(1);
    port->SetPortOpen(true);
    EXPECT_EQ(OpenFailure(*port), serial_error::PortAlreadyOpen);
    EXPECT_TRUE(port->PortOpen());

    // Another holder of the same device: its lock is taken, whoever we are (root included).
    auto other = MakePort();
    EXPECT_EQ(OpenFailure(*other), serial_error::PortInUse);
    EXPECT_FALSE(other->PortOpen());

    // Once the first lets go, the second gets it; nothing was left half open.
    port->SetPortOpen(false);
    other->SetPortOpen(true);
    EXPECT_TRUE(other->PortOpen());
    EXPECT_EQ(OpenFailure(*port), serial_error::PortInUse);
    other->SetPortOpen(false);
    port->SetPortOpen(true);
    ASSERT_EQ(pty.Write("ok"), 2u);
    ASSERT_TRUE(WaitFor([&] { return port->InBufferCount() == 2; }));
    EXPECT_EQ(port->Input(), "ok");
}

TEST_F(QtSerialPortTest, DeviceLockedByAnotherProgramIsInUse) {
    // Another program that locks the device with flock (and no lock file) holds it.
    const int holder = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(OpenFailure(*port), serial_error::PortInUse);
    EXPECT_FALSE(port->PortOpen());
    ::close(holder);
    port->SetPortOpen(true);
    EXPECT_TRUE(port->PortOpen());
    // And while we have it, such a program is kept out: by the terminal's exclusive mode, which only
    // root passes, and then by our lock.
    const int late = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY);
    if (late < 0) {
        EXPECT_EQ(errno, EBUSY);
    } else {
        EXPECT_NE(::flock(late, LOCK_EX | LOCK_NB), 0);
        ::close(late);
    }
}

TEST_F(QtSerialPortTest, ClosedPortHasNothingAndOpeningDropsOldInput) {
    EXPECT_FALSE(port->PortOpen());
    EXPECT_EQ(port->Input(), "");
    EXPECT_EQ(port->InBufferCount(), 0u);
    EXPECT_EQ(port->OutBufferCount(), 0u);
    EXPECT_THROW(port->Output("x"), SerialError);

    port->SetPortOpen(true);
    ASSERT_EQ(pty.Write("before close"), 12u);
    ASSERT_TRUE(WaitFor([&] { return port->InBufferCount() == 12; }));
    port->SetPortOpen(false);
    EXPECT_EQ(port->InBufferCount(), 0u);
    EXPECT_EQ(port->Input(), "");

    // Sent while nobody listened: gone once the port opens again.
    ASSERT_EQ(pty.Write("stale"), 5u);
    port->SetPortOpen(true);
    ASSERT_EQ(pty.Write("fresh"), 5u);
    ASSERT_TRUE(WaitFor([&] { return port->InBufferCount() >= 5; }));
    EXPECT_EQ(port->Input(), "fresh");
}

// A tablet streams on while nothing reads (a message box is up): only the newest bytes are kept, so
// memory stays flat, and what is read afterwards is a piece of the stream as it came, ending with its end.
TEST_F(QtSerialPortTest, UnreadInputKeepsOnlyTheNewestBytes) {
    std::string stream;
    for (int n = 0; stream.size() < 64 * 1024; ++n) {
        const std::string number = std::to_string(1000000 + n);
        stream += number.substr(1) + "\n";
    }
    port->SetPortOpen(true);
    std::size_t written = 0, most = 0;
    ASSERT_TRUE(WaitFor([&] {
        most = std::max(most, port->InBufferCount());
        written += pty.Write(stream.substr(written));
        return written == stream.size();
    }));
    std::vector<std::string> pieces;
    ASSERT_TRUE(WaitFor([&] {
        most = std::max(most, port->InBufferCount());
        if (port->InBufferCount() > 0) pieces.push_back(port->Input());
        return !pieces.empty() && stream.ends_with(pieces.back());
    }));
    EXPECT_LE(most, QtSerialPort::InBufferLimit);
    // The oldest went: the first piece read is a full buffer from far into the stream, not its start.
    ASSERT_EQ(pieces.front().size(), QtSerialPort::InBufferLimit);
    const std::size_t at = stream.find(pieces.front());
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, stream.size() / 2);
    for (const std::string& piece : pieces) EXPECT_NE(stream.find(piece), std::string::npos);
}

// The program's listener shows a message box from inside its call: an event loop of its own, during
// which a flood goes on. The port must hold only a bounded amount, and read on once the box is gone.
TEST_F(QtSerialPortTest, FloodWhileTheListenerShowsABoxStaysBounded) {
    class BoxListener : public RecordingListener {
      public:
        std::function<void()> Box;
        void OnBytesReceived() override {
            RecordingListener::OnBytesReceived();
            if (Box) std::exchange(Box, nullptr)();
        }
    } boxed;
    port->SetListener(&boxed);
    port->SetPortOpen(true);
    const std::string chunk(4096, 'x');
    const std::size_t flood = 4 * 1024 * 1024;
    std::size_t written = 0, most = 0;
    boxed.Box = [&] {
        // Written until the terminal stops taking bytes for many turns of the loop in a row, which is
        // what a port that has stopped reading looks like, or until the whole flood went in.
        int refused = 0;
        (void)QTest::qWaitFor(
            [&] {
                std::size_t turn = 0, n = 0;
                while (turn < 1024 * 1024 && (n = pty.Write(chunk)) > 0) turn += n;
                written += turn;
                refused = turn == 0 ? refused + 1 : 0;
                most = std::max(most, port->PortBufferedBytes());
                return written >= flood || refused > 20;
            },
            20000);
    };
    ASSERT_TRUE(pty.Write("start\n") > 0);
    ASSERT_TRUE(WaitFor([&] { return !boxed.Box && boxed.Received > 0; }));
    EXPECT_LE(most, QtSerialPort::PortBufferLimit);
    EXPECT_LT(written, flood);
    // After the box: what was held back is read, and new bytes reach the program again.
    port->Input();
    ASSERT_TRUE(WaitFor([&] {
        (void)port->Input();
        return pty.Write("end\n") > 0 && port->PortBufferedBytes() == 0;
    }));
    std::string tail;
    ASSERT_TRUE(WaitFor([&] {
        tail += port->Input();
        return tail.find("end\n") != std::string::npos;
    }));
    port->SetListener(&listener);
}

TEST_F(QtSerialPortTest, WakeThresholdReachesTheTerminalAndSurvivesOtherSettings) {
    const auto vmin = [&] { return static_cast<int>(pty.Settings().c_cc[VMIN]); };
    port->SetWakeThreshold(18); // set while closed: applied on opening
    port->SetPortOpen(true);
    EXPECT_EQ(vmin(), 18);
    EXPECT_EQ(pty.Settings().c_cc[VTIME], 0);
    port->SetSettings("1200,E,7,2");
    port->SetHandshaking(2);
    EXPECT_EQ(vmin(), 18);

    // A whole burst is told, all of it at once.
    ASSERT_EQ(pty.Write(std::string(17, 'a')), 17u);
    ASSERT_EQ(pty.Write("b"), 1u);
    ASSERT_TRUE(WaitFor([&] { return listener.Received > 0; }));
    EXPECT_EQ(port->Input(), std::string(17, 'a') + "b");

    port->SetPortOpen(false);
    port->SetPortOpen(true);
    EXPECT_EQ(vmin(), 18);
    const std::pair<std::size_t, int> clamped[] = {{0, 1}, {1, 1}, {1000, 255}, {5, 5}};
    for (const auto& [asked, applied] : clamped) {
        port->SetWakeThreshold(asked);
        EXPECT_EQ(vmin(), applied) << asked;
    }
}

TEST_F(QtSerialPortTest, ClearingEmptiesBothBuffers) {
    port->SetPortOpen(true);
    ASSERT_EQ(pty.Write("0123456789"), 10u);
    ASSERT_TRUE(WaitFor([&] { return port->InBufferCount() == 10; }));
    port->ClearInBuffer();
    EXPECT_EQ(port->InBufferCount(), 0u);
    EXPECT_EQ(port->Input(), "");

    // Nobody reads the other side, so a large write stays queued until it is discarded.
    port->Output(std::string(1 << 20, 'z'));
    ASSERT_TRUE(WaitFor([&] { return port->OutBufferCount() < (1u << 20); }));
    EXPECT_GT(port->OutBufferCount(), 0u);
    port->ClearOutBuffer();
    EXPECT_EQ(port->OutBufferCount(), 0u);
    // The port still works both ways afterwards.
    pty.ReadAvailable();
    port->Output("after");
    EXPECT_NE(pty.ReadAtLeast(5).find("after"), std::string::npos);
}

TEST_F(QtSerialPortTest, VanishedDeviceClosesThePortAndSaysWhy) {
    port->SetPortOpen(true);
    pty.CloseMaster();
    ASSERT_TRUE(WaitFor([&] { return !listener.Lost.empty(); }));
    EXPECT_EQ(listener.Lost.size(), 1u);
    EXPECT_FALSE(listener.Lost.front().empty());
    EXPECT_FALSE(port->PortOpen());
    EXPECT_FALSE(port->LinePollActive());
    EXPECT_EQ(port->Input(), "");

    // The device comes back (here under a new name): the same port opens it and works again.
    test::PtyPair back;
    ASSERT_TRUE(back.Ok());
    device1 = back.Path();
    port->SetPortOpen(true);
    ASSERT_EQ(back.Write("again"), 5u);
    ASSERT_TRUE(WaitFor([&] { return port->InBufferCount() == 5; }));
    EXPECT_EQ(port->Input(), "again");
    EXPECT_EQ(listener.Lost.size(), 1u);
}

TEST_F(QtSerialPortTest, ModemLinesAreWatchedOnlyWhereTheyCanBeRead) {
    EXPECT_FALSE(port->LinePollActive());
    port->SetPortOpen(true);
    // A pseudo-terminal has no modem lines and no error counters: nothing to wait for or poll.
    EXPECT_FALSE(port->LinePollActive());
    EXPECT_FALSE(port->LineWaitActive());
    port->SetPortOpen(false);
    EXPECT_FALSE(port->LinePollActive());
    EXPECT_FALSE(port->LineWaitActive());
}

TEST(QtSerialPortLines, ChangesOfModemLinesGiveTheirEvents) {
    struct Case {
        int Old, New;
        std::vector<int> Events;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0, TIOCM_CTS, {comm_event::CtsChange}},
        {TIOCM_CTS, 0, {comm_event::CtsChange}},
        {TIOCM_DSR, 0, {comm_event::DsrChange}},
        {0, TIOCM_CAR, {comm_event::CdChange}},
        {0, TIOCM_RNG, {comm_event::Ring}},
        {TIOCM_RNG, 0, {}}, // the ring indicator going off is no new ring
        {TIOCM_CTS | TIOCM_CAR,
         TIOCM_DSR | TIOCM_RNG,
         {comm_event::CtsChange, comm_event::DsrChange, comm_event::CdChange, comm_event::Ring}},
        {TIOCM_RTS | TIOCM_DTR, 0, {}}, // our own outputs are no events
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtSerialPort::LineChangeEvents(c.Old, c.New), c.Events) << c.Old << " -> " << c.New;
}

TEST(SerialDevices, PortNumbersNameDevicesFromTheSettingsFile) {
    testing::MemoryProfile profile;
    EXPECT_EQ(SerialDeviceFor(profile, 1), "/dev/ttyS0");
    EXPECT_EQ(SerialDeviceFor(profile, 2), "/dev/ttyS1");
    profile.Set("com1 device", "/dev/ttyUSB0");
    profile.Set("Com2 Device", "/dev/pts/7");
    EXPECT_EQ(SerialDeviceFor(profile, 1), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDeviceFor(profile, 2), "/dev/pts/7");
    profile.Set("Com1 Device", "");
    EXPECT_EQ(SerialDeviceFor(profile, 1), "/dev/ttyS0");
}

} // namespace
} // namespace kestrava
