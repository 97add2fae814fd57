#include "core/figures/FigureLetters.h"

#include <array>

namespace kestrava {

namespace {

// Windows-1252 from 128 to 159 as Unicode; 0 where the set defines no character.
constexpr std::array<char32_t, 32> High1252{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The characters that follow "~", in order: 128 to 255 without the undefined ones (160 to 255 are
// the same code points in Unicode).
struct HighNames {
    std::array<char32_t, 128> Chars{};
    int Count = 0;
    constexpr HighNames() {
        for (int code = 128; code < 256; ++code) {
            const char32_t c =
                code < 160 ? High1252[static_cast<std::size_t>(code - 128)] : static_cast<char32_t>(code);
            if (c != 0) Chars[static_cast<std::size_t>(Count++)] = c;
        }
    }
};
constexpr HighNames High;

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

} // namespace

std::string FigureName(int code) {
    if (code < 127) return std::string(1, static_cast<char>(code));
    if (code - 127 < High.Count) return Utf8(High.Chars[static_cast<std::size_t>(code - 127)]);
    int n = code - 127 - High.Count; // 0 -> "AA"
    std::string name;
    name += static_cast<char>('A' + (n / 26) % 26);
    name += static_cast<char>('A' + n % 26);
    if (n >= 26 * 26) name = std::to_string(code); // beyond "ZZ": the number itself
    return name;
}

} // namespace kestrava
