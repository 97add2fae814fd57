#pragma once
// The floor under SerialStreamBench's figures: what the kernel and the pseudo-terminal cost a reader of
// the stream that does nothing else. No Qt, no window, no decoding: the terminal opened as the Qt
// serial port opens it (raw, non-blocking), the same VMIN 18 wake threshold, then poll and read; once a
// burst's 18 bytes are in, the line is emptied for a fresh burst, as the program and the reference do.
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kestrava::bench {

class PlainReader {
  public:
    static constexpr std::size_t BurstBytes = 18;

    ~PlainReader() {
        if (fd_ >= 0) ::close(fd_);
    }

    // A pseudo-terminal has no line speed, so none is set.
    bool Open(const std::string& device) {
        fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        termios tio{};
        if (::tcgetattr(fd_, &tio) != 0) return false;
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = BurstBytes;
        tio.c_cc[VTIME] = 0;
        if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
        ::tcflush(fd_, TCIFLUSH);
        return true;
    }

    // Reads until `stopFd` becomes readable; false when the terminal failed.
    bool RunUntil(int stopFd) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
        char chunk[256];
        std::size_t held = 0;
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (fds[1].revents != 0) return true;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
            if (!(fds[0].revents & POLLIN)) continue;
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) held += static_cast<std::size_t>(n);
            if (held < BurstBytes) continue;
            ++Reads;
            held = 0;
            ::tcflush(fd_, TCIFLUSH);
        }
    }

    long Reads = 0; // bursts taken

  private:
    int fd_ = -1;
};

} // namespace kestrava::bench
