// The scan module: the TIFF, JPEG and PNG decoders, opened with dlopen on the first such scan.
#include "platform/qt/drawing/ScanModule.h"
#include "platform/qt/drawing/scan/JpegScan.h"
#include "platform/qt/drawing/scan/PngScan.h"
#include "platform/qt/drawing/scan/TiffScan.h"

extern "C" Q_DECL_EXPORT void kestrava_read_streamed_scan(kestrava::StreamedFormat format, const QString& path,
                                                          const kestrava::ScanBudget& budget,
                                                          kestrava::StreamedScan* scan) {
    using kestrava::StreamedFormat;
    switch (format) {
    case StreamedFormat::Tiff: *scan = kestrava::ReadTiffScan(path, budget); break;
    case StreamedFormat::Jpeg: *scan = kestrava::ReadJpegScan(path, budget); break;
    case StreamedFormat::Png: *scan = kestrava::ReadPngScan(path, budget); break;
    }
}
