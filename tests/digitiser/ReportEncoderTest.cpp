/*
 * Checks the tablet report encoder for formats 1 to 6 by a round trip: a button code and two
 * coordinates go through EncodeReport, the bytes go to DecodeBurst, and the same values must come
 * back. Coordinate and button ranges come from LimitsOf, report lengths and sync masks from the
 * Formats table. Fixed byte strings then pin the layouts, since a round trip also passes when both
 * sides agree on a wrong one.
 */
#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"
#include "digitiser/ReportEncoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kestrava {
namespace {

// Values around every group boundary of the six layouts (6 and 7 bit groups, bits 14 and 16).
const long Boundaries[] = {0, 1, 63, 64, 127, 128, 4095, 4096, 16383, 16384, 32767, 32768, 65535, 65536, 131071};

// Keeps the numbers up to the mask that set no bit outside it, because a mask need not start at
// bit 0. A mask of 60 gives 0, 4, 8 and so on to 60, 16 codes in all.
std::vector<int> ButtonCodes(int format) {
    std::vector<int> codes;
    const int mask = LimitsOf(format).ButtonMask;
    for (int b = 0; b <= mask; ++b)
        if ((b & ~mask) == 0) codes.push_back(b);
    return codes;
}

// A byte passes when all bits of the mask are set, not just one. Formats count from 1 and the
// table from 0.
bool PassesSync(int format, char byte) {
    const std::uint8_t mask = Formats[static_cast<std::size_t>(format - 1)].SyncMask;
    return (static_cast<std::uint8_t>(byte) & mask) == mask;
}

class EncodeEveryFormat : public ::testing::TestWithParam<int> {};

TEST_P(EncodeEveryFormat, DecoderReadsBackEveryButtonAndPosition) {
    const int format = GetParam();
    const long max = LimitsOf(format).MaxCoordinate;
    int checked = 0;
    for (long v : Boundaries) {
        if (v > max) continue;
        // Both coordinates at the boundary, and mirrored, so x and y groups never share a pattern.
        const long points[][2] = {{v, v}, {v, max - v}, {max - v, v}};
        for (const auto& p : points) {
            for (int b : ButtonCodes(format)) {
                SCOPED_TRACE("b=" + std::to_string(b) + " x=" + std::to_string(p[0]) + " y=" + std::to_string(p[1]));
                const std::string r = EncodeReport(format, b, p[0], p[1]);
                ASSERT_EQ(r.size(), static_cast<std::size_t>(Formats[format - 1].ReportLength));
                const DecodedReport d = DecodeBurst(format, r);
                ASSERT_EQ(d.Outcome, DecodeOutcome::Ok);
                EXPECT_EQ(d.B, b);
                EXPECT_EQ(d.X, p[0]);
                EXPECT_EQ(d.Y, p[1]);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50);
}

TEST_P(EncodeEveryFormat, OnlyTheFirstByteCarriesTheSyncBit) {
    const int format = GetParam();
    const ReportLimits l = LimitsOf(format);
    // All payload bits set is where a stray sync bit would show.
    for (const std::string& r : {EncodeReport(format, l.ButtonMask, l.MaxCoordinate, l.MaxCoordinate),
                                 EncodeReport(format, 0, 0, 0)}) {
        EXPECT_TRUE(PassesSync(format, r[0]));
        for (std::size_t i = 1; i < r.size(); ++i) EXPECT_FALSE(PassesSync(format, r[i])) << "byte " << i;
    }
}

TEST_P(EncodeEveryFormat, StreamCutInsideAReportDecodesTheNextWholeOne) {
    const int format = GetParam();
    const ReportLimits l = LimitsOf(format);
    const int b = ButtonCode(format, 1);
    const std::string first = EncodeReport(format, l.ButtonMask, l.MaxCoordinate, l.MaxCoordinate);
    for (std::size_t cut = 1; cut < first.size(); ++cut) {
        // The tail of the cut report has lost its sync byte, so decoding must start at the second
        // report. At cut 1 in format 1, four stray bytes precede it. The whole report at the end
        // has other values, which would show if the last one were returned.
        const std::string burst = first.substr(cut) + EncodeReport(format, b, 100, 200) + first;
        const DecodedReport d = DecodeBurst(format, burst);
        ASSERT_EQ(d.Outcome, DecodeOutcome::Ok) << "cut " << cut;
        EXPECT_EQ(d.B, b);
        EXPECT_EQ(d.X, 100);
        EXPECT_EQ(d.Y, 200);
    }
}

TEST_P(EncodeEveryFormat, RefusesWhatTheFormatCannotCarry) {
    const int format = GetParam();
    const ReportLimits l = LimitsOf(format);
    EXPECT_THROW(EncodeReport(format, 0, l.MaxCoordinate + 1, 0), std::out_of_range);
    EXPECT_THROW(EncodeReport(format, 0, 0, l.MaxCoordinate + 1), std::out_of_range);
    EXPECT_THROW(EncodeReport(format, 0, -1, 0), std::out_of_range);
    // Adding 1 to a mask sets its lowest clear bit, so the result always has a bit outside the
    // mask: 7 becomes 8, 60 becomes 61.
    EXPECT_THROW(EncodeReport(format, l.ButtonMask + 1, 0, 0), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Formats1To6, EncodeEveryFormat, ::testing::Range(1, 7));

TEST(ReportEncoder, KnownReportsByteForByte) {
    // The decoding examples, built from their values.
    EXPECT_EQ(EncodeReport(1, 1, 4112, 8240), std::string("\x81\x10\x20\x30\x40"));
    // The length is given because a string built from the bare literal would end at the first zero
    // byte. Here x is 63 + 63 * 64 + 15 * 4096 = 65535, low group first.
    EXPECT_EQ(EncodeReport(2, 1, 65535, 4096), std::string("\x40\x01\x3F\x3F\x0F\x00\x00\x01", 8));
    EXPECT_EQ(EncodeReport(5, 0, 131071, 114689), std::string("\x83\x7F\x7F\x0F\x00\x01", 6));
    EXPECT_EQ(EncodeReport(6, 1, 16384, 16384), std::string("\xE1\x00\x00\x00\x00", 5));
}

TEST(ReportEncoder, ButtonNumbersSitWhereEachFormatKeepsThem) {
    struct Case {
        int Format, Number, Code;
    };
    // Formats 4 and 5 keep the number two bits up, so 15 becomes 60 and 31 becomes 124. In the
    // other formats listed the code equals the number.
    const Case cases[] = {{1, 1, 1}, {1, 7, 7}, {2, 63, 63}, {3, 15, 15}, {4, 1, 4},
                          {4, 15, 60}, {5, 1, 4}, {5, 31, 124}, {6, 3, 3}};
    for (const auto& c : cases) EXPECT_EQ(ButtonCode(c.Format, c.Number), c.Code) << c.Format << "/" << c.Number;
    EXPECT_THROW(ButtonCode(1, 8), std::out_of_range);
    EXPECT_THROW(ButtonCode(4, 16), std::out_of_range);
    EXPECT_THROW(ButtonCode(7, 1), std::out_of_range);
    EXPECT_THROW(LimitsOf(0), std::out_of_range);
}

} // namespace
} // namespace kestrava
