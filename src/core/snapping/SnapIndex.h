#pragma once
#include "core/snapping/SnapKind.h"
#include "platform/DrawnLines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// The places of one page's lines a pointer may snap to, in sheet millimetres: the end points and mid
// points the drawing marks, the crossings of its lines, and the lines themselves for the nearest point
// on one. A uniform grid over the lines' extent, sized to hold a few lines a cell, keeps a query to the
// cells within its reach; every list is one flat array, so a million lines cost a few tens of MB.
//
// Crossings are found cell by cell. Hatching crowds lines into a cell and its crossings would grow as
// the square of them: in a cell holding more than CrowdedCell lines only the crossings of its CrowdedCell
// longest lines are looked for (the walls, not the strokes; every end point and line still snaps), so a
// cell costs at most CrowdedCell² / 2 tests. A cell keeps at most its share of MostCrossings (never
// fewer than LeastCellCrossings), those of its longest lines first, so that a page with too many loses
// some in its most crowded places, not all in its last rows. Both are noted.
class SnapIndex {
public:
    static constexpr std::size_t CrowdedCell = 32;
    static constexpr std::size_t MostCrossings = 2'000'000;
    static constexpr std::size_t LeastCellCrossings = 16;

    SnapIndex() = default;
    // Built on whatever thread reads the page; a built index is only read.
    explicit SnapIndex(DrawnLines lines);

    // The best place within `radius` mm of (x, y): an end point or crossing, else a mid point, else
    // the nearest point on a line; the nearest of its kind. None when nothing is in reach.
    std::optional<SnapHit> Query(double x, double y, double radius) const;

    bool Empty() const { return segments_.empty(); }
    std::size_t SegmentCount() const { return segments_.size(); }
    std::size_t CrossingCount() const { return crossings_.size(); }
    // The lines' own notes and the index's: lines left out, crossings not kept.
    const std::vector<std::string>& Notes() const { return notes_; }
    // Bytes held, for the benchmark's figures.
    std::size_t Bytes() const;

private:
    struct Point {
        double X, Y;
    };
    // A cell's entries are [Starts[c], Starts[c + 1]) of Entries.
    struct Cells {
        std::vector<std::uint32_t> Starts;
        std::vector<std::uint32_t> Entries;
    };

    void Frame();
    std::size_t CellOf(double x, double y) const;
    template <typename Visit> void ForCellsOnSegment(const DrawnSegment& s, Visit visit) const;
    void IndexSegments();
    void FindCrossings();
    void IndexPoints();
    Point PointOf(std::uint32_t code) const;
    SnapKind KindOf(std::uint32_t code) const;

    std::vector<DrawnSegment> segments_;
    std::vector<Point> crossings_;
    std::vector<std::string> notes_;
    double x0_ = 0, y0_ = 0, cell_ = 1;
    std::size_t columns_ = 0, rows_ = 0;
    Cells lines_;  // segment numbers by the cells they pass through
    Cells points_; // end points, mid points and crossings by their cell, coded as below
};

} // namespace kestrava
