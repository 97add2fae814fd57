#include "../SessionFixture.h"

#include "platform/Numbers.h"

#include <cmath>

namespace kestrava::testing {
namespace {

// 100 lines per inch, as most tablets.
class CaptureTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        profile.Set("Scale", "200");
    }
    void TwoPoints(double distance) {
        Click(500, 500);
        Click(500 + distance, 500);
    }
};

TEST_F(CaptureTest, ScaleFromTwoPointsAndADistance) {
    struct Case {
        const char* Units;
        const char* ScaleToThreeDecimals;
        const char* Shown; // to the digits a tablet can tell apart, not fifteen
    };
    for (Case c : {Case{"Metres", "196.850", "1:196.85"}, Case{"Feet", "60.000", "1:60"}}) {
        profile.Set("Units", c.Units);
        Started();
        session->Command("MnuScale1_0");
        EXPECT_TRUE(scaleDialog.IsOpen);
        EXPECT_EQ(hooks.Background, colours::White);
        EXPECT_EQ(scaleDialog.Caption, "Calculate Scale");
        TwoPoints(1000);
        ASSERT_TRUE(scaleDialog.AskingValue);
        EXPECT_EQ(scaleDialog.Instruction, std::string("3) Please enter the distance (in ") + Text("TxtUnits") +
                                               ") between these two points then press <Enter> (or click on OK).");
        EXPECT_TRUE(session->CaptureOk("50"));
        EXPECT_FALSE(scaleDialog.IsOpen);
        EXPECT_EQ(hooks.Background, colours::WindowGrey);
        EXPECT_EQ(numbers::Fixed(session->Cal().Scale(), 3), c.ScaleToThreeDecimals);
        EXPECT_EQ(Text("TxtScale"), c.Shown);
        EXPECT_TRUE(session->Model().Checked("MnuScale1_0"));
        EXPECT_FALSE(session->Model().Checked("MnuScale1_1"));
        // The capture's points never became measurement points.
        EXPECT_EQ(session->Points().Count(), 0);
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
    }
}

TEST_F(CaptureTest, BadValuesBeepAndKeepTheDialogOpen) {
    Started();
    session->Command("MnuScale1_0");
    TwoPoints(1000);
    for (const char* typed : {"", "abc", "0.0005"}) {
        EXPECT_FALSE(session->CaptureOk(typed)) << typed;
        EXPECT_TRUE(scaleDialog.IsOpen);
    }
    EXPECT_EQ(sound.Beeps, 3);
    EXPECT_EQ(scaleDialog.Emptied, 3);
    EXPECT_EQ(session->Cal().Scale(), 200);
}

// OK before the value is asked for is a value that is not there yet: the beep and the empty box.
TEST_F(CaptureTest, OkBeforeTheValueIsAskedBeepsAndEmptiesTheBox) {
    Started();
    session->Command("MnuScale1_0");
    EXPECT_FALSE(session->CaptureOk("50"));
    Click(500, 500);
    EXPECT_FALSE(session->CaptureOk("50"));
    EXPECT_EQ(sound.Beeps, 2);
    EXPECT_EQ(scaleDialog.Emptied, 2);
    EXPECT_TRUE(scaleDialog.IsOpen);
    Click(1500, 500);
    EXPECT_TRUE(session->CaptureOk("50"));
    EXPECT_EQ(numbers::Fixed(session->Cal().Scale(), 2), "196.85");
}

// A typed distance that is no number, also one too large for a double, is refused as "abc" is.
TEST_F(CaptureTest, OverflowingValuesBeep) {
    Started();
    session->Command("MnuScale1_0");
    TwoPoints(1000);
    for (const std::string& typed : {std::string("1e400"), std::string(400, '9')}) {
        EXPECT_FALSE(session->CaptureOk(typed));
        EXPECT_TRUE(scaleDialog.IsOpen);
    }
    EXPECT_EQ(sound.Beeps, 2);
    EXPECT_EQ(session->Cal().Scale(), 200);
}

// A worked-out scale that cannot be measured with is refused with the reason; the scale stays.
TEST_F(CaptureTest, CalculatedScalesThatCannotBeUsedAreRefused) {
    struct Case {
        const char* Typed;
        const char* Shown;
    };
    for (Case c : {Case{"1e308", "1:Infinity"}, Case{"1000000000", "1:3937007874.01575"}}) {
        session.reset();
        dialogs.Log.clear();
        Started();
        session->Command("MnuScale1_0");
        TwoPoints(1000);
        EXPECT_TRUE(session->CaptureOk(c.Typed)) << c.Typed;
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.Typed;
        EXPECT_EQ(dialogs.Messages().front(),
                  std::string("The calculated scale ") + c.Shown +
                      " cannot be used. The number N of a scale 1:N must be greater "
                      "than 0 and at most 1000000000. The scale stays as it was.");
        EXPECT_EQ(dialogs.Log.back().Title, "Calculate Scale");
        EXPECT_EQ(session->Cal().Scale(), 200);
        EXPECT_EQ(Text("TxtScale"), "1:200");
        EXPECT_EQ(hooks.Background, colours::WindowGrey);
    }
}

TEST_F(CaptureTest, MeasuringGoesOnAfterTheCapture) {
    Started();
    session->Command("MnuScale1_0");
    TwoPoints(1000);
    session->CaptureOk("50");
    Click(100, 100);
    EXPECT_EQ(session->Points().Count(), 1);
    EXPECT_EQ(Text("TxtStatus"), "Measuring");
}

TEST_F(CaptureTest, ClosingTheDialogAbandonsAndKeepsTheScale) {
    Started();
    session->Command("MnuScale1_0");
    Click(500, 500);
    session->CaptureClosed();
    EXPECT_EQ(hooks.Background, colours::WindowGrey);
    EXPECT_EQ(session->Cal().Scale(), 200);
    Click(100, 100);
    EXPECT_EQ(session->Points().Count(), 1);
}

TEST_F(CaptureTest, RefusedBeforeStart) {
    Make();
    for (const char* item : {"MnuScale1_0", "MnuSlope1_0"}) {
        session->Command(item);
        EXPECT_EQ(dialogs.Log.back().Title, "START not pressed");
        EXPECT_FALSE(scaleDialog.IsOpen);
        EXPECT_TRUE(session->Model().Checked(item));
    }
    EXPECT_TRUE(session->Model().Checked("MnuScale1_7")); // beside the current scale
}

TEST_F(CaptureTest, SlopeFromTwoPointsAndAHeight) {
    // 100 counts apart at 0.01 m per count is 1 m; a height difference of 1 m is 45 degrees.
    profile.Set("Resolution", "10");
    profile.Set("LPI_or_LPMM", "LPMM");
    profile.Set("Scale", "100");
    Started();
    session->Command("MnuSlope1_0");
    EXPECT_EQ(scaleDialog.Caption, "Calculate Slope");
    TwoPoints(100);
    EXPECT_TRUE(session->CaptureOk("1"));
    EXPECT_EQ(Text("TxtSlope"), "45.00\u00b0");
    EXPECT_NEAR(session->Cal().SlopeFactor(), 1.4142136, 5e-8);
    EXPECT_TRUE(session->Model().Checked("MnuSlope1_0"));
}

// A stored scale of 0 is replaced at start, so the slope of two points apart is always worked out;
// no message puts a scale fault on the points.
TEST_F(CaptureTest, SlopeAtAStoredScaleOfZero) {
    profile.Set("Scale", "0");
    Started();
    session->Command("MnuSlope1_0");
    TwoPoints(1000); // 50.8 m at 1:200 and 100 lines per inch
    EXPECT_TRUE(session->CaptureOk("50.8"));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Text("TxtSlope"), "45.00\u00b0");
}

TEST_F(CaptureTest, SamePointTwiceLeavesTheScale) {
    Started();
    session->Command("MnuScale1_0");
    TwoPoints(0);
    // The second press lands on the first: still two presses, no distance.
    EXPECT_TRUE(session->CaptureOk("50"));
    EXPECT_EQ(session->Cal().Scale(), 200);
    EXPECT_EQ(dialogs.Log.back().Title, "Calculate Scale");
}

// 1000 counts at 100 lines per inch and 1:200 are 50.8 m: checked against a dimension, nothing changes
// unless the user asks; asked, the scale becomes what Calculate Scale would have made of the points.
TEST_F(CaptureTest, CheckDimensionComparesAndRecalibratesOnlyWhenAsked) {
    const struct {
        const char* Typed;
        MessageResult Answer;
        const char* Verdict;
        const char* ScaleAfter;
    } cases[] = {
        {"50", MessageResult::No, "The measurement is 1.60 % long.", "200.000"},
        {"52", MessageResult::No, "The measurement is 2.31 % short.", "200.000"},
        {"50.8", MessageResult::No, "The two agree to within 0.01 %.", "200.000"},
        {"50", MessageResult::Yes, "The measurement is 1.60 % long.", "196.850"},
    };
    for (const auto& c : cases) {
        profile.Set("Scale", "200");
        Started();
        session->Command("MnuCheckDimension");
        ASSERT_TRUE(scaleDialog.IsOpen) << c.Typed;
        EXPECT_EQ(scaleDialog.Caption, "Check Dimension");
        TwoPoints(1000);
        ASSERT_TRUE(scaleDialog.AskingValue);
        dialogs.MessageAnswers.push_back(c.Answer);
        EXPECT_TRUE(session->CaptureOk(c.Typed));
        ASSERT_FALSE(dialogs.Log.empty());
        const std::string& text = dialogs.Log.back().Text;
        EXPECT_EQ(dialogs.Log.back().Title, "Check Dimension");
        EXPECT_EQ(dialogs.Log.back().Buttons, MessageButtons::YesNo);
        EXPECT_NE(text.find("Measured with the scale in force (1:200): 50.8 " + Text("TxtUnits")), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.Verdict), std::string::npos) << text;
        EXPECT_EQ(numbers::Fixed(session->Cal().Scale(), 3), c.ScaleAfter) << c.Typed;
        EXPECT_EQ(session->Points().Count(), 0) << "the check's points are not measurement points";
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
    }
}

TEST_F(CaptureTest, CheckDimensionNeedsStartAndTwoPlaces) {
    Make();
    session->Command("MnuCheckDimension");
    EXPECT_FALSE(scaleDialog.IsOpen);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Log.back().Title, "START not pressed");
    Started();
    session->Command("MnuCheckDimension");
    TwoPoints(0);
    EXPECT_TRUE(session->CaptureOk("50"));
    EXPECT_EQ(dialogs.Log.back().Text, "The two points are at the same place, so nothing can be checked with them.");
    EXPECT_EQ(session->Cal().Scale(), 200);
}

} // namespace
} // namespace kestrava::testing
