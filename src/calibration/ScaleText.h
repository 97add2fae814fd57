#pragma once
#include <string>

namespace kestrava {

// "1:196.85": a scale 1:N as the scale box and the figures list show it, N to six significant digits
// but its whole part always whole, no trailing zeros. A typed scale shows as typed (1:1250.5); a
// calculated one shows no more digits than a tablet can tell apart, where fifteen would be noise.
std::string ScaleBoxText(double scale);

} // namespace kestrava
