/*
 * Runs whole sessions through cut and fill and through the depth, rate, scale and slope inputs,
 * and compares the boxes, histories and calibration values that result. Settings go into the
 * profile before a session is made; after that a test sends menu commands, pointer presses and
 * queued dialog answers. A run goes from MnuCFStart through traced contours to MnuCFStop. Its
 * first contour is only the base, so layers begin with the second, and the total carries over to a
 * later run in the same session.
 */
#include "../SessionFixture.h"

#include "platform/Numbers.h"

#include <optional>
#include <string>

namespace kestrava::testing {
namespace {

// One count is 0.01 m, so a square contour of side s metres is 100 s counts; depth 1 m.
class EarthworksTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Depth", "1");
    }
    // A session that already exists is kept, so one test can make several runs on one total; a
    // test that wants a fresh one calls session.reset() first.
    void StartMode() {
        if (!session) Started();
        session->Command("MnuCFStart");
    }
    void Contour(double sideMetres) { Square(100, 100, sideMetres * 100); }
    // The answer is queued before the command because the spot height is asked for while MnuCFStop
    // runs; an empty optional plays Cancel.
    void StopWith(std::optional<std::string> answer) {
        dialogs.InputAnswers = {std::move(answer)};
        session->Command("MnuCFStop");
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Whatever is answered, a Stop with no base contour adds nothing; a positive answer leaves a 0.0 line.
TEST_F(EarthworksTest, StopWithoutABaseAddsNothing) {
    struct Case {
        std::optional<std::string> Answer;
        const char* History;
    };
    const Case cases[] = {
        {std::nullopt, "Cu.M\r\n"},
        {std::string(""), "Cu.M\r\n"},
        {std::string("0"), "Cu.M\r\n"},
        {std::string("-2"), "Cu.M\r\n"},
        {std::string("abc"), "Cu.M\r\n"},
        {std::string("5"), "Cu.M\r\n +0.0 \r\n"},
    };
    for (const auto& c : cases) {
        // Without this, StartMode would go on with the session and history of the case before.
        session.reset();
        StartMode();
        StopWith(c.Answer);
        const std::string label = c.Answer.value_or("(cancel)");
        EXPECT_EQ(Text("TxtCutandFill"), "0.0") << label;
        EXPECT_EQ(Text("TxtCFHist"), c.History) << label;
        EXPECT_EQ(session->Earthworks().Total(), 0) << label;
        EXPECT_TRUE(session->Model().Enabled("MnuCFStart")) << label;
    }
}

TEST_F(EarthworksTest, WhatTheMainWindowShowsDuringARun) {
    Started();
    EXPECT_FALSE(session->Model().Visible("LblCandF"));
    StartMode();
    EXPECT_TRUE(session->Model().Visible("LblCandF"));
    EXPECT_TRUE(session->Model().Visible("TxtCutandFill"));
    Contour(20);
    EXPECT_EQ(Text("TxtAccumCF"), ""); // the base empties the window's total
    // A shown 0.0 is already nought: beginning a figure leaves it as it is.
    Click(100, 100);
    EXPECT_EQ(Text("TxtCutandFill"), "0.0");
    // These presses finish the figure begun above as a 15 m square, so the layer is 1/3 (400 + 225
    // + 300) = 308.3, where 300 is the root of 400 x 225.
    Click(1600, 100);
    Click(1600, 1600);
    Click(100, 1600);
    Click(100, 100);
    EXPECT_EQ(Text("TxtCutandFill"), "308.3");
    // Lines traced in length mode are no contours, but beginning one still shows 0.
    session->Command("MnuLengthMode");
    Click(100, 100);
    EXPECT_EQ(Text("TxtCutandFill"), "0");
    Click(1100, 100);
    Click(5000, 5000, 2);
    // The line leaves the run at two contours and the history at three lines: the base, the layer
    // and B.
    EXPECT_EQ(session->Earthworks().ContourIndex(), 2);
    EXPECT_EQ(Count(Text("TxtCFHist"), "\r\n"), 3);
    session->Command("MnuLengthMode");
    Contour(10);
    // The new layer is measured from B, not from the line: 1/3 (225 + 100 + 150) = 158.3 on top of
    // 308.3.
    EXPECT_EQ(Text("TxtCutandFill"), "466.7");
    // Stop stays visible after the run.
    StopWith(std::nullopt);
    EXPECT_TRUE(session->Model().Visible("TxtCutandFill"));
    EXPECT_EQ(Text("TxtCutandFill"), "466.7");
}

TEST_F(EarthworksTest, StopAfterAResetDuringARunAsksAndAddsNothing) {
    StartMode();
    Contour(20);
    Contour(15);
    // The reset drops the base but leaves MnuCFStop enabled, so Stop still asks; the 3 then has no
    // contour to stand on and gives no cone.
    session->Command("MnuResetAccum");
    EXPECT_EQ(session->Earthworks().ContourIndex(), 0);
    EXPECT_EQ(Text("TxtAccumCF"), "0.0");
    StopWith(std::string("3"));
    EXPECT_EQ(dialogs.Log.back().Title, "Spot Height");
    EXPECT_EQ(Text("TxtCutandFill"), "0.0");
    EXPECT_FALSE(session->Model().Enabled("MnuCFStop"));
}

// 55 contours need more than the 50 slots: layers go on being added and nothing is lost; the spot
// height still stands on the last contour, and a later run without a base adds no cone.
TEST_F(EarthworksTest, ARunLongerThanTheSlotsKeepsCounting) {
    StartMode();
    for (int k = 0; k < 55; ++k) Contour(k % 2 == 0 ? 10 : 20); // 100, 400, 100 ... 100
    // Each of the 54 layers between 100 and 400 is 1/3 (100 + 400 + 200).
    EXPECT_EQ(Text("TxtCutandFill"), "12600.0");
    EXPECT_EQ(Count(Text("TxtCFHist"), " +"), 54);
    StopWith(std::string("3"));
    // The cone is 1/3 x 100 x 3 = 100: the last contour has k = 54, which is even, so its area is
    // 100.
    EXPECT_EQ(Text("TxtCutandFill"), "12700.0");
    StartMode();
    StopWith(std::string("3"));
    EXPECT_EQ(Text("TxtCutandFill"), "12700.0");
}

TEST_F(EarthworksTest, DepthInCentimetresGivesCubicFeet) {
    profile.Set("Units", "Feet");
    Started();
    // With 1 as first argument the dialog takes centimetres: the box keeps 50 while the depth in
    // force is 0.5 m. The volume is then 2 x 5 x 0.5 = 5 cubic metres, and 5 x 3.28084 cubed is
    // 176.57 cubic feet.
    session->DepthDialogOk(1, "50");
    EXPECT_EQ(session->Cal().Depth(), 0.5);
    EXPECT_EQ(Text("TxtDepth"), "50");
    EXPECT_EQ(Text("LblDepth"), "Depth(cm)");
    Outline({{100, 100}, {300, 100}, {300, 600}, {100, 600}}); // 2 m by 5 m
    EXPECT_EQ(numbers::Fixed2(session->Measurements().CurrentVolume()), "176.57");
    EXPECT_EQ(Text("TxtVolume"), "176.6");
}

TEST_F(EarthworksTest, StartUpShowsDepthAndRateFromTheSettings) {
    struct Case {
        const char* Depth;
        const char* Rate;
        const char* RatePer;
        const char* DepthShown;
        bool VolumeShown;
        const char* RateCaption;
        const char* CostHistory;
    };
    const Case cases[] = {
        {"1.5", "2.5", "Volume", "1.5", true, "Rate/Volume", "2.5/vol\r\n"},
        {"0.0", "0", "CutFill", "0", false, "Rate/CutFill", "0/C&F\r\n"},
        {"0.25", "3", "Length", "0.25", true, "Rate/Length", "3/len.\r\n"},
        {"2", "4", "Trees", "2", true, "Rate", ""},
    };
    for (const auto& c : cases) {
        profile.Set("Depth", c.Depth);
        profile.Set("Rate", c.Rate);
        profile.Set("RatePer", c.RatePer);
        profile.Set("RateDesc", "Bags");
        // Make builds the session without starting it, so the checks before Command1 see what the
        // settings alone put on show. A depth of 0 hides the volume, and the unknown RatePer
        // "Trees" leaves the caption bare and the cost history empty.
        Make();
        EXPECT_EQ(Text("TxtDepth"), c.DepthShown) << c.Depth;
        EXPECT_EQ(Text("LblDepth"), "Depth (m)");
        EXPECT_EQ(session->Model().Visible("TxtVolume"), c.VolumeShown) << c.Depth;
        EXPECT_EQ(session->Model().Visible("LblVolume"), c.VolumeShown) << c.Depth;
        EXPECT_EQ(Text("TxtRate"), c.Rate);
        EXPECT_EQ(Text("LblRate"), c.RateCaption) << c.RatePer;
        EXPECT_EQ(Text("TxtCostHist"), c.CostHistory) << c.RatePer;
        // The description names the derived quantity only once measuring starts.
        EXPECT_EQ(Text("LblCost"), "Cost");
        session->Command("Command1");
        EXPECT_EQ(Text("LblCost"), "Bags");
        EXPECT_EQ(Text("MnuAutoPasteC"), "AutoCopy Bags");
    }
}

TEST_F(EarthworksTest, ZeroRateChangesOnlyTheRate) {
    profile.Set("Rate", "2");
    profile.Set("RatePer", "Length");
    profile.Set("RateDesc", "Trees");
    Started();
    // This has to be a copy: a reference would follow the dialog's changes, and the comparison
    // below would hold whatever happened.
    const DisplayModel before = session->Model();
    EXPECT_TRUE(session->Cal().RateDialogOk(2, "0", "Tons"));
    for (const auto& name : before.Names()) {
        if (name == "TxtRate") continue;
        const auto& was = before.Get(name);
        const auto& now = session->Model().Get(name);
        EXPECT_EQ(now.Text, was.Text) << name;
        EXPECT_EQ(now.Visible, was.Visible) << name;
        EXPECT_EQ(now.Enabled, was.Enabled) << name;
        EXPECT_EQ(now.Checked, was.Checked) << name;
    }
    EXPECT_EQ(Text("TxtRate"), "0.00");
    EXPECT_EQ(session->Cal().Rate(), 0);
    EXPECT_EQ(session->Cal().RatePer(), "Length");
    EXPECT_EQ(session->Settings().RateDesc, "Trees");
}

// The typed scale and slope boxes run without taking the history windows out of the top-most rank.
TEST_F(EarthworksTest, TypedScaleAndSlopeBoxesKeepTheWindowsOnTop) {
    Started();
    for (const char* item : {"MnuScale1_1", "MnuSlope1_1"}) {
        // Starting the session makes hook calls too; clearing them leaves only those of the
        // command under test.
        hooks.Calls.clear();
        dialogs.InputAnswers = {std::string("20")};
        session->Command(item);
        EXPECT_EQ(dialogs.Log.back().DefaultText, "1") << item;
        EXPECT_TRUE(dialogs.Log.back().IsInput) << item;
        for (const auto& call : hooks.Calls) EXPECT_NE(call, "DropTopMost") << item;
    }
    EXPECT_EQ(dialogs.Log.back().Title, "User Defined Slope");
    EXPECT_EQ(dialogs.Log.back().Text, "Enter a slope in degrees\r\nfrom the horizontal");
    EXPECT_EQ(Text("TxtSlope"), "20.0\u00b0");
    EXPECT_EQ(Text("TxtScale"), "1:20");
}

TEST_F(EarthworksTest, SlopeFromTheSamePointTwiceKeepsTheSlope) {
    Started();
    // The slope is first set to 1 in 1 so that there is one to keep. Two presses on one point give
    // no distance to set the height of 1 against, yet CaptureOk still returns true and the
    // captured points are dropped.
    session->Command("MnuSlope1_14");
    session->Command("MnuSlope1_0");
    Click(500, 500);
    Click(500, 500);
    EXPECT_TRUE(session->CaptureOk("1"));
    EXPECT_EQ(dialogs.Log.back().Title, "Calculate Slope");
    EXPECT_EQ(Text("TxtSlope"), "1/1");
    // The tolerance lets both the rounded 1.4142136 and the exact root of 2 pass, as they differ
    // by about 4e-8.
    EXPECT_NEAR(session->Cal().SlopeFactor(), 1.4142136, 5e-8);
    EXPECT_EQ(hooks.Background, colours::WindowGrey);
    EXPECT_TRUE(session->Model().Checked("MnuSlope1_0"));
    EXPECT_EQ(session->Points().Count(), 0);
}

} // namespace
} // namespace kestrava::testing
