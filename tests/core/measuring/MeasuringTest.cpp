/*
 * Checks how pointer presses become figures: when a press is stored, what closes or ends a figure,
 * and what then reaches the result boxes, the histories and the accumulated totals. A test writes
 * its settings to the profile, makes or starts a session, then sends presses, keys and menu
 * commands. Outside length mode a figure is a closed outline; in length mode a press of another
 * button ends an open line, unless it falls near the start. Where no scale or resolution is set,
 * one count is 0.01 m, so 1000 counts are 10 m.
 */
#include "../SessionFixture.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava::testing {
namespace {

TEST_F(SessionTest, StartWithThePointerOpensNoPortAndWaits) {
    std::vector<std::string> statuses;
    Make();
    // Subscribing between Make and Command1 leaves out the texts set while the session is built,
    // so the list holds just the steps of the start.
    session->Model().Subscribe([&](const std::string& name, DisplayModel::Field f) {
        if (name == "TxtStatus" && f == DisplayModel::Field::Text) statuses.push_back(Text("TxtStatus"));
    });
    session->Command("Command1");
    EXPECT_EQ(port.OpenCount, 0);
    EXPECT_EQ(statuses, (std::vector<std::string>{"SetUnits", "SetScale", "Waiting"}));
    EXPECT_FALSE(session->Model().Enabled("Command1"));
    EXPECT_EQ(Text("Command1"), "WAIT");
    EXPECT_FALSE(session->Model().Enabled("MnuTablet"));
    EXPECT_TRUE(session->Model().Enabled("MnuTabletReset"));
    EXPECT_TRUE(session->Model().Checked("MnuAutoPasteA"));
    EXPECT_EQ(hooks.Calls.front(), "CrossPointer");
    EXPECT_TRUE(session->Running());
    // A second Start while running does nothing.
    session->Command("Command1");
    EXPECT_EQ(statuses.size(), 3u);
}

TEST_F(SessionTest, PressesBeforeStartAreIgnored) {
    Make();
    Click(100, 100);
    EXPECT_EQ(session->Points().Count(), 0);
    EXPECT_EQ(Text("TxtStatus"), "Inactive");
}

// 100 m by 50 m at 1:500 and 100 lines per mm: one count is 5 mm, the long side 20000 counts.
TEST_F(SessionTest, RectangleInEitherDirectionGivesItsAreaAndPerimeter) {
    profile.Set("Resolution", "100");
    profile.Set("Scale", "500");
    for (bool clockwise : {false, true}) {
        Started();
        std::vector<std::pair<double, double>> corners{{1000, 1000}, {21000, 1000}, {21000, 11000}, {1000, 11000}};
        // Swapping the second and last corners reverses the direction but keeps the starting
        // corner, so both passes must give the same positive area.
        if (clockwise) std::swap(corners[1], corners[3]);
        Outline(corners);
        EXPECT_EQ(Text("TxtArea"), "5000.0") << clockwise;
        EXPECT_EQ(Text("TxtLength"), "300.0");
        EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:5000.0 \r\n");
        EXPECT_EQ(Text("TxtLHist"), "M\r\nA:300.0 \r\n");
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
        EXPECT_EQ(session->Points().Count(), 5); // the closing press is stored, snapped to the start
    }
}

TEST_F(SessionTest, SlopeAndDepthScaleAreaAndVolumeButNotLength) {
    profile.Set("Depth", "1.5");
    Started();
    session->Command("MnuSlope1_14"); // 1 in 1: factor 1.4142136
    Square(100, 100, 1000);          // 10 m square
    // The plan area is 100, so the area on the slope is 100 x 1.4142136 = 141.4 and the volume
    // 141.4 x 1.5 = 212.1. The length stays at the plan's 4 x 10 m.
    EXPECT_EQ(Text("TxtArea"), "141.4");
    EXPECT_EQ(Text("TxtVolume"), "212.1");
    EXPECT_EQ(Text("TxtLength"), "40.0");
}

TEST_F(SessionTest, FeetLineInLengthMode) {
    profile.Set("Units", "Feet");
    Started();
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(1100, 100);   // a 10 m vertex
    Click(3000, 3000, 2); // another button ends the line: adds nothing and is not stored
    EXPECT_EQ(Text("TxtLength"), "32.8");
    EXPECT_EQ(Text("TxtLHist"), "Ft\r\nA:32.8 \r\n");
    EXPECT_EQ(Text("TxtAHist"), "Sq.Ft\r\nA: n/a\r\n");
    EXPECT_EQ(Text("TxtArea"), "n/a");
    EXPECT_EQ(session->Points().Count(), 2);
    // The box reads n/a, but the stored area is a plain 0.
    EXPECT_EQ(session->Measurements().LastMeasurement().Area, 0);
    // The rate applies to areas by default: a line has no derived value.
    EXPECT_EQ(Text("TxtCost"), "n/a");
    EXPECT_EQ(Text("TxtCostHist"), "0/area\r\nA: n/a\r\n"); // the start-up line, then the figure
}

// 25.4 mm to the inch: 10.588 in of paper at 1:200 are 2117.6 in.
TEST_F(SessionTest, InchesLineAtTheDrawingsScale) {
    profile.Set("Units", "Inches");
    profile.Set("Scale", "200");
    Started();
    session->Command("MnuLengthMode");
    Click(100, 100);
    // A millimetre of paper is 10 counts here, so the line is 10.588 x 25.4 x 10, or about 2689.4
    // counts long.
    Click(100 + 10.588 * 25.4 * 10, 100);
    Click(3000, 3000, 2);
    EXPECT_EQ(Text("TxtLength"), "2117.6");
    EXPECT_EQ(Text("TxtLHist"), "In\r\nA:2117.6 \r\n");
}

TEST_F(SessionTest, OtherButtonOutsideLengthModeClosesTheOutline) {
    Started();
    Click(100, 100);
    Click(1100, 100);
    Click(1100, 1100);
    Click(5000, 5000, 2); // snaps to the start point
    EXPECT_EQ(Text("TxtArea"), "50.0");
    // The last term is the closing side from (1100, 1100) back to the start; the distant press
    // itself adds no length.
    EXPECT_NEAR(session->Measurements().CurrentLength(), 10 + 10 + std::sqrt(200.0), 1e-9);
}

TEST_F(SessionTest, LengthModePressNearTheStartClosesWithTheWholeArea) {
    Started();
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(1100, 100);
    Click(1100, 1100);
    Click(110, 110, 2); // another button, but within 2 mm (20 counts) of the start
    EXPECT_EQ(Text("TxtArea"), "50.0");
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:50.0 \r\n");
}

TEST_F(SessionTest, HoldingTheButtonGivesOnePoint) {
    Started();
    session->PointerPressed(1, 100, 100);
    // Moves with the button still down stand for dragging: they must add no points until the
    // button has been released and pressed again.
    session->PointerMoved(1, 500, 500);
    session->PointerMoved(1, 900, 900);
    EXPECT_EQ(session->Points().Count(), 1);
    session->PointerReleased();
    Click(1100, 100);
    EXPECT_EQ(session->Points().Count(), 2);
}

TEST_F(SessionTest, RubberBandFollowsEveryPointerMove) {
    Started();
    Click(100, 100);
    // Collects the far ends of the cyan lines that leave the first point, skipping any of zero
    // length. Comparing the whole list with a single end also proves that the band of the previous
    // move is gone.
    const auto bands = [this] {
        std::vector<std::pair<double, double>> ends;
        for (const auto& l : surface.Shown)
            if (l.Colour == colours::Cyan && l.X1 == 100 && l.Y1 == 100 && (l.X2 != 100 || l.Y2 != 100))
                ends.emplace_back(l.X2, l.Y2);
        return ends;
    };
    for (double x : {500.0, 700.0, 900.0}) {
        session->PointerMoved(0, x, 300);
        EXPECT_EQ(bands(), (std::vector<std::pair<double, double>>{{x, 300}})) << x;
        EXPECT_EQ(Text("TxtX"), numbers::Fixed1(x));
    }
}

TEST_F(SessionTest, TinyOutlineIsDroppedWithoutResult) {
    Started();
    Click(100, 100);
    Click(105, 105); // within 2 mm: closes at once
    EXPECT_EQ(Text("TxtArea"), "Measuring");
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\n");
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    // 65 is the code of "A": a dropped outline uses up no letter.
    EXPECT_EQ(session->Measurements().FigureLetter(), 65);
    EXPECT_EQ(session->Measurements().LastMeasurement().Volume, 0);
    // The next real figure is still "A".
    Square(100, 100, 1000);
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\n");
}

// Traced sides that enclose no area are not recorded: the plan and the boxes go back to what they
// showed before, the status says why, no question is asked about the crossing, and Add still counts
// the figure before.
TEST_F(SessionTest, AnOutlineWithSidesButNoAreaIsNotRecordedAndTheStatusSaysWhy) {
    // The first outline crosses itself, and its cross products in millions are 0 - 2 + 3 - 1 = 0,
    // so its loops cancel. The second has only two corners and returns along its own side. Both
    // have real length, unlike an outline that closes at once.
    const struct {
        const char* Name;
        std::vector<std::pair<double, double>> Corners;
        const char* Status;
    } cases[] = {
        {"loops that cancel out", {{1000, 1000}, {2000, 2000}, {2000, 1000}, {1000, 2000}},
         "Not recorded: no net area"},
        {"a line out and back", {{1000, 1000}, {3000, 1000}}, "Not recorded: no area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The question about crossings is switched on, so the empty message list further down
        // shows that the outline was rejected without asking it.
        profile.Set("Ask Self Crossing", "YES");
        profile.Set("Depth", "2");
        Started();
        Square(100, 100, 500); // A: 20 m, 25 square metres
        const char* const boxes[] = {"TxtLength", "TxtArea", "TxtVolume", "TxtCost", "TxtLHist", "TxtAHist", "TxtVHist"};
        std::vector<std::string> before;
        for (const char* box : boxes) before.push_back(Text(box));
        const auto points = session->Points().Points();

        Outline(c.Corners);
        EXPECT_EQ(Text("TxtStatus"), c.Status);
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Text(boxes[i]), before[i]) << boxes[i];
        EXPECT_EQ(session->Points().Count(), points.size());
        EXPECT_EQ(session->Figures().Count(), 1);
        EXPECT_TRUE(dialogs.Messages().empty());
        for (const auto& line : surface.Shown) {
            if (line.Colour == colours::Black) {
                // The first square ends at x = 600 and both rejected outlines start at x = 1000,
                // so a black line beyond 600 could only be left over from them.
                EXPECT_LE(std::max(line.X1, line.X2), 600) << "a side of it is still on the plan";
            }
        }
        session->Command("MnuAdd");
        EXPECT_EQ(Text("TxtAccumA"), "25.0");
        Square(100, 1000, 100);
        // Index 5 is TxtAHist. The new 1 m square must be B, as the rejected outline took no
        // letter.
        EXPECT_EQ(Text("TxtAHist"), before[5] + "B:1.0 \r\n");
    }
}

TEST_F(SessionTest, IgnoredPressesChangeNothingAndDoNotBeep) {
    profile.Set("Beeps", "ON");
    Started();
    struct Case {
        int B;
        double X, Y;
    };
    // Each case has one thing wrong: an X of 0.05, a Y of 0.05, or button 101. Beeps are on, so a
    // count of 0 means that the presses were ignored and not merely silent.
    for (Case c : {Case{1, 0.05, 500}, Case{1, 500, 0.05}, Case{101, 500, 500}}) {
        Click(c.X, c.Y, c.B);
        EXPECT_EQ(session->Points().Count(), 0) << c.B << " " << c.X;
    }
    EXPECT_EQ(sound.Beeps, 0);
    Click(500, 500);
    EXPECT_EQ(sound.Beeps, 1);
}

TEST_F(SessionTest, LineOfOnePointIsRecorded) {
    Started();
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(2000, 2000, 2);
    EXPECT_EQ(Text("TxtLHist"), "M\r\nA:0.0 \r\n");
    // A line of zero length still takes the letter A, so the next is 66, "B"; a tiny outline takes
    // none.
    EXPECT_EQ(session->Measurements().FigureLetter(), 66);
}

TEST_F(SessionTest, AddAndSubtractTakeAFigureOnce) {
    Started();
    Square(100, 100, 1000);
    session->KeyDown(107, 0);
    // Key 107 has already added the figure, so neither this nor key 189 may count it again. The
    // next figure is 400 square metres, and taking it away once gives 100 - 400 = -300.
    session->Command("CmdPlus");
    EXPECT_EQ(Text("TxtAccumA"), "100.0");
    EXPECT_EQ(Text("TxtAccumL"), "40.0");
    session->KeyDown(189, 0);
    EXPECT_EQ(Text("TxtAccumA"), "100.0");
    Square(100, 100, 2000);
    session->KeyDown(109, 0);
    EXPECT_EQ(Text("TxtAccumA"), "-300.0");
    EXPECT_EQ(Text("TxtAccumCost"), "0.00");
}

TEST_F(SessionTest, FiguresAfterZAreNamedOn) {
    Started();
    session->Command("MnuLengthMode");
    // The 26th line is Z; the 27th takes the next character code, which is "[".
    for (int i = 0; i < 27; ++i) {
        Click(100, 100);
        Click(200, 200, 2);
    }
    const std::string& hist = Text("TxtLHist");
    EXPECT_NE(hist.find("\r\nZ:"), std::string::npos);
    EXPECT_NE(hist.find("\r\n[:"), std::string::npos);
}

TEST_F(SessionTest, PointListWarnsFrom951AndShutsDownAt1000) {
    Started();
    session->Command("MnuLengthMode");
    // Open lines of one vertex pair each, far from their start points: every press but the ending one
    // is stored.
    int stored = 0;
    // Each full pass stores two points. After 499 passes there are 998, and the next pass stores
    // the 999th and the 1000th, which shuts the session down, so the loop must break before
    // another press.
    while (stored < 999) {
        Click(100, 100);
        Click(3000 + stored % 2, 3000);
        stored += 2;
        if (stored > 999) break;
        Click(5000, 5000, 2);
    }
    auto messages = dialogs.Messages();
    ASSERT_FALSE(messages.empty());
    int warnings = 0;
    // Searching backwards from position 0 matches only at the start of the message, and each match
    // adds 1. Points 951 to 999 give one warning each, 49 in all.
    for (const auto& m : messages) warnings += m.rfind("Warning - Approaching", 0) == 0;
    EXPECT_EQ(warnings, 999 - 950);
    EXPECT_EQ(messages.back(), "Ooops! You didn't take heed of the warning! Shutting down for you own good.");
    EXPECT_EQ(hooks.Ended, 1);
    EXPECT_EQ(profile.Commits, 1);
}

TEST_F(SessionTest, ResetEmptiesTheListAndStartsTheLettersAgain) {
    Started();
    Square(100, 100, 1000);
    session->Command("CmdPlus");
    // Only one No is queued: the first reset is refused and leaves the five points, and the second
    // goes through.
    dialogs.MessageAnswers = {MessageResult::No};
    session->Command("MnuResetAccum");
    EXPECT_EQ(session->Points().Count(), 5);
    session->Command("MnuResetAccum");
    EXPECT_EQ(session->Points().Count(), 0);
    EXPECT_EQ(Text("TxtAccumA"), "0.0");
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\n");
    EXPECT_EQ(Text("TxtArea"), "100.0"); // result boxes are not reset
    Square(100, 100, 1000);
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\n");
}

TEST_F(SessionTest, RateAppliesToTheChosenQuantity) {
    profile.Set("Rate", "2.5");
    profile.Set("RatePer", "Length");
    Started();
    EXPECT_EQ(Text("TxtCostHist"), "2.5/len.\r\n");
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(1100, 100);
    Click(5000, 5000, 2);
    // The rate is 2.5 x 10 m = 25. A line shows it as 25 in the box but 25.00 in the history,
    // while the outline below, 2.5 x 40 m, shows 100.00 in both.
    EXPECT_EQ(Text("TxtCost"), "25");
    EXPECT_EQ(Text("TxtCostHist"), "2.5/len.\r\nA:25.00 \r\n");
    session->Command("MnuLengthMode");
    Square(100, 100, 1000);
    EXPECT_EQ(Text("TxtCost"), "100.00");
    EXPECT_EQ(Text("TxtCostHist"), "2.5/len.\r\nA:25.00 \r\nB:100.00\r\n");
}

} // namespace
} // namespace kestrava::testing
