/*
 * Multiplies the plan into the drawing in place, one row at a time, over the pixels that the given
 * area and both images share.
 */
#include "shell/plan/PlanMultiply.h"

namespace kestrava {

namespace {

inline QRgb Multiplied(QRgb d, QRgb p) {
    if ((p & 0xffffffu) == 0xffffffu) return d;
    // Adding 127 rounds to the nearest value: 200 times 150 is 30000, which gives 118 where plain
    // division would give 117.
    return qRgb((qRed(d) * qRed(p) + 127) / 255, (qGreen(d) * qGreen(p) + 127) / 255, (qBlue(d) * qBlue(p) + 127) / 255);
}

} // namespace

void MultiplyPlanRow(const QRgb* plan, const QRgb* under, QRgb* out, int count) {
    // The plan is mostly white: runs of eight white pixels are passed over with one test.
    constexpr int Run = 8;
    int x = 0;
    for (; x + Run <= count; x += Run) {
        // A bit survives the ANDs only if all eight pixels have it, so one pixel that is not white
        // spoils the result.
        QRgb all = plan[x];
        for (int k = 1; k < Run; ++k) all &= plan[x + k];
        if ((all & 0xffffffu) == 0xffffffu) {
            if (out != under)
                for (int k = 0; k < Run; ++k) out[x + k] = under[x + k];
            continue;
        }
        for (int k = 0; k < Run; ++k) out[x + k] = Multiplied(under[x + k], plan[x + k]);
    }
    for (; x < count; ++x) out[x] = Multiplied(under[x], plan[x]);
}

void MultiplyPlan(QImage& drawing, const QImage& plan, const QRect& devicePixels) {
    // With no overlap the rectangle is empty and the loop does not run.
    const QRect area = devicePixels & drawing.rect() & plan.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* under = reinterpret_cast<QRgb*>(drawing.scanLine(y)) + area.left();
        MultiplyPlanRow(reinterpret_cast<const QRgb*>(plan.constScanLine(y)) + area.left(), under, under, area.width());
    }
}

} // namespace kestrava
