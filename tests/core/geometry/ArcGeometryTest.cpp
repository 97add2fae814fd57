#include "core/geometry/AngleLock.h"
#include "core/geometry/ArcGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava::testing {
namespace {

const double Pi = std::acos(-1.0);

// Half a circle of radius 500 counts either way round, a quarter, and three quarters: the arc's
// length and its strip sum with the chord come out exactly, with the sign of the way it runs.
TEST(ArcGeometryTest, LengthAndStripOfArcsEitherWayRound) {
    const double h = 500 / std::sqrt(2.0);
    struct Case {
        double X0, Y0, Xm, Ym, X1, Y1;
        double Sweep;
    } cases[] = {
        {-500, 0, 0, -500, 500, 0, Pi},           // under the chord, left to right: counter-clockwise
        {-500, 0, 0, 500, 500, 0, -Pi},           // over it: clockwise
        {500, 0, h, h, 0, 500, Pi / 2},           // a quarter
        {500, 0, -500, 0, 0, -500, 3 * Pi / 2},   // three quarters through the far side
    };
    for (const Case& c : cases) {
        const ArcShape a = ArcThrough(c.X0, c.Y0, c.Xm, c.Ym, c.X1, c.Y1);
        ASSERT_FALSE(a.Straight);
        EXPECT_NEAR(a.Radius, 500, 1e-9);
        EXPECT_NEAR(a.Sweep, c.Sweep, 1e-12);
        double length = 0, area = 0;
        ArcUpdate(c.X0, c.Y0, c.Xm, c.Ym, c.X1, c.Y1, 0.01, length, area);
        EXPECT_NEAR(length, 5 * std::fabs(c.Sweep), 1e-9);
        // The arc and its chord back enclose the circular segment, negative counter-clockwise.
        double back = 0;
        SegmentUpdate(c.X1, c.Y1, c.X0, c.Y0, 0.01, back, area);
        const double t = std::fabs(c.Sweep);
        EXPECT_NEAR(area, -std::copysign(25.0 / 2 * (t - std::sin(t)), c.Sweep), 1e-9);
    }
}

TEST(ArcGeometryTest, ThreePointsOnALineAreStraight) {
    double length = 0, area = 0;
    ArcUpdate(0, 0, 100, 100, 300, 300, 0.01, length, area);
    EXPECT_TRUE(ArcThrough(0, 0, 100, 100, 300, 300).Straight);
    EXPECT_NEAR(length, std::hypot(3.0, 3.0), 1e-12);
    EXPECT_TRUE(ArcThrough(0, 0, 0, 0, 300, 300).Straight);
    EXPECT_EQ(FlattenArc(0, 0, 100, 100, 300, 300).size(), 3u);
}

// Through a map that stretches one way the circle is an ellipse: its length is integrated, its
// area scaled by the determinant. Measured against a sum of a million chords.
TEST(ArcGeometryTest, ThroughAStretchingMapTheEllipseIsMeasured) {
    const LinearMap m{0.02, 0.003, -0.001, 0.01};
    double length = 0, area = 0;
    ArcUpdateThrough(-500, 0, 0, -500, 500, 0, m, length, area);
    double chords = 0, unused = 0;
    const int n = 1000000;
    for (int i = 0; i < n; ++i) {
        const double a = Pi + Pi * i / n, b = Pi + Pi * (i + 1) / n;
        SegmentUpdateThrough(500 * std::cos(a), 500 * std::sin(a), 500 * std::cos(b), 500 * std::sin(b), m, chords,
                             unused);
    }
    EXPECT_NEAR(length, chords, 1e-6);
    SegmentUpdateThrough(500, 0, -500, 0, m, unused, area);
    EXPECT_NEAR(area, -Pi * 500 * 500 / 2 * m.Determinant(), 1e-9);
}

TEST(ArcGeometryTest, FlattenedArcLiesOnItsCircleAndEndsOnTheEndPoint) {
    const auto points = FlattenArc(-500, 0, 0, 500, 500, 0);
    ASSERT_GT(points.size(), 100u);
    for (const TabletPoint& p : points) EXPECT_NEAR(std::hypot(p.X, p.Y), 500, 1e-9);
    EXPECT_GE(points[points.size() / 2].Y, 499); // over the chord, as the middle point was
    EXPECT_EQ(points.back().X, 500);
    EXPECT_EQ(points.back().Y, 0);
}

// From (0, 0) the pointer is moved onto the nearest of the eight directions, at its projection.
TEST(ArcGeometryTest, AngleLockProjectsOntoTheNearestEighth) {
    struct Case {
        PlanePoint To, Locked;
    } cases[] = {
        {{100, 10}, {100, 0}},   {{100, 90}, {95, 95}},   {{-10, 100}, {0, 100}},
        {{-100, -80}, {-90, -90}}, {{-100, 20}, {-100, 0}}, {{30, -100}, {0, -100}},
        {{100, 0}, {100, 0}},
    };
    for (const Case& c : cases) {
        const PlanePoint p = LockToEighths({0, 0}, c.To);
        EXPECT_NEAR(p.X, c.Locked.X, 1e-9) << c.To.X << "," << c.To.Y;
        EXPECT_NEAR(p.Y, c.Locked.Y, 1e-9) << c.To.X << "," << c.To.Y;
    }
    // Level and upright lines are exactly so.
    EXPECT_EQ(LockToEighths({7, 3}, {90, 4}).Y, 3);
    EXPECT_EQ(LockToEighths({7, 3}, {6, 90}).X, 7);
}

} // namespace
} // namespace kestrava::testing
