#include "platform/qt/QtClockTimers.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace kestrava {

QtClockTimers::QtClockTimers() { elapsed_.start(); }

QtClockTimers::~QtClockTimers() = default;

double QtClockTimers::NowSeconds() const { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9; }

Timers::TimerId QtClockTimers::StartOneShot(int milliseconds, std::function<void()> callback) {
    const TimerId id = nextId_++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // Deadlines such as the reader's five seconds should not drift by the coarse timer's 5 %.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id] { Fire(id); });
    timer->start(std::max(0, milliseconds));
    pending_.emplace(id, Pending{std::move(timer), std::move(callback)});
    return id;
}

void QtClockTimers::Cancel(TimerId id) { pending_.erase(id); }

void QtClockTimers::Fire(TimerId id) {
    auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    // The entry goes before the callback runs, so the callback may start or cancel timers freely;
    // the timer itself is still inside its own signal and is deleted once that returns.
    Pending fired = std::move(found->second);
    pending_.erase(found);
    fired.timer.release()->deleteLater();
    if (fired.callback)
        fired.callback();
}

} // namespace kestrava
