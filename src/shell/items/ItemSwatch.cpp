/*
 * Paints an item's colour into a pixmap, frames it in dark grey and wraps it as an icon.
 */
#include "shell/items/ItemSwatch.h"

#include <QPainter>
#include <QPixmap>

namespace kestrava {

QIcon ItemSwatch(Rgb colour, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(colour.R, colour.G, colour.B));
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    // A one-pixel pen covers one pixel more than the given size: 13 covers 14.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

} // namespace kestrava
