#pragma once
#include "digitiser/DigitiserState.h"
#include "platform/Surface.h"

namespace kestrava {

// The cross that marks a tablet's position on the plan: a horizontal and a vertical stroke of
// half-length `halfSize` through `at`, in the surface's pen mode (exclusive-or, so that drawing it
// again takes it off).
void DrawCross(Surface& surface, TabletPoint at, double halfSize);

} // namespace kestrava
