/*
 * Fills a sheet with random rooms until a budget of strokes is used up. One count of strokes runs
 * through walls, arcs, curve and hatching and is tested before each of them, so a plan may stop in
 * the middle of a room. The values come from one generator local to the call, so an added or
 * removed draw from it changes everything that follows.
 */
#include "DensePlan.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>

namespace kestrava::drawing_maker {

namespace {

// A fixed sequence, so that a page has the same content on every machine and run.
class Numbers {
public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly, so the result lies in [0, 1) and never reaches 1.
        return double(state_ >> 11) / double(1ULL << 53);
    }
    double Between(double a, double b) { return a + (b - a) * Next(); }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

} // namespace

void DrawDensePlan(QPainter& painter, QSizeF paperMm, int lines, double perMm) {
    Numbers n;
    const double widths[] = {0.13, 0.18, 0.25, 0.35, 0.5};
    const QColor colours[] = {Qt::black, Qt::darkGray, QColor(0, 0, 160), QColor(150, 0, 0)};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(2.5 * perMm)));
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    const double left = 15, top = 15, right = paperMm.width() - 15, bottom = paperMm.height() - 40;
    auto at = [perMm](double x, double y) { return QPointF(x * perMm, y * perMm); };
    auto pen = [&](int i) {
        painter.setPen(QPen(colours[i % 4], widths[i % 5] * perMm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    int drawn = 0, room = 0;
    while (drawn < lines) {
        // A room: four walls, a door swing, curves, hatching in a part of it, now and then a label.
        const double w = n.Between(3, 25), h = n.Between(3, 20);
        // The range shrinks by the room's own size to keep its walls inside the margins: on 420 mm
        // paper a room 25 wide starts between 15 and 380.
        const double x = n.Between(left, right - w), y = n.Between(top, bottom - h);
        pen(room);
        const QPointF corners[] = {at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h)};
        for (int i = 0; i < 4 && drawn < lines; ++i, ++drawn) painter.drawLine(corners[i], corners[(i + 1) % 4]);
        for (int i = 0; i < 3 && drawn < lines; ++i, ++drawn) {
            const double r = n.Between(0.8, std::min(w, h) / 2);
            // Here r is the side of the arc's box, not its radius. Qt takes angles in sixteenths
            // of a degree.
            painter.drawArc(QRectF(at(x + n.Between(0, w - r), y + n.Between(0, h - r)), QSizeF(r, r) * perMm),
                            static_cast<int>(n.Between(0, 360)) * 16, static_cast<int>(n.Between(45, 270)) * 16);
        }
        if (drawn < lines) {
            QPainterPath curve(at(x, y + h / 2));
            curve.cubicTo(at(x + w / 3, y + n.Between(0, h)), at(x + 2 * w / 3, y + n.Between(0, h)), at(x + w, y + h / 2));
            painter.drawPath(curve);
            ++drawn;
        }
        pen(room + 1);
        const double step = n.Between(0.6, 1.5), hw = w * n.Between(0.3, 0.7), hh = h * n.Between(0.3, 0.7);
        // Both ends have offsets from (x, y) that add up to d. With hw 6, hh 4 and d 5 the line
        // runs from (1, 4) to (5, 0).
        for (double d = step; d < hw + hh && drawn < lines; d += step, ++drawn) {
            // A 45-degree hatch line across the rectangle (x, y, hw, hh).
            const QPointF from = at(x + std::max(0.0, d - hh), y + std::min(d, hh));
            const QPointF to = at(x + std::min(d, hw), y + std::max(0.0, d - hw));
            painter.drawLine(from, to);
        }
        // Labels don't count as strokes. At 1:100, 100 square millimetres make one square metre,
        // so a 20 by 10 room reads 2.00.
        if (room % 5 == 0) {
            painter.setPen(Qt::black);
            painter.drawText(at(x + 0.5, y + h - 0.8), QStringLiteral("R%1  %2 m\u00b2").arg(room).arg(w * h / 100, 0, 'f', 2));
        }
        ++room;
    }
}

} // namespace kestrava::drawing_maker
