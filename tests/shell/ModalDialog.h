#pragma once
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

namespace kestrava::testing {

// Runs `action`, which opens a modal dialog; `answer` sees the dialog and closes it. Returns the
// dialog's objectName, empty when none opened.
inline QString WithModalDialog(const std::function<void()>& action, const std::function<void(QDialog&)>& answer) {
    QString seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = dialog->objectName();
            answer(*dialog);
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

} // namespace kestrava::testing
