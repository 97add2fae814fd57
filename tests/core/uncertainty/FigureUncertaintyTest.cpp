#include "core/uncertainty/FigureUncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kestrava::testing {
namespace {

std::vector<CountPoint> Square(double side) { return {{0, 0}, {side, 0}, {side, side}, {0, side}}; }

double Area(const std::vector<CountPoint>& v, const LinearMap& m) {
    double a = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const CountPoint& p = v[i];
        const CountPoint& q = v[(i + 1) % v.size()];
        a += (p.X * q.Y - q.X * p.Y) / 2;
    }
    return std::fabs(a * m.Determinant());
}

double Length(const std::vector<CountPoint>& p, const LinearMap& m) {
    double l = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double dx = p[i].X - p[i - 1].X, dy = p[i].Y - p[i - 1].Y;
        l += std::hypot(m.A * dx + m.B * dy, m.C * dx + m.D * dy);
    }
    return l;
}

// A square traced on paper in millimetres (one count a millimetre) with points good to 0.25 mm.
TEST(FigureUncertaintyTest, SquaresOnPaperCarryTheExpectedShareOfTheirArea) {
    const struct {
        double Side;
        double Percent;
    } cases[] = {{100, 0.204}, {20, 1.021}, {1000, 0.0204}};
    const double u = AxisUncertainty(0.25);
    EXPECT_NEAR(u, 0.144338, 1e-6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Side);
        const double variance = OutlineAreaVariance(Square(c.Side), u, u, LinearMap{});
        EXPECT_NEAR(std::sqrt(variance) / (c.Side * c.Side) * 100, c.Percent, 0.001);
        // At 1:100 in metres the share stays the same.
        const LinearMap scaled = LinearMap::Uniform(0.1);
        EXPECT_NEAR(std::sqrt(OutlineAreaVariance(Square(c.Side), u, u, scaled)) / Area(Square(c.Side), scaled) * 100,
                    c.Percent, 0.001);
    }
}

TEST(FigureUncertaintyTest, LengthsCountEveryPointOnce) {
    const double u = 1;
    // A straight run: points in its middle move the length by nothing to first order.
    EXPECT_NEAR(PolylineLengthVariance({{0, 0}, {100, 0}}, u, u, LinearMap{}), 2, 1e-12);
    EXPECT_NEAR(PolylineLengthVariance({{0, 0}, {30, 0}, {60, 0}, {100, 0}}, u, u, LinearMap{}), 2, 1e-12);
    // A closed square: four corners, each moved by two unit directions at right angles.
    std::vector<CountPoint> closed = Square(100);
    closed.push_back(closed.front());
    EXPECT_NEAR(PolylineLengthVariance(closed, u, u, LinearMap{}), 8, 1e-12);
    // A single point has no length to be uncertain about.
    EXPECT_EQ(PolylineLengthVariance({{5, 5}}, u, u, LinearMap{}), 0);
}

// The formulas against the spread of many noisy tracings of the same figure, through a map that
// stretches, turns and skews.
TEST(FigureUncertaintyTest, VariancesMatchTheSpreadOfNoisyTracings) {
    const LinearMap map{0.0125 * 1.003 * std::cos(0.035), -0.0125 * std::sin(0.036), 0.0125 * 1.003 * std::sin(0.035),
                        0.0125 * std::cos(0.036)};
    const std::vector<CountPoint> shape = {{0, 0}, {4000, 300}, {5200, 2600}, {1800, 4100}, {-300, 2000}};
    std::vector<CountPoint> closed = shape;
    closed.push_back(shape.front());
    const double u = 3;
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, u);
    double areaSum = 0, areaSquares = 0, lengthSum = 0, lengthSquares = 0;
    const int runs = 20000;
    for (int run = 0; run < runs; ++run) {
        std::vector<CountPoint> traced = shape;
        for (CountPoint& p : traced) p = {p.X + noise(random), p.Y + noise(random)};
        std::vector<CountPoint> tracedClosed = traced;
        tracedClosed.push_back(traced.front());
        const double a = Area(traced, map), l = Length(tracedClosed, map);
        areaSum += a;
        areaSquares += a * a;
        lengthSum += l;
        lengthSquares += l * l;
    }
    const double areaSpread = std::sqrt(areaSquares / runs - std::pow(areaSum / runs, 2));
    const double lengthSpread = std::sqrt(lengthSquares / runs - std::pow(lengthSum / runs, 2));
    EXPECT_NEAR(std::sqrt(OutlineAreaVariance(shape, u, u, map)) / areaSpread, 1, 0.03);
    EXPECT_NEAR(std::sqrt(PolylineLengthVariance(closed, u, u, map)) / lengthSpread, 1, 0.03);
}

} // namespace
} // namespace kestrava::testing
