/*
 * Finds a picture in the built-in tables by exact width or pixel ratio and wraps its pixels in a
 * QImage.
 */
#include "shell/artwork/PrerenderedArtwork.h"

namespace kestrava {

namespace {

QImage Wrap(const PrerenderedImage& p) {
    // Qt borrows the const pixels and copies them before a write.
    QImage image(reinterpret_cast<const uchar*>(p.Pixels), p.Width, p.Height, p.Width * 4,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(p.Ratio);
    return image;
}

} // namespace

QImage PrerenderedIcon(int side) {
    for (const PrerenderedImage& p : PrerenderedIcons)
        if (p.Width == side) return Wrap(p);
    return {};
}

QImage PrerenderedLogo(QSize logical, qreal ratio) {
    if (logical != StripLogoSize) return {};
    for (const PrerenderedImage& p : PrerenderedLogos)
        if (p.Ratio == ratio) return Wrap(p);
    return {};
}

} // namespace kestrava
