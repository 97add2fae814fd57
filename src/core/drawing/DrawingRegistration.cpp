#include "core/drawing/DrawingRegistration.h"

namespace kestrava {

DrawingRegistration::DrawingRegistration(DigitiserReader& reader, DigitiserState& state, DrawingDesk& desk,
                                         Sound& sound)
    : reader_(reader), state_(state), desk_(desk), sound_(sound) {}

DrawingRegistration::~DrawingRegistration() {
    // As the two-point capture: the session and its reader are going, only forget the pending read.
    if (owner_ != 0) reader_.Cancel();
}

void DrawingRegistration::Begin(std::function<void()> changed) {
    if (Active() || !desk_.State().Open()) return;
    changed_ = std::move(changed);
    pairs_.clear();
    owner_ = reader_.PushOwner();
    step_ = Step::Drawing;
    Changed();
}

bool DrawingRegistration::DrawingClicked(double x, double y) {
    if (step_ != Step::Drawing) return false;
    // Where the click is on the paper, as the drawing is shown now.
    const PlaneTransform& shown = desk_.State().PaperToCounts;
    if (!shown.Invertible()) return false;
    clicked_ = shown.ApplyInverse({x, y});
    step_ = Step::Puck;
    Changed();
    ReadPuck();
    return true;
}

void DrawingRegistration::ReadPuck() {
    if (!state_.Running) return; // no tablet to read: the point waits until Start
    // One press gives one point: wait for the buttons to be up first.
    reader_.WaitForRelease([this] {
        reader_.Read(ReadMode::Normal, [this](DigitiserPoint p) {
            if (step_ != Step::Puck) return;
            if (p.B <= 0) {
                ReadPuck();
                return;
            }
            pairs_.push_back({clicked_, {p.X, p.Y}});
            if (state_.Running) sound_.Beep();
            step_ = Step::Drawing;
            Changed();
        });
    });
}

void DrawingRegistration::RemoveLast() {
    if (step_ == Step::Puck) {
        reader_.Cancel();
        step_ = Step::Drawing;
    } else if (!pairs_.empty()) {
        pairs_.pop_back();
    }
    Changed();
}

FitResult DrawingRegistration::Fit() const {
    std::vector<ControlPair> pairs;
    for (const Pair& p : pairs_) pairs.push_back({p.PaperMm, p.Counts, true});
    return FitPairs(pairs, pairs.size() >= 3 ? FitKind::Affine : FitKind::Similarity);
}

bool DrawingRegistration::Accept() {
    const FitResult fit = Fit();
    if (!fit.Ok) return false;
    desk_.Register(fit.Transform, fit.SourceRms, fit.UsedPoints);
    End();
    return true;
}

void DrawingRegistration::Cancel() { End(); }

void DrawingRegistration::End() {
    if (!Active()) return;
    step_ = Step::Idle;
    reader_.Cancel();
    const int owner = owner_;
    owner_ = 0;
    // The measuring loop beneath goes on with a fresh read.
    if (owner != 0) reader_.PopOwner(owner);
    Changed();
    changed_ = nullptr;
}

void DrawingRegistration::Changed() {
    if (changed_) changed_();
}

} // namespace kestrava
