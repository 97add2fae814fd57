#include "platform/TileGrid.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

TEST(TileGridTest, LevelIsTheCoarsestAtLeastAsFineAsTheScreen) {
    const struct {
        double Screen, Finest;
        int Level;
    } cases[] = {
        {0.125, 64, 0},  // an eighth of a pixel per mm
        {0.126, 64, 1},  // just finer needs the next level
        {1.0, 64, 3},    {1.6, 64, 4}, {3.2, 64, 5},
        {100, 64, 9},    // never finer than the page is worth
        {40, 11.811, 7}, // a 300 dpi scan: the first level reaching 11.8 px/mm is 16 px/mm
        {1e9, 1e9, tiles::MaxLevel}, {0, 64, 0}, {-1, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Screen);
        EXPECT_EQ(tiles::LevelFor(c.Screen, c.Finest), c.Level);
    }
}

TEST(TileGridTest, CoveringListsTheTilesThatMeetTheRectangleWithinTheSheet) {
    // An A3 sheet (420 x 297 mm) at level 6: 8 px per mm, 3360 x 2376 px, 14 x 10 tiles.
    const auto all = tiles::Covering(6, -10, -10, 500, 400, 420, 297);
    ASSERT_EQ(all.size(), 14u * 10u);
    EXPECT_EQ(all.front(), (TileKey{6, 0, 0}));
    EXPECT_EQ(all.back(), (TileKey{6, 13, 9}));
    // 32 mm is exactly the edge of the first tile: the rectangle from 31 to 33 mm meets two columns.
    const auto edge = tiles::Covering(6, 31, 1, 33, 2, 420, 297);
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_EQ(edge[0], (TileKey{6, 0, 0}));
    EXPECT_EQ(edge[1], (TileKey{6, 1, 0}));
    // Corners given the other way round mean the same rectangle.
    EXPECT_EQ(tiles::Covering(6, 33, 2, 31, 1, 420, 297), edge);
    EXPECT_TRUE(tiles::Covering(6, 430, 0, 500, 100, 420, 297).empty());
}

TEST(TileGridTest, ParentHoldsTheTile) {
    EXPECT_EQ(tiles::Parent({6, 13, 9}, 1), (TileKey{5, 6, 4}));
    EXPECT_EQ(tiles::Parent({6, 13, 9}, 3), (TileKey{3, 1, 1}));
    EXPECT_EQ(tiles::Parent({2, 3, 3}, 5), (TileKey{0, 0, 0}));
}

} // namespace
} // namespace kestrava
