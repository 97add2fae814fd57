#include "core/view/ViewTransform.h"

#include <algorithm>

namespace kestrava {

CountRect United(const CountRect& a, const CountRect& b) {
    return {std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

void ViewTransform::SetContent(const CountRect& content) {
    if (content.Width() <= 0 || content.Height() <= 0) return;
    content_ = content;
    // A fitted view stays fitted to the new content; a magnified one keeps its middle where it can.
    if (!placed_ || zoom_ == 1) {
        placed_ = true;
        centreX_ = (content.Left + content.Right) / 2;
        centreY_ = (content.Top + content.Bottom) / 2;
    }
    Clamp();
}

void ViewTransform::SetViewport(double widthPx, double heightPx) {
    width_ = std::max(0.0, widthPx);
    height_ = std::max(0.0, heightPx);
    Clamp();
}

double ViewTransform::FitScale() const {
    if (!HasViewport()) return 1;
    return std::min(width_ / content_.Width(), height_ / content_.Height());
}

double ViewTransform::PixelsPerCount() const { return FitScale() * zoom_; }

CountRect ViewTransform::Reach() const {
    if (!HasViewport()) return content_;
    // The margins keep their width in pixels: zooming in about a point of the sheet then never needs
    // more of them than the view had, so the point stays under the pointer from the first notch, and
    // the sheet never leaves the view.
    const double fit = FitScale(), s = PixelsPerCount();
    const double acrossMargin = std::max(0.0, width_ - content_.Width() * fit) / (2 * s);
    const double upMargin = std::max(0.0, height_ - content_.Height() * fit) / (2 * s);
    return {content_.Left - acrossMargin, content_.Top + upMargin, content_.Right + acrossMargin,
            content_.Bottom - upMargin};
}

void ViewTransform::Clamp() {
    const double s = PixelsPerCount();
    const CountRect reach = Reach();
    // A view as wide as the reach (the fitted view) is centred on it; a narrower one stays within it.
    auto clampAxis = [](double centre, double low, double high, double half) {
        if (2 * half >= high - low) return (low + high) / 2;
        return std::clamp(centre, low + half, high - half);
    };
    centreX_ = clampAxis(centreX_, reach.Left, reach.Right, width_ / (2 * s));
    centreY_ = clampAxis(centreY_, reach.Bottom, reach.Top, height_ / (2 * s));
}

void ViewTransform::ZoomAbout(double zoom, double px, double py) {
    const TabletPoint anchor = ToCounts(px, py);
    zoom_ = std::clamp(zoom, 1.0, MaxZoom);
    const double s = PixelsPerCount();
    // The anchor stays under the same pixel: solve for the centre.
    centreX_ = anchor.X - (px - width_ / 2) / s;
    centreY_ = anchor.Y + (py - height_ / 2) / s;
    Clamp();
}

void ViewTransform::Fit() {
    zoom_ = 1;
    centreX_ = (content_.Left + content_.Right) / 2;
    centreY_ = (content_.Top + content_.Bottom) / 2;
    Clamp();
}

void ViewTransform::FitTo(const CountRect& area) {
    if (!HasViewport() || !(area.Width() > 0) || !(area.Height() > 0)) {
        Fit();
        return;
    }
    zoom_ = std::clamp(std::min(width_ / area.Width(), height_ / area.Height()) / FitScale(), 1.0, MaxZoom);
    centreX_ = (area.Left + area.Right) / 2;
    centreY_ = (area.Top + area.Bottom) / 2;
    Clamp();
}

void ViewTransform::PanPixels(double dx, double dy) {
    const double s = PixelsPerCount();
    centreX_ -= dx / s;
    centreY_ += dy / s;
    Clamp();
}

void ViewTransform::ScrollTo(double horizontal, double vertical) {
    const double s = PixelsPerCount();
    const CountRect reach = Reach();
    centreX_ = reach.Left + (horizontal + width_ / 2) / s;
    centreY_ = reach.Top - (vertical + height_ / 2) / s;
    Clamp();
}

CountRect ViewTransform::Visible() const {
    if (!HasViewport()) return content_;
    const double s = PixelsPerCount();
    const double halfWidth = width_ / (2 * s), halfHeight = height_ / (2 * s);
    return {centreX_ - halfWidth, centreY_ + halfHeight, centreX_ + halfWidth, centreY_ - halfHeight};
}

PixelPoint ViewTransform::ToPixels(double x, double y) const {
    const CountRect v = Visible();
    const double s = HasViewport() ? PixelsPerCount() : 1;
    return {(x - v.Left) * s, (v.Top - y) * s};
}

TabletPoint ViewTransform::ToCounts(double px, double py) const {
    const CountRect v = Visible();
    const double s = HasViewport() ? PixelsPerCount() : 1;
    return {v.Left + px / s, v.Top - py / s};
}

ScrollRange ViewTransform::Horizontal() const {
    const double s = PixelsPerCount();
    const CountRect reach = Reach();
    const double total = reach.Width() * s;
    return {total, width_, std::clamp((Visible().Left - reach.Left) * s, 0.0, std::max(0.0, total - width_))};
}

ScrollRange ViewTransform::Vertical() const {
    const double s = PixelsPerCount();
    const CountRect reach = Reach();
    const double total = reach.Height() * s;
    return {total, height_, std::clamp((reach.Top - Visible().Top) * s, 0.0, std::max(0.0, total - height_))};
}

} // namespace kestrava
