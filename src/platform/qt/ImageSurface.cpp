#include "platform/qt/ImageSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kestrava {

namespace {

// Letters and labels: small enough to sit beside a figure, large enough to read.
constexpr int TextPixelSize = 13;

QColor ToQColor(Rgb colour) { return QColor(colour.R, colour.G, colour.B); }

// The device pixels of a line from one pixel towards another, leaving out the end
// pixel: the segments of a figure then meet without their shared corner being inverted twice, and
// every pixel is listed once, so exclusive-or drawing can be undone exactly. Lines wider than one
// pixel repeat the run beside itself, across the line's main direction.
std::vector<QPoint> LinePixels(QPoint from, QPoint to, int width) {
    std::vector<QPoint> pixels;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    const QPoint beside = dx >= -dy ? QPoint(0, 1) : QPoint(1, 0);
    int error = dx + dy;
    for (QPoint at = from; at != to;) {
        for (int i = 0; i < width; ++i)
            pixels.push_back(at + i * beside);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += stepY;
        }
    }
    return pixels;
}

} // namespace

ImageSurface::ImageSurface(QSize devicePixels, qreal devicePixelRatio) {
    Resize(devicePixels, devicePixelRatio);
}

void ImageSurface::Resize(QSize devicePixels, qreal devicePixelRatio) {
    image_ = QImage(devicePixels.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    image_.fill(ToQColor(background_));
}

void ImageSurface::SetBackground(Rgb colour) {
    background_ = colour;
    image_.fill(ToQColor(background_));
}

QSizeF ImageSurface::LogicalSize() const { return image_.deviceIndependentSize(); }

void ImageSurface::SetFrame(double left, double top, double right, double bottom) {
    // A frame of no width or height cannot be mapped; keep the one we have.
    if (left == right || top == bottom)
        return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    hasFrame_ = true;
}

QPointF ImageSurface::ToPixels(double x, double y) const {
    if (!hasFrame_)
        return {x, y};
    const QSizeF size = LogicalSize();
    return {(x - left_) * size.width() / (right_ - left_), (y - top_) * size.height() / (bottom_ - top_)};
}

QPointF ImageSurface::ToFrame(QPointF pixels) const {
    if (!hasFrame_)
        return pixels;
    const QSizeF size = LogicalSize();
    if (size.isEmpty())
        return {left_, top_};
    return {left_ + pixels.x() * (right_ - left_) / size.width(),
            top_ + pixels.y() * (bottom_ - top_) / size.height()};
}

QPoint ImageSurface::DevicePixel(double x, double y) const {
    const QPointF pixels = ToPixels(x, y) * image_.devicePixelRatio();
    return {static_cast<int>(std::floor(pixels.x())), static_cast<int>(std::floor(pixels.y()))};
}

bool ImageSurface::BeginPainting(QPainter& painter) {
    if (image_.isNull() || !painter.begin(&image_))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void ImageSurface::FillRect(double x1, double y1, double x2, double y2, Rgb colour) {
    QPainter painter;
    if (!BeginPainting(painter))
        return;
    const QRectF rect = QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized();
    painter.fillRect(rect, ToQColor(colour));
    const qreal ratio = image_.devicePixelRatio();
    Changed(QRectF(rect.topLeft() * ratio, rect.bottomRight() * ratio).toAlignedRect());
}

void ImageSurface::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    if (image_.isNull())
        return;
    const qreal ratio = image_.devicePixelRatio();
    const std::vector<QPoint> pixels =
        LinePixels(DevicePixel(x1, y1), DevicePixel(x2, y2), std::max(1, qRound(ratio)));
    if (pixels.empty())
        return;

    // Each listed device pixel exactly once, written straight into the image: the cursor's cross is
    // drawn and undone on every pass, and a painter for each of its lines would cost more than the lines.
    const QRgb ink = penMode_ == PenMode::Blackness ? qRgb(0, 0, 0) : qRgb(colour.R, colour.G, colour.B);
    const QRect inside = image_.rect();
    uchar* const bits = image_.bits();
    const qsizetype perLine = image_.bytesPerLine();
    QRect drawn;
    for (const QPoint& at : pixels) {
        if (!inside.contains(at))
            continue;
        QRgb& pixel = reinterpret_cast<QRgb*>(bits + at.y() * perLine)[at.x()];
        pixel = penMode_ == PenMode::Xor ? (0xff000000u | ((pixel ^ ink) & 0x00ffffffu)) : ink;
        drawn |= QRect(at, QSize(1, 1));
    }
    if (!drawn.isEmpty())
        Changed(drawn);
}

void ImageSurface::Text(double x, double y, const std::string& text, Rgb colour) {
    QPainter painter;
    if (!BeginPainting(painter))
        return;
    QFont font = painter.font();
    font.setPixelSize(TextPixelSize);
    painter.setFont(font);
    painter.setPen(ToQColor(colour));
    const QPointF topLeft = ToPixels(x, y);
    const QFontMetricsF metrics(font, &image_);
    const QString shown = QString::fromStdString(text);
    painter.drawText(topLeft + QPointF(0, metrics.ascent()), shown);
    // The glyphs' box and the line's, and a few pixels more: glyphs may reach past their advance.
    const QRectF area = metrics.boundingRect(shown).translated(topLeft + QPointF(0, metrics.ascent())) |
                        QRectF(topLeft, QSizeF(metrics.horizontalAdvance(shown), metrics.height()));
    const qreal ratio = image_.devicePixelRatio();
    Changed(QRectF(area.topLeft() * ratio, area.bottomRight() * ratio).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// Every change asks for a repaint: the reader draws the cursor and rubber band without a refresh of its
// own, and the widget coalesces the requests into one paint.
void ImageSurface::Refresh() {
    if (OnChanged)
        OnChanged();
}

void ImageSurface::Changed(const QRect& devicePixels) {
    changed_ |= devicePixels;
    Refresh();
}

QRect ImageSurface::TakeChangedArea() {
    const qreal ratio = image_.devicePixelRatio();
    const QRect device = changed_.isEmpty() ? image_.rect() : changed_ & image_.rect();
    changed_ = QRect();
    // Whole logical pixels that cover the device pixels.
    return QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect();
}

} // namespace kestrava
