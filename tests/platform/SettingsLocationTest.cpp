/*
 * Checks, row by row, where SettingsPath says the settings file lies. A --ini option comes first,
 * then the Ini value, then a folder under Xdg, then .config under Home, and with none of them the
 * bare file name. The single parameterised test hands a row's command line and three values
 * straight to the function instead of setting them in the environment, so the rows do not affect
 * one another.
 */
#include "platform/SettingsLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava {
namespace {

// Null in Ini, Xdg or Home stands for a value that is not given; several rows use an empty string
// to check that it counts as not given too.
struct LocationCase {
    const char* Name;
    std::vector<std::string> Args;
    const char* Ini;
    const char* Xdg;
    const char* Home;
    const char* Expected;
};

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocationTest, FirstGivenPlaceWins) {
    const LocationCase& c = GetParam();
    EXPECT_EQ(SettingsPath(c.Args, c.Ini, c.Xdg, c.Home), c.Expected);
}

const std::vector<std::string> NoArgs{"kestrava"};

// The lambda at the end makes a row's Name part of the test's name, so a new row needs a unique
// one of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLocationTest,
    ::testing::Values(
        LocationCase{"OptionWithSeparateValue", {"kestrava", "--ini", "/a/b.ini"}, "/env.ini", "/xdg", "/home/u",
                     "/a/b.ini"},
        LocationCase{"OptionWithEquals", {"kestrava", "--ini=rel/b.ini"}, "/env.ini", "/xdg", "/home/u", "rel/b.ini"},
        LocationCase{"LastOptionWins", {"kestrava", "--ini=/one", "--ini", "/two"}, nullptr, nullptr, "/h", "/two"},
        LocationCase{"OptionWithoutValueIsIgnored", {"kestrava", "--ini"}, "/env.ini", nullptr, "/h", "/env.ini"},
        LocationCase{"EmptyOptionIsIgnored", {"kestrava", "--ini="}, "/env.ini", nullptr, "/h", "/env.ini"},
        LocationCase{"NothingAfterDoubleDash", {"kestrava", "--", "--ini=/x"}, nullptr, nullptr, "/h",
                     "/h/.config/kestrava/Kestrava.Ini"},
        LocationCase{"SimilarOptionIsNotIt", {"kestrava", "--inifile=/x", "--ini2", "/y"}, nullptr, nullptr, "/h",
                     "/h/.config/kestrava/Kestrava.Ini"},
        LocationCase{"Variable", NoArgs, "/env.ini", "/xdg", "/home/u", "/env.ini"},
        LocationCase{"EmptyVariableIsNotGiven", NoArgs, "", "/xdg", "/home/u", "/xdg/kestrava/Kestrava.Ini"},
        LocationCase{"ConfigHome", NoArgs, nullptr, "/xdg", "/home/u", "/xdg/kestrava/Kestrava.Ini"},
        LocationCase{"RelativeConfigHomeIsIgnored", NoArgs, nullptr, "xdg", "/home/u",
                     "/home/u/.config/kestrava/Kestrava.Ini"},
        LocationCase{"Home", NoArgs, nullptr, "", "/home/u", "/home/u/.config/kestrava/Kestrava.Ini"},
        LocationCase{"NoHome", {}, nullptr, nullptr, nullptr, "Kestrava.Ini"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kestrava
