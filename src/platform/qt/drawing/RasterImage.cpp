#include "platform/qt/drawing/RasterImage.h"

#include <cstring>

namespace kestrava {

Raster ToRaster(const QImage& image) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Raster raster;
    raster.Format = grey ? Raster::Kind::Grey : Raster::Kind::Colour;
    raster.Width = source.width();
    raster.Height = source.height();
    raster.Stride = static_cast<int>(source.bytesPerLine());
    raster.Bits.assign(source.constBits(), source.constBits() + source.sizeInBytes());
    return raster;
}

QImage ToImage(const Raster& raster) {
    if (raster.Width <= 0 || raster.Height <= 0 || raster.Bits.size() < std::size_t(raster.Stride) * raster.Height)
        return {};
    const QImage::Format format =
        raster.Format == Raster::Kind::Grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32_Premultiplied;
    QImage image(raster.Width, raster.Height, format);
    const int row = std::min<int>(raster.Stride, static_cast<int>(image.bytesPerLine()));
    for (int y = 0; y < raster.Height; ++y)
        std::memcpy(image.scanLine(y), raster.Bits.data() + std::size_t(y) * raster.Stride, row);
    return image;
}

} // namespace kestrava
