// Wake-ups of the running program with a serial tablet that sends nothing: the main window with Start
// pressed on a real serial device (or a pseudo-terminal), then 10 seconds of silence, counted per
// thread from /proc. Nothing arrives, so every wake-up is the program's own: the modem-line watch must
// not wake at all; the reader's five-second "No Data" deadline wakes the main thread by design.
//     BUILD/bench/long/IdleSerialBench [DEVICE (default /dev/ttyS0)] [SECONDS (default 10)]
// A pseudo-terminal is made when DEVICE is "pty". Exit status 0 when the run completed.
#include "core/session/Session.h"
#include "shell/main/MainWindow.h"
#include "shell/main/WindowSystemSetup.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <pty.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Voluntary context switches of each thread of this process, by thread name.
std::map<std::string, long> Switches() {
    std::map<std::string, long> out;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(base + "/comm");
        std::string name;
        std::getline(comm, name);
        std::ifstream status(base + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) out[name + " (" + e->d_name + ")"] = std::atol(line.c_str() + 24);
    }
    ::closedir(dir);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::string device = argc > 1 ? argv[1] : "/dev/ttyS0";
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    int master = -1;
    if (device == "pty") {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 1;
        ::close(slave);
        device = name;
    }
    char dirTemplate[] = "/tmp/kestrava-idle-bench-XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) return 1;
    const std::string iniPath = std::string(dir) + "/Kestrava.Ini";
    {
        std::ofstream ini(iniPath, std::ios::binary);
        ini << "[Main]\r\nEmulation=Format1\r\nCom Port=1\r\nCom1 Device=" << device
            << "\r\nShowInitHelp=NO\r\nBeeps=OFF\r\n";
    }
    kestrava::PrepareWindowSystem();
    int qtArgc = 1;
    char qtName[] = "IdleSerialBench";
    char* qtArgv[] = {qtName, nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    int status = 0;
    {
        kestrava::testing::FakeDialogs dialogs;
        kestrava::MainWindowServices services;
        services.Dialogs = &dialogs;
        services.EndProgram = [] {};
        kestrava::MainWindow window(iniPath, services);
        window.show();
        window.RunCommand("Command1");
        std::map<std::string, long> before;
        QTimer::singleShot(2000, [&] { before = Switches(); });
        QTimer::singleShot(2000 + seconds * 1000, [&] {
            const auto after = Switches();
            std::printf("IdleSerialBench: %s, Start pressed, nothing sent, %d s; status \"%s\"\n", device.c_str(),
                        seconds, window.GetSession().Model().Text("TxtStatus").c_str());
            long total = 0;
            for (const auto& [thread, n] : after) {
                const long woke = n - (before.count(thread) ? before.at(thread) : 0);
                total += woke;
                std::printf("  %-40s %ld wake-ups\n", thread.c_str(), woke);
            }
            std::printf("  all threads: %ld wake-ups in %d s\n", total, seconds);
            for (const std::string& m : dialogs.Messages()) std::printf("  message shown: %s\n", m.c_str());
            if (!window.GetSession().Running()) status = 1;
            QApplication::exit(0);
        });
        QApplication::exec();
    }
    std::remove(iniPath.c_str());
    ::rmdir(dir);
    if (master >= 0) ::close(master);
    return status;
}
