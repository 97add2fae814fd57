#include "../SessionFixture.h"
#include "core/figures/Cutouts.h"
#include "core/figures/FigureCsv.h"
#include "core/job/JobFile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrava::testing {
namespace {

using Corners = std::vector<std::pair<double, double>>;

// 0.01 m per count: a 20 x 10 m room, with its lower-left corner at (100, 100).
class CutoutsTest : public SessionTest {
protected:
    void Room() {
        Started();
        Outline({{100, 100}, {2100, 100}, {2100, 1100}, {100, 1100}});
        session->SelectFigure('A');
    }
    // Edit > Add Cut-out to Figure..., then the outline.
    void CutOut(const Corners& corners) {
        session->Command("MnuAddCutout");
        Outline(corners);
    }
    static Corners Box(double x, double y, double side) {
        return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    }
    const Figure& A() const { return session->Figures().Figures().front(); }
    std::string Csv() const {
        return FiguresText(session->Figures().Figures(), session->FigureUnits(), Rfc4180Csv);
    }
};

TEST_F(CutoutsTest, ARoomWithAColumnCutOutReadsItsNetGrossAndDeductionInTheListAndCsv) {
    Room();
    const std::string before = Csv();
    const auto points = session->Points().Points();
    CutOut(Box(500, 500, 200)); // a 2 x 2 m column
    EXPECT_DOUBLE_EQ(*A().Area, 196);
    EXPECT_DOUBLE_EQ(*GrossArea(A()), 200);
    EXPECT_DOUBLE_EQ(Deductions(A()), 4);
    EXPECT_DOUBLE_EQ(A().Length, 60);      // its edges add nothing unless the item says so
    ASSERT_EQ(A().Cutouts.size(), 1u);
    EXPECT_EQ(A().Cutouts[0].Points.size(), 5u);
    EXPECT_EQ(session->Figures().Count(), 1);
    EXPECT_EQ(session->Points().Points().size(), points.size()); // the cut-out is no figure of the plan
    EXPECT_EQ(Text("TxtStatus"), "Cut-out of A: -4.0, net 196.0");

    const auto columns = FigureColumns(session->FigureUnits(), {}, {}, true);
    const auto row = FigureRow(A(), session->FigureUnits(), {}, {}, true);
    ASSERT_EQ(columns.size(), row.size());
    std::map<std::string, std::string> shown;
    for (std::size_t i = 0; i < columns.size(); ++i) shown[ShownTitle(columns[i])] = ShownCell(row[i]);
    EXPECT_EQ(shown["Gross (Sq.M)"], "200.0");
    EXPECT_EQ(shown["Deductions (Sq.M)"], "4.000");
    EXPECT_EQ(shown["Net (Sq.M)"], "196.0");
    EXPECT_EQ(shown.count("Area (Sq.M)"), 0u);

    const std::string csv = Csv();
    EXPECT_NE(csv.find("\"Gross [Sq.M]\",\"Deductions [Sq.M]\",\"Net [Sq.M]\""), std::string::npos) << csv;
    EXPECT_NE(csv.find(",200,4,196,"), std::string::npos) << csv;

    // Ctrl+Z takes it back: the job is as it was before, and its table has no deduction columns again.
    session->Command("MnuUndo");
    EXPECT_DOUBLE_EQ(*A().Area, 200);
    EXPECT_TRUE(A().Cutouts.empty());
    EXPECT_EQ(Csv(), before);
    EXPECT_EQ(Text("TxtAHist"), "Sq.M\r\nA:200.0 \r\ncut-out of A:-4.0 \r\ncut-out of A taken back\r\n");
}

// The accumulators take the net area: a figure added before its cut-out is counted less by it, one
// added after is counted net; Undo puts back what the cut-out took.
TEST_F(CutoutsTest, TheAccumulatorsTakeTheNetAreaWhenTheCutOutComesBeforeOrAfterAdd) {
    struct Case {
        const char* Name;
        bool AddFirst;
        int Sign; // Add or Subtract
    };
    for (const Case c : {Case{"added, then cut", true, +1}, Case{"cut, then added", false, +1},
                         Case{"subtracted, then cut", true, -1}}) {
        Room();
        const char* command = c.Sign > 0 ? "MnuAdd" : "MnuSubtract";
        if (c.AddFirst) session->Command(command);
        CutOut(Box(500, 500, 200));
        if (!c.AddFirst) session->Command(command);
        EXPECT_EQ(Text("TxtAccumA"), c.Sign > 0 ? "196.0" : "-196.0") << c.Name;
        EXPECT_EQ(Text("TxtAccumL"), c.Sign > 0 ? "60.0" : "-60.0") << c.Name;
        if (c.AddFirst) {
            EXPECT_NE(Text("TxtAHist").find("cut-out of A:-4.0 "), std::string::npos) << c.Name;
            session->Command("MnuUndo");
            EXPECT_EQ(Text("TxtAccumA"), c.Sign > 0 ? "200.0" : "-200.0") << c.Name;
        }
    }
}

TEST_F(CutoutsTest, CutOutEdgesAddToTheLengthWhereTheFigureSaysSo) {
    Room();
    session->SetCutoutEdgesCount([](const Figure&) { return true; });
    session->Command("MnuAdd");
    CutOut(Box(500, 500, 200));
    EXPECT_DOUBLE_EQ(A().Length, 68);
    EXPECT_EQ(Text("TxtAccumL"), "68.0");
    EXPECT_NE(Text("TxtLHist").find("cut-out of A:8.0 "), std::string::npos);
    session->Command("MnuUndo");
    EXPECT_DOUBLE_EQ(A().Length, 60);
    EXPECT_EQ(Text("TxtAccumL"), "60.0");
}

// Each refused outline changes nothing: the figure, the plan, the totals; the message says why.
TEST_F(CutoutsTest, ACutOutThatCrossesOrLeavesTheOutlineOrAnotherCutOutIsRefused) {
    struct Case {
        const char* Name;
        Corners Outline;
        const char* Says;
    };
    const Case cases[] = {
        {"crosses the outline", Box(2000, 500, 200), "crosses or touches the outline of figure A"},
        {"outside", Box(2500, 500, 200), "lies outside figure A"},
        {"holds the room", Box(50, 50, 2500), "lies outside figure A"},
        {"crosses the column", Box(600, 600, 200), "another cut-out of figure A"},
        {"inside the column", Box(550, 550, 50), "another cut-out of figure A"},
        {"holds the column", Box(400, 400, 500), "another cut-out of figure A"},
        {"crosses itself", {{1000, 300}, {1300, 600}, {1300, 300}, {1000, 600}}, "crosses itself"},
    };
    for (const Case& c : cases) {
        Room();
        session->Command("MnuAdd");
        CutOut(Box(500, 500, 200));
        const Figure was = A();
        const auto points = session->Points().Points();
        const std::string csv = Csv(), hist = Text("TxtAHist"), acc = Text("TxtAccumA");
        dialogs.Log.clear();
        CutOut(c.Outline);
        ASSERT_EQ(dialogs.Messages().size(), 1u) << c.Name;
        EXPECT_NE(dialogs.Messages()[0].find(c.Says), std::string::npos) << c.Name << ": " << dialogs.Messages()[0];
        EXPECT_EQ(A().Cutouts.size(), was.Cutouts.size()) << c.Name;
        EXPECT_EQ(A().Area, was.Area) << c.Name;
        EXPECT_EQ(session->Points().Points().size(), points.size()) << c.Name;
        EXPECT_EQ(session->Figures().Count(), 1) << c.Name;
        EXPECT_EQ(Csv(), csv) << c.Name;
        EXPECT_EQ(Text("TxtAHist"), hist) << c.Name;
        EXPECT_EQ(Text("TxtAccumA"), acc) << c.Name;
        EXPECT_EQ(Text("TxtStatus"), "Cut-out not taken") << c.Name;
        // The next outline is a figure again.
        Square(3000, 3000, 300);
        EXPECT_EQ(session->Figures().Count(), 2) << c.Name;
    }
}

TEST_F(CutoutsTest, OnlyASelectedOutlineCanHaveACutOut) {
    Started();
    session->Command("MnuAddCutout");
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(900, 100, 2); // a line, ended with the other button
    session->SelectFigure('A');
    session->Command("MnuAddCutout");
    const auto messages = dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Select a finished area figure"), std::string::npos);
    EXPECT_NE(messages[1].find("is a line"), std::string::npos);
}

TEST_F(CutoutsTest, AJobKeepsItsCutOutsAndIsWrittenAsVersionTwoOnlyWithThem) {
    Room();
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now").Find("version")->AsNumber(), 1);
    CutOut(Box(500, 500, 200));
    const JsonValue document = JobToJson(session->CaptureJob(), "now");
    EXPECT_EQ(document.Find("version")->AsNumber(), 2);
    Make();
    session->RestoreJob(JobFromJson(document));
    ASSERT_EQ(A().Cutouts.size(), 1u);
    EXPECT_DOUBLE_EQ(*A().Area, 196);
    EXPECT_DOUBLE_EQ(*GrossArea(A()), 200);
    EXPECT_EQ(JobToJson(session->CaptureJob(), "now"), document);
}

// The plan shows the cut-out as dashes along its edges, inside the figure, after a repaint too; its
// undo takes them off.
TEST_F(CutoutsTest, ThePlanDrawsACutOutDashedInsideItsFigure) {
    Room();
    auto onColumnEdge = [this] {
        int dashes = 0;
        for (const auto& l : surface.Shown)
            if (l.Y1 == 500 && l.Y2 == 500 && l.X1 >= 500 && l.X2 <= 700 && l.X2 - l.X1 < 200) ++dashes;
        return dashes;
    };
    CutOut(Box(500, 500, 200));
    session->Command("MnuClearScreen");
    EXPECT_GT(onColumnEdge(), 3); // dashes, not the whole edge
    session->Command("MnuUndo");
    EXPECT_EQ(onColumnEdge(), 0);
}

} // namespace
} // namespace kestrava::testing
