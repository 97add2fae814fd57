#pragma once
#include "core/session/Session.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeShell.h"
#include "support/MemoryProfile.h"

#include <string>

namespace kestrava::testing {

// Every service of a session as a fake, but the serial port and the plan surface: those are what a
// test, a fuzz target or a benchmark most often wants real, or watched in its own way. The one clock
// serves as the timers too, so advancing it fires them.
struct SessionFakes {
    SessionServices Services(SerialPort& port, Surface& plan) { return Services(port, plan, scaleDialog); }
    SessionServices Services(SerialPort& port, Surface& plan, CaptureView& capture) {
        return SessionServices{port, plan, dialogs, clipboard, sound, clock, clock, profile, hooks, capture};
    }

    // Settings for a run that measures quietly: the given format at 100 lines per inch (a tablet area of
    // 1799 by 1196 counts), no beeps, no first-run dialog.
    void QuietRun(const std::string& emulation) {
        profile.Set("Emulation", emulation);
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        profile.Set("Beeps", "OFF");
        profile.Set("ShowInitHelp", "NO");
    }

    FakeDialogs dialogs;
    FakeClipboard clipboard;
    FakeSound sound;
    FakeClock clock;
    MemoryProfile profile;
    FakeShellHooks hooks;
    FakeCaptureView scaleDialog;
};

} // namespace kestrava::testing
