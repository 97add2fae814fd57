/*
 * Expands a setup string in one pass from left to right, copying plain runs whole and turning each
 * escape into one character. The first bad escape ends the work with an error that quotes it, and
 * no partial text is returned.
 */
#include "digitiser/SetupString.h"

namespace kestrava {

namespace {

ExpandedSetup Refuse(std::string_view escape, const std::string& problem) {
    ExpandedSetup out;
    out.Error = "The setup string cannot be sent: \"" + std::string(escape) + "\" " + problem;
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

ExpandedSetup ExpandSetupString(std::string_view text) {
    std::string r;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t slash = text.find('\\', i);
        if (slash == std::string_view::npos) break;
        r.append(text.substr(i, slash - i));
        // Both characters are skipped, so the second backslash cannot begin an escape of its own.
        if (slash + 1 < text.size() && text[slash + 1] == '\\') {
            r += '\\';
            i = slash + 2;
            continue;
        }
        // substr stops at the end of the text, so a trailing backslash gives an empty code, which
        // the length test refuses.
        const std::string_view code = text.substr(slash + 1, 3);
        const std::string_view escape = text.substr(slash, 4);
        if (code.size() < 3) return Refuse(escape, "needs three digits after the backslash.");
        int n = 0;
        for (char c : code) {
            if (!IsDigit(c)) return Refuse(escape, "is not a backslash followed by three digits.");
            // For "013" n goes 0, 1, 13: a carriage return.
            n = n * 10 + (c - '0');
        }
        if (n > 255) return Refuse(escape, "is a character code above 255.");
        r += static_cast<char>(static_cast<unsigned char>(n));
        i = slash + 4;
    }
    if (i < text.size()) r.append(text.substr(i));

    ExpandedSetup out;
    out.Ok = true;
    // The tablet gets the expansion twice in one write.
    out.Text = r + r;
    return out;
}

} // namespace kestrava
