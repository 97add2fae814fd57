// The serial road of the running program under a steady stream: a simulated tablet sends Format 2
// reports at the pace of 9600 baud into a pseudo-terminal for 30 seconds, and the real main window
// reads them through the real Qt serial port with Start pressed. Measures the program side only:
//   (a) CPU time of this process (all its threads) over the stream, as a share of one core;
//   (b) how many bytes the port's input buffer holds each time a pass takes its burst (a pass that
//       falls behind the line finds more than one burst there);
//   (c) the time from the write of the 18th byte of a pass's burst (every serial format's burst is 18
//       bytes, two and a quarter Format 2 reports) to the decoded point reaching the session, which
//       is when the measuring loop sets TxtX: median, 90th and 99th percentile;
//   (d) the same to the next paint of the plan;
//   (e) the program's own share: from its read of the bytes that completed the burst to the end of
//       the window's update (paint and flush to the window system) that painted the plan after it,
//       as wall time and as CPU time of the main thread over that interval (the wall time includes
//       any wait for a core; the CPU time does not).
//
// It takes as long as the stream, so bench/run-all does not run it: it is built into BUILD/bench/long/.
// Run it by hand, on an otherwise quiet machine (the CPU share moves with the machine's load):
//     BUILD/bench/long/SerialStreamBench [--seconds S] [--baud B] [--chunk N] [--vmin N] [--hidden]
//   --seconds S  length of the stream, 1 to 60 (default 30)
//   --baud B     line speed, 10 bits a byte (default 9600)
//   --chunk N    the tablet writes N bytes at a time, when the last of them is due, as a UART with a
//                receive FIFO or a USB adapter hands them on (default 8: one Format 2 report, as
//                kestrava-tablet-sim writes; 1: every byte on its own, the worst case)
//   --vmin N     the tablet side sets the terminal's VMIN to N once the program runs, so that the
//                program's poll reports the line readable only when N bytes wait: what a receive
//                threshold in the serial port would save (default: the program's own setting)
//   --hidden     the main window is not shown, so nothing is painted
//   --reference  the minimal Qt program of bench/ReferenceCross.h instead of the program
//   --plain      the floor: a reader without Qt that only polls and reads the terminal
//                (bench/PlainReader.h); only (a) is measured
// The tablet runs in a child process (its CPU is not counted), writes to the controlling side of the
// pseudo-terminal and notes CLOCK_MONOTONIC just before each write; the times come back through
// shared memory after the run. Exit status 0 when the run completed, whatever the figures; 1 when it
// could not be run.
#include "PlainReader.h"
#include "ReferenceCross.h"
#include "TabletScript.h"
#include "core/session/Session.h"
#include "digitiser/DigitiserReader.h"
#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"
#include "platform/DisplayModel.h"
#include "platform/qt/serial/QtSerialPort.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/main/WindowSystemSetup.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace kestrava;

int kFormat = 2; // --format
constexpr double kLatencyTarget = 2e-3;  // seconds
constexpr double kCpuTarget = 2.0;       // per cent of one core

std::int64_t NowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
std::int64_t ThreadCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Cpu {
    double User = 0, System = 0;
    long Switches = 0; // voluntary context switches: how often the program went to sleep
};
Cpu CpuNow() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
    return {s(u.ru_utime), s(u.ru_stime), u.ru_nvcsw};
}

// Report k of the stream: x runs along a row of 1500 counts and y steps to the next row, so every
// report of a run up to 7500 reports long has a position of its own, inside a 100 lpi tablet.
constexpr long kRowLength = 1500;
constexpr long kRows = 5;
long XOf(long k) { return 100 + k % kRowLength; }
long YOf(long k) { return 100 + (k / kRowLength) % kRows * 200; }
long ReportOf(long x, long y) { return (y - 100) / 200 * kRowLength + (x - 100); }

std::string StreamOf(long reports) {
    std::string s;
    for (long k = 0; k < reports; ++k) s += tabletsim::IdleReport(kFormat, {XOf(k), YOf(k)});
    return s;
}

struct Line {
    long Baud = 9600;
    std::size_t Chunk = 8;
    int Vmin = -1; // below 0: left as the program set it
};

// The tablet: waits for the go byte, then writes the stream at the line's pace, `Chunk` bytes at the
// time the last of them is due; every byte is noted with the time of its write (0 when the full
// terminal refused it). Whatever the program sends is read and dropped. Ends with a byte on `doneFd`.
[[noreturn]] void RunTablet(int master, int goFd, int doneFd, const std::string& stream, const Line& line,
                            std::int64_t* writtenAt, std::int64_t* lateness) {
    char go = 0;
    if (::read(goFd, &go, 1) != 1) ::_exit(1);
    if (line.Vmin >= 0) {
        // The controlling side's settings are the terminal's own.
        termios tio{};
        ::tcgetattr(master, &tio);
        tio.c_cc[VMIN] = static_cast<cc_t>(line.Vmin);
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(master, TCSANOW, &tio);
    }
    const double byteNs = 10.0 * 1e9 / static_cast<double>(line.Baud);
    const std::int64_t start = NowNs();
    char sink[256];
    std::int64_t worstLate = 0;
    for (std::size_t first = 0; first < stream.size(); first += line.Chunk) {
        const std::size_t n = std::min(line.Chunk, stream.size() - first);
        const std::size_t last = first + n - 1;
        const std::int64_t due =
            start + static_cast<std::int64_t>(std::llround(static_cast<double>(last) * byteNs));
        timespec at{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        const std::int64_t now = NowNs();
        worstLate = std::max(worstLate, now - due);
        const ssize_t written = ::write(master, stream.data() + first, n);
        for (std::size_t i = 0; i < n; ++i)
            writtenAt[first + i] = written > 0 && i < static_cast<std::size_t>(written) ? now : 0;
        while (::read(master, sink, sizeof sink) > 0) {
        }
    }
    *lateness = worstLate;
    const char done = 1;
    (void)!::write(doneFd, &done, 1);
    ::_exit(0);
}

// The offscreen platform says so each time a window is raised; nothing else is dropped.
QtMessageHandler previousHandler = nullptr;
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (previousHandler) previousHandler(type, context, message);
}

// The real Qt serial port; only the program's reads of its input buffer are noted.
class WatchedPort : public QtSerialPort {
  public:
    using QtSerialPort::QtSerialPort;
    std::string Input() override {
        const std::int64_t at = NowNs(), cpuAt = ThreadCpuNs();
        std::string bytes = QtSerialPort::Input();
        if (!bytes.empty()) {
            LastReadAt = at;
            LastReadCpu = cpuAt;
        }
        LastBurst = bytes;
        ++Reads;
        return bytes;
    }
    std::string LastBurst;
    long Reads = 0;
    std::int64_t LastReadAt = 0, LastReadCpu = 0; // the last read that brought bytes
};

// Notes when a widget is painted while the stream runs: the pixels of a pass reach the screen with the
// first paint after it.
class PaintClock : public QObject {
  public:
    PaintClock(std::vector<std::int64_t>& at, const bool& streaming) : at_(at), streaming_(streaming) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!streaming_) return false;
        if (event->type() == QEvent::Paint && watched == painted_) {
            at_.push_back(NowNs());
            paintedNow_ = true;
        } else if (event->type() == QEvent::UpdateRequest && watched == window_) {
            // The window's update paints the dirty widgets and flushes them to the window system; run it
            // here to see when it ends.
            paintedNow_ = false;
            watched->event(event);
            if (paintedNow_) {
                FlushEnds.push_back(NowNs());
                FlushEndCpu.push_back(ThreadCpuNs());
            }
            return true;
        }
        return false;
    }
    // The widget whose paints are noted and the top-level window whose updates paint it.
    void Watch(QObject* painted, QObject* window) {
        painted_ = painted;
        window_ = window;
        painted->installEventFilter(this);
        if (window != painted) window->installEventFilter(this);
    }
    std::vector<std::int64_t> FlushEnds, FlushEndCpu; // updates that painted the plan, when they ended

  private:
    std::vector<std::int64_t>& at_;
    const bool& streaming_;
    QObject* painted_ = nullptr;
    QObject* window_ = nullptr;
    bool paintedNow_ = false;
};

struct Pass {
    std::int64_t At;   // the decoded point reached the session
    std::string Burst; // what the pass took from the input buffer
    std::int64_t ReadAt = 0, ReadCpu = 0; // the program read the bytes that completed it
};

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

void PrintCpu(const Cpu& cpu, double wall) {
    const double cpuSeconds = cpu.User + cpu.System;
    const double cpuShare = wall > 0 ? 100.0 * cpuSeconds / wall : 0;
    std::printf("(a) CPU: %.3f s (user %.3f, system %.3f) in %.3f s = %.2f %% of one core   [target < %.0f %%: %s]\n",
                cpuSeconds, cpu.User, cpu.System, wall, cpuShare, kCpuTarget, cpuShare < kCpuTarget ? "met" : "MISSED");
    std::printf("    the program woke %.0f times a second (voluntary context switches), %.1f us of CPU a wake-up\n",
                static_cast<double>(cpu.Switches) / wall,
                cpu.Switches > 0 ? cpuSeconds * 1e6 / static_cast<double>(cpu.Switches) : 0.0);
}

// The floor: the plain reader takes the stream in this process, with nothing else running in it.
int RunPlain(const std::string& device, double seconds, const Line& line, pid_t tablet, int goFd, int doneFd) {
    bench::PlainReader reader;
    if (!reader.Open(device)) {
        std::fprintf(stderr, "SerialStreamBench: %s would not open\n", device.c_str());
        ::kill(tablet, SIGKILL);
        ::waitpid(tablet, nullptr, 0);
        return 1;
    }
    const Cpu start = CpuNow();
    const std::int64_t wallStart = NowNs();
    const char go = 1;
    (void)!::write(goFd, &go, 1);
    const bool ok = reader.RunUntil(doneFd);
    const Cpu end = CpuNow();
    const double wall = static_cast<double>(NowNs() - wallStart) / 1e9;
    ::close(goFd);
    int childStatus = 0;
    ::waitpid(tablet, &childStatus, 0);
    if (!ok || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
        std::fprintf(stderr, "SerialStreamBench: the plain reader's run failed\n");
        return 1;
    }
    std::printf("SerialStreamBench: Format %d at %ld baud for %.1f s on %s (of %.0f s asked)\n", kFormat, line.Baud,
                wall, device.c_str(), seconds);
    std::printf("window: none, the plain reader (poll and read, no Qt)\n");
    std::printf("passes: %ld bursts taken (%.1f a second)\n", reader.Reads, static_cast<double>(reader.Reads) / wall);
    PrintCpu({end.User - start.User, end.System - start.System, end.Switches - start.Switches}, wall);
    return 0;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: SerialStreamBench [--seconds S (1 to 60, default 30)] [--baud B (default 9600)]\n"
                         "                         [--chunk N (default 8)] [--vmin N (0 to 255)] [--format 1|2]\n"
                         "                         [--hidden] [--reference | --plain]\n");
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    Line line;
    bool shown = true;
    bool reference = false;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hidden") {
            shown = false;
            continue;
        }
        if (arg == "--reference") {
            reference = true;
            continue;
        }
        if (arg == "--plain") {
            plain = true;
            continue;
        }
        if (i + 1 >= argc) Usage();
        if (arg == "--seconds")
            seconds = std::atof(argv[++i]);
        else if (arg == "--baud")
            line.Baud = std::atol(argv[++i]);
        else if (arg == "--chunk")
            line.Chunk = static_cast<std::size_t>(std::atol(argv[++i]));
        else if (arg == "--vmin")
            line.Vmin = std::atoi(argv[++i]);
        else if (arg == "--format")
            kFormat = std::atoi(argv[++i]);
        else
            Usage();
    }
    if (!(seconds >= 1 && seconds <= 60) || line.Baud < 300 || line.Baud > 115200 || line.Chunk < 1 ||
        line.Chunk > 64 || line.Vmin > 255 || kFormat < 1 || kFormat > 2 ||
        (plain && reference))
        Usage();
    const long baud = line.Baud;

    const long reports = static_cast<long>(std::ceil(seconds * static_cast<double>(baud) / 10.0 / 8.0));
    const std::string stream = StreamOf(reports);
    const std::size_t reportLength = static_cast<std::size_t>(Formats[kFormat - 1].ReportLength);

    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    ::close(slave); // the program opens the terminal side by its path, as it would a serial device
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const std::string device = name;

    // Shared with the tablet: when each byte was written, and the worst lateness of a write.
    const std::size_t sharedBytes = (stream.size() + 1) * sizeof(std::int64_t);
    void* shared = ::mmap(nullptr, sharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    auto* writtenAt = static_cast<std::int64_t*>(shared);
    std::int64_t* lateness = writtenAt + stream.size();

    int goPipe[2], donePipe[2];
    if (::pipe(goPipe) != 0 || ::pipe(donePipe) != 0) {
        std::perror("pipe");
        return 1;
    }
    // Forked before Qt starts any thread.
    const pid_t tablet = ::fork();
    if (tablet < 0) {
        std::perror("fork");
        return 1;
    }
    if (tablet == 0) {
        ::close(goPipe[1]);
        ::close(donePipe[0]);
        RunTablet(master, goPipe[0], donePipe[1], stream, line, writtenAt, lateness);
    }
    ::close(goPipe[0]);
    ::close(donePipe[1]);
    ::close(master);
    if (plain) return RunPlain(device, seconds, line, tablet, goPipe[1], donePipe[0]);

    char dirTemplate[] = "/tmp/kestrava-serial-bench-XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) {
        std::perror("mkdtemp");
        ::kill(tablet, SIGKILL);
        return 1;
    }
    const std::string iniPath = std::string(dir) + "/Kestrava.Ini";
    {
        std::ofstream ini(iniPath, std::ios::binary);
        ini << "[Main]\r\nEmulation=Format" << kFormat << "\r\nCom Port=1\r\nCom1 Device=" << device
            << "\r\nBaud Rate=" << baud << "\r\nResolution=100\r\nLPI_or_LPMM=LPI\r\nShowInitHelp=NO\r\nBeeps=OFF\r\n";
    }

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char qtName[] = "SerialStreamBench";
    char* qtArgv[] = {qtName, nullptr};
    previousHandler = qInstallMessageHandler(QuietOffscreen);
    // The program prepares its connection as kestrava's main does; the yardstick is a plain Qt program.
    if (!reference) PrepareWindowSystem();
    QApplication app(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    std::vector<Pass> passes;
    Cpu cpu;
    double wall = 0;
    long readsDuring = 0;
    std::vector<std::int64_t> paintTimes, flushEnds, flushEndCpu;
    testing::FakeDialogs dialogs; // a message box would stop the run; its texts are reported instead
    {
        // The program, or the yardstick: what the run needs of either.
        std::function<bool()> running;
        std::function<long()> reads;
        std::function<std::string()> why;
        std::vector<std::int64_t> paints; // when the plan (or the cross) was painted during the stream
        bool streaming = false;
        passes.reserve(static_cast<std::size_t>(seconds * 100));
        std::unique_ptr<WatchedPort> port;
        std::unique_ptr<MainWindow> window;
        std::unique_ptr<bench::ReferenceCross> cross;
        PaintClock paintClock(paints, streaming);
        if (reference) {
            cross = std::make_unique<bench::ReferenceCross>(kFormat, [&](const std::string& burst) {
                if (streaming) passes.push_back({NowNs(), burst, NowNs(), ThreadCpuNs()});
            });
            paintClock.Watch(cross.get(), cross.get());
            if (shown) cross->show();
            if (!cross->Open(device, static_cast<qint32>(baud))) std::fprintf(stderr, "SerialStreamBench: %s would not open\n", device.c_str());
            running = [&] { return cross->IsOpen(); };
            reads = [&] { return cross->Reads; };
            why = [] { return std::string("the terminal would not open"); };
        } else {
            port = std::make_unique<WatchedPort>([&device](int) { return device; });
            MainWindowServices services;
            services.Port = port.get();
            services.Dialogs = &dialogs;
            services.EndProgram = [] {};
            window = std::make_unique<MainWindow>(iniPath, services);
            paintClock.Watch(&window->Plan(), window.get());
            if (shown) window->show();
            Session& session = window->GetSession();
            session.Model().Subscribe([&](const std::string& control, DisplayModel::Field field) {
                if (streaming && control == "TxtX" && field == DisplayModel::Field::Text)
                    passes.push_back({NowNs(), port->LastBurst, port->LastReadAt, port->LastReadCpu});
            });
            window->RunCommand("Command1");
            running = [&session] { return session.Running(); };
            reads = [&] { return port->Reads; };
            why = [&session] { return "status \"" + session.Model().Text("TxtStatus") + "\""; };
        }
        // Start opens the port and sends the setup string; the stream begins once it runs.
        QTimer poll;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            std::fprintf(stderr, "SerialStreamBench: the run did not end in time\n");
            status = 1;
            QApplication::exit(1);
        });
        std::int64_t wallStart = 0;
        Cpu cpuStart;
        long readsStart = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!running()) return;
            poll.stop();
            streaming = true;
            readsStart = reads();
            cpuStart = CpuNow();
            wallStart = NowNs();
            const char go = 1;
            (void)!::write(goPipe[1], &go, 1);
            watchdog.start(static_cast<int>(seconds * 1000) + 10000);
        });
        poll.start(5);
        watchdog.start(5000);
        QSocketNotifier done(donePipe[0], QSocketNotifier::Read);
        QObject::connect(&done, &QSocketNotifier::activated, [&] {
            const Cpu end = CpuNow();
            cpu = {end.User - cpuStart.User, end.System - cpuStart.System, end.Switches - cpuStart.Switches};
            wall = static_cast<double>(NowNs() - wallStart) / 1e9;
            readsDuring = reads() - readsStart;
            streaming = false;
            QApplication::exit(0);
        });
        QApplication::exec();
        if (!running()) {
            std::fprintf(stderr, "SerialStreamBench: measuring did not start (%s)\n", why().c_str());
            status = 1;
        }
        paintTimes = std::move(paints);
        flushEnds = std::move(paintClock.FlushEnds);
        flushEndCpu = std::move(paintClock.FlushEndCpu);
    }
    ::close(goPipe[1]);
    if (status != 0) ::kill(tablet, SIGKILL);
    int childStatus = 0;
    ::waitpid(tablet, &childStatus, 0);
    std::remove(iniPath.c_str());
    ::rmdir(dir);
    for (const std::string& m : dialogs.Messages()) std::printf("message shown: %s\n", m.c_str());
    if (status != 0) return status;
    if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) {
        std::fprintf(stderr, "SerialStreamBench: the tablet process failed\n");
        return 1;
    }

    // Each pass: the first report of its burst says where in the stream the burst began.
    std::vector<double> latencies, toPixels, ownWall, ownCpu;
    std::size_t maxBuffer = 0, overOneBurst = 0, clumped = 0, unplaced = 0, dropped = 0;
    const double byteNs = 10.0 * 1e9 / static_cast<double>(baud);
    std::vector<std::size_t> sizes;
    for (const Pass& p : passes) {
        const std::string& b = p.Burst;
        sizes.push_back(b.size());
        maxBuffer = std::max(maxBuffer, b.size());
        const DecodedReport d = DecodeBurst(kFormat, b);
        std::size_t sync = 0;
        const std::uint8_t mask = Formats[kFormat - 1].SyncMask;
        while (sync < b.size() && (static_cast<unsigned char>(b[sync]) & mask) != mask) ++sync;
        if (d.Outcome != DecodeOutcome::Ok || sync > reportLength) {
            ++unplaced;
            continue;
        }
        const long k = ReportOf(static_cast<long>(d.X), static_cast<long>(d.Y));
        const long first = k * static_cast<long>(reportLength) - static_cast<long>(sync);
        if (first < 0 || static_cast<std::size_t>(first) + b.size() > stream.size() ||
            stream.compare(static_cast<std::size_t>(first), b.size(), b) != 0) {
            ++unplaced;
            continue;
        }
        // The byte that completed the burst: the 18th (every serial format's burst is 18 bytes).
        const std::size_t last = static_cast<std::size_t>(first) + DigitiserReader::BurstBytes - 1;
        if (writtenAt[last] == 0) {
            ++dropped;
            continue;
        }
        latencies.push_back(static_cast<double>(p.At - writtenAt[last]) / 1e9);
        const auto painted = std::lower_bound(paintTimes.begin(), paintTimes.end(), p.At);
        if (painted != paintTimes.end()) toPixels.push_back(static_cast<double>(*painted - writtenAt[last]) / 1e9);
        const auto flushed = std::lower_bound(flushEnds.begin(), flushEnds.end(), p.At);
        if (flushed != flushEnds.end() && p.ReadAt != 0) {
            ownWall.push_back(static_cast<double>(*flushed - p.ReadAt) / 1e9);
            ownCpu.push_back(static_cast<double>(flushEndCpu[static_cast<std::size_t>(flushed - flushEnds.begin())] -
                                                 p.ReadCpu) / 1e9);
        }
        // More than a burst: either the program came late, or the tablet wrote the extra bytes in a
        // clump after a stall of its own (then they came faster than the line carries them).
        const std::size_t extra = b.size() - static_cast<std::size_t>(DigitiserReader::BurstBytes);
        if (extra > 0) {
            const std::int64_t end = writtenAt[static_cast<std::size_t>(first) + b.size() - 1];
            if (static_cast<double>(end - writtenAt[last]) < static_cast<double>(extra) * byteNs / 2)
                ++clumped;
            else
                ++overOneBurst;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(toPixels.begin(), toPixels.end());
    std::sort(ownWall.begin(), ownWall.end());
    std::sort(ownCpu.begin(), ownCpu.end());
    std::sort(sizes.begin(), sizes.end());
    std::size_t refused = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) refused += writtenAt[i] == 0;

    // About one burst: the burst, what the write that completed it brought beyond it, and one report.
    const std::size_t keptUpLimit =
        static_cast<std::size_t>(DigitiserReader::BurstBytes) + (line.Chunk - 1) + reportLength;
    const double median = Percentile(latencies, 50), p90 = Percentile(latencies, 90),
                 p99 = Percentile(latencies, 99);
    std::printf("SerialStreamBench: Format %d at %ld baud for %.1f s (%zu bytes, %ld reports) on %s\n", kFormat, baud,
                wall, stream.size(), reports, device.c_str());
    std::printf("tablet: %zu byte(s) a write%s, worst lateness of a write %.3f ms, bytes refused by the terminal "
                "%zu\n",
                line.Chunk, line.Vmin >= 0 ? (", VMIN " + std::to_string(line.Vmin)).c_str() : "",
                static_cast<double>(*lateness) / 1e6, refused);
    std::printf("window: %s%s\n", reference ? "the reference cross, " : "the program, ",
                shown ? ("shown (" + QGuiApplication::platformName().toStdString() + ")").c_str() : "hidden");
    std::printf("passes: %zu points reached the session (%.1f a second), %ld reads of the input buffer\n",
                passes.size(), static_cast<double>(passes.size()) / wall, readsDuring);
    PrintCpu(cpu, wall);
    std::printf("(b) input buffer when a pass reads it: max %zu bytes, median %zu; passes over one burst (%d) at "
                "the line's pace %zu, after a clump from a stalled tablet %zu   [%s]\n",
                maxBuffer, sizes.empty() ? 0 : sizes[sizes.size() / 2], DigitiserReader::BurstBytes, overOneBurst,
                clumped,
                maxBuffer <= keptUpLimit ? "kept up" : "FELL BEHIND");
    std::printf("(c) write of the 18th byte -> point at the session, %zu passes: median %.3f ms, p90 %.3f ms, p99 %.3f ms, "
                "max %.3f ms   [target median < %.0f ms: %s]\n",
                latencies.size(), median * 1e3, p90 * 1e3, p99 * 1e3, latencies.empty() ? 0.0 : latencies.back() * 1e3,
                kLatencyTarget * 1e3, !latencies.empty() && median < kLatencyTarget ? "met" : "MISSED");
    std::printf("(d) write of the 18th byte -> the next paint of the plan, %zu passes: median %.3f ms, p90 %.3f ms, p99 %.3f ms, "
                "max %.3f ms\n",
                toPixels.size(), Percentile(toPixels, 50) * 1e3, Percentile(toPixels, 90) * 1e3,
                Percentile(toPixels, 99) * 1e3, toPixels.empty() ? 0.0 : toPixels.back() * 1e3);
    std::printf("(e) own share, read of the completing bytes -> end of the update that painted and flushed the plan, "
                "%zu passes: wall median %.3f ms, p99 %.3f ms, max %.3f ms; main thread CPU median %.3f ms, "
                "p99 %.3f ms, max %.3f ms\n",
                ownWall.size(), Percentile(ownWall, 50) * 1e3, Percentile(ownWall, 99) * 1e3,
                ownWall.empty() ? 0.0 : ownWall.back() * 1e3, Percentile(ownCpu, 50) * 1e3,
                Percentile(ownCpu, 99) * 1e3, ownCpu.empty() ? 0.0 : ownCpu.back() * 1e3);
    if (unplaced || dropped)
        std::printf("passes not placed in the stream: %zu, passes whose 18th byte was refused: %zu\n", unplaced,
                    dropped);
    return latencies.empty() ? 1 : 0;
}
