/*
 * Copies pixels between QImage and Raster, keeping grey at one byte a pixel and colour at four,
 * premultiplied. Both directions copy the bytes, so the result does not depend on the lifetime of
 * its source.
 */
#include "platform/qt/drawing/RasterImage.h"

#include <algorithm>
#include <cstring>

namespace kestrava {

Raster ToRaster(const QImage& image) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Raster raster;
    raster.Format = grey ? Raster::Kind::Grey : Raster::Kind::Colour;
    raster.Width = source.width();
    raster.Height = source.height();
    // Qt pads rows to four bytes: a grey image 5 pixels wide has a stride of 8. The padding is
    // copied along, so Bits must be walked by Stride, not Width.
    raster.Stride = static_cast<int>(source.bytesPerLine());
    raster.Bits.assign(source.constBits(), source.constBits() + source.sizeInBytes());
    return raster;
}

QImage ToImage(const Raster& raster) { return ToImage(raster, QRect(0, 0, raster.Width, raster.Height)); }

QImage ToImage(const Raster& raster, const QRect& part) {
    // These checks keep the copying below inside Bits; a raster with too few bytes, or a part that
    // is empty or reaches outside, gives a null image.
    if (raster.Width <= 0 || raster.Height <= 0 || raster.Bits.size() < std::size_t(raster.Stride) * raster.Height ||
        part.isEmpty() || !QRect(0, 0, raster.Width, raster.Height).contains(part))
        return {};
    const bool grey = raster.Format == Raster::Kind::Grey;
    const int bytes = grey ? 1 : 4;
    QImage image(part.size(), grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32_Premultiplied);
    // Source and target strides can differ, so rows are copied singly: a grey part 3 pixels wide
    // takes 3 bytes a row into lines of 4.
    const int row = std::min<int>(std::min(raster.Stride, part.width() * bytes), static_cast<int>(image.bytesPerLine()));
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(image.scanLine(y),
                    raster.Bits.data() + std::size_t(part.y() + y) * raster.Stride + std::size_t(part.x()) * bytes, row);
    return image;
}

} // namespace kestrava
