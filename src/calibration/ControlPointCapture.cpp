/*
 * Alternates between waiting for the button's release and reading the next press, so a held button
 * hands on one position. Reads whose B is 0 or less are skipped.
 */
#include "calibration/ControlPointCapture.h"

namespace kestrava {

void ControlPointCapture::Begin(Press onPress) {
    if (Active() || !state_.Running) return;
    onPress_ = std::move(onPress);
    state_.LastCursor.X = 999;
    owner_ = reader_.PushOwner();
    reader_.WaitForRelease([this] { Next(); });
}

void ControlPointCapture::Next() {
    if (!Active() || !state_.Running) return;
    reader_.Read(ReadMode::Normal, [this](DigitiserPoint p) {
        if (p.B <= 0) {
            Next();
            return;
        }
        if (onPress_) onPress_(p.X, p.Y);
        if (Active()) reader_.WaitForRelease([this] { Next(); });
    });
}

void ControlPointCapture::End() {
    if (!Active()) return;
    reader_.Cancel();
    const int owner = owner_;
    // Cleared before the pop, so Active() is already false for anything PopOwner sets going.
    owner_ = 0;
    onPress_ = nullptr;
    reader_.PopOwner(owner);
}

} // namespace kestrava
