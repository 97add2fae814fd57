#pragma once
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include "shell/artwork/ArtworkPaint.h"

#include <iterator>

namespace kestrava {

// Pictures drawn by the build (ArtworkMaker) with the same painter code the program would use: the
// window icon and the main window's logo appear at every start, and drawing them then took as long
// as building half the window, with helper threads for the antialiased fills.
struct PrerenderedImage {
    int Width, Height;
    qreal Ratio;
    const quint32* Pixels; // premultiplied ARGB, Width * Height words
};

extern const PrerenderedImage PrerenderedIcons[std::size(WindowIconSides)];
extern const PrerenderedImage PrerenderedLogos[std::size(StripLogoRatios)];

// The icon of `side` pixels or the strip's logo at `ratio` when the build drew it, else a null image.
// The image refers to the built-in pixels; copies made of it (a pixmap) own theirs.
QImage PrerenderedIcon(int side);
QImage PrerenderedLogo(QSize logical, qreal ratio);

} // namespace kestrava
