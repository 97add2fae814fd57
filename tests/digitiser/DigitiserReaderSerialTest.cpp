/*
 * Drives the reader through a fake serial port and clock and checks what becomes of the bytes: a
 * read waits for 18 of them or for its five-second deadline, decodes them by the emulation, checks
 * the position against the tablet and then updates lights, start button, cursor and drawing.
 * ReadAt and ReadBurst start the read before they deliver the bytes, because bytes that arrive
 * earlier are discarded. The read mode decides which of the later steps run. Line and its helpers
 * turn the recorded drawing into comparable values, so both the drawing order and what remains
 * visible can be checked.
 */
#include "ReaderFixture.h"

#include "digitiser/Formats.h"

namespace kestrava::testing {
namespace {

using Kind = RecordingSurface::Op::Kind;

// 100 lines per inch on a 457 x 304 mm tablet: x up to 1799.2 counts, y up to 1196.9.
struct ExtentCase {
    int X, Y;
    bool Inside;
};

TEST_F(ReaderTest, ExtentCheckDropsTheButtonOutsideTheTablet) {
    // 1799 and 1196 are the last whole counts inside, from 457 / 25.4 * 100 = 1799.2 and 304 /
    // 25.4 * 100 = 1196.9. At the low end 1 is inside and 0 is not.
    const ExtentCase cases[] = {{1, 1, true},      {1799, 1196, true}, {1800, 500, false},
                                {500, 1197, false}, {0, 500, false},    {500, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        // Each case needs a fresh start: StartButton keeps its first press, and a cursor left by
        // an earlier case would add the erasing of its cross to the line count. With X at 999
        // there is no old cross, so an accepted point draws exactly two lines.
        state.LastCursor = {999, 0};
        state.StartButton = 0;
        model.SetColour("Light1", colours::Red);
        model.SetColour("Light2", colours::LightGrey);
        surface.ClearRecord();

        DigitiserPoint p = ReadAt(1, c.X, c.Y);
        EXPECT_EQ(p.X, c.X);
        EXPECT_EQ(p.Y, c.Y);
        // A point outside keeps its coordinates; only the button is forced to 0, and the lights,
        // the drawing and the cursor then stay as they were.
        EXPECT_EQ(p.B, c.Inside ? 1 : 0);
        EXPECT_EQ(model.Colour("Light1"), c.Inside ? colours::Green : colours::Red);
        EXPECT_EQ(model.Colour("Light2"), c.Inside ? colours::Yellow : colours::LightGrey);
        EXPECT_EQ(surface.Count(Kind::Line), c.Inside ? 2u : 0u);
        EXPECT_EQ(state.StartButton, c.Inside ? 1 : 0);
        EXPECT_EQ(state.LastCursor.X, c.Inside ? c.X : 999);
    }
}

TEST_F(ReaderTest, TestingModeSkipsExtentAndMarking) {
    state.MeasureStatus = "Testing";
    // Both coordinates are outside the tablet, so a normal read would report button 0 here.
    DigitiserPoint p = ReadAt(2, 1800, 0, ReadMode::Testing);
    EXPECT_EQ(p.B, 2);
    EXPECT_EQ(p.X, 1800);
    EXPECT_EQ(p.Y, 0);
    EXPECT_TRUE(surface.Ops.empty());
    EXPECT_EQ(state.LastCursor.X, 999);
    EXPECT_EQ(state.StartButton, 0);
    EXPECT_EQ(model.Colour("Light1"), colours::Green);
    EXPECT_EQ(model.Colour("Light2"), colours::Yellow);
}

TEST_F(ReaderTest, WaitingForReleaseDecodesOnlyTheButton) {
    model.SetColour("Light1", colours::Red);
    state.MeasureStatus = "Measuring";
    DigitiserPoint p = ReadAt(3, 500, 600, ReadMode::WaitingForRelease);
    EXPECT_EQ(p.B, 3);
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, 0);
    EXPECT_EQ(model.Colour("Light1"), colours::Red);
    EXPECT_EQ(model.Colour("Light2"), colours::Yellow);
    EXPECT_TRUE(surface.Ops.empty());
    EXPECT_EQ(state.LastCursor.X, 999);
    EXPECT_EQ(state.StartButton, 0);
}

TEST_F(ReaderTest, ButtonAloneNeedsOnlyTheSyncByte) {
    // The sync byte is the 18th and last byte. Its low three bits give the button, 0x83 & 7 = 3,
    // while the four coordinate bytes would lie past the end of the burst.
    const std::string burst = std::string(17, '\x00') + "\x83";
    EXPECT_EQ(ReadBurst(burst, ReadMode::WaitingForRelease).B, 3);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(port.PortOpen());
    // The whole report is needed for a position.
    ReadBurst(burst);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"ERROR 5 - Emulation suspect"});
}

TEST_F(ReaderTest, WaitsForEighteenFreshBytes) {
    port.Receive(Format1Burst(1, 100, 100)); // nobody is reading yet
    EXPECT_EQ(port.WakeThreshold, 1u);
    // Starting the read throws away the 22 bytes already waiting; if they were kept, the next
    // bytes to arrive would complete the read with button 1.
    Read();
    EXPECT_EQ(port.WakeThreshold, 18u); // the port need not wake the reader for less
    const std::string burst = Format1Burst(2, 300, 400);
    port.Receive(burst.substr(0, 17));
    EXPECT_TRUE(points.empty());
    port.Receive(burst.substr(17));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 2);
    EXPECT_EQ(points[0].X, 300);
    EXPECT_EQ(points[0].Y, 400);
    EXPECT_FALSE(reader.HasPendingRequest());
}

TEST_F(ReaderTest, NoDataAfterFiveSeconds) {
    Read();
    clock.Advance(4.9);
    // One byte short of a burst: these bytes neither complete the read nor extend its deadline,
    // which passes at 4.9 + 0.2 = 5.1 seconds.
    port.Receive(std::string(17, '\x01'));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(model.Text("TxtStatus"), "");
    clock.Advance(0.2);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 0);
    EXPECT_EQ(points[0].X, 0);
    EXPECT_EQ(model.Text("TxtStatus"), "No Data");
    EXPECT_EQ(model.Colour("Light1"), colours::Red);
    // The read is over: late bytes complete nothing.
    port.Receive(Format1Burst(1, 100, 100));
    EXPECT_EQ(points.size(), 1u);
}

// Timers that never fire, as when the deadline's timer event is still queued behind the serial events.
class LateTimers : public Timers {
public:
    // The callback is dropped, so a late read can end only through the reader's own look at the
    // clock when bytes arrive. Ids start at 1.
    TimerId StartOneShot(int, std::function<void()>) override { return ++started; }
    void Cancel(TimerId) override { ++cancelled; }
    TimerId started = 0;
    int cancelled = 0;
};

TEST_F(ReaderTest, BurstCompletedAfterTheDeadlineIsNoData) {
    LateTimers late;
    // A second reader on the same port. The port's listener still forwards to the fixture's idle
    // reader, so the test has to call BytesReceived() on this one itself.
    DigitiserReader slow{state, emulation, port, surface, model, dialogs, clock, late};
    std::vector<DigitiserPoint> got;
    auto read = [&] { slow.Read(ReadMode::Normal, [&](DigitiserPoint p) { got.push_back(p); }); };

    read();
    // The deadline itself is still in time; only a later moment counts as no data.
    clock.Advance(5);
    port.Receive(Format1Burst(1, 100, 100));
    slow.BytesReceived();
    ASSERT_EQ(got.size(), 1u) << "exactly at the deadline the burst still counts";
    EXPECT_EQ(got[0].B, 1);

    read();
    port.Receive(std::string(10, '\x01'));
    slow.BytesReceived();
    // By now 10 + 22 = 32 bytes are waiting, more than enough to decode, but the burst was
    // completed 5.01 seconds after the read began and must be ignored.
    clock.Advance(5.01);
    port.Receive(Format1Burst(1, 100, 100));
    slow.BytesReceived();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].B, 0);
    EXPECT_EQ(got[1].X, 0);
    EXPECT_EQ(model.Text("TxtStatus"), "No Data");
    EXPECT_EQ(model.Colour("Light1"), colours::Red);
    EXPECT_EQ(late.cancelled, 2) << "both reads' timers are cancelled";
}

TEST_F(ReaderTest, CompletedReadCancelsItsDeadline) {
    ReadAt(1, 100, 100);
    EXPECT_EQ(clock.PendingTimers(), 0u);
    // A timer left running would fire here, adding a second point and writing "No Data".
    clock.Advance(10);
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(model.Text("TxtStatus"), "");
    EXPECT_EQ(model.Colour("Light1"), colours::Green);
}

TEST_F(ReaderTest, StartBitMessagePerFormat) {
    // The texts differ in punctuation and spacing between formats (Format2 has two spaces after
    // the exclamation mark), so they are compared character by character.
    const std::pair<const char*, const char*> cases[] = {
        {"Format1", "Start bit not detected in input stream. Tablet Mode or Emulation may be wrong."},
        {"Format2", "Start bit not detected in input stream!  Tablet Mode or Emulation may be wrong."},
        {"Format3", "Start bit not detected in input stream! Tablet Mode or Emulation may be wrong."},
        {"Format4", "Start bit not detected in input stream! Tablet Mode or Emulation may be wrong."},
        {"Format5", "Start bit not detected in input stream! Tablet Mode or Emulation may be wrong."},
        {"Format6", "Start bit not detected in input stream! Tablet Mode or Emulation may be wrong."},
    };
    for (const auto& [format, message] : cases) {
        SCOPED_TRACE(format);
        emulation = format;
        dialogs.Log.clear();
        model.SetColour("Light1", colours::Green);
        // Zero bytes have neither bit 6 nor bit 7 set, so they pass no format's sync test.
        DigitiserPoint p = ReadBurst(std::string(18, '\x00'));
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{message});
        EXPECT_EQ(p.B, 0);
        EXPECT_EQ(p.X, 0);
        EXPECT_EQ(model.Colour("Light1"), colours::Red);
        // A missing sync byte leaves the port open, unlike a report cut off by the end of the
        // burst, which closes it.
        EXPECT_TRUE(port.PortOpen());
    }
}

TEST_F(ReaderTest, TruncatedReportClosesThePort) {
    emulation = "Format2";
    // The sync byte 0x40 is at index 12 of 18, so only 6 of the 8 bytes of a Format2 report are
    // present.
    DigitiserPoint p = ReadBurst(std::string(12, '\x00') + "\x40\x01\x01\x01\x01\x01");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"ERROR 5 - Emulation suspect"});
    EXPECT_EQ(p.B, 0);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(state.Running);
}

TEST_F(ReaderTest, UnknownEmulationReturnsNoPress) {
    emulation = "Format9";
    // The bytes are a good Format1 burst, so the empty result comes from the emulation name alone.
    DigitiserPoint p = ReadAt(1, 100, 100);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{" WARNING - Unknown digitizer format is not supported"});
    EXPECT_EQ(p.B, 0);
    EXPECT_EQ(p.X, 0);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(surface.Ops.empty());

    // In the test the point goes on past the missing extent check, so the lights show a good read.
    p = ReadAt(1, 100, 100, ReadMode::Testing);
    EXPECT_EQ(p.B, 0);
    EXPECT_EQ(model.Colour("Light1"), colours::Green);
    EXPECT_EQ(model.Colour("Light2"), colours::LightGrey);
}

TEST_F(ReaderTest, PortFailureWhileReading) {
    struct Case {
        int Number;
        std::string Message;
        MessageIcon Icon;
        std::string Details;
    } cases[] = {
        {serial_error::PortInUse,
         "Comm 2 is already in use! Check that the port number is correct, that it is not assigned to a printer or "
         "fax and that you do not have the Window drivers for the tablet loaded up and running.",
         MessageIcon::None, ""},
        {serial_error::DeviceUnavailable, "Comm 2 is not available! Have you specified the correct serial port?",
         MessageIcon::None, "Input/output error"},
        {serial_error::DeviceLost, "ERROR #8020. - Input/output error", MessageIcon::Critical, ""},
    };
    port.SetCommPort(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        dialogs.Log.clear();
        // Each failure closes the port, so it is opened again before the next case.
        if (!port.PortOpen()) port.SetPortOpen(true);
        Read();
        // Set only once the read is waiting, so that the failure comes from taking the burst and
        // must still complete the read, with button 0.
        port.FailInputWith = c.Number;
        port.Receive(Format1Burst(1, 100, 100));
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].B, 0);
        ASSERT_EQ(dialogs.Log.size(), 1u);
        EXPECT_EQ(dialogs.Log[0].Text, c.Message);
        EXPECT_EQ(dialogs.Log[0].Icon, c.Icon);
        EXPECT_EQ(dialogs.Log[0].Details, c.Details);
        EXPECT_FALSE(port.PortOpen());
        points.clear();
        port.FailInputWith = 0;
    }
}

TEST_F(ReaderTest, LightsAreWrittenOnlyWhenTheyChange) {
    ReadAt(1, 100, 100);
    ReadAt(1, 200, 100);
    ReadAt(1, 300, 100);
    EXPECT_EQ(notices["Light1"], 1);
    EXPECT_EQ(notices["Light2"], 1);
    ReadAt(0, 300, 100);
    EXPECT_EQ(notices["Light1"], 1);
    EXPECT_EQ(notices["Light2"], 2);
    // Light1 goes red here and green again on the next good read, which takes its count from 1 to
    // 3. Light2 is already grey for button 0 and gets no further notice.
    ReadBurst(std::string(18, '\x00')); // no sync byte: red
    ReadAt(0, 300, 100);
    EXPECT_EQ(notices["Light1"], 3);
    EXPECT_EQ(notices["Light2"], 2);
}

TEST_F(ReaderTest, StartButtonLatchesTheFirstPress) {
    // A press outside the tablet does not count.
    ReadAt(4, 0, 100);
    EXPECT_EQ(state.StartButton, 0);
    // Code 0 latches nothing, 2 is the first press, and the later 3, 0 and 1 leave it at 2.
    const int codes[] = {0, 2, 3, 0, 1};
    const int latched[] = {0, 2, 2, 2, 2};
    for (int i = 0; i < 5; ++i) {
        ReadAt(codes[i], 100, 100);
        EXPECT_EQ(state.StartButton, latched[i]) << "after code " << codes[i];
    }
}

struct Line {
    double X1, Y1, X2, Y2;
    Rgb Colour;
};

// Gives every line drawn, in drawing order, including those drawn a second time to erase.
std::vector<Line> LinesOf(const std::vector<RecordingSurface::Op>& ops) {
    std::vector<Line> out;
    for (const auto& o : ops)
        if (o.K == Kind::Line) out.push_back({o.X1, o.Y1, o.X2, o.Y2, o.Colour});
    return out;
}

// Gives only the lines still visible after the erasing, whatever was drawn on the way.
std::vector<Line> Shown(const RecordingSurface& s) {
    std::vector<Line> out;
    for (const auto& l : s.Shown) out.push_back({l.X1, l.Y1, l.X2, l.Y2, l.Colour});
    return out;
}

// Exact comparison of doubles works because the coordinates in these tests are whole numbers.
bool operator==(const Line& a, const Line& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Colour == b.Colour;
}

// GoogleTest calls this to print a Line in a failure message. The colour is not printed, so lines
// that differ only in colour look alike there.
void PrintTo(const Line& l, std::ostream* os) {
    *os << "(" << l.X1 << "," << l.Y1 << ")-(" << l.X2 << "," << l.Y2 << ")";
}

// The arms reach 50 counts to each side of the point, 100 - 50 = 50 to 100 + 50 = 150, horizontal
// line first. The order matters because the tests compare whole sequences.
const Line CrossAt100_200[] = {{50, 200, 150, 200, colours::White}, {100, 150, 100, 250, colours::White}};
const Line CrossAt300_400[] = {{250, 400, 350, 400, colours::White}, {300, 350, 300, 450, colours::White}};

TEST_F(ReaderTest, CrossCursorMovesWithEachRead) {
    ReadAt(1, 100, 200);
    EXPECT_EQ(LinesOf(surface.Ops), (std::vector<Line>{CrossAt100_200[0], CrossAt100_200[1]}));
    surface.ClearRecord();
    // The old cross is drawn again first, which removes it under the Xor pen, so four lines are
    // recorded and two remain visible.
    ReadAt(1, 300, 400);
    EXPECT_EQ(LinesOf(surface.Ops), (std::vector<Line>{CrossAt100_200[0], CrossAt100_200[1], CrossAt300_400[0],
                                                       CrossAt300_400[1]}));
    EXPECT_EQ(Shown(surface), (std::vector<Line>{CrossAt300_400[0], CrossAt300_400[1]}));
    EXPECT_TRUE(IsAt(state.LastCursor, 300, 400));
}

TEST_F(ReaderTest, RubberBandWhileMeasuring) {
    state.MeasureStatus = "Measuring";
    state.PreviousPoint = {10, 20};
    ReadAt(1, 100, 200);
    const Line band1{10, 20, 100, 200, colours::Cyan};
    const Line band2{10, 20, 300, 400, colours::Cyan};
    EXPECT_EQ(LinesOf(surface.Ops), (std::vector<Line>{CrossAt100_200[0], CrossAt100_200[1], band1}));
    surface.ClearRecord();
    // Button 0 moves the band as well: it follows the cursor from PreviousPoint, whether or not a
    // button is pressed.
    ReadAt(0, 300, 400);
    // Old cross off, new cross on, old band off, new band on.
    EXPECT_EQ(LinesOf(surface.Ops), (std::vector<Line>{CrossAt100_200[0], CrossAt100_200[1], CrossAt300_400[0],
                                                       CrossAt300_400[1], band1, band2}));
    EXPECT_EQ(Shown(surface), (std::vector<Line>{CrossAt300_400[0], CrossAt300_400[1], band2}));
}

TEST_F(ReaderTest, NoRubberBandOutsideMeasuring) {
    for (const char* status : {"Waiting", "Finished", "LFinished"}) {
        state.MeasureStatus = status;
        surface.ClearRecord();
        ReadAt(1, 100, 200);
        // A band would be cyan, so finding only white lines means that crosses alone were drawn.
        for (const auto& l : LinesOf(surface.Ops)) EXPECT_EQ(l.Colour, colours::White) << status;
    }
}

TEST_F(ReaderTest, NotRunningReturnsNothingAtOnce) {
    state.Running = false;
    port.Receive(Format1Burst(1, 100, 100));
    for (ReadMode mode : {ReadMode::Normal, ReadMode::WaitingForRelease, ReadMode::Testing}) {
        points.clear();
        Read(mode);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].B, 0);
        EXPECT_EQ(points[0].X, 0);
        EXPECT_EQ(points[0].Y, 0);
        EXPECT_FALSE(reader.HasPendingRequest());
    }
    WaitForRelease();
    // The wait must call back even though nothing is running, or its caller would hang.
    EXPECT_EQ(released, 1);
    // One burst is 2 tail bytes and 4 reports of 5 bytes, 22 in all.
    EXPECT_EQ(port.InBufferCount(), 22u); // not even the buffer was touched
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(clock.PendingTimers(), 0u);
}

TEST_F(ReaderTest, WaitForReleasePollsFreshBurstsUntilNoButton) {
    WaitForRelease();
    port.Receive(Format1Burst(1, 100, 100));
    EXPECT_EQ(released, 0);
    EXPECT_EQ(model.Colour("Light2"), colours::Yellow);
    // Each poll waits for a whole burst of its own.
    const std::string up = Format1Burst(0, 100, 100);
    // The first burst showed a button, so a second poll is pending. Even one byte carried over
    // from that burst would make these 17 a full 18 and end the wait too early.
    port.Receive(up.substr(0, 17));
    EXPECT_EQ(released, 0);
    port.Receive(up.substr(17));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(model.Colour("Light2"), colours::LightGrey);
    EXPECT_FALSE(reader.HasPendingRequest());
    EXPECT_TRUE(surface.Ops.empty());
}

TEST_F(ReaderTest, SilentTabletEndsWaitForRelease) {
    WaitForRelease();
    port.Receive(Format1Burst(1, 100, 100));
    // The poll that began after the burst runs into its own deadline. A read without data reports
    // button 0, which the wait takes as a release, so a tablet that falls silent with a button
    // down cannot block it for ever.
    clock.Advance(5.1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(model.Text("TxtStatus"), "No Data");
}

} // namespace
} // namespace kestrava::testing
