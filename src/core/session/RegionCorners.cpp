#include "core/session/RegionCorners.h"

#include <cmath>
#include <utility>

namespace kestrava {

namespace {
// A press and release closer together than this is a click, not a drag: the second corner is the next
// press. In millimetres on the tablet.
constexpr double DragMm = 2;
} // namespace

RegionCorners::RegionCorners(DigitiserReader& reader, DigitiserState& state, Surface& plan)
    : reader_(reader), state_(state), plan_(plan) {}

RegionCorners::~RegionCorners() {
    // Goes with its session: only forget the pending read (see TwoPointCapture).
    if (owner_ != 0) reader_.Cancel();
}

void RegionCorners::Begin(Done done, Ended abandoned) {
    if (Active()) return;
    done_ = std::move(done);
    abandoned_ = std::move(abandoned);
    rubberShown_ = false;
    owner_ = reader_.PushOwner();
    step_ = Step::First;
    reader_.WaitForRelease([this] { ReadNext(); });
}

void RegionCorners::ReadNext() {
    if (!state_.Running) {
        Abandon();
        return;
    }
    reader_.Read(ReadMode::Normal, [this](DigitiserPoint p) { OnPoint(p); });
}

void RegionCorners::OnPoint(const DigitiserPoint& p) {
    const TabletPoint at{p.X, p.Y};
    switch (step_) {
    case Step::First:
        if (p.B > 0) {
            first_ = at;
            rubber_ = at;
            step_ = Step::Dragging;
        }
        break;
    case Step::Dragging: {
        const double apart = std::hypot(at.X - first_.X, at.Y - first_.Y);
        const bool dragged = state_.Resolution > 0 && apart >= DragMm * state_.Resolution;
        if (p.B == 0) {
            // Let go: the end of a drag, or the first press of two.
            if (dragged) {
                Finish(at);
                return;
            }
            if (rubberShown_) DrawRubber();
            rubberShown_ = false;
            step_ = Step::Second;
        } else {
            if (rubberShown_) DrawRubber();
            rubber_ = at;
            rubberShown_ = dragged;
            if (rubberShown_) DrawRubber();
        }
        break;
    }
    case Step::Second:
        if (p.B > 0) {
            reader_.WaitForRelease([this, at] { Finish(at); });
            return;
        }
        break;
    case Step::Idle: return;
    }
    ReadNext();
}

void RegionCorners::Finish(const TabletPoint& second) {
    if (rubberShown_) DrawRubber();
    rubberShown_ = false;
    Done done = std::move(done_);
    const TabletPoint first = first_;
    End();
    if (done) done(first, second);
}

void RegionCorners::DrawRubber() {
    const PenMode mode = plan_.GetPenMode();
    plan_.SetPenMode(PenMode::Xor);
    const double x[] = {first_.X, rubber_.X, rubber_.X, first_.X, first_.X};
    const double y[] = {first_.Y, first_.Y, rubber_.Y, rubber_.Y, first_.Y};
    for (int i = 0; i < 4; ++i) plan_.Line(x[i], y[i], x[i + 1], y[i + 1], colours::Cyan);
    plan_.SetPenMode(mode);
    plan_.Refresh();
}

void RegionCorners::Abandon() {
    if (!Active()) return;
    if (rubberShown_) DrawRubber();
    rubberShown_ = false;
    Ended abandoned = std::move(abandoned_);
    End();
    if (abandoned) abandoned();
}

void RegionCorners::End() {
    step_ = Step::Idle;
    reader_.Cancel();
    const int owner = std::exchange(owner_, 0);
    done_ = nullptr;
    abandoned_ = nullptr;
    // The measuring loop beneath goes on with a fresh read.
    if (owner != 0) reader_.PopOwner(owner);
}

} // namespace kestrava
