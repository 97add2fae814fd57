#include "../SessionFixture.h"

#include "core/figures/FigureLetters.h"
#include "platform/Numbers.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrava::testing {
namespace {

// One count is 0.01 m, so a square of side s metres is 100 s counts.
class CutFillTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Depth", "1");
    }
    void StartMode() {
        Started();
        session->Command("MnuCFStart");
    }
    void Contour(double sideMetres) { Square(100, 100, sideMetres * 100); }
};

TEST_F(CutFillTest, ThreeContoursAddTwoFrustums) {
    StartMode();
    EXPECT_TRUE(session->Model().Visible("TxtCutandFill"));
    EXPECT_FALSE(session->Model().Enabled("MnuCFStart"));
    EXPECT_TRUE(session->Model().Enabled("MnuCFStop"));
    Contour(20); // 400
    EXPECT_EQ(Text("TxtCutandFill"), "0.0");
    EXPECT_EQ(Text("TxtCFHist"), "A:Base\r\n");
    Contour(15); // 225
    EXPECT_EQ(Text("TxtCutandFill"), "308.3");
    EXPECT_EQ(Text("TxtCFHist"), "A:Base\r\n +83.3 \r\nB:225.0 \r\n");
    Contour(10); // 100
    EXPECT_EQ(Text("TxtCutandFill"), "466.7");
    EXPECT_EQ(Text("TxtAccumCF"), "466.7");
    // A spot height of 3 on the last contour of 100 adds a cone of 100.
    dialogs.InputAnswers = {std::string("3")};
    session->Command("MnuCFStop");
    EXPECT_EQ(Text("TxtCutandFill"), "566.7");
    EXPECT_EQ(dialogs.Log.back().Title, "Spot Height");
    EXPECT_EQ(dialogs.Log.back().Text, "What is the distance of the final spot height (in M) from the last measured "
                                       "contour (select Cancel if not required) ?");
    EXPECT_TRUE(session->Model().Enabled("MnuCFStart"));
    EXPECT_FALSE(session->Model().Enabled("MnuCFStop"));
}

// A change of unit in the middle of a run converts what the run keeps: the next layer is worked out
// from contours in one unit, as if the run had been traced in the new unit from its base, and the
// total shown is the same volume in the new unit.
TEST_F(CutFillTest, AChangeOfUnitInARunKeepsItInOneUnit) {
    const double f = 3.28084;
    StartMode();
    Contour(20);
    session->Command("MnuUnits1_1"); // feet
    Contour(15);
    const std::string changed = Text("TxtCutandFill");
    // The history restarts with the unit's header on a change; the layer and contour lines follow.
    auto afterFirstLine = [](const std::string& text) { return text.substr(text.find("\r\n")); };
    const std::string changedHist = afterFirstLine(Text("TxtCFHist"));

    Started();
    session->Command("MnuUnits1_1");
    session->Command("MnuCFStart");
    Contour(20);
    Contour(15);
    EXPECT_EQ(changed, Text("TxtCutandFill"));
    EXPECT_EQ(changedHist, afterFirstLine(Text("TxtCFHist")));

    StartMode();
    Contour(20);
    Contour(15);
    ASSERT_EQ(Text("TxtCutandFill"), "308.3");
    session->Command("MnuUnits1_1");
    EXPECT_EQ(Text("TxtCutandFill"), numbers::Fixed1((225 + 250.0 / 3) * f * f * f));
    EXPECT_EQ(Text("TxtAccumCF"), Text("TxtCutandFill"));
}

TEST_F(CutFillTest, GrowingAndEqualContoursGivePositiveLayers) {
    StartMode();
    Contour(10);
    Contour(20); // a pit traced from the bottom up: 1/3 (100 + 400 + 200)
    EXPECT_EQ(Text("TxtCutandFill"), "233.3");
    Contour(20); // equal areas: the prism, correction 0
    EXPECT_EQ(Text("TxtCutandFill"), "633.3");
    EXPECT_NE(Text("TxtCFHist").find(" +0.0 \r\nC:400.0 \r\n"), std::string::npos);
}

// A vertical-sided pit: the same triangle traced again from each corner, in both directions, gives
// areas a rounding step apart, and every layer must be the prism of that area.
TEST_F(CutFillTest, TheSameOutlineTracedAgainGivesThePrism) {
    const std::vector<std::pair<double, double>> corners{{117.3, 104.9}, {3911.7, 377.3}, {1503.1, 2989.9}};
    StartMode();
    Outline(corners);
    const double base = session->Measurements().CurrentArea();
    double total = 0;
    for (int first = 0; first < 3; ++first) {
        for (int step : {1, 2}) { // 2 is one step backwards round the triangle
            std::vector<std::pair<double, double>> tracing;
            for (int k = 0; k < 3; ++k)
                tracing.push_back(corners[static_cast<std::size_t>((first + k * step) % 3)]);
            Outline(tracing);
            const double area = session->Measurements().CurrentArea();
            total += area;
            const std::string where =
                "from corner " + std::to_string(first) + (step == 1 ? " forwards" : " backwards");
            EXPECT_NEAR(area, base, 1e-6) << where;
            EXPECT_EQ(Text("TxtCutandFill"), numbers::Fixed1(total)) << where;
            const std::string& history = Text("TxtCFHist");
            EXPECT_EQ(history.substr(history.rfind(" +")),
                      " +0.0 \r\n" + FigureName(session->Measurements().FigureLetter() - 1) + ":" +
                          numbers::History1(area) + "\r\n")
                << where;
        }
    }
}

TEST_F(CutFillTest, DerivedValueReadsTheShownTotal) {
    profile.Set("Rate", "2");
    profile.Set("RatePer", "CutFill");
    StartMode();
    Contour(20);
    Contour(15);
    EXPECT_EQ(Text("TxtCost"), "616.60"); // 308.3 as shown, times 2
}

TEST_F(CutFillTest, TracingShowsZeroUntilTheContourIsDone) {
    StartMode();
    Contour(20);
    Contour(15);
    Click(100, 100);
    EXPECT_EQ(Text("TxtCutandFill"), "0");
    dialogs.InputAnswers = {std::string("1")};
    session->Command("MnuCFStop");
    EXPECT_EQ(dialogs.Messages().back(), "WARNING - Finish measuring your current contour before ending Cut & Fill mode!");
    EXPECT_TRUE(session->Model().Enabled("MnuCFStop"));
}

TEST_F(CutFillTest, StopRightAfterStartAddsNothing) {
    StartMode();
    dialogs.InputAnswers = {std::string("5")};
    session->Command("MnuCFStop");
    EXPECT_EQ(Text("TxtCutandFill"), "0.0");
    EXPECT_EQ(Text("TxtCFHist"), "Cu.M\r\n +0.0 \r\n");
}

TEST_F(CutFillTest, NoDepthRefusesTheMode) {
    profile.Set("Depth", "0");
    StartMode();
    EXPECT_EQ(dialogs.Log.back().Title, "WARNING - No Depth Specified");
    EXPECT_TRUE(session->Model().Enabled("MnuCFStart"));
    EXPECT_FALSE(session->Model().Visible("TxtCutandFill"));
}

TEST_F(CutFillTest, StartResetsTheSlopeButNotItsCheckMark) {
    Started();
    session->Command("MnuSlope1_3");
    session->Command("MnuLengthMode");
    session->Command("MnuCFStart");
    ASSERT_EQ(dialogs.Log.size(), 2u);
    EXPECT_EQ(dialogs.Log[0].Title, "WARNING - Slope Reset");
    EXPECT_EQ(dialogs.Log[1].Title, "Start Cut & Fill Operations");
    EXPECT_EQ(session->Cal().SlopeFactor(), 1.0);
    EXPECT_EQ(Text("TxtSlope"), "0\u00b0");
    EXPECT_TRUE(session->Model().Checked("MnuSlope1_3"));
    EXPECT_FALSE(session->Model().Checked("MnuLengthMode"));
}

TEST_F(CutFillTest, ResetSwitchesTheModeOffButLeavesTheMenu) {
    StartMode();
    Contour(20);
    Contour(15);
    session->Command("MnuResetAccum");
    EXPECT_EQ(session->Earthworks().State(), 0);
    EXPECT_EQ(Text("TxtCutandFill"), "0.0");
    EXPECT_EQ(Text("TxtCFHist"), "Cu.M\r\n");
    EXPECT_TRUE(session->Model().Enabled("MnuCFStop"));
    Contour(20); // the mode is off: no base line
    EXPECT_EQ(Text("TxtCFHist"), "Cu.M\r\n");
}

} // namespace
} // namespace kestrava::testing
