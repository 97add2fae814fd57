#include "platform/qt/serial/ModemLineWatch.h"

#include "../QtTestApp.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace kestrava {
namespace {

// The blocking wait played by a pipe: a byte written is a line change, a byte 'x' a failure of the
// device. Like the real wait, a read of an empty pipe blocks until a signal interrupts it.
class ModemLineWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_EQ(::pipe(pipe_), 0);
    }
    void TearDown() override {
        watch.reset();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    ModemLineWatch::Wait PipeWait() {
        return [this] {
            char c = 0;
            const ssize_t n = ::read(pipe_[0], &c, 1);
            if (n < 0) return errno;
            return c == 'x' ? EIO : 0;
        };
    }
    void Send(char c) { ASSERT_EQ(::write(pipe_[1], &c, 1), 1); }
    void Make(ModemLineWatch::Wait wait) {
        watch = std::make_unique<ModemLineWatch>(std::move(wait), [this] { ++changes; }, [this] { ++unsupported; });
    }
    bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    int pipe_[2] = {-1, -1};
    int changes = 0;
    int unsupported = 0;
    std::unique_ptr<ModemLineWatch> watch;
};

TEST_F(ModemLineWatchTest, EachChangeReachesTheEventLoopAndNothingElseWakesIt) {
    Make(PipeWait());
    EXPECT_TRUE(watch->Waiting());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
    Send('c');
    ASSERT_TRUE(WaitFor([&] { return changes == 1; }));
    Send('c');
    ASSERT_TRUE(WaitFor([&] { return changes == 2; }));
    EXPECT_TRUE(watch->Waiting());
    EXPECT_EQ(unsupported, 0);
}

// Closing the port must not hang on a wait that nothing will ever end.
TEST_F(ModemLineWatchTest, StoppingEndsAWaitThatWouldBlockForever) {
    Make(PipeWait());
    ASSERT_TRUE(watch->Waiting());
    watch.reset();
    SUCCEED() << "the destructor returned";
    // Nothing queued by the stopped thread reaches a later event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
}

TEST_F(ModemLineWatchTest, ADriverThatCannotWaitIsToldOnceAndADeviceFailureEndsQuietly) {
    struct Case {
        const char* What;
        int Error;
        int Unsupported;
    };
    const Case cases[] = {{"no such request", ENOTTY, 1}, {"invalid request", EINVAL, 1}, {"device gone", EIO, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        changes = unsupported = 0;
        const int error = c.Error;
        Make([error] { return error; });
        ASSERT_TRUE(WaitFor([&] { return !watch->Waiting(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(unsupported, c.Unsupported);
        EXPECT_EQ(changes, 0);
        watch.reset();
    }
}

} // namespace
} // namespace kestrava
