#pragma once
#include <string>

namespace kestrava {

struct TabletPoint {
    double X = 0;
    double Y = 0;
};

// State shared by whoever owns the digitiser (the measuring run, the tablet test, a two-point
// capture) and the reader that serves them.
struct DigitiserState {
    bool Running = false;
    std::string MeasureStatus = "Inactive";
    double Resolution = 100 / 25.4; // tablet lines per millimetre
    double TabletWidth = 457;       // millimetres
    double TabletHeight = 304;
    TabletPoint PreviousPoint;
    TabletPoint LastCursor{999, 0}; // x = 999: nothing drawn
    bool CrossShown = false;        // the position is marked with a cross (tablet formats), not the pointer
    int StartButton = 0;
    double CrossSize = 50;
    // The pointer over the plan view, in tablet counts (Format 7).
    int MouseButton = 0;
    double MouseX = 0;
    double MouseY = 0;
};

} // namespace kestrava
