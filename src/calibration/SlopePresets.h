#pragma once
#include <array>

namespace kestrava {

struct SlopePreset {
    const char* Caption;
    double Angle;     // degrees passed to SetSlope
    const char* Text; // shown in TxtSlope
};

// The Slope Correction menu, items 0 to 14. Items 0 and 1 are the calculation and the typed angle.
extern const std::array<SlopePreset, 15> SlopePresets;
inline constexpr int SlopeCalculateItem = 0;
inline constexpr int SlopeUserDefinedItem = 1;

} // namespace kestrava
