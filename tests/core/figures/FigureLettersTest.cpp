#include "core/figures/FigureLetters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrava {
namespace {

// Figure 65 is "A"; the names run on through the character set before any two-letter name.
TEST(FigureLetters, RunThroughTheCharacterSetTo255) {
    struct Case {
        int Code;
        const char* Name;
    };
    const Case cases[] = {
        {65, "A"},       {90, "Z"},   {91, "["},   {126, "~"},
        {127, "\u20ac"}, // 128, the euro sign; 127 is a control code
        {128, "\u201a"}, // 130: 129 is undefined
        {138, "\u0152"}, // 140
        {139, "\u017d"}, // 142: 141 is undefined
        {140, "\u2018"}, // 145: 143 and 144 are undefined
        {151, "\u0153"}, // 156
        {152, "\u017e"}, // 158: 157 is undefined
        {153, "\u0178"}, // 159
        {154, "\u00a0"}, // 160
        {249, "\u00ff"}, // 255, the last single character
        {250, "AA"},     {251, "AB"}, {275, "AZ"}, {276, "BA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FigureName(c.Code), c.Name) << c.Code;
}

// Every name differs from the others, and none holds a control character.
TEST(FigureLetters, NamesAreDistinctAndNeverControlCharacters) {
    std::set<std::string> seen;
    for (int code = 65; code < 65 + 26 * 26 + 185; ++code) {
        const std::string name = FigureName(code);
        EXPECT_TRUE(seen.insert(name).second) << code << " " << name;
        for (unsigned char b : name)
            EXPECT_TRUE(b >= 0x20 && b != 0x7f) << code;
        // U+0080 to U+009F (C1 controls) are C2 80 to C2 9F in UTF-8.
        EXPECT_FALSE(name.size() == 2 && static_cast<unsigned char>(name[0]) == 0xC2 &&
                     static_cast<unsigned char>(name[1]) < 0xA0)
            << code;
    }
}

} // namespace
} // namespace kestrava
