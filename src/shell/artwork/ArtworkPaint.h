#pragma once
#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

namespace kestrava {

// The product's dark blue.
inline constexpr QColor ArtworkInk{0, 0, 192};

// The icon sizes the window system takes for every window when it appears.
inline constexpr int WindowIconSides[] = {16, 22, 24, 32, 48, 64};
// The logo in the main window's top strip (1110 x 540 twips).
inline constexpr QSize StripLogoSize{1110 / 15, 540 / 15};
// The pixel ratios it is drawn ahead for: ordinary and double-density screens.
inline constexpr qreal StripLogoRatios[] = {1.0, 2.0};

// The program's pictures as drawn by the painter, on their own so that the build can draw the sizes
// the program shows at every start once, ahead of time (see PrerenderedArtwork.h). Needs only the
// raster painter: no application object, no window system.

// The two pictures painted on any device, filling `side` x `side` or `logical` from its top-left.
void PaintIcon(QPainter& painter, int side);
void PaintLogo(QPainter& painter, QSize logical);

// The square application icon, `side` pixels, premultiplied ARGB, transparent around it.
QImage DrawIcon(int side);
// The wide logo fitted into `logical` device-independent pixels at `devicePixelRatio`, centred,
// keeping its proportions; premultiplied ARGB, transparent around it, its pixel ratio set.
QImage DrawLogo(QSize logical, qreal devicePixelRatio);

} // namespace kestrava
