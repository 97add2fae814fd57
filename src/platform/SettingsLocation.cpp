/*
 * Chooses the settings path in a fixed order of preference and returns at the first source that
 * gives one. Only the text of the values is looked at: nothing checks that the file or its folder
 * exists, so the caller must be ready for a path that cannot be opened.
 */
#include "platform/SettingsLocation.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrava {
namespace {

constexpr const char* FileName = "Kestrava.Ini";

std::optional<std::string> IniArgument(const std::vector<std::string>& args) {
    constexpr std::string_view option = "--ini";
    std::optional<std::string> found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") break;
        if (arg == option) {
            if (i + 1 < args.size() && !args[i + 1].empty()) found = args[i + 1];
            // Steps over the value, even an empty one, so it is not read as an option: in "--ini
            // -- --ini=a" the "--" is a path, and "a" then replaces it.
            ++i;
        } else if (arg.size() > option.size() + 1 && arg.compare(0, option.size() + 1, "--ini=") == 0) {
            found = arg.substr(option.size() + 1);
        }
    }
    return found;
}

bool Given(const char* value) { return value != nullptr && *value != '\0'; }

} // namespace

std::string SettingsPath(const std::vector<std::string>& args, const char* envIni, const char* xdgConfigHome,
                         const char* home) {
    namespace fs = std::filesystem;
    if (auto path = IniArgument(args)) return *path;
    if (Given(envIni)) return envIni;
    if (Given(xdgConfigHome) && fs::path(xdgConfigHome).is_absolute())
        return (fs::path(xdgConfigHome) / "kestrava" / FileName).string();
    if (Given(home)) return (fs::path(home) / ".config" / "kestrava" / FileName).string();
    return FileName;
}

} // namespace kestrava
