#pragma once
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <map>
#include <memory>

class QTimer;

namespace kestrava {

// Monotonic time since construction, and one-shot timers on the Qt event loop.
class QtClockTimers : public Clock, public Timers {
public:
    QtClockTimers();
    ~QtClockTimers() override;
    QtClockTimers(const QtClockTimers&) = delete;
    QtClockTimers& operator=(const QtClockTimers&) = delete;

    double NowSeconds() const override;
    // Ids start at 1 and only grow, so a stale id never cancels a newer timer.
    TimerId StartOneShot(int milliseconds, std::function<void()> callback) override;
    // Unknown, fired and already cancelled ids are ignored.
    void Cancel(TimerId id) override;

    std::size_t PendingCount() const { return pending_.size(); }

private:
    void Fire(TimerId id);

    QElapsedTimer elapsed_;
    TimerId nextId_ = 1;
    struct Pending {
        std::unique_ptr<QTimer> timer;
        std::function<void()> callback;
    };
    std::map<TimerId, Pending> pending_;
};

} // namespace kestrava
