#pragma once
#include "platform/Rgb.h"
#include <string>
#include <vector>

namespace kestrava {

enum class PenMode { Copy, Xor, Blackness };

struct SurfacePoint {
    double X = 0;
    double Y = 0;
};

// A drawing target with a user coordinate frame (the plan view, a printed page, a test recorder).
// Coordinates are in frame units; y grows upwards when top > bottom.
class Surface {
public:
    virtual ~Surface() = default;
    // Maps the frame so that (left, top) is the top-left and (right, bottom) the bottom-right corner.
    virtual void SetFrame(double left, double top, double right, double bottom) = 0;
    virtual void SetPenMode(PenMode mode) = 0;
    virtual PenMode GetPenMode() const = 0;
    // Always drawn in copy mode, whatever the pen mode.
    virtual void FillRect(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // An outline filled with a see-through colour (`opacity` from 0 to 1) over what lies under it, in
    // copy mode whatever the pen mode; a target that cannot draws nothing.
    virtual void FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) {
        (void)outline, (void)colour, (void)opacity;
    }
    // Text whose top-left corner is at (x, y).
    virtual void Text(double x, double y, const std::string& text, Rgb colour) = 0;
    // Ask for the drawn result to be shown (a window repaint; nothing for a page).
    virtual void Refresh() = 0;
    // Clears everything drawn to the background, as before anything was drawn (a window's plan view
    // whose frame moved; nothing for a page).
    virtual void Erase() {}
};

} // namespace kestrava
