#include "core/FigureLetters.h"

namespace kestrava {

std::string FigureName(int code) {
    if (code < 127) return std::string(1, static_cast<char>(code));
    int n = code - 127; // 0 -> "AA"
    std::string name;
    name += static_cast<char>('A' + (n / 26) % 26);
    name += static_cast<char>('A' + n % 26);
    if (n >= 26 * 26) name = std::to_string(code); // beyond "ZZ": the number itself
    return name;
}

} // namespace kestrava
