/*
 * Builds a scan's levels from its rows as they are decoded: Start once, Add for each row from the
 * top, then Finish. Start lays out the levels and decides which are held in memory and which are
 * spilled. Add hands the row to Put, which stores it and, when a pair is complete, passes the
 * halved row to the next level by calling itself. Spilled rows gather in blocks that Flush gives
 * to the writer, while rows in memory are announced through fill_ to those already showing the
 * scan.
 */
#include "platform/qt/drawing/ScanPyramid.h"

#include "platform/qt/drawing/ScanSpillWriter.h"
#include "platform/qt/files/SpillFile.h"

#include <QDir>

#include <cmath>
#include <cstring>

namespace kestrava {

using scan_halving::Depth;

namespace {

// Rows of a spilled level are written in blocks of about this many bytes, a few at a time on the
// writer's thread (ScanSpillWriter).
constexpr std::int64_t WriteBlockBytes = 1LL * 1024 * 1024;
// Room left free in the temporary folder beyond the spill file itself.
constexpr std::int64_t FreeMarginBytes = 64LL * 1024 * 1024;
// Progress is told every this many rows.
constexpr int ProgressRows = 256;

QImage::Format FormatOf(Depth depth) {
    switch (depth) {
    case Depth::Mono: return QImage::Format_Mono;
    case Depth::Grey: return QImage::Format_Grayscale8;
    case Depth::Colour: return QImage::Format_RGB32;
    }
    return QImage::Format_Invalid;
}

// Rounded up, so that the space needed is not understated: 1048577 bytes give 2.
QString Megabytes(std::int64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

} // namespace

QString ScanSizeRefusal(std::int64_t width, std::int64_t height) {
    // The sides are tested first, which keeps the product within 10^12 and so clear of overflow.
    if (width <= MostScanSide && height <= MostScanSide && width * height <= MostScanPixels) return {};
    return QStringLiteral("the image is too big: %1 x %2 pixels are more than a scan may have (%3 million pixels, "
                          "%4 on a side; an A0 sheet at 1200 dots per inch has 2232 million)")
        .arg(width)
        .arg(height)
        .arg(MostScanPixels / 1000000)
        .arg(MostScanSide);
}

int ResolutionToDotsPerMetre(double resolution, double unitsPerMetre) {
    constexpr double MostDotsPerMetre = 1e6 / 0.0254;
    const double perMetre = resolution * unitsPerMetre;
    // The upper bound, about 39.4 million, also keeps qRound within an int. 300 dots per inch, at
    // 1 / 0.0254 units per metre, give 11811.
    if (!std::isfinite(perMetre) || !(perMetre > 0) || perMetre > MostDotsPerMetre) return 0;
    return qRound(perMetre);
}

double ScanDpi(int dotsPerMetre) {
    const QImage plain(1, 1, QImage::Format_RGB32);
    if (dotsPerMetre <= 0 || dotsPerMetre == plain.dotsPerMeterX()) return 0;
    return dotsPerMetre * 0.0254;
}

struct ScanPyramid::Building {
    ScanLevel Level;
    int Rows = 0;                       // rows put so far
    std::vector<std::uint8_t> Pending;  // the even row waiting for its pair
    std::vector<std::uint8_t> Halved;   // a row of the next level
    std::vector<std::uint8_t> Block;    // rows not yet written to the spill file
    int BlockFirstRow = 0;
    // A level in memory is written through its pixels' address, taken before its image is shared
    // with those that show it, so that writing never makes a copy of it.
    std::uint8_t* Bits = nullptr;
    // Bytes from one row to the next, which may be more than RowBytes because QImage pads its
    // rows.
    qsizetype Stride = 0;
};

ScanPyramid::ScanPyramid(QSize size, Depth depth, QList<QRgb> monoColours, ScanBudget budget)
    : size_(size), depth_(depth), monoColours_(std::move(monoColours)), budget_(std::move(budget)) {
    if (budget_.Folder.isEmpty()) budget_.Folder = QDir::tempPath();
}

// Defined here, where Building and ScanSpillWriter are complete types; the header only declares
// them.
ScanPyramid::~ScanPyramid() = default;

bool ScanPyramid::Fail(const QString& reason) {
    // The first reason is kept, being nearest the cause. Returning false lets callers fail in one
    // statement.
    if (reason_.isEmpty()) reason_ = reason;
    return false;
}

bool ScanPyramid::Start(double fileDpi) {
    const QString tooBig = ScanSizeRefusal(size_.width(), size_.height());
    if (!tooBig.isEmpty()) return Fail(tooBig);
    const std::vector<QSize> sizes = ScanLevels::Sizes(size_);
    levels_.resize(sizes.size());
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        ScanLevel& level = levels_[k].Level;
        level.Width = sizes[k].width();
        level.Height = sizes[k].height();
        level.Depth = k == 0 ? depth_ : scan_halving::HalvedDepth(depth_);
    }
    // The coarsest levels stay in memory as far as the budget goes; the finer ones are spilled.
    std::int64_t held = 0, spilled = 0;
    bool spilling = false;
    for (std::size_t k = sizes.size(); k-- > 0;) {
        ScanLevel& level = levels_[k].Level;
        // Once a level spills, all finer ones do. The flag is needed because a 1-bit full
        // resolution takes about half the bytes of its grey half and might fit after that one did
        // not. With the default budget, a grey scan of 20000 x 16000 spills its 320 million bytes
        // and holds the other levels, about 107 million.
        spilling = spilling || held + level.Bytes() > budget_.MemoryBytes;
        if (spilling) {
            level.Offset = spilled;
            spilled += level.Bytes();
        } else {
            held += level.Bytes();
        }
    }
    if (spilled > 0) {
        const std::int64_t free = SpillFile::FreeBytes(budget_.Folder);
        // A negative answer for the free space skips this check.
        if (free >= 0 && free < spilled + FreeMarginBytes)
            return Fail(QStringLiteral("there is not enough free space in the temporary folder %1 (the image needs "
                                       "%2 MB, %3 MB are free)")
                            .arg(QDir::toNativeSeparators(budget_.Folder), Megabytes(spilled + FreeMarginBytes),
                                 QString::number(free >> 20)));
        QString reason;
        spill_ = SpillFile::Create(budget_.Folder, reason);
        if (!spill_) return Fail(reason);
        writer_ = std::make_unique<ScanSpillWriter>(spill_);
    }
    for (std::size_t k = 0; k < levels_.size(); ++k) {
        Building& b = levels_[k];
        if (b.Level.Offset < 0) {
            b.Level.Image = QImage(b.Level.Width, b.Level.Height, FormatOf(b.Level.Depth));
            if (b.Level.Image.isNull()) return Fail(QStringLiteral("there is not enough memory for the image"));
            if (b.Level.Depth == Depth::Mono) b.Level.Image.setColorTable(monoColours_);
            b.Bits = b.Level.Image.bits();
            b.Stride = b.Level.Image.bytesPerLine();
        }
        else {
            // A block is flushed on reaching WriteBlockBytes, so it exceeds that by less than one
            // row and fits this reserve.
            b.Block.reserve(WriteBlockBytes + b.Level.RowBytes());
        }
        if (k + 1 < levels_.size()) {
            b.Pending.resize(b.Level.RowBytes());
            b.Halved.resize(levels_[k + 1].Level.RowBytes());
        }
    }
    fill_ = std::make_shared<ScanFill>(levels_.size());
    if (budget_.Begun) {
        std::vector<ScanLevel> shown;
        for (const Building& b : levels_) shown.push_back(b.Level);
        // The copied levels share their pixels with the images being filled, so rows written
        // through Bits appear in them. Rows not yet counted in fill_ hold unset pixels.
        budget_.Begun(ScanLevels(std::move(shown), monoColours_, spill_, fill_), fileDpi);
    }
    return true;
}

bool ScanPyramid::Add(const std::uint8_t* row) {
    if (levels_.empty() || rowsIn_ >= size_.height()) return Fail(QStringLiteral("the image has more rows than it says"));
    if (!Put(0, row)) return false;
    ++rowsIn_;
    if (budget_.Progress && (rowsIn_ % ProgressRows == 0 || rowsIn_ == size_.height()) &&
        !budget_.Progress(double(rowsIn_) / size_.height())) {
        // Stopping leaves the reason empty, which tells it apart from a failure.
        cancelled_ = true;
        return false;
    }
    return true;
}

bool ScanPyramid::Put(std::size_t k, const std::uint8_t* row) {
    Building& b = levels_[k];
    const std::int64_t rowBytes = b.Level.RowBytes();
    const int r = b.Rows++;
    if (b.Level.Offset < 0) {
        std::memcpy(b.Bits + r * b.Stride, row, rowBytes);
        // Counted after the copy: the release store pairs with the acquire in Rows, so a thread
        // that sees the count also sees the pixels.
        fill_->SetRows(k, r + 1);
    } else {
        if (b.Block.empty()) b.BlockFirstRow = r;
        b.Block.insert(b.Block.end(), row, row + rowBytes);
        if (std::int64_t(b.Block.size()) >= WriteBlockBytes && !Flush(b)) return false;
    }
    if (k + 1 == levels_.size()) return true;
    // Rows 2y and 2y + 1 make row y of the next level; a level of one row pairs it with itself.
    const int nextHeight = levels_[k + 1].Level.Height;
    const std::uint8_t zero = static_cast<std::uint8_t>(monoColours_.size() > 0 ? qGray(monoColours_[0]) : 0);
    const std::uint8_t one = static_cast<std::uint8_t>(monoColours_.size() > 1 ? qGray(monoColours_[1]) : 0);
    const std::uint8_t* above = nullptr;
    // With five rows, rows 1 and 3 each complete a pair; row 4 is even and last, but 4 / 2 is not
    // below the next height of 2, so it is dropped. With one row, row 0 passes both tests and
    // becomes its own partner.
    if (r % 2 == 0) {
        std::memcpy(b.Pending.data(), row, rowBytes);
        if (r + 1 == b.Level.Height && r / 2 < nextHeight) above = row;
    } else if (r / 2 < nextHeight) {
        above = b.Pending.data();
    }
    if (!above) return true;
    scan_halving::HalveRows(b.Level.Depth, above, row, b.Level.Width, zero, one, b.Halved.data());
    // The next level copies the row before this returns, so Halved can be reused for the next
    // pair.
    return Put(k + 1, b.Halved.data());
}

bool ScanPyramid::Flush(Building& b) {
    if (b.Block.empty()) return true;
    // With rows of 20000 bytes a block is full at 53 rows, so the second starts 1060000 bytes into
    // the level. Put takes an empty Block as the start of a new one, so Write has to leave it
    // empty.
    if (!writer_->Write(b.Level.Offset + std::int64_t(b.BlockFirstRow) * b.Level.RowBytes(), b.Block)) {
        QString error;
        writer_->Finish(error);
        return Fail(SpillFailed(error));
    }
    return true;
}

QString ScanPyramid::SpillFailed(const QString& error) const {
    return QStringLiteral("the image could not be kept in the temporary folder %1 (%2)")
        .arg(QDir::toNativeSeparators(budget_.Folder), error);
}

bool ScanPyramid::Finish(ScanLevels& levels) {
    if (levels_.empty()) return Fail(QStringLiteral("the image has no rows"));
    if (rowsIn_ != size_.height()) return Fail(QStringLiteral("the image has fewer rows than it says"));
    std::vector<ScanLevel> done;
    for (Building& b : levels_) {
        if (b.Level.Offset >= 0 && !Flush(b)) return false;
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<std::uint8_t>().swap(b.Block);
        done.push_back(std::move(b.Level));
    }
    if (writer_) {
        QString error;
        // The writer has to be done before fill_->Finish below, because from then on RowsThere
        // offers every row of the spilled levels.
        if (!writer_->Finish(error)) return Fail(SpillFailed(error));
        writer_.reset();
    }
    // With no levels left, a further Add or Finish is refused.
    levels_.clear();
    fill_->Finish();
    // The levels handed to Begun share this fill_, so they have become Whole as well.
    levels = ScanLevels(std::move(done), monoColours_, std::move(spill_), fill_);
    return true;
}

} // namespace kestrava
