#pragma once
#include "core/session/Session.h"

#include <utility>

namespace kestrava::testing {

// A press and its release at (x, y) counts, straight into the session, as the mouse over the window
// gives them.
inline void Press(Session& session, double x, double y, int button = 1) {
    session.PointerPressed(button, x, y);
    session.PointerReleased();
}

// A square traced from its corner (x, y) and closed on it: five presses.
inline void PressSquare(Session& session, double x, double y, double side) {
    for (auto [px, py] : {std::pair{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}})
        Press(session, px, py);
}

} // namespace kestrava::testing
