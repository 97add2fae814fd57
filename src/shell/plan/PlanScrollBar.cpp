#include "shell/plan/PlanScrollBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace kestrava {

void PlanScrollBar::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // Hovered or pressed, a part of the bar is drawn lit or sunken from state only QScrollBar knows;
    // bands of whole device pixels need a whole ratio. A bar across is drawn whole: cut into bands of
    // columns, its smooth outlines came out a shade different where they were cut.
    if (underMouse() || mouseGrabber() == this || ratio != std::floor(ratio) || orientation() != Qt::Vertical) {
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    // Each band is drawn on an image of its own size: the style sets clips of its own, so only the
    // image's edge keeps a fill to the band's rows.
    const QRect area = event->rect();
    QPainter painter(this);
    for (int top = area.top(); top <= area.bottom(); top += BandRows) {
        const QRect band(area.left(), top, area.width(), std::min(BandRows, area.bottom() + 1 - top));
        const QSize pixels = band.size() * ratio;
        if (band_.size() != pixels) band_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        band_.setDevicePixelRatio(ratio);
        band_.fill(Qt::transparent);
        {
            QPainter onBand(&band_);
            onBand.translate(-band.topLeft());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &onBand, this);
        }
        painter.drawImage(band.topLeft(), band_);
    }
}

} // namespace kestrava
