#include "platform/qt/ImageSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QString>

namespace kestrava {

namespace {

// Letters and labels: small enough to sit beside a figure, large enough to read.
constexpr int TextPixelSize = 13;

QColor ToQColor(Rgb colour) { return QColor(colour.R, colour.G, colour.B); }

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
}

void ImageSurface::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    QPainter painter;
    if (!BeginPainting(painter))
        return;
    QColor penColour = ToQColor(colour);
    switch (penMode_) {
    case PenMode::Copy:
        break;
    case PenMode::Xor:
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case PenMode::Blackness:
        penColour = Qt::black;
        break;
    }
    // One device-independent pixel wide; the painter scales it with the image's pixel ratio.
    QPen pen(penColour, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(ToPixels(x1, y1), ToPixels(x2, y2));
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
    painter.drawText(topLeft + QPointF(0, metrics.ascent()), QString::fromStdString(text));
}

void ImageSurface::Refresh() {
    if (OnChanged)
        OnChanged();
}

} // namespace kestrava
