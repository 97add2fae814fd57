/*
 * Draws part of a sheet by working out, for x and y separately, which level pixel lies under each
 * view pixel's centre, and copying it from the tile that holds it. Draw splits a pixel row into
 * runs of columns sharing a tile and reuses them until the rows enter another row of tiles. Find
 * supplies each run's tile, climbing to coarser levels when the wanted one is not held. Draw keeps
 * the pointers it gets from find_ across pixel rows, so they must stay valid until it returns.
 */
#include "shell/plan/NearestSheet.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrava {

namespace {

// The level pixel under each view pixel's centre along one axis: view = scale * mm + offset.
std::vector<std::int64_t> Samples(int first, int count, double scale, double offset, double pixelsPerMm) {
    std::vector<std::int64_t> samples(static_cast<std::size_t>(count));
    const double perPixel = pixelsPerMm / scale;
    // Floor keeps positions just before the sheet's edge negative: -0.4 becomes -1, where a plain
    // cast would give pixel 0. With first 10, offset 4 and perPixel 2, the first sample is (10.5 -
    // 4) * 2 = 13.
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(std::floor((first + i + 0.5 - offset) * perPixel));
    return samples;
}

constexpr QRgb White = 0xffffffffu;

} // namespace

NearestSheet::NearestSheet(const QTransform& paperToView, int level, FindFn find)
    : paperToView_(paperToView), level_(level), find_(std::move(find)) {}

NearestSheet::Standing NearestSheet::Find(int column, int row) const {
    const TileKey key{level_, column, row};
    // Ends at level 0, the coarsest, so the finest tile held wins.
    for (int up = 0; up <= level_; ++up) {
        const TileKey held = tiles::Parent(key, up);
        if (const QImage* tile = find_(held)) return {tile, up, held.Column * tiles::Size, held.Row * tiles::Size};
    }
    return {};
}

void NearestSheet::Draw(QImage& out, const QRect& area, QPoint offset) const {
    if (area.isEmpty()) return;
    const double ppm = tiles::PixelsPerMm(level_);
    const std::vector<std::int64_t> xs = Samples(area.left(), area.width(), paperToView_.m11(), paperToView_.dx(), ppm);
    const std::vector<std::int64_t> ys = Samples(area.top(), area.height(), paperToView_.m22(), paperToView_.dy(), ppm);
    constexpr std::int64_t Size = tiles::Size;
    const int width = area.width();
    // For one row of tiles, found once for all the pixel rows through it: runs of columns through one
    // tile, and each column's pixel in it (-1: past the tile's edge, or off the sheet).
    struct Run {
        int Begin = 0, End = 0;
        Standing Tile;
    };
    // No row on the sheet has this number, so the first one builds the runs.
    std::int64_t tileRow = -1;
    std::vector<Run> runs;
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int j = 0; j < area.height(); ++j) {
        // Nothing is clipped here: area moved by offset must lie inside out, which must have
        // 32-bit pixels.
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(area.top() + j + offset.y())) + (area.left() + offset.x());
        const std::int64_t v = ys[static_cast<std::size_t>(j)];
        // Tested before dividing, because integer division rounds towards zero and would put -1 in
        // tile row 0.
        if (v < 0) {
            std::fill(line, line + width, White);
            continue;
        }
        if (v / Size != tileRow) {
            tileRow = v / Size;
            runs.clear();
            for (int i = 0; i < width;) {
                const std::int64_t u = xs[static_cast<std::size_t>(i)];
                const std::int64_t column = u < 0 ? -1 : u / Size;
                int end = i + 1;
                while (end < width && (xs[static_cast<std::size_t>(end)] < 0 ? -1 : xs[static_cast<std::size_t>(end)] / Size) == column)
                    ++end;
                Run run{i, end, column < 0 ? Standing{} : Find(static_cast<int>(column), static_cast<int>(tileRow))};
                for (int k = i; k < end; ++k) {
                    // Each level up halves the coordinates: pixel 1000 is pixel 1000 >> 2 = 250
                    // two levels up, and taking off Left gives its place within the tile.
                    const std::int64_t x = run.Tile.Tile ? (xs[static_cast<std::size_t>(k)] >> run.Tile.Up) - run.Tile.Left : -1;
                    columns[static_cast<std::size_t>(k)] = run.Tile.Tile && x < run.Tile.Tile->width() ? static_cast<int>(x) : -1;
                }
                runs.push_back(run);
                i = end;
            }
        }
        for (const Run& run : runs) {
            const QImage* tile = run.Tile.Tile;
            const std::int64_t y = tile ? (v >> run.Tile.Up) - run.Tile.Top : 0;
            if (!tile || y >= tile->height()) {
                std::fill(line + run.Begin, line + run.End, White);
                continue;
            }
            const uchar* source = tile->constScanLine(static_cast<int>(y));
            const int* index = columns.data();
            if (tile->format() == QImage::Format_Grayscale8) {
                // The multiplication copies the grey value into all three channels: 0x80 becomes
                // 0x808080.
                for (int k = run.Begin; k < run.End; ++k)
                    line[k] = index[k] < 0 ? White : 0xff000000u | 0x010101u * source[index[k]];
            } else {
                // Any format but Grayscale8 is read as 32-bit pixels, with the alpha forced to
                // opaque.
                const QRgb* colour = reinterpret_cast<const QRgb*>(source);
                for (int k = run.Begin; k < run.End; ++k) line[k] = index[k] < 0 ? White : 0xff000000u | colour[index[k]];
            }
        }
    }
}

} // namespace kestrava
