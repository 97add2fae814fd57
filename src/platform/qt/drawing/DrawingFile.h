#pragma once
#include "platform/DrawingSource.h"
#include "platform/qt/drawing/ScanPyramid.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace kestrava {

class PdfPages;

// Opening a drawing: a PDF file (one page of it) or a scanned image (PNG, JPEG, TIFF, BMP). Every
// failure comes back as a reason the user can read, and nothing of the drawing already open changes.
namespace drawing_file {

// JPEG, TIFF and PNG scans are read row by row: their levels beyond KeptBytes go to a temporary file,
// and one of more pixels than a scan may have (ScanSizeRefusal) is refused. Any other (BMP) is read
// whole: refused when larger than ReadLimitBytes decoded, read reduced when larger than KeptBytes.
inline constexpr qint64 ReadLimitBytes = 1024LL * 1024 * 1024;
inline constexpr qint64 KeptBytes = DefaultScanMemoryBytes;
// Dots per inch a scan may plausibly have; outside them (or with none) the user is asked.
inline constexpr double LowestDpi = 50;
inline constexpr double HighestDpi = 4800;

struct Probe {
    bool Ok = false;
    QString Reason; // why not, when not Ok
    bool Pdf = false;
    int PageCount = 1;
    std::shared_ptr<const PdfPages> Document; // a loaded PDF
    QSize Pixels;                             // a scan's size
    QByteArray Format;                        // a scan's format: "png", "jpeg", "tiff" or "bmp"
};

// Reads enough of the file to know what it is: a PDF's pages, a scan's size.
Probe Examine(const QString& path);

// A scan read, before its resolution is settled: its levels (a BMP reduced to the memory bound if need
// be; JPEG, TIFF and PNG whole, the finer levels in a temporary file when they are big).
struct Scan {
    ScanLevels Levels;
    QString Reason; // when Levels is empty and not Cancelled
    bool Cancelled = false; // the budget's progress asked to stop
    QSize FilePixels;
    double FileDpi = 0; // the file's own dots per inch; 0 when it has none
    bool DpiPlausible() const { return FileDpi >= LowestDpi && FileDpi <= HighestDpi; }
};
Scan ReadScan(const QString& path, const Probe& probe, const ScanBudget& budget = {});

struct Opened {
    std::shared_ptr<DrawingSource> Source;
    QString Reason; // when Source is null
    double Dpi = 0; // the scan's dots per inch as laid out (0 for a page)
};

// A PDF page (0-based) of an examined file.
Opened OpenPage(const Probe& probe, int page);
// A scan read, at `dpi` dots per inch of the file's pixels.
Opened OpenScan(Scan scan, double dpi);

// A small picture of a PDF page, `side` pixels on its longer side.
QImage PagePreview(const Probe& probe, int page, int side);

// Lower-case hex SHA-256 of the file; empty when it cannot be read, or when `progress` (told the part
// read so far, 0 to 1) answers false to stop.
QString Sha256(const QString& path, const std::function<bool(double)>& progress = {});

} // namespace drawing_file
} // namespace kestrava
