#pragma once
#include "platform/DrawingSource.h"

#include <QImage>

namespace kestrava {

// A rendered tile between the engine's plain form and Qt's. A colour image is taken as it stands
// (32 bits a pixel, premultiplied); a grey one stays one byte a pixel.
Raster ToRaster(const QImage& image);
// A copy that owns its pixels.
QImage ToImage(const Raster& raster);
// A copy of the rectangle `part` of the raster (which holds it whole).
QImage ToImage(const Raster& raster, const QRect& part);

} // namespace kestrava
