/*
 * Prepares Qt's connection to the display and takes over its message handler while that connection
 * is made. The guard's constructor installs NoDisplay, which stores ordinary messages in held and
 * ends the process on a fatal one. The destructor puts the former handler back and replays the
 * stored messages in order. Both work on file-level state, so only one guard may live at a time.
 */
#include "shell/main/WindowSystemSetup.h"

#include <QByteArray>
#include <QThreadPool>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrava {

void PrepareWindowSystem() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    // Qt fills large antialiased shapes (the logo at start) on helper threads of the global pool; they
    // end as soon as the fill is done instead of lingering for half a minute.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
}

namespace {

QtMessageHandler previousHandler = nullptr;
// Owns copies of the strings, since the context's pointers need not outlive the handler call.
struct Held {
    QtMsgType Type;
    std::string File, Function, Category;
    QString Text;
};
std::vector<Held> held;

void NoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                        context.category ? context.category : "", text});
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::string why;
    // The first match names the cause: with QT_QPA_PLATFORM empty, DISPLAY=:0 and
    // WAYLAND_DISPLAY=wayland-0, the line blames :0.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        why = "the window system QT_QPA_PLATFORM names (\"" + qgetenv("QT_QPA_PLATFORM").toStdString() +
              "\") cannot be used";
    else if (!display.isEmpty())
        why = "the display " + display.toStdString() + " cannot be reached";
    else if (!wayland.isEmpty())
        why = "the display " + wayland.toStdString() + " cannot be reached";
    else
        why = "no display is set (neither DISPLAY nor WAYLAND_DISPLAY)";
    std::fprintf(stderr, "kestrava: cannot open its window: %s; start Kestrava from a graphical desktop session\n",
                 why.c_str());
    std::fflush(stderr);
    // Runs no destructors or exit handlers, so the messages in held are dropped.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

DisplayConnectionGuard::DisplayConnectionGuard() {
    previousHandler = qInstallMessageHandler(NoDisplay);
}

DisplayConnectionGuard::~DisplayConnectionGuard() {
    // Must precede the replay: with NoDisplay still installed, each message would be appended to
    // held while the loop walks it.
    qInstallMessageHandler(previousHandler);
    for (const Held& message : held) {
        const QMessageLogContext context(message.File.empty() ? nullptr : message.File.c_str(), 0,
                                         message.Function.empty() ? nullptr : message.Function.c_str(),
                                         message.Category.empty() ? nullptr : message.Category.c_str());
        qt_message_output(message.Type, context, message.Text);
    }
    held.clear();
}

} // namespace kestrava
