// Any bytes as a TIFF scan: examined, read strip by strip or tile by tile, laid out and rendered.
#include "ScanFuzz.h"

#include "platform/qt/drawing/scan/TiffScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kestrava::fuzz::FuzzScan(data, size, "tiff", kestrava::ReadTiffScan);
}
