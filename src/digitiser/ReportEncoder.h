#pragma once
#include <string>

namespace kestrava {

// What one report format can carry.
struct ReportLimits {
    long MaxCoordinate; // largest x and y
    int ButtonMask;     // the bits of the button code the format keeps, in place
    int ButtonShift;    // where button number 1 sits in the code (1 << shift)
};

// Limits of Formats 1 to 6; throws std::out_of_range for any other number.
ReportLimits LimitsOf(int format);

// The button code that a tablet sends for puck button `number` (1, 2, ...): the number itself, or
// shifted into place where the format keeps its button field above bit 0 (Formats 4 and 5).
// Throws std::out_of_range when the format cannot carry that number.
int ButtonCode(int format, int number);

// One report of `format` carrying button code `b` (as the decoder returns it) and position x, y in
// counts: the exact inverse of the decoder. The first byte passes the format's sync test and no other
// byte does. Throws std::out_of_range for a code or position the format cannot carry.
std::string EncodeReport(int format, int b, long x, long y);

} // namespace kestrava
