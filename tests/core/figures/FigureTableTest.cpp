#include "core/figures/FigureCsv.h"
#include "core/figures/FigureTable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

int ColumnOf(const TableUnits& units, const std::string& key) {
    const auto columns = FigureColumns(units);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].Key == key) return static_cast<int>(i);
    return -1;
}

// A cell shows its decimals, and more where they would show fewer than four significant digits: a
// small figure in hectares is never "0.0".
TEST(FigureTable, ACellKeepsFourSignificantDigits) {
    struct Case {
        double Value;
        int Decimals;
        int Significant;
        const char* Shown;
    };
    const Case cases[] = {
        {2064.5, 1, 4, "2064.5"},       {116268.31, 1, 4, "116268.3"},   {25, 1, 4, "25.00"},
        {0.00123456, 1, 4, "0.001235"}, {-0.0123456, 1, 4, "-0.01235"}, {0, 1, 4, "0.0"},
        {12.345678, 2, 4, "12.35"},     {1234.567, 2, 4, "1234.57"},    {1e-20, 1, 4, "0.000000000000000"},
        // An uncertainty keeps the three digits it is rounded to.
        {0.0123, 3, 3, "0.0123"},       {1.23, 3, 3, "1.230"},
    };
    for (const Case& c : cases) {
        const FigureCell cell{true, "", c.Value, c.Decimals, c.Significant};
        EXPECT_EQ(ShownCell(cell), c.Shown) << c.Value;
    }
    EXPECT_EQ(ShownCell(FigureCell{true, "", std::nullopt, 1, 4}), "n/a");
}

// A plot of 12.3456 square metres measured in hectares: the list shows 0.001235 and the CSV the number
// itself, where "0.0" said there was nothing there.
TEST(FigureTable, SmallFiguresInHectaresShowInTheListAndTheCsv) {
    Figure f;
    f.Letter = 'A';
    f.Kind = FigureKind::Outline;
    f.Length = 0.1405;      // 14.05 m, in units of 100 m
    f.Area = 0.00123456;    // hectares
    f.Calibration.Units = "Hectares";
    f.Calibration.UnitsPerMetre = 0.01;
    f.Calibration.Scale = 196.850393700787;
    TableUnits units;
    units.UnitsPerMetre = 0.01;
    units.Length = "x 100 m";
    units.Area = "Ha";
    const auto row = FigureRow(f, units);
    EXPECT_EQ(ShownCell(row[ColumnOf(units, "length")]), "0.1405");
    EXPECT_EQ(ShownCell(row[ColumnOf(units, "area")]), "0.001235");
    EXPECT_EQ(ShownCell(row[ColumnOf(units, "scale")]), "1:196.85");

    const std::string csv = FiguresText({f}, units, Rfc4180Csv);
    const std::size_t line = csv.find("\r\n") + 2;
    std::vector<std::string> cells(1);
    for (char c : csv.substr(line, csv.find("\r\n", line) - line)) {
        if (c == ',') cells.emplace_back();
        else if (c != '"') cells.back() += c;
    }
    double area = 0;
    const std::string& cell = cells[static_cast<std::size_t>(ColumnOf(units, "area"))];
    std::from_chars(cell.data(), cell.data() + cell.size(), area);
    EXPECT_EQ(area, 0.00123456) << cell;
    EXPECT_EQ(cells[static_cast<std::size_t>(ColumnOf(units, "scale"))], "1:196.85");
}

// Every column that can stand in front of the area, together: each cell stays under its own title, and a
// wall's area stands in the area (Net) column.
TEST(FigureTable, SheetItemAndDeductionColumnsKeepEachCellUnderItsTitle) {
    TableUnits units;
    units.Length = "M";
    units.Area = "Sq.M";
    Figure wall;
    wall.Letter = 65;
    wall.Kind = FigureKind::Line;
    wall.Length = 20;
    wall.Sheet = 1;
    wall.Item = 3;
    wall.Calibration.UnitsPerMetre = 1;
    const FigureSheets sheets{{1, "plan.pdf page 1"}};
    const FigureItems items{{3, {"Skirting", 0.1}}};
    for (const bool deductions : {false, true}) {
        const auto columns = FigureColumns(units, sheets, items, deductions);
        const auto row = FigureRow(wall, units, sheets, items, deductions);
        ASSERT_EQ(row.size(), columns.size()) << deductions;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string& key = columns[i].Key;
            if (key == "sheet") {
                EXPECT_EQ(row[i].Text, "plan.pdf page 1");
            } else if (key == "item") {
                EXPECT_EQ(row[i].Text, "Skirting");
            } else if (key == "length") {
                EXPECT_EQ(row[i].Number, 20.0);
            } else if (key == "area") {
                EXPECT_NEAR(row[i].Number.value_or(-1), 2.0, 1e-12) << deductions;
            } else if (key == "gross" || key == "deductions") {
                EXPECT_FALSE(row[i].Number);
            }
        }
    }
}

} // namespace
} // namespace kestrava::testing
