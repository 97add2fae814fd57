/*
 * Draws two crossing strokes: halfSize 50 at (200, 100) spans x 150 to 250.
 */
#include "digitiser/CrossCursor.h"

namespace kestrava {

void DrawCross(Surface& surface, TabletPoint at, double halfSize) {
    surface.Line(at.X - halfSize, at.Y, at.X + halfSize, at.Y, colours::White);
    surface.Line(at.X, at.Y - halfSize, at.X, at.Y + halfSize, colours::White);
}

} // namespace kestrava
