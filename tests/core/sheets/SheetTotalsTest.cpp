/*
 * Checks how figures are added up for each sheet and for the whole job, and how sheets and scales
 * are worded in that list. A figure carries the id of its sheet and the units per metre it was
 * measured in; TotalsBySheet matches the id against the book and converts each quantity to the
 * list's unit before adding it. The first test therefore reads the ids from the book once the
 * sheets are open, and its expected sums are worked out in metres first.
 */
#include "core/sheets/SheetTotals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava {
namespace {

DrawingState Page(const std::string& path, int page) {
    DrawingState drawing;
    drawing.Path = path;
    drawing.Page = page;
    return drawing;
}

// Length and area are in the figure's own unit, of which unitsPerMetre make one metre. Leaving out
// the area makes the figure a line.
Figure On(int sheet, double length, std::optional<double> area, double unitsPerMetre = 1) {
    Figure f;
    f.Sheet = sheet;
    f.Kind = area ? FigureKind::Outline : FigureKind::Line;
    f.Length = length;
    f.Area = area;
    f.Calibration.UnitsPerMetre = unitsPerMetre;
    return f;
}

// Two fixed answers to what Open asks about a sheet id: whether it holds figures.
const auto NoFigures = [](int) { return false; };
const auto HasFigures = [](int) { return true; };

TEST(SheetTotals, EachSheetCountsItsOwnFiguresAndTheJobAllOfThem) {
    SheetBook book(200);
    book.Open(Page("/d/plan-a1.PDF", 1), HasFigures); // the tablet sheet holds figures: it stays
    // The plan is the shown sheet by now, and the tablet sheet stays although this function
    // reports it empty: three sheets are expected below.
    book.Open(Page("/d/site.tif", 0), NoFigures);
    // The sheet opened last would otherwise be the shown one, and the expected rows mark the plan.
    book.Show(1);
    const int tablet = book.Sheets()[0].Id, plan = book.Sheets()[1].Id, site = book.Sheets()[2].Id;
    // Figures measured in metres, listed in feet: each converted as the list converts it; a line has no area.
    const double ft = 1 / 0.3048;
    TableUnits feet;
    feet.UnitsPerMetre = ft;
    // In metres the plan has 10 + 5 + 20 = 35, and 100 + 25 = 125 square metres. Its last figure
    // is already in feet and must not be converted again, while the others grow by 3.28084 for
    // lengths and by the square of that for areas.
    const std::vector<Figure> figures{On(plan, 10, 100), On(tablet, 3, std::nullopt), On(plan, 5, std::nullopt),
                                      On(plan, 20 * ft, 25 * ft * ft, ft), On(site, 1, 1)};
    const SheetTotals totals = TotalsBySheet(book, figures, feet);
    ASSERT_EQ(totals.Sheets.size(), 3u);
    struct Expected {
        const char* File;
        const char* Page;
        const char* Scale;
        bool Shown;
        int Figures;
        double Length, Area;
    };
    const Expected expected[] = {
        {"Tablet area", "", "1:200 as set before", false, 1, 3 * ft, 0},
        {"plan-a1.PDF", "2", "No scale yet", true, 3, 35 * ft, 125 * ft * ft},
        {"site.tif", "", "No scale yet", false, 1, ft, ft * ft},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const SheetTotal& t = totals.Sheets[i];
        const Expected& e = expected[i];
        EXPECT_EQ(t.Index, static_cast<int>(i));
        EXPECT_EQ(t.File, e.File);
        EXPECT_EQ(t.Page, e.Page);
        EXPECT_EQ(t.Scale, e.Scale);
        EXPECT_EQ(t.Shown, e.Shown) << i;
        EXPECT_EQ(t.Figures, e.Figures) << i;
        EXPECT_NEAR(t.Length, e.Length, 1e-9) << i;
        EXPECT_NEAR(t.Area, e.Area, 1e-9) << i;
    }
    // 1 + 3 + 1 figures, 3 + 35 + 1 = 39 m and 0 + 125 + 1 = 126 square metres.
    EXPECT_EQ(totals.Job.Figures, 5);
    EXPECT_NEAR(totals.Job.Length, 39 * ft, 1e-9);
    EXPECT_NEAR(totals.Job.Area, 126 * ft * ft, 1e-9);
}

TEST(SheetTotals, ScalesAreNamedWithWhereTheyCameFrom) {
    // Only the scale taken from another sheet shows its stored source name. 117200.4 loses its
    // fraction in the text, while 2.5 keeps it.
    const struct {
        SheetScale Scale;
        const char* Text;
    } cases[] = {
        {{100, ScaleOrigin::Drawing, "1:100"}, "1:100 from the drawing"},
        {{50, ScaleOrigin::Sheet, "plan.pdf page 1"}, "1:50 from plan.pdf page 1"},
        {{117200.4, ScaleOrigin::Fit, ""}, "1:117200 from control points"},
        {{2.5, ScaleOrigin::Entered, ""}, "1:2.5 set by you"},
        {{0, ScaleOrigin::None, ""}, "No scale yet"},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetScaleText(c.Scale), c.Text);
}

// The Sheet column comes with the first drawing: a job of the tablet area alone lists as it always did.
TEST(SheetTotals, SheetNamesOnlyOnceTheJobHasADrawing) {
    SheetBook book(200);
    EXPECT_TRUE(FigureSheetNames(book).empty());
    book.Open(Page("/d/plan.pdf", 0), HasFigures);
    const FigureSheets names = FigureSheetNames(book);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at(book.Sheets()[0].Id), "Tablet area");
    EXPECT_EQ(names.at(book.Sheets()[1].Id), "plan.pdf page 1");
    // Leaves the tablet sheet alone in the book, so the names go away again.
    book.Close(1);
    EXPECT_TRUE(FigureSheetNames(book).empty());
}

TEST(SheetTotals, AFigureOfAJobWithoutSheetsIsOnItsOneSheet) {
    const SheetBook book(200);
    // The figure has sheet 0 rather than an id read from the book, and still counts for the only
    // sheet there is.
    const SheetTotals totals = TotalsBySheet(book, {On(0, 7, 3)}, TableUnits{});
    EXPECT_EQ(totals.Sheets[0].Figures, 1);
    EXPECT_EQ(totals.Sheets[0].Area, 3);
    // The number of decimals depends on the size: three for 7, one for a total in the thousands.
    EXPECT_EQ(ShownTotal(totals.Job.Length), "7.000");
    EXPECT_EQ(ShownTotal(2064.5), "2064.5");
}

} // namespace
} // namespace kestrava
