// What the plan view shows, pixel by pixel, while figures are traced: a session drawing on the real
// image surface, fed by the pointer or by tablet reports.
#include "core/session/Session.h"
#include "digitiser/ReportEncoder.h"
#include "platform/qt/ui/ImageSurface.h"

#include "../QtTestApp.h"
#include "support/FakeSerialPort.h"
#include "support/SessionFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

constexpr QRgb White = 0xffffff, Black = 0x000000;

struct Input {
    const char* Emulation;
    const char* Name;
};

// A tablet of 457 x 304 mm at 100 lines per inch (1799 x 1196 counts) on an image of about half a
// pixel a count.
class PlanDrawingTest : public ::testing::TestWithParam<Input>, protected SessionFakes {
protected:
    void SetUp() override {
        test::QtTestApp();
        QuietRun(GetParam().Emulation);
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
        if (!Pointer()) Report(0, 1, 1); // Start waits for a report with no button held
        ASSERT_TRUE(session->Running());
    }
    bool Pointer() const { return std::string(GetParam().Emulation) == "Format7"; }

    void Report(int b, double x, double y) {
        const std::string report = EncodeReport(1, b, static_cast<int>(x), static_cast<int>(y));
        port.Receive(report + report + report + report + report);
    }
    void Press(double x, double y) {
        if (Pointer()) {
            session->PointerPressed(1, x, y);
            session->PointerReleased();
        } else {
            Report(1, x, y);
            Report(0, x, y);
        }
    }
    void Hover(double x, double y) {
        if (Pointer()) session->PointerMoved(0, x, y);
        else Report(0, x, y);
    }
    void Outline(const std::vector<TabletPoint>& corners) {
        for (const auto& c : corners) {
            Hover(c.X, c.Y);
            Press(c.X, c.Y);
        }
        Press(corners.front().X, corners.front().Y);
    }

    QRgb PixelAt(double x, double y) const {
        const QPointF p = surface.ToPixels(x, y);
        return surface.Image().pixel(static_cast<int>(p.x()), static_cast<int>(p.y())) & 0xffffff;
    }
    // Points along a segment, its ends left out (letters and the closing press sit there).
    std::vector<TabletPoint> Along(TabletPoint a, TabletPoint b) const {
        std::vector<TabletPoint> points;
        for (int i = 2; i <= 18; ++i) points.push_back({a.X + (b.X - a.X) * i / 20, a.Y + (b.Y - a.Y) * i / 20});
        return points;
    }
    int Unlike(const std::vector<TabletPoint>& points, QRgb colour) const {
        int count = 0;
        for (const auto& p : points) count += PixelAt(p.X, p.Y) != colour ? 1 : 0;
        return count;
    }

    FakeSerialPort port;
    ImageSurface surface{QSize(1000, 760), 1.0};
    std::unique_ptr<Session> session;
};

TEST_P(PlanDrawingTest, SharedEdgesAndOutlinesTracedTwiceStayBlack) {
    const TabletPoint a{200, 200}, b{600, 200}, c{600, 600}, d{200, 600}, e{1000, 200}, f{1000, 600};
    Outline({a, b, c, d});
    Outline({b, e, f, c}); // its left side is the right side of the first
    Outline({a, b, c, d}); // the first again, from the same corner
    Outline({c, b, a, d}); // and the other way round from another corner
    Hover(1500, 1000);
    for (const auto& [from, to] : std::vector<std::pair<TabletPoint, TabletPoint>>{
             {a, b}, {b, c}, {c, d}, {d, a}, {b, e}, {e, f}, {f, c}}) {
        SCOPED_TRACE(std::to_string(from.X) + "," + std::to_string(from.Y) + " to " + std::to_string(to.X) + "," +
                     std::to_string(to.Y));
        EXPECT_EQ(Unlike(Along(from, to), Black), 0);
    }
    // Inside the plots nothing was left by the cursor or the rubber band.
    EXPECT_EQ(Unlike(Along({250, 250}, {550, 550}), White), 0);
    EXPECT_EQ(Unlike(Along({650, 550}, {950, 250}), White), 0);
}

TEST_P(PlanDrawingTest, CursorAndRubberBandEraseThemselvesOverBlackLines) {
    const TabletPoint a{200, 200}, b{600, 200}, c{600, 600}, d{200, 600};
    Outline({a, b, c, d});
    // The cross rests on a side (its vertical stroke along it), then moves on; a new figure's rubber
    // band sweeps across the sides and goes.
    Hover(600, 400);
    Hover(800, 800);
    Press(800, 800);
    for (const auto& p : std::vector<TabletPoint>{{400, 100}, {100, 400}, {600, 400}, {900, 300}}) Hover(p.X, p.Y);
    Press(900, 300);
    Press(1200, 300); // another button would end it; here a press elsewhere goes on tracing
    Hover(1500, 1000);
    for (const auto& [from, to] : std::vector<std::pair<TabletPoint, TabletPoint>>{{a, b}, {b, c}, {c, d}, {d, a}})
        EXPECT_EQ(Unlike(Along(from, to), Black), 0);
    EXPECT_EQ(Unlike(Along({250, 250}, {550, 550}), White), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PlanDrawingTest,
                         ::testing::Values(Input{"Format7", "Pointer"}, Input{"Format1", "Tablet"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kestrava::testing
