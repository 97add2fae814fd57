#pragma once
#include <cstdint>

namespace kestrava::scan_halving {

// How a level of a scan holds its pixels, rows packed without padding: one bit a pixel (most
// significant bit first, each bit one of two greys), one byte of grey, or one 32-bit word of colour
// (0xffRRGGBB, as Qt's RGB32 holds it).
enum class Depth { Mono, Grey, Colour };

// The bytes of one packed row `width` pixels wide.
std::int64_t RowBytes(Depth depth, int width);
// The depth of a halved level: 1-bit and grey halve to grey.
inline Depth HalvedDepth(Depth depth) { return depth == Depth::Colour ? Depth::Colour : Depth::Grey; }
// The size of a halved side: half, rounded down, never below one.
inline int HalvedSide(int side) { return side / 2 > 0 ? side / 2 : 1; }

// One row of the halved level from two rows (`a` above `b`) of a level `width` pixels wide: each pixel
// the rounded mean of four (a last odd column pairs with itself). `zero` and `one` are the greys of a
// 1-bit level's two values.
void HalveRows(Depth depth, const std::uint8_t* a, const std::uint8_t* b, int width, std::uint8_t zero,
               std::uint8_t one, std::uint8_t* out);

} // namespace kestrava::scan_halving
