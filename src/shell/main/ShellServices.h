#pragma once
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/SerialPort.h"
#include "platform/Sound.h"

#include <memory>

namespace kestrava {

// The platform services the main window runs on: the ones it was given, and the Qt ones it made for
// those it was not given. The references are what the session and the dialogs use.
struct ShellServices {
    std::unique_ptr<Help> OwnHelp;
    std::unique_ptr<SerialPort> OwnPort;
    std::unique_ptr<Dialogs> OwnDialogs;
    std::unique_ptr<Clipboard> OwnClipboard;
    std::unique_ptr<Sound> OwnSound;
    // Clock and timers come as one Qt object; whichever was not given is taken from it.
    std::unique_ptr<Clock> OwnClockTimers;

    Help* HelpService = nullptr;
    SerialPort* Port = nullptr;
    Dialogs* DialogBoxes = nullptr;
    Clipboard* ClipboardService = nullptr;
    Sound* SoundService = nullptr;
    Clock* ClockService = nullptr;
    Timers* TimerService = nullptr;
};

} // namespace kestrava
