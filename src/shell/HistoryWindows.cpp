#include "shell/HistoryWindows.h"

#include "core/Controls.h"
#include "core/Session.h"

#include <QWidget>

namespace kestrava {

namespace {

std::size_t Index(HistoryKind kind) { return static_cast<std::size_t>(kind); }

} // namespace

HistoryWindows::HistoryWindows(Session& session, QWidget* mainWindow) : session_(session), mainWindow_(mainWindow) {
    DeclareControls(design_);
    // Made at load and kept hidden until Start or the Window menu shows them.
    for (HistoryKind kind : AllHistoryKinds) Ensure(kind);
}

HistoryWindows::~HistoryWindows() {
    // The windows listen to the session's model: none may outlive this.
    for (auto& window : windows_) delete window.data();
    for (auto& window : discarded_) delete window.data();
}

void HistoryWindows::ApplyLoadedPositions() {
    const WindowPositions& loaded = session_.LoadedPositions();
    Ensure(HistoryKind::Length).PlaceAt(loaded.Length);
    Ensure(HistoryKind::Area).PlaceAt(loaded.Area);
    Ensure(HistoryKind::Volume).PlaceAt(loaded.Volume);
    Ensure(HistoryKind::CutFill).PlaceAt(loaded.CutFill);
    Ensure(HistoryKind::Cost).PlaceAt(loaded.Cost);
}

void HistoryWindows::Toggle(HistoryKind kind) {
    if (Visible(kind)) {
        HistoryWindow& window = *Window(kind);
        window.hide();
        session_.HistoryShown(kind, false);
        window.SetTopMost(true);
    } else {
        ShowTopMost(Ensure(kind));
        session_.HistoryShown(kind, true);
    }
}

void HistoryWindows::ShowChecked(bool atStart) {
    if (atStart)
        for (HistoryKind kind : AllHistoryKinds) ShowTopMost(Ensure(kind));
    for (HistoryKind kind : AllHistoryKinds) {
        if (session_.Model().Checked(HistorySpec(kind).MenuItem)) ShowTopMost(Ensure(kind));
        else Hide(kind);
    }
}

void HistoryWindows::Hide(HistoryKind kind) {
    if (HistoryWindow* window = Window(kind)) window->hide();
}

void HistoryWindows::DropTopMost() {
    for (HistoryKind kind : AllHistoryKinds)
        if (HistoryWindow* window = Window(kind)) window->SetTopMost(false);
}

WindowPositions HistoryWindows::Positions() const {
    auto at = [this](HistoryKind kind) {
        if (const HistoryWindow* window = Window(kind)) return window->Position();
        const TwipsRect& design = HistorySpec(kind).Window;
        return WindowPosition{static_cast<double>(design.Top), static_cast<double>(design.Left)};
    };
    WindowPositions positions;
    positions.Length = at(HistoryKind::Length);
    positions.Area = at(HistoryKind::Area);
    positions.Volume = at(HistoryKind::Volume);
    positions.CutFill = at(HistoryKind::CutFill);
    positions.Cost = at(HistoryKind::Cost);
    return positions;
}

HistoryWindow* HistoryWindows::Window(HistoryKind kind) const { return windows_[Index(kind)].data(); }

bool HistoryWindows::Visible(HistoryKind kind) const {
    const HistoryWindow* window = Window(kind);
    return window && window->isVisible();
}

std::optional<HistoryKind> HistoryWindows::KindOfMenuItem(std::string_view name) {
    for (HistoryKind kind : AllHistoryKinds)
        if (name == HistorySpec(kind).MenuItem) return kind;
    return std::nullopt;
}

HistoryWindow& HistoryWindows::Ensure(HistoryKind kind) {
    QPointer<HistoryWindow>& slot = windows_[Index(kind)];
    if (!slot) {
        slot = new HistoryWindow(HistorySpec(kind), session_.Model(), mainWindow_);
        QObject::connect(slot.data(), &HistoryWindow::ClosedByUser, slot.data(),
                         [this](HistoryKind closed) { Discard(closed); });
    }
    return *slot;
}

void HistoryWindows::Discard(HistoryKind kind) {
    // Once the settings are saved nothing may change them any more.
    if (session_.Ended()) return;
    session_.HistoryShown(kind, false);
    const HistoryWindowSpec& spec = HistorySpec(kind);
    DisplayModel& model = session_.Model();
    for (const char* name : {spec.Form, spec.History, spec.Total}) model.SetText(name, design_.Text(name));
    QPointer<HistoryWindow>& slot = windows_[Index(kind)];
    // The window is still inside its own close event.
    std::erase_if(discarded_, [](const QPointer<HistoryWindow>& gone) { return gone.isNull(); });
    slot->deleteLater();
    discarded_.push_back(slot);
    slot = nullptr;
}

void HistoryWindows::ShowTopMost(HistoryWindow& window) {
    window.SetTopMost(true);
    window.show();
    window.raise();
}

} // namespace kestrava
