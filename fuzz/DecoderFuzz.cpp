// The burst decoder on arbitrary bytes. The first byte picks the format (value % 6 + 1) and, from its
// value / 6 being odd, the button-only decode; the rest is the burst. The same bytes also go through
// the setup string expansion.
#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"
#include "digitiser/ReportEncoder.h"
#include "digitiser/SetupString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace kestrava;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool SameReport(const DecodedReport& a, const DecodedReport& b) {
    return a.Outcome == b.Outcome && a.B == b.B && a.X == b.X && a.Y == b.Y;
}

// What holds for any setup string: a failure says why and only escapes can fail; a success is the
// expanded text twice.
void FuzzSetupString(std::string_view text) {
    const ExpandedSetup e = ExpandSetupString(text);
    if (!e.Ok) {
        Check(e.Text.empty() && !e.Error.empty());
        Check(text.find('\\') != std::string_view::npos);
        return;
    }
    Check(e.Error.empty());
    const std::size_t half = e.Text.size() / 2;
    Check(e.Text.size() % 2 == 0 && half <= text.size());
    Check(std::string_view(e.Text).substr(0, half) == std::string_view(e.Text).substr(half));
    if (text.find('\\') == std::string_view::npos) Check(e.Text.substr(0, half) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int format = data[0] % 6 + 1;
    const bool buttonOnly = (data[0] / 6) % 2 == 1;
    const std::string_view burst(reinterpret_cast<const char*>(data + 1), size - 1);
    const FormatInfo& info = Formats[static_cast<std::size_t>(format - 1)];
    const ReportLimits limits = LimitsOf(format);
    FuzzSetupString(burst);

    const DecodedReport r = DecodeBurst(format, burst, buttonOnly);
    if (r.Outcome != DecodeOutcome::Ok) {
        Check(r.B == 0 && r.X == 0 && r.Y == 0);
        // No sync byte means no byte passes the test; past the end means the report is cut short.
        std::size_t sync = 0;
        while (sync < burst.size() && (static_cast<unsigned char>(burst[sync]) & info.SyncMask) != info.SyncMask)
            ++sync;
        Check((r.Outcome == DecodeOutcome::NoSync) == (sync == burst.size()));
        if (r.Outcome == DecodeOutcome::PastEnd && !buttonOnly)
            Check(burst.size() - sync < static_cast<std::size_t>(info.ReportLength));
        return 0;
    }
    Check(r.B >= 0 && (r.B & ~limits.ButtonMask) == 0);
    if (buttonOnly) {
        Check(r.X == 0 && r.Y == 0);
        return 0;
    }
    Check(r.X >= 0 && r.Y >= 0 && r.X <= limits.MaxCoordinate && r.Y <= limits.MaxCoordinate);
    Check(r.X == static_cast<long>(r.X) && r.Y == static_cast<long>(r.Y));
    // The button-only decode of the same burst finds the same button.
    const DecodedReport b = DecodeBurst(format, burst, true);
    Check(b.Outcome == DecodeOutcome::Ok && b.B == r.B);
    // Whatever was decoded, the encoder writes again as a report that decodes to the same values.
    const std::string again = EncodeReport(format, r.B, static_cast<long>(r.X), static_cast<long>(r.Y));
    Check(again.size() == static_cast<std::size_t>(info.ReportLength));
    Check(SameReport(DecodeBurst(format, again), r));
    return 0;
}
