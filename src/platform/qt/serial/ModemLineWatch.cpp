#include "platform/qt/serial/ModemLineWatch.h"

#include <QMetaObject>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <sys/ioctl.h>

namespace kestrava {

namespace {

// The blocking wait is ended by a signal sent to its thread alone. Its handler does nothing; it is
// installed without SA_RESTART, so the wait returns EINTR and the thread sees that it must stop.
int WakeSignal() { return SIGRTMIN + 7; }

void InstallWakeHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(WakeSignal(), &action, nullptr);
    });
}

} // namespace

ModemLineWatch::Wait ModemLineWatch::LinesOf(int fd) {
    return [fd] {
#ifdef TIOCMIWAIT
        if (::ioctl(fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CAR | TIOCM_RNG) == 0) return 0;
        return errno;
#else
        (void)fd;
        return ENOTTY;
#endif
    };
}

bool ModemLineWatch::MeansUnsupported(int error) {
    // ENOIOCTLCMD (515) reaches user space as ENOTTY, but some drivers let it through.
    return error == ENOTTY || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == 515;
}

ModemLineWatch::ModemLineWatch(Wait wait, std::function<void()> changed, std::function<void()> unsupported,
                               QObject* parent)
    : QObject(parent), wait_(std::move(wait)), changed_(std::move(changed)), unsupported_(std::move(unsupported)) {
    InstallWakeHandler();
    // The thread takes no signal but its own wake-up: the program's signals stay with the main thread.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    thread_ = std::thread([this] {
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, WakeSignal());
        ::pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
        Run();
    });
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

ModemLineWatch::~ModemLineWatch() {
    stop_ = true;
    // A signal that comes just before the thread enters the wait is lost, so it is sent again until the
    // thread has gone; closing the port is rare and this takes microseconds.
    while (running_.load()) {
        ::pthread_kill(thread_.native_handle(), WakeSignal());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    thread_.join();
}

void ModemLineWatch::Run() {
    while (!stop_.load()) {
        const int result = wait_();
        if (stop_.load()) break;
        if (result == 0) {
            QMetaObject::invokeMethod(
                this, [this] { if (changed_) changed_(); }, Qt::QueuedConnection);
            continue;
        }
        if (result == EINTR) continue;
        if (MeansUnsupported(result))
            QMetaObject::invokeMethod(
                this, [this] { if (unsupported_) unsupported_(); }, Qt::QueuedConnection);
        break;
    }
    running_ = false;
}

} // namespace kestrava
