/*
 * Darkens the drawing by the plan, channel by channel and row by row; white runs are skipped and
 * the rest goes through MultiplyPixel.
 */
#include "shell/PlanMultiply.h"

namespace kestrava {

namespace {

inline void MultiplyPixel(QRgb& under, QRgb p) {
    // The mask drops alpha, so white counts as white whatever its top byte holds.
    if ((p & 0xffffffu) == 0xffffffu) return;
    const QRgb d = under;
    // Adding 127 rounds to nearest: 200 times 128 gives 25727 / 255 = 100. qRgb makes the result
    // opaque.
    under = qRgb((qRed(d) * qRed(p) + 127) / 255, (qGreen(d) * qGreen(p) + 127) / 255, (qBlue(d) * qBlue(p) + 127) / 255);
}

} // namespace

void MultiplyPlan(QImage& drawing, const QImage& plan, const QRect& devicePixels) {
    const QRect area = devicePixels & drawing.rect() & plan.rect();
    // The plan is mostly white: runs of eight white pixels are passed over with one test.
    constexpr int Run = 8;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* over = reinterpret_cast<const QRgb*>(plan.constScanLine(y));
        QRgb* under = reinterpret_cast<QRgb*>(drawing.scanLine(y));
        int x = area.left();
        const int end = area.right() + 1;
        for (; x + Run <= end; x += Run) {
            QRgb all = over[x];
            for (int k = 1; k < Run; ++k) all &= over[x + k];
            if ((all & 0xffffffu) == 0xffffffu) continue;
            for (int k = 0; k < Run; ++k) MultiplyPixel(under[x + k], over[x + k]);
        }
        // The rest of the row: of 19 pixels, two runs take 16 and this loop 3.
        for (; x < end; ++x) MultiplyPixel(under[x], over[x]);
    }
}

} // namespace kestrava
