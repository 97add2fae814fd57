/*
 * Keeps one history window per kind and matches their visibility with the session's menu state.
 * The constructor makes them all and routes their close signal back here, where the session is
 * told. Toggle and the user's close change the session's state, while ShowChecked goes the other
 * way and makes the windows follow the model. Positions pass between the windows and the session's
 * settings one named field at a time.
 */
#include "shell/HistoryWindows.h"

#include "core/Session.h"

#include <QWidget>

namespace kestrava {

namespace {

// The enum value is the slot in windows_, so a new kind needs a slot of its own there.
std::size_t Index(HistoryKind kind) { return static_cast<std::size_t>(kind); }

} // namespace

HistoryWindows::HistoryWindows(Session& session, QWidget* mainWindow) : session_(session), mainWindow_(mainWindow) {
    // Made at load and kept hidden until Start or the Window menu shows them.
    for (HistoryKind kind : AllHistoryKinds) {
        auto* window = new HistoryWindow(HistoryDesign(kind), session_.Model(), mainWindow_);
        QObject::connect(window, &HistoryWindow::ClosedByUser, window,
                         [this](HistoryKind closed) { ClosedByUser(closed); });
        windows_[Index(kind)] = window;
    }
}

HistoryWindows::~HistoryWindows() {
    // The windows listen to the session's model: none may outlive this.
    for (auto& window : windows_) delete window.data();
}

// Must name the same kinds as Positions, or a window's saved place would not be restored.
void HistoryWindows::ApplyLoadedPositions() {
    const WindowPositions& loaded = session_.LoadedPositions();
    At(HistoryKind::Length).PlaceAt(loaded.Length);
    At(HistoryKind::Area).PlaceAt(loaded.Area);
    At(HistoryKind::Volume).PlaceAt(loaded.Volume);
    At(HistoryKind::CutFill).PlaceAt(loaded.CutFill);
    At(HistoryKind::Cost).PlaceAt(loaded.Cost);
}

void HistoryWindows::Toggle(HistoryKind kind) {
    HistoryWindow& window = At(kind);
    // What is on screen decides, not the menu's check mark; the session is told afterwards so that
    // the two agree.
    if (window.isVisible()) {
        window.hide();
        session_.HistoryShown(kind, false);
        window.SetTopMost(true);
    } else {
        ShowTopMost(window);
        session_.HistoryShown(kind, true);
    }
}

void HistoryWindows::ShowChecked(bool atStart) {
    // At start every window is shown once before the unchecked ones are hidden again: with only
    // Area checked, all appear, then Area is raised and the others go.
    if (atStart)
        for (HistoryKind kind : AllHistoryKinds) ShowTopMost(At(kind));
    for (HistoryKind kind : AllHistoryKinds) {
        if (session_.Model().Checked(HistoryDesign(kind).MenuItem)) ShowTopMost(At(kind));
        else Hide(kind);
    }
}

// Leaves the session untold, unlike Toggle: ShowChecked calls it for kinds the model already has
// unchecked.
void HistoryWindows::Hide(HistoryKind kind) { At(kind).hide(); }

void HistoryWindows::DropTopMost() {
    for (HistoryKind kind : AllHistoryKinds) At(kind).SetTopMost(false);
}

WindowPositions HistoryWindows::Positions() const {
    WindowPositions positions;
    positions.Length = At(HistoryKind::Length).Position();
    positions.Area = At(HistoryKind::Area).Position();
    positions.Volume = At(HistoryKind::Volume).Position();
    positions.CutFill = At(HistoryKind::CutFill).Position();
    positions.Cost = At(HistoryKind::Cost).Position();
    return positions;
}

HistoryWindow* HistoryWindows::Window(HistoryKind kind) const { return windows_[Index(kind)].data(); }

bool HistoryWindows::Visible(HistoryKind kind) const { return At(kind).isVisible(); }

// Gives nullopt for a menu item that belongs to no history window.
std::optional<HistoryKind> HistoryWindows::KindOfMenuItem(std::string_view name) {
    for (HistoryKind kind : AllHistoryKinds)
        if (name == HistoryDesign(kind).MenuItem) return kind;
    return std::nullopt;
}

void HistoryWindows::ClosedByUser(HistoryKind kind) {
    // Once the settings are saved nothing may change them any more.
    if (session_.Ended()) return;
    // Hidden, not discarded: the list of the run's results stays with the window.
    session_.HistoryShown(kind, false);
}

void HistoryWindows::ShowTopMost(HistoryWindow& window) {
    window.SetTopMost(true);
    window.show();
    // Showing a window that is already visible does not change its stacking order, so it is raised
    // as well.
    window.raise();
}

} // namespace kestrava
