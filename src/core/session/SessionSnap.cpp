// The session's side of snapping: the shown sheet's own lines, and where a press of the mouse (or, when
// asked for, of a registered tablet) lands. Without a drawing, with snapping off or nothing in reach,
// a press stays exactly where it was.
#include "core/session/Session.h"

namespace kestrava {

void Session::SetDrawnLines(DrawnLines lines) {
    snapTarget_.reset();
    if (sheets_.Current().IsTabletArea()) {
        snap_.DropLines();
        return;
    }
    snap_.SetLines(std::make_shared<const SnapIndex>(std::move(lines)));
}

bool Session::SetSnapLines(std::shared_ptr<const SnapIndex> lines, const std::string& path, int page) {
    const DrawingState& shown = desk_.State();
    if (sheets_.Current().IsTabletArea() || !shown.Open() || shown.Path != path || shown.Page != page) return false;
    snapTarget_.reset();
    snap_.SetLines(std::move(lines));
    return true;
}

std::optional<SnapHit> Session::SnapAt(double x, double y, bool tablet) const {
    const DrawingState& drawing = desk_.State();
    if (!snapSettings_.On() || sheets_.Current().IsTabletArea() || !drawing.Open()) return std::nullopt;
    // The mouse is the pointing device only in the pointer format; a tablet's presses come on the line.
    if (tablet ? !(snapSettings_.TabletPresses() && drawing.Registered) : settings_.Emulation != "Format7")
        return std::nullopt;
    // The reach is the same few pixels of the screen at any zoom.
    if (!plan_.View().HasViewport()) return std::nullopt;
    const double radius = snapSettings_.RadiusPx() * plan_.View().CountsPerPixel();
    return snap_.Find(x, y, radius, drawing.PaperToCounts, points_.Points());
}

void Session::SnapPress(double& x, double& y) const {
    if (const std::optional<SnapHit> hit = SnapAt(x, y, false)) {
        x = hit->X;
        y = hit->Y;
    }
}

void Session::ToggleSnap() {
    snapSettings_.Toggle();
    snapTarget_.reset();
}

void Session::SnapTabletPress(DigitiserPoint& press) const {
    if (const std::optional<SnapHit> hit = SnapAt(press.X, press.Y, true)) {
        press.X = hit->X;
        press.Y = hit->Y;
    }
}

} // namespace kestrava
