#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kestrava::tabletsim {

struct Point {
    long X = 0;
    long Y = 0;
    bool operator==(const Point&) const = default;
};

// A traced figure: the cursor visits each vertex in turn and presses the button there.
struct Script {
    int Format = 1;          // report format 1 to 6
    int Button = 1;          // puck button number pressed at each vertex (1, 2, ...)
    std::vector<Point> Path; // vertices in counts
    bool Close = true;       // go back to the first vertex and press there once more
    int HoldReports = 40;    // reports sent with the button down, then as many released
    long StepCounts = 50;    // cursor travel per report between vertices
};

// The default path: a 1000 by 800 count rectangle that fits any tablet of 100 lines per inch and up.
std::vector<Point> DefaultRectangle();

// "x,y;x,y;..." in counts (blanks allowed). Throws std::invalid_argument naming the bad part.
std::vector<Point> ParsePath(const std::string& text);

// One report with the button released at p.
std::string IdleReport(int format, Point p);

// The byte stream of one trace of the script: from the first vertex, for every vertex a press held for
// HoldReports reports and a release of as many, with the released cursor moving in straight steps to
// the next vertex. Throws std::out_of_range when the format cannot carry a position or the button.
std::string TraceStream(const Script& script);

// Random bytes inserted into a stream: before each byte, one noise byte with probability `rate`.
class LineNoise {
  public:
    LineNoise(double rate, std::uint32_t seed) : rate_(rate), random_(seed) {}
    std::string Apply(const std::string& bytes);

  private:
    double rate_;
    std::mt19937 random_;
};

// How many bytes a line of `baud` baud carries in `seconds`, at 10 bits a byte (start, 8 data, stop
// in the worst case that 7-bit and parity settings share).
inline std::size_t BytesDue(long baud, double seconds) {
    if (seconds <= 0) return 0;
    return static_cast<std::size_t>(seconds * static_cast<double>(baud) / 10.0);
}

} // namespace kestrava::tabletsim
