#pragma once
#include "platform/DrawingSource.h"

#include <QImage>

#include <vector>

namespace kestrava {

// A scanned sheet held in memory at its own depth (1-bit, grey or colour), with halved copies down to
// a small overview so that a coarse view is averaged from the whole scan, not sampled from it.
class ScanDrawing : public DrawingSource {
public:
    // `image` is Mono, Grayscale8 or RGB32; `dpi` the dots per inch of that image.
    ScanDrawing(QImage image, double dpi);

    double WidthMm() const override;
    double HeightMm() const override;
    double FinestPixelsPerMm() const override { return pixelsPerMm_; }
    bool Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const override;

    const QImage& Image() const { return levels_.front(); }
    // Bytes held: the scan and its halved copies.
    qsizetype Bytes() const;

    // The usual form of a scan's pixels: 1-bit and grey kept, palettes of greys to grey, the rest
    // colour on white.
    static QImage Normalised(QImage image);
    // Half the size each way, each pixel the mean of four (1-bit and grey give grey).
    static QImage Halved(const QImage& image);

private:
    std::vector<QImage> levels_; // [0] the scan, then each half the one before
    double pixelsPerMm_;
};

} // namespace kestrava
