/*
 * Sums a figure's cut-out areas and decides whether a newly traced outline may become another one.
 * CutoutRefusal drops the closing points, then tests shape, self-crossing, contact with the outer
 * outline, position inside it and the other cut-outs. That order matters: one corner can answer
 * for a whole ring in Inside only after EdgesMeet has found no contact.
 */
#include "core/figures/Cutouts.h"

#include "core/figures/FigureLetters.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestrava {

double Deductions(const Figure& figure) {
    return std::accumulate(figure.Cutouts.begin(), figure.Cutouts.end(), 0.0,
                           [](double sum, const Cutout& c) { return sum + c.Area; });
}

std::optional<double> GrossArea(const Figure& figure) {
    if (!figure.Area) return std::nullopt;
    // Area is already net, so the cut-outs are added back: 18 left after cut-outs of 1.5 and 0.5
    // gives 20.
    return *figure.Area + Deductions(figure);
}

bool AnyCutouts(const std::vector<Figure>& figures) {
    return std::any_of(figures.begin(), figures.end(), [](const Figure& f) { return !f.Cutouts.empty(); });
}

namespace {

using Ring = std::vector<TabletPoint>;

// The corners of an outline without the closing repeat of its first.
Ring Corners(const Ring& points) {
    // The edge loops wrap from the last corner to the first themselves. A closing repeat left in
    // would add an edge of no length, and CrossesItself would take its neighbours' shared corner
    // for a crossing.
    Ring ring = points;
    while (ring.size() > 1 && ring.back().X == ring.front().X && ring.back().Y == ring.front().Y) ring.pop_back();
    return ring;
}

// Twice the signed area of the triangle o, a, b: its sign tells on which side of the line o-a the
// point b lies, and 0 means on it. For (0,0), (4,0), (0,3) it is 12.
double Cross(const TabletPoint& o, const TabletPoint& a, const TabletPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// Only compares against the box around a and b, so p must already be known to lie on their line;
// Meet asks only after a zero Cross.
bool OnSegment(const TabletPoint& a, const TabletPoint& b, const TabletPoint& p) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// Whether two segments meet at all (touching counts: a cut-out sharing a wall is not inside).
bool Meet(const TabletPoint& a, const TabletPoint& b, const TabletPoint& c, const TabletPoint& d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // A true crossing: the ends of each segment lie strictly on opposite sides of the other.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // What remains is touching or overlapping along one line, where some end lies on the other
    // segment.
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c)) ||
           (d4 == 0 && OnSegment(a, b, d));
}

bool EdgesMeet(const Ring& a, const Ring& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (Meet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

// Even-odd rule: a point of a ring that meets no edge of `ring` is inside or outside all of it.
bool Inside(const Ring& ring, const TabletPoint& p) {
    bool in = false;
    // j trails i and starts at the last corner, which covers the closing edge. The ring must not
    // be empty, or size() - 1 wraps round.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const TabletPoint& a = ring[i];
        const TabletPoint& b = ring[j];
        // Comparing with > on both ends counts a corner level with p for one of its two edges, not
        // both, and skips level edges, so the division is never by zero.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) in = !in;
    }
    return in;
}

// Edges of one ring that meet other than at the corner they share.
bool CrossesItself(const Ring& ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            // The first and last edges share corner 0, so their meeting there is no crossing.
            if (i == 0 && j == n - 1) continue;
            if (Meet(ring[i], ring[i + 1], ring[j], ring[(j + 1) % n])) return true;
        }
    return false;
}

// Comparisons with NaN are false, so without this test such points would pass as meeting nothing.
bool Finite(const Ring& ring) {
    return std::all_of(ring.begin(), ring.end(),
                       [](const TabletPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); });
}

} // namespace

std::optional<std::string> CutoutRefusal(const Figure& figure, const std::vector<TabletPoint>& cutout) {
    const std::string name = FigureName(figure.Letter);
    const Ring outer = Corners(figure.Points);
    const Ring inner = Corners(cutout);
    if (figure.Kind != FigureKind::Outline || outer.size() < 3)
        return "Only an outline can have a cut-out; figure " + name + " is a line.";
    if (inner.size() < 3 || !Finite(inner) || !Finite(outer))
        return "A cut-out is an outline of three points or more, closed on its first point.";
    if (CrossesItself(inner)) return std::string("The cut-out crosses itself, so it is not taken.");
    if (EdgesMeet(inner, outer))
        return "The cut-out crosses or touches the outline of figure " + name + ", so it is not taken.";
    if (!Inside(outer, inner.front()))
        return "The cut-out lies outside figure " + name + ", so it is not taken.";
    for (const Cutout& other : figure.Cutouts) {
        const Ring ring = Corners(other.Points);
        if (ring.size() < 3) continue;
        // With no edges meeting, two rings can still be nested, so both directions are tested: the
        // new one in the old, and the old one in the new.
        if (EdgesMeet(inner, ring) || Inside(ring, inner.front()) || Inside(inner, ring.front()))
            return "The cut-out crosses or overlaps another cut-out of figure " + name + ", so it is not taken.";
    }
    return std::nullopt;
}

} // namespace kestrava
