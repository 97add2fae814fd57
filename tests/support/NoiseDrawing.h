#pragma once
#include "platform/DrawingSource.h"

#include <cstdint>

namespace kestrava::testing {

// A sheet whose every pixel differs from its neighbours, grey or colour, at every scale: a tile
// drawn a pixel off, or a part of the view left from an earlier placement, shows in any comparison.
class NoiseDrawing : public DrawingSource {
public:
    NoiseDrawing(double widthMm, double heightMm, Raster::Kind kind, double finestPixelsPerMm = 64)
        : widthMm_(widthMm), heightMm_(heightMm), kind_(kind), finest_(finestPixelsPerMm) {}

    double WidthMm() const override { return widthMm_; }
    double HeightMm() const override { return heightMm_; }
    double FinestPixelsPerMm() const override { return finest_; }
    bool Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const override {
        const int bytes = kind_ == Raster::Kind::Grey ? 1 : 4;
        out.Format = kind_;
        out.Width = width;
        out.Height = height;
        out.Stride = width * bytes;
        out.Bits.assign(static_cast<std::size_t>(out.Stride) * height, 0);
        const auto scale = static_cast<std::uint32_t>(pixelsPerMm * 8);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                std::uint32_t v = static_cast<std::uint32_t>(x + i) * 73856093u ^ static_cast<std::uint32_t>(y + j) * 19349663u ^
                                  scale * 83492791u;
                v ^= v >> 13;
                v *= 0x5bd1e995u;
                v ^= v >> 15;
                std::uint8_t* p = out.Bits.data() + static_cast<std::size_t>(j) * out.Stride + i * bytes;
                if (bytes == 1) {
                    p[0] = static_cast<std::uint8_t>(v);
                } else {
                    p[0] = static_cast<std::uint8_t>(v);
                    p[1] = static_cast<std::uint8_t>(v >> 8);
                    p[2] = static_cast<std::uint8_t>(v >> 16);
                    p[3] = 255;
                }
            }
        return true;
    }

private:
    double widthMm_;
    double heightMm_;
    Raster::Kind kind_;
    double finest_;
};

} // namespace kestrava::testing
