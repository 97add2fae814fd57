#include "../SessionFixture.h"
#include "digitiser/ReportEncoder.h"

#include <cmath>
#include <string>

namespace kestrava::testing {
namespace {

// A Format 1 tablet at 100 lines per inch (457 by 304 mm), an A3 drawing laid on it turned by 3
// degrees and moved: where the registration must find it.
class DrawingRegistrationTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Emulation", "Format1");
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
    }
    void Burst(int b, double x, double y) {
        const std::string report = EncodeReport(1, b, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        port.Receive(report.substr(2) + report + report + report);
    }
    void StartWithDrawing() {
        Started();
        Burst(0, 1, 1);
        DrawingState drawing;
        drawing.Path = "/plans/a3.pdf";
        drawing.Name = "a3.pdf";
        drawing.WidthMm = 420;
        drawing.HeightMm = 297;
        session->Drawings().Open(drawing);
    }
    // Where the paper point really is on the tablet, in counts.
    static FitPoint OnTablet(FitPoint paper) {
        const double r = 100 / 25.4, angle = 3 * std::acos(-1.0) / 180;
        const double u = paper.X, v = -paper.Y; // paper y runs down, counts up
        return {r * (std::cos(angle) * u - std::sin(angle) * v) + 40, r * (std::sin(angle) * u + std::cos(angle) * v) + 1150};
    }
    // The user clicks the paper point on screen (where the drawing shows it now) and presses the puck
    // on it.
    void RegisterPoint(FitPoint paper) {
        const FitPoint shown = session->Drawings().State().PaperToCounts.Apply(paper);
        ASSERT_TRUE(session->Registration().DrawingClicked(shown.X, shown.Y));
        const FitPoint puck = OnTablet(paper);
        Burst(0, puck.X, puck.Y);
        Burst(1, puck.X, puck.Y);
        Burst(0, puck.X, puck.Y);
    }
    void PuckPress(FitPoint counts) {
        Burst(1, counts.X, counts.Y);
        Burst(0, counts.X, counts.Y);
    }
};

TEST_F(DrawingRegistrationTest, PointsWithKnownPositionsFitWithResidualsNearZero) {
    StartWithDrawing();
    int changes = 0;
    session->Registration().Begin([&] { ++changes; });
    const FitPoint paper[] = {{30, 30}, {390, 40}, {380, 270}, {40, 260}};
    for (const FitPoint& p : paper) RegisterPoint(p);
    ASSERT_EQ(session->Registration().Pairs().size(), 4u);
    EXPECT_GE(changes, 9);
    const FitResult fit = session->Registration().Fit();
    ASSERT_TRUE(fit.Ok) << fit.Reason;
    EXPECT_EQ(fit.Kind, FitKind::Affine);
    // The puck reports whole counts (a quarter of a millimetre): the residuals are that rounding.
    for (const FitResidual& r : fit.Residuals) EXPECT_LT(r.SourceLength, 0.2);
    EXPECT_LT(fit.SourceRms, 0.2);
    ASSERT_TRUE(session->Registration().Accept());
    EXPECT_FALSE(session->Registration().Active());
    EXPECT_TRUE(session->Drawings().State().Registered);
    EXPECT_EQ(session->Drawings().State().RegistrationPoints, 4);

    // A figure traced with the puck on the paper's rectangle lies on the drawing's rectangle.
    const FitPoint corners[] = {{60, 50}, {260, 50}, {260, 170}, {60, 170}, {60, 50}};
    for (const FitPoint& c : corners) PuckPress(OnTablet(c));
    // 200 x 120 mm at 1:100 is 240 m2, to the puck's whole counts.
    EXPECT_NEAR(std::stod(Text("TxtArea")), 240, 0.3);
    const auto& points = session->Points().Points();
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        const FitPoint onPaper = session->Drawings().State().PaperToCounts.ApplyInverse({points[i].X, points[i].Y});
        EXPECT_NEAR(onPaper.X, corners[i].X, 0.2) << i;
        EXPECT_NEAR(onPaper.Y, corners[i].Y, 0.2) << i;
    }
}

TEST_F(DrawingRegistrationTest, TwoPointsGiveASimilarityAndBadPointsAreRefused) {
    StartWithDrawing();
    session->Registration().Begin(nullptr);
    RegisterPoint({30, 30});
    EXPECT_FALSE(session->Registration().Fit().Ok); // one point fixes nothing
    EXPECT_FALSE(session->Registration().Accept());
    RegisterPoint({30, 30}); // the same point again
    const FitResult same = session->Registration().Fit();
    EXPECT_FALSE(same.Ok);
    EXPECT_EQ(same.Refusal, FitRefusal::SourcesCoincide);
    EXPECT_FALSE(same.Reason.empty());
    session->Registration().RemoveLast();
    RegisterPoint({390, 270});
    const FitResult two = session->Registration().Fit();
    ASSERT_TRUE(two.Ok) << two.Reason;
    EXPECT_EQ(two.Kind, FitKind::Similarity);
    RegisterPoint({210, 150}); // on the line through the first two
    const FitResult line = session->Registration().Fit();
    EXPECT_FALSE(line.Ok);
    EXPECT_EQ(line.Refusal, FitRefusal::SourcesOnOneLine);
    EXPECT_FALSE(session->Registration().Accept());
    EXPECT_FALSE(session->Drawings().State().Registered);
}

// While registering, the puck's presses are the registration's; after it, measuring goes on.
TEST_F(DrawingRegistrationTest, MeasuringWaitsWhileTheRegistrationOwnsThePuck) {
    StartWithDrawing();
    session->Registration().Begin(nullptr);
    PuckPress({500, 500}); // no point asked for on the drawing yet: nobody takes it
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    EXPECT_TRUE(session->Points().Points().empty());
    session->Registration().Cancel();
    Burst(0, 500, 500);
    PuckPress({500, 500});
    EXPECT_EQ(Text("TxtStatus"), "Measuring");
}

} // namespace
} // namespace kestrava::testing
