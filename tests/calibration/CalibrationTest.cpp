/*
 * Drives Calibration through its public calls and reads the outcome from its getters, from the
 * display model's texts and check marks, and from the settings record. The fake dialogs answer its
 * questions from a list filled in beforehand and log what was shown. State carries over from call
 * to call within a test, so many rows depend on those before them: a refused input is recognised
 * by the value an earlier step left. The last test feeds it fits made of points and of distances
 * instead of a typed scale.
 */
#include "calibration/Calibration.h"
#include "calibration/ScaleLimits.h"
#include "core/session/Controls.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava::testing {
namespace {

// googletest builds a new fixture for each test, so a unit or scale set in one test does not reach
// the next.
class CalibrationTest : public ::testing::Test {
protected:
    CalibrationTest() { DeclareControls(model); }
    std::string Text(const char* name) const { return model.Text(name); }
    // Used beside a check of the one item expected: a count of 1 then shows that the mark of the
    // previous choice is gone.
    int CheckedCount(const char* array, int items) const {
        int n = 0;
        for (int i = 0; i < items; ++i) n += model.Checked(ArrayItem(array, i));
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the four objects given to cal
    // exist before it and outlive it. The tests change digitiser later and read settings back, so
    // cal has to work on these very objects, not on copies.
    SettingsRecord settings;
    DigitiserState digitiser;
    DisplayModel model;
    FakeDialogs dialogs;
    Calibration cal{settings, digitiser, model, dialogs};
};

TEST_F(CalibrationTest, UnitsSetTheirFactorTextsAndHeaders) {
    struct Case {
        const char* Name;
        double Factor;
        const char* LengthCaption;
        const char* UnitText;
        const char* AreaHeader;
        int MenuItem;
        const char* Canonical;
    };
    // A MenuItem of -1 stands for a unit with no item in the menu array. The last two rows are
    // loose names: lower-case metres is recognised, and the unknown Furlongs falls back to metres,
    // with factor 1 and item 0.
    const Case cases[] = {
        {"Feet", 3.28084, "Len(Ft)", "Feet", "Sq.Ft\r\n", 1, "Feet"},
        {"Hectares", 0.01, "Len(100M)", "Ha", "Ha\r\n", 3, "Hectares"},
        {"Inches", 1 / 0.0254, "Len(In)", "Inches", "Sq.In\r\n", 7, "Inches"},
        {"Acres", 0.0157195738, "Len(n/a)", "Acres", "Acres\r\n", -1, "Acres"},
        {"Miles", 0.000621371, "Len(Mile)", "Miles", "Sq.Mile\r\n", -1, "Miles"},
        {"metres", 1, "Len(M)", "M", "Sq.M\r\n", 0, "Metres"},
        {"Furlongs", 1, "Len(M)", "M", "Sq.M\r\n", 0, "Metres"},
    };
    for (const auto& c : cases) {
        cal.SetUnits(c.Name);
        // Compared without tolerance: a factor rounded differently from the table, such as a
        // shortened decimal for 1 / 0.0254, fails.
        EXPECT_EQ(cal.UnitsPerMetre(), c.Factor) << c.Name;
        EXPECT_EQ(Text("LblLength"), c.LengthCaption) << c.Name;
        EXPECT_EQ(Text("TxtUnits"), c.UnitText) << c.Name;
        EXPECT_EQ(Text("TxtAHist"), c.AreaHeader) << c.Name;
        EXPECT_EQ(cal.UnitName(), c.Canonical);
        EXPECT_EQ(settings.Units, c.Name); // kept as requested, for the settings file
        // Acres comes after Inches, which has an item, so its count of 0 shows that the old mark
        // is cleared even when no new one is set.
        EXPECT_EQ(CheckedCount("MnuUnits1", 8), c.MenuItem >= 0 ? 1 : 0) << c.Name;
        if (c.MenuItem >= 0) {
            EXPECT_TRUE(model.Checked(ArrayItem("MnuUnits1", c.MenuItem))) << c.Name;
        }
    }
    cal.SetUnits("Metres");
    EXPECT_EQ(Text("TxtCFHist"), "Cu.M\r\n");
    EXPECT_EQ(Text("TxtVHist"), "Cu.M\r\n");
}

TEST_F(CalibrationTest, ScaleSetsMetresPerCountAndCheckMarks) {
    // 100 lines an inch make one count 0.254 mm of paper; at 1:200 that is 50.8 mm, or 0.0508 m,
    // of ground.
    digitiser.Resolution = 100 / 25.4;
    cal.SetScale(200);
    EXPECT_NEAR(cal.MetresPerCount(), 0.0508, 1e-15);
    cal.SetScale(1250);
    EXPECT_TRUE(model.Checked("MnuScale1_9"));
    EXPECT_EQ(CheckedCount("MnuScale1", 13), 1);
    // 1250.5 is no preset, so the mark moves from item 9 to item 1, which stands for a scale of
    // the user's own.
    cal.SetScale(1250.5);
    EXPECT_TRUE(model.Checked("MnuScale1_1"));
    EXPECT_EQ(CheckedCount("MnuScale1", 13), 1);
    EXPECT_EQ(Text("TxtScale"), "1:1250.5");
    // Metres per count are the scale divided by the resolution, so with a resolution of 0 there is
    // nothing to work out and the last good value stays.
    digitiser.Resolution = 0;
    const double before = cal.MetresPerCount();
    cal.SetScale(500);
    EXPECT_EQ(cal.MetresPerCount(), before);
}

// The scale box shows N to six significant digits with its whole part whole: what was typed shows as
// typed, a worked-out scale without the fifteen digits no tablet can tell apart, and the box is never
// made to hold more than it can show.
TEST_F(CalibrationTest, TheScaleBoxShowsASensiblePrecision) {
    digitiser.Resolution = 10;
    struct Case {
        double Scale;
        const char* Shown;
    };
    // Six digits turn 196.850393 into 196.850, and the closing zero is dropped. 1234567.89 has
    // seven whole digits, so it loses its fraction but is not cut to 1.23457e+06; 999999.7 rounds
    // up into a seventh digit.
    const Case cases[] = {
        {200, "1:200"},
        {1250.5, "1:1250.5"},
        {1234.56, "1:1234.56"},
        {196.850393700787, "1:196.85"},
        {116268.313145866, "1:116268"},
        {1234567.89, "1:1234568"},
        {999999.7, "1:1000000"},
        {1e9, "1:1000000000"},
        {1.23456789, "1:1.23457"},
        {0.5, "1:0.5"},
    };
    for (const Case& c : cases) {
        cal.SetScale(c.Scale);
        EXPECT_EQ(Text("TxtScale"), c.Shown) << c.Scale;
        // The scale itself keeps every digit.
        EXPECT_EQ(cal.Scale(), c.Scale);
        // Dividing by 1000 turns millimetres of ground into metres, and by 10 goes from a
        // millimetre of paper to a count: 1:200 gives 0.02 m.
        EXPECT_DOUBLE_EQ(cal.MetresPerCount(), c.Scale / 1000 / 10);
    }
}

// Coordinates and distances are lengths: the area units hectares and acres take metres and feet.
TEST_F(CalibrationTest, CoordinatesAreTypedInTheLengthUnitOfTheAreaUnit) {
    struct Case {
        const char* Unit;
        const char* CoordinateUnit;
        double UnitsPerMetre;
        const char* Shown;
    };
    const Case cases[] = {
        {"Hectares", "Metres", 1, "M"}, {"Acres", "Feet", 3.28084, "Feet"},  {"Metres", "Metres", 1, "M"},
        {"Feet", "Feet", 3.28084, "Feet"}, {"Miles", "Miles", 0.000621371, "Miles"}, {"nonsense", "Metres", 1, "M"},
    };
    for (const Case& c : cases) {
        cal.SetUnits(c.Unit);
        const UnitRow& unit = cal.CoordinateUnit();
        EXPECT_STREQ(unit.Name, c.CoordinateUnit) << c.Unit;
        EXPECT_EQ(unit.UnitsPerMetre, c.UnitsPerMetre) << c.Unit;
        EXPECT_STREQ(unit.UnitText, c.Shown) << c.Unit;
    }
    // No unit has its coordinates typed in a length no one measures in.
    for (const UnitRow& row : Units) {
        // This is the free function, run over the whole unit table, so a row added later is
        // checked too. The two captions ruled out are those of acres and hectares.
        const UnitRow& coordinates = CoordinateUnit(row);
        EXPECT_STRNE(coordinates.LengthCaption, "Len(n/a)") << row.Name;
        EXPECT_STRNE(coordinates.LengthCaption, "Len(100M)") << row.Name;
    }
}

TEST_F(CalibrationTest, UserDefinedScaleReplies) {
    struct Case {
        const char* Reply;
        double Scale;
        const char* Shown;
        bool PresetChecked;
    };
    // A reply may carry the 1: or leave it out. 100 is also a preset, so here two items are
    // checked at once, item 1 and the preset's item 6, whereas SetScale leaves a single mark.
    const Case cases[] = {{"1:75", 75, "1:75", false}, {"75", 75, "1:75", false}, {"100", 100, "1:100", true}};
    for (const auto& c : cases) {
        dialogs.InputAnswers = {std::string(c.Reply)};
        cal.UserDefinedScale();
        EXPECT_EQ(cal.Scale(), c.Scale) << c.Reply;
        EXPECT_EQ(Text("TxtScale"), c.Shown);
        EXPECT_TRUE(model.Checked("MnuScale1_1"));
        EXPECT_EQ(model.Checked("MnuScale1_6"), c.PresetChecked);
    }
    EXPECT_EQ(dialogs.Log.back().Title, "User Defined Scale");
    EXPECT_EQ(dialogs.Log.back().Text, "Enter a scale.\r\nEg, type 75 for 1:75");
    // Cancel, empty and text that is no number change nothing.
    for (std::optional<std::string> reply : {std::optional<std::string>{}, std::optional<std::string>{""},
                                            std::optional<std::string>{"1:abc"}}) {
        dialogs.InputAnswers = {reply};
        cal.UserDefinedScale();
        // The 100 comes from the last row of the table above, so that row has to stay last.
        EXPECT_EQ(cal.Scale(), 100);
    }
}

TEST_F(CalibrationTest, SlopePresetsAndTypedAngles) {
    cal.SlopeMenu(3);
    // The tolerance is narrow enough to tell the factor of 2.862 degrees, 1.0012489, from that of
    // an exact 1 in 20, sqrt(1 + 1/400) = 1.0012492.
    EXPECT_NEAR(cal.SlopeFactor(), 1.0012489, 5e-8);
    EXPECT_EQ(Text("TxtSlope"), "1/20");
    cal.SlopeMenu(4);
    EXPECT_NEAR(cal.SlopeFactor(), 1 / std::cos(3.841 * 3.14159265358979 / 180), 1e-15);
    cal.SlopeMenu(14);
    EXPECT_NEAR(cal.SlopeFactor(), 1.4142136, 5e-8);
    EXPECT_EQ(CheckedCount("MnuSlope1", 15), 1);
    EXPECT_TRUE(model.Checked("MnuSlope1_14"));

    struct Case {
        std::optional<std::string> Reply;
        const char* Shown;
        double Factor;
    };
    // The rows build on each other: the refused word and the cancel must leave the -10 of the
    // second row. The factor of 0.0005 degrees would be 1 + 3.8e-11, outside the tolerance of
    // 1e-12, so such an angle has to be taken as exactly 0.
    const Case cases[] = {
        {std::string("0.0005"), "0\u00b0", 1.0},
        {std::string("-10"), "-10.0\u00b0", 1 / std::cos(10 * 3.14159265358979 / 180)},
        {std::string("abc"), "-10.0\u00b0", 1 / std::cos(10 * 3.14159265358979 / 180)},
        {std::nullopt, "-10.0\u00b0", 1 / std::cos(10 * 3.14159265358979 / 180)},
    };
    for (const auto& c : cases) {
        dialogs.InputAnswers = {c.Reply};
        cal.SlopeMenu(1);
        EXPECT_EQ(Text("TxtSlope"), c.Shown) << c.Reply.value_or("(cancel)");
        EXPECT_NEAR(cal.SlopeFactor(), c.Factor, 1e-12);
        EXPECT_TRUE(model.Checked("MnuSlope1_1"));
        EXPECT_EQ(CheckedCount("MnuSlope1", 15), 1);
    }
}

TEST_F(CalibrationTest, DepthDialog) {
    cal.SetUnits("Centimetres");
    // The first argument picks the unit of the typed depth: 1 reads 50 as centimetres, 0.5 m, and
    // 3 reads 12 as inches, 0.3048 m.
    EXPECT_FALSE(cal.DepthDialogOk(1, "50"));
    EXPECT_EQ(cal.Depth(), 0.5);
    EXPECT_EQ(Text("TxtDepth"), "50");
    EXPECT_EQ(Text("LblDepth"), "Depth(cm)");
    EXPECT_TRUE(model.Visible("TxtVolume"));
    EXPECT_FALSE(cal.DepthDialogOk(3, "12"));
    EXPECT_NEAR(cal.Depth(), 0.3048, 1e-15);
    // An empty depth counts as 0 and takes the volume off the display. The unit picked along with
    // it is ignored, so the caption is still the one for inches.
    EXPECT_TRUE(cal.DepthDialogOk(2, ""));
    EXPECT_EQ(cal.Depth(), 0);
    EXPECT_EQ(Text("TxtDepth"), "0.0");
    EXPECT_EQ(Text("LblDepth"), "Depth(in.)"); // keeps its caption
    EXPECT_FALSE(model.Visible("TxtVolume"));
    EXPECT_FALSE(model.Visible("LblVolume"));
}

TEST_F(CalibrationTest, DepthTypedOnTheMainWindow) {
    cal.DepthTyped("");
    // Empty text means 1.0 here, unlike in the dialog, where it means 0.
    EXPECT_EQ(cal.Depth(), 1.0);
    EXPECT_EQ(Text("TxtDepth"), "1.0");
    cal.DepthTyped("2.25");
    // The box rounds but the depth keeps 2.25. That number is exact in binary, so it is a true tie
    // and must round up; rounding to even would show 2.2.
    EXPECT_EQ(Text("TxtDepth"), "2.3");
    cal.DepthTyped("deep");
    EXPECT_EQ(cal.Depth(), 2.25);
    EXPECT_EQ(Text("TxtDepth"), "2.3");
}

TEST_F(CalibrationTest, RateDialog) {
    EXPECT_TRUE(cal.RateDialogOk(2, "2.5", "Trees"));
    EXPECT_EQ(Text("LblRate"), "Rate/Volume");
    EXPECT_EQ(settings.RatePer, "Volume");
    EXPECT_EQ(Text("TxtCostHist"), "2.5/vol\r\n");
    EXPECT_EQ(Text("FrmCost"), "Trees");
    EXPECT_EQ(Text("LblCost"), "Trees");
    EXPECT_EQ(Text("MnuCostHist"), "Trees");
    EXPECT_EQ(Text("MnuPasteC"), "Copy Trees");
    EXPECT_EQ(Text("MnuPasteAllCost"), "Copy Trees History");
    EXPECT_EQ(Text("MnuAutoPasteC"), "AutoCopy Trees");
    // A zero rate changes only the rate.
    EXPECT_TRUE(cal.RateDialogOk(0, "0", "Cost"));
    // The 0 and Cost passed along with the zero rate are dropped: the rate stays per volume and is
    // still called Trees.
    EXPECT_EQ(Text("TxtRate"), "0.00");
    EXPECT_EQ(settings.RatePer, "Volume");
    EXPECT_EQ(settings.RateDesc, "Trees");
    // "5 per tree" is not a rate: refused, nothing changes.
    EXPECT_FALSE(cal.RateDialogOk(1, "5 per tree", "X"));
    EXPECT_EQ(settings.RatePer, "Volume");
    EXPECT_EQ(settings.Rate, 0);
}

// A number too large for a double gets what text with no number gets in each place.
TEST_F(CalibrationTest, OverflowingNumbersAreNoNumbers) {
    const std::string overflowing[] = {"1e400", std::string(400, '7'), "-1e400"};
    for (const std::string& typed : overflowing) {
        SCOPED_TRACE(typed.substr(0, 12));
        cal.SetScale(500);
        // Without this the messages of the previous round would be counted in the check for
        // exactly one.
        dialogs.Log.clear();
        dialogs.InputAnswers = {typed};
        cal.UserDefinedScale();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages().front(),
                  "\"" + typed + "\" is not a scale. Type the number N of the scale 1:N, for example 75.");
        EXPECT_EQ(cal.Scale(), 500);

        cal.DepthTyped("2.25");
        cal.DepthTyped(typed);
        EXPECT_EQ(cal.Depth(), 2.25);
        EXPECT_EQ(Text("TxtDepth"), "2.3");

        cal.SlopeMenu(14);
        dialogs.InputAnswers = {typed};
        cal.SlopeMenu(1);
        EXPECT_NEAR(cal.SlopeFactor(), 1.4142136, 5e-8);

        EXPECT_TRUE(cal.RateDialogOk(1, "2.5", "Cost"));
        // Unlike scale, depth and slope, the rate does not keep its old value: the dialog accepts
        // the text and the rate falls from 2.5 to 0.
        EXPECT_TRUE(cal.RateDialogOk(1, typed, "Cost"));
        EXPECT_EQ(cal.Rate(), 0);
        EXPECT_EQ(Text("TxtRate"), "0.00");
    }
}

TEST_F(CalibrationTest, ResolutionFromItsText) {
    EXPECT_DOUBLE_EQ(Calibration::ResolutionPerMm("100", "LPI"), 100 / 25.4);
    EXPECT_EQ(Calibration::ResolutionPerMm("20", "LPMM"), 20);
    EXPECT_EQ(Calibration::ResolutionPerMm("abc", "LPI"), 0);
}

// A fit is held to the scales typed input may have: a damaged settings file or job with presses a hair
// apart for metres of the ground would otherwise give a scale beyond 1:1000000000.
TEST_F(CalibrationTest, AFitStandingForAScaleBeyondTheLargestIsRefused) {
    digitiser.Resolution = 10; // lines per mm
    cal.SetScale(500);
    const double before = cal.MetresPerCount();
    // At 10 lines a millimetre, m metres a count stand for the scale 1:(m * 10000). 99999 gives
    // 1:999990000, just inside the limit, and 100001 gives 1:1000010000, just beyond it.
    const struct {
        double MetresPerCount;
        bool Taken;
    } cases[] = {{1e-3, true}, {99999, true}, {100001, false}, {1e12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.MetresPerCount);
        // Goes back to the plain 1:500, so that a fit taken earlier cannot pass for the value a
        // refusal should have kept.
        cal.LeaveFit();
        cal.SetScale(500);
        const double m = c.MetresPerCount;
        const std::vector<ControlPair> points = {{{0, 0}, {0, 0}}, {{10, 0}, {10 * m, 0}}, {{0, 10}, {0, 10 * m}}};
        EXPECT_EQ(cal.UseFit(points), c.Taken);
        EXPECT_NEAR(cal.MetresPerCount(), c.Taken ? m : before, 1e-12 * m);
        cal.LeaveFit();
        cal.SetScale(500);
        const std::vector<DistancePair> pairs = {{{0, 0}, {10, 0}, 10 * m}};
        EXPECT_EQ(cal.UseDistanceFit(pairs), c.Taken);
        EXPECT_NEAR(cal.MetresPerCount(), c.Taken ? m : before, 1e-12 * m);
        // Holds after a refusal too: the refused scale must not have reached the settings.
        EXPECT_TRUE(UsableScale(settings.Scale));
    }
}

} // namespace
} // namespace kestrava::testing
