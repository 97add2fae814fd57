#pragma once
#include "platform/qt/drawing/ScanLevels.h"

#include <QString>

#include <functional>

namespace kestrava {

class ScanSpillWriter;

// Bytes of a scan's levels held in memory unless asked otherwise.
inline constexpr std::int64_t DefaultScanMemoryBytes = 160LL * 1024 * 1024;
// The most pixels a scan may have: an A0 sheet (841 x 1189 mm) at 1200 dots per inch is 39732 x 56173
// pixels, 2232 million, with room for a scanner's margin. Beyond it a file is more likely a trap than a
// drawing, and its levels would take over 13 GB of temporary disk.
inline constexpr std::int64_t MostScanPixels = 2500LL * 1000 * 1000;
// The longest side a scan may have, a strip 21 m long at 1200 dots per inch.
inline constexpr std::int64_t MostScanSide = 1000 * 1000;
// What a decoding library may allocate at once for a file read row by row (a progressive JPEG's
// coefficients, an interlaced PNG's rows, a TIFF strip the library reads whole).
inline constexpr std::int64_t DecoderMemoryBytes = 256LL * 1024 * 1024;

// What reading a big scan may use: bytes of levels kept in memory (the coarsest first; the finer ones go
// to a spill file in `Folder`, the system's temporary folder when empty), and a report of the part
// read so far (0 to 1) that answers false to stop.
struct ScanBudget {
    std::int64_t MemoryBytes = DefaultScanMemoryBytes;
    QString Folder;
    std::function<bool(double)> Progress;
    // Told on the reading thread once the levels are laid out, before the first row: the levels as
    // they fill (not Whole until the last row is in and the spill file written) and the file's own
    // dots per inch (0 for none), so that the scan can be shown while it is read.
    std::function<void(const ScanLevels&, double fileDpi)> Begun;
};

// A scan read row by row: its levels, the file's own resolution, or why not.
struct StreamedScan {
    ScanLevels Levels;
    double FileDpi = 0; // 0 when the file has none
    QString Reason;     // when Levels is empty
    bool Cancelled = false;
};

// Why a scan of `width` x `height` pixels is not taken (more than MostScanPixels, or a side longer than
// MostScanSide); empty when it is.
QString ScanSizeRefusal(std::int64_t width, std::int64_t height);

// The dots per metre a file's `resolution` in a unit `unitsPerMetre` of which make a metre stands for,
// rounded the way an image read by Qt records it; 0 (none) for a resolution that is not a finite number
// above 0 or that is beyond any scanner's (over a million dots per inch), so that the user is asked for
// it as for a file that gives none.
int ResolutionToDotsPerMetre(double resolution, double unitsPerMetre);

// The dots per inch a file's resolution in dots per metre stands for; 0 for none, and for Qt's default
// resolution, which is what an image read without one says.
double ScanDpi(int dotsPerMetre);

// Builds the levels of a scan while its rows go by, top to bottom, so that the whole scan is never in
// memory: each pair of rows of a level makes a row of the next, with the same averaging as HalvedImage.
class ScanPyramid {
public:
    // A scan of `size` pixels at `depth` (a 1-bit scan's two colours in `monoColours`).
    ScanPyramid(QSize size, scan_halving::Depth depth, QList<QRgb> monoColours, ScanBudget budget);
    ~ScanPyramid();
    ScanPyramid(const ScanPyramid&) = delete;
    ScanPyramid& operator=(const ScanPyramid&) = delete;

    // Makes room for the levels and tells the budget's Begun, with `fileDpi`; false with Reason() set
    // when there is none or the scan is too big (ScanSizeRefusal).
    bool Start(double fileDpi = 0);
    // The next row of the full resolution, packed (scan_halving::RowBytes). False when it cannot be
    // kept (Reason()) or the budget's progress asked to stop (Cancelled()).
    bool Add(const std::uint8_t* row);
    // After the last row: the levels.
    bool Finish(ScanLevels& levels);

    const QString& Reason() const { return reason_; }
    bool Cancelled() const { return cancelled_; }

private:
    struct Building;
    bool Put(std::size_t k, const std::uint8_t* row);
    bool Flush(Building& level);
    bool Fail(const QString& reason);
    QString SpillFailed(const QString& error) const;

    QSize size_;
    scan_halving::Depth depth_;
    QList<QRgb> monoColours_;
    ScanBudget budget_;
    std::vector<Building> levels_;
    std::shared_ptr<SpillFile> spill_;
    std::unique_ptr<ScanSpillWriter> writer_; // the spilled levels' blocks, written while rows decode
    std::shared_ptr<ScanFill> fill_;
    QString reason_;
    bool cancelled_ = false;
    int rowsIn_ = 0;
};

} // namespace kestrava
