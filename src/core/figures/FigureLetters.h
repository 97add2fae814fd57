#pragma once
#include <string>

namespace kestrava {

// The name of the figure with letter code `code` (65 for the first figure after a reset, one more for
// each next one): the characters "A" to "~", then those of 128 to 255 in the Windows-1252 character
// set (as UTF-8), leaving out the control code 127 and the five codes that set leaves undefined; after
// those the two-letter names "AA", "AB", ..., so that no name is ever a control character.
std::string FigureName(int code);

} // namespace kestrava
