#include "calibration/TwoPointCapture.h"

#include "platform/Numbers.h"

namespace kestrava {

TwoPointCapture::TwoPointCapture(DigitiserReader& reader, DigitiserState& state, Sound& sound)
    : reader_(reader), state_(state), sound_(sound) {}

TwoPointCapture::~TwoPointCapture() {
    // It goes with its session, whose reader goes right after: only forget the pending read. Popping the
    // owner would resume the measuring loop beneath on members that are already gone.
    if (owner_ != 0) reader_.Cancel();
}

void TwoPointCapture::Begin(CaptureView& view, CaptureTexts texts, std::function<std::string()> unitText, Done done,
                            Ended abandoned) {
    if (Active()) return;
    view_ = &view;
    texts_ = std::move(texts);
    unitText_ = std::move(unitText);
    done_ = std::move(done);
    abandoned_ = std::move(abandoned);
    result_ = {};
    state_.LastCursor.X = 999;
    view_->Open(texts_.Caption, texts_.Description, texts_.First);
    owner_ = reader_.PushOwner();
    step_ = Step::ReleaseFirst;
    reader_.WaitForRelease([this] { ReadPoint(false); });
}

void TwoPointCapture::ReadPoint(bool second) {
    if (!state_.Running) {
        // Nothing can be read any more (the program is ending): give up quietly.
        Abandon();
        return;
    }
    step_ = second ? Step::Second : Step::First;
    reader_.Read(ReadMode::Normal, [this, second](DigitiserPoint p) {
        if (p.B <= 0) {
            ReadPoint(second);
            return;
        }
        if (!second) {
            result_.First = {p.X, p.Y};
            view_->SetInstruction(texts_.Second);
            step_ = Step::ReleaseSecond;
            reader_.WaitForRelease([this] { ReadPoint(true); });
            return;
        }
        result_.Second = {p.X, p.Y};
        result_.Value = 0;
        step_ = Step::Value;
        view_->AskValue(texts_.ThirdOpening + unitText_() + texts_.ThirdClosing);
    });
}

bool TwoPointCapture::Ok(const std::string& typed) {
    if (!Active()) return false;
    // Before the value is asked for there is no value yet: the same beep and empty box as a bad one.
    const double value = step_ == Step::Value && numbers::IsNumber(typed) ? numbers::Read(typed) : 0;
    if (!(value > 0.001)) {
        sound_.Beep();
        view_->EmptyValue();
        return false;
    }
    result_.Value = value;
    Done done = std::move(done_);
    CaptureView* view = view_;
    End(); // first, so that the dialog's own close notice finds nothing to abandon
    view->Close();
    if (done) done(result_);
    return true;
}

void TwoPointCapture::Abandon() {
    if (!Active()) return;
    Ended abandoned = std::move(abandoned_);
    CaptureView* view = view_;
    End();
    if (view != nullptr) view->Close();
    if (abandoned) abandoned();
}

void TwoPointCapture::End() {
    step_ = Step::Idle;
    reader_.Cancel();
    int owner = owner_;
    owner_ = 0;
    done_ = nullptr;
    abandoned_ = nullptr;
    // The measuring loop beneath goes on with a fresh read.
    if (owner != 0) reader_.PopOwner(owner);
}

} // namespace kestrava
