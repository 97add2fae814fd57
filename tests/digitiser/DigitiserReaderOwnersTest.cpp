/*
 * Checks that one reader can be lent to a nested owner and handed back. PushOwner suspends the
 * request below it and returns a token, requests made after that belong to the new owner, and
 * PopOwner with that token starts the suspended request afresh. Outer reads answer into points and
 * inner reads into inner, so each test can tell who received a burst.
 */
#include "ReaderFixture.h"

namespace kestrava::testing {
namespace {

class OwnersTest : public ReaderTest {
protected:
    void InnerRead(ReadMode mode = ReadMode::Normal) {
        reader.Read(mode, [this](DigitiserPoint p) { inner.push_back(p); });
    }
    std::vector<DigitiserPoint> inner;
};

TEST_F(OwnersTest, InnerPointsNeverReachTheOuterOwner) {
    Read(); // the measuring loop's pass
    int token = reader.PushOwner();
    reader.WaitForRelease([this] { ++released; });
    port.Receive(Format1Burst(0, 100, 100));
    EXPECT_EQ(released, 1);
    InnerRead();
    port.Receive(Format1Burst(1, 200, 300));
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].X, 200);
    EXPECT_TRUE(points.empty());

    // Bytes that come while the inner owner is not reading belong to nobody.
    port.Receive(Format1Burst(2, 400, 400).substr(0, 10));
    reader.PopOwner(token);
    EXPECT_TRUE(points.empty());
    // Eight bytes plus the ten sent before the pop would make the 18 that complete a read, so this
    // fails if the pop kept the old ones.
    port.Receive(std::string(8, '\x01'));
    EXPECT_TRUE(points.empty()) << "the outer read must start from an empty buffer";
    port.Receive(Format1Burst(3, 500, 600));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 3);
    EXPECT_EQ(points[0].X, 500);
    EXPECT_EQ(inner.size(), 1u);
}

TEST_F(OwnersTest, OuterDeadlineWaitsWhileSuspended) {
    Read();
    clock.Advance(3);
    int token = reader.PushOwner();
    // Thirteen seconds after Read(), well past its five-second limit, yet no point and no status
    // text may appear.
    clock.Advance(10);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(model.Text("TxtStatus"), "");
    reader.PopOwner(token);
    // A fresh read: five seconds from now.
    clock.Advance(4.9);
    EXPECT_TRUE(points.empty());
    clock.Advance(0.2);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(model.Text("TxtStatus"), "No Data");
}

TEST_F(OwnersTest, InnerNoDataDoesNotEndTheOuterRead) {
    Read();
    int token = reader.PushOwner();
    InnerRead();
    clock.Advance(5.1);
    EXPECT_EQ(inner.size(), 1u);
    EXPECT_TRUE(points.empty());
    reader.PopOwner(token);
    port.Receive(Format1Burst(1, 100, 100));
    EXPECT_EQ(points.size(), 1u);
}

TEST_F(OwnersTest, PoppingAnOuterTokenEndsTheFramesAboveIt) {
    Read();
    int middle = reader.PushOwner();
    int innermost = reader.PushOwner();
    InnerRead();
    reader.PopOwner(12345); // unknown: nothing happens
    port.Receive(Format1Burst(1, 100, 100));
    EXPECT_EQ(inner.size(), 1u);
    InnerRead();
    reader.PopOwner(middle);
    // The innermost frame went with the middle one and its pending read is dropped unanswered, so
    // inner stays at one point.
    port.Receive(Format1Burst(2, 200, 200));
    EXPECT_EQ(inner.size(), 1u);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 2);
    reader.PopOwner(innermost); // already gone
    EXPECT_FALSE(reader.HasPendingRequest());
}

TEST_F(OwnersTest, OuterReleaseWaitSeesAReleaseTakenByTheInnerOwner) {
    emulation = "Format7";
    reader.PointerPressed(1, 10, 10);
    WaitForRelease();
    int token = reader.PushOwner();
    InnerRead();
    reader.PointerReleased();
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(released, 0);
    // The wait looks at the button again on resuming, since no second release event will come to
    // end it.
    reader.PopOwner(token);
    EXPECT_EQ(released, 1);
}

TEST_F(OwnersTest, OuterReadEndsIfRunningStoppedMeanwhile) {
    Read();
    int token = reader.PushOwner();
    state.Running = false;
    // The resumed read finds Running false and answers with button 0 instead of waiting.
    reader.PopOwner(token);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].B, 0);
    EXPECT_FALSE(reader.HasPendingRequest());
}

} // namespace
} // namespace kestrava::testing
