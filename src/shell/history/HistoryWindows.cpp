/*
 * Keeps up to one floating window per history kind and ties what is on screen to the session's
 * menu marks and settings. A window is created lazily by Window; until then its place waits in
 * placed_, filled first from the design and then by ApplyLoadedPositions once the session has
 * loaded. Toggle and a close by the user report the new visibility to the session, while
 * ShowChecked goes the other way and makes the windows follow the menu marks.
 */
#include "shell/history/HistoryWindows.h"

#include "core/session/Session.h"

#include <QWidget>

#include <utility>

namespace kestrava {

namespace {

// The value of a kind is the slot in windows_ and placed_, so the kinds must count up from 0
// without gaps.
std::size_t Index(HistoryKind kind) { return static_cast<std::size_t>(kind); }

} // namespace

HistoryWindows::HistoryWindows(Session& session, QWidget* mainWindow) : session_(session), mainWindow_(mainWindow) {
    for (HistoryKind kind : AllHistoryKinds) {
        const TwipsRect& design = HistoryDesign(kind).Window;
        // Top comes first in a WindowPosition, whereas TwipsRect starts with Left.
        placed_[Index(kind)] = {static_cast<double>(design.Top), static_cast<double>(design.Left)};
    }
}

HistoryWindows::~HistoryWindows() {
    // The windows listen to the session's model: none may outlive this.
    for (auto& window : windows_) delete window.data();
}

void HistoryWindows::ApplyLoadedPositions() {
    const WindowPositions& loaded = session_.LoadedPositions();
    const std::pair<HistoryKind, WindowPosition> places[] = {{HistoryKind::Length, loaded.Length},
                                                             {HistoryKind::Area, loaded.Area},
                                                             {HistoryKind::Volume, loaded.Volume},
                                                             {HistoryKind::CutFill, loaded.CutFill},
                                                             {HistoryKind::Cost, loaded.Cost}};
    for (const auto& [kind, at] : places) {
        // The place is remembered even for a window that exists, because Window uses it again if
        // it ever has to make a new one.
        placed_[Index(kind)] = at;
        if (HistoryWindow* window = Made(kind)) window->PlaceAt(at);
    }
}

void HistoryWindows::Toggle(HistoryKind kind) {
    HistoryWindow& window = At(kind);
    // Visibility is read before anything changes and decides the whole branch.
    if (window.isVisible()) {
        window.hide();
        session_.HistoryShown(kind, false);
        // Puts a window that DropTopMost took out back in the band; it stays hidden, since
        // changing the band keeps the visibility.
        window.SetTopMost(true);
    } else {
        ShowTopMost(window);
        session_.HistoryShown(kind, true);
    }
}

void HistoryWindows::ShowChecked(bool atStart) {
    if (atStart)
        for (HistoryKind kind : AllHistoryKinds) ShowTopMost(At(kind));
    // Goes by the menu marks alone and leaves them untouched, since neither branch reports to the
    // session. With only the Length item checked at Start, every window has been made and shown
    // above, and all but that one are hidden again here.
    for (HistoryKind kind : AllHistoryKinds) {
        if (session_.Model().Checked(HistoryDesign(kind).MenuItem)) ShowTopMost(At(kind));
        else Hide(kind);
    }
}

void HistoryWindows::Hide(HistoryKind kind) {
    if (HistoryWindow* window = Made(kind)) window->hide();
}

// Lasts only until a window is next shown by Toggle or ShowChecked, which put it back in the band.
void HistoryWindows::DropTopMost() {
    // A window not made yet is not top-most either.
    for (HistoryKind kind : AllHistoryKinds)
        if (HistoryWindow* window = Made(kind)) window->SetTopMost(false);
}

WindowPositions HistoryWindows::Positions() const {
    // Uses Made, not Window, so that asking for positions creates no windows. A kind never shown
    // gives back its loaded or design place unchanged.
    auto at = [this](HistoryKind kind) {
        const HistoryWindow* window = Made(kind);
        return window ? window->Position() : placed_[Index(kind)];
    };
    WindowPositions positions;
    positions.Length = at(HistoryKind::Length);
    positions.Area = at(HistoryKind::Area);
    positions.Volume = at(HistoryKind::Volume);
    positions.CutFill = at(HistoryKind::CutFill);
    positions.Cost = at(HistoryKind::Cost);
    return positions;
}

HistoryWindow* HistoryWindows::Made(HistoryKind kind) const { return windows_[Index(kind)].data(); }

HistoryWindow* HistoryWindows::Window(HistoryKind kind) {
    QPointer<HistoryWindow>& window = windows_[Index(kind)];
    if (!window) {
        window = new HistoryWindow(HistoryDesign(kind), session_.Model(), mainWindow_);
        window->PlaceAt(placed_[Index(kind)]);
        // The window is also the context object, so the connection and the captured this end with
        // it; the destructor deletes the windows before this goes.
        QObject::connect(window, &HistoryWindow::ClosedByUser, window,
                         [this](HistoryKind closed) { ClosedByUser(closed); });
    }
    return window.data();
}

bool HistoryWindows::Visible(HistoryKind kind) const {
    const HistoryWindow* window = Made(kind);
    return window && window->isVisible();
}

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

// The band is set before show, so the window comes up already in it, and raise then asks for a
// place in front of the others.
void HistoryWindows::ShowTopMost(HistoryWindow& window) {
    window.SetTopMost(true);
    window.show();
    window.raise();
}

} // namespace kestrava
