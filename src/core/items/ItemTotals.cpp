/*
 * Adds up the figures that belong to each item and lays the sums out as table rows. ItemTotals
 * goes through the figures for each item and fills the job sum and the sheet's sum in the same
 * step. GroupTotals folds those job sums by group and kind, and ItemTotalsTable turns both into
 * cells. Totals are matched to items by position, not by id, so the item list must keep its order
 * between the calls. Lengths and areas are converted from each figure's own calibration before
 * they are added.
 */
#include "core/items/ItemTotals.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// A value that is not finite adds nothing: no figure can make a total non-finite.
void AddTo(double& sum, double value) {
    // The new sum is tested too, since two finite doubles can add up to infinity; such a value is
    // skipped and the sum stays as it was.
    if (std::isfinite(value) && std::isfinite(sum + value)) sum += value;
}

void Add(ItemSum& sum, const Item& item, const Figure& f, const TableUnits& u) {
    // Converts lengths from the figure's units to the table's: with 1000 units per metre in the
    // figure and 1 in the table, k is 0.001 and a length of 2500 adds 2.5. Without a positive
    // UnitsPerMetre the figure is added unconverted.
    const double k = f.Calibration.UnitsPerMetre > 0 ? u.UnitsPerMetre / f.Calibration.UnitsPerMetre : 1;
    ++sum.Figures;
    switch (item.Kind) {
    case ItemKind::Area:
        // An area takes the factor twice: with k at 0.001, an area of 2000000 adds 2. A figure
        // without an area adds nothing here but is still counted in Figures.
        if (f.Area) AddTo(sum.Quantity, *f.Area * k * k);
        break;
    case ItemKind::Length:
        AddTo(sum.Quantity, f.Length * k);
        if (item.HeightMetres) {
            // AddTo needs a number to add to, so the empty wall area becomes 0 first. It stays
            // empty for an item without a height, which keeps "no wall area" apart from a wall
            // area of 0.
            if (!sum.WallArea) sum.WallArea = 0;
            AddTo(*sum.WallArea, WallArea(f, *item.HeightMetres, u));
        }
        break;
    // The markers of its counts; a figure of another kind (traced before the item became a count) is one.
    case ItemKind::Count: AddTo(sum.Quantity, f.Kind == FigureKind::Count ? Markers(f) : 1); break;
    }
}

void AddSum(ItemSum& to, const ItemSum& from) {
    AddTo(to.Quantity, from.Quantity);
    if (from.WallArea) {
        if (!to.WallArea) to.WallArea = 0;
        AddTo(*to.WallArea, *from.WallArea);
    }
    to.Figures += from.Figures;
}

std::string UnitOf(ItemKind kind, const TableUnits& u) {
    switch (kind) {
    case ItemKind::Length: return u.Length;
    case ItemKind::Count: return "";
    case ItemKind::Area: break;
    }
    return u.Area;
}

FigureCell Text(std::string text) { return {false, std::move(text), std::nullopt, 0, 0}; }
FigureCell Number(std::optional<double> v, int decimals, int significant = 4) { return {true, "", v, decimals, significant}; }

std::vector<FigureCell> Row(const std::string& name, ItemKind kind, const std::string& group, const ItemSum& sum,
                            const TableUnits& u, const FigureSheets& sheets, const std::string& sheet) {
    std::vector<FigureCell> row{Text(name), Text(ItemKindName(kind)), Text(group)};
    // The cells must follow the order of the columns in ItemTotalsTable, which adds its Sheet
    // column on the same condition.
    if (!sheets.empty()) row.push_back(Text(sheet));
    // A count is a whole number.
    row.push_back(kind == ItemKind::Count ? Number(sum.Quantity, 0, 1) : Number(sum.Quantity, 1));
    row.push_back(Text(UnitOf(kind, u)));
    row.push_back(Number(sum.WallArea, 1));
    return row;
}

} // namespace

std::vector<ItemTotal> ItemTotals(const std::vector<Item>& items, const std::vector<Figure>& figures,
                                  const TableUnits& units) {
    std::vector<ItemTotal> totals;
    for (const Item& item : items) {
        ItemTotal total{item.Id, {}, {}};
        // An item with a height shows a wall area of 0 even before it has a figure.
        if (item.Kind == ItemKind::Length && item.HeightMetres) total.Job.WallArea = 0;
        for (const Figure& f : figures) {
            if (f.Item != item.Id) continue;
            Add(total.Job, item, f, units);
            // The first figure on a sheet creates that sheet's sum, and the map keeps the sheets
            // in order of id.
            Add(total.BySheet[f.Sheet], item, f, units);
        }
        totals.push_back(std::move(total));
    }
    return totals;
}

std::vector<GroupTotal> GroupTotals(const std::vector<Item>& items, const std::vector<ItemTotal>& totals) {
    std::vector<GroupTotal> groups;
    for (std::size_t i = 0; i < items.size() && i < totals.size(); ++i) {
        const Item& item = items[i];
        if (item.Group.empty()) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const GroupTotal& g) { return g.Group == item.Group && g.Kind == item.Kind; });
        // Growing the vector can invalidate the old iterator, so the one that insert returns is
        // used from here on.
        if (group == groups.end()) group = groups.insert(groups.end(), {item.Group, item.Kind, {}});
        AddSum(group->Job, totals[i].Job);
    }
    return groups;
}

FigureItems TableItems(const std::vector<Item>& items) {
    FigureItems table;
    for (const Item& item : items)
        table[item.Id] = {item.Name, item.Kind == ItemKind::Length ? item.HeightMetres : std::nullopt};
    return table;
}

ItemTable ItemTotalsTable(const std::vector<Item>& items, const std::vector<Figure>& figures, const TableUnits& u,
                          const FigureSheets& sheets) {
    ItemTable table;
    table.Columns = {{"item", "Item", ""}, {"kind", "Kind", ""}, {"group", "Group", ""}};
    if (!sheets.empty()) table.Columns.push_back({"sheet", "Sheet", ""});
    table.Columns.push_back({"quantity", "Quantity", ""});
    table.Columns.push_back({"unit", "Unit", ""});
    table.Columns.push_back({"wall_area", "Wall area", u.Area});
    const std::vector<ItemTotal> totals = ItemTotals(items, figures, u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        table.Rows.push_back(Row(item.Name, item.Kind, item.Group, totals[i].Job, u, sheets, "All sheets"));
        if (sheets.empty()) continue;
        for (const auto& [sheet, sum] : totals[i].BySheet) {
            // A sheet id without a name still gets its row, with a blank sheet cell, so that the
            // sheet rows account for all of the item's figures.
            const auto name = sheets.find(sheet);
            table.Rows.push_back(
                Row(item.Name, item.Kind, item.Group, sum, u, sheets, name == sheets.end() ? "" : name->second));
        }
    }
    for (const GroupTotal& g : GroupTotals(items, totals))
        table.Rows.push_back(Row("Group " + g.Group, g.Kind, g.Group, g.Job, u, sheets, "All sheets"));
    return table;
}

} // namespace kestrava
