#include "calibration/Calibration.h"
#include "core/session/Controls.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace kestrava::testing {
namespace {

constexpr double Pi = 3.14159265358979;

class ScaleSlopeRulesTest : public ::testing::Test {
protected:
    ScaleSlopeRulesTest() {
        DeclareControls(model);
        digitiser.Resolution = 10;
    }
    std::string Text(const char* name) const { return model.Text(name); }
    std::string CheckedItems(const char* array, int items) const {
        std::string list;
        for (int i = 0; i < items; ++i)
            if (model.Checked(ArrayItem(array, i))) list += (list.empty() ? "" : ",") + std::to_string(i);
        return list;
    }

    SettingsRecord settings;
    DigitiserState digitiser;
    DisplayModel model;
    FakeDialogs dialogs;
    Calibration cal{settings, digitiser, model, dialogs};
};

// The Slope Correction menu as the program has always had it: the angles are passed as listed, not
// worked out from the gradients (1 in 15 is 3.841, 1 in 12 is 4.746, 1 in 2 is 26.56).
TEST_F(ScaleSlopeRulesTest, EveryPresetPassesItsListedAngle) {
    struct Case {
        int Item;
        const char* Caption;
        double Angle;
        const char* Shown;
    };
    const Case cases[] = {
        {2, "&None (0\u00b0)", 0.0, "0\u00b0"},       {3, "1 in 20 (2.9\u00b0)", 2.862, "1/20"},
        {4, "1 in 15 (3.8\u00b0)", 3.841, "1/15"},    {5, "1 in 12 (4.8\u00b0)", 4.746, "1/12"},
        {6, "1 in 10 (5.7\u00b0)", 5.711, "1/10"},    {7, "1 in 8 (7.1\u00b0)", 7.125, "1/8"},
        {8, "1 in 7 (8.1\u00b0)", 8.13, "1/7"},       {9, "1 in 6 (9.5\u00b0)", 9.462, "1/6"},
        {10, "1 in 5 (11.3\u00b0)", 11.31, "1/5"},    {11, "1 in 4 (14.0\u00b0)", 14.036, "1/4"},
        {12, "1 in 3 (18.4\u00b0)", 18.435, "1/3"},   {13, "1 in 2 (26.6\u00b0)", 26.56, "1/2"},
        {14, "1 in 1 (45\u00b0)", 45.0, "1/1"},
    };
    EXPECT_EQ(Text("MnuSlope1_0"), "&Calculate...");
    EXPECT_EQ(Text("MnuSlope1_1"), "&User Defined...");
    for (const auto& c : cases) {
        cal.SlopeMenu(c.Item);
        EXPECT_EQ(Text(ArrayItem("MnuSlope1", c.Item).c_str()), c.Caption);
        EXPECT_DOUBLE_EQ(cal.SlopeFactor(), c.Angle > 0 ? 1 / std::cos(c.Angle * Pi / 180) : 1.0) << c.Caption;
        EXPECT_EQ(Text("TxtSlope"), c.Shown) << c.Caption;
        EXPECT_EQ(CheckedItems("MnuSlope1", 15), std::to_string(c.Item));
    }
}

// Angles of 90 degrees or more have no meaningful factor: refused with a message, the slope stays,
// and the check mark still moves to "&User Defined..." as for any other typed entry.
TEST_F(ScaleSlopeRulesTest, TypedSlopesOfNinetyDegreesOrMoreAreRefused) {
    struct Case {
        const char* Reply;
        bool Refused;
        const char* Shown;
    };
    const Case cases[] = {
        {"89.9", false, "89.9\u00b0"}, {"90", true, nullptr},   {"-90", true, nullptr},
        {"135", true, nullptr},        {"45abc", false, "45.0\u00b0"}, {"-89", false, "-89.0\u00b0"},
    };
    for (const auto& c : cases) {
        cal.SlopeMenu(3);
        dialogs.Log.clear();
        dialogs.InputAnswers = {std::string(c.Reply)};
        cal.SlopeMenu(1);
        EXPECT_EQ(CheckedItems("MnuSlope1", 15), "1") << c.Reply;
        if (c.Refused) {
            ASSERT_EQ(dialogs.Messages().size(), 1u) << c.Reply;
            EXPECT_EQ(dialogs.Log.back().Title, "User Defined Slope");
            EXPECT_NE(dialogs.Messages()[0].find("less than 90"), std::string::npos);
            EXPECT_EQ(Text("TxtSlope"), "1/20") << c.Reply;
            EXPECT_DOUBLE_EQ(cal.SlopeFactor(), 1 / std::cos(2.862 * Pi / 180)) << c.Reply;
        } else {
            EXPECT_TRUE(dialogs.Messages().empty()) << c.Reply;
            EXPECT_EQ(Text("TxtSlope"), c.Shown) << c.Reply;
            EXPECT_GT(cal.SlopeFactor(), 1.0);
        }
    }
}

TEST_F(ScaleSlopeRulesTest, TypedSlopeInputBox) {
    dialogs.InputAnswers = {std::string("5")};
    cal.SlopeMenu(1);
    ASSERT_EQ(dialogs.Log.size(), 1u);
    EXPECT_EQ(dialogs.Log[0].Title, "User Defined Slope");
    EXPECT_EQ(dialogs.Log[0].Text, "Enter a slope in degrees\r\nfrom the horizontal");
    EXPECT_EQ(dialogs.Log[0].DefaultText, "1");
    EXPECT_EQ(Text("TxtSlope"), "5.0\u00b0");
    // SetSlope itself puts no check mark anywhere.
    cal.SetSlope(3, "3\u00b0");
    EXPECT_EQ(CheckedItems("MnuSlope1", 15), "1");
}

// The reply's number is read from its leading part once a "1:" prefix (with something after it) is
// dropped; a reply with no number at all is refused, and so is a scale of 0, a negative one and one so
// large that the totals could not be held.
TEST_F(ScaleSlopeRulesTest, UserDefinedScalePrefixAndNumberRules) {
    struct Case {
        const char* Reply;
        bool Taken;
        double Scale;
        const char* Shown;
        const char* Checked; // Scale menu items
    };
    const Case cases[] = {
        {"1:", true, 1, "1:1", "1,2"},       {"1", true, 1, "1:1", "1,2"},
        {"1:0.5", true, 0.5, "1:0.5", "1"},  {"1:1250", true, 1250, "1:1250", "1,9"},
        {"75 feet", true, 75, "1:75", "1"},  {"1:1000000000", true, 1e9, "1:1000000000", "1"},
        {"abc", false, 0, nullptr, nullptr}, {"1:abc", false, 0, nullptr, nullptr},
        {":75", false, 0, nullptr, nullptr}, {"1e400", false, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        cal.SetScale(500);
        dialogs.Log.clear();
        dialogs.InputAnswers = {std::string(c.Reply)};
        cal.UserDefinedScale();
        if (c.Taken) {
            EXPECT_TRUE(dialogs.Messages().empty()) << c.Reply;
            EXPECT_EQ(cal.Scale(), c.Scale) << c.Reply;
            EXPECT_EQ(Text("TxtScale"), c.Shown) << c.Reply;
            EXPECT_EQ(CheckedItems("MnuScale1", 13), c.Checked) << c.Reply;
        } else {
            EXPECT_EQ(dialogs.Messages().size(), 1u) << c.Reply;
            EXPECT_EQ(cal.Scale(), 500) << c.Reply;
            EXPECT_EQ(Text("TxtScale"), "1:500") << c.Reply;
            EXPECT_EQ(CheckedItems("MnuScale1", 13), "8") << c.Reply;
        }
    }
}

// A number, but no scale to measure with: refused with the reason, the scale in force stays.
TEST_F(ScaleSlopeRulesTest, UserDefinedScalesThatCannotBeUsed) {
    struct Case {
        const char* Reply;
        const char* Shown;
    };
    const Case cases[] = {{"0", "1:0"},
                          {"1:0", "1:0"},
                          {"-100", "1:-100"},
                          {"-0.5", "1:-0.5"},
                          {"1e308", "1:1E+308"},
                          {"1000000001", "1:1000000001"},
                          {"1:1e10", "1:10000000000"}};
    for (const auto& c : cases) {
        cal.SetScale(500);
        dialogs.Log.clear();
        dialogs.InputAnswers = {std::string(c.Reply)};
        cal.UserDefinedScale();
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.Reply;
        EXPECT_EQ(dialogs.Messages().front(),
                  std::string("The scale ") + c.Shown +
                      " cannot be used. The number N of a scale 1:N must be greater "
                      "than 0 and at most 1000000000. The scale stays as it was.")
            << c.Reply;
        EXPECT_EQ(dialogs.Log.back().Title, "User Defined Scale");
        EXPECT_EQ(cal.Scale(), 500) << c.Reply;
        EXPECT_EQ(Text("TxtScale"), "1:500") << c.Reply;
        EXPECT_EQ(CheckedItems("MnuScale1", 13), "8") << c.Reply;
    }
}

TEST_F(ScaleSlopeRulesTest, CalculatedMarksAndSlope) {
    cal.SetScale(500);
    // Refused before Start: the calculation's mark joins the current scale's.
    cal.MarkScaleCalculated(true);
    EXPECT_EQ(CheckedItems("MnuScale1", 13), "0,8");
    // A calculated scale that is no preset: only "&Calculate...".
    cal.SetScale(196.85);
    cal.MarkScaleCalculated(false);
    EXPECT_EQ(CheckedItems("MnuScale1", 13), "0");
    // One that equals a preset keeps the preset's mark as well.
    cal.SetScale(100);
    cal.MarkScaleCalculated(false);
    EXPECT_EQ(CheckedItems("MnuScale1", 13), "0,6");
    // A calculated slope shows two decimals and takes its factor straight from the angle, however small.
    cal.SetCalculatedSlope(std::atan(0.05 / 1000));
    EXPECT_EQ(Text("TxtSlope"), "0.00\u00b0");
    EXPECT_DOUBLE_EQ(cal.SlopeFactor(), 1 / std::cos(std::atan(0.05 / 1000)));
    cal.SetCalculatedSlope(std::atan(1.0 / 20));
    EXPECT_EQ(Text("TxtSlope"), "2.86\u00b0");
}

} // namespace
} // namespace kestrava::testing
