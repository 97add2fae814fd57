#pragma once
#include "platform/Sound.h"

namespace kestrava {

// The desktop's own beep.
class QtSound : public Sound {
public:
    void Beep() override;
};

} // namespace kestrava
