/*
 * Draws fills, lines and text given in frame coordinates onto a page through a QPainter. Each
 * drawing call passes its points through Map, which fits the frame set by SetFrame into the page;
 * until that is called the frame is the page itself and points stay where they are. The painter is
 * held by reference and must outlive the surface.
 */
#include "shell/print/PrinterSurface.h"

#include <QPolygonF>
#include <algorithm>

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>

namespace kestrava {
namespace {

QColor ToColor(Rgb colour) { return QColor(colour.R, colour.G, colour.B); }

// A pen of about 0.3 mm, the width of a drawing pen, whatever the printer's resolution.
qreal LineWidth(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const int dpi = device != nullptr ? device->logicalDpiX() : 96;
    // At 600 dpi this gives about 7.1 dots; at 72 dpi 0.85 is raised to 1, so lines do not get
    // thinner than one dot.
    return std::max<qreal>(1.0, 0.3 * dpi / 25.4);
}

} // namespace

PrinterSurface::PrinterSurface(QPainter& painter, const QRectF& page)
    : painter_(painter), page_(page), left_(page.left()), top_(page.top()), right_(page.right()),
      bottom_(page.bottom()) {}

void PrinterSurface::SetFrame(double left, double top, double right, double bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

QPointF PrinterSurface::Map(double x, double y) const {
    const double across = right_ - left_;
    const double down = bottom_ - top_;
    // A frame without width or height would divide by zero below.
    if (across == 0 || down == 0) return page_.topLeft();
    // One scale for both axes: the frame fills the page one way and is centred the other.
    const double scale = std::min(page_.width() / std::abs(across), page_.height() / std::abs(down));
    // A 200 by 100 frame on a 1000 by 1000 page gets scale 5, fills the width and leaves 250 above
    // and below. The sign follows the frame's direction, so its left edge lands on the left even
    // when left is the larger number.
    const double u = (x - (left_ + right_) / 2) * (across > 0 ? scale : -scale);
    const double v = (y - (top_ + bottom_) / 2) * (down > 0 ? scale : -scale);
    return {page_.center().x() + u, page_.center().y() + v};
}

void PrinterSurface::FillRect(double x1, double y1, double x2, double y2, Rgb colour) {
    // Normalized because a reversed frame can swap the mapped corners.
    painter_.fillRect(QRectF(Map(x1, y1), Map(x2, y2)).normalized(), ToColor(colour));
}

void PrinterSurface::FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) {
    if (outline.size() < 3) return;
    QPolygonF polygon;
    for (const SurfacePoint& p : outline) polygon << Map(p.X, p.Y);
    QColor fill = ToColor(colour);
    fill.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(fill);
    painter_.drawPolygon(polygon);
    painter_.restore();
}

void PrinterSurface::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    const Rgb ink = mode_ == PenMode::Blackness ? colours::Black : colour;
    painter_.setPen(QPen(ToColor(ink), LineWidth(painter_), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawLine(Map(x1, y1), Map(x2, y2));
}

void PrinterSurface::Text(double x, double y, const std::string& text, Rgb colour) {
    const QFontMetricsF metrics(painter_.font(), painter_.device());
    const QPointF topLeft = Map(x, y);
    painter_.setPen(ToColor(colour));
    // drawText places the baseline, while y is the top of the text, so the ascent is added. The
    // metrics are taken for the painter's device, to match its resolution.
    painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), QString::fromStdString(text));
}

} // namespace kestrava
