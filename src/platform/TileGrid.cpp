/*
 * Does the arithmetic of the tile levels: the level that suits a scale, the tiles a paper
 * rectangle meets, and the coarser tile that holds a finer one. It all rests on the scale doubling
 * with each level.
 */
#include "platform/TileGrid.h"

#include <algorithm>
#include <cmath>

namespace kestrava::tiles {

double PixelsPerMm(int level) { return std::ldexp(1.0, level - CoarsestShift); }

int LevelFor(double screenPixelsPerMm, double finestPixelsPerMm) {
    auto levelAt = [](double ppm) {
        if (!(ppm > 0)) return 0;
        // The 1e-9 keeps a rounding error in log2 from lifting an exact power of two by a level: 4
        // pixels per mm gives 2 + 3 = 5, while 4.1 gives 6.
        return std::clamp(static_cast<int>(std::ceil(std::log2(ppm) - 1e-9)) + CoarsestShift, 0, MaxLevel);
    };
    return std::min(levelAt(screenPixelsPerMm), levelAt(finestPixelsPerMm));
}

std::vector<TileKey> Covering(int level, double leftMm, double topMm, double rightMm, double bottomMm,
                              double sheetWidthMm, double sheetHeightMm) {
    std::vector<TileKey> keys;
    const double ppm = PixelsPerMm(level);
    const double sheetX = sheetWidthMm * ppm, sheetY = sheetHeightMm * ppm;
    const double x0 = std::max(0.0, std::min(leftMm, rightMm) * ppm);
    const double x1 = std::min(sheetX, std::max(leftMm, rightMm) * ppm);
    const double y0 = std::max(0.0, std::min(topMm, bottomMm) * ppm);
    const double y1 = std::min(sheetY, std::max(topMm, bottomMm) * ppm);
    if (x0 >= x1 || y0 >= y1) return keys;
    // The end column is exclusive: pixels 100 to 512 give columns 0 and 1.
    const int c0 = static_cast<int>(x0 / Size), c1 = static_cast<int>(std::ceil(x1 / Size));
    const int r0 = static_cast<int>(y0 / Size), r1 = static_cast<int>(std::ceil(y1 / Size));
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) keys.push_back({level, c, r});
    return keys;
}

TileKey Parent(const TileKey& key, int up) {
    up = std::clamp(up, 0, key.Level);
    return {key.Level - up, key.Column >> up, key.Row >> up};
}

} // namespace kestrava::tiles
