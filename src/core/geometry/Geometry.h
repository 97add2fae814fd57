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

// Metres per count along and across: (X, Y) in metres = [A B; C D] (x, y) in counts. A typed scale
// is the multiple of the identity by MetresPerCount; a control-point fit gives any four numbers.
struct LinearMap {
    double A = 1, B = 0, C = 0, D = 1;
    double Determinant() const { return A * D - B * C; }
    static LinearMap Uniform(double metresPerCount) { return {metresPerCount, 0, 0, metresPerCount}; }
};

// The same through a map: the segment's length and strip from the mapped coordinates, so that a
// closed outline sums to its count area times the map's determinant.
inline void SegmentUpdateThrough(double x1, double y1, double x2, double y2, const LinearMap& m, double& length,
                                 double& area) {
    const double X1 = m.A * x1 + m.B * y1, Y1 = m.C * x1 + m.D * y1;
    const double X2 = m.A * x2 + m.B * y2, Y2 = m.C * x2 + m.D * y2;
    length += std::hypot(X2 - X1, Y2 - Y1);
    area += (X2 - X1) * (Y2 + (Y1 - Y2) / 2);
}

} // namespace kestrava
