#pragma once
// The body of the scan targets: the bytes as a file, examined as the program examines a drawing it is
// asked to open, read row by row by the format's own reader (the scan module's code, built into the
// target), laid out as a drawing and rendered in tiles over the whole sheet and at full resolution.
// A small memory budget sends the finer levels to a spill file as a big scan's would go.
#include "ScratchDir.h"

#include "platform/qt/drawing/DrawingFile.h"
#include "platform/qt/drawing/ScanPyramid.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace kestrava::fuzz {

// Images declared larger than this are left alone: reading one is bounded by the data the file holds,
// but its spill file and its tiles would make each run slow without reaching other code.
inline constexpr long long LargestFuzzedPixels = 4096LL * 4096;

inline void CheckRaster(const Raster& r, int width, int height) {
    if (r.Width != width || r.Height != height || r.Stride < width ||
        r.Bits.size() < static_cast<std::size_t>(r.Stride) * static_cast<std::size_t>(height))
        __builtin_trap();
}

using StreamedReader = StreamedScan (*)(const QString& path, const ScanBudget& budget);

inline int FuzzScan(const std::uint8_t* data, std::size_t size, const char* format, StreamedReader read) {
    // A file that says it is a PDF goes to the PDF module, not to a scan reader (and Qt PDF keeps a
    // little of every document it loads, which the leak checker would stop at).
    if (std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 1024)).find("%PDF-") !=
        std::string_view::npos)
        return 0;
    const std::string path = (ScratchDir() / "scan").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const QString file = QString::fromStdString(path);
    const drawing_file::Probe probe = drawing_file::Examine(file);
    if (!probe.Ok || probe.Format != QByteArray(format)) return 0;
    if (static_cast<long long>(probe.Pixels.width()) * probe.Pixels.height() > LargestFuzzedPixels) return 0;

    ScanBudget budget;
    budget.MemoryBytes = size % 2 ? 64 * 1024 : DefaultScanMemoryBytes;
    budget.Folder = QString::fromStdString(ScratchDir().string());
    StreamedScan streamed = read(file, budget);
    if (streamed.Levels.Empty()) {
        if (streamed.Reason.isEmpty() || streamed.Cancelled) __builtin_trap();
        return 0;
    }
    drawing_file::Scan scan;
    scan.FilePixels = streamed.Levels.Size();
    scan.FileDpi = streamed.FileDpi;
    scan.Levels = std::move(streamed.Levels);
    const double dpi = scan.DpiPlausible() ? scan.FileDpi : 300;
    const drawing_file::Opened opened = drawing_file::OpenScan(std::move(scan), dpi);
    if (!opened.Source) __builtin_trap();
    const DrawingSource& sheet = *opened.Source;
    if (!(sheet.WidthMm() > 0) || !(sheet.HeightMm() > 0)) __builtin_trap();

    constexpr int Tile = 128;
    Raster out;
    // The whole sheet in one tile, as the overview shows it.
    const double overview = Tile / std::max(sheet.WidthMm(), sheet.HeightMm());
    if (!sheet.Render(overview, 0, 0, Tile, Tile, out)) __builtin_trap();
    CheckRaster(out, Tile, Tile);
    // Full resolution: the corners, the middle, and a tile partly off the sheet.
    const double finest = sheet.FinestPixelsPerMm();
    const int w = static_cast<int>(sheet.WidthMm() * finest), h = static_cast<int>(sheet.HeightMm() * finest);
    const int at[][2] = {{0, 0}, {w - Tile, h - Tile}, {w / 2, h / 2}, {w - Tile / 2, -Tile / 2}};
    for (const auto& p : at) {
        if (!sheet.Render(finest, p[0], p[1], Tile, Tile, out)) __builtin_trap();
        CheckRaster(out, Tile, Tile);
    }
    // Between two levels, as a zoom in progress asks.
    if (!sheet.Render(finest / 3, 0, 0, Tile, Tile, out)) __builtin_trap();
    CheckRaster(out, Tile, Tile);
    return 0;
}

} // namespace kestrava::fuzz
