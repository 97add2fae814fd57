/*
 * The drawing is kept twice: Ops is the history of calls, while Shown and ShownTexts hold what is
 * still on screen. The mode set by SetPenMode is stamped on later calls and decides whether a line
 * can cancel an earlier one.
 */
#include "support/RecordingSurface.h"

#include <algorithm>

namespace kestrava::testing {

void RecordingSurface::SetFrame(double left, double top, double right, double bottom) {
    Ops.push_back({Op::Frame, left, top, right, bottom, {}, mode_, {}, {}, 1});
}

void RecordingSurface::SetPenMode(PenMode mode) {
    mode_ = mode;
    Ops.push_back({Op::Pen, 0, 0, 0, 0, {}, mode, {}, {}, 1});
}

void RecordingSurface::FillRect(double x1, double y1, double x2, double y2, Rgb colour) {
    Ops.push_back({Op::Fill, x1, y1, x2, y2, colour, mode_, {}, {}, 1});
    // The rectangle's size plays no part: even a small fill empties both lists.
    Shown.clear();
    ShownTexts.clear();
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    Ops.push_back({Op::Line, x1, y1, x2, y2, colour, mode_, {}, {}, 1});
    if (mode_ == PenMode::Xor) {
        // Either direction matches: an Xor line from (0,0) to (5,5) is cancelled by one from (5,5)
        // to (0,0) in the same colour. Coordinates are compared exactly.
        auto same = [&](const ShownLine& l) {
            return l.Mode == PenMode::Xor && l.Colour == colour &&
                   ((l.X1 == x1 && l.Y1 == y1 && l.X2 == x2 && l.Y2 == y2) ||
                    (l.X1 == x2 && l.Y1 == y2 && l.X2 == x1 && l.Y2 == y1));
        };
        auto it = std::find_if(Shown.begin(), Shown.end(), same);
        if (it != Shown.end()) {
            // One match is removed per call, so three equal Xor lines leave one shown.
            Shown.erase(it);
            return;
        }
    }
    Shown.push_back({x1, y1, x2, y2, colour, mode_});
}

// A polygon goes into Ops alone and hides no line or text already shown.
void RecordingSurface::FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) {
    Op op{Op::Polygon, 0, 0, 0, 0, colour, mode_, {}, {}, 1};
    op.Outline = outline;
    op.Opacity = opacity;
    Ops.push_back(op);
}

void RecordingSurface::Text(double x, double y, const std::string& text, Rgb colour) {
    Op op{Op::Text, x, y, 0, 0, colour, mode_, text, {}, 1};
    Ops.push_back(op);
    ShownTexts.push_back(op);
}

void RecordingSurface::Refresh() { Ops.push_back({Op::Refresh, 0, 0, 0, 0, {}, mode_, {}, {}, 1}); }

std::size_t RecordingSurface::Count(Op::Kind kind) const {
    return static_cast<std::size_t>(std::count_if(Ops.begin(), Ops.end(), [&](const Op& o) { return o.K == kind; }));
}

} // namespace kestrava::testing
