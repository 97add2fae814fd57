#include "../SessionFixture.h"
#include "core/job/JobFile.h"

#include <cmath>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

const double Pi = std::acos(-1.0);
constexpr int KeyA = 65, KeyBackspace = 8;

// 0.01 m a count: a radius of 5 m is 500 counts, the circle's centre at (1000, 1000).
class ArcTracingTest : public SessionTest {
protected:
    void Arc(double midX, double midY, double endX, double endY) {
        session->KeyDown(KeyA, 0);
        Click(midX, midY);
        Click(endX, endY);
    }
    const Figure& Last() const { return session->Figures().Figures().back(); }
};

// The half circle of radius 5 m traced as the diameter and the arc, in either order, and the arc
// alone in length mode: pi x 5 m of arc and pi x 25 / 2 m2, not the chords' 25 m2.
TEST_F(ArcTracingTest, HalfCircleGivesTheArcLengthAndTheSegmentArea) {
    struct Case {
        const char* Name;
        bool LengthMode;
        std::string Length, Area;
    } cases[] = {{"diameter first", false, "25.7", "39.3"},
                 {"arc first", false, "25.7", "39.3"},
                 {"arc alone", true, "15.7", ""}};
    for (const Case& c : cases) {
        Started();
        if (c.LengthMode) session->Command("MnuLengthMode");
        if (std::string(c.Name) == "diameter first") {
            Click(500, 1000);
            Click(1500, 1000);
            Arc(1000, 1500, 500, 1000); // ends on the start: closes the outline
        } else {
            Click(500, 1000);
            Arc(1000, 1500, 1500, 1000);
            if (c.LengthMode) Click(1500, 1000, 2);
            else Click(500, 1000);
        }
        ASSERT_EQ(session->Figures().Count(), 1) << c.Name;
        EXPECT_EQ(Text("TxtLength"), c.Length) << c.Name;
        if (c.LengthMode) {
            EXPECT_NEAR(Last().Length, 5 * Pi, 1e-9);
        } else {
            EXPECT_EQ(Text("TxtArea"), c.Area) << c.Name;
            EXPECT_NEAR(Last().Length, 10 + 5 * Pi, 1e-9);
            EXPECT_NEAR(*Last().Area, Pi * 25 / 2, 1e-9);
        }
    }
}

TEST_F(ArcTracingTest, ThreePointsOnALineAreTakenAsStraight) {
    Started();
    Click(500, 500);
    Arc(1000, 500, 1500, 500);
    Click(1500, 1500);
    Click(500, 500);
    EXPECT_EQ(Text("TxtArea"), "50.0");
    EXPECT_NEAR(Last().Length, 10 + 10 + std::hypot(10.0, 10.0), 1e-9);
}

// Backspace takes back the arc's end, then its middle point; traced again, the figure is as if
// they had never been taken back.
TEST_F(ArcTracingTest, BackspaceTakesBackTheArcsPoints) {
    Started();
    Click(500, 1000);
    Click(1500, 1000);
    Arc(1000, 1700, 1200, 1200);
    session->KeyDown(KeyBackspace, 0);            // the end
    EXPECT_EQ(Text("TxtLength"), "10.0");
    session->KeyDown(KeyBackspace, 0);            // the middle point
    EXPECT_EQ(session->Points().OpenCount(), 2);
    EXPECT_FALSE(session->Points().Points().back().Arc);
    Arc(1000, 1500, 500, 1000);
    EXPECT_EQ(Text("TxtArea"), "39.3");
    EXPECT_NEAR(*Last().Area, Pi * 25 / 2, 1e-9);
}

// On the plan the arc is many short lines on its circle, over the chord: none is the chord.
TEST_F(ArcTracingTest, TheArcIsDrawnAsAnArcAndRedrawnSo) {
    Started();
    Click(500, 1000);
    Arc(1000, 1500, 1500, 1000);
    Click(1000, 200);
    Click(500, 1000);
    for (int pass = 0; pass < 2; ++pass) {
        int onCircle = 0;
        for (const auto& l : surface.Shown) {
            const bool onIt = std::fabs(std::hypot(l.X1 - 1000, l.Y1 - 1000) - 500) < 1e-6 &&
                              std::fabs(std::hypot(l.X2 - 1000, l.Y2 - 1000) - 500) < 1e-6;
            if (onIt && l.Y1 > 1000 - 1e-9 && l.Y2 > 1000 - 1e-9) ++onCircle;
            EXPECT_FALSE(l.Y1 == 1000 && l.Y2 == 1000 && std::fabs(l.X2 - l.X1) > 900) << "the chord is drawn: " << l.X1 << " to " << l.X2;
        }
        EXPECT_GE(onCircle, 100) << pass;
        session->Repaint();
    }
}

// The job keeps which points are arcs; a job with an arc needs version 2, one without stays at 1.
TEST_F(ArcTracingTest, TheJobFileKeepsTheArcs) {
    Started();
    Square(2000, 2000, 500);
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now").Find("version")->AsNumber(), 1);
    Click(500, 1000);
    Click(1500, 1000);
    Arc(1000, 1500, 500, 1000);
    const JsonValue document = JobToJson(session->CaptureJob(), "now");
    EXPECT_EQ(document.Find("version")->AsNumber(), 2);
    const auto plan = session->Points().Points();
    Make();
    session->RestoreJob(JobFromJson(document));
    ASSERT_EQ(session->Points().Points().size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) EXPECT_EQ(session->Points().Points()[i].Arc, plan[i].Arc) << i;
    EXPECT_TRUE(session->Points().Points()[plan.size() - 2].Arc);
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now"), document);
}

TEST_F(ArcTracingTest, AnArcWithoutPointsAroundItIsRefused) {
    Started();
    Click(500, 1000);
    Click(1500, 1000);
    Arc(1000, 1500, 500, 1000);
    const JsonValue good = JobToJson(session->CaptureJob(), "now");
    const JsonValue& entry = good.Find("plan")->Items().back();
    ASSERT_NE(entry.Find("arcs"), nullptr);
    ASSERT_EQ(entry.Find("arcs")->Items(), std::vector<JsonValue>{JsonValue(2)});
    EXPECT_NO_THROW(JobFromJson(good));
    // Its first point, its last, half way between, and two arcs sharing a point.
    const std::vector<std::vector<double>> bad{{0}, {3}, {1.5}, {1, 2}};
    for (const auto& arcs : bad) {
        JsonValue list = JsonValue::Array();
        for (double v : arcs) list.Push(v);
        JsonValue changed = entry;
        changed.Set("arcs", list);
        JsonValue plan = JsonValue::Array();
        plan.Push(changed);
        JsonValue doc = good;
        doc.Set("plan", plan);
        EXPECT_ANY_THROW(JobFromJson(doc)) << arcs.size();
    }
}

// Shift keeps the segment from the previous point at a multiple of 45 degrees: the rubber band
// shows the locked line and the press lands on it. Without Shift nothing is moved.
TEST_F(ArcTracingTest, ShiftLocksTheSegmentToEighthsOfACircle) {
    Started();
    Click(1000, 1000);
    session->PointerMoved(0, 1300, 1040, true);
    const auto& band = surface.Ops.back();
    EXPECT_EQ(band.K, RecordingSurface::Op::Line);
    EXPECT_EQ(band.X2, 1300);
    EXPECT_EQ(band.Y2, 1000);
    session->PointerPressed(1, 1300, 1040, true);
    session->PointerReleased();
    session->PointerPressed(1, 1500, 1300, true); // nearer 45 degrees: (1300, 1000) + (250, 250)
    session->PointerReleased();
    Click(1333, 1777);                            // no Shift: where it was pressed
    const auto& points = session->Points().Points();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].X, 1300);
    EXPECT_EQ(points[1].Y, 1000);
    EXPECT_NEAR(points[2].X, 1550, 1e-9);
    EXPECT_NEAR(points[2].Y, 1250, 1e-9);
    EXPECT_EQ(points[3].X, 1333);
    EXPECT_EQ(points[3].Y, 1777);
}

// A registered drawing turned by 30 degrees on the tablet: the lock keeps to the paper's edges.
TEST_F(ArcTracingTest, ShiftLocksOnTheRegisteredDrawingsPaper) {
    Started();
    DrawingState drawing;
    drawing.Path = "/plans/a3.pdf";
    drawing.Name = "a3.pdf";
    drawing.WidthMm = 420;
    drawing.HeightMm = 297;
    session->Drawings().Open(drawing);
    const double a = Pi / 6;
    PlaneTransform turned{10 * std::cos(a), 10 * std::sin(a), 10 * std::sin(a), -10 * std::cos(a), 100, 3000};
    session->Drawings().Register(turned, 0.1, 4);
    Click(1000, 1000);
    // Along the paper's x edge, with a little off it.
    session->PointerPressed(1, 1000 + 400 * std::cos(a) + 20 * std::sin(a), 1000 + 400 * std::sin(a) - 20 * std::cos(a),
                            true);
    session->PointerReleased();
    const auto& p = session->Points().Points().back();
    ASSERT_EQ(session->Points().Count(), 2);
    EXPECT_NEAR(p.X, 1000 + 400 * std::cos(a), 1e-6);
    EXPECT_NEAR(p.Y, 1000 + 400 * std::sin(a), 1e-6);
}

} // namespace
} // namespace kestrava::testing
