#pragma once
#include <string>
#include <vector>

namespace kestrava {

// Where the settings file lives, first match wins:
//   "--ini PATH" or "--ini=PATH" among the arguments (the last one given; nothing after "--" counts),
//   the KESTRAVA_INI variable,
//   $XDG_CONFIG_HOME/kestrava/Kestrava.Ini (only an absolute XDG_CONFIG_HOME counts),
//   $HOME/.config/kestrava/Kestrava.Ini,
//   "Kestrava.Ini" in the working folder when there is no home either.
// Empty values count as not given. The variables are passed in (null when unset), so this reads nothing
// itself.
std::string SettingsPath(const std::vector<std::string>& args, const char* envIni, const char* xdgConfigHome,
                         const char* home);

} // namespace kestrava
