#include "shell/Artwork.h"

#include <QApplication>
#include <QColor>
#include <QIconEngine>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <map>

namespace kestrava {
namespace {

const QColor Ink(0, 0, 192);          // the product's dark blue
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

QPixmap SquarePixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Paint(painter, Square(), QRectF(0, 0, size, size), size < 40 ? 1.8 : 1.0);
    return pixmap;
}

// Square bars on whole pixels, so the signs stay crisp on small buttons.
QPixmap SignPixmap(int size, bool plus) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    int thickness = std::max(2, static_cast<int>(std::lround(size / 6.0)));
    if ((size - thickness) % 2 != 0) ++thickness;
    const int margin = static_cast<int>(std::lround(size * 0.15));
    const int across = (size - thickness) / 2;
    painter.fillRect(margin, across, size - 2 * margin, thickness, Ink);
    if (plus) painter.fillRect(across, margin, thickness, size - 2 * margin, Ink);
    return pixmap;
}

QIcon SignIcon(bool plus) {
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48}) icon.addPixmap(SignPixmap(size, plus));
    return icon;
}

// The program icon, drawn only at the sizes asked for and kept: the window system asks for its sizes
// once at start, and drawing all of them up to 256 pixels beforehand was a sixth of the start-up.
class DrawnIconEngine : public QIconEngine {
public:
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::max(1, std::min(size.width(), size.height()));
        QPixmap& cached = drawn_[side];
        if (cached.isNull()) cached = SquarePixmap(side);
        if (mode != QIcon::Disabled) return cached;
        QStyleOption option;
        return QApplication::style() ? QApplication::style()->generatedIconPixmap(mode, cached, &option) : cached;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }
    // What a desktop shows of a program: menus and title bars to task switchers. The window system
    // takes every size listed here when the window appears; larger ones are drawn when asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

private:
    std::map<int, QPixmap> drawn_;
};

} // namespace

QPixmap LogoPixmap(QSize logical, qreal devicePixelRatio) {
    if (logical.isEmpty() || devicePixelRatio <= 0) return {};
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(logical.width() * devicePixelRatio)),
                         static_cast<int>(std::ceil(logical.height() * devicePixelRatio))));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Drawn small (the dialogs' logo is 85 pixels wide) the strokes would thin to hairlines.
    const qreal scale = std::min(logical.width() / Wide().Size.width(), logical.height() / Wide().Size.height());
    Paint(painter, Wide(), QRectF(QPointF(0, 0), QSizeF(logical)), std::clamp(0.75 / scale, 1.0, 2.0));
    return pixmap;
}



QIcon AppIcon() {
    // One engine for the whole run, so the sizes drawn for one window serve the next. Never destroyed:
    // its pixmaps must not outlive the application object at exit.
    static const QIcon* icon = new QIcon(new DrawnIconEngine);
    return *icon;
}

QIcon PlusIcon() { return SignIcon(true); }

QIcon MinusIcon() { return SignIcon(false); }

} // namespace kestrava
