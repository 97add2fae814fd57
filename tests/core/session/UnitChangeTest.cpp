#include "../SessionFixture.h"

#include "platform/Numbers.h"

#include <string>

namespace kestrava::testing {
namespace {

using numbers::Fixed1;

// One count is 0.01 m; depth 2 m and a rate of 3 per unit of area.
class UnitChangeTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        profile.Set("Depth", "2");
        profile.Set("Rate", "3");
        profile.Set("RatePer", "Area");
    }
    // The four accumulators: metres, square and cubic metres times the factor of the unit shown.
    void ExpectTotals(double metres, double squareMetres, double cubicMetres, const char* derived, double f) {
        EXPECT_EQ(Text("TxtAccumL"), Fixed1(metres * f));
        EXPECT_EQ(Text("TxtAccumA"), Fixed1(squareMetres * f * f));
        EXPECT_EQ(Text("TxtAccumV"), Fixed1(cubicMetres * f * f * f));
        EXPECT_EQ(Text("TxtAccumCost"), derived);
    }
    // A rectangle of `w` by `h` metres.
    void Rectangle(double w, double h) {
        Outline({{100, 100}, {100 + 100 * w, 100}, {100 + 100 * w, 100 + 100 * h}, {100, 100 + 100 * h}});
    }
};

// A total is always in the unit its caption names: after a change of unit the accumulators, the
// result boxes and the figure awaiting Add hold the same quantities in the new unit.
TEST_F(UnitChangeTest, AccumulatorsBoxesAndThePendingFigureFollowTheUnit) {
    struct Case {
        int MenuItem;
        double Factor; // units per metre
        const char* Header;
    };
    const Case cases[] = {{1, 3.28084, "Ft\r\n"},
                          {2, 1.09361, "Yds\r\n"},
                          {3, 0.01, "x 100 m\r\n"},
                          {5, 1000, "mm\r\n"},
                          {7, 1 / 0.0254, "In\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        Started();
        Rectangle(20, 10); // 60 m round, 200 square metres, 400 cubic metres, 600 derived
        session->Command("MnuAdd");
        Rectangle(5, 4); // 18 m, 20 square metres, 40 cubic metres, 60 derived: not yet added
        session->Command("MnuUnits1_" + std::to_string(c.MenuItem));
        const double f = c.Factor;
        ExpectTotals(60, 200, 400, "600.00", f);
        EXPECT_EQ(Text("TxtLength"), Fixed1(18 * f));
        EXPECT_EQ(Text("TxtArea"), Fixed1(20 * f * f));
        EXPECT_EQ(Text("TxtVolume"), Fixed1(40 * f * f * f));
        EXPECT_EQ(Text("TxtCost"), "60.00");
        EXPECT_EQ(Text("TxtLHist"), c.Header);
        // The pending figure is added in the new unit.
        session->Command("MnuAdd");
        ExpectTotals(78, 220, 440, "660.00", f);
        // And back: the numbers of the start again.
        session->Command("MnuUnits1_0");
        ExpectTotals(78, 220, 440, "660.00", 1);
        EXPECT_EQ(Text("TxtAccumL"), "78.0");
    }
}

// Metres, then Feet, then a figure in feet: the sum of both in feet, not 81.9 + 364.7.
TEST_F(UnitChangeTest, FiguresBeforeAndAfterAChangeAddUpInTheNewUnit) {
    Started();
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(8290, 100); // 81.9 m
    Click(100, 300, 2);
    session->Command("MnuAdd");
    session->Command("MnuUnits1_1");
    Click(100, 200);
    Click(100 + 11116, 200); // 111.16 m, 364.7 ft
    Click(100, 300, 2);
    ASSERT_EQ(Text("TxtLength"), "364.7");
    session->Command("MnuAdd");
    EXPECT_EQ(Text("TxtAccumL"), Fixed1((81.9 + 111.16) * 3.28084));
    EXPECT_EQ(Text("LblLength"), "Len(Ft)");
}

// A figure keeps the unit it was measured in: deleting it after a change takes out its quantity in
// the unit of the totals, and undoing the deletion puts it back the same way.
TEST_F(UnitChangeTest, DeletingAFigureAfterAChangeTakesOutItsQuantity) {
    const double f = 3.28084;
    Started();
    Rectangle(10, 10); // A: 40 m, 100 square metres
    session->Command("MnuAdd");
    Rectangle(5, 5); // B: 20 m, 25 square metres
    session->Command("MnuAdd");
    session->Command("MnuUnits1_1");
    session->SelectFigure('B');
    session->Command("MnuDeleteFigure");
    ExpectTotals(40, 100, 200, "300.00", f);
    session->Command("MnuUndo");
    ExpectTotals(60, 125, 250, "375.00", f);
}

// Texts that are no numbers stay: "n/a" after a line, "Measuring" while a figure is traced.
TEST_F(UnitChangeTest, BoxesThatShowNoNumberKeepTheirText) {
    Started();
    session->Command("MnuLengthMode");
    Click(100, 100);
    Click(1100, 100);
    Click(100, 300, 2);
    session->Command("MnuUnits1_1");
    EXPECT_EQ(Text("TxtArea"), "n/a");
    EXPECT_EQ(Text("TxtVolume"), "n/a");
    EXPECT_EQ(Text("TxtLength"), "32.8");
    Click(100, 100);
    session->Command("MnuUnits1_0");
    EXPECT_EQ(Text("TxtArea"), "Measuring");
}

} // namespace
} // namespace kestrava::testing
