/*
 * Checks how a page's viewports become scaled regions in sheet millimetres, and how points of the
 * page map to the sheet. Frame builds the page and Viewport builds a measured box on it; the tests
 * pass both to PageScalesOf, or the page alone to PageSheetTransformOf, and check the regions,
 * notes or mapped points that come back. Page coordinates are points with y up, while sheet
 * coordinates are millimetres with y down from the shown top-left corner of the crop box.
 */
#include "platform/PageViewports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrava {
namespace {

// One point is about 0.3528 mm of sheet, so at 1:100 it stands for 35.28 mm, which makes the
// constant below about 0.03528 metres per point.
constexpr double Mm = 25.4 / 72; // sheet millimetres in a point
constexpr double MetresPerPointAt100 = 100 * Mm / 1000;

// A landscape page of 1000 by 500 points, its crop box the whole page unless a case says otherwise.
PdfPageFrame Frame(int rotate, PdfBox crop = {0, 0, 1000, 500}) {
    PdfPageFrame frame;
    frame.MediaBox = {0, 0, 1000, 500};
    frame.CropBox = crop;
    frame.Rotate = rotate;
    // The corners may come in either order: {950, 450, 50, 50} is still 900 by 400 points.
    const double w = std::abs(crop.X1 - crop.X0) * Mm, h = std::abs(crop.Y1 - crop.Y0) * Mm;
    // In C++ -90 % 180 is -90, so testing for non-zero catches negative quarter turns too.
    const bool sideways = rotate % 180 != 0;
    frame.SheetWidthMm = sideways ? h : w;
    frame.SheetHeightMm = sideways ? w : h;
    return frame;
}

PdfViewport Viewport(PdfBox box, double factor, const std::string& unit, const std::string& name = "") {
    PdfViewport viewport;
    viewport.BBox = box;
    viewport.HasMeasure = true;
    // The text stays 1:100 whatever the factor, so the cases below that expect 500 or 1000 show
    // that the denominator follows from the factor and unit.
    viewport.Ratio = "1:100";
    viewport.Factor = factor;
    viewport.HasFactor = true;
    viewport.Unit = unit;
    viewport.Name = name;
    return viewport;
}

// The box [100 100 300 200] on the page, turned as the sheet shows it; in points of the sheet.
TEST(PageViewports, BoxesLandOnTheSheetAsItIsShownTurnedAndCropped) {
    // Unturned, y flips: top is 500 - 200 = 300 and bottom 500 - 100 = 400. Turned by 90, the
    // page's y runs right and its x runs down, giving 100, 100, 200, 300. With the crop box at 50
    // to 950 by 50 to 450, left is 100 - 50 = 50 and top 450 - 200 = 250.
    const struct {
        int Rotate;
        PdfBox Crop;
        double Left, Top, Right, Bottom;
    } cases[] = {
        {0, {0, 0, 1000, 500}, 100, 300, 300, 400},
        {90, {0, 0, 1000, 500}, 100, 100, 200, 300},
        {180, {0, 0, 1000, 500}, 700, 100, 900, 200},
        {270, {0, 0, 1000, 500}, 300, 700, 400, 900},
        {-90, {0, 0, 1000, 500}, 300, 700, 400, 900},
        {0, {50, 50, 950, 450}, 50, 250, 250, 350},
        {0, {950, 450, 50, 50}, 50, 250, 250, 350}, // corners in the other order
    };
    for (const auto& c : cases) {
        const PageScales scales = PageScalesOf(Frame(c.Rotate, c.Crop), {Viewport({100, 100, 300, 200}, MetresPerPointAt100, "m")});
        ASSERT_EQ(scales.Regions.size(), 1u) << c.Rotate;
        const PageScaleRegion& r = scales.Regions[0];
        EXPECT_NEAR(r.LeftMm, c.Left * Mm, 1e-9) << c.Rotate;
        EXPECT_NEAR(r.TopMm, c.Top * Mm, 1e-9) << c.Rotate;
        EXPECT_NEAR(r.RightMm, c.Right * Mm, 1e-9) << c.Rotate;
        EXPECT_NEAR(r.BottomMm, c.Bottom * Mm, 1e-9) << c.Rotate;
        EXPECT_NEAR(r.Denominator, 100, 1e-9) << c.Rotate;
        EXPECT_TRUE(scales.Notes.empty());
    }
}

// The page's map to the sheet as an affine map (what a page's lines are drawn through) is the same
// map, for every turn and crop.
TEST(PageViewports, TheSheetTransformAsAMatrixPlacesPointsAsItDoes) {
    const struct {
        int Rotate;
        PdfBox Crop;
    } cases[] = {{0, {0, 0, 1000, 500}}, {90, {0, 0, 1000, 500}}, {180, {50, 50, 950, 450}},
                 {270, {50, 50, 950, 450}}, {-90, {0, 0, 1000, 500}}};
    // The last point lies outside the page: the transform must carry on past the edges without
    // clipping.
    const double points[][2] = {{0, 0}, {1000, 500}, {123.25, 456.5}, {-40, 700}};
    for (const auto& c : cases) {
        const PageSheetTransform t = PageSheetTransformOf(Frame(c.Rotate, c.Crop));
        ASSERT_TRUE(t.Usable) << c.Rotate;
        for (const auto& p : points) {
            double x = 0, y = 0;
            t.Apply(p[0], p[1], x, y);
            EXPECT_NEAR(t.A * p[0] + t.C * p[1] + t.E, x, 1e-9) << c.Rotate;
            EXPECT_NEAR(t.B * p[0] + t.D * p[1] + t.F, y, 1e-9) << c.Rotate;
        }
        // The crop box's top-left corner as shown is the sheet's (0, 0).
        const double corner[4][2] = {{c.Crop.X0, c.Crop.Y1}, {c.Crop.X0, c.Crop.Y0}, {c.Crop.X1, c.Crop.Y0}, {c.Crop.X1, c.Crop.Y1}};
        // Brings the turn into 0 to 359 before it picks a corner: -90 becomes 270, so index 3, the
        // page's top-right corner.
        const int turn = ((c.Rotate % 360) + 360) % 360;
        // Starts away from zero, so an Apply that wrote nothing would fail the checks below.
        double x = 1, y = 1;
        t.Apply(corner[turn / 90][0], corner[turn / 90][1], x, y);
        EXPECT_NEAR(x, 0, 1e-9) << c.Rotate;
        EXPECT_NEAR(y, 0, 1e-9) << c.Rotate;
    }
    EXPECT_FALSE(PageSheetTransformOf(Frame(45)).Usable);
}

TEST(PageViewports, TheFactorAndItsUnitGiveTheScale) {
    // A factor is the real length of one point in the given unit, so the same 1:100 scale needs
    // 1000 times the number in mm. Case and surrounding blanks in the unit do not matter.
    const struct {
        double Factor;
        const char* Unit;
        double Denominator;
    } cases[] = {
        {MetresPerPointAt100, "m", 100},
        {MetresPerPointAt100 * 1000, "mm", 100},
        {MetresPerPointAt100 / 0.3048, "ft", 100},
        {MetresPerPointAt100 / 0.3048, " FT ", 100},
        {MetresPerPointAt100 * 5 / 0.0254, "in", 500},
        {MetresPerPointAt100 * 10, "m", 1000},
    };
    for (const auto& c : cases) {
        const PageScales scales = PageScalesOf(Frame(0), {Viewport({0, 0, 1000, 500}, c.Factor, c.Unit)});
        ASSERT_EQ(scales.Regions.size(), 1u) << c.Unit;
        EXPECT_NEAR(scales.Regions[0].Denominator, c.Denominator, 1e-9 * c.Denominator) << c.Unit;
    }
    // A user unit the PDF engine applies makes the sheet larger; the real lengths stay what the page says.
    PdfPageFrame doubled = Frame(0);
    // One point now covers 0.7056 mm of sheet but still stands for 35.28 mm, hence 1:50.
    doubled.SheetWidthMm *= 2;
    doubled.SheetHeightMm *= 2;
    const PageScales scales = PageScalesOf(doubled, {Viewport({0, 0, 1000, 500}, MetresPerPointAt100, "m")});
    ASSERT_EQ(scales.Regions.size(), 1u);
    EXPECT_NEAR(scales.Regions[0].Denominator, 50, 1e-9);
    EXPECT_NEAR(scales.Regions[0].RightMm, 2000 * Mm, 1e-9);
}

TEST(PageViewports, ViewportsThatCannotBeUsedAreLeftOutWithANoteEach) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PdfViewport noMeasure;
    noMeasure.BBox = {0, 0, 100, 100};
    PdfViewport noFactor = Viewport({0, 0, 100, 100}, 0, "m");
    noFactor.HasFactor = false;
    // Notes number viewports from 1 by their place in this list, and the skipped first one still
    // counts, so "zero" is viewport 2.
    const std::vector<PdfViewport> viewports = {
        noMeasure, // not a scale: skipped without a word
        Viewport({0, 0, 100, 100}, 0, "m", "zero"),
        Viewport({0, 0, 100, 100}, -MetresPerPointAt100, "m"),
        Viewport({0, 0, 100, 100}, inf, "m"),
        Viewport({0, 0, 100, 100}, nan, "m"),
        noFactor,
        Viewport({0, 0, 100, 100}, MetresPerPointAt100, "furlong"),
        Viewport({0, 0, 100, 100}, 1e300, "km"),
        Viewport({2000, 2000, 3000, 3000}, MetresPerPointAt100, "m"),
        Viewport({100, 100, 100, 300}, MetresPerPointAt100, "m"),
        Viewport({nan, 0, 100, 100}, MetresPerPointAt100, "m"),
        Viewport({-500, -500, 100, 100}, MetresPerPointAt100, "m", "Detail"), // clipped to the sheet: kept
    };
    const PageScales scales = PageScalesOf(Frame(0), viewports);
    ASSERT_EQ(scales.Regions.size(), 1u);
    EXPECT_EQ(scales.Regions[0].Name, "Detail");
    // Page x from -500 to 100 is cut to start at 0, and the page's y = 0 is the sheet's bottom
    // edge, 500 points down.
    EXPECT_NEAR(scales.Regions[0].LeftMm, 0, 1e-9);
    EXPECT_NEAR(scales.Regions[0].BottomMm, 500 * Mm, 1e-9);
    const std::vector<std::string> expected = {
        "Viewport 2 (zero) has no usable conversion factor: its scale is left out.",
        "Viewport 3 has no usable conversion factor: its scale is left out.",
        "Viewport 4 has no usable conversion factor: its scale is left out.",
        "Viewport 5 has no usable conversion factor: its scale is left out.",
        "Viewport 6 has no usable conversion factor: its scale is left out.",
        "Viewport 7 measures in \"furlong\", a unit not known: its scale is left out.",
        "Viewport 8 states a scale that cannot be used: it is left out.",
        "Viewport 9's box lies outside the page or has no area: it is left out.",
        "Viewport 10's box lies outside the page or has no area: it is left out.",
        "Viewport 11 has no box that can be read: it is left out.",
    };
    EXPECT_EQ(scales.Notes, expected);

    PdfPageFrame flat = Frame(0);
    // Only the crop box is flattened; the sheet size keeps its full height. A page that cannot be
    // used gives one note for the page, not one for each viewport.
    flat.CropBox = {0, 0, 1000, 0};
    const PageScales none = PageScalesOf(flat, {Viewport({0, 0, 100, 100}, MetresPerPointAt100, "m")});
    EXPECT_TRUE(none.Regions.empty());
    EXPECT_EQ(none.Notes, std::vector<std::string>{"The page's boxes cannot be used: its scales are left out."});
}

} // namespace
} // namespace kestrava
