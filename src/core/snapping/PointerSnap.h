#pragma once
#include "calibration/PointFit.h"
#include "core/geometry/PointList.h"
#include "core/snapping/SnapIndex.h"

#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

// Where a pointer at a point of the plan snaps to, in tablet counts: to the shown sheet's own lines
// (their index is in sheet millimetres, placed on the plan by the drawing's paper-to-counts transform),
// else to a corner of a figure already traced on the sheet.
class PointerSnap {
public:
    // The lines of the shown sheet; none (a scan, or not read yet) leaves only the traced corners.
    void SetLines(std::shared_ptr<const SnapIndex> lines) { lines_ = std::move(lines); }
    void DropLines() { lines_.reset(); }
    const SnapIndex* Lines() const { return lines_.get(); }

    // The best place within `radius` counts of (x, y); its point is in counts at full precision, a corner
    // exactly as traced. `traced` are the sheet's points: count markers are no corners.
    std::optional<SnapHit> Find(double x, double y, double radius, const PlaneTransform& paperToCounts,
                                const std::vector<PointList::Point>& traced) const;

private:
    std::shared_ptr<const SnapIndex> lines_;
};

} // namespace kestrava
