/*
 * Fits a transform to pairs of points whose ground distance is known and compares it with the
 * transform the distances were made from. Lengths do not change when the ground is turned, so with
 * several directions the tests compare scales, skew and determinant rather than the matrix itself.
 * The fit has three parameters when the directions allow it and one otherwise. Further tests cover
 * the refusals and check the fit's stated uncertainty against repeated noisy fits.
 */
#include "calibration/DistanceFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace kestrava::testing {
namespace {

// Paper stretched 0.3 % more along X than along Y and skewed 0.05 degrees: 0.0125 m a count.
const PlaneTransform Stretch = {0.0125 * 1.003, -0.0125 * std::sin(0.05 * std::numbers::pi / 180), 0,
                                0.0125 * std::cos(0.05 * std::numbers::pi / 180), 0, 0};

// The exact ground length between two points in counts. It uses the linear part alone, since an
// offset moves both ends alike.
DistancePair Taped(FitPoint a, FitPoint b, const PlaneTransform& t = Stretch) {
    const FitPoint v = t.ApplyLinear({b.X - a.X, b.Y - a.Y});
    return {a, b, std::hypot(v.X, v.Y)};
}

TEST(DistanceFitTest, ThreeDirectionsGiveBothScalesAndTheSkew) {
    // Two scales and a skew need three directions. The second diagonal is the fourth distance and
    // leaves 4 - 3 = 1 degree of freedom.
    const std::vector<DistancePair> pairs = {Taped({0, 0}, {16000, 0}), Taped({0, 0}, {0, 12000}),
                                             Taped({0, 0}, {16000, 12000}), Taped({16000, 0}, {0, 12000})};
    const DistanceFitResult fit = FitDistances(pairs);
    ASSERT_TRUE(fit.Ok) << fit.Reason;
    EXPECT_EQ(fit.Parameters, 3);
    EXPECT_EQ(fit.DegreesOfFreedom, 1);
    const TransformShape shape = DecomposeTransform(fit.Transform);
    EXPECT_NEAR(shape.ScaleX / 0.0125, 1.003, 1e-9);
    EXPECT_NEAR(shape.ScaleY / 0.0125, 1, 1e-9);
    EXPECT_NEAR(std::abs(shape.SkewRadians), 0.05 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(fit.Transform.Determinant() / Stretch.Determinant(), 1, 1e-9);
    for (double r : fit.Residuals) EXPECT_NEAR(r, 0, 1e-9);
}

TEST(DistanceFitTest, OnePairOrOneDirectionGivesOneScale) {
    const PlaneTransform uniform = {0.05, 0, 0, 0.05, 0, 0};
    DistanceFitResult fit = FitDistances({Taped({100, 100}, {1100, 100}, uniform)});
    ASSERT_TRUE(fit.Ok);
    // A single direction cannot tell the scale along X from that along Y, so one scale serves for
    // both.
    EXPECT_EQ(fit.Parameters, 1);
    EXPECT_FALSE(fit.HasCheck());
    EXPECT_NEAR(fit.Transform.A, 0.05, 1e-12);
    EXPECT_NEAR(fit.Transform.D, 0.05, 1e-12);
    // Two parallel pairs, one 1 % long: the scale between them, and a residual on each.
    DistancePair longer = Taped({0, 500}, {1000, 500}, uniform);
    // 1000 counts are 50 m, so this pair says 50.5 m. The fit settles between them at 50.25 m,
    // 0.05 * 1.005 a count, and the residuals, given less fitted, are -0.25 and 0.25.
    longer.Distance *= 1.01;
    fit = FitDistances({Taped({0, 0}, {1000, 0}, uniform), longer});
    ASSERT_TRUE(fit.Ok);
    EXPECT_EQ(fit.Parameters, 1);
    EXPECT_TRUE(fit.HasCheck());
    EXPECT_NEAR(fit.Transform.A, 0.05 * 1.005, 1e-12);
    EXPECT_NEAR(fit.Residuals[0], -0.25, 1e-9);
    EXPECT_NEAR(fit.Residuals[1], 0.25, 1e-9);
    EXPECT_NEAR(fit.Rms, std::sqrt(2 * 0.25 * 0.25), 1e-9);
}

TEST(DistanceFitTest, RefusesPairsThatMeasureNothing) {
    // Reasons number the pairs from 1. A pair whose last field is false does not count towards the
    // one needed, yet an infinite coordinate in it still refuses the whole fit.
    const struct {
        std::vector<DistancePair> Pairs;
        const char* Reason;
    } cases[] = {
        {{}, "At least 1 pair of points with its distance is needed."},
        {{{{0, 0}, {10, 0}, 5, false}}, "At least 1 pair of points with its distance is needed."},
        {{{{0, 0}, {10, 0}, 5}, {{3, 3}, {3, 3}, 5}}, "The two points of pair 2 are at one place."},
        {{{{0, 0}, {10, 0}, 0}}, "The distance of pair 1 must be greater than 0."},
        // Products beyond the largest double: a scale of infinity or of 0, which measures nothing.
        {{{{0, 0}, {1000, 0}, 1e308}}, "The distances given do not match the points: the fit has no size."},
        {{{{0, 0}, {1000, 0}, INFINITY}}, "The distances or points given are too large to be fitted."},
        {{{{0, 0}, {1e200, 0}, 5}}, "The distances given do not match the points: the fit has no size."},
        {{{{0, 0}, {16000, 0}, 1e300}, {{0, 0}, {0, 12000}, 1e300}, {{0, 0}, {16000, 12000}, 1e300}},
         "The distances given do not match the points: the fit has no size."},
        {{{{0, 0}, {1e10, 0}, 1e150}, {{0, 0}, {1, 0}, 1e160}}, "The distances or points given are too large to be fitted."},
        {{{{0, 0}, {10, 0}, 5}, {{0, 0}, {0, INFINITY}, 5, false}},
         "The distances or points given are too large to be fitted."},
    };
    for (const auto& c : cases) {
        const DistanceFitResult fit = FitDistances(c.Pairs);
        EXPECT_FALSE(fit.Ok);
        EXPECT_EQ(fit.Reason, c.Reason);
    }
}

// The fit's own uncertainty of the determinant matches the scatter of many fits of noisy tapes.
TEST(DistanceFitTest, DeterminantUncertaintyMatchesRepeatedFits) {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 0.02);
    // Six distances for three parameters leave 3 degrees of freedom, from which each fit can
    // estimate its own noise.
    const FitPoint ends[][2] = {{{0, 0}, {16000, 0}},     {{0, 0}, {0, 12000}},      {{0, 0}, {16000, 12000}},
                                {{16000, 0}, {0, 12000}}, {{0, 6000}, {16000, 6000}}, {{8000, 0}, {8000, 12000}}};
    double sum = 0, squares = 0, predicted = 0;
    const int runs = 4000;
    for (int run = 0; run < runs; ++run) {
        std::vector<DistancePair> pairs;
        for (const auto& e : ends) {
            pairs.push_back(Taped(e[0], e[1]));
            pairs.back().Distance += noise(random);
        }
        const DistanceFitResult fit = FitDistances(pairs);
        ASSERT_TRUE(fit.Ok);
        ASSERT_EQ(fit.Parameters, 3);
        const double det = fit.Transform.Determinant();
        sum += det;
        squares += det * det;
        // Variances are averaged, not their roots, to match the variance the scatter is taken
        // from.
        predicted += std::pow(fit.RelativeDeterminantUncertainty * det, 2);
    }
    const double spread = std::sqrt(squares / runs - std::pow(sum / runs, 2));
    // The scatter of 4000 runs is itself uncertain by about 1 / sqrt(8000), or 1.1 %, well within
    // the tolerance.
    EXPECT_NEAR(std::sqrt(predicted / runs) / spread, 1, 0.1);
}

} // namespace
} // namespace kestrava::testing
