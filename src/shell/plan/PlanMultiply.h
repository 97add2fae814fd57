#pragma once
#include <QImage>
#include <QRect>

namespace kestrava {

// The plan's pixels multiplied into the drawing's within `devicePixels` (both 32-bit, opaque): white
// leaves the drawing as it is, so the plan's exclusive-or drawing shows over the sheet unchanged.
void MultiplyPlan(QImage& drawing, const QImage& plan, const QRect& devicePixels);
// One run of `count` pixels: out = plan times under (`out` may be `under`).
void MultiplyPlanRow(const QRgb* plan, const QRgb* under, QRgb* out, int count);

} // namespace kestrava
