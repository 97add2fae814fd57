#pragma once
#include <cmath>

namespace kestrava {

// The largest depth or contour interval (metres), rate and spot-height distance taken, in magnitude.
// Far beyond any real value, and with the largest scale and tablet every volume, cut and fill and
// derived total stays far inside a double, so none can become infinite.
inline constexpr double MaxFactor = 1e12;

inline bool UsableFactor(double value) { return std::isfinite(value) && std::fabs(value) <= MaxFactor; }

} // namespace kestrava
