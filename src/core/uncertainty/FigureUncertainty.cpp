#include "core/uncertainty/FigureUncertainty.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
        double Length = 0, Nx = 0, Ny = 0; // traced length in metres, unit normal
    };
    const std::size_t m = n - 1;
    auto mapped = [&](const CountPoint& a, const CountPoint& b) {
        const double cx = b.X - a.X, cy = b.Y - a.Y;
        return std::pair{map.A * cx + map.B * cy, map.C * cx + map.D * cy};
    };
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < m; ++i) {
        const auto [mx, my] = mapped(p[i], p[i + 1]);
        const double length = std::hypot(mx, my);
        segments.push_back(length > 0 ? Segment{length, -my / length, mx / length} : Segment{});
    }
    // The lengthening goes with the true length of each segment, which the traced points only show
    // where it is long against their error. Closer together, the noise in one short segment would
    // swamp it; the span of the segment and its two neighbours, shared out, says better.
    const double noise = std::sqrt(2 * (exx + eyy));
    auto trueLength = [&](std::size_t i) {
        if (segments[i].Length > 4 * noise) return segments[i].Length;
        std::size_t from, to;
        if (closed) from = (i + m - 1) % m, to = (i + 2) % m;
        else from = i == 0 ? 0 : i - 1, to = std::min(i + 2, m);
        const std::size_t spanned = closed ? 3 : to - from;
        const auto [sx, sy] = mapped(p[from], p[to]);
        return std::max(std::hypot(sx, sy) / static_cast<double>(spanned), segments[i].Length / 4);
    };
    std::vector<double> lengths(m);
    for (std::size_t i = 0; i < m; ++i) lengths[i] = segments[i].Length > 0 ? trueLength(i) : 0;
    for (std::size_t i = 0; i < m; ++i) {
        const Segment& s = segments[i];
        if (s.Length == 0) continue;
        // The difference of two independent points' errors: twice E across and along.
        const double across = 2 * quadratic(s.Nx, s.Ny, s.Nx, s.Ny);
        const double along = 2 * quadratic(s.Ny, -s.Nx, s.Ny, -s.Nx);
        const double l = lengths[i];
        result.Bias += across / (2 * l) + (across * along / 2 - 3 * across * across / 8) / (l * l * l);
        result.Variance += across * across / (2 * l * l);
        // Neighbours share a point: their lengthenings vary together.
        const bool last = i + 1 == m;
        if (last && (!closed || m < 2)) continue;
        const std::size_t next = last ? 0 : i + 1;
        const Segment& t = segments[next];
        if (t.Length == 0) continue;
        const double shared = quadratic(s.Nx, s.Ny, t.Nx, t.Ny);
        result.Variance += shared * shared / (l * lengths[next]);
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
