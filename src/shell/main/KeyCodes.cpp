/*
 * Turns a Qt key press into the code and shift state that the main window passes to the session,
 * trying single keys first and then the digit, letter and function key ranges.
 */
#include "shell/main/KeyCodes.h"

namespace kestrava {

namespace {

constexpr int ShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

} // namespace

KeyCode ToKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const int shift = ShiftState(modifiers);
    const bool keypad = modifiers & Qt::KeypadModifier;
    switch (qtKey) {
    // Ctrl with "+" on the main keyboard gives {187, 3}, whether or not Qt reports Shift.
    case Qt::Key_Plus:
        // "+" typed on the main keyboard is the shifted equals key, whatever the layout needed for it.
        return keypad ? KeyCode{107, shift} : KeyCode{187, shift | 1};
    case Qt::Key_Equal: return {187, shift};
    case Qt::Key_Backspace: return {8, shift};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {13, shift};
    case Qt::Key_Minus: return keypad ? KeyCode{109, shift} : KeyCode{189, shift};
    case Qt::Key_Asterisk:
        if (keypad) return {106, shift};
        break;
    case Qt::Key_Slash:
        if (keypad) return {111, shift};
        break;
    default: break;
    }
    // Must come before the plain digit test, which ignores the keypad flag: keypad 5 gives 101,
    // the main 5 gives 53.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return {96 + (qtKey - Qt::Key_0), shift};
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return {65 + (qtKey - Qt::Key_A), shift};
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return {48 + (qtKey - Qt::Key_0), shift};
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return {112 + (qtKey - Qt::Key_F1), shift};
    // The shift state is dropped too; on code 0 the main window hands the event to QMainWindow.
    return {};
}

} // namespace kestrava
