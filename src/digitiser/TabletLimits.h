#pragma once

namespace kestrava {

// The largest tablet side taken, in millimetres: no tablet is larger, and its extent in counts stays
// a whole number that the plan's drawing can hold.
inline constexpr double MaxTabletMillimetres = 10000;

// The coarsest resolution taken, in lines per millimetre: one line a metre. Below it (a value such as
// 1e-320 is greater than 0 too) a count's length overflows and areas are not numbers.
inline constexpr double MinResolutionPerMm = 1e-3;

// Lines per millimetre: finite and at least MinResolutionPerMm, or no outline could ever close.
bool UsableResolution(double linesPerMm);
// A width or height in millimetres: finite, not negative, at most MaxTabletMillimetres. A box that
// holds no number reads as 0 and is taken as before.
bool UsableTabletSize(double millimetres);

} // namespace kestrava
