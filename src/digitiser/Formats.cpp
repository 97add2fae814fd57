#include "digitiser/Formats.h"

namespace kestrava {

namespace {
constexpr const char* NoSyncFormat1 =
    "Start bit not detected in input stream. Tablet Mode or Emulation may be wrong.";
// Two blanks after the exclamation mark: the texts are the program's own and kept as they are.
constexpr const char* NoSyncFormat2 =
    "Start bit not detected in input stream!  Tablet Mode or Emulation may be wrong.";
constexpr const char* NoSyncOther =
    "Start bit not detected in input stream! Tablet Mode or Emulation may be wrong.";
} // namespace

const std::array<FormatInfo, 7> Formats{{
    {1, "Format1", "Format 1 (Summagraphics MM)", 5, 0x80, NoSyncFormat1},
    {2, "Format2", "Format 2 (Microgrid, Summasketch, UIOF, Graphtec format 2)", 8, 0x40, NoSyncFormat2},
    {3, "Format3", "Format 3 (Kurta format 3)", 5, 0x80, NoSyncOther},
    {4, "Format4", "Format 4 (Bit Pad, Calcomp format3, Kurta format 1, Graphtec format1)", 5, 0x40, NoSyncOther},
    {5, "Format5", "Format 5 (Kurta format 2, Calcomp format 5, HDG 1111, GTCO DP5)", 6, 0x80, NoSyncOther},
    {6, "Format6", "Format 6 (Cherry IV)", 5, 0x80, NoSyncOther},
    // The pointing device sends no reports, so it has no sync test and no start-bit message.
    {7, "Format7", "Format 7 (Windows pointing device)", 0, 0, ""},
}};

const FormatInfo* FindFormat(std::string_view emulation) {
    for (const auto& f : Formats)
        if (emulation == f.Emulation) return &f;
    return nullptr;
}

} // namespace kestrava
