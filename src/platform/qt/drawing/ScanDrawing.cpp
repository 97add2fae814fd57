#include "platform/qt/drawing/ScanDrawing.h"

#include "platform/qt/drawing/RasterImage.h"

#include <QPainter>

#include <cmath>

namespace kestrava {

ScanDrawing::ScanDrawing(QImage image, double dpi) : ScanDrawing(ScanLevels::FromImage(std::move(image)), dpi) {}

ScanDrawing::ScanDrawing(ScanLevels levels, double dpi) : levels_(std::move(levels)), pixelsPerMm_(dpi / 25.4) {}

double ScanDrawing::WidthMm() const { return levels_.Size().width() / pixelsPerMm_; }
double ScanDrawing::HeightMm() const { return levels_.Size().height() / pixelsPerMm_; }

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
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

bool ScanDrawing::Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const {
    if (width <= 0 || height <= 0 || !(pixelsPerMm > 0) || levels_.Empty()) return false;
    // The smallest copy still at least as fine as asked for, so that it is averaged down, never up.
    std::size_t k = 0;
    while (k + 1 < levels_.Count() && pixelsPerMm_ / std::ldexp(1.0, int(k + 1)) >= pixelsPerMm) ++k;
    // While the scan is still read, the finest level in memory stands in for a spilled one, and only
    // the rows read so far are drawn: the tile is partial, to be rendered again.
    bool partial = false;
    if (!levels_.Whole()) {
        while (k + 1 < levels_.Count() && levels_.Level(k).Offset >= 0) {
            ++k;
            partial = true;
        }
    }
    const ScanLevel& level = levels_.Level(k);
    const double factor = (pixelsPerMm_ / std::ldexp(1.0, int(k))) / pixelsPerMm; // level pixels per tile pixel
    const QRectF wanted(x * factor, y * factor, width * factor, height * factor);
    const QRect inside = wanted.toAlignedRect().intersected(QRect(0, 0, level.Width, level.Height));
    const QRect take = inside.intersected(QRect(0, 0, level.Width, levels_.RowsThere(k)));
    partial = partial || take != inside;
    const bool grey = level.Depth != scan_halving::Depth::Colour;
    QImage tile(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    tile.fill(Qt::white);
    if (!take.isEmpty()) {
        // Only the part needed is copied and widened for painting.
        const QImage part = levels_.Part(k, take);
        if (part.isNull()) return false;
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target((take.x() - wanted.x()) / factor, (take.y() - wanted.y()) / factor, take.width() / factor,
                            take.height() / factor);
        painter.drawImage(target, part);
    }
    out = ToRaster(tile);
    out.Partial = partial;
    return true;
}

} // namespace kestrava
