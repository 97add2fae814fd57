#include "platform/qt/drawing/PdfDrawing.h"

#include "platform/qt/drawing/PdfPages.h"
#include "platform/qt/drawing/RasterImage.h"

#include <QPainter>

#include <cmath>

namespace kestrava {

namespace {

constexpr double MmPerPoint = 25.4 / 72;

// Pages render with a transparent background; the paper is white.
QImage OnWhite(const QImage& page) {
    QImage paper(page.size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}

} // namespace

PdfDrawing::PdfDrawing(std::shared_ptr<const PdfPages> document, int page)
    : document_(std::move(document)), page_(page) {
    const QSizeF points = document_->PagePointSize(page_);
    widthMm_ = points.width() * MmPerPoint;
    heightMm_ = points.height() * MmPerPoint;
}

QSize PdfDrawing::SheetPixels(double pixelsPerMm) const {
    return {std::max(1, static_cast<int>(std::lround(widthMm_ * pixelsPerMm))),
            std::max(1, static_cast<int>(std::lround(heightMm_ * pixelsPerMm)))};
}

QImage PdfDrawing::RenderWhole(double pixelsPerMm) const {
    return OnWhite(document_->Render(page_, SheetPixels(pixelsPerMm), QSize(), QRect()));
}

bool PdfDrawing::Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const {
    if (width <= 0 || height <= 0) return false;
    // Qt PDF 6.4 scales a clipped render by (clip width - 1) / image width, from the clip's right()
    // and bottom(), which also shifts it: a clip one pixel wider and taller than the image gives the
    // true scale and place. The tile test holds it to a crop of a whole-page render.
    const QRect clip(x, y, width + 1, height + 1);
    const QImage tile = document_->Render(page_, QSize(width, height), SheetPixels(pixelsPerMm), clip);
    if (tile.isNull()) return false;
    out = ToRaster(OnWhite(tile));
    return true;
}

} // namespace kestrava
