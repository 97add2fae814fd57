#pragma once
#include "platform/Clock.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

namespace kestrava {

// Monotonic time since construction, and one-shot timers on the Qt event loop.
//
// The reader starts a fresh five-second deadline on every pass and cancels the last one, many times a
// second while a tablet streams. So the timers are slots in a list that is reused, and one Qt timer is
// armed for the earliest deadline: a later deadline, or a cancelled one, leaves it alone, and when it
// fires with nothing due it is armed for what is due next. A pass then neither allocates nor talks to
// the event dispatcher.
class QtClockTimers : private QObject, public Clock, public Timers {
public:
    QtClockTimers();
    ~QtClockTimers() override;
    QtClockTimers(const QtClockTimers&) = delete;
    QtClockTimers& operator=(const QtClockTimers&) = delete;

    double NowSeconds() const override;
    // Ids start at 1 and only grow, so a stale id never cancels a newer timer. Timers due at the same
    // moment fire in the order they were started.
    TimerId StartOneShot(int milliseconds, std::function<void()> callback) override;
    // Unknown, fired and already cancelled ids are ignored.
    void Cancel(TimerId id) override;

    std::size_t PendingCount() const;
    // Whether the Qt timer is armed, and for when (nanoseconds on this clock): for tests.
    bool Armed() const { return armed_.isActive(); }
    std::int64_t ArmedForNs() const { return armedAt_; }

private:
    struct Slot {
        TimerId Id = 0; // 0: free
        std::int64_t DueNs = 0;
        std::function<void()> Callback;
    };
    std::int64_t NowNs() const { return elapsed_.nsecsElapsed(); }
    void timerEvent(QTimerEvent* event) override;
    void ArmFor(std::int64_t dueNs);
    void ArmForEarliest();
    Slot* EarliestDue(std::int64_t nowNs, TimerId startedBefore);

    QElapsedTimer elapsed_;
    TimerId nextId_ = 1;
    std::vector<Slot> slots_;
    QBasicTimer armed_;
    std::int64_t armedAt_ = 0;
    bool firing_ = false;
};

} // namespace kestrava
