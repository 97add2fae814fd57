// kestrava-tablet-sim: a digitiser tablet on a pseudo-terminal (or a serial device), for trying Kestrava and
// for tests without a tablet. It streams reports at the pace of the baud rate; the cursor traces a
// path and presses a button at each vertex. What the program sends to the tablet is shown on stderr.
#include "TabletScript.h"
#include "TerminalLink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using kestrava::tabletsim::Script;

// The defaults quoted here are plain text, not built from the code. When one changes in Options,
// in Script or in DefaultRectangle, change it here as well. The same goes for the ranges checked
// in ParseArguments.
const char* const kHelp = R"(Usage: kestrava-tablet-sim [options]

Simulates a digitiser tablet. Without --device it opens a pseudo-terminal and prints the
path of its terminal side; give that path to Kestrava as "Com1 Device" (section [Main] of
the settings file), or give --link a fixed name to use instead, as the path changes at
every start. Reports stream continuously at the pace of the baud rate; after the
start delay the cursor traces the path, pressing the button at each vertex (and at the
first vertex again to close the outline), then the trace repeats.

Options:
  --format N       report format 1 to 6 (default 1)
  --baud B         line speed in baud, 10 bits a byte (default 9600)
  --path "x,y;..." vertices in tablet counts (default: rectangle 100,100;1100,100;1100,900;100,900)
  --open           do not return to the first vertex at the end of the path
  --button N       puck button pressed at each vertex (default 1)
  --hold N         reports sent with the button down, and then released, at each vertex (default 40)
  --step N         cursor travel in counts per report between vertices (default 50)
  --delay S        seconds of idle reports before each trace (default 5)
  --repeat N       number of traces, 0 = for ever (default 0)
  --exit           end after the last trace instead of sending idle reports
  --chunk N        bytes handed over at a time, each chunk when its last byte is due (default:
                   one report, as a serial chip's receive buffer or a USB adapter passes them
                   on; 1 sends every byte on its own)
  --noise RATE     probability (0 to 1) of a random byte inserted before each byte (default 0)
  --seed N         seed of the noise (default 1)
  --link PATH      make PATH a symbolic link to the terminal (a link left by an earlier run
                   is replaced), removed again at exit
  --device PATH    write to this serial device instead of a pseudo-terminal
  --parity P       N, O or E, for --device (default O, as Kestrava's defaults)
  --help           this text
)";

// Set by the signal handler and polled by the main loop. volatile sig_atomic_t is a type that a
// handler may write to without a data race with the code it interrupts, so the handler does
// nothing but set it.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

// Holds the command line once parsed. An empty device selects the pseudo-terminal and an empty
// link means no symbolic link, so neither needs a separate flag.
struct Options {
    Script script;
    long baud = 9600;
    double delay = 5;
    int repeat = 0;
    bool exitAfter = false;
    std::size_t chunk = 0; // 0: one report
    double noise = 0;
    unsigned seed = 1;
    std::string device;
    std::string link;
    char parity = 'O';
};

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "kestrava-tablet-sim: " << message << "\n(see kestrava-tablet-sim --help)\n";
    std::exit(2);
}

// Accepts the text only if strtol consumed it up to the terminator, so "96x" is refused. errno is
// cleared first because strtol sets it on overflow but does not reset it on success. Both bounds
// are inclusive.
long Number(const std::string& option, const char* text, long low, long high) {
    char* stop = nullptr;
    errno = 0;
    const long value = std::strtol(text, &stop, 10);
    if (errno != 0 || *stop != '\0' || value < low || value > high)
        Fail(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

double Real(const std::string& option, const char* text, double low, double high) {
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    // The range test is written as a negated "inside" test so that "nan", which strtod accepts, is
    // refused too: every comparison with it is false.
    if (*stop != '\0' || !(value >= low && value <= high))
        Fail(option + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Starts from the default rectangle and lets options overwrite it from left to right, so the last
// of a repeated option wins. Any error ends the program through Fail, so a returned Options has
// passed each check made here.
Options ParseArguments(int argc, char** argv) {
    Options o;
    o.script.Path = kestrava::tabletsim::DefaultRectangle();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so that the loop does not read it as an
        // option. Call it once per option. It takes whatever follows, even a word starting with
        // dashes: "--device --exit" names a device "--exit".
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Fail(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            std::exit(0);
        } else if (arg == "--format")
            o.script.Format = static_cast<int>(Number(arg, value(), 1, 6));
        else if (arg == "--baud")
            o.baud = Number(arg, value(), 50, 4000000);
        else if (arg == "--path") {
            try {
                o.script.Path = kestrava::tabletsim::ParsePath(value());
            } catch (const std::invalid_argument& e) {
                Fail(std::string("--path: ") + e.what());
            }
        } else if (arg == "--open")
            o.script.Close = false;
        else if (arg == "--button")
            o.script.Button = static_cast<int>(Number(arg, value(), 1, 31));
        else if (arg == "--hold")
            o.script.HoldReports = static_cast<int>(Number(arg, value(), 1, 100000));
        else if (arg == "--step")
            o.script.StepCounts = Number(arg, value(), 1, 1000000);
        else if (arg == "--delay")
            o.delay = Real(arg, value(), 0, 86400);
        else if (arg == "--repeat")
            o.repeat = static_cast<int>(Number(arg, value(), 0, 1000000));
        else if (arg == "--exit")
            o.exitAfter = true;
        else if (arg == "--chunk")
            o.chunk = static_cast<std::size_t>(Number(arg, value(), 1, 4096));
        else if (arg == "--noise")
            o.noise = Real(arg, value(), 0, 1);
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(Number(arg, value(), 0, 4294967295L));
        else if (arg == "--device")
            o.device = value();
        else if (arg == "--link") {
            o.link = value();
            // main takes an empty link to mean that no link was asked for, so an empty argument is
            // refused here rather than silently ignored.
            if (o.link.empty()) Fail("--link needs a path");
        }
        else if (arg == "--parity") {
            const std::string p = value();
            // Comparing the whole string also rules out the empty one, so p[0] below is a real
            // letter.
            if (p != "N" && p != "O" && p != "E") Fail("--parity is N, O or E");
            o.parity = p[0];
        } else
            Fail("unknown option " + arg);
    }
    return o;
}

// Maps a rate to the termios constant. B0 stands for "not in the table" and must not reach
// cfsetispeed or cfsetospeed, as termios reads it as a request to hang up; MakeRaw checks for it.
speed_t SpeedConstant(long baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// Turns off echo, line editing and character translation. With setLine false the baud and parity
// arguments are unused: a pseudo-terminal is paced by the loop in main alone, so it may run at
// rates the table lacks. If fd is not a terminal, nothing is changed.
void MakeRaw(int fd, long baud, char parity, bool setLine) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return;
    ::cfmakeraw(&tio);
    if (setLine) {
        const speed_t speed = SpeedConstant(baud);
        if (speed == B0) Fail("--device supports the standard baud rates 1200 to 115200");
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        // Must follow cfmakeraw, which selects 8 data bits and clears PARENB. All the flags are
        // cleared first so that settings left by an earlier user of the port do not survive; this
        // gives one stop bit and no hardware flow control.
        tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CSTOPB | CRTSCTS);
        if (parity != 'N') tio.c_cflag |= PARENB;
        // PARODD only chooses the kind of parity, so 'O' needs PARENB as well, and 'E' is PARENB
        // alone.
        if (parity == 'O') tio.c_cflag |= PARODD;
        // CLOCAL ignores the modem control lines, so a cable without carrier detect works; CREAD
        // turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD;
    }
    ::tcsetattr(fd, TCSANOW, &tio);
}

// Shows what Kestrava sent (its setup string), with control characters escaped as it writes them.
void ShowReceived(const char* data, ssize_t n) {
    std::string text;
    for (ssize_t i = 0; i < n; ++i) {
        // Without the cast, bytes from 128 up could be negative where char is signed and would
        // print as the wrong number.
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '\\')
            text += "\\\\";
        else if (c >= 32 && c < 127)
            text += static_cast<char>(c);
        else {
            // Room for a backslash, three digits and the terminator. The number is decimal, not
            // octal: a carriage return shows as \013 and an escape as \027.
            char code[5];
            std::snprintf(code, sizeof code, "\\%03u", c);
            text += code;
        }
    }
    std::cerr << "kestrava-tablet-sim: received \"" << text << "\"\n";
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    // Done after all options are read, since --format may come after --path, and before anything
    // is opened.
    try {
        (void)kestrava::tabletsim::TraceStream(options.script); // refuse a path the format cannot carry
    } catch (const std::exception& e) {
        Fail(std::string("format ") + std::to_string(options.script.Format) +
             " cannot carry this path or button: " + e.what());
    }

    int fd = -1;
    int slaveFd = -1;
    std::string terminal;
    if (options.device.empty()) {
        // O_NONBLOCK makes write return at once when the buffer is full, which the loop counts as
        // lost bytes; a blocking write would stall the stream and the check for signals. O_NOCTTY
        // keeps the terminal from becoming the simulator's controlling one.
        fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0)
            Fail(std::string("no pseudo-terminal: ") + std::strerror(errno));
        const char* name = ::ptsname(fd);
        if (!name) Fail(std::string("no pseudo-terminal name: ") + std::strerror(errno));
        // Held open here so that Kestrava can close and reopen its side without ending the stream.
        slaveFd = ::open(name, O_RDWR | O_NOCTTY);
        // With echo left on, the terminal would send the reports back and they would show up as
        // received data.
        if (slaveFd >= 0) MakeRaw(slaveFd, options.baud, options.parity, false);
        terminal = name;
    } else {
        fd = ::open(options.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) Fail("cannot open " + options.device + ": " + std::strerror(errno));
        MakeRaw(fd, options.baud, options.parity, true);
        terminal = options.device;
    }
    // Standard output carries only this path, and endl flushes it, so a script reading through a
    // pipe gets it at once. Other messages go to standard error.
    std::cout << terminal << std::endl;
    // The handlers are installed before the link is made, so a signal in between cannot kill the
    // program and leave the link behind.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Closing the terminal window the simulator runs in ends it the same way, so its link goes too.
    std::signal(SIGHUP, OnSignal);
    // A write to a reader that has gone then returns an error, which the loop treats as lost
    // bytes, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    // Destroyed when main returns. The loop must therefore end by break or by stopRequested, as
    // std::exit would skip the destructor.
    std::optional<kestrava::tabletsim::TerminalLink> link;
    if (!options.link.empty()) {
        try {
            link.emplace(options.link, terminal);
        } catch (const std::exception& e) {
            Fail(std::string("--link: ") + e.what());
        }
        std::cerr << "kestrava-tablet-sim: " << options.link << " -> " << terminal << "\n";
    }

    const auto& script = options.script;
    const std::string idle = kestrava::tabletsim::IdleReport(script.Format, script.Path.front());
    const std::string trace = kestrava::tabletsim::TraceStream(script);
    kestrava::tabletsim::LineNoise noise(options.noise, options.seed);
    // Without --chunk, one write is one report long. Noise lengthens the stream, so with noise the
    // chunks no longer line up with report boundaries.
    const std::size_t chunk = options.chunk > 0 ? options.chunk : idle.size();
    const std::size_t idleReports =
        std::max<std::size_t>(1, kestrava::tabletsim::BytesDue(options.baud, options.delay) / idle.size());

    // Every due time is counted from this one moment, so a late wake-up is made up for and delays
    // do not add up. A steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    std::size_t sent = 0; // bytes the line has carried (written or, with nobody listening, dropped)
    std::string pending;
    int traces = 0;
    // True once the idle stretch is queued, meaning that the trace comes next. With --repeat 2 the
    // order is idle, trace, idle, trace, and then the end or endless idle reports.
    bool tracing = false;
    while (!stopRequested) {
        if (pending.empty()) {
            // Looked at only when pending is empty, so the last trace has been written or dropped
            // in full before the loop can end.
            const bool done = options.repeat > 0 && traces >= options.repeat;
            if (done && options.exitAfter) break;
            if (!tracing && !done) {
                std::string chunk;
                for (std::size_t i = 0; i < idleReports; ++i)
                    chunk += idle;
                pending = noise.Apply(chunk);
                tracing = true;
            } else if (tracing) {
                pending = noise.Apply(trace);
                tracing = false;
                ++traces;
                std::cerr << "kestrava-tablet-sim: trace " << traces << "\n";
            } else {
                pending = noise.Apply(idle);
            }
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::size_t due = kestrava::tabletsim::BytesDue(options.baud, elapsed);
        const std::size_t ready = due > sent ? due - sent : 0; // bytes whose time on the line has come
        const std::size_t next = std::min(chunk, pending.size());
        if (ready >= next) {
            // Catches up in whole chunks when several are due: with chunk 5, 23 bytes pending and
            // 12 ready, it writes 10. The outer max covers a short tail: with 3 pending and 4
            // ready, the rounding gives 0 and next gives 3.
            const std::size_t n = std::max(next, std::min(pending.size(), ready / chunk * chunk));
            const ssize_t written = ::write(fd, pending.data(), n);
            // A full buffer (nobody reading) loses the bytes, as a line would; so does a vanished reader.
            const std::size_t carried = written > 0 ? static_cast<std::size_t>(written) : n;
            pending.erase(0, carried);
            sent += carried;
            continue;
        }
        // Wait for the time of the next chunk's last byte, reading what the program sends meanwhile.
        const double nextAt = static_cast<double>(sent + next) * 10.0 / static_cast<double>(options.baud);
        // At least 1 ms, so that a remainder cut down to zero does not make the loop spin.
        const int waitMs = std::max(1, static_cast<int>((nextAt - elapsed) * 1000.0));
        pollfd p{fd, POLLIN, 0};
        // Input or a signal may end the wait early. That is harmless, since the next pass works
        // out what is due from the clock again.
        if (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) ShowReceived(buffer, n);
        }
    }
    if (slaveFd >= 0) ::close(slaveFd);
    ::close(fd);
    return 0;
}
