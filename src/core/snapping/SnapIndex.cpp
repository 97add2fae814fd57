#include "core/snapping/SnapIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrava {

namespace {

// Farther than this from the sheet's corner a number is no drawing's: the piece is left out.
constexpr double FarthestMm = 1e6;
// At most this many cells, whatever the extent: the grid's own arrays stay small.
constexpr double MostCells = 4e6;
// Point codes: the entry's number times four, and what it is.
enum Code : std::uint32_t { StartEnd = 0, FinishEnd = 1, Middle = 2, Crossed = 3 };

bool Usable(const DrawnSegment& s) {
    for (double v : {s.X0, s.Y0, s.X1, s.Y1})
        if (!std::isfinite(v) || std::fabs(v) > FarthestMm) return false;
    return true;
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The nearest point of the segment to (x, y), and the square of its distance.
struct Foot {
    double X, Y, Squared;
};
Foot FootOn(const DrawnSegment& s, double x, double y) {
    const double dx = s.X1 - s.X0, dy = s.Y1 - s.Y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.X0) * dx + (y - s.Y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    // The ends themselves, not a point computed near them: a foot at an end is that end exactly.
    const double fx = t == 0 ? s.X0 : t == 1 ? s.X1 : s.X0 + t * dx;
    const double fy = t == 0 ? s.Y0 : t == 1 ? s.Y1 : s.Y0 + t * dy;
    return {fx, fy, (fx - x) * (fx - x) + (fy - y) * (fy - y)};
}

} // namespace

SnapIndex::SnapIndex(DrawnLines lines) : notes_(std::move(lines.Notes)) {
    segments_ = std::move(lines.Segments);
    const std::size_t before = segments_.size();
    segments_.erase(std::remove_if(segments_.begin(), segments_.end(), [](const DrawnSegment& s) { return !Usable(s); }),
                    segments_.end());
    if (segments_.size() < before)
        notes_.push_back(std::to_string(before - segments_.size()) + " lines with numbers out of range were left out");
    if (segments_.size() > MostDrawnSegments) {
        notes_.push_back(std::to_string(segments_.size() - MostDrawnSegments) + " lines past the first " +
                         std::to_string(MostDrawnSegments) + " were left out");
        segments_.resize(MostDrawnSegments);
    }
    segments_.shrink_to_fit();
    if (segments_.empty()) return;
    Frame();
    IndexSegments();
    FindCrossings();
    IndexPoints();
}

void SnapIndex::Frame() {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    double length = 0;
    for (const DrawnSegment& s : segments_) {
        left = std::min({left, s.X0, s.X1});
        right = std::max({right, s.X0, s.X1});
        top = std::min({top, s.Y0, s.Y1});
        bottom = std::max({bottom, s.Y0, s.Y1});
        length += std::hypot(s.X1 - s.X0, s.Y1 - s.Y0);
    }
    const double n = static_cast<double>(segments_.size());
    const double width = right - left, height = bottom - top;
    // About one line a cell by area; wider where the lines are long, so that a line does not pass through
    // more than a few cells on the average; never more cells than MostCells.
    double cell = std::sqrt(std::max(width * height, 1e-6) / n);
    cell = std::max({cell, length / (3 * n), std::sqrt(std::max(width * height, 1e-6) / MostCells), 1e-3});
    cell = std::max({cell, width / MostCells, height / MostCells});
    cell_ = cell;
    x0_ = left;
    y0_ = top;
    columns_ = static_cast<std::size_t>(width / cell) + 1;
    rows_ = static_cast<std::size_t>(height / cell) + 1;
}

std::size_t SnapIndex::CellOf(double x, double y) const {
    const double cx = std::floor((x - x0_) / cell_), cy = std::floor((y - y0_) / cell_);
    const std::size_t column = static_cast<std::size_t>(std::clamp(cx, 0.0, static_cast<double>(columns_ - 1)));
    const std::size_t row = static_cast<std::size_t>(std::clamp(cy, 0.0, static_cast<double>(rows_ - 1)));
    return row * columns_ + column;
}

// Every cell whose square the segment touches: column by column, the rows between the segment's heights
// at the column's two sides.
template <typename Visit> void SnapIndex::ForCellsOnSegment(const DrawnSegment& s, Visit visit) const {
    const double left = std::min(s.X0, s.X1), right = std::max(s.X0, s.X1);
    const std::size_t first = CellOf(left, s.Y0) % columns_, last = CellOf(right, s.Y0) % columns_;
    const double dx = s.X1 - s.X0, dy = s.Y1 - s.Y0;
    for (std::size_t column = first; column <= last; ++column) {
        double a = std::max(left, x0_ + static_cast<double>(column) * cell_);
        double b = std::min(right, x0_ + static_cast<double>(column + 1) * cell_);
        if (column == first) a = left;
        if (column == last) b = right;
        double ya = s.Y0, yb = s.Y1;
        if (dx != 0) {
            ya = s.Y0 + (a - s.X0) / dx * dy;
            yb = s.Y0 + (b - s.X0) / dx * dy;
        }
        const std::size_t top = CellOf(left, std::min(ya, yb)) / columns_;
        const std::size_t bottom = CellOf(left, std::max(ya, yb)) / columns_;
        for (std::size_t row = top; row <= bottom; ++row) visit(row * columns_ + column);
    }
}

void SnapIndex::IndexSegments() {
    const std::size_t cells = columns_ * rows_;
    lines_.Starts.assign(cells + 1, 0);
    for (const DrawnSegment& s : segments_) ForCellsOnSegment(s, [&](std::size_t c) { ++lines_.Starts[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) lines_.Starts[c + 1] += lines_.Starts[c];
    lines_.Entries.resize(lines_.Starts[cells]);
    std::vector<std::uint32_t> fill(lines_.Starts.begin(), lines_.Starts.end() - 1);
    for (std::uint32_t i = 0; i < segments_.size(); ++i)
        ForCellsOnSegment(segments_[i], [&](std::size_t c) { lines_.Entries[fill[c]++] = i; });
}

void SnapIndex::FindCrossings() {
    const std::size_t cells = lines_.Starts.size() - 1;
    // Each cell may keep its share of MostCrossings (and never fewer than LeastCellCrossings), so that a
    // page too crowded for all of them loses some everywhere, not all of its lower half.
    std::size_t occupied = 0;
    for (std::size_t c = 0; c < cells; ++c) occupied += lines_.Starts[c + 1] - lines_.Starts[c] >= 2;
    const std::size_t share = std::max(LeastCellCrossings, MostCrossings / std::max<std::size_t>(occupied, 1));
    std::vector<float> length(segments_.size());
    for (std::size_t i = 0; i < segments_.size(); ++i)
        length[i] = static_cast<float>(std::hypot(segments_[i].X1 - segments_[i].X0, segments_[i].Y1 - segments_[i].Y0));
    // Walls and frames are long, hatching strokes short: the longest lines are looked at first.
    auto longer = [&length](std::uint32_t a, std::uint32_t b) { return length[a] > length[b]; };

    std::size_t crowded = 0, full = 0;
    std::vector<std::uint32_t> looked; // the lines of one cell whose crossings are looked for
    for (std::size_t c = 0; c < cells && crossings_.size() < MostCrossings; ++c) {
        const std::uint32_t begin = lines_.Starts[c], end = lines_.Starts[c + 1];
        if (end - begin < 2) continue;
        looked.assign(lines_.Entries.begin() + begin, lines_.Entries.begin() + end);
        if (looked.size() > CrowdedCell) {
            ++crowded;
            std::nth_element(looked.begin(), looked.begin() + CrowdedCell - 1, looked.end(), longer);
            looked.resize(CrowdedCell);
        }
        std::sort(looked.begin(), looked.end(), longer);
        // A crossing belongs to the cell holding it (a hair wider, so that one on a cell's edge is not
        // lost to rounding; kept twice it is the same point).
        const double column = static_cast<double>(c % columns_), row = static_cast<double>(c / columns_);
        const double hair = cell_ * 1e-9;
        const double left = x0_ + column * cell_ - hair, right = left + cell_ + 2 * hair;
        const double top = y0_ + row * cell_ - hair, bottom = top + cell_ + 2 * hair;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < looked.size() && kept < share; ++i) {
            const DrawnSegment& p = segments_[looked[i]];
            const double rx = p.X1 - p.X0, ry = p.Y1 - p.Y0;
            for (std::size_t j = i + 1; j < looked.size() && kept < share; ++j) {
                const DrawnSegment& q = segments_[looked[j]];
                const double sx = q.X1 - q.X0, sy = q.Y1 - q.Y0;
                const double d = Cross(rx, ry, sx, sy);
                // Parallel (or a piece of no length): no single crossing.
                if (std::fabs(d) <= 1e-12 * std::hypot(rx, ry) * std::hypot(sx, sy) || d == 0) continue;
                const double ex = q.X0 - p.X0, ey = q.Y0 - p.Y0;
                const double t = Cross(ex, ey, sx, sy) / d, u = Cross(ex, ey, rx, ry) / d;
                constexpr double slack = 1e-12;
                if (t < -slack || t > 1 + slack || u < -slack || u > 1 + slack) continue;
                // Two lines that only meet end to end (the corners of an outline) cross nowhere new.
                const bool pAtEnd = t <= slack || t >= 1 - slack, qAtEnd = u <= slack || u >= 1 - slack;
                if (pAtEnd && qAtEnd) continue;
                const double x = p.X0 + t * rx, y = p.Y0 + t * ry;
                if (x < left || x > right || y < top || y > bottom) continue;
                crossings_.push_back({x, y});
                ++kept;
            }
        }
        full += kept == share;
    }
    if (crowded)
        notes_.push_back("in " + std::to_string(crowded) + " places crowded with lines (hatching) only the crossings of the " +
                         std::to_string(CrowdedCell) + " longest lines were looked for");
    if (full)
        notes_.push_back("in " + std::to_string(full) + " places crowded with crossings only " + std::to_string(share) +
                         " were kept");
    crossings_.shrink_to_fit();
}

SnapIndex::Point SnapIndex::PointOf(std::uint32_t code) const {
    const std::uint32_t n = code >> 2;
    switch (code & 3) {
    case StartEnd: return {segments_[n].X0, segments_[n].Y0};
    case FinishEnd: return {segments_[n].X1, segments_[n].Y1};
    case Middle: return {(segments_[n].X0 + segments_[n].X1) / 2, (segments_[n].Y0 + segments_[n].Y1) / 2};
    default: return crossings_[n];
    }
}

SnapKind SnapIndex::KindOf(std::uint32_t code) const {
    switch (code & 3) {
    case StartEnd:
    case FinishEnd: return SnapKind::End;
    case Middle: return SnapKind::Mid;
    default: return SnapKind::Crossing;
    }
}

void SnapIndex::IndexPoints() {
    std::vector<std::uint32_t> codes;
    for (std::uint32_t i = 0; i < segments_.size(); ++i) {
        const std::uint8_t flags = segments_[i].Flags;
        if (flags & DrawnSegment::StartIsEnd) codes.push_back(i << 2 | StartEnd);
        if (flags & DrawnSegment::FinishIsEnd) codes.push_back(i << 2 | FinishEnd);
        if (flags & DrawnSegment::Straight) codes.push_back(i << 2 | Middle);
    }
    for (std::uint32_t i = 0; i < crossings_.size(); ++i) codes.push_back(i << 2 | Crossed);
    const std::size_t cells = columns_ * rows_;
    points_.Starts.assign(cells + 1, 0);
    for (std::uint32_t code : codes) {
        const Point p = PointOf(code);
        ++points_.Starts[CellOf(p.X, p.Y) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) points_.Starts[c + 1] += points_.Starts[c];
    points_.Entries.resize(codes.size());
    std::vector<std::uint32_t> fill(points_.Starts.begin(), points_.Starts.end() - 1);
    for (std::uint32_t code : codes) {
        const Point p = PointOf(code);
        points_.Entries[fill[CellOf(p.X, p.Y)]++] = code;
    }
}

std::optional<SnapHit> SnapIndex::Query(double x, double y, double radius) const {
    if (segments_.empty() || !(radius > 0) || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    // Out of the grid's reach altogether: nothing there.
    const double right = x0_ + static_cast<double>(columns_) * cell_, bottom = y0_ + static_cast<double>(rows_) * cell_;
    if (x + radius < x0_ || x - radius > right || y + radius < y0_ || y - radius > bottom) return std::nullopt;
    const std::size_t first = CellOf(x - radius, y - radius), last = CellOf(x + radius, y + radius);
    const std::size_t left = first % columns_, top = first / columns_;
    const std::size_t rightColumn = last % columns_, bottomRow = last / columns_;
    const double reach2 = radius * radius;

    std::optional<SnapHit> best;
    int bestRank = 3;
    double best2 = reach2;
    auto offer = [&](SnapKind kind, double px, double py, double d2) {
        const int rank = SnapRank(kind);
        if (d2 > reach2) return;
        if (best && (rank > bestRank || (rank == bestRank && d2 >= best2))) return;
        best = SnapHit{kind, px, py, 0};
        bestRank = rank;
        best2 = d2;
    };
    for (std::size_t row = top; row <= bottomRow; ++row)
        for (std::size_t c = row * columns_ + left; c <= row * columns_ + rightColumn; ++c)
            for (std::uint32_t e = points_.Starts[c]; e < points_.Starts[c + 1]; ++e) {
                const std::uint32_t code = points_.Entries[e];
                const Point p = PointOf(code);
                offer(KindOf(code), p.X, p.Y, (p.X - x) * (p.X - x) + (p.Y - y) * (p.Y - y));
            }
    if (!best) {
        for (std::size_t row = top; row <= bottomRow; ++row)
            for (std::size_t c = row * columns_ + left; c <= row * columns_ + rightColumn; ++c)
                for (std::uint32_t e = lines_.Starts[c]; e < lines_.Starts[c + 1]; ++e) {
                    const Foot f = FootOn(segments_[lines_.Entries[e]], x, y);
                    offer(SnapKind::OnLine, f.X, f.Y, f.Squared);
                }
    }
    if (best) best->Distance = std::sqrt(best2);
    return best;
}

std::size_t SnapIndex::Bytes() const {
    return segments_.capacity() * sizeof(DrawnSegment) + crossings_.capacity() * sizeof(Point) +
           (lines_.Starts.capacity() + lines_.Entries.capacity() + points_.Starts.capacity() +
            points_.Entries.capacity()) *
               sizeof(std::uint32_t);
}

} // namespace kestrava
