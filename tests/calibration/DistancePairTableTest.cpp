#include "calibration/DistancePairTable.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava::testing {
namespace {

// 10 counts a millimetre, 1:100, metres: one count is 0.01 m.
DistancePairTable Table() { return DistancePairTable(10, 1, 0.25, "M"); }

void Pair(DistancePairTable& t, double x1, double y1, double x2, double y2, const std::string& distance) {
    t.Press(x1, y1);
    t.Press(x2, y2);
    t.SetDistance(static_cast<int>(t.Rows().size()) - 1, distance);
}

TEST(DistancePairTableTest, PressesMakePairsAndTypedDistancesAFit) {
    DistancePairTable t = Table();
    EXPECT_FALSE(t.CanAccept());
    t.Press(0, 0);
    ASSERT_EQ(t.Rows().size(), 1u);
    EXPECT_FALSE(t.Rows()[0].Second);
    t.Press(1000, 0);
    t.SetDistance(0, "10.1"); // 1000 counts are 10 m at 1:100: the paper has shrunk 1 %
    ASSERT_TRUE(t.CanAccept());
    EXPECT_EQ(t.Summary()[1], "Scale 1:101 in every direction.");
    EXPECT_EQ(t.Warnings(), std::vector<std::string>{"These distances have no check on themselves: one more "
                                                     "distance would show how well they agree."});
    Pair(t, 0, 0, 0, 1000, "10");
    Pair(t, 0, 0, 1000, 1000, numbers::General(std::hypot(10.1, 10)));
    EXPECT_EQ(t.Summary()[1], "Scale along X 1:101, along Y 1:100, ratio 1.01000, skew 0.000\u00b0.");
    Pair(t, 1000, 0, 0, 1000, numbers::General(std::hypot(10.1, 10) + 0.05)); // 5 cm off: 0.5 mm on the paper
    ASSERT_TRUE(t.Fit().HasCheck());
    EXPECT_GT(t.Fit().Rms, 0.01);
    EXPECT_GE(t.WorstRow(), 0);
    // Left out, the others agree again and the pair shows how far off it is.
    t.SetUsed(3, false);
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(*t.Residual(row), 0, 1e-6);
    EXPECT_NEAR(*t.Residual(3), 0.05, 1e-4);
    const auto pairs = t.PairsInMetres();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_FALSE(pairs[3].Used);
}

TEST(DistancePairTableTest, RefusalsNameThePairsByTheirRows) {
    DistancePairTable t = Table();
    t.Press(0, 0); // row 1: no distance yet
    t.Press(100, 0);
    Pair(t, 5, 5, 5, 5, "3"); // row 2: both ends at one place
    EXPECT_FALSE(t.CanAccept());
    EXPECT_EQ(t.Summary(), std::vector<std::string>{"The two points of pair 2 are at one place."});
    t.SetDistance(1, "abc");
    EXPECT_EQ(t.Summary().size(), 1u);
    EXPECT_NE(t.Summary()[0].find("Press the two ends of a known distance"), std::string::npos);
}

// Typed in miles, 1e306 is beyond every double in metres: no distance, as a word would be.
TEST(DistancePairTableTest, ADistanceThatOverflowsInMetresIsNoDistance) {
    DistancePairTable t(10, 0.000621371, 0.25, "Miles");
    t.Press(0, 0);
    t.Press(1000, 0);
    t.SetDistance(0, "1e306");
    EXPECT_FALSE(t.Rows()[0].Distance);
    EXPECT_TRUE(t.PairsInMetres().empty());
    t.SetDistance(0, "1e300");
    EXPECT_TRUE(t.Rows()[0].Distance);
}

} // namespace
} // namespace kestrava::testing
