#pragma once
#include <QImage>
#include <QRect>

namespace kestrava {

// The plan's pixels multiplied into the drawing's within `devicePixels` (both 32-bit, opaque): white
// leaves the drawing as it is, so the plan's exclusive-or drawing shows over the sheet unchanged.
void MultiplyPlan(QImage& drawing, const QImage& plan, const QRect& devicePixels);

} // namespace kestrava
