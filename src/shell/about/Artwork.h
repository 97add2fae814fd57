#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace kestrava {

// The program's own pictures, drawn as vectors so they stay sharp at any size and pixel ratio.

// The wide logo (a planimeter tracing a plot outline) fitted into `logical` device-independent pixels,
// centred, keeping its proportions; transparent around it.
QPixmap LogoPixmap(QSize logical, qreal devicePixelRatio);
// The square application icon, 16 to 256 pixels.
QIcon AppIcon();
// The pictures of the accumulator buttons.
QIcon PlusIcon();
QIcon MinusIcon();

} // namespace kestrava
