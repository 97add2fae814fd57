/*
 * Checks the search that moves a press onto drawn lines: for a point and a radius it gives an end,
 * a mid point, a crossing, the nearest place on a line, or nothing. Small drawings pin down which
 * kind wins and which places count; larger ones cover grids, crowded hatching and random lines.
 * For the random lines EveryPlace lists all places by brute force, Everything picks the best one
 * in reach, and the index must agree with that choice.
 */
#include "core/snapping/SnapIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace kestrava::testing {
namespace {

// By default both ends are real end points and the line is straight, which gives it two ends and a
// mid point to snap to. A piece of a curve passes just the flag of the end that is the curve's
// own.
DrawnSegment Line(double x0, double y0, double x1, double y1,
                  std::uint8_t flags = DrawnSegment::StartIsEnd | DrawnSegment::FinishIsEnd | DrawnSegment::Straight) {
    return {x0, y0, x1, y1, flags};
}

// A few lines in sheet mm: a long line along y = 0 crossed by one at x = 30 (away from either's middle),
// a short line at y = 10 beside it, and an arc from (200, 0) to (220, 0) kept as two pieces that meet at
// (210, 10), where the curve has no end point and neither piece a mid point.
DrawnLines FewLines() {
    // The places the queries aim at are the mid points (50, 0), (30, 20) and (2, 10) and the
    // crossing at (30, 0).
    DrawnLines lines;
    lines.Segments = {Line(0, 0, 100, 0), Line(30, -20, 30, 60), Line(0, 10, 4, 10),
                      Line(200, 0, 210, 10, DrawnSegment::StartIsEnd),
                      Line(210, 10, 220, 0, DrawnSegment::FinishIsEnd)};
    return lines;
}

TEST(SnapIndexTest, ThePressGoesToTheBestKindInReachThenToTheNearest) {
    const SnapIndex index(FewLines());
    ASSERT_EQ(index.CrossingCount(), 1u) << "only the two lines cross; the arc's pieces meet end to end";
    // Kind comes before distance. From (2.5, 10.2) the mid point (2, 10) is 0.54 away and the end
    // (4, 10) is 1.51 away, so radius 3 gives the end and radius 1 the mid point. From (205.3,
    // 5.1) the arc's first piece, which runs along y = x - 200, is nearest at (205.2, 5.2).
    const struct Case {
        const char* What;
        double X, Y, Radius;
        std::optional<SnapKind> Kind;
        double ToX, ToY;
    } cases[] = {
        {"an end point", 1, 0.5, 2, SnapKind::End, 0, 0},
        {"the crossing", 30.5, 0.3, 2, SnapKind::Crossing, 30, 0},
        {"a mid point", 50.4, 0.5, 2, SnapKind::Mid, 50, 0},
        {"a mid point of the crossing line", 30.4, 20.5, 2, SnapKind::Mid, 30, 20},
        {"an end point farther than a mid point still wins", 2.5, 10.2, 3, SnapKind::End, 4, 10},
        {"the mid point once the end is out of reach", 2.5, 10.2, 1, SnapKind::Mid, 2, 10},
        {"the nearer of two end points", 0.5, 4, 7, SnapKind::End, 0, 0},
        {"the nearest point on a line", 70, 0.8, 2, SnapKind::OnLine, 70, 0},
        {"the nearer of two lines", 30.9, 40, 2, SnapKind::OnLine, 30, 40},
        {"nothing in reach", 70, 5, 2, std::nullopt, 0, 0},
        {"nothing in reach far off the page", 5000, -3000, 2, std::nullopt, 0, 0},
        {"the arc's inner join is no end point", 210, 10.5, 2, SnapKind::OnLine, 210, 10},
        {"the arc's pieces have no mid points", 205.3, 5.1, 1, SnapKind::OnLine, 205.2, 5.2},
        {"the arc's own end is one", 219.5, 0.2, 2, SnapKind::End, 220, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::optional<SnapHit> hit = index.Query(c.X, c.Y, c.Radius);
        ASSERT_EQ(hit.has_value(), c.Kind.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit->Kind, *c.Kind);
        EXPECT_NEAR(hit->X, c.ToX, 1e-9);
        EXPECT_NEAR(hit->Y, c.ToY, 1e-9);
        EXPECT_NEAR(hit->Distance, std::hypot(hit->X - c.X, hit->Y - c.Y), 1e-12);
    }
}

TEST(SnapIndexTest, AnEndPointIsTakenExactlyAsDrawn) {
    // Numbers that do not sit on any grid: the end comes back bit for bit, not recomputed.
    DrawnLines lines;
    lines.Segments = {Line(123.456789012345, 78.9012345678901, 321.098765432109, 87.6543210987654)};
    const SnapIndex index(std::move(lines));
    const std::optional<SnapHit> hit = index.Query(321.1, 87.6, 1);
    ASSERT_TRUE(hit);
    // The comparison is exact because a tolerance would let through an end rebuilt by arithmetic.
    EXPECT_EQ(hit->X, 321.098765432109);
    EXPECT_EQ(hit->Y, 87.6543210987654);
}

TEST(SnapIndexTest, EveryCrossingOfAGridIsFoundOnceAndOutlineCornersAreNone) {
    DrawnLines lines;
    for (int i = 0; i < 10; ++i) {
        // Each line runs 5 mm past the outer crossings, so all 10 x 10 crossings lie inside both
        // lines. Ends and mid points (at 45) are 5 mm or more from a crossing, which keeps them
        // out of reach of the 2 mm queries below.
        lines.Segments.push_back(Line(-5, i * 10.0, 95, i * 10.0));
        lines.Segments.push_back(Line(i * 10.0, -5, i * 10.0, 95));
    }
    // A rectangle of four lines meeting end to end: its corners are end points, not crossings.
    lines.Segments.push_back(Line(200, 0, 300, 0));
    lines.Segments.push_back(Line(300, 0, 300, 100));
    lines.Segments.push_back(Line(300, 100, 200, 100));
    lines.Segments.push_back(Line(200, 100, 200, 0));
    const SnapIndex index(std::move(lines));
    EXPECT_EQ(index.CrossingCount(), 100u);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const std::optional<SnapHit> hit = index.Query(i * 10 + 0.7, j * 10 - 0.6, 2);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->Kind, SnapKind::Crossing);
            EXPECT_DOUBLE_EQ(hit->X, i * 10);
            EXPECT_DOUBLE_EQ(hit->Y, j * 10);
        }
    const std::optional<SnapHit> corner = index.Query(300.5, 99.5, 2);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->Kind, SnapKind::End);
}

TEST(SnapIndexTest, HatchingDoesNotMultiplyCrossingsButTheWallsThroughItKeepTheirs) {
    // Cross-hatching of short strokes, 0.05 mm apart each way over 20 mm of a sheet a metre wide: 640,000
    // crossings if every one were kept. Two long walls cross in the middle of it.
    DrawnLines lines;
    // The outline makes the sheet 1000 mm square, so the hatching is a small dense spot on it.
    lines.Segments = {Line(-500, -500, 500, -500), Line(500, -500, 500, 500), Line(500, 500, -500, 500),
                      Line(-500, 500, -500, -500)};
    for (int i = 0; i < 400; ++i)
        for (int k = 0; k < 40; ++k) {
            // Forty strokes of 0.5 mm laid end to end make one 20 mm row, and the same goes for
            // the columns.
            lines.Segments.push_back(Line(k * 0.5, i * 0.05, k * 0.5 + 0.5, i * 0.05));
            lines.Segments.push_back(Line(i * 0.05, k * 0.5, i * 0.05, k * 0.5 + 0.5));
        }
    lines.Segments.push_back(Line(-1.2, 2.9, 21.7, 17.3));
    lines.Segments.push_back(Line(-0.9, 18.1, 21.4, 1.6));
    // Where the walls cross.
    const double t = ((-0.9 + 1.2) * (1.6 - 18.1) - (18.1 - 2.9) * (21.4 + 0.9)) /
                     ((21.7 + 1.2) * (1.6 - 18.1) - (17.3 - 2.9) * (21.4 + 0.9));
    // t is the share of the first wall at which the second meets it, a ratio of two cross
    // products: -343.91 / -698.97 = 0.492. That puts the crossing near (10.067, 9.985), well
    // inside the hatching.
    const double x = -1.2 + t * (21.7 + 1.2), y = 2.9 + t * (17.3 - 2.9);
    const SnapIndex index(std::move(lines));
    EXPECT_LT(index.CrossingCount(), 640'000u / 4);
    ASSERT_FALSE(index.Notes().empty());
    EXPECT_NE(index.Notes().back().find("crowded"), std::string::npos) << index.Notes().back();
    // The press is 0.0005 mm off. The radius of 0.01 mm keeps out the nearest hatch crossing,
    // (10.05, 10), which is about 0.023 mm away, so a crossing found here is the walls' own.
    const std::optional<SnapHit> crossing = index.Query(x + 0.0004, y - 0.0003, 0.01);
    ASSERT_TRUE(crossing);
    EXPECT_EQ(crossing->Kind, SnapKind::Crossing);
    EXPECT_NEAR(crossing->X, x, 1e-9);
    EXPECT_NEAR(crossing->Y, y, 1e-9);
    // A stroke's end still snaps.
    const std::optional<SnapHit> end = index.Query(20.001, 10.002, 0.01);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Kind, SnapKind::End);
    EXPECT_DOUBLE_EQ(end->X, 20);
    EXPECT_DOUBLE_EQ(end->Y, 10);
}

// Every end, middle and crossing of the lines, found by looking at every pair.
std::vector<SnapHit> EveryPlace(const std::vector<DrawnSegment>& segments) {
    // Flags are not looked at: the result is right only for straight lines with two real ends, as
    // Line makes them by default.
    std::vector<SnapHit> places;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const DrawnSegment& p = segments[i];
        places.push_back({SnapKind::End, p.X0, p.Y0});
        places.push_back({SnapKind::End, p.X1, p.Y1});
        places.push_back({SnapKind::Mid, (p.X0 + p.X1) / 2, (p.Y0 + p.Y1) / 2});
        // Starting at i + 1 visits each pair once, so no crossing is listed twice for the same two
        // lines.
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const DrawnSegment& q = segments[j];
            const double rx = p.X1 - p.X0, ry = p.Y1 - p.Y0, sx = q.X1 - q.X0, sy = q.Y1 - q.Y0;
            const double d = rx * sy - ry * sx;
            // d is the cross product of the two directions. It is 0 for parallel lines, which have
            // no single crossing and would divide by zero below.
            if (d == 0) continue;
            const double t = ((q.X0 - p.X0) * sy - (q.Y0 - p.Y0) * sx) / d;
            const double u = ((q.X0 - p.X0) * ry - (q.Y0 - p.Y0) * rx) / d;
            // t and u are the positions along p and q. The strict bounds leave out lines that
            // merely touch at an end, a place already listed as an end.
            if (t > 0 && t < 1 && u > 0 && u < 1) places.push_back({SnapKind::Crossing, p.X0 + t * rx, p.Y0 + t * ry});
        }
    }
    return places;
}

// The best place by looking at everything.
std::optional<SnapHit> Everything(const std::vector<DrawnSegment>& segments, const std::vector<SnapHit>& places,
                                  double x, double y, double radius) {
    std::optional<SnapHit> best;
    // A place exactly at the radius is still in reach. A lower rank wins at any distance, and
    // distance decides between equal ranks.
    auto offer = [&](SnapKind kind, double px, double py) {
        const double d = std::hypot(px - x, py - y);
        if (d > radius) return;
        if (!best || SnapRank(kind) < SnapRank(best->Kind) ||
            (SnapRank(kind) == SnapRank(best->Kind) && d < best->Distance))
            best = SnapHit{kind, px, py, d};
    };
    for (const SnapHit& p : places) offer(p.Kind, p.X, p.Y);
    // Places along a line count only when no end, mid point or crossing is in reach.
    if (best) return best;
    for (const DrawnSegment& s : segments) {
        const double dx = s.X1 - s.X0, dy = s.Y1 - s.Y0;
        // Projects the press onto the line and holds t within 0 to 1, so the place stays on the
        // segment. The squared length must not be 0; the random lines are at least 0.5 mm long.
        const double t = std::clamp(((x - s.X0) * dx + (y - s.Y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        offer(SnapKind::OnLine, s.X0 + t * dx, s.Y0 + t * dy);
    }
    return best;
}

TEST(SnapIndexTest, TheGridFindsWhatLookingAtEverythingFinds) {
    // Lines of every length and slope, some far longer than a cell: what the grid leaves out of a query
    // must be out of reach.
    std::mt19937 random(25);
    std::uniform_real_distribution<double> where(0, 300), length(0.5, 80), angle(0, 6.283185307179586);
    std::vector<DrawnSegment> segments;
    for (int i = 0; i < 300; ++i) {
        const double x = where(random), y = where(random), l = length(random), a = angle(random);
        segments.push_back(Line(x, y, x + l * std::cos(a), y + l * std::sin(a)));
    }
    // The index gets a copy, since the brute-force search still needs the segments.
    const SnapIndex index(DrawnLines{segments, {}});
    // A note would mean that something had been left out of the index, and the two searches would
    // no longer look at the same places.
    ASSERT_TRUE(index.Notes().empty());
    const std::vector<SnapHit> places = EveryPlace(segments);
    std::uniform_real_distribution<double> reach(0.2, 6);
    for (int i = 0; i < 3000; ++i) {
        const double x = where(random), y = where(random), radius = reach(random);
        const std::optional<SnapHit> expected = Everything(segments, places, x, y, radius);
        const std::optional<SnapHit> hit = index.Query(x, y, radius);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << x << ", " << y << " within " << radius;
        if (!hit) continue;
        // Rank and distance are compared rather than the place, because two places of one rank can
        // be equally near.
        EXPECT_EQ(SnapRank(hit->Kind), SnapRank(expected->Kind)) << x << ", " << y;
        EXPECT_NEAR(hit->Distance, expected->Distance, 1e-9) << x << ", " << y;
    }
}

TEST(SnapIndexTest, NumbersOutOfRangeAreLeftOutWithANote) {
    DrawnLines lines = FewLines();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // One line each that is not a number, infinite, and finite but huge. All three must go,
    // leaving the five of FewLines.
    lines.Segments.push_back(Line(nan, 0, 1, 1));
    lines.Segments.push_back(Line(0, inf, 1, 1));
    lines.Segments.push_back(Line(0, 0, 1e300, -1e300));
    lines.Notes.push_back("the reader's own note");
    const SnapIndex index(std::move(lines));
    EXPECT_EQ(index.SegmentCount(), FewLines().Segments.size());
    // Notes that came with the lines stay in front, and the index adds one note for all the lines
    // it dropped.
    ASSERT_EQ(index.Notes().size(), 2u);
    EXPECT_EQ(index.Notes()[0], "the reader's own note");
    EXPECT_EQ(index.Notes()[1], "3 lines with numbers out of range were left out");
    // The grid is the page's, not stretched by the huge line: queries still find the drawing.
    const std::optional<SnapHit> hit = index.Query(1, 0.5, 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Kind, SnapKind::End);
    // Comparisons such as d > radius are false for NaN, so a plain distance check would let every
    // place through; these queries must find nothing.
    EXPECT_FALSE(index.Query(nan, 0, 2));
    EXPECT_FALSE(index.Query(1, 0, nan));
}

TEST(SnapIndexTest, NoLinesSnapNowhere) {
    const SnapIndex index{DrawnLines{}};
    EXPECT_TRUE(index.Empty());
    EXPECT_FALSE(index.Query(0, 0, 100));
    // A single point-like line: one cell, still found.
    DrawnLines dot;
    // Both ends fall on (5, 5), so the line has neither length nor direction. The press is 0.5
    // away, and the ends still count.
    dot.Segments = {Line(5, 5, 5, 5)};
    const std::optional<SnapHit> hit = SnapIndex(std::move(dot)).Query(5.5, 5, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Kind, SnapKind::End);
}

} // namespace
} // namespace kestrava::testing
