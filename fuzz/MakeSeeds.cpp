// Writes the seed corpus: a few good bursts of every format for the decoder, and a few short sessions
// (squares and lines traced with each emulation) for the session target. Run from the build:
//   make-seeds OUTPUT_DIR   (writes OUTPUT_DIR/DecoderFuzz and OUTPUT_DIR/SessionFuzz)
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-seeds OUTPUT_DIR\n";
        return 2;
    }
    const fs::path decoder = fs::path(argv[1]) / "DecoderFuzz", session = fs::path(argv[1]) / "SessionFuzz";
    fs::create_directories(decoder);
    fs::create_directories(session);

    for (int format = 1; format <= 6; ++format) {
        const int one = ButtonCode(format, 1);
        const std::string head(1, Byte(format - 1));
        Write(decoder / ("format" + std::to_string(format)), head + Burst(format, one, 1234, 567));
        Write(decoder / ("format" + std::to_string(format) + "-release"),
              std::string(1, Byte(format - 1 + 6)) + Burst(format, 0, 10, 20));

        // A square of 400 counts traced with button 1 and closed on its first corner, then added.
        std::string s{Byte(format - 1), Byte(0)};
        s += Report(0, 1, 1); // the release that Start waits for
        const int corners[][2] = {{200, 200}, {600, 200}, {600, 600}, {200, 600}, {200, 200}};
        for (const auto& c : corners) s += Report(one, c[0], c[1]) + Report(0, c[0], c[1]);
        s += Command(0);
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
    return 0;
}
