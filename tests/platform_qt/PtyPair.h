#pragma once
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kestrava::test {

// A pseudo-terminal: the program opens the terminal side by its path, the test plays the device on the
// controlling side. Only the path of the terminal side is kept, so nothing else holds it.
class PtyPair {
  public:
    PtyPair() {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
        path_ = name;
        ::close(slave);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0 && !path_.empty(); }
    const std::string& Path() const { return path_; }
    int Master() const { return master_; }

    // Writes everything, or as much as the terminal takes without blocking; returns the count written.
    std::size_t Write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    // What the program has sent so far, without waiting.
    std::string ReadAvailable() {
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    // Runs the event loop until `count` bytes have come from the program or the time is up.
    std::string ReadAtLeast(std::size_t count, int timeoutMs = 5000) {
        std::string got;
        (void)QTest::qWaitFor(
            [&] {
                got += ReadAvailable();
                return got.size() >= count;
            },
            timeoutMs);
        return got;
    }
    // The terminal settings the program applied (the controlling side reports the terminal side's).
    termios Settings() const {
        termios tio{};
        ::tcgetattr(master_, &tio);
        return tio;
    }
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    std::string path_;
};

} // namespace kestrava::test
