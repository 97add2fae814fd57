#pragma once
#include "platform/qt/drawing/ScanPyramid.h"

namespace kestrava {

// Reads a PNG file row by row into the levels of a scan, never holding the whole image: 1-bit files
// (grey, or a palette of two greys) as 1-bit, other grey files and palettes of greys as grey, the rest
// as colour; transparent pixels lie on white, 16-bit samples are rounded to 8 bits. An interlaced file
// is decoded whole first, within DecoderMemoryBytes, and refused beyond it.
StreamedScan ReadPngScan(const QString& path, const ScanBudget& budget);

} // namespace kestrava
