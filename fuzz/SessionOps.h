#pragma once
// The little language in which a fuzz input drives a session; the seed maker writes it too.
//
// Byte 0 picks the emulation (value % 8: Format1 ... Format7, then an unknown name), byte 1 the settings
// (bit 0: 10 lines per mm instead of 100 per inch; bit 1: beeps; bits 2-3: what the rate is per; bit 4:
// the whole run in a locale that writes a decimal comma; bit 5: six texts follow, the stored scale,
// resolution, tablet width and height, depth and rate). Then operations follow, each an op byte
// (value % OpCount) and its argument bytes; missing bytes read as 0.
//
// A text argument is one byte and what follows it: below 0x80 a length (value % 32) and that many bytes
// of text; from 0x80 on an entry of TypedTexts (value - 0x80, modulo its size).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrava::fuzz {

enum Op : std::uint8_t {
    RawBytes,    // n = 1 + byte % 48, then n bytes arrive on the line
    Report,      // button byte, x (2 bytes), y (2 bytes): a burst of whole reports of the emulation
    Advance,     // the clock moves on byte × 50 ms
    Press,       // buttons byte, x (2 bytes), y (2 bytes): pointer pressed
    Move,        // the same, pointer moved
    Release,     // pointer released
    Command,     // byte: an entry of the command table
    Key,         // key byte (an entry of the key table, or a raw code), shift byte
    Repaint,     // the plan view is uncovered
    AnswerNo,    // the next Yes/No question is answered No
    TypeText,    // text: the next input box is answered with it
    CommEvent,   // byte: the serial component raises an event
    LoseDevice,  // the device goes away
    CaptureOk,   // the two-point capture's OK with a typed distance (byte), or its closing (byte odd)
    FailOpen,    // byte: the next opening of the port fails with one of the component's error numbers
    DepthBox,    // text: typed into the main window's depth box, then Enter
    DepthDialog, // option byte, text: the depth dialog's OK
    RateDialog,  // option byte, rate text, description text: the rate dialog's OK
    Tablet,      // action byte (TabletAction) and its arguments, in the tablet configuration dialog,
                 // which opens first if it is not open; while it is open the main window takes no input
    OpCount
};

enum TabletAction : std::uint8_t {
    TabletOption,     // group byte, option byte: an option button clicked
    TabletUnit,       // byte: lines per inch (odd) or per millimetre (even) clicked
    TabletResolution, // text typed into the resolution box
    TabletWidth,      // text typed into the width box
    TabletHeight,     // text typed into the height box
    TabletSetup,      // text typed into the setup string box
    TabletInches,     // byte: the inches box ticked (odd) or cleared (even)
    TabletOk,
    TabletCancel,     // Cancel, or Escape while a test runs
    TabletTest,       // Test, or End Test while a test runs
    TabletActionCount
};

// Texts that have caught number readers out before, for text arguments from 0x80 on.
inline const std::vector<std::string>& TypedTexts() {
    static const std::vector<std::string> texts{
        "1",     "0",       "-100", "2.5",      "2,5",   "1e400",       "-1e400",     "1e308",
        "1e-320", "nan",    "inf",  "",         " 75 ",  "1.5e3",       "75abc",      std::string(400, '9'),
        "0.0001", "1e20",   "-0",   "0x10",     "1,000", "12.5.3",      "2147483648", "-2.5"};
    return texts;
}

// A pointer coordinate from two bytes: -24 to 2023.5 counts in half counts, mostly on the tablet.
inline double Coordinate(std::uint8_t hi, std::uint8_t lo) { return ((hi << 8 | lo) % 4096) * 0.5 - 24; }

} // namespace kestrava::fuzz
