#pragma once
#include "platform/Rgb.h"

#include <optional>
#include <string>

namespace kestrava {

enum class ItemKind { Area, Length, Count };

// One line of an estimator's takeoff: "Screed 50 mm", "Skirting", "Doors D1".
struct Item {
    int Id = 0; // stays the item's for the whole job; figures name their item by it (0: none)
    std::string Name;
    ItemKind Kind = ItemKind::Area;
    Rgb Colour = colours::Blue;
    std::string Group;                 // "Floors", "Walls"; empty: none
    std::optional<double> HeightMetres; // a length item's wall height: each figure's area is length x height
    bool CutOutEdgesInPerimeter = false; // an area item's cut-outs add their edges to the perimeter
};

inline constexpr std::size_t LongestItemName = 200; // characters
inline constexpr double HighestWall = 1000;          // metres

// Why an item cannot be taken as it is (a name empty, over 200 characters or not text; a height that
// is not a number from 0 to 1000 m, or given to an item that is not a length); empty when it can.
std::string ItemRefusal(const Item& item);

// "area", "length", "count": the kind as lists and files name it.
const char* ItemKindName(ItemKind kind);
std::optional<ItemKind> ItemKindFromName(const std::string& name);

} // namespace kestrava
