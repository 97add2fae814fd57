#pragma once
// The little language in which a fuzz input drives a session; the seed maker writes it too.
//
// Byte 0 picks the emulation (value % 8: Format1 ... Format7, then an unknown name), byte 1 the settings
// (bit 0: 10 lines per mm instead of 100 per inch; bit 1: beeps; bits 2-3: what the rate is per). Then
// operations follow, each an op byte (value % OpCount) and its argument bytes; missing bytes read as 0.
#include <cstddef>
#include <cstdint>

namespace kestrava::fuzz {

enum Op : std::uint8_t {
    RawBytes,   // n = 1 + byte % 48, then n bytes arrive on the line
    Report,     // button byte, x (2 bytes), y (2 bytes): a burst of whole reports of the emulation
    Advance,    // the clock moves on byte × 50 ms
    Press,      // buttons byte, x (2 bytes), y (2 bytes): pointer pressed
    Move,       // the same, pointer moved
    Release,    // pointer released
    Command,    // byte: an entry of the command table
    Key,        // key byte (an entry of the key table, or a raw code), shift byte
    Repaint,    // the plan view is uncovered
    AnswerNo,   // the next Yes/No question is answered No
    TypeText,   // the next input box is answered with a short text
    CommEvent,  // byte: the serial component raises an event
    LoseDevice, // the device goes away
    CaptureOk,  // the two-point capture's OK with a typed distance (byte), or its closing (byte odd)
    OpCount
};

// A pointer coordinate from two bytes: -24 to 2023.5 counts in half counts, mostly on the tablet.
inline double Coordinate(std::uint8_t hi, std::uint8_t lo) { return ((hi << 8 | lo) % 4096) * 0.5 - 24; }

} // namespace kestrava::fuzz
