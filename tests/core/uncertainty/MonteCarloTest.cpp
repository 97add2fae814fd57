/*
 * Runs a table of simulated measuring jobs and checks that the claimed uncertainty matches the
 * error really made, within 10 % either way. In each trial the shared calibration is set up first,
 * because both the measured values and the claim are read through it. The figure is then read once
 * or several times, and its mean is compared with the value through the true transform. Squared
 * errors and squared claims add up over a case and become one ratio. One seeded generator serves
 * the cases in turn, so adding or reordering a case changes the draws of those after it.
 */
#include "calibration/Calibration.h"
#include "core/session/Controls.h"
#include "core/uncertainty/FigurePrecision.h"
#include "core/uncertainty/FigureUncertainty.h"
#include "core/uncertainty/RepeatedTracings.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

// The plus-minus against what it claims to be: the root mean square error of many simulated
// measurements. Each trial presses the control points and traces the figure anew, every press off by
// an error spread evenly over plus or minus the tablet's accuracy along each axis (the model the
// plus-minus assumes), fits the calibration again and measures through it. The trials' root mean
// square error from the true value (a line's lengthening counts) is set against the root mean square
// of the plus-minus the program gave in those trials.
namespace kestrava::testing {
namespace {

constexpr double CountsPerMm = 10;
// This one number both draws the errors and goes to the code under test as the accuracy; if the
// two differed, the ratios would move away from 1.
constexpr double AccuracyCounts = 2.5; // 0.25 mm
// For roughly normal errors a root mean square over 2000 trials scatters by about 1 / sqrt(2 *
// 2000), or 1.6 %, well inside the 10 % limits. Far fewer trials could break the limits by chance.
constexpr int Trials = 2000;

// The sheet at 1:100 turned by 2 degrees: 1 count is 0.1 mm on paper, 0.01 m on the ground.
PlaneTransform Truth() {
    const double r = 2 * std::numbers::pi / 180;
    return {0.01 * std::cos(r), -0.01 * std::sin(r), 0.01 * std::sin(r), 0.01 * std::cos(r), 0, 0};
}

enum class Fit { Scale, ControlPoints, Distances };

struct Case {
    const char* What;
    Fit Kind;
    std::vector<FitPoint> Controls;                   // pressed points, or the ends of each tape in turn
    std::vector<FitPoint> Figure;                     // true vertices in counts
    bool Outline = true;
    int Tracings = 1;
    bool Steady = false; // a hand that reads the same count each tracing: only the resolution is left
};

std::vector<FitPoint> Square(double x, double y, double side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// The spacing is adjusted so that whole steps end exactly on the last point: 1000 counts at 5 give
// 200 steps and 201 points. The length must be at least half the spacing, or there are no steps to
// divide by.
std::vector<FitPoint> Line(FitPoint from, FitPoint to, double spacing) {
    const double length = std::hypot(to.X - from.X, to.Y - from.Y);
    const int steps = static_cast<int>(std::lround(length / spacing));
    std::vector<FitPoint> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps});
    return points;
}

// The first vertex is not repeated at the end, since Measure and Traced close the outline
// themselves. A diameter of 1000 at a spacing of 5 gives 628 vertices, at 20 it gives 157.
std::vector<FitPoint> Circle(double diameter, double spacing) {
    const int n = static_cast<int>(std::lround(std::numbers::pi * diameter / spacing));
    std::vector<FitPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.push_back({1500 + diameter / 2 * std::cos(a), 1500 + diameter / 2 * std::sin(a)});
    }
    return points;
}

// Control points spread 300 mm along X but only 15 mm along Y.
const std::vector<FitPoint> Strip = {{0, 0}, {1500, 0}, {3000, 0}, {0, 150}, {1500, 150}, {3000, 150}};
// Six tapes on the same strip, two entries each: three along X, one across it and both diagonals.
const std::vector<FitPoint> StripTapes = {{0, 0}, {3000, 0},   {0, 0},    {0, 150},  {0, 0},   {3000, 150},
                                          {3000, 0}, {0, 150}, {0, 150}, {3000, 150}, {0, 75}, {3000, 75}};

struct Values {
    double Length = 0, Area = 0;
};

// Edges are mapped one by one for the length, but the area is summed in counts and scaled once by
// the determinant: 1000 x 1000 counts times 0.0001 is 100 sq.m. The area of an open line has no
// meaning here and is not compared.
Values Measure(const std::vector<FitPoint>& points, bool outline, const PlaneTransform& m) {
    Values v;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!outline && i + 1 == points.size()) break;
        const FitPoint& a = points[i];
        const FitPoint& b = points[(i + 1) % points.size()];
        const FitPoint d = m.ApplyLinear({b.X - a.X, b.Y - a.Y});
        v.Length += std::hypot(d.X, d.Y);
        v.Area += (a.X * b.Y - b.X * a.Y) / 2;
    }
    v.Area = std::fabs(v.Area * m.Determinant());
    return v;
}

// Points stay in counts, and an outline is closed by repeating its first point, so a square is
// handed over as five points.
TracedFigure Traced(const std::vector<FitPoint>& points, bool outline) {
    TracedFigure f;
    for (const FitPoint& p : points) f.Points.push_back({p.X, p.Y});
    if (outline) f.Points.push_back(f.Points.front());
    f.Outline = outline;
    return f;
}

class MonteCarloTest : public ::testing::Test {
protected:
    MonteCarloTest() {
        DeclareControls(model);
        digitiser.Resolution = CountsPerMm;
        cal.SetScale(100);
    }

    FitPoint Pressed(FitPoint p) { return {p.X + noise(random), p.Y + noise(random)}; }

    // Only the pressed positions carry noise; ground coordinates and tape lengths are exact. A
    // failed ASSERT leaves this method but not the test that called it.
    void Calibrate(const Case& c) {
        const PlaneTransform t = Truth();
        if (c.Kind == Fit::ControlPoints) {
            std::vector<ControlPair> pairs;
            for (const FitPoint& p : c.Controls) pairs.push_back({Pressed(p), t.Apply(p)});
            ASSERT_TRUE(cal.UseFit(pairs));
        } else if (c.Kind == Fit::Distances) {
            std::vector<DistancePair> tapes;
            for (std::size_t i = 0; i + 1 < c.Controls.size(); i += 2) {
                const FitPoint d = t.ApplyLinear({c.Controls[i + 1].X - c.Controls[i].X,
                                                  c.Controls[i + 1].Y - c.Controls[i].Y});
                tapes.push_back({Pressed(c.Controls[i]), Pressed(c.Controls[i + 1]), std::hypot(d.X, d.Y)});
            }
            ASSERT_TRUE(cal.UseDistanceFit(tapes));
        } else {
            // The calibration outlives each case, so a fit from an earlier row must be dropped or
            // InForce would go on using it.
            cal.LeaveFit();
            cal.SetScale(100);
        }
    }

    // Without a fit the map has no turn, unlike Truth. That does no harm, because lengths and
    // areas do not change under rotation.
    PlaneTransform InForce() const {
        if (const FitResult* fit = cal.ActiveFit()) return fit->Transform;
        const double m = cal.MetresPerCount();
        return {m, 0, 0, m, 0, 0};
    }

    SettingsRecord settings;
    DigitiserState digitiser;
    DisplayModel model;
    FakeDialogs dialogs;
    // Takes the four members above it, so they must stay declared before it.
    Calibration cal{settings, digitiser, model, dialogs};
    std::mt19937 random{20240611};
    std::uniform_real_distribution<double> noise{-AccuracyCounts, AccuracyCounts};
    std::uniform_real_distribution<double> part{-0.5, 0.5};
};

TEST_F(MonteCarloTest, ThePlusMinusIsTheRootMeanSquareErrorOfManyTrials) {
    const std::vector<FitPoint> pair = {{0, 0}, {1500, 0}};
    const std::vector<FitPoint> triangle = {{0, 0}, {1500, 0}, {0, 1500}};
    const std::vector<FitPoint> threeTapes = {{0, 0}, {1500, 0}, {0, 0}, {0, 1500}, {1500, 0}, {0, 1500}};
    const std::vector<FitPoint> square = Square(200, 200, 1000); // 100 mm
    // The fits that nothing checks have no residuals to learn from, so their claim must come from
    // the assumed press error. The line across the strip runs to Y = 2000 while the controls end
    // at 150, which magnifies the fit's error. Vertices 5 counts apart with errors up to 2.5 make
    // the lengthening of a line too large to neglect.
    const Case cases[] = {
        {"two-point similarity, nothing checks it", Fit::ControlPoints, pair, square},
        {"three-point affine fit, nothing checks it", Fit::ControlPoints, triangle, square},
        {"one distance pair", Fit::Distances, {{0, 0}, {1500, 0}}, square},
        {"three distance pairs, nothing checks them", Fit::Distances, threeTapes, square},
        {"affine fit of a strip, a line along it", Fit::ControlPoints, Strip, {{500, 75}, {2500, 75}}, false},
        {"affine fit of a strip, a line across it", Fit::ControlPoints, Strip, {{1500, 0}, {1500, 2000}}, false},
        {"distance fit of a strip, a line along it", Fit::Distances, StripTapes, {{500, 75}, {2500, 75}}, false},
        {"distance fit of a strip, a line across it", Fit::Distances, StripTapes, {{1500, 0}, {1500, 2000}}, false},
        {"two tracings alike, three-point fit", Fit::ControlPoints, triangle, square, true, 2, true},
        {"two tracings alike, typed scale", Fit::Scale, {}, square, true, 2, true},
        {"three tracings through a two-point fit", Fit::ControlPoints, pair, square, true, 3},
        {"circle of 100 mm, vertices 0.5 mm apart", Fit::Scale, {}, Circle(1000, 5)},
        {"circle of 100 mm, vertices 2 mm apart", Fit::Scale, {}, Circle(1000, 20)},
        {"straight line of 100 mm, vertices 0.5 mm apart", Fit::Scale, {}, Line({200, 200}, {1200, 200}, 5), false},
        {"straight line of 100 mm, vertices 1 mm apart", Fit::Scale, {}, Line({200, 200}, {1200, 200}, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Values truth = Measure(c.Figure, c.Outline, Truth());
        double lengthErrors = 0, areaErrors = 0, lengthClaims = 0, areaClaims = 0;
        for (int trial = 0; trial < Trials; ++trial) {
            Calibrate(c);
            // A steady hand reads the nearest count to where the figure truly lies, every time.
            std::vector<FitPoint> figure = c.Figure;
            // The figures' corners lie on whole counts, so without this shift rounding would give
            // no error at all and the ratio would divide by zero. A corner moved from 200 to 200.3
            // is read as 200, an error of 0.3 count.
            if (c.Steady)
                for (FitPoint& p : figure) p = {p.X + part(random), p.Y + part(random)};
            const Values shifted = Measure(figure, c.Outline, Truth());
            RepeatedTracings repeats;
            TracedFigure traced;
            Values mean;
            // The tracings of one trial share one calibration, so averaging shrinks the pointing
            // error but leaves the fit's error whole.
            for (int k = 0; k < c.Tracings; ++k) {
                std::vector<FitPoint> read = figure;
                for (FitPoint& p : read) p = c.Steady ? FitPoint{std::round(p.X), std::round(p.Y)} : Pressed(p);
                const Values v = Measure(read, c.Outline, InForce());
                mean.Length += v.Length / c.Tracings;
                mean.Area += v.Area / c.Tracings;
                const Measurement m{v.Length, v.Area, 0, 0};
                if (k == 0) repeats.Begin('A', c.Outline, m);
                else repeats.Add(m);
                traced = Traced(read, c.Outline);
            }
            // An error of the fit is common to all tracings and cannot show in their spread, so
            // its share is passed in separately. The share for a resolution of one count covers
            // steady tracings, whose spread is zero.
            const FigureUncertainty claim =
                c.Tracings == 1 ? FigureUncertaintyOf(traced, AccuracyCounts, cal)
                                : repeats.Uncertainty(FitShareOf(traced, AccuracyCounts, cal),
                                                      PointShareOf(traced, ResolutionUncertainty(1), cal));
            lengthErrors += std::pow(mean.Length - shifted.Length, 2);
            // Claims are summed as squares to match the squared errors; a plain average would come
            // out lower whenever the claim varies between trials.
            lengthClaims += claim.Length * claim.Length;
            if (c.Outline) {
                areaErrors += std::pow(mean.Area - shifted.Area, 2);
                // The area claim is optional and is read for outlines only, as a line has none.
                areaClaims += *claim.Area * *claim.Area;
            }
        }
        // The number of trials cancels out. A claim of 0.30 against a real error of 0.25 would
        // give 1.2 and fail.
        const double lengthRatio = std::sqrt(lengthClaims / lengthErrors);
        SCOPED_TRACE("root mean square error of the length " + std::to_string(std::sqrt(lengthErrors / Trials)) +
                     " m, of the area " + std::to_string(std::sqrt(areaErrors / Trials)) + " sq.m");
        EXPECT_GT(lengthRatio, 0.9) << "length";
        EXPECT_LT(lengthRatio, 1.1) << "length";
        if (c.Outline) {
            const double areaRatio = std::sqrt(areaClaims / areaErrors);
            EXPECT_GT(areaRatio, 0.9) << "area";
            EXPECT_LT(areaRatio, 1.1) << "area";
            // What the fits really leave: a third to a half per cent of the square's area.
            if (c.Kind != Fit::Scale && c.Tracings == 1) {
                // The ratio alone would also pass if claim and error were both tiny, so this sets
                // a floor under the error itself: 0.2 sq.m on the square of 100 sq.m.
                EXPECT_GT(std::sqrt(areaErrors / Trials) / truth.Area, 0.002) << "area";
            }
        }
    }
}

} // namespace
} // namespace kestrava::testing
