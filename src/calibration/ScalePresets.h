#pragma once
#include <array>

namespace kestrava {

struct ScalePreset {
    const char* Caption;
    double Scale; // 0 for the two items that are not presets
};

// The Scale menu, items 0 to 12: "&Calculate...", "&User Defined...", then the presets.
extern const std::array<ScalePreset, 13> ScalePresets;
inline constexpr int ScaleCalculateItem = 0;
inline constexpr int ScaleUserDefinedItem = 1;

} // namespace kestrava
