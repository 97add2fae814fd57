#pragma once
#include <string>

namespace kestrava {

// The small dialog that guides a two-point capture (DlgScale): shown without blocking the main
// window and above it. Its OK button reports the typed value back to the capture.
class CaptureView {
public:
    virtual ~CaptureView() = default;
    // Shows the dialog with its caption, description (Label7) and first instruction (TxtCalculate);
    // DistBox hidden.
    virtual void Open(const std::string& caption, const std::string& description, const std::string& instruction) = 0;
    virtual void SetInstruction(const std::string& instruction) = 0;
    // Shows the instruction and DistBox, makes OK the default button and puts the focus in DistBox.
    virtual void AskValue(const std::string& instruction) = 0;
    virtual void EmptyValue() = 0;
    virtual void Close() = 0;
};

} // namespace kestrava
