#include "platform/qt/ui/ImageSurface.h"

#include <QPolygonF>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kestrava {

namespace {

// Letters and labels: small enough to sit beside a figure, large enough to read.
constexpr int TextPixelSize = 13;

QColor ToQColor(Rgb colour) { return QColor(colour.R, colour.G, colour.B); }

// Calls `plot` for the device pixels of a line from one pixel towards another, leaving out the end
// pixel: the segments of a figure then meet without their shared corner being inverted twice, and
// every pixel is visited once, so exclusive-or drawing can be undone exactly. Lines wider than one
// pixel repeat the run beside itself, across the line's main direction.
template <typename Plot> void ForLinePixels(QPoint from, QPoint to, int width, Plot&& plot) {
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    const bool acrossIsY = dx >= -dy;
    int error = dx + dy;
    int x = from.x(), y = from.y();
    while (x != to.x() || y != to.y()) {
        for (int i = 0; i < width; ++i)
            plot(acrossIsY ? x : x + i, acrossIsY ? y + i : y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

} // namespace

ImageSurface::ImageSurface(QSize devicePixels, qreal devicePixelRatio) {
    font_.setPixelSize(TextPixelSize);
    Resize(devicePixels, devicePixelRatio);
}

ImageSurface::~ImageSurface() { EndPainting(); }

void ImageSurface::Resize(QSize devicePixels, qreal devicePixelRatio) {
    EndPainting();
    layouts_.clear(); // metrics follow the image's pixel ratio
    image_ = QImage(devicePixels.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    image_.fill(ToQColor(background_));
}

void ImageSurface::SetBackground(Rgb colour) {
    background_ = colour;
    EndPainting();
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

void ImageSurface::FillRect(double x1, double y1, double x2, double y2, Rgb colour) {
    QPainter* painter = Painter();
    if (!painter)
        return;
    const QRectF rect = QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized();
    painter->fillRect(rect, ToQColor(colour));
    const qreal ratio = image_.devicePixelRatio();
    Changed(QRectF(rect.topLeft() * ratio, rect.bottomRight() * ratio).toAlignedRect());
}

void ImageSurface::FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) {
    QPainter* painter = Painter();
    if (!painter || outline.size() < 3) return;
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(outline.size()));
    for (const SurfacePoint& p : outline) polygon << ToPixels(p.X, p.Y);
    QColor fill = ToQColor(colour);
    fill.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawPolygon(polygon);
    painter->restore();
    const QRectF box = polygon.boundingRect();
    const qreal ratio = image_.devicePixelRatio();
    Changed(QRectF(box.topLeft() * ratio, box.bottomRight() * ratio).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ImageSurface::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    if (image_.isNull())
        return;
    const QPoint from = DevicePixel(x1, y1), to = DevicePixel(x2, y2);
    if (from == to)
        return;
    const int width = std::max(1, qRound(image_.devicePixelRatio()));
    // The pixels lie in the box of the two ends, widened across the line; a line wholly inside the image
    // needs no test for each pixel.
    const bool acrossIsY = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                    QPoint(std::max(from.x(), to.x()) + (acrossIsY ? 0 : width - 1),
                           std::max(from.y(), to.y()) + (acrossIsY ? width - 1 : 0)));
    const QRect inside = image_.rect();
    const QRect drawn = box & inside;
    if (drawn.isEmpty())
        return;

    // Each pixel exactly once, written straight into the image (also while the text painter is open: it
    // draws into the same memory): the cursor's cross is drawn and undone on every pass, and a painter
    // for each of its lines would cost more than the lines.
    const QRgb ink = penMode_ == PenMode::Blackness ? qRgb(0, 0, 0) : qRgb(colour.R, colour.G, colour.B);
    const bool exclusiveOr = penMode_ == PenMode::Xor;
    uchar* const bits = image_.bits();
    const qsizetype perLine = image_.bytesPerLine();
    const auto put = [&](int x, int y) {
        QRgb& pixel = reinterpret_cast<QRgb*>(bits + y * perLine)[x];
        pixel = exclusiveOr ? (0xff000000u | ((pixel ^ ink) & 0x00ffffffu)) : ink;
    };
    if (drawn == box)
        ForLinePixels(from, to, width, put);
    else
        ForLinePixels(from, to, width, [&](int x, int y) {
            if (inside.contains(x, y))
                put(x, y);
        });
    Changed(drawn);
}

void ImageSurface::Text(double x, double y, const std::string& text, Rgb colour) {
    QPainter* painter = Painter();
    if (!painter)
        return;
    const TextLayout& layout = Layout(text);
    painter->setPen(ToQColor(colour));
    const QPointF topLeft = ToPixels(x, y);
    painter->drawStaticText(topLeft, layout.Shown);
    const QRectF area = layout.Area.translated(topLeft);
    const qreal ratio = image_.devicePixelRatio();
    Changed(QRectF(area.topLeft() * ratio, area.bottomRight() * ratio).toAlignedRect().adjusted(-2, -2, 2, 2));
}

QPainter* ImageSurface::Painter() {
    if (painter_.isActive())
        return &painter_;
    if (image_.isNull() || !painter_.begin(&image_))
        return nullptr;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(font_);
    return &painter_;
}

void ImageSurface::EndPainting() const {
    if (painter_.isActive())
        painter_.end();
}

const QImage& ImageSurface::Image() const {
    // Whoever looks at the image (or copies it) gets it finished, and a later drawing begins anew.
    EndPainting();
    return image_;
}

const ImageSurface::TextLayout& ImageSurface::Layout(const std::string& text) {
    auto found = layouts_.find(text);
    if (found != layouts_.end())
        return found->second;
    // Figure letters and labels repeat on every redraw; the cache is bounded, though a session only
    // ever has a few hundred of them.
    if (layouts_.size() >= MaxTextLayouts)
        layouts_.clear();
    const QString shown = QString::fromStdString(text);
    const QFontMetricsF metrics(font_, &image_);
    TextLayout layout;
    layout.Shown = QStaticText(shown);
    layout.Shown.setTextFormat(Qt::PlainText);
    // The glyphs' box and the line's, and a few pixels more: glyphs may reach past their advance.
    layout.Area = metrics.boundingRect(shown).translated(0, metrics.ascent()) |
                  QRectF(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(shown), metrics.height()));
    return layouts_.emplace(text, std::move(layout)).first->second;
}

// Every change asks for a repaint: the reader draws the cursor and rubber band without a refresh of its
// own, and the widget coalesces the requests into one paint.
void ImageSurface::Refresh() {
    if (OnChanged)
        OnChanged();
}

void ImageSurface::Erase() {
    image_.fill(ToQColor(background_));
    Changed(image_.rect());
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
