#pragma once
#include <vector>

namespace kestrava {

// A drawing is rendered in square tiles on levels of scale that double from one to the next, so that
// a small zoom step reuses the tiles it has and a coarser level can stand in for a finer one.
struct TileKey {
    int Level = 0;
    int Column = 0;
    int Row = 0;
    friend bool operator==(const TileKey&, const TileKey&) = default;
    friend auto operator<=>(const TileKey&, const TileKey&) = default;
};

namespace tiles {

inline constexpr int Size = 256; // pixels a side
// Level 0 is an eighth of a pixel per paper millimetre: a whole A0 sheet in one tile.
inline constexpr int CoarsestShift = 3;
inline constexpr int MaxLevel = 14;

double PixelsPerMm(int level);
// The coarsest level at least as fine as the screen shows the paper, but none finer than the first
// level that reaches the source's own finest scale.
int LevelFor(double screenPixelsPerMm, double finestPixelsPerMm);
// The tiles of `level` that meet the paper rectangle (mm from the sheet's top-left corner), within the
// sheet of the given size, row by row.
std::vector<TileKey> Covering(int level, double leftMm, double topMm, double rightMm, double bottomMm,
                              double sheetWidthMm, double sheetHeightMm);
// The tile `up` levels coarser that holds this one.
TileKey Parent(const TileKey& key, int up);

} // namespace tiles
} // namespace kestrava
