#pragma once
#include "platform/Surface.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

namespace kestrava {

// The plan view's drawing: a surface on an image the window paints. Exclusive-or drawing is exact
// (no antialiasing), so drawing a line twice leaves the pixels as they were.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(QSize devicePixels = {}, qreal devicePixelRatio = 1.0);

    // A new image of the given size, cleared to the background; the owner redraws what it wants.
    void Resize(QSize devicePixels, qreal devicePixelRatio);
    // Sets the background colour and clears the whole image to it, as a window's background does.
    void SetBackground(Rgb colour);
    Rgb Background() const { return background_; }
    const QImage& Image() const { return image_; }

    // Frame coordinates of a point given in the image's device-independent pixels, and back.
    QPointF ToFrame(QPointF pixels) const;
    QPointF ToPixels(double x, double y) const;

    // Called by Refresh, so the window can repaint.
    std::function<void()> OnChanged;
    // What the window needs to repaint, in device-independent pixels: the part drawn on since the last
    // call, or the whole image when nothing was drawn (a Refresh of its own asks for all). Forgets it.
    QRect TakeChangedArea();

    void SetFrame(double left, double top, double right, double bottom) override;
    void SetPenMode(PenMode mode) override { penMode_ = mode; }
    PenMode GetPenMode() const override { return penMode_; }
    void FillRect(double x1, double y1, double x2, double y2, Rgb colour) override;
    void Line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void Text(double x, double y, const std::string& text, Rgb colour) override;
    void Refresh() override;

private:
    QSizeF LogicalSize() const;
    // The device pixel that holds a frame point.
    QPoint DevicePixel(double x, double y) const;
    bool BeginPainting(QPainter& painter);
    // Notes device pixels drawn on, then refreshes.
    void Changed(const QRect& devicePixels);

    QImage image_;
    QRect changed_; // device pixels drawn on since the owner last asked
    Rgb background_ = colours::WindowGrey;
    PenMode penMode_ = PenMode::Copy;
    // Until a frame is set, frame units are the image's device-independent pixels, y down.
    bool hasFrame_ = false;
    double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
};

} // namespace kestrava
