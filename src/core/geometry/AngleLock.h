#pragma once
#include <cmath>

namespace kestrava {

// The point of the nearest line through `from` at a multiple of 45 degrees that lies closest to
// `to` (its projection onto that line), in whatever plane both are given.
struct PlanePoint {
    double X = 0, Y = 0;
};

inline PlanePoint LockToEighths(PlanePoint from, PlanePoint to) {
    const double dx = to.X - from.X, dy = to.Y - from.Y;
    if (dx == 0 && dy == 0) return to;
    const double eighth = std::acos(-1.0) / 4;
    const double angle = std::round(std::atan2(dy, dx) / eighth) * eighth;
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double along = dx * ux + dy * uy;
    // Exact zeros across, so that a locked level or upright line is exactly level or upright.
    const double ex = std::fabs(ux) < 1e-12 ? 0 : ux, ey = std::fabs(uy) < 1e-12 ? 0 : uy;
    return {from.X + along * ex, from.Y + along * ey};
}

} // namespace kestrava
