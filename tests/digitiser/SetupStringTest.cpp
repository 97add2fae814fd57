/*
 * Checks how a stored setup string becomes the bytes sent to the tablet. A backslash with three
 * decimal digits stands for one byte, a backslash pair for one backslash, and the whole expansion
 * is repeated once. One table lists accepted texts with their full output, another lists refused
 * texts with the piece the error must quote.
 */
#include "digitiser/SetupString.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrava {
namespace {

struct ExpandCase {
    const char* Name;
    std::string Text;
    std::string Expected; // the whole write: expansion twice
};

// GoogleTest finds this function through the argument's type and uses it to show the parameter, so
// a failure names the case instead of dumping the struct's bytes.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.Name; }

class ExpandTable : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTable, ExpandsAndDoubles) {
    ExpandedSetup e = ExpandSetupString(GetParam().Text);
    ASSERT_TRUE(e.Ok) << e.Error;
    EXPECT_EQ(e.Text, GetParam().Expected);
    EXPECT_TRUE(e.Error.empty());
}

// Codes are decimal: 065 is A and 013 is a carriage return. Exactly three digits are taken, so
// \0271 is byte 27 followed by a plain 1. Some expected literals are split after \x1b because a
// C++ hex escape would swallow a following 1 or A as a further digit.
INSTANTIATE_TEST_SUITE_P(
    SetupStrings, ExpandTable,
    ::testing::Values(ExpandCase{"Empty", "", ""}, ExpandCase{"PlainLetters", "AB", "ABAB"},
                      ExpandCase{"DoubledBackslash", "\\\\", "\\\\"},
                      ExpandCase{"CodeBetweenLetters", "X\\065Y", "XAYXAY"},
                      ExpandCase{"CarriageReturn", "\\013", "\r\r"},
                      ExpandCase{"BackslashThenCode", "\\\\\\066", "\\B\\B"},
                      // A backslash pair is consumed first, so the digits after it are plain text.
                      ExpandCase{"PairThenDigits", "\\\\065", "\\065\\065"},
                      ExpandCase{"CodeZero", "a\\000b", std::string("a\0ba\0b", 6)},
                      ExpandCase{"Code255", "\\255", "\xFF\xFF"},
                      ExpandCase{"EscapeThenDigits", "\\0271", "\x1b" "1\x1b" "1"},
                      ExpandCase{"SeveralEscapes", "\\027M\\013", "\x1bM\r\x1bM\r"},
                      // The longest text the settings keep: 29 characters.
                      ExpandCase{"LongestStored", "\\027\\027\\027\\027\\027ABCDEFGHI",
                                 "\x1b\x1b\x1b\x1b\x1b" "ABCDEFGHI\x1b\x1b\x1b\x1b\x1b" "ABCDEFGHI"}));

struct RefuseCase {
    const char* Name;
    std::string Text;
    // The backslash with up to three characters after it, fewer where the text ends: \1x for the
    // last case, \0A1 for the letter.
    std::string Escape; // what the message names
};

void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.Name; }

class RefuseTable : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(RefuseTable, RefusesWithAReason) {
    ExpandedSetup e = ExpandSetupString(GetParam().Text);
    EXPECT_FALSE(e.Ok);
    // A refusal must leave no partial expansion behind, even when a good escape came before the
    // bad one.
    EXPECT_TRUE(e.Text.empty());
    EXPECT_NE(e.Error.find("setup string"), std::string::npos) << e.Error;
    EXPECT_NE(e.Error.find("\"" + GetParam().Escape + "\""), std::string::npos) << e.Error;
}

// The blank and sign cases matter because common number parsers accept " 65" and "+65"; here all
// three characters must be digits. 256 is the first value that does not fit in a byte.
INSTANTIATE_TEST_SUITE_P(SetupStrings, RefuseTable,
                         ::testing::Values(RefuseCase{"LoneBackslash", "AB\\", "\\"},
                                           RefuseCase{"OneDigit", "\\1", "\\1"},
                                           RefuseCase{"TwoDigitsAtEnd", "X\\06", "\\06"},
                                           RefuseCase{"Letter", "\\0A1", "\\0A1"},
                                           RefuseCase{"Blank", "\\ 65", "\\ 65"},
                                           RefuseCase{"Sign", "\\+65", "\\+65"},
                                           RefuseCase{"Above255", "\\256", "\\256"},
                                           RefuseCase{"FarAbove255", "ok\\999", "\\999"},
                                           // A good escape before a bad one does not make it pass.
                                           RefuseCase{"GoodThenBad", "\\013\\1x", "\\1x"}));

TEST(ExpandSetupString, EachRefusalSaysWhatIsWrong) {
    const std::string shortCode = ExpandSetupString("\\1").Error;
    // Three characters follow the backslash, so this is refused for the x and not for being too
    // short.
    const std::string notDigits = ExpandSetupString("\\1x2").Error;
    const std::string tooLarge = ExpandSetupString("\\300").Error;
    EXPECT_NE(shortCode, notDigits);
    EXPECT_NE(notDigits, tooLarge);
    EXPECT_NE(tooLarge.find("255"), std::string::npos) << tooLarge;
    EXPECT_NE(shortCode.find("three digits"), std::string::npos) << shortCode;
}

} // namespace
} // namespace kestrava
