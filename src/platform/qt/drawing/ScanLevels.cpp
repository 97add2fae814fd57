/*
 * Holds the levels of a scan and reads areas back from them. FromImage halves a whole image in
 * memory by way of HalvedImage; levels built elsewhere come in through the constructor, with a
 * spill file for those not in memory and a ScanFill while rows are still arriving. Part checks an
 * area against RowsThere, then copies it from the level's image or reads its packed rows from the
 * spill file, so callers get the same two formats from either place.
 */
#include "platform/qt/drawing/ScanLevels.h"

#include "platform/qt/files/SpillFile.h"

#include <algorithm>

namespace kestrava {

using scan_halving::Depth;

namespace {

// Every format but these two counts as 32-bit colour, so an image has to be in one of the three
// forms beforehand or its bytes are misread as words.
Depth DepthOf(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono: return Depth::Mono;
    case QImage::Format_Grayscale8: return Depth::Grey;
    default: return Depth::Colour;
    }
}

} // namespace

QImage HalvedImage(const QImage& image) {
    const Depth depth = DepthOf(image.format());
    const int w = scan_halving::HalvedSide(image.width()), h = scan_halving::HalvedSide(image.height());
    QImage half(w, h, depth == Depth::Colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (half.isNull()) return half;
    const bool mono = depth == Depth::Mono;
    // A set bit of a 1-bit scan is its colour table's second entry.
    const auto zero = static_cast<std::uint8_t>(mono ? qGray(image.color(0)) : 0);
    const auto one = static_cast<std::uint8_t>(mono ? qGray(image.color(1)) : 0);
    const int lastY = image.height() - 1;
    // Five rows give two, from rows 0-1 and 2-3, and row 4 is dropped. The clamp to lastY matters
    // for a height of one, where row 0 is paired with itself.
    for (int y = 0; y < h; ++y)
        scan_halving::HalveRows(depth, image.constScanLine(std::min(2 * y, lastY)),
                                image.constScanLine(std::min(2 * y + 1, lastY)), image.width(), zero, one,
                                half.scanLine(y));
    return half;
}

ScanLevels::ScanLevels(std::vector<ScanLevel> levels, QList<QRgb> monoColours, std::shared_ptr<SpillFile> spill,
                       std::shared_ptr<const ScanFill> fill)
    : levels_(std::move(levels)), monoColours_(std::move(monoColours)), spill_(std::move(spill)), fill_(std::move(fill)) {}

// Not being Whole implies a fill_, so it can be used below. A spilled level counts as having no
// rows until the end, as its rows may still be waiting to be written.
int ScanLevels::RowsThere(std::size_t k) const {
    if (k >= levels_.size()) return 0;
    if (Whole()) return levels_[k].Height;
    return levels_[k].Offset < 0 ? std::min(fill_->Rows(k), levels_[k].Height) : 0;
}

// 5000 x 3000 gives 2500 x 1500, 1250 x 750, 625 x 375 and 312 x 187, five levels in all. A scan
// already small enough gives just its own size.
std::vector<QSize> ScanLevels::Sizes(QSize size) {
    std::vector<QSize> sizes{size};
    while (std::max(sizes.back().width(), sizes.back().height()) > OverviewSide)
        sizes.emplace_back(scan_halving::HalvedSide(sizes.back().width()),
                           scan_halving::HalvedSide(sizes.back().height()));
    return sizes;
}

ScanLevels ScanLevels::FromImage(QImage image) {
    std::vector<ScanLevel> levels;
    const QList<QRgb> colours = image.format() == QImage::Format_Mono ? image.colorTable() : QList<QRgb>();
    const std::size_t count = Sizes(image.size()).size();
    for (std::size_t k = 0; k < count; ++k) {
        ScanLevel level;
        level.Width = image.width();
        level.Height = image.height();
        level.Depth = DepthOf(image.format());
        // Halved before the image is moved into its level, which leaves nothing to halve from.
        QImage next = k + 1 < count ? HalvedImage(image) : QImage();
        level.Image = std::move(image);
        levels.push_back(std::move(level));
        image = std::move(next);
    }
    return ScanLevels(std::move(levels), colours, nullptr);
}

QImage::Format ScanLevels::Format() const {
    if (Empty()) return QImage::Format_Invalid;
    switch (levels_[0].Depth) {
    case Depth::Mono: return QImage::Format_Mono;
    case Depth::Grey: return QImage::Format_Grayscale8;
    case Depth::Colour: return QImage::Format_RGB32;
    }
    return QImage::Format_Invalid;
}

std::int64_t ScanLevels::MemoryBytes() const {
    std::int64_t total = 0;
    for (const ScanLevel& level : levels_) total += level.Image.sizeInBytes();
    return total;
}

QImage ScanLevels::Part(std::size_t k, const QRect& area) const {
    if (k >= levels_.size()) return {};
    const ScanLevel& level = levels_[k];
    if (area.isEmpty() || !QRect(0, 0, level.Width, RowsThere(k)).contains(area)) return {};
    const bool grey = level.Depth != Depth::Colour;
    const QImage::Format wanted = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    if (!level.Image.isNull()) return level.Image.copy(area).convertToFormat(wanted);
    if (!spill_) return {};
    // Whole bytes of a 1-bit level: the columns asked for start at a bit within the first.
    const int firstByte = level.Depth == Depth::Mono ? area.x() / 8 : 0;
    // For columns 13 to 22, firstByte is 1 and count 2: columns 8 to 23 are read, and the copy at
    // the end starts at column 5 of those.
    const int count = level.Depth == Depth::Mono ? area.right() / 8 - firstByte + 1 : area.width();
    const std::int64_t start = level.Depth == Depth::Mono ? firstByte : scan_halving::RowBytes(level.Depth, area.x());
    const std::int64_t length = level.Depth == Depth::Mono ? count : scan_halving::RowBytes(level.Depth, count);
    QImage rows(level.Depth == Depth::Mono ? count * 8 : area.width(), area.height(),
                level.Depth == Depth::Mono ? QImage::Format_Mono : wanted);
    if (rows.isNull()) return {};
    if (level.Depth == Depth::Mono) rows.setColorTable(monoColours_);
    // Row by row, because QImage pads its rows to four bytes while those in the file are packed.
    for (int y = 0; y < area.height(); ++y)
        if (!spill_->Read(level.Offset + (area.y() + y) * level.RowBytes() + start, rows.scanLine(y), length))
            return {};
    if (level.Depth != Depth::Mono) return rows;
    return rows.copy(area.x() - 8 * firstByte, 0, area.width(), area.height()).convertToFormat(wanted);
}

} // namespace kestrava
