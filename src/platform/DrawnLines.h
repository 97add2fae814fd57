#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrava {

// One straight piece of what a drawing's own vectors draw, in sheet millimetres (x right and y down
// from the sheet's top-left corner, as the sheet is shown). A curve is kept as several pieces: only
// its own two end points are marked as ends, and none of its pieces has a mid point that means
// anything, so the flags say what each end and the middle stand for.
struct DrawnSegment {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    enum Flag : std::uint8_t {
        StartIsEnd = 1, // (X0, Y0) is an end point the drawing drew
        FinishIsEnd = 2, // (X1, Y1) is
        Straight = 4,    // a line the drawing drew as one: its middle is a mid point
    };
    std::uint8_t Flags = StartIsEnd | FinishIsEnd | Straight;
};

// The lines of one page, with a note for each part of it that could not be read or was left out.
struct DrawnLines {
    std::vector<DrawnSegment> Segments;
    std::vector<std::string> Notes;
};

// Most segments read of one page; the rest are left out with a note.
inline constexpr std::size_t MostDrawnSegments = 2'000'000;

} // namespace kestrava
