#pragma once
#include "digitiser/DigitiserState.h"

namespace kestrava {

// A rectangle of the plan in tablet counts, y growing upwards (Top > Bottom).
struct CountRect {
    double Left = 0;
    double Top = 1;
    double Right = 1;
    double Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
};

// The smallest rectangle holding both.
CountRect United(const CountRect& a, const CountRect& b);

// A point of the plan view in device-independent pixels, y growing downwards.
struct PixelPoint {
    double X = 0;
    double Y = 0;
};

// One scroll bar: the whole plan with the margins the view may show beside it, and the part in view,
// in pixels at the current zoom.
struct ScrollRange {
    double Total = 0;
    double Page = 0;
    double Position = 0;
};

// Tablet counts and plan-view pixels, both ways, with one scale for both axes. At zoom 1 the whole
// plan (the content) is letter-boxed into the viewport, centred; above it the view is magnified about
// a chosen point and kept within the content and the letter-box margins the fitted view shows beside
// it, as many pixels wide at any zoom. Until the viewport has a size the content is the frame.
class ViewTransform {
public:
    static constexpr double MaxZoom = 256;
    // One wheel notch or one Zoom In.
    static constexpr double Step = 1.25;

    // Keeps the zoom and the middle of the view where they can stay.
    void SetContent(const CountRect& content);
    void SetViewport(double widthPx, double heightPx);
    bool HasViewport() const { return width_ > 0 && height_ > 0; }
    const CountRect& Content() const { return content_; }

    double Zoom() const { return zoom_; }
    // Zoom (clamped to 1 ... MaxZoom) keeping the plan point under the pixel (px, py) where it is.
    void ZoomAbout(double zoom, double px, double py);
    void ZoomBy(double factor, double px, double py) { ZoomAbout(zoom_ * factor, px, py); }
    // About the middle of the view.
    void ZoomBy(double factor) { ZoomBy(factor, width_ / 2, height_ / 2); }
    void Fit();
    // Magnified (within 1 ... MaxZoom) and centred so that `area` fills the view; Fit without a viewport.
    void FitTo(const CountRect& area);
    // Moves the plan with the pointer by (dx, dy) pixels, as a drag does.
    void PanPixels(double dx, double dy);
    // Puts the view at these scroll-bar positions (pixels from the content's left and top edges).
    void ScrollTo(double horizontal, double vertical);

    // The frame to draw in: what the viewport shows, in counts.
    CountRect Visible() const;
    PixelPoint ToPixels(double x, double y) const;
    // At full precision: a pointer position between pixels gives counts between theirs.
    TabletPoint ToCounts(double px, double py) const;
    double PixelsPerCount() const;
    // How far apart in counts two neighbouring pixels are: the mouse's resolution at this zoom.
    double CountsPerPixel() const { return 1 / PixelsPerCount(); }
    ScrollRange Horizontal() const;
    ScrollRange Vertical() const;

private:
    double FitScale() const;
    // Where the view may go: the content and the fitted view's margins beside it, in counts at this zoom.
    CountRect Reach() const;
    void Clamp();

    CountRect content_;
    bool placed_ = false;
    double width_ = 0;
    double height_ = 0;
    double zoom_ = 1;
    double centreX_ = 0.5;
    double centreY_ = 0.5;
};

} // namespace kestrava
