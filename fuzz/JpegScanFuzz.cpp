// Any bytes as a JPEG scan: examined, read scanline by scanline, laid out and rendered.
#include "ScanFuzz.h"

#include "platform/qt/drawing/scan/JpegScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kestrava::fuzz::FuzzScan(data, size, "jpeg", kestrava::ReadJpegScan);
}
