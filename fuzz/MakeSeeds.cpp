// Writes the seed corpus: a few good bursts of every format for the decoder; a few short sessions
// (squares and lines traced with each emulation, typed numbers, failing opens, the tablet configuration
// and its test) for the session target; settings texts and marked streams for the serial line target.
// Run from the build:
//   make-seeds OUTPUT_DIR   (writes OUTPUT_DIR/DecoderFuzz, OUTPUT_DIR/SessionFuzz, OUTPUT_DIR/SerialLineFuzz)
#include "SessionOps.h"

#include "digitiser/ReportEncoder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace kestrava;
namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

char Byte(int v) { return static_cast<char>(static_cast<std::uint8_t>(v)); }

// A burst as the line gives it: the tail of a report, then whole reports.
std::string Burst(int format, int b, long x, long y) {
    const std::string r = EncodeReport(format, b, x, y);
    return r.substr(2) + r + r + r + r;
}

std::string Report(int b, int x, int y) {
    return {Byte(fuzz::Report), Byte(b), Byte(x >> 8), Byte(x), Byte(y >> 8), Byte(y)};
}

// Pointer coordinates are written so that fuzz::Coordinate gives back (x, y).
std::string Pointer(fuzz::Op op, int buttons, double x, double y) {
    const int cx = static_cast<int>((x + 24) * 2), cy = static_cast<int>((y + 24) * 2);
    return {Byte(op), Byte(buttons), Byte(cx >> 8), Byte(cx), Byte(cy >> 8), Byte(cy)};
}

std::string Command(int index) { return {Byte(fuzz::Command), Byte(index)}; }

// Indices of the session target's command table.
enum CommandIndex { Add = 0, TabletReset = 7, Label = 11, Start = 12, UserScale = 28, UserSlope = 29 };

// A text argument: typed bytes, or an entry of fuzz::TypedTexts.
std::string Text(const std::string& text) { return std::string(1, Byte(static_cast<int>(text.size()))) + text; }
std::string Typed(int index) { return std::string(1, Byte(0x80 + index)); }

std::string Op(fuzz::Op op) { return std::string(1, Byte(op)); }
std::string Tablet(fuzz::TabletAction action) { return {Byte(fuzz::Tablet), Byte(action)}; }

// A square of 400 counts traced with button 1 of the format and closed on its first corner.
std::string Square(int format) {
    const int one = ButtonCode(format, 1);
    std::string s;
    const int corners[][2] = {{200, 200}, {600, 200}, {600, 600}, {200, 600}, {200, 200}};
    for (const auto& c : corners) s += Report(one, c[0], c[1]) + Report(0, c[0], c[1]);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-seeds OUTPUT_DIR\n";
        return 2;
    }
    const fs::path decoder = fs::path(argv[1]) / "DecoderFuzz", session = fs::path(argv[1]) / "SessionFuzz";
    const fs::path line = fs::path(argv[1]) / "SerialLineFuzz";
    fs::create_directories(decoder);
    fs::create_directories(session);
    fs::create_directories(line);

    for (int format = 1; format <= 6; ++format) {
        const int one = ButtonCode(format, 1);
        const std::string head(1, Byte(format - 1));
        Write(decoder / ("format" + std::to_string(format)), head + Burst(format, one, 1234, 567));
        Write(decoder / ("format" + std::to_string(format) + "-release"),
              std::string(1, Byte(format - 1 + 6)) + Burst(format, 0, 10, 20));

        // A square of 400 counts traced with button 1 and closed on its first corner, then added.
        std::string s{Byte(format - 1), Byte(0)};
        s += Report(0, 1, 1); // the release that Start waits for
        s += Square(format) + Command(Add);
        Write(session / ("square-format" + std::to_string(format)), s);
    }

    // The pointer: a square added, a line in length mode ended by the other button, subtracted, reset.
    std::string p{Byte(6), Byte(1 | 4)};
    const double corners[][2] = {{100, 100}, {500, 100}, {500, 500}, {100, 500}, {100, 100}};
    for (const auto& c : corners) p += Pointer(fuzz::Press, 1, c[0], c[1]) + std::string(1, Byte(fuzz::Release));
    p += Command(0) + Command(5);
    p += Pointer(fuzz::Press, 1, 50, 50) + std::string(1, Byte(fuzz::Release));
    p += Pointer(fuzz::Move, 1, 300, 60);
    p += Pointer(fuzz::Press, 1, 800, 50) + std::string(1, Byte(fuzz::Release));
    p += Pointer(fuzz::Press, 2, 800, 400) + std::string(1, Byte(fuzz::Release));
    p += Command(1) + Command(4);
    Write(session / "pointer-square-line", p);

    // Serial noise and silence: a burst of the wrong format, then the deadline.
    std::string n{Byte(0), Byte(0)};
    n += Report(0, 1, 1);
    n += std::string{Byte(fuzz::RawBytes), Byte(20)} + std::string(21, Byte(0x41));
    n += std::string{Byte(fuzz::Advance), Byte(120)};
    Write(session / "noise-format1", n);

    // Typed numbers, in the decimal-comma locale: a user-defined scale and slope, the depth box, the depth
    // and rate dialogs and a label, then a square traced with the pointer.
    std::string t{Byte(6), Byte(16)};
    t += Op(fuzz::TypeText) + Typed(12) + Command(UserScale);     // " 75 "
    t += Op(fuzz::TypeText) + Text("2.5") + Command(UserSlope);
    t += Op(fuzz::DepthBox) + Typed(3);                            // "2.5"
    t += Op(fuzz::DepthDialog) + Byte(1) + Text("1,5");
    t += Op(fuzz::RateDialog) + Byte(1) + Typed(3) + Text("Turf");
    t += Op(fuzz::TypeText) + Text("Plot") + Command(Label) + Pointer(fuzz::Press, 1, 900, 900) + Op(fuzz::Release);
    for (const auto& c : corners) t += Pointer(fuzz::Press, 1, c[0], c[1]) + Op(fuzz::Release);
    t += Command(Add);
    Write(session / "typed-numbers-pointer", t);

    // Opening fails in each way, then Reset Tablet opens the port and a square is traced.
    std::string o{Byte(0), Byte(0)};
    for (int failure = 0; failure < 4; ++failure)
        o += std::string{Byte(fuzz::FailOpen), Byte(failure)} + Command(TabletReset) + Report(0, 1, 1);
    o += Square(1) + Command(Add);
    Write(session / "open-failures-format1", o);

    // The device is lost half way round a square; Reset Tablet, and the square is traced again.
    std::string l{Byte(0), Byte(0)};
    l += Report(0, 1, 1) + Report(ButtonCode(1, 1), 200, 200) + Report(0, 200, 200);
    l += Report(ButtonCode(1, 1), 600, 200) + Report(0, 600, 200) + Op(fuzz::LoseDevice);
    l += Command(TabletReset) + Report(0, 1, 1) + Square(1) + Command(Add);
    Write(session / "lost-while-tracing-format1", l);

    // The tablet configuration: a live test that reads a report, ended; the format, resolution and size
    // changed (in inches); OK, and measuring starts again in the new format.
    std::string c{Byte(0), Byte(0)};
    c += Report(0, 1, 1) + Tablet(fuzz::TabletCancel);
    c += Tablet(fuzz::TabletTest) + Report(ButtonCode(1, 1), 1000, 500) + Op(fuzz::Advance) + Byte(10);
    c += Tablet(fuzz::TabletTest);
    c += Tablet(fuzz::TabletOption) + Byte(0) + Byte(1); // Format 2
    c += Tablet(fuzz::TabletUnit) + Byte(0) + Tablet(fuzz::TabletResolution) + Text("10");
    c += Tablet(fuzz::TabletInches) + Byte(1) + Tablet(fuzz::TabletWidth) + Typed(3);
    c += Tablet(fuzz::TabletHeight) + Text("12") + Tablet(fuzz::TabletSetup) + Text("\\027M");
    c += Tablet(fuzz::TabletOk) + Command(Start) + Report(0, 1, 1) + Square(2) + Command(Add);
    Write(session / "tablet-config-format1", c);

    // A test on a silent tablet: the no-communications message after 15 seconds, then End Test and Cancel.
    std::string q{Byte(2), Byte(1)};
    q += Tablet(fuzz::TabletCancel) + Tablet(fuzz::TabletTest);
    for (int i = 0; i < 4; ++i) q += Op(fuzz::Advance) + Byte(100);
    q += Tablet(fuzz::TabletTest) + Tablet(fuzz::TabletCancel);
    Write(session / "tablet-silent-format3", q);

    // A settings file with numbers that cannot be used: overflowing, zero, huge, negative, a decimal
    // comma, not a number; then a square.
    std::string b{Byte(0), Byte(32)};
    for (int text : {5, 1, 7, 2, 4, 9}) b += Typed(text);
    b += Report(0, 1, 1) + Square(1) + Command(Add);
    Write(session / "stored-numbers-format1", b);

    // The serial line: settings texts, and streams with every kind of mark, one split across reads.
    Write(line / "settings", std::string(1, Byte(3)) + "9600,O,8,1");
    Write(line / "settings-spaced", std::string(1, Byte(0)) + " 19200 , e , 7 , 2 ");
    Write(line / "marks", std::string(1, Byte(2)) + std::string("ab\xFF\xFF" "c\xFF\x00\x00" "d\xFF\x00\x41" "e\xFF", 15));
    Write(line / "marks-odd", std::string(1, Byte(0)) + std::string("\xFF\x10\xFF\x00", 4));
    return 0;
}
