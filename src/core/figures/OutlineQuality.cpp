/*
 * Judges a closed outline by its points and turns the issues it finds into words and keys.
 * CheckOutline first drops points that repeat the one before, and the closing point, which leaves
 * a ring of distinct points. The crossing and doubling-back tests run only on that ring, because
 * both rely on its neighbours lying apart. Distances are set in millimetres of paper and
 * multiplied by the tablet resolution before they meet the points. One table links each issue to
 * its key and its text for the lookups in both directions.
 */
#include "core/figures/OutlineQuality.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

struct IssueName {
    QualityIssue Issue;
    const char* Key;
    const char* Text;
};
// The keys are the names job files hold, so changing one makes IssueFromKey fail on files that
// carry the old one; the texts are only shown.
const IssueName IssueNames[] = {
    {QualityIssue::SnappedGap, "snapped-gap", "closed from more than 1 mm away"},
    {QualityIssue::SelfCrossing, "self-crossing", "crosses itself"},
    {QualityIssue::ZeroSegment, "zero-length-segment", "has a zero-length segment"},
    {QualityIssue::DoubledBack, "doubled-back", "doubles back on itself"},
    {QualityIssue::FewPoints, "few-points", "has fewer than three distinct points"},
};

// Points closer than this (mm of paper) are the same point: a press that did not move.
constexpr double SamePointMm = 0.05;
// A turn whose far end lies within this distance (mm of paper) of the line it came along doubles back.
constexpr double DoubledBackMm = 0.5;

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a, near zero when the three are in line.
double Cross(const TabletPoint& o, const TabletPoint& a, const TabletPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

int Side(double cross, double tolerance) { return cross > tolerance ? 1 : (cross < -tolerance ? -1 : 0); }

bool Within(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Segments ab and cd meet (crossing, touching or overlapping).
bool Meet(const TabletPoint& a, const TabletPoint& b, const TabletPoint& c, const TabletPoint& d) {
    // Boxes that lie apart cannot meet. This also settles two segments on one line with a gap
    // between them.
    if (std::max(a.X, b.X) < std::min(c.X, d.X) || std::max(c.X, d.X) < std::min(a.X, b.X) ||
        std::max(a.Y, b.Y) < std::min(c.Y, d.Y) || std::max(c.Y, d.Y) < std::min(a.Y, b.Y))
        return false;
    const double scale = std::max({std::fabs(a.X), std::fabs(a.Y), std::fabs(b.X), std::fabs(b.Y), std::fabs(c.X),
                                   std::fabs(c.Y), std::fabs(d.X), std::fabs(d.Y), 1.0});
    // A cross product is a product of two lengths, so its rounding error grows with the square of
    // the coordinates: at 10000 counts the tolerance is 0.0001.
    const double tol = scale * scale * 1e-12;
    const int d1 = Side(Cross(a, b, c), tol), d2 = Side(Cross(a, b, d), tol);
    const int d3 = Side(Cross(c, d, a), tol), d4 = Side(Cross(c, d, b), tol);
    // Each segment has its ends on opposite sides of the other: a true crossing.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    auto on = [](const TabletPoint& p, const TabletPoint& q, const TabletPoint& r) {
        return Within(r.X, p.X, q.X) && Within(r.Y, p.Y, q.Y);
    };
    // Otherwise they meet only where an end of one is in line with the other and inside its box.
    return (d1 == 0 && on(a, b, c)) || (d2 == 0 && on(a, b, d)) || (d3 == 0 && on(c, d, a)) ||
           (d4 == 0 && on(c, d, b));
}

double Length(const TabletPoint& a, const TabletPoint& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// A negative dot product means a turn of more than 90 degrees, and also that neither leg is zero,
// so the division is sound. From (0, 0) to (10, 0) and back to (2, 0.3) the cross product is 3 and
// the longer leg 10: 0.3 off the line, which doubles back at a tolerance of 0.5.
bool DoublesBack(const TabletPoint& a, const TabletPoint& b, const TabletPoint& c, double tolerance) {
    const double ab = Length(a, b), bc = Length(b, c);
    const double dot = (b.X - a.X) * (c.X - b.X) + (b.Y - a.Y) * (c.Y - b.Y);
    if (dot >= 0) return false;
    const double cross = std::fabs(Cross(a, b, c));
    // The shorter leg's far end lies on the longer leg's line.
    return cross / std::max(ab, bc) < tolerance;
}

bool SelfCrossing(const std::vector<TabletPoint>& ring) {
    // `ring` holds distinct consecutive points; segment i runs from ring[i] to ring[i + 1] (wrapping).
    const std::size_t n = ring.size();
    if (n < 4) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const TabletPoint& a = ring[i];
        const TabletPoint& b = ring[(i + 1) % n];
        // Starts two on, since neighbours share a point and Meet would count that as touching. A
        // fold between neighbours is left to DoublesBack.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours across the closing point
            if (Meet(a, b, ring[j], ring[(j + 1) % n])) return true;
        }
    }
    return false;
}

} // namespace

std::vector<QualityIssue> CheckOutline(const std::vector<TabletPoint>& closed, double closingGap,
                                       double countsPerMm) {
    std::vector<QualityIssue> issues;
    if (closingGap > SnapWarningMm * countsPerMm) issues.push_back(QualityIssue::SnappedGap);

    const double same = SamePointMm * countsPerMm;
    bool zero = false;
    std::vector<TabletPoint> ring;
    for (const TabletPoint& p : closed) {
        // Measured from the last point kept, not the last one seen, so a row of tiny steps still
        // yields a point once they add up to more than the tolerance.
        if (!ring.empty() && Length(ring.back(), p) <= same) {
            zero = true;
            continue;
        }
        ring.push_back(p);
    }
    // The closing point is the first one again.
    if (ring.size() > 1 && Length(ring.front(), ring.back()) <= same) ring.pop_back();
    // Too few points for the ring tests, so the answer ends here.
    if (ring.size() < 3) {
        if (zero) issues.push_back(QualityIssue::ZeroSegment);
        issues.push_back(QualityIssue::FewPoints);
        return issues;
    }
    if (SelfCrossing(ring)) issues.push_back(QualityIssue::SelfCrossing);
    if (zero) issues.push_back(QualityIssue::ZeroSegment);
    const std::size_t n = ring.size();
    // The indices wrap, so the corners at the start point are tested too; one hit is enough, as
    // the issue is listed once.
    for (std::size_t i = 0; i < n; ++i) {
        if (DoublesBack(ring[i], ring[(i + 1) % n], ring[(i + 2) % n], DoubledBackMm * countsPerMm)) {
            issues.push_back(QualityIssue::DoubledBack);
            break;
        }
    }
    return issues;
}

const char* IssueText(QualityIssue issue) {
    for (const auto& n : IssueNames)
        if (n.Issue == issue) return n.Text;
    return "";
}

const char* IssueKey(QualityIssue issue) {
    for (const auto& n : IssueNames)
        if (n.Issue == issue) return n.Key;
    return "";
}

// `issue` is left as it was when the key is unknown.
bool IssueFromKey(const std::string& key, QualityIssue& issue) {
    for (const auto& n : IssueNames)
        if (key == n.Key) {
            issue = n.Issue;
            return true;
        }
    return false;
}

std::string DescribeIssues(const std::vector<QualityIssue>& issues) {
    std::string text;
    for (QualityIssue issue : issues) {
        if (!text.empty()) text += "; ";
        text += IssueText(issue);
    }
    return text;
}

} // namespace kestrava
