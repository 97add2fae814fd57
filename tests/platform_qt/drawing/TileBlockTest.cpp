// Tiles rendered many at a time: which tiles one render call takes, that the tiles cut from it are the
// tiles rendered one by one, and that the worker reads a page once for a view, not once a tile.
#include "ImageDifference.h"
#include "../QtTestApp.h"
#include "platform/qt/drawing/TileRenderer.h"
#include "support/NoiseDrawing.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kestrava {
namespace {

using test::WorstDifference;

std::deque<TileKey> Grid(int level, int columns, int rows) {
    std::deque<TileKey> keys;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) keys.push_back({level, c, r});
    return keys;
}

TEST(TileBlockTest, ABlockTakesTheFirstTileWithItsLevelsNeighboursUpToTheBound) {
    constexpr long long Tile = tiles::Size * tiles::Size;
    struct Case {
        const char* What;
        std::deque<TileKey> Waiting;
        long long MostPixels;
        std::size_t Taken;     // tiles in the block
        std::size_t Left;      // tiles left waiting
    };
    std::deque<TileKey> mixed = Grid(5, 4, 3);
    mixed.push_front({0, 0, 0});
    mixed.insert(mixed.begin() + 5, TileKey{4, 1, 1});
    const Case cases[] = {
        {"a whole view of one level", Grid(5, 6, 4), 64 * Tile, 24, 0},
        {"more than the bound: as many whole rows as fit", Grid(5, 6, 4), 13 * Tile, 12, 12},
        {"a row more than the bound: part of a row", Grid(5, 6, 4), 4 * Tile, 4, 20},
        {"a bound of less than a tile: the tile alone", Grid(5, 6, 4), Tile / 2, 1, 23},
        {"the first is coarse: alone on its level", mixed, 64 * Tile, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::deque<TileKey> waiting = c.Waiting;
        const TileKey first = waiting.front();
        const std::vector<TileKey> block = TileRenderer::TakeBlock(waiting, c.MostPixels);
        EXPECT_EQ(block.size(), c.Taken);
        EXPECT_EQ(waiting.size(), c.Left);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block.front(), first);
        int c0 = block.front().Column, c1 = c0, r0 = block.front().Row, r1 = r0;
        for (const TileKey& key : block) {
            EXPECT_EQ(key.Level, first.Level);
            EXPECT_EQ(std::count(waiting.begin(), waiting.end(), key), 0);
            c0 = std::min(c0, key.Column), c1 = std::max(c1, key.Column);
            r0 = std::min(r0, key.Row), r1 = std::max(r1, key.Row);
        }
        EXPECT_LE((c1 - c0 + 1) * (r1 - r0 + 1) * Tile, std::max(c.MostPixels, Tile));
        // What is left keeps its order.
        std::deque<TileKey> expected;
        for (const TileKey& key : c.Waiting)
            if (std::find(block.begin(), block.end(), key) == block.end()) expected.push_back(key);
        EXPECT_EQ(waiting, expected);
    }
}

// Tiles cut from one render are the tiles rendered alone, to the pixel, the short ones at the sheet's
// edge among them; a coarser tile the block holds is scaled down from it at its own size.
TEST(TileBlockTest, TilesCutFromABlockAreTheTilesRenderedAlone) {
    test::QtTestApp();
    for (const Raster::Kind kind : {Raster::Kind::Grey, Raster::Kind::Colour}) {
        // 420 x 297 mm at level 4 (2 px/mm): 840 x 594 pixels, 4 x 3 tiles, the last ones short.
        const testing::NoiseDrawing page(420, 297, kind, 64, true);
        std::vector<TileKey> keys;
        for (const TileKey& key : Grid(4, 4, 3)) keys.push_back(key);
        const TileKey coarse{0, 0, 0};
        ASSERT_TRUE(TileRenderer::BlockHolds(page, keys, coarse));
        EXPECT_FALSE(TileRenderer::BlockHolds(page, {keys.begin(), keys.begin() + 6}, coarse));
        const std::vector<QImage> images = TileRenderer::RenderBlock(page, keys, {coarse});
        EXPECT_EQ(page.Renders(), 1);
        ASSERT_EQ(images.size(), keys.size() + 1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << keys[i].Column << "," << keys[i].Row);
            const QImage alone = TileRenderer::RenderTile(page, keys[i]);
            ASSERT_FALSE(alone.isNull());
            EXPECT_EQ(images[i].size(), alone.size());
            EXPECT_EQ(WorstDifference(images[i], alone), 0);
        }
        EXPECT_EQ(images[3].size(), QSize(840 - 3 * 256, 256));
        EXPECT_EQ(images.back().size(), TileRenderer::RenderTile(page, coarse).size());
    }
}

struct Received {
    std::map<TileKey, QImage> Tiles;
    bool OnOwnersThread = true;
};

void Receive(TileRenderer& renderer, Received& got) {
    renderer.OnTile = [&](const TileKey& key, const QImage& image, bool) {
        got.OnOwnersThread = got.OnOwnersThread && QThread::currentThread() == renderer.thread();
        got.Tiles[key] = image;
    };
}

// The coarse tile and a whole view of tiles: one render for a page, whose coarse tile is scaled down from
// the view's when those hold the whole sheet; one a tile for a scan.
TEST(TileBlockTest, AWorkerRendersAPagesViewInOneCallAndAScanTileByTile) {
    test::QtTestApp();
    struct Case {
        const char* What;
        bool InBlocks;
        bool CoarseFirst;
        int Renders;
    };
    const Case cases[] = {
        {"page, the coarse tile after the view that holds it", true, false, 1},
        {"page, the coarse tile first", true, true, 2},
        {"scan", false, false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto source = std::make_shared<testing::NoiseDrawing>(420, 297, Raster::Kind::Colour, 64, c.InBlocks);
        TileRenderer renderer(source);
        Received got;
        Receive(renderer, got);
        std::vector<TileKey> keys;
        for (const TileKey& key : Grid(4, 4, 3)) keys.push_back(key);
        keys.insert(c.CoarseFirst ? keys.begin() : keys.end(), TileKey{0, 0, 0});
        renderer.Request(keys);
        ASSERT_TRUE(QTest::qWaitFor([&] { return got.Tiles.size() == keys.size(); }, 10000));
        EXPECT_TRUE(got.OnOwnersThread);
        EXPECT_EQ(source->Renders(), c.Renders);
        for (const TileKey& key : keys) {
            const QImage alone = TileRenderer::RenderTile(*source, key);
            EXPECT_EQ(got.Tiles[key].size(), alone.size());
            if (key.Level > 0 || c.CoarseFirst || !c.InBlocks) {
                EXPECT_EQ(WorstDifference(got.Tiles[key], alone), 0);
            }
        }
    }
}

} // namespace
} // namespace kestrava
