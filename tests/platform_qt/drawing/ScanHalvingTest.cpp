// The halving of a scan's rows, written for vector code, against the rule it keeps: each pixel the
// rounded mean of four, a last odd column dropped, a row one pixel wide paired with itself.
#include "platform/qt/drawing/ScanHalving.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kestrava {
namespace {

using scan_halving::Depth;

TEST(ScanHalvingTest, EachPixelIsTheRoundedMeanOfFourAtEveryWidth) {
    std::mt19937 random(7);
    for (const Depth depth : {Depth::Grey, Depth::Colour}) {
        const int bytes = depth == Depth::Grey ? 1 : 4;
        // Widths about the vector lengths, odd and even; rows that start off their usual alignment.
        for (const int width : {1, 2, 3, 5, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 257}) {
            for (const int skew : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << (bytes == 1 ? "grey" : "colour") << " width " << width << " skew " << skew);
                std::vector<std::uint8_t> a(width * bytes + skew), b(width * bytes + skew);
                for (auto& v : a) v = static_cast<std::uint8_t>(random());
                for (auto& v : b) v = static_cast<std::uint8_t>(random());
                // The extremes too: all white and all black pairs.
                if (width > 4) {
                    for (int i = 0; i < 2 * bytes; ++i) a[skew + i] = b[skew + i] = 255;
                    for (int i = 2 * bytes; i < 4 * bytes; ++i) a[skew + i] = b[skew + i] = 0;
                }
                const int half = scan_halving::HalvedSide(width);
                std::vector<std::uint8_t> out(half * bytes + skew, 0x5a);
                scan_halving::HalveRows(depth, a.data() + skew, b.data() + skew, width, 0, 255, out.data() + skew);
                for (int x = 0; x < half; ++x)
                    for (int c = 0; c < bytes; ++c) {
                        const int x0 = 2 * x, x1 = width == 1 ? 0 : 2 * x + 1;
                        const auto at = [&](const std::vector<std::uint8_t>& row, int col) { return int(row[skew + col * bytes + c]); };
                        const int expected = c == 3 ? 255 : (at(a, x0) + at(a, x1) + at(b, x0) + at(b, x1) + 2) / 4;
                        ASSERT_EQ(int(out[skew + x * bytes + c]), expected) << "pixel " << x << " byte " << c;
                    }
            }
        }
    }
}

} // namespace
} // namespace kestrava
