// The whole serial road: the simulated tablet's bytes go through a pseudo-terminal into the Qt serial
// port and a real session, which measures what the puck traced.
#include "TabletScript.h"
#include "core/session/Session.h"
#include "digitiser/ReportDecoder.h"
#include "digitiser/ReportEncoder.h"
#include "platform/qt/serial/QtSerialPort.h"

#include "platform/TempDir.h"
#include "../PtyPair.h"
#include "../QtTestApp.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

// The controlling side of the pseudo-terminal plays the tablet: it sends the stream at the pace of the
// baud rate, never more than a few reports per event-loop turn (so a busy machine stretches the trace
// instead of skipping presses), and keeps what the program sends.
class TabletLine {
  public:
    TabletLine(test::PtyPair& pty, long baud) : pty_(pty), baud_(baud) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Play(std::string stream) {
        stream_ = std::move(stream);
        sent_ = 0;
        clock_.start();
        timer_.start();
    }
    bool Done() const { return sent_ == stream_.size(); }
    std::size_t Sent() const { return sent_; }
    void Stop() { timer_.stop(); }
    std::string Received;

  private:
    static constexpr std::size_t MaxBytesPerTurn = 40;
    void Tick() {
        Received += pty_.ReadAvailable();
        const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
        const std::size_t due = std::min(stream_.size(), tabletsim::BytesDue(baud_, seconds));
        if (due <= sent_) return;
        // Behind the clock after a stall: the rest waits for the next turns.
        const std::size_t n = std::min(due - sent_, MaxBytesPerTurn);
        sent_ += pty_.Write(stream_.substr(sent_, n));
        if (Done()) timer_.stop();
    }
    test::PtyPair& pty_;
    long baud_;
    std::string stream_;
    std::size_t sent_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
};

// A session on the Qt serial port at 100 lines per inch and 1:100, so 1000 counts are 25.4 m.
class TabletSimSessionTest : public ::testing::Test, protected SessionFakes {
  protected:
    void SetUp() override {
        test::QtTestApp();
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        profile.Set("Scale", "100");
        profile.Set("Beeps", "OFF");
        profile.Set("Setup String", "AB\\013");
    }
    void Start(int format) {
        profile.Set("Emulation", "Format" + std::to_string(format));
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
    }
    // Idle reports first: Start waits for a report with no button held.
    static std::string Stream(const tabletsim::Script& script) {
        std::string s;
        for (int i = 0; i < 20; ++i)
            s += tabletsim::IdleReport(script.Format, script.Path.front());
        return s + tabletsim::TraceStream(script);
    }
    static tabletsim::Script Rectangle(int format) {
        tabletsim::Script script;
        script.Format = format;
        script.Path = tabletsim::DefaultRectangle(); // 1000 by 800 counts
        script.HoldReports = 20;
        script.StepCounts = 100;
        return script;
    }
    const std::string& Text(const char* name) const { return session->Model().Text(name); }
    bool WaitFor(const std::function<bool()>& condition, int ms = 30000) {
        return QTest::qWaitFor(condition, ms);
    }

    std::string device; // the terminal side of the test's pseudo-terminal, as "Com1 Device"
    QtSerialPort port{[this](int) { return device; }};
    RecordingSurface surface;
    std::unique_ptr<Session> session;
};

TEST_F(TabletSimSessionTest, RectangleTracedInEveryFormatIsMeasured) {
    for (int format = 1; format <= 6; ++format) {
        SCOPED_TRACE("Format" + std::to_string(format));
        // A fresh line each time: closing a terminal gives it back its old settings, echo included.
        test::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        device = pty.Path();
        TabletLine line(pty, 19200);
        Start(format);
        ASSERT_TRUE(port.PortOpen());
        // The setup string reaches the tablet expanded and twice, before measuring begins.
        ASSERT_TRUE(WaitFor([&] { return session->Running(); }, 5000));
        line.Received += pty.ReadAtLeast(6);
        EXPECT_EQ(line.Received, "AB\rAB\r");

        line.Play(Stream(Rectangle(format)));
        ASSERT_TRUE(WaitFor([&] { return line.Done() && !Text("TxtAHist").empty(); }))
            << line.Sent() << " bytes sent";
        // 25.4 m by 20.32 m; perimeter 91.44 m; the figure is A.
        EXPECT_EQ(Text("TxtArea"), "516.1");
        EXPECT_EQ(Text("TxtLength"), "91.4");
        EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:516.1 \r\n");
        EXPECT_EQ(session->Model().Colour("Light1"), colours::Green);
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();

        session->Command("MnuExit");
        EXPECT_FALSE(port.PortOpen());
        session.reset();
    }
}

TEST_F(TabletSimSessionTest, TabletUnpluggedMidFigureClosesThePortAndKeepsTheProgram) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    device = pty.Path();
    TabletLine line(pty, 19200);
    Start(1);
    ASSERT_TRUE(WaitFor([&] { return session->Running(); }, 5000));
    auto script = Rectangle(1);
    script.Path.resize(2); // two corners pressed, the outline still open
    script.Close = false;
    line.Play(Stream(script));
    ASSERT_TRUE(WaitFor([&] { return line.Done() && Text("TxtStatus") == "Measuring"; }));
    line.Stop();

    pty.CloseMaster();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.Messages().empty(); }, 5000));
    EXPECT_EQ(dialogs.Messages().front().rfind("Comm 1 (" + pty.Path() + ") stopped working.\r\n", 0), 0u)
        << dialogs.Messages().front();
    EXPECT_FALSE(dialogs.Log.front().Details.empty()); // the platform's reason
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(hooks.Ended, 0);
    // The program goes on: the menu still answers and exits in order.
    session->Command("MnuExit");
    EXPECT_EQ(hooks.Ended, 1);
}

// The simulated tablet's script, read back with the program's own decoder.
struct Press {
    int B;
    long X, Y;
    bool operator==(const Press&) const = default;
};

// Each run of reports with the button down, as one press where it began.
std::vector<Press> PressesIn(int format, const std::string& stream, std::size_t reportLength) {
    std::vector<Press> presses;
    bool down = false;
    for (std::size_t i = 0; i + reportLength <= stream.size(); i += reportLength) {
        const DecodedReport r = DecodeBurst(format, std::string_view(stream).substr(i, reportLength));
        EXPECT_EQ(r.Outcome, DecodeOutcome::Ok) << "report at byte " << i;
        if (r.B > 0 && !down) presses.push_back({r.B, static_cast<long>(r.X), static_cast<long>(r.Y)});
        down = r.B > 0;
    }
    EXPECT_FALSE(down) << "the trace ends with the button held";
    return presses;
}

TEST(TabletScript, TraceVisitsEveryVertexAndPressesThere) {
    struct Case {
        int Format;
        int Button;
        bool Close;
        std::vector<tabletsim::Point> Path;
        std::vector<Press> Presses;
    };
    const Case cases[] = {
        {1,
         1,
         true,
         {{10, 10}, {300, 10}, {300, 200}},
         {{1, 10, 10}, {1, 300, 10}, {1, 300, 200}, {1, 10, 10}}},
        {2, 3, false, {{5, 60000}, {65535, 1}}, {{3, 5, 60000}, {3, 65535, 1}}},
        {4, 2, true, {{1, 1}, {4095, 4095}}, {{8, 1, 1}, {8, 4095, 4095}, {8, 1, 1}}},
        {5, 1, false, {{131071, 114689}}, {{4, 131071, 114689}}},
    };
    for (const auto& c : cases) {
        tabletsim::Script script;
        script.Format = c.Format;
        script.Button = c.Button;
        script.Close = c.Close;
        script.Path = c.Path;
        script.HoldReports = 3;
        script.StepCounts = 37;
        const std::size_t length = EncodeReport(c.Format, 0, 1, 1).size();
        const std::string stream = tabletsim::TraceStream(script);
        ASSERT_EQ(stream.size() % length, 0u);
        EXPECT_EQ(PressesIn(c.Format, stream, length), c.Presses) << "Format" << c.Format;
    }
}

TEST(TabletScript, PathsAreReadOrRefused) {
    EXPECT_EQ(tabletsim::ParsePath("100,100;1100,100"),
              (std::vector<tabletsim::Point>{{100, 100}, {1100, 100}}));
    EXPECT_EQ(tabletsim::ParsePath(" 1 , 2 ; 3,4 ;"), (std::vector<tabletsim::Point>{{1, 2}, {3, 4}}));
    for (const char* bad : {"", " ; ", "1", "1,x", "1,-2", "1,2;3", "1,2,3", ",5"})
        EXPECT_THROW(tabletsim::ParsePath(bad), std::invalid_argument) << "\"" << bad << "\"";
    tabletsim::Script tooBig;
    tooBig.Format = 1;
    tooBig.Path = {{20000, 1}}; // Format 1 carries 14 bits
    EXPECT_THROW(tabletsim::TraceStream(tooBig), std::out_of_range);
}

TEST(TabletScript, NoiseIsInsertedReproducibly) {
    const std::string clean = tabletsim::TraceStream([] {
        tabletsim::Script s;
        s.Path = tabletsim::DefaultRectangle();
        return s;
    }());
    EXPECT_EQ(tabletsim::LineNoise(0, 7).Apply(clean), clean);
    const std::string a = tabletsim::LineNoise(0.05, 7).Apply(clean);
    EXPECT_EQ(a, tabletsim::LineNoise(0.05, 7).Apply(clean));
    EXPECT_NE(a, tabletsim::LineNoise(0.05, 8).Apply(clean));
    EXPECT_GT(a.size(), clean.size() + clean.size() / 40);
    EXPECT_LT(a.size(), clean.size() + clean.size() / 10);
    // Only insertions: the clean stream is still there, in order.
    std::size_t at = 0;
    for (char c : a)
        if (at < clean.size() && c == clean[at]) ++at;
    EXPECT_EQ(at, clean.size());
}

// The tablet comes back on another terminal, its link re-pointed (as the simulator's --link does, or the
// stable name of an adapter plugged in again): Reset Tablet opens it and measuring goes on.
TEST_F(TabletSimSessionTest, TabletBackBehindTheSameLinkMeasuresAfterResetTablet) {
    TempDir dir;
    const std::string link = dir.File("kestrava-tablet");
    auto first = std::make_unique<test::PtyPair>();
    ASSERT_TRUE(first->Ok());
    std::filesystem::create_symlink(first->Path(), link);
    device = link;
    Start(1);
    ASSERT_TRUE(WaitFor([&] { return session->Running(); }, 5000));
    ASSERT_TRUE(port.PortOpen());

    std::filesystem::remove(link);
    first.reset(); // unplugged
    ASSERT_TRUE(WaitFor([&] { return !dialogs.Messages().empty(); }, 5000));
    EXPECT_EQ(dialogs.Messages().front().rfind("Comm 1 (" + link + ") stopped working.", 0), 0u);
    EXPECT_EQ(dialogs.Log.front().Details.rfind("The device " + link + " is not there", 0), 0u)
        << dialogs.Log.front().Details;
    EXPECT_FALSE(port.PortOpen());

    test::PtyPair second;
    ASSERT_TRUE(second.Ok());
    std::filesystem::create_symlink(second.Path(), link);
    session->Command("MnuTabletReset");
    ASSERT_TRUE(port.PortOpen());
    EXPECT_EQ(second.ReadAtLeast(6), "AB\rAB\r");
    TabletLine line(second, 19200);
    line.Play(Stream(Rectangle(1)));
    ASSERT_TRUE(WaitFor([&] { return line.Done() && !Text("TxtAHist").empty(); })) << line.Sent();
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:516.1 \r\n");
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    session->Command("MnuExit");
}

} // namespace
} // namespace kestrava::testing
