#pragma once
// The input of a fuzz target read as a stream of choices: bytes, numbers and texts. Reading past the
// end gives zeros, so that every input means something.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace kestrava::fuzz {

// Stops the run where an invariant fails, so that the fuzzer keeps the input.
inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}

    bool More() const { return n_ > 0; }
    std::uint8_t Byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    bool Flag() { return Byte() & 1; }
    // 0 .. count-1.
    std::size_t Pick(std::size_t count) { return Byte() % count; }

    // A double: one of the values that break arithmetic, a small whole number, or any eight bytes.
    double Number() {
        static const std::array<double, 16> special{0.0,
                                                    -0.0,
                                                    1.0,
                                                    -1.0,
                                                    0.5,
                                                    1e-300,
                                                    1e300,
                                                    -1e308,
                                                    std::numeric_limits<double>::max(),
                                                    std::numeric_limits<double>::min(),
                                                    std::numeric_limits<double>::denorm_min(),
                                                    std::numeric_limits<double>::infinity(),
                                                    -std::numeric_limits<double>::infinity(),
                                                    std::numeric_limits<double>::quiet_NaN(),
                                                    std::numeric_limits<double>::epsilon(),
                                                    2147483648.0};
        const std::uint8_t how = Byte();
        if (how < 64) return special[how % special.size()];
        if (how < 160) return static_cast<double>(static_cast<int>(Byte()) - 128) * (how % 8 == 0 ? 1000 : 1);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // A text of up to 31 bytes taken as they come: quotes, separators, line breaks, broken UTF-8.
    std::string Text() {
        std::string text;
        for (int n = Byte() % 32; n > 0 && More(); --n) text += static_cast<char>(Byte());
        return text;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

} // namespace kestrava::fuzz
