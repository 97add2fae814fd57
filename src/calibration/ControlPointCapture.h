#pragma once
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"

#include <functional>

namespace kestrava {

// Takes presses from the digitiser (the puck, or the mouse over the plan) one after another until it
// is ended: each press hands on its position once, however long the button is held. While it runs it
// owns the input, so the measuring loop beneath never sees these points.
class ControlPointCapture {
public:
    using Press = std::function<void(double x, double y)>;

    ControlPointCapture(DigitiserReader& reader, DigitiserState& state) : reader_(reader), state_(state) {}
    ~ControlPointCapture() { End(); }
    ControlPointCapture(const ControlPointCapture&) = delete;
    ControlPointCapture& operator=(const ControlPointCapture&) = delete;

    bool Active() const { return owner_ != 0; }
    void Begin(Press onPress);
    // The measuring loop goes on with a fresh read.
    void End();

private:
    void Next();

    DigitiserReader& reader_;
    DigitiserState& state_;
    Press onPress_;
    int owner_ = 0;
};

} // namespace kestrava
