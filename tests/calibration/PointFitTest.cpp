/*
 * Sends points in tablet counts through a known transform, fits the resulting pairs with FitPairs
 * and compares the fitted transform, its shape, residuals and uncertainty with the truth. Exact
 * pairs show that the fit recovers a transform; one moved point or a chosen pattern of errors
 * shows how misfit is shared out and reported. Other tests cover input that must be refused, and
 * thousands of noisy fits check the stated uncertainty. Points left out of a fit matter
 * throughout: they do not shape it, but they still get residuals.
 */
#include "calibration/PointFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace kestrava::testing {
namespace {

constexpr double Degree = std::numbers::pi / 180;

// The transform with the given shape (see TransformShape) and offset.
PlaneTransform Shaped(double scaleX, double scaleY, double rotationDeg, double skewDeg, double tx, double ty) {
    // A and C are where one count along X goes, B and D where one along Y goes. The skew turns the
    // Y axis alone, so a skew of 180 degrees points it the other way: the determinant turns
    // negative and the sheet is mirrored.
    const double r = rotationDeg * Degree, k = skewDeg * Degree;
    PlaneTransform t;
    t.A = scaleX * std::cos(r);
    t.C = scaleX * std::sin(r);
    t.B = -scaleY * std::sin(r + k);
    t.D = scaleY * std::cos(r + k);
    t.Tx = tx;
    t.Ty = ty;
    return t;
}

// The targets are exact, so in a fit of the right kind any residual beyond rounding is the fit's
// own error.
std::vector<ControlPair> PairsThrough(const PlaneTransform& t, const std::vector<FitPoint>& sources) {
    std::vector<ControlPair> pairs;
    for (const FitPoint& s : sources) pairs.push_back({s, t.Apply(s)});
    return pairs;
}

// A sheet on the tablet in counts (40 counts a millimetre): corners of 400 x 300 mm.
const std::vector<FitPoint> SheetCorners = {{0, 0}, {16000, 0}, {16000, 12000}, {0, 12000}};

// A 3 x 3 grid of map crossings 100 mm apart, in counts.
std::vector<FitPoint> Grid() {
    // Filled row by row: index 0 is a corner, 4 the middle and 5 the middle of an edge. The test
    // that moves single points relies on this order.
    std::vector<FitPoint> g;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) g.push_back({1000.0 + 4000 * col, 800.0 + 4000 * row});
    return g;
}

TEST(PointFitTest, RecoversTheShapeOfAKnownTransform) {
    struct Case {
        const char* What;
        FitKind Kind;
        double ScaleX, ScaleY, RotationDeg, SkewDeg, Tx, Ty;
        std::vector<FitPoint> Sources;
    };
    // 1:500 map, metres per count = 0.025 mm * 500 / 1000; map coordinates in the hundreds of
    // thousands test the centring.
    const double s = 0.0125;
    // The similarity rows have equal scales and no skew, because that kind of fit can follow
    // nothing else; two points are enough for it.
    const Case cases[] = {
        {"sheet stretched 0.3 % more along X, turned 2 degrees, skewed 0.05 degrees", FitKind::Affine,
         s * 1.003, s, 2, 0.05, 512345.678, 6301234.5, SheetCorners},
        {"the same on a grid of nine", FitKind::Affine, s * 1.003, s, 2, 0.05, 512345.678, 6301234.5, Grid()},
        {"Y running down on one side (mirror)", FitKind::Affine, s, s, -30, 180, 100, 200, SheetCorners},
        {"similarity from two points", FitKind::Similarity, s, s, 2, 0, 512345.678, 6301234.5,
         {{100, 200}, {15000, 11000}}},
        {"similarity from four points, turned back past a half turn", FitKind::Similarity, 2.5, 2.5, -170, 0, -3, 4,
         SheetCorners},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const PlaneTransform truth = Shaped(c.ScaleX, c.ScaleY, c.RotationDeg, c.SkewDeg, c.Tx, c.Ty);
        const FitResult fit = FitPairs(PairsThrough(truth, c.Sources), c.Kind);
        ASSERT_TRUE(fit.Ok) << fit.Reason;
        const TransformShape shape = DecomposeTransform(fit.Transform);
        // Scales are compared as ratios, so that one tolerance suits both 0.0125 and 2.5.
        EXPECT_NEAR(shape.ScaleX / c.ScaleX, 1, 1e-9);
        EXPECT_NEAR(shape.ScaleY / c.ScaleY, 1, 1e-9);
        EXPECT_NEAR(shape.Ratio, c.ScaleX / c.ScaleY, 1e-9);
        EXPECT_NEAR(shape.RotationRadians, c.RotationDeg * Degree, 1e-9);
        // The mirrored row has a skew of 180 degrees, which may as well come back as -180, so the
        // sign is left out.
        EXPECT_NEAR(std::abs(shape.SkewRadians), std::abs(c.SkewDeg) * Degree, 1e-9);
        EXPECT_NEAR(fit.Transform.Determinant() / truth.Determinant(), 1, 1e-9);
        // Near 6301234 neighbouring doubles are about 1e-9 apart, so 1e-6 leaves room for rounding
        // but not for digits lost by working with the large coordinates directly.
        EXPECT_NEAR(fit.Transform.Tx, c.Tx, 1e-6);
        EXPECT_NEAR(fit.Transform.Ty, c.Ty, 1e-6);
        for (const FitResidual& r : fit.Residuals) {
            // Length is in the units of the target, SourceLength in counts on the tablet; both
            // must vanish.
            EXPECT_LT(r.Length, 1e-6);
            EXPECT_LT(r.SourceLength, 1e-6);
        }
        EXPECT_LT(fit.Rms, 1e-6);
        EXPECT_LT(fit.RelativeDeterminantUncertainty, 1e-9);
        // Every point goes there and back again.
        for (const FitPoint& p : c.Sources) {
            const FitPoint back = fit.Transform.ApplyInverse(fit.Transform.Apply(p));
            EXPECT_NEAR(back.X, p.X, 1e-6);
            EXPECT_NEAR(back.Y, p.Y, 1e-6);
        }
    }
}

TEST(PointFitTest, ASquareTracedThroughTheFitMeasuresItsTrueArea) {
    const PlaneTransform truth = Shaped(0.0125 * 1.003, 0.0125, 2, 0.05, 512345.678, 6301234.5);
    const FitResult fit = FitPairs(PairsThrough(truth, SheetCorners), FitKind::Affine);
    ASSERT_TRUE(fit.Ok);
    // A 50 m square on the ground, where the distorted sheet shows it in counts.
    const std::vector<FitPoint> ground = {{512400, 6301300}, {512450, 6301300}, {512450, 6301350}, {512400, 6301350}};
    // The shoelace formula in counts: the cross products of neighbouring corners, halved and
    // summed. The square covers about 16 million square counts, which the determinant turns back
    // into 50 * 50 = 2500 square metres.
    double countArea = 0;
    for (std::size_t i = 0; i < ground.size(); ++i) {
        const FitPoint a = fit.Transform.ApplyInverse(ground[i]);
        // The remainder leads from the last corner back to the first; without it the outline would
        // stay open and the area be wrong.
        const FitPoint b = fit.Transform.ApplyInverse(ground[(i + 1) % ground.size()]);
        countArea += (a.X * b.Y - b.X * a.Y) / 2;
    }
    EXPECT_NEAR(countArea * fit.Transform.Determinant(), 2500, 1e-6);
}

TEST(PointFitTest, DegreesOfFreedomAndRms) {
    // Corners (-1,-1) (1,-1) (1,1) (-1,1): adding d * (1, -1, 1, -1) to the targets' X lies outside
    // everything an affine fit can follow, so the fit stays the identity and every residual is d.
    const double d = 0.01;
    std::vector<ControlPair> pairs = {
        {{-1, -1}, {-1 + d, -1}}, {{1, -1}, {1 - d, -1}}, {{1, 1}, {1 + d, 1}}, {{-1, 1}, {-1 - d, 1}}};
    FitResult fit = FitPairs(pairs, FitKind::Affine);
    ASSERT_TRUE(fit.Ok);
    EXPECT_EQ(fit.Parameters, 6);
    // Four points give eight coordinates, and an affine fit uses up six.
    EXPECT_EQ(fit.DegreesOfFreedom, 2);
    EXPECT_TRUE(fit.HasCheck());
    EXPECT_NEAR(fit.Transform.A, 1, 1e-12);
    EXPECT_NEAR(fit.Transform.D, 1, 1e-12);
    EXPECT_NEAR(fit.Transform.B, 0, 1e-12);
    // A residual is the target given less the one fitted: (1 - d) - 1 = -d.
    EXPECT_NEAR(fit.Residuals[1].Dx, -d, 1e-12);
    EXPECT_NEAR(fit.Residuals[1].Dy, 0, 1e-12);
    EXPECT_NEAR(fit.Rms, d * std::sqrt(2.0), 1e-12); // sqrt(4 d^2 / (8 - 6))
    // Under the identity a count is as long as a unit of the target, so both figures agree.
    EXPECT_NEAR(fit.SourceRms, d * std::sqrt(2.0), 1e-12);

    // Three points fix an affine transform exactly, two a similarity: nothing is left to check it.
    pairs[3].Used = false;
    fit = FitPairs(pairs, FitKind::Affine);
    ASSERT_TRUE(fit.Ok);
    EXPECT_EQ(fit.UsedPoints, 3);
    EXPECT_EQ(fit.DegreesOfFreedom, 0);
    EXPECT_FALSE(fit.HasCheck());
    // With no degrees of freedom there is nothing to divide by, and both figures are set to 0.
    // That does not mean a perfect fit, so HasCheck has to be asked before they are believed.
    EXPECT_EQ(fit.Rms, 0);
    EXPECT_EQ(fit.RelativeDeterminantUncertainty, 0);
    // The three exact points carry the fourth to X = -1 + 3d, while -1 - d was given, so its
    // residual is 4d long.
    EXPECT_GT(fit.Residuals[3].Length, d); // the point left out still gets its residual

    pairs[2].Used = false;
    fit = FitPairs(pairs, FitKind::Similarity);
    ASSERT_TRUE(fit.Ok);
    EXPECT_EQ(fit.Parameters, 4);
    EXPECT_EQ(fit.DegreesOfFreedom, 0);
    EXPECT_FALSE(fit.HasCheck());
}

TEST(PointFitTest, APointMovedOneMillimetreStandsOutAndLeavingItOutRestoresTheFit) {
    const PlaneTransform truth = Shaped(0.0125 * 1.003, 0.0125, 2, 0.05, 512345.678, 6301234.5);
    for (int moved : {0, 4, 5}) { // a corner, the middle, an edge
        SCOPED_TRACE(moved);
        std::vector<ControlPair> pairs = PairsThrough(truth, Grid());
        // The press moves and the typed coordinates stay, as when a point is pressed beside its
        // mark. 0.6 and 0.8 make a step of length 1, so the move is 40 counts.
        pairs[moved].Source.X += 40 * 0.6; // 1 mm at 40 counts a millimetre: 0.6 along X, 0.8 along Y
        pairs[moved].Source.Y += 40 * 0.8;
        FitResult fit = FitPairs(pairs, FitKind::Affine);
        ASSERT_TRUE(fit.Ok);
        EXPECT_EQ(fit.WorstPoint, moved);
        for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
            if (i != moved) {
                EXPECT_LT(fit.Residuals[i].SourceLength * 2, fit.Residuals[moved].SourceLength);
            }
        }
        // At a corner about 5/9 of the move stays as its own residual, the rest being taken up by
        // the fit. Over 18 - 6 = 12 degrees of freedom this gives sqrt(1600 * 5/9 / 12), about 8.6
        // counts; the other two places give more.
        EXPECT_GT(fit.SourceRms, 5); // counts: the fit feels the move

        pairs[moved].Used = false;
        fit = FitPairs(pairs, FitKind::Affine);
        ASSERT_TRUE(fit.Ok);
        EXPECT_LT(fit.Rms, 1e-6);
        EXPECT_NEAR(DecomposeTransform(fit.Transform).Ratio, 1.003, 1e-9);
        // The remaining points are exact, so the fit no longer bends towards this one and the
        // whole move shows.
        EXPECT_NEAR(fit.Residuals[moved].SourceLength, 40, 1e-6); // the left-out point is 1 mm off
        // The point left out now has by far the longest residual, so the worst point must be
        // sought among the used ones alone.
        EXPECT_NE(fit.WorstPoint, moved);
    }
}

TEST(PointFitTest, RefusesPointsThatCannotFixTheTransform) {
    struct Case {
        const char* What;
        FitKind Kind;
        std::vector<ControlPair> Pairs;
        FitRefusal Refusal;
        const char* Reason;
        int First, Second;
    };
    // First and Second are indexes from 0, or -1 where no pair of points is to blame, while Reason
    // counts from 1. In the mirror row the best turn and scale for the two X points cancels that
    // for the two Y points, so the scale comes out as 0. The row of points on one line is used
    // again by its index 6 after the loop, so a row put in above it would break that check.
    const Case cases[] = {
        {"no points", FitKind::Similarity, {}, FitRefusal::TooFewPoints, "At least 2 points are needed.", -1, -1},
        {"one point", FitKind::Similarity, {{{0, 0}, {5, 5}}}, FitRefusal::TooFewPoints,
         "At least 2 points are needed.", -1, -1},
        {"three points, one left out", FitKind::Affine,
         {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}, false}}, FitRefusal::TooFewPoints,
         "At least 3 points are needed for an affine fit.", -1, -1},
        {"two presses at one place", FitKind::Similarity, {{{10, 20}, {0, 0}}, {{10, 20}, {5, 5}}},
         FitRefusal::SourcesCoincide, "Points 1 and 2 are at one place.", 0, 1},
        {"a press repeated among others", FitKind::Affine,
         {{{0, 0}, {0, 0}}, {{100, 0}, {1, 0}}, {{0, 100}, {0, 1}}, {{100, 0}, {1, 1}}},
         FitRefusal::SourcesCoincide, "Points 2 and 4 are at one place.", 1, 3},
        {"the same coordinates typed twice", FitKind::Affine,
         {{{0, 0}, {7, 7}}, {{100, 0}, {1, 0}}, {{0, 100}, {7, 7}}}, FitRefusal::TargetsCoincide,
         "Points 1 and 3 are given the same coordinates.", 0, 2},
        {"points on one line", FitKind::Affine, {{{0, 0}, {0, 0}}, {{100, 100}, {1, 0}}, {{300, 300}, {0, 1}}},
         FitRefusal::SourcesOnOneLine,
         "The points lie on one line: an affine fit needs points spread in both directions.", -1, -1},
        {"points almost on one line", FitKind::Affine, {{{0, 0}, {0, 0}}, {{1000, 0.5}, {1, 0}}, {{3000, 0}, {0, 1}}},
         FitRefusal::SourcesOnOneLine,
         "The points lie on one line: an affine fit needs points spread in both directions.", -1, -1},
        {"coordinates on one line", FitKind::Affine, {{{0, 0}, {0, 0}}, {{100, 0}, {1, 1}}, {{0, 100}, {2, 2}}},
         FitRefusal::TargetsOnOneLine,
         "The coordinates given lie on one line: an affine fit needs them spread in both directions.", -1, -1},
        {"a similarity to a mirror image", FitKind::Similarity,
         {{{1, 0}, {1, 0}}, {{-1, 0}, {-1, 0}}, {{0, 1}, {0, -1}}, {{0, -1}, {0, 1}}}, FitRefusal::NoSize,
         "The coordinates given do not match the points: the fit has no size.", -1, -1},
        // What a damaged file may hold: sums and squares beyond the largest double, or no number at all.
        {"coordinates of 1e308", FitKind::Affine, {{{0, 0}, {0, 0}}, {{100, 0}, {1e308, 0}}, {{0, 100}, {0, 1e308}}},
         FitRefusal::OutOfRange, "The points or their coordinates are too large to be fitted.", -1, -1},
        {"presses 1e200 apart", FitKind::Similarity, {{{0, 0}, {0, 0}}, {{1e200, 0}, {1, 0}}}, FitRefusal::OutOfRange,
         "The points or their coordinates are too large to be fitted.", -1, -1},
        {"a coordinate not a number", FitKind::Similarity, {{{0, 0}, {0, 0}}, {{100, 0}, {NAN, 0}}},
         FitRefusal::OutOfRange, "The points or their coordinates are too large to be fitted.", -1, -1},
        {"a point left out with a press beyond every number", FitKind::Similarity,
         {{{0, 0}, {0, 0}}, {{100, 0}, {1, 0}}, {{INFINITY, 0}, {2, 0}, false}}, FitRefusal::OutOfRange,
         "The points or their coordinates are too large to be fitted.", -1, -1},
        {"an affine fit whose spread overflows", FitKind::Affine,
         {{{0, 0}, {0, 0}}, {{1e-60, 0}, {1e60, 0}}, {{0, 1e-60}, {0, 1e60}}, {{1e-60, 1e-60}, {1e60, 1.1e60}}},
         FitRefusal::OutOfRange, "The points or their coordinates are too large to be fitted.", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const FitResult fit = FitPairs(c.Pairs, c.Kind);
        EXPECT_FALSE(fit.Ok);
        EXPECT_FALSE(fit.HasCheck());
        EXPECT_EQ(fit.Refusal, c.Refusal);
        EXPECT_EQ(fit.Reason, c.Reason);
        EXPECT_EQ(fit.FirstPoint, c.First);
        EXPECT_EQ(fit.SecondPoint, c.Second);
        // A refused fit names no worst point, so callers cannot use this as an index without
        // looking at Ok.
        EXPECT_EQ(fit.WorstPoint, -1);
    }
    // Points on one line are fine for a similarity, and spread well off it for an affine fit.
    EXPECT_TRUE(FitPairs(cases[6].Pairs, FitKind::Similarity).Ok);
    EXPECT_TRUE(FitPairs({{{0, 0}, {0, 0}}, {{1000, 5}, {1, 0}}, {{3000, 0}, {0, 1}}}, FitKind::Affine).Ok);
}

// The uncertainty a fit gives its determinant matches the scatter of the determinant over many fits
// of noisy copies of the same points.
TEST(PointFitTest, DeterminantUncertaintyMatchesTheScatterOfRepeatedFits) {
    const PlaneTransform truth = Shaped(1.003, 1, 2, 0.05, 10, 20);
    for (FitKind kind : {FitKind::Similarity, FitKind::Affine}) {
        SCOPED_TRACE(kind == FitKind::Affine ? "affine" : "similarity");
        // Seeded anew for each kind, so the result for one does not depend on how many numbers the
        // other drew.
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0, 0.5);
        double sum = 0, sumSquares = 0, predicted = 0;
        const int runs = 4000;
        for (int run = 0; run < runs; ++run) {
            // The similarity gets a truth with equal scales. With 1.003 against 1 it could not
            // follow the points, and the misfit would pass for noise and swell the predicted
            // uncertainty.
            std::vector<ControlPair> pairs = PairsThrough(kind == FitKind::Affine ? truth : Shaped(1, 1, 2, 0, 10, 20),
                                                          {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {200, 150}});
            for (ControlPair& p : pairs) {
                // Only the targets are disturbed, each coordinate independently and by the same
                // spread, as least squares on the targets assumes. Five points leave 6 degrees of
                // freedom for the similarity and 4 for the affine fit.
                p.Target.X += noise(random);
                p.Target.Y += noise(random);
            }
            const FitResult fit = FitPairs(pairs, kind);
            ASSERT_TRUE(fit.Ok);
            const double det = fit.Transform.Determinant();
            sum += det;
            sumSquares += det * det;
            // The uncertainty is relative, so it is multiplied by the determinant before squaring,
            // to be set against a scatter in absolute terms.
            predicted += std::pow(fit.RelativeDeterminantUncertainty * det, 2);
        }
        const double mean = sum / runs;
        const double scatter = std::sqrt(sumSquares / runs - mean * mean);
        // Over 4000 runs the scatter is known to about 1.1 %, so 5 % leaves a margin of more than
        // four times that.
        EXPECT_NEAR(std::sqrt(predicted / runs) / scatter, 1, 0.05);
    }
}

// A point left out with coordinates near the largest double: carried back to the tablet through the
// fit's inverse both its components overflow: it is said to be infinitely long rather than not a number.
TEST(PointFitTest, AFarPointLeftOutHasAnInfiniteResidualNotANumber) {
    // The used points give A = -0.04, B = 0.05, C = -0.06, D = 0.05 and a determinant of 0.001.
    // The inverse therefore takes 50 * 1e308 from 50 * 1e308 for X and 40 * 1e308 from 60 * 1e308
    // for Y: infinity less infinity, which is not a number, in both.
    const std::vector<ControlPair> pairs = {
        {{0, 0}, {0, 0}}, {{100, 0}, {-4, -6}}, {{0, 100}, {5, 5}}, {{0, 0}, {1e308, 1e308}, false}};
    const FitResult fit = FitPairs(pairs, FitKind::Affine);
    ASSERT_TRUE(fit.Ok) << fit.Reason;
    EXPECT_EQ(fit.Residuals[3].SourceLength, std::numeric_limits<double>::infinity());
    // On the target side the length is 1.41e308, still below the largest double of about 1.8e308,
    // but squaring the components on the way would overflow.
    EXPECT_TRUE(std::isfinite(fit.Residuals[3].Length));
}

} // namespace
} // namespace kestrava::testing
