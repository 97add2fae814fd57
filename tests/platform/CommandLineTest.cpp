/*
 * Feeds argument lists to ReadCommandLine and compares the whole result with a table row: the
 * error text, the early answer and the two file lists. The lists hold only what follows the
 * program's name. What comes first decides: after "--jobs" is refused, the "b" and "--help" behind
 * it change nothing, while the "a.pdf" before it stays in the result.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava {
namespace {

using Answer = CommandLine::Answer;
using Names = std::vector<std::string>;

// One row of the table. An empty Error means that the line was read without a problem. There is no
// field for the --ini value, but "a.ini" appears in neither list, which shows that the option
// consumes it.
struct LineCase {
    const char* Name;
    Names Args;
    Answer Early;
    Names Drawings;
    Names Jobs;
    const char* Error;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsWhatToOpenAndWhatWentWrong) {
    const LineCase& c = GetParam();
    const CommandLine line = ReadCommandLine(c.Args);
    EXPECT_EQ(line.Error, c.Error);
    EXPECT_EQ(line.Early, c.Early);
    EXPECT_EQ(line.Drawings, c.Drawings);
    EXPECT_EQ(line.Jobs, c.Jobs);
}

// The lambda names each test after its row, so googletest needs Name to be unique and made of
// letters, digits and underscores. In the row on endings only the last ending counts, without
// regard to case: "/tmp/B.KESTRAVA" is a job, "x.kestrava.pdf" a drawing, and so is ".kestrava",
// which has nothing before the ending.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        LineCase{"Nothing", {}, Answer::None, {}, {}, ""},
        LineCase{"Options", {"--ini", "a.ini", "--drawing", "p.pdf", "--job", "j.kestrava"}, Answer::None,
                 {"p.pdf"}, {"j.kestrava"}, ""},
        LineCase{"OptionsWithEquals", {"--ini=a.ini", "--drawing=p.pdf", "--job=j"}, Answer::None, {"p.pdf"}, {"j"}, ""},
        // The value of an option is taken whole, even when it looks like an option itself.
        LineCase{"ValueLikeAnOption", {"--drawing", "--job", "--job", "-x.kestrava"}, Answer::None, {"--job"},
                 {"-x.kestrava"}, ""},
        LineCase{"BareFilesByTheirEnding",
                 {"site-a.kestrava", "plan.pdf", "/tmp/B.KESTRAVA", "scan.tif", ".kestrava", "x.kestrava.pdf"},
                 Answer::None, {"plan.pdf", "scan.tif", ".kestrava", "x.kestrava.pdf"},
                 {"site-a.kestrava", "/tmp/B.KESTRAVA"}, ""},
        LineCase{"AfterDoubleDashEverythingIsAFile", {"a.pdf", "--", "--help", "-j.kestrava"}, Answer::None,
                 {"a.pdf", "--help"}, {"-j.kestrava"}, ""},
        LineCase{"Help", {"a.pdf", "--help"}, Answer::Help, {"a.pdf"}, {}, ""},
        LineCase{"ShortHelp", {"-h"}, Answer::Help, {}, {}, ""},
        LineCase{"FirstOfHelpAndVersionWins", {"--version", "--help"}, Answer::Version, {}, {}, ""},
        LineCase{"UnknownOption", {"--drawing", "a.pdf", "--jobs", "b", "--help"}, Answer::None, {"a.pdf"}, {},
                 "unrecognised option '--jobs'"},
        LineCase{"UnknownShortOption", {"-v"}, Answer::None, {}, {}, "unrecognised option '-v'"},
        LineCase{"UnknownOptionWithValue", {"--ini-file=x"}, Answer::None, {}, {}, "unrecognised option '--ini-file=x'"},
        // The window system's options are its own: a session manager restarts the program with -session.
        LineCase{"WindowSystemOptionsArePassedOver",
                 {"-session", "10d3f-1", "-platform", "xcb", "-reverse", "-style", "Fusion", "a.kestrava"},
                 Answer::None, {}, {"a.kestrava"}, ""},
        LineCase{"WindowSystemOptionWithoutItsValue", {"-session"}, Answer::None, {}, {},
                 "option '-session' requires an argument"},
        LineCase{"OptionWithoutItsValue", {"a.kestrava", "--drawing"}, Answer::None, {}, {"a.kestrava"},
                 "option '--drawing' requires an argument"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kestrava
