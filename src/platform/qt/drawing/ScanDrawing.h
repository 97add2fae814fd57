#pragma once
#include "platform/DrawingSource.h"
#include "platform/qt/drawing/ScanLevels.h"

#include <QImage>

namespace kestrava {

// A scanned sheet at its own depth (1-bit, grey or colour), with halved copies down to a small
// overview so that a coarse view is averaged from the whole scan, not sampled from it.
class ScanDrawing : public DrawingSource {
public:
    // `image` is Mono, Grayscale8 or RGB32; `dpi` the dots per inch of that image.
    ScanDrawing(QImage image, double dpi);
    // Levels already made (in memory or spilled to a file); `dpi` that of the full resolution.
    ScanDrawing(ScanLevels levels, double dpi);

    double WidthMm() const override;
    double HeightMm() const override;
    double FinestPixelsPerMm() const override { return pixelsPerMm_; }
    // False when a spilled level cannot be read back.
    bool Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const override;

    const ScanLevels& Levels() const { return levels_; }
    // Bytes held in memory: the scan and its halved copies, as far as they are not spilled.
    qsizetype Bytes() const { return levels_.MemoryBytes(); }

    // The usual form of a scan's pixels: 1-bit and grey kept, palettes of greys to grey, the rest
    // colour on white.
    static QImage Normalised(QImage image);
    // Half the size each way, each pixel the mean of four (1-bit and grey give grey).
    static QImage Halved(const QImage& image) { return HalvedImage(image); }

private:
    ScanLevels levels_;
    double pixelsPerMm_;
};

} // namespace kestrava
