#include "core/figures/FigureCsv.h"
#include "core/items/ItemTotals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrava::testing {
namespace {

Figure Traced(int letter, int item, int sheet, double length, std::optional<double> area = std::nullopt) {
    Figure f;
    f.Letter = letter;
    f.Item = item;
    f.Sheet = sheet;
    f.Kind = area ? FigureKind::Outline : FigureKind::Line;
    f.Length = length;
    f.Area = area;
    return f;
}

struct Takeoff {
    std::vector<Item> items{{1, "Screed 50 mm", ItemKind::Area, colours::Blue, "Floors", std::nullopt, false},
                            {2, "Skirting", ItemKind::Length, colours::Red, "Walls", 0.1, false},
                            {3, "Doors D1", ItemKind::Count, colours::Green, "", std::nullopt, false},
                            {4, "Tiles", ItemKind::Area, colours::Yellow, "Floors", std::nullopt, false}};
    std::vector<Figure> figures{Traced('A', 1, 1, 60, 200.0), Traced('B', 2, 1, 20),  Traced('C', 2, 2, 5),
                                Traced('D', 3, 1, 0),        Traced('E', 3, 2, 0),   Traced('F', 0, 1, 7, 3.0),
                                Traced('G', 4, 2, 8, 4.0),   Traced('H', 1, 2, 1)};
};

// Each item adds up its own kind over its own figures: areas, lengths (with a height, their wall area:
// 20 m of skirting 0.1 m high is 2 m2), or the figures of a count; a figure of no item adds nowhere.
TEST(ItemTotals, EachItemAddsItsKindOverItsFiguresAndSheets) {
    const Takeoff t;
    const auto totals = ItemTotals(t.items, t.figures, TableUnits{});
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_DOUBLE_EQ(totals[0].Job.Quantity, 200); // the line of the area item has no area
    EXPECT_EQ(totals[0].Job.Figures, 2);
    EXPECT_FALSE(totals[0].Job.WallArea);
    EXPECT_DOUBLE_EQ(totals[1].Job.Quantity, 25);
    ASSERT_TRUE(totals[1].Job.WallArea);
    EXPECT_DOUBLE_EQ(*totals[1].Job.WallArea, 2.5);
    EXPECT_DOUBLE_EQ(*totals[1].BySheet.at(1).WallArea, 2);
    EXPECT_DOUBLE_EQ(totals[1].BySheet.at(2).Quantity, 5);
    EXPECT_DOUBLE_EQ(totals[2].Job.Quantity, 2);
    EXPECT_DOUBLE_EQ(totals[2].BySheet.at(2).Quantity, 1);
    EXPECT_EQ(totals[3].BySheet.count(1), 0u);

    const auto groups = GroupTotals(t.items, totals);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Group, "Floors");
    EXPECT_DOUBLE_EQ(groups[0].Job.Quantity, 204);
    EXPECT_EQ(groups[1].Group, "Walls");
    EXPECT_DOUBLE_EQ(*groups[1].Job.WallArea, 2.5);
}

// Figures measured in other units are added in the table's; a value that is not finite adds nothing.
TEST(ItemTotals, TotalsAreInTheTableUnitsAndAlwaysFinite) {
    Takeoff t;
    t.figures = {Traced('A', 2, 1, 20), Traced('B', 2, 1, 10), Traced('C', 1, 1, 1, 100.0),
                 Traced('D', 1, 1, 1, std::numeric_limits<double>::infinity())};
    t.figures[1].Calibration.UnitsPerMetre = 1 / 0.3048; // 10 ft
    TableUnits feet;
    feet.UnitsPerMetre = 1 / 0.3048;
    const auto totals = ItemTotals(t.items, t.figures, feet);
    EXPECT_NEAR(totals[1].Job.Quantity, 20 / 0.3048 + 10, 1e-9);
    // The wall area is in square feet: 30 ft... of a 0.1 m high wall.
    EXPECT_NEAR(*totals[1].Job.WallArea, (20 / 0.3048 + 10) * 0.1 / 0.3048, 1e-9);
    EXPECT_DOUBLE_EQ(totals[0].Job.Quantity * 0.3048 * 0.3048, 100);
}

// The table of totals: a row an item, with sheets one more for each sheet it is on, then a row a group;
// written as the figures are (the CSV and the clipboard).
TEST(ItemTotals, TheTableHasARowAnItemEachSheetAndEachGroup) {
    const Takeoff t;
    const ItemTable plain = ItemTotalsTable(t.items, t.figures, TableUnits{});
    ASSERT_EQ(plain.Rows.size(), 6u);
    EXPECT_EQ(ShownTitle(plain.Columns.back()), "Wall area (Sq.M)");
    EXPECT_EQ(ShownCell(plain.Rows[1][0]), "Skirting");
    EXPECT_EQ(ShownCell(plain.Rows[1][3]), "25.00");
    EXPECT_EQ(ShownCell(plain.Rows[1][4]), "M");
    EXPECT_EQ(ShownCell(plain.Rows[1][5]), "2.500");
    EXPECT_EQ(ShownCell(plain.Rows[0][5]), "n/a");
    EXPECT_EQ(ShownCell(plain.Rows[2][3]), "2");
    EXPECT_EQ(ShownCell(plain.Rows[4][0]), "Group Floors");

    const ItemTable bySheet = ItemTotalsTable(t.items, t.figures, TableUnits{}, {{1, "a.pdf"}, {2, "b.pdf"}});
    // Screed on both sheets, skirting on both, doors on both, tiles on one; two groups.
    ASSERT_EQ(bySheet.Rows.size(), 4u + 2 + 2 + 2 + 1 + 2);
    EXPECT_EQ(ShownCell(bySheet.Rows[3][3]), "All sheets");
    EXPECT_EQ(ShownCell(bySheet.Rows[5][3]), "b.pdf");
    EXPECT_EQ(ShownCell(bySheet.Rows[5][4]), "5.000");

    const std::string csv = TableText(plain.Columns, plain.Rows, Rfc4180Csv);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "\"Item\",\"Kind\",\"Group\",\"Quantity\",\"Unit\",\"Wall area [Sq.M]\"");
    EXPECT_NE(csv.find("\"Skirting\",\"length\",\"Walls\",25,\"M\",2.5\r\n"), std::string::npos);
}

} // namespace
} // namespace kestrava::testing
