/*
 * Serves tiles of a scan at a requested scale from a chain of images, each about half the size of
 * the one before. The constructor fills the chain through Halved and nothing changes it
 * afterwards, so level k has the scan's pixels per millimetre divided by 2^k. Render relies on
 * that relation both to choose a level and to map the tile onto it. Halved reads pixel bytes
 * directly, so images are expected in one of the three formats that Normalised returns.
 */
#include "platform/qt/ScanDrawing.h"

#include "platform/qt/RasterImage.h"

#include <QPainter>

#include <cmath>

namespace kestrava {

namespace {

// Halving stops once the overview is this small.
constexpr int OverviewSide = 512;

} // namespace

ScanDrawing::ScanDrawing(QImage image, double dpi) : pixelsPerMm_(dpi / 25.4) {
    levels_.push_back(std::move(image));
    // A 5000 x 7000 scan gives 2500 x 3500, 1250 x 1750, 625 x 875 and 312 x 437, where the loop
    // ends with five levels; a scan already within the limit stays alone.
    while (std::max(levels_.back().width(), levels_.back().height()) > OverviewSide)
        levels_.push_back(Halved(levels_.back()));
}

double ScanDrawing::WidthMm() const { return levels_.front().width() / pixelsPerMm_; }
double ScanDrawing::HeightMm() const { return levels_.front().height() / pixelsPerMm_; }

qsizetype ScanDrawing::Bytes() const {
    qsizetype total = 0;
    for (const QImage& level : levels_) total += level.sizeInBytes();
    return total;
}

QImage ScanDrawing::Normalised(QImage image) {
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Grayscale8: return image;
    case QImage::Format_MonoLSB: return image.convertToFormat(QImage::Format_Mono);
    default: break;
    }
    if (image.isGrayscale() && !image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_Grayscale8);
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.setDotsPerMeterX(image.dotsPerMeterX());
    paper.setDotsPerMeterY(image.dotsPerMeterY());
    // RGB32 holds no alpha, so painting over white gives transparent areas the colour of paper.
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

QImage ScanDrawing::Halved(const QImage& image) {
    const int w = std::max(1, image.width() / 2), h = std::max(1, image.height() / 2);
    if (image.format() == QImage::Format_RGB32)
        return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage half(w, h, QImage::Format_Grayscale8);
    const bool mono = image.format() == QImage::Format_Mono;
    // One source pixel's grey: a set bit of a 1-bit scan is its colour table's first or second entry.
    const uchar zero = mono ? static_cast<uchar>(qGray(image.color(0))) : 0;
    const uchar one = mono ? static_cast<uchar>(qGray(image.color(1))) : 0;
    auto grey = [&](const uchar* line, int x) -> int {
        if (!mono) return line[x];
        // Mono packs the leftmost pixel in the highest bit: x = 10 is in byte 1, shifted right by
        // 5.
        return (line[x >> 3] >> (7 - (x & 7))) & 1 ? one : zero;
    };
    // Rounding down leaves out the last column or row of an odd size, so these clamps take effect
    // only where the image is one pixel wide or high.
    const int lastX = image.width() - 1, lastY = image.height() - 1;
    for (int y = 0; y < h; ++y) {
        const uchar* a = image.constScanLine(std::min(2 * y, lastY));
        const uchar* b = image.constScanLine(std::min(2 * y + 1, lastY));
        uchar* out = half.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, lastX), x1 = std::min(2 * x + 1, lastX);
            // Adding 2 rounds to the nearest grey: 0, 0, 0 and 255 give 257 / 4 = 64.
            out[x] = static_cast<uchar>((grey(a, x0) + grey(a, x1) + grey(b, x0) + grey(b, x1) + 2) / 4);
        }
    }
    return half;
}

bool ScanDrawing::Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const {
    if (width <= 0 || height <= 0 || !(pixelsPerMm > 0)) return false;
    // The smallest copy still at least as fine as asked for, so that it is averaged down, never up.
    std::size_t k = 0;
    while (k + 1 < levels_.size() && pixelsPerMm_ / std::ldexp(1.0, int(k + 1)) >= pixelsPerMm) ++k;
    const QImage& level = levels_[k];
    // A 300 dpi scan has 11.81 pixels per mm. Asked for 4, level 1 (5.91) is still fine enough and
    // level 2 (2.95) is not, so k is 1 and factor about 1.48.
    const double factor = (pixelsPerMm_ / std::ldexp(1.0, int(k))) / pixelsPerMm; // level pixels per tile pixel
    const QRectF wanted(x * factor, y * factor, width * factor, height * factor);
    const QRect take = wanted.toAlignedRect().intersected(level.rect());
    const bool grey = level.format() != QImage::Format_RGB32;
    QImage tile(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    tile.fill(Qt::white);
    if (!take.isEmpty()) {
        // Only the part needed is copied and widened for painting.
        const QImage part = level.copy(take).convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The aligned rectangle was rounded outwards to whole level pixels; the fractional target
        // puts them back in their true place, so that neighbouring tiles line up.
        const QRectF target((take.x() - wanted.x()) / factor, (take.y() - wanted.y()) / factor, take.width() / factor,
                            take.height() / factor);
        painter.drawImage(target, part);
    }
    out = ToRaster(tile);
    return true;
}

} // namespace kestrava
