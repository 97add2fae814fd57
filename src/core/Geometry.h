#pragma once
#include <cmath>

namespace kestrava {

// Adds the segment from (x1, y1) to (x2, y2), in tablet counts, to the running length (metres) and
// the running trapezoid area sum (square metres, signed).
inline void SegmentUpdate(double x1, double y1, double x2, double y2, double metresPerCount, double& length,
                          double& area) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    length += std::sqrt(dx * dx + dy * dy) * metresPerCount;
    const double X1 = x1 * metresPerCount, Y1 = y1 * metresPerCount;
    const double X2 = x2 * metresPerCount, Y2 = y2 * metresPerCount;
    area += (X2 - X1) * (Y2 + (Y1 - Y2) / 2);
}

} // namespace kestrava
