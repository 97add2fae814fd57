#include "shell/artwork/ArtworkPaint.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace kestrava {
namespace {

const QColor Ink = ArtworkInk;
const QColor Accent(232, 122, 16);    // warm orange of the wheel and the tracer lens
const QColor Paper(250, 246, 232);    // the drawing sheet
const QColor Plot(0, 0, 192, 40);     // the measured area, a wash of the ink

// One composition of the planimeter: a plot outline on a sheet, the tracer lens on one of its edges,
// the tracer arm with its measuring wheel, the hinge and the pole arm ending in the pole weight.
struct Design {
    QSizeF Size;
    qreal Corner;
    QPolygonF Parcel;
    QPointF Tip, Elbow, Pole;
    qreal WheelAt; // along the tracer arm, from the hinge
};

const Design& Wide() {
    static const Design design{QSizeF(200, 96),
                               10,
                               QPolygonF({{18, 74}, {14, 40}, {40, 16}, {86, 22}, {100, 52}, {70, 80}}),
                               {93, 37},
                               {150, 16},
                               {182, 78},
                               0.28};
    return design;
}

const Design& Square() {
    static const Design design{QSizeF(96, 96),
                               14,
                               QPolygonF({{12, 74}, {10, 44}, {28, 22}, {56, 28}, {66, 54}, {42, 82}}),
                               {61, 41},
                               {86, 16},
                               {80, 84},
                               0.3};
    return design;
}

// `weight` thickens the strokes for the small icon sizes, where hairlines would vanish.
void Paint(QPainter& p, const Design& d, const QRectF& target, qreal weight) {
    const qreal scale = std::min(target.width() / d.Size.width(), target.height() / d.Size.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(target.center());
    p.scale(scale, scale);
    p.translate(-d.Size.width() / 2, -d.Size.height() / 2);

    const qreal border = 2 * weight;
    p.setPen(QPen(Ink, border));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(QPointF(0, 0), d.Size).adjusted(border / 2, border / 2, -border / 2, -border / 2),
                      d.Corner, d.Corner);

    p.setPen(QPen(Ink, 3.5 * weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Plot);
    p.drawPolygon(d.Parcel);

    p.setPen(QPen(Ink, 3 * weight, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(d.Pole, d.Elbow);
    p.drawLine(d.Elbow, d.Tip);

    // The wheel rolls on the sheet with its axle along the tracer arm, so it shows as an upright ellipse.
    const QLineF arm(d.Elbow, d.Tip);
    p.save();
    p.translate(arm.pointAt(d.WheelAt));
    p.rotate(-arm.angle());
    p.setPen(QPen(Ink, 1.5 * weight));
    p.setBrush(Accent);
    p.drawEllipse(QPointF(0, 0), 3.5, 9);
    p.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
    p.restore();

    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(d.Pole, 6, 6);
    p.setBrush(Accent);
    p.drawEllipse(d.Pole, 2, 2);

    p.setPen(QPen(Ink, 1.5 * weight));
    p.drawEllipse(d.Elbow, 3.5, 3.5);

    p.setPen(QPen(Accent, 2.5 * weight));
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(d.Tip, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawEllipse(d.Tip, 1.5, 1.5);
    p.restore();
}

QImage Blank(QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

void PaintIcon(QPainter& painter, int side) {
    Paint(painter, Square(), QRectF(0, 0, side, side), side < 40 ? 1.8 : 1.0);
}

void PaintLogo(QPainter& painter, QSize logical) {
    // Drawn small (the dialogs' logo is 85 pixels wide) the strokes would thin to hairlines.
    const qreal scale = std::min(logical.width() / Wide().Size.width(), logical.height() / Wide().Size.height());
    Paint(painter, Wide(), QRectF(QPointF(0, 0), QSizeF(logical)), std::clamp(0.75 / scale, 1.0, 2.0));
}

QImage DrawIcon(int side) {
    QImage image = Blank(QSize(side, side));
    QPainter painter(&image);
    PaintIcon(painter, side);
    return image;
}

QImage DrawLogo(QSize logical, qreal devicePixelRatio) {
    QImage image = Blank(QSize(static_cast<int>(std::ceil(logical.width() * devicePixelRatio)),
                               static_cast<int>(std::ceil(logical.height() * devicePixelRatio))));
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    PaintLogo(painter, logical);
    return image;
}

} // namespace kestrava
