/*
 * Checks reads answered by pointer events instead of serial bytes, as happens under Format7. A
 * read stays pending until the next press, move or release, which completes it with the button and
 * position, so a test must call Read() again before each event it wants reported. Lights, start
 * button, cursor and rubber band follow from the same event, subject to the read mode, while the
 * extent check and the cross are left out.
 */
#include "ReaderFixture.h"

namespace kestrava::testing {
namespace {

class PointerReaderTest : public ReaderTest {
protected:
    // The base class has already built the reader on this string, so the change counts only
    // because the reader looks at it later.
    PointerReaderTest() { emulation = "Format7"; }
};

TEST_F(PointerReaderTest, PressMoveAndReleaseEachAnswerOneRead) {
    Read();
    EXPECT_TRUE(points.empty()) << "a pointer read waits for the next pointer event";
    reader.PointerPressed(1, 100, 200);
    Read();
    reader.PointerMoved(1, 150, 250);
    Read();
    reader.PointerReleased();
    ASSERT_EQ(points.size(), 3u);
    // PointerReleased() carries no position, so the third point repeats the last move's 150, 250.
    const DigitiserPoint expected[] = {{1, 100, 200}, {1, 150, 250}, {0, 150, 250}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].B, expected[i].B) << i;
        EXPECT_EQ(points[i].X, expected[i].X) << i;
        EXPECT_EQ(points[i].Y, expected[i].Y) << i;
    }
    EXPECT_EQ(model.Colour("Light1"), colours::Green);
    EXPECT_EQ(model.Colour("Light2"), colours::LightGrey);
    EXPECT_EQ(state.StartButton, 1);
    EXPECT_TRUE(IsAt(state.LastCursor, 150, 250));
    // The pointer shows itself: no cross, and the serial port is left alone.
    EXPECT_TRUE(surface.Ops.empty());
    EXPECT_EQ(clock.PendingTimers(), 0u);
}

TEST_F(PointerReaderTest, NoExtentCheck) {
    Read();
    reader.PointerPressed(2, 5000, -3);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 2);
    EXPECT_EQ(points[0].X, 5000);
    EXPECT_EQ(points[0].Y, -3);
}

TEST_F(PointerReaderTest, RubberBandWithoutCross) {
    state.MeasureStatus = "Measuring";
    state.PreviousPoint = {10, 10};
    Read();
    reader.PointerMoved(0, 100, 100);
    Read();
    reader.PointerMoved(0, 200, 200);
    // The first move draws one band; the second draws it again to erase it under the Xor pen and
    // then draws the new one: 1 + 2 = 3 lines, one left showing.
    ASSERT_EQ(surface.Count(RecordingSurface::Op::Line), 3u);
    ASSERT_EQ(surface.Shown.size(), 1u);
    const auto& band = surface.Shown[0];
    EXPECT_EQ(band.Colour, colours::Cyan);
    EXPECT_EQ(band.X1, 10);
    EXPECT_EQ(band.Y1, 10);
    EXPECT_EQ(band.X2, 200);
    EXPECT_EQ(band.Y2, 200);
}

TEST_F(PointerReaderTest, WaitingForReleaseGivesOnlyTheButton) {
    model.SetColour("Light1", colours::Red);
    Read(ReadMode::WaitingForRelease);
    reader.PointerPressed(2, 50, 60);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 2);
    EXPECT_EQ(points[0].X, 0);
    EXPECT_EQ(points[0].Y, 0);
    EXPECT_EQ(model.Colour("Light1"), colours::Red);
    EXPECT_EQ(model.Colour("Light2"), colours::Yellow);
    // LastCursor.X is 999 until a read stores a position, so this shows that none was stored.
    EXPECT_EQ(state.LastCursor.X, 999);
}

TEST_F(PointerReaderTest, TestingLeavesCursorAndStartButtonAlone) {
    state.MeasureStatus = "Testing";
    Read(ReadMode::Testing);
    reader.PointerPressed(1, 70, 80);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 1);
    EXPECT_EQ(points[0].X, 70);
    EXPECT_EQ(state.StartButton, 0);
    EXPECT_EQ(state.LastCursor.X, 999);
    EXPECT_EQ(model.Colour("Light1"), colours::Green);
}

TEST_F(PointerReaderTest, WaitForReleaseEndsAtOnceWhenNoButtonIsHeld) {
    WaitForRelease();
    // No event is needed: the held button is already 0 when the wait begins.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(model.Colour("Light2"), colours::LightGrey);
    EXPECT_FALSE(reader.HasPendingRequest());
}

TEST_F(PointerReaderTest, WaitForReleaseFollowsThePointer) {
    reader.PointerPressed(1, 10, 10);
    WaitForRelease();
    EXPECT_EQ(model.Colour("Light2"), colours::Yellow);
    reader.PointerMoved(1, 20, 20);
    EXPECT_EQ(released, 0);
    reader.PointerReleased();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(model.Colour("Light2"), colours::LightGrey);
}

// Uses the plain fixture, whose emulation is Format1, so the pending read wants serial bytes.
TEST_F(ReaderTest, PointerMovesCountOnlyForThePointingDevice) {
    // A tablet read is not answered by the pointer; a press still records it, a move does not.
    Read();
    reader.PointerPressed(1, 5, 6);
    EXPECT_EQ(state.MouseButton, 1);
    EXPECT_EQ(state.MouseX, 5);
    reader.PointerMoved(4, 50, 60);
    EXPECT_EQ(state.MouseButton, 1);
    EXPECT_EQ(state.MouseX, 5);
    EXPECT_EQ(state.MouseY, 6);
    reader.PointerReleased();
    EXPECT_EQ(state.MouseButton, 0);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(reader.HasPendingRequest());
}

} // namespace
} // namespace kestrava::testing
