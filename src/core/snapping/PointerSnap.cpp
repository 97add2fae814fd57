#include "core/snapping/PointerSnap.h"

#include <cmath>

namespace kestrava {

std::optional<SnapHit> PointerSnap::Find(double x, double y, double radius, const PlaneTransform& paperToCounts,
                                         const std::vector<PointList::Point>& traced) const {
    if (!(radius > 0) || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    if (lines_ && !lines_->Empty() && paperToCounts.Invertible()) {
        // The sheet's millimetres are counts through a similarity or an affine fit: a reach of `radius`
        // counts is this many millimetres across the mean scale of the two axes.
        const double countsPerMm = std::sqrt(std::fabs(paperToCounts.Determinant()));
        const FitPoint at = paperToCounts.ApplyInverse({x, y});
        if (std::optional<SnapHit> hit = lines_->Query(at.X, at.Y, radius / countsPerMm)) {
            const FitPoint counts = paperToCounts.Apply({hit->X, hit->Y});
            hit->X = counts.X;
            hit->Y = counts.Y;
            hit->Distance = std::hypot(counts.X - x, counts.Y - y);
            return hit;
        }
    }
    std::optional<SnapHit> best;
    for (const PointList::Point& p : traced) {
        if (p.Marker != 0) continue;
        const double d = std::hypot(p.X - x, p.Y - y);
        if (d <= radius && (!best || d < best->Distance)) best = SnapHit{SnapKind::Vertex, p.X, p.Y, d};
    }
    return best;
}

} // namespace kestrava
