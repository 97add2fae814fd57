/*
 * Places text labels, repaints the plan, ends the session and loads its settings, with the outcome
 * read from the fixture's recorders: boxes from the dialogs, drawing from the surface, calls from
 * the hooks and writes from the profile. Answers are queued before the command that asks for them.
 * Profile values and faults are set before Make(), because the loaded state is read straight after
 * it. Tests that click on the plan go through Started() instead.
 */
#include "../SessionFixture.h"

#include <optional>
#include <string>

namespace kestrava::testing {
namespace {

TEST_F(SessionTest, LabelIsPlacedWhereTheUserClicksAndNotMeasured) {
    Started();
    dialogs.InputAnswers = {std::string("Shed")};
    session->KeyDown(76, 0);
    EXPECT_EQ(Text("TxtStatus"), "Adding Label");
    EXPECT_EQ(dialogs.Log.back().Title, "Add Label");
    EXPECT_EQ(dialogs.Log.back().HelpTopic, 26);
    // Counted from the end: one more hook call follows the drop, so a call added after it shifts
    // this index.
    EXPECT_EQ(hooks.Calls[hooks.Calls.size() - 2], "DropTopMost");
    Click(300, 400);
    ASSERT_EQ(session->Labels().Count(), 1);
    EXPECT_EQ(session->Labels().Labels()[0].Text, "Shed");
    EXPECT_EQ(session->Labels().Labels()[0].X, 300);
    // The label uses up the click that places it; the next click is measured again, so the wait
    // lasts for one click.
    EXPECT_EQ(session->Points().Count(), 0);
    EXPECT_EQ(Text("TxtStatus"), "");
    ASSERT_FALSE(surface.ShownTexts.empty());
    EXPECT_EQ(surface.ShownTexts.back().Str, "Shed");
    EXPECT_EQ(surface.ShownTexts.back().Colour, colours::Blue);
    // The loop goes on afterwards.
    Click(100, 100);
    EXPECT_EQ(session->Points().Count(), 1);
}

TEST_F(SessionTest, CancelledLabelWaitsForNoClick) {
    // A cancelled box and an empty answer end the command alike.
    for (const std::optional<std::string>& answer : {std::optional<std::string>{}, std::optional<std::string>("")}) {
        Started();
        dialogs.InputAnswers = {answer};
        session->Command("MnuLabel");
        ASSERT_FALSE(dialogs.Log.empty());
        EXPECT_EQ(dialogs.Log.back().Title, "Add Label");
        // Unlike a placed label, a cancelled one leaves its status text standing, yet the click
        // below is already an ordinary measured point.
        EXPECT_EQ(Text("TxtStatus"), "Adding Label");
        Click(100, 100);
        EXPECT_EQ(session->Labels().Count(), 0);
        EXPECT_EQ(session->Points().Count(), 1);
    }
}

TEST_F(SessionTest, HundredthLabelIsDrawnButNotKept) {
    Started();
    // Label i is clicked at x = 100 + i, so L100 is the one found at 200 below. A single message
    // for the whole loop means the first 99 raise none.
    for (int i = 1; i <= 100; ++i) {
        dialogs.InputAnswers = {"L" + std::to_string(i)};
        session->Command("MnuLabel");
        Click(100 + i, 100);
    }
    EXPECT_EQ(session->Labels().Count(), 99);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages().back(), "Sorry, The maximum number of labels has been exceeded.");
    // The refused label was still drawn where it was clicked.
    ASSERT_FALSE(surface.ShownTexts.empty());
    EXPECT_EQ(surface.ShownTexts.back().Str, "L100");
    EXPECT_EQ(surface.ShownTexts.back().X1, 200);
    EXPECT_EQ(session->Labels().Labels().back().Text, "L99");
    // Emptied so that the count below is the repaint's alone: the 99 kept labels, without L100.
    surface.ShownTexts.clear();
    session->Command("MnuClearScreen");
    EXPECT_EQ(surface.ShownTexts.size(), 99u);
    for (const auto& shown : surface.ShownTexts) EXPECT_NE(shown.Str, "L100");
}

TEST_F(SessionTest, RedrawKeepsLettersInStepWithDroppedOutlines) {
    Started();
    Square(100, 100, 1000); // A
    Click(3000, 3000);
    Click(3005, 3005);       // dropped, no letter
    Square(2000, 100, 1000); // B
    surface.ClearRecord();
    session->Command("MnuClearScreen");
    std::vector<std::string> letters;
    for (const auto& t : surface.ShownTexts) letters.push_back(t.Str);
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "B"}));
    // No segment joins one figure to the next.
    for (const auto& op : surface.Ops) {
        if (op.K == RecordingSurface::Op::Line) {
            EXPECT_FALSE(op.X1 == 100 && op.Y1 == 100 && op.X2 == 3000) << op.X2;
        }
    }
    // Four sides of A, one segment of the dropped outline and four sides of B: the dropped one
    // gets no letter, but its line is still redrawn. A line joining two figures would make ten.
    EXPECT_EQ(surface.Count(RecordingSurface::Op::Line), 4u + 1u + 4u);
    EXPECT_EQ(hooks.Calls.back(), "Focus");
}

TEST_F(SessionTest, RepaintBeforeStartDrawsNothing) {
    Make();
    // Cleared after Make(), so nothing drawn while the session is set up counts against the
    // repaint.
    surface.ClearRecord();
    session->Repaint();
    EXPECT_TRUE(surface.Ops.empty());
}

TEST_F(SessionTest, ExitSavesOnceAndEnds) {
    Started();
    // Changes a setting first, so the "ON" read back shows that exit saves the state the session
    // has by then.
    session->Command("MnuBeeps");
    session->KeyDown(115, 4);
    // Comes after the key press, and the end and the commit must still each count one.
    session->Command("MnuExit");
    EXPECT_EQ(hooks.Ended, 1);
    EXPECT_EQ(profile.Commits, 1);
    EXPECT_FALSE(session->Running());
    EXPECT_EQ(profile.Read("MAIN", "Beeps"), "ON");
    // Both the number of writes and the first key are fixed here, so saving another setting or
    // changing which comes first means updating these lines.
    ASSERT_EQ(profile.Writes.size(), 35u);
    EXPECT_EQ(profile.Writes.front().first, "MAIN/Com Port");
}

TEST_F(SessionTest, FailedSaveIsReported) {
    profile.FailCommit = true;
    Make();
    session->Command("MnuExit");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("could not save its settings"), std::string::npos);
    // A failed save does not keep the session open: it ends, with one message.
    EXPECT_EQ(hooks.Ended, 1);
}

TEST_F(SessionTest, SettingsThatCannotBeSavedAreToldAtStartAndAgainAtExit) {
    profile.Problem = "cannot write in the folder /etc/kestrava: Permission denied";
    profile.FailCommit = true;
    Make();
    EXPECT_EQ(Text("TxtStatus"),
              "Settings cannot be saved: cannot write in the folder /etc/kestrava: Permission denied");
    EXPECT_TRUE(dialogs.Messages().empty()) << "the start says it in the status box, without a message box";
    session->Command("MnuExit");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("could not save its settings"), std::string::npos);
}

TEST_F(SessionTest, DepthOfZeroHidesTheVolumes) {
    // Starts with the volume box visible, so that hiding it is the dialog's doing.
    profile.Set("Depth", "2");
    Make();
    EXPECT_TRUE(session->Model().Visible("TxtVolume"));
    session->DepthDialogOk(1, "");
    EXPECT_FALSE(session->Model().Visible("TxtVolume"));
    EXPECT_EQ(hooks.Calls.back(), "Hide2");
    // The history's tick survives; hiding the box does not switch that setting off.
    EXPECT_TRUE(session->Model().Checked("MnuVHist"));
}

TEST_F(SessionTest, LoadAppliesTheSettings) {
    // Letter case matters: "NO" unticks the volume history, while "no" leaves the length history
    // ticked.
    profile.Set("ShowVolume", "NO");
    profile.Set("ShowLength", "no");
    profile.Set("Units", "Yards");
    profile.Set("Beeps", "ON");
    Make();
    EXPECT_FALSE(session->Model().Checked("MnuVHist"));
    EXPECT_TRUE(session->Model().Checked("MnuLHist"));
    EXPECT_EQ(Text("TxtUnits"), "Yards");
    // Neither scale nor slope is set above, so these are the values a session starts with here.
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(Text("TxtSlope"), "0\u00b0");
    EXPECT_TRUE(session->Model().Checked("MnuBeeps"));
    EXPECT_TRUE(session->Model().Checked("MnuSlope1_2"));
    EXPECT_EQ(Text("TxtStatus"), "Inactive");
    EXPECT_TRUE(session->WantsFirstRunDialog());
}

} // namespace
} // namespace kestrava::testing
