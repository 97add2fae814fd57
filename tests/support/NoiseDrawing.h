#pragma once
#include "platform/DrawingSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kestrava::testing {

// A sheet whose every pixel differs from its neighbours, grey or colour, at every scale: a tile
// drawn a pixel off, or a part of the view left from an earlier placement, shows in any comparison.
// Any rectangle of it is the same pixels however it is rendered. With `inBlocks` it says, as a page
// does, that it is best rendered many tiles at a time; it counts its Render calls either way.
class NoiseDrawing : public DrawingSource {
public:
    NoiseDrawing(double widthMm, double heightMm, Raster::Kind kind, double finestPixelsPerMm = 64,
                 bool inBlocks = false)
        : widthMm_(widthMm), heightMm_(heightMm), kind_(kind), finest_(finestPixelsPerMm), inBlocks_(inBlocks) {}

    double WidthMm() const override { return widthMm_; }
    double HeightMm() const override { return heightMm_; }
    double FinestPixelsPerMm() const override { return finest_; }
    bool RendersBestInBlocks() const override { return inBlocks_; }
    int Renders() const { return renders_; }
    // While held, a render waits until it is let through or the sheet let go: tiles come when the test
    // says. Let it go before its renderer goes.
    void Hold(bool held) {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
            let_ = 0;
        }
        released_.notify_all();
    }
    // While it is still read, as a scan shown before its last rows are in, every render is partial
    // and white below the sheet's middle.
    void StillRead(bool reading) { reading_ = reading; }
    void LetThrough(int renders) {
        {
            std::lock_guard lock(mutex_);
            let_ += renders;
        }
        released_.notify_all();
    }
    bool Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const override {
        {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return !held_ || let_ > 0; });
            if (held_) --let_;
        }
        ++renders_;
        const int bytes = kind_ == Raster::Kind::Grey ? 1 : 4;
        out.Format = kind_;
        out.Width = width;
        out.Height = height;
        out.Stride = width * bytes;
        out.Bits.assign(static_cast<std::size_t>(out.Stride) * height, 0);
        const auto scale = static_cast<std::uint32_t>(pixelsPerMm * 8);
        const bool reading = reading_;
        out.Partial = reading;
        const int rowsThere = reading ? static_cast<int>(heightMm_ * pixelsPerMm / 2) : y + height;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                std::uint32_t v = static_cast<std::uint32_t>(x + i) * 73856093u ^ static_cast<std::uint32_t>(y + j) * 19349663u ^
                                  scale * 83492791u;
                v ^= v >> 13;
                v *= 0x5bd1e995u;
                v ^= v >> 15;
                std::uint8_t* p = out.Bits.data() + static_cast<std::size_t>(j) * out.Stride + i * bytes;
                if (y + j >= rowsThere) v = 0xffffffffu;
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
    bool inBlocks_;
    mutable std::atomic<int> renders_{0};
    std::atomic<bool> reading_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    bool held_ = false;
    mutable int let_ = 0;
};

} // namespace kestrava::testing
