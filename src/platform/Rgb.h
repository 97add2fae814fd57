/*
 * Gives a small colour value, compared channel by channel, and named constants built from it.
 */
#pragma once
#include <cstdint>

namespace kestrava {

// A colour as the program's texts give it: red, green, blue.
struct Rgb {
    // Channels run from 0 to 255, and a default Rgb equals Black.
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

namespace colours {
// Being inline, each constant is one object however many sources include it.
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Cyan{0, 255, 255};
inline constexpr Rgb Magenta{255, 0, 255};
inline constexpr Rgb LightGrey{192, 192, 192};
inline constexpr Rgb DarkGrey{64, 64, 64};
inline constexpr Rgb WindowGrey{128, 128, 128};
inline constexpr Rgb PrintGrey{55, 55, 55};
inline constexpr Rgb DarkBlue{0, 0, 192};
inline constexpr Rgb PaleYellow{255, 255, 224};
} // namespace colours

} // namespace kestrava
