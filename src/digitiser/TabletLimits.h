#pragma once

namespace kestrava {

// The largest tablet side taken, in millimetres: no tablet is larger, and its extent in counts stays
// a whole number that the plan's drawing can hold.
inline constexpr double MaxTabletMillimetres = 10000;

// Lines per millimetre: finite and greater than 0, or no outline could ever close.
bool UsableResolution(double linesPerMm);
// A width or height in millimetres: finite, not negative, at most MaxTabletMillimetres. A box that
// holds no number reads as 0 and is taken as before.
bool UsableTabletSize(double millimetres);

} // namespace kestrava
