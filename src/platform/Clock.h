#pragma once
#include <cstdint>
#include <functional>

namespace kestrava {

// Monotonic time in seconds; never wraps at midnight.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowSeconds() const = 0;
};

// One-shot timers on the event loop. A cancelled or fired timer's id is never reused.
class Timers {
public:
    using TimerId = std::uint64_t;
    virtual ~Timers() = default;
    virtual TimerId StartOneShot(int milliseconds, std::function<void()> callback) = 0;
    virtual void Cancel(TimerId id) = 0;
};

} // namespace kestrava
