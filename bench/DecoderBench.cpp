#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"
#include "digitiser/SetupString.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace kestrava;

// One report per format in which only the first byte passes the sync test.
std::string Report(int format) {
    switch (format) {
    case 1: return "\x81\x10\x20\x30\x40";
    case 2: return std::string("\x40\x01\x3F\x3F\x0F\x00\x00\x01", 8);
    case 3: return "\x8F\x10\x20\x30\x40";
    case 4: return "\x5C\x01\x02\x03\x04";
    case 5: return std::string("\x83\x7F\x7F\x0F\x00\x01", 6);
    default: return std::string("\xE1\x00\x00\x00\x00", 5);
    }
}

// 18 bytes cut from a steady stream one byte after a sync byte: the scan skips the most bytes a good
// stream can put before the first report.
std::string Burst(int format) {
    std::string stream;
    while (stream.size() < 40) stream += Report(format);
    return stream.substr(1, 18);
}

void DecodeBurstPerFormat(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const bool buttonOnly = state.range(1) != 0;
    const std::string burst = Burst(format);
    if (DecodeBurst(format, burst, buttonOnly).Outcome != DecodeOutcome::Ok) state.SkipWithError("bad burst");
    for (auto _ : state) {
        std::string_view in = burst;
        benchmark::DoNotOptimize(in);
        DecodedReport r = DecodeBurst(format, in, buttonOnly);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(Formats[static_cast<std::size_t>(format - 1)].Emulation);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeBurstPerFormat)->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}})->ArgNames({"format", "buttonOnly"});

// The longest setup string the settings keep: 29 characters, escapes and a backslash pair included.
void ExpandLongestSetupString(benchmark::State& state) {
    const std::string text = "\\027M\\013\\\\AB\\255CDEFGHIJKLMN";
    if (text.size() != 29 || !ExpandSetupString(text).Ok) state.SkipWithError("bad setup string");
    for (auto _ : state) {
        std::string_view in = text;
        benchmark::DoNotOptimize(in);
        ExpandedSetup e = ExpandSetupString(in);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ExpandLongestSetupString);

} // namespace
