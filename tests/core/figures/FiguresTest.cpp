/*
 * Drives a session with clicks, key presses and menu commands, then checks the text boxes, the
 * point list and the figure list against each other. The undo tests record these once from a trace
 * without mistakes and replay it with a slip, expecting identical results. The deletion tests
 * start from figures added to or subtracted from the running totals, and check that deleting,
 * undoing and resetting keep totals, history and lists in step. Expected values follow from 0.01 m
 * per count: a square of 1000 counts has a 40 m outline and covers 100 square metres.
 */
#include "../SessionFixture.h"
#include "core/figures/FigureLetters.h"

#include <utility>
#include <vector>

namespace kestrava::testing {
namespace {

using Corners = std::vector<std::pair<double, double>>;

// A five-point outline (a pentagon-like shape, not symmetric, so every point matters), closed on its
// first corner. 0.01 m per count.
const Corners Five{{200, 200}, {1400, 260}, {1700, 900}, {900, 1500}, {300, 1100}};

// What the session shows after one click. The points are held by value, so a snapshot stays valid
// when the session is started again.
struct Snapshot {
    std::string Length, Status;
    std::vector<PointList::Point> Points;
};

class FiguresTest : public SessionTest {
protected:
    Snapshot Now() const { return {Text("TxtLength"), Text("TxtStatus"), session->Points().Points()}; }
    // Compares exactly, without a tolerance, since an undone slip must leave no trace. End and
    // Letter count too, so points at the right place but in the wrong figure still differ.
    static bool Same(const std::vector<PointList::Point>& a, const std::vector<PointList::Point>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].X != b[i].X || a[i].Y != b[i].Y || a[i].End != b[i].End || a[i].Letter != b[i].Letter)
                return false;
        return true;
    }
    // The boxes in a fixed order, so that two results compare element by element, histories and
    // the accumulated area included.
    std::vector<std::string> Finished() const {
        std::vector<std::string> texts;
        for (const char* name : {"TxtLength", "TxtArea", "TxtVolume", "TxtCost", "TxtLHist", "TxtAHist", "TxtVHist",
                                 "TxtCostHist", "TxtAccumA", "TxtStatus"})
            texts.push_back(Text(name));
        return texts;
    }
};

// The reference: one figure first (so the boxes have something to go back to), then the outline.
TEST_F(FiguresTest, TakingBackASlipAtEveryStepEqualsTracingWithoutIt) {
    Started();
    Square(2000, 2000, 500);
    std::vector<Snapshot> steps;
    // steps[i] is the state with corners 0 to i placed, so a slip made before corner i must fall
    // back to steps[i - 1].
    for (const auto& c : Five) {
        Click(c.first, c.second);
        steps.push_back(Now());
    }
    // Clicking the first corner again closes the outline and finishes the figure; this click has
    // no entry in steps.
    Click(Five[0].first, Five[0].second);
    const auto reference = Finished();
    const auto referencePoints = session->Points().Points();
    const Figure referenceFigure = session->Figures().Figures().back();

    struct Way {
        const char* Name;
        std::function<void(Session&)> Undo;
    };
    const Way ways[] = {{"Backspace", [](Session& s) { s.KeyDown(8, 0); }},
                        {"MnuUndo", [](Session& s) { s.Command("MnuUndo"); }}};
    for (const Way& way : ways) {
        // The slip is tried before each corner in turn, the first included, where no figure is
        // open yet.
        for (std::size_t slip = 0; slip < Five.size(); ++slip) {
            Started();
            Square(2000, 2000, 500);
            const Snapshot before = Now();
            for (std::size_t i = 0; i < Five.size(); ++i) {
                if (i == slip) {
                    Click(3000, 300); // the slip, far from every corner
                    way.Undo(*session);
                    // With slip 2, corners 0 and 1 are down and steps[1] must return. With slip 0
                    // the boxes must go back to the finished square.
                    const Snapshot back = i == 0 ? before : steps[i - 1];
                    EXPECT_EQ(Text("TxtLength"), back.Length) << way.Name << " slip " << slip;
                    EXPECT_TRUE(Same(session->Points().Points(), back.Points)) << way.Name << " slip " << slip;
                    // Taking back a figure's only point leaves no figure open, so the session
                    // waits again instead of measuring.
                    EXPECT_EQ(Text("TxtStatus"), i == 0 ? "Waiting" : "Measuring");
                }
                Click(Five[i].first, Five[i].second);
                EXPECT_EQ(Text("TxtLength"), steps[i].Length) << way.Name << " slip " << slip << " step " << i;
            }
            Click(Five[0].first, Five[0].second);
            EXPECT_EQ(Finished(), reference) << way.Name << " slip " << slip;
            EXPECT_TRUE(Same(session->Points().Points(), referencePoints));
            const Figure& f = session->Figures().Figures().back();
            EXPECT_EQ(f.Length, referenceFigure.Length);
            EXPECT_EQ(f.Area, referenceFigure.Area);
            // The square and the outline: the slip left no figure of its own behind.
            EXPECT_EQ(session->Figures().Count(), 2);
        }
    }
}

// Compares the state after Add with the state after each attempt to undo or cancel, first with no
// figure open and then with one half traced.
TEST_F(FiguresTest, UndoAndCancelNeverReachIntoFinishedFigures) {
    Started();
    Square(100, 100, 1000);
    session->Command("MnuAdd");
    const auto after = Finished();
    const auto points = session->Points().Points();
    // Nothing open: Backspace, Undo and Escape leave everything alone.
    session->KeyDown(8, 0);
    session->Command("MnuUndo");
    session->Command("MnuCancelFigure");
    EXPECT_EQ(Finished(), after);
    EXPECT_TRUE(Same(session->Points().Points(), points));
    // An open figure abandoned: the boxes show what they showed before it began.
    Click(3000, 3000);
    Click(3500, 3000);
    // Shows that the open figure had overwritten the area box, so the comparison after the cancel
    // really tests that the old text came back.
    EXPECT_EQ(Text("TxtArea"), "Measuring");
    session->Command("MnuCancelFigure");
    EXPECT_EQ(Finished(), after);
    EXPECT_TRUE(Same(session->Points().Points(), points));
    // The next press starts a new figure.
    Square(3000, 3000, 500);
    // The new square is B, not C: an abandoned figure uses up no letter. Its 5 m sides give 25
    // square metres.
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:100.0 \r\nB:25.0 \r\n");
}

TEST_F(FiguresTest, FinishedFiguresAreRecordedWithTheirCalibration) {
    profile.Set("Depth", "2");
    Started();
    // A fixed clock, so the recorded time can be compared as text.
    session->Figures().Now = [] { return std::string("2026-01-02 03:04:05"); };
    Square(100, 100, 1000);
    session->Command("MnuLengthMode");
    Click(100, 2000);
    Click(1100, 2000);
    // The third argument ends the line at the point already placed; the figure keeps two points,
    // so this click adds none.
    Click(1100, 2000, 2);
    // Too small to count: no letter, no row.
    Outline({{5000, 5000}, {5001, 5000}, {5001, 5001}});
    const auto& figures = session->Figures().Figures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].Kind, FigureKind::Outline);
    EXPECT_EQ(FigureName(figures[0].Letter), "A");
    EXPECT_EQ(figures[0].Length, 40);
    EXPECT_EQ(figures[0].Area, 100);
    // 100 square metres times the depth of 2.
    EXPECT_EQ(figures[0].Volume, 200);
    // Four corners and the closing point, which is stored as well.
    EXPECT_EQ(figures[0].Points.size(), 5u);
    EXPECT_EQ(figures[0].Calibration.Scale, 100);
    EXPECT_EQ(figures[0].Calibration.Units, "Metres");
    EXPECT_DOUBLE_EQ(figures[0].Calibration.Resolution, 10);
    EXPECT_EQ(figures[0].Calibration.Depth, 2);
    EXPECT_EQ(figures[0].Time, "2026-01-02 03:04:05");
    EXPECT_EQ(figures[1].Kind, FigureKind::Line);
    EXPECT_EQ(figures[1].Length, 10);
    // A line has no area at all, which is different from an area of zero.
    EXPECT_FALSE(figures[1].Area.has_value());
    EXPECT_EQ(figures[1].Points.size(), 2u);
}

class DeleteTest : public FiguresTest {
protected:
    // Leaves an area total of 100 + 25 - 9 = 116 and a length total of 40 + 20 - 12 = 48, with
    // five points stored for each square.
    void ThreeAddedSquares() {
        Started();
        Square(100, 100, 1000); // A 100
        session->Command("MnuAdd");
        Square(1500, 100, 500); // B 25
        session->Command("MnuAdd");
        Square(100, 1500, 300); // C 9, subtracted
        session->Command("MnuSubtract");
    }
};

TEST_F(DeleteTest, DeletingAnAddedFigureTakesItOutOfTheTotalsAndUndoBringsItBack) {
    ThreeAddedSquares();
    EXPECT_EQ(Text("TxtAccumA"), "116.0");
    const auto points = session->Points().Points();
    const std::string areaHistory = Text("TxtAHist");
    session->SelectFigure('B');
    session->Command("MnuDeleteFigure");
    EXPECT_EQ(Text("TxtAccumA"), "91.0"); // 100 - 9
    EXPECT_EQ(Text("TxtAccumL"), "28.0"); // 40 - 12
    // The history is only appended to: the deleted figure's own line stays and a note follows it.
    EXPECT_EQ(Text("TxtAHist"), areaHistory + "deleted B\r\n");
    EXPECT_EQ(session->Figures().Count(), 2);
    EXPECT_EQ(session->Figures().IndexOfLetter('B'), -1);
    // 15 points less the five of B.
    EXPECT_EQ(session->Points().Count(), 10);
    EXPECT_EQ(session->SelectedFigure(), 0);
    // The subtracted one goes back in with its sign.
    session->SelectFigure('C');
    session->Command("MnuDeleteFigure");
    EXPECT_EQ(Text("TxtAccumA"), "100.0");

    // Deletions are undone last first: C returns and is subtracted again (91), then B (116).
    session->Command("MnuUndo");
    session->Command("MnuUndo");
    EXPECT_EQ(Text("TxtAccumA"), "116.0");
    EXPECT_TRUE(Same(session->Points().Points(), points));
    EXPECT_EQ(Text("TxtAHist"), areaHistory + "deleted B\r\ndeleted C\r\nrestored C\r\nrestored B\r\n");
    ASSERT_EQ(session->Figures().Count(), 3);
    // B returns to its old place between A and C, although it was restored last.
    EXPECT_EQ(session->Figures().Figures()[1].Letter, 'B');
    // Nothing left to undo.
    session->Command("MnuUndo");
    EXPECT_EQ(session->Figures().Count(), 3);
}

TEST_F(DeleteTest, ADeletedFigureNotYetAddedCanNoLongerBeAdded) {
    Started();
    Square(100, 100, 1000);
    session->Command("MnuAdd");
    Square(1500, 100, 500);
    session->SelectFigure('B');
    session->Command("MnuDeleteFigure");
    session->Command("MnuAdd");
    // Still A alone. Had the deleted B stayed pending, this Add would have made it 125.
    EXPECT_EQ(Text("TxtAccumA"), "100.0");
    // Nothing selected, or a letter no figure has: nothing is deleted.
    session->SelectFigure('Q');
    session->Command("MnuDeleteFigure");
    EXPECT_EQ(session->Figures().Count(), 1);
}

// The figure awaiting Add, deleted and brought back, awaits it again: it can be traced again and
// added once as the mean, in the unit now in force. A figure finished in between keeps its place as
// the one Add counts.
TEST_F(DeleteTest, UndoingTheDeletionOfTheFigureAwaitingAddLetsItBeRepeatedAndAdded) {
    Started();
    Square(100, 100, 1000); // A: 40 m, 100 square metres, not added
    session->SelectFigure('A');
    session->Command("MnuDeleteFigure");
    // The unit changes while A is deleted, so the restored figure has to come back in feet, not in
    // the metres it was traced in.
    session->Command("MnuUnits1_1"); // feet
    session->Command("MnuUndo");
    session->Command("MnuRepeatFigure");
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages()[0];
    EXPECT_EQ(Text("TxtPlusMinus"), "Trace A again");
    Square(100, 100, 1000);
    // The second trace is merged into A instead of becoming a new figure.
    EXPECT_EQ(session->Figures().Count(), 1);
    session->Command("MnuAdd");
    // A second Add must change nothing: the total stays at 40 x 3.28084 = 131.23 feet.
    session->Command("MnuAdd");
    const double f = 3.28084;
    EXPECT_NEAR(session->Measurements().Accumulated().Length, 40 * f, 1e-3);
    EXPECT_NEAR(session->Measurements().Accumulated().Area, 100 * f * f, 1e-2);

    Square(1500, 100, 500); // B
    session->SelectFigure('B');
    session->Command("MnuDeleteFigure");
    Square(100, 1500, 300); // C, awaiting Add
    // B returns while C is waiting and must not take its place; the total grows by C's 12 m, not
    // B's 20 m, and only once.
    session->Command("MnuUndo");
    session->Command("MnuAdd");
    session->Command("MnuAdd");
    EXPECT_NEAR(session->Measurements().Accumulated().Length, (40 + 12) * f, 1e-3);
}

TEST_F(DeleteTest, ResetClearsTheListAndTheDeletions) {
    ThreeAddedSquares();
    session->SelectFigure('A');
    session->Command("MnuDeleteFigure");
    session->Command("MnuResetAccum");
    EXPECT_EQ(session->Figures().Count(), 0);
    // The reset also drops the remembered deletion, so undo cannot bring A back into the emptied
    // list.
    session->Command("MnuUndo");
    EXPECT_EQ(session->Figures().Count(), 0);
    EXPECT_EQ(session->Points().Count(), 0);
}

} // namespace
} // namespace kestrava::testing
