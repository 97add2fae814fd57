#pragma once
#include <QApplication>
#include <QtGlobal>

namespace kestrava::test {

// The one QApplication of the shell tests, made on first use. Tests run offscreen unless the caller
// chose another platform. Never destroyed, so no window outlives it at exit.
inline QApplication& ShellTestApp() {
    static int argc = 1;
    static char name[] = "kestrava_shell_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace kestrava::test
