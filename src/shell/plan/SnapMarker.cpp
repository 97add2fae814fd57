/*
 * Holds one snap mark and draws it over the plan, telling the caller which pixels to repaint when
 * it changes. Show stores the new kind and point and returns the old and new areas joined; Paint
 * then strokes the outline that Shape builds for the stored state. Without a kind there is no area
 * and nothing is drawn.
 */
#include "shell/plan/SnapMarker.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace kestrava {

namespace {

// A colour of its own, not one the plan draws with, on a white rim so it shows on black lines too.
const QColor MarkColour(230, 100, 0);
constexpr double MarkWidth = 1.5;
constexpr double RimWidth = 3.5;

QPainterPath Shape(SnapKind kind, QPointF c) {
    const double s = SnapMarker::Size;
    QPainterPath path;
    switch (kind) {
    case SnapKind::End: path.addRect(QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s)); break;
    case SnapKind::Mid:
        path.moveTo(c.x(), c.y() - s);
        path.lineTo(c.x() + s, c.y() + s * 0.8);
        path.lineTo(c.x() - s, c.y() + s * 0.8);
        path.closeSubpath();
        break;
    case SnapKind::Crossing:
        path.moveTo(c.x() - s, c.y() - s);
        path.lineTo(c.x() + s, c.y() + s);
        path.moveTo(c.x() + s, c.y() - s);
        path.lineTo(c.x() - s, c.y() + s);
        break;
    case SnapKind::OnLine:
        // The foot of a perpendicular: a base through the point, an upright and its small square.
        path.moveTo(c.x() - s, c.y());
        path.lineTo(c.x() + s, c.y());
        path.moveTo(c.x(), c.y());
        path.lineTo(c.x(), c.y() - s);
        path.moveTo(c.x(), c.y() - s / 2);
        path.lineTo(c.x() + s / 2, c.y() - s / 2);
        path.lineTo(c.x() + s / 2, c.y());
        break;
    case SnapKind::Vertex: path.addEllipse(c, s, s); break;
    }
    return path;
}

} // namespace

QRect SnapMarker::Show(std::optional<SnapKind> kind, QPointF at) {
    // Taken before the fields change, or the old mark would stay on screen. An unchanged mark
    // returns an empty rectangle, and while hidden the point does not matter.
    const QRect before = Area();
    if (kind == kind_ && (!kind || at == at_)) return {};
    kind_ = kind;
    at_ = at;
    return before | Area();
}

QRect SnapMarker::Area() const {
    if (!kind_) return {};
    // 5 + 3.5 is cut to 8, and 2 more make 10, a square of 21 pixels. The extra 2 cover the cut,
    // the rounding of the centre and soft edges.
    const int reach = static_cast<int>(Size + RimWidth) + 2;
    return QRect(at_.toPoint() - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
}

void SnapMarker::Paint(QPainter& painter) const {
    if (!kind_) return;
    const QPainterPath path = Shape(*kind_, at_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The wide white stroke goes first; the narrower one over it leaves (3.5 - 1.5) / 2 = 1 pixel
    // of rim on each side.
    painter.setPen(QPen(Qt::white, RimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(MarkColour, MarkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

} // namespace kestrava
