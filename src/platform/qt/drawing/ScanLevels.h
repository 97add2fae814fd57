#pragma once
#include "platform/qt/drawing/ScanFill.h"
#include "platform/qt/drawing/ScanHalving.h"

#include <QImage>
#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrava {

class SpillFile;

// One level of a scan: in memory as an image, or packed rows in a spill file.
struct ScanLevel {
    int Width = 0;
    int Height = 0;
    scan_halving::Depth Depth = scan_halving::Depth::Grey;
    QImage Image;             // Mono, Grayscale8 or RGB32, when held in memory
    std::int64_t Offset = -1; // where its rows start in the spill file, when not
    std::int64_t RowBytes() const { return scan_halving::RowBytes(Depth, Width); }
    std::int64_t Bytes() const { return RowBytes() * Height; }
};

// A scan and its halved copies down to a small overview: [0] the full resolution, each next level half
// the one before, so that a coarse view is averaged from the whole scan. Levels too big for memory lie
// in a spill file that only the rows and columns asked for are read from. Reading is safe from any
// thread, several at once.
class ScanLevels {
public:
    // Halving stops once the longer side is this small.
    static constexpr int OverviewSide = 512;

    ScanLevels() = default;
    // `fill` says how far levels still being read are there; null for levels read whole.
    ScanLevels(std::vector<ScanLevel> levels, QList<QRgb> monoColours, std::shared_ptr<SpillFile> spill,
               std::shared_ptr<const ScanFill> fill = nullptr);
    // Every level in memory, halved from `image` (Mono, Grayscale8 or RGB32).
    static ScanLevels FromImage(QImage image);
    // The sizes of the levels of a scan of `size` pixels.
    static std::vector<QSize> Sizes(QSize size);

    bool Empty() const { return levels_.empty(); }
    std::size_t Count() const { return levels_.size(); }
    const ScanLevel& Level(std::size_t k) const { return levels_[k]; }
    QSize Size() const { return Empty() ? QSize() : QSize(levels_[0].Width, levels_[0].Height); }
    // The full resolution's form: Mono, Grayscale8 or RGB32.
    QImage::Format Format() const;
    // Bytes held in memory (the spill file not counted).
    std::int64_t MemoryBytes() const;
    bool Spilled() const { return spill_ != nullptr; }
    // Whether every level is there: false while the scan is still being read.
    bool Whole() const { return !fill_ || fill_->Done(); }
    // The rows of level `k` there now, from the top: all once Whole; until then those of a level held
    // in memory that are read so far, none of a spilled one.
    int RowsThere(std::size_t k) const;

    // `area` (inside the level) of level `k`, grey as Grayscale8 (1-bit widened), colour as RGB32; null
    // when it could not be read or is not all there yet (RowsThere).
    QImage Part(std::size_t k, const QRect& area) const;

private:
    std::vector<ScanLevel> levels_;
    QList<QRgb> monoColours_; // a 1-bit full resolution's two colours
    std::shared_ptr<SpillFile> spill_;
    std::shared_ptr<const ScanFill> fill_;
};

// Half the size each way, each pixel the mean of four (1-bit and grey give grey).
QImage HalvedImage(const QImage& image);

} // namespace kestrava
