#pragma once
#include "core/figures/FigureTable.h"
#include "core/items/Item.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// What an item's figures add up to, in the table's units: an area item its areas, a length item its
// lengths (and, with a height, their wall area), a count item its counts' markers.
struct ItemSum {
    double Quantity = 0;
    std::optional<double> WallArea;
    int Figures = 0;
};

struct ItemTotal {
    int Item = 0;
    ItemSum Job;                    // over every sheet
    std::map<int, ItemSum> BySheet; // sheet id: the sheets its figures are on
};

struct GroupTotal {
    std::string Group;
    ItemKind Kind = ItemKind::Area; // a group's items of one kind add up; those of another get a row of their own
    ItemSum Job;
};

// One total an item, in the items' order.
std::vector<ItemTotal> ItemTotals(const std::vector<Item>& items, const std::vector<Figure>& figures,
                                  const TableUnits& units);
// One total a group and kind, for the items that have a group, in the order the groups first appear.
std::vector<GroupTotal> GroupTotals(const std::vector<Item>& items, const std::vector<ItemTotal>& totals);

// The items the figures table names (its Item column, a length's wall area).
FigureItems TableItems(const std::vector<Item>& items);

// The table of item totals the Items window, the CSV and the report show: a row an item over the job,
// with sheets a row for each sheet it is on, then a row a group.
struct ItemTable {
    std::vector<FigureColumn> Columns;
    std::vector<std::vector<FigureCell>> Rows;
};
ItemTable ItemTotalsTable(const std::vector<Item>& items, const std::vector<Figure>& figures,
                          const TableUnits& units, const FigureSheets& sheets = {});

} // namespace kestrava
