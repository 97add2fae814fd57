#pragma once
#include "platform/qt/drawing/ScanPyramid.h"

namespace kestrava {

enum class StreamedFormat { Tiff, Jpeg, Png };

// Reads a TIFF, JPEG or PNG scan row by row through the scan module (the decoders and their libraries),
// which is opened on the first call and kept.
StreamedScan ReadStreamedScan(StreamedFormat format, const QString& path, const ScanBudget& budget);

// The module's one entry point.
using ReadStreamedScanFunction = void (*)(StreamedFormat format, const QString& path, const ScanBudget& budget,
                                          StreamedScan* scan);
inline constexpr const char* ReadStreamedScanSymbol = "kestrava_read_streamed_scan";

} // namespace kestrava
