#include "shell/about/Artwork.h"

#include "shell/artwork/ArtworkPaint.h"
#include "shell/artwork/PrerenderedArtwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <map>

namespace kestrava {
namespace {

// The pictures every start shows come drawn by the build; other sizes are drawn when asked for.
QPixmap SquarePixmap(int size) {
    const QImage drawn = PrerenderedIcon(size);
    return QPixmap::fromImage(drawn.isNull() ? DrawIcon(size) : drawn);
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
    painter.fillRect(margin, across, size - 2 * margin, thickness, ArtworkInk);
    if (plus) painter.fillRect(across, margin, thickness, size - 2 * margin, ArtworkInk);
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
        QList<QSize> sizes;
        for (int side : WindowIconSides) sizes.append(QSize(side, side));
        return sizes;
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
    const QImage drawn = PrerenderedLogo(logical, devicePixelRatio);
    return QPixmap::fromImage(drawn.isNull() ? DrawLogo(logical, devicePixelRatio) : drawn);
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
