/*
 * Checks that text such as "9600,O,8,1" parses into speed, parity, data bits and stop bits, and
 * that malformed or out-of-range text gives an empty optional.
 */
#include "platform/SerialLineSettings.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

TEST(SerialLineSettings, ReadsTheFourFieldsWithTheirLimits) {
    struct Case {
        const char* Text;
        SerialLineSettings Expected;
    };
    // Blanks around a field are dropped and the parity letter becomes upper case. Leading zeros
    // count towards the length: the nine digits of "000009600" pass, the ten of "0000009600" below
    // do not.
    const Case cases[] = {
        {"9600,O,8,1", {9600, 'O', 8, 1}},
        {"1200,e,7,2", {1200, 'E', 7, 2}},
        {" 19200 ,\tM , 5 , 2 ", {19200, 'M', 5, 2}},
        {"50,s,6,1", {50, 'S', 6, 1}},
        {"4000000,N,8,1", {4000000, 'N', 8, 1}},
        {"000009600,n,08,1", {9600, 'N', 8, 1}},
    };
    for (const auto& c : cases) {
        const auto line = ParseSerialLineSettings(c.Text);
        // ASSERT leaves the test here, before an empty optional would be dereferenced.
        ASSERT_TRUE(line.has_value()) << c.Text;
        EXPECT_EQ(*line, c.Expected) << c.Text;
    }
}

TEST(SerialLineSettings, RefusesAnythingElse) {
    const char* bad[] = {"",           "9600,O,8",     "9600,O,8,1,1", "fast,O,8,1",    "9600,X,8,1",
                         "9600,O,9,1", "9600,O,4,1",   "9600,O,8,3",   "9600,O,8,1.5",  "-9600,O,8,1",
                         "9600,OO,8,1", "49,O,8,1",    "4000001,O,8,1", "0000009600,O,8,1", "9600,,8,1",
                         "96 00,O,8,1", "9600,O,8, 1 2", "+9600,O,8,1"};
    for (const char* text : bad) EXPECT_FALSE(ParseSerialLineSettings(text).has_value()) << text;
    // A NUL is a character like any other, not the end of the text.
    EXPECT_FALSE(ParseSerialLineSettings(std::string_view("9600,\0,8,1", 10)).has_value());
}

} // namespace
} // namespace kestrava
