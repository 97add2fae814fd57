#pragma once
#include "core/geometry/Geometry.h"
#include "digitiser/DigitiserState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrava {

// The circle through a segment's start, a point on it and its end, in tablet counts. Three points on
// a straight line (or two of them together) make no circle: the segment is taken as straight.
struct ArcShape {
    bool Straight = true;
    double Cx = 0, Cy = 0, Radius = 0;
    double Start = 0; // angle of the start point seen from the centre (radians)
    double Sweep = 0; // from the start to the end through the middle point, counter-clockwise positive
};

inline ArcShape ArcThrough(double x0, double y0, double xm, double ym, double x1, double y1) {
    ArcShape a;
    const double bx = xm - x0, by = ym - y0, cx = x1 - x0, cy = y1 - y0;
    const double cross = bx * cy - by * cx; // > 0: start, middle, end run counter-clockwise
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    // Relative to the sides, so that the test does not hang on the units of the counts.
    if (!(std::fabs(cross) > 1e-9 * std::sqrt(b2 * c2))) return a;
    const double d = 2 * cross;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    a.Straight = false;
    a.Cx = x0 + ux;
    a.Cy = y0 + uy;
    a.Radius = std::hypot(ux, uy);
    a.Start = std::atan2(y0 - a.Cy, x0 - a.Cx);
    const double end = std::atan2(y1 - a.Cy, x1 - a.Cx);
    const double twoPi = 2 * std::acos(-1.0);
    double ccw = std::fmod(end - a.Start, twoPi);
    if (ccw < 0) ccw += twoPi;
    a.Sweep = cross > 0 ? ccw : ccw - twoPi;
    return a;
}

// The signed area between the chord and the arc, as the running area sum counts it (a strip sum of a
// counter-clockwise outline is negative), in square counts.
inline double ArcSegmentStrip(const ArcShape& a) {
    const double t = std::fabs(a.Sweep);
    const double segment = a.Radius * a.Radius / 2 * (t - std::sin(t));
    return a.Sweep > 0 ? -segment : segment;
}

// Adds the arc from (x0, y0) through (xm, ym) to (x1, y1) to the running length and area, exactly:
// the arc's length and the chord's strip with the circular segment, never a sum of chords.
inline void ArcUpdate(double x0, double y0, double xm, double ym, double x1, double y1, double metresPerCount,
                      double& length, double& area) {
    const ArcShape a = ArcThrough(x0, y0, xm, ym, x1, y1);
    if (a.Straight) {
        SegmentUpdate(x0, y0, xm, ym, metresPerCount, length, area);
        SegmentUpdate(xm, ym, x1, y1, metresPerCount, length, area);
        return;
    }
    double chord = 0;
    SegmentUpdate(x0, y0, x1, y1, metresPerCount, chord, area);
    length += a.Radius * std::fabs(a.Sweep) * metresPerCount;
    area += ArcSegmentStrip(a) * metresPerCount * metresPerCount;
}

// The same through a map. Areas go by the determinant; a map that is no turn and scale draws the
// circle as an ellipse, whose length is integrated (Simpson's rule, far finer than the digits shown).
inline void ArcUpdateThrough(double x0, double y0, double xm, double ym, double x1, double y1, const LinearMap& m,
                             double& length, double& area) {
    const ArcShape a = ArcThrough(x0, y0, xm, ym, x1, y1);
    if (a.Straight) {
        SegmentUpdateThrough(x0, y0, xm, ym, m, length, area);
        SegmentUpdateThrough(xm, ym, x1, y1, m, length, area);
        return;
    }
    double chord = 0;
    SegmentUpdateThrough(x0, y0, x1, y1, m, chord, area);
    area += ArcSegmentStrip(a) * m.Determinant();
    const auto speed = [&](double t) {
        const double dx = -std::sin(t) * a.Radius, dy = std::cos(t) * a.Radius;
        return std::hypot(m.A * dx + m.B * dy, m.C * dx + m.D * dy);
    };
    constexpr int Steps = 2048; // even
    const double h = a.Sweep / Steps;
    double sum = speed(a.Start) + speed(a.Start + a.Sweep);
    for (int i = 1; i < Steps; ++i) sum += (i % 2 ? 4 : 2) * speed(a.Start + i * h);
    length += std::fabs(h) / 3 * sum;
}

// The arc as short lines for drawing only: half a degree a piece, the end exactly the end point.
inline std::vector<TabletPoint> FlattenArc(double x0, double y0, double xm, double ym, double x1, double y1) {
    const ArcShape a = ArcThrough(x0, y0, xm, ym, x1, y1);
    if (a.Straight) return {{x0, y0}, {xm, ym}, {x1, y1}};
    const double step = std::acos(-1.0) / 360;
    const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(a.Sweep) / step)), 2, 720);
    std::vector<TabletPoint> points{{x0, y0}};
    for (int i = 1; i < pieces; ++i) {
        const double t = a.Start + a.Sweep * i / pieces;
        points.push_back({a.Cx + a.Radius * std::cos(t), a.Cy + a.Radius * std::sin(t)});
    }
    points.push_back({x1, y1});
    return points;
}

} // namespace kestrava
