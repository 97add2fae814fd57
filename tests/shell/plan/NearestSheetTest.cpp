// The sheet sampled pixel by pixel, against each pixel's centre taken to paper through the inverse
// placement and looked up in the tiles (or the coarser tile standing in) directly.
#include "shell/plan/NearestSheet.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace kestrava {
namespace {

// Tiles of levels 0..3 of a 100 x 70 mm sheet, random pixels; the edge tiles as short as the sheet.
class Tiles {
public:
    Tiles(bool grey, unsigned seed) {
        std::mt19937 random(seed);
        for (int level = 0; level <= 3; ++level) {
            const double ppm = tiles::PixelsPerMm(level + 5);
            const int w = static_cast<int>(std::lround(100 * ppm)), h = static_cast<int>(std::lround(70 * ppm));
            for (int row = 0; row * tiles::Size < h; ++row)
                for (int column = 0; column * tiles::Size < w; ++column) {
                    QImage tile(std::min(tiles::Size, w - column * tiles::Size), std::min(tiles::Size, h - row * tiles::Size),
                                grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
                    for (int y = 0; y < tile.height(); ++y)
                        for (int x = 0; x < tile.bytesPerLine(); ++x) tile.scanLine(y)[x] = static_cast<uchar>(random());
                    held_[{level + 5, column, row}] = tile;
                }
        }
    }
    void Drop(const TileKey& key) { held_.erase(key); }
    void Fail(const TileKey& key) {
        QImage blank(1, 1, QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        held_[key] = blank;
    }
    const QImage* Find(const TileKey& key) const {
        const auto found = held_.find(key);
        return found == held_.end() ? nullptr : &found->second;
    }

private:
    std::map<TileKey, QImage> held_;
};

QRgb Expected(const Tiles& tiles, const QTransform& paperToView, int level, int x, int y) {
    const QPointF paper = paperToView.inverted().map(QPointF(x + 0.5, y + 0.5));
    const double ppm = tiles::PixelsPerMm(level);
    const double u = std::floor(paper.x() * ppm), v = std::floor(paper.y() * ppm);
    if (u < 0 || v < 0) return 0xffffffffu;
    const TileKey key{level, static_cast<int>(u) / tiles::Size, static_cast<int>(v) / tiles::Size};
    for (int up = 0; up <= level; ++up) {
        const TileKey held = tiles::Parent(key, up);
        const QImage* tile = tiles.Find(held);
        if (!tile) continue;
        const int px = (static_cast<int>(u) >> up) - held.Column * tiles::Size;
        const int py = (static_cast<int>(v) >> up) - held.Row * tiles::Size;
        if (px >= tile->width() || py >= tile->height()) return 0xffffffffu;
        return 0xff000000u | tile->pixel(px, py);
    }
    return 0xffffffffu;
}

struct Case {
    double Scale; // view pixels per paper millimetre
    double Left, Top; // where the sheet's corner lies in the view
    int Level;
};

TEST(NearestSheetTest, EveryPixelIsTheTilePixelUnderItsCentre) {
    const Case cases[] = {
        {3.0, 0, 0, 7},          {2.5, -17.25, 9.5, 7},    {0.9083, 13.0078125, -40.5, 5},
        {7.77, -300.3, -100.1, 8}, {1.0 / 3, 5, 5, 5},     {12.0, -512, -256.5, 8},
    };
    for (const bool grey : {true, false}) {
        Tiles held(grey, 7);
        // A tile gone (its parent stands in), a whole branch gone (white), a tile that failed.
        held.Drop({8, 1, 0});
        held.Drop({8, 3, 2});
        held.Drop({7, 1, 1});
        held.Drop({6, 0, 0});
        held.Drop({5, 0, 0});
        held.Fail({7, 2, 0});
        for (const Case& c : cases) {
            const QTransform paperToView(c.Scale, 0, 0, c.Scale, c.Left, c.Top);
            const NearestSheet sheet(paperToView, c.Level, [&](const TileKey& key) { return held.Find(key); });
            QImage shown(160, 120, QImage::Format_RGB32);
            shown.fill(0);
            sheet.Draw(shown, shown.rect(), QPoint(0, 0));
            // A part drawn alone, held elsewhere in the image, is that part of the whole.
            QImage part(160, 120, QImage::Format_RGB32);
            part.fill(0);
            sheet.Draw(part, QRect(37, 21, 50, 61), QPoint(-30, 17));
            int differing = 0, partDiffering = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    differing += shown.pixel(x, y) != Expected(held, paperToView, c.Level, x, y);
                    if (QRect(37, 21, 50, 61).contains(x, y)) partDiffering += part.pixel(x - 30, y + 17) != shown.pixel(x, y);
                }
            EXPECT_EQ(differing, 0) << (grey ? "grey" : "colour") << " at scale " << c.Scale << ", level " << c.Level;
            EXPECT_EQ(partDiffering, 0) << (grey ? "grey" : "colour") << " at scale " << c.Scale;
        }
    }
}

} // namespace
} // namespace kestrava
