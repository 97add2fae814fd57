#pragma once
#include "core/ShellHooks.h"
#include "platform/DisplayModel.h"
#include "platform/SettingsRecord.h"
#include "shell/HistoryWindow.h"

#include <QPointer>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class QWidget;

namespace kestrava {

class Session;

// The five history windows: their show and hide rules, the top-most band, their positions, and the
// agreement between each window's visibility, its Window-menu check mark and its settings key.
//
// A window closed by the user is discarded with its contents, as if it had never been loaded: the
// model's caption, history text and total of that window return to their design values, so the
// window made afresh on the next show starts empty at its design position. The engine may write
// new lines into the model meanwhile; the fresh window shows them.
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
    // Top and left of all five in twips, visible or not; a discarded window stands at its design place.
    WindowPositions Positions() const;

    // The window as it stands now, or null when it was discarded.
    HistoryWindow* Window(HistoryKind kind) const;
    bool Visible(HistoryKind kind) const;
    // The kind a Window-menu item toggles ("MnuAHist"), or nothing.
    static std::optional<HistoryKind> KindOfMenuItem(std::string_view name);

private:
    HistoryWindow& Ensure(HistoryKind kind);
    void Discard(HistoryKind kind);
    void ShowTopMost(HistoryWindow& window);

    Session& session_;
    QPointer<QWidget> mainWindow_;
    DisplayModel design_; // the design state of every control, for discarded windows
    std::array<QPointer<HistoryWindow>, std::size(AllHistoryKinds)> windows_;
    std::vector<QPointer<HistoryWindow>> discarded_; // closed, waiting for their deferred deletion
};

} // namespace kestrava
