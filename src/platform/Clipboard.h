#pragma once
#include <string>

namespace kestrava {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empties the clipboard, then places the text as plain text.
    virtual void SetText(const std::string& text) = 0;
};

} // namespace kestrava
