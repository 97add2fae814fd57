#include "platform/qt/drawing/ScanHalving.h"

#include <algorithm>
#include <cstdint>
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

// The 1-bit rows, read a pixel at a time.
template <typename Grey> void HalveGrey(Grey grey, int width, std::uint8_t* out) {
    const int half = HalvedSide(width), last = width - 1;
    for (int x = 0; x < half; ++x) {
        const int x0 = std::min(2 * x, last), x1 = std::min(2 * x + 1, last);
        out[x] = static_cast<std::uint8_t>((grey(0, x0) + grey(0, x1) + grey(1, x0) + grey(1, x1) + 2) / 4);
    }
}

// Grey bytes and colour words are halved by loops with no branch and no overlap between rows in and row
// out, which the compiler turns into vector code (the file is built with -O3): a scan's levels then cost
// little beside its decoding. A last odd column is dropped; a level one pixel wide pairs it with itself.
void HalveBytes(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, int width,
                std::uint8_t* __restrict out) {
    if (width == 1) {
        out[0] = static_cast<std::uint8_t>((2 * a[0] + 2 * b[0] + 2) / 4);
        return;
    }
    const int half = width / 2;
    for (int x = 0; x < half; ++x)
        out[x] = static_cast<std::uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
}

// Each word 0xffRRGGBB: red and blue are summed side by side in the halves of a word, green alone.
inline std::uint32_t MeanOfFour(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
    constexpr std::uint32_t RedBlue = 0x00ff00ffu;
    const std::uint32_t redBlue = (p & RedBlue) + (q & RedBlue) + (r & RedBlue) + (s & RedBlue) + 0x00020002u;
    const std::uint32_t green = ((p >> 8) & 0xffu) + ((q >> 8) & 0xffu) + ((r >> 8) & 0xffu) + ((s >> 8) & 0xffu) + 2;
    return 0xff000000u | ((redBlue >> 2) & RedBlue) | ((green >> 2) << 8);
}

// Words read and written through memcpy, which the compiler makes plain loads and stores of.
inline std::uint32_t Word(const std::uint8_t* row, int x) {
    std::uint32_t w;
    std::memcpy(&w, row + 4 * std::size_t(x), 4);
    return w;
}

void HalveColour(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, int width,
                 std::uint8_t* __restrict out) {
    if (width == 1) {
        const std::uint32_t mean = MeanOfFour(Word(a, 0), Word(a, 0), Word(b, 0), Word(b, 0));
        std::memcpy(out, &mean, 4);
        return;
    }
    const int half = width / 2;
    for (int x = 0; x < half; ++x) {
        const std::uint32_t mean = MeanOfFour(Word(a, 2 * x), Word(a, 2 * x + 1), Word(b, 2 * x), Word(b, 2 * x + 1));
        std::memcpy(out + 4 * std::size_t(x), &mean, 4);
    }
}

} // namespace

void HalveRows(Depth depth, const std::uint8_t* a, const std::uint8_t* b, int width, std::uint8_t zero,
               std::uint8_t one, std::uint8_t* out) {
    const std::uint8_t* rows[2] = {a, b};
    switch (depth) {
    case Depth::Grey: HalveBytes(a, b, width, out); break;
    case Depth::Mono:
        HalveGrey([&](int r, int x) -> int { return (rows[r][x >> 3] >> (7 - (x & 7))) & 1 ? one : zero; }, width,
                  out);
        break;
    case Depth::Colour: HalveColour(a, b, width, out); break;
    }
}

} // namespace kestrava::scan_halving
