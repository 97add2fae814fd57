#pragma once
#include <Qt>

namespace kestrava {

// A key as the session's key commands know it: the key code and the shift state (1 Shift, 2 Ctrl,
// 4 Alt, added together). Code 0: a key the session has no use for.
struct KeyCode {
    int Code = 0;
    int Shift = 0;
    friend bool operator==(KeyCode, KeyCode) = default;
};

KeyCode ToKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace kestrava
