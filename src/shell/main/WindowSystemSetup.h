#pragma once

namespace kestrava {

// Settings of the window system connection that must be made before the application object exists.
//
// On X11 the plan's small, frequent updates (the cross moves on every tablet pass) are sent as image
// requests rather than through shared memory: with shared memory Qt waits for a round trip to the X
// server before each paint that touches what the last one sent, and the cross always does. A user's
// own QT_XCB_NO_MITSHM is left as it is.
// Helper threads that Qt starts for large fills end when they are done.
void PrepareWindowSystem();

// While the application object connects to the display: when no display can be reached, one line
// that says so and how to start the program goes to standard error and the program ends with
// status 1, in place of the toolkit's abort and its advice to reinstall. What the toolkit says on
// the way is passed on once the connection stands.
class DisplayConnectionGuard {
  public:
    DisplayConnectionGuard();
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;
};

} // namespace kestrava
