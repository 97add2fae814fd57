/*
 * Runs the timers on the real clock and the Qt event loop. All pending deadlines share one Qt
 * timer, so the tests compare what is pending with what that timer is armed for. Callbacks run
 * while WaitFor turns the event loop, which lets a test start and cancel several timers before one
 * fires.
 */
#include "platform/qt/ui/QtClockTimers.h"

#include "../QtTestApp.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava {
namespace {

class QtClockTimersTest : public ::testing::Test {
protected:
    void SetUp() override { test::QtTestApp(); }
    // Returns as soon as the condition holds; 5000 ms is only the limit before it gives up with
    // false.
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }
    QtClockTimers timers;
    std::vector<std::string> fired;
};

TEST_F(QtClockTimersTest, FiresInDueOrderNotBeforeItsTimeAndOnlyOnce) {
    const double started = timers.NowSeconds();
    double lateAt = 0;
    // Started first but due last, so the order must come from the deadline; equal delays keep
    // their starting order.
    timers.StartOneShot(30, [&] {
        fired.push_back("late");
        lateAt = timers.NowSeconds();
    });
    timers.StartOneShot(5, [&] { fired.push_back("early"); });
    timers.StartOneShot(5, [&] { fired.push_back("early, started second"); });
    EXPECT_EQ(timers.PendingCount(), 3u);
    ASSERT_TRUE(WaitFor([&] { return fired.size() == 3; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "early, started second", "late"}));
    // Only a lower bound, since a busy event loop may run a callback late.
    EXPECT_GE(lateAt - started, 0.030);
    EXPECT_EQ(timers.PendingCount(), 0u);
    EXPECT_FALSE(timers.Armed());
}

// The reader's pattern: every pass cancels its deadline and starts a later one. The Qt timer stays
// armed for the first one, then moves on to the one that is left, which alone fires.
TEST_F(QtClockTimersTest, ALaterDeadlineOrACancelLeavesTheArmedTimerAlone) {
    Timers::TimerId id = timers.StartOneShot(20, [&] { fired.push_back("first"); });
    const std::int64_t armedAt = timers.ArmedForNs();
    for (int pass = 0; pass < 50; ++pass) {
        timers.Cancel(id);
        id = timers.StartOneShot(40, [&, pass] { fired.push_back("pass " + std::to_string(pass)); });
        // Leaving the timer alone avoids rearming on each pass; the early wake-up finds nothing
        // due.
        ASSERT_EQ(timers.ArmedForNs(), armedAt);
    }
    EXPECT_EQ(timers.PendingCount(), 1u);
    ASSERT_TRUE(WaitFor([&] { return !fired.empty(); }));
    EXPECT_EQ(fired, std::vector<std::string>{"pass 49"});
    EXPECT_FALSE(timers.Armed());
}

TEST_F(QtClockTimersTest, AnEarlierDeadlineArmsSoonerAndCallbacksMayStartAndCancel) {
    Timers::TimerId doomed = 0;
    timers.StartOneShot(2000, [&] { fired.push_back("far"); });
    timers.StartOneShot(5, [&] {
        fired.push_back("near");
        // doomed is captured by reference and gets its id after this callback is made. It may
        // already be due too, and must still not run.
        timers.Cancel(doomed);
        timers.StartOneShot(0, [&] { fired.push_back("from a callback"); });
    });
    doomed = timers.StartOneShot(5, [&] { fired.push_back("cancelled by the one before"); });
    ASSERT_TRUE(WaitFor([&] { return fired.size() == 2; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"near", "from a callback"}));
    EXPECT_EQ(timers.PendingCount(), 1u);
    EXPECT_TRUE(timers.Armed());
    // Stale, unknown and zero ids are ignored; the far one is still there.
    timers.Cancel(doomed);
    timers.Cancel(0);
    timers.Cancel(12345);
    EXPECT_EQ(timers.PendingCount(), 1u);
}

} // namespace
} // namespace kestrava
