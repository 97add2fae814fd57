#pragma once
#include "core/geometry/ArcGeometry.h"
#include "core/geometry/PointList.h"

#include <cstddef>
#include <vector>

namespace kestrava {

// The lines that draw the stored points [first, end): each figure's segments, an arc as many short
// lines, nothing between one figure's end and the next one's start. An arc still waiting for its end
// point is not drawn (the rubber band shows from its middle point).
template <class Line>
void ForEachPiece(const std::vector<PointList::Point>& list, std::size_t first, std::size_t end, Line&& line) {
    for (std::size_t i = first + 1; i < end; ++i) {
        const PointList::Point& a = list[i - 1];
        const PointList::Point& b = list[i];
        if (a.End || a.Marker > 0 || b.Marker > 0) continue; // a count's markers are joined to nothing
        if (!b.Arc || b.End) {
            line(a.X, a.Y, b.X, b.Y);
            continue;
        }
        if (i + 1 >= end) break;
        const PointList::Point& c = list[i + 1];
        const std::vector<TabletPoint> arc = FlattenArc(a.X, a.Y, b.X, b.Y, c.X, c.Y);
        for (std::size_t k = 1; k < arc.size(); ++k) line(arc[k - 1].X, arc[k - 1].Y, arc[k].X, arc[k].Y);
        ++i;
    }
}

} // namespace kestrava
