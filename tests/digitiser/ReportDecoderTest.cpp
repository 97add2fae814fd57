#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace kestrava {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// `count` bytes that fail every sync test, so a report can be placed anywhere in a burst.
std::string Filler(std::size_t count) { return std::string(count, '\x00'); }

struct DecodeCase {
    const char* Name;
    int Format;
    std::string Burst;
    bool ButtonOnly;
    DecodeOutcome Outcome;
    int B;
    double X, Y;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Name; }

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, DecodesFirstReport) {
    const DecodeCase& c = GetParam();
    DecodedReport r = DecodeBurst(c.Format, c.Burst, c.ButtonOnly);
    EXPECT_EQ(r.Outcome, c.Outcome);
    EXPECT_EQ(r.B, c.B);
    EXPECT_EQ(r.X, c.X);
    EXPECT_EQ(r.Y, c.Y);
}

const std::string Format1Example = Bytes({0x05, 0x40, 0x01, 0xC1, 0x10, 0x20, 0x30, 0x40}) + Filler(10);
const std::string SyncCF = Bytes({0x05, 0x40, 0x01, 0xCF, 0x10, 0x20, 0x30, 0x40}) + Filler(10);

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeTable,
    ::testing::Values(
        // The first three bytes fail the bit-7 test; C1 begins the report.
        DecodeCase{"F1_SkipsBytesBeforeSync", 1, Format1Example, false, DecodeOutcome::Ok, 1, 4112, 8240},
        DecodeCase{"F3_SameBytes", 3, Format1Example, false, DecodeOutcome::Ok, 1, 4112, 8240},
        DecodeCase{"F1_ButtonIsThreeBits", 1, SyncCF, false, DecodeOutcome::Ok, 7, 4112, 8240},
        DecodeCase{"F3_ButtonIsFourBits", 3, SyncCF, false, DecodeOutcome::Ok, 15, 4112, 8240},
        // A byte after the sync byte is read at its place even when it passes the sync test.
        DecodeCase{"F1_CoordinateByteWithBit7", 1, Bytes({0x81, 0x90, 0x80, 0xFF, 0x01}) + Filler(13), false,
                   DecodeOutcome::Ok, 1, 16, 255},
        // 0x05 fails Format 4's bit-6 test.
        DecodeCase{"F4_ButtonLeftInPlace", 4, Bytes({0x05, 0x5C, 0x01, 0x02, 0x03, 0x04}) + Filler(12), false,
                   DecodeOutcome::Ok, 28, 129, 259},
        DecodeCase{"F4_SixBitGroups", 4, Bytes({0x40, 0xFF, 0xFF, 0xC1, 0x80}) + Filler(13), false,
                   DecodeOutcome::Ok, 0, 4095, 1},
        DecodeCase{"F2_SixteenBitValues", 2, Bytes({0x40, 0x01, 0x3F, 0x3F, 0x0F, 0x00, 0x00, 0x01}) + Filler(10),
                   false, DecodeOutcome::Ok, 1, 65535, 4096},
        // The sync byte carries nothing; the whole next byte (six bits) is the button.
        DecodeCase{"F2_ButtonIsNextByte", 2, Bytes({0x3F, 0x7F, 0x7F, 0x01, 0x02, 0x10, 0x04, 0x05, 0x16}) + Filler(9),
                   false, DecodeOutcome::Ok, 63, 129, 24900},
        DecodeCase{"F5_HighBitsInSyncAndP3", 5, Bytes({0x12, 0x83, 0x7F, 0x7F, 0x0F, 0x00, 0x01}) + Filler(11),
                   false, DecodeOutcome::Ok, 0, 131071, 114689},
        DecodeCase{"F5_BitThreeOfP3IsXOnly", 5, Bytes({0xFC, 0x00, 0x00, 0x08, 0x00, 0x00}) + Filler(12), false,
                   DecodeOutcome::Ok, 124, 65536, 0},
        DecodeCase{"F5_HighGroupFirst", 5, Bytes({0x80, 0x01, 0x02, 0x00, 0x03, 0x04}) + Filler(12), false,
                   DecodeOutcome::Ok, 0, 130, 388},
        DecodeCase{"F6_Bit14InSyncByte", 6, Bytes({0xE1, 0x00, 0x00, 0x00, 0x00}) + Filler(13), false,
                   DecodeOutcome::Ok, 1, 16384, 16384},
        DecodeCase{"F6_LowGroupFirst", 6, Bytes({0x87, 0x01, 0x02, 0x03, 0x04}) + Filler(13), false,
                   DecodeOutcome::Ok, 7, 257, 515}));

// 0x7F passes only the bit-6 test and 0xBF only the bit-7 test.
INSTANTIATE_TEST_SUITE_P(
    NoSync, DecodeTable,
    ::testing::Values(DecodeCase{"F1", 1, std::string(18, '\x7F'), false, DecodeOutcome::NoSync, 0, 0, 0},
                      DecodeCase{"F2", 2, std::string(18, '\xBF'), false, DecodeOutcome::NoSync, 0, 0, 0},
                      DecodeCase{"F3", 3, std::string(18, '\x7F'), false, DecodeOutcome::NoSync, 0, 0, 0},
                      DecodeCase{"F4", 4, std::string(18, '\xBF'), true, DecodeOutcome::NoSync, 0, 0, 0},
                      DecodeCase{"F5", 5, std::string(18, '\x7F'), true, DecodeOutcome::NoSync, 0, 0, 0},
                      DecodeCase{"F6", 6, std::string(18, '\x7F'), false, DecodeOutcome::NoSync, 0, 0, 0},
                      DecodeCase{"EmptyBurst", 1, std::string(), false, DecodeOutcome::NoSync, 0, 0, 0}));

// Each format's report placed so that it ends exactly at the burst's end, then one byte later.
INSTANTIATE_TEST_SUITE_P(
    PastEnd, DecodeTable,
    ::testing::Values(
        DecodeCase{"F1_EndsAtLastByte", 1, Filler(13) + Bytes({0x81, 1, 0, 2, 0}), false, DecodeOutcome::Ok, 1, 1, 2},
        DecodeCase{"F1_OneByteShort", 1, Filler(14) + Bytes({0x81, 1, 0, 2}), false, DecodeOutcome::PastEnd, 0, 0, 0},
        DecodeCase{"F2_EndsAtLastByte", 2, Filler(10) + Bytes({0x40, 2, 1, 0, 0, 3, 0, 0}), false, DecodeOutcome::Ok,
                   2, 1, 3},
        DecodeCase{"F2_OneByteShort", 2, Filler(11) + Bytes({0x40, 2, 1, 0, 0, 3, 0}), false, DecodeOutcome::PastEnd,
                   0, 0, 0},
        DecodeCase{"F3_OneByteShort", 3, Filler(14) + Bytes({0x81, 1, 0, 2}), false, DecodeOutcome::PastEnd, 0, 0, 0},
        DecodeCase{"F4_OneByteShort", 4, Filler(14) + Bytes({0x44, 1, 0, 2}), false, DecodeOutcome::PastEnd, 0, 0, 0},
        DecodeCase{"F5_EndsAtLastByte", 5, Filler(12) + Bytes({0x84, 0, 1, 0, 0, 2}), false, DecodeOutcome::Ok, 4,
                   1, 2},
        DecodeCase{"F5_OneByteShort", 5, Filler(13) + Bytes({0x84, 0, 1, 0, 0}), false, DecodeOutcome::PastEnd, 0, 0,
                   0},
        DecodeCase{"F6_OneByteShort", 6, Filler(14) + Bytes({0x81, 1, 0, 2}), false, DecodeOutcome::PastEnd, 0, 0, 0},
        // A later complete report does not rescue a truncated first one: only the first sync byte counts.
        DecodeCase{"F2_OnlyFirstSyncCounts", 2, Filler(12) + Bytes({0x40, 0x40, 0x40, 0x40, 0x40, 0x40}), false,
                   DecodeOutcome::PastEnd, 0, 0, 0}));

// The button alone needs only the bytes that hold it: the sync byte, and for Format 2 the byte after it.
INSTANTIATE_TEST_SUITE_P(
    ButtonOnly, DecodeTable,
    ::testing::Values(
        DecodeCase{"F1_PositionNotDecoded", 1, Format1Example, true, DecodeOutcome::Ok, 1, 0, 0},
        DecodeCase{"F1_SyncIsLastByte", 1, Filler(17) + Bytes({0x83}), true, DecodeOutcome::Ok, 3, 0, 0},
        DecodeCase{"F4_SyncIsLastByte", 4, Filler(17) + Bytes({0x48}), true, DecodeOutcome::Ok, 8, 0, 0},
        DecodeCase{"F5_SyncIsLastByte", 5, Filler(17) + Bytes({0xFF}), true, DecodeOutcome::Ok, 124, 0, 0},
        DecodeCase{"F2_ButtonIsLastByte", 2, Filler(16) + Bytes({0x40, 0x05}), true, DecodeOutcome::Ok, 5, 0, 0},
        DecodeCase{"F2_SyncIsLastByte", 2, Filler(17) + Bytes({0x40}), true, DecodeOutcome::PastEnd, 0, 0, 0}));

TEST(FindFormat, MatchesTheEmulationTextExactly) {
    for (const auto& f : Formats) {
        ASSERT_EQ(FindFormat(f.Emulation), &f) << f.Emulation;
        EXPECT_EQ(f.Number, &f - Formats.data() + 1);
    }
    EXPECT_EQ(FindFormat("format1"), nullptr);
    EXPECT_EQ(FindFormat("Format8"), nullptr);
    EXPECT_EQ(FindFormat("Format1 "), nullptr);
    EXPECT_EQ(FindFormat(""), nullptr);
}

TEST(FindFormat, PointingDeviceHasNoReports) {
    const FormatInfo* f7 = FindFormat("Format7");
    ASSERT_NE(f7, nullptr);
    EXPECT_EQ(f7->ReportLength, 0);
}

// In a good stream only the first byte of each report passes the sync test, and an 18-byte burst cut
// at any point of it holds one whole report after its first sync byte.
struct StreamCase {
    int Format;
    std::string Report;
    int B;
    double X, Y;
};

TEST(DecodeBurst, AnyCutOfAGoodStreamDecodes) {
    const StreamCase cases[] = {
        {1, Bytes({0x81, 0x10, 0x20, 0x30, 0x40}), 1, 4112, 8240},
        {2, Bytes({0x40, 0x01, 0x3F, 0x3F, 0x0F, 0x00, 0x00, 0x01}), 1, 65535, 4096},
        {3, Bytes({0x8F, 0x10, 0x20, 0x30, 0x40}), 15, 4112, 8240},
        {4, Bytes({0x5C, 0x01, 0x02, 0x03, 0x04}), 28, 129, 259},
        {5, Bytes({0x83, 0x7F, 0x7F, 0x0F, 0x00, 0x01}), 0, 131071, 114689},
        {6, Bytes({0xE1, 0x00, 0x00, 0x00, 0x00}), 1, 16384, 16384},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.Report.size(), static_cast<std::size_t>(Formats[c.Format - 1].ReportLength));
        std::string stream;
        while (stream.size() < 40) stream += c.Report;
        for (std::size_t cut = 0; cut < c.Report.size(); ++cut) {
            DecodedReport r = DecodeBurst(c.Format, std::string_view(stream).substr(cut, 18));
            SCOPED_TRACE("Format " + std::to_string(c.Format) + " cut at " + std::to_string(cut));
            EXPECT_EQ(r.Outcome, DecodeOutcome::Ok);
            EXPECT_EQ(r.B, c.B);
            EXPECT_EQ(r.X, c.X);
            EXPECT_EQ(r.Y, c.Y);
        }
    }
}

} // namespace
} // namespace kestrava
