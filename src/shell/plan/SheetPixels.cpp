/*
 * Caches the drawn sheet under the plan view so that a pan by whole pixels redraws just the strips
 * it uncovers. Place records the placement and marks what has gone stale, Refresh has the caller's
 * function draw the stale pixels, and Compose multiplies the plan over the result. They are called
 * in that order: Compose does not look at the stale region and takes whatever is held. Refresh and
 * Compose both go through Pieces to turn view rectangles into storage positions.
 */
#include "shell/plan/SheetPixels.h"

#include "shell/plan/PlanMultiply.h"

#include <cmath>

namespace kestrava {

namespace {

// The % operator keeps the sign of its left side, so a negative remainder is lifted by one size:
// Wrap(-3, 10) gives 7.
int Wrap(int v, int size) {
    const int r = v % size;
    return r < 0 ? r + size : r;
}

bool SameScale(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22();
}

} // namespace

void SheetPixels::Place(QSize devicePixels, const QTransform& paperToDevice, bool inParts) {
    if (pixels_.size() == devicePixels && paperToDevice == placed_ && inParts == inParts_) return;
    const QRect all(QPoint(0, 0), devicePixels);
    const double dx = paperToDevice.dx() - placed_.dx(), dy = paperToDevice.dy() - placed_.dy();
    // Held pixels can be kept if the move is a whole number of pixels, as a fraction would need
    // resampling, and shorter than the view, or nothing would remain.
    const bool scrolls = pixels_.size() == devicePixels && inParts && inParts_ && SameScale(paperToDevice, placed_) &&
                         dx == std::floor(dx) && dy == std::floor(dy) && std::abs(dx) < devicePixels.width() &&
                         std::abs(dy) < devicePixels.height();
    if (pixels_.size() != devicePixels) pixels_ = QImage(devicePixels, QImage::Format_RGB32);
    if (scrolls) {
        // What view pixel p showed, view pixel p + d shows now.
        const QPoint d(static_cast<int>(dx), static_cast<int>(dy));
        // With a width of 100 and origin 0, a pan of 10 to the right makes the origin 90: view
        // column 10 is then still read from stored column 0.
        origin_ = QPoint(Wrap(origin_.x() - d.x(), devicePixels.width()), Wrap(origin_.y() - d.y(), devicePixels.height()));
        stale_.translate(d);
        stale_ = (stale_ & all) | (QRegion(all) - all.translated(d));
    } else {
        origin_ = QPoint(0, 0);
        stale_ = all;
    }
    placed_ = paperToDevice;
    inParts_ = inParts;
}

void SheetPixels::Invalidate(const QRect& area) {
    stale_ |= area & QRect(QPoint(0, 0), pixels_.size());
}

void SheetPixels::Pieces(const QRect& area, const std::function<void(const QRect&, QPoint)>& visit) const {
    const int w = pixels_.width(), h = pixels_.height();
    // View columns from `splitX` on are held wrapped round to the left; rows likewise.
    const int splitX = w - origin_.x(), splitY = h - origin_.y();
    // QRect's second corner is inclusive. With the origin at 0 the split equals the full size, the
    // second span is empty and its pieces are skipped.
    const QRect columns[] = {QRect(QPoint(0, 0), QPoint(splitX - 1, h - 1)), QRect(QPoint(splitX, 0), QPoint(w - 1, h - 1))};
    const int shiftX[] = {origin_.x(), origin_.x() - w};
    const QRect rows[] = {QRect(QPoint(0, 0), QPoint(w - 1, splitY - 1)), QRect(QPoint(0, splitY), QPoint(w - 1, h - 1))};
    const int shiftY[] = {origin_.y(), origin_.y() - h};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const QRect piece = area & columns[i] & rows[j];
            if (!piece.isEmpty()) visit(piece, QPoint(shiftX[i], shiftY[j]));
        }
}

void SheetPixels::Refresh(const QRect& area, const DrawFn& draw) {
    // Drawn whole unless a part is exactly that part of the whole.
    const QRegion due = inParts_ ? stale_ & area : stale_;
    if (due.isEmpty()) return;
    stale_ -= due;
    for (const QRect& rect : due)
        Pieces(rect, [&](const QRect& piece, QPoint offset) { draw(pixels_, piece, offset); });
}

void SheetPixels::Compose(const QImage& plan, const QRect& area, QImage& out) const {
    const QRect within = area & QRect(QPoint(0, 0), pixels_.size()) & plan.rect() & out.rect();
    Pieces(within, [&](const QRect& piece, QPoint offset) {
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            // Shifted by the offset, so that indexing with a view column reaches its stored pixel.
            const QRgb* under = reinterpret_cast<const QRgb*>(pixels_.constScanLine(y + offset.y())) + offset.x();
            MultiplyPlanRow(reinterpret_cast<const QRgb*>(plan.constScanLine(y)) + piece.left(), under + piece.left(),
                            reinterpret_cast<QRgb*>(out.scanLine(y)) + piece.left(), piece.width());
        }
    });
}

} // namespace kestrava
