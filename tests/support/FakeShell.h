/*
 * Both fakes keep what they are told in public members that a test reads directly; nothing is
 * drawn. Most window requests go into one list of strings, so their order can be checked, while
 * the background colour and the count of end requests are kept apart from it. The capture view
 * holds just its latest state, so a new instruction overwrites the one before.
 */
#pragma once
#include "calibration/CaptureView.h"
#include "core/measuring/ShellHooks.h"

#include <string>
#include <vector>

namespace kestrava::testing {

// Records what the session asks of the windows.
class FakeShellHooks : public ShellHooks {
public:
    void ShowHistoryWindows(bool atStart) override { Calls.push_back(atStart ? "ShowAtStart" : "Show"); }
    // The kind is logged by its enum number: the kind with value 2 gives "Hide2".
    void HideHistoryWindow(HistoryKind kind) override {
        Calls.push_back("Hide" + std::to_string(static_cast<int>(kind)));
    }
    void DropHistoryTopMost() override { Calls.push_back("DropTopMost"); }
    void FocusMainWindow() override { Calls.push_back("Focus"); }
    void UseCrossPointer() override { Calls.push_back("CrossPointer"); }
    void SetWindowBackground(Rgb colour) override { Background = colour; }
    WindowPositions CurrentPositions() override { return Positions; }
    void HideMainWindow() override { Calls.push_back("HideMain"); }
    void EndProgram() override { ++Ended; }

    std::vector<std::string> Calls;
    Rgb Background = colours::WindowGrey;
    WindowPositions Positions;
    int Ended = 0;
};

// The two-point capture dialog, as a record of what it was told.
class FakeCaptureView : public CaptureView {
public:
    void Open(const std::string& caption, const std::string& description, const std::string& instruction) override {
        IsOpen = true;
        Caption = caption;
        Description = description;
        Instruction = instruction;
        // Close leaves this flag as it was, so a dialog closed while asking for a value must be
        // reset here.
        AskingValue = false;
    }
    void SetInstruction(const std::string& instruction) override { Instruction = instruction; }
    void AskValue(const std::string& instruction) override {
        Instruction = instruction;
        AskingValue = true;
    }
    void EmptyValue() override { ++Emptied; }
    void Close() override { IsOpen = false; }

    bool IsOpen = false;
    bool AskingValue = false;
    std::string Caption, Description, Instruction;
    int Emptied = 0;
};

} // namespace kestrava::testing
