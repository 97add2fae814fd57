#include "platform/qt/drawing/ScanHalving.h"

#include <algorithm>
#include <cstring>

namespace kestrava::scan_halving {

std::int64_t RowBytes(Depth depth, int width) {
    switch (depth) {
    case Depth::Mono: return (std::int64_t(width) + 7) / 8;
    case Depth::Grey: return width;
    case Depth::Colour: return std::int64_t(width) * 4;
    }
    return 0;
}

namespace {

template <typename Grey> void HalveGrey(Grey grey, int width, std::uint8_t* out) {
    const int half = HalvedSide(width), last = width - 1;
    for (int x = 0; x < half; ++x) {
        const int x0 = std::min(2 * x, last), x1 = std::min(2 * x + 1, last);
        out[x] = static_cast<std::uint8_t>((grey(0, x0) + grey(0, x1) + grey(1, x0) + grey(1, x1) + 2) / 4);
    }
}

void HalveColour(const std::uint8_t* a, const std::uint8_t* b, int width, std::uint8_t* out) {
    const int half = HalvedSide(width), last = width - 1;
    auto word = [](const std::uint8_t* row, int x) {
        std::uint32_t w;
        std::memcpy(&w, row + 4 * std::size_t(x), 4);
        return w;
    };
    for (int x = 0; x < half; ++x) {
        const int x0 = std::min(2 * x, last), x1 = std::min(2 * x + 1, last);
        const std::uint32_t p[4] = {word(a, x0), word(a, x1), word(b, x0), word(b, x1)};
        std::uint32_t mean = 0xff000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            std::uint32_t sum = 2;
            for (std::uint32_t q : p) sum += (q >> shift) & 0xff;
            mean |= (sum / 4) << shift;
        }
        std::memcpy(out + 4 * std::size_t(x), &mean, 4);
    }
}

} // namespace

void HalveRows(Depth depth, const std::uint8_t* a, const std::uint8_t* b, int width, std::uint8_t zero,
               std::uint8_t one, std::uint8_t* out) {
    const std::uint8_t* rows[2] = {a, b};
    switch (depth) {
    case Depth::Grey: HalveGrey([&](int r, int x) -> int { return rows[r][x]; }, width, out); break;
    case Depth::Mono:
        HalveGrey([&](int r, int x) -> int { return (rows[r][x >> 3] >> (7 - (x & 7))) & 1 ? one : zero; }, width,
                  out);
        break;
    case Depth::Colour: HalveColour(a, b, width, out); break;
    }
}

} // namespace kestrava::scan_halving
