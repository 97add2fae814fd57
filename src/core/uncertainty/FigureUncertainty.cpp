#include "core/uncertainty/FigureUncertainty.h"

#include <cmath>

namespace kestrava {

double AxisUncertainty(double accuracyCounts) { return accuracyCounts / std::sqrt(3.0); }

double ResolutionUncertainty(double stepCounts) { return stepCounts / std::sqrt(12.0); }

double OutlineAreaSecondOrderVariance(std::size_t vertices, double ux, double uy, const LinearMap& map) {
    if (vertices < 3) return 0;
    const double det = map.Determinant();
    return static_cast<double>(vertices) * ux * ux * uy * uy / 2 * det * det;
}

Lengthening PolylineLengthening(const std::vector<CountPoint>& p, double ux, double uy, const LinearMap& map) {
    Lengthening result;
    const std::size_t n = p.size();
    if (n < 2) return result;
    const bool closed = n > 2 && p.front().X == p.back().X && p.front().Y == p.back().Y;
    // One point's error in metres has covariance E = M diag(ux^2, uy^2) M'.
    const double exx = map.A * map.A * ux * ux + map.B * map.B * uy * uy;
    const double exy = map.A * map.C * ux * ux + map.B * map.D * uy * uy;
    const double eyy = map.C * map.C * ux * ux + map.D * map.D * uy * uy;
    auto quadratic = [&](double ax, double ay, double bx, double by) {
        return ax * exx * bx + ax * exy * by + ay * exy * bx + ay * eyy * by;
    };
    struct Segment {
        double Length = 0, Nx = 0, Ny = 0; // length in metres, unit normal
    };
    std::vector<Segment> segments;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double cx = p[i + 1].X - p[i].X, cy = p[i + 1].Y - p[i].Y;
        const double mx = map.A * cx + map.B * cy, my = map.C * cx + map.D * cy;
        const double length = std::hypot(mx, my);
        segments.push_back(length > 0 ? Segment{length, -my / length, mx / length} : Segment{});
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        if (s.Length == 0) continue;
        // The difference of two independent points' errors: twice E across and along.
        const double across = 2 * quadratic(s.Nx, s.Ny, s.Nx, s.Ny);
        const double along = 2 * quadratic(s.Ny, -s.Nx, s.Ny, -s.Nx);
        const double l = s.Length;
        result.Bias += across / (2 * l) + (across * along / 2 - 3 * across * across / 8) / (l * l * l);
        result.Variance += across * across / (2 * l * l);
        // Neighbours share a point: their lengthenings vary together.
        const bool last = i + 1 == segments.size();
        if (last && !closed) continue;
        const Segment& t = segments[last ? 0 : i + 1];
        if (t.Length == 0 || (last && segments.size() < 2)) continue;
        const double shared = quadratic(s.Nx, s.Ny, t.Nx, t.Ny);
        result.Variance += shared * shared / (l * t.Length);
    }
    return result;
}

double OutlineAreaVariance(const std::vector<CountPoint>& v, double ux, double uy, const LinearMap& map) {
    const std::size_t n = v.size();
    if (n < 3) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const CountPoint& next = v[(i + 1) % n];
        const CountPoint& previous = v[(i + n - 1) % n];
        const double dy = next.Y - previous.Y, dx = previous.X - next.X;
        sum += dy * dy * ux * ux + dx * dx * uy * uy;
    }
    const double det = map.Determinant();
    return sum / 4 * det * det;
}

double PolylineLengthVariance(const std::vector<CountPoint>& p, double ux, double uy, const LinearMap& map) {
    const std::size_t n = p.size();
    if (n < 2) return 0;
    // Unit direction of each segment in metres, pulled back to counts through the map's transpose:
    // the gradient of the segment's length in its end point.
    std::vector<CountPoint> pull(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double cx = p[i + 1].X - p[i].X, cy = p[i + 1].Y - p[i].Y;
        const double mx = map.A * cx + map.B * cy, my = map.C * cx + map.D * cy;
        const double length = std::hypot(mx, my);
        if (length == 0) continue;
        const double ex = mx / length, ey = my / length;
        pull[i] = {map.A * ex + map.C * ey, map.B * ex + map.D * ey};
    }
    // An outline's first point is its last as well: one point, one error.
    const bool closed = n > 2 && p.front().X == p.back().X && p.front().Y == p.back().Y;
    double sum = 0;
    auto add = [&](double gx, double gy) { sum += gx * gx * ux * ux + gy * gy * uy * uy; };
    for (std::size_t i = 0; i < n; ++i) {
        if (closed && i == n - 1) break;
        double gx = 0, gy = 0;
        if (i > 0) gx += pull[i - 1].X, gy += pull[i - 1].Y;
        else if (closed) gx += pull[n - 2].X, gy += pull[n - 2].Y;
        if (i + 1 < n) gx -= pull[i].X, gy -= pull[i].Y;
        add(gx, gy);
    }
    return sum;
}

} // namespace kestrava
