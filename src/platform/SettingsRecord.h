#pragma once
#include <string>

namespace kestrava {

// Top and left of one history window in twips.
struct WindowPosition {
    double Top = 0;
    double Left = 0;
};

// The positions of the five history windows, in the order Lengths, Areas, Volumes, Cut and Fill,
// Derived.
struct WindowPositions {
    WindowPosition Length{100, 100};
    WindowPosition Area{200, 200};
    WindowPosition Volume{300, 300};
    WindowPosition CutFill{400, 400};
    WindowPosition Cost{500, 500};
};

// The in-memory copy of the settings file's 35 keys (the window positions live with the windows).
struct SettingsRecord {
    std::string Emulation = "Format7";
    std::string ComPort = "1";
    std::string BaudRate = "9600";
    std::string DataBits = "8";
    std::string StopBits = "1";
    std::string Parity = "O";
    std::string Handshaking = "0";
    std::string SetupString;
    std::string Units = "Metres";
    double Scale = 200;
    double TabletHeight = 304;
    double TabletWidth = 457;
    std::string Resolution = "100";
    std::string LpiOrLpmm = "LPI";
    double Depth = 0;
    double Rate = 0;
    std::string RatePer = "Area";
    std::string RateDesc = "Cost";
    std::string ShowInitHelp = "YES";
    std::string ShowLength = "YES";
    std::string ShowArea = "YES";
    std::string ShowVolume = "YES";
    std::string ShowCutFill = "YES";
    std::string ShowCost = "YES";
    std::string Beeps = "ON";
    // Not among the 35 keys: which device each port number opens. Read, kept, never added.
    std::string Com1Device = "/dev/ttyS0";
    std::string Com2Device = "/dev/ttyS1";
    // Not among the 35 keys either: how far a tablet press may be off, in millimetres of paper, kept
    // in a section of its own.
    double TabletAccuracy = 0.25;
};

} // namespace kestrava
