#pragma once
#include "platform/Clock.h"

#include <QRect>
#include <memory>

class QWidget;

namespace kestrava {

class QtClockTimers;

// Asks a widget to repaint what changed, at most once per display frame: a change that comes within a
// frame of the last paint waits for the frame's end, gathered with the changes after it. A change after
// a quiet frame is painted at once, so a tablet's pass (far apart at 9600 baud) loses no time, while a
// pointer that reports faster than the screen shows costs one paint a frame.
class FramePacer {
public:
    explicit FramePacer(QWidget& widget);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Device-independent pixels of the widget that need painting.
    void Request(const QRect& area);
    // The widget is painting now (its paint event).
    void Painted();
    // For tests: time and timers of their own, from now on.
    void UseTime(Clock& clock, Timers& timers);
    // Off: every request goes to the widget at once.
    void SetEnabled(bool enabled);
    // A request waits for the frame's end.
    bool Waiting() const { return timer_ != 0; }
    double FrameSeconds() const;

private:
    void Flush();

    QWidget& widget_;
    std::unique_ptr<QtClockTimers> own_;
    Clock* clock_;
    Timers* timers_;
    QRect waiting_;
    Timers::TimerId timer_ = 0;
    double lastPaint_ = -1e9;
    bool enabled_ = true;
};

} // namespace kestrava
