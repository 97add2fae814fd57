#include "calibration/UnitTable.h"

namespace kestrava {

// The factors are used exactly as the program has always used them, but for Inches: 25.4 mm to the
// inch exactly (the old 39.36408 was a slip that made 10.588 in of paper at 1:200 read 2117.2 in).
const std::array<UnitRow, 10> Units{{
    {"Metres", 0, 1, "Len(M)", "Area(Sq.M)", "Vol(Cu.M)", "M", "M", "Sq.M", "Cu.M"},
    {"Feet", 1, 3.28084, "Len(Ft)", "Area(Sq.Ft)", "Vol(Cu.Ft)", "Feet", "Ft", "Sq.Ft", "Cu.Ft"},
    {"Yards", 2, 1.09361, "Len(Yards)", "Area(Sq.Yd)", "Vol(Cu.Yds)", "Yards", "Yds", "Sq.Yds", "Cu.Yds"},
    {"Hectares", 3, 0.01, "Len(100M)", "Area(Ha)", "Vol(n/a)", "Ha", "x 100 m", "Ha", "n/a"},
    {"Kilometres", 4, 0.001, "Len(Km)", "Area(Sq.Km)", "Vol(Cu.Km)", "Km", "Km", "Sq.Km", "Cu.Km"},
    {"Millimetres", 5, 1000, "Len(mm)", "Area(Sq.mm)", "Vol(Cu.mm)", "mm", "mm", "Sq.mm", "Cu.mm"},
    {"Centimetres", 6, 100, "Len(Cm)", "Area(Sq.Cm)", "Vol(Cu.Cm)", "Cm", "Cm", "Sq.Cm", "Cu.Cm"},
    {"Inches", 7, 1 / 0.0254, "Len(In)", "Area(Sq.In)", "Vol(Cu.In)", "Inches", "In", "Sq.In", "Cu.In"},
    {"Acres", -1, 0.0157195738, "Len(n/a)", "Area(Acres)", "Vol(n/a)", "Acres", "n/a", "Acres", "n/a"},
    {"Miles", -1, 0.000621371, "Len(Mile)", "Area(SqMile)", "Vol(Cu.Mile)", "Miles", "Miles", "Sq.Mile", "Cu.Mile"},
}};

const std::array<const char*, 8> UnitMenuNames{"Metres",      "Feet",        "Yards",  "Hectares",
                                               "Kilometres", "Millimetres", "Centimetres", "Inches"};

const UnitRow* FindUnit(std::string_view name) {
    for (const auto& row : Units)
        if (name == row.Name) return &row;
    return nullptr;
}

const UnitRow& CoordinateUnit(const UnitRow& unit) {
    const std::string_view name = unit.Name;
    if (name == "Hectares") return *FindUnit("Metres");
    if (name == "Acres") return *FindUnit("Feet");
    return unit;
}

} // namespace kestrava
