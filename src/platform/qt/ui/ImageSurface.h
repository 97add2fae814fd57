#pragma once
#include "platform/Surface.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <functional>
#include <string>
#include <unordered_map>

namespace kestrava {

// The plan view's drawing: a surface on an image the window paints. Exclusive-or drawing is exact
// (no antialiasing), so drawing a line twice leaves the pixels as they were.
class ImageSurface : public Surface {
public:
    explicit ImageSurface(QSize devicePixels = {}, qreal devicePixelRatio = 1.0);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // A new image of the given size, cleared to the background; the owner redraws what it wants.
    void Resize(QSize devicePixels, qreal devicePixelRatio);
    // Sets the background colour and clears the whole image to it, as a window's background does.
    void SetBackground(Rgb colour);
    Rgb Background() const { return background_; }
    // The drawing so far. Fills and texts share one painter until the image is looked at.
    const QImage& Image() const;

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
    void FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) override;
    void Text(double x, double y, const std::string& text, Rgb colour) override;
    void Refresh() override;
    void Erase() override;

private:
    QSizeF LogicalSize() const;
    // The device pixel that holds a frame point.
    QPoint DevicePixel(double x, double y) const;
    // The painter for fills and texts, begun on first use and kept until the image is looked at, so a
    // redraw of many letters and labels uses one. Null without an image.
    QPainter* Painter();
    void EndPainting() const;
    // A text laid out once: a redraw draws the same letters and labels again and again.
    struct TextLayout {
        QStaticText Shown;
        QRectF Area; // the glyphs' box and the line's, relative to the text's top-left corner
    };
    const TextLayout& Layout(const std::string& text);
    static constexpr std::size_t MaxTextLayouts = 4096;
    // Notes device pixels drawn on, then refreshes.
    void Changed(const QRect& devicePixels);

    QImage image_;
    mutable QPainter painter_;
    QFont font_;
    std::unordered_map<std::string, TextLayout> layouts_;
    QRect changed_; // device pixels drawn on since the owner last asked
    Rgb background_ = colours::WindowGrey;
    PenMode penMode_ = PenMode::Copy;
    // Until a frame is set, frame units are the image's device-independent pixels, y down.
    bool hasFrame_ = false;
    double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
};

} // namespace kestrava
