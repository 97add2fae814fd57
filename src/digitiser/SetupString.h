#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

struct ExpandedSetup {
    bool Ok = false;
    std::string Text;  // the expansion, sent twice: r followed by r
    std::string Error; // why it could not be expanded, a sentence for the user
};

// Expands the backslash escapes of a setup string: "\\" is one backslash, "\nnn" the character with
// decimal code nnn (0 to 255). Anything else that follows a backslash cannot be expanded and is refused.
ExpandedSetup ExpandSetupString(std::string_view text);

} // namespace kestrava
