/*
 * Checks how a closed outline is judged, first by calling CheckOutline on a table of shapes, then
 * by tracing with clicks in a whole session. The table compares the issue list as a whole, so the
 * order of the issues counts as well as their presence. The session tests follow an issue from the
 * closing press to the status line, the figure list and, with the setting on, a question that can
 * drop the outline. The profile outlives each session that Make builds, which lets the last test
 * see what Exit saved.
 */
#include "../SessionFixture.h"
#include "core/figures/OutlineQuality.h"

#include <vector>

namespace kestrava::testing {
namespace {

using Issues = std::vector<QualityIssue>;

// 10 counts per mm; every outline is given closed, its first point repeated at the end.
TEST(OutlineQualityTest, TableOfOutlines) {
    // Two rules show only in the rows: an outline that merely meets itself at (500, 500) counts as
    // crossing, and two points traced out and back give FewPoints alone, without DoubledBack.
    struct Case {
        const char* Name;
        std::vector<TabletPoint> Points;
        double GapMm;
        Issues Expected;
    } cases[] = {
        {"square", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0, {}},
        {"square closed 0.9 mm away", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0.9, {}},
        {"square closed 3 mm away", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 3,
         {QualityIssue::SnappedGap}},
        {"figure-eight", {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}, {0, 0}}, 0, {QualityIssue::SelfCrossing}},
        {"loop touching itself at a corner", {{0, 0}, {1000, 0}, {500, 500}, {1000, 1000}, {0, 1000}, {500, 500}, {0, 0}},
         0, {QualityIssue::SelfCrossing}},
        {"concave but simple", {{0, 0}, {1000, 0}, {1000, 1000}, {500, 300}, {0, 1000}, {0, 0}}, 0, {}},
        {"a press twice in one place", {{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0,
         {QualityIssue::ZeroSegment}},
        // Going back along a side also leaves the next side starting on it.
        {"back along the last side", {{0, 0}, {1000, 0}, {1000, 1000}, {1000, 400}, {0, 1000}, {0, 0}}, 0,
         {QualityIssue::SelfCrossing, QualityIssue::DoubledBack}},
        {"two points", {{0, 0}, {1000, 0}, {0, 0}}, 0, {QualityIssue::FewPoints}},
        {"three presses, two places", {{0, 0}, {1000, 0}, {1000, 0}, {0, 0}}, 0,
         {QualityIssue::ZeroSegment, QualityIssue::FewPoints}},
    };
    // The gap is passed in counts: 0.9 mm becomes 9 and is let through, 3 mm becomes 30 and is
    // flagged.
    for (const Case& c : cases) EXPECT_EQ(CheckOutline(c.Points, c.GapMm * 10, 10), c.Expected) << c.Name;
}

TEST(OutlineQualityTest, IssueKeysReadBack) {
    for (QualityIssue issue : {QualityIssue::SnappedGap, QualityIssue::SelfCrossing, QualityIssue::ZeroSegment,
                               QualityIssue::DoubledBack, QualityIssue::FewPoints}) {
        QualityIssue back{};
        ASSERT_TRUE(IssueFromKey(IssueKey(issue), back));
        EXPECT_EQ(back, issue);
    }
    QualityIssue unknown{};
    EXPECT_FALSE(IssueFromKey("wobbly", unknown));
}

class QualityGuardTest : public SessionTest {};

TEST_F(QualityGuardTest, AFigureEightAndAnOutlineClosedFrom3mmAreFlagged) {
    Started();
    // The two lobes run opposite ways round, so a signed sum takes one from the other. These leave
    // 600000 square counts; equal lobes would cancel to zero.
    Outline({{100, 100}, {2100, 1100}, {2100, 100}, {100, 500}}); // unequal lobes
    EXPECT_EQ(Text("TxtStatus"), "Waiting - check A: crosses itself");
    // Another button closes 30 counts (3 mm) from the start: snapped shut.
    Click(2000, 100);
    Click(3000, 100);
    Click(3000, 1100);
    Click(2000, 1130, 2);
    EXPECT_EQ(Text("TxtStatus"), "Waiting - check B: closed from more than 1 mm away");
    // A clean one says what it always said.
    Square(100, 2000, 500);
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    const auto& figures = session->Figures().Figures();
    ASSERT_EQ(figures.size(), 3u);
    // The issues stay with the figure they were found on, although the status line has moved on to
    // the last outline.
    EXPECT_EQ(figures[0].Issues, Issues{QualityIssue::SelfCrossing});
    EXPECT_EQ(figures[1].Issues, Issues{QualityIssue::SnappedGap});
    EXPECT_TRUE(figures[2].Issues.empty());
}

TEST_F(QualityGuardTest, TheSettingAsksAndARefusedOutlineIsDropped) {
    Started();
    EXPECT_FALSE(session->Model().Checked("MnuAskCrossing"));
    session->Command("MnuAskCrossing");
    EXPECT_TRUE(session->Model().Checked("MnuAskCrossing"));
    Square(2000, 2000, 500);
    const std::string areas = Text("TxtAHist");
    const auto points = session->Points().Count();
    // Queued before tracing, because the question comes up while the outline is being closed.
    dialogs.MessageAnswers.push_back(MessageResult::No);
    Outline({{100, 100}, {2100, 1100}, {2100, 100}, {100, 500}}); // unequal lobes
    // A single entry also shows that the square, traced with the setting already on, raised no
    // question. The assert guards the index on the next line.
    ASSERT_EQ(dialogs.Log.size(), 1u);
    EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(Text("TxtAHist"), areas);
    // Still the area of the square: 500 counts at 0.01 m are 5 m a side, so 25.0.
    EXPECT_EQ(Text("TxtArea"), "25.0");
    EXPECT_EQ(Text("TxtStatus"), "Waiting");
    EXPECT_EQ(session->Points().Count(), points);
    EXPECT_EQ(session->Figures().Count(), 1);
    // Yes accepts it, flagged; a clean outline asks nothing.
    dialogs.MessageAnswers.push_back(MessageResult::Yes);
    Outline({{100, 100}, {2100, 1100}, {2100, 100}, {100, 500}}); // unequal lobes
    EXPECT_EQ(session->Figures().Count(), 2);
    Square(100, 2000, 500);
    EXPECT_EQ(dialogs.Log.size(), 2u);
}

TEST_F(QualityGuardTest, TheKeyIsWrittenOnlyOnceUsed) {
    Make();
    session->Exit();
    EXPECT_FALSE(profile.Read("Main", "Ask Self Crossing").has_value());
    profile.Set("Ask Self Crossing", "YES");
    Make();
    EXPECT_TRUE(session->Model().Checked("MnuAskCrossing"));
    session->Command("MnuAskCrossing");
    session->Exit();
    // Switching the setting off again writes NO over the stored YES; the key is not removed.
    EXPECT_EQ(profile.Read("Main", "Ask Self Crossing"), std::optional<std::string>("NO"));
}

} // namespace
} // namespace kestrava::testing
