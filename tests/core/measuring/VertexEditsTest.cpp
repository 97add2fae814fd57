#include "../SessionFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

// 0.01 m per count: a 20 x 10 m room, added to the accumulators, then selected.
class VertexEditsTest : public SessionTest {
protected:
    void Room() {
        Started();
        Outline({{100, 100}, {2100, 100}, {2100, 1100}, {100, 1100}});
        session->Command("MnuAdd");
        session->SelectFigure('A');
    }
    std::vector<double> Plan() const {
        std::vector<double> xy;
        for (const auto& p : session->Points().Points()) xy.insert(xy.end(), {p.X, p.Y, p.End ? 1.0 : 0.0});
        return xy;
    }
    const Figure& A() const { return session->Figures().Figures().front(); }
};

TEST_F(VertexEditsTest, DraggingACornerOfARectangleChangesItsAreaTotalsAndHistoryAndUndoGivesThemBack) {
    Room();
    const Figure before = A();
    const Measurement totals = session->Measurements().Accumulated();
    const auto points = Plan();
    ASSERT_EQ(session->SelectedVertices().size(), 4u);

    // The far corner 5 m further right: a trapezium of 225 square metres.
    ASSERT_TRUE(session->MoveVertex(2, {2600, 1100}));
    EXPECT_DOUBLE_EQ(*A().Area, 225);
    EXPECT_NEAR(A().Length, 20 + 25 + 10 + std::hypot(5.0, 10.0), 1e-9);
    EXPECT_DOUBLE_EQ(session->Measurements().Accumulated().Area, totals.Area + 25);
    EXPECT_NE(Text("TxtAHist").find("edited A: 200.0 -> 225.0\r\n"), std::string::npos);
    EXPECT_NE(Plan(), points);

    session->Command("MnuUndo");
    EXPECT_EQ(*A().Area, *before.Area);
    EXPECT_EQ(A().Length, before.Length);
    EXPECT_EQ(A().Points.size(), before.Points.size());
    EXPECT_EQ(session->Measurements().Accumulated().Area, totals.Area);
    EXPECT_EQ(session->Measurements().Accumulated().Length, totals.Length);
    EXPECT_EQ(Plan(), points);

    session->Redo();
    EXPECT_DOUBLE_EQ(*A().Area, 225);
}

TEST_F(VertexEditsTest, CornersAreInsertedAndRemovedButAnOutlineKeepsThreeAndACrossingIsFlagged) {
    Room();
    ASSERT_TRUE(session->InsertVertex(0, {1100, 600})); // a notch into the bottom edge
    EXPECT_EQ(session->SelectedVertices().size(), 5u);
    EXPECT_DOUBLE_EQ(*A().Area, 150);
    ASSERT_TRUE(session->RemoveVertex(1));
    ASSERT_TRUE(session->RemoveVertex(0));
    EXPECT_DOUBLE_EQ(*A().Area, 100);
    EXPECT_FALSE(session->RemoveVertex(0));
    EXPECT_EQ(Text("TxtStatus"), "An outline keeps at least three corners.");

    // The two corners of the top edge swapped: a bow tie.
    Room();
    ASSERT_TRUE(session->MoveVertex(3, {2100, 1100}));
    ASSERT_TRUE(session->MoveVertex(2, {100, 1100}));
    EXPECT_NE(std::find(A().Issues.begin(), A().Issues.end(), QualityIssue::SelfCrossing), A().Issues.end());
}

// A drag is live: every step moves the corner, the area and the totals, but only the drop writes the
// history line and makes the one step Ctrl+Z takes back.
TEST_F(VertexEditsTest, ADraggedCornerFollowsEveryStepAndTheDropIsOneEditAndOneUndo) {
    Room();
    const Figure before = A();
    const Measurement totals = session->Measurements().Accumulated();
    const auto points = Plan();
    const std::string history = Text("TxtAHist");
    for (int step = 1; step <= 10; ++step) {
        ASSERT_TRUE(session->DragVertex(2, {2100.0 + 50 * step, 1100}));
        EXPECT_DOUBLE_EQ(*A().Area, 200 + 2.5 * step);
        EXPECT_DOUBLE_EQ(session->Measurements().Accumulated().Area, totals.Area + 2.5 * step);
        EXPECT_EQ(Text("TxtAHist"), history);
    }
    session->DropVertex();
    EXPECT_EQ(Text("TxtAHist"), history + "edited A: 200.0 -> 225.0\r\n");
    EXPECT_TRUE(session->Model().Enabled("MnuRedo") == false);

    session->Command("MnuUndo");
    EXPECT_EQ(*A().Area, *before.Area);
    EXPECT_EQ(A().Length, before.Length);
    EXPECT_EQ(session->Measurements().Accumulated().Area, totals.Area);
    EXPECT_EQ(Plan(), points);
    EXPECT_TRUE(session->Model().Enabled("MnuRedo"));
    session->Command("MnuRedo");
    EXPECT_DOUBLE_EQ(*A().Area, 225);
    EXPECT_FALSE(session->Model().Enabled("MnuRedo"));
}

// The plus-or-minus of a reshaped figure is that of the same shape traced afresh, and Undo gives the
// old one back.
TEST_F(VertexEditsTest, TheReshapedFiguresPlusMinusIsThatOfItsNewShape) {
    Room();
    const FigureUncertainty was = A().Uncertainty;
    ASSERT_TRUE(was.Area);
    ASSERT_TRUE(session->MoveVertex(2, {2600, 1100}));
    session->SelectFigure(0);
    Outline({{100, 3100}, {2100, 3100}, {2600, 4100}, {100, 4100}}); // B: the same trapezium
    const FigureUncertainty traced = session->Figures().FindLetter('B')->Uncertainty;
    ASSERT_TRUE(A().Uncertainty.Area && traced.Area);
    EXPECT_NE(*A().Uncertainty.Area, *was.Area);
    EXPECT_NEAR(*A().Uncertainty.Area, *traced.Area, 1e-12 * *traced.Area);
    EXPECT_NEAR(A().Uncertainty.Length, traced.Length, 1e-12 * traced.Length);

    session->SelectFigure('A');
    session->Command("MnuUndo");
    EXPECT_EQ(*A().Uncertainty.Area, *was.Area);
}

} // namespace
} // namespace kestrava::testing
