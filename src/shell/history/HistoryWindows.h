#pragma once
#include "core/measuring/ShellHooks.h"
#include "platform/DisplayModel.h"
#include "platform/SettingsRecord.h"
#include "shell/history/HistoryWindow.h"

#include <QPointer>

#include <array>
#include <optional>
#include <string_view>

class QWidget;

namespace kestrava {

class Session;

// The five history windows: their show and hide rules, the top-most band, their positions, and the
// agreement between each window's visibility, its Window-menu check mark and its settings key.
//
// A window is made the first time it is shown or asked for (none is shown at load, so the program
// starts without them) and lives as long as this; until then it is where it will stand, hidden. A
// window closed by the user is only hidden: its menu item is unchecked and its key says "NO", but its
// history and total are the user's record of the run and come back, where the window stood, when it
// is shown again.
class HistoryWindows {
public:
    HistoryWindows(Session& session, QWidget* mainWindow);
    ~HistoryWindows();
    HistoryWindows(const HistoryWindows&) = delete;
    HistoryWindows& operator=(const HistoryWindows&) = delete;

    // Places every window where the settings file put it (the positions read by the session's load).
    void ApplyLoadedPositions();
    // The Window-menu command of one window: shows or hides it, and the menu item and key follow.
    void Toggle(HistoryKind kind);
    // Shows the windows whose menu items are checked, top-most, and hides the others. At Start every
    // window is shown first.
    void ShowChecked(bool atStart);
    // Hides one window; its menu item and key stay as they are.
    void Hide(HistoryKind kind);
    // Takes every window out of the top-most band without moving it.
    void DropTopMost();
    // Top and left of all five in twips, visible or not.
    WindowPositions Positions() const;

    // The window of one kind, made now if it was not yet; never null while this lives.
    HistoryWindow* Window(HistoryKind kind);
    bool Visible(HistoryKind kind) const;
    // The kind a Window-menu item toggles ("MnuAHist"), or nothing.
    static std::optional<HistoryKind> KindOfMenuItem(std::string_view name);

private:
    HistoryWindow& At(HistoryKind kind) { return *Window(kind); }
    // The window of one kind if it has been made, else null.
    HistoryWindow* Made(HistoryKind kind) const;
    void ClosedByUser(HistoryKind kind);
    void ShowTopMost(HistoryWindow& window);

    Session& session_;
    QPointer<QWidget> mainWindow_;
    std::array<QPointer<HistoryWindow>, std::size(AllHistoryKinds)> windows_;
    // Where each window stands until it is made: its design place, then the loaded one.
    std::array<WindowPosition, std::size(AllHistoryKinds)> placed_;
};

} // namespace kestrava
