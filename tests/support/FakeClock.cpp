/*
 * Runs one-shot timers on a hand-driven clock: each is stored with an absolute deadline, and
 * advancing steps through the due ones.
 */
#include "support/FakeClock.h"

namespace kestrava::testing {

Timers::TimerId FakeClock::StartOneShot(int milliseconds, std::function<void()> callback) {
    TimerId id = next_++;
    timers_[id] = {now_ + milliseconds / 1000.0, std::move(callback)};
    return id;
}

void FakeClock::Cancel(TimerId id) { timers_.erase(id); }

void FakeClock::Advance(double seconds) {
    double target = now_ + seconds;
    for (;;) {
        auto first = timers_.end();
        // On equal deadlines the lower id, started earlier, wins.
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.Due <= target && (first == timers_.end() || it->second.Due < first->second.Due))
                first = it;
        if (first == timers_.end()) break;
        if (first->second.Due > now_) now_ = first->second.Due;
        // Moved out and erased first, so the callback may start or cancel timers; the search then
        // restarts.
        auto callback = std::move(first->second.Callback);
        timers_.erase(first);
        callback();
    }
    now_ = target;
}

} // namespace kestrava::testing
