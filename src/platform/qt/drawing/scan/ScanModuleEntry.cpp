// The scan module: the TIFF and JPEG decoders, opened with dlopen on the first such scan.
#include "platform/qt/drawing/ScanModule.h"
#include "platform/qt/drawing/scan/JpegScan.h"
#include "platform/qt/drawing/scan/TiffScan.h"

extern "C" Q_DECL_EXPORT void kestrava_read_streamed_scan(kestrava::StreamedFormat format, const QString& path,
                                                          const kestrava::ScanBudget& budget,
                                                          kestrava::StreamedScan* scan) {
    *scan = format == kestrava::StreamedFormat::Tiff ? kestrava::ReadTiffScan(path, budget)
                                                     : kestrava::ReadJpegScan(path, budget);
}
