/*
 * Turns path operators into straight pieces in sheet millimetres and keeps the parts that fall on
 * the sheet. Points go through ctm_ as each operator arrives, so a later Concat does not move
 * pieces already built. Pieces wait in path_, and those that would close open subpaths in
 * closers_, until Paint cuts them to the sheet into out_ or Discard drops them. Saving and
 * restoring the matrix leaves the path as it is.
 */
#include "platform/qt/drawing/pdf/PathLines.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

// Points are row vectors, so the order counts: with f doubling and s shifting x by 10, x = 3 gives
// 6 and then 16, while the other order gives 26.
PdfMatrix Then(const PdfMatrix& f, const PdfMatrix& s) {
    return {f.A * s.A + f.B * s.C,        f.A * s.B + f.B * s.D,        f.C * s.A + f.D * s.C,
            f.C * s.B + f.D * s.D,        f.E * s.A + f.F * s.C + s.E, f.E * s.B + f.F * s.D + s.F};
}

bool IsFinite(const PdfMatrix& m) {
    return std::isfinite(m.A) && std::isfinite(m.B) && std::isfinite(m.C) && std::isfinite(m.D) &&
           std::isfinite(m.E) && std::isfinite(m.F);
}

namespace {

// The part of the segment inside [0, width] x [0, height] as parameters t0 <= t1 along it; false when
// none of it is (Liang and Barsky's clip).
bool Inside(double x0, double y0, double x1, double y1, double width, double height, double& t0, double& t1) {
    t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    // For the edges x = 0, x = width, y = 0 and y = height in turn, p < 0 means the line comes in
    // across the edge, p > 0 that it goes out. From x = -50 to 150 on a width of 100, r is 0.25
    // and then 0.75: the middle half is inside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, width - x0, y0, height - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    return t0 <= t1;
}

constexpr std::uint8_t Ends = DrawnSegment::StartIsEnd | DrawnSegment::FinishIsEnd;

} // namespace

PathLines::PathLines(const PdfMatrix& userToSheet, double sheetWidthMm, double sheetHeightMm, DrawnLines& out)
    : ctm_(userToSheet), widthMm_(sheetWidthMm), heightMm_(sheetHeightMm), out_(out) {}

std::size_t PathLines::Save() {
    const std::size_t depth = saved_.size() + deepSaves_;
    if (saved_.size() < MostSaves) {
        saved_.push_back(ctm_);
    } else {
        // Only the first save past MostSaves records the matrix, so undoing all the deep ones is
        // exact, while undoing some of them can only be counted.
        if (deepSaves_ == 0) deepEntry_ = ctm_;
        ++deepSaves_;
    }
    return depth;
}

void PathLines::Restore() {
    if (deepSaves_ > 0) {
        if (--deepSaves_ == 0) {
            ctm_ = deepEntry_;
            deepChanged_ = deepUnknown_ = false;
        } else if (deepChanged_) {
            // The matrix this restore would bring back was not kept, so pieces are refused until
            // the last deep save is undone and deepEntry_ applies.
            deepUnknown_ = true;
        }
    } else if (!saved_.empty()) {
        ctm_ = saved_.back();
        saved_.pop_back();
    }
}

void PathLines::RestoreTo(std::size_t depth) {
    while (saved_.size() + deepSaves_ > depth) Restore();
}

bool PathLines::Concat(const PdfMatrix& m) {
    const PdfMatrix next = Then(m, ctm_);
    if (!IsFinite(next)) return false;
    ctm_ = next;
    if (deepSaves_ > 0) deepChanged_ = true;
    return true;
}

PathLines::Point PathLines::Sheet(double x, double y) const {
    return {ctm_.A * x + ctm_.C * y + ctm_.E, ctm_.B * x + ctm_.D * y + ctm_.F};
}

bool PathLines::Usable(Point from, Point to) {
    // Beyond that a line's cut at the sheet's edge is lost in the rounding of its far end.
    const auto placeable = [](Point p) { return std::abs(p.X) <= FarthestMm && std::abs(p.Y) <= FarthestMm; };
    // NaN fails both comparisons, so it is refused and counted here too.
    if (!placeable(from) || !placeable(to)) {
        ++notFinite_;
        return false;
    }
    if (from.X == to.X && from.Y == to.Y) return false; // a dot has no line to snap to
    if (deepUnknown_) {
        ++notPlaced_;
        return false;
    }
    return true;
}

void PathLines::Add(Point from, Point to, std::uint8_t flags) {
    if (full_ || !Usable(from, to)) return;
    // Pending pieces count as well, and Keep adds at most one segment for each, so painting cannot
    // take out_ past the limit.
    if (out_.Segments.size() + path_.size() + closers_.size() >= MostDrawnSegments) {
        full_ = true;
        return;
    }
    path_.push_back({from.X, from.Y, to.X, to.Y, flags});
}

void PathLines::AddCloser() {
    // After ClosePath current_ equals start_, so Usable refuses the piece and a closed subpath
    // gets no second closing line.
    if (!hasCurrent_ || full_ || !Usable(current_, start_)) return;
    if (out_.Segments.size() + path_.size() + closers_.size() >= MostDrawnSegments) {
        full_ = true;
        return;
    }
    closers_.push_back({current_.X, current_.Y, start_.X, start_.Y, Ends | DrawnSegment::Straight});
}

void PathLines::MoveTo(double x, double y) {
    // This needs the old start_, so it comes before the new point overwrites it.
    AddCloser();
    start_ = current_ = Sheet(x, y);
    hasCurrent_ = true;
}

void PathLines::LineTo(double x, double y) {
    if (!hasCurrent_) {
        ++withoutStart_;
        return;
    }
    const Point to = Sheet(x, y);
    Add(current_, to, Ends | DrawnSegment::Straight);
    current_ = to;
}

void PathLines::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    Curve(Sheet(x1, y1), Sheet(x2, y2), Sheet(x3, y3));
}

void PathLines::CurveFromCurrent(double x2, double y2, double x3, double y3) {
    Curve(current_, Sheet(x2, y2), Sheet(x3, y3));
}

void PathLines::CurveToEnd(double x1, double y1, double x3, double y3) {
    const Point p3 = Sheet(x3, y3);
    Curve(Sheet(x1, y1), p3, p3);
}

void PathLines::Curve(Point p1, Point p2, Point p3) {
    if (!hasCurrent_) {
        ++withoutStart_;
        return;
    }
    const Point p0 = current_;
    current_ = p3;
    // The second differences bound how far the curve strays from its chords: n pieces keep within
    // 3/4 of the larger over n squared.
    const double d = std::max(std::hypot(p0.X - 2 * p1.X + p2.X, p0.Y - 2 * p1.Y + p2.Y),
                              std::hypot(p1.X - 2 * p2.X + p3.X, p1.Y - 2 * p2.Y + p3.Y));
    constexpr int MostPieces = 256;
    // Clamped before it is a whole number: a curve far out needs more than an int holds.
    const double wanted = std::ceil(std::sqrt(0.75 * d / CurveToleranceMm));
    // A d of 1 mm gives the root of 75, rounded up to 9 pieces; a d of 0 is raised to 1 piece.
    // Above about 874 mm the cap of 256 decides and the gap may exceed CurveToleranceMm.
    const int pieces = std::isfinite(wanted) && wanted < MostPieces ? std::max(1, static_cast<int>(wanted)) : MostPieces;
    Point from = p0;
    for (int i = 1; i <= pieces; ++i) {
        // The last piece takes p3 itself, not a computed point, so it meets current_ exactly.
        Point to = p3;
        if (i < pieces) {
            const double t = static_cast<double>(i) / pieces, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
            to = {a * p0.X + b * p1.X + c * p2.X + e * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + e * p3.Y};
        }
        // Joints between pieces come from the flattening and are not ends in the drawing, so only
        // the curve's own two ends are flagged.
        std::uint8_t flags = 0;
        if (i == 1) flags |= DrawnSegment::StartIsEnd;
        if (i == pieces) flags |= DrawnSegment::FinishIsEnd;
        Add(from, to, flags);
        from = to;
    }
}

void PathLines::ClosePath() {
    if (!hasCurrent_) {
        ++withoutStart_;
        return;
    }
    Add(current_, start_, Ends | DrawnSegment::Straight);
    current_ = start_;
}

void PathLines::Rectangle(double x, double y, double width, double height) {
    MoveTo(x, y);
    LineTo(x + width, y);
    LineTo(x + width, y + height);
    LineTo(x, y + height);
    ClosePath();
}

void PathLines::Keep(const DrawnSegment& s) {
    double t0 = 0, t1 = 1;
    if (!Inside(s.X0, s.Y0, s.X1, s.Y1, widthMm_, heightMm_, t0, t1)) return;
    if (t0 == 0 && t1 == 1) {
        out_.Segments.push_back(s);
        return;
    }
    // A cut piece keeps no mid point, and an end that was cut off is not the drawing's.
    const double dx = s.X1 - s.X0, dy = s.Y1 - s.Y0;
    DrawnSegment cut{s.X0 + t0 * dx, s.Y0 + t0 * dy, s.X0 + t1 * dx, s.Y0 + t1 * dy, 0};
    if (t0 == 0) cut.Flags |= s.Flags & DrawnSegment::StartIsEnd;
    if (t1 == 1) cut.Flags |= s.Flags & DrawnSegment::FinishIsEnd;
    if (t0 == 0) cut.X0 = s.X0, cut.Y0 = s.Y0;
    if (t1 == 1) cut.X1 = s.X1, cut.Y1 = s.Y1;
    // What rounding puts a hair past the edge is on it.
    cut.X0 = std::clamp(cut.X0, 0.0, widthMm_), cut.X1 = std::clamp(cut.X1, 0.0, widthMm_);
    cut.Y0 = std::clamp(cut.Y0, 0.0, heightMm_), cut.Y1 = std::clamp(cut.Y1, 0.0, heightMm_);
    // A segment that only touches the sheet at a point is cut to no length and dropped.
    if (cut.X0 != cut.X1 || cut.Y0 != cut.Y1) out_.Segments.push_back(cut);
}

void PathLines::Paint(bool stroke, bool fill) {
    // Closes the last subpath, as MoveTo did the earlier ones; it must run before Discard clears
    // hasCurrent_.
    if (fill) AddCloser();
    if (stroke || fill) {
        for (const DrawnSegment& s : path_) Keep(s);
        if (fill)
            for (const DrawnSegment& s : closers_) Keep(s);
    }
    Discard();
}

void PathLines::Discard() {
    path_.clear();
    closers_.clear();
    hasCurrent_ = false;
}

} // namespace kestrava
