#pragma once
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "platform/Surface.h"

#include <functional>

namespace kestrava {

// Takes the two opposite corners of a rectangle from the digitiser: a drag with the mouse (press at one
// corner, release at the other), or two presses, as a tablet gives them. While it runs it owns the
// input, so the measuring loop beneath never sees its points. The rectangle follows the pointer in
// exclusive-or while it is dragged.
class RegionCorners {
  public:
    using Done = std::function<void(const TabletPoint& first, const TabletPoint& second)>;
    using Ended = std::function<void()>;

    RegionCorners(DigitiserReader& reader, DigitiserState& state, Surface& plan);
    ~RegionCorners();

    bool Active() const { return step_ != Step::Idle; }
    // `done` runs once the second corner's button is up; `abandoned` when measuring stops first.
    void Begin(Done done, Ended abandoned);
    void Abandon();

  private:
    enum class Step { Idle, First, Dragging, Second };
    void ReadNext();
    void OnPoint(const DigitiserPoint& p);
    void Finish(const TabletPoint& second);
    void DrawRubber(); // exclusive-or: drawn twice, it is gone
    void End();

    DigitiserReader& reader_;
    DigitiserState& state_;
    Surface& plan_;
    Done done_;
    Ended abandoned_;
    Step step_ = Step::Idle;
    int owner_ = 0;
    TabletPoint first_, rubber_;
    bool rubberShown_ = false;
};

} // namespace kestrava
