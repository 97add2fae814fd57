#include "core/figures/FigureTable.h"

#include "calibration/ScaleText.h"
#include "core/figures/Cutouts.h"
#include "core/figures/FigureLetters.h"
#include "core/figures/OutlineQuality.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

FigureCell TextCell(std::string text) { return {false, std::move(text), std::nullopt, 0, 0}; }
FigureCell NumberCell(std::optional<double> value, int decimals, int significant = 4) {
    return {true, "", value, decimals, significant};
}

// The most decimals a cell is given: a value smaller than that is 0 for every purpose of a takeoff.
constexpr int MostDecimals = 15;

std::optional<double> Scaled(const std::optional<double>& v, double factor) {
    if (!v) return std::nullopt;
    return *v * factor;
}

std::optional<double> Rounded(const std::optional<double>& v) {
    if (!v) return std::nullopt;
    return numbers::RoundedToDigits(*v, 3);
}

// Through a fit, the mean scale it stands for, to the digits the scale box shows it.
std::string ScaleText(const FigureCalibration& c) {
    if (c.FitPoints.empty() && c.FitDistances.empty()) return ScaleBoxText(c.Scale);
    return "1:" + numbers::General(numbers::RoundedToDigits(c.Scale, 4)) + "\u2248";
}

} // namespace

double WallArea(const Figure& f, double heightMetres, const TableUnits& u) {
    const double k = f.Calibration.UnitsPerMetre > 0 ? u.UnitsPerMetre / f.Calibration.UnitsPerMetre : 1;
    return f.Length * k * heightMetres * u.UnitsPerMetre;
}

std::vector<FigureColumn> FigureColumns(const TableUnits& u, const FigureSheets& sheets, const FigureItems& items,
                                        bool deductions, bool counts) {
    std::vector<FigureColumn> columns{
        {"figure", "Figure", ""},
        {"kind", "Kind", ""},
        {"length", "Length", u.Length},
        {"area", "Area", u.Area},
        {"volume", "Volume", u.Volume},
        {"derived", u.Derived, ""},
        {"scale", "Scale", ""},
        {"units", "Measured in", ""},
        {"slope", "Slope", ""},
        {"depth", "Depth", "m"},
        {"time", "Time", ""},
        {"check", "Check", ""},
        // One standard deviation of the length and of the area (of the mean, for repeated tracings).
        {"length_uncertainty", "\u00b1 Length", u.Length},
        {"area_uncertainty", "\u00b1 Area", u.Area},
    };
    if (deductions) {
        // The area column stays the one the totals read; it is what is left after the cut-outs.
        columns[3].Title = "Net";
        columns.insert(columns.begin() + 3, {{"gross", "Gross", u.Area}, {"deductions", "Deductions", u.Area}});
    }
    if (counts) columns.insert(columns.begin() + 2, {"count", "Count", ""});
    // Beside the figure's name: which drawing it was traced on.
    if (!sheets.empty()) columns.insert(columns.begin() + 1, {"sheet", "Sheet", ""});
    if (!items.empty()) columns.insert(columns.begin() + (sheets.empty() ? 1 : 2), {"item", "Item", ""});
    return columns;
}

std::vector<FigureCell> FigureRow(const Figure& f, const TableUnits& u, const FigureSheets& sheets,
                                  const FigureItems& items, bool deductions, bool counts) {
    const double k = f.Calibration.UnitsPerMetre > 0 ? u.UnitsPerMetre / f.Calibration.UnitsPerMetre : 1;
    std::vector<FigureCell> row{
        TextCell(FigureName(f.Letter)),
        TextCell(f.Kind == FigureKind::Outline ? "outline" : f.Kind == FigureKind::Count ? "count" : "line"),
        NumberCell(f.Kind == FigureKind::Count ? std::nullopt : std::optional<double>(f.Length * k), 1),
        NumberCell(Scaled(f.Area, k * k), 1),
        NumberCell(Scaled(f.Volume, k * k * k), 1),
        NumberCell(f.Derived, 2),
        TextCell(ScaleText(f.Calibration)),
        TextCell(f.Calibration.Units),
        TextCell(f.Calibration.Slope),
        NumberCell(f.Calibration.Depth, 2),
        TextCell(f.Time),
        TextCell(DescribeIssues(f.Issues)),
        // An uncertainty is itself known to a few digits only.
        NumberCell(numbers::RoundedToDigits(f.Uncertainty.Length * k, 3), 3, 3),
        NumberCell(Rounded(Scaled(f.Uncertainty.Area, k * k)), 3, 3),
    };
    // A line of a length item with a height shows its wall area where an area stands (the cell before
    // any column is put in front of it).
    const auto item = items.find(f.Item);
    if (item != items.end() && item->second.HeightMetres && !f.Area && f.Kind == FigureKind::Line)
        row[3] = NumberCell(WallArea(f, *item->second.HeightMetres, u), 1);
    if (deductions) {
        const std::optional<double> cut = f.Area ? std::optional<double>(Deductions(f)) : std::nullopt;
        row.insert(row.begin() + 3, {NumberCell(Scaled(GrossArea(f), k * k), 1), NumberCell(Scaled(cut, k * k), 1)});
    }
    if (counts) {
        // A count is a whole number.
        const std::optional<double> n =
            f.Kind == FigureKind::Count ? std::optional<double>(Markers(f)) : std::nullopt;
        row.insert(row.begin() + 2, NumberCell(n, 0, 1));
    }
    if (!sheets.empty()) {
        const auto sheet = sheets.find(f.Sheet);
        row.insert(row.begin() + 1, TextCell(sheet == sheets.end() ? std::string() : sheet->second));
    }
    if (!items.empty())
        row.insert(row.begin() + (sheets.empty() ? 1 : 2),
                   TextCell(item == items.end() ? std::string() : item->second.Name));
    return row;
}

std::string ShownCell(const FigureCell& cell) {
    if (!cell.IsNumber) return cell.Text;
    if (!cell.Number) return "n/a";
    const double v = *cell.Number;
    int decimals = cell.Decimals;
    if (v != 0 && std::isfinite(v)) {
        const int leading = static_cast<int>(std::floor(std::log10(std::fabs(v))));
        decimals = std::clamp(cell.Significant - 1 - leading, cell.Decimals, std::max(cell.Decimals, MostDecimals));
    }
    return numbers::Fixed(v, decimals);
}

std::string ShownTitle(const FigureColumn& column) {
    return column.Unit.empty() ? column.Title : column.Title + " (" + column.Unit + ")";
}

} // namespace kestrava
