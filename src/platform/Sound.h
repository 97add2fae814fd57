/*
 * Lets a caller beep without knowing what makes the sound.
 */
#pragma once

namespace kestrava {

class Sound {
public:
    virtual ~Sound() = default;
    virtual void Beep() = 0;
};

} // namespace kestrava
