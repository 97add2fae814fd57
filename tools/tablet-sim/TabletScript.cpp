/*
 * Turns a path in tablet counts into the bytes a tablet would send while someone traces it.
 * ParsePath or DefaultRectangle supplies the vertices, TraceStream walks them and encodes a report
 * for each position, and LineNoise can then spoil the finished stream. The encoding itself is left
 * to EncodeReport and ButtonCode.
 */
#include "TabletScript.h"

#include "digitiser/ReportEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kestrava::tabletsim {

namespace {

long ParseCount(const std::string& text, const std::string& part) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) throw std::invalid_argument("empty coordinate in \"" + part + "\"");
    const std::string digits = text.substr(begin, end - begin + 1);
    char* stop = nullptr;
    const long value = std::strtol(digits.c_str(), &stop, 10);
    // Text left after the number is refused, so "12a" and "1 2" fail, as does a negative count.
    if (*stop != '\0' || value < 0) throw std::invalid_argument("bad coordinate in \"" + part + "\"");
    return value;
}

} // namespace

std::vector<Point> DefaultRectangle() {
    return {{100, 100}, {1100, 100}, {1100, 900}, {100, 900}};
}

std::vector<Point> ParsePath(const std::string& text) {
    std::vector<Point> path;
    std::size_t start = 0;
    // The bound includes the text's size, so empty text still makes one pass and ends at the
    // empty-path error. Empty parts are skipped, which allows a closing semicolon.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part.find_first_not_of(" \t") != std::string::npos) {
            const std::size_t comma = part.find(',');
            if (comma == std::string::npos) throw std::invalid_argument("missing comma in \"" + part + "\"");
            // Only the first comma splits the part: "1,2,3" leaves "2,3" as the second coordinate,
            // which ParseCount refuses.
            path.push_back(
                {ParseCount(part.substr(0, comma), part), ParseCount(part.substr(comma + 1), part)});
        }
        start = end + 1;
    }
    if (path.empty()) throw std::invalid_argument("the path has no vertex");
    return path;
}

std::string IdleReport(int format, Point p) {
    return EncodeReport(format, 0, p.X, p.Y);
}

std::string TraceStream(const Script& script) {
    if (script.Path.empty()) throw std::invalid_argument("the path has no vertex");
    const int code = ButtonCode(script.Format, script.Button);
    std::vector<Point> stops = script.Path;
    // A single vertex is not repeated, as there is nothing to close.
    if (script.Close && stops.size() > 1) stops.push_back(stops.front());

    std::string out;
    auto repeat = [&out](const std::string& report, int times) {
        for (int i = 0; i < times; ++i)
            out += report;
    };
    // A step of zero or less becomes 1, which keeps the division below valid.
    const long step = script.StepCounts > 0 ? script.StepCounts : 1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Point at = stops[i];
        if (i > 0) {
            const Point from = stops[i - 1];
            const double dx = static_cast<double>(at.X - from.X), dy = static_cast<double>(at.Y - from.Y);
            // Rounding up keeps each move within the step before coordinates are rounded: 1000
            // counts at 50 give 20 steps. The loop sends the 19 points in between, and the press
            // reports supply the vertex itself.
            const long steps =
                std::max(1L, static_cast<long>(std::ceil(std::hypot(dx, dy) / static_cast<double>(step))));
            for (long s = 1; s < steps; ++s) {
                const double t = static_cast<double>(s) / static_cast<double>(steps);
                out +=
                    IdleReport(script.Format, {from.X + std::lround(dx * t), from.Y + std::lround(dy * t)});
            }
        }
        repeat(EncodeReport(script.Format, code, at.X, at.Y), script.HoldReports);
        repeat(IdleReport(script.Format, at), script.HoldReports);
    }
    return out;
}

std::string LineNoise::Apply(const std::string& bytes) {
    if (rate_ <= 0) return bytes;
    // The distribution requires a probability of at most 1, so higher rates are capped; at 1 the
    // output is twice as long.
    std::bernoulli_distribution noisy(rate_ > 1 ? 1.0 : rate_);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        // The generator keeps its state between calls, so repeating a run needs the same seed and
        // the same sequence of streams.
        if (noisy(random_)) out += static_cast<char>(byte(random_));
        out += c;
    }
    return out;
}

} // namespace kestrava::tabletsim
