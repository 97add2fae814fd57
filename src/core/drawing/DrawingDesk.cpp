/*
 * Holds the open drawing and the transform that lays its paper millimetres on tablet counts. Open,
 * Register and Close change that state and finish in Show, which brings the plan's extent, the
 * menu items and the drawing box into line with it. Register does nothing while no drawing is
 * open.
 */
#include "core/drawing/DrawingDesk.h"

#include <algorithm>

namespace kestrava {

DrawingDesk::DrawingDesk(DigitiserState& digitiser, const SettingsRecord& settings, PlanView& plan,
                         DisplayModel& model)
    : digitiser_(digitiser), settings_(settings), plan_(plan), model_(model) {}

void DrawingDesk::Open(DrawingState drawing) {
    drawing_ = std::move(drawing);
    // Any registration that came with the state is dropped, since the sheet is laid afresh below.
    drawing_.Registered = false;
    drawing_.RegistrationRmsMm = 0;
    drawing_.RegistrationPoints = 0;
    if (MouseFrame()) {
        // A figure traced at the drawing's printed scale then reads in real units.
        digitiser_.TabletWidth = drawing_.WidthMm;
        digitiser_.TabletHeight = drawing_.HeightMm;
    }
    // Must follow the frame change above, because the placement is worked out from the tablet
    // height now in force.
    drawing_.PaperToCounts = UnregisteredPlacement(digitiser_.TabletHeight, digitiser_.Resolution);
    Show();
}

void DrawingDesk::Close() {
    drawing_ = DrawingState{};
    digitiser_.TabletWidth = settings_.TabletWidth;
    digitiser_.TabletHeight = settings_.TabletHeight;
    Show();
}

void DrawingDesk::Register(const PlaneTransform& paperToCounts, double rmsMm, int points) {
    if (!drawing_.Open()) return;
    drawing_.PaperToCounts = paperToCounts;
    drawing_.Registered = true;
    drawing_.RegistrationRmsMm = rmsMm;
    drawing_.RegistrationPoints = points;
    Show();
}

std::optional<CountRect> DrawingDesk::Extent() const {
    if (!drawing_.Open()) return std::nullopt;
    // All four corners are needed, as a registration may rotate the sheet and any corner can then
    // be the outermost.
    const FitPoint corners[] = {{0, 0}, {drawing_.WidthMm, 0}, {0, drawing_.HeightMm}, {drawing_.WidthMm, drawing_.HeightMm}};
    // Starts inside out so that the first corner replaces all four sides; Top is the largest Y.
    CountRect box{1e300, -1e300, -1e300, 1e300};
    for (const FitPoint& corner : corners) {
        const FitPoint p = drawing_.PaperToCounts.Apply(corner);
        box.Left = std::min(box.Left, p.X);
        box.Right = std::max(box.Right, p.X);
        box.Top = std::max(box.Top, p.Y);
        box.Bottom = std::min(box.Bottom, p.Y);
    }
    return box;
}

void DrawingDesk::Show() {
    const bool open = drawing_.Open();
    plan_.SetDrawingExtent(Extent());
    model_.SetEnabled("MnuCloseDrawing", open);
    model_.SetEnabled("MnuRegisterDrawing", open && !MouseFrame());
    std::string shown = drawing_.Name;
    // Page counts from 0, so Page 0 of 3 shows as "(page 1 of 3)"; a single page gets no suffix.
    if (open && drawing_.PageCount > 1)
        shown += " (page " + std::to_string(drawing_.Page + 1) + " of " + std::to_string(drawing_.PageCount) + ")";
    model_.SetText("TxtDrawing", shown);
    model_.SetVisible("TxtDrawing", open);
    model_.SetVisible("LblDrawing", open);
}

} // namespace kestrava
