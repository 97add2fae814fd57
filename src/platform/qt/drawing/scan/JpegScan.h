#pragma once
#include "platform/qt/drawing/ScanPyramid.h"

namespace kestrava {

// Reads a JPEG file scanline by scanline into the levels of a scan, never holding the whole image:
// grey files as grey, colour ones as colour.
StreamedScan ReadJpegScan(const QString& path, const ScanBudget& budget);

} // namespace kestrava
