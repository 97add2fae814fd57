#pragma once
#include "shell/main/MainWindow.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"

#include <functional>
#include <utility>

namespace kestrava::testing {

// Every service of the main window as a fake, for a test fixture to derive from (the members carry
// the fixture's own names). The one clock serves as the timers too, so advancing it fires them.
struct MainWindowFakes {
    // The services on these fakes; an empty `endProgram` leaves the window's own ending.
    MainWindowServices Services(std::function<void()> endProgram) {
        MainWindowServices services;
        services.Port = &port_;
        services.Dialogs = &dialogs_;
        services.Clipboard = &clipboard_;
        services.Sound = &sound_;
        services.Clock = &clock_;
        services.Timers = &clock_;
        services.Help = &help_;
        services.EndProgram = std::move(endProgram);
        return services;
    }

    FakeSerialPort port_;
    FakeDialogs dialogs_;
    FakeClipboard clipboard_;
    FakeSound sound_;
    FakeClock clock_;
    FakeHelp help_;
};

} // namespace kestrava::testing
