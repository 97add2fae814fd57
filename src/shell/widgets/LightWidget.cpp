#include "shell/widgets/LightWidget.h"

#include <QPainter>

namespace kestrava {

LightWidget::LightWidget(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LightWidget::SetColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

// 90 x 135 twips in the design, a dot of about 6 x 9 pixels; a round dot reads better.
QSize LightWidget::sizeHint() const { return {10, 10}; }

void LightWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour_);
    const qreal side = qMin(width(), height()) - 1.0;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

} // namespace kestrava
