// Window titles as the X server has them: a private Xvfb, the program's windows on the xcb platform
// set up as the program sets itself up, and _NET_WM_NAME read back over a connection of the test's own.
// The offscreen platform of the other tests never shows what the window system adds to a title.
#include "core/session/Session.h"
#include "shell/main/ApplicationSetup.h"
#include "shell/history/HistoryWindow.h"
#include "shell/history/HistoryWindows.h"
#include "shell/main/MainWindow.h"
#include "platform/qt/ui/QtDialogs.h"
#include "platform/qt/ui/QtHelp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrava {
namespace {

// A virtual X server of the test's own, on the first free display, ended with the test program.
class XServer {
public:
    XServer() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execlp(KESTRAVA_XVFB, KESTRAVA_XVFB, "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number once it takes connections.
        pollfd wait{ready[0], POLLIN, 0};
        char number[16] = {};
        if (pid_ > 0 && ::poll(&wait, 1, 20000) == 1 && ::read(ready[0], number, sizeof number - 1) > 0)
            display_ = ":" + std::string(number, std::strcspn(number, "\n"));
        ::close(ready[0]);
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The title the X server holds for a window, as UTF-8.
class TitleReader {
public:
    explicit TitleReader(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
        name_ = Atom("_NET_WM_NAME");
        utf8_ = Atom("UTF8_STRING");
    }
    ~TitleReader() { xcb_disconnect(connection_); }
    std::string Title(WId window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window), name_, utf8_, 0, 1024),
            nullptr);
        std::string title;
        if (reply)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return title;
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }
    xcb_connection_t* connection_;
    xcb_atom_t name_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE;
};

class WindowTitleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new XServer;
        if (server_->Display().empty()) return;
        qputenv("DISPLAY", server_->Display().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "kestrava_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        SetUpApplication("0.0.0");
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!app_) GTEST_SKIP() << "no virtual X server could be started";
        reader_ = std::make_unique<TitleReader>(server_->Display());
    }
    // Waits, bounded, until the server holds `expected` as the window's title; gives what it holds.
    // The bounds are generous because a loaded machine maps windows slowly; a pass returns at once.
    std::string TitleOf(QWidget& window, const std::string& expected) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 30000)) << expected;
        std::string title;
        // A miss shows in the caller's comparison, with the title the server holds.
        static_cast<void>(QTest::qWaitFor([&] { return (title = reader_->Title(window.winId())) == expected; }, 30000));
        return title;
    }

    static XServer* server_;
    static QApplication* app_;
    std::unique_ptr<TitleReader> reader_;
};

XServer* WindowTitleTest::server_ = nullptr;
QApplication* WindowTitleTest::app_ = nullptr;

TEST_F(WindowTitleTest, EveryWindowAndMessageBoxShowsExactlyItsTitle) {
    QTemporaryDir dir;
    const std::string ini = dir.filePath(QStringLiteral("Kestrava.Ini")).toStdString();
    std::ofstream(ini) << "[Main]\r\nShowInitHelp=NO\r\nBeeps=OFF\r\n";
    MainWindowServices services;
    services.EndProgram = [] {};
    MainWindow window(ini, services);
    window.show();
    EXPECT_EQ(TitleOf(window, "Kestrava Professional"), "Kestrava Professional");

    window.RunCommand("Command1"); // Start shows the history windows
    for (HistoryKind kind : AllHistoryKinds) {
        QWidget* history = window.findChild<HistoryWindow*>(QString::fromLatin1(HistoryDesign(kind).Form));
        ASSERT_NE(history, nullptr);
        const std::string caption = history->windowTitle().toStdString();
        EXPECT_EQ(TitleOf(*history, caption), caption);
    }

    // A message box of the program, answered as soon as it is up (looked for until it is).
    std::string boxTitle;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        watcher.stop();
        boxTitle = TitleOf(*box, "Kestrava");
        box->accept();
    });
    watcher.start(10);
    QtHelp help;
    QtDialogs(help, &window).Message("A message.");
    EXPECT_EQ(boxTitle, "Kestrava");
    window.GetSession().Exit();
}

} // namespace
} // namespace kestrava
