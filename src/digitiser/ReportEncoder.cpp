#include "digitiser/ReportEncoder.h"

#include <array>
#include <stdexcept>

namespace kestrava {

namespace {

constexpr std::array<ReportLimits, 6> Limits{{
    {16383, 7, 0},    // 1: two 7-bit groups
    {65535, 63, 0},   // 2: 6 + 6 + 4 bits
    {16383, 15, 0},   // 3: two 7-bit groups
    {4095, 60, 2},    // 4: two 6-bit groups; button bits 2 to 5 of the sync byte
    {131071, 124, 2}, // 5: 17 bits; button bits 2 to 6 of the sync byte
    {32767, 7, 0},    // 6: two 7-bit groups and bit 14 in the sync byte
}};

char Byte(long value) { return static_cast<char>(static_cast<unsigned char>(value & 0xFF)); }

// Low group first, 7 bits each.
void Append7(std::string& out, long v) {
    out += Byte(v & 127);
    out += Byte((v >> 7) & 127);
}

} // namespace

ReportLimits LimitsOf(int format) {
    if (format < 1 || format > 6) throw std::out_of_range("no report format " + std::to_string(format));
    return Limits[static_cast<std::size_t>(format - 1)];
}

int ButtonCode(int format, int number) {
    const ReportLimits l = LimitsOf(format);
    if (number < 0) throw std::out_of_range("button numbers start at 1");
    const long code = static_cast<long>(number) << l.ButtonShift;
    if ((code & ~static_cast<long>(l.ButtonMask)) != 0)
        throw std::out_of_range("format " + std::to_string(format) + " cannot carry button " +
                                std::to_string(number));
    return static_cast<int>(code);
}

std::string EncodeReport(int format, int b, long x, long y) {
    const ReportLimits l = LimitsOf(format);
    if (b < 0 || (b & ~l.ButtonMask) != 0)
        throw std::out_of_range("format " + std::to_string(format) + " cannot carry button code " +
                                std::to_string(b));
    if (x < 0 || y < 0 || x > l.MaxCoordinate || y > l.MaxCoordinate)
        throw std::out_of_range("position outside 0 to " + std::to_string(l.MaxCoordinate));

    std::string r;
    switch (format) {
    case 1:
    case 3:
        r += Byte(0x80 | b);
        Append7(r, x);
        Append7(r, y);
        break;
    case 2:
        r += Byte(0x40);
        r += Byte(b);
        r += Byte(x & 63);
        r += Byte((x >> 6) & 63);
        r += Byte((x >> 12) & 15);
        r += Byte(y & 63);
        r += Byte((y >> 6) & 63);
        r += Byte((y >> 12) & 15);
        break;
    case 4:
        r += Byte(0x40 | b);
        r += Byte(x & 63);
        r += Byte((x >> 6) & 63);
        r += Byte(y & 63);
        r += Byte((y >> 6) & 63);
        break;
    case 5: // high group first; x bits 14 and 15 in the sync byte, x bit 16 and y bits 14 to 16 in p3
        r += Byte(0x80 | b | ((x >> 14) & 3));
        r += Byte((x >> 7) & 127);
        r += Byte(x & 127);
        r += Byte((((x >> 16) & 1) << 3) | ((y >> 14) & 7));
        r += Byte((y >> 7) & 127);
        r += Byte(y & 127);
        break;
    case 6: // bit 14 of x and y in bits 6 and 5 of the sync byte
        r += Byte(0x80 | (((x >> 14) & 1) << 6) | (((y >> 14) & 1) << 5) | b);
        Append7(r, x);
        Append7(r, y);
        break;
    default: break;
    }
    return r;
}

} // namespace kestrava
