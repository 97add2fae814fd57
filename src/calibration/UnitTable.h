#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kestrava {

// One unit of the unit table: its factor per metre (areas use its square, volumes its cube) and every
// text that depends on it.
struct UnitRow {
    const char* Name;
    int MenuIndex; // item of the Units menu, -1 when it has none
    double UnitsPerMetre;
    const char* LengthCaption;
    const char* AreaCaption;
    const char* VolumeCaption;
    const char* UnitText;
    const char* LengthHeader;
    const char* AreaHeader;
    const char* VolumeHeader; // also the cut and fill header
};

extern const std::array<UnitRow, 10> Units;
// The Units menu, items 0 to 7, by row name.
extern const std::array<const char*, 8> UnitMenuNames;

// The row named exactly (case-sensitive), or nullptr.
const UnitRow* FindUnit(std::string_view name);

// The length unit that coordinates and distances are typed in while `unit` is in force: the unit
// itself, but metres for hectares and feet for acres, whose own factor is the side of a square of one
// hectare or acre and no length anyone measures in.
const UnitRow& CoordinateUnit(const UnitRow& unit);

} // namespace kestrava
