#pragma once
#include <string>

namespace kestrava {

// The name of the figure with letter code `code`: the single character for 65 ("A") to 126, then
// two-letter names "AA", "AB", ... so that a long run never produces a character that cannot be shown.
std::string FigureName(int code);

} // namespace kestrava
