/*
 * Gathers repaint requests into one rectangle and passes it to the widget either at once or from a
 * one-shot timer, depending on how long ago the last paint was reported. Only Painted records a
 * paint, so the widget's paint event has to call it, or requests would go on counting as following
 * a quiet frame.
 */
#include "shell/plan/FramePacer.h"

#include "platform/qt/ui/QtClockTimers.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kestrava {

FramePacer::FramePacer(QWidget& widget)
    : widget_(widget), own_(std::make_unique<QtClockTimers>()), clock_(own_.get()), timers_(own_.get()) {}

FramePacer::~FramePacer() {
    // The timer's callback holds this, so it must not outlive the pacer.
    if (timer_ != 0) timers_->Cancel(timer_);
}

void FramePacer::UseTime(Clock& clock, Timers& timers) {
    if (timer_ != 0) timers_->Cancel(timer_);
    timer_ = 0;
    clock_ = &clock;
    timers_ = &timers;
    // Readings of two clocks cannot be compared, so the last paint is put far in the past.
    lastPaint_ = -1e9;
    Flush();
}

double FramePacer::FrameSeconds() const {
    // The screen's refresh rate; 60 Hz where the platform does not say (a virtual server says 0).
    const QScreen* screen = widget_.screen();
    const double hz = screen ? screen->refreshRate() : 0;
    return 1.0 / (hz >= 20 && hz <= 1000 ? hz : 60.0);
}

void FramePacer::Request(const QRect& area) {
    if (area.isEmpty()) return;
    if (!enabled_) {
        widget_.update(area);
        return;
    }
    waiting_ |= area;
    if (timer_ != 0) return; // the frame's end takes it along
    const double since = clock_->NowSeconds() - lastPaint_;
    const double frame = FrameSeconds();
    if (since >= frame) {
        Flush();
        return;
    }
    // Rounded up so the timer does not end before the frame: at 60 Hz, 5 ms after a paint, 11.67
    // ms remain and 12 are asked for.
    const int ms = std::max(1, static_cast<int>(std::ceil((frame - since) * 1000)));
    timer_ = timers_->StartOneShot(ms, [this] {
        timer_ = 0;
        Flush();
    });
}

void FramePacer::Flush() {
    const QRect area = waiting_;
    waiting_ = QRect();
    if (!area.isEmpty()) widget_.update(area);
}

void FramePacer::Painted() { lastPaint_ = clock_->NowSeconds(); }

void FramePacer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_ && timer_ != 0) {
        timers_->Cancel(timer_);
        timer_ = 0;
        Flush();
    }
}

} // namespace kestrava
