#include "platform/qt/ui/QtHelp.h"

#include "platform/qt/ui/HelpWindow.h"

#include <QApplication>

namespace kestrava {

QtHelp::QtHelp() = default;

QtHelp::~QtHelp() = default;

void QtHelp::ShowTopic(int topic) {
    if (!window_)
        window_ = std::make_unique<HelpWindow>();
    // Asked from inside a modal box (an input box's Help button), a modeless window could not
    // be used until the box closed; then the help takes its turn as the modal window on top.
    const Qt::WindowModality wanted =
        QApplication::activeModalWidget() != nullptr ? Qt::ApplicationModal : Qt::NonModal;
    if (window_->windowModality() != wanted) {
        window_->hide();
        window_->setWindowModality(wanted);
    }
    window_->ShowTopic(topic);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace kestrava
