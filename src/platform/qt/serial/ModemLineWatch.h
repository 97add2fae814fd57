#pragma once
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace kestrava {

// Waits for the modem lines of an open serial device to change without polling: a thread of its own
// sits in one blocking call (TIOCMIWAIT on Linux) and wakes the event loop only when a line changes.
// Destroying the watch stops and joins the thread; the device must stay open until then.
class ModemLineWatch : public QObject {
    Q_OBJECT
  public:
    // What the blocking wait returned: 0 when a line changed, else the errno of its failure.
    using Wait = std::function<int()>;

    // The real wait on `fd` for a change of CTS, DSR, CD or the ring indicator.
    static Wait LinesOf(int fd);

    // `changed` runs on the event loop after each change; `unsupported` once, when the driver cannot
    // wait this way (the owner then falls back to polling). A failure of the device itself (it went
    // away) ends the watch silently: the port's own error reports that.
    ModemLineWatch(Wait wait, std::function<void()> changed, std::function<void()> unsupported,
                   QObject* parent = nullptr);
    ~ModemLineWatch() override;
    ModemLineWatch(const ModemLineWatch&) = delete;
    ModemLineWatch& operator=(const ModemLineWatch&) = delete;

    // Whether the waiting thread is still running.
    bool Waiting() const { return running_.load(); }

    // Errors that mean "this driver cannot wait for line changes".
    static bool MeansUnsupported(int error);

  private:
    void Run();

    Wait wait_;
    std::function<void()> changed_;
    std::function<void()> unsupported_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{true};
    std::thread thread_;
};

} // namespace kestrava
