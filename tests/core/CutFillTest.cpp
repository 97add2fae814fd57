#include "SessionFixture.h"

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

TEST_F(CutFillTest, GrowingAndEqualContoursGivePositiveLayers) {
    StartMode();
    Contour(10);
    Contour(20); // a pit traced from the bottom up: 1/3 (100 + 400 + 200)
    EXPECT_EQ(Text("TxtCutandFill"), "233.3");
    Contour(20); // equal areas: the prism, correction 0
    EXPECT_EQ(Text("TxtCutandFill"), "633.3");
    EXPECT_NE(Text("TxtCFHist").find(" +0.0 \r\nC:400.0 \r\n"), std::string::npos);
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
