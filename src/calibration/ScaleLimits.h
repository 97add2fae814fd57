#pragma once
#include <string>

namespace kestrava {

// The largest scale denominator taken. At 1:1000000000 a tablet of 10 m spans ten million
// kilometres, and every length, area and volume in every unit stays far inside a double, so no total
// can become infinite or not a number.
inline constexpr double MaxScale = 1e9;
// What a scale that cannot be used is replaced by when it comes from the settings file.
inline constexpr double DefaultScale = 200;

// Finite, greater than 0 and at most MaxScale.
bool UsableScale(double scale);
// Why the scale 1:N cannot be used and that the scale in force stays; `opening` names the scale
// ("The scale", "The calculated scale").
std::string ScaleRefusal(double scale, const std::string& opening);

} // namespace kestrava
