#pragma once
#include "platform/qt/drawing/ScanPyramid.h"

namespace kestrava {

// Reads a TIFF file strip by strip or tile by tile into the levels of a scan, never holding the whole
// image: 1-bit (either way round), 8-bit grey, palette and 8-bit RGB directly, anything else through
// the library's own RGBA conversion. A file whose strips or tiles need more than DecoderMemoryBytes to
// decode (counted from its real samples and bits a pixel) is refused before any is read.
StreamedScan ReadTiffScan(const QString& path, const ScanBudget& budget);

} // namespace kestrava
