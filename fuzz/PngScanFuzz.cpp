// Any bytes as a PNG scan: examined, read row by row (an interlaced file whole), laid out and rendered.
#include "ScanFuzz.h"

#include "platform/qt/drawing/scan/PngScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kestrava::fuzz::FuzzScan(data, size, "png", kestrava::ReadPngScan);
}
