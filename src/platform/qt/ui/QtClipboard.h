#pragma once
#include "platform/Clipboard.h"

namespace kestrava {

// The system clipboard; only plain text is ever placed on it.
class QtClipboard : public Clipboard {
public:
    void SetText(const std::string& text) override;
};

} // namespace kestrava
