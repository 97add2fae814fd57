#pragma once
#include "core/figures/Figure.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// The units the table shows its values in (those in force now): each figure's values are converted
// from the units it was measured in, so one column holds one unit and sums agree with the totals.
struct TableUnits {
    double UnitsPerMetre = 1;
    std::string Length = "M", Area = "Sq.M", Volume = "Cu.M";
    std::string Derived = "Cost"; // the derived value's caption
};

// One column of the figures table: a stable key, a title, and the unit its numbers are in (empty for
// columns without one). The figures list, the CSV and the report all read this one table, so a column
// added here appears in all of them.
struct FigureColumn {
    std::string Key;
    std::string Title;
    std::string Unit;
};

// One cell: a text, or a number shown with `Decimals` decimals, more where fewer would show less than
// `Significant` significant digits; an empty number does not apply.
struct FigureCell {
    bool IsNumber = false;
    std::string Text;
    std::optional<double> Number;
    int Decimals = 1;
    int Significant = 4;
};

// The name of each sheet by its id ("plan-a1.pdf page 2"), as the Sheet column names a figure's sheet.
// Empty: the job has no drawing, and the table has no Sheet column (it is as it always was).
using FigureSheets = std::map<int, std::string>;

// What the Item column needs of a figure's item: its name, and a length item's wall height.
struct FigureItem {
    std::string Name;
    std::optional<double> HeightMetres;
};
// The job's items by id. Empty: the job has no items, and the table has no Item column.
using FigureItems = std::map<int, FigureItem>;

// A line's wall area, its length times `heightMetres`, in the table's area unit.
double WallArea(const Figure& figure, double heightMetres, const TableUnits& units);

// `deductions`: a figure of the job has cut-outs, and the area shows as Gross, Deductions and Net (see
// AnyCutouts); without, the table is as it always was. `counts`: the job has a count (AnyCounts), and a
// Count column follows the kind.
std::vector<FigureColumn> FigureColumns(const TableUnits& units, const FigureSheets& sheets = {},
                                        const FigureItems& items = {}, bool deductions = false, bool counts = false);
// A figure of a length item with a height shows its wall area in the Area column.
// A count's length does not apply; the Count column does not apply to a line or an outline.
std::vector<FigureCell> FigureRow(const Figure& figure, const TableUnits& units, const FigureSheets& sheets = {},
                                  const FigureItems& items = {}, bool deductions = false, bool counts = false);
// A cell as the list and the report show it: "0.0" or "0.00", with the decimals it needs to keep its
// significant digits ("0.01230" hectares, never "0.0"), "n/a" for a value that does not apply.
std::string ShownCell(const FigureCell& cell);
// "Area (Sq.M)": a title with its unit, as the list and the report head a column.
std::string ShownTitle(const FigureColumn& column);

} // namespace kestrava
