/*
 * Sorts the arguments into drawings, jobs, an early answer or an error in one pass from left to
 * right. Each argument is tried as "--", then as help or version, then as a value option, then as
 * a window system option; what is left is a file or an unknown option. The result is filled as the
 * pass goes, so an error returns with what was gathered before it.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace kestrava {
namespace {

enum class Takes { Ini, Drawing, Job };

struct ValueOption {
    std::string_view Name;
    Takes What;
};

constexpr ValueOption ValueOptions[] = {
    {"--ini", Takes::Ini}, {"--drawing", Takes::Drawing}, {"--job", Takes::Job}};

// The window system's own options, which the application object takes from the same arguments: a
// session manager restarts the program with -session, a user may choose -platform or -style.
constexpr std::string_view WindowSystemValueOptions[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display", "-session", "-style",
    "-stylesheet", "-qwindowgeometry", "-qwindowtitle", "-qwindowicon"};
constexpr std::string_view WindowSystemFlags[] = {"-reverse"};

template <std::size_t N> bool Among(const std::string_view (&names)[N], const std::string& arg) {
    return std::find(std::begin(names), std::end(names), arg) != std::end(names);
}

void Put(CommandLine& line, Takes what, const std::string& value) {
    // The settings file is chosen by SettingsPath from the same arguments; here it only needs its value.
    if (what == Takes::Drawing) line.Drawings.push_back(value);
    if (what == Takes::Job) line.Jobs.push_back(value);
}

void PutFile(CommandLine& line, const std::string& path) {
    if (IsJobFileName(path))
        line.Jobs.push_back(path);
    else
        line.Drawings.push_back(path);
}

} // namespace

bool IsJobFileName(const std::string& path) {
    constexpr std::string_view ending = ".kestrava";
    // Turns away a bare ".kestrava" too, and keeps the subtraction below from reaching before the
    // start of a short path.
    if (path.size() <= ending.size()) return false;
    // Only the path's character is folded, so `ending` must stay in lower case.
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // Nothing here is tested as an option: "-- --job a" gives two drawings, "--job" and
            // "a".
            for (++i; i < args.size(); ++i) PutFile(line, args[i]);
            break;
        }
        if (arg == "--help" || arg == "-h") {
            // Reading goes on after this, so a later bad argument can still set Error beside
            // Early.
            if (line.Early == CommandLine::Answer::None) line.Early = CommandLine::Answer::Help;
            continue;
        }
        if (arg == "--version") {
            if (line.Early == CommandLine::Answer::None) line.Early = CommandLine::Answer::Version;
            continue;
        }
        bool known = false;
        for (const ValueOption& option : ValueOptions) {
            if (arg == option.Name) {
                if (i + 1 >= args.size()) {
                    line.Error = "option '" + arg + "' requires an argument";
                    return line;
                }
                // The next argument is the value whatever it looks like: "--job --help" names a
                // job "--help".
                Put(line, option.What, args[++i]);
                known = true;
            } else if (arg.size() > option.Name.size() && arg.compare(0, option.Name.size(), option.Name) == 0 &&
                       arg[option.Name.size()] == '=') {
                // The longer size makes the "=" test valid, and that test keeps "--jobs" from
                // matching "--job". Only the first "=" divides: "--job=a=b" gives "a=b", and
                // "--job=" an empty name.
                Put(line, option.What, arg.substr(option.Name.size() + 1));
                known = true;
            }
            if (known) break;
        }
        if (known) continue;
        if (Among(WindowSystemFlags, arg)) continue;
        if (Among(WindowSystemValueOptions, arg)) {
            if (i + 1 >= args.size()) {
                line.Error = "option '" + arg + "' requires an argument";
                return line;
            }
            // Steps over the value, which would otherwise be opened as a drawing.
            ++i;
            continue;
        }
        // "-" alone is a file name by custom (standard input), not an option; we have no use for it.
        if (arg.size() > 1 && arg[0] == '-') {
            line.Error = "unrecognised option '" + arg + "'";
            return line;
        }
        PutFile(line, arg);
    }
    return line;
}

} // namespace kestrava
