/*
 * Pins down how doubles become text and how text becomes doubles. Tables of cases, fed to
 * parameterized suites, cover rounding to fixed decimals, the general form and the reading of a
 * leading number; plain tests cover the remaining forms and IsNumber. Read and IsNumber are
 * checked side by side on overflow, because Read gives 0 there just as it does for a real zero,
 * and only IsNumber tells the two apart. The last test repeats some of these checks under a locale
 * with a decimal comma.
 */
#include "platform/Numbers.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrava::numbers {
namespace {

// Decimals counts the digits after the point, filled up with zeros: 4112 with 1 gives "4112.0".
// With 0 the point goes too.
struct FixedCase {
    double Value;
    int Decimals;
    const char* Expected;
};

class FixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedTest, RoundsHalfAwayFromZeroOnDecimalDigits) {
    const FixedCase& c = GetParam();
    // FixedCase has no printer, so gtest would show a failing row as raw bytes; the streamed text
    // names it.
    EXPECT_EQ(Fixed(c.Value, c.Decimals), c.Expected) << "value " << c.Value << ", " << c.Decimals << " decimals";
}

// 2.675 is stored as about 2.67499999999999982, so rounding the binary value would give "2.67";
// "2.68" needs the decimal digits first. 0.25 is an exact tie, which half-to-even would turn into
// "0.2". -0.04 rounds to zero and must lose its sign, while -0.05 keeps it. 1e20 does not fit a
// 64-bit integer, so scaling through one would break that row.
INSTANTIATE_TEST_SUITE_P(Table, FixedTest,
                         ::testing::Values(
                             // Binary values just below the half still round up on their decimal digits.
                             FixedCase{2.675, 2, "2.68"}, FixedCase{1.005, 2, "1.01"}, FixedCase{0.25, 1, "0.3"},
                             FixedCase{0.35, 1, "0.4"}, FixedCase{0.24, 1, "0.2"},
                             // Negatives: away from zero, and never a negative zero.
                             FixedCase{-2.675, 2, "-2.68"}, FixedCase{-0.25, 1, "-0.3"},
                             FixedCase{-0.04, 1, "0.0"}, FixedCase{-0.001, 2, "0.00"}, FixedCase{-0.0, 1, "0.0"},
                             FixedCase{-0.05, 1, "-0.1"},
                             // Carries through every digit.
                             FixedCase{9.95, 1, "10.0"}, FixedCase{99.995, 2, "100.00"}, FixedCase{0.96, 1, "1.0"},
                             // Zero, small and large values; no separators, no exponent.
                             FixedCase{0, 2, "0.00"}, FixedCase{0.004, 2, "0.00"}, FixedCase{0.005, 2, "0.01"},
                             FixedCase{1234567.891, 2, "1234567.89"}, FixedCase{123456789.25, 1, "123456789.3"},
                             FixedCase{4112, 1, "4112.0"}, FixedCase{-7, 2, "-7.00"}, FixedCase{131071, 0, "131071"},
                             FixedCase{999999999999999, 1, "999999999999999.0"},
                             FixedCase{1e15, 1, "1000000000000000.0"},
                             FixedCase{1e20, 1, "100000000000000000000.0"}, FixedCase{0.5, 0, "1"}));

TEST(Numbers, HistoryFormsEndInABlank) {
    EXPECT_EQ(History1(3.14159), "3.1 ");
    EXPECT_EQ(History2(-3.14159), "-3.14 ");
}

TEST(Numbers, UpToTwoDecimalsDropsTrailingZeros) {
    EXPECT_EQ(UpToTwoDecimals(2.5), "2.5");
    EXPECT_EQ(UpToTwoDecimals(200), "200");
    EXPECT_EQ(UpToTwoDecimals(2.675), "2.68");
    // Two decimals leave only zeros, so the point and the sign have to go as well.
    EXPECT_EQ(UpToTwoDecimals(-0.001), "0");
}

struct GeneralCase {
    double Value;
    const char* Expected;
};

class GeneralTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralTest, WritesOnlyTheDigitsNeeded) { EXPECT_EQ(General(GetParam().Value), GetParam().Expected); }

// 0.1 + 0.2 is about 0.30000000000000004; the stray 4 is its 17th significant digit, so 15 digits
// leave "0.3". A value as small as 0.00001 switches to an exponent with a capital E and two
// digits.
INSTANTIATE_TEST_SUITE_P(Table, GeneralTest,
                         ::testing::Values(GeneralCase{196.850393700787, "196.850393700787"},
                                           GeneralCase{1250.5, "1250.5"}, GeneralCase{2.5, "2.5"},
                                           GeneralCase{200, "200"}, GeneralCase{0.5, "0.5"},
                                           GeneralCase{1234, "1234"}, GeneralCase{-1234.25, "-1234.25"},
                                           GeneralCase{0, "0"}, GeneralCase{-0.0, "0"},
                                           // 15 significant digits hide the binary noise.
                                           GeneralCase{0.1 + 0.2, "0.3"},
                                           GeneralCase{1.0 / 3.0, "0.333333333333333"},
                                           GeneralCase{123456789012345.0, "123456789012345"},
                                           GeneralCase{0.00001, "1E-05"}));

struct ReadCase {
    const char* Text;
    double Expected;
};

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, TakesTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(Read(GetParam().Text), GetParam().Expected) << '"' << GetParam().Text << '"';
}

// Blanks, tabs and line ends are skipped even between digits, so " 1 2.5" is 12.5 and "1\r\n0" is
// 10. D marks an exponent as E does, and an exponent without digits is dropped: "1e+" is 1.
INSTANTIATE_TEST_SUITE_P(Table, ReadTest,
                         ::testing::Values(ReadCase{"1:500", 1}, ReadCase{" 1 2.5", 12.5}, ReadCase{"\t4\n", 4},
                                           ReadCase{"1\r\n0", 10}, ReadCase{"abc", 0}, ReadCase{"", 0},
                                           ReadCase{"   ", 0}, ReadCase{"-3e2", -300}, ReadCase{"1D2", 100},
                                           ReadCase{"1d-2", 0.01}, ReadCase{"+7", 7}, ReadCase{".5", 0.5},
                                           ReadCase{"5.", 5}, ReadCase{"2.5.3", 2.5}, ReadCase{"1e", 1},
                                           ReadCase{"1e+", 1}, ReadCase{"-", 0}, ReadCase{"-.", 0},
                                           ReadCase{"12abc", 12}, ReadCase{"1,5", 1}, ReadCase{"E5", 0},
                                           ReadCase{" 100", 100}));

// The literal is split because "\034" would be a single octal escape; the length 5 keeps the NUL
// and the digits behind it in the string.
TEST(Numbers, ReadStopsAtANul) { EXPECT_DOUBLE_EQ(Read(std::string("12\0" "34", 5)), 12); }

TEST(Numbers, IsNumberWantsOneWholeNumber) {
    for (const char* yes : {"12.5", " 12.5 ", "-3e2", "1D2", "+7", ".5", "5.", "0"})
        EXPECT_TRUE(IsNumber(yes)) << '"' << yes << '"';
    // IsNumber is stricter than Read: Read skips inner blanks and takes 1 from "1e" or "1:500",
    // but here such text is refused.
    for (const char* no : {"", "  ", "abc", "1 2", "1:500", "1e", "2.5.3", ".", "-", "12abc", "1,5"})
        EXPECT_FALSE(IsNumber(no)) << '"' << no << '"';
}

// A number too large for a double is no number, as "abc" is none; one too small to tell from 0 is 0.
TEST(Numbers, OverflowIsNoNumber) {
    // Size is judged by value, not by the exponent alone: 400 nines have no exponent, and
    // 0.000001e315 is 1e309, above the largest double of about 1.8e308.
    const std::string manyDigits(400, '9');
    for (const std::string& text :
         {std::string("1e400"), std::string("-1e400"), manyDigits, manyDigits + ".5",
          std::string("0.000001e315"), std::string(" 1 e 4 0 0 "), std::string("1D999")}) {
        EXPECT_FALSE(IsNumber(text)) << '"' << text << '"';
        EXPECT_EQ(Read(text), 0) << '"' << text << '"';
    }
    for (const std::string& text :
         {std::string("1e-400"), "0." + std::string(400, '0') + "1", std::string("-1e-999")}) {
        EXPECT_TRUE(IsNumber(text)) << '"' << text << '"';
        EXPECT_EQ(Read(text), 0) << '"' << text << '"';
    }
    EXPECT_TRUE(IsNumber("1e308"));
    EXPECT_DOUBLE_EQ(Read("1e308"), 1e308);
    // Read does not fall back to a shorter start such as "1e40" when the whole leading number
    // overflows.
    EXPECT_DOUBLE_EQ(Read("1e400abc"), 0);
}

// The process locale may write one half as "0,5"; the program's numbers never follow it.
TEST(Numbers, ReadAndWrittenWithAPointInADecimalCommaLocale) {
    // A named local lives to the end of the test; an unnamed temporary would be gone after this
    // statement.
    testing::DecimalCommaLocale comma;
    EXPECT_DOUBLE_EQ(Read("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(Read("1250.5"), 1250.5);
    EXPECT_DOUBLE_EQ(Read("-3.5e2"), -350);
    EXPECT_DOUBLE_EQ(Read("1,5"), 1);
    EXPECT_TRUE(IsNumber("457.2"));
    EXPECT_FALSE(IsNumber("457,2"));
    EXPECT_EQ(General(1250.5), "1250.5");
    EXPECT_EQ(General(0.00001), "1E-05");
    EXPECT_EQ(Fixed(2.675, 2), "2.68");
    EXPECT_EQ(UpToTwoDecimals(17.99), "17.99");
}

} // namespace
} // namespace kestrava::numbers
