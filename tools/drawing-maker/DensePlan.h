#pragma once
#include <QSizeF>

class QPainter;

namespace kestrava::drawing_maker {

// A dense plan as a CAD program exports one: `lines` strokes over the sheet, each drawn on its own
// (walls, door swings and other curves, hatching in rooms), and a label in every few rooms. The same
// `lines` always draws the same plan.
void DrawDensePlan(QPainter& painter, QSizeF paperMm, int lines, double perMm);

} // namespace kestrava::drawing_maker
