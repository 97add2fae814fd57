// Memory of the serial port under a flood while the program is held in a message box: the real Qt
// serial port on a pseudo-terminal, a listener that opens an event loop of its own on the first bytes
// (what a message box does) and, inside it, a flood written into the terminal as fast as it takes
// bytes, until 120 MB went in or the box has been up for 20 seconds. Prints the resident memory
// before the flood, its largest value during it, after the box is gone, and how much of the flood
// the terminal took.
//     BUILD/bench/long/SerialFloodBench [--megabytes N] [--seconds S]   (defaults 120, 20)
// Exit status 0 when the run completed, whatever the figures; 1 when it could not be run.
#include "platform/qt/serial/QtSerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace {

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

class BoxListener : public kestrava::SerialPortListener {
  public:
    std::size_t Taken = 0, Target = 0;
    int Seconds = 20;
    double Most = 0;
    int Master = -1;
    bool Boxed = false, Over = false;
    void OnComm(int) override {}
    void OnOutputDrained() override {}
    void OnDeviceLost(const std::string&) override {}
    void OnBytesReceived() override {
        if (Boxed) return;
        Boxed = true;
        QEventLoop box;
        QTimer flood;
        QElapsedTimer up;
        up.start();
        const std::string chunk(64 * 1024, '5');
        QObject::connect(&flood, &QTimer::timeout, [&] {
            ssize_t n = 0;
            while (Taken < Target && (n = ::write(Master, chunk.data(), chunk.size())) > 0)
                Taken += static_cast<std::size_t>(n);
            Most = std::max(Most, ResidentMb());
            if (Taken >= Target || up.elapsed() >= Seconds * 1000) box.quit();
        });
        flood.start(0);
        box.exec();
        Over = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::size_t megabytes = 120;
    int seconds = 20;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--megabytes") == 0) megabytes = std::strtoul(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[++i]);
    }
    QCoreApplication app(argc, argv);
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    ::close(slave);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const std::string device = name;
    kestrava::QtSerialPort port([&](int) { return device; });
    BoxListener listener;
    listener.Master = master;
    listener.Target = megabytes * 1024 * 1024;
    listener.Seconds = seconds;
    port.SetListener(&listener);
    try {
        port.SetPortOpen(true);
    } catch (const kestrava::SerialError& e) {
        std::fprintf(stderr, "cannot open %s: %s\n", device.c_str(), e.what());
        return 1;
    }
    const double before = ResidentMb();
    if (::write(master, "start\n", 6) != 6) return 1;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (listener.Over) app.quit();
    });
    done.start(10);
    app.exec();
    // The box is gone: what the terminal held is read once more.
    QEventLoop after;
    QTimer::singleShot(500, &after, &QEventLoop::quit);
    after.exec();
    std::printf("the terminal took %.2f MB of the flood while the box was up\n", listener.Taken / 1048576.0);
    std::printf("resident memory: before %.1f MB, most during the flood %.1f MB, after the box %.1f MB\n", before,
                listener.Most, ResidentMb());
    return listener.Over ? 0 : 1;
}
