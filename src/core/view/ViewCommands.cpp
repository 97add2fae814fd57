#include "core/view/ViewCommands.h"

#include <cmath>

namespace kestrava {

namespace {

// The plan moves the opposite way to the view: panning left brings in what lies left of it.
struct PanCommand {
    const char* Name;
    double Across; // eighths of the view's width the plan moves right
    double Down;   // eighths of its height the plan moves down
};
constexpr PanCommand PanCommands[] = {
    {"MnuPanLeft", 1, 0}, {"MnuPanRight", -1, 0}, {"MnuPanUp", 0, 1}, {"MnuPanDown", 0, -1}};

} // namespace

bool RunViewCommand(const std::string& name, ViewTransform& view) {
    if (name == "MnuZoomIn") view.ZoomBy(ViewTransform::Step);
    else if (name == "MnuZoomOut") view.ZoomBy(1 / ViewTransform::Step);
    else if (name == "MnuZoomFit") view.Fit();
    else {
        for (const PanCommand& pan : PanCommands) {
            if (name != pan.Name) continue;
            // Whole pixels, so that a drawing under the plan moves by whole pixels too and only the
            // strip it uncovers is drawn.
            view.PanPixels(std::round(pan.Across * view.Horizontal().Page / 8), std::round(pan.Down * view.Vertical().Page / 8));
            return true;
        }
        return false;
    }
    return true;
}

} // namespace kestrava
