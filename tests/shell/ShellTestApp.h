#pragma once
#include <QApplication>
#include <QString>
#include <QtGlobal>

namespace kestrava::test {

namespace detail {
inline QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}
// The offscreen platform says so each time a window is raised or sized by its hints; nothing else
// is dropped.
inline void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (QtMessageHandler previous = PreviousHandler()) previous(type, context, message);
}
} // namespace detail

// The one QApplication of the shell tests, made on first use. Tests run offscreen unless the caller
// chose another platform. Never destroyed, so no window outlives it at exit.
inline QApplication& ShellTestApp() {
    static int argc = 1;
    static char name[] = "kestrava_shell_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        detail::PreviousHandler() = qInstallMessageHandler(detail::QuietOffscreen);
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace kestrava::test
