#pragma once
#include "platform/Clock.h"

#include <map>

namespace kestrava::testing {

// Time moves only when the test calls Advance; due timers fire in order of their deadlines.
class FakeClock : public Clock, public Timers {
public:
    double NowSeconds() const override { return now_; }
    TimerId StartOneShot(int milliseconds, std::function<void()> callback) override;
    void Cancel(TimerId id) override;
    void Advance(double seconds);
    std::size_t PendingTimers() const { return timers_.size(); }

private:
    struct Pending {
        double Due;
        std::function<void()> Callback;
    };
    double now_ = 1000.0;
    TimerId next_ = 1;
    std::map<TimerId, Pending> timers_;
};

} // namespace kestrava::testing
