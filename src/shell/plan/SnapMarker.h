#pragma once
#include "core/snapping/SnapKind.h"

#include <QPointF>
#include <QRect>

#include <optional>

class QPainter;

namespace kestrava {

// The small mark on the plan that shows, before the press, where it would land and on what: a square
// on an end point, a triangle on a mid point, a cross on a crossing, a right-angle foot on a line, a
// ring on a corner already traced. Drawn over the plan image, never into it.
class SnapMarker {
public:
    // Half the mark's width, in pixels.
    static constexpr double Size = 5;

    // Shows the mark of `kind` at a widget point, or none; returns the area to paint again.
    QRect Show(std::optional<SnapKind> kind, QPointF at);
    QRect Hide() { return Show(std::nullopt, {}); }
    void Paint(QPainter& painter) const;

    std::optional<SnapKind> Kind() const { return kind_; }
    QPointF At() const { return at_; }

private:
    QRect Area() const;

    std::optional<SnapKind> kind_;
    QPointF at_;
};

} // namespace kestrava
