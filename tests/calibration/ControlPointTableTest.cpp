#include "calibration/ControlPointTable.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestrava::testing {
namespace {

// A 1:500 sheet on a tablet of 40 counts a millimetre, typed in feet, stretched 0.3 % along X.
struct Sheet {
    static constexpr double CountsPerMm = 40;
    static constexpr double Feet = 3.28084;
    // Counts to feet: 1 count = 0.025 mm paper = 12.5 mm ground.
    static FitPoint Real(FitPoint c) {
        const double r = 2 * std::numbers::pi / 180, k = 0.05 * std::numbers::pi / 180;
        // 0.0125 m a count becomes 0.041 ft; X has 1.003 times that, so the fit must report
        // 1:501.5 beside 1:500.
        const double sx = 0.0125 * 1.003 * Feet, sy = 0.0125 * Feet;
        return {1000 + sx * std::cos(r) * c.X - sy * std::sin(r + k) * c.Y,
                2000 + sx * std::sin(r) * c.X + sy * std::cos(r + k) * c.Y};
    }
};

ControlPointTable Table(double accuracyMm = 0.25) {
    return ControlPointTable(Sheet::CountsPerMm, Sheet::Feet, accuracyMm, "Feet");
}

void AddPoint(ControlPointTable& t, FitPoint counts, double shiftXmm = 0) {
    // The shift moves only the press, while the coordinates stay those of the true place, like a
    // slip of the hand.
    t.Add(counts.X + shiftXmm * Sheet::CountsPerMm, counts.Y);
    const FitPoint real = Sheet::Real(counts);
    t.SetReal(static_cast<int>(t.Rows().size()) - 1, numbers::General(real.X), numbers::General(real.Y));
}

const FitPoint Corners[] = {{0, 0}, {16000, 0}, {16000, 12000}, {0, 12000}, {8000, 6000}};

TEST(ControlPointTableTest, ShowsTheShapeOfTheFitAndWhatToMistrust) {
    ControlPointTable t = Table();
    EXPECT_FALSE(t.CanAccept());
    EXPECT_NE(t.Summary().front().find("Press on a point of known coordinates"), std::string::npos);
    t.Add(5, 5); // pressed, not typed yet: not part of any fit
    EXPECT_FALSE(t.CanAccept());
    t.Remove(0);
    AddPoint(t, Corners[0]);
    AddPoint(t, Corners[1]);
    ASSERT_TRUE(t.CanAccept());
    EXPECT_EQ(t.Fit().Kind, FitKind::Similarity);
    // A third point would not check them: three fix an affine fit exactly.
    EXPECT_EQ(t.Warnings(), std::vector<std::string>{"A fit of two points has no check on itself, and a third point "
                                                     "gives an affine fit that has none either: a fourth point would "
                                                     "show how well they agree."});
    AddPoint(t, Corners[2]);
    EXPECT_EQ(t.Fit().Kind, FitKind::Affine);
    EXPECT_EQ(t.Warnings(), std::vector<std::string>{"An affine fit of three points has no check on itself: a "
                                                     "fourth point would show how well they agree."});
    AddPoint(t, Corners[3]);
    EXPECT_TRUE(t.Warnings().empty());
    const std::vector<std::string> expected = {"Affine fit of 4 points.",
                                               "Scale along X 1:501.5, along Y 1:500, ratio 1.00300.",
                                               "Rotation 2.000\u00b0, skew 0.050\u00b0.",
                                               "Standard error of one coordinate 0.000 mm on the paper (0.000 "
                                               "Feet), from 2 degrees of freedom."};
    EXPECT_EQ(t.Summary(), expected);
    // What the calibration gets is in metres.
    const auto pairs = t.PairsInMetres();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_NEAR(pairs[1].Target.X, Sheet::Real(Corners[1]).X / Sheet::Feet, 1e-9);
}

TEST(ControlPointTableTest, APointOneMillimetreOffIsMarkedAndCanBeLeftOut) {
    ControlPointTable t = Table(0.2);
    for (int i = 0; i < 4; ++i) AddPoint(t, Corners[i]);
    AddPoint(t, Corners[4], 1.0); // the middle pressed 1 mm to the right
    ASSERT_TRUE(t.CanAccept());
    EXPECT_EQ(t.WorstRow(), 4);
    EXPECT_NEAR(t.PaperMm(*t.Residual(4)), 0.8, 0.01);
    EXPECT_NEAR(t.RmsPaperMm(), std::sqrt((0.8 * 0.8 + 4 * 0.2 * 0.2) / (10 - 6)), 0.01);
    ASSERT_EQ(t.Warnings().size(), 1u);
    EXPECT_EQ(t.Warnings()[0], "The standard error is more than twice the tablet's accuracy (0.2 mm): look at the "
                               "point marked worst.");
    // The squares over the 10 - 6 coordinates left, not over the 10 given: the residuals' own root mean
    // square is sqrt(0.8 / 10) = 0.283 mm.
    EXPECT_EQ(t.Summary()[3], "Standard error of one coordinate " + numbers::Fixed(t.RmsPaperMm(), 3) +
                                  " mm on the paper (" + numbers::Fixed(t.Fit().Rms, 3) +
                                  " Feet), from 4 degrees of freedom.");
    EXPECT_EQ(numbers::Fixed(t.RmsPaperMm(), 3), "0.447");
    t.SetUsed(4, false);
    EXPECT_TRUE(t.Warnings().empty());
    EXPECT_LT(t.RmsPaperMm(), 1e-6);
    EXPECT_NEAR(t.PaperMm(*t.Residual(4)), 1.0, 1e-6);
    EXPECT_EQ(t.Summary()[1], "Scale along X 1:501.5, along Y 1:500, ratio 1.00300.");
}

TEST(ControlPointTableTest, RefusalsNameThePointsByTheirRows) {
    ControlPointTable t = Table();
    t.Add(100, 100);          // row 1: no coordinates yet
    AddPoint(t, Corners[0]);  // row 2
    AddPoint(t, Corners[1]);  // row 3
    t.Add(16000, 12000);      // row 4: the same coordinates as row 3
    const FitPoint same = Sheet::Real(Corners[1]);
    t.SetReal(3, numbers::General(same.X), numbers::General(same.Y));
    EXPECT_FALSE(t.CanAccept());
    // Row 1 has no coordinates and is not fitted, yet it counts in the numbering; without it these
    // would be points 2 and 3.
    EXPECT_EQ(t.Summary(), std::vector<std::string>{"Points 3 and 4 are given the same coordinates."});
    // Coordinates that are not numbers take the point out of the fit again.
    t.SetReal(3, "abc", "1");
    // One coordinate that is no number is enough to take row 4 out, and the fit then rests on rows
    // 2 and 3.
    EXPECT_TRUE(t.CanAccept());
    EXPECT_FALSE(t.Rows()[3].Real);
    EXPECT_EQ(t.Residual(3), nullptr);
}

// Typed in miles, 1e306 is beyond every double in metres: no coordinates, as a word would be.
TEST(ControlPointTableTest, CoordinatesThatOverflowInMetresAreNoCoordinates) {
    ControlPointTable t(Sheet::CountsPerMm, 0.000621371, 0.25, "Miles");
    t.Add(0, 0);
    t.SetReal(0, "1e306", "5");
    EXPECT_FALSE(t.Rows()[0].Real);
    t.SetReal(0, "5", "-1e306");
    EXPECT_FALSE(t.Rows()[0].Real);
    t.SetReal(0, "1e300", "5");
    ASSERT_TRUE(t.Rows()[0].Real);
    for (const ControlPair& p : t.PairsInMetres()) EXPECT_TRUE(std::isfinite(p.Target.X) && std::isfinite(p.Target.Y));
}

} // namespace
} // namespace kestrava::testing
