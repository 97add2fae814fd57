#pragma once

namespace kestrava {

class Help {
public:
    virtual ~Help() = default;
    // 0 opens the contents.
    virtual void ShowTopic(int topic) = 0;
};

} // namespace kestrava
