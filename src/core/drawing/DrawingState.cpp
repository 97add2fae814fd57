/*
 * Places an unregistered sheet by a fixed scale: 300 mm at 40 lines per mm gives Ty 12000.
 */
#include "core/drawing/DrawingState.h"

namespace kestrava {

PlaneTransform UnregisteredPlacement(double tabletHeightMm, double resolution) {
    PlaneTransform t;
    t.A = resolution;
    t.B = 0;
    t.C = 0;
    t.D = -resolution;
    t.Tx = 0;
    t.Ty = tabletHeightMm * resolution;
    return t;
}

} // namespace kestrava
