#include "platform/qt/ui/QtClockTimers.h"

#include <QTimerEvent>
#include <algorithm>
#include <utility>

namespace kestrava {

QtClockTimers::QtClockTimers() { elapsed_.start(); }

QtClockTimers::~QtClockTimers() = default;

double QtClockTimers::NowSeconds() const { return static_cast<double>(NowNs()) / 1e9; }

Timers::TimerId QtClockTimers::StartOneShot(int milliseconds, std::function<void()> callback) {
    const TimerId id = nextId_++;
    const std::int64_t due = NowNs() + static_cast<std::int64_t>(std::max(0, milliseconds)) * 1000000;
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.Id == 0; });
    if (free == slots_.end()) free = slots_.insert(slots_.end(), Slot{});
    free->Id = id;
    free->DueNs = due;
    free->Callback = std::move(callback);
    // While timers fire, the re-arming waits until they are done.
    if (!firing_ && (!armed_.isActive() || due < armedAt_)) ArmFor(due);
    return id;
}

void QtClockTimers::Cancel(TimerId id) {
    if (id == 0) return;
    for (Slot& s : slots_) {
        if (s.Id != id) continue;
        s.Id = 0;
        s.Callback = nullptr;
        return; // the armed timer stays; it finds nothing due and moves on
    }
}

std::size_t QtClockTimers::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.Id != 0; }));
}

void QtClockTimers::ArmFor(std::int64_t dueNs) {
    // Whole milliseconds, rounded up: a precise timer never fires before its interval, so the deadline
    // has passed when it does.
    const std::int64_t wait = std::max<std::int64_t>(0, dueNs - NowNs());
    const int ms = static_cast<int>(std::min<std::int64_t>((wait + 999999) / 1000000, 0x7fffffff));
    // Deadlines such as the reader's five seconds should not drift by the coarse timer's 5 %.
    armed_.start(ms, Qt::PreciseTimer, this);
    armedAt_ = dueNs;
}

void QtClockTimers::ArmForEarliest() {
    const Slot* next = nullptr;
    for (const Slot& s : slots_)
        if (s.Id != 0 && (!next || s.DueNs < next->DueNs || (s.DueNs == next->DueNs && s.Id < next->Id))) next = &s;
    if (next)
        ArmFor(next->DueNs);
    else
        armed_.stop();
}

QtClockTimers::Slot* QtClockTimers::EarliestDue(std::int64_t nowNs, TimerId startedBefore) {
    Slot* first = nullptr;
    for (Slot& s : slots_)
        if (s.Id != 0 && s.Id < startedBefore && s.DueNs <= nowNs && (!first || s.DueNs < first->DueNs || (s.DueNs == first->DueNs && s.Id < first->Id)))
            first = &s;
    return first;
}

void QtClockTimers::timerEvent(QTimerEvent* event) {
    if (event->timerId() != armed_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    armed_.stop();
    firing_ = true;
    // Only what was due when the timer fired: a callback that starts a timer of 0 ms gets it on the
    // next turn of the event loop, as a Qt timer would.
    const std::int64_t now = NowNs();
    const TimerId startedBefore = nextId_;
    while (Slot* due = EarliestDue(now, startedBefore)) {
        // The slot is freed before the callback runs, so the callback may start or cancel timers freely.
        std::function<void()> callback = std::move(due->Callback);
        due->Id = 0;
        due->Callback = nullptr;
        if (callback) callback();
    }
    firing_ = false;
    ArmForEarliest();
}

} // namespace kestrava
