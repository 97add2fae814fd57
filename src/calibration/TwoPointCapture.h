#pragma once
#include "calibration/CaptureView.h"
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "platform/Sound.h"

#include <functional>
#include <string>

namespace kestrava {

struct CaptureTexts {
    std::string Caption;
    std::string Description;
    std::string First;
    std::string Second;
    std::string ThirdOpening; // followed by the unit text and ThirdClosing
    std::string ThirdClosing;
};

struct CaptureResult {
    TabletPoint First;
    TabletPoint Second;
    double Value = 0; // CalibrationValue, in the current unit
};

// Takes two points from the digitiser and a typed value. While it runs it owns the digitiser input,
// so the measuring loop beneath never sees its points.
class TwoPointCapture {
public:
    using Done = std::function<void(const CaptureResult&)>;
    using Ended = std::function<void()>;

    TwoPointCapture(DigitiserReader& reader, DigitiserState& state, Sound& sound);
    ~TwoPointCapture();

    bool Active() const { return step_ != Step::Idle; }
    // `unitText` is read when the value is asked for. `done` runs after the dialog has closed;
    // `abandoned` runs when the capture ends without a value (dialog closed, measuring stopped).
    void Begin(CaptureView& view, CaptureTexts texts, std::function<std::string()> unitText, Done done,
               Ended abandoned);
    // The dialog's OK with the text of DistBox. Returns true when the value was taken.
    bool Ok(const std::string& typed);
    // The dialog was closed by other means than OK.
    void Abandon();

private:
    enum class Step { Idle, ReleaseFirst, First, ReleaseSecond, Second, Value };
    void ReadPoint(bool second);
    void End();

    DigitiserReader& reader_;
    DigitiserState& state_;
    Sound& sound_;
    CaptureView* view_ = nullptr;
    CaptureTexts texts_;
    std::function<std::string()> unitText_;
    Done done_;
    Ended abandoned_;
    CaptureResult result_;
    Step step_ = Step::Idle;
    int owner_ = 0;
};

} // namespace kestrava
