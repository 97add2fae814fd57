#pragma once
#include "platform/Rgb.h"
#include "platform/SettingsRecord.h"

namespace kestrava {

enum class HistoryKind { Length, Area, Volume, CutFill, Cost };
inline constexpr HistoryKind AllHistoryKinds[] = {HistoryKind::Length, HistoryKind::Area, HistoryKind::Volume,
                                                  HistoryKind::CutFill, HistoryKind::Cost};

// What the measuring session asks of the windows around it. The shell implements it; tests fake it.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;
    // The history windows whose Window-menu items are checked are shown top-most, the others hidden.
    // At Start every window is shown first and FrmCost takes its caption before the unchecked are hidden.
    virtual void ShowHistoryWindows(bool atStart) = 0;
    // Hides one window without touching its menu item or its key (a depth of 0 hides FrmVol).
    virtual void HideHistoryWindow(HistoryKind kind) = 0;
    // Takes every history window out of the top-most rank (a modal dialog is about to open).
    virtual void DropHistoryTopMost() = 0;
    virtual void FocusMainWindow() = 0;
    // The pointing device measures: the plan view shows a cross-hair pointer.
    virtual void UseCrossPointer() = 0;
    // The main window's background colour (white during a two-point capture, grey otherwise).
    virtual void SetWindowBackground(Rgb colour) = 0;
    // Where the five history windows stand now, in twips.
    virtual WindowPositions CurrentPositions() = 0;
    virtual void HideMainWindow() = 0;
    // The plan view was zoomed or panned: scroll bars and the pointer's place follow.
    virtual void PlanViewMoved() {}
    // Ends the program: no further events run.
    virtual void EndProgram() = 0;
};

} // namespace kestrava
