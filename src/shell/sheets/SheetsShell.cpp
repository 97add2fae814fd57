/*
 * Run passes the menu command to ToggleWindow, which gets the window from Window(), the one place
 * that creates it. The check mark is written only in answer to the window's visibility signal, so
 * ToggleWindow does not set it.
 */
#include "shell/sheets/SheetsShell.h"

#include "core/session/Session.h"
#include "shell/sheets/SheetsWindow.h"

namespace kestrava {

SheetsShell::SheetsShell(Session& session, QWidget* mainWindow)
    : QObject(mainWindow), session_(session), mainWindow_(mainWindow) {}

SheetsShell::~SheetsShell() {
    // The window listens to the session, which may go before the main window's children do.
    delete window_;
}

bool SheetsShell::Run(const std::string& name) {
    if (name != "MnuSheets") return false;
    ToggleWindow();
    return true;
}

SheetsWindow& SheetsShell::Window() {
    if (!window_) {
        window_ = new SheetsWindow(session_, mainWindow_);
        connect(window_, &SheetsWindow::VisibilityChanged, window_,
                [this](bool visible) { session_.Model().SetChecked("MnuSheets", visible); });
    }
    return *window_;
}

// Tests the pointer rather than calling Window(), so hiding does not create a window that was
// never wanted.
void SheetsShell::HideWindow() {
    if (window_) window_->hide();
}

void SheetsShell::ToggleWindow() {
    SheetsWindow& window = Window();
    if (window.isVisible()) {
        window.hide();
        return;
    }
    window.show();
    window.raise();
}

} // namespace kestrava
